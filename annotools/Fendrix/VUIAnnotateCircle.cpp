#include "Fendrix/VUIAnnotateCircle.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"

#include <cmath>

CVUIAnnotateCircle::CVUIAnnotateCircle(CVUIAnnotateManager* manager, int id, int type, int graphicKind)
    : CVUIAnnotateShape(manager, id, type, graphicKind)
{
}

CVUIAnnotateCircle::CVUIAnnotateCircle(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateShape(manager, id, annotatekind::kGraphic, 4)
{
    m_line.colour = 0xFFFFFF;
    m_fill.applicable = 1;
    m_fill.noFill = 1;
    ReadOptions(corbant::kOptionAnnotationLine2D, corbant::kOptionAnnotationFill);
}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotateCircle::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateCircle>(m_manager, id);
}

int CVUIAnnotateCircle::ShapeHit(const POINT& p)
{
    const int h = static_cast<int>(10 * m_ratio);
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double r = m_radius;
    const double handles[4][2] = {{cx, cy - r}, {cx - r, cy}, {cx, cy + r}, {cx + r, cy}};
    for (int i = 0; i < 4; ++i)
        if (std::hypot(p.x - handles[i][0], p.y - handles[i][1]) < h)
            return kHandle0 + i;
    const double d = std::hypot(p.x - cx, p.y - cy);
    return std::abs(static_cast<int>(r - d)) < h ? kOutline : kNone;
}

void CVUIAnnotateCircle::BeginDrawing(const POINT& point)
{
    m_press = point;
    m_centre = CVPoint3D<double>(point.x, point.y, 0);
    m_radius = 0.0;
}

void CVUIAnnotateCircle::DrawingStep(const POINT& point)
{
    m_centre = CVPoint3D<double>((point.x + m_press.x) / 2, (point.y + m_press.y) / 2, 0);
    m_radius = std::hypot(m_press.x - m_centre.x, m_press.y - m_centre.y);
}

bool CVUIAnnotateCircle::FinishDrawing(const POINT& point)
{
    DrawingStep(point);
    return m_radius >= 1.0;
}

// The handle opposite the dragged one stays where it is.
bool CVUIAnnotateCircle::Reshape(const POINT& p)
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double r = m_radius;
    double radius = 0.0;
    switch (m_hitPart) {
    case kHandle0:
        radius = (r + cy - p.y) / 2;
        m_dragCentre.y = p.y + radius;
        break;
    case kHandle0 + 1:
        radius = (cx - p.x + r) / 2;
        m_dragCentre.x = p.x + radius;
        break;
    case kHandle0 + 2:
        radius = (r + p.y - cy) / 2;
        m_dragCentre.y = p.y - radius;
        break;
    case kHandle3:
        radius = (r + p.x - cx) / 2;
        m_dragCentre.x = p.x - radius;
        break;
    case kOutline:
        MoveDragged(p.x - m_lastX, p.y - m_lastY);
        m_lastX = p.x;
        m_lastY = p.y;
        return true;
    default:
        return false;
    }
    m_dragRadius = radius;
    return true;
}

void CVUIAnnotateCircle::CommitReshape()
{
    m_centre = m_dragCentre;
    m_radius = std::fabs(m_dragRadius);
}

void CVUIAnnotateCircle::CopyToDragged()
{
    m_dragCentre = m_centre;
    m_dragRadius = m_radius;
}

void CVUIAnnotateCircle::MoveDragged(double dx, double dy)
{
    m_dragCentre = CVPoint3D<double>(m_dragCentre.x + dx, m_dragCentre.y + dy, m_dragCentre.z);
}

bool CVUIAnnotateCircle::DraggedDiffers() const
{
    return m_dragCentre.x != m_centre.x || m_dragCentre.y != m_centre.y || m_dragRadius != m_radius;
}

bool CVUIAnnotateCircle::InRect(const CRect& rect) const
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double r = m_radius;
    const double points[4][2] = {{cx - r, cy}, {cx + r, cy}, {cx, cy - r}, {cx, cy + r}};
    for (const auto& point : points)
        if (!rect.PtInRect(CPoint(static_cast<int>(point[0]), static_cast<int>(point[1]))))
            return false;
    return true;
}

void CVUIAnnotateCircle::ClearGeometry()
{
    m_centre = m_dragCentre = CVPoint3D<double>(0, 0, 0);
    m_radius = m_dragRadius = 0.0;
    m_press = POINT{0, 0};
}

void CVUIAnnotateCircle::Paint(CDC* dc)
{
    const auto box = [](const CVPoint3D<double>& c, double r, int out[4]) {
        out[0] = static_cast<int>(c.x - r);
        out[1] = static_cast<int>(c.y - r);
        out[2] = static_cast<int>(c.x + r);
        out[3] = static_cast<int>(c.y + r);
    };
    int b[4];
    box(m_centre, m_radius, b);
    shapepaint::Ellipse(dc, b[0], b[1], b[2], b[3], PenStyle(), PenWidth(), 1, PenColour(), m_fill.noFill == 0,
                        static_cast<COLORREF>(m_fill.colour));
    if (m_status == kSelected && DraggedDiffers()) {
        box(m_dragCentre, std::fabs(m_dragRadius), b);
        shapepaint::Ellipse(dc, b[0], b[1], b[2], b[3], m_drawingPen.style, m_drawingPen.width, 1,
                            static_cast<COLORREF>(m_drawingPen.colour), false, 0);
    }
}

void CVUIAnnotateCircle::PaintHandles(CDC* dc)
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double r = m_radius;
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(cx, cy - r, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(cx - r, cy, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(cx, cy + r, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(cx + r, cy, 0));
}

ANNOTATE_BASIC* CVUIAnnotateCircle::MakeShape()
{
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_CIRCLE();
    shape->p[0] = ToData(m_centre.x, m_centre.y);
    shape->p[1] = ToData(m_centre.x + m_radius, m_centre.y);
    return shape;
}

bool CVUIAnnotateCircle::ReadShape(const ANNOTATE_BASIC& record)
{
    const auto* shape = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(&record);
    if (shape == nullptr)
        return false;
    m_centre = ToWindow(shape->p[0]);
    m_centre.z = 0;
    const CVPoint3D<double> rim = ToWindow(shape->p[1]);
    m_radius = std::hypot(rim.x - m_centre.x, rim.y - m_centre.y);
    return true;
}
