// The scroll bars a window's style gives it, in its non-client area: their parts as drawn, and
// a press on them tracked as the system does, telling the window with WM_HSCROLL/WM_VSCROLL.
#pragma once

#include "ui/detail/WindowState.h"

#include <QEvent>

namespace ui::detail {

constexpr int kScrollBarSize = 17;

// Both bars of the window as its style and ShowScrollBar show them, over their background.
void PaintScrollBars(HDC dc, const WindowObj& w);
// A press of the left button on the bar a non-client hit names (HTHSCROLL, HTVSCROLL);
// false when the hit is no bar's.
bool PressScrollBar(HWND hwnd, WPARAM hit, QPoint screen);
// A mouse event of a window whose bar is being pressed: the bar takes it.
bool TrackScrollBar(HWND hwnd, QEvent::Type type, Qt::MouseButton button, QPoint screen);
// A filled triangle centred in the box, pointing right (horizontal) or up when toUpper, else
// left or down.
void DrawArrow(HDC dc, const RECT& box, bool horizontal, bool toUpper, COLORREF color);

}  // namespace ui::detail
