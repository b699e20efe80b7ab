// The viewer scroll bar of a frame (control id 8001), a strip along the right edge.
#pragma once

#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVWndScroll : public CVStripWnd {
public:
    static constexpr int kDesignWidth = 18;

    CVWndScroll() : CVStripWnd(kDesignWidth, 2, RGB(80, 80, 80)) {}
};
