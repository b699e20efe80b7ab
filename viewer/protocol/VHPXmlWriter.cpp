/*
 * Appends the child elements of a stored protocol to nodes that the caller holds. Each append goes
 * through Checked, which hands the handle on and sets m_failed when it is empty. Callers can
 * therefore write a whole tree without testing every handle and ask IsFailed once at the end.
 * Nothing here resets the flag, so one writer serves one write.
 */
#include "viewer/protocol/VHPXmlWriter.h"

#include "api/xmlhelpers/XmlHelpers.h"

#include <string>

IXMLDOMNodePtr CVHPXmlWriter::Checked(IXMLDOMNodePtr node)
{
    if (!node)
        m_failed = true;
    return node;
}

IXMLDOMNodePtr CVHPXmlWriter::Element(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text)
{
    return Checked(AppendChildElement(parent, name, text, 0));
}

IXMLDOMNodePtr CVHPXmlWriter::Element(const IXMLDOMNodePtr& parent, const wchar_t* name, int value)
{
    return Checked(AppendChildElement(parent, name, value, 0));
}

IXMLDOMNodePtr CVHPXmlWriter::ElementPlusOne(const IXMLDOMNodePtr& parent, const wchar_t* name, int value)
{
    // The sum is taken in 64 bits, so the highest int, 2147483647, is stored as 2147483648 and
    // does not overflow.
    const CString text(std::to_wstring(static_cast<long long>(value) + 1));
    return Element(parent, name, text);
}

IXMLDOMNodePtr CVHPXmlWriter::Element(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text,
                                      const wchar_t* attribute, const CString& value)
{
    return Checked(AppendChildElement(parent, name, text, 2, attribute, value.GetString()));
}

void CVHPXmlWriter::Selector(const IXMLDOMNodePtr& item, const CString& attribute, const CString& vr,
                             const CString& value, int number)
{
    Element(item, L"Selector_Attribute", attribute);
    Element(item, L"Selector_Attribute_VR", vr);
    Element(item, L"Selector_Attribute_Value", value);
    Element(item, L"Selector_Value_Number", number);
}

IXMLDOMNodePtr CVHPXmlWriter::Item(const IXMLDOMNodePtr& parent, int key)
{
    CString index;
    index.Format(L"%d", key);
    return Checked(AppendChildElement(parent, L"Item", CString(), 2, L"Index", index.GetString()));
}

CString CVHPXmlWriter::Rect(int left, int top, int right, int bottom)
{
    const auto fraction = [](int hundredths) { return static_cast<double>(static_cast<float>(hundredths) / 100.0F); };
    CString text;
    // The stored y values count from the bottom, so both are turned round: 0, 0, 50, 100 gives
    // "(0.00,1.00),(0.50,0.00)".
    text.Format(L"(%.2f,%.2f),(%.2f,%.2f)", fraction(left), fraction(100 - top), fraction(right), fraction(100 - bottom));
    return text;
}
