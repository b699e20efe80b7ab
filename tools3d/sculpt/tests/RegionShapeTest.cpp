// The region ellipse and rectangle on a 3D view of a test unit: dragging out, handles and the
// border band, picking, the hatch, the cut mask and the cut request, re-projection.
#include "SculptFixture.h"

#include "sculpt/VUISculptRegionEllipse.h"
#include "sculpt/VUISculptRegionRectangle.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cmath>

namespace region_shape_test {

using namespace sculpttest;

// The button flags have the values of MK_LBUTTON and MK_RBUTTON; a 0 given to Dragging stands for
// a move with no button held, which is how the tests set the pick before a cut.
constexpr unsigned int kLeft = 1, kRight = 2;
// Pixels are compared with these colours for exact equality, so a change of a drawing colour in
// the tool has to be made here too.
constexpr COLORREF kGreen = RGB(0, 255, 0), kHatch = RGB(0, 100, 50), kHandle = RGB(200, 200, 200);

// Drives both shapes through their common base class, so one test body can run the same steps for
// the ellipse and the rectangle.
class RegionShapes : public SculptWorld {
protected:
    RegionShapes()
    {
        // The view point is the volume point shifted by (10, 5). The fractional and negative
        // extents are chosen to show in the cut's origin and size how the division rectangle is
        // rounded.
        parameter.toView = CVMatrix4D(1, 0, 0, 10, 0, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 1);
        parameter.extentX[0] = -5.7;
        parameter.extentX[1] = 230.2;
        parameter.extentY[0] = 3;
        parameter.extentY[1] = 150;
    }
    CVUISculptRegionShape* Add(bool ellipse)
    {
        // One branch needs the cast: pointers to two sibling classes have no common type for the
        // conditional operator until one of them is the base pointer.
        CVUISculptRegionShape* tool = ellipse ? static_cast<CVUISculptRegionShape*>(new CVUISculptRegionEllipse(&view))
                                              : new CVUISculptRegionRectangle(&view);
        view.AddComponent(tool);
        const unsigned int attribute = ellipse ? CVUISculptRegionEllipse::kAttribute : CVUISculptRegionRectangle::kAttribute;
        // The group's current tool is set before Update, so the tool finds its own attribute
        // current when it is told of the change.
        group.tool = attribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, attribute, 0));
        return tool;
    }
    // A left drag from a to b, released at release.
    static int DragOut(CVUISculptRegionShape* tool, POINT a, POINT b, POINT release)
    {
        tool->StartDragging(kLeft, &a);
        tool->Dragging(kLeft, &b);
        return tool->EndDragging(kLeft, &release);
    }
    // Returns copies of the recorded region cuts, in the order they were sent.
    std::vector<tool3d::SculptRecorder::Request> Regions() const
    {
        std::vector<tool3d::SculptRecorder::Request> found;
        for (const auto& r : sculpt.requests)
            if (r.kind == "region")
                found.push_back(r);
        return found;
    }
};

TEST_F(RegionShapes, DraggingOutAnOutline)
{
    struct Case {
        const char* name;
        POINT a, b, release;
        int result, state;
        CRect outline;
    };
    // A press and release on one spot leaves an empty outline and state 0. A release at (250, 300)
    // does not stretch the outline, which stays at the last drag point (150, 120). A drag to the
    // upper left keeps its corners as dragged, with left 120 greater than right 50, so code that
    // reads the outline can't assume left <= right.
    const Case cases[] = {
        {"a drag", {50, 40}, {120, 100}, {120, 100}, 2, 4, CRect(50, 40, 120, 100)},
        {"a click", {50, 40}, {50, 40}, {50, 40}, 0, 0, CRect(50, 40, 50, 40)},
        {"released outside the view", {50, 40}, {150, 120}, {250, 300}, 2, 4, CRect(50, 40, 150, 120)},
        {"towards the upper left", {120, 100}, {50, 40}, {50, 40}, 2, 4, CRect(120, 100, 50, 40)},
    };
    for (const bool ellipse : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (ellipse ? "ellipse, " : "rectangle, ") << c.name);
            CVUISculptRegionShape* tool = Add(ellipse);
            EXPECT_EQ(DragOut(tool, c.a, c.b, c.release), c.result);
            EXPECT_EQ(tool->GetState(), c.state);
            EXPECT_EQ(tool->GetOutline(), c.outline);
            if (c.state == 4) {
                // Region 0 is the outline's, whichever way it was dragged.
                EXPECT_EQ(tool->ChangeMaskPlane(CPoint(85, 70)), 1);
                EXPECT_EQ(tool->GetDivision().GetPick(), 0);
            }
            // The tool is taken out before the next case so that each case has a fresh one, with
            // no outline or pick left over.
            view.RemoveComponent(tool);
        }
}

TEST_F(RegionShapes, HandlesAndTheBorderBand)
{
    struct Case {
        bool ellipse;
        CRect outline;
        POINT p;
        int hit;
    };
    const CRect box(50, 40, 120, 100), thin(50, 40, 130, 46);
    // Hits 3 to 6 are handles and 7 is the border band. The rectangle's handles are its corners:
    // upper left, lower left, upper right, lower right. The ellipse's are the middles of the box
    // sides: top, left, bottom, right. So (52, 42), next to a box corner, hits nothing on the
    // ellipse, while (110, 91) lies on its curve: (25/35)² + (21/30)² is about 1. In the thin box,
    // 6 pixels high, (70, 43) is 3 pixels from both long sides and counts as border, not inside.
    const Case cases[] = {
        {false, box, {50, 40}, 3},   {false, box, {45, 105}, 4},  {false, box, {125, 35}, 5}, {false, box, {120, 100}, 6},
        {false, box, {85, 42}, 7},   {false, box, {85, 70}, 0},   {false, box, {10, 10}, 0},  {false, box, {85, 36}, 0},
        {true, box, {85, 40}, 3},    {true, box, {50, 70}, 4},    {true, box, {85, 100}, 5},  {true, box, {120, 70}, 6},
        {true, box, {110, 91}, 7},   {true, box, {52, 42}, 0},    {true, box, {85, 70}, 0},   {false, thin, {70, 43}, 7},
        {true, thin, {70, 43}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ellipse ? "ellipse " : "rectangle ") << c.p.x << "," << c.p.y);
        CVUISculptRegionShape* tool = Add(c.ellipse);
        DragOut(tool, c.outline.TopLeft(), c.outline.BottomRight(), c.outline.BottomRight());
        POINT p = c.p;
        EXPECT_EQ(tool->HitTest(&p), c.hit);
        view.RemoveComponent(tool);
    }
}

TEST_F(RegionShapes, ChangingACompleteOutline)
{
    struct Case {
        bool ellipse;
        POINT grab, to;
        CRect outline;
    };
    // A corner handle moves the two sides that meet there: (50, 100) to (40, 90) sets left 40 and
    // bottom 90. The border moves the whole outline by the drag, here (10, 5). An ellipse handle
    // moves one side and ignores the other direction: (120, 70) to (140, 75) sets only right to
    // 140. The same point (85, 40) is border on the rectangle but the top handle on the ellipse.
    const Case cases[] = {
        {false, {120, 100}, {130, 110}, CRect(50, 40, 130, 110)}, {false, {50, 40}, {45, 30}, CRect(45, 30, 120, 100)},
        {false, {50, 100}, {40, 90}, CRect(40, 40, 120, 90)},     {false, {85, 40}, {95, 45}, CRect(60, 45, 130, 105)},
        {true, {85, 40}, {85, 30}, CRect(50, 30, 120, 100)},      {true, {120, 70}, {140, 75}, CRect(50, 40, 140, 100)},
        {true, {50, 70}, {30, 70}, CRect(30, 40, 120, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ellipse ? "ellipse " : "rectangle ") << c.grab.x << "," << c.grab.y);
        CVUISculptRegionShape* tool = Add(c.ellipse);
        DragOut(tool, {50, 40}, {120, 100}, {120, 100});
        POINT grab = c.grab, to = c.to;
        EXPECT_EQ(tool->Dragging(0, &grab), 2);
        EXPECT_EQ(tool->StartDragging(kLeft, &grab), 2);
        EXPECT_EQ(tool->Dragging(kLeft, &to), 2);
        // The release that ends a change returns 0, unlike the 2 of a release that completes a new
        // outline; the state stays 4.
        EXPECT_EQ(tool->EndDragging(kLeft, &to), 0);
        EXPECT_EQ(tool->GetOutline(), c.outline);
        EXPECT_EQ(tool->GetState(), 4);
        view.RemoveComponent(tool);
    }
}

TEST_F(RegionShapes, PickingAndTheHatch)
{
    CVUISculptRegionShape* tool = Add(false);
    // Without a pick, a point outside both regions picks the rest.
    DragOut(tool, {50, 40}, {120, 100}, {120, 100});
    EXPECT_EQ(tool->ChangeMaskPlane(CPoint(-50, -50)), 1);
    EXPECT_EQ(tool->GetDivision().GetPick(), 1);
    // The result tells whether the pick changed: (10, 10) is in region 1, which is already picked,
    // so it is 0.
    EXPECT_EQ(tool->ChangeMaskPlane(CPoint(10, 10)), 0);
    EXPECT_EQ(tool->ChangeMaskPlane(CPoint(85, 70)), 1);
    EXPECT_EQ(tool->GetDivision().GetPick(), 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 160);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Counts hatch pixels in a half-open box, with x1 and y1 left out. The checks ask for more
    // than 200 rather than an exact number, so they don't depend on the hatch's spacing.
    auto hatched = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += dc.GetPixel(x, y) == kHatch ? 1 : 0;
        return n;
    };
    POINT outside{10, 10};
    // A plain move is enough to change the pick, and Draw then hatches the picked side.
    tool->Dragging(0, &outside);
    dc.FillSolidRect(0, 0, 200, 160, RGB(0, 0, 0));
    EXPECT_EQ(tool->Draw(&dc), 2);
    EXPECT_GT(hatched(0, 0, 200, 35), 200);
    // The box is set in about 6 pixels from the outline, which keeps the border line and the
    // handles out of the count.
    EXPECT_EQ(hatched(56, 46, 115, 95), 0);
    EXPECT_EQ(dc.GetPixel(85, 40), kGreen);
    EXPECT_EQ(dc.GetPixel(50, 40), kHandle);
    POINT in{85, 70};
    tool->Dragging(0, &in);
    // The bitmap is blackened again, or the hatch of the first drawing would still be counted
    // outside.
    dc.FillSolidRect(0, 0, 200, 160, RGB(0, 0, 0));
    tool->Draw(&dc);
    EXPECT_EQ(hatched(0, 0, 200, 35), 0);
    EXPECT_GT(hatched(56, 46, 115, 95), 200);
    // The bitmap is declared after the DC and so is destroyed first; the old one goes back in so
    // that the DC is not left holding a destroyed bitmap.
    dc.SelectObject(old);
}

TEST_F(RegionShapes, ARightPressCutsThePickedSide)
{
    CVUISculptRegionShape* tool = Add(false);
    POINT p{10, 10};
    EXPECT_EQ(tool->StartDragging(kRight, &p), 0); // not divided
    DragOut(tool, {50, 40}, {120, 100}, {120, 100});
    tool->Dragging(0, &p);
    EXPECT_EQ(tool->StartDragging(kRight, &p), 2);
    ASSERT_EQ(Regions().size(), 1u);
    // Copied, not bound by reference into the result: Regions() returns a temporary vector whose
    // elements are gone after this line.
    const auto cut = Regions()[0];
    EXPECT_EQ(cut.view, kViewId);
    // The division rectangle: the view and the projected volume (x -5.7 to 230.2, y 3 to 150)
    // with a pixel to spare, raised to multiples of 32.
    EXPECT_EQ(cut.originX, -6);
    EXPECT_EQ(cut.originY, 0);
    EXPECT_EQ(cut.width, 256);
    EXPECT_EQ(cut.height, 192);
    ASSERT_EQ(cut.mask.size(), 256u * 192u);
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) {
            const int vx = x + cut.originX, vy = y + cut.originY;
            // The division runs from -6 up to 232 across, 238 pixels, and from 0 up to 161 down.
            // Raised to multiples of 32 that gives 256 by 192, and the added columns and rows
            // belong to neither region, so they hold 255 like the side that is kept. Only the
            // picked side is 0.
            const bool division = x < 238 && y < 161;
            const bool outline = vx >= 50 && vx < 120 && vy >= 40 && vy < 100;
            ASSERT_EQ(cut.mask[static_cast<std::size_t>(y * cut.width + x)], division && !outline ? 0 : 255)
                << x << "," << y;
        }
    // The first release after the cut belongs to it and returns 2; a second one finds nothing
    // pending and returns 0.
    EXPECT_EQ(tool->EndDragging(kRight, &p), 2);
    EXPECT_EQ(tool->GetState(), 5);
    EXPECT_EQ(tool->EndDragging(kRight, &p), 0);
    tool->Show(1);
    EXPECT_EQ(tool->Draw(nullptr), 0);
    // The next left press starts a new outline.
    POINT q{20, 20};
    EXPECT_EQ(tool->StartDragging(kLeft, &q), 2);
    EXPECT_EQ(tool->GetState(), 3);
}

TEST_F(RegionShapes, TheEllipseMaskFollowsTheEllipse)
{
    CVUISculptRegionShape* tool = Add(true);
    DragOut(tool, {40, 30}, {140, 110}, {140, 110});
    POINT in{90, 70};
    tool->Dragging(0, &in);
    ASSERT_EQ(tool->StartDragging(kRight, &in), 2);
    ASSERT_EQ(Regions().size(), 1u);
    const auto cut = Regions()[0];
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) {
            // The outline (40, 30) to (140, 110) has its centre at (90, 70) and half axes 50 and
            // 40; the 0.5 measures from the middle of the pixel. Pixels with r from 0.9 to 1.1 are
            // left unchecked, a ring about 5 pixels wide at the left and right ends, since there
            // the result depends on how the edge is rasterised.
            const double ex = (x + cut.originX + 0.5 - 90) / 50, ey = (y + cut.originY + 0.5 - 70) / 40;
            const double r = ex * ex + ey * ey;
            const BYTE b = cut.mask[static_cast<std::size_t>(y * cut.width + x)];
            if (r < 0.9) {
                ASSERT_EQ(b, 0) << x << "," << y;
            } else if (r > 1.1) {
                ASSERT_EQ(b, 255) << x << "," << y;
            }
        }
}

TEST_F(RegionShapes, MissingServicesEscapeAndTheBatchTool)
{
    CVUISculptRegionShape* rectangle = Add(false);
    EXPECT_EQ(rectangle->KeyDown(27, 1, 0), 0); // no outline
    DragOut(rectangle, {50, 40}, {120, 100}, {120, 100});
    Table().erase(corbant::kViewerSculptManager);
    POINT p{10, 10};
    // Without a sculpt manager the press returns 0 and sends nothing, yet the shape still goes to
    // state 5, as after a cut. That is why a new outline is dragged out before Escape is tried.
    EXPECT_EQ(rectangle->StartDragging(kRight, &p), 0);
    EXPECT_EQ(rectangle->GetState(), 5);
    Table()[corbant::kViewerSculptManager] = static_cast<IVSculptManager*>(&sculpt);
    EXPECT_TRUE(sculpt.requests.empty());
    DragOut(rectangle, {50, 40}, {120, 100}, {120, 100});
    EXPECT_EQ(rectangle->KeyDown(27, 1, 0), 2);
    EXPECT_EQ(rectangle->GetState(), 0);
    // While a volume-of-interest batch tool is on, the rectangle starts nothing.
    view.SetBatchMode(2);
    EXPECT_EQ(rectangle->StartDragging(kLeft, &p), 0);
    CVUISculptRegionShape* ellipse = Add(true);
    // The ellipse doesn't heed the batch mode and takes the same press.
    EXPECT_EQ(ellipse->StartDragging(kLeft, &p), 2);
    view.SetBatchMode(0);
    // Without the view's parameter no division happens and nothing is anchored.
    relations.parameter = nullptr;
    EXPECT_EQ(ellipse->DivideTwoRegion(), 0);
    EXPECT_EQ(ellipse->UpdateVolPt(), 0);
    EXPECT_EQ(ellipse->UpdateImgPt(), 0);
}

TEST_F(RegionShapes, ReprojectionAfterAViewChange)
{
    const auto changed = CVParamIDGen::GenID(CString(), 0, 10102, 0);
    for (const bool ellipse : {true, false}) {
        SCOPED_TRACE(ellipse ? "ellipse" : "rectangle");
        // Set afresh on each pass, since the matrix is multiplied further down and the first
        // pass's shift would otherwise carry over to the rectangle.
        parameter.toView = CVMatrix4D(1, 0, 0, 10, 0, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 1);
        CVUISculptRegionShape* tool = Add(ellipse);
        DragOut(tool, {50, 40}, {120, 100}, {120, 100});
        tool->Show(0);
        // Multiplied from the left, the new shift acts after the old one, in view pixels: (50, 40)
        // goes to (56, 32) and (120, 100) to (126, 92).
        parameter.toView = CVMatrix4D(1, 0, 0, 6, 0, 1, 0, -8, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
        // The ellipse follows the view even hidden; the rectangle only when shown.
        EXPECT_EQ(tool->Update(nullptr, changed), ellipse ? 2 : 0);
        EXPECT_EQ(tool->GetOutline(), ellipse ? CRect(56, 32, 126, 92) : CRect(50, 40, 120, 100));
        tool->Show(1);
        EXPECT_EQ(tool->Update(nullptr, changed), 2);
        // The ellipse has now been updated twice and has still moved only once: the outline is
        // worked out from its anchored volume points, not from its last place in the view, which
        // would have given a left side of 62.
        EXPECT_EQ(tool->GetOutline(), CRect(56, 32, 126, 92));
        view.RemoveComponent(tool);
    }
}

} // namespace region_shape_test
