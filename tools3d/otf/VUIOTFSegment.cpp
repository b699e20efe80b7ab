/*
 * Extends the trapezoid line with two vertical band bounds that can be dragged on their own or
 * along with the line. Loading turns stored densities and opacities into pixels, and saving turns
 * the pixels back, so dragging works in pixels throughout. HitTest decides what was grabbed,
 * Dragging moves it and calls SaveToParam, and m_last holds the point from which the next step is
 * measured.
 */
#include "otf/VUIOTFSegment.h"

#include "otf/OTFGraphGeometry.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VOTFInfo.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cstdlib>

CVUIOTFSegment::CVUIOTFSegment(int index) : CVUIOTFTrapezoid(index, kKind) {}

int CVUIOTFSegment::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    // Cleared on each test with a point, so an old band hit cannot steer a later drag. The bounds
    // are tried before the trapezoid's own parts; each catches three pixel columns, and the first
    // wins if they overlap.
    m_hitBand = -1;
    if (m_enabled != 0 && point->y >= g.PlotTop() && point->y <= g.PlotBottom()) {
        for (int i = 0; i < 2; ++i)
            if (std::abs(point->x - m_band[i]) <= 1) {
                m_hitBand = i;
                m_hitPoint = -1;
                m_hitEdge = -1;
                m_hitKind = kHitBand;
                return kHitBand;
            }
    }
    return CVUIOTFTrapezoid::HitTest(point);
}

int CVUIOTFSegment::Dragging(unsigned int flags, POINT* point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (m_shown == 0 || point == nullptr || g.Width() <= 0 || g.r.Height() <= 70)
        return 0;
    // Moves outside this area return before m_last is updated, so the next accepted move covers
    // the whole distance at once. With top 0 and bottom 100, y from 31 to 69 is accepted.
    if (point->x < g.r.left || point->x > g.r.right || point->y < g.r.top + 31 || point->y > g.r.bottom - 31)
        return 0;
    int result = 0;
    bool moved = true;
    if (m_pressed == 0) {
        result = HoverTo(*point, false) ? 1 : 0;
    } else if ((flags & MK_LBUTTON) != 0) {
        const int dx = point->x - m_last.x;
        // Copied before DragBy runs, so the choice of bound below rests on the hit as it was when
        // this move came in.
        const int kind = m_hitKind, edge = m_hitEdge;
        if (kind == kHitBand && m_hitBand >= 0) {
            if (dx != 0) {
                m_band[m_hitBand] += dx;
                SaveToParam();
            }
            result = 2;
        } else {
            // The band follows the side it belongs to, or the whole line.
            bool save = false;
            result = DragBy(*point, moved, save);
            // With bounds at 100 and 180 and dx = 5, dragging edge 0 gives 105 and 180, and
            // dragging the inside gives 105 and 185. The bounds must move before SaveToParam,
            // which writes them together with the points.
            if (save && kind == kHitEdge && edge == 0)
                m_band[0] += dx;
            else if (save && kind == kHitEdge && edge == 2)
                m_band[1] += dx;
            else if (save && kind == kHitInside) {
                m_band[0] += dx;
                m_band[1] += dx;
            }
            if (save)
                SaveToParam();
        }
    }
    // If DragBy clears moved, m_last stays put and the distance carries over into the next dx.
    if (moved)
        m_last = *point;
    CVUIOTFLine::Dragging(flags, point);
    return result;
}

int CVUIOTFSegment::LoadFromParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    _OTFLINEINFO line;
    if (!ReadLine(params, line))
        return 0;
    CacheValues(line);
    std::vector<CVPoint3D<double>> points;
    for (int i = 0; i < line.line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = line.line.GetPointAt(i);
        points.emplace_back(g.XOf(p.x), g.YOf(p.y), 0.0);
    }
    SetPointsWithHandles(points);
    // The bounds are derived from the cached densities, so this has to follow CacheValues.
    for (int i = 0; i < 2; ++i)
        m_band[i] = g.XOf(m_landScape[i]);
    return 2;
}

int CVUIOTFSegment::SaveToParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    _OTFLINEINFO line;
    for (int i = 0; i < m_points.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        line.line.AddPoint(g.DensityOf(p.x), g.OpacityOf(p.y), 0.0);
    }
    CarryValues(line);
    // Brightness and kind are set after CarryValues, so these values are the ones written.
    line.Bright = 1.0;
    line.LineType = kKind;
    for (int i = 0; i < 2; ++i) {
        line.LandScape[i] = g.RoundedDensityOf(m_band[i]);
        // The cache takes the rounded density, equal to what is stored. m_band keeps its pixel
        // position until the next load.
        m_landScape[i] = line.LandScape[i];
    }
    WriteLine(params, line);
    return 2;
}

int CVUIOTFSegment::Draw(CDC* dc)
{
    if (m_shown == 0 || DrawLine(dc) == 0)
        return 0;
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (g.r.Height() >= 95) {
        CPen pen(PS_SOLID, 2, RGB(0, 255, 0));
        const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
        for (const int x : m_band) {
            dc->MoveTo(x, g.PlotBottom());
            dc->LineTo(x, g.PlotTop());
        }
    }
    return 2;
}
