// One nominal screen of a protocol's display environment. The spatial position is in per cent
// of the whole environment, counted from its top-left corner.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <map>

struct _HPSCREENDEFINITION {
    int VerticalPixels = 0;
    int HorizontalPixels = 0;
    RECT SpatialPosition{0, 0, 0, 0};
    int MinGrayscaleBitDepth = 0;
    int MinColorBitDepth = 0;
    int MaxRepaintTime = 0;
    CString VirtualMonitorLayout;
    // Kept in memory only: the editor's rectangles and its regular-grid flag.
    std::map<int, RECT> VirtualMonitorRects;
    int GridFlag = 0;
    int UseMammo = 0;
};
