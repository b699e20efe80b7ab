/*
 * Draws, picks and reshapes an ellipse that is kept as the two corners of its unturned box plus an
 * angle in radians. Outline points, handles and knob are computed from those values each time and
 * turned about the same pivot, which keeps painting and hit testing aligned. ShapeHit names the
 * part under the mouse; Reshape then writes new corners into the dragged copy, or the angle
 * directly into m_rotation. The record holds the same corners and angle.
 */
#include "Fendrix/VUIAnnotateEllipse.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"

#include <cmath>
#include <vector>

namespace vuiannotateellipse {

// Counts how many edges a ray to the right of the point crosses; an odd number means inside. For
// the square (0, 0) to (10, 10) and the point (5, 5) only the right edge counts. Horizontal edges
// fail the first test, so yj - yi is never zero in the division.
bool InPolygon(const POINT* points, int count, double x, double y)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

} // namespace vuiannotateellipse

CVUIAnnotateEllipse::CVUIAnnotateEllipse(CVUIAnnotateManager* manager, int id) : CVUIAnnotateBox(manager, id, 5) {}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotateEllipse::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateEllipse>(m_manager, id);
}

// With y growing downwards, a positive angle turns clockwise on the screen: (10, 0) about (0, 0)
// by a quarter turn becomes (0, 10), which lies below.
CVPoint3D<double> CVUIAnnotateEllipse::Turn(double x, double y, double cx, double cy, double rotation)
{
    const double dx = x - cx;
    const double dy = y - cy;
    return CVPoint3D<double>(cx + dx * std::cos(rotation) - dy * std::sin(rotation),
                             cy + dx * std::sin(rotation) + dy * std::cos(rotation), 0);
}

// Fills 13 points: four cubic pieces sharing their ends, from the left through top, right and
// bottom back to the left. The array must have room for all of them. For the box (0, 0) to (100,
// 60) the first piece is (0, 30), (0, 15), (25, 0), (50, 0) before turning.
void CVUIAnnotateEllipse::BezierPoints(const CRect& b, double rotation, POINT* points)
{
    const int cx = (b.left + b.right) / 2;
    const int cy = (b.top + b.bottom) / 2;
    const int qx1 = (b.left + cx) / 2, qx3 = (b.right + cx) / 2, qy1 = (b.top + cy) / 2, qy3 = (b.bottom + cy) / 2;
    const POINT raw[13] = {{b.left, cy},   {b.left, qy1},   {qx1, b.top},    {cx, b.top},    {qx3, b.top},
                           {b.right, qy1}, {b.right, cy},   {b.right, qy3},  {qx3, b.bottom}, {cx, b.bottom},
                           {qx1, b.bottom}, {b.left, qy3},  {b.left, cy}};
    const double ox = std::abs(b.left + b.right) / 2;
    const double oy = std::abs(b.top + b.bottom) / 2;
    for (int i = 0; i < 13; ++i) {
        const CVPoint3D<double> t = Turn(raw[i].x, raw[i].y, ox, oy, rotation);
        points[i] = POINT{static_cast<int>(t.x), static_cast<int>(t.y)};
    }
}

// The order is top, left, bottom, right. ShapeHit adds the index to kHandle0 and ReshapeTurned
// finds the opposite handle two places on, so both depend on it.
void CVUIAnnotateEllipse::Handles(CVPoint3D<double>* out) const
{
    const CRect b = Normalized(m_first, m_second);
    const double cx = (b.left + b.right) / 2;
    const double cy = (b.top + b.bottom) / 2;
    const double ox = std::abs(b.left + b.right) / 2;
    const double oy = std::abs(b.top + b.bottom) / 2;
    out[0] = Turn(cx, b.top, ox, oy, m_rotation);
    out[1] = Turn(b.left, cy, ox, oy, m_rotation);
    out[2] = Turn(cx, b.bottom, ox, oy, m_rotation);
    out[3] = Turn(b.right, cy, ox, oy, m_rotation);
}

// The position is set in the unturned frame and then turned, so the knob swings round with the
// ellipse.
CVPoint3D<double> CVUIAnnotateEllipse::Knob() const
{
    const CRect b = Normalized(m_first, m_second);
    return Turn((m_first.x + m_second.x) / 2, m_first.y - 20, std::abs(b.left + b.right) / 2,
                std::abs(b.top + b.bottom) / 2, m_rotation);
}

// Handles and knob are tested before the outline, because the handles lie on it and could
// otherwise never be picked.
int CVUIAnnotateEllipse::ShapeHit(const POINT& p)
{
    const int h = static_cast<int>(10 * m_ratio);
    CVPoint3D<double> handles[4];
    Handles(handles);
    for (int i = 0; i < 4; ++i)
        if (std::hypot(p.x - handles[i].x, p.y - handles[i].y) < h)
            return kHandle0 + i;
    const CVPoint3D<double> knob = Knob();
    if (std::hypot(p.x - knob.x, p.y - knob.y) < h)
        return kKnob;
    // The outline is hit in a band between two polygons. At ratio 1, h is 10 and k is 5, so the
    // outer box grows by 5 on each side and the inner one shrinks by 15.
    const int k = h / 2;
    const CRect b = Normalized(m_first, m_second);
    POINT outer[13];
    POINT inner[13];
    BezierPoints(CRect(b.left - k, b.top - k, b.right + k, b.bottom + k), m_rotation, outer);
    BezierPoints(CRect(b.left + 3 * k, b.top + 3 * k, b.right - 3 * k, b.bottom - 3 * k), m_rotation, inner);
    // The inner polygon counts only when the box is larger than 6 * k both ways, here 30; a
    // smaller box would turn inside out when shrunk. A small ellipse can therefore be picked
    // anywhere inside.
    const bool inInner = b.Width() > 6 * k && b.Height() > 6 * k && vuiannotateellipse::InPolygon(inner, 13, p.x, p.y);
    return vuiannotateellipse::InPolygon(outer, 13, p.x, p.y) && !inInner ? kOutline : kNone;
}

// A side handle of a turned ellipse moves along the axis through it; the opposite handle and
// the extent across the axis stay.
bool CVUIAnnotateEllipse::ReshapeTurned(const POINT& p)
{
    // Projects the mouse onto the axis and puts the new centre halfway to the opposite handle.
    // Take the box (0, 0) to (100, 60) at a quarter turn, with the right handle dragged to (60,
    // 100): the opposite handle is (50, -20), along is 120, the centre becomes (50, 40) and the
    // half width 60, while the half height stays 30.
    const CRect b = Normalized(m_first, m_second);
    const double halfWidth = b.Width() / 2;
    const double halfHeight = b.Height() / 2;
    CVPoint3D<double> handles[4];
    Handles(handles);
    const bool vertical = m_hitPart == kHandle0 || m_hitPart == kHandle0 + 2;
    const CVPoint3D<double> opposite = handles[(m_hitPart - kHandle0 + 2) % 4];
    const double ux = vertical ? -std::sin(m_rotation) : std::cos(m_rotation);
    const double uy = vertical ? std::cos(m_rotation) : std::sin(m_rotation);
    const double along = (p.x - opposite.x) * ux + (p.y - opposite.y) * uy;
    const double mx = opposite.x + along * ux / 2;
    const double my = opposite.y + along * uy / 2;
    // The absolute value keeps the size positive when the mouse passes beyond the opposite handle.
    const double half = std::fabs(along) / 2;
    const double hw = vertical ? halfWidth : half;
    const double hh = vertical ? half : halfHeight;
    // The corners are stored unturned, the first one at the upper left whichever way the ellipse
    // was drawn.
    m_dragFirst = POINT{static_cast<int>(mx - hw), static_cast<int>(my - hh)};
    m_dragSecond = POINT{static_cast<int>(mx + hw), static_cast<int>(my + hh)};
    return true;
}

bool CVUIAnnotateEllipse::Reshape(const POINT& p)
{
    if (m_hitPart == kKnob) {
        const int cx = (m_first.x + m_second.x) / 2;
        const int cy = (m_first.y + m_second.y) / 2;
        // The knob stands above the centre, where atan2 gives minus a quarter turn; adding a
        // quarter turn makes that position angle 0. A mouse straight to the right gives a quarter
        // turn.
        m_rotation = std::atan2(p.y - cy, p.x - cx) + 1.570796;
        return true;
    }
    if (m_hitPart < kHandle0 || m_hitPart > kHandle3)
        return MoveByOutline(p);
    if (m_rotation != 0.0)
        return ReshapeTurned(p);
    // The coordinate that made the handle's edge follows the mouse.
    POINT& upper = m_first.y <= m_second.y ? m_dragFirst : m_dragSecond;
    // The choice is made from the original corners, not the dragged ones, so it does not switch
    // when the mouse crosses the opposite edge. With m_first (80, 60) and m_second (20, 10), the
    // top handle moves m_dragSecond.y.
    POINT& lower = m_first.y <= m_second.y ? m_dragSecond : m_dragFirst;
    POINT& left = m_first.x <= m_second.x ? m_dragFirst : m_dragSecond;
    POINT& right = m_first.x <= m_second.x ? m_dragSecond : m_dragFirst;
    switch (m_hitPart) {
    case kHandle0:
        upper.y = p.y;
        break;
    case kHandle0 + 1:
        left.x = p.x;
        break;
    case kHandle0 + 2:
        lower.y = p.y;
        break;
    default:
        right.x = p.x;
        break;
    }
    return true;
}

// The order is shadow, fill, outline: the fill hides the part of the shadow that falls inside, and
// the outline stays on top of both.
void CVUIAnnotateEllipse::PaintOutline(CDC* dc, const CRect& box, int style, int width, int shadowWidth,
                                       COLORREF colour, bool fill)
{
    POINT points[13];
    BezierPoints(box, m_rotation, points);
    POINT shadow[13];
    for (int i = 0; i < 13; ++i)
        shadow[i] = POINT{points[i].x + 1, points[i].y + 1};
    shapepaint::WithPen(dc, style, shadowWidth, RGB(0, 0, 0), false, 0, [&] { dc->PolyBezier(shadow, 13); });
    if (fill) {
        // The inside is the flattened outline, painted under it.
        std::vector<POINT> flat;
        // Each piece gives 16 points, 64 in all. Parameter t stops short of 1 because the next
        // piece starts at that very point, and Polygon closes the last gap.
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 16; ++i) {
                const double t = i / 16.0, u = 1 - t;
                const POINT* c = points + 3 * s;
                flat.push_back(POINT{static_cast<int>(u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x +
                                                      t * t * t * c[3].x),
                                     static_cast<int>(u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y +
                                                      t * t * t * c[3].y)});
            }
        const COLORREF fillColour = static_cast<COLORREF>(m_fill.colour);
        shapepaint::WithPen(dc, PS_SOLID, 1, fillColour, true, fillColour,
                            [&] { dc->Polygon(flat.data(), static_cast<int>(flat.size())); });
    }
    shapepaint::WithPen(dc, style, width, colour, false, 0, [&] { dc->PolyBezier(points, 13); });
}

// During a reshape the dragged box is painted first, unfilled and with the drawing pen, and the
// present ellipse over it. Both use m_rotation, so turning by the knob shows at once.
void CVUIAnnotateEllipse::Paint(CDC* dc)
{
    if (m_status == kSelected && DraggedDiffers())
        PaintOutline(dc, Normalized(m_dragFirst, m_dragSecond), m_drawingPen.style,
                     static_cast<int>(m_drawingPen.width * m_ratio), static_cast<int>(m_drawingPen.width * m_ratio),
                     static_cast<COLORREF>(m_drawingPen.colour), false);
    const CRect box = Normalized(m_first, m_second);
    BezierPoints(box, m_rotation, m_bezier);
    PaintOutline(dc, box, PenStyle(), PenWidth(), PenWidth(), PenColour(), m_fill.noFill == 0);
}

void CVUIAnnotateEllipse::PaintHandles(CDC* dc)
{
    CVPoint3D<double> handles[4];
    Handles(handles);
    for (const CVPoint3D<double>& h : handles)
        m_manager->DrawModifyPoint(dc, h);
    const CVPoint3D<double> knob = Knob();
    shapepaint::WithPen(dc, PS_SOLID, 1, RGB(100, 100, 100), true, RGB(120, 240, 10), [&] {
        dc->Ellipse(static_cast<int>(knob.x) - 5, static_cast<int>(knob.y) - 5, static_cast<int>(knob.x) + 5,
                    static_cast<int>(knob.y) + 5);
    });
}

void CVUIAnnotateEllipse::ClearGeometry()
{
    // The angle has to go too, or the next ellipse drawn with this object would start out turned.
    CVUIAnnotateBox::ClearGeometry();
    m_rotation = 0.0;
}

ANNOTATE_BASIC* CVUIAnnotateEllipse::MakeShape()
{
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE();
    WriteCorners(shape->p);
    shape->rotation = m_rotation;
    return shape;
}

bool CVUIAnnotateEllipse::ReadShape(const ANNOTATE_BASIC& record)
{
    const auto* shape = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(&record);
    // The angle goes through sine and cosine into every point, so a record with NaN or infinity is
    // refused before any member is changed.
    if (shape == nullptr || !std::isfinite(shape->rotation))
        return false;
    ReadCorners(shape->p);
    m_rotation = shape->rotation;
    return true;
}
