// The excavating freehand outline on a 3D view of a test unit: drawn and closed, hovered and
// hatched, and the samples of a right press inside against numpy's even-odd test.
#include "SculptFixture.h"

#include "sculpt/VUISculptExcavatingFreehand.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace freehand_test {

using namespace sculpttest;
namespace fs = std::filesystem;
using sculpt::kLeft;
using sculpt::kRight;

struct Sample {
    double x, y;
    int keep;
    CVVect4D front;
};

// A pentagon around (100, 80), its corners in drawing order.
const std::vector<POINT> kCorners = {{100, 40}, {140, 70}, {125, 120}, {75, 120}, {60, 70}};

class FreehandExcavation : public SculptWorld {
protected:
    FreehandExcavation()
    {
        parameter.toView = CVMatrix4D(120, 0, 0, 40, 0, 110, 0, 20, 0, 0, 2, 0, 0, 0, 0, 1);
        tool = new CVUISculptExcavatingFreehand(&view);
        view.AddComponent(tool);
        group.tool = CVUISculptExcavatingFreehand::kAttribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(L"VR"), 0, CVUISculptExcavatingFreehand::kAttribute, 0));
    }
    // Presses at the first corner, drags along the edges in steps of three pixels, releases.
    int DrawOutline(const std::vector<POINT>& corners)
    {
        POINT p = corners[0];
        tool->Select(&p);
        tool->StartDragging(kLeft, &p);
        for (std::size_t c = 1; c <= corners.size() && corners.size() > 1; ++c) {
            const POINT a = corners[c - 1], b = corners[c % corners.size()];
            const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3);
            for (int s = 1; s <= steps; ++s) {
                p = {a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps};
                tool->Dragging(kLeft, &p);
            }
        }
        return tool->EndDragging(kLeft, &p);
    }
    std::vector<Sample> Oracle()
    {
        const std::string text = RunOracle("freehand_oracle.py", [&](std::ostream& in) {
            in << parameter.zoom;
            const CVFreehandLine& outline = tool->GetOutline();
            for (int i = 0; i < outline.GetNumPoint(); ++i)
                in << ' ' << outline.GetPointAt(i).x << ' ' << outline.GetPointAt(i).y;
        });
        std::vector<Sample> samples;
        std::istringstream out(text);
        for (Sample s; out >> s.x >> s.y >> s.keep >> s.front.x >> s.front.y >> s.front.z;)
            samples.push_back(s);
        return samples;
    }

    CVUISculptExcavatingFreehand* tool = nullptr;
};

TEST_F(FreehandExcavation, ADrawnOutlineIsClosedAndHatchedWhileThePointerIsInside)
{
    EXPECT_TRUE(tool->IsVisible());
    EXPECT_EQ(DrawOutline(kCorners), 6);
    const CVFreehandLine& outline = tool->GetOutline();
    ASSERT_GT(outline.GetNumPoint(), 20);
    EXPECT_EQ(outline.GetPointAt(0).x, outline.GetPointAt(outline.GetNumPoint() - 1).x);
    EXPECT_EQ(outline.GetPointAt(0).y, outline.GetPointAt(outline.GetNumPoint() - 1).y);
    POINT in{100, 95}, out{20, 20};
    EXPECT_EQ(tool->Dragging(0, &in), 2);
    EXPECT_TRUE(tool->IsInside());
    EXPECT_EQ(tool->Dragging(0, &in), 0);

    // Drawn: the green outline and, inside it, the dark green hatch.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 200, 160);
    CBitmap* old = screen.SelectObject(&bitmap);
    screen.FillSolidRect(0, 0, 200, 160, RGB(0, 0, 0));
    EXPECT_EQ(tool->Draw(&screen), 2);
    int hatched = 0, outside = 0, green = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = screen.GetPixel(x, y);
            green += c == RGB(0, 255, 0);
            if (c == RGB(0, 100, 50))
                (y > 40 && y < 120 && x > 60 && x < 140 ? hatched : outside)++;
        }
    EXPECT_GT(hatched, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(green, 300); // the outline and its centre handle
    EXPECT_EQ(tool->Dragging(0, &out), 2);
    EXPECT_FALSE(tool->IsInside());
    screen.FillSolidRect(0, 0, 200, 160, RGB(0, 0, 0));
    tool->Draw(&screen);
    EXPECT_NE(screen.GetPixel(100, 95), RGB(0, 100, 50));
    screen.SelectObject(old);
}

TEST_F(FreehandExcavation, ARightPressInsideDigsUnderTheOutline)
{
    parameter.zoom = 2.0;
    ASSERT_EQ(DrawOutline(kCorners), 6);
    POINT out{20, 20}, in{100, 95};
    tool->Dragging(0, &out);
    EXPECT_EQ(tool->StartDragging(kRight, &out), 0); // outside: not handled
    tool->Dragging(0, &in);
    EXPECT_EQ(tool->StartDragging(kRight, &in), 2);
    EXPECT_EQ(tool->EndDragging(kRight, &in), 2);
    ASSERT_EQ(sculpt.cuts.size(), 1u);
    EXPECT_EQ(sculpt.views, std::vector<int>{kViewId});
    const std::vector<CVVect4D>& cut = sculpt.cuts[0];
    std::size_t next = 0, kept = 0;
    for (const Sample& s : Oracle()) {
        const bool here = next < cut.size() && std::fabs(cut[next].x - s.front.x) < 1e-9 &&
                          std::fabs(cut[next].y - s.front.y) < 1e-9 && std::fabs(cut[next].z - s.front.z) < 1e-9;
        if (s.keep != 2) {
            EXPECT_EQ(here, s.keep == 1) << s.x << "," << s.y;
        }
        kept += s.keep == 1;
        next += here ? 1 : 0;
    }
    EXPECT_EQ(next, cut.size());
    EXPECT_GT(kept, 300u);
    // The outline stays and digs again.
    tool->Dragging(0, &in);
    EXPECT_EQ(tool->StartDragging(kRight, &in), 2);
    EXPECT_EQ(sculpt.cuts.size(), 2u);
}

TEST_F(FreehandExcavation, ShortOpenOrMissingOutlinesCutNothing)
{
    // A press and release without a drag leaves a point or two: discarded.
    EXPECT_EQ(DrawOutline({{100, 80}}), 7);
    EXPECT_EQ(tool->GetOutline().GetNumPoint(), 0);
    POINT in{100, 80};
    tool->Dragging(0, &in);
    EXPECT_EQ(tool->StartDragging(kRight, &in), 0);
    // An outline that is not closed keeps the old region.
    ASSERT_EQ(DrawOutline(kCorners), 6);
    EXPECT_EQ(tool->MakeFreehandRgn(), 1);
    // Without the sculpt manager a press inside is not handled; without the relation manager it
    // is handled and cuts nothing.
    POINT inside{100, 95};
    tool->Dragging(0, &inside);
    Table().erase(corbant::kViewerSculptManager);
    EXPECT_EQ(tool->StartDragging(kRight, &inside), 0);
    Table()[corbant::kViewerSculptManager] = static_cast<IVSculptManager*>(&sculpt);
    relations.parameter = nullptr;
    EXPECT_EQ(tool->StartDragging(kRight, &inside), 2);
    EXPECT_TRUE(sculpt.cuts.empty());
    relations.parameter = &parameter;
    // Escape clears the outline.
    EXPECT_EQ(tool->KeyDown(27, 1, 0), 2);
    EXPECT_EQ(tool->GetOutline().GetNumPoint(), 0);
    EXPECT_EQ(tool->KeyDown(27, 1, 0), 0);
}

TEST_F(FreehandExcavation, TheOutlineFollowsTheViewThroughItsAnchor)
{
    ASSERT_EQ(DrawOutline(kCorners), 6);
    const CVPoint3D<double> first = tool->GetOutline().GetPointAt(0);
    parameter.toView = CVMatrix4D(1, 0, 0, 12, 0, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
    EXPECT_EQ(tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10102, 0)), 2);
    EXPECT_NEAR(tool->GetOutline().GetPointAt(0).x, first.x + 12, 1e-9);
    EXPECT_NEAR(tool->GetOutline().GetPointAt(0).y, first.y + 5, 1e-9);
    // Hidden by another tool, it is reset; a notice it ignores changes nothing.
    EXPECT_EQ(tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10105, 0)), 0);
    group.tool = 10306;
    EXPECT_EQ(tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10300, 0)), 2);
    EXPECT_FALSE(tool->IsVisible());
    EXPECT_EQ(tool->GetOutline().GetNumPoint(), 0);
}

} // namespace freehand_test
