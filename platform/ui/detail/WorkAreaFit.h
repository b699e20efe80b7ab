// A dialog or framed window larger than the work area of its monitor (a sheet made for a larger
// screen, on a laptop's 1024 x 768) opens at the work area's size with scroll bars over what it
// holds, so that every control, its buttons among them, can still be reached.
#pragma once

#include "ui/WinDef.h"

namespace ui::detail {

// Shrinks the top-level window to the work area where it is wider or taller and gives it the
// scroll bars its content then needs; a window that scrolls by its own bars keeps its size.
void FitIntoWorkArea(HWND hwnd, const RECT& work);

// The scroll bars and the wheel of a window fitted so: the content moves; true when taken.
bool ScrollFittedWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The bars of a fitted window over whatever its own non-client painting drew.
void PaintFittedBars(HWND hwnd);

} // namespace ui::detail
