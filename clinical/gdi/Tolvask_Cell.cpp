/*
 * Keeps six pens for the borders of a cell and passes each call on to the pen of the border named.
 * Nearly every per-border method goes through GetBorderPen, which returns null for a border
 * outside the range, so the check sits in one place. The All methods and the XML pair loop over
 * the pens directly. For drawing, CreatePen comes first, then GetPen, then ReleasePen for the same
 * border.
 */
#include "gdi/Tolvask_Cell.h"

#include "gdi/TolvaskXmlIO.h"

namespace tolvask_cell {

// The order must follow TOLVASK_BORDER_TYPE, because reading and writing use one index for both
// name and pen. Swapping two names would load one border's style into another.
constexpr const wchar_t* kBorderNames[TOLVASK_BORDER_COUNT] = {L"Top",   L"Left",  L"Bottom",
                                                                L"Right", L"Slash", L"BackSlash"};

// Callers can cast any integer to the enum, so both ends are checked; TOLVASK_BORDER_COUNT itself
// is refused as well.
bool Valid(TOLVASK_BORDER_TYPE border) { return border >= 0 && border < TOLVASK_BORDER_COUNT; }

}  // namespace tolvask_cell

Tolvask_Cell::Tolvask_Cell()
{
    for (Tolvask_Pen& pen : m_Pens)
        pen.SetPenAlignment(Gdiplus::PenAlignmentInset);
    // The edges keep the pen's own default for this flag; only the diagonals are switched off
    // here.
    m_Pens[TOLVASK_BORDER_SLASH].SetPenNull(1);
    m_Pens[TOLVASK_BORDER_BACKSLASH].SetPenNull(1);
}

const wchar_t* Tolvask_Cell::GetBorderName(TOLVASK_BORDER_TYPE border)
{
    // Null for an invalid border, so the result needs a test before it is used as text.
    return tolvask_cell::Valid(border) ? tolvask_cell::kBorderNames[border] : nullptr;
}

Tolvask_Pen* Tolvask_Cell::GetBorderPen(TOLVASK_BORDER_TYPE border)
{
    return tolvask_cell::Valid(border) ? &m_Pens[border] : nullptr;
}

// Lets the const queries IsPenNull and GetPen share the same range check.
const Tolvask_Pen* Tolvask_Cell::GetBorderPen(TOLVASK_BORDER_TYPE border) const
{
    return tolvask_cell::Valid(border) ? &m_Pens[border] : nullptr;
}

void Tolvask_Cell::ReleasePen(TOLVASK_BORDER_TYPE border)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->ReleasePen();
}

int Tolvask_Cell::CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM, int zoom)
{
    Tolvask_Pen* pen = GetBorderPen(border);
    // A 0 for an invalid border reads to the caller like a pen that could not be made, so one test
    // covers both before drawing.
    return pen ? pen->CreatePen(unit, pixelsPerMM, zoom) : 0;
}

int Tolvask_Cell::CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM,
                            const Gdiplus::Color& color, int zoom)
{
    Tolvask_Pen* pen = GetBorderPen(border);
    // The colour is passed for this creation only; this method does not call SetPenColor.
    return pen ? pen->CreatePen(unit, pixelsPerMM, color, zoom) : 0;
}

int Tolvask_Cell::CreatePen(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, int pixelsPerMM,
                            const Gdiplus::Brush* brush, int zoom)
{
    Tolvask_Pen* pen = GetBorderPen(border);
    return pen ? pen->CreatePen(unit, pixelsPerMM, brush, zoom) : 0;
}

void Tolvask_Cell::SetPenBrush(TOLVASK_BORDER_TYPE border, const Gdiplus::Brush* brush)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenBrush(brush);
}

void Tolvask_Cell::SetPenColor(TOLVASK_BORDER_TYPE border, const Gdiplus::Color& color)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenColor(color);
}

void Tolvask_Cell::SetPenColor(TOLVASK_BORDER_TYPE border, unsigned long argb)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenColor(argb);
}

void Tolvask_Cell::SetPenColor(TOLVASK_BORDER_TYPE border, BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenColor(red, green, blue, alpha);
}

void Tolvask_Cell::SetPenStyle(TOLVASK_BORDER_TYPE border, Gdiplus::DashStyle style)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenStyle(style);
}

void Tolvask_Cell::SetPenAlignment(TOLVASK_BORDER_TYPE border, Gdiplus::PenAlignment alignment)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenAlignment(alignment);
}

void Tolvask_Cell::SetPenLineJoin(TOLVASK_BORDER_TYPE border, Gdiplus::LineJoin join)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenLineJoin(join);
}

void Tolvask_Cell::SetPenLineCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap startCap, Gdiplus::LineCap endCap,
                                 Gdiplus::DashCap dashCap)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenLineCap(startCap, endCap, dashCap);
}

void Tolvask_Cell::SetPenStartCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap cap)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenStartCap(cap, nullptr);
}

void Tolvask_Cell::SetPenEndCap(TOLVASK_BORDER_TYPE border, Gdiplus::LineCap cap)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenEndCap(cap, nullptr);
}

void Tolvask_Cell::SetPenDashCap(TOLVASK_BORDER_TYPE border, Gdiplus::DashCap cap)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenDashCap(cap);
}

void Tolvask_Cell::SetPenWidth(TOLVASK_BORDER_TYPE border, Gdiplus::Unit unit, float width)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenWidth(unit, width);
}

void Tolvask_Cell::SetPenNull(TOLVASK_BORDER_TYPE border, int null)
{
    if (Tolvask_Pen* pen = GetBorderPen(border))
        pen->SetPenNull(null);
}

int Tolvask_Cell::IsPenNull(TOLVASK_BORDER_TYPE border) const
{
    const Tolvask_Pen* pen = GetBorderPen(border);
    // An invalid border also gives 0, the same answer as a pen that is not null, so 0 alone does
    // not prove that the border exists.
    return pen ? pen->IsPenNull() : 0;
}

Gdiplus::Pen* Tolvask_Cell::GetPen(TOLVASK_BORDER_TYPE border) const
{
    const Tolvask_Pen* pen = GetBorderPen(border);
    return pen ? pen->GetPen() : nullptr;
}

void Tolvask_Cell::SetLineStytleAll(Gdiplus::DashStyle style, Gdiplus::Unit unit, float width)
{
    // The diagonals get the style and width too, but their null flag is not touched, so hidden
    // ones stay hidden.
    for (Tolvask_Pen& pen : m_Pens) {
        pen.SetPenStyle(style);
        pen.SetPenWidth(unit, width);
    }
}

// Passing 0 shows the diagonals as well, including those the constructor hid; hide them again if
// only the four edges are wanted.
void Tolvask_Cell::SetLineNullAll(int null)
{
    for (Tolvask_Pen& pen : m_Pens)
        pen.SetPenNull(null);
}

int Tolvask_Cell::ReadTolvask_Cell(VyxXml& xml, IXMLDOMNodePtr& node)
{
    for (int i = 0; i < TOLVASK_BORDER_COUNT; ++i) {
        IXMLDOMNodePtr child = tolvask_xml::FindChild(xml, node, tolvask_cell::kBorderNames[i]);
        // A border without an element keeps its present pen, so reading into a used cell can mix
        // old and new styles.
        if (child)
            m_Pens[i].ReadTolvask_Pen(xml, child);
    }
    return 1;
}

int Tolvask_Cell::WriteTolvask_Cell(VyxXml& xml, IXMLDOMNodePtr& node)
{
    // All six borders are written, hidden ones included, so that reading back restores every pen.
    for (int i = 0; i < TOLVASK_BORDER_COUNT; ++i) {
        IXMLDOMNodePtr child = tolvask_xml::AppendChild(xml, node, tolvask_cell::kBorderNames[i]);
        if (child)
            m_Pens[i].WriteTolvask_Pen(xml, child);
    }
    return 1;
}
