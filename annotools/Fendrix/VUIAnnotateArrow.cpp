/*
 * Draws and edits an arrow whose head sits at its start point. Three pairs of points work
 * together: the start and end being shown, the drag pair that a reshape moves as a dotted ghost,
 * and the stored pair that survives view changes and goes into the saved record. Hovering sets the
 * hit part, a press uses it to select, dragging moves the ghost, and the release copies the ghost
 * to the arrow, converts it to stored points and saves it. A new arrow goes from kNew through
 * kDrawing to kDone, and then alternates between kDone and kSelected.
 */
#include "Fendrix/VUIAnnotateArrow.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/User.h"
#include "ui/SelectedObject.h"
#include "api/config/OptionIds.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace vuiannotatearrow {

using Point = CVPoint3D<double>;

Point At(const POINT& p)
{
    return Point(p.x, p.y, 0);
}

bool Same(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The bounds may come in either order and both count as inside.
bool Between(int v, double a, double b)
{
    return (v >= a && v <= b) || (v >= b && v <= a);
}

} // namespace vuiannotatearrow

CVUIAnnotateArrow::CVUIAnnotateArrow(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kArrow;
    // An arrow has line properties only, so fill, font and text box are marked as not applying.
    m_fill.applicable = 0;
    m_font.applicable = 0;
    m_textBox.applicable = 0;
    m_multiSelected = 0;
    Show(1);
    Reset();
    ReadLineOption(corbant::kOptionAnnotationArrow2D);
    m_ratio = m_manager != nullptr ? m_manager->GetMoniterRatio() : 1.0F;
    m_handlesDrawn = 0;
}

CVUIAnnotateArrow::~CVUIAnnotateArrow() = default;

void CVUIAnnotateArrow::ReadLineOption(UINT option)
{
    // The option is read into a copy, so a failed read leaves the present line unchanged.
    _ANNOTATE_PROPERTY_LINE line = m_line;
    if (m_manager != nullptr && m_manager->GetOptionProperty(option, &line) != 0)
        m_line = line;
}

int CVUIAnnotateArrow::HeadBase() const
{
    // Scaled by the monitor ratio and cut to whole pixels: a ratio of 1.5 gives 15.
    return static_cast<int>(10 * m_ratio);
}

int CVUIAnnotateArrow::LineTolerance() const
{
    return static_cast<int>(5 * m_ratio);
}

std::unique_ptr<CVUIAnnotateArrow> CVUIAnnotateArrow::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateArrow>(m_manager, id);
}

// ---- annotation side ----

void CVUIAnnotateArrow::ReadRecord(ANNOTATE_ANNOTATION_ARROW& record)
{
    // Needs a manager for the conversion; SetAnnotateInfo checks for one before calling. The drag
    // points are not touched, as they are set afresh when the arrow is selected.
    m_storedStart = record.p[0];
    m_storedEnd = record.p[1];
    m_start = m_manager->VP2IP(m_storedStart);
    m_end = m_manager->VP2IP(m_storedEnd);
    m_status = record.status;
}

int CVUIAnnotateArrow::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    // A record of another kind fails the cast and is refused with 0, leaving the arrow as it was.
    // The record remains the caller's.
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION_ARROW*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    ReadRecord(*record);
    SetProperty(&info->property);
    return 2;
}

int CVUIAnnotateArrow::IsRemovable()
{
    // The >= relies on the order of the status values. The handles flag comes from the last Draw,
    // so an arrow shown with its handles counts as removable too.
    return (m_status >= kDone && m_hitPart != kNone) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

int CVUIAnnotateArrow::IsThisInRect(CRect rect)
{
    if (m_status != kDone && m_status != kSelected)
        return 0;
    const POINT a{static_cast<LONG>(m_start.x), static_cast<LONG>(m_start.y)};
    const POINT b{static_cast<LONG>(m_end.x), static_cast<LONG>(m_end.y)};
    // Both ends must lie inside; an arrow that only crosses the rectangle does not count. PtInRect
    // excludes the right and bottom edges.
    return ::PtInRect(&rect, a) && ::PtInRect(&rect, b) ? 1 : 0;
}

int CVUIAnnotateArrow::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    // Only the shaft answers here: a point on either end gives 0 even though HitTest finds it.
    return HitTest(&point) == kLine ? 4 : 0;
}

int CVUIAnnotateArrow::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0) {
        m_status = kSelected;
        // The ghost starts on the arrow, so the offsets of MoveThis add up from its present place.
        // Clearing the flag leaves the status alone; UnSelectAll resets both.
        m_dragStart = m_start;
        m_dragEnd = m_end;
    }
    return 0;
}

int CVUIAnnotateArrow::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is subtracted: (5, -2) takes a point at (100, 50) to (95, 52). Only the ghost
    // moves until ArrangeThis takes it over.
    m_dragStart = CVPoint3D<double>(m_dragStart.x - offset.x, m_dragStart.y - offset.y, m_dragStart.z);
    m_dragEnd = CVPoint3D<double>(m_dragEnd.x - offset.x, m_dragEnd.y - offset.y, m_dragEnd.z);
    return 2;
}

int CVUIAnnotateArrow::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_start = m_dragStart;
    m_end = m_dragEnd;
    return 2;
}

// The caller owns both the returned info and the record inside it. The points are taken as given,
// so the caller must pass them already converted to stored coordinates.
ANNOTATE_INFO* CVUIAnnotateArrow::MakeInfo(const CVPoint3D<double>& p0, const CVPoint3D<double>& p1, int status)
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_ANNOTATION_ARROW();
    record->p[0] = p0;
    record->p[1] = p1;
    record->status = status;
    info->record = record;
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

void CVUIAnnotateArrow::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    // The points are converted from the ones shown now rather than taken from the stored pair, and
    // their z is set to 0.
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo(m_manager->IP2VP(CVPoint3D<double>(m_start.x, m_start.y, 0)),
                                                 m_manager->IP2VP(CVPoint3D<double>(m_end.x, m_end.y, 0)), m_status));
    // The record the info held before is deleted on return, so on entry it must be null or a heap
    // record the info may give up. The new one is taken out of made and then belongs to the
    // caller.
    const std::unique_ptr<ANNOTATE_BASIC> replaced(info->record);
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

CVUIAnnotate* CVUIAnnotateArrow::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    // GetAnnotateInfo leaves the record to its caller; this holder deletes it on return, after
    // AdoptAnnotateCopy has been given the info.
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    std::unique_ptr<CVUIAnnotateArrow> made = MakeSibling(id);
    return AdoptAnnotateCopy(m_manager, std::move(made), &info);
}

void CVUIAnnotateArrow::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // Saves the arrow again, so that the record carries the changed properties.
    SetParamAnnotate(0);
}

int CVUIAnnotateArrow::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    // Recomputes the window points from the stored pair, for instance after the view has changed.
    // The ghost is put back on the arrow, which drops an unfinished move.
    m_start = m_manager->VP2IP(m_storedStart);
    m_end = m_manager->VP2IP(m_storedEnd);
    m_dragStart = m_start;
    m_dragEnd = m_end;
    return 2;
}

int CVUIAnnotateArrow::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    // The reverse of UpdateImgData. It reads the shown points, not the ghost, so it has to run
    // after a reshape has been taken over for the new place to be stored.
    m_storedStart = m_manager->IP2VP(m_start);
    m_storedEnd = m_manager->IP2VP(m_end);
    return 2;
}

int CVUIAnnotateArrow::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr)
        return 0;
    IVParameter* params = m_manager->ViewParameter();
    if (params == nullptr)
        return 0;
    // A nonzero flag files the arrow under the view's popup component instead of the manager's
    // own.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    // Selection is not saved: a selected arrow is stored as done, so it does not come back
    // selected when the record is read.
    return m_manager->StoreElement(view, cell,
                                   MakeInfo(m_storedStart, m_storedEnd, m_status == kSelected ? kDone : m_status));
}

// ---- component side ----

int CVUIAnnotateArrow::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIAnnotateArrow::Enable(int /*enable*/)
{
    // Has no effect; the enabled state follows Show.
    return 0;
}

int CVUIAnnotateArrow::Reset()
{
    m_start = m_end = m_dragStart = m_dragEnd = m_storedStart = m_storedEnd = CVPoint3D<double>(0, 0, 0);
    m_status = kNew;
    m_hitPart = kNone;
    m_lastX = 0;
    m_lastY = 0;
    return 2;
}

int CVUIAnnotateArrow::Update(CVSubject* /*subject*/, std::uint64_t /*packedId*/)
{
    return 0;
}

int CVUIAnnotateArrow::HitTest(POINT* point)
{
    // While both ends coincide there is nothing to hit.
    if (point == nullptr || vuiannotatearrow::Same(m_start, m_end))
        return kNone;
    const int x = point->x;
    const int y = point->y;
    const int h = static_cast<int>(10 * m_ratio);
    // The ends are tested before the shaft, and the start before the end, so on a very short arrow
    // the start wins.
    if (std::fabs(x - m_start.x) < h && std::fabs(y - m_start.y) < h)
        return kStart;
    if (std::fabs(x - m_end.x) < h && std::fabs(y - m_end.y) < h)
        return kEnd;
    const int t = LineTolerance();
    const double dx = m_end.x - m_start.x;
    const double dy = m_end.y - m_start.y;
    double d = 0.0;
    // Dividing by the larger difference keeps the slope within 1 and spares a vertical arrow a
    // division by zero. With ends (0, 0) and (100, 50), the point (40, 25) is 5 off vertically, 5
    // / 1.118 = 4.47 from the line, and hits at a tolerance of 5; (40, 26) is 5.37 away and
    // misses.
    if (std::fabs(dx) > std::fabs(dy)) {
        const double m = dy / dx;
        d = std::fabs(m_start.y + m * (x - m_start.x) - y) / std::sqrt(m * m + 1);
    } else {
        const double m = dx / dy;
        d = std::fabs(m_start.x + m * (y - m_start.y) - x) / std::sqrt(m * m + 1);
    }
    // The distance is to the endless line, so the point must also lie between the ends. An axis
    // along which the arrow spans no more than the tolerance is exempt, or a nearly vertical arrow
    // could hardly be hit.
    const bool inX = std::fabs(dx) <= t || vuiannotatearrow::Between(x, m_start.x, m_end.x);
    const bool inY = std::fabs(dy) <= t || vuiannotatearrow::Between(y, m_start.y, m_end.y);
    return d <= t && inX && inY ? kLine : kNone;
}

int CVUIAnnotateArrow::StartDrawingPress(const POINT& point)
{
    m_status = kDrawing;
    // All four points start at the press, so the arrow has no length until the pointer moves.
    m_start = m_end = m_dragStart = m_dragEnd = vuiannotatearrow::At(point);
    return 2;
}

int CVUIAnnotateArrow::SelectionPress(unsigned int flags)
{
    // The hit part is the one found by the last hover. A press away from an arrow that is not
    // multi-selected deselects it.
    if (m_hitPart == kNone && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    // The ghost must start on the arrow, because ReshapeMove changes it relative to where it is.
    m_dragStart = m_start;
    m_dragEnd = m_end;
    m_status = kSelected;
    if (m_hitPart == kNone)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

int CVUIAnnotateArrow::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    // Outside the manager's select mode a hit part left from earlier hovering must not start a
    // reshape.
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    // The base for the first step of a shaft move in ReshapeMove.
    m_lastX = point->x;
    m_lastY = point->y;
    int result = 0;
    if (m_status == kNew || m_status == kDrawing)
        result = StartDrawingPress(*point);
    else if (m_status == kDone || m_status == kSelected)
        result = SelectionPress(flags);
    UpdateVolData();
    return result;
}

// Used by both Dragging and EndDragging, so the end shown while drawing is also the one kept.
CVPoint3D<double> CVUIAnnotateArrow::DrawingEnd(const POINT& point)
{
    return vuiannotatearrow::At(point);
}

int CVUIAnnotateArrow::ReshapeMove(const POINT& point)
{
    switch (m_hitPart) {
    case kStart:
        m_dragStart = vuiannotatearrow::At(point);
        break;
    case kEnd:
        m_dragEnd = vuiannotatearrow::At(point);
        break;
    // An end jumps to the pointer, but the shaft moves by the step since the last event. The last
    // position is advanced each time so that no step counts twice: from x = 10 to 14 and then 20
    // adds 4 and 6, 10 in all.
    case kLine: {
        const double dx = point.x - m_lastX;
        const double dy = point.y - m_lastY;
        m_dragStart = CVPoint3D<double>(m_dragStart.x + dx, m_dragStart.y + dy, m_dragStart.z);
        m_dragEnd = CVPoint3D<double>(m_dragEnd.x + dx, m_dragEnd.y + dy, m_dragEnd.z);
        m_lastX = point.x;
        m_lastY = point.y;
        break;
    }
    default:
        break;
    }
    return 2;
}

int CVUIAnnotateArrow::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        // Hovering without a button records the part under the pointer, which the next press
        // relies on.
        m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kDrawing) {
        // While drawing, the arrow itself follows the pointer; a reshape of a finished arrow moves
        // only the ghost.
        m_end = m_dragEnd = DrawingEnd(*point);
        return 2;
    }
    if (m_status != kSelected)
        return 0;
    return ReshapeDrag(*point);
}

int CVUIAnnotateArrow::ReshapeDrag(const POINT& point)
{
    ReshapeMove(point);
    // The shown points have not changed yet, so the stored pair keeps the old place until
    // EndDragging takes the ghost over.
    UpdateVolData();
    return 2;
}

void CVUIAnnotateArrow::FinishReshape()
{
    m_start = m_dragStart;
    m_end = m_dragEnd;
}

int CVUIAnnotateArrow::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // Releasing the right button refreshes the hit part and puts the ghost back on the arrow.
        // During drawing it returns 100 and stores nothing.
        m_hitPart = HitTest(point);
        if (m_status == kDrawing)
            return 100;
        m_dragStart = m_start;
        m_dragEnd = m_end;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        FinishReshape();
    } else if (m_status == kDrawing) {
        m_end = m_dragEnd = DrawingEnd(*point);
        // A click without movement leaves an arrow of no length, which is not stored.
        if (vuiannotatearrow::Same(m_start, m_end))
            return 100;
        m_status = kDone;
    } else {
        return 0;
    }
    // The order matters: SetParamAnnotate builds its record from the stored points, so they must
    // be brought up to date first.
    UpdateVolData();
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateArrow::DClick(unsigned int /*flags*/, CPoint point)
{
    return HitTest(&point) != kNone ? 100 : 0;
}

int CVUIAnnotateArrow::IsSelected()
{
    // The answer follows the hit part, not the status: 3 on an end, 4 on the shaft, 0 otherwise.
    if (m_hitPart == kStart || m_hitPart == kEnd)
        return 3;
    return m_hitPart == kLine ? 4 : 0;
}

int CVUIAnnotateArrow::Select(POINT* /*point*/)
{
    return m_hitPart != kNone ? 2 : 0;
}

int CVUIAnnotateArrow::UnSelectAll()
{
    m_hitPart = kNone;
    m_multiSelected = 0;
    // Returns 1 only when the arrow really was selected, although the hit part and multi-selection
    // are cleared in either case.
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

// ---- drawing ----

bool CVUIAnnotateArrow::HeadCorners(const CVPoint3D<double>& start, const CVPoint3D<double>& end, int length,
                                    POINT* corners)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double norm = std::sqrt(dx * dx + dy * dy);
    // Ends less than a pixel apart give no usable direction, so there is no head and the corners
    // stay unset; callers must check the result.
    if (norm < 1.0)
        return false;
    const double ux = dx / norm;
    const double uy = dy / norm;
    const double nx = -uy;
    const double ny = ux;
    // The tip is the start point and the base lies length pixels toward the end, half of length to
    // each side. From (0, 0) toward (100, 0) with length 12 the base corners are (12, 6) and (12,
    // -6).
    const double bx = start.x + length * ux;
    const double by = start.y + length * uy;
    const double half = length / 2.0;
    corners[0] = {static_cast<LONG>(start.x), static_cast<LONG>(start.y)};
    corners[1] = {static_cast<LONG>(bx + half * nx), static_cast<LONG>(by + half * ny)};
    corners[2] = {static_cast<LONG>(bx - half * nx), static_cast<LONG>(by - half * ny)};
    return true;
}

void CVUIAnnotateArrow::DrawHead(CDC* dc, int offset, COLORREF colour)
{
    POINT corners[3];
    // The head grows with the line: width 2 at a ratio of 1 gives a length of 12.
    if (!HeadCorners(m_start, m_end, m_line.width + HeadBase(), corners))
        return;
    POINT shifted[3];
    for (int i = 0; i < 3; ++i)
        shifted[i] = {corners[i].x + offset, corners[i].y + offset};
    // The black shape goes first so that the coloured head covers it. With offset 0 it is hidden
    // completely; with 1 an edge shows at the lower right.
    CRgn shadow;
    shadow.CreatePolygonRgn(shifted, 3, WINDING);
    CBrush black(RGB(0, 0, 0));
    dc->FillRgn(&shadow, &black);
    CRgn head;
    head.CreatePolygonRgn(corners, 3, WINDING);
    CBrush fill(colour);
    dc->FillRgn(&head, &fill);
}

void CVUIAnnotateArrow::DrawArrow(CDC* dc)
{
    const bool drawing = m_status == kDrawing;
    const COLORREF colour = static_cast<COLORREF>(drawing ? m_drawingPen.colour : m_line.colour);
    // While drawing, the pen is dotted and one pixel wide, since GDI draws a dotted CreatePen
    // style only at that width.
    CPen main(drawing ? PS_DOT : m_line.style, drawing ? 1 : static_cast<int>(m_line.width * m_ratio), colour);
    CPen shadow(drawing ? PS_DOT : m_line.style, 1, RGB(0, 0, 0));
    const int sx = static_cast<int>(m_start.x);
    const int sy = static_cast<int>(m_start.y);
    const int ex = static_cast<int>(m_end.x);
    const int ey = static_cast<int>(m_end.y);
    {
        // The block ends the shadow pen's scope before the main pen is selected.
        const CSelectedObject penScope(dc->GetSafeHdc(), shadow.GetSafeHandle());
        dc->MoveTo(sx + 1, sy + 1);
        dc->LineTo(ex + 1, ey + 1);
        DrawHead(dc, 1, colour);
    }
    POINT corners[3];
    if (!HeadCorners(m_start, m_end, m_line.width + HeadBase(), corners))
        return;
    const CSelectedObject penScope(dc->GetSafeHdc(), main.GetSafeHandle());
    // The shaft starts at the middle of the head's base rather than at the tip, where a wide line
    // would stick out past the point.
    dc->MoveTo((corners[1].x + corners[2].x) / 2, (corners[1].y + corners[2].y) / 2);
    dc->LineTo(ex, ey);
    DrawHead(dc, 0, colour);
}

void CVUIAnnotateArrow::DrawGhost(CDC* dc)
{
    // A ghost lying exactly on the arrow is not drawn, so a selected arrow at rest shows none.
    if (vuiannotatearrow::Same(m_dragStart, m_start) && vuiannotatearrow::Same(m_dragEnd, m_end))
        return;
    const int sx = static_cast<int>(m_dragStart.x);
    const int sy = static_cast<int>(m_dragStart.y);
    const int ex = static_cast<int>(m_dragEnd.x);
    const int ey = static_cast<int>(m_dragEnd.y);
    // Both pens are declared before penScope and so outlive it; a pen must not be deleted while
    // still selected into the device context.
    CPen black(PS_DOT, 1, RGB(0, 0, 0));
    CPen pen(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
    const CSelectedObject penScope(dc->GetSafeHdc(), black.GetSafeHandle());
    dc->MoveTo(sx + 1, sy + 1);
    dc->LineTo(ex + 1, ey + 1);
    dc->SelectObject(&pen);
    dc->MoveTo(sx, sy);
    dc->LineTo(ex, ey);
}

int CVUIAnnotateArrow::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Cleared on each drawing pass and set again only if the handles are drawn, because
    // IsRemovable reads it afterwards.
    m_handlesDrawn = 0;
    if (m_status == kDone || m_status == kDrawing || m_status == kSelected)
        DrawArrow(dc);
    if (m_status == kSelected)
        DrawGhost(dc);
    if (m_hitPart != kNone && m_manager != nullptr) {
        // The handles mark the arrow's present ends, not the ghost's, even during a reshape.
        m_manager->DrawModifyPoint(dc, m_start);
        m_manager->DrawModifyPoint(dc, m_end);
        m_handlesDrawn = 1;
    }
    dc->SetBkMode(oldMode);
    return 2;
}
