// The records a transfer function is edited in: colour points on the value axis and opacity
// lines over it. Opacities are held as square roots; the final table squares them.
#pragma once

#include "api/framework/VFreehandLine.h"

// One colour point, 20 bytes as stored: the first float is kept and copied, not used.
struct _OTFCOLORINFO {
    float first = 1.0f;
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
    int position = 0;
};
static_assert(sizeof(_OTFCOLORINFO) == 20, "a colour point is stored as 20 bytes");

// One opacity line: points (value, opacity, 0), usually a trapezoid of four.
struct _OTFLINEINFO {
    CVFreehandLine line;
    double Bright = 0.5;
    // 3 trapezoid, 4 curve, 5 no points (custom colours), 6 trapezoid with a coloured band.
    int LineType = 3;
    int LandScape[2] = {0, 0};
    float ShadedOpacity = 1.0f;
    float UnShadedOpacity = 0.6f;
    int UnShadedWindowingWidth = 100;
    int UnShadedWindowingLevel = 176;
    int Disable = 0;
};
