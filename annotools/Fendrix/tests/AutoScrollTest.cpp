// Hands-free paging: the steps and periods by pointer distance, and start, steering and stop on
// a view with its window, tools and unit options.
#include "AnnotateFixture.h"

#include "Fendrix/VUIAutoScroll.h"
#include "api/render2d/VWnd.h"
#include "testkit/ui/Pump.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

namespace autoscrolltest {

using annotatetest::Host;

// The step is signed: dx decides when it is the larger distance, with negative values paging the
// other way, and dy decides otherwise. Sideways movement grades the step from 0 to 3, while
// vertical movement gives at most one image.
TEST(AutoScrollTest, RecentringStepsByDistanceAndSpeed)
{
    struct Case {
        int speed, dx, dy, step;
    };
    // At speed 1 the large threshold is 10, at speed 0 it is 16. Sideways it is reached on the
    // value itself (dx 10 gives 3, dx 9 gives 2), vertically only past it (dy 10 gives 0, dy 11
    // gives 1). The tie 11, 11 therefore gives 1, where dx alone would give 3. Speed 7 checks that
    // an unlisted speed still yields a step.
    const Case cases[] = {
        {1, 10, 0, 3},  {0, 16, 0, 3},  {0, 15, 0, 2},   {1, 9, 0, 2},   {1, 5, 0, 2},  {1, 4, 0, 1},
        {1, 2, 0, 0},   {1, -10, 0, -3}, {2, 4, 1, 3},   {7, 10, 0, 3},  {1, 0, 0, 0},
        // Downward only beyond the large threshold, one image; a tie counts as vertical.
        {1, 0, 10, 0},  {1, 0, 11, 1},  {0, 0, 16, 0},   {0, 0, 17, 1},  {1, 0, -11, -1}, {1, 11, 11, 1},
        {1, 9, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVUIAutoScroll::RecentringStep(c.speed, c.dx, c.dy), c.step)
            << c.speed << " " << c.dx << " " << c.dy;
}

// The sign of the interval is the direction, negative for backward, and its size is the timer
// period, so 0 means no paging. d is positive above the anchor.
TEST(AutoScrollTest, TimerBandsFollowTheHeightAboveTheAnchor)
{
    struct Case {
        int speed, height, d, interval;
        unsigned short cursor;
    };
    // Bands above the anchor begin on their edge, those below one pixel past it: d 75 already
    // gives -500 while d -75 still gives 1000, and d 15 pages while d -15 rests. Changing a
    // comparison from inclusive to exclusive shifts one of these pairs.
    const Case cases[] = {
        // Height 600: inner 75, outer 135.
        {1, 600, 135, -100, CVUIAutoScroll::kFastBackward}, {1, 600, 134, -500, CVUIAutoScroll::kFastBackward},
        {1, 600, 75, -500, CVUIAutoScroll::kFastBackward},  {1, 600, 74, -1000, CVUIAutoScroll::kSlowBackward},
        {1, 600, 15, -1000, CVUIAutoScroll::kSlowBackward}, {1, 600, 14, 0, CVUIAutoScroll::kAtRest},
        {1, 600, -15, 0, CVUIAutoScroll::kAtRest},          {1, 600, -16, 1000, CVUIAutoScroll::kSlowForward},
        {1, 600, -75, 1000, CVUIAutoScroll::kSlowForward},  {1, 600, -76, 500, CVUIAutoScroll::kFastForward},
        {1, 600, -135, 500, CVUIAutoScroll::kFastForward},  {1, 600, -136, 100, CVUIAutoScroll::kFastForward},
        // Height 0: edges 50 and 150; the other speeds' periods.
        {1, 0, 150, -100, CVUIAutoScroll::kFastBackward},   {1, 0, 149, -500, CVUIAutoScroll::kFastBackward},
        {1, 0, 49, -1000, CVUIAutoScroll::kSlowBackward},   {0, 0, -200, 300, CVUIAutoScroll::kFastForward},
        {2, 0, -20, 500, CVUIAutoScroll::kSlowForward},     {2, 0, 60, -100, CVUIAutoScroll::kFastBackward},
    };
    for (const Case& c : cases) {
        unsigned short cursor = 0;
        EXPECT_EQ(CVUIAutoScroll::TimerInterval(c.speed, c.height, c.d, &cursor), c.interval) << c.height << " " << c.d;
        EXPECT_EQ(cursor, c.cursor) << c.height << " " << c.d;
    }
}

// The view parameter that keeps every image step it is given.
class SteppedParam : public annotatetest::ViewParam {
public:
    // Image steps are recorded and not passed on, so a test sees exactly what the scroller sent,
    // zero steps included. The value must point to an int, as it is read without a null check.
    // Other ids go to the base class.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == CVUIAutoScroll::kImageStep) {
            steps.push_back(*static_cast<int*>(value));
            return 2;
        }
        return ViewParam::SetParam(id, value, extra);
    }
    std::vector<int> steps;
};

// A tool group that answers for the tool group's current state.
class ToolGroup : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    // Returns 2 only after writing the state. Another id or a null target returns 0 and leaves the
    // caller's variable as it was.
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        if (CVParamIDGen::FetchID(id) != CVUIAutoScroll::kToolGroup || value == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = state;
        return 2;
    }
    unsigned int state = 0;
};

// Wires a scroller to a 400 by 300 window, so the centre is (200, 150) and the timer bands are
// those of height 300. The scroller and the tool group are handed to the view and the state host,
// and the destructor here does not delete them.
struct Scrolling {
    Host host;
    SteppedParam param;
    std::unique_ptr<annotatetest::CellView> view;
    CWnd parent;
    CVWnd window;
    CVUIAutoScroll* scroll = new CVUIAutoScroll();
    ToolGroup* group = new ToolGroup();

    explicit Scrolling(int mode)
    {
        // The mode and speed are set under the 2D unit, where the scroller looks for them when the
        // wheel is pressed. Speed is 1 throughout, so the speed 1 rows of the tables above apply.
        host.properties.units[L"2D"].values = {{CVUIAutoScroll::kModeOption, mode}, {CVUIAutoScroll::kSpeedOption, 1}};
        host.states.AddStateVariable(group, L"Scroll");
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 77);
        host.relations.window = &window;
        view = host.View(param);
        view->AddComponent(scroll);
        RECT rect{0, 0, 400, 300};
        scroll->SetPosition(&rect);
        // Chosen last, so the arrow is the current tool when a test presses the wheel and is the
        // one a second press must give back.
        host.Choose(10200, corbant::kToolArrow);
    }
    ~Scrolling()
    {
        // The view goes first, while the window its scroller works on still exists; then the child
        // window goes before its parent.
        view.reset();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    unsigned int CurrentTool()
    {
        unsigned int groupId = 0;
        unsigned int state = 0;
        host.states.GetParam(1, &groupId, &state);
        return state;
    }
    // Passes no button flags: once started, scrolling follows the bare pointer and needs no button
    // held down.
    int Move(int x, int y)
    {
        POINT point{x, y};
        return scroll->Dragging(0, &point);
    }
};

TEST(AutoScrollTest, TimerModeMarksThePressAndStepsOnEachTickUntilTheNextPress)
{
    Scrolling s(1);
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(100, 200)), 2);
    EXPECT_EQ(s.scroll->GetMode(), 1);
    EXPECT_EQ(s.scroll->GetAnchor(), CPoint(100, 200));
    EXPECT_EQ(s.CurrentTool(), CVUIAutoScroll::kAutoScrollTool);
    ASSERT_TRUE(s.scroll->HasTimer());

    // Height 300: inner 45, outer 75. Above the anchor pages backward, below forward.
    EXPECT_EQ(s.Move(100, 120), 0);
    EXPECT_EQ(s.scroll->GetInterval(), -100);
    // Ticks are called directly here, so the recorded steps do not depend on real time. Only the
    // sign of the interval reaches the step: -100 gives -1 and 1000 gives 1.
    s.scroll->ProcessTimerAction(CVUIAutoScroll::kTimerId);
    EXPECT_EQ(s.Move(100, 230), 0);
    EXPECT_EQ(s.scroll->GetInterval(), 1000);
    s.scroll->ProcessTimerAction(CVUIAutoScroll::kTimerId);
    s.Move(100, 205);
    EXPECT_EQ(s.scroll->GetInterval(), 0);
    s.scroll->ProcessTimerAction(CVUIAutoScroll::kTimerId);
    // A tick at rest still sends a step of 0, unlike a small move in recentring mode, which sends
    // nothing.
    EXPECT_EQ(s.param.steps, (std::vector<int>{-1, 1, 0}));
    // The timer ticks by itself once the pointer leaves the band of rest.
    s.Move(100, 300);
    // At y 300 the distance is -100, beyond the outer edge, so the period is 100. Pumping messages
    // lets the real timer deliver a fourth step.
    EXPECT_TRUE(testkit::PumpUntil([&] { return s.param.steps.size() > 3; }));
    EXPECT_EQ(s.param.steps.back(), 1);

    // The second press ends it and gives back the tool of before.
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(100, 200)), 2);
    EXPECT_EQ(s.scroll->GetMode(), -1);
    EXPECT_FALSE(s.scroll->HasTimer());
    EXPECT_EQ(s.CurrentTool(), static_cast<unsigned int>(corbant::kToolArrow));
    // The real timer may have added more than one step, so the count is taken now instead of being
    // assumed.
    const size_t ticks = s.param.steps.size();
    // A tick that arrives after the stop is still answered with 2 but must not page.
    EXPECT_EQ(s.scroll->ProcessTimerAction(CVUIAutoScroll::kTimerId), 2);
    EXPECT_EQ(s.param.steps.size(), ticks);
}

TEST(AutoScrollTest, RecentringModePagesByEachMoveFromTheCentreAndAnyPressEndsIt)
{
    Scrolling s(0);
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(30, 40)), 2);
    EXPECT_EQ(s.scroll->GetMode(), 0);
    // The anchor is the centre of the view, not the pressed point (30, 40), and moves are measured
    // from there.
    EXPECT_EQ(s.scroll->GetAnchor(), CPoint(200, 150));
    EXPECT_EQ(::GetCapture(), s.window.GetSafeHwnd());
    s.Move(210, 150);
    s.Move(200, 161);
    s.Move(200, 160);
    s.Move(196, 150);
    // The offsets are dx 10, dy 11, dy 10 and dx -4, giving 3, 1, 0 and -1. The 0 is not sent, so
    // four moves leave three steps.
    EXPECT_EQ(s.param.steps, (std::vector<int>{3, 1, -1}));
    EXPECT_EQ(s.scroll->GetAnchor(), CPoint(200, 150));

    POINT press{5, 5};
    // The ending press is consumed with 2 and gives up the mouse capture. Once idle, the same
    // press returns 0.
    EXPECT_EQ(s.scroll->StartDragging(MK_LBUTTON, &press), 2);
    EXPECT_EQ(s.scroll->GetMode(), -1);
    EXPECT_NE(::GetCapture(), s.window.GetSafeHwnd());
    EXPECT_EQ(s.scroll->StartDragging(MK_LBUTTON, &press), 0);
    s.Move(230, 150);
    EXPECT_EQ(s.param.steps.size(), 3u);
}

TEST(AutoScrollTest, AnotherToolOrALayoutChangeEndsIt)
{
    Scrolling s(1);
    s.scroll->WheelDown(0, CPoint(100, 200));
    // A notice about the value state, or one whose group still holds auto-scroll, changes nothing.
    EXPECT_EQ(s.scroll->Update(s.host.tools, 2), 0);
    s.group->state = CVUIAutoScroll::kAutoScrollTool;
    EXPECT_EQ(s.scroll->Update(s.host.tools, CVUIAutoScroll::kToolGroup), 0);
    EXPECT_EQ(s.scroll->GetMode(), 1);
    s.group->state = 10101;
    // Only a tool other than auto-scroll in the group ends the paging, and 1 reports that it did.
    EXPECT_EQ(s.scroll->Update(s.host.tools, CVUIAutoScroll::kToolGroup), 1);
    EXPECT_EQ(s.scroll->GetMode(), -1);

    // A new position stops it and leaves the default tool, not the one saved.
    s.scroll->WheelDown(0, CPoint(100, 200));
    RECT rect{0, 0, 200, 100};
    EXPECT_EQ(s.scroll->SetPosition(&rect), 0);
    EXPECT_EQ(s.scroll->GetMode(), -1);
    EXPECT_EQ(s.CurrentTool(), CVUIAutoScroll::kDefaultTool);
}

TEST(AutoScrollTest, WithoutWindowOrUnitOptionsNothingStarts)
{
    Scrolling s(1);
    s.host.relations.window = nullptr;
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(10, 10)), 0);
    EXPECT_EQ(s.scroll->GetMode(), -1);
    // The window is put back first, so the next refusal comes from the absent unit options alone.
    s.host.relations.window = &s.window;
    s.host.properties.units.clear();
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(10, 10)), 0);
    EXPECT_EQ(s.scroll->GetMode(), -1);
    EXPECT_EQ(s.CurrentTool(), CVUIAutoScroll::kDefaultTool);
    // A mode of no meaning runs inert until the next press.
    s.host.properties.units[L"2D"].values = {{CVUIAutoScroll::kModeOption, 5}};
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(10, 10)), 2);
    // This point lies far from both the pressed point and the centre, so either working mode would
    // leave its rest zone here.
    EXPECT_EQ(s.Move(10, 300), 0);
    EXPECT_TRUE(s.param.steps.empty());
    EXPECT_EQ(s.scroll->WheelDown(0, CPoint(10, 10)), 2);
    EXPECT_EQ(s.scroll->GetMode(), -1);
}

} // namespace autoscrolltest
