// Filling a study record from the worklist answer, a DICOMDIR record or a DICOM data set, and
// filing the series of the answer into the study's four lists.
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/StudyListRequestIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

namespace datastudybuild {

// How the text of an element is turned into a field, and what a missing element does. Rules
// without a case of their own in ReadStudyElements store the text as it is and leave the field
// alone when the element is missing.
enum Rule {
    kPlain,
    kCaret,
    kFlagT,
    kIgnoreTomo,
    kPatientID,
    kStudyUID,
    kOtherPatientID,
    kStatus,
    kAddendum,
    kVerifyTime,
    kModifyTime
};

// One row of the table in ReadStudyElements. Exactly one of text and number is set, and the rule
// must fit it: kFlagT, kIgnoreTomo, kStatus and kAddendum write through number, the other rules
// through text, so a mismatched row would write through a null pointer.
struct Element {
    const wchar_t* name;
    CString* text;
    int* number;
    Rule rule;
    bool refreshed; // re-read by RefreshStudyInfo
};

using corbant::ToInt;

CString Blanked(CString text)
{
    // The caret separates the components of a DICOM person name: "DOE^JOHN" becomes "DOE JOHN".
    text.Replace(L"^", L" ");
    return text;
}

int AskCombineByDescription()
{
    // Without the profile object the answer is 0, and series are filed uncombined.
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    return profile != nullptr ? profile->IsCombineSeriesByDescription() : 0;
}

// Multi-frame instances of a series, in series order.
std::vector<CVDataInstanceInfo*> MultiFrameInstances(CVDataSeriesInfo* series, int minimumFrames)
{
    // The pointers are borrowed from the series, so the result may be used only while the series
    // keeps its instances.
    std::vector<CVDataInstanceInfo*> found;
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance != nullptr && instance->GetFrameCount() >= minimumFrames)
            found.push_back(instance);
    }
    return found;
}

// A series of one multi-frame instance: its series UID gets "." and the running number.
CVDataSeriesInfo* OneInstanceSeries(CVDataSeriesInfo* built, CVDataInstanceInfo* instance, int k)
{
    // Changes the series in place, so each instance needs a freshly built series of its own. The
    // caller keeps ownership; the returned pointer is the one passed in.
    built->RemoveInstanceInfoExpectParam(instance);
    built->SetMultiFrameFlag(1);
    CString suffix;
    // Numbering starts at 0, so the first piece ends in ".0" and the second in ".1".
    suffix.Format(L".%d", k);
    built->AddInstanceUID(suffix);
    return built;
}

} // namespace datastudybuild

CVDataStudyInfo::CVDataStudyInfo(IXMLDOMNodePtr studyNode, int openType) : CVDataStudyInfo()
{
    // Must come before the read: the study UID stands in for a missing study key only when the
    // open type is 3.
    m_nOpenType = openType;
    m_strOtherPatientID.Empty();
    if (studyNode)
        ReadStudyElements(studyNode, false);
    // The state below does not come from the elements; each new study starts with no selection,
    // bookmark, scout, jobs or dimension records.
    m_nSelected = 0;
    m_nLocalBookmark = 0;
    m_dimensionInfos.clear();
    m_dimensionIndexValues.clear();
    m_nCurrent3DSeriesIndex = -1;
    m_nHasSeries = 0;
    m_strScoutSOPInstanceUID.Empty();
    m_strScoutSeriesUID.Empty();
    m_nDemoOrdinal = 0;
    m_nDemoOrdinalCount = 0;
    m_nHSMStatus = 0;
    m_strCurrentJobKey.Empty();
    m_allJobs.clear();
    m_myJobs.clear();
    m_nJobFlag = 0;
}

void CVDataStudyInfo::ReadStudyElements(const IXMLDOMNodePtr& studyNode, bool refresh)
{
    using namespace datastudybuild;
    // Order matters in two places: study_key must come before study_instance_uid, which fills in
    // for a key still empty, and the patient id must be read before it is copied to the group id.
    // Rows ending in false are read only when the study is built, so a refresh leaves those fields
    // as they are.
    const Element elements[] = {
        {L"burnxml", nullptr, &m_nBurn, kFlagT, false},
        {L"lumeq", nullptr, &m_nLumeq, kFlagT, false},
        {L"ignore_tomo_verified_orientation", nullptr, &m_nIgnoreTomoVerifiedOrientation, kIgnoreTomo, false},
        {L"study_comments", &m_strStudyComment, nullptr, kPlain, false},
        {L"demo_folder_key", &m_strDemoFolderKey, nullptr, kPlain, false},
        {L"study_key", &m_strStudyKey, nullptr, kPlain, true},
        {L"patient_id", &m_strPatientID, nullptr, kPatientID, true},
        {L"patient_name", &m_strPatientName, nullptr, kCaret, true},
        {L"comp_name", &m_strCompName, nullptr, kCaret, true},
        {L"patient_sex", &m_strPatientSex, nullptr, kPlain, true},
        {L"patient_birth_dttm", &m_strPatientBirthDate, nullptr, kPlain, true},
        {L"patient_age", &m_strPatientAge, nullptr, kPlain, true},
        {L"modality", &m_strModality, nullptr, kPlain, true},
        {L"study_dttm", &m_strStudyDate, nullptr, kPlain, true},
        {L"study_instance_uid", &m_strStudyUID, nullptr, kStudyUID, true},
        {L"study_desc", &m_strStudyDescription, nullptr, kPlain, true},
        {L"bodypart", &m_strBodyPart, nullptr, kPlain, true},
        {L"study_id", &m_strStudyID, nullptr, kPlain, true},
        {L"refer_doctor", &m_strReferDoctor, nullptr, kPlain, true},
        {L"study_reason", &m_strReasonOfExam, nullptr, kPlain, true},
        {L"access_no", &m_strAccessionNo, nullptr, kPlain, true},
        {L"source_aetitle", &m_strAETitle, nullptr, kPlain, true},
        {L"request_name", &m_strRequestName, nullptr, kPlain, true},
        {L"patient_weight", &m_strPatientWeight, nullptr, kPlain, true},
        {L"institution", &m_strInstitution, nullptr, kPlain, true},
        {L"operator", &m_strOperator, nullptr, kPlain, true},
        {L"origin_pname", &m_strOriginalPatientName, nullptr, kPlain, false},
        {L"origin_pid", &m_strOriginalPatientID, nullptr, kPlain, false},
        {L"series_count", &m_strSeriesCount, nullptr, kPlain, true},
        {L"instance_count", &m_strImageCount, nullptr, kPlain, true},
        {L"specialty", &m_strSpecialty, nullptr, kPlain, true},
        {L"perform_doctor", &m_strPerformDoctor, nullptr, kPlain, true},
        {L"read_doctor", &m_strReadDoctor, nullptr, kPlain, true},
        {L"other_patient_id", &m_strOtherPatientID, nullptr, kOtherPatientID, true},
        {L"study_stat", nullptr, &m_nStudyStatusCode, kStatus, true},
        {L"addendum_stat", nullptr, &m_nAddendumStatus, kAddendum, true},
        {L"request_doctor", &m_strRequestDoctor, nullptr, kPlain, true},
        {L"department", &m_strDepartment, nullptr, kPlain, true},
        {L"verify_dttm", &m_strVerifyTime, nullptr, kVerifyTime, true},
        {L"other_patient_name", &m_strOtherPatientName, nullptr, kPlain, false},
        {L"other_patient_id_issuer", &m_strOtherPatientIDIssuer, nullptr, kPlain, false},
        {L"cs_code", &m_strCSCode, nullptr, kPlain, false},
        {L"cs_name", &m_strCSName, nullptr, kPlain, false},
        {L"folder_lock/root_folder", &m_strFolderName, nullptr, kPlain, false},
        {L"modify_dttm", &m_strModifyTime, nullptr, kModifyTime, false},
    };
    CString text;
    // Only the first read takes the open mode. A mode of "1" gives 1, any other text gives 0, and
    // a missing or empty attribute keeps the present value.
    if (!refresh && GetAttribute(studyNode, L"mode", text) && !text.IsEmpty())
        m_nOpenMode = ToInt(text) == 1 ? 1 : 0;
    for (const Element& element : elements) {
        if (refresh && !element.refreshed)
            continue;
        // The text buffer is shared by all rows, so each rule checks found before it trusts the
        // text.
        const bool found = GetNodeTextByXPath(studyNode, element.name, text) != FALSE;
        switch (element.rule) {
        // Only a capital "T" sets the flag; "t", any other text or a missing element gives 0.
        case kFlagT:
            *element.number = found && text == L"T" ? 1 : 0;
            break;
        // On unless switched off: only "F" or "f" gives 0, and a missing element gives 1.
        case kIgnoreTomo:
            *element.number = found && text.CompareNoCase(L"F") == 0 ? 0 : 1;
            break;
        // A missing status becomes -1, on a refresh too, which keeps it apart from a real code 0.
        // The addendum status below falls back to 0 instead.
        case kStatus:
            *element.number = found ? ToInt(text) : -1;
            break;
        case kAddendum:
            *element.number = found ? ToInt(text) : 0;
            break;
        // The first read empties the field when the element is missing, while a refresh without
        // the element keeps the id already known.
        case kOtherPatientID:
            if (found || !refresh)
                *element.text = found ? text : CString();
            break;
        case kCaret:
            if (found)
                *element.text = Blanked(text);
            break;
        // An empty time in a refresh does not wipe out a verify time read earlier; the first read
        // takes it even when empty.
        case kVerifyTime:
            if (found && (!refresh || !text.IsEmpty()))
                *element.text = text;
            break;
        // This row also clears the status text, whether or not the element is there. As it is not
        // a refreshed row, that happens only on the first read.
        case kModifyTime:
            m_strStudyStatus.Empty();
            if (found)
                *element.text = text;
            break;
        default:
            if (found)
                *element.text = text;
            break;
        }
        // A refresh stops here, so the group id keeps the patient id of the first read even when
        // the refreshed patient id differs.
        if (refresh)
            continue;
        if (element.rule == kPatientID)
            m_strStudyGroupID = m_strPatientID;
        // An answer without a key then uses the UID as key. A key read from its own row earlier in
        // the table is never replaced.
        if (element.rule == kStudyUID && found && m_strStudyKey.IsEmpty() && m_nOpenType == 3)
            m_strStudyKey = m_strStudyUID;
    }
}

void CVDataStudyInfo::RefreshStudyInfo(IXMLDOMNodePtr studyNode)
{
    if (!studyNode)
        return;
    ReadStudyElements(studyNode, true);
    // Comes after the read, because the status text is worked out from the status code just
    // refreshed.
    SetStudyStatus();
}

int CVDataStudyInfo::ParseStudyDICOMDIRInfo(CDcmObject* record)
{
    if (record == nullptr)
        return 2;
    // Takes one field from the record. With a following tag, that value is added directly behind
    // the first: date "20240131" and time "101500" give "20240131101500". When the first tag
    // cannot be read, the field stays empty and the following tag is not asked for.
    const auto fill = [record](CString& field, unsigned long tag, unsigned long followingTag) {
        if (!field.IsEmpty())
            return;
        CString value;
        if (record->GetValue(tag, value) != DCM_SUCCESS)
            return;
        CString following;
        if (followingTag != 0 && record->GetValue(followingTag, following) == DCM_SUCCESS)
            value += following;
        field = value;
    };
    fill(m_strPatientSex, 0x00100040, 0);
    fill(m_strPatientBirthDate, 0x00100030, 0x00100032);
    fill(m_strPatientAge, 0x00101010, 0);
    fill(m_strModality, 0x00080060, 0);
    fill(m_strStudyDate, 0x00080020, 0x00080030);
    fill(m_strStudyDescription, 0x00081030, 0);
    fill(m_strBodyPart, 0x00180015, 0);
    fill(m_strStudyID, 0x00200010, 0);
    fill(m_strReferDoctor, 0x00080090, 0);
    fill(m_strAccessionNo, 0x00080050, 0);
    fill(m_strAETitle, 0x00080054, 0);
    fill(m_strPatientWeight, 0x00101030, 0);
    fill(m_strInstitution, 0x00080080, 0);
    // The operator may have several values, which are joined with the DICOM separator: "A" and "B"
    // give "A\B". The outer check keeps an operator already known from being extended.
    if (m_strOperator.IsEmpty()) {
        CString value;
        for (DCMRESULT read = record->GetValue(0x00081070, value); read == DCM_SUCCESS;
             read = record->GetNextValue(0x00081070, value))
            m_strOperator += (m_strOperator.IsEmpty() ? CString() : CString(L"\\")) + value;
    }
    fill(m_strReasonOfExam, 0x00321030, 0);
    fill(m_strStudyComment, 0x00324000, 0);
    fill(m_strRequestDoctor, 0x00321032, 0);
    fill(m_strDepartment, 0x00081040, 0);
    fill(m_strPerformDoctor, 0x00081050, 0);
    return 2;
}

// Finds the listed series with this UID, or null. The search does not stop at the first hit: the
// last match wins, and as the image list is searched last, an image series takes precedence over
// one in the other lists.
CVDataSeriesInfo* CVDataStudyInfo::FindFiledSeries(const CString& uid) const
{
    CVDataSeriesInfo* filed = nullptr;
    for (const SeriesList* list : {&m_nonImageSeries, &m_srSeries, &m_ecgSeries, &m_imageSeries})
        for (const auto& listed : *list)
            if (listed->GetSeriesUID(0, -1) == uid)
                filed = listed.get();
    return filed;
}

int CVDataStudyInfo::AskStudyList1554()
{
    // Stays 0 when the module is missing or leaves the answer untouched, and a multi-frame series
    // is then not split.
    int answer = 0;
    if (auto* module = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        module->Request(corbant::kStudyListSplitMultiframe, nullptr, nullptr, &answer);
    return answer;
}

int CVDataStudyInfo::CreateSeries(IXMLDOMNodePtr seriesNode, int openMode, int keyObject, int merge, int reserved)
{
    std::unique_ptr<CVDataSeriesInfo> series;
    // Built first in either case, since its UID, instance count and modality decide below whether
    // and where it is filed. Until then the unique pointer drops it on each early return.
    if (keyObject != 0)
        series = std::make_unique<CVDataKOSeriesInfo>(seriesNode, this);
    else
        series = std::make_unique<CVDataSeriesInfo>(seriesNode, this, openMode, CString(), 0);
    // With merging asked for, a series without instances is dropped instead of being filed empty.
    // Key object series are exempt.
    if (keyObject == 0 && merge != 0 && series->GetInstanceCount() == 0)
        return 0;
    switch (IsInSeriesList(series.get())) {
    case -1:
        return 0;
    case 0: {
        // Re-sent with another instance count: the filed series takes the instances it lacks,
        // so that none of the new ones is lost.
        CVDataSeriesInfo* filed = FindFiledSeries(series->GetSeriesUID(0, -1));
        // Key object series on either side take no further instances. The null check is needed
        // because the lookup is a search separate from IsInSeriesList.
        const bool plain = keyObject == 0 && filed != nullptr && filed->IsKOSeries() == 0;
        // The new object served only for the comparison; the filed series reads its instances from
        // the node itself.
        series.reset();
        if (plain)
            filed->CreateInstance(seriesNode, openMode);
        m_nHasSeries = 1;
        return 2;
    }
    default:
        break;
    }
    // Both questions are settled before the series is moved away. Splitting is asked about only
    // for a multi-frame series, and both answers take effect only for an image series that is no
    // key object and is to be merged.
    const int split = series->IsMultiFrameSeries() != 0 ? AskStudyList1554() : 0;
    const int combine = datastudybuild::AskCombineByDescription();
    if (series->IsNonImageSeries() != 0)
        FileNonImageSeries(std::move(series));
    else
        FileImageSeries(std::move(series), seriesNode, openMode, keyObject == 0 && merge != 0 ? split : 0,
                        keyObject == 0 && merge != 0 ? combine : 0);
    m_nHasSeries = 1;
    return 2;
}

void CVDataStudyInfo::FileNonImageSeries(std::unique_ptr<CVDataSeriesInfo> series)
{
    const CString modality = series->GetRealModality();
    // Any modality containing "SR" goes to the structured reports, while ECG must match exactly.
    // Everything else lands in the general non-image list.
    if (modality.Find(L"SR") >= 0)
        m_srSeries.push_back(std::move(series));
    else if (modality == L"ECG")
        m_ecgSeries.push_back(std::move(series));
    else
        m_nonImageSeries.push_back(std::move(series));
}

void CVDataStudyInfo::FileImageSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                                      int openMode, int split, int combine)
{
    // Splitting goes before combining: a series that is split is not compared by description.
    if (split != 0) {
        SplitMultiFrameSeries(std::move(series), seriesNode, openMode);
        return;
    }
    // The series is passed by reference, so it is given up only when it was combined; otherwise it
    // is still here to be filed on its own.
    if (combine != 0 && CombineByDescription(series))
        return;
    m_imageSeries.push_back(std::move(series));
}

void CVDataStudyInfo::SplitMultiFrameSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                                            int openMode)
{
    // These pointers lead into the original series, which the parameter keeps alive until the
    // method returns. The original itself is never filed; series built anew from the same node
    // take its place.
    const std::vector<CVDataInstanceInfo*> multiFrame = datastudybuild::MultiFrameInstances(series.get(), 2);
    // Instances with fewer than two frames stay together in one series, filed ahead of the pieces.
    // Five instances with two multi-frame ones among them give three series: the singles, then the
    // pieces ".0" and ".1". When all instances are multi-frame there is no singles series.
    if (static_cast<int>(multiFrame.size()) < series->GetInstanceCount()) {
        auto singles = std::make_unique<CVDataSeriesInfo>(seriesNode, this, openMode, CString(), 1);
        singles->RemoveMultiFrameInstanceInfo();
        m_imageSeries.push_back(std::move(singles));
    }
    for (size_t k = 0; k < multiFrame.size(); ++k) {
        // Each piece is built for one SOP instance UID and then reduced to that instance.
        auto built =
            std::make_unique<CVDataSeriesInfo>(seriesNode, this, openMode, multiFrame[k]->GetSOPInstanceUID(), 0);
        datastudybuild::OneInstanceSeries(built.get(), multiFrame[k], static_cast<int>(k));
        m_imageSeries.push_back(std::move(built));
    }
}

// The study owns a combined series; each image series of its description lists it and its
// instances without owning them, so that any of them may go first.
bool CVDataStudyInfo::CombineByDescription(std::unique_ptr<CVDataSeriesInfo>& series)
{
    const CString description = series->GetSeriesDescription();
    bool combined = false;
    for (const auto& listed : m_imageSeries) {
        // Listed series without a description are skipped, so two series without one are never
        // combined. The comparison is exact, including case.
        if (listed->GetSeriesDescription().IsEmpty() || listed->GetSeriesDescription() != description)
            continue;
        // Every listed series of that description gets the reference, not just the first. The
        // plain pointer stays valid after the move below, because moving the unique pointer does
        // not move the series.
        listed->AddSeriesReference(series.get());
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            listed->AddInstance(series->GetInstanceInfo(i));
        // Done once per listed series, after all instances are added, so that the sequences are
        // rebuilt from the full set.
        listed->ReflashSequenceData();
        combined = true;
    }
    // Moved only after the loop, which still reads the series. The study must keep it, as the
    // listed series now point to it and to its instances.
    if (combined)
        m_combinedSeries.push_back(std::move(series));
    return combined;
}

int CVDataStudyInfo::AddSeries(CVDataSeriesInfo* series, int reserved)
{
    if (series == nullptr)
        return 0;
    // Both answers for a series already known, -1 and 0, refuse it with 0, and ownership then
    // stays with the caller. Only a return of 1 means the study has taken the series.
    const int filed = IsInSeriesList(series);
    if (filed == -1)
        return 0;
    if (filed == 0)
        return 0;
    SeriesList* list = &m_imageSeries;
    if (series->IsNonImageSeries() != 0) {
        const CString modality = series->GetRealModality();
        list = modality == L"SR" ? &m_srSeries : modality == L"ECG" ? &m_ecgSeries : &m_nonImageSeries;
    }
    // Taken only once filed: should filing fail, the caller still owns the series.
    list->emplace_back(series);
    m_nHasSeries = 1;
    return 1;
}

int CVDataStudyInfo::CreateMultiframeSplitSeries(IXMLDOMNodePtr seriesNode, int openMode)
{
    // Serves only to find the multi-frame instances and is never filed. It must live to the end of
    // the method, because the collected pointers lead into it.
    auto whole = std::make_unique<CVDataSeriesInfo>(seriesNode, this, openMode, CString(), 0);
    if (whole->GetInstanceCount() == 0)
        return 0;
    std::vector<CVDataInstanceInfo*> multiFrame;
    for (CVDataInstanceInfo* instance : datastudybuild::MultiFrameInstances(whole.get(), 2)) {
        // An instance that an image series already holds is left out, so asking again for the same
        // node does not file it twice.
        bool filed = false;
        for (const auto& listed : m_imageSeries)
            filed = filed || listed->GetInstanceInfo(instance->GetSOPInstanceUID()) != nullptr;
        if (!filed)
            multiFrame.push_back(instance);
    }
    for (size_t k = 0; k < multiFrame.size(); ++k) {
        auto one = std::make_unique<CVDataSeriesInfo>(seriesNode, this, openMode, CString(), 0);
        datastudybuild::OneInstanceSeries(one.get(), multiFrame[k], static_cast<int>(k));
        // Looked up anew for each piece, since an insertion can invalidate iterators. Without a
        // series of the same UID the piece goes to the end of the list.
        auto after = m_imageSeries.end();
        // Searching from the back finds the last series of that UID, so pieces sharing it stay
        // together and in order: a list A, B with two pieces of A becomes A, first piece, second
        // piece, B.
        for (auto it = m_imageSeries.end(); it != m_imageSeries.begin();) {
            --it;
            if ((*it)->GetSeriesUID(1, -1) == one->GetSeriesUID(1, -1)) {
                after = it + 1;
                break;
            }
        }
        m_imageSeries.insert(after, std::move(one));
    }
    m_nHasSeries = 1;
    return 2;
}
