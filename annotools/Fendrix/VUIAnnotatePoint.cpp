/*
 * Places a single mark and lets every gesture act on one window position, m_point. A move without
 * buttons notes the part under the pointer in m_hitPart, and the press, drag and release that
 * follow rely on that value instead of testing again. A new point passes from kNew through
 * kDrawing to kDone, and the release hands it to SetParamAnnotate. MakeShape and ReadShape convert
 * between the window position and the data point of the record.
 */
#include "Fendrix/VUIAnnotatePoint.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"

#include <cstdlib>

CVUIAnnotatePoint::CVUIAnnotatePoint(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateShape(manager, id, annotatekind::kGraphic, 1)
{
    m_fill.applicable = 1;
    m_fill.noFill = 1;
    ReadOptions(corbant::kOptionAnnotationPoint, 0);
}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotatePoint::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotatePoint>(m_manager, id);
}

int CVUIAnnotatePoint::IsRemovable()
{
    // The status test binds only to the hit part; a multi-selected point is removable in any
    // status.
    return (m_status == kDone && m_hitPart != kNone) || m_multiSelected != 0 ? 1 : 0;
}

int CVUIAnnotatePoint::IsThisInRect(CRect rect)
{
    return m_status == kDone && InRect(rect) ? 1 : 0;
}

bool CVUIAnnotatePoint::InRect(const CRect& rect) const
{
    // Coordinates are cut to whole pixels, and PtInRect leaves out the right and bottom edges.
    return rect.PtInRect(CPoint(static_cast<int>(m_point.x), static_cast<int>(m_point.y)));
}

int CVUIAnnotatePoint::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    return 0;
}

int CVUIAnnotatePoint::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is subtracted: (5, -2) takes a point at (100, 100) to (95, 102).
    MoveDragged(-offset.x, -offset.y);
    return 2;
}

void CVUIAnnotatePoint::MoveDragged(double dx, double dy)
{
    m_point = CVPoint3D<double>(m_point.x + dx, m_point.y + dy, 0);
}

int CVUIAnnotatePoint::UnSelectAll()
{
    if (m_hitPart == kNone)
        return 0;
    // Clears only the hit part and asks for 2 only if there was one; m_multiSelected stays.
    m_hitPart = kNone;
    return 2;
}

int CVUIAnnotatePoint::HitTest(POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_manager->IsSelectStatus() == 0 || m_status == kNew)
        return kNone;
    // Before the point is done the whole view counts as its drawing part, wherever the pointer is.
    if (m_status != kDone)
        return kDrawingPart;
    return ShapeHit(*point);
}

int CVUIAnnotatePoint::ShapeHit(const POINT& p)
{
    const int t = static_cast<int>(5 * m_ratio);
    // The limit is strict: at ratio 1 a pointer up to 4 pixels away on both axes hits, at 1.5 (t =
    // 7) up to 6.
    return std::abs(static_cast<int>(m_point.x) - p.x) < t && std::abs(static_cast<int>(m_point.y) - p.y) < t ? kHandle0
                                                                                                              : kNone;
}

void CVUIAnnotatePoint::BeginDrawing(const POINT& point)
{
    m_point = CVPoint3D<double>(point.x, point.y, 0);
}

void CVUIAnnotatePoint::DrawingStep(const POINT& point)
{
    BeginDrawing(point);
}

bool CVUIAnnotatePoint::FinishDrawing(const POINT& point)
{
    BeginDrawing(point);
    // A click without any movement is already a complete point, so nothing is refused.
    return true;
}

int CVUIAnnotatePoint::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    m_lastX = point->x;
    m_lastY = point->y;
    if (m_status == kNew || m_status == kDrawing) {
        BeginDrawing(*point);
        m_hitPart = kDrawingPart;
        m_status = kDrawing;
        return 2;
    }
    if (m_status != kDone)
        return 2;
    if (m_hitPart == kNone)
        return 0;
    // A copy is handed over, so m_status stays kDone whatever the call does to its argument;
    // Dragging and EndDragging test for that value.
    int status = m_status;
    m_manager->SelectByPress(flags, m_id, m_multiSelected, status);
    return 2;
}

int CVUIAnnotatePoint::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_RBUTTON) != 0)
        return 0;
    if ((flags & MK_LBUTTON) == 0) {
        // This hover test sets the part that a later press needs; without it StartDragging would
        // find kNone and return 0.
        m_hitPart = HitTest(point);
        return 0;
    }
    if ((m_status == kDone && m_hitPart == kHandle0) || m_status == kDrawing) {
        // The point jumps to the pointer itself; the distance between the grab and its middle is
        // not kept.
        BeginDrawing(*point);
        return 2;
    }
    return 0;
}

int CVUIAnnotatePoint::EndDragging(unsigned int flags, POINT* point)
{
    // The flags must still name the left button at release, or the point is neither finished nor
    // stored.
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_status == kNew)
        return 0;
    if (m_status == kDone) {
        const int part = m_hitPart;
        m_hitPart = kNone;
        if (part != kNone)
            SetParamAnnotate(0);
        return part;
    }
    m_status = kDone;
    m_hitPart = kNone;
    // The final position has to be set before SetParamAnnotate, since the record is made from
    // m_point.
    BeginDrawing(*point);
    SetParamAnnotate(0);
    return 2;
}

// Always the manager's own cell: a point is never written from a popup menu.
int CVUIAnnotatePoint::SetParamAnnotate(int /*flag*/)
{
    return CVUIAnnotateShape::SetParamAnnotate(0);
}

void CVUIAnnotatePoint::ClearGeometry()
{
    m_point = CVPoint3D<double>(0, 0, 0);
}

void CVUIAnnotatePoint::Paint(CDC* dc)
{
    const int x = static_cast<int>(m_point.x);
    const int y = static_cast<int>(m_point.y);
    // FillSolidRect excludes right and bottom: for x = 100 the square covers 97 to 102 and the
    // shadow 98 to 103. Painted first, the shadow shows as a one-pixel edge at the right and
    // below.
    const RECT shadow{x - 2, y - 2, x + 4, y + 4};
    const RECT square{x - 3, y - 3, x + 3, y + 3};
    dc->FillSolidRect(&shadow, RGB(0, 0, 0));
    dc->FillSolidRect(&square, static_cast<COLORREF>(m_line.colour));
}

ANNOTATE_BASIC* CVUIAnnotatePoint::MakeShape()
{
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_POINT();
    shape->p0 = ToData(m_point.x, m_point.y);
    return shape;
}

bool CVUIAnnotatePoint::ReadShape(const ANNOTATE_BASIC& record)
{
    const auto* shape = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_POINT*>(&record);
    if (shape == nullptr)
        return false;
    m_point = ToWindow(shape->p0);
    // The mark lives in the window plane, so any depth from the mapping is dropped.
    m_point.z = 0;
    return true;
}
