/*
 * Collects a line vertex by vertex, draws and hit-tests it, and exchanges it with its record. Two
 * lists hold the vertices: m_stored in the record's coordinates and m_shown in window pixels, both
 * guarded by m_pointsLock. For a finished line m_shown is derived from m_stored by UpdateImgData.
 * While drawing it is the other way round: m_shown alone holds the vertices, its last entry
 * follows the pointer, and FinishDrawing converts the list into m_stored before storing it.
 */
#include "Fendrix/VUIAnnotatePolyline.h"

#include "Fendrix/ShapePaint.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vuiannotatepolyline {

// The distance from p to the segment a-b.
double SegmentDistance(double px, double py, const CVPoint3D<double>& a, const CVPoint3D<double>& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, held within 0 to 1 so that
    // beyond an end the end itself counts. For a segment from (0, 0) to (10, 0), the point (3, 4)
    // gives t = 0.3 and distance 4; (13, 4) gives 1.3, cut to 1, and distance 5. A segment of no
    // length uses t = 0, which avoids the division by zero.
    double t = length > 0.0 ? ((px - a.x) * dx + (py - a.y) * dy) / length : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

} // namespace vuiannotatepolyline

CVUIAnnotatePolyline::CVUIAnnotatePolyline(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kGraphic;
    m_graphicType = 2;
    m_multiSelected = 0;
    m_font.applicable = 0;
    m_fill.applicable = 0;
    m_fill.noFill = 1;
    m_textBox.applicable = 0;
    // Starts as finished, not as being drawn: in kDrawing, UpdateImgData would refuse to show
    // vertices read from a record.
    m_status = kDone;
    Show(1);
    // The option is read into a copy, so m_line keeps its values if the manager reports no
    // success.
    _ANNOTATE_PROPERTY_LINE line = m_line;
    if (m_manager != nullptr && m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
        m_line = line;
    m_ratio = m_manager != nullptr ? m_manager->GetMoniterRatio() : 1.0F;
}

CVUIAnnotatePolyline::~CVUIAnnotatePolyline() = default;

int CVUIAnnotatePolyline::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(info->record) : nullptr;
    auto* shape = record != nullptr ? dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(record->shape) : nullptr;
    // A record of another shape, or a missing manager, leaves the line as it was.
    if (shape == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
        m_stored.clear();
        for (int i = 0; i < shape->line.GetNumPoint(); ++i)
            m_stored.push_back(shape->line.GetPointAt(i));
        // The shape's fillApplicable serves as the closed flag, and MakeInfo writes it back the
        // same way; whether the inside is really filled is the separate m_filled.
        m_closed = shape->fillApplicable;
        m_filled = record->filled;
    }
    // The record's own line style only where one was given: a state's graphics carry none, and
    // a filled one (a head of an arrow or a profile) is filled in its line's colour, as the
    // measurements draw their heads.
    if (info->property.line.applicable != 0 && info->property.line.colourSet != 0)
        SetProperty(&info->property);
    else if (record->filled != 0)
        m_fill.colour = m_line.colour;
    UpdateImgData(1);
    return 2;
}

int CVUIAnnotatePolyline::UpdateImgData(int /*force*/)
{
    // Vertices being collected have no record yet.
    if (m_manager == nullptr || m_status == kDrawing)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    // Rebuilt in full from m_stored each time, so a change made only to m_shown is lost at the
    // next call.
    m_shown.clear();
    for (const CVPoint3D<double>& p : m_stored)
        m_shown.push_back(m_manager->VP2IP(p));
    return 2;
}

std::vector<CVPoint3D<double>> CVUIAnnotatePolyline::ShownPoints() const
{
    // Returns a copy made under the lock, so the caller can go through the points after the lock
    // is gone.
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    return m_shown;
}

int CVUIAnnotatePolyline::IsRemovable()
{
    return m_hitPart != kNone || m_multiSelected != 0 ? 1 : 0;
}

int CVUIAnnotatePolyline::IsThisInRect(CRect rect)
{
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    // Without this test a line with no points would pass the loop below and count as inside every
    // rectangle.
    if (m_shown.empty())
        return 0;
    // Every vertex must lie inside; one outside is enough to refuse the line.
    for (const CVPoint3D<double>& p : m_shown)
        if (!rect.PtInRect(CPoint(static_cast<int>(p.x), static_cast<int>(p.y))))
            return 0;
    return 1;
}

int CVUIAnnotatePolyline::HitTestThis(CPoint point)
{
    return m_multiSelected != 0 && HitTest(&point) == kLine ? 4 : 0;
}

int CVUIAnnotatePolyline::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kDrawing)
        return kNone;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    const double tolerance = 5.0 * m_ratio;
    const size_t count = m_shown.size();
    // A closed line of three or more vertices has one more segment, from the last back to the
    // first, which the modulo supplies: four vertices give 3 segments open and 4 closed. Writing i
    // + 1 on the left keeps an empty list from wrapping the unsigned count.
    for (size_t i = 0; i + 1 < count + (m_closed != 0 && count > 2 ? 1 : 0); ++i)
        if (vuiannotatepolyline::SegmentDistance(point->x, point->y, m_shown[i], m_shown[(i + 1) % count]) <= tolerance)
            return kLine;
    return kNone;
}

void CVUIAnnotatePolyline::FollowPointer(const POINT& point)
{
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    if (m_shown.empty())
        return;
    // Near the first vertex the line closes onto it.
    const int reach = 3 * static_cast<int>(5 * m_ratio);
    const CVPoint3D<double>& first = m_shown.front();
    // More than three entries means three placed vertices and the follower, the least that can
    // enclose an area. The reach is 15 pixels at ratio 1 and 21 at 1.5, because 7.5 is cut to 7
    // before tripling. The flag is worked out anew at each move, so leaving the first vertex opens
    // the line again.
    m_closed =
        m_shown.size() > 3 && std::fabs(first.x - point.x) <= reach && std::fabs(first.y - point.y) <= reach ? 1 : 0;
    m_shown.back() = m_closed != 0 ? first : CVPoint3D<double>(point.x, point.y, 0);
}

// Turns the collected window points into the stored line. With the follower kept, clicks at A, B
// and C and an end at D store four vertices; an end near A makes the list A, B, C, A, which is
// stored as A, B, C with m_closed set. Returns false when fewer than two vertices remain; then
// nothing is stored and the status stays kDrawing.
bool CVUIAnnotatePolyline::FinishDrawing(bool withFollower)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
        if (!withFollower && !m_shown.empty())
            m_shown.pop_back();
        // A closed line ends on its first vertex: the record keeps it once.
        if (m_closed != 0 && m_shown.size() > 1)
            m_shown.pop_back();
        // Repeated clicks on one spot make one vertex.
        m_shown.erase(std::unique(m_shown.begin(), m_shown.end(),
                                  [](const CVPoint3D<double>& a, const CVPoint3D<double>& b) {
                                      // Exact comparison works here because the collected points
                                      // come from whole pixel positions. Only neighbours are
                                      // merged, so a line may still pass through one spot twice.
                                      return a.x == b.x && a.y == b.y;
                                  }),
                      m_shown.end());
        if (m_shown.size() < 2)
            return false;
        m_stored.clear();
        for (const CVPoint3D<double>& p : m_shown)
            m_stored.push_back(m_manager->IP2VP(p));
        if (m_closed != 0)
            m_fill.applicable = 1;
    }
    // The status must change before UpdateImgData, which does nothing in kDrawing.
    // SetParamAnnotate reads m_stored, so it has to follow the conversion above.
    m_status = kDone;
    SetParamAnnotate(0);
    UpdateImgData(1);
    return true;
}

int CVUIAnnotatePolyline::Dragging(unsigned int flags, POINT* point)
{
    // Moves matter only while drawing; a finished line is not changed by a drag here.
    if (point == nullptr || m_status != kDrawing || (flags & MK_RBUTTON) != 0)
        return 0;
    FollowPointer(*point);
    return 2;
}

int CVUIAnnotatePolyline::EndDragging(unsigned int flags, POINT* point)
{
    // The right button ends the line at the pointer. A left release does nothing, since the press
    // has already placed its vertex.
    if (point == nullptr || m_status != kDrawing || (flags & MK_RBUTTON) == 0)
        return 0;
    FollowPointer(*point);
    // 100 tells the caller that too few vertices were left to make a line.
    return FinishDrawing(true) ? 2 : 100;
}

int CVUIAnnotatePolyline::DClick(unsigned int flags, CPoint /*point*/)
{
    if (m_status != kDrawing || (flags & MK_LBUTTON) == 0)
        return 0;
    // The double click's first press placed a vertex under the follower: both go.
    {
        std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
        if (m_shown.size() > 2)
            m_shown.pop_back();
    }
    return FinishDrawing(false) ? 2 : 101;
}

int CVUIAnnotatePolyline::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if (m_status == kDrawing) {
        // A press of another button changes no vertex but is still answered with 2.
        if ((flags & MK_LBUTTON) == 0)
            return 2;
        std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
        const CVPoint3D<double> at(point->x, point->y, 0);
        if (m_shown.empty())
            m_shown.push_back(at);
        else
            m_shown.back() = m_closed != 0 ? m_shown.front() : at;
        // Adds the new follower on top of the vertex just fixed. The first press at A thus leaves
        // A, A; a move to B makes it A, B, and a press there A, B, B.
        m_shown.push_back(at);
        return 2;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // The part is tested afresh at the press, and only with the selection tool; otherwise it is
    // kNone and the press is answered with 0.
    m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
    return m_hitPart != kNone ? m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status) : 0;
}

int CVUIAnnotatePolyline::IsSelected()
{
    return m_hitPart != kNone ? 1 : 0;
}

int CVUIAnnotatePolyline::UnSelectAll()
{
    m_hitPart = kNone;
    return 0;
}

int CVUIAnnotatePolyline::Show(int show)
{
    // Visibility and enabling go together, so a hidden line is disabled as well.
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIAnnotatePolyline::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0)
        return 0;
    // Painting works on a copy, so the lock is not held during the GDI calls.
    const std::vector<CVPoint3D<double>> points = ShownPoints();
    if (points.size() < 2)
        return 0;
    // Not while drawing: there the follower already sits on the first vertex when the line closes,
    // so the list itself ends where it began.
    const bool closed = m_closed != 0 && points.size() > 2 && m_status != kDrawing;
    const auto stroke = [&](CPen& pen, int offset) {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        dc->MoveTo(static_cast<int>(points[0].x) + offset, static_cast<int>(points[0].y) + offset);
        for (size_t i = 1; i < points.size(); ++i)
            dc->LineTo(static_cast<int>(points[i].x) + offset, static_cast<int>(points[i].y) + offset);
        if (closed)
            dc->LineTo(static_cast<int>(points[0].x) + offset, static_cast<int>(points[0].y) + offset);
    };
    // The record's fill flag decides whether a closed outline is drawn filled.
    if (closed && m_filled != 0) {
        // The inside is painted before the strokes, which would otherwise be covered by it. The
        // null pen keeps Polygon from adding an outline of its own.
        std::vector<POINT> corners;
        for (const CVPoint3D<double>& p : points)
            corners.push_back(POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
        const COLORREF inside = static_cast<COLORREF>(m_fill.colour);
        shapepaint::WithPen(dc, PS_NULL, 1, inside, true, inside,
                            [&] { dc->Polygon(corners.data(), static_cast<int>(corners.size())); });
    }
    // A shadow below the line keeps it readable on bright pixels, as the measurement lines.
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    // The width grows with the monitor ratio but never falls below 1: width 2 at ratio 1.6 gives
    // 3.2, cut to 3.
    CPen main(m_line.style, std::max(1, static_cast<int>(m_line.width * m_ratio)),
              static_cast<COLORREF>(m_line.colour));
    // Shadow first, one pixel down and right, so that the main line covers it where they overlap.
    stroke(shadow, 1);
    stroke(main, 0);
    if (m_hitPart != kNone && m_manager != nullptr)
        for (const CVPoint3D<double>& p : points)
            m_manager->DrawModifyPoint(dc, p);
    return 2;
}

ANNOTATE_INFO* CVUIAnnotatePolyline::MakeInfo() const
{
    // Each part stays in a unique_ptr until it is hooked into its owner, so an exception while
    // points are added leaks nothing. The caller owns the result. Properties are not filled in
    // here; both callers add them with GetProperty.
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto record = std::make_unique<ANNOTATE_GRAPHIC_OBJECT>();
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_POLYLINE>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
        for (const CVPoint3D<double>& p : m_stored)
            shape->line.AddPoint(p);
    }
    shape->fillApplicable = m_closed;
    shape->shapeParam = 1;
    record->graphicType = m_graphicType;
    record->filled = m_filled;
    record->shape = shape.release();
    info->record = record.release();
    info->kind = m_type;
    info->id = m_id;
    return info.release();
}

void CVUIAnnotatePolyline::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    // The two kinds are given even without an info, so a caller may pass null to ask for them
    // alone.
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo());
    if (info->record != nullptr) {
        // The record being replaced is moved into a temporary with its own kind and released
        // there. Clearing the pointer first keeps info from holding a released record.
        ANNOTATE_INFO old;
        old.kind = info->kind;
        old.record = std::exchange(info->record, nullptr);
        CVParamAnnotate2D::ReleaseRecord(&old);
    }
    // The new record changes hands by exchange, so made no longer points to it when it goes out of
    // scope.
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

int CVUIAnnotatePolyline::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    // All conditions are tested before MakeInfo, so nothing has been allocated when the method
    // gives up with 0.
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A non-zero flag writes to the cell the popup menu was opened on, zero to the manager's own;
    // FinishDrawing uses zero.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    ANNOTATE_INFO* info = MakeInfo();
    GetProperty(&info->property);
    return m_manager->StoreElement(view, cell, info);
}
