/*
 * Reads and writes the two ears of a study by handing each ear's element to that ear's own reader
 * or writer. Both directions first check the document and node, then report 1 for success and 0
 * for failure, and a _com_error on the way is logged and becomes 0.
 */
#include "ostvin/OstvinStudyInfo.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxLog.h"
#include "utility/VyxXml.h"

OstvinStudyInfo::~OstvinStudyInfo() = default;

void OstvinStudyInfo::Clear()
{
    LeftValue.Clear();
    RightValue.Clear();
}

int OstvinStudyInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& study, VyxLog* log)
{
    if (!vyxxmlfields::CanUse(xml, study))
        return 0;
    try {
        // A missing ear element is no failure and leaves that ear's old values in place.
        if (IXMLDOMNodePtr left = vyxxmlfields::FindChild(xml, study, L"LeftValue");
            left && !LeftValue.ReadFromXML(xml, left, log))
            return 0;
        if (IXMLDOMNodePtr right = vyxxmlfields::FindChild(xml, study, L"RightValue");
            right && !RightValue.ReadFromXML(xml, right, log))
            return 0;
        return 1;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}

int OstvinStudyInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& study, VyxLog* log) const
{
    if (!vyxxmlfields::CanUse(xml, study))
        return 0;
    try {
        // Old elements go first, so saving twice leaves one LeftValue instead of two.
        xml.RemoveChildNodeAll2(study, L"LeftValue");
        xml.RemoveChildNodeAll2(study, L"RightValue");
        return LeftValue.WriteToXML(xml, xml.AddChildNode2(study, L"LeftValue", L"", 0), log) &&
                       RightValue.WriteToXML(xml, xml.AddChildNode2(study, L"RightValue", L"", 0), log)
                   ? 1
                   : 0;
    } catch (const _com_error&) {
        xml.SafeLogCopy(log);
        return 0;
    }
}
