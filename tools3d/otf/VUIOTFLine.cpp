/*
 * Holds a line's points in graph pixels and carries the common mouse, key and drawing behaviour of
 * the line kinds. HitTest asks for a point, then an edge, then the area below, and leaves the
 * answer in m_hitKind, m_hitPoint and m_hitEdge, which dragging and drawing read afterwards.
 * Select also stores the line's index as the selected one. Loading, saving and moving are left to
 * the derived kinds, which use the cache and read/write helpers here. Every access to the function
 * goes through the parameter set found from the widget.
 */
#include "otf/VUIOTFLine.h"

#include "otf/OTFGraphGeometry.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VOTFInfo.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace otfline {

constexpr unsigned short kPointCursor = 30020;
constexpr COLORREF kNearest = RGB(0, 200, 0);
constexpr COLORREF kHit = RGB(255, 255, 255);
constexpr COLORREF kPlain = RGB(200, 200, 200);
constexpr COLORREF kHandleFill = RGB(80, 80, 80);
constexpr COLORREF kWindowSelected = RGB(200, 200, 0);

int Round(double v)
{
    // Adding a half before truncating rounds positive coordinates: 12.6 becomes 13.1 and then 13.
    return otfgraph::TruncInt(v + 0.5);
}

} // namespace otfline

CVUIOTFLine::CVUIOTFLine(int kind, int index) : CVUIComponent(index), m_kind(kind), m_index(index) {}

CVUIOTFLine::~CVUIOTFLine() = default;

int CVUIOTFLine::Show(int show)
{
    m_shown = show;
    return 2;
}

int CVUIOTFLine::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

IVParameter* CVUIOTFLine::Params()
{
    return CVOTFView::FindParamSet(this);
}

CVWnd* CVUIOTFLine::ViewWindow()
{
    // The cast gives null when the root is not this kind of view, and SetCursor then does nothing.
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    return view != nullptr ? view->GetViewWindow(0) : nullptr;
}

void CVUIOTFLine::SetCursor(unsigned short id)
{
    if (CVWnd* window = ViewWindow())
        window->ChangeMouseCursor(id, GetLibraryModuleUI2());
}

// A save fills a fresh line record, so values the graph does not edit would be lost without this
// copy. CarryValues writes the same fields back; a field added to one belongs in the other.
void CVUIOTFLine::CacheValues(const _OTFLINEINFO& line)
{
    m_shadedOpacity = line.ShadedOpacity;
    m_unshadedOpacity = line.UnShadedOpacity;
    m_windowLevel = line.UnShadedWindowingLevel;
    m_windowWidth = line.UnShadedWindowingWidth;
    m_disable = line.Disable;
    m_landScape[0] = line.LandScape[0];
    m_landScape[1] = line.LandScape[1];
}

void CVUIOTFLine::CarryValues(_OTFLINEINFO& line) const
{
    line.ShadedOpacity = m_shadedOpacity;
    line.UnShadedOpacity = m_unshadedOpacity;
    line.UnShadedWindowingLevel = m_windowLevel;
    line.UnShadedWindowingWidth = m_windowWidth;
    line.Disable = m_disable;
    line.LandScape[0] = m_landScape[0];
    line.LandScape[1] = m_landScape[1];
}

bool CVUIOTFLine::ReadLine(IVParameter* params, _OTFLINEINFO& line) const
{
    if (params == nullptr)
        return false;
    // The call takes a pointer to a changeable int, which m_index is not inside a const method,
    // hence the local copy.
    int index = m_index;
    return params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLine), &line, &index) >= 2;
}

void CVUIOTFLine::WriteLine(IVParameter* params, _OTFLINEINFO& line) const
{
    int index = m_index;
    params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFLine), &line, &index);
}

int CVUIOTFLine::ReadShadeMode(IVParameter* params) const
{
    // Mode 1 is assumed without a parameter set, so no window lines are drawn for it.
    int shade = 1;
    if (params != nullptr)
        params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFShadeMode), &shade, nullptr);
    return shade;
}

void CVUIOTFLine::SetPointsWithHandles(const std::vector<CVPoint3D<double>>& points)
{
    m_points.Reset();
    for (const auto& p : points)
        m_points.AddPoint(p);
    // One flag per point, in the same order; HitTestPoint and DrawLine treat a point without a
    // flag as having no handle.
    m_handles.assign(points.size(), 1);
}

int CVUIOTFLine::PointX(int i) const
{
    return otfline::Round(m_points.GetPointAt(i).x);
}

int CVUIOTFLine::PointY(int i) const
{
    return otfline::Round(m_points.GetPointAt(i).y);
}

int CVUIOTFLine::PickDistance(POINT point) const
{
    // -1 means none measured yet, so the first point is always taken. Distances add both axes: 3
    // across and 4 down count as 7.
    int best = -1;
    for (int i = 0; i < m_points.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        const int d = otfgraph::TruncInt(std::fabs(point.x - p.x) + std::fabs(point.y - p.y));
        if (best < 0 || d < best)
            best = d;
    }
    return best;
}

int CVUIOTFLine::HitTest(POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    // Both indices are cleared first, so a hit found on an earlier move cannot survive into this
    // answer.
    m_hitPoint = -1;
    m_hitEdge = -1;
    int result = HitTestPoint(*point);
    // Only a negative answer passes the question on. A 0 from the point test means outside the
    // band and ends the search at once.
    if (result < 0)
        result = HitTestEdge(*point);
    if (result < 0)
        result = HitTestRegion(*point);
    m_hitKind = result < 0 ? kHitNothing : result;
    return m_hitKind;
}

int CVUIOTFLine::HitTestPoint(POINT point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (!g.InLineBand(point))
        return kHitOutside;
    for (int i = 0; i < m_points.GetNumPoint(); ++i) {
        if (i >= static_cast<int>(m_handles.size()) || m_handles[static_cast<size_t>(i)] == 0)
            continue;
        const CVPoint3D<double> p = m_points.GetPointAt(i);
        if (std::fabs(point.x - p.x) <= kTolerance && std::fabs(point.y - p.y) <= kTolerance) {
            m_hitPoint = i;
            return kHitPoint;
        }
    }
    return kHitNothing;
}

int CVUIOTFLine::HitTestEdge(POINT point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (!g.InLineBand(point))
        return kHitOutside;
    for (int i = 0; i + 1 < m_points.GetNumPoint(); ++i) {
        const CVPoint3D<double> a = m_points.GetPointAt(i);
        const CVPoint3D<double> b = m_points.GetPointAt(i + 1);
        bool hit = false;
        // Takes vertical segments, and with them two coinciding points, whose length of 0 would be
        // the divisor below. For y from 100 to 200 it accepts rows strictly between 96 and 204.
        if (a.x == b.x) {
            const double lower = std::min(a.y, b.y), upper = std::max(a.y, b.y);
            hit = std::fabs(point.x - a.x) < kTolerance && point.y > std::trunc(lower - kTolerance) &&
                  point.y < std::trunc(upper + kTolerance);
        } else if (a.x <= point.x && point.x <= b.x) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            // Distance from the line through a and b: the cross product over the length. For a
            // (0,0), b (30,40) and a press at (10,20) that is 200 / 50 = 4, which just misses.
            const double distance = std::fabs(dy * (point.x - a.x) - dx * (point.y - a.y)) / std::hypot(dx, dy);
            hit = distance < kTolerance;
        }
        if (hit) {
            m_hitEdge = i;
            return kHitEdge;
        }
    }
    return kHitNothing;
}

int CVUIOTFLine::HitTestRegion(POINT point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    std::vector<POINT> outline;
    // The two bottom corners close the polyline into the area under it. It is asked last, so
    // points and edges win over the inside.
    outline.push_back({g.r.left, g.PlotBottom()});
    for (int i = 0; i < m_points.GetNumPoint(); ++i)
        outline.push_back({PointX(i), PointY(i)});
    outline.push_back({g.r.right, g.PlotBottom()});
    CRgn region;
    if (!region.CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), WINDING))
        return kHitNothing;
    return region.PtInRegion(point) ? kHitInside : kHitNothing;
}

int CVUIOTFLine::Select(POINT* point)
{
    m_hitKind = HitTest(point);
    // Misses and presses outside the band leave the stored selection as it was.
    if (m_hitKind > 0) {
        if (IVParameter* params = Params()) {
            int index = m_index;
            params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFSelectedLine), &index, nullptr);
        }
    }
    return m_hitKind;
}

int CVUIOTFLine::StartDragging(unsigned int /*flags*/, POINT* point)
{
    // A second press during a drag is refused, so the first one keeps its hit and its start
    // position.
    if (m_enabled == 0 || m_pressed != 0 || point == nullptr)
        return 0;
    if (Select(point) < 0)
        return 0;
    m_pressed = 1;
    m_last = *point;
    return 2;
}

int CVUIOTFLine::Dragging(unsigned int /*flags*/, POINT* point)
{
    // The base class only shows the cursor over a point; moving anything is up to the derived
    // kinds.
    if (m_pressed == 0 && point != nullptr && HitTest(point) > 0 && m_hitPoint >= 0) {
        SetCursor(otfline::kPointCursor);
        return 1;
    }
    return 0;
}

int CVUIOTFLine::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_enabled == 0 || m_pressed == 0)
        return 0;
    m_pressed = 0;
    // A release where m_last stands counts as a click and selects again. m_last is the press
    // position unless a derived kind has moved it on.
    if (point != nullptr && m_last == CPoint(*point)) {
        Select(point);
        return 2;
    }
    return 0;
}

int CVUIOTFLine::KeyDown(unsigned int key, unsigned int /*repeat*/, unsigned int /*flags*/)
{
    // Several lines may receive the key; only the one under the mouse answers.
    if (key != VK_DELETE || m_hover == 0)
        return 0;
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    // The only line stays, as the delete button keeps it.
    int count = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &count, nullptr);
    if (count < 2)
        return 0;
    // A local copy, because the pointer is still in use while the notification may destroy this
    // widget and its m_index.
    int index = m_index;
    // The notification rebuilds the widgets, this one included: nothing of it is touched after.
    params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFRemoveLine), &index, nullptr);
    return 2;
}

void CVUIOTFLine::DrawWindow(CDC* dc, IVParameter* params, int penStyle, bool selected)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    // g.s is the density step of one column and the divisor below, so zero must be turned away.
    if (!g.Usable() || g.s == 0.0)
        return;
    // The borders lie half a width either side of the level, halved as whole numbers: level 300
    // and width 401 give 100 and 500. With low at -1000 and a step of 4, the first falls on column
    // 275.
    const int h = m_windowWidth / 2;
    CPen pen(penStyle, 1, selected ? otfline::kWindowSelected : otfline::kPlain);
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    for (const int level : {m_windowLevel - h, m_windowLevel + h}) {
        const int x = otfgraph::TruncInt((level - g.low) / g.s);
        dc->MoveTo(x, g.r.top);
        dc->LineTo(x, g.PlotBottom());
    }
}

int CVUIOTFLine::DrawLine(CDC* dc)
{
    IVParameter* params = Params();
    const int count = m_points.GetNumPoint();
    if (dc == nullptr || params == nullptr || count == 0)
        return 0;
    int selected = -1;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFSelectedLine), &selected, nullptr);
    const bool isSelected = selected == m_index;
    const int style = m_disable != 0 ? PS_DOT : PS_SOLID;
    // A dotted GDI pen must be 1 pixel wide to show its dots, so a disabled line stays thin.
    int width = m_disable != 0 ? 1 : 2;
    COLORREF colour = otfline::kPlain;
    // The nearest line is wholly green only while no point or edge is hit; otherwise just that
    // part is painted green further down.
    if (m_nearest != 0 && m_hitPoint < 0 && m_hitEdge < 0) {
        colour = otfline::kNearest;
    } else if (m_hitKind >= 2 || isSelected) {
        colour = otfline::kHit;
    } else {
        width = 1;
    }
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i)
        points.push_back({PointX(i), PointY(i)});
    CPen pen(style, width, colour);
    CBrush fill(otfline::kHandleFill);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), fill.GetSafeHandle());
        if (count > 1)
            dc->Polyline(points.data(), count);
        for (int i = 0; i < count; ++i)
            if (i < static_cast<int>(m_handles.size()) && m_handles[static_cast<size_t>(i)] != 0)
                dc->Rectangle(points[i].x - kTolerance, points[i].y - kTolerance, points[i].x + kTolerance + 1,
                              points[i].y + kTolerance + 1);
    }
    if (m_nearest != 0) {
        CPen green(style, width, otfline::kNearest);
        const CSelectedObject penScope(dc->GetSafeHdc(), green.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), fill.GetSafeHandle());
        // Drawn after the line and its handles so the mark lies on top. The bounds are checked
        // because a hit index can be older than the current points.
        if (m_hitPoint >= 0 && m_hitPoint < count) {
            const POINT p = points[static_cast<size_t>(m_hitPoint)];
            dc->Rectangle(p.x - kTolerance, p.y - kTolerance, p.x + kTolerance + 1, p.y + kTolerance + 1);
        } else if (m_hitEdge >= 0 && m_hitEdge + 1 < count) {
            dc->MoveTo(points[static_cast<size_t>(m_hitEdge)]);
            dc->LineTo(points[static_cast<size_t>(m_hitEdge) + 1]);
        }
    }
    // Mode 0 is the unshaded one, where the line's window is shown as two vertical lines.
    if (ReadShadeMode(params) == 0)
        DrawWindow(dc, params, style, isSelected);
    return 1;
}

int CVUIOTFLine::Draw(CDC* dc)
{
    return DrawLine(dc);
}
