// The one series of a case: copies of every instance of the real studies the case lists, in
// study, series and instance order. It owns those studies; each copy keeps its real series as
// parent and this series as its virtual series.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/VDataSeriesInfo.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;

class CORBANT_EXPORT CVDataVirtualSeriesInfo : public CVDataSeriesInfo {
public:
    // From the case element (a null node gives an empty series), the case's study and the
    // construction type (2 a server's case, 4 a local folder, 3 also reads each study's header).
    CVDataVirtualSeriesInfo(IXMLDOMNodePtr caseNode, CVDataStudyInfo* virtualStudy, int openType);
    ~CVDataVirtualSeriesInfo() override;

    int GetViewedFrameCount() const;
    int GetNumOfSRSeries() const;
    // The index-th structured-report series counted across the studies in order; null past the last.
    CVDataSeriesInfo* GetSRSeriesInfoByIndex(int index) const;
    // Copies the presentation states of the copies back into the real instances and lets
    // every study write its own; 2.
    int WritePSInfo(IXMLDOMNodePtr parent);

    int GetSubStudyCount() const { return static_cast<int>(m_subStudies.size()); }
    CVDataStudyInfo* GetSubStudy(int index) const;

    // "FMX12" or "FMX18" from the tooth codes of the header's Primary Anatomic Structure
    // Sequence (the last T-54 code wins), else the body part given.
    static CString BodyPartFromToothCodes(CDcmObject* header, const CString& bodyPart);

private:
    void BuildSubStudies(IXMLDOMNodePtr caseNode, int openType);
    void GatherInstances();

    std::vector<std::unique_ptr<CVDataStudyInfo>> m_subStudies;
};
