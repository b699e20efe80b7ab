// The system clipboard's text (the CF_UNICODETEXT format of the Windows clipboard).
#pragma once

#include "ui/UiExport.h"

#include <string>

namespace ui {

// Replaces the clipboard's content by the text; false when there is no clipboard.
PLATFORM_UI_EXPORT bool SetClipboardUnicodeText(const std::wstring& text);
// The clipboard's text, empty when it holds none.
PLATFORM_UI_EXPORT std::wstring GetClipboardUnicodeText();

} // namespace ui
