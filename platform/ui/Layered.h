// Translucent top-level windows: a window made with WS_EX_LAYERED takes a constant opacity.
// The colour key is kept as asked but not drawn: the layer has no per-pixel transparency.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

PLATFORM_UI_EXPORT_BEGIN

// FALSE for a window that is not layered, or not a top-level window.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

PLATFORM_UI_EXPORT_END
