/*
 * Draws millimetre paper as two sets of lines. Layout comes first: OnCalculateFinished converts
 * the ruler lengths to the drawing unit and widens the rectangle by the inner ones, and OnDraw
 * takes them off again to find the paper's edges. RulerEnds tells OnDraw how far a major line runs
 * past those edges. The setter, the length arrays and the XML names share one numbering of the
 * sides.
 */
#include "ecg/VyxREOBJ_Grid.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"
#include "utility/VyxXml.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(VyxREOBJ_Grid, Tolvask_Object)

namespace vyx_re_grid {
// The position in the array is the side number under which a length is read and written;
// reordering would swap the sides of stored grids.
constexpr const wchar_t* kSides[4] = {L"left", L"top", L"right", L"bottom"};
}

VyxREOBJ_Grid::VyxREOBJ_Grid(Gdiplus::Unit unit, Tolvask_Page* page) : Tolvask_Object(unit, page) { Init(); }

VyxREOBJ_Grid::VyxREOBJ_Grid(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page)
{
    Init();
}

VyxREOBJ_Grid::~VyxREOBJ_Grid() = default;

void VyxREOBJ_Grid::Init()
{
    m_GridPen.SetPenColor(0xFFFFA0A0ul);
    m_GridPen.SetPenWidth(Gdiplus::UnitPixel, 1);
    m_InnerPen.SetPenColor(0xFFFFCDCDul);
    m_InnerPen.SetPenWidth(Gdiplus::UnitPixel, 1);
    EnableAntiAlias(0);
}

VyxREOBJ_Grid& VyxREOBJ_Grid::operator=(const VyxREOBJ_Grid& other)
{
    if (this != &other) {
        Tolvask_Object::operator=(other);
        m_GridPen = other.m_GridPen;
        m_InnerPen = other.m_InnerPen;
    }
    return *this;
}

CString VyxREOBJ_Grid::GetClassNameW() const { return L"VyxREOBJ_Grid"; }

void VyxREOBJ_Grid::SetGridRuler(int side, float inner, float outer)
{
    if (side < 0 || side > 3)
        return;
    // Kept in the object's own unit; OnCalculateFinished converts them at layout, so they follow
    // the zoom.
    m_Inner[side] = inner;
    m_Outer[side] = outer;
    SetModify(1);
}

int VyxREOBJ_Grid::Copy(Tolvask_Object* source)
{
    if (auto* grid = DYNAMIC_DOWNCAST(VyxREOBJ_Grid, source); grid && grid != this) {
        m_GridPen = grid->m_GridPen;
        m_InnerPen = grid->m_InnerPen;
    }
    return Tolvask_Object::Copy(source);
}

Gdiplus::RectF VyxREOBJ_Grid::OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info,
                                                  Gdiplus::Unit unit, int zoom, int pixelsPerMM)
{
    for (int i = 0; i < 4; ++i) {
        m_InnerCalc[i] = Tolvask_Util::ConvertUnitAndZoom(m_Inner[i], info.nUnit, unit, zoom, pixelsPerMM);
        m_OuterCalc[i] = Tolvask_Util::ConvertUnitAndZoom(m_Outer[i], info.nUnit, unit, zoom, pixelsPerMM);
    }
    // With inner lengths of 2 on the left and 3 on the right, a width of 100 becomes 105 and X
    // moves 2 to the left.
    return Gdiplus::RectF(rect.X - m_InnerCalc[0], rect.Y - m_InnerCalc[1],
                          rect.Width + m_InnerCalc[0] + m_InnerCalc[2], rect.Height + m_InnerCalc[1] + m_InnerCalc[3]);
}

void VyxREOBJ_Grid::RulerEnds(int index, int firstSide, int secondSide, float& first, float& second) const
{
    first = second = 0;
    if (index % 5 != 1)
        return;
    // Ruler marks alternate: odd ones take the inner lengths, even ones the outer where set.
    const bool outer = (index / 5) % 2 == 1;
    first = outer && m_OuterCalc[firstSide] > 0 ? m_OuterCalc[firstSide] : m_InnerCalc[firstSide];
    second = outer && m_OuterCalc[secondSide] > 0 ? m_OuterCalc[secondSide] : m_InnerCalc[secondSide];
}

void VyxREOBJ_Grid::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF r, int zoom,
                           int pixelsPerMM)
{
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    const float m = Tolvask_Util::ConvertUnitAndZoom(1, Gdiplus::UnitMillimeter, unit, zoom, pixelsPerMM);
    const float major = 5 * m;
    // Written as a negation so that a NaN is caught too. With a step of 0 the loops below would
    // not advance.
    if (!(m > 0))
        return;
    const float x0 = r.X + m_InnerCalc[0];
    const float y0 = r.Y + m_InnerCalc[1];
    const float x1 = r.X + r.Width - m_InnerCalc[2];
    const float y1 = r.Y + r.Height - m_InnerCalc[3];
    const float xr = std::min(x1, clip.X + clip.Width);
    const float yb = std::min(y1, clip.Y + clip.Height);
    // Lines left of or above the clip are stepped over but not drawn, and each line is cut a
    // ruler square beyond the clip: what the clip shows is the same, and a small clip on a page
    // drawn large (the magnifier) costs only its own lines.
    const float xl = clip.X - major, yt = clip.Y - major;
    const float top = std::max(y0, yt), bottom = std::min(y1, yb + major);
    const float left = std::max(x0, xl), right = std::min(x1, xr + major);
    if (!m_InnerPen.IsPenNull() && m_InnerPen.CreatePen(unit, pixelsPerMM, zoom)) {
        Gdiplus::Pen* pen = m_InnerPen.GetPen();
        // Stepping before drawing leaves the edges to the major lines: paper 10 mm wide gets pale
        // lines at 1 to 9 mm. The one at 5 mm is then covered by the stronger pen, which is why
        // that pen comes second.
        for (float x = x0; x < xr - m;) {
            x += m;
            if (x >= xl)
                graphics->DrawLine(pen, x, top, x, bottom);
        }
        for (float y = y0; y < yb - m;) {
            y += m;
            if (y >= yt)
                graphics->DrawLine(pen, left, y, right, y);
        }
        m_InnerPen.ReleasePen();
    }
    if (!m_GridPen.IsPenNull() && m_GridPen.CreatePen(unit, pixelsPerMM, zoom)) {
        Gdiplus::Pen* pen = m_GridPen.GetPen();
        float e1 = 0, e2 = 0;
        int k = 0;
        for (float x = x0; x <= xr + m / 2; x += major, ++k) {
            if (x < xl)
                continue;
            // Vertical lines are lengthened at the top and bottom, sides 1 and 3; the horizontal
            // ones below use 0 and 2.
            RulerEnds(k, 1, 3, e1, e2);
            graphics->DrawLine(pen, x, std::max(y0 - e1, yt), x, std::min(y1 + e2, yb + major));
        }
        k = 0;
        for (float y = y0; y <= yb + m / 2; y += major, ++k) {
            if (y < yt)
                continue;
            RulerEnds(k, 0, 2, e1, e2);
            graphics->DrawLine(pen, std::max(x0 - e1, xl), y, std::min(x1 + e2, xr + major), y);
        }
        m_GridPen.ReleasePen();
    }
}

int VyxREOBJ_Grid::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    const wchar_t* rulers[2] = {L"InnerRuler", L"OuterRuler"};
    float* values[2] = {m_Inner, m_Outer};
    for (int r = 0; r < 2; ++r)
        for (int side = 0; side < 4; ++side) {
            CString text;
            xml.GetChildNodeAttribute2(node, rulers[r], vyx_re_grid::kSides[side], text, 0);
            // An empty attribute reads as 0, which clears a length set before.
            values[r][side] = text.IsEmpty() ? 0.0f : static_cast<float>(VyxGF::StringToDouble(text));
        }
    // A pen whose element is absent keeps its present settings.
    if (IXMLDOMNodePtr inner = FindChild(xml, node, L"InnerPen"))
        m_InnerPen.ReadTolvask_Pen(xml, inner);
    if (IXMLDOMNodePtr outer = FindChild(xml, node, L"OutterPen"))
        m_GridPen.ReadTolvask_Pen(xml, outer);
    return 1;
}

int VyxREOBJ_Grid::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    const wchar_t* rulers[2] = {L"InnerRuler", L"OuterRuler"};
    const float* values[2] = {m_Inner, m_Outer};
    for (int r = 0; r < 2; ++r)
        if (IXMLDOMNodePtr ruler = AppendChild(xml, node, rulers[r]))
            for (int side = 0; side < 4; ++side)
                WriteReal(xml, ruler, vyx_re_grid::kSides[side], values[r][side]);
    if (IXMLDOMNodePtr inner = AppendChild(xml, node, L"InnerPen"))
        m_InnerPen.WriteTolvask_Pen(xml, inner);
    // Spelled as ReadClassFromXML looks it up; changing one of the two alone would leave the
    // stored major pen unread.
    if (IXMLDOMNodePtr outer = AppendChild(xml, node, L"OutterPen"))
        m_GridPen.WriteTolvask_Pen(xml, outer);
    return 1;
}
