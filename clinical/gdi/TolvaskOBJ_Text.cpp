/*
 * Measures one string, works out the rectangle it needs and draws it there, plain or outlined. The
 * calculation step joins the object's box with the measured text, the finishing step stores the
 * resulting rectangle, and drawing lays the string out in that stored rectangle while clipping to
 * the one it is handed. Calculation therefore has to come before drawing, or the text lands in an
 * old or empty rectangle. Fonts are made for a single pass and released after it. The XML pair
 * stores margin, text and font as three child elements.
 */
#include "gdi/TolvaskOBJ_Text.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Util.h"

#include "ui/User.h"

// The runtime class chain names only Tolvask_Object, so MFC type checks do not see the text and
// font bases.
IMPLEMENT_DYNCREATE(TolvaskOBJ_Text, Tolvask_Object)

namespace tolvaskobj_text {

// Makes the style's font for one measuring or drawing pass unless one is live already.
class PassFont {
public:
    PassFont(Tolvask_Font& font, Gdiplus::Unit unit, int pixelsPerMM, int zoom) : m_font(font)
    {
        // A live font is reused as it is, whatever unit and zoom were asked for. m_made then stays
        // 0 and the destructor leaves that font to whoever made it.
        if (!font.GetFont())
            m_made = font.CreateFontW(unit, pixelsPerMM, zoom);
    }
    ~PassFont()
    {
        if (m_made)
            m_font.ReleaseFont();
    }
    // A copy would carry the same m_made and release the font a second time.
    PassFont(const PassFont&) = delete;
    PassFont& operator=(const PassFont&) = delete;

private:
    Tolvask_Font& m_font;
    int m_made = 0;
};

// The screen's device context, for measuring while no surface is at hand.
class ScreenDC {
public:
    ScreenDC() : m_dc(GetDC(nullptr)) {}
    ~ScreenDC()
    {
        // GetDC can fail and return null, and then there is nothing to give back.
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace tolvaskobj_text

TolvaskOBJ_Text::TolvaskOBJ_Text(Gdiplus::Unit unit, Tolvask_Page* page) : Tolvask_Object(unit, page) {}

TolvaskOBJ_Text::TolvaskOBJ_Text(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Text::~TolvaskOBJ_Text() = default;

TolvaskOBJ_Text& TolvaskOBJ_Text::operator=(const TolvaskOBJ_Text& other)
{
    if (this == &other)
        return *this;
    Tolvask_Object::operator=(other);
    Tolvask_Text::operator=(other);
    Tolvask_Font::operator=(other);
    m_Margin = other.m_Margin;
    // The calculated rectangle is copied too, so the target holds a layout before its own next
    // calculation.
    m_rcText = other.m_rcText;
    return *this;
}

CString TolvaskOBJ_Text::GetClassNameW() const { return L"TolvaskOBJ_Text"; }

void TolvaskOBJ_Text::SetTextMargin(Gdiplus::Unit unit, float left, float top, float right, float bottom)
{
    m_Margin = {unit, left, top, right, bottom};
}

Gdiplus::SizeF TolvaskOBJ_Text::GetTextSize(Gdiplus::Graphics* graphics, int zoom)
{
    // This has to come before the guard below, which asks the surface for its page unit.
    if (!graphics)
        return Gdiplus::SizeF(0, 0);
    // The guard is a named local so that the font lives until the size has been computed; it is
    // released as the function returns.
    const tolvaskobj_text::PassFont font(*this, graphics->GetPageUnit(), GetPixelPerMM(), zoom);
    return Tolvask_Util::GetTextSize(GetText(), graphics, GetFont(), GetStringFormat());
}

float TolvaskOBJ_Text::GetTextWidth(Gdiplus::Graphics* graphics, int zoom)
{
    if (!graphics)
        return 0;
    const tolvaskobj_text::PassFont font(*this, graphics->GetPageUnit(), GetPixelPerMM(), zoom);
    return Tolvask_Util::GetTextWidth(GetText(), graphics, GetFont(), GetStringFormat());
}

float TolvaskOBJ_Text::GetFontHeight(Gdiplus::Unit unit, int zoom)
{
    const int p = GetPixelPerMM();
    const tolvaskobj_text::PassFont font(*this, unit, p, zoom);
    return Tolvask_Util::GetFontHeightEx(GetFont(), p);
}

void TolvaskOBJ_Text::ResetData() { SetText2(L""); }

void TolvaskOBJ_Text::SetDataValue(Tolvask_DataSource* source)
{
    // The value is looked up by this object's value ID. Without a source the text is cleared, just
    // as ResetData does.
    if (source)
        SetText(source->GetValue(GetValueID()));
    else
        SetText2(L"");
}

int TolvaskOBJ_Text::Copy(Tolvask_Object* source)
{
    // The downcast yields null for a source of another class, which then goes through the base
    // copy alone.
    if (auto* text = DYNAMIC_DOWNCAST(TolvaskOBJ_Text, source); text && text != this) {
        m_Margin = text->m_Margin;
        m_rcText = text->m_rcText;
        Tolvask_Text::operator=(*text);
        Tolvask_Font::operator=(*text);
    }
    return Tolvask_Object::Copy(source);
}

Gdiplus::RectF TolvaskOBJ_Text::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                      int pixelsPerMM)
{
    const Gdiplus::RectF r = Tolvask_Object::OnCalculateObjectRect(info, unit, zoom, pixelsPerMM);
    // Empty or clipped text cannot enlarge the box, so measuring is skipped.
    if (IsEmpty() || IsClipText())
        return r;
    // Declaration order matters: locals are destroyed in reverse, so the font and the Graphics are
    // gone before the screen context is released.
    const tolvaskobj_text::ScreenDC screen;
    const Gdiplus::Graphics graphics(screen.Get());
    const tolvaskobj_text::PassFont font(*this, unit, pixelsPerMM, zoom);
    const Gdiplus::SizeF size = Tolvask_Util::GetTextSize(GetText(), &graphics, GetFont(), GetStringFormat());
    const Gdiplus::RectF text =
        Tolvask_Util::CalcTextRect(r, size, GetTextAlignHorizontal(), GetTextAlignVertical());
    Gdiplus::RectF both;
    // The union can only grow the box. If the box spans 10 to 60 and the text 10 to 90, the result
    // spans 10 to 90; a text from 20 to 40 leaves 10 to 60.
    Gdiplus::RectF::Union(both, r, text);
    return both;
}

Gdiplus::RectF TolvaskOBJ_Text::OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO&, Gdiplus::Unit, int,
                                                    int)
{
    // OnDraw lays the string out in this rectangle.
    m_rcText = rect;
    return rect;
}

void TolvaskOBJ_Text::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF, Gdiplus::RectF objectRect, int zoom,
                             int pixelsPerMM)
{
    if (IsEmpty())
        return;
    const Gdiplus::Region area(objectRect);
    Gdiplus::Region kept;
    graphics->GetClip(&kept);
    // Intersecting keeps the caller's clip in force; replacing it would let text paint outside the
    // area being redrawn.
    graphics->SetClip(&area, Gdiplus::CombineModeIntersect);
    if (CreateFontW(graphics->GetPageUnit(), pixelsPerMM, zoom)) {
        const Gdiplus::SolidBrush brush(GetTextColor());
        const CString text = GetText();
        if (IsTextOutline()) {
            Gdiplus::FontFamily family;
            GetFont()->GetFamily(&family);
            Gdiplus::GraphicsPath path;
            // A path takes no Font object, so family, style and size are read from the live font.
            // The -1 marks the string as null-terminated.
            path.AddString(text, -1, &family, GetFont()->GetStyle(), GetFont()->GetSize(), m_rcText,
                           GetStringFormat());
            const Gdiplus::Pen pen(GetTextOutlineColor(), 0.1f);
            // The fill goes first so that it does not cover the inner half of the outline stroke.
            graphics->FillPath(&brush, &path);
            graphics->DrawPath(&pen, &path);
        } else {
            graphics->DrawString(text, -1, GetFont(), m_rcText, GetStringFormat(), &brush);
        }
        ReleaseFont();
    }
    // This stands outside the font check, so the caller's clip returns even when no font could be
    // made.
    graphics->SetClip(&kept, Gdiplus::CombineModeReplace);
}

int TolvaskOBJ_Text::ReadTextContent(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // Each child element is optional; a missing one leaves the current values in place.
    if (IXMLDOMNodePtr margin = FindChild(xml, node, L"Margin")) {
        // As Gdiplus::Unit values, 0 is UnitWorld, 6 is UnitMillimeter and 2 is UnitPixel.
        m_Margin.nUnit = static_cast<Gdiplus::Unit>(ReadRanged(xml, margin, L"unit", 0, 6, 2));
        m_Margin.fLeft = ReadReal(xml, margin, L"left");
        m_Margin.fTop = ReadReal(xml, margin, L"top");
        m_Margin.fRight = ReadReal(xml, margin, L"right");
        m_Margin.fBottom = ReadReal(xml, margin, L"bottom");
    }
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"Tolvask_Text"))
        ReadTolvask_Text(xml, text);
    if (IXMLDOMNodePtr font = FindChild(xml, node, L"Tolvask_Font"))
        ReadTolvask_Font(xml, font);
    SetModify(1);
    return 1;
}

int TolvaskOBJ_Text::WriteTextContent(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // Element and attribute names must match those in ReadTextContent, or the values are not found
    // on loading.
    if (IXMLDOMNodePtr margin = AppendChild(xml, node, L"Margin")) {
        WriteInt(xml, margin, L"unit", m_Margin.nUnit);
        WriteReal(xml, margin, L"left", m_Margin.fLeft);
        WriteReal(xml, margin, L"top", m_Margin.fTop);
        WriteReal(xml, margin, L"right", m_Margin.fRight);
        WriteReal(xml, margin, L"bottom", m_Margin.fBottom);
    }
    if (IXMLDOMNodePtr text = AppendChild(xml, node, L"Tolvask_Text"))
        WriteTolvask_Text(xml, text);
    if (IXMLDOMNodePtr font = AppendChild(xml, node, L"Tolvask_Font"))
        WriteTolvask_Font(xml, font);
    return 1;
}

int TolvaskOBJ_Text::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) { return ReadTextContent(xml, node); }

int TolvaskOBJ_Text::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) { return WriteTextContent(xml, node); }
