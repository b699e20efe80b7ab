// The clipboard with registered formats, over the window system's clipboard: each format's
// bytes travel as a MIME type of its own, so that other programs of this kind read them.
#pragma once

#include "base/GlobalMemory.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <string>

using CLIPFORMAT = unsigned short;

constexpr UINT CF_TEXT = 1;
// A device bitmap (HBITMAP); it travels as image/png.
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_UNICODETEXT = 13;

// The same name gives the same format (0xC000 and above); 0 for an empty name.
PLATFORM_UI_EXPORT UINT RegisterClipboardFormatW(LPCWSTR name);
PLATFORM_UI_EXPORT int GetClipboardFormatNameW(UINT format, LPWSTR out, int size);
PLATFORM_UI_EXPORT BOOL OpenClipboard(HWND owner);
// Puts what was set since opening onto the clipboard.
PLATFORM_UI_EXPORT BOOL CloseClipboard();
PLATFORM_UI_EXPORT BOOL EmptyClipboard();
// The clipboard takes the block (it is freed; a CF_BITMAP bitmap is deleted, and one still
// selected into a device context is refused); the handle given is returned.
PLATFORM_UI_EXPORT HANDLE SetClipboardData(UINT format, HANDLE block);
// A block (for CF_BITMAP a bitmap) the clipboard keeps until it is next opened; null when the
// format is not there.
PLATFORM_UI_EXPORT HANDLE GetClipboardData(UINT format);
PLATFORM_UI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);

#define RegisterClipboardFormat RegisterClipboardFormatW
#define GetClipboardFormatName GetClipboardFormatNameW

namespace ui {

// Replaces the clipboard's content by the text; false when there is no clipboard.
PLATFORM_UI_EXPORT bool SetClipboardUnicodeText(const std::wstring& text);
// The clipboard's text, empty when it holds none.
PLATFORM_UI_EXPORT std::wstring GetClipboardUnicodeText();

} // namespace ui
