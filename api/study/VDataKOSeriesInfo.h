// A key object selection document shown as a series: reference instances of the marked
// instances of the study's other series, restricted to the marked frames. Complete when
// constructed; it builds no sequences and gets no instances later.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/KOReferenceInfo.h"
#include "api/study/VDataSeriesInfo.h"

#include <memory>
#include <vector>

class CDcmSimpleKO;
class CVShareLogin;

class CORBANT_EXPORT CVDataKOSeriesInfo : public CVDataSeriesInfo {
public:
    // From a worklist "series" element whose instances are key object documents; a document
    // whose header cannot be had is skipped with a trace.
    CVDataKOSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study);
    CVDataKOSeriesInfo(CDcmObject* keyObject, CVDataStudyInfo* study);
    ~CVDataKOSeriesInfo() override;

    // Index -1: the key-object series' own UID; otherwise the index-th referenced series
    // (CInvalidArgException outside the list).
    CString GetSeriesUID(int original, int index) override;
    // The modality of the first referenced series; empty when the study does not hold it.
    CString GetRealModality() override;

    int GetReferencedSeriesCount() const { return static_cast<int>(m_referencedSeries.size()); }

protected:
    // 1 when the tree holds a node, else 0.
    int MakeReferenceSeriesInfo(CDcmSimpleKO& ko, KOReferenceTree* tree);
    int ParseKeyImageObject(CString folder, CString fileName, CString extra, CDcmSimpleKO& ko);

private:
    struct DocumentSource {
        CString fileLocation;
        CString sopInstanceUID;
        CString instanceKey;
        // The document's share logins, held once and shared with its reference instances.
        std::vector<std::shared_ptr<const CVShareLogin>> logins;
    };

    void StartEmpty(CVDataStudyInfo* study);
    void TakeKOTexts(const CDcmSimpleKO& ko);
    void ReadWorklistElements(const IXMLDOMNodePtr& seriesNode);
    void ReadDocument(const IXMLDOMNodePtr& instanceNode);
    void AddReferenceFrame(KOReferenceTree& tree, const CString& seriesUID, const CString& sopInstanceUID,
                           int frame);
    // The reference instances of the tree; a document source, when given, is recorded on each.
    void MakeReferenceInstances(const KOReferenceTree& tree, const DocumentSource* source);
    void Finish();

    std::vector<CString> m_referencedSeries;
};
