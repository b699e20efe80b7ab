// The region freehand on a 3D view of a test unit: a stroke that comes back to its start or
// crosses itself closes, a finished line with near ends divides as closed, a short one as open
// round the border, the division follows the view, and a right press cuts the picked side.
#include "SculptFixture.h"

#include "sculpt/VUISculptRegionFreehand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace region_freehand_test {

using namespace sculpttest;

constexpr unsigned int kLeft = 1, kRight = 2;

class RegionFreehand : public SculptWorld {
protected:
    RegionFreehand()
    {
        parameter.toView = CVMatrix4D(1, 0, 0, 10, 0, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 1);
        parameter.extentX[1] = 199;
        parameter.extentY[1] = 159;
        tool = new CVUISculptRegionFreehand(&view);
        view.AddComponent(tool);
        group.tool = CVUISculptRegionFreehand::kAttribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, CVUISculptRegionFreehand::kAttribute, 0));
    }
    // A left drag through the corners, a point every 5 pixels; stops when the tool divided.
    void Stroke(std::vector<POINT> corners)
    {
        POINT start = corners.front();
        tool->Select(&start);
        tool->StartDragging(kLeft, &start);
        for (std::size_t c = 1; c < corners.size() && !tool->IsDivided(); ++c) {
            const POINT a = corners[c - 1], b = corners[c];
            const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 5);
            for (int s = 1; s <= steps && !tool->IsDivided(); ++s) {
                POINT p{a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps};
                tool->Dragging(kLeft, &p);
            }
        }
    }
    int Pick(int x, int y)
    {
        tool->ChangeMaskPlane(CPoint(x, y));
        return tool->GetDivision().GetPick();
    }
    CVUISculptRegionFreehand* tool;
};

TEST_F(RegionFreehand, AStrokeBackAtItsStartCloses)
{
    Stroke({{40, 40}, {140, 40}, {140, 120}, {40, 120}, {40, 40}, {30, 30}});
    ASSERT_TRUE(tool->IsDivided());
    EXPECT_EQ(tool->GetState(), 2);
    EXPECT_EQ(Pick(90, 80), 0);
    EXPECT_EQ(Pick(20, 150), 1);
}

TEST_F(RegionFreehand, AStrokeAcrossItselfClosesOnTheLoop)
{
    Stroke({{40, 80}, {160, 80}, {160, 30}, {100, 130}});
    ASSERT_TRUE(tool->IsDivided());
    EXPECT_EQ(Pick(145, 65), 0); // inside the loop
    EXPECT_EQ(Pick(60, 60), 1);  // on the stroke's tail side, outside the loop
}

TEST_F(RegionFreehand, NearEndsCloseAndAShortLineRunsRoundTheBorder)
{
    // The right button drops the stroke's last point (40, 45): the ends are 10 apart.
    Stroke({{40, 40}, {140, 40}, {140, 120}, {40, 120}, {40, 45}});
    ASSERT_FALSE(tool->IsDivided());
    POINT end{40, 45};
    EXPECT_EQ(tool->StartDragging(kRight, &end), 0);
    const int before = tool->GetLine().GetNumPoint();
    EXPECT_EQ(tool->EndDragging(kRight, &end), 6);
    EXPECT_EQ(tool->GetLine().GetNumPoint(), before - 1);
    EXPECT_EQ(tool->GetLine().GetPointAt(before - 2).y, 50);
    ASSERT_TRUE(tool->IsDivided());
    EXPECT_EQ(Pick(90, 80), 0);
    // The division follows the view.
    parameter.toView = CVMatrix4D(1, 0, 0, 30, 0, 1, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
    EXPECT_EQ(tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10101, 0)), 2);
    EXPECT_EQ(tool->GetLine().GetPointAt(0).x, 70);
    EXPECT_EQ(Pick(50, 50), 1);
    EXPECT_EQ(Pick(150, 130), 0);
    // Escape clears it; a line of two clicks divides open along the border.
    EXPECT_EQ(tool->KeyDown(27, 1, 0), 2);
    EXPECT_FALSE(tool->IsDivided());
    POINT a{20, 80}, b{180, 90};
    tool->Select(&a);
    tool->StartDragging(kLeft, &a);
    tool->EndDragging(kLeft, &a);
    tool->Dragging(0, &b);
    tool->Select(&b);
    EXPECT_EQ(tool->DClick(kLeft, CPoint(b.x, b.y)), 5);
    ASSERT_TRUE(tool->IsDivided());
    EXPECT_EQ(Pick(100, 150), 0);
    EXPECT_EQ(Pick(100, 10), 1);
}

TEST_F(RegionFreehand, ARightPressCutsThePickedSide)
{
    POINT p{100, 150};
    EXPECT_EQ(tool->StartDragging(kRight, &p), 0); // nothing divided
    Stroke({{40, 40}, {140, 40}, {140, 120}, {40, 120}, {40, 40}, {30, 30}});
    ASSERT_TRUE(tool->IsDivided());
    tool->Dragging(0, &p);
    Table().erase(corbant::kViewerSculptManager);
    EXPECT_EQ(tool->StartDragging(kRight, &p), 0); // no sculpt manager: the outline stays
    EXPECT_GT(tool->GetLine().GetNumPoint(), 0);
    Table()[corbant::kViewerSculptManager] = static_cast<IVSculptManager*>(&sculpt);
    EXPECT_TRUE(sculpt.requests.empty());
    // Divided once more by the same outline, the press cuts the outside.
    tool->EndDragging(kRight, &p);
    Stroke({{40, 40}, {140, 40}, {140, 120}, {40, 120}, {40, 40}, {30, 30}});
    tool->Dragging(0, &p);
    EXPECT_EQ(tool->StartDragging(kRight, &p), 2);
    ASSERT_EQ(sculpt.requests.size(), 1u);
    const auto& cut = sculpt.requests[0];
    const auto at = [&](int x, int y) {
        return cut.mask[static_cast<std::size_t>((y - cut.originY) * cut.width + (x - cut.originX))];
    };
    EXPECT_EQ(at(100, 150), 0);
    EXPECT_EQ(at(90, 80), 255);
    EXPECT_EQ(tool->EndDragging(kRight, &p), 2);
    EXPECT_EQ(tool->GetLine().GetNumPoint(), 0);
}

} // namespace region_freehand_test
