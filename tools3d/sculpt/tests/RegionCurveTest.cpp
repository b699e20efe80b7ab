// The region curve on a 3D view of a test unit: closing by a click on the start or across the
// curve, an open curve run round the division rectangle, the cut, the view change; and the
// outline geometry it divides by.
#include "SculptFixture.h"

#include "sculpt/SculptOutline.h"
#include "sculpt/VUISculptRegionCurve.h"

#include "ui/Rgn.h"

#include <gtest/gtest.h>

namespace region_curve_test {

using namespace sculpttest;

constexpr unsigned int kLeft = 1, kRight = 2;

class RegionCurve : public SculptWorld {
protected:
    RegionCurve()
    {
        parameter.toView = CVMatrix4D(1, 0, 0, 10, 0, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 1);
        parameter.extentX[1] = 199;
        parameter.extentY[1] = 159;
        tool = new CVUISculptRegionCurve(&view);
        view.AddComponent(tool);
        group.tool = CVUISculptRegionCurve::kAttribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, CVUISculptRegionCurve::kAttribute, 0));
    }
    // Clicks as a person does: the pointer moves there (the following point goes along), then a press.
    int Click(POINT p)
    {
        tool->Dragging(0, &p);
        const int result = tool->Select(&p);
        tool->StartDragging(kLeft, &p);
        tool->EndDragging(kLeft, &p);
        return result;
    }
    int Pick(int x, int y)
    {
        tool->ChangeMaskPlane(CPoint(x, y));
        return tool->GetDivision().GetPick();
    }
    CVUISculptRegionCurve* tool;
};

TEST_F(RegionCurve, AClickOnTheStartClosesTheOutline)
{
    for (const POINT p : {POINT{40, 40}, POINT{140, 40}, POINT{140, 120}})
        Click(p);
    EXPECT_FALSE(tool->IsDivided());
    POINT near{46, 44};
    tool->Dragging(0, &near); // the following point snaps onto the start
    EXPECT_EQ(tool->Select(&near), 1);
    EXPECT_TRUE(tool->IsDivided());
    EXPECT_EQ(tool->GetCurveMode(), 2);
    EXPECT_EQ(tool->DClick(kLeft, CPoint(near.x, near.y)), 2); // the closing click's double click
    EXPECT_EQ(Pick(110, 60), 0);
    EXPECT_EQ(Pick(20, 150), 1);
}

TEST_F(RegionCurve, AClickAcrossTheCurveClosesTheLoop)
{
    for (const POINT p : {POINT{40, 40}, POINT{140, 40}, POINT{140, 120}})
        Click(p);
    EXPECT_EQ(Click({90, 10}), 1); // the segment from (140, 120) crosses the first one
    EXPECT_TRUE(tool->IsDivided());
    EXPECT_EQ(tool->GetCurve().GetNumPoint(), 4);
    EXPECT_EQ(Pick(130, 60), 0);
    EXPECT_EQ(Pick(60, 100), 1);
}

TEST_F(RegionCurve, AnOpenCurveRunsRoundTheBorder)
{
    for (const POINT p : {POINT{20, 80}, POINT{100, 90}, POINT{180, 80}})
        Click(p);
    EXPECT_EQ(tool->DClick(kLeft, CPoint(180, 80)), 7); // the double click's own click added a point
    EXPECT_EQ(tool->GetCurve().GetNumPoint(), 3);
    ASSERT_TRUE(tool->IsDivided());
    // Ends carried out to the left and right borders: region 0 goes round the bottom corners.
    EXPECT_EQ(Pick(100, 150), 0);
    EXPECT_EQ(Pick(100, 10), 1);
    EXPECT_EQ(Pick(-1, 150), 0);
    // A right press cuts the picked side and clears the curve; its release is the cut's.
    POINT above{100, 10};
    tool->Dragging(0, &above);
    EXPECT_EQ(tool->StartDragging(kRight, &above), 2);
    ASSERT_EQ(sculpt.requests.size(), 1u);
    const auto& cut = sculpt.requests[0];
    EXPECT_EQ(cut.kind, "region");
    EXPECT_EQ(cut.width % 32, 0);
    EXPECT_EQ(cut.height % 32, 0);
    const auto at = [&](int x, int y) {
        return cut.mask[static_cast<std::size_t>((y - cut.originY) * cut.width + (x - cut.originX))];
    };
    EXPECT_EQ(at(100, 10), 0);
    EXPECT_EQ(at(100, 150), 255);
    EXPECT_EQ(tool->EndDragging(kRight, &above), 2);
    EXPECT_FALSE(tool->IsDivided());
    EXPECT_EQ(tool->GetCurve().GetNumPoint(), 0);
    EXPECT_EQ(tool->KeyDown(27, 1, 0), 0);
}

TEST_F(RegionCurve, ARightClickFinishesOnThePointThatFollows)
{
    for (const POINT p : {POINT{20, 80}, POINT{100, 90}})
        Click(p);
    POINT release{180, 80};
    tool->Dragging(0, &release); // the following point goes there, and is kept
    tool->StartDragging(kRight, &release);
    EXPECT_EQ(tool->EndDragging(kRight, &release), 8);
    ASSERT_EQ(tool->GetCurve().GetNumPoint(), 3);
    EXPECT_EQ(tool->GetCurve().GetPointAt(2).x, 180);
    EXPECT_EQ(tool->GetCurve().GetPointAt(2).y, 80);
    ASSERT_TRUE(tool->IsDivided());
    EXPECT_EQ(Pick(100, 150), 0);
    EXPECT_EQ(Pick(100, 10), 1);
}

TEST_F(RegionCurve, TheDivisionFollowsTheView)
{
    const auto changed = CVParamIDGen::GenID(CString(), 0, 10106, 0);
    EXPECT_EQ(tool->Update(nullptr, changed), 0); // not divided
    for (const POINT p : {POINT{40, 40}, POINT{140, 40}, POINT{140, 120}})
        Click(p);
    POINT near{46, 44};
    tool->Dragging(0, &near);
    tool->Select(&near);
    ASSERT_EQ(Pick(110, 60), 0);
    parameter.toView = CVMatrix4D(1, 0, 0, 40, 0, 1, 0, 30, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
    EXPECT_EQ(tool->Update(nullptr, changed), 2);
    EXPECT_EQ(tool->GetCurve().GetPointAt(0).x, 80);
    EXPECT_EQ(Pick(60, 60), 1);
    EXPECT_EQ(Pick(150, 90), 0);
    relations.parameter = nullptr;
    EXPECT_EQ(tool->DivideTwoRegion(), 0);
    EXPECT_EQ(tool->UpdateVolCurve(), 0);
}

TEST(SculptOutline, SegmentCrossings)
{
    struct Case {
        POINT a0, a1, b0, b1;
        double parallel;
        int crosses;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 0, 1, 5, 5},
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0, 1, 5, 0},    // the second vertical
        {{5, -5}, {5, 5}, {0, 0}, {10, 0}, 0, 1, 5, 0},    // the first vertical
        {{0, 0}, {0, 5}, {3, 0}, {3, 5}, 0, 0, 0, 0},      // both vertical
        {{0, 0}, {10, 10}, {0, 1}, {10, 11}, 0, 0, 0, 0},  // parallel
        {{0, 0}, {10, 10}, {2, 2}, {20, 20}, 0, 0, 0, 0},  // collinear
        {{0, 0}, {10, 10}, {11, 0}, {20, -9}, 0, 0, 0, 0}, // the lines meet past the ends
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, 0, 1, 10, 0}, // a shared end counts
        {{0, 0}, {1000000, 1}, {0, 1}, {1000000, 2}, 1e-6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const POINT s1[2] = {c.a0, c.a1}, s2[2] = {c.b0, c.b1};
        CVPoint2D<double> at;
        EXPECT_EQ(CVSculptOutline::Intersect(s1, s2, c.parallel, &at), c.crosses) << c.a0.x << "," << c.a0.y;
        if (c.crosses) {
            EXPECT_DOUBLE_EQ(at.x, c.x);
            EXPECT_DOUBLE_EQ(at.y, c.y);
        }
    }
}

TEST(SculptOutline, OpenOutlinesAndTheirEnds)
{
    const RECT border{-1, -1, 201, 161};
    // An end carried on to the border, whichever way it points.
    struct End {
        POINT end, from, out;
    };
    for (const End& e : {End{{20, 80}, {30, 80}, {-1, 80}}, End{{180, 80}, {170, 80}, {201, 80}},
                         End{{100, 20}, {100, 30}, {100, -1}}, End{{100, 20}, {100, 20}, {100, 20}}}) {
        const POINT out = CVSculptOutline::Extend(e.end, e.from, border);
        EXPECT_EQ(out.x, e.out.x) << e.end.x << "," << e.end.y;
        EXPECT_EQ(out.y, e.out.y) << e.end.x << "," << e.end.y;
    }
    // From the left edge to the bottom edge: from the end's side (bottom) round to the start's
    // (left) there is one corner, the bottom left, which the region holds.
    const CVSculptOutline::Points line{{-1, 80}, {100, 100}, {120, 161}};
    bool sameSide = true;
    const auto around = CVSculptOutline::OpenPath(line, {-1, 80}, {120, 161}, border, sameSide);
    EXPECT_FALSE(sameSide);
    EXPECT_TRUE(around->PtInRegion(10, 150));
    EXPECT_FALSE(around->PtInRegion(190, 10));
    // The other way round, from the bottom to the left, the three other corners.
    const CVSculptOutline::Points back{{120, 161}, {100, 100}, {-1, 80}};
    const auto rest = CVSculptOutline::OpenPath(back, {120, 161}, {-1, 80}, border, sameSide);
    EXPECT_TRUE(rest->PtInRegion(190, 10));
    EXPECT_FALSE(rest->PtInRegion(10, 150));
    // Both ends on the top: the border between them closes it.
    const CVSculptOutline::Points dip{{40, -1}, {100, 60}, {160, -1}};
    const auto top = CVSculptOutline::OpenPath(dip, {40, -1}, {160, -1}, border, sameSide);
    EXPECT_TRUE(sameSide);
    EXPECT_TRUE(top->PtInRegion(100, 20));
    EXPECT_FALSE(top->PtInRegion(100, 100));
    // An end on the top-left corner counts as on the top once it is moved a pixel right.
    const CVSculptOutline::Points corner{{-1, -1}, {60, 60}, {160, -1}};
    CVSculptOutline::OpenPath(corner, {-1, -1}, {160, -1}, border, sameSide);
    EXPECT_FALSE(sameSide);
    const auto moved = CVSculptOutline::OpenPath(corner, {-1, -1}, {160, -1}, border, sameSide, true);
    EXPECT_TRUE(sameSide);
    EXPECT_TRUE(moved->PtInRegion(60, 20));
    EXPECT_FALSE(moved->PtInRegion(10, 150));
}

} // namespace region_curve_test
