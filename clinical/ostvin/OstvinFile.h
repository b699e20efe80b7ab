// An audiometry document: a clinical XML data file whose study carries the results of a hearing
// test for each ear. Opening and saving read and write the results with the rest of the study.
#pragma once

#include "ostvin/OstvinExport.h"
#include "ostvin/OstvinStudyInfo.h"

#include "xmldata/VyxXMLFile.h"

class OSTVIN_EXPORT OstvinFile : public VyxXMLFile {
public:
    OstvinFile();
    ~OstvinFile() override;

    void Clear() override;

    OstvinStudyInfo m_OstvinStudyInfo;

protected:
    int OnCopyXMLTemplate(LPCTSTR path) override;
    int OnReadStudyInfo(VyxXml& xml) override;
    int OnWriteStudyInfo(VyxXml& xml) override;
    // The results under "TESSARIN_VYX/StudyInfo", or where the template keeps them, in
    // "StudyInfo/Measurement", when the study has none of its own.
    virtual int OnReadStudyInfo(VyxXml& xml, VyxLog* log);
    // The results directly under the study; the template's empty places for them go.
    virtual int OnWriteStudyInfo(VyxXml& xml, VyxLog* log);

private:
    void RemoveTemplateSkeletons(VyxXml& xml, const IXMLDOMNodePtr& study);

    // Set while the results came from the template's place and now live under the study.
    int m_bReadFromMeasurement = 0;
};
