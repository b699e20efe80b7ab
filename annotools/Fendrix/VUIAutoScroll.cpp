/*
 * Turns pointer moves or timer ticks into image steps written to the view's parameter set.
 * WheelDown saves the current tool, reads mode and speed from the properties of the view's unit
 * and selects the auto-scroll tool. Dragging then steers: in mode 0 it sends the steps itself, in
 * mode 1 it sets the timer whose ticks send them through ProcessTimerAction. The handlers share
 * m_mode, where -1 means idle. ArrangeAutoScroll is the common way out, giving up capture or timer
 * before it restores the saved tool.
 */
#include "Fendrix/VUIAutoScroll.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VFendrixBitmaps.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/video/VCineTimer.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <cstdlib>

namespace vuiautoscroll {

constexpr int kSideOfAnchor = 32;
// Pixels of this colour in the anchor bitmap are skipped by TransparentBlt, so the image shows
// through around the mark.
constexpr COLORREF kAnchorKey = RGB(255, 0, 255);
// The dead band around the anchor in mode 1, in pixels.
constexpr int kRestBand = 15;

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

CVStateVariablesManager* States()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

CVProperties* UnitProperties(CVView* view)
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (manager == nullptr || view == nullptr)
        return nullptr;
    CString unit;
    view->GetFUName(unit);
    return manager->GetProperties(unit);
}

// The fallback stands unless GetProperty answers 2; after another result, whatever it left in
// value is dropped.
int PropertyOr(CVProperties* properties, UINT id, int fallback)
{
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

struct Thresholds {
    int small, middle, large;
};

// Distances in pixels that earn a step of 1, 2 or 3 images in a horizontal move; a higher speed
// asks for less travel. A value other than 0 or 2 gets the medium set.
Thresholds RecentringThresholds(int speed)
{
    if (speed == 0)
        return {4, 8, 16};
    if (speed == 2)
        return {1, 2, 4};
    return {3, 5, 10};
}

struct Periods {
    int fast, middle, slow;
};

// The fast period belongs to the bands farthest from the anchor. Values other than 0 and 2 share
// the last set, as in RecentringThresholds.
Periods TimerPeriods(int speed)
{
    if (speed == 0)
        return {300, 1000, 2000};
    if (speed == 2)
        return {50, 100, 500};
    return {100, 500, 1000};
}

int SignOf(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace vuiautoscroll

CVUIAutoScroll::CVUIAutoScroll() : CVUIComponent(0) {}

CVUIAutoScroll::~CVUIAutoScroll()
{
    // The tool state is left as it is: the view goes with its tools.
    DestroyTimer();
}

// ---- services ----

CVView* CVUIAutoScroll::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVWnd* CVUIAutoScroll::ViewWindow()
{
    IVRelationManager* relations = vuiautoscroll::Relations();
    CVView* view = RootView();
    return relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
}

CVParameter* CVUIAutoScroll::ViewParam()
{
    IVRelationManager* relations = vuiautoscroll::Relations();
    CVView* view = RootView();
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

CPoint CVUIAutoScroll::ParentCentre()
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    const CRect rect = parent != nullptr ? parent->GetPosition() : CRect();
    return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void CVUIAutoScroll::SelectTool(unsigned int group, unsigned int tool)
{
    if (CVStateVariablesManager* states = vuiautoscroll::States())
        states->SetParam(group, &tool, nullptr);
}

// The view's cursor flag decides who sets the cursor: while it is non-zero this call changes
// nothing, and after a change it is set to 1 so that later calls leave the cursor alone.
void CVUIAutoScroll::SetViewCursor(unsigned short cursor)
{
    CVView* view = RootView();
    CVWnd* window = ViewWindow();
    if (view == nullptr || window == nullptr || view->GetCursorFlag() != 0)
        return;
    window->ChangeMouseCursor(cursor, GetFendrixInstance());
    view->SetCursorFlag(1);
}

void CVUIAutoScroll::MovePointerTo(CPoint client)
{
    CVWnd* window = ViewWindow();
    if (window == nullptr)
        return;
    // SetCursorPos takes screen coordinates, while the anchor and the centre are kept in client
    // coordinates.
    POINT screen{client.x, client.y};
    ::ClientToScreen(window->GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
}

void CVUIAutoScroll::DestroyTimer()
{
    if (m_timer == nullptr)
        return;
    m_timer->StopTimer(kTimerId);
    // A child window is destroyed along with its parent, so the handle may be gone before the
    // timer object is.
    if (m_timer->GetSafeHwnd() != nullptr)
        m_timer->DestroyWindow();
    m_timer.reset();
}

// ---- start and stop ----

int CVUIAutoScroll::WheelDown(unsigned int /*flags*/, CPoint point)
{
    if (m_mode != -1)
        return ArrangeAutoScroll();
    CVView* view = RootView();
    CVStateVariablesManager* states = vuiautoscroll::States();
    CVWnd* window = ViewWindow();
    if (view == nullptr || states == nullptr || window == nullptr ||
        GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager) == nullptr)
        return 0;
    // These defaults stand in when the view has no state group under its name, so that
    // ArrangeAutoScroll has a tool to go back to.
    m_savedGroup = kToolGroup;
    m_savedState = kDefaultTool;
    if (CVStateVariables* group = states->GetStateVariable(view->GetStateName()))
        group->GetParam(1, &m_savedGroup, &m_savedState);
    CVProperties* properties = vuiautoscroll::UnitProperties(view);
    if (properties == nullptr)
        return 0;
    // The mode must be set before PrepareAutoScroll, which makes a timer for mode 1 alone.
    m_mode = vuiautoscroll::PropertyOr(properties, kModeOption, 0);
    PrepareAutoScroll();
    if (m_mode == 0) {
        SelectTool(kToolGroup, kAutoScrollTool);
        const CPoint centre = ParentCentre();
        m_anchorX = centre.x;
        m_anchorY = centre.y;
        MovePointerTo(centre);
        // With the capture, moves that carry the pointer out of the window still arrive here and
        // can be answered by putting it back.
        window->SetCapture();
        SetViewCursor(kHidden);
    } else if (m_mode == 1) {
        m_anchorX = point.x;
        m_anchorY = point.y;
        SelectTool(kToolGroup, kAutoScrollTool);
        view->ReDrawView(-1);
    }
    return 2;
}

int CVUIAutoScroll::PrepareAutoScroll()
{
    CVView* view = RootView();
    m_speed = vuiautoscroll::PropertyOr(vuiautoscroll::UnitProperties(view), kSpeedOption, 1);
    DestroyTimer();
    if (m_mode != 1)
        return 2;
    CVWnd* window = ViewWindow();
    if (window == nullptr)
        return 0;
    m_timer = std::make_unique<CVCineTimer>(this);
    // A timer that cannot be made leaves the mode running on the cursor alone.
    if (!m_timer->Create(L"Cine Timer", WS_CHILD, CRect(0, 0, 0, 0), window, kTimerWindowId))
        m_timer.reset();
    return 2;
}

int CVUIAutoScroll::ArrangeAutoScroll()
{
    if (m_mode == 0) {
        // Another window may have taken the capture since the start; it is released only while
        // this view's window still holds it.
        CVWnd* window = ViewWindow();
        if (window != nullptr && ::GetCapture() == window->GetSafeHwnd())
            ::ReleaseCapture();
    }
    const bool marked = m_mode == 1;
    if (marked)
        DestroyTimer();
    // Cleared before the tool is restored: if SelectTool leads back into Update, the mode of -1
    // makes that call return at once instead of stopping a second time.
    m_mode = -1;
    m_interval = 0;
    SelectTool(m_savedGroup, m_savedState);
    // The anchor goes with the mode: the view is drawn without it.
    if (CVView* view = RootView(); marked && view != nullptr)
        view->ReDrawView(-1);
    return 2;
}

// ---- steering ----

int CVUIAutoScroll::RecentringStep(int speed, int dx, int dy)
{
    const vuiautoscroll::Thresholds t = vuiautoscroll::RecentringThresholds(speed);
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (ax == 0 && ay == 0)
        return 0;
    // Horizontal travel has to be strictly larger to count. At speed 1 a move of (-6, 2) passes 5
    // but not 10, so the step is -2.
    if (ax > ay) {
        const int size = ax >= t.large ? 3 : ax >= t.middle ? 2 : ax >= t.small ? 1 : 0;
        return size * vuiautoscroll::SignOf(dx);
    }
    // Vertical travel, which also wins a tie, gives one image at most and must exceed the large
    // threshold: at speed 1 a dy of 10 gives 0 and 11 gives 1.
    return ay > t.large ? vuiautoscroll::SignOf(dy) : 0;
}

int CVUIAutoScroll::TimerInterval(int speed, int height, int d, unsigned short* cursor)
{
    const vuiautoscroll::Periods p = vuiautoscroll::TimerPeriods(speed);
    // The band limits grow with the component: a height of 400 gives 55 and 95 pixels. The fixed
    // pair serves a component that has no height yet.
    const int inner = height != 0 ? height / 10 + 15 : 50;
    const int outer = height != 0 ? 2 * (height / 10) + 15 : 150;
    struct Band {
        bool in;
        int interval;
        unsigned short cursor;
    };
    const int rest = vuiautoscroll::kRestBand;
    // Negative intervals page backward, above the anchor. At speed 1 and height 400, d = 60 gives
    // -500 and d = -20 gives 1000. For a height of zero or more, each d falls in exactly one band;
    // below a height of 10 both limits are 15, which leaves just the rest band and the two fast
    // ones.
    const Band bands[] = {
        {d >= outer, -p.fast, kFastBackward},
        {d >= inner && d < outer, -p.middle, kFastBackward},
        {d >= rest && d < inner, -p.slow, kSlowBackward},
        {d >= -rest && d < rest, 0, kAtRest},
        {d >= -inner && d < -rest, p.slow, kSlowForward},
        {d >= -outer && d < -inner, p.middle, kFastForward},
        {d < -outer, p.fast, kFastForward},
    };
    for (const Band& band : bands) {
        if (!band.in)
            continue;
        if (cursor != nullptr)
            *cursor = band.cursor;
        return band.interval;
    }
    if (cursor != nullptr)
        *cursor = kAtRest;
    return 0;
}

int CVUIAutoScroll::Dragging(unsigned int /*flags*/, POINT* point)
{
    if (point == nullptr)
        return 0;
    if (m_mode == 0)
        return SteerByRecentring(*point);
    if (m_mode == 1)
        return SteerByTimer(*point);
    return 0;
}

int CVUIAutoScroll::SteerByRecentring(POINT point)
{
    CVParameter* param = ViewParam();
    if (param == nullptr)
        return 0;
    const CPoint centre = ParentCentre();
    int step = RecentringStep(m_speed, point.x - m_anchorX, point.y - m_anchorY);
    // After a step the pointer goes back to the centre, and a move reported there measures (0, 0)
    // and pages nothing. Without a step it stays where it is, so that slow moves add up: at speed
    // 1, 2 pixels give 0, and 2 more make 4, which gives 1.
    if (step != 0) {
        param->SetParam(CVParamIDGen::GenID(L"2D", 0, kImageStep, -1), &step, nullptr);
        m_anchorX = centre.x;
        m_anchorY = centre.y;
        MovePointerTo(centre);
    }
    SetViewCursor(kHidden);
    return 0;
}

int CVUIAutoScroll::SteerByTimer(POINT point)
{
    unsigned short cursor = kAtRest;
    // Client y grows downward, so the subtraction makes d positive above the anchor.
    const int interval = TimerInterval(m_speed, m_position.Height(), m_anchorY - point.y, &cursor);
    SetViewCursor(cursor);
    // Within one band the timer is left running instead of being stopped and started on each move.
    // The interval starts at 0, so nothing is started until the pointer leaves the rest band.
    if (interval == m_interval)
        return 0;
    m_interval = interval;
    if (m_timer != nullptr) {
        m_timer->StopTimer(kTimerId);
        if (interval != 0)
            m_timer->StartTimer(kTimerId, static_cast<UINT>(std::abs(interval)));
    }
    return 0;
}

int CVUIAutoScroll::ProcessTimerAction(UINT /*id*/)
{
    // A tick may still come in after the scrolling has ended; it must not page.
    if (m_mode == -1)
        return 2;
    CVParameter* param = ViewParam();
    if (param == nullptr)
        return 0;
    // Just the sign matters here, as the size already went into the timer period: -500 steps back
    // one image per tick.
    int step = vuiautoscroll::SignOf(m_interval);
    param->SetParam(CVParamIDGen::GenID(L"", 0, kImageStep, -1), &step, nullptr);
    return 2;
}

// ---- other events ----

int CVUIAutoScroll::StartDragging(unsigned int /*flags*/, POINT* /*point*/)
{
    if (m_mode == -1)
        return 0;
    ArrangeAutoScroll();
    return 2;
}

int CVUIAutoScroll::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != 13)
        return 0;
    const unsigned int group = CVParamIDGen::FetchID(packedId);
    if (group == 2 || m_mode == -1)
        return 0;
    CVStateVariablesManager* states = vuiautoscroll::States();
    unsigned int state = 0;
    // Selecting the auto-scroll tool in WheelDown can itself cause this notice, so finding that
    // tool still active is no reason to stop. Another tool, or a state that cannot be read, ends
    // the scrolling.
    if (states != nullptr && states->GetParam(group, &state, nullptr) == 2 && state == kAutoScrollTool)
        return 0;
    ArrangeAutoScroll();
    return 1;
}

int CVUIAutoScroll::Draw(CDC* dc)
{
    if (m_mode != 1 || dc == nullptr)
        return 2;
    CBitmap anchor;
    CDC memory;
    if (!CVFendrixBitmaps::Load(anchor, CVFendrixBitmaps::kScrollAnchor) || !memory.CreateCompatibleDC(dc))
        return 2;
    // Declared last and so destroyed first: the selection ends before the memory DC and the bitmap
    // go.
    const CSelectedObject scope(memory.GetSafeHdc(), anchor.GetSafeHandle());
    const int side = vuiautoscroll::kSideOfAnchor;
    dc->TransparentBlt(m_anchorX, m_anchorY, side, side, &memory, 0, 0, side, side, vuiautoscroll::kAnchorKey);
    return 2;
}

int CVUIAutoScroll::SetPosition(RECT* rect)
{
    if (rect != nullptr)
        m_position = *rect;
    // A new position ends the scrolling, since the anchor and the band limits were taken from the
    // old layout. A null rectangle keeps the position but still resets.
    return Reset();
}

int CVUIAutoScroll::Reset()
{
    if (m_mode == -1)
        return 0;
    ArrangeAutoScroll();
    // Replaces the tool that ArrangeAutoScroll has just restored: a reset ends on the default
    // tool, not on the saved one.
    SelectTool(kToolGroup, kDefaultTool);
    return 0;
}

int CVUIAutoScroll::Hide()
{
    // A timer exists in mode 1 alone, so hiding leaves the tool untouched in mode 0 and when idle.
    if (m_timer != nullptr) {
        DestroyTimer();
        SelectTool(kToolGroup, kDefaultTool);
    }
    return 2;
}

int CVUIAutoScroll::Enable(int enable)
{
    // Enabling again does not bring the timer back; PrepareAutoScroll makes a new one at the next
    // start.
    m_enabled = enable;
    if (enable == 0)
        DestroyTimer();
    return 2;
}
