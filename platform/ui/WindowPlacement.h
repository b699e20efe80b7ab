// Window placements (show state and restored rectangle) and deferred window positions.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

// 44 bytes, as Windows lays it out: files keep it byte for byte.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);

constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// The show state and the rectangle of the window in its normal state (screen coordinates
// for top-level windows, parent client coordinates for children).
PLATFORM_UI_EXPORT BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Moves the window's normal rectangle there and shows it in the placement's state; FALSE for
// a placement of another length or a show state Windows does not know.
PLATFORM_UI_EXPORT BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

struct HDWP__;
using HDWP = HDWP__*;

// A batch of window moves applied together by EndDeferWindowPos.
PLATFORM_UI_EXPORT HDWP BeginDeferWindowPos(int count);
// The batch (the same handle); null after a bad window, which also drops the batch.
PLATFORM_UI_EXPORT HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
PLATFORM_UI_EXPORT BOOL EndDeferWindowPos(HDWP batch);
