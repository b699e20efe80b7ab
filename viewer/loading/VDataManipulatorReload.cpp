// Study answers of the worklist side read into records: the reload of an opened study known
// without its series, and the related exam opened beside the study on a monitor.
#include "viewer/loading/VDataManipulator.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/NewExamMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/workflow/VExtCallBroker.h"
#include "viewer/module/StudyListMessageIds.h"

#include <memory>

namespace vdatamanipulatorreload {

// Modes other than 0 and 1 give an empty string, which ReloadStudy passes on as the action.
CString ReloadAction(int openMode)
{
    if (openMode == 0)
        return L"STUDY_INFO2";
    return openMode == 1 ? CString(L"STUDY_INFO_KO") : CString();
}

// A negative count becomes 0, so it cannot lower the running total that ReadStudyAnswer builds for
// the progress message.
int InstanceCountOfStudy(const IXMLDOMNodePtr& study)
{
    const int count = GetNodeCountByName(study, L"series/instance");
    return count > 0 ? count : 0;
}

CVDataManager* DataManager()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

IXCommonModule* Worklist()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// The first related exam, then the first CS related exam, of that UID gets the bookmark.
void BookmarkRelatedExam(CVDataStudyInfo& current, const CString& uid)
{
    for (int i = 0; i < current.GetRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = current.GetRelatedExam(i); exam != nullptr && exam->GetStudyUID() == uid) {
            exam->SetBookmark(1);
            return;
        }
    for (int i = 0; i < current.GetCSRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = current.GetCSRelatedExam(i); exam != nullptr && exam->GetStudyUID() == uid) {
            exam->SetBookmark(1);
            return;
        }
}

} // namespace vdatamanipulatorreload

void CVDataManipulator::RemoveSeriesNotOpened(CVDataStudyInfo& study)
{
    // The index moves on only when nothing was removed, since a removal brings the next series to
    // the same position. With series 0 to 2 and number 1 not opened, index 1 is visited twice and
    // the second visit meets the former number 2.
    for (int i = 0; i < study.GetNumOfSeries();) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(i);
        if (series != nullptr && series->IsOpenedSeries() == 0)
            study.RemoveSeries(series);
        else
            ++i;
    }
}

void CVDataManipulator::CreateAnsweredSeries(CVDataStudyInfo& study, const IXMLDOMNodePtr& studyNode, int openType,
                                             int merge)
{
    // A series without modality text matches neither this path nor the one for KO, so it is not
    // created. The image series come first; the key-object series use open type 0 and no merging,
    // whatever the caller passed.
    IXMLDOMNodeListPtr images = SelectNodes(studyNode, L"series[modality/text() !='KO']");
    for (long i = 0; images && i < images->Getlength(); ++i)
        study.CreateSeries(images->Getitem(i), openType, 0, merge, 0);
    IXMLDOMNodeListPtr keyObjects = SelectNodes(studyNode, L"series[modality/text() ='KO']");
    for (long i = 0; keyObjects && i < keyObjects->Getlength(); ++i)
        study.CreateSeries(keyObjects->Getitem(i), 0, 1, 0, 0);
}

// Asks the worklist side for the study, lets ReadStudyAnswer fill the existing record, and then
// reports the study as opened. A study that already has series information is left alone.
int CVDataManipulator::ReloadStudy(CString studyUID)
{
    using namespace vdatamanipulatorreload;
    CVDataManager* data = DataManager();
    CVDataStudyInfo* study = data != nullptr ? data->FindOpenedStudyByUID(studyUID) : nullptr;
    if (study == nullptr || study->Series().IsHasSeriesInfo() != 0)
        return 0;
    CVWorklistRequest request(L"VIEWER", ReloadAction(study->Record().GetOpenMode()));
    request.AddAttribute(L"id", L"1");
    request.SetFolder(study->Record().GetFolderName());
    request.SetStudy(study->GetStudyKey(), CString(), CString(), false, CString());
    IXCommonModule* worklist = Worklist();
    if (request.Send(worklist, corbant::kMsgWorklistSearch, study->GetWDataObject()) == 0)
        return 0;
    StudyAnswerRun run;
    // With a target set, ReadStudyAnswer adds the series to this record instead of building a new
    // one.
    run.target = study;
    ReadStudyAnswer(request.GetAnswer(), run);
    if (request.GetAnswer())
        CXQuenrrAdarov::AuditOpenedStudies(request.GetAnswer(), CXQuenrrAdarov::kAuditNewExam);
    _NEWEXAM_MSG opened;
    opened.context = study->GetWDataObject();
    opened.studyKey = study->GetStudyKey();
    // Sent after the answer has been read. A reply other than 0 is traced and makes the result 0,
    // but the series already read stay in the record.
    const int result = worklist->Send(corbant::kMsgOpenNewExam, nullptr, &opened);
    if (result != 0) {
        ZeltoTraceEx(L"Error code : %d ", result);
        return 0;
    }
    return 2;
}

// Finds the study on the monitor and its related exam, takes the short way when that exam is
// already loaded, and otherwise requests it and builds it from the answer.
int CVDataManipulator::OpenRelatedExam(int monitor, int relatedIndex, void*, CString studyUID, void* handle)
{
    using namespace vdatamanipulatorreload;
    CVDataManager* data = DataManager();
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* current =
        data != nullptr && layout != nullptr ? data->FindStudyByUID(layout->GetMonitorStudyKey(monitor)) : nullptr;
    if (current == nullptr)
        return -1;
    if (relatedIndex == -1 && studyUID.IsEmpty())
        return 0;
    StudyAnswerRun run;
    run.current = current;
    // A UID takes precedence over the index, which is then ignored.
    run.byUID = !studyUID.IsEmpty();
    run.related = run.byUID ? current->GetRelatedExam(studyUID) : current->GetRelatedExam(relatedIndex);
    if (run.related == nullptr)
        return -1;
    // A loaded exam only needs its mark and its bookmark, and the result is 0 because no study was
    // built. An exam named by UID that is not from the main database skips this way and is
    // requested.
    if ((!run.byUID || run.related->IsFromMainDB() != 0) && data->MarkLoadedStudy(run.related->GetStudyUID()) == 2) {
        run.related->SetBookmark(1);
        return 0;
    }
    // A handle passed by the caller counts only together with a UID; an exam opened by index uses
    // its own.
    run.handle = run.byUID && handle != nullptr ? handle : run.related->GetWDataObject();
    IXCommonModule* worklist = Worklist();
    if (worklist == nullptr)
        return -1;
    CString key = run.related->GetStudyKey();
    // Starts at 0, so STUDY_INFO2 is requested unless the module sets this to 2.
    int askThird = 0;
    worklist->Request(corbant::kRequestThirdAction, nullptr, &key, &askThird);
    CVWorklistRequest request(L"VIEWER", askThird == 2 ? L"STUDY_INFO3" : L"STUDY_INFO2");
    request.AddAttribute(L"id", L"1");
    request.AddAttribute(L"related_open", L"1");
    // The CS code and name go into the request only for an exam that is not from the main
    // database; otherwise both are empty.
    const bool outside = run.related->IsFromMainDB() == 0;
    const CString relatedUID = run.related->GetStudyUID();
    request.SetStudy(key, outside ? run.related->Record().GetCSCode() : CString(),
                     outside ? run.related->Record().GetCSName() : CString(), !relatedUID.IsEmpty(), relatedUID);
    request.SetFolder(run.related->Record().GetFolderName());
    if (request.Send(worklist, corbant::kMsgWorklistSearch, run.handle) == 0)
        return -1;
    const IXMLDOMDocumentPtr answer = request.GetAnswer();
    if (!run.related->Record().GetCSCode().IsEmpty())
        if (auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer))
            server->SetVolumeInfo(SelectSingleNode(answer, L"//vol"));
    const int built = ReadStudyAnswer(answer, run);
    if (answer)
        CXQuenrrAdarov::AuditOpenedStudies(answer, CXQuenrrAdarov::kAuditRelatedFromViewer);
    // Ends a progress run that ReadStudyAnswer may have started for an unmigrated study. When no
    // run is on, this only resets the counters.
    SetLoadingProgress(0, -1);
    return built > 0 ? 2 : -1;
}

// Shared by the reload, which fills one record, and by the openings that build a new record per
// study. A null answer or one without responses gives 0.
int CVDataManipulator::ReadStudyAnswer(IXMLDOMNodePtr answer, const StudyAnswerRun& run)
{
    using namespace vdatamanipulatorreload;
    CVDataManager* data = DataManager();
    IXMLDOMNodeListPtr responses = answer ? SelectNodes(answer, L"//response") : IXMLDOMNodeListPtr();
    const long count = responses ? responses->Getlength() : 0;
    const bool reload = run.target != nullptr;
    bool unmigrated = false;
    int instances = 0;
    int built = 0;
    // The index advances by two for a study with its partner: of four responses, 0 and 2 are read
    // as studies, and 1 and 3 as their related lists. A response without a study element advances
    // it by one only.
    for (long r = 0; r < count; ++r) {
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode)
            continue;
        // The response after a study's own lists its related studies; it goes with it.
        IXMLDOMNodePtr partner = r + 1 < count ? responses->Getitem(r + 1) : IXMLDOMNodePtr();
        CString version;
        GetAttribute(studyNode, L"ver", version);
        // The comparison ignores case. Only loading mode 0 asks the user; a refusal ends the whole
        // reading, and the studies built before it stay and are counted.
        if (version.CompareNoCase(L"p") == 0) {
            instances += InstanceCountOfStudy(studyNode);
            if (m_nLoadingMode == 0 && !AskToLoadUnmigrated())
                return built;
            unmigrated = true;
        } else if (!reload && !run.fromAnswer && version.IsEmpty()) {
            CString fetching;
            GetAttribute(studyNode, L"auto_qr", fetching);
            // The study is skipped together with its partner, since the next turn would otherwise
            // take the partner for a study of its own.
            if (!fetching.IsEmpty()) {
                r += partner ? 1 : 0;
                continue;
            }
        }
        // The flag stays set for the rest of the answer, and the total accumulates while the count
        // restarts. Two unmigrated studies with 40 and 60 instances give a run up to 40 and then
        // one up to 100.
        if (unmigrated)
            SetLoadingProgress(1, instances);
        // Open type 1 applies from the first unmigrated study on. Before that a reload or a
        // reading without a current study uses 0, and a related exam takes the type of the current
        // study.
        const int openType = unmigrated ? 1 : (reload || run.current == nullptr) ? 0 : run.current->GetOpenType();
        CVDataStudyInfo* study = reload ? run.target : BuildAnsweredStudy(studyNode, run, openType);
        if (study == nullptr) {
            r += partner ? 1 : 0;
            continue;
        }
        // A study without series elements gets none here, yet still counts as built.
        if (SelectSingleNode(studyNode, L"series")) {
            CreateAnsweredSeries(*study, studyNode, openType, 1);
            if (reload) {
                // Only a reload drops the series not opened. If none remain, the reading ends
                // before the study is counted or given presentation states.
                RemoveSeriesNotOpened(*study);
                if (study->GetNumOfSeries() == 0)
                    return built;
            }
        }
        ++built;
        if (data != nullptr)
            data->LoadPresentationStates(study);
        r += partner ? 1 : 0;
        if (reload) {
            if (data != nullptr)
                data->AddRelatedExamsFromNode(partner, study);
        } else {
            TieRelatedExam(study, partner, run);
        }
    }
    return built;
}

// A record of the answered study, registered with the data manager; null when it keeps none.
CVDataStudyInfo* CVDataManipulator::BuildAnsweredStudy(IXMLDOMNodePtr studyNode, const StudyAnswerRun& run,
                                                       int openType)
{
    CVDataManager* data = vdatamanipulatorreload::DataManager();
    if (data == nullptr)
        return nullptr;
    // The handle, status and external open type are set before the data manager takes ownership.
    // From then on only the pointer it returns may be used, and that can be null.
    auto study = std::make_unique<CVDataStudyInfo>(studyNode, openType);
    study->Record().SetWDataObject(run.handle);
    study->SetStudyStatus();
    if (run.related != nullptr)
        study->ViewState().SetExternalOpenType(run.related->ViewState().GetExternalOpenType());
    return data->StoreLoadedStudy(std::move(study));
}

// Files the partner's related exams under the new study and, if there is a current study, connects
// the two.
void CVDataManipulator::TieRelatedExam(CVDataStudyInfo* built, IXMLDOMNodePtr partner, const StudyAnswerRun& run)
{
    CVDataManager* data = vdatamanipulatorreload::DataManager();
    if (data == nullptr)
        return;
    // Overwritten at each study, so the caller ends up with the last one. It is not touched when
    // no study is built.
    if (run.last != nullptr)
        *run.last = built;
    data->AddRelatedExamsFromNode(partner, built);
    if (run.current == nullptr) {
        data->GetMaxSeriesNumber(built);
        return;
    }
    // For an exam opened by UID, differing counts tell that the current study's list is out of
    // step: 3 against 5 refreshes it, 5 against 5 does not.
    if (run.refreshCurrentAlways || (run.byUID && run.current->GetRelatedExamCount() != built->GetRelatedExamCount()))
        data->AddRelatedExamsFromNode(partner, run.current);
    // Follows the refresh, so that an exam just added to the current study can get its bookmark
    // too.
    vdatamanipulatorreload::BookmarkRelatedExam(*run.current, built->GetStudyUID());
    data->GetMaxSeriesNumber(built);
    if (!run.fromAnswer)
        CVExtCallBroker::TriggerOpenRelated(built);
}

int CVDataManipulator::AddStudiesFromAnswer(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* current,
                                            CVDataStudyInfo** last)
{
    return ReadAnswerFor(answer, handle, current, false, true, last);
}

int CVDataManipulator::AddRequestedStudies(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* base, bool byUID,
                                           CVDataStudyInfo** last)
{
    return ReadAnswerFor(answer, handle, base, byUID, false, last);
}

// Setting fromAnswer keeps ReadStudyAnswer from skipping studies with auto_qr, and TieRelatedExam
// from triggering the external call.
int CVDataManipulator::ReadAnswerFor(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* current, bool byUID,
                                     bool refreshCurrentAlways, CVDataStudyInfo** last)
{
    StudyAnswerRun run;
    run.current = current;
    run.handle = handle;
    run.byUID = byUID;
    run.fromAnswer = true;
    run.refreshCurrentAlways = refreshCurrentAlways;
    run.last = last;
    return ReadStudyAnswer(answer, run);
}

bool CVDataManipulator::AskToLoadUnmigrated() const
{
    // Without a layout manager no question is shown and the loading goes on.
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return true;
    int monitor = -1;
    // The active virtual monitor is read first, because its number selects the entry of the second
    // read, which gives the monitor for the box. Without layout parameters the index stays -1.
    if (CVParamLayout* parameter = layout->GetParamLayout()) {
        int active = -1;
        parameter->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        parameter->GetParam(CVParamLayout::kFrameOfImageSet, 0, &monitor, &active);
    }
    CXMsgBox box(L"This exam is not yet migrated, and may take a few minutes to load. Would you like to continue ?", 1,
                 nullptr);
    box.SetMonitorIndex(monitor);
    // Only a result of 1 means yes; any other way of closing the box counts as a refusal.
    return box.DoModal() == 1;
}
