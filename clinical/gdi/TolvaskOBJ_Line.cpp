/*
 * Stores a line as two end points in the design rectangle and draws it with its pen, with the
 * caption over it. SetLine writes the points, a layout passes the converted rectangle through
 * OnCalculateFinished, and that method keeps the end points which OnDraw and GetObjectOrg then
 * read. A layout therefore has to come before drawing.
 */
#include "gdi/TolvaskOBJ_Line.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

// MFC creates the object by its runtime class without arguments, which the default arguments of
// the first constructor allow.
IMPLEMENT_DYNCREATE(TolvaskOBJ_Line, TolvaskOBJ_Text)

TolvaskOBJ_Line::TolvaskOBJ_Line(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Text(unit, page)
{
    SetTextAlign(Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentCenter);
}

TolvaskOBJ_Line::TolvaskOBJ_Line(Gdiplus::Unit unit, float x1, float y1, float x2, float y2, Tolvask_Page* page)
    : TolvaskOBJ_Text(unit, page)
{
    SetTextAlign(Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentCenter);
    SetLine(x1, y1, x2, y2);
}

TolvaskOBJ_Line::~TolvaskOBJ_Line() = default;

// The end points of the last layout are not taken over; they stay this object's own until its next
// layout.
TolvaskOBJ_Line& TolvaskOBJ_Line::operator=(const TolvaskOBJ_Line& other)
{
    if (this != &other) {
        TolvaskOBJ_Text::operator=(other);
        Tolvask_Pen::operator=(other);
    }
    return *this;
}

CString TolvaskOBJ_Line::GetClassNameW() const { return L"TolvaskOBJ_Line"; }

void TolvaskOBJ_Line::SetLine(float x1, float y1, float x2, float y2)
{
    // Width and height take the second point as it is: a line from (10, 20) to (50, 20) is stored
    // with width 50, not 40.
    Tolvask_Object::SetDesignRect(x1, y1, x2, y2, 0, TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
}

void TolvaskOBJ_Line::SetLine(Gdiplus::Unit unit, float x1, float y1, float x2, float y2)
{
    SetDesignUnit(unit);
    SetLine(x1, y1, x2, y2);
}

int TolvaskOBJ_Line::Copy(Tolvask_Object* source)
{
    // The pen is taken over from another line only; the text base gets any source.
    if (auto* line = DYNAMIC_DOWNCAST(TolvaskOBJ_Line, source); line && line != this)
        Tolvask_Pen::operator=(*line);
    return TolvaskOBJ_Text::Copy(source);
}

Gdiplus::RectF TolvaskOBJ_Line::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                      int pixelsPerMM)
{
    // The four numbers are end points: the caption does not move them.
    return Tolvask_Object::OnCalculateObjectRect(info, unit, zoom, pixelsPerMM);
}

// Keeps the end points and returns a rectangle with signed extents: (50, 20) to (10, 20) gives x
// 50, y 20, width -40 and height 1. A zero extent becomes 1, so a level or upright line still has
// an area.
Gdiplus::RectF TolvaskOBJ_Line::OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO&, Gdiplus::Unit,
                                                    int, int)
{
    m_fX1 = rect.X;
    m_fY1 = rect.Y;
    m_fX2 = rect.Width;
    m_fY2 = rect.Height;
    const float dx = m_fX2 - m_fX1;
    const float dy = m_fY2 - m_fY1;
    return Gdiplus::RectF(m_fX1, m_fY1, dx == 0 ? 1.0f : dx, dy == 0 ? 1.0f : dy);
}

Gdiplus::PointF TolvaskOBJ_Line::GetObjectOrg(Gdiplus::Unit unit, int zoom, int force)
{
    GetObjectRect(unit, zoom, force);
    return Gdiplus::PointF(m_fX1, m_fY1);
}

TOLVASK_OBJECT_HIT TolvaskOBJ_Line::HitTest(CPoint point, int zoom, int tolerance)
{
    const TOLVASK_OBJECT_HIT hit = Tolvask_Object::HitTest(point, zoom, tolerance);
    if (hit == TOLVASK_HIT_NONE)
        return hit;
    const __TOLVASK_OBJECT_INFO& d = GetDesignInfo();
    const float y1 = d.fY, y2 = d.fHeight;
    const float r = (y2 == 0 || y2 == y1) ? 0.0f : (d.fWidth - d.fX) / (y2 - y1);
    switch (hit) {
    case TOLVASK_HIT_TOPLEFT:
    case TOLVASK_HIT_BOTTOMRIGHT: return r > 1 ? TOLVASK_HIT_NONE : hit;
    case TOLVASK_HIT_TOPRIGHT:
    case TOLVASK_HIT_BOTTOMLEFT: return r < 1 ? TOLVASK_HIT_NONE : hit;
    // A hit other than the four corners counts as inside.
    default: return TOLVASK_HIT_INSIDE;
    }
}

void TolvaskOBJ_Line::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                             int pixelsPerMM)
{
    if (CreatePen(graphics->GetPageUnit(), pixelsPerMM, zoom)) {
        graphics->DrawLine(GetPen(), m_fX1, m_fY1, m_fX2, m_fY2);
        ReleasePen();
    }
    if (IsEmpty())
        return;
    Gdiplus::RectF box = objectRect;
    // Lines running left or up have negative extents, which the text layout should not get.
    Tolvask_Util::NormalizeRect(box);
    // Put back at the end, so what the text calls do to the alignment does not last.
    const Gdiplus::StringAlignment h = GetTextAlignHorizontal();
    const Gdiplus::StringAlignment v = GetTextAlignVertical();
    // A copy, because the layout takes it by reference and could change the design values.
    __TOLVASK_OBJECT_INFO info = GetDesignInfo();
    // The caption is laid out in the line's bounding box.
    TolvaskOBJ_Text::OnCalculateFinished(box, info, graphics->GetPageUnit(), zoom, pixelsPerMM);
    TolvaskOBJ_Text::OnDraw(graphics, clip, box, zoom, pixelsPerMM);
    SetTextAlign(h, v);
}

int TolvaskOBJ_Line::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // A missing child is skipped: that part keeps its present values and the result is still 1.
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"TolvaskOBJ_Text"))
        ReadTextContent(xml, text);
    if (IXMLDOMNodePtr pen = FindChild(xml, node, L"Tolvask_Pen"))
        ReadTolvask_Pen(xml, pen);
    return 1;
}

int TolvaskOBJ_Line::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    if (IXMLDOMNodePtr text = AppendChild(xml, node, L"TolvaskOBJ_Text"))
        WriteTextContent(xml, text);
    if (IXMLDOMNodePtr pen = AppendChild(xml, node, L"Tolvask_Pen"))
        WriteTolvask_Pen(xml, pen);
    return 1;
}
