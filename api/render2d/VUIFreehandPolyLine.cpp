/*
 * Builds a line out of single clicks and traced runs, and moves it once finished. While m_mode is
 * 1 the last point of m_line is a provisional one that follows the pointer: Select fixes it by
 * adding another behind it, and Dragging shifts it or, with the left button down, appends points.
 * A right-button release ends the drawing through FinishExcludeLastPt, a left double click through
 * FinishIncludeLastPt; both set mode 2, in which only the centre handle reacts. Unlike a pure
 * query, HitTest writes m_hit, which moving and drawing then read.
 */
#include "api/render2d/VUIFreehandPolyLine.h"

#include "api/render2d/VUIFreehand.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <vector>

namespace {

constexpr unsigned int kLeftButton = 0x1;
constexpr unsigned int kRightButton = 0x2;

} // namespace

CVUIFreehandPolyLine::CVUIFreehandPolyLine(CVView*) : CVUIVertexLine(0), m_zoom(CVUIFreehand::ResourceZoom())
{
    m_lineWidth = static_cast<int>(m_zoom * 2);
    m_visible = 0;
    m_enabled = 0;
}

// The const_cast is there only to call GetComponentID on a const object. m_lineWidth has no value
// until the assignment in the body fills it.
CVUIFreehandPolyLine::CVUIFreehandPolyLine(const CVUIFreehandPolyLine& other)
    : CVUIVertexLine(const_cast<CVUIFreehandPolyLine&>(other).GetComponentID()), m_zoom(other.m_zoom)
{
    *this = other;
}

// The component id is not assigned; only the copy constructor takes it over.
CVUIFreehandPolyLine& CVUIFreehandPolyLine::operator=(const CVUIFreehandPolyLine& other)
{
    if (this == &other)
        return *this;
    m_visible = other.m_visible;
    m_enabled = other.m_enabled;
    m_line = other.m_line;
    m_previous = other.m_previous;
    m_hit = other.m_hit;
    m_mode = other.m_mode;
    m_dragActive = other.m_dragActive;
    m_showCentre = other.m_showCentre;
    m_lineColour = other.m_lineColour;
    m_selectedColour = other.m_selectedColour;
    m_lineWidth = other.m_lineWidth;
    m_selectedVertex = other.m_selectedVertex;
    m_last = other.m_last;
    m_closed = other.m_closed;
    m_zoom = other.m_zoom;
    return *this;
}

CVUIFreehandPolyLine::~CVUIFreehandPolyLine() = default;

int CVUIFreehandPolyLine::Reset()
{
    m_line.Reset();
    m_hit = 0;
    m_dragActive = 0;
    m_mode = 2;
    m_selectedVertex = -1;
    m_enabled = 1;
    return 2;
}

int CVUIFreehandPolyLine::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIFreehandPolyLine::UnSelectAll()
{
    m_hit = 0;
    return 2;
}

int CVUIFreehandPolyLine::HitTestCenter(const POINT& point) const
{
    if (m_line.GetNumPoint() == 0)
        return 0;
    const CVPoint3D<double> c = m_line.GetPointAt((m_line.GetNumPoint() - 1) / 2);
    // Uses the same middle index and radius as the circle in Draw, but does not look at
    // m_showCentre, so a finished line can be grabbed there even when no handle is drawn.
    return std::hypot(point.x - c.x, point.y - c.y) <= static_cast<int>(15 * m_zoom) ? 2 : 0;
}

int CVUIFreehandPolyLine::HitTest(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    m_hit = m_mode == 1 ? 1 : m_mode == 2 ? HitTestCenter(*point) : 0;
    return m_hit;
}

int CVUIFreehandPolyLine::MakeNewFP(const POINT& point)
{
    // The old line is saved before Reset empties it. m_closed is cleared here because Reset leaves
    // it, and a snap from the last drawing must not carry over.
    m_previous = m_line;
    Reset();
    m_hit = 1;
    m_mode = 1;
    m_closed = 0;
    m_line.AddPoint(point.x, point.y, 0);
    return 4;
}

int CVUIFreehandPolyLine::Select(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    // The point added here is the new provisional one; the one before it stays where the pointer
    // left it and becomes a vertex.
    if (m_mode == 1) {
        m_line.AddPoint(point->x, point->y, 0);
        m_hit = 1;
        return 2;
    }
    if (m_mode == 2 && HitTest(point) == 0)
        return MakeNewFP(*point);
    return 0;
}

int CVUIFreehandPolyLine::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr || HitTest(point) == 0)
        return 0;
    if (flags & kLeftButton) {
        // During drawing m_dragActive stays set after a left release, so only the first press adds
        // a point here: Select's first point plus this one give a fixed start and a provisional
        // end. Later presses get their point from Select alone.
        if (m_dragActive)
            return 2;
        m_last = *point;
        if (m_mode == 1)
            m_line.AddPoint(point->x, point->y, 0);
    } else if (flags & kRightButton) {
        if (m_mode == 1)
            return 2;
    } else {
        return 0;
    }
    m_dragActive = 1;
    return 2;
}

int CVUIFreehandPolyLine::Dragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr || (flags & kRightButton))
        return 0;
    const int n = m_line.GetNumPoint();
    if (m_mode == 1) {
        if (flags & kLeftButton) {
            const double dx = point->x - m_last.x, dy = point->y - m_last.y;
            if (std::sqrt(dx * dx + dy * dy) > static_cast<int>(2 * m_zoom)) {
                m_line.AddPoint(point->x, point->y, 0);
                m_last = *point;
            }
        } else if (n > 0) {
            // The product is cut to whole pixels before it is tripled: 15 at zoom 1, 21 at zoom
            // 1.5. n counts the provisional point, so snapping needs two points before it, and the
            // distance must be below the limit on both axes.
            const int snap = static_cast<int>(5 * m_zoom) * 3;
            const CVPoint3D<double> first = m_line.GetPointAt(0);
            m_closed = n >= 3 && std::fabs(point->x - first.x) < snap && std::fabs(point->y - first.y) < snap;
            // Snapped, the provisional point takes the exact coordinates of the start; once the
            // pointer leaves the snap range it follows again and m_closed is 0.
            if (m_closed)
                m_line.ModifyPoint(n - 1, first);
            else
                m_line.ModifyPoint(n - 1, point->x, point->y, 0);
        }
        return 2;
    }
    if (m_mode != 2)
        return 0;
    if (!(flags & kLeftButton)) {
        // The old value has to be read first, since HitTest overwrites m_hit. 1 is returned only
        // on a change.
        const int before = m_hit;
        return HitTest(point) != before ? 1 : 0;
    }
    if (m_hit == 2) {
        m_line.Move(point->x - m_last.x, point->y - m_last.y, 0);
        m_last = *point;
        return 10;
    }
    return 0;
}

int CVUIFreehandPolyLine::EndDragging(unsigned int flags, POINT*)
{
    if (!m_enabled || !m_dragActive)
        return 0;
    if ((flags & kLeftButton) && m_mode == 2) {
        m_dragActive = 0;
        return 2;
    }
    // A left release in mode 1 falls through to 0 and keeps the drawing going.
    if ((flags & kRightButton) && m_mode == 1)
        return FinishExcludeLastPt();
    return 0;
}

int CVUIFreehandPolyLine::DClick(unsigned int flags, CPoint point)
{
    if (!m_enabled)
        return 0;
    POINT p{point.x, point.y};
    // A double click on the handle of a finished line is answered without changing the line.
    if (m_mode == 2 && HitTest(&p) != 0)
        return 2;
    if ((flags & kLeftButton) && m_mode == 1)
        return FinishIncludeLastPt();
    return 0;
}

int CVUIFreehandPolyLine::FinishExcludeLastPt()
{
    m_mode = 2;
    m_dragActive = 0;
    // The last point followed the pointer: it is no point of the line.
    if (m_line.GetNumPoint() > 0)
        m_line.DeletePoint(m_line.GetNumPoint() - 1);
    // The count is taken after the deletion: four points leave three and return 6, three leave two
    // and the line is emptied with 7.
    if (m_line.GetNumPoint() > 2)
        return 6;
    m_line.Reset();
    m_hit = 0;
    return 7;
}

int CVUIFreehandPolyLine::FinishIncludeLastPt()
{
    m_mode = 2;
    m_dragActive = 0;
    const int n = m_line.GetNumPoint();
    if (n > 2) {
        // A closed line loses its tail and gets the start appended again, so it ends exactly where
        // it began; an open one just loses its last point.
        if (m_closed) {
            m_line.DeletePoints(n - 2, n - 1);
            m_line.AddPoint(m_line.GetPointAt(0));
        } else {
            m_line.DeletePoint(n - 1);
        }
        return 5;
    }
    // Too short to keep: the line that MakeNewFP saved comes back, and 8 tells the caller so.
    m_line = m_previous;
    return 8;
}

int CVUIFreehandPolyLine::Draw(CDC* dc)
{
    const int n = m_line.GetNumPoint();
    if (!m_visible || dc == nullptr || n < 2)
        return 0;
    CPen pen(PS_SOLID, static_cast<int>(m_lineWidth * m_zoom), m_lineColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    dc->Polyline(points.data(), n);
    if (m_showCentre && m_mode == 2) {
        CPen handle(PS_SOLID, static_cast<int>(2 * m_zoom), m_hit == 2 ? m_selectedColour : m_lineColour);
        // Its own scope: the pen dies at the end of this block and must not stay selected.
        const CSelectedObject handleScope(dc->GetSafeHdc(), handle.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        // n is at least 2 here, so the middle index is valid.
        const POINT c = points[static_cast<std::size_t>((n - 1) / 2)];
        const int r = static_cast<int>(15 * m_zoom);
        dc->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    }
    return 2;
}
