// The bitmaps of the test bitmap library. Every pixel of a bitmap has its own colour, so a
// test can tell from a drawn pixel which source pixel landed there; magenta spots are the
// transparent colour of the control library.
#pragma once

#include "base/Types.h"

enum : UINT {
    kBitmapStates = 100, // 40 x 10: four 10 x 10 state cells
    kBitmapLarge = 101,  // 80 x 40: two 40 x 40 cells
    kBitmapFrame = 102,  // 20 x 10: two 10 x 10 nine-grid cells
    kBitmapGrip = 103,   // 10 x 12: a grip with magenta corners
    kBitmapTile = 104,   // 7 x 5
    kBitmapFaces = 105,  // 40 x 60: solid 10 x 10 cells, four state columns by six rows
};

struct TestBitmapSpec {
    UINT id;
    int width;
    int height;
};

inline constexpr TestBitmapSpec kTestBitmaps[] = {
    {kBitmapStates, 40, 10}, {kBitmapLarge, 80, 40}, {kBitmapFrame, 20, 10},
    {kBitmapGrip, 10, 12},   {kBitmapTile, 7, 5},     {kBitmapFaces, 40, 60},
};

// The solid colour of one cell of the faces bitmap: red tells the column (state), green the row.
constexpr COLORREF FaceColor(int col, int row) { return RGB(40 + col * 50, 20 + row * 30, 100); }

constexpr COLORREF kTestMagenta = RGB(255, 0, 255);

constexpr COLORREF TestBitmapPixel(UINT id, int x, int y)
{
    switch (id) {
    case kBitmapStates:
        return (x % 10 == 5 && y == 5) ? kTestMagenta : RGB(x * 6, y * 20 + 10, 40);
    case kBitmapLarge: return RGB(x * 3, y * 6, 80);
    case kBitmapFrame: return RGB(x * 12, y * 25, 120);
    case kBitmapGrip:
        return ((x == 0 || x == 9) && (y == 0 || y == 11)) ? kTestMagenta : RGB(x * 20 + 5, y * 20, 200);
    case kBitmapTile: return RGB(x * 30, y * 40, 160);
    case kBitmapFaces: return RGB(40 + (x / 10) * 50, 20 + (y / 10) * 30, 100);
    default: return 0;
    }
}
