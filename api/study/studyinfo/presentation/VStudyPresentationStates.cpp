// The grayscale presentation states loaded for a study, linked to the instances and frames they
// reference, and the study level of the saved viewing state.
#include "api/study/studyinfo/presentation/VStudyPresentationStates.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/studyinfo/ListAt.h"
#include "api/study/studyinfo/record/VStudyRecord.h"
#include "api/study/studyinfo/series/VStudySeries.h"

#include <cwchar>
#include <vector>

namespace studygsps {

// The tags pack group and element into one number, so 0x0020000E is (0020,000E). Linking walks
// down from a holder or Referenced Series item to the Referenced Image items inside it, then to
// their SOP Instance UID and optional frame numbers. Each UID and frame key found is offered to
// the image series together with the state's position in the list.
constexpr unsigned long kSeriesInstanceUID = 0x0020000E;
constexpr unsigned long kReferencedSeriesSequence = 0x00081115;
constexpr unsigned long kReferencedImageSequence = 0x00081140;
constexpr unsigned long kReferencedSOPInstanceUID = 0x00081155;
constexpr unsigned long kReferencedFrameNumber = 0x00081160;
// Where a state names the images it applies to besides its series references.
constexpr unsigned long kImageSequenceHolders[] = {0x0070005A, 0x00700001, 0x00283110};

// The frame keys (0-based frame indexes) a reference names; -1 alone for the whole instance.
// Values that are no positive number name no frame.
std::vector<int> FrameKeysOf(CDcmObjectCommon& reference)
{
    // Without frame numbers the answer is -1 alone. When numbers are present but none is usable,
    // the list comes back empty and the reference makes no link at all, rather than one to the
    // whole instance.
    int count = 0;
    if (reference.GetValueCount(kReferencedFrameNumber, &count) != DCM_SUCCESS || count <= 0)
        return {-1};
    std::vector<int> keys;
    CString value;
    for (DCMRESULT read = reference.GetValue(kReferencedFrameNumber, value); read == DCM_SUCCESS;
         read = reference.GetNextValue(kReferencedFrameNumber, value)) {
        // The end pointer tells a text without digits from a real number: "5" gives key 4, while
        // "0" and "abc" give none.
        wchar_t* end = nullptr;
        const long number = std::wcstol(value.GetString(), &end, 10);
        if (end != value.GetString() && number >= 1 && number <= 0x7fffffff)
            keys.push_back(static_cast<int>(number - 1));
    }
    return keys;
}

} // namespace studygsps

CVStudyPresentationStates::CVStudyPresentationStates(CVStudySeries& series, const CVStudyRecord& record)
    : m_series(series), m_record(record)
{
}

// Defined here, where CDcmObject is complete, because the header only forward declares it and the
// owning pointers must be able to delete it.
CVStudyPresentationStates::~CVStudyPresentationStates() = default;

CDcmObject* CVStudyPresentationStates::GetGSPS(int index) const
{
    return studyinfo::At(m_presentationStates, index);
}

int CVStudyPresentationStates::AddGSPS(CDcmObject* gsps)
{
    if (gsps == nullptr)
        return 0;
    // Links carry the state's position in this list, so the state is appended before it is linked:
    // the third one is linked as 2. Removing or reordering entries would make the links already
    // given out name other states.
    m_presentationStates.push_back(gsps);
    BuildGSPSLink(gsps, static_cast<int>(m_presentationStates.size()) - 1);
    return 2;
}

int CVStudyPresentationStates::AddKeptGSPS(std::unique_ptr<CDcmObject> gsps)
{
    if (!gsps)
        return 0;
    // Ownership moves first, then the bare pointer joins the common list. Growth of the vector
    // moves only the owning pointers, not the objects, so the bare pointers stay valid.
    m_keptStates.push_back(std::move(gsps));
    return AddGSPS(m_keptStates.back().get());
}

int CVStudyPresentationStates::AddGSPS(CLImage* image)
{
    return image != nullptr ? AddGSPS(image->GetDcmObject()) : 0;
}

int CVStudyPresentationStates::BuildGSPSLink()
{
    for (size_t i = 0; i < m_presentationStates.size(); ++i)
        BuildGSPSLink(m_presentationStates[i], static_cast<int>(i));
    return 2;
}

int CVStudyPresentationStates::BuildGSPSLink(CDcmObject* gsps, int index)
{
    using namespace studygsps;
    if (gsps == nullptr)
        return 2;
    CDcmItem item(1);
    for (const unsigned long holder : kImageSequenceHolders)
        for (DCMRESULT read = gsps->GetValue(holder, &item); read == DCM_SUCCESS;
             read = gsps->GetNextValue(holder, &item))
            RetrieveImageSequence(&item, index);
    // A series reference is followed only when the study has that series. The series found serves
    // as a filter only: PutGSPSLink still looks through all image series for the instance.
    for (DCMRESULT read = gsps->GetValue(kReferencedSeriesSequence, &item); read == DCM_SUCCESS;
         read = gsps->GetNextValue(kReferencedSeriesSequence, &item)) {
        CString uid;
        item.GetValue(kSeriesInstanceUID, uid);
        if (!uid.IsEmpty() && m_series.GetSeriesInfo(uid, 1) != nullptr)
            RetrieveImageSequence(&item, index);
    }
    return 2;
}

int CVStudyPresentationStates::RetrieveImageSequence(CDcmItem* item, int index)
{
    using namespace studygsps;
    if (item == nullptr)
        return 0;
    int found = 0;
    CDcmItem reference(1);
    for (DCMRESULT read = item->GetValue(kReferencedImageSequence, &reference); read == DCM_SUCCESS;
         read = item->GetNextValue(kReferencedImageSequence, &reference)) {
        // Set as soon as one item is read, so 2 means that the sequence exists, not that a link
        // was made.
        found = 2;
        CString sop;
        reference.GetValue(kReferencedSOPInstanceUID, sop);
        if (sop.IsEmpty())
            continue;
        // The frames named stay in the object: a state for some frames is linked to those only.
        for (const int key : FrameKeysOf(reference))
            PutGSPSLink(sop, index, key);
    }
    return found;
}

int CVStudyPresentationStates::PutGSPSLink(const CString& sopInstanceUID, int index, int frame)
{
    // A nonzero answer restricts the link to series that hold the instance. With 0, a series that
    // does not know the instance is offered the link too.
    const int onlyHolders = CVStudySeries::AskStudyList1554();
    for (const auto& series : m_series.ImageSeries()) {
        const CVDataInstanceInfo* instance = series->GetInstanceInfo(sopInstanceUID);
        if (onlyHolders != 0 && instance == nullptr)
            continue;
        // A frame beyond the instance is no link.
        if (instance != nullptr && frame >= instance->GetFrameCount())
            continue;
        // The first series that takes the link ends the search. For an instance of 10 frames, keys
        // 0 to 9 and -1 get this far, and key 10 does not.
        if (series->PutGSPSLink(sopInstanceUID, index, frame) == 2)
            return 2;
    }
    return 0;
}

int CVStudyPresentationStates::WritePSInfo(IXMLDOMNodePtr parent)
{
    // The updated series are gathered before anything is written, so that no empty study element
    // is left under the parent.
    std::vector<CVDataSeriesInfo*> updated;
    for (const auto& series : m_series.ImageSeries())
        if (series->IsPSUpdated() != 0)
            updated.push_back(series.get());
    if (updated.empty() || !parent)
        return 0;
    IXMLDOMNodePtr study = AppendChildElement(parent, L"study", L"", 0);
    if (!study)
        return 0;
    AppendChildElement(study, L"study_key", m_record.GetStudyKey(), 0);
    for (CVDataSeriesInfo* series : updated)
        series->WritePSInfo(study);
    return 2;
}
