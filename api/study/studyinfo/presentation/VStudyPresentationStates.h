// The grayscale presentation states loaded for a study, linked to the instances and frames of
// its image series that they reference, and the study level of the saved viewing state.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CDcmItem;
class CDcmObject;
class CLImage;
class CVStudyRecord;
class CVStudySeries;

class CORBANT_EXPORT CVStudyPresentationStates {
public:
    // The states link to the image series; the saved state names the record's study key.
    CVStudyPresentationStates(CVStudySeries& series, const CVStudyRecord& record);
    CVStudyPresentationStates(const CVStudyPresentationStates&) = delete;
    CVStudyPresentationStates& operator=(const CVStudyPresentationStates&) = delete;
    ~CVStudyPresentationStates();

    CDcmObject* GetGSPS(int index) const;
    // Appends a presentation state (not owned) and links it to the instances and frames it
    // references: 2, 0 for none.
    int AddGSPS(CDcmObject* gsps);
    // The same for the object the image store was decoded from.
    int AddGSPS(CLImage* image);
    // The same for a state read from this computer's kept states, which the study then owns.
    int AddKeptGSPS(std::unique_ptr<CDcmObject> gsps);
    // The study level of the saved viewing state under parent: 2, or 0 (nothing written) when
    // no image series has its presentation state updated.
    int WritePSInfo(IXMLDOMNodePtr parent);

private:
    // Links every state of the list again; 2.
    int BuildGSPSLink();
    int BuildGSPSLink(CDcmObject* gsps, int index);
    // 2 when the item has a Referenced Image Sequence, else 0.
    int RetrieveImageSequence(CDcmItem* item, int index);
    // frame: a frame key, -1 for the whole instance. 2 when a series took the link.
    int PutGSPSLink(const CString& sopInstanceUID, int index, int frame);

    CVStudySeries& m_series;
    const CVStudyRecord& m_record;
    std::vector<CDcmObject*> m_presentationStates;         // not owned
    std::vector<std::unique_ptr<CDcmObject>> m_keptStates; // the kept ones of those, owned
};
