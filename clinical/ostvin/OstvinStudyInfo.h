// The study of an audiometry document: the clinical study record with the values of the left
// and the right ear.
#pragma once

#include "ostvin/OstvinExport.h"
#include "ostvin/OstvinTestValue.h"

#include "xmldata/VyxXMLStudyInfo.h"

class VyxLog;

class OSTVIN_EXPORT OstvinStudyInfo : public VyxXMLStudyInfo {
public:
    ~OstvinStudyInfo() override;
    // The two ears only: the study's own fields stay.
    void Clear() override;

    using VyxXMLStudyInfo::ReadFromXML;
    using VyxXMLStudyInfo::WriteToXML;
    // LeftValue and RightValue directly under the study element.
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& study, VyxLog* log);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& study, VyxLog* log) const;

    OstvinTestValue LeftValue;
    OstvinTestValue RightValue;
};
