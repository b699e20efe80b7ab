// GradientFill for rectangles: colours run from one vertex to the other across each rectangle.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

using COLOR16 = USHORT;

struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};

struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};

constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;

// Rectangle modes only; the mesh holds GRADIENT_RECT records naming two vertices each.
PLATFORM_UI_EXPORT BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                                     ULONG meshCount, ULONG mode);
