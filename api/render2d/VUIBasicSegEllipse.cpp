/*
 * Turns the rectangle tool into an ellipse by replacing the hit test, the way a hit changes the
 * box, the shape drawn and the handle places. States, dragging, saving and restoring stay with
 * CVUIBasicSegRect, which starts an edit for hit codes 4 to 8. The codes differ from the base's (4
 * moves a rectangle but shifts one side here), so HitTest and ApplyHit must be changed together.
 */
#include "api/render2d/VUIBasicSegEllipse.h"

#include "api/segmentation/VSegmentInfo.h"
#include "ui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kEllipseNear = 5;
constexpr int kEllipseMidSlack = 4;
constexpr double kEllipseRing = 2.0;

bool EllipseNear(long a, long b) { return std::labs(a - b) < kEllipseNear; }

// Inside the ellipse inscribed in the box (left, top, right, bottom), edges included.
bool InsideEllipse(double x, double y, double left, double top, double right, double bottom)
{
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // A box without width or height holds no point, which also avoids a division by zero. When the
    // ellipse is four pixels or less across, the inner test in HitTest fails this way and its
    // whole area can be grabbed.
    if (rx <= 0.0 || ry <= 0.0)
        return false;
    const double dx = (x - (left + right) / 2.0) / rx, dy = (y - (top + bottom) / 2.0) / ry;
    return dx * dx + dy * dy <= 1.0;
}
} // namespace

CVUIBasicSegEllipse::CVUIBasicSegEllipse(CVUIBasicSegmentManager* component) : CVUIBasicSegRect(component)
{
    SetDrawType(SEG_TOOL_ELLIPSE);
}

int CVUIBasicSegEllipse::HitTest(POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    if (m_state == kDrawing)
        return 3;
    POINT a, b;
    ViewCorners(a, b);
    const POINT p = *point;
    const long midY = (a.y + b.y) / 2, midX = (a.x + b.x) / 2;
    // The side handles are tested before the ring, because the ring runs through them.
    if (EllipseNear(p.x, a.x) && std::labs(p.y - midY) <= kEllipseMidSlack)
        return 4;
    if (EllipseNear(p.x, b.x) && std::labs(p.y - midY) <= kEllipseMidSlack)
        return 5;
    if (EllipseNear(p.y, a.y) && std::labs(p.x - midX) <= kEllipseMidSlack)
        return 6;
    if (EllipseNear(p.y, b.y) && std::labs(p.x - midX) <= kEllipseMidSlack)
        return 7;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // The ring reaches two pixels to either side of the outline. In a box from (0, 0) to (100,
    // 100), the point (85, 85) is about 49.5 from the centre, between 48 and 52, and gives 8; (80,
    // 80) is about 42.4 away and gives 0.
    const bool outer = InsideEllipse(p.x, p.y, left - kEllipseRing, top - kEllipseRing, right + kEllipseRing,
                                     bottom + kEllipseRing);
    const bool inner = InsideEllipse(p.x, p.y, left + kEllipseRing, top + kEllipseRing, right - kEllipseRing,
                                     bottom - kEllipseRing);
    return outer && !inner ? 8 : 0;
}

bool CVUIBasicSegEllipse::ApplyHit(const CVPoint3D<double>& p)
{
    switch (m_hit) {
    // A side may be dragged past the opposite one; Normalise puts the corners back in order on
    // release.
    case 4: m_live1.x = p.x; return true;
    case 5: m_live2.x = p.x; return true;
    case 6: m_live1.y = p.y; return true;
    case 7: m_live2.y = p.y; return true;
    case 8: {
        // The shift is counted from the previous mouse position, so m_lastMouse may be updated
        // only after this call.
        const POINT last{m_lastMouse[0], m_lastMouse[1]};
        const CVPoint3D<double> previous = ToRaw(&last);
        const double dx = p.x - previous.x, dy = p.y - previous.y;
        m_live1 = CVPoint3D<double>(m_live1.x + dx, m_live1.y + dy, 0);
        m_live2 = CVPoint3D<double>(m_live2.x + dx, m_live2.y + dy, 0);
        return true;
    }
    default: return false;
    }
}

void CVUIBasicSegEllipse::DrawShape(CDC* dc, const POINT& a, const POINT& b) { dc->Ellipse(a.x, a.y, b.x, b.y); }

void CVUIBasicSegEllipse::HandleCentres(const POINT& a, const POINT& b, POINT out[4]) const
{
    const LONG midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
    // The order matches hit codes 4 to 7: the two x sides, then the two y sides.
    out[0] = POINT{a.x, midY};
    out[1] = POINT{b.x, midY};
    out[2] = POINT{midX, a.y};
    out[3] = POINT{midX, b.y};
}
