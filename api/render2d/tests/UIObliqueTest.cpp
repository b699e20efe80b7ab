/*
 * Drives the oblique cut line through the mouse calls a view window makes, and checks the result
 * codes, angle, centre and hit part that follow. A line has to be drawn first, by Select,
 * StartDragging, Dragging and EndDragging in that order; after that a hover picks the part which
 * the next click and drag move or turn. ObliqueBed keeps a view and its line ready for this. The
 * drawing tests let the line paint into Picture's black bitmap and then read single pixels, pens
 * and brushes back.
 */
#include "ViewFixture.h"

#include "api/render2d/VUIOblique.h"
#include "ui/Bitmap.h"
#include "ui/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace uiobliquetest {

constexpr int kSide = 200;

// The cut line on a 200 x 200 view, drawn from start to end as the view window drives it.
struct ObliqueBed {
    // Declared before the line, which takes its address: the view is built first and destroyed
    // last.
    view_fixture::PlainView view;
    CVUIOblique line{&view};
    ObliqueBed()
    {
        CRect rect(0, 0, kSide, kSide);
        view.SetPosition(&rect, 0);
        line.Show(1);
        line.Reset();
    }
    // Goes through the whole first drawing and checks each answer on the way. Select answers 4
    // when a new line may begin, and EndDragging answers 5 once the line is placed. With equal
    // ends it answers 0 and no line remains.
    void Draw(CPoint from, CPoint to)
    {
        POINT a = from, b = to;
        EXPECT_EQ(line.Select(&a), 4);
        EXPECT_EQ(line.StartDragging(1, &a), 2);
        EXPECT_EQ(line.Dragging(1, &b), 2);
        EXPECT_EQ(line.EndDragging(1, &b), from == to ? 0 : 5);
    }
};

// What the line draws on black, read back pixel by pixel.
struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSide * kSide, 0);
    CBitmap canvas;
    CDC dc;
    CBitmap* old = nullptr;
    Picture()
    {
        // CreateBitmap copies the bits, so the vector is only the black start; what is drawn later
        // has to be read through the context.
        canvas.Attach(::CreateBitmap(kSide, kSide, 1, 32, pixels.data()));
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&canvas);
    }
    // The bitmap must be out of the context before it is deleted, so the old one goes back in
    // before the members are destroyed.
    ~Picture() { dc.SelectObject(old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

} // namespace uiobliquetest

using uiobliquetest::ObliqueBed;

TEST(UIOblique, AnglesOfTheCutLine)
{
    // The angle does not depend on the drawing direction: a level line gives 180 from left to
    // right and from right to left. A vertical one gives 90, one falling to the right 135 and one
    // rising to the right 225.
    const struct {
        CPoint from, to;
        int angle;
    } cases[] = {{{20, 100}, {180, 100}, 180}, {{100, 20}, {100, 180}, 90}, {{20, 20}, {180, 180}, 135},
                 {{20, 180}, {180, 20}, 225}, {{180, 100}, {20, 100}, 180}};
    for (const auto& c : cases) {
        ObliqueBed bed;
        bed.Draw(c.from, c.to);
        EXPECT_EQ(bed.line.GetAngle(), c.angle) << c.to.x << "," << c.to.y;
        EXPECT_EQ(bed.line.GetCentre(), CPoint((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2));
        EXPECT_EQ(bed.line.GetLineMode(), CVUIOblique::kModePlaced);
    }
}

TEST(UIOblique, HitsMovesAndTurns)
{
    ObliqueBed bed;
    bed.Draw({20, 100}, {180, 100});
    // Hit 1 is the handle, which still answers at (110, 110), about 14 pixels from the centre. Hit
    // 2 is the line, which answers 2 pixels away but not 3. (10, 99) lies left of the drawn start
    // at x = 20 and still hits, so the line counts beyond its drawn ends.
    const struct {
        POINT p;
        int hit;
    } hits[] = {{{100, 100}, 1}, {{110, 110}, 1}, {{170, 102}, 2}, {{170, 103}, 0}, {{10, 99}, 2}, {{150, 140}, 0}};
    for (const auto& h : hits) {
        POINT p = h.p;
        EXPECT_EQ(bed.line.HitTest(&p), h.hit) << p.x << "," << p.y;
    }
    POINT centre{100, 100}, moved{120, 60};
    // Button state 0 is a plain hover. It has to come before Select and StartDragging, because the
    // part it finds decides whether the drag moves or turns the line.
    EXPECT_EQ(bed.line.Dragging(0, &centre), 2) << "hover sets the hit part";
    EXPECT_EQ(bed.line.Select(&centre), 2) << "a hit part takes the click";
    EXPECT_EQ(bed.line.StartDragging(1, &centre), 2);
    EXPECT_EQ(bed.line.Dragging(1, &moved), 8);
    EXPECT_EQ(bed.line.GetCentre(), CPoint(120, 60));
    EXPECT_EQ(bed.line.EndDragging(1, &moved), 2);
    // After the move the line runs level through (120, 60), so (160, 60) lies on it and clear of
    // the handle. The pointer then goes to 50 right and 50 below the centre, which gives 135
    // degrees. A turn answers 7, a move 8.
    POINT onLine{160, 60}, turned{170, 110};
    EXPECT_EQ(bed.line.Dragging(0, &onLine), 2);
    EXPECT_EQ(bed.line.GetHitPart(), CVUIOblique::kHitLine);
    EXPECT_EQ(bed.line.StartDragging(1, &onLine), 2);
    EXPECT_EQ(bed.line.Dragging(1, &turned), 7);
    EXPECT_EQ(bed.line.GetAngle(), 135);
    POINT right{160, 60};
    EXPECT_EQ(bed.line.Dragging(2, &right), 0) << "the right button";
}

TEST(UIOblique, NothingWithoutALine)
{
    ObliqueBed bed;
    POINT p{100, 100};
    EXPECT_EQ(bed.line.HitTest(&p), 0);
    EXPECT_EQ(bed.line.StartDragging(1, &p), 0);
    bed.Draw({50, 50}, {50, 50});
    EXPECT_EQ(bed.line.HitTest(&p), 0) << "a line of no length";
    // Select answers 4 on an enabled bed, as Draw checks, so the 0 comes from disabling.
    bed.line.Enable(0);
    EXPECT_EQ(bed.line.Select(&p), 0);
    EXPECT_EQ(bed.line.KeyDown(46, 1, 0), 0);
    EXPECT_EQ(bed.line.DClick(1, CPoint(1, 1)), 0);
}

// The placed line crosses the whole view, with its handle, and the slab band when wider
// than a pixel.
TEST(UIOblique, DrawsTheLineAcrossTheView)
{
    ObliqueBed bed;
    bed.Draw({60, 100}, {140, 100});
    uiobliquetest::Picture picture;
    EXPECT_EQ(bed.line.Draw(&picture.dc), 2);
    // The line was drawn from 60 to 140 only; x = 2 and x = 197 show that it is extended to the
    // borders once placed.
    for (int x : {2, 50, 197})
        EXPECT_EQ(picture.At(x, 100), RGB(0, 255, 0)) << x;
    // The circle passes 15 pixels above the centre, while 40 pixels above it the picture must
    // still be black.
    EXPECT_EQ(picture.At(100, 85), RGB(0, 255, 0)) << "the handle's circle";
    EXPECT_EQ(picture.At(100, 60), RGB(0, 0, 0));
    POINT ends[2];
    CVUIOblique::LineAcross(CPoint(100, 100), 90, CSize(200, 200), ends);
    EXPECT_EQ(ends[0].x, 100);
    EXPECT_EQ(ends[1].y, 200);
    CVUIOblique::LineAcross(CPoint(100, 100), 135, CSize(200, 200), ends);
    EXPECT_EQ(ends[0].y, 0) << "a line at 135 degrees falls to the right, y downwards";
    EXPECT_EQ(ends[1].y, 200);
}

// Whether placed or still being drawn, the line hands the context back with the pen and
// brush it was given: the views draw their other marks after it with those.
TEST(UIOblique, DrawingLeavesTheContextsPenAndBrush)
{
    for (const bool placed : {true, false}) {
        ObliqueBed bed;
        POINT a{60, 100}, b{140, 100};
        if (placed) {
            bed.Draw(a, b);
        } else {
            // Without EndDragging the line stays in the state of being drawn, which is the other
            // case to check.
            ASSERT_EQ(bed.line.Select(&a), 4);
            ASSERT_EQ(bed.line.StartDragging(1, &a), 2);
            ASSERT_EQ(bed.line.Dragging(1, &b), 2);
        }
        uiobliquetest::Picture picture;
        const HDC dc = picture.dc.GetSafeHdc();
        // Both handles are read before Draw, since they are what the context must hold again
        // afterwards.
        const HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN);
        const HGDIOBJ brush = ::GetCurrentObject(dc, OBJ_BRUSH);
        EXPECT_EQ(bed.line.Draw(&picture.dc), 2) << placed;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen) << placed;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush) << placed;
    }
}

namespace uiobliquetest {

// Lets a test set the slab thickness in pixels directly.
class Slab : public CVUIOblique {
public:
    using CVUIOblique::CVUIOblique;
    void SetThickness(double pixels) { m_slabPixels = pixels; }
};

} // namespace uiobliquetest

// The slab's dotted lines lie half the thickness either side of the line, none for a slab of a
// pixel or less.
TEST(UIOblique, TheSlabsDottedLinesLieHalfItsThicknessAside)
{
    // A thickness of 20 gives 100 - 10 and 100 + 10. For 31 the half, 15.5, loses its fraction, so
    // the rows are 85 and 115. At 1 and 0 no row is expected.
    const struct {
        CPoint from, to;
        double thickness;
        bool vertical;
        std::vector<int> lines; // rows (columns for a vertical line) holding dots away from the handle
    } cases[] = {{{60, 100}, {140, 100}, 20, false, {90, 110}}, {{60, 100}, {140, 100}, 1, false, {}},
                 {{60, 100}, {140, 100}, 0, false, {}},       {{100, 60}, {100, 140}, 20, true, {90, 110}},
                 {{60, 100}, {140, 100}, 31, false, {85, 115}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thickness << (c.vertical ? " vertical" : " horizontal"));
        view_fixture::PlainView view;
        CRect rect(0, 0, uiobliquetest::kSide, uiobliquetest::kSide);
        view.SetPosition(&rect, 0);
        uiobliquetest::Slab line(&view);
        line.Show(1);
        line.Reset();
        POINT a = c.from, b = c.to;
        line.Select(&a);
        line.StartDragging(1, &a);
        line.Dragging(1, &b);
        ASSERT_EQ(line.EndDragging(1, &b), 5);
        line.SetThickness(c.thickness);
        uiobliquetest::Picture picture;
        line.Draw(&picture.dc);
        std::vector<int> dotted;
        for (int k = 0; k < uiobliquetest::kSide; ++k) {
            // Leaves out the solid line at 100 with two pixels on either side.
            if (k >= 98 && k <= 102)
                continue; // the line itself
            int dots = 0;
            // Only the first 60 pixels are sampled, which keeps clear of the handle around the
            // centre. For a vertical line k is the column and t the row.
            for (int t = 0; t < 60; ++t)
                dots += (c.vertical ? picture.At(k, t) : picture.At(t, k)) == RGB(0, 255, 0) ? 1 : 0;
            // A dotted line has gaps, so five green pixels are enough, and fewer are not taken for
            // a line.
            if (dots >= 5)
                dotted.push_back(k);
        }
        EXPECT_EQ(dotted, c.lines);
    }
}
