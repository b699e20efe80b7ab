/*
 * Converts a stored opacity line to view points and back, and edits those points while the mouse
 * drags. LoadFromParam fills m_points from the stored densities; Dragging then either hovers or
 * passes the move to DragBy, which shifts points according to what the press hit, and SaveToParam
 * writes the result after each accepted move. m_last is the mouse position the next step is
 * measured from, and it stays behind when a move is refused. A line that is not shown neither
 * draws nor reacts to the mouse.
 */
#include "otf/VUIOTFTrapezoid.h"

#include "otf/OTFGraphGeometry.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VOTFInfo.h"
#include "ui/WinUserConst.h"

namespace otftrapezoid {

constexpr unsigned short kInsideCursor = 384;
constexpr unsigned short kPlainCursor = 30019;

} // namespace otftrapezoid

CVUIOTFTrapezoid::CVUIOTFTrapezoid(int index, int kind) : CVUIOTFLine(kind, index) {}

int CVUIOTFTrapezoid::Draw(CDC* dc)
{
    return m_shown != 0 ? DrawLine(dc) : 0;
}

int CVUIOTFTrapezoid::StartDragging(unsigned int flags, POINT* point)
{
    return m_shown != 0 ? CVUIOTFLine::StartDragging(flags, point) : 0;
}

int CVUIOTFTrapezoid::EndDragging(unsigned int flags, POINT* point)
{
    return m_shown != 0 ? CVUIOTFLine::EndDragging(flags, point) : 0;
}

bool CVUIOTFTrapezoid::HoverTo(POINT point, bool setCursor)
{
    const int hit = HitTest(&point);
    if (hit >= 0) {
        m_hover = 1;
        // The inside cursor is set only when neither a point nor one of the edges 0 to 2 is hit.
        if (setCursor && m_hitPoint < 0 && (m_hitEdge < 0 || m_hitEdge > 2))
            SetCursor(otftrapezoid::kInsideCursor);
        return true;
    }
    // Leaving the line reports true once, so the caller learns that the hover state changed; later
    // moves outside return false.
    if (m_hover != 0) {
        m_hover = 0;
        if (setCursor)
            SetCursor(otftrapezoid::kPlainCursor);
        return true;
    }
    return false;
}

bool CVUIOTFTrapezoid::DragTop(int dy)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    const double top = m_points.GetPointAt(1).y;
    // View y grows downwards, so dy < 0 raises the top. A step that would overshoot is cut to the
    // limit and accepted; only when the top already sits on the limit is a further outward step
    // refused.
    if ((top <= g.PlotTop() && dy < 0) || (top >= g.PlotBottom() && dy > 0))
        return false;
    const double y = std::clamp(top + dy, static_cast<double>(g.PlotTop()), static_cast<double>(g.PlotBottom()));
    for (const int i : {1, 2}) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        m_points.ModifyPoint(i, p.x, y, p.z);
    }
    return true;
}

int CVUIOTFTrapezoid::DragBy(POINT point, bool& moved, bool& save)
{
    moved = true;
    save = false;
    const int dx = point.x - m_last.x, dy = point.y - m_last.y;
    if (dx == 0 && dy == 0)
        return 0;
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    const int count = m_points.GetNumPoint();
    const auto shift = [&](int i, double by) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        m_points.ModifyPoint(i, p.x + by, p.y, p.z);
    };
    if (m_hitKind == kHitPoint && m_hitPoint >= 0 && m_hitPoint < count) {
        const int i = m_hitPoint;
        const double lowest = i > 0 ? std::max<double>(g.r.left, m_points.GetPointAt(i - 1).x) : g.r.left;
        const double highest = i + 1 < count ? std::min<double>(g.r.right, m_points.GetPointAt(i + 1).x) : g.r.right;
        // The point jumps to the mouse x instead of adding dx, and a position past a neighbour is
        // ignored, not clamped: with neighbours at 100 and 180, a mouse at 185 leaves the point
        // where it was.
        if (point.x >= lowest && point.x <= highest) {
            const CVPoint3D<double> p = m_points.GetPointAt(i);
            m_points.ModifyPoint(i, point.x, p.y, p.z);
        }
        save = true;
        return 2;
    }
    if (m_hitKind == kHitEdge && count >= 4) {
        const double x1 = m_points.GetPointAt(1).x, x2 = m_points.GetPointAt(2).x;
        if (m_hitEdge == 0) {
            // Refusing with moved = false keeps m_last, so dx goes on counting from the last
            // accepted position. With x1 = 140 and x2 = 150, dx = 15 is refused, and when the
            // mouse comes back to dx = 8 the side moves to 148.
            if (x1 + dx > x2) {
                moved = false;
                return 2;
            }
            shift(0, dx);
            shift(1, dx);
        } else if (m_hitEdge == 2) {
            if (x2 + dx < x1) {
                moved = false;
                return 2;
            }
            shift(2, dx);
            shift(3, dx);
        } else if (m_hitEdge == 1) {
            if (!DragTop(dy)) {
                moved = false;
                return 2;
            }
        } else {
            return 0;
        }
    } else if (m_hitKind == kHitInside) {
        // Moving the whole line uses dx alone, so its shape and its top opacity stay as they are.
        for (int i = 0; i < count; ++i)
            shift(i, dx);
    } else {
        return 0;
    }
    save = true;
    return 2;
}

int CVUIOTFTrapezoid::Dragging(unsigned int flags, POINT* point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (m_shown == 0 || point == nullptr || g.Width() <= 0 || g.r.Height() <= 70)
        return 0;
    int result = 0;
    bool moved = true;
    bool save = false;
    if (m_pressed == 0 || m_nearest == 0)
        result = HoverTo(*point, true) ? 1 : 0;
    else if ((flags & MK_LBUTTON) != 0)
        result = DragBy(*point, moved, save);
    if (save)
        SaveToParam();
    // The position follows plain hovering too, so a drag starts measuring from where the mouse
    // last was.
    if (moved)
        m_last = *point;
    return result;
}

int CVUIOTFTrapezoid::LoadFromParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    _OTFLINEINFO line;
    if (!ReadLine(params, line))
        return 0;
    const int shade = ReadShadeMode(params);
    CacheValues(line);
    const double top = shade == 1 ? m_shadedOpacity : m_unshadedOpacity;
    std::vector<CVPoint3D<double>> points;
    for (int i = 0; i < line.line.GetNumPoint(); ++i) {
        // The stored y values are not used: points 1 and 2 take the cached opacity of the current
        // shade mode, and the others lie at 0.
        const double opacity = i == 1 || i == 2 ? top : 0.0;
        points.emplace_back(g.XOf(line.line.GetPointAt(i).x), g.YOf(opacity), 0.0);
    }
    SetPointsWithHandles(points);
    return 2;
}

int CVUIOTFTrapezoid::SaveToParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    _OTFLINEINFO stored;
    if (!ReadLine(params, stored))
        return 0;
    const int shade = ReadShadeMode(params);
    _OTFLINEINFO line;
    double topOpacity = 0.0;
    for (int i = 0; i < m_points.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        // Point 1 comes before point 2 in the loop, so its opacity is known when both top points
        // are added; the y of point 2 is not read.
        if (i == 1)
            topOpacity = g.OpacityOf(p.y);
        line.line.AddPoint(g.RoundedDensityOf(p.x), i == 1 || i == 2 ? topOpacity : 0.0, 0.0);
    }
    // With fewer than two points no top was read, and writing the 0 would wipe the cached opacity.
    if (m_points.GetNumPoint() > 1)
        (shade == 1 ? m_shadedOpacity : m_unshadedOpacity) = static_cast<float>(topOpacity);
    CarryValues(line);
    line.Bright = 1.0;
    line.LineType = m_kind;
    // The level follows the first foot: with level 40 and the foot going from 200 to 230 it
    // becomes 70. The stored line must be read before WriteLine replaces it, and m_windowLevel
    // must keep the result, since the next save measures only from 230.
    if (line.line.GetNumPoint() > 0 && stored.line.GetNumPoint() > 0)
        line.UnShadedWindowingLevel =
            m_windowLevel + otfgraph::TruncInt(line.line.GetPointAt(0).x - stored.line.GetPointAt(0).x);
    m_windowLevel = line.UnShadedWindowingLevel;
    WriteLine(params, line);
    return 2;
}
