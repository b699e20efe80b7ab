// Related exams opened beside the current exam: by request to the worklist side, from an open
// answer that names studies already known, and the change of the current opened study.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/workflow/VExtCallBroker.h"
#include "viewer/module/StudyListMessageIds.h"

#include <memory>

namespace vdatamanagerrelated {

// Opens studies beside the one on screen and changes which opened study is current.
// RequestOpenRelatedExam sends its own request and has the manipulator build records from the
// reply, while OpenStudyFromXML starts from an answer already received and sorts its studies by
// patient. Studies of the current patient lead to OpenBesideCurrent; those of another patient go
// through MatchOtherPatient and ChangeOpenedStudy. For both openers 2 means opened and -1 nothing
// opened. When the presentation changes to another study, loading is stopped before and started
// again after.
constexpr int kMsgStudyChanged = 1982;

// The callers below treat a null result of these three lookups as a normal case: they skip the
// step or give up.
CVDataManipulator* Manipulator()
{
    return GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXCommonModule* StudyList()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// The first exam with the key wins, and -1 means none. An empty key would match an exam that has
// no key, so OpenStudyFromXML drops keyless studies before the search gets here.
int RelatedIndexOfKey(const CVDataStudyInfo& study, const CString& key)
{
    for (int i = 0; i < study.GetRelatedExamCount(); ++i)
        if (study.GetRelatedExam(i)->GetStudyKey() == key)
            return i;
    return -1;
}

// Any mode text counts, even "0", while select must read TRUE in whatever letter case. A node with
// an empty mode and select="false" gives false.
bool SelectedOrWithMode(const IXMLDOMNodePtr& studyNode)
{
    CString mode;
    CString select;
    GetAttribute(studyNode, L"mode", mode);
    GetAttribute(studyNode, L"select", select);
    return !mode.IsEmpty() || select.CompareNoCase(L"TRUE") == 0;
}

// The new presentation of the study current before; the new current study shown again.
void ShowChangedStudy(CVDataStudyInfo* study, const CString& previousUID)
{
    // Without a layout manager nothing happens, not even the new presentation for the previous
    // study. A missing presentation manager is tolerated and leads to ReloadStudy.
    CVLayoutManager* layout = Layout();
    auto* states = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    if (layout == nullptr)
        return;
    if (states != nullptr)
        states->NewStudyPresentation(previousUID);
    CVDataStudyInfo* shown[] = {study, nullptr};
    // Only a study that already has a presentation takes the display path; the others are
    // reloaded.
    if (states != nullptr && states->HasPresentation(study->GetStudyUID()) != 0)
        layout->DisplayStudy(shown, 1, 1);
    else
        layout->ReloadStudy(shown, 1, 1);
}

void HandBaseStudyToSimpleView()
{
    CVLayoutManager* layout = Layout();
    // The simple view is updated even without a layout manager; it then gets a null study.
    if (auto* simple = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager))
        simple->UpdateSimpleView(layout != nullptr ? layout->GetCurrentStudy() : nullptr, 0, 0);
}

} // namespace vdatamanagerrelated

// The null base makes the current study the base. The index matters only when studyUID is empty.
int CVDataManager::OpenRelatedExamByIndex(int index, int, CString studyUID, int, int)
{
    return RequestOpenRelatedExam(index, 0, studyUID, 0, nullptr);
}

// Returns 2 when at least one study was built from the answer, 0 when no request was needed, and
// -1 when the base, the exam, the study list or a usable answer is missing. Callers should compare
// with -1, since 0 is also a success.
int CVDataManager::RequestOpenRelatedExam(int index, int, CString studyUID, int, CVDataStudyInfo* base)
{
    using namespace vdatamanagerrelated;
    if (base == nullptr)
        base = GetCurrentStudy();
    if (base == nullptr)
        return -1;
    // Index -1 without a UID stands for the base study itself, which becomes the displayed one
    // without a request. With a UID, -1 does not matter, because the exam is then looked up by
    // UID.
    if (index == -1 && studyUID.IsEmpty()) {
        m_strDisplayedStudyUID = base->GetStudyUID();
        if (CVDataManipulator* manipulator = Manipulator())
            manipulator->SetLoadingProgress(0, -1);
        return 0;
    }
    const bool byUID = !studyUID.IsEmpty();
    CVDataStudyInfo* exam = byUID ? base->GetRelatedExam(studyUID) : base->GetRelatedExam(index);
    if (exam == nullptr)
        return -1;
    // Named by UID too: an exam already loaded with its series is only bookmarked (asking
    // again would build a second record that the data manager refuses, and report failure).
    if (MarkLoadedStudy(exam->GetStudyUID()) == 2) {
        exam->SetBookmark(1);
        return 0;
    }
    // The same context goes into the request and into the records built from its answer: the
    // base's object for an exam named by UID, the exam's own for one named by index.
    void* context = byUID ? base->GetWDataObject() : exam->GetWDataObject();
    CVWorklistRequest request = CVWorklistRequest::RelatedExams(*exam, L"STUDY_INFO2");
    request.SetStudy(*exam, !exam->GetStudyUID().IsEmpty());
    request.SetDemoFolderKey(CString());
    IXCommonModule* studyList = StudyList();
    if (studyList == nullptr)
        return -1;
    CString key = exam->GetStudyKey();
    // The study list can write its choice into this variable. Only 2 switches the action to
    // STUDY_INFO3; an untouched 0 keeps STUDY_INFO2.
    int third = 0;
    studyList->Request(corbant::kRequestThirdAction, nullptr, &key, &third);
    if (third == 2)
        request.SetAction(L"STUDY_INFO3");
    if (request.Send(studyList, corbant::kMsgWorklistSearch, context) == 0)
        return -1;
    // Filled by AddRequestedStudies. While it stays null, the displayed study UID is left as it
    // was. Without a manipulator built is 0, which ends in -1.
    CVDataStudyInfo* last = nullptr;
    CVDataManipulator* manipulator = Manipulator();
    const int built =
        manipulator != nullptr ? manipulator->AddRequestedStudies(request.GetAnswer(), context, base, byUID, &last) : 0;
    if (last != nullptr)
        m_strDisplayedStudyUID = last->GetStudyUID();
    if (request.GetAnswer())
        CXQuenrrAdarov::AuditOpenedStudies(request.GetAnswer(), CXQuenrrAdarov::kAuditRelatedFromViewer);
    if (manipulator != nullptr)
        manipulator->SetLoadingProgress(0, -1);
    return built > 0 ? 2 : -1;
}

// Expects a study that is not null. The pending UID is set before the layout opens the study, and
// GetMaxSeriesNumber then makes the study's capture set the selected one.
void CVDataManager::OpenBesideCurrent(CVDataStudyInfo* study)
{
    m_strPendingStudyUID = study->GetStudyUID();
    if (CVLayoutManager* layout = vdatamanagerrelated::Layout())
        layout->OpenWorklistStudies(study);
    GetMaxSeriesNumber(study);
}

// The related-exam record of an answered study for its owner, selected and bookmarked.
void CVDataManager::AddAnsweredRelatedExam(const IXMLDOMNodePtr& answer, CVDataStudyInfo& owner)
{
    IXMLDOMNodePtr studyNode = SelectSingleNode(answer, L"//response[@status='SUCCESS']/study");
    if (!studyNode)
        return;
    // Open mode, data object and group ID come from the owner, so the exam belongs to the same
    // group as the study that lists it. AddStudiesFromResponse compares that group ID to find a
    // home study.
    auto exam = std::make_unique<CVDataStudyInfo>(studyNode, owner.Record().GetOpenMode());
    exam->Record().SetWDataObject(owner.GetWDataObject());
    exam->SetStudyStatus();
    exam->SetSelectedFlag(1);
    exam->SetBookmark(1);
    exam->Record().SetStudyGroupID(owner.Record().GetStudyGroupID());
    // A result other than 0 means the owner has taken the record, so the pointer must be let go or
    // it would be freed twice. On 0 it is freed here.
    if (owner.AddRelatedExam(exam.get(), 0) != 0)
        exam.release();
}

// An answered study of the current patient: the related exam of that key is opened beside
// the current study; true when it was one of its related exams.
bool CVDataManager::OpenAnsweredRelatedExam(const IXMLDOMNodePtr& answer, CVDataStudyInfo& current, const CString& key,
                                            int& result)
{
    using namespace vdatamanagerrelated;
    // False makes the caller collect the key for later. Once the key is found the answer is true
    // even if opening fails, so the same key is not tried a second way.
    const int index = RelatedIndexOfKey(current, key);
    if (index < 0)
        return false;
    OpenCurrentStudyReport(key, 0);
    CVDataStudyInfo* exam = current.GetRelatedExam(index);
    const CString uid = exam->GetStudyUID();
    // For an exam that is not loaded, the answer is used first. The exam is then fetched again by
    // UID, so the pointer taken before the list could change is not used afterwards.
    if (MarkLoadedStudy(uid) == 0) {
        if (CVDataManipulator* manipulator = Manipulator())
            manipulator->AddStudiesFromAnswer(answer, current.GetWDataObject(), &current);
        exam = current.GetRelatedExam(uid);
    }
    const int opened = RequestOpenRelatedExam(index, 0, CString(), 0, nullptr);
    CVDataStudyInfo* loaded = exam != nullptr ? FindLoaded(exam->GetStudyUID()) : nullptr;
    // 0 passes as well: the exam was already loaded with its series. After -1 a loaded study still
    // gets its capture set, but result keeps what earlier studies gave it.
    if (opened != -1) {
        result = 2;
        if (loaded != nullptr)
            OpenBesideCurrent(loaded);
    } else if (loaded != nullptr) {
        GetMaxSeriesNumber(loaded);
    }
    return true;
}

int CVDataManager::OpenStudyFromXML(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>*, int)
{
    using namespace vdatamanagerrelated;
    CVDataStudyInfo* current = GetCurrentStudy();
    // Works only beside a current study that has a key and comes from no demonstration folder.
    if (current == nullptr || current->GetStudyKey().IsEmpty() || !current->Record().GetDemoFolderKey().IsEmpty())
        return -1;
    const IXMLDOMDocumentPtr answer =
        record != nullptr && record->answer ? record->answer : CreateEmptyXMLDocument(FALSE);
    // At least one series must have a modality other than PR, so an answer of presentation states
    // alone is refused. A series without a modality does not count.
    if (!SelectSingleNode(answer, L"//series[modality/text() !='PR']"))
        return -1;
    int result = -1;
    CString target;
    std::vector<CString> collected;
    IXMLDOMNodeListPtr studies = SelectNodes(answer, L"//response[@status='SUCCESS']/study");
    IXMLDOMNodePtr asked = SelectSingleNode(answer, L"//response[@status='SUCCESS']");
    for (long s = 0; studies && s < studies->Getlength(); ++s) {
        IXMLDOMNodePtr studyNode = studies->Getitem(s);
        // A study of a demonstration folder ends the walk at once. What earlier studies achieved
        // is returned, and neither collected keys nor a target are acted on.
        if (SelectSingleNode(studyNode, L"demo_folder_key"))
            return result;
        const CString key = GetChildText(studyNode, L"study_key");
        // The study list marks none of the studies it opens; those of the first response are
        // the ones it asks to open, the later responses list related studies.
        const bool opened = asked && studyNode->GetparentNode() == asked;
        // A study in the first successful response passes without any mark. The same study in the
        // second response needs a mode or select="TRUE", or it is skipped.
        if (key.IsEmpty() || (!opened && !SelectedOrWithMode(studyNode)))
            continue;
        // A study of the current patient that is not among the related exams waits until the loop
        // ends, because a later study may still name another patient's study as the target.
        if (GetChildText(studyNode, L"patient_id") == current->GetPatientID()) {
            if (!OpenAnsweredRelatedExam(answer, *current, key, result))
                collected.push_back(key);
            continue;
        }
        if (MatchOtherPatient(answer, studyNode, key, target, result))
            return 2;
    }
    // Collected keys are opened only when no target was found; with a target, the change of study
    // takes their place.
    if (target.IsEmpty()) {
        OpenCollectedKeys(answer, *current, collected, result);
        return result;
    }
    if (m_strCurrentStudyUID.IsEmpty())
        return result;
    // Copied before ChangeOpenedStudy overwrites the member, since the old UID is needed for the
    // new presentation of the study left behind.
    const CString previous = m_strCurrentStudyUID;
    if (ChangeOpenedStudy(target, 1) != 0 && GetCurrentStudy() != nullptr) {
        ShowChangedCurrentStudy(previous);
        HandBaseStudyToSimpleView();
        result = 2;
    }
    return result;
}

void CVDataManager::OpenCollectedKeys(const IXMLDOMNodePtr& answer, CVDataStudyInfo& current,
                                      const std::vector<CString>& keys, int& result)
{
    for (const CString& key : keys) {
        if (CVDataStudyInfo* loaded = FindStudyByKey(key)) {
            OpenBesideCurrent(loaded);
            result = 2;
            continue;
        }
        // A key that is not loaded yet is built from the answer and then searched again. If it is
        // still not found, the key is passed over and result stays unchanged.
        if (CVDataManipulator* manipulator = vdatamanagerrelated::Manipulator())
            manipulator->AddStudiesFromAnswer(answer, current.GetWDataObject(), &current);
        if (CVDataStudyInfo* loaded = FindStudyByKey(key)) {
            AddAnsweredRelatedExam(answer, current);
            OpenBesideCurrent(loaded);
            result = 2;
        }
    }
}

// An answered study of another patient: an opened study that is it, lists it, or is of its
// patient. True when the switch to that patient's opened study was made.
bool CVDataManager::MatchOtherPatient(const IXMLDOMNodePtr& answer, const IXMLDOMNodePtr& studyNode, const CString& key,
                                      CString& target, int& result)
{
    // The loop runs over a copy, so calls inside it that change m_openedKeys cannot invalidate the
    // iteration.
    const std::vector<CString> opened = m_openedKeys;
    for (const CString& uid : opened) {
        CVDataStudyInfo* study = FindStudyByUID(uid);
        if (study == nullptr)
            continue;
        // The checks go from the closest match to the loosest: the study itself, one of its
        // related exams, then merely the same patient. A related exam is also marked, and sets
        // result to 2.
        const int index = vdatamanagerrelated::RelatedIndexOfKey(*study, key);
        bool claims = study->GetStudyKey() == key;
        if (!claims && index >= 0) {
            CVDataStudyInfo* exam = study->GetRelatedExam(index);
            exam->SetSelectedFlag(1);
            exam->SetBookmark(1);
            GetMaxSeriesNumber(exam);
            result = 2;
            claims = true;
        } else if (!claims && GetChildText(studyNode, L"patient_id") == study->GetPatientID()) {
            claims = true;
            const CString previous = m_strCurrentStudyUID;
            if (MarkLoadedStudy(study->GetStudyUID()) == 0 && ChangeOpenedStudy(study->GetStudyUID(), 1) != 0 &&
                GetCurrentStudy() != nullptr) {
                SwitchToPatientOf(answer, studyNode, key, *GetCurrentStudy(), previous);
                return true;
            }
        }
        // The first opened study that claims the answered one becomes the target and ends the
        // search; a target found earlier is not replaced.
        if (claims && target.IsEmpty())
            target = study->GetStudyUID();
        if (!target.IsEmpty())
            break;
    }
    return false;
}

void CVDataManager::ShowChangedCurrentStudy(CString previousUID)
{
    CVDataStudyInfo* current = GetCurrentStudy();
    if (current == nullptr)
        return;
    StopLoading(0);
    vdatamanagerrelated::ShowChangedStudy(current, previousUID);
    StartLoading(0);
}

void CVDataManager::SwitchToPatientOf(const IXMLDOMNodePtr& answer, const IXMLDOMNodePtr& studyNode, const CString& key,
                                      CVDataStudyInfo& study, const CString& previous)
{
    StopLoading(0);
    vdatamanagerrelated::ShowChangedStudy(&study, previous);
    // With 2 the study is loaded with its series and only has to be shown. Otherwise it is built
    // from the answer first and also listed as a related exam of the new current study.
    if (MarkLoadedStudy(GetChildText(studyNode, L"study_instance_uid")) == 2) {
        if (CVDataStudyInfo* found = FindStudyByKey(key))
            OpenBesideCurrent(found);
    } else {
        if (CVDataManipulator* manipulator = vdatamanagerrelated::Manipulator())
            manipulator->AddStudiesFromAnswer(answer, study.GetWDataObject(), &study);
        if (CVDataStudyInfo* found = FindStudyByKey(key)) {
            AddAnsweredRelatedExam(answer, study);
            OpenBesideCurrent(found);
        }
    }
    // Both branches arrive here, so the loading stopped above resumes even when the key was not
    // found.
    StartLoading(0);
    vdatamanagerrelated::HandBaseStudyToSimpleView();
}

// The study of that UID becomes current; its series come from the worklist side when it was
// opened without them.
int CVDataManager::ChangeOpenedStudy(CString studyUID, int makeCurrent)
{
    using namespace vdatamanagerrelated;
    // Returns 0 for an empty UID, a study that is not loaded or a failed reload, 2 for a
    // demonstration folder study with series, and 1 otherwise. Callers test for anything but 0.
    if (studyUID.IsEmpty())
        return 0;
    CVDataStudyInfo* study = FindLoaded(studyUID);
    if (study == nullptr)
        return 0;
    // A UID that names no loaded study leaves the current study as it was.
    if (makeCurrent != 0)
        m_strCurrentStudyUID = studyUID;
    ZeltoTraceEx(L"CVDataManager::ChangeOpenedStudy S\n");
    if (IXCommonModule* studyList = StudyList(); studyList != nullptr && !study->GetStudyKey().IsEmpty()) {
        CString key = study->GetStudyKey();
        studyList->Send(kMsgStudyChanged, nullptr, &key);
        OpenCurrentStudyReport(key, 0);
    }
    // Remembered before the reload, because afterwards the study has its series and the two cases
    // look alike. The value later chooses between the open and the change-patient notice.
    const bool requested = study->Series().IsHasSeriesInfo() == 0;
    if (requested) {
        CVDataManipulator* manipulator = Manipulator();
        if (manipulator == nullptr || manipulator->ReloadStudy(study->GetStudyUID()) != 2)
            return 0;
    }
    if (makeCurrent != 0) {
        m_strDisplayedStudyUID = study->GetStudyUID();
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(0))
            m_strDisplayedSeriesUID = series->GetSeriesUID(0, -1);
    }
    if (auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager)) {
        // A capture set is created only when none exists (-1), so coming back to a study keeps the
        // numbering it already has.
        if (captures->FindCaptureSet(m_strDisplayedStudyUID) == -1)
            GetMaxSeriesNumber(study);
        captures->SelectCaptureSet(m_strDisplayedStudyUID);
    }
    // Demonstration folder studies leave here, without an external notice and without the removal
    // below.
    if (study->Series().IsHasSeriesInfo() != 0 && !study->Record().GetDemoFolderKey().IsEmpty())
        return 2;
    if (requested)
        CVExtCallBroker::TriggerOpenStudy(study);
    else
        CVExtCallBroker::TriggerChangePatient(study);
    RemoveNotDisplayingStudy();
    return 1;
}
