/*
 * Keeps the curve's control points in m_curve, in graph pixels, and its spline points in m_points,
 * from which the line is drawn and saved. Loading turns stored density and opacity into pixels and
 * takes control points out of the stored spline; saving goes the other way. Each edit changes
 * m_curve, rebuilds its samples and then saves, in that order, because hit tests read the samples
 * and the save reads the spline. The press picks what is dragged, through m_hitKind, and later
 * moves act on that choice.
 */
#include "otf/VUIOTFCurve.h"

#include "otf/OTFGraphGeometry.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VOTFInfo.h"
#include "api/framework/VPolylineSampler.h"
#include "base/PtrArray.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cmath>

namespace otfcurve {

// Copies the points by value before FreePointArray releases the array, so no result points into
// freed memory.
std::vector<CVPoint3D<double>> TakeArray(CPtrArray& array)
{
    std::vector<CVPoint3D<double>> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(*static_cast<CVPoint3D<double>*>(array.GetAt(i)));
    CVPolylineSampler::FreePointArray(&array);
    return out;
}

// A square test with its border included: at tolerance 4 a press 4 pixels off in both x and y
// still hits.
bool Near(const CVPoint3D<double>& p, POINT point, int tolerance)
{
    return std::fabs(point.x - p.x) <= tolerance && std::fabs(point.y - p.y) <= tolerance;
}

} // namespace otfcurve

CVUIOTFCurve::CVUIOTFCurve(int index) : CVUIOTFLine(kKind, index)
{
    // LoadFromParam steps through the stored points by the same constant, so density and step must
    // stay equal.
    m_curve.SetDense(kDensity);
}

void CVUIOTFCurve::RebuildSamples()
{
    // HitTestEdge reads these samples, so they are rebuilt after every change to the control
    // points.
    m_curve.MakeSamplePoint(1.0);
}

void CVUIOTFCurve::TakeSplinePoints()
{
    CPtrArray array;
    // A spline needs two control points; with fewer, the points themselves are copied, on the heap
    // because TakeArray frees what it is given.
    if (m_curve.GetNumPoint() >= 2)
        m_curve.GetSparsePoint(&array);
    else
        for (int i = 0; i < m_curve.GetNumPoint(); ++i)
            array.Add(new CVPoint3D<double>(m_curve.GetPointAt(i)));
    SetPointsWithHandles(otfcurve::TakeArray(array));
}

// Searches the control points, not m_points, so m_hitPoint is the index MovePoint expects. Where
// two overlap, the lower index wins.
int CVUIOTFCurve::HitTestPoint(POINT point)
{
    for (int i = 0; i < m_curve.GetNumPoint(); ++i)
        if (otfcurve::Near(m_curve.GetPointAt(i), point, kTolerance)) {
            m_hitPoint = i;
            return kHitPoint;
        }
    return kHitNothing;
}

int CVUIOTFCurve::HitTestEdge(POINT point)
{
    const int count = m_curve.GetSamplePointCount();
    for (int i = 0; i < count; ++i) {
        const CVPoint3D<double> p = m_curve.GetSamplePointAt(i);
        if (otfcurve::Near(p, point, kTolerance)) {
            // The sample is kept for StartDragging, which asks the curve for its position. Here
            // m_hitEdge is a sample index, not a segment of m_points as in the base class.
            m_hitSample = p;
            m_hitEdge = i;
            return kHitEdge;
        }
    }
    return kHitNothing;
}

int CVUIOTFCurve::HitTestRegion(POINT point)
{
    // The base test builds its outline from m_points, so these are brought up to date with m_curve
    // first.
    TakeSplinePoints();
    if (m_points.GetNumPoint() == 0)
        return 0;
    return CVUIOTFLine::HitTestRegion(point);
}

int CVUIOTFCurve::StartDragging(unsigned int flags, POINT* point)
{
    if (m_shown == 0 || CVUIOTFLine::StartDragging(flags, point) < 2)
        return 0;
    // The base call has just run the hit test. After an insertion the hit becomes the new point,
    // so the same press goes on to drag it.
    if (m_hitKind == kHitEdge) {
        const int span = m_curve.GetPositionOnLine(m_hitSample);
        if (span >= 0) {
            m_curve.InsertPoint(span + 1, point->x, point->y, 0.0);
            RebuildSamples();
            // The save reloads the curve from the stored points; the hit test then finds the new point.
            SaveToParam();
            HitTest(point);
        }
    }
    return 2;
}

int CVUIOTFCurve::EndDragging(unsigned int flags, POINT* point)
{
    return m_shown != 0 ? CVUIOTFLine::EndDragging(flags, point) : 0;
}

int CVUIOTFCurve::MovePoint(int index, int x, int y)
{
    const int count = m_curve.GetNumPoint();
    if (index < 0 || index >= count)
        return 0;
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    // The neighbours narrow the plot's range, so control points keep their order in x. With
    // neighbours at 100 and 180, a drag to 200 stops at 180.
    double lowest = g.r.left, highest = g.r.right;
    if (index > 0)
        lowest = std::max(lowest, m_curve.GetPointAt(index - 1).x);
    if (index + 1 < count)
        highest = std::min(highest, m_curve.GetPointAt(index + 1).x);
    // std::clamp needs ordered bounds; the inner max keeps them so when a neighbour lies outside
    // the plot, and the lower bound then wins.
    const double nx = std::clamp(static_cast<double>(x), lowest, std::max(lowest, highest));
    const double ny = std::clamp(static_cast<double>(y), static_cast<double>(g.PlotTop()),
                                 static_cast<double>(std::max(g.PlotTop(), g.PlotBottom())));
    m_curve.ModifyPoint(index, nx, ny, 0.0);
    RebuildSamples();
    SaveToParam();
    return 2;
}

int CVUIOTFCurve::Dragging(unsigned int flags, POINT* point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (m_shown == 0 || point == nullptr || g.Width() <= 0 || g.r.Height() <= 70)
        return 0;
    // A move outside this band leaves m_last alone, so a shift that left at x 100 and comes back
    // at 130 makes up the whole 30 pixels.
    if (point->x < g.r.left || point->x > g.r.right || point->y < g.r.top + 31 || point->y > g.r.bottom - 31)
        return 0;
    int result = 0;
    if (m_pressed == 0) {
        const int hit = HitTest(point);
        if (hit >= kHitPoint && hit <= kHitInside) {
            // The hover flag also decides whether the base class's KeyDown accepts the Delete key.
            m_hover = 1;
            result = 1;
        } else if (m_hover != 0) {
            m_hover = 0;
            result = 1;
        }
    } else if ((flags & MK_LBUTTON) != 0) {
        if (m_hitKind == kHitPoint) {
            MovePoint(m_hitPoint, point->x, point->y);
            result = 2;
        } else if (m_hitKind == kHitInside) {
            // The shift is the step since the last move and is horizontal only; m_last may be
            // renewed only after it is used here.
            m_curve.Move(point->x - m_last.x, 0.0, 0.0);
            RebuildSamples();
            SaveToParam();
            result = 2;
        }
    }
    m_last = *point;
    CVUIOTFLine::Dragging(flags, point);
    return result;
}

int CVUIOTFCurve::LoadFromParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    _OTFLINEINFO line;
    if (!ReadLine(params, line))
        return 0;
    CacheValues(line);
    m_curve.Reset();
    // Takes every 8th stored point: 17 stored points give indices 0, 8 and 16, so three control
    // points.
    for (int i = 0; i < line.line.GetNumPoint(); i += kDensity) {
        const CVPoint3D<double> p = line.line.GetPointAt(i);
        m_curve.AddPoint(g.XOf(p.x), g.YOf(p.y), 0.0);
    }
    RebuildSamples();
    TakeSplinePoints();
    return 2;
}

int CVUIOTFCurve::SaveToParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    TakeSplinePoints();
    _OTFLINEINFO stored;
    if (!ReadLine(params, stored))
        return 0;
    const int shade = ReadShadeMode(params);
    _OTFLINEINFO line;
    for (int i = 0; i < m_points.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        line.line.AddPoint(g.RoundedDensityOf(p.x), g.OpacityOf(p.y), 0.0);
    }
    // The second spline point sets the opacity of the current shade mode; the other mode's value
    // stays as cached. This comes before CarryValues, which copies both into the line.
    if (line.line.GetNumPoint() > 1)
        (shade == 1 ? m_shadedOpacity : m_unshadedOpacity) = static_cast<float>(line.line.GetPointAt(1).y);
    CarryValues(line);
    line.Bright = 1.0;
    line.LineType = kKind;
    // The window level follows the first point: if that moves from density 100 to 130, a level of
    // 300 becomes 330. The new level is cached, as the next save measures from the line written
    // here.
    if (line.line.GetNumPoint() > 0 && stored.line.GetNumPoint() > 0)
        line.UnShadedWindowingLevel =
            m_windowLevel + otfgraph::TruncInt(line.line.GetPointAt(0).x - stored.line.GetPointAt(0).x);
    m_windowLevel = line.UnShadedWindowingLevel;
    WriteLine(params, line);
    return 2;
}

int CVUIOTFCurve::Draw(CDC* dc)
{
    const int count = m_points.GetNumPoint();
    if (dc == nullptr || m_shown == 0 || count == 0)
        return 0;
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i)
        points.push_back({PointX(i), PointY(i)});
    CPen pen(PS_SOLID, 1, m_hover != 0 ? RGB(255, 255, 255) : RGB(204, 204, 204));
    CBrush fill(RGB(85, 85, 85));
    // The scopes are declared after pen and brush, so they end before these are destroyed.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), fill.GetSafeHandle());
    if (count > 1)
        dc->Polyline(points.data(), count);
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_curve.GetPointAt(i);
        dc->Ellipse(otfgraph::TruncInt(p.x - 3 + 0.5), otfgraph::TruncInt(p.y - 3 + 0.5),
                    otfgraph::TruncInt(p.x + 3 + 0.5), otfgraph::TruncInt(p.y + 3 + 0.5));
    }
    return 1;
}
