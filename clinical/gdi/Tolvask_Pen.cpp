/*
 * Keeps a pen's style as plain values and builds a GDI+ pen from them on request. The stored
 * values are the lasting state; the live pen is made by one of the create calls, fetched with
 * GetPen and dropped by ReleasePen. Most setters write the stored value and also change a live pen
 * if there is one, so they work before and during a drawing pass. The XML calls save and restore
 * the plain values only.
 */
#include "gdi/Tolvask_Pen.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include <new>

Tolvask_Pen::Tolvask_Pen(const Tolvask_Pen& other) { *this = other; }

// Copies the style but not the live pen. The target's own pen is dropped, so GetPen returns null
// until a create call is made on it.
Tolvask_Pen& Tolvask_Pen::operator=(const Tolvask_Pen& other)
{
    if (this == &other)
        return *this;
    ReleasePen();
    // Each pen owns its brush, so the copy needs a clone; sharing the pointer would delete the
    // brush twice.
    m_pBrush.reset(other.m_pBrush ? other.m_pBrush->Clone() : nullptr);
    // Only the pointer is copied, here and for the custom caps below. Both pens then depend on the
    // same storage of the caller.
    m_pDashArray = other.m_pDashArray;
    m_nDashCount = other.m_nDashCount;
    m_nColor = other.m_nColor;
    m_nDashStyle = other.m_nDashStyle;
    m_nAlignment = other.m_nAlignment;
    m_nLineJoin = other.m_nLineJoin;
    m_nStartCap = other.m_nStartCap;
    m_pCustomStartCap = other.m_pCustomStartCap;
    m_nEndCap = other.m_nEndCap;
    m_pCustomEndCap = other.m_pCustomEndCap;
    m_nDashCap = other.m_nDashCap;
    m_bNull = other.m_bNull;
    m_nUnit = other.m_nUnit;
    m_fWidth = other.m_fWidth;
    return *this;
}

Tolvask_Pen::~Tolvask_Pen() = default;

// Needs a live pen, as m_pPen is used unchecked; MakePen calls it only after its null check. A
// custom cap object is set only when the stored cap type asks for one.
void Tolvask_Pen::ApplyCaps()
{
    m_pPen->SetStartCap(m_nStartCap);
    if (m_nStartCap == Gdiplus::LineCapCustom)
        m_pPen->SetCustomStartCap(m_pCustomStartCap);
    m_pPen->SetEndCap(m_nEndCap);
    if (m_nEndCap == Gdiplus::LineCapCustom)
        m_pPen->SetCustomEndCap(m_pCustomEndCap);
}

// All create calls end here. An earlier pen is dropped first, so a failed allocation leaves no pen
// and returns 0.
int Tolvask_Pen::MakePen(float width)
{
    ReleasePen();
    m_pPen.reset(new (std::nothrow) Gdiplus::Pen(Gdiplus::Color(m_nColor), width));
    if (!m_pPen)
        return 0;
    m_pPen->SetColor(Gdiplus::Color(m_nColor));
    m_pPen->SetDashStyle(m_nDashStyle);
    m_pPen->SetAlignment(m_nAlignment);
    m_pPen->SetLineJoin(m_nLineJoin);
    m_pPen->SetDashCap(m_nDashCap);
    ApplyCaps();
    // The pattern is set only for the custom style and only with an array at hand; the other dash
    // styles bring their own pattern.
    if (m_nDashStyle == Gdiplus::DashStyleCustom && m_pDashArray)
        m_pPen->SetDashPattern(m_pDashArray, m_nDashCount);
    return 1;
}

// The unit given here is the target, normally that of the drawing surface; the stored width is
// converted from m_nUnit into it.
int Tolvask_Pen::CreatePen(Gdiplus::Unit unit, int pixelsPerMM, int zoom)
{
    return MakePen(Tolvask_Util::ConvertUnitAndZoom(m_fWidth, m_nUnit, unit, zoom, pixelsPerMM));
}

int Tolvask_Pen::CreatePen(Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Color& color, int zoom)
{
    if (!CreatePen(unit, pixelsPerMM, zoom))
        return 0;
    // The colour is also written to the stored style, so it stays in force for later pens, not
    // just for this one.
    SetPenColor(color);
    return 1;
}

int Tolvask_Pen::CreatePen(Gdiplus::Unit unit, int pixelsPerMM, const Gdiplus::Brush* brush, int zoom)
{
    if (!CreatePen(unit, pixelsPerMM, zoom))
        return 0;
    // With a null brush the new pen keeps its plain colour, and a brush stored earlier is dropped.
    SetPenBrush(brush);
    return 1;
}

// Here the unit belongs to the given width and the result is in pixels, the reverse of CreatePen.
// The stored width and unit are neither used nor changed.
int Tolvask_Pen::CreatePenEx(Gdiplus::Unit unit, float width, int pixelsPerMM, int zoom)
{
    return MakePen(Tolvask_Util::ConvertUnitAndZoom(width, unit, Gdiplus::UnitPixel, zoom, pixelsPerMM));
}

void Tolvask_Pen::ReleasePen() { m_pPen.reset(); }

void Tolvask_Pen::SetPenColor(const Gdiplus::Color& color)
{
    m_nColor = color.GetValue();
    if (m_pPen)
        m_pPen->SetColor(color);
}

void Tolvask_Pen::SetPenColorFromCOLORREF(COLORREF color) { SetPenColor(Gdiplus::Color(Tolvask_Util::MakeARGB(color, 255))); }

void Tolvask_Pen::SetPenBrush(const Gdiplus::Brush* brush)
{
    m_pBrush.reset(brush ? brush->Clone() : nullptr);
    if (m_pPen && m_pBrush)
        m_pPen->SetBrush(m_pBrush.get());
}

void Tolvask_Pen::SetPenStyleEx(Gdiplus::DashStyle style, float* dashes, int count)
{
    if (m_pPen) {
        m_pPen->SetDashStyle(style);
        if (style == Gdiplus::DashStyleCustom && dashes)
            m_pPen->SetDashPattern(dashes, count);
    }
    // The array is kept by pointer, because MakePen reads it again for each new pen. Without an
    // array the count becomes 0, so the two fields agree.
    m_pDashArray = dashes;
    m_nDashCount = dashes ? count : 0;
    m_nDashStyle = style;
}

void Tolvask_Pen::SetPenAlignment(Gdiplus::PenAlignment alignment)
{
    m_nAlignment = alignment;
    if (m_pPen)
        m_pPen->SetAlignment(alignment);
}

void Tolvask_Pen::SetPenLineJoin(Gdiplus::LineJoin join)
{
    m_nLineJoin = join;
    if (m_pPen)
        m_pPen->SetLineJoin(join);
}

void Tolvask_Pen::SetPenLineCap(Gdiplus::LineCap startCap, Gdiplus::LineCap endCap, Gdiplus::DashCap dashCap)
{
    m_nStartCap = startCap;
    m_nEndCap = endCap;
    m_nDashCap = dashCap;
    if (m_pPen)
        m_pPen->SetLineCap(startCap, endCap, dashCap);
}

void Tolvask_Pen::SetPenStartCap(Gdiplus::LineCap cap, Gdiplus::CustomLineCap* custom)
{
    // The cap type and the custom object are kept consistent: custom with an object stores both,
    // custom with null falls back to a flat cap, and a round cap with an object stores round and
    // ignores the object.
    const bool keep = cap == Gdiplus::LineCapCustom && custom;
    m_pCustomStartCap = keep ? custom : nullptr;
    m_nStartCap = cap == Gdiplus::LineCapCustom && !custom ? Gdiplus::LineCapFlat : cap;
    if (m_pPen) {
        m_pPen->SetStartCap(m_nStartCap);
        m_pPen->SetCustomStartCap(m_pCustomStartCap);
    }
}

void Tolvask_Pen::SetPenEndCap(Gdiplus::LineCap cap, Gdiplus::CustomLineCap* custom)
{
    const bool keep = cap == Gdiplus::LineCapCustom && custom;
    m_pCustomEndCap = keep ? custom : nullptr;
    m_nEndCap = cap == Gdiplus::LineCapCustom && !custom ? Gdiplus::LineCapFlat : cap;
    if (m_pPen) {
        m_pPen->SetEndCap(m_nEndCap);
        m_pPen->SetCustomEndCap(m_pCustomEndCap);
    }
}

void Tolvask_Pen::SetPenDashCap(Gdiplus::DashCap cap)
{
    m_nDashCap = cap;
    if (m_pPen)
        m_pPen->SetDashCap(cap);
}

// Values that a live pen can take over go through the setters. Unit and width are assigned
// directly, as they count only when the next pen is made.
int Tolvask_Pen::ReadTolvask_Pen(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    m_bNull = ReadBool(xml, node, L"null");
    SetPenColor(Tolvask_Util::StringToColor(Attribute(xml, node, L"color"), Gdiplus::Color(0xFF000000)));
    m_nUnit = static_cast<Gdiplus::Unit>(ReadStyle(xml, node, L"unit", 0, 6, 2));
    m_fWidth = ReadReal(xml, node, L"width");
    // The range ends at 4, DashStyleDashDotDot, so the custom style with its array is outside what
    // the XML carries. The cap ranges likewise end at the triangle cap.
    SetPenStyle(static_cast<Gdiplus::DashStyle>(ReadStyle(xml, node, L"dash_style", 0, 4, 0)));
    SetPenDashCap(static_cast<Gdiplus::DashCap>(ReadStyle(xml, node, L"dash_cap", 0, 3, 0)));
    SetPenStartCap(static_cast<Gdiplus::LineCap>(ReadStyle(xml, node, L"start_cap", 0, 3, 0)));
    SetPenEndCap(static_cast<Gdiplus::LineCap>(ReadStyle(xml, node, L"end_cap", 0, 3, 0)));
    SetPenAlignment(static_cast<Gdiplus::PenAlignment>(ReadStyle(xml, node, L"align", 0, 1, 0)));
    SetPenLineJoin(static_cast<Gdiplus::LineJoin>(ReadStyle(xml, node, L"join", 0, 3, 0)));
    return 1;
}

// The brush, the dash array and the custom cap objects are not written. The unit goes out with the
// width, which has no meaning without it.
int Tolvask_Pen::WriteTolvask_Pen(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteBool(xml, node, L"null", m_bNull);
    WriteText(xml, node, L"color", Tolvask_Util::ColorToString(GetPenColor()));
    WriteInt(xml, node, L"unit", m_nUnit);
    WriteReal(xml, node, L"width", m_fWidth);
    WriteInt(xml, node, L"dash_style", m_nDashStyle);
    WriteInt(xml, node, L"dash_cap", m_nDashCap);
    WriteInt(xml, node, L"start_cap", m_nStartCap);
    WriteInt(xml, node, L"end_cap", m_nEndCap);
    WriteInt(xml, node, L"align", m_nAlignment);
    WriteInt(xml, node, L"join", m_nLineJoin);
    return 1;
}
