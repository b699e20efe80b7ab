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
    // The scroll bar's pictures under their resource ids, each cell solid (see ScrollCellColor)
    // with magenta corners on the buttons.
    kScrollChannelH = 19285, // 40 x 20: 4 x 2 cells of 10 x 10
    kScrollButtonsH = 19286, // 40 x 40: 4 x 4 cells of 10 x 10
    kScrollThumbH = 19287,   // 36 x 20: 12 x 2 cells of 3 x 10
    kScrollGripH = 19288,    // 16 x 8: 4 x 2 cells of 4 x 4
    kScrollChannelV = 19289, // 40 x 20
    kScrollButtonsV = 19290, // 40 x 40
    kScrollThumbV = 19291,   // 40 x 18: 4 x 6 cells of 10 x 3
    kScrollGripV = 19292,    // 16 x 8
};

struct TestBitmapSpec {
    UINT id;
    int width;
    int height;
};

inline constexpr TestBitmapSpec kTestBitmaps[] = {
    {kBitmapStates, 40, 10}, {kBitmapLarge, 80, 40}, {kBitmapFrame, 20, 10},
    {kBitmapGrip, 10, 12},   {kBitmapTile, 7, 5},     {kBitmapFaces, 40, 60},
    {kScrollChannelH, 40, 20}, {kScrollButtonsH, 40, 40}, {kScrollThumbH, 36, 20}, {kScrollGripH, 16, 8},
    {kScrollChannelV, 40, 20}, {kScrollButtonsV, 40, 40}, {kScrollThumbV, 40, 18}, {kScrollGripV, 16, 8},
};

// The solid colour of a scroll-bar picture's cell: red tells the part (0 channel, 1 buttons,
// 2 thumb, 3 grip), green the column, blue the row and the bar (vertical adds 5).
constexpr COLORREF ScrollCellColor(int part, int col, int row, bool vertical)
{
    return RGB(30 + part * 50, 20 + col * 20, 60 + row * 30 + (vertical ? 5 : 0));
}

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
    case kScrollChannelH:
    case kScrollChannelV: return ScrollCellColor(0, x / 10, y / 10, id == kScrollChannelV);
    case kScrollButtonsH:
    case kScrollButtonsV:
        return (x % 10 == 0 && y % 10 == 0) ? kTestMagenta : ScrollCellColor(1, x / 10, y / 10, id == kScrollButtonsV);
    case kScrollThumbH: return ScrollCellColor(2, x / 3, y / 10, false);
    case kScrollThumbV: return ScrollCellColor(2, x / 10, y / 3, true);
    case kScrollGripH:
    case kScrollGripV: return ScrollCellColor(3, x / 4, y / 4, id == kScrollGripV);
    default: return 0;
    }
}
