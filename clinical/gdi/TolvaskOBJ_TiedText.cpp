/*
 * Draws a text together with up to two horizontal lines running from the text to the sides of its
 * rectangle. OnDraw works out the rectangle of the text itself, draws the lines in the space
 * beside it, then hands over to the base class for the text. It also records the drawn lines for
 * the getters. Assignment, Copy and the XML pair carry the settings but not the recorded lines.
 */
#include "gdi/TolvaskOBJ_TiedText.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_TiedText, TolvaskOBJ_Text)

TolvaskOBJ_TiedText::TolvaskOBJ_TiedText(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Text(unit, page) {}

TolvaskOBJ_TiedText::TolvaskOBJ_TiedText(Gdiplus::Unit unit, float x, float y, float width, float height,
                                         Tolvask_Page* page)
    : TolvaskOBJ_Text(unit, x, y, width, height, page)
{
}

TolvaskOBJ_TiedText::~TolvaskOBJ_TiedText() = default;

TolvaskOBJ_TiedText& TolvaskOBJ_TiedText::operator=(const TolvaskOBJ_TiedText& other)
{
    if (this != &other) {
        TolvaskOBJ_Text::operator=(other);
        Tolvask_Pen::operator=(other);
        m_bShowTie = other.m_bShowTie;
        m_nLineAlign = other.m_nLineAlign;
    }
    return *this;
}

CString TolvaskOBJ_TiedText::GetClassNameW() const { return L"TolvaskOBJ_TiedText"; }

int TolvaskOBJ_TiedText::Copy(Tolvask_Object* source)
{
    // A null source or one of another class fails the cast, so the tie settings and pen stay as
    // they are and just the base copy runs.
    if (auto* tied = DYNAMIC_DOWNCAST(TolvaskOBJ_TiedText, source); tied && tied != this) {
        m_bShowTie = tied->m_bShowTie;
        m_nLineAlign = tied->m_nLineAlign;
        Tolvask_Pen::operator=(*tied);
    }
    return TolvaskOBJ_Text::Copy(source);
}

void TolvaskOBJ_TiedText::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF r, int zoom,
                                 int pixelsPerMM)
{
    // Reset before the early return, so that an empty text does not report the lines of an earlier
    // drawing.
    m_nTies = 0;
    if (IsEmpty())
        return;
    const Gdiplus::SizeF size = GetTextSize(graphics, zoom);
    const Gdiplus::RectF t = Tolvask_Util::CalcTextRect(r, size, GetTextAlignHorizontal(), GetTextAlignVertical());
    if (m_bShowTie) {
        const float y = m_nLineAlign == TOLVASK_ALIGN_NEAR  ? t.Y
                        : m_nLineAlign == TOLVASK_ALIGN_FAR ? t.Y + t.Height
                                                            : t.Y + t.Height / 2;
        struct Span {
            float start, length;
        } spans[2] = {};
        int count = 0;
        // With r from 0 to 100 and a text 40 wide starting at 30, centring gives the spans {0, 30}
        // and {70, 30}. Near alignment leaves one span on the right, any other value one on the
        // left.
        switch (GetTextAlignHorizontal()) {
        case Gdiplus::StringAlignmentNear: spans[count++] = {t.X + t.Width, r.Width - t.Width}; break;
        case Gdiplus::StringAlignmentCenter:
            spans[count++] = {r.X, t.X - r.X};
            spans[count++] = {t.X + t.Width, r.X + r.Width - (t.X + t.Width)};
            break;
        default: spans[count++] = {r.X, r.Width - t.Width}; break;
        }
        const bool inside = y >= r.Y && y <= r.Y + r.Height;
        // With clipping on, a line whose y falls outside the rectangle is skipped. CreatePen
        // stands last in the test, so ReleasePen below is reached only after a pen was made.
        if ((!IsClipText() || inside) && CreatePen(graphics->GetPageUnit(), pixelsPerMM, zoom)) {
            for (int i = 0; i < count; ++i) {
                // A text that fills or exceeds the rectangle leaves a zero or negative length;
                // written as a negation, the test skips NaN too.
                if (!(spans[i].length > 0))
                    continue;
                graphics->DrawLine(GetPen(), spans[i].start, y, spans[i].start + spans[i].length, y);
                m_Ties[m_nTies++] = Gdiplus::RectF(spans[i].start, y, spans[i].start + spans[i].length, y);
            }
            ReleasePen();
        }
    }
    TolvaskOBJ_Text::OnDraw(graphics, clip, r, zoom, pixelsPerMM);
}

int TolvaskOBJ_TiedText::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    m_bShowTie = ReadInt(xml, node, L"show_tie") != 0 ? 1 : 0;
    // The range check comes before the cast, so a number outside 0 to 2 becomes 0.
    m_nLineAlign = static_cast<TOLVASK_ALIGNMENT>(ReadRanged(xml, node, L"align_tie", 0, 2, 0));
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"TolvaskOBJ_Text"))
        ReadTextContent(xml, text);
    if (IXMLDOMNodePtr pen = FindChild(xml, node, L"Tolvask_Pen"))
        ReadTolvask_Pen(xml, pen);
    return 1;
}

int TolvaskOBJ_TiedText::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteBool(xml, node, L"show_tie", m_bShowTie);
    WriteInt(xml, node, L"align_tie", m_nLineAlign);
    // The child names must match those looked up in ReadClassFromXML, which leaves the text or pen
    // unchanged when its element is missing.
    if (IXMLDOMNodePtr text = AppendChild(xml, node, L"TolvaskOBJ_Text"))
        WriteTextContent(xml, text);
    if (IXMLDOMNodePtr pen = AppendChild(xml, node, L"Tolvask_Pen"))
        WriteTolvask_Pen(xml, pen);
    return 1;
}
