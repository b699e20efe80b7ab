// One study of the study list's catalogue, owning its series. The study node is a copy of the
// study element of the last open document sent for it, with the medium's report details and
// without the series: the report reads only the study's own elements.
#pragma once

#include "Marnoc/ResultSeriesItem.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CResultStudyItem {
public:
    CString strPatientID;
    CString strPatientName;  // with its "^" characters
    CString strStudyDttm;    // in the site's date order
    CString strStudyDesc;
    CString strPatientSex;
    CString strPatientBirthDttm;
    CString strModalities;   // such as "CT/SR"
    CString strAccessNo;
    CString strRequestName;
    CString strBodyPart;
    CString strStudyInstanceUID;
    int nImageCount = 0;
    int nSeriesCount = 0;
    int nStudyKey = 0;
    std::vector<std::unique_ptr<CResultSeriesItem>> series;
    IXMLDOMNodePtr studyNode;
};
