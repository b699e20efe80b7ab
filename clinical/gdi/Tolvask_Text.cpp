/*
 * Holds a text with an optional format around it, its colours, and a GDI+ StringFormat that
 * carries alignment and layout switches. GetText combines text and format on each call, and the
 * wide and narrow getters both build on it. The layout switches all pass through SetFlag and
 * HasFlag, so the StringFormat is the only place where they are stored. Reading and writing XML
 * use the same switches and keep text and format apart.
 */
#include "gdi/Tolvask_Text.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"
#include "utility/VyxXml.h"

#include "base/CodePage.h"

namespace tolvask_text {

// An empty _bstr_t converts to a null pointer; returning an empty string instead lets callers
// dereference the result. The pointer is valid only while the _bstr_t is alive and unchanged.
const wchar_t* Chars(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? p : L"";
}

}  // namespace tolvask_text

// GenericDefault returns an object shared by the whole process, so a clone is changed instead.
// Setting the flags replaces them all: long lines wrap, and text may run past its box.
Tolvask_Text::Tolvask_Text() : m_pFormat(Gdiplus::StringFormat::GenericDefault()->Clone())
{
    m_pFormat->SetAlignment(Gdiplus::StringAlignmentNear);
    m_pFormat->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_pFormat->SetFormatFlags(Gdiplus::StringFormatFlagsNoClip);
}

// The default constructor runs first because the assignment works on an existing m_pFormat.
Tolvask_Text::Tolvask_Text(const Tolvask_Text& other) : Tolvask_Text() { *this = other; }

// Copies alignment, line alignment and flags into this object's own StringFormat. Other
// StringFormat settings, such as trimming, are not carried over. The display buffers are left out,
// as each getter refills its own.
Tolvask_Text& Tolvask_Text::operator=(const Tolvask_Text& other)
{
    if (this == &other)
        return *this;
    m_pFormat->SetAlignment(other.m_pFormat->GetAlignment());
    m_pFormat->SetLineAlignment(other.m_pFormat->GetLineAlignment());
    m_pFormat->SetFormatFlags(other.m_pFormat->GetFormatFlags());
    m_strText = other.m_strText;
    m_strFormat = other.m_strFormat;
    m_nTextColor = other.m_nTextColor;
    m_bOutline = other.m_bOutline;
    m_nOutlineColor = other.m_nOutlineColor;
    return *this;
}

Tolvask_Text::~Tolvask_Text() = default;

// Each "%s" in the format stands for the text and "%%" for one percent sign. Text "120" with
// format "%s of 100%%" gives "120 of 100%". Other sequences such as "%d" stay as written, and
// percent signs inside the inserted text are not interpreted. An empty format shows the text
// alone.
CString Tolvask_Text::GetText() const
{
    const wchar_t* text = tolvask_text::Chars(m_strText);
    const wchar_t* format = tolvask_text::Chars(m_strFormat);
    std::wstring display;
    if (!*format) {
        display = text;
    } else {
        // Stops once past the limit: a long format of many "%s" must not grow without end.
        for (const wchar_t* p = format; *p && display.size() <= static_cast<size_t>(TOLVASK_TEXT_MAX); ++p) {
            if (p[0] == L'%' && p[1] == L's') {
                display += text;
                // Skips the second character of the pair; the loop's own increment skips the
                // first.
                ++p;
            } else if (p[0] == L'%' && p[1] == L'%') {
                display += L'%';
                ++p;
            } else {
                display += *p;
            }
        }
    }
    // The loop checks the length only before each step, so the last inserted text can overshoot
    // the limit and is cut here.
    if (display.size() > static_cast<size_t>(TOLVASK_TEXT_MAX))
        display.resize(TOLVASK_TEXT_MAX);
    return CString(display.c_str());
}

// The pointer leads into a buffer of this object and holds until the next GetTextW call or the
// object's end. Although const, the call writes that buffer, so two threads must not call it on
// one object at once.
const wchar_t* Tolvask_Text::GetTextW() const
{
    m_strDisplayW = GetText();
    return m_strDisplayW.GetString();
}

const char* Tolvask_Text::GetTextA() const
{
    m_strDisplayA = base::ToNarrow(GetText().GetString());
    return m_strDisplayA.c_str();
}

// Looks at the stored strings and not at the displayed result: a format of "%s" without text
// displays nothing, yet counts as not empty.
int Tolvask_Text::IsEmpty() const
{
    return !*tolvask_text::Chars(m_strText) && !*tolvask_text::Chars(m_strFormat) ? 1 : 0;
}

Gdiplus::Status Tolvask_Text::SetTextAlignHorizontal(Gdiplus::StringAlignment alignment)
{
    return m_pFormat->SetAlignment(alignment);
}

Gdiplus::Status Tolvask_Text::SetTextAlignVertical(Gdiplus::StringAlignment alignment)
{
    return m_pFormat->SetLineAlignment(alignment);
}

// If the vertical step fails, the horizontal alignment is already changed and stays so. Either
// failure is reported as GenericError.
Gdiplus::Status Tolvask_Text::SetTextAlign(Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical)
{
    if (SetTextAlignHorizontal(horizontal) != Gdiplus::Ok)
        return Gdiplus::GenericError;
    return SetTextAlignVertical(vertical) == Gdiplus::Ok ? Gdiplus::Ok : Gdiplus::GenericError;
}

void Tolvask_Text::SetFlag(int flag, int set)
{
    const int flags = m_pFormat->GetFormatFlags();
    // Changes only the given bit and writes the others back as they were.
    m_pFormat->SetFormatFlags(set ? flags | flag : flags & ~flag);
}

int Tolvask_Text::HasFlag(int flag) const { return (m_pFormat->GetFormatFlags() & flag) ? 1 : 0; }

void Tolvask_Text::ReverseText(int on) { SetFlag(Gdiplus::StringFormatFlagsDirectionRightToLeft, on); }
void Tolvask_Text::VerticalText(int on) { SetFlag(Gdiplus::StringFormatFlagsDirectionVertical, on); }
// GDI+ has a flag for not wrapping, so the switch is inverted: on clears the flag. ClipText works
// the same way with the no-clip flag.
void Tolvask_Text::WordWarp(int on) { SetFlag(Gdiplus::StringFormatFlagsNoWrap, !on); }
void Tolvask_Text::LineLimit(int on) { SetFlag(Gdiplus::StringFormatFlagsLineLimit, on); }
void Tolvask_Text::ClipText(int on) { SetFlag(Gdiplus::StringFormatFlagsNoClip, !on); }
int Tolvask_Text::IsReverseText() const { return HasFlag(Gdiplus::StringFormatFlagsDirectionRightToLeft); }
int Tolvask_Text::IsVerticalText() const { return HasFlag(Gdiplus::StringFormatFlagsDirectionVertical); }
// HasFlag returns exactly 0 or 1, which is what makes the subtraction a valid inversion.
int Tolvask_Text::IsWardWarp() const { return 1 - HasFlag(Gdiplus::StringFormatFlagsNoWrap); }
int Tolvask_Text::IsLineLimit() const { return HasFlag(Gdiplus::StringFormatFlagsLineLimit); }
int Tolvask_Text::IsClipText() const { return 1 - HasFlag(Gdiplus::StringFormatFlagsNoClip); }

// Replaces the whole set of flags, so switches set earlier are lost unless their bits are
// included.
Gdiplus::Status Tolvask_Text::SetTextFormatFlags(int flags) { return m_pFormat->SetFormatFlags(flags); }

int Tolvask_Text::ReadTolvask_Text(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // A missing child element leaves its group of settings unchanged, here and in the three groups
    // below, so read into a fresh object if defaults are wanted.
    if (IXMLDOMNodePtr format = FindChild(xml, node, L"Format")) {
        m_bOutline = ReadBool(xml, format, L"outline");
        ReverseText(ReadBool(xml, format, L"reverse"));
        VerticalText(ReadBool(xml, format, L"vertical"));
        WordWarp(ReadBool(xml, format, L"word_warp"));
        LineLimit(ReadBool(xml, format, L"line_limit"));
        ClipText(ReadBool(xml, format, L"clip_text"));
    }
    if (IXMLDOMNodePtr align = FindChild(xml, node, L"Align")) {
        // The values 0 to 2 are near, centre and far. The last arguments, 0 here and 1 below,
        // equal the constructor's alignment: near horizontally, centred vertically.
        SetTextAlignHorizontal(static_cast<Gdiplus::StringAlignment>(ReadStyle(xml, align, L"hor", 0, 2, 0)));
        SetTextAlignVertical(static_cast<Gdiplus::StringAlignment>(ReadStyle(xml, align, L"ver", 0, 2, 1)));
    }
    if (IXMLDOMNodePtr color = FindChild(xml, node, L"Color")) {
        const Gdiplus::Color black(0xFF000000);
        m_nTextColor = Tolvask_Util::StringToColor(Attribute(xml, color, L"text"), black).GetValue();
        m_nOutlineColor = Tolvask_Util::StringToColor(Attribute(xml, color, L"outline"), black).GetValue();
    }
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"Text")) {
        SetTextFormat2(Attribute(xml, text, L"format"));
        CString value;
        VyxXml::GetNodeText2(text, value);
        SetText2(value);
    }
    return 1;
}

// Uses the element and attribute names that ReadTolvask_Text looks for, so a change to one method
// needs the same change in the other.
int Tolvask_Text::WriteTolvask_Text(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    if (IXMLDOMNodePtr format = AppendChild(xml, node, L"Format")) {
        WriteBool(xml, format, L"outline", m_bOutline);
        WriteBool(xml, format, L"reverse", IsReverseText());
        WriteBool(xml, format, L"vertical", IsVerticalText());
        WriteBool(xml, format, L"word_warp", IsWardWarp());
        WriteBool(xml, format, L"line_limit", IsLineLimit());
        WriteBool(xml, format, L"clip_text", IsClipText());
    }
    if (IXMLDOMNodePtr align = AppendChild(xml, node, L"Align")) {
        WriteInt(xml, align, L"hor", GetTextAlignHorizontal());
        WriteInt(xml, align, L"ver", GetTextAlignVertical());
    }
    if (IXMLDOMNodePtr color = AppendChild(xml, node, L"Color")) {
        WriteText(xml, color, L"text", Tolvask_Util::ColorToString(GetTextColor()));
        WriteText(xml, color, L"outline", Tolvask_Util::ColorToString(GetTextOutlineColor()));
    }
    // The raw text is written and not the result of GetText. Otherwise the format would be applied
    // a second time after reading: "5 kg" with "%s kg" would show "5 kg kg".
    if (IXMLDOMNodePtr text = xml.AddChildNode2(node, L"Text", tolvask_text::Chars(m_strText), 0))
        WriteText(xml, text, L"format", tolvask_text::Chars(m_strFormat));
    return 1;
}
