/*
 * Draws, reshapes, paints and stores a mark of concentric rings whose lasting geometry is one
 * centre and one radius in window pixels. BeginDrawing, DrawingStep and FinishDrawing fix the two
 * while the mark is being drawn; afterwards Reshape changes them according to the part in
 * m_hitPart. MakeShape and ReadShape carry them to the record and back as two data points, so the
 * radius is worked out again from those points at each reading.
 */
#include "Fendrix/VUIAnnotateMultipleCircle.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"

#include <cmath>

CVUIAnnotateMultipleCircle::CVUIAnnotateMultipleCircle(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateCircle(manager, id, annotatekind::kMultipleCircle, 0)
{
    ReadOptions(corbant::kOptionAnnotationLine2D, 0);
}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotateMultipleCircle::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateMultipleCircle>(m_manager, id);
}

// Handles are tried before the disc, in the order top, left, bottom, right, so on a small mark
// where their reaches overlap the first one wins. With a ratio of 1.5 the reach h is 15 pixels,
// itself excluded. The whole inside counts as kOutline, not just the rings.
int CVUIAnnotateMultipleCircle::ShapeHit(const POINT& p)
{
    const int h = static_cast<int>(10 * m_ratio);
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double r = m_radius;
    const double handles[4][2] = {{cx, cy - r}, {cx - r, cy}, {cx, cy + r}, {cx + r, cy}};
    for (int i = 0; i < 4; ++i)
        if (std::hypot(p.x - handles[i][0], p.y - handles[i][1]) < h)
            return kHandle0 + i;
    return std::hypot(p.x - cx, p.y - cy) < r ? kOutline : kNone;
}

void CVUIAnnotateMultipleCircle::BeginDrawing(const POINT& point)
{
    m_press = point;
    m_centre = m_radiusEnd = CVPoint3D<double>(point.x, point.y, 0);
    m_radius = 0.0;
}

void CVUIAnnotateMultipleCircle::DrawingStep(const POINT& point)
{
    m_radiusEnd = CVPoint3D<double>(point.x, point.y, 0);
    m_centre = CVPoint3D<double>(m_press.x, m_press.y, 0);
    m_radius = std::hypot(point.x - m_press.x, point.y - m_press.y);
}

bool CVUIAnnotateMultipleCircle::FinishDrawing(const POINT& point)
{
    // A release less than 2 pixels away on both axes counts as a click and leaves no mark: (1, 1)
    // is refused, (2, 0) gives radius 2.
    if (std::abs(point.x - m_press.x) < 2 && std::abs(point.y - m_press.y) < 2)
        return false;
    DrawingStep(point);
    return m_radius >= 1.0;
}

// The handle's distance from the centre becomes the radius at once, whatever the event rate.
bool CVUIAnnotateMultipleCircle::Reshape(const POINT& p)
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    double f = 0.0;
    // Only the handle's own axis counts: with the centre at y 100, the top handle dragged to y 60
    // gives 40, whatever its x.
    switch (m_hitPart) {
    case kHandle0:
        f = cy - p.y;
        break;
    case kHandle0 + 1:
        f = cx - p.x;
        break;
    case kHandle0 + 2:
        f = p.y - cy;
        break;
    case kHandle3:
        f = p.x - cx;
        break;
    case kOutline:
        MoveDragged(p.x - m_lastX, p.y - m_lastY);
        m_lastX = p.x;
        m_lastY = p.y;
        return true;
    default:
        return false;
    }
    // Past the centre f turns negative, hence fabs: the ring grows again on the far side.
    m_radius = m_dragRadius = std::fabs(f);
    return true;
}

int CVUIAnnotateMultipleCircle::Draw(CDC* dc)
{
    // Calls the shape's Draw directly, passing over the circle class between them, and returns 0
    // whatever that call gives.
    CVUIAnnotateShape::Draw(dc);
    return 0;
}

void CVUIAnnotateMultipleCircle::PaintRings(CDC* dc, const CVPoint3D<double>& c, double r, int style, int width,
                                            COLORREF colour)
{
    for (int k = 0; k < 4; ++k) {
        // For r = 40 the rings get 40, 30, 20 and 10.
        const double rho = r - k * (0.25 * r);
        shapepaint::Ellipse(dc, static_cast<int>(c.x - rho), static_cast<int>(c.y - rho), static_cast<int>(c.x + rho),
                            static_cast<int>(c.y + rho), style, width, 1, colour, false, 0);
    }
}

void CVUIAnnotateMultipleCircle::Paint(CDC* dc)
{
    // While drawing, a line joins the centre to the pointer; its black copy, one pixel down and
    // right, goes first so that the coloured one lies on top.
    if (m_status == kDrawing) {
        const auto line = [&](int offset) {
            dc->MoveTo(static_cast<int>(m_centre.x) + offset, static_cast<int>(m_centre.y) + offset);
            dc->LineTo(static_cast<int>(m_radiusEnd.x) + offset, static_cast<int>(m_radiusEnd.y) + offset);
        };
        shapepaint::WithPen(dc, m_drawingPen.style, 1, RGB(0, 0, 0), false, 0, [&] { line(1); });
        shapepaint::WithPen(dc, m_line.style, m_line.width, static_cast<COLORREF>(m_line.colour), false, 0,
                            [&] { line(0); });
    }
    PaintRings(dc, m_centre, m_radius, PenStyle(), PenWidth(), PenColour());
    if (m_status == kSelected && DraggedDiffers())
        PaintRings(dc, m_dragCentre, std::fabs(m_dragRadius), m_drawingPen.style, m_drawingPen.width,
                   static_cast<COLORREF>(m_drawingPen.colour));
}

ANNOTATE_BASIC* CVUIAnnotateMultipleCircle::MakeShape()
{
    auto* record = new ANNOTATE_MULTIPLE_CIRCLE();
    // The second point is the rim to the right of the centre. The caller receives a new object.
    record->p[0] = ToData(m_centre.x, m_centre.y);
    record->p[1] = ToData(m_centre.x + m_radius, m_centre.y);
    return record;
}

bool CVUIAnnotateMultipleCircle::ReadShape(const ANNOTATE_BASIC& basic)
{
    const auto* record = dynamic_cast<const ANNOTATE_MULTIPLE_CIRCLE*>(&basic);
    if (record == nullptr)
        return false;
    m_centre = ToWindow(record->p[0]);
    m_centre.z = 0;
    const CVPoint3D<double> rim = ToWindow(record->p[1]);
    // The full distance is taken, not just the x difference, so the radius holds even where the
    // mapping turns or flips the rim point.
    m_radius = std::hypot(rim.x - m_centre.x, rim.y - m_centre.y);
    return true;
}
