// The record of a case: a study that gathers the images of a server's teaching case (type 2)
// or of a local folder (type 4) into its one series, a CVDataVirtualSeriesInfo.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/VDataStudyInfo.h"

class CVDataVirtualSeriesInfo;

class CORBANT_EXPORT CVDataVirtualStudyInfo : public CVDataStudyInfo {
public:
    // From the fcase element (a null node keeps the defaults) and the construction type.
    CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType);
    ~CVDataVirtualStudyInfo() override;

    // Sums and lookups over the virtual series, which reach into the case's real studies.
    int GetViewedFrameCount() const;
    int GetNumOfSRSeries() const;
    CVDataSeriesInfo* GetSRSeriesInfoByIndex(int index) const;
    // Appends "case" with "case_key" to the node and lets the first series write into it; 2.
    int WritePSInfo(IXMLDOMNodePtr parent);

    CVDataVirtualSeriesInfo* GetVirtualSeries(int index) const;
};
