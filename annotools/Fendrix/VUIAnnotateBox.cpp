#include "Fendrix/VUIAnnotateBox.h"
#include "api/config/OptionIds.h"

#include <algorithm>

CVUIAnnotateBox::CVUIAnnotateBox(CVUIAnnotateManager* manager, int id, int graphicKind)
    : CVUIAnnotateShape(manager, id, annotatekind::kGraphic, graphicKind)
{
    m_line.colour = 0xFFFFFF;
    m_fill.applicable = 1;
    m_fill.noFill = 1;
    ReadOptions(corbant::kOptionAnnotationLine2D, corbant::kOptionAnnotationFill);
}

CRect CVUIAnnotateBox::Normalized(POINT a, POINT b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void CVUIAnnotateBox::BeginDrawing(const POINT& point)
{
    m_first = m_second = point;
}

void CVUIAnnotateBox::DrawingStep(const POINT& point)
{
    m_second = point;
}

// A zero width or height alone is kept; a click without a drag is not.
bool CVUIAnnotateBox::FinishDrawing(const POINT& point)
{
    m_second = point;
    return m_first.x != m_second.x || m_first.y != m_second.y;
}

void CVUIAnnotateBox::CommitReshape()
{
    const CRect box = Normalized(m_dragFirst, m_dragSecond);
    m_first = m_dragFirst = POINT{box.left, box.top};
    m_second = m_dragSecond = POINT{box.right, box.bottom};
}

void CVUIAnnotateBox::CopyToDragged()
{
    m_dragFirst = m_first;
    m_dragSecond = m_second;
}

void CVUIAnnotateBox::MoveDragged(double dx, double dy)
{
    m_dragFirst.x += static_cast<int>(dx);
    m_dragFirst.y += static_cast<int>(dy);
    m_dragSecond.x += static_cast<int>(dx);
    m_dragSecond.y += static_cast<int>(dy);
}

bool CVUIAnnotateBox::MoveByOutline(const POINT& p)
{
    if (m_hitPart != kOutline)
        return false;
    MoveDragged(p.x - m_lastX, p.y - m_lastY);
    m_lastX = p.x;
    m_lastY = p.y;
    return true;
}

bool CVUIAnnotateBox::DraggedDiffers() const
{
    return m_dragFirst.x != m_first.x || m_dragFirst.y != m_first.y || m_dragSecond.x != m_second.x ||
           m_dragSecond.y != m_second.y;
}

bool CVUIAnnotateBox::InRect(const CRect& rect) const
{
    return rect.PtInRect(CPoint(m_first.x, m_first.y)) && rect.PtInRect(CPoint(m_second.x, m_second.y));
}

void CVUIAnnotateBox::ClearGeometry()
{
    m_first = m_second = m_dragFirst = m_dragSecond = POINT{0, 0};
}

void CVUIAnnotateBox::WriteCorners(AnnotatePoint* points) const
{
    points[0] = ToData(m_first.x, m_first.y);
    points[1] = ToData(m_second.x, m_second.y);
}

void CVUIAnnotateBox::ReadCorners(const AnnotatePoint* points)
{
    const CVPoint3D<double> a = ToWindow(points[0]);
    const CVPoint3D<double> b = ToWindow(points[1]);
    m_first = POINT{static_cast<int>(a.x), static_cast<int>(a.y)};
    m_second = POINT{static_cast<int>(b.x), static_cast<int>(b.y)};
}
