// Drawing layer: raster operations, blits, clipping and text as they land in the pixels.
#include "ui/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A memory device context over a fresh 32-bit bitmap, filled with one colour.
struct MemSurface {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    // The bitmap the context held before ours. It is kept because a bitmap cannot be deleted while
    // a context still has it selected.
    HGDIOBJ old = nullptr;
    MemSurface(int w, int h, COLORREF fill = RGB(255, 255, 255))
    {
        dc = CreateCompatibleDC(nullptr);
        HDC screenLike = CreateCompatibleDC(nullptr);
        // The depth is given outright: a fresh memory context holds a one-bit bitmap, so a bitmap
        // made compatible with it would be monochrome.
        bmp = CreateBitmap(w, h, 1, 32, nullptr);
        DeleteDC(screenLike);
        // Selecting comes before the fill, since drawing goes to whatever bitmap the context holds
        // at that moment.
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemSurface()
    {
        // Order matters: put the old bitmap back, then delete ours, then the context. A bitmap
        // still selected would refuse deletion and leak.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Counts the pixels of exactly this colour. The right column and bottom row of the rectangle
    // are left out, so RECT{0, 0, 40, 40} covers 1600 pixels.
    int Count(COLORREF c, RECT r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
};

TEST(Gdi, LineLeavesOutItsEndPointAndXorTwiceRestores)
{
    MemSurface s(40, 40, RGB(10, 200, 30));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(s.dc, pen);
    SetROP2(s.dc, R2_XORPEN);
    // The last point repeats the first, which closes the figure. Each segment leaves out its end
    // point and the next one starts there, so (30, 2) is drawn once, by the second segment, and
    // (2, 2) once, by the first.
    const POINT pts[] = {{2, 2}, {30, 2}, {30, 20}, {5, 35}, {2, 2}};
    Polyline(s.dc, pts, 5);
    // XOR with a white pen flips every colour bit: (10, 200, 30) becomes (245, 55, 225).
    EXPECT_EQ(s.At(10, 2), RGB(10, 200, 30) ^ 0xFFFFFF);
    // Joints are hit once: an XOR polyline shows no gaps at its corners.
    EXPECT_EQ(s.At(30, 2), RGB(10, 200, 30) ^ 0xFFFFFF);
    // The same pixels are flipped a second time, so the whole surface must be back to its fill. A
    // pixel hit twice in one pass would pass this check, which is why the corner is tested above.
    Polyline(s.dc, pts, 5);
    EXPECT_EQ(s.Count(RGB(10, 200, 30), RECT{0, 0, 40, 40}), 40 * 40);

    SetROP2(s.dc, R2_COPYPEN);
    MoveToEx(s.dc, 0, 10, nullptr);
    LineTo(s.dc, 5, 10);
    EXPECT_EQ(s.At(4, 10), RGB(255, 255, 255));
    EXPECT_EQ(s.At(5, 10), RGB(10, 200, 30));  // LineTo stops before its end point
    SelectObject(s.dc, oldPen);
    DeleteObject(pen);
}

TEST(Gdi, NotRopInvertsAndTwiceRestores)
{
    MemSurface s(20, 20, RGB(1, 2, 3));
    // R2_NOT inverts what is already there and takes no notice of the pen's colour, so the default
    // pen will do: (1, 2, 3) becomes (254, 253, 252).
    SetROP2(s.dc, R2_NOT);
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    Rectangle(s.dc, 2, 2, 12, 12);
    // The box from 2 to 12 has its outline on columns and rows 2 and 11; 12 is already outside.
    EXPECT_EQ(s.At(2, 2), RGB(254, 253, 252));
    EXPECT_EQ(s.At(11, 11), RGB(254, 253, 252));
    EXPECT_EQ(s.At(12, 12), RGB(1, 2, 3));
    EXPECT_EQ(s.At(5, 5), RGB(1, 2, 3));  // hollow brush leaves the inside
    Rectangle(s.dc, 2, 2, 12, 12);
    EXPECT_EQ(s.Count(RGB(1, 2, 3), RECT{0, 0, 20, 20}), 400);

    // Both calls undo themselves when repeated: InvertRect flips all 49 pixels, DrawFocusRect XORs
    // a dotted frame. After the two pairs, all 400 pixels must show the fill again.
    RECT r{0, 0, 7, 7};
    InvertRect(s.dc, &r);
    InvertRect(s.dc, &r);
    DrawFocusRect(s.dc, &r);
    DrawFocusRect(s.dc, &r);
    EXPECT_EQ(s.Count(RGB(1, 2, 3), RECT{0, 0, 20, 20}), 400);
}

TEST(Gdi, RectangleOutlineAndFillFollowWindowsPixels)
{
    MemSurface s(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(s.dc, red);
    Rectangle(s.dc, 2, 3, 10, 9);
    EXPECT_EQ(s.At(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(s.At(9, 8), RGB(0, 0, 0));
    EXPECT_EQ(s.At(10, 8), RGB(255, 255, 255));
    EXPECT_EQ(s.At(3, 4), RGB(255, 0, 0));
    // The outline takes columns 2 and 9 and rows 3 and 8. That leaves columns 3 to 8 and rows 4 to
    // 7 for the brush, 6 by 4 pixels.
    EXPECT_EQ(s.Count(RGB(255, 0, 0), RECT{0, 0, 20, 20}), 6 * 4);
    // With no pen the fill covers one pixel less on the right and bottom.
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    // Here columns and rows 12 to 14 are filled, 3 by 3 pixels, where a pen would have carried the
    // shape on to 15. The counted area is larger than the shape, so paint spilling past it would
    // show too.
    Rectangle(s.dc, 12, 12, 16, 16);
    EXPECT_EQ(s.Count(RGB(255, 0, 0), RECT{12, 12, 20, 20}), 9);
    // The brush has to leave the context before it is deleted. The pen now selected is a stock
    // object and needs no such care.
    SelectObject(s.dc, oldBrush);
    DeleteObject(red);
}

TEST(Gdi, EllipseOutlineTouchesTheBoxesPixelsButItsRightColumnAndBottomRow)
{
    // As on Windows: the outline of Ellipse(l, t, r, b) runs through columns l .. r - 1 and rows
    // t .. b - 1, the same pixels as Rectangle's with those arguments; boxes of odd and even
    // sizes.
    const RECT boxes[] = {{2, 3, 12, 11}, {4, 2, 15, 17}, {1, 1, 8, 6}};
    for (const RECT& box : boxes) {
        MemSurface s(20, 20);
        SelectObject(s.dc, GetStockObject(NULL_BRUSH));
        Ellipse(s.dc, box.left, box.top, box.right, box.bottom);
        // The middle row and column, where an ellipse reaches its widest and tallest. With an even
        // size there are two middle lines and the division picks the first: for {2, 3, 12, 11} the
        // rows run from 3 to 10 and row 6 is taken.
        const int row = (box.top + box.bottom - 1) / 2, column = (box.left + box.right - 1) / 2;
        // First and last black pixel along the two middle lines. They stay at -1 if nothing was
        // drawn, which no box edge equals, so a missing outline fails the checks.
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int x = 0; x < 20; ++x)
            if (s.At(x, row) == RGB(0, 0, 0)) {
                left = left < 0 ? x : left;
                right = x;
            }
        for (int y = 0; y < 20; ++y)
            if (s.At(column, y) == RGB(0, 0, 0)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        EXPECT_EQ(left, box.left) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        EXPECT_EQ(right, box.right - 1) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        EXPECT_EQ(top, box.top) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        EXPECT_EQ(bottom, box.bottom - 1) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(Gdi, ClipRegionKeepsDrawingInside)
{
    MemSurface s(30, 30);
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateEllipticRgn(15, 15, 29, 29);
    // CombineRgn writes into a region that must already exist, so an empty one is made to receive
    // the result.
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), COMPLEXREGION);
    SelectClipRgn(s.dc, both);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 30, 30};
    FillRect(s.dc, &all, blue);
    EXPECT_EQ(s.At(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(s.At(22, 22), RGB(0, 0, 255));
    EXPECT_EQ(s.At(12, 12), RGB(255, 255, 255));
    EXPECT_EQ(s.At(16, 16), RGB(255, 255, 255));  // corner of the ellipse's box lies outside
    RECT box{};
    EXPECT_EQ(GetClipBox(s.dc, &box), COMPLEXREGION);
    // The clip box spans both pieces, the left edge coming from the rectangle and the right edge
    // from the ellipse. The gap between them is part of the box but not of the clip.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 29);
    // The selected region is a copy: changing ours afterwards changes nothing.
    SetRectRgn(both, 0, 0, 30, 30);
    EXPECT_FALSE(PtVisible(s.dc, 12, 12));

    SaveDC(s.dc);
    // Intersecting can only shrink the clip. Point (6, 6), still inside the first rectangle, is
    // lost here and comes back only through RestoreDC, where -1 names the latest saved state.
    IntersectClipRect(s.dc, 0, 0, 5, 5);
    EXPECT_TRUE(PtVisible(s.dc, 4, 4));
    EXPECT_FALSE(PtVisible(s.dc, 6, 6));
    RestoreDC(s.dc, -1);
    EXPECT_TRUE(PtVisible(s.dc, 6, 6));
    // A null region takes the clip away altogether, so (12, 12), between the two pieces, can be
    // drawn on again.
    SelectClipRgn(s.dc, nullptr);
    EXPECT_TRUE(PtVisible(s.dc, 12, 12));
    // Takes rows 0 to 14 out of the drawable area. Both points checked below were missed by the
    // first fill, so the blue at (12, 16) can come only from the second one, and (12, 12) must
    // still be white.
    ExcludeClipRect(s.dc, 0, 0, 30, 15);
    FillRect(s.dc, &all, blue);
    EXPECT_EQ(s.At(12, 12), RGB(255, 255, 255));
    EXPECT_EQ(s.At(12, 16), RGB(0, 0, 255));
    // The casts give the list one element type, as region and brush handles differ. The regions
    // may go while the surface lives, because the context clips with its own copy.
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(b), static_cast<HGDIOBJ>(both),
                      static_cast<HGDIOBJ>(blue)})
        DeleteObject(o);
}

TEST(Gdi, TransparentBltLeavesKeyPixelsUntouched)
{
    MemSurface src(4, 4, RGB(255, 0, 255));
    SetPixel(src.dc, 1, 1, RGB(0, 128, 0));
    SetPixel(src.dc, 2, 2, RGB(0, 0, 200));
    MemSurface dst(16, 16, RGB(50, 60, 70));
    // One destination pixel gets a colour of its own under a key pixel of the source, to show that
    // what was there stays, not merely that the key is absent.
    SetPixel(dst.dc, 0, 0, RGB(9, 9, 9));
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, RGB(255, 0, 255)));
    EXPECT_EQ(dst.At(0, 0), RGB(9, 9, 9));
    // At double size source pixel (1, 1) covers columns and rows 2 to 3, and (2, 2) covers 4 to 5.
    EXPECT_EQ(dst.At(2, 2), RGB(0, 128, 0));
    EXPECT_EQ(dst.At(3, 3), RGB(0, 128, 0));  // stretched by two, nearest pixel
    EXPECT_EQ(dst.At(5, 5), RGB(0, 0, 200));
    EXPECT_EQ(dst.Count(RGB(255, 0, 255), RECT{0, 0, 16, 16}), 0);
    // Of 256 pixels, one was set by hand and two source pixels covered four each. The others must
    // keep the fill.
    EXPECT_EQ(dst.Count(RGB(50, 60, 70), RECT{0, 0, 16, 16}), 16 * 16 - 1 - 8);
}

// A memory device context over a DIB section of the given depth and row order, filled with a
// pattern of colours and the key colour.
struct DibSurface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    DibSurface(int w, int h, int bits, bool bottomUp, int seed, COLORREF key)
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        // The sign of the height sets the row order in memory: positive stores the bottom row
        // first, negative the top row first.
        bmi.bmiHeader.biHeight = bottomUp ? h : -h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = static_cast<WORD>(bits);
        void* pixels = nullptr;
        bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pixels, nullptr, 0);
        old = SelectObject(dc, bmp);
        // The pattern is drawn through the context and not written to memory, so surfaces of
        // different depth or row order show the same picture. About one pixel in five gets the
        // key. The seed shifts the pattern and its colours, so source and destination can be told
        // apart.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc, x, y, (x * 7 + y * 3 + seed) % 5 == 0 ? key : RGB(x * 20 + seed, y * 30, 100 + seed));
    }
    ~DibSurface()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

// Same-size transparent copies between 32-bit bitmaps take a path of their own: whatever the
// row orders, origins and clipping, they give the pixels that 24-bit bitmaps get.
TEST(Gdi, TransparentBltOf32BitBitmapsMatchesTheGeneralPath)
{
    const COLORREF key = RGB(255, 0, 255);
    struct Case {
        const char* name;
        bool srcBottomUp, dstBottomUp;
        POINT viewport;
        RECT clip;  // empty: none
        int x, y, xs, ys;
    };
    // The copied block is always 6 by 5 and stays inside the 8 by 7 source, so only the
    // destination's edges are ever crossed. At (-3, -2) just its last three columns and rows land,
    // starting from source pixel (3, 2).
    const Case cases[] = {
        {"top-down", false, false, {0, 0}, {}, 2, 3, 1, 1},
        {"bottom-up source", true, false, {0, 0}, {}, 2, 3, 1, 1},
        {"bottom-up destination", false, true, {0, 0}, {}, 2, 3, 1, 1},
        {"both bottom-up", true, true, {0, 0}, {}, 0, 0, 0, 0},
        {"viewport origin", false, true, {3, -2}, {}, 1, 4, 2, 0},
        {"clipped", true, false, {0, 0}, {3, 2, 9, 7}, 1, 1, 0, 2},
        {"clipped beside a viewport origin", false, true, {2, 1}, {3, 2, 9, 7}, 1, 1, 0, 2},
        {"past the right and bottom edges", false, false, {0, 0}, {}, 9, 8, 1, 1},
        {"past the left and top edges", true, true, {0, 0}, {}, -3, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF results[2][12][14] = {};
        // The first pass takes the 32-bit path, the second repeats the case with 24-bit bitmaps
        // and serves as the reference.
        for (int pass = 0; pass < 2; ++pass) {
            const int bits = pass == 0 ? 32 : 24;
            DibSurface src(8, 7, bits, c.srcBottomUp, 1, key);
            DibSurface dst(14, 12, bits, c.dstBottomUp, 3, key);
            // The origin is set before the clip because IntersectClipRect takes logical
            // coordinates. With origin (2, 1), the clip {3, 2, 9, 7} becomes {5, 3, 11, 8} on the
            // bitmap, and the block drawn at (1, 1) starts at (3, 2).
            SetViewportOrgEx(dst.dc, c.viewport.x, c.viewport.y, nullptr);
            if (c.clip.right > c.clip.left)
                IntersectClipRect(dst.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
            ASSERT_TRUE(TransparentBlt(dst.dc, c.x, c.y, 6, 5, src.dc, c.xs, c.ys, 6, 5, key));
            // The origin goes back to zero so that x and y below name real bitmap pixels, the same
            // ones in both passes.
            SetViewportOrgEx(dst.dc, 0, 0, nullptr);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 14; ++x) results[pass][y][x] = GetPixel(dst.dc, x, y);
        }
        // The whole destination is compared, not just the copied block, so a pixel written outside
        // the block or the clip is found as well.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) EXPECT_EQ(results[0][y][x], results[1][y][x]) << "at " << x << ", " << y;
    }
}

// A solid rectangle (an opaque box without text, as CDC::FillSolidRect draws it) is written
// straight into 32-bit pixels: whatever the row order, origins and clipping, it gives the pixels
// that 24-bit bitmaps get, and the ones a solid brush gives.
TEST(Gdi, OpaqueBoxWithoutTextOf32BitBitmapsMatchesTheGeneralPath)
{
    const COLORREF fill = RGB(12, 200, 34);
    struct Case {
        const char* name;
        bool bottomUp;
        // A point lands at logical minus window plus viewport. With viewport (3, -2) and window
        // (1, 2), the box {1, 4, 7, 9} covers {3, 0, 9, 5} on the bitmap.
        POINT viewport, window;
        RECT clip;  // empty: none
        RECT box;
    };
    const Case cases[] = {
        {"top-down", false, {0, 0}, {0, 0}, {}, {2, 3, 9, 8}},
        {"bottom-up", true, {0, 0}, {0, 0}, {}, {2, 3, 9, 8}},
        {"corners in either order", true, {0, 0}, {0, 0}, {}, {9, 8, 2, 3}},
        {"empty", false, {0, 0}, {0, 0}, {}, {4, 4, 4, 9}},
        {"viewport and window origins", true, {3, -2}, {1, 2}, {}, {1, 4, 7, 9}},
        {"clipped", false, {0, 0}, {0, 0}, {3, 2, 9, 7}, {1, 1, 12, 10}},
        {"clipped beside a viewport origin", true, {2, 1}, {0, 0}, {3, 2, 9, 7}, {1, 1, 12, 10}},
        {"past every edge", false, {0, 0}, {0, 0}, {}, {-3, -2, 20, 15}},
        {"wholly outside", true, {0, 0}, {0, 0}, {}, {15, 1, 18, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF results[3][12][14] = {};
        // Pass 0 draws the opaque box on 32 bits, pass 1 the same box on 24 bits, and pass 2 fills
        // it with a brush on 32 bits. Pass 0 is then held against the other two.
        for (int pass = 0; pass < 3; ++pass) {
            DibSurface dst(14, 12, pass == 1 ? 24 : 32, c.bottomUp, 3, RGB(255, 0, 255));
            SetViewportOrgEx(dst.dc, c.viewport.x, c.viewport.y, nullptr);
            SetWindowOrgEx(dst.dc, c.window.x, c.window.y, nullptr);
            if (c.clip.right > c.clip.left)
                IntersectClipRect(dst.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
            if (pass < 2) {
                // ETO_OPAQUE paints the box in the background colour, so the fill goes in there
                // and not in the text colour. With a length of zero no glyph is drawn over it.
                SetBkColor(dst.dc, fill);
                ASSERT_TRUE(ExtTextOutW(dst.dc, 0, 0, ETO_OPAQUE, &c.box, L"", 0, nullptr));
            } else {
                HBRUSH brush = CreateSolidBrush(fill);
                FillRect(dst.dc, &c.box, brush);
                DeleteObject(brush);
            }
            // Both origins must be cleared before reading, as GetPixel goes through the same
            // mapping as drawing.
            SetViewportOrgEx(dst.dc, 0, 0, nullptr);
            SetWindowOrgEx(dst.dc, 0, 0, nullptr);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 14; ++x) results[pass][y][x] = GetPixel(dst.dc, x, y);
        }
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                EXPECT_EQ(results[0][y][x], results[1][y][x]) << "at " << x << ", " << y;
                EXPECT_EQ(results[0][y][x], results[2][y][x]) << "at " << x << ", " << y;
            }
    }
}

// What a copy reads: the source's pixels where it lies inside the source bitmap, black past its
// edges, whatever the source's bit depth, row order and origin.
TEST(Gdi, BitBltReadsTheSourceInsideItsBitmapAndBlackPastItsEdges)
{
    const COLORREF key = RGB(255, 0, 255);
    struct Case {
        const char* name;
        int bits;
        bool bottomUp;
        POINT origin;  // the source's viewport origin
        int xs, ys, w, h;
    };
    const Case cases[] = {
        {"inside, top-down", 32, false, {0, 0}, 1, 2, 6, 4},
        {"inside, bottom-up", 32, true, {0, 0}, 2, 1, 5, 5},
        {"inside, 24 bits", 24, true, {0, 0}, 0, 0, 8, 7},
        {"inside beside an origin", 32, false, {-2, 1}, 3, 0, 4, 4},
        {"the whole bitmap", 32, false, {0, 0}, 0, 0, 8, 7},
        {"past the right and bottom edges", 32, true, {0, 0}, 5, 4, 6, 5},
        {"past the left and top edges", 32, false, {0, 0}, -2, -3, 6, 5},
        {"past every edge", 24, false, {0, 0}, -1, -1, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurface src(8, 7, c.bits, c.bottomUp, 2, key);
        // The fill is neither black nor a pattern colour, so an untouched pixel differs from one
        // painted black. Even the largest copy, 10 by 9 at (1, 1), leaves a frame one pixel wide
        // to catch stray writes.
        MemSurface dst(12, 11, RGB(9, 9, 9));
        SetViewportOrgEx(src.dc, c.origin.x, c.origin.y, nullptr);
        ASSERT_TRUE(BitBlt(dst.dc, 1, 1, c.w, c.h, src.dc, c.xs, c.ys, SRCCOPY));
        // Cleared only after the copy, which needs the origin. The expected pixels are read below
        // in bitmap coordinates, with the origin added by hand.
        SetViewportOrgEx(src.dc, 0, 0, nullptr);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 12; ++x) {
                // The source pixel that belongs to this one. Starting at (-2, -3) with no origin,
                // destination (1, 1) maps to (-2, -3) and must be black, while (3, 4) maps to (0,
                // 0) and gets the first real pixel.
                const int sx = x - 1 + c.xs + c.origin.x, sy = y - 1 + c.ys + c.origin.y;
                COLORREF want = RGB(9, 9, 9);
                if (x >= 1 && y >= 1 && x < 1 + c.w && y < 1 + c.h)
                    want = sx >= 0 && sy >= 0 && sx < 8 && sy < 7 ? GetPixel(src.dc, sx, sy) : RGB(0, 0, 0);
                EXPECT_EQ(dst.At(x, y), want) << "at " << x << ", " << y;
            }
    }
}

TEST(Gdi, BlitRopsAndStretchModes)
{
    MemSurface src(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0xF0, 0x0F, 0x33));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 0));
    MemSurface dst(8, 4, RGB(0x0F, 0x0F, 0x0F));
    // XOR works on each channel: 0x0F with 0xF0, 0x0F and 0x33 gives 0xFF, 0x00 and 0x3C. The same
    // blit again brings the destination back.
    BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(0, 0), RGB(0xFF, 0x00, 0x3C));
    BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(0, 0), RGB(0x0F, 0x0F, 0x0F));
    // AND and OR each get a row of their own, so both start from the untouched 0x0F fill.
    BitBlt(dst.dc, 0, 1, 2, 1, src.dc, 0, 0, SRCAND);
    EXPECT_EQ(dst.At(0, 1), RGB(0x00, 0x0F, 0x03));
    BitBlt(dst.dc, 0, 2, 2, 1, src.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.At(0, 2), RGB(0xFF, 0x0F, 0x3F));
    PatBlt(dst.dc, 4, 0, 4, 4, BLACKNESS);
    EXPECT_EQ(dst.At(7, 3), RGB(0, 0, 0));
    PatBlt(dst.dc, 4, 0, 4, 4, DSTINVERT);
    EXPECT_EQ(dst.At(7, 3), RGB(255, 255, 255));

    MemSurface big(8, 2, RGB(1, 1, 1));
    // This mode repeats whole pixels when enlarging and blends nothing, so exact colours can be
    // expected: two pixels over eight columns give columns 0 to 3 to the first and 4 to 7 to the
    // second.
    SetStretchBltMode(big.dc, COLORONCOLOR);
    StretchBlt(big.dc, 0, 0, 8, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(big.At(3, 1), RGB(0xF0, 0x0F, 0x33));
    EXPECT_EQ(big.At(4, 0), RGB(0, 0, 0));
    // A negative width mirrors.
    StretchBlt(big.dc, 7, 0, -8, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(big.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(big.At(7, 0), RGB(0xF0, 0x0F, 0x33));
}

TEST(Gdi, DibSectionBitsAreThePicture)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 3;
    bmi.bmiHeader.biHeight = 2;  // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* b = static_cast<BYTE*>(bits);
    // First stored row is the bottom row; bytes are blue, green, red; rows padded to 4 bytes.
    b[0] = 0x11; b[1] = 0x22; b[2] = 0x33;
    // A row of three pixels takes 9 bytes, padded to 12, so offset 12 begins the second stored
    // row, which is the top one. Adding 3 skips one pixel, giving (1, 0).
    b[12 + 3] = 0x44; b[12 + 4] = 0x55; b[12 + 5] = 0x66;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x33, 0x22, 0x11));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x66, 0x55, 0x44));
    SetPixel(dc, 2, 0, RGB(1, 2, 3));
    // Pixel (2, 0) starts at byte 6 of the top row. Blue, 3, comes first and red, 1, last.
    EXPECT_EQ(b[12 + 6], 3);
    EXPECT_EQ(b[12 + 8], 1);
    // Drawing lands upside down in memory, as it must for a bottom-up section.
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT top{0, 0, 3, 1};
    FillRect(dc, &top, white);
    EXPECT_EQ(b[12], 0xFF);
    EXPECT_EQ(b[0], 0x11);
    DeleteObject(white);

    // StretchDIBits of the same bits into another surface.
    MemSurface s(6, 4, 0);
    // The section's own header describes the bits, so its bottom-up order is followed here too. At
    // double size the bottom left pixel covers rows 2 and 3, and the row just painted white covers
    // rows 0 and 1.
    StretchDIBits(s.dc, 0, 0, 6, 4, 0, 0, 3, 2, bits, &bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(s.At(0, 3), RGB(0x33, 0x22, 0x11));
    EXPECT_EQ(s.At(0, 0), RGB(255, 255, 255));
    // Deletion is refused while a context holds the bitmap, and the refusal leaves it intact: once
    // deselected, it can be deleted.
    EXPECT_FALSE(DeleteObject(dib));  // still selected
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(dib));
    DeleteDC(dc);
}

TEST(Gdi, StaleHandlesAreRefused)
{
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(b), OBJ_BRUSH);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(GetObjectType(b), 0u);
    EXPECT_FALSE(DeleteObject(b));
    HBRUSH reused = CreateSolidBrush(RGB(4, 5, 6));  // may take the same slot
    EXPECT_EQ(GetObjectType(b), 0u);
    // Even if the new brush takes the old one's place, its handle must have another value.
    // Otherwise the stale handle would silently name the new brush.
    EXPECT_NE(reused, b);
    DeleteObject(reused);
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    // A deleted context is refused in each call's own way: SetTextColor returns CLR_INVALID,
    // SelectObject a null handle.
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
    // This would need 40,000,000,000 bytes, more than 32 bits can count. The size must be refused
    // and not wrap round to a small one.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
}

TEST(Gdi, TextIsMeasuredAndClippedAsDrawn)
{
    MemSurface s(200, 60);
    LOGFONTW lf{};
    // A negative height asks for the height of the characters without the leading above them, so
    // the measured line is at least 16 pixels high.
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(s.dc, font);
    SIZE ext{};
    ASSERT_TRUE(GetTextExtentPoint32W(s.dc, L"Hello", 5, &ext));
    EXPECT_GT(ext.cx, 20);
    EXPECT_GE(ext.cy, 16);
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(0, 0, 0));
    TextOutW(s.dc, 10, 5, L"Hello", 5);
    // Ink lies inside the measured box and reaches close to its right edge.
    int right = -1, inkOutside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            if (s.At(x, y) == RGB(255, 255, 255)) continue;
            const bool in = x >= 10 && x < 10 + ext.cx && y >= 5 && y < 5 + ext.cy;
            inkOutside += !in;
            right = std::max(right, x);
        }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(right, 10 + ext.cx - 5);

    // DrawText measures with DT_CALCRECT what it then draws, and clips to the rectangle.
    RECT calc{0, 0, 0, 0};
    // With DT_CALCRECT nothing is drawn: the rectangle is widened to fit the text, and the height
    // is returned.
    const int h = DrawTextW(s.dc, L"Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, ext.cx);
    EXPECT_EQ(h, ext.cy);
    MemSurface c(200, 60);
    SelectObject(c.dc, font);
    // Far too narrow for eight wide letters, so ink past column 39 would show that clipping
    // failed. The lower count makes sure that something was drawn at all.
    RECT clip{20, 30, 40, 60};
    DrawTextW(c.dc, L"WWWWWWWW", -1, &clip, DT_SINGLELINE | DT_LEFT | DT_TOP);
    int outside = 0, inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            if (c.At(x, y) == RGB(255, 255, 255)) continue;
            (x >= 20 && x < 40 && y >= 30 ? inside : outside)++;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 10);

    // Centred and bottom-aligned single lines; the ampersand prefix is not drawn.
    RECT amp{0, 0, 0, 0};
    DrawTextW(c.dc, L"Fi&le", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    SIZE file{};
    GetTextExtentPoint32W(c.dc, L"File", 4, &file);
    EXPECT_EQ(amp.right, file.cx);
    RECT ell{0, 0, 0, 0};
    DrawTextW(c.dc, L"WWWWWWWWWWWW", -1, &ell, DT_CALCRECT | DT_SINGLELINE);
    RECT narrow{0, 0, 60, 20};
    // Measuring writes into the rectangle it is given, so it works on a copy.
    RECT measured = narrow;
    DrawTextW(c.dc, L"WWWWWWWWWWWW", -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(measured.right, 60);

    // Word breaks: two lines of the same height.
    RECT wrap{0, 0, ext.cx + 5, 0};
    const int hh = DrawTextW(c.dc, L"Hello Hello", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(hh, 2 * ext.cy);
    // The font is selected in two contexts, and both must let go of it before it can be deleted.
    SelectObject(s.dc, oldFont);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Gdi, EscapementTurnsText)
{
    MemSurface s(80, 120);
    // Escapement is given in tenths of a degree, anticlockwise, so 900 is a quarter turn.
    HFONT font = CreateFontW(-14, 0, 900, 900, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    TextOutW(s.dc, 20, 100, L"Rotated", 7);
    // Turned by 90 degrees: the ink runs upwards from the reference point.
    int minY = 1000, maxY = -1, minX = 1000, maxX = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            if (s.At(x, y) != RGB(255, 255, 255)) {
                minY = std::min(minY, y); maxY = std::max(maxY, y);
                minX = std::min(minX, x); maxX = std::max(maxX, x);
            }
    EXPECT_GT(maxY - minY, 2 * (maxX - minX));
    // The reference point is the text's top left corner before turning. After the turn the word
    // starts at the bottom and its upper side faces left, so the ink stays above row 100 and right
    // of column 20.
    EXPECT_LE(maxY, 100);
    EXPECT_GE(minX, 20);
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Gdi, MonochromeMaskFromColourKey)
{
    MemSurface colour(4, 1, RGB(255, 0, 255));
    SetPixel(colour.dc, 2, 0, RGB(10, 10, 10));
    HDC maskDc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(maskDc, mask);
    // Set on the source before the copy: going from colour to one bit, pixels equal to the
    // source's background colour become white and others black. That turns the key colour into a
    // mask.
    SetBkColor(colour.dc, RGB(255, 0, 255));
    BitBlt(maskDc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDc, 2, 0), RGB(0, 0, 0));
    // Back onto colour: black takes the text colour, white the background colour.
    MemSurface out(4, 1);
    // On the way back it is the destination's two colours that count, so they are set on the
    // receiving context.
    SetTextColor(out.dc, RGB(1, 2, 3));
    SetBkColor(out.dc, RGB(4, 5, 6));
    BitBlt(out.dc, 0, 0, 4, 1, maskDc, 0, 0, SRCCOPY);
    EXPECT_EQ(out.At(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(out.At(2, 0), RGB(1, 2, 3));
    BITMAP bm{};
    GetObjectW(mask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(maskDc, old);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

}  // namespace
