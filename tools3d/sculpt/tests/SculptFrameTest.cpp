// The line and region tools on the common frame: shown and hidden by the tool notices, deaf
// while another tool is current, never cutting yet; the freehand line's clicks, snap and close.
#include "SculptFixture.h"

#include "sculpt/VUISculptLineFreehand.h"
#include "sculpt/VUISculptRegionEllipse.h"
#include "sculpt/VUISculptRegionFreehand.h"
#include "sculpt/VUISculptRegionRectangle.h"

#include <gtest/gtest.h>

#include <functional>

namespace sculpt_frame_test {

using namespace sculpttest;
using sculpt::kLeft;
using sculpt::kRight;

class SculptFrame : public SculptWorld {
protected:
    static std::uint64_t Notice(unsigned int number) { return CVParamIDGen::GenID(CString(L"VR"), 2, number, 1); }
};

TEST_F(SculptFrame, LineAndRegionToolsFollowTheirAttribute)
{
    struct Case {
        const char* name;
        unsigned int attribute;
        std::function<CVUIComponent*(CVView*)> make;
        // The region shapes put their (empty) shape back on a view change: the ellipse shown or
        // not, the rectangle when shown.
        int shownReprojected, hiddenReprojected;
    };
    const std::vector<Case> cases = {
        {"region ellipse", 10304, [](CVView* v) { return new CVUISculptRegionEllipse(v); }, 2, 2},
        {"region rectangle", 10303, [](CVView* v) { return new CVUISculptRegionRectangle(v); }, 2, 0},
        {"line freehand", 10310, [](CVView* v) { return new CVUISculptLineFreehand(v); }, 0, 0},
        {"region freehand", 10302, [](CVView* v) { return new CVUISculptRegionFreehand(v); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVUIComponent* tool = c.make(&view);
        view.AddComponent(tool);
        EXPECT_FALSE(tool->IsVisible());
        EXPECT_TRUE(tool->IsEnabled());
        POINT p{50, 50};
        group.tool = 10306;
        EXPECT_EQ(tool->StartDragging(kLeft, &p), 0);
        EXPECT_EQ(tool->Update(nullptr, Notice(11)), 0); // hidden and not current
        group.tool = c.attribute;
        EXPECT_EQ(tool->Update(nullptr, Notice(11)), 1); // hidden and current: shown
        EXPECT_TRUE(tool->IsVisible());
        EXPECT_EQ(tool->Update(nullptr, Notice(11)), c.shownReprojected); // shown and current
        EXPECT_EQ(tool->Update(nullptr, Notice(10103)), 0);
        EXPECT_EQ(tool->Update(nullptr, Notice(45009)), 2);
        // Without an outline a right press cuts nothing.
        tool->StartDragging(kRight, &p);
        tool->EndDragging(kRight, &p);
        EXPECT_TRUE(sculpt.cuts.empty());
        group.tool = 10307;
        EXPECT_EQ(tool->Update(nullptr, Notice(11)), c.hiddenReprojected); // no longer current: hidden
        EXPECT_FALSE(tool->IsVisible());
        EXPECT_EQ(tool->Update(nullptr, Notice(c.attribute)), 2);
        EXPECT_FALSE(tool->IsVisible());
        group.tool = c.attribute;
        EXPECT_EQ(tool->Update(nullptr, Notice(10500)), 2);
        EXPECT_TRUE(tool->IsVisible());
        view.RemoveComponent(tool); // deletes it
    }
}

TEST_F(SculptFrame, TheFreehandLineClicksSnapsShutAndCloses)
{
    auto* line = new CVUISculptLineFreehand(&view);
    view.AddComponent(line);
    group.tool = CVUISculptLineFreehand::kAttribute;
    line->Update(nullptr, Notice(CVUISculptLineFreehand::kAttribute));
    // Each click is a press (select and start dragging) at the rubber band's place; the
    // double click's first press adds a point too.
    POINT a{40, 40}, b{120, 40}, c{120, 110}, near{48, 47};
    EXPECT_EQ(line->Select(&a), 4); // a new line
    EXPECT_EQ(line->StartDragging(kLeft, &a), 2);
    EXPECT_EQ(line->Dragging(0, &b), 2);
    EXPECT_EQ(line->Select(&b), 2);
    EXPECT_EQ(line->Dragging(0, &c), 2);
    EXPECT_EQ(line->Select(&c), 2);
    EXPECT_EQ(line->Dragging(0, &near), 2); // the rubber band snaps onto the start
    const int n = line->GetLine().GetNumPoint();
    EXPECT_EQ(line->GetLine().GetPointAt(n - 1).x, 40);
    EXPECT_EQ(line->Select(&near), 2);
    EXPECT_EQ(line->DClick(kLeft, CPoint(near.x, near.y)), 5);
    const CVFreehandLine& closed = line->GetLine();
    EXPECT_EQ(closed.GetNumPoint(), 4);
    EXPECT_EQ(closed.GetPointAt(3).x, closed.GetPointAt(0).x);
    EXPECT_EQ(closed.GetPointAt(3).y, closed.GetPointAt(0).y);
    EXPECT_EQ(line->KeyDown(27, 1, 0), 2);
    EXPECT_EQ(line->GetLine().GetNumPoint(), 0);
    EXPECT_EQ(line->KeyDown(27, 1, 0), 0);
}

} // namespace sculpt_frame_test
