#include "viewer/protocol/VHPXmlReader.h"

#include "api/xmlhelpers/XmlHelpers.h"

#include <algorithm>
#include <cstdint>

namespace vhpxmlreader {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

void SkipBlanks(const wchar_t*& cursor)
{
    while (IsBlank(*cursor))
        ++cursor;
}

// A decimal number in hundredths, the third decimal rounding half up; false when the text
// holds no digit. Far too many digits are held to a bound the caller clamps anyway.
bool ParseHundredths(const wchar_t*& cursor, int64_t& hundredths)
{
    constexpr int64_t kBound = 100000000;
    SkipBlanks(cursor);
    const bool negative = *cursor == L'-';
    if (*cursor == L'-' || *cursor == L'+')
        ++cursor;
    int64_t whole = 0;
    bool digits = false;
    for (; *cursor >= L'0' && *cursor <= L'9'; ++cursor, digits = true)
        whole = std::min<int64_t>(whole * 10 + (*cursor - L'0'), kBound);
    int64_t fraction = 0;
    if (*cursor == L'.') {
        ++cursor;
        int places = 0;
        for (; *cursor >= L'0' && *cursor <= L'9'; ++cursor, ++places, digits = true) {
            if (places < 2)
                fraction = fraction * 10 + (*cursor - L'0');
            else if (places == 2 && *cursor >= L'5')
                fraction += 1;
        }
        if (places == 1)
            fraction *= 10;
    }
    SkipBlanks(cursor);
    hundredths = (whole * 100 + fraction) * (negative ? -1 : 1);
    return digits;
}

bool Expect(const wchar_t*& cursor, wchar_t expected)
{
    SkipBlanks(cursor);
    if (*cursor != expected)
        return false;
    ++cursor;
    return true;
}

// The four numbers of "(x1,y1),(x2,y2)", nothing else around them.
bool ParseCorners(const CString& text, int64_t (&values)[4])
{
    const wchar_t* cursor = text.GetString();
    for (int corner = 0; corner < 2; ++corner) {
        if ((corner == 1 && !Expect(cursor, L',')) || !Expect(cursor, L'(') ||
            !ParseHundredths(cursor, values[corner * 2]) || !Expect(cursor, L',') ||
            !ParseHundredths(cursor, values[corner * 2 + 1]) || !Expect(cursor, L')'))
            return false;
    }
    SkipBlanks(cursor);
    return *cursor == L'\0';
}

} // namespace vhpxmlreader

IXMLDOMNodePtr CVHPXmlReader::Child(const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    return parent ? SelectSingleNode(parent, name) : IXMLDOMNodePtr();
}

std::vector<IXMLDOMNodePtr> CVHPXmlReader::Children(const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    std::vector<IXMLDOMNodePtr> children;
    IXMLDOMNodeListPtr list = parent ? SelectNodes(parent, name) : IXMLDOMNodeListPtr();
    for (long i = 0; list && i < list->Getlength(); ++i)
        children.push_back(list->Getitem(i));
    return children;
}

CString CVHPXmlReader::Text(const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    IXMLDOMNodePtr child = Child(parent, name);
    return child ? GetNodeText(child) : CString();
}

int CVHPXmlReader::Keyword(const CString& text, std::initializer_list<const wchar_t*> words)
{
    int position = 0;
    for (const wchar_t* word : words) {
        if (text.CompareNoCase(word) == 0)
            return position;
        ++position;
    }
    return -1;
}

int CVHPXmlReader::Number(const CString& text)
{
    const wchar_t* cursor = text.GetString();
    vhpxmlreader::SkipBlanks(cursor);
    const bool negative = *cursor == L'-';
    if (*cursor == L'-' || *cursor == L'+')
        ++cursor;
    int64_t value = 0;
    for (; *cursor >= L'0' && *cursor <= L'9'; ++cursor) {
        value = value * 10 + (*cursor - L'0');
        if (value > int64_t{INT32_MAX} + 1) {
            Fault();
            return 0;
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        Fault();
        return 0;
    }
    return static_cast<int>(value);
}

void CVHPXmlReader::NumberPair(const CString& text, int (&values)[2])
{
    const int slash = text.Find(L'\\');
    values[0] = slash < 0 ? 0 : Number(text.Left(slash));
    values[1] = Number(slash < 0 ? text : text.Mid(slash + 1));
}

int CVHPXmlReader::NumberMinusOne(const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    const int value = Number(parent, name);
    if (value == INT32_MIN) {
        Fault();
        return 0;
    }
    return value - 1;
}

_HPSELECTOR CVHPXmlReader::Selector(const IXMLDOMNodePtr& item)
{
    _HPSELECTOR selector;
    selector.Attribute = Text(item, L"Selector_Attribute");
    selector.VR = Text(item, L"Selector_Attribute_VR");
    selector.Value = Text(item, L"Selector_Attribute_Value");
    selector.ValueNumber = Number(item, L"Selector_Value_Number");
    return selector;
}

int CVHPXmlReader::Index(const IXMLDOMNodePtr& item, int& key)
{
    CString text;
    if (!GetAttribute(item, L"Index", text))
        return 0;
    text.Trim();
    const bool digitsOnly = !text.IsEmpty() && text.GetLength() <= 10 &&
                            std::all_of(text.GetString(), text.GetString() + text.GetLength(),
                                        [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    const int64_t value = digitsOnly ? std::stoll(text.str()) : -1;
    if (value < 0 || value > INT32_MAX) {
        Fault();
        return -1;
    }
    key = static_cast<int>(value);
    return 1;
}

RECT CVHPXmlReader::Rect(const CString& text)
{
    int64_t values[4] = {0, 0, 0, 0};
    if (!text.IsEmpty() && !vhpxmlreader::ParseCorners(text, values)) {
        Fault();
        std::fill(std::begin(values), std::end(values), 0);
    }
    int held[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (values[i] < 0 || values[i] > 100)
            Fault();
        held[i] = static_cast<int>(std::clamp<int64_t>(values[i], 0, 100));
    }
    return RECT{held[0], 100 - held[1], held[2], 100 - held[3]};
}
