// What a 2D view does with the mouse and the keys once its components have let an event pass:
// windowing, zoom, pan and image scrolling by drags under the mouse-button settings, the page
// indicator, the popup menu, maximising a cell, the wheel and the keys.
#include "view2d/V2DView.h"

#include "view2d/V2DMaskFrameWait.h"

#include "Fendrix/VUIWholeAnnotateManager.h"
#include "api/render2d/VTICManager.h"

#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ActionInfo.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVSimpleViewManager.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "ui/User.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>

namespace v2dviewmouse {

// Turns mouse and key events into parameter changes on the view's CV2DParamSet. CVView, and
// through it the components, gets the event first, and an answer that says it was taken ends the
// work here. A press stores the start point and marks the drag as begun; each move sends the
// difference to the last point; the release reads the resulting pan, zoom or window back and sends
// it once as a notice. A press may also hold the monitor's cine, and the release or the loss of
// the mouse capture lets it go again.
constexpr DWORD kPointer = 10101;
constexpr DWORD kZoom = 10102;
constexpr DWORD kPan = 10103;
constexpr DWORD kWindowing = 10104;
constexpr DWORD kScroll = 10105;
constexpr DWORD kFilter = 10113;
constexpr DWORD kEllipseShutter = 10128;
constexpr DWORD kRectangleShutter = 10129;
constexpr DWORD kPseudoColour = 10138;
constexpr DWORD kScrollLock = 10139;
// A move with this bit is dropped before the last point is stored, so the next move that counts
// covers the skipped distance too.
constexpr unsigned int kIgnoredMove = 0x80;

// Looked up anew at each call and null when the host has no such object, so callers test the
// result.
IVLayoutManager* Layout()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

IVSimpleViewManager* Previews()
{
    return static_cast<IVSimpleViewManager*>(GetHostViewerObject(corbant::kViewerSimpleViewManager));
}

CVProperties* Properties(LPCWSTR name)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(name) : nullptr;
}

// Only an answer of 2 counts as found. On any other answer the fallback is returned rather than
// the local value, which the failed call may have written to.
int Property(LPCWSTR set, UINT id, int fallback)
{
    CVProperties* properties = Properties(set);
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

bool LeftOnly(unsigned int flags)
{
    return (flags & MK_LBUTTON) != 0 && (flags & MK_RBUTTON) == 0;
}

bool RightOnly(unsigned int flags)
{
    return (flags & MK_RBUTTON) != 0 && (flags & MK_LBUTTON) == 0;
}

bool BothButtons(unsigned int flags)
{
    return (flags & MK_LBUTTON) != 0 && (flags & MK_RBUTTON) != 0;
}

// Zero counts as positive; the scrolling code returns before it would ask for the sign of zero.
int Sign(int value)
{
    return value < 0 ? -1 : 1;
}

// Images scrolled by a left drag with the scroll tool.
int LeftScrollImages(int dy)
{
    const int magnitude = std::abs(dy);
    // The pace grows in steps: 1 or 2 pixels scroll one image, 3 or 4 scroll two, 5 or more scroll
    // five. A move of -4 thus gives -2 and one of 30 still gives 5.
    const int images = magnitude >= 5 ? 5 : magnitude >= 3 ? 2 : magnitude >= 1 ? 1 : 0;
    if (images != 0)
        ZeltoTraceEx(L"[2DView]Scroll type %d\n", images);
    return dy < 1 ? -images : images;
}

// The zoom step of a wheel notch: the scroll zoom rate gives its size, the delta its sign.
int WheelZoomStep(short delta)
{
    const int sizes[] = {1, 5, 10, 20};
    const int size = Property(L"2D", plimsor::kProp2DScrollZoomRate, 2);
    // The setting is an index into the sizes, so 2, the fallback, means 10; a setting outside 0 to
    // 3 gives a step of 0 and no read past the array. A notch with delta 120 then gives -10 and
    // one with -120 gives 10.
    const int step = size >= 0 && size <= 3 ? sizes[size] : 0;
    return delta < 0 ? step : -step;
}

} // namespace v2dviewmouse

bool CV2DViewCore::IsAltDown()
{
    // The high bit says that the key is down. The low bit is the toggle state and must be masked
    // off, or Alt would seem held after every other press.
    return ((::GetKeyState(VK_MENU) | ::GetKeyState(VK_LMENU) | ::GetKeyState(VK_RMENU)) & 0x8000) != 0;
}

// The cell's place on the page plus the page's first image: cell 2 of a page that starts at image
// 8 shows image 10.
int CV2DViewGeometry::CellImageIndex(CV2DParamSet* set)
{
    return View().GetInstanceIndex() + PageStart(set);
}

int CV2DViewMouse::SetCellParam(CV2DParamSet* set, UINT param, void* value, void* extra)
{
    return set->SetParam(CVParamIDGen::GenID(L"2D", 0, param, View().Geometry().CellImageIndex(set)), value, extra);
}

// Sends a value as 10008 while the cine control is shown and as 10004 otherwise. The target
// travels as the address of this call's own argument, so the receiver must read it before it
// returns.
int CV2DViewMouse::SendChangeNotice(CV2DParamSet* set, void* value, UINT target)
{
    const UINT notice = View().IsShowCineControl() != 0 ? 10008 : 10004;
    return set->SetParam(CVParamIDGen::GenID(L"2D", 0, notice, View().Geometry().CellImageIndex(set)), value, &target);
}

// Works like SendChangeNotice, but the view's geometry part picks the notice number.
int CV2DViewMouse::SendGeometryNotice(CV2DParamSet* set, void* value, UINT target)
{
    return set->SetParam(
        CVParamIDGen::GenID(L"2D", 0, View().Geometry().GeometryNotice(), View().Geometry().CellImageIndex(set)), value,
        &target);
}

int CV2DViewMouse::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return -1;
    // Stored before any early return, because the release compares itself with this point on the
    // page indicator's path as well.
    m_state.m_ptStart = *point;
    ZeltoTraceEx(L"[CV2DView] StartDragging point(%d,%d) m_ptStart(%d, %d)\n", point->x, point->y, m_state.m_ptStart.x,
                 m_state.m_ptStart.y);
    // The page indicator gets its own flag and m_bDragStarted stays unset, so no tool acts on the
    // moves that follow.
    if (View().IsRoot() && View().IsInPageIndicator(*point) != 0) {
        m_state.m_bPageIndicatorDrag = 1;
        m_state.m_ptLast = *point;
        return 0;
    }
    if (View().IsRoot() && View().GetCinePlayStatus() != 0 && m_state.GetCineControl() != nullptr)
        View().Geometry().StopCineControl();
    // The flag keeps a second press, such as the other button during a drag, from taking the hold
    // twice; there is just one release for it.
    if (m_state.m_bMonitorCineHeld == 0 && View().IsMonitorCinePlaying() != 0) {
        View().SuspendMonitorCine(1);
        m_state.m_bMonitorCineHeld = 1;
    }
    m_state.m_bDragStarted = 1;
    const int result = View().CVView::StartDragging(flags, point);
    // A press no component took starts a new annotation with the current tool.
    POINT local = *point;
    // With the cine bar shown, annotations count from below it, so a press at y = 50 under a bar
    // of 20 reaches them as 30. The components got the unshifted point.
    if (View().IsBarShown())
        local.y -= View().GetCineSpace();
    // Tried only when no component took the press, and not in a view that has several child views,
    // where the cells handle it themselves.
    const int annotation = result < 2 && View().GetChildViewCount() <= 1 && m_state.m_pWholeAnnotateManager != nullptr
                               ? m_state.m_pWholeAnnotateManager->CreateAnnotate(flags, &local)
                               : 0;
    if (annotation >= 2)
        View().ReDrawView(-1);
    m_state.m_ptLast = *point;
    // An annotation's answer goes before that of the components, which was below 2 if an
    // annotation was tried at all.
    return annotation != 0 ? annotation : result;
}

// Sets the cursor for moves without the right button and without Alt; in those two cases
// DragByMode and DragLeft choose it by the action that really runs.
void CV2DViewMouse::DragCursor(unsigned int flags, DWORD tool)
{
    if (View().GetCursorFlag() != 0 || (flags & MK_RBUTTON) != 0 || View().IsAltDown())
        return;
    struct ToolCursor {
        DWORD tool;
        WORD cursor;
    };
    // These tools have a cursor resource of their own in the 2D module. The remaining ones are
    // looked up by tool number through ChangeCursor.
    static constexpr ToolCursor kCursors[] = {{10113, 30115}, {10128, 30188}, {10129, 30190}, {10130, 30189},
                                              {10138, 30116}, {10139, 30192}, {10140, 30019}};
    for (const ToolCursor& entry : kCursors) {
        if (entry.tool == tool) {
            if (CVWnd* window = View().Geometry().PaneWindow())
                window->ChangeMouseCursor(entry.cursor, Get2DModuleInstance());
            return;
        }
    }
    View().ChangeCursor(corbant::kActionGroupView, tool == 10114 ? corbant::kViewToolOtherGroup : tool);
}

int CV2DViewMouse::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & v2dviewmouse::kIgnoredMove) != 0)
        return 0;
    const int dx = point->x - m_state.m_ptLast.x;
    const int dy = point->y - m_state.m_ptLast.y;
    // While the indicator is dragged the view follows the pointer from page to page; a negative
    // page means that the pointer is on none, and the current one stays.
    if (View().IsRoot() && m_state.m_bPageIndicatorDrag != 0) {
        const int page = View().GetPageAtPosition(*point);
        if (page >= 0)
            View().GoToPage(page);
        return 0;
    }
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const int result = View().CVView::Dragging(flags, point);
    // A move taken by a component, say the region windowing with Ctrl, must not pan or scroll the
    // image as well.
    if (result >= 2)
        return result;
    if (View().GetChildViewCount() > 1)
        return result;
    const DWORD tool = View().GetToolAttribute();
    // Both cursor calls come before the test for a begun drag, so they also run while the pointer
    // merely hovers.
    FollowCurveCursor(*point, tool);
    DragCursor(flags, tool);
    if (m_state.m_bDragStarted != 0) {
        if (v2dviewmouse::LeftOnly(flags))
            DragLeft(set, flags, tool, dx, dy);
        else if (v2dviewmouse::RightOnly(flags))
            DragByMode(set, RightButtonMode(tool), flags, dx, dy);
        else if (v2dviewmouse::BothButtons(flags))
            DragByMode(set, m_state.m_nLRButtonMode, flags, dx, dy);
    }
    // Deltas are steps from move to move and not distances from the press; without this line each
    // move would add the whole way again.
    m_state.m_ptLast = *point;
    return result;
}

// The curve window's cursor pane follows the pointer of the pointer and area tools.
void CV2DViewMouse::FollowCurveCursor(POINT point, DWORD tool)
{
    static constexpr DWORD kCurveTools[] = {10241, 10220, 10221, 10222, 10101};
    if (std::find(std::begin(kCurveTools), std::end(kCurveTools), tool) == std::end(kCurveTools))
        return;
    auto* curves = static_cast<IVTICManager*>(GetHostViewerObject(corbant::kViewerTICManager));
    // The manager takes the views untyped: each goes as the view it is, never as another base.
    CVView* root = dynamic_cast<CVView*>(View().GetRoot());
    CVView* cell = &View();
    if (curves != nullptr && root != nullptr)
        curves->CalculateTICCursor(point, root, cell);
}

void CV2DViewMouse::DragLeft(CV2DParamSet* set, unsigned int flags, DWORD tool, int dx, int dy)
{
    // Alt turns a left drag into a pan whatever the tool is, so it has to be asked before the
    // tool.
    if (View().IsAltDown()) {
        View().ChangeCursor(corbant::kActionGroupView, v2dviewmouse::kPan);
        DragByMode(set, kDragPan, flags, dx, dy);
        return;
    }
    switch (tool) {
    case v2dviewmouse::kZoom:
        DragByMode(set, kDragZoom, flags, dx, dy);
        return;
    case v2dviewmouse::kPan:
        DragByMode(set, kDragPan, flags, dx, dy);
        return;
    case v2dviewmouse::kWindowing:
        WindowingStep(set, flags, dx, dy);
        return;
    case v2dviewmouse::kScroll: {
        const int images = v2dviewmouse::LeftScrollImages(dy);
        if (images != 0)
            View().Actions().MoveBy(set, images);
        return;
    }
    default:
        ZeltoTraceEx(L"No Action From 2D [%d][%d:%d]\n", static_cast<int>(flags & MK_LBUTTON), m_state.m_ptStart.x,
                     m_state.m_ptStart.y);
        // Dragging the pointer across views gathers them into the synchronisation.
        if (tool == v2dviewmouse::kPointer && (flags & MK_LBUTTON) != 0) {
            // The sync manager works across views and so gets the pointer in screen coordinates,
            // not the point local to this view.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            CV2DSyncManager::Instance().OnPointerToolEvent(cursor, 1);
        }
        return;
    }
}

// With the opposite setting on, the right button complements the tool: zoom while panning, pan
// while zooming. For other tools, and with the setting off, the configured mode holds. Moves and
// release both ask here, so a drag is committed by the same rule that moved it.
int CV2DViewMouse::RightButtonMode(DWORD tool) const
{
    if (m_state.m_bRButtonOppositePanZoom != 0) {
        if (tool == v2dviewmouse::kPan)
            return kDragZoom;
        if (tool == v2dviewmouse::kZoom)
            return kDragPan;
    }
    return m_state.m_nRButtonMode;
}

void CV2DViewMouse::DragByMode(CV2DParamSet* set, int mode, unsigned int flags, int dx, int dy)
{
    switch (mode) {
    case kDragPan: {
        // The cursor changes here for the right button only, since a left drag already got its
        // cursor from DragCursor or DragLeft.
        if ((flags & MK_RBUTTON) != 0)
            View().ChangeCursor(corbant::kActionGroupView, v2dviewmouse::kPan);
        int delta[2] = {dx, dy};
        if (dx != 0 || dy != 0)
            SetCellParam(set, corbant::kImage2DPan, delta, nullptr);
        return;
    }
    case kDragZoom: {
        if ((flags & MK_RBUTTON) != 0)
            View().ChangeCursor(corbant::kActionGroupView, v2dviewmouse::kZoom);
        // Screen y grows downwards, so the sign is turned: dragging up by 6 enters the damping as
        // +6.
        int step = View().DampDragDelta(-dy);
        // The press point serves as the centre for the whole drag, so the spot first pressed stays
        // the reference while the pointer moves on.
        POINT centre = m_state.m_ptStart;
        if (step != 0)
            SetCellParam(set, corbant::kImage2DZoom, &step, &centre);
        return;
    }
    case kDragWindowing:
        if ((flags & MK_RBUTTON) != 0)
            View().ChangeCursor(corbant::kActionGroupView, v2dviewmouse::kWindowing);
        WindowingStep(set, flags, dx, dy);
        return;
    case kDragScroll:
        ScrollByRightDrag(set, dx, dy);
        return;
    default:
        return;
    }
}

void CV2DViewMouse::WindowingStep(CV2DParamSet* set, unsigned int flags, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    const int k = (flags & MK_CONTROL) != 0 ? 10 : 1;
    // The longer axis alone decides and a tie goes to the vertical one, so a slanted move changes
    // one parameter and not two.
    const bool horizontal = std::abs(dx) > std::abs(dy);
    int setting = horizontal ? m_state.m_nRButtonWindowingHorizontal : m_state.m_nRButtonWindowingVertical;
    // A setting outside 0 to 3 falls back to 2 for horizontal and 3 for vertical moves.
    if (setting < 0 || setting > 3)
        setting = horizontal ? 2 : 3;
    const int amount = (horizontal ? dx : dy) * k;
    // The upper half of the setting chooses the parameter, the even numbers turn the sign. A move
    // of dx = 4, dy = 1 under setting 0 sends -4 to 10702, and with Ctrl -40; under setting 3 it
    // sends 4 to 10701.
    const UINT param = setting <= 1 ? 10702 : 10701;
    int value = (setting == 0 || setting == 2) ? -amount : amount;
    SetCellParam(set, param, &value, nullptr);
}

void CV2DViewMouse::ScrollByRightDrag(CV2DParamSet* set, int dx, int dy)
{
    // The speed setting picks the distances at which one, two and three images are scrolled: 4, 8,
    // 16 for speed 0, then 1, 2, 4 for speed 2, and 3, 5, 10 for other values. With the last set a
    // move of 7 scrolls two images and one of -12 scrolls three back.
    const int speed = v2dviewmouse::Property(L"2D", plimsor::kProp2DAutoScroll, 1);
    int thresholds[3] = {10, 5, 3};
    if (speed == 0) {
        thresholds[0] = 16;
        thresholds[1] = 8;
        thresholds[2] = 4;
    } else if (speed == 2) {
        thresholds[0] = 4;
        thresholds[1] = 2;
        thresholds[2] = 1;
    }
    const int m = std::abs(dx) > std::abs(dy) ? dx : dy;
    if (m == 0)
        return;
    const int magnitude = std::abs(m);
    int images = m;
    if (magnitude >= thresholds[0])
        images = 3 * v2dviewmouse::Sign(m);
    else if (magnitude >= thresholds[1])
        images = 2 * v2dviewmouse::Sign(m);
    else if (magnitude >= thresholds[2])
        images = v2dviewmouse::Sign(m);
    View().Actions().MoveBy(set, images);
}

// The drag sent small relative pans. Here the sum is read back and sent as an absolute position,
// so receivers end at the same place even if they saw none of the steps.
void CV2DViewMouse::CommitPan(CV2DParamSet* set)
{
    int pan[2] = {0, 0};
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPan, View().Geometry().CellImageIndex(set)), pan,
                  nullptr);
    SendGeometryNotice(set, pan, corbant::kImage2DPanTo);
}

void CV2DViewMouse::CommitZoom(CV2DParamSet* set)
{
    const int index = View().Geometry().CellImageIndex(set);
    double zoom = 0.0;
    int pan[2] = {0, 0};
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, index), &zoom, nullptr);
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPan, index), pan, nullptr);
    // The record is twelve 32-bit words, zero but for the pan in words 3 and 4 and the zoom in
    // words 6 and 7. The double is copied as bytes, since the int array can't be written through a
    // double pointer.
    std::int32_t record[12] = {};
    record[3] = pan[0];
    record[4] = pan[1];
    std::memcpy(&record[6], &zoom, sizeof(zoom));
    SendGeometryNotice(set, record, corbant::kImage2DZoomAndPan);
}

void CV2DViewMouse::CommitWindowing(CV2DParamSet* set)
{
    const int index = View().Geometry().CellImageIndex(set);
    int window[2] = {0, 0};
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowWidth, index), &window[0], nullptr);
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowCentre, index), &window[1], nullptr);
    // With the cine control shown the change is flagged first, so the mark is in place when the
    // notice arrives.
    if (View().IsShowCineControl() != 0) {
        int changed = 1;
        SetCellParam(set, corbant::kImage2DWindowingChanged, &changed, nullptr);
    }
    SendChangeNotice(set, window, corbant::kWindowWidthAndCentre);
}

// Ends a drag by sending its final value. Scrolling has none to send, as MoveBy already acted
// during the moves, so that mode falls through without effect.
void CV2DViewMouse::CommitByMode(CV2DParamSet* set, int mode, bool moved)
{
    if (!moved)
        return;
    if (mode == kDragPan)
        CommitPan(set);
    else if (mode == kDragZoom)
        CommitZoom(set);
    else if (mode == kDragWindowing)
        CommitWindowing(set);
}

void CV2DViewMouse::EndLeftDrag(CV2DParamSet* set, unsigned int flags, DWORD tool, CPoint point)
{
    const bool moved = point != CPoint(m_state.m_ptStart);
    // Alt is read at the release, so letting go of it before the button commits by the tool
    // instead of as a pan.
    if (View().IsAltDown() || tool == v2dviewmouse::kPan) {
        CommitByMode(set, kDragPan, moved);
        return;
    }
    switch (tool) {
    case v2dviewmouse::kZoom:
        CommitByMode(set, kDragZoom, moved);
        return;
    case v2dviewmouse::kWindowing:
        CommitByMode(set, kDragWindowing, moved);
        return;
    // The filter and colour dialogs open on the release whether or not the pointer moved: a plain
    // click is enough.
    case v2dviewmouse::kFilter:
        View().Commands().ShowImageFilterDialog(set);
        return;
    case v2dviewmouse::kEllipseShutter:
    case v2dviewmouse::kRectangleShutter:
        if (v2dviewmouse::Property(L"2D", plimsor::kProp2DFitToShutter, 0) != 0)
            SetCellParam(set, corbant::kImage2DFit, nullptr, nullptr);
        return;
    case v2dviewmouse::kPseudoColour:
        View().Commands().ShowPseudoColourDialog(set);
        return;
    default:
        ZeltoTraceEx(L"No Action From 2D\n");
        if (tool == v2dviewmouse::kPointer) {
            // A shift of one pixel still counts as a click. Pressed at (10, 10) and released at
            // (11, 11) gives mode 3, or 4 with Ctrl; released at (13, 10) gives mode 2, and with
            // Ctrl 0, which leaves the sync manager out.
            const bool far = std::abs(point.x - m_state.m_ptStart.x) > 1 || std::abs(point.y - m_state.m_ptStart.y) > 1;
            const int mode = (flags & MK_CONTROL) == 0 ? (far ? 2 : 3) : (far ? 0 : 4);
            CPoint cursor;
            ::GetCursorPos(&cursor);
            if (mode != 0 && CV2DSyncManager::Instance().OnPointerToolEvent(cursor, mode) != 0)
                View().ReDrawView(-1);
        }
        return;
    }
}

void CV2DViewMouse::EndRightDrag(CV2DParamSet* set, DWORD tool, CPoint point)
{
    // Only a release on the very pixel of the press opens the menu; one pixel off is already a
    // drag and is committed. The pointer tool is selected before the menu and the configured
    // default tool after it.
    if (point == CPoint(m_state.m_ptStart)) {
        View().Actions().SelectTool(corbant::kActionGroupView, v2dviewmouse::kPointer, 0);
        View().ShowPopupMenu(point);
        const int next =
            v2dviewmouse::Property(L"OPTION", corbant::kOptionDefaultTool, static_cast<int>(v2dviewmouse::kPointer));
        View().Actions().SelectTool(corbant::kActionGroupView, static_cast<UINT>(next), 0);
        return;
    }
    // The test above has ruled out an unmoved pointer, so the drag counts as moved.
    CommitByMode(set, RightButtonMode(tool), true);
}

void CV2DViewMouse::ReleaseMonitorCineHold()
{
    // Several exits of EndDragging and the loss of the capture all come here; the flag makes a
    // second call do nothing.
    if (m_state.m_bMonitorCineHeld == 0)
        return;
    // Asked again, a held cine may no longer count as playing: the hold is ours to let go.
    m_state.m_bMonitorCineHeld = 0;
    View().SuspendMonitorCine(0);
}

// Without a layout manager the answer is 0, so StartDragging takes no hold that nobody could
// release.
int CV2DView::IsMonitorCinePlaying()
{
    IVLayoutManager* layout = v2dviewmouse::Layout();
    return layout != nullptr ? layout->IsMonitorCinePlaying(this) : 0;
}

void CV2DView::SuspendMonitorCine(int flag)
{
    if (IVLayoutManager* layout = v2dviewmouse::Layout())
        layout->SuspendMonitorCine(this, flag);
}

// Leaves the drag itself alone: m_bDragStarted stays set, and a release that does arrive still
// commits and finds the hold already gone.
void CV2DViewMouse::CaptureLost()
{
    // The drag may go on without the capture, but its release may never reach this view.
    ReleaseMonitorCineHold();
}

int CV2DViewMouse::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return -1;
    // Runs before the tests of the drag state, so a release over the fusion view updates the
    // preview whichever view state the rest finds.
    if (IVSimpleViewManager* previews = v2dviewmouse::Previews();
        previews != nullptr && previews->IsFusionViewShown() != 0) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (previews->IsPointInFusionView(cursor.x, cursor.y) != 0)
            View().UpdateSeriesPreview(2);
    }
    const CPoint release(*point);
    // A click on the indicator, released where it was pressed, jumps to the page there. After a
    // real drag the moves have already turned the pages, and the unset m_bDragStarted ends the
    // call a few lines further down.
    if (View().IsRoot() && m_state.m_bPageIndicatorDrag != 0 && release == CPoint(m_state.m_ptStart)) {
        const int page = View().GetPageAtPosition(release);
        if (page >= 0)
            View().GoToPage(page);
        m_state.m_ptStart = CPoint(0, 0);
        m_state.m_bPageIndicatorDrag = 0;
        ReleaseMonitorCineHold();
        return 0;
    }
    m_state.m_bPageIndicatorDrag = 0;
    if (m_state.m_bDragStarted == 0) {
        ReleaseMonitorCineHold();
        return 0;
    }
    m_state.m_bDragStarted = 0;
    ZeltoTraceEx(L"[CV2DView] StartDragging point(%d,%d)\n", m_state.m_ptStart.x, m_state.m_ptStart.y);
    const int result = View().CVView::EndDragging(flags, point);
    if (result >= 2) {
        ReleaseMonitorCineHold();
        return result;
    }
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set != nullptr && View().GetChildViewCount() <= 1) {
        const DWORD tool = View().GetToolAttribute();
        // The flags must still name the button that is being released; with neither button set
        // nothing would be committed. A release with both buttons is committed even if the pointer
        // did not move.
        if (v2dviewmouse::LeftOnly(flags))
            EndLeftDrag(set, flags, tool, release);
        else if (v2dviewmouse::RightOnly(flags))
            EndRightDrag(set, tool, release);
        else if (v2dviewmouse::BothButtons(flags))
            CommitByMode(set, m_state.m_nLRButtonMode, true);
    }
    m_state.m_ptStart = CPoint(0, 0);
    ReleaseMonitorCineHold();
    return result;
}

// Sends the step itself, not a resulting zoom as CommitZoom does. The answer is 2 as soon as there
// is a parameter set, whatever the set makes of the notice.
int CV2DViewMouse::WheelZoomNotice(short delta)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int step = v2dviewmouse::WheelZoomStep(delta);
    SendGeometryNotice(set, &step, corbant::kImage2DZoom);
    return 2;
}

int CV2DViewMouse::Wheel(unsigned int flags, short delta, CPoint point)
{
    int result = View().CVView::Wheel(flags, delta, point);
    if (result >= 2)
        return 2;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    // Without Ctrl the root view decides in a fixed order: Shift scrolls at its own level, Alt
    // changes the sequence, the pan tool may zoom if its setting is 1, and otherwise the wheel
    // scrolls images.
    if (View().IsRoot() && !ctrl) {
        if ((flags & MK_SHIFT) != 0)
            return View().WheelScroll(delta, v2dviewmouse::Property(L"2D", plimsor::kProp2DScrollLevel, 2));
        if (View().IsAltDown())
            return View().WheelSequence(delta);
        if (View().GetToolAttribute() == v2dviewmouse::kPan &&
            v2dviewmouse::Property(L"2D", plimsor::kProp2DScrollPanMode, 0) == 1)
            return WheelZoomNotice(delta) == 2 ? 2 : result;
        return View().WheelScroll(delta, v2dviewmouse::Property(L"2D", plimsor::kProp2DWheelScrollLevel, 2));
    }
    const CSize layout = View().GetViewLayout();
    // Ctrl with the wheel zooms a single cell. A root with several cells leaves it to the cell
    // views, as it could not tell which image is meant.
    const bool oneCell = !View().IsRoot() || layout.cx * layout.cy == 1;
    if (oneCell && ctrl && WheelZoomNotice(delta) == 2)
        result = 2;
    return result;
}

// Works out the first image after the switch and updates the root's note of the maximised cell.
// With 2 x 2 cells on one monitor and a page from image 4, cell 2 gives 2 - 0 + 4 = 6. Going back
// from that single cell gives 0 - 2 + 6 = 4, the old page start.
int CV2DViewMouse::DClickCell(CV2DView& root, CV2DParamSet* set)
{
    const int pageStart = View().Geometry().PageStart(set);
    int newStart = pageStart;
    if (View().IsRoot()) {
        if (View().CanMaximizeCell() == m_state.m_bMaximized)
            m_state.m_nMaximizedCell = 0;
        newStart = pageStart - m_state.m_nMaximizedCell;
        root.State().m_nMaximizedCell = 0;
        return newStart;
    }
    int old = root.State().m_nMaximizedCell;
    const int instance = View().GetInstanceIndex();
    if (root.State().m_bMaximized == 0) {
        root.State().m_nMaximizedCell = instance;
        const CSize layout = root.GetViewLayout();
        const int monitors = std::max(1, root.GetMonitorCount());
        // Both the monitor count and the cells per monitor are held at 1 or more, so the division
        // below can't be by zero.
        const int perMonitor = std::max(1, static_cast<int>(layout.cx * layout.cy) / monitors);
        old += instance / perMonitor;
    } else {
        root.State().m_nMaximizedCell = 0;
    }
    return instance - old + pageStart;
}

int CV2DViewMouse::DClick(unsigned int flags, CPoint point)
{
    if (View().IsRoot() && View().IsInPageIndicator(point) != 0)
        return 0;
    const int result = View().CVView::DClick(flags, point);
    if (result >= 2)
        return result;
    auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (root == nullptr || set == nullptr)
        return result;
    const int savedRows = root->State().m_nSavedRows;
    const int savedCols = root->State().m_nSavedCols;
    // Read before the first image is set below, because that changes the page start and the switch
    // needs the old one.
    const int oldStart = View().Geometry().PageStart(set);
    int newStart = DClickCell(*root, set);
    set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &newStart, nullptr);
    // When the layout manager owns the layout, it maximises the virtual monitor under the pointer
    // and this view must not switch its own cells as well, hence the return with or without a
    // pane.
    if (root->State().m_bLayoutByManager != 0) {
        IVLayoutManager* layout = v2dviewmouse::Layout();
        if (layout != nullptr && layout->GetWindowPane(static_cast<IVRelationEntity*>(root)) != nullptr) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            int cell = -1;
            layout->GetValue(corbant::kQueryVirtualMonitorAtPoint, &cursor, &cell);
            layout->DoCommand(corbant::kLayoutMaximiseVirtualMonitor, &cell, nullptr, nullptr);
        }
        return 3;
    }
    View().Geometry().SwitchMaximized(*root, savedRows, savedCols, oldStart);
    return 3;
}

void CV2DViewGeometry::SwitchMaximized(CV2DView& root, int savedRows, int savedCols, int pageStart)
{
    // Asked once, before the toggle at the end, so the tool window is told about the same
    // direction that the toggle then takes: 1 x 1 when maximising, the saved rows and columns when
    // going back.
    const bool maximise = root.CanMaximizeCell() != 0;
    if (auto* tool = dynamic_cast<CVWndFUToolBase*>(GetRelatedToolWindow())) {
        int pair[2] = {maximise ? 1 : savedRows, maximise ? 1 : savedCols};
        tool->Process(corbant::kFUToolLayout, pair, nullptr);
    }
    root.ToggleMaximizedLayout(savedRows, savedCols, pageStart);
}

int CV2DViewMouse::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    // Escape ends a running wait for mask frames before components or key bindings can claim the
    // key.
    if (m_state.m_pMaskWait != nullptr && (key & 0xFFFF) == VK_ESCAPE) {
        m_state.m_pMaskWait->Stop();
        return 2;
    }
    const int result = View().CVView::KeyDown(key, repeat, flags, point);
    const CSize layout = View().GetViewLayout();
    // A view with several cells stops here, so the actions below run for a single cell.
    if (result == 2 || layout.cx * layout.cy > 1)
        return result;
    const unsigned int code = key & 0xFFFF;
    if (code == 145) {
        View().Actions().ActionTogglePointer(1, 0);
        return 0;
    }
    auto* keys = static_cast<IVUIMapManager*>(GetHostViewerObject(corbant::kViewerUIMapManager));
    const UINT keyCode = keys != nullptr ? keys->GetKeyCode(key, repeat, flags) : 0;
    auto* parent = dynamic_cast<CVView*>(View().GetParent());
    // The cells are counted in the parent, as this view is one cell itself. On a 2 x 3 page the
    // count is 6, and a paging key passes that on as the distance.
    const CSize cells = (parent != nullptr ? *parent : static_cast<CVView&>(View())).GetViewLayout();
    const UINT cellCount = static_cast<UINT>(cells.cx * cells.cy);
    if (keys != nullptr) {
        // A binding of the viewer for 2D wins over the paging and preset defaults that follow.
        const _ACTIONHANDLER handler = keys->GetActionHandler(keyCode, L"2D");
        if (handler.view != nullptr)
            return (static_cast<CVView&>(View()).*(handler.view))(cellCount, 0);
    }
    // Page Up and Page Down page through the images, as Up and Down do, unless the viewer binds
    // an action of its own to them.
    constexpr unsigned int kPageUp = 0x21;
    constexpr unsigned int kPageDown = 0x22;
    if ((code == kPageUp || code == kPageDown) &&
        (keys == nullptr || !keys->GetActionHandler(keyCode, L"SYSTEM").IsSet())) {
        if (code == kPageDown)
            View().OnActionScrollForward(cellCount, 0);
        else
            View().OnActionScrollBackward(cellCount, 0);
        return 2;
    }
    // A function key is a windowing preset unless the viewer binds its own action to it.
    const int systemAction = static_cast<int>(code) + 45009;
    // Codes 112 to 123 are F1 to F12, so F1 applies preset 0 and F12 preset 11. The matching
    // system action is the code plus 45009, 45121 for F1, and a key code of 0 means that nothing
    // is bound to it.
    if (code >= 112 && code <= 123 && (keys == nullptr || keys->GetActionKeyCode(systemAction, L"SYSTEM") == 0))
        return View().RunOperation(V2DOperation::ApplyWindowingPreset, static_cast<int>(code) - 112, 0);
    return result;
}
