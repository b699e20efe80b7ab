/*
 * Converts between XML attributes and the numbers, flags and texts of the drawing classes. The
 * readers fetch their text through Attribute and then convert and check it; the writers format
 * their value and pass it to WriteText. FindChild and AppendChild locate or create the nested
 * elements.
 */
#include "gdi/TolvaskXmlIO.h"

#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"
#include "utility/VyxXml.h"

#include <cmath>

namespace tolvask_xml {

CString Attribute(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString value;
    xml.GetNodeAttribute2(node, name, value);
    return value;
}

int ReadInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    return VyxGF::StringToInt(Attribute(xml, node, name));
}

int ReadRanged(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum, int fallback)
{
    return VyxGF::ValidValue(ReadInt(xml, node, name), minimum, maximum, fallback);
}

// Emptiness is tested before conversion, so an absent attribute cannot pass for whatever number
// empty text converts to.
int ReadStyle(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int minimum, int maximum, int fallback)
{
    const CString text = Attribute(xml, node, name);
    return text.IsEmpty() ? fallback : VyxGF::ValidValue(VyxGF::StringToInt(text), minimum, maximum, fallback);
}

float ReadReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    // Numbers no float can hold read as 0, so that no layout runs on infinities.
    const double value = VyxGF::StringToDouble(Attribute(xml, node, name));
    // The limit is tested on the double, before narrowing, because converting a value beyond
    // float's range is undefined. 1e39 and NaN both give 0.
    return std::isfinite(value) && std::fabs(value) <= 3.0e38 ? static_cast<float>(value) : 0.0f;
}

int ReadBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    return ReadInt(xml, node, name) != 0 ? 1 : 0;
}

void WriteText(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value)
{
    xml.SetNodeAttribute2(node, name, value ? value : L"");
}

void WriteInt(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value)
{
    WriteText(xml, node, name, Tolvask_Util::IntToString(value));
}

// Two decimals survive the file: 33.3333 is written as 33.33.
void WriteReal(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, float value)
{
    WriteText(xml, node, name, Tolvask_Util::RealToString(value));
}

void WriteBool(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name, int value)
{
    WriteText(xml, node, name, value ? L"1" : L"0");
}

IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    // A null node also counts as having no such child, so callers can test just the result.
    if (!node || xml.GetNodeCount2(node, name) <= 0)
        return nullptr;
    return xml.GetChildNode2(node, name, 0);
}

IXMLDOMNodePtr AppendChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* name)
{
    // The count of like-named children serves as the new index, so with two present it is 2; a
    // negative count is taken as 0.
    const int count = xml.GetNodeCount2(node, name);
    return xml.AddChildNode2(node, name, L"", count < 0 ? 0 : count);
}

}  // namespace tolvask_xml
