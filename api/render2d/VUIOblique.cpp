/*
 * Lets the user draw, move and turn a line across a view, and paints it with a ring at its centre
 * and dotted edges for a slab. Select begins a line, dragging stretches it and the release places
 * it; from then on the centre and the angle alone define it. The start and end points then serve
 * only to tell whether there is a line. Moves without the left button refresh m_hitPart, which
 * decides whether the next drag shifts the centre or turns the line.
 */
#include "api/render2d/VUIOblique.h"

#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace vuioblique {

constexpr unsigned int kLeft = 1;
constexpr unsigned int kRight = 2;
constexpr double kPi = 3.14159265358979323846;
constexpr int kCentreRadius = 15;
constexpr double kLineReach = 3.0;

// The direction of a line at the angle on the screen (y downwards): slope tan(180 - angle).
void Direction(double degrees, double& dx, double& dy)
{
    // At 45 degrees this gives about (-0.71, 0.71), a line that rises to the right because y grows
    // downwards.
    const double a = (180.0 - degrees) * kPi / 180.0;
    dx = std::cos(a);
    dy = std::sin(a);
}

} // namespace vuioblique

CVUIOblique::CVUIOblique(CVView* view)
    : CVUIPointerTool(view, 0), m_lineColour(RGB(0, 255, 0)), m_highlightColour(RGB(255, 80, 255))
{
}

// Gives whole degrees, from 90 up to 270. From (100, 100) to (150, 50) the arctangent is -45 and
// the result 225, which is the same line as 45. Equal x values give 90, which avoids a division by
// zero and also covers a point on the centre.
int CVUIOblique::AngleTo(CPoint centre, POINT point)
{
    if (centre.x == point.x)
        return 90;
    return static_cast<int>(180.0 - std::atan(static_cast<double>(point.y - centre.y) / (point.x - centre.x)) * 180.0 /
                                        vuioblique::kPi);
}

void CVUIOblique::LineAcross(CPoint centre, double degrees, CSize view, POINT ends[2])
{
    // Brings the angle into the range from 0 up to 180: 225 gives -45 and then 135.
    double r = std::fmod(180.0 - degrees, 180.0);
    if (r < 0.0)
        r += 180.0;
    // Choosing the axis by steepness keeps the tangent between -1 and 1; a single formula would
    // run off towards infinity near the vertical.
    if (r > 45.0 && r < 135.0) {
        // Steep: x as a function of y over the view's height.
        const double t = std::tan((90.0 - r) * vuioblique::kPi / 180.0);
        ends[0] = POINT{static_cast<LONG>(centre.x + t * (0 - centre.y)), 0};
        ends[1] = POINT{static_cast<LONG>(centre.x + t * (view.cy - centre.y)), static_cast<LONG>(view.cy)};
        return;
    }
    // For r = 135 and the centre of a 200 by 200 view the ends are about (0, 200) and (200, 0). An
    // end may lie above or below the view when the centre is off the middle.
    const double t = std::tan(r * vuioblique::kPi / 180.0);
    ends[0] = POINT{0, static_cast<LONG>(centre.y + t * (0 - centre.x))};
    ends[1] = POINT{static_cast<LONG>(view.cx), static_cast<LONG>(centre.y + t * (view.cx - centre.x))};
}

CSize CVUIOblique::ViewSize() const
{
    const CRect rect = m_pView != nullptr ? m_pView->GetPosition() : CRect();
    return CSize(rect.Width(), rect.Height());
}

// The cross product with a unit vector is the distance at right angles. The line counts as
// endless, so it can be hit along its whole length across the view.
double CVUIOblique::DistanceToLine(POINT point) const
{
    double dx = 0.0, dy = 0.0;
    vuioblique::Direction(m_angle, dx, dy);
    return std::fabs((point.x - m_centre.x) * dy - (point.y - m_centre.y) * dx);
}

int CVUIOblique::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

int CVUIOblique::Reset()
{
    m_hitPart = kHitNone;
    m_dragging = 0;
    m_lastPoint = CPoint(0, 0);
    // Until Select starts a new line, hit tests and drags do nothing.
    m_valid = 0;
    m_lineMode = kModePlaced;
    return 2;
}

int CVUIOblique::HitTest(POINT* point)
{
    if (point == nullptr || m_enabled == 0 || m_valid == 0 || (m_start.x == m_end.x && m_start.y == m_end.y))
        return 0;
    // Tested before the line, which runs through the ring: within 15 pixels a drag moves the
    // centre rather than turning the line.
    if (std::hypot(point->x - m_centre.x, point->y - m_centre.y) <= vuioblique::kCentreRadius)
        return kHitCentre;
    return DistanceToLine(*point) < vuioblique::kLineReach ? kHitLine : kHitNone;
}

// Returns 2 when a part is already hit, which leaves the line as it is for the drag, and 4 when a
// new line begins.
int CVUIOblique::Select(POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (m_hitPart != kHitNone)
        return 2;
    if (m_lineMode != kModePlaced)
        return 0;
    m_lineMode = kModeDrawing;
    m_start = m_end = m_centre = CPoint(point->x, point->y);
    m_valid = 1;
    // StartDragging refuses a line with no part hit, so the new line is marked as hit at once.
    m_hitPart = kHitLine;
    return 4;
}

int CVUIOblique::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || m_hitPart == kHitNone || (flags & vuioblique::kLeft) == 0 ||
        m_valid == 0)
        return 0;
    m_dragging = 1;
    m_lastPoint = *point;
    return 2;
}

int CVUIOblique::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || (flags & vuioblique::kRight) != 0 || m_valid == 0)
        return 0;
    // Without the left button this is only a hover, which prepares m_hitPart for the next press.
    if ((flags & vuioblique::kLeft) == 0) {
        m_hitPart = HitTest(point);
        return m_hitPart != kHitNone ? 2 : 0;
    }
    if (m_hitPart == kHitNone)
        return 0;
    if (m_lineMode == kModeDrawing) {
        m_end = *point;
        // The midpoint comes first, because the angle is taken from it to the pointer.
        m_centre = CPoint((m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2);
        m_angle = AngleTo(m_centre, *point);
        return 2;
    }
    if (m_hitPart == kHitCentre) {
        m_centre = *point;
        return 8;
    }
    // The centre stays put and the line turns to pass through the pointer. The result 7 tells a
    // turn from the 8 of a shift.
    m_angle = AngleTo(m_centre, *point);
    return 7;
}

int CVUIOblique::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || (flags & vuioblique::kLeft) == 0 || m_valid == 0)
        return 0;
    m_dragging = 0;
    if (m_lineMode != kModeDrawing)
        return 2;
    m_end = *point;
    m_lineMode = kModePlaced;
    m_hitPart = kHitNone;
    // A click without a drag gives 0: start and end coincide, so the line is neither hit nor
    // drawn.
    return m_end.x != m_start.x || m_end.y != m_start.y ? 5 : 0;
}

void CVUIOblique::DrawPlaced(CDC* dc)
{
    POINT ends[2];
    LineAcross(m_centre, m_angle, ViewSize(), ends);
    if (m_slabPixels > 1.0) {
        // The thickness across the line, as a whole-pixel shift along the axis the line is
        // drawn over, halved once it is whole: both sides lie equally far from the line.
        double r = std::fmod(180.0 - m_angle, 180.0);
        if (r < 0.0)
            r += 180.0;
        const bool steep = r > 45.0 && r < 135.0;
        const double across = steep ? std::cos((90.0 - r) * vuioblique::kPi / 180.0)
                                    : std::fabs(std::cos(r * vuioblique::kPi / 180.0));
        // The divisor is at least about 0.71. For 20 pixels at 45 degrees, 20 / 0.71 gives 28 and
        // half of it is 14; a vertical shift of 14 lies about 10 pixels from the line.
        const int half = static_cast<int>(m_slabPixels / across) / 2;
        CPen dotted(PS_DOT, 1, m_lineColour);
        const CSelectedObject penScope(dc->GetSafeHdc(), dotted.GetSafeHandle());
        for (const int side : {1, -1}) {
            const CSize shift(steep ? side * half : 0, steep ? 0 : side * half);
            dc->MoveTo(ends[0].x + shift.cx, ends[0].y + shift.cy);
            dc->LineTo(ends[1].x + shift.cx, ends[1].y + shift.cy);
        }
    }
    CPen ring(PS_SOLID, 1, m_hitPart != kHitNone ? m_highlightColour : m_lineColour);
    CPen line(PS_SOLID, m_penWidth, m_lineColour);
    // Both pens are declared before this scope object and are therefore destroyed after it.
    const CSelectedObject penScope(dc->GetSafeHdc(), ring.GetSafeHandle());
    {
        // The empty brush keeps the image visible inside the ring.
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        const int r = vuioblique::kCentreRadius;
        // Ellipse leaves out the right and bottom edge of its rectangle, so the extra 1 keeps the
        // ring centred.
        dc->Ellipse(m_centre.x - r, m_centre.y - r, m_centre.x + r + 1, m_centre.y + r + 1);
    }
    dc->SelectObject(&line);
    dc->MoveTo(ends[0]);
    dc->LineTo(ends[1]);
}

int CVUIOblique::Draw(CDC* dc)
{
    if (dc == nullptr || (m_start.x == m_end.x && m_start.y == m_end.y))
        return 0;
    // Keeps the gaps of the dotted pen from being filled with the background colour.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // While drawing, only the stretch between the two points is shown; once placed, the line runs
    // across the whole view.
    if (m_lineMode == kModeDrawing) {
        CPen pen(PS_SOLID, m_penWidth, m_lineColour);
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
    } else {
        DrawPlaced(dc);
    }
    dc->SetBkMode(oldMode);
    return 2;
}
