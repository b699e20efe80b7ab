/*
 * Runs a state machine in m_mode that turns presses, moves and releases into edits of m_line.
 * HitTest leaves the part under the pointer in m_hit, and Dragging acts on it; StartDragging must
 * come first, as it records the m_last that moves are measured from. Select starts a line or adds
 * a vertex, and two finishing methods end the drawing. Closing relies on exact equality, so
 * snapping copies the other end's coordinates instead of the pointer's.
 */
#include "api/render2d/VUIPolyLine.h"

#include "api/render2d/VUIFreehand.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vuipolyline {

constexpr unsigned int kLeftButton = 0x1;
constexpr unsigned int kRightButton = 0x2;
constexpr COLORREF kHandleColour = 0xC8C8C8;

// Non-zero winding of the quadrilateral around point.
bool InsideQuad(const POINT (&quad)[4], const POINT& point)
{
    // Edges crossing the point's row with the point on the matching side add 1 towards larger y
    // and subtract 1 on the way back. For corners (5,0), (5,100), (15,100), (15,0) and point
    // (12,50) only the edge at x = 15 counts, giving -1, which is inside; (20,50) gives 0.
    int winding = 0;
    for (int i = 0; i < 4; ++i) {
        const POINT& a = quad[i];
        const POINT& b = quad[(i + 1) % 4];
        const long long cross = static_cast<long long>(b.x - a.x) * (point.y - a.y) -
                                static_cast<long long>(point.x - a.x) * (b.y - a.y);
        if (a.y <= point.y) {
            if (b.y > point.y && cross > 0)
                ++winding;
        } else if (b.y <= point.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

POINT Truncated(const CVPoint3D<double>& p) { return POINT{static_cast<int>(p.x), static_cast<int>(p.y)}; }

} // namespace vuipolyline

CVUIPolyLine::CVUIPolyLine(CVView*) : CVUIVertexLine(0), m_zoom(CVUIFreehand::ResourceZoom())
{
    m_baseLineWidth = static_cast<int>(m_zoom * 2);
    Reset();
    m_editableAfterFinish = 1;
    m_handlesDrawn = 0;
}

// Assignment leaves the component id alone, so it has to be handed to the base here. The cast is
// needed because the id getter is not const.
CVUIPolyLine::CVUIPolyLine(const CVUIPolyLine& other)
    : CVUIVertexLine(const_cast<CVUIPolyLine&>(other).GetComponentID())
{
    *this = other;
}

CVUIPolyLine& CVUIPolyLine::operator=(const CVUIPolyLine& other)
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
    m_lineHitTest = other.m_lineHitTest;
    m_showVertices = other.m_showVertices;
    m_rightPress = other.m_rightPress;
    m_editableAfterFinish = other.m_editableAfterFinish;
    m_lineColour = other.m_lineColour;
    m_fillColour = other.m_fillColour;
    m_selectedColour = other.m_selectedColour;
    m_baseLineWidth = other.m_baseLineWidth;
    m_drawOffset = other.m_drawOffset;
    m_fill = other.m_fill;
    m_penStyle = other.m_penStyle;
    m_selectedVertex = other.m_selectedVertex;
    m_last = other.m_last;
    m_closed = other.m_closed;
    m_drawClosingSegment = other.m_drawClosingSegment;
    m_zoom = other.m_zoom;
    m_handlesDrawn = other.m_handlesDrawn;
    return *this;
}

CVUIPolyLine::~CVUIPolyLine() = default;

// Keeps m_line, m_previous and m_closed: this ends an interaction without losing the drawn line,
// which only Flush empties.
int CVUIPolyLine::Reset()
{
    m_mode = kModeEditable;
    m_hit = kNoHit;
    m_selectedVertex = -1;
    m_dragActive = 0;
    m_visible = 1;
    m_enabled = 1;
    m_rightPress = POINT{0, 0};
    return 0;
}

int CVUIPolyLine::Flush()
{
    m_line.Reset();
    return Reset();
}

int CVUIPolyLine::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

int CVUIPolyLine::UnSelectAll()
{
    if (!m_enabled || m_hit == kNoHit)
        return 0;
    m_hit = kNoHit;
    return 2;
}

// Accepts a square reaching d pixels to each side, 5 at zoom 1, and the lowest matching index
// wins. On a closed line the two ends coincide, so vertex 0 is found and Dragging moves both. A
// miss clears m_selectedVertex.
int CVUIPolyLine::HitTestPoint(const POINT& point)
{
    const int d = VertexTolerance();
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const POINT v = vuipolyline::Truncated(m_line.GetPointAt(i));
        if (std::abs(point.x - v.x) <= d && std::abs(point.y - v.y) <= d) {
            m_selectedVertex = i;
            return kVertex;
        }
    }
    m_selectedVertex = -1;
    return kNoHit;
}

int CVUIPolyLine::HitTestCenter(const POINT& point) const
{
    const int n = m_line.GetNumPoint();
    if (n == 0)
        return kNoHit;
    // The handle sits on the middle vertex, not the centroid: index 2 of 5 points, index 1 of 4.
    // Draw must use the same index.
    const CVPoint3D<double> c = m_line.GetPointAt((n - 1) / 2);
    return std::hypot(point.x - c.x, point.y - c.y) <= CentreRadius() ? kCentre : kNoHit;
}

int CVUIPolyLine::HitTestLine(const POINT& point) const
{
    const int n = m_line.GetNumPoint();
    if (n < 2)
        return kNoHit;
    const int d = VertexTolerance();
    for (int i = 1; i <= n; ++i) {
        // the last pass is the closing segment, tested open or closed
        const POINT a = vuipolyline::Truncated(m_line.GetPointAt(i == n ? n - 1 : i - 1));
        const POINT b = vuipolyline::Truncated(m_line.GetPointAt(i == n ? 0 : i));
        // The segment is widened once sideways and once vertically, because one band alone can
        // collapse. From (0,10) to (100,10) the first has no height and cannot be hit, while the
        // second reaches from row 5 to row 15 at d = 5.
        const POINT across[4] = {{a.x - d, a.y}, {b.x - d, b.y}, {b.x + d, b.y}, {a.x + d, a.y}};
        const POINT down[4] = {{a.x, a.y - d}, {b.x, b.y - d}, {b.x, b.y + d}, {a.x, a.y + d}};
        if (vuipolyline::InsideQuad(across, point) || vuipolyline::InsideQuad(down, point))
            return kBody;
    }
    return kNoHit;
}

int CVUIPolyLine::HitTest(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    int hit = kNoHit;
    if (m_mode == kModeDrawing) {
        m_penStyle = PS_SOLID;
        hit = kDrawing;
    } else if (m_mode == kModeEditable || m_mode == kModeFixed) {
        // The order sets the priority where parts overlap: vertices win over the centre circle,
        // and the body comes last.
        if (m_showVertices)
            hit = HitTestPoint(*point);
        if (hit == kNoHit && m_showCentre)
            hit = HitTestCenter(*point);
        if (hit == kNoHit && m_lineHitTest)
            hit = HitTestLine(*point);
        if (hit != kNoHit)
            m_penStyle = PS_DOT;
    }
    m_hit = hit;
    return hit;
}

int CVUIPolyLine::MakeNewPolyLine(const POINT& point)
{
    // The old line is saved before Flush empties it, so FinishIncludeLastPt can bring it back if
    // the new one is discarded. Hit and mode are set after Flush because its Reset overwrites
    // both.
    m_previous = m_line;
    Flush();
    m_hit = kDrawing;
    m_mode = kModeDrawing;
    m_closed = 0;
    m_line.AddPoint(point.x, point.y, 0);
    return 4;
}

int CVUIPolyLine::Select(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    if (m_mode == kModeDrawing) {
        m_line.AddPoint(point->x, point->y, 0);
        m_hit = kDrawing;
        return 2;
    }
    if (m_mode != kModeEditable && m_mode != kModeFixed)
        return 0;
    if (HitTest(point) != kNoHit)
        return 0;
    return m_mode == kModeFixed ? 5 : MakeNewPolyLine(*point);
}

int CVUIPolyLine::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr || HitTest(point) == kNoHit)
        return 0;
    if (flags & vuipolyline::kLeftButton) {
        // While drawing, m_dragActive stays set from the first left press until a finishing method
        // clears it, so only that press adds a point here, the one that then follows the pointer.
        // Later vertices come from Select.
        if (m_dragActive)
            return 2;
        if (m_mode == kModeDrawing)
            m_line.AddPoint(point->x, point->y, 0);
        else
            m_last = *point;
    } else if (flags & vuipolyline::kRightButton) {
        if (m_mode == kModeDrawing) {
            m_rightPress = *point;
            return 2;
        }
    } else {
        return 0;
    }
    m_dragActive = 1;
    return 2;
}

bool CVUIPolyLine::NearEnd(const CVPoint3D<double>& end, const POINT& point) const
{
    // The limit is strict: at zoom 1 t is 15, so 14 pixels away on both axes snaps and 15 does
    // not.
    const int t = SnapTolerance();
    return std::abs(static_cast<int>(point.x - end.x)) < t && std::abs(static_cast<int>(point.y - end.y)) < t;
}

int CVUIPolyLine::Dragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    const bool left = (flags & vuipolyline::kLeftButton) != 0;
    // Without the left button this is hovering, which refreshes the hit part. With it held, the
    // part found at the press is kept, so a fast pointer does not drop what it drags. Drawing
    // follows the pointer either way.
    if (!left && m_mode != kModeDrawing) {
        m_hit = HitTest(point);
        return 0;
    }
    const int n = m_line.GetNumPoint();
    if (m_mode == kModeDrawing) {
        if (n == 0)
            return 2;
        const CVPoint3D<double> first = m_line.GetPointAt(0);
        // Three points are needed, else the second vertex, which starts out beside the first,
        // would snap back to it at once.
        if (n > 2 && NearEnd(first, *point)) {
            m_closed = 1;
            m_line.ModifyPoint(n - 1, first);
        } else {
            m_closed = 0;
            m_line.ModifyPoint(n - 1, point->x, point->y, 0);
        }
        return 2;
    }
    if (m_hit == kCentre || m_hit == kBody) {
        // Moves by the step since the last call: from (100,100) to (103,98) shifts the line by
        // (3,-2). Without the update of m_last, earlier steps would be added again.
        m_line.Move(point->x - m_last.x, point->y - m_last.y, 0);
        m_last = *point;
        return 13;
    }
    if (m_hit != kVertex || m_selectedVertex < 0 || m_selectedVertex >= n)
        return 0;
    const bool atEnd = m_selectedVertex == 0 || m_selectedVertex == n - 1;
    // The two ends of a closed line share one spot, so they move together; moving one alone would
    // open it.
    if (m_closed && atEnd) {
        m_line.ModifyPoint(0, point->x, point->y, 0);
        m_line.ModifyPoint(n - 1, point->x, point->y, 0);
    } else if (atEnd && n > 1 && NearEnd(m_line.GetPointAt(m_selectedVertex == 0 ? n - 1 : 0), *point)) {
        // An open end near the other takes its exact coordinates; m_closed is not set until
        // EndDragging finds the two equal. The n > 1 test keeps a lone vertex from snapping to
        // itself.
        m_line.ModifyPoint(m_selectedVertex, m_line.GetPointAt(m_selectedVertex == 0 ? n - 1 : 0));
    } else {
        m_line.ModifyPoint(m_selectedVertex, point->x, point->y, 0);
    }
    return 12;
}

int CVUIPolyLine::EndDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || !m_dragActive || point == nullptr)
        return 0;
    // The release must be on the very pixel of the press, so a right drag does not finish the
    // line.
    if ((flags & vuipolyline::kRightButton) && m_mode == kModeDrawing && point->x == m_rightPress.x &&
        point->y == m_rightPress.y)
        return FinishExcludeLastPt();
    if (!(flags & vuipolyline::kLeftButton))
        return 0;
    const int n = m_line.GetNumPoint();
    if (n == 0)
        return 0;
    const bool endSelected = m_selectedVertex < 0 || m_selectedVertex == 0 || m_selectedVertex == n - 1;
    if (endSelected && m_line.GetPointAt(0) == m_line.GetPointAt(n - 1))
        m_closed = 1;
    if (m_mode == kModeEditable || m_mode == kModeFixed) {
        m_dragActive = 0;
        return 2;
    }
    return 0;
}

int CVUIPolyLine::DClick(unsigned int flags, CPoint point)
{
    POINT p{point.x, point.y};
    if (!m_enabled || HitTest(&p) == kNoHit || !(flags & vuipolyline::kLeftButton))
        return 0;
    return m_mode == kModeDrawing ? FinishIncludeLastPt() : 2;
}

int CVUIPolyLine::FinishExcludeLastPt()
{
    m_dragActive = 0;
    m_mode = m_editableAfterFinish ? kModeEditable : kModeFixed;
    const int n = m_line.GetNumPoint();
    if (n > 2) {
        if (m_line.GetPointAt(n - 1) == m_line.GetPointAt(n - 2))
            m_closed = 1;
        return 7;
    }
    // Two points or fewer are discarded, and here, unlike in FinishIncludeLastPt, the previous
    // line does not come back.
    m_line.Reset();
    m_hit = kNoHit;
    m_mode = kModeEditable;
    return 8;
}

int CVUIPolyLine::FinishIncludeLastPt()
{
    m_dragActive = 0;
    m_mode = m_editableAfterFinish ? kModeEditable : kModeFixed;
    int n = m_line.GetNumPoint();
    if (n > 2) {
        if (m_closed) {
            // The start point is copied before the deletion and appended after it, so the line
            // ends exactly where it began.
            const CVPoint3D<double> first = m_line.GetPointAt(0);
            m_line.DeletePoints(n - 2, n - 1);
            m_line.AddPoint(first);
        } else {
            m_line.DeletePoint(n - 1);
        }
        n = m_line.GetNumPoint();
        if (n >= 2 && m_line.GetPointAt(n - 1) == m_line.GetPointAt(n - 2))
            m_closed = 1;
        return 6;
    }
    m_line = m_previous;
    m_mode = kModeEditable;
    return 8;
}

void CVUIPolyLine::DrawHandles(CDC* dc)
{
    m_handlesDrawn = 0;
    if (!m_showVertices || m_hit == kNoHit)
        return;
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const POINT v = vuipolyline::Truncated(m_line.GetPointAt(i));
        dc->FillSolidRect(v.x - 3, v.y - 3, 6, 6, vuipolyline::kHandleColour);
    }
    m_handlesDrawn = 1;
}

int CVUIPolyLine::Draw(CDC* dc)
{
    if (!m_visible || dc == nullptr)
        return 0;
    const int n = m_line.GetNumPoint();
    if (n < 2)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Both pens are declared outside the inner block, so they outlive the scopes that select them;
    // GDI does not delete a pen that is still selected.
    CPen linePen(m_penStyle, PenWidth(), m_lineColour);
    CPen selectedPen(m_penStyle, PenWidth(), m_selectedColour);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), linePen.GetSafeHandle());
        std::vector<POINT> points;
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const POINT v = vuipolyline::Truncated(m_line.GetPointAt(i));
            points.push_back(POINT{v.x + m_drawOffset, v.y + m_drawOffset});
        }
        if (m_fill && m_closed && m_drawOffset == 0) {
            CBrush fill(m_fillColour);
            const CSelectedObject brushScope(dc->GetSafeHdc(), fill.GetSafeHandle());
            const CSelectedObject noPen(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
            dc->SetPolyFillMode(WINDING);
            dc->Polygon(points.data(), n);
        } else {
            // The closing segment is added to the painted points alone; m_line itself stays open.
            if (m_drawClosingSegment && (m_mode == kModeEditable || m_mode == kModeFixed))
                points.push_back(points.front());
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        }
        DrawHandles(dc);
        if (m_showCentre) {
            const CSelectedObject centrePen(dc->GetSafeHdc(),
                                            (m_hit == kCentre ? selectedPen : linePen).GetSafeHandle());
            const CSelectedObject hollow(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
            const POINT c = vuipolyline::Truncated(m_line.GetPointAt((n - 1) / 2));
            const int r = CentreRadius();
            dc->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
        }
    }
    dc->SetBkMode(oldMode);
    return 2;
}
