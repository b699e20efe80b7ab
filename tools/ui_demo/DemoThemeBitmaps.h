// The bitmaps of the demo's bitmap library: a four-state button face strip, an icon, a
// tile and a grip, each keyed with magenta where the background shows through.
#pragma once

#include "base/Types.h"

enum : UINT {
    kDemoFaces = 1, // 96 x 24: four 24 x 24 button faces, one per state
    kDemoIcon = 2,  // 16 x 16
    kDemoTile = 3,  // 6 x 10
    kDemoGrip = 4,  // 11 x 11
    kDemoMarks = 5, // 48 x 72: 12 x 12 check marks, four state columns by six rows
    kDemoBar = 6,   // 8 x 8, solid
    // The themed scroll bar's pictures, under the ids the bar loads: solid cells of
    // DemoScrollColor, the buttons' cells with a magenta top-left corner.
    kDemoScrollChannelH = 19285, // 64 x 32: 4 x 2 cells of 16 x 16
    kDemoScrollButtonsH = 19286, // 64 x 64: 4 x 4 cells of 16 x 16
    kDemoScrollThumbH = 19287,   // 48 x 32: 12 x 2 cells of 4 x 16
    kDemoScrollGripH = 19288,    // 32 x 16: 4 x 2 cells of 8 x 8
    kDemoScrollChannelV = 19289,
    kDemoScrollButtonsV = 19290,
    kDemoScrollThumbV = 19291,   // 64 x 24: 4 x 6 cells of 16 x 4
    kDemoScrollGripV = 19292,
};

struct DemoBitmapSpec {
    UINT id;
    int width;
    int height;
};

inline constexpr DemoBitmapSpec kDemoBitmaps[] = {
    {kDemoFaces, 96, 24}, {kDemoIcon, 16, 16}, {kDemoTile, 6, 10}, {kDemoGrip, 11, 11},
    {kDemoMarks, 48, 72}, {kDemoBar, 8, 8},
    {kDemoScrollChannelH, 64, 32}, {kDemoScrollButtonsH, 64, 64}, {kDemoScrollThumbH, 48, 32}, {kDemoScrollGripH, 32, 16},
    {kDemoScrollChannelV, 64, 32}, {kDemoScrollButtonsV, 64, 64}, {kDemoScrollThumbV, 64, 24}, {kDemoScrollGripV, 32, 16}};

// A scroll-bar cell's colour: red tells the part (0 channel, 1 buttons, 2 thumb, 3 grip), green
// the column, blue the row and the bar (vertical adds 5).
constexpr COLORREF DemoScrollColor(int part, int col, int row, bool vertical)
{
    return RGB(30 + part * 50, 20 + col * 20, 60 + row * 30 + (vertical ? 5 : 0));
}

constexpr COLORREF kDemoMagenta = RGB(255, 0, 255);
constexpr COLORREF kDemoBorder = RGB(20, 20, 20);
constexpr COLORREF kDemoFaceColors[4] = {RGB(70, 110, 170), RGB(90, 140, 210), RGB(40, 70, 120),
                                         RGB(100, 100, 100)};
constexpr COLORREF kDemoIconColor = RGB(40, 180, 90);
constexpr COLORREF kDemoTileColors[2] = {RGB(200, 170, 60), RGB(60, 60, 60)};
constexpr COLORREF kDemoGripColor = RGB(230, 230, 230);
constexpr COLORREF kDemoBarColor = RGB(60, 200, 90);
// The check mark of a state column and a row (0-2 check box, 3-5 radio button by check state).
constexpr COLORREF DemoMarkColor(int col, int row) { return RGB(200 - col * 40, 60 + row * 30, 220); }

constexpr COLORREF DemoBitmapPixel(UINT id, int x, int y)
{
    switch (id) {
    case kDemoFaces: {
        const int cx = x % 24;
        const bool corner = (cx == 0 || cx == 23) && (y == 0 || y == 23);
        if (corner)
            return kDemoMagenta;
        if (cx < 2 || cx > 21 || y < 2 || y > 21)
            return kDemoBorder;
        return kDemoFaceColors[x / 24];
    }
    case kDemoIcon: {
        const bool corner = (x < 2 || x > 13) && (y < 2 || y > 13);
        return corner ? kDemoMagenta : kDemoIconColor;
    }
    case kDemoTile: return kDemoTileColors[x < 3 ? 0 : 1];
    case kDemoGrip: {
        const int dx = x - 5;
        const int dy = y - 5;
        return dx * dx + dy * dy <= 25 ? kDemoGripColor : kDemoMagenta;
    }
    case kDemoMarks: return DemoMarkColor(x / 12, y / 12);
    case kDemoBar: return kDemoBarColor;
    case kDemoScrollChannelH:
    case kDemoScrollChannelV: return DemoScrollColor(0, x / 16, y / 16, id == kDemoScrollChannelV);
    case kDemoScrollButtonsH:
    case kDemoScrollButtonsV:
        return (x % 16 == 0 && y % 16 == 0) ? kDemoMagenta : DemoScrollColor(1, x / 16, y / 16, id == kDemoScrollButtonsV);
    case kDemoScrollThumbH: return DemoScrollColor(2, x / 4, y / 16, false);
    case kDemoScrollThumbV: return DemoScrollColor(2, x / 16, y / 4, true);
    case kDemoScrollGripH:
    case kDemoScrollGripV: return DemoScrollColor(3, x / 8, y / 8, id == kDemoScrollGripV);
    default: return 0;
    }
}
