/*
 * Moves the five texts that describe a recording device between members and child elements of the
 * same names. Reading and writing follow one pattern: check that the wrapper and element are
 * usable, handle the fields in order, and turn a COM error into a 0 result after flushing the
 * wrapper's log.
 */
#include "xmldata/VyxXMLDeviceInfo.h"

#include "xmldata/VyxXMLFields.h"

VyxXMLDeviceInfo::~VyxXMLDeviceInfo() = default;

void VyxXMLDeviceInfo::Clear()
{
    Vendor = Model = Modality = Code = SerialNo = _bstr_t(L"");
}

int VyxXMLDeviceInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    // A closed wrapper or null element ends here, with the members untouched.
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        vyxxmlfields::ReadText(xml, element, L"Vendor", Vendor);
        vyxxmlfields::ReadText(xml, element, L"Model", Model);
        vyxxmlfields::ReadText(xml, element, L"Modality", Modality);
        vyxxmlfields::ReadText(xml, element, L"Code", Code);
        vyxxmlfields::ReadText(xml, element, L"SerialNo", SerialNo);
        return 1;
    } catch (const _com_error&) {
        // Fields are replaced one by one, so an error at Code leaves Vendor, Model and Modality
        // already holding new text.
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLDeviceInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        vyxxmlfields::WriteText(xml, element, L"Vendor", Vendor);
        vyxxmlfields::WriteText(xml, element, L"Model", Model);
        vyxxmlfields::WriteText(xml, element, L"Modality", Modality);
        vyxxmlfields::WriteText(xml, element, L"Code", Code);
        vyxxmlfields::WriteText(xml, element, L"SerialNo", SerialNo);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
