#include "Marnoc/WLAnswerXml.h"

#include "Ambrel/DcmObjectCommon.h"
#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

namespace wlanswer {

IXMLDOMNodePtr AppendElement(const IXMLDOMNodePtr& parent, const wchar_t* name, const CString& text)
{
    IXMLDOMNodePtr target = parent;
    return target->appendNewElement(name, text);
}

void AppendStep(const IXMLDOMNodePtr& parent, int level)
{
    static const wchar_t* const kCodes[] = {L"IDI_STS1_1|IDI_STS1_2", L"IDI_STS2_1|IDI_STS2_2",
                                            L"IDI_STS3_1|IDI_STS3_2", L"IDI_STS4_1|IDI_STS4_1"};
    CString number;
    number.Format(L"%d", level);
    IXMLDOMElementPtr step = AppendElement(parent, L"step", number);
    step->setAttribute(L"rid", kCodes[level]);
}

void SetComponentAttributes(const IXMLDOMNodePtr& element, const CString& componentId)
{
    IXMLDOMElementPtr target = element;
    target->setAttribute(L"component", L"DICOMDIR");
    target->setAttribute(L"component_id", componentId);
}

CString AttributeNoCase(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString value;
    GetAttribute(node, name, value);
    return value;
}

CString RecordValue(CDcmObjectCommon& record, unsigned long tag)
{
    CString value;
    record.GetValue(tag, value, -1);
    return value;
}

CString RecordType(CDcmObjectCommon& record)
{
    CString type = RecordValue(record, 0x00041430);
    type.Trim();
    return type.MakeUpper();
}

} // namespace wlanswer
