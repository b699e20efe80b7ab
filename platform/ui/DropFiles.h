// Files dropped on a window: WM_DROPFILES with a drop handle, read with DragQueryFile.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

constexpr UINT WM_DROPFILES = 0x0233;

struct HDROP__;
using HDROP = HDROP__*;

// Lets the window take dropped files (or stops it).
PLATFORM_UI_EXPORT void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the length of that path, copied into the
// buffer (cut to size - 1 characters) when one is given.
PLATFORM_UI_EXPORT UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point in client coordinates; TRUE when it lies in the client area.
PLATFORM_UI_EXPORT BOOL DragQueryPoint(HDROP drop, POINT* point);
// A drop handle as the window layer makes it for a drop (tests hand one to WM_DROPFILES).
PLATFORM_UI_EXPORT HDROP DragMakeDrop(const LPCWSTR* paths, UINT count, POINT point, BOOL inClient);
// Frees the drop handle.
PLATFORM_UI_EXPORT void DragFinish(HDROP drop);

#define DragQueryFile DragQueryFileW
