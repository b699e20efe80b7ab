/*
 * Keeps a list of points in the design unit and draws a converted copy of it. A layout calls
 * OnCalculateObjectRect, which rebuilds the display points and returns their bounds; OnDraw then
 * fills and strokes those same points, so it shows the state of the last layout. Editing the
 * points leaves the design rectangle alone until ApplyPoints is called.
 */
#include "gdi/TolvaskOBJ_Polyline.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxResult.h"
#include "utility/VyxXml.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(TolvaskOBJ_Polyline, TolvaskOBJ_Face)

namespace {

// One pass over the points for the extremes: (10, 40) and (30, 5) give x 10, y 5, width 20 and
// height 35. A single point gives a 0 x 0 rectangle at its place.
Gdiplus::RectF PolylineBounds(const std::vector<Gdiplus::PointF>& points)
{
    if (points.empty())
        return Gdiplus::RectF(0, 0, 0, 0);
    float left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
    for (const Gdiplus::PointF& p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    return Gdiplus::RectF(left, top, right - left, bottom - top);
}

} // namespace

TolvaskOBJ_Polyline::TolvaskOBJ_Polyline(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Face(unit, page) {}

TolvaskOBJ_Polyline::TolvaskOBJ_Polyline(Gdiplus::Unit unit, float x, float y, float width, float height,
                                         Tolvask_Page* page)
    : TolvaskOBJ_Face(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Polyline::~TolvaskOBJ_Polyline() = default;

void TolvaskOBJ_Polyline::AddPoint(const Gdiplus::PointF& point)
{
    m_Points.push_back(point);
    SetModify(1);
}

void TolvaskOBJ_Polyline::AppendPoint(const std::vector<Gdiplus::PointF>& points)
{
    m_Points.insert(m_Points.end(), points.begin(), points.end());
    SetModify(1);
}

void TolvaskOBJ_Polyline::Clear()
{
    m_Points.clear();
    SetModify(1);
}

void TolvaskOBJ_Polyline::ApplyPoints()
{
    if (m_Points.empty()) {
        // Only the size changes; the design position stays where it was.
        SetDesignSize(0, 0);
        return;
    }
    const Gdiplus::RectF box = PolylineBounds(m_Points);
    SetDesignRect(box.X, box.Y, box.Width, box.Height, 0, TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
}

CString TolvaskOBJ_Polyline::GetClassNameW() const { return L"TolvaskOBJ_Polyline"; }

int TolvaskOBJ_Polyline::Copy(Tolvask_Object* source)
{
    // The display points are not copied, as the next layout builds them from the copied points.
    if (auto* line = DYNAMIC_DOWNCAST(TolvaskOBJ_Polyline, source); line && line != this) {
        m_nFillMode = line->m_nFillMode;
        m_Points = line->m_Points;
        SetModify(1);
    }
    return TolvaskOBJ_Face::Copy(source);
}

Gdiplus::RectF TolvaskOBJ_Polyline::CreateDisplayPoints(Gdiplus::Unit unit, int zoom, int pixelsPerMM)
{
    // Built anew on each call, since unit, zoom and resolution can differ from the last one.
    m_DisplayPoints.clear();
    m_DisplayPoints.reserve(m_Points.size());
    const Gdiplus::Unit design = GetDesignUnit();
    for (const Gdiplus::PointF& p : m_Points)
        m_DisplayPoints.emplace_back(Tolvask_Util::ConvertUnitAndZoom(p.X, design, unit, zoom, pixelsPerMM),
                                     Tolvask_Util::ConvertUnitAndZoom(p.Y, design, unit, zoom, pixelsPerMM));
    return PolylineBounds(m_DisplayPoints);
}

Gdiplus::RectF TolvaskOBJ_Polyline::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO&, Gdiplus::Unit unit, int zoom,
                                                          int pixelsPerMM)
{
    return CreateDisplayPoints(unit, zoom, pixelsPerMM);
}

int TolvaskOBJ_Polyline::FillDisplayPoints(Gdiplus::Graphics* graphics)
{
    if (m_DisplayPoints.empty())
        return 0;
    // Two points enclose no area, but the result is still 1 so that OnDraw goes on to the stroke.
    if (IsFill() && m_DisplayPoints.size() >= 3) {
        const Gdiplus::SolidBrush brush(GetFillColor());
        graphics->FillPolygon(&brush, m_DisplayPoints.data(), static_cast<INT>(m_DisplayPoints.size()), m_nFillMode);
    }
    return 1;
}

void TolvaskOBJ_Polyline::StrokeDisplayPoints(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen)
{
    graphics->DrawLines(pen, m_DisplayPoints.data(), static_cast<INT>(m_DisplayPoints.size()));
}

void TolvaskOBJ_Polyline::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect,
                                 int zoom, int pixelsPerMM)
{
    // The fill comes first so that the outline lies over it. CreatePen is last in the condition,
    // so a pen is made only when it will be used, and ReleasePen follows each one that was made.
    if (FillDisplayPoints(graphics) && !IsPenNull() && m_DisplayPoints.size() >= 2 &&
        CreatePen(graphics->GetPageUnit(), pixelsPerMM, zoom)) {
        StrokeDisplayPoints(graphics, GetPen());
        ReleasePen();
    }
    TolvaskOBJ_Text::OnDraw(graphics, clip, objectRect, zoom, pixelsPerMM);
}

int TolvaskOBJ_Polyline::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // 1 is the winding mode, as WriteClassToXML stores it; other values fall back to alternate.
    m_nFillMode = ReadInt(xml, node, L"fill") == 1 ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate;
    m_Points.clear();
    SetModify(1);
    const int count = xml.GetNodeCount2(node, L"Point");
    // A refused design keeps an empty point list, still gets its face read below, and ends with
    // result 0.
    if (count > kMaxPoints) {
        // Beyond any drawn design: refused rather than laid out and drawn point by point.
        CString detail;
        detail.Format(L"%d points, at most %d", count, kMaxPoints);
        xml.SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, -207, VyxResult::GetResultString(-207), detail, CString(__FILE__),
                   L"TolvaskOBJ_Polyline::ReadClassFromXML", __LINE__, 1);
    } else {
        // By siblings: looking each point up by its index would make reading quadratic.
        m_Points.reserve(static_cast<size_t>(count));
        for (IXMLDOMNodePtr child = node->GetfirstChild(); child; child = child->GetnextSibling()) {
            CString name;
            VyxXml::GetNodeName2(child, name);
            // Other children, such as the face, stand among the same siblings and are passed over.
            if (name == L"Point")
                m_Points.emplace_back(ReadReal(xml, child, L"x"), ReadReal(xml, child, L"y"));
        }
    }
    if (IXMLDOMNodePtr face = FindChild(xml, node, L"TolvaskOBJ_Face"))
        ReadFaceContent(xml, face);
    return count > kMaxPoints ? 0 : 1;
}

int TolvaskOBJ_Polyline::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteInt(xml, node, L"fill", static_cast<int>(m_nFillMode));
    // Points from an earlier write into this node would otherwise be read back together with the
    // new ones.
    xml.RemoveChildNodeAll2(node, L"Point");
    for (const Gdiplus::PointF& p : m_Points) {
        IXMLDOMNodePtr point = AppendChild(xml, node, L"Point");
        WriteReal(xml, point, L"x", p.X);
        WriteReal(xml, point, L"y", p.Y);
    }
    if (IXMLDOMNodePtr face = AppendChild(xml, node, L"TolvaskOBJ_Face"))
        WriteFaceContent(xml, face);
    return 1;
}
