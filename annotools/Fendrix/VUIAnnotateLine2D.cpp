/*
 * Supplies the line's part of the work that CVUIAnnotateShape leaves to its subclasses: picking,
 * drawing, reshaping, painting and the record. Two pairs of ends are kept in window coordinates.
 * m_points is the line as it stands and is what gets picked and stored; m_dragged is a working
 * copy that Reshape moves. CopyToDragged makes the copies equal and CommitReshape takes the moved
 * one over, so until then the old line stays valid.
 */
#include "Fendrix/VUIAnnotateLine2D.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/render2d/VView.h"

#include <cstdlib>

CVUIAnnotateLine2D::CVUIAnnotateLine2D(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateShape(manager, id, annotatekind::kLine, 0)
{
    ReadOptions(corbant::kOptionAnnotationLine2D, 0);
}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotateLine2D::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateLine2D>(m_manager, id);
}

int CVUIAnnotateLine2D::IsRemovable()
{
    // A hit part counts only with a status above 3; being multi-selected or showing handles is
    // enough by itself.
    return (m_status > 3 && m_hitPart != kNone) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

int CVUIAnnotateLine2D::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    POINT p{point.x, point.y};
    const int part = HitTest(&p);
    // The ends become 3 and the body 4, the same codes that IsSelected gives; any other part is
    // passed on unchanged.
    return part == kFirst || part == kSecond ? 3 : part == kBody ? 4 : part;
}

int CVUIAnnotateLine2D::IsSelected()
{
    if (m_status == kDrawing)
        return 0;
    return m_hitPart == kFirst || m_hitPart == kSecond ? 3 : m_hitPart == kBody ? 4 : 0;
}

// The body is tested with the manager's segment test, so that level and upright lines are hit
// within the tolerance beside them and not only exactly on their row or column.
int CVUIAnnotateLine2D::ShapeHit(const POINT& p)
{
    // The comparison is strict: at a ratio of 1 the tolerance is 5, so an offset of 4 hits and 5
    // does not. The ends are tried before the body, which runs up to them and could otherwise hide
    // them; if both ends are in reach, the first wins.
    const int t = static_cast<int>(5 * m_ratio);
    for (int i = 0; i < 2; ++i)
        if (std::abs(static_cast<int>(m_points[i].x) - p.x) < t && std::abs(static_cast<int>(m_points[i].y) - p.y) < t)
            return i == 0 ? kFirst : kSecond;
    return m_manager != nullptr && m_manager->HitTestLine(p, m_points) != 0 ? kBody : kNone;
}

void CVUIAnnotateLine2D::BeginDrawing(const POINT& point)
{
    // All four points start at the press, so the line has no length and DraggedDiffers finds no
    // difference yet.
    m_points[0] = m_points[1] = m_dragged[0] = m_dragged[1] = CVPoint3D<double>(point.x, point.y, 0);
}

void CVUIAnnotateLine2D::DrawingStep(const POINT& point)
{
    m_points[1] = m_dragged[1] = CVPoint3D<double>(point.x, point.y, 0);
}

bool CVUIAnnotateLine2D::FinishDrawing(const POINT& point)
{
    // A line shorter than two pixels in both directions is refused: from (10, 10) a release at
    // (11, 11) fails, one at (12, 10) is kept.
    if (std::abs(point.x - static_cast<int>(m_points[0].x)) < 2 &&
        std::abs(point.y - static_cast<int>(m_points[0].y)) < 2)
        return false;
    DrawingStep(point);
    return true;
}

bool CVUIAnnotateLine2D::Reshape(const POINT& p)
{
    switch (m_hitPart) {
    case kFirst:
        m_dragged[0] = CVPoint3D<double>(p.x, p.y, 0);
        return true;
    case kSecond:
        m_dragged[1] = CVPoint3D<double>(p.x, p.y, 0);
        return true;
    case kBody:
        // An end takes the pointer's position, but the body moves by the step since the last call.
        // With the last point at (10, 10) and the pointer at (13, 8), both ends move by 3 and -2.
        // The last point must then follow, or the same step would be added again.
        MoveDragged(p.x - m_lastX, p.y - m_lastY);
        m_lastX = p.x;
        m_lastY = p.y;
        return true;
    default:
        return false;
    }
}

void CVUIAnnotateLine2D::CommitReshape()
{
    m_points[0] = m_dragged[0];
    m_points[1] = m_dragged[1];
    m_hitPart = kNone;
}

void CVUIAnnotateLine2D::CopyToDragged()
{
    m_dragged[0] = m_points[0];
    m_dragged[1] = m_points[1];
}

void CVUIAnnotateLine2D::MoveDragged(double dx, double dy)
{
    for (CVPoint3D<double>& p : m_dragged)
        p = CVPoint3D<double>(p.x + dx, p.y + dy, p.z);
}

bool CVUIAnnotateLine2D::DraggedDiffers() const
{
    // An exact comparison works because CopyToDragged copies the values without arithmetic; any
    // move shows up as a difference.
    for (int i = 0; i < 2; ++i)
        if (m_dragged[i].x != m_points[i].x || m_dragged[i].y != m_points[i].y || m_dragged[i].z != m_points[i].z)
            return true;
    return false;
}

bool CVUIAnnotateLine2D::InRect(const CRect& rect) const
{
    // Testing the two ends is enough, since a straight line between two points of a rectangle
    // stays inside it.
    for (const CVPoint3D<double>& p : m_points)
        if (!rect.PtInRect(CPoint(static_cast<int>(p.x), static_cast<int>(p.y))))
            return false;
    return true;
}

void CVUIAnnotateLine2D::ClearGeometry()
{
    m_points[0] = m_points[1] = m_dragged[0] = m_dragged[1] = CVPoint3D<double>(0, 0, 0);
}

int CVUIAnnotateLine2D::Draw(CDC* dc)
{
    CVUIAnnotateShape::Draw(dc);
    // The base's result is dropped, so callers get 0 whether or not something was painted.
    return 0;
}

void CVUIAnnotateLine2D::Paint(CDC* dc)
{
    const auto line = [&](const CVPoint3D<double>* ends, int offset) {
        dc->MoveTo(static_cast<int>(ends[0].x) + offset, static_cast<int>(ends[0].y) + offset);
        dc->LineTo(static_cast<int>(ends[1].x) + offset, static_cast<int>(ends[1].y) + offset);
    };
    const bool drawing = m_status == kDrawing;
    // The black shadow is painted first, one pixel right and down, so that the line lies on top of
    // it.
    shapepaint::WithPen(dc, drawing ? PS_DOT : m_drawingPen.style, 1, RGB(0, 0, 0), false, 0,
                        [&] { line(m_points, 1); });
    shapepaint::WithPen(dc, drawing ? PS_DOT : m_line.style, drawing ? 1 : m_line.width,
                        static_cast<COLORREF>(drawing ? m_drawingPen.colour : m_line.colour), false, 0,
                        [&] { line(m_points, 0); });
    // During a reshape the old line stays visible and the moved copy is painted over it in the
    // drawing pen.
    if (m_status == kSelected && DraggedDiffers()) {
        shapepaint::WithPen(dc, m_drawingPen.style, 1, RGB(0, 0, 0), false, 0, [&] { line(m_dragged, 1); });
        shapepaint::WithPen(dc, m_drawingPen.style, m_drawingPen.width, static_cast<COLORREF>(m_drawingPen.colour),
                            false, 0, [&] { line(m_dragged, 0); });
    }
}

void CVUIAnnotateLine2D::PaintHandles(CDC* dc)
{
    m_manager->DrawModifyPoint(dc, m_points[0]);
    m_manager->DrawModifyPoint(dc, m_points[1]);
}

ANNOTATE_BASIC* CVUIAnnotateLine2D::MakeShape()
{
    auto* record = new ANNOTATE_ANNOTATION_LINE();
    // Records hold data coordinates and the object window ones; ToData here and ToWindow in
    // ReadShape have to stay a pair.
    record->p[0] = ToData(m_points[0].x, m_points[0].y);
    record->p[1] = ToData(m_points[1].x, m_points[1].y);
    record->status = m_status;
    return record;
}

bool CVUIAnnotateLine2D::ReadShape(const ANNOTATE_BASIC& basic)
{
    const auto* record = dynamic_cast<const ANNOTATE_ANNOTATION_LINE*>(&basic);
    if (record == nullptr)
        return false;
    for (int i = 0; i < 2; ++i) {
        m_points[i] = ToWindow(record->p[i]);
        // The depth is dropped because the line lives in the window plane, as do the points that
        // drawing and reshaping set with z 0.
        m_points[i].z = 0;
    }
    return true;
}

// Views other than the flat ones keep their lines under their own cell.
int CVUIAnnotateLine2D::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr)
        return 0;
    CString unit;
    view->GetFUName(unit);
    // Only these units pass the flag on; for the rest it becomes 0. A root that is no CVView
    // stores nothing.
    const bool flat = unit == L"2D" || unit == L"Mammo" || unit == L"FMX";
    return CVUIAnnotateShape::SetParamAnnotate(flat ? flag : 0);
}
