// The viewer module's open road: the routing of the open messages, the steps every open mode
// shares, the normal open with its prior-exam question, the refresh of a study that is
// opened again and the open for the multi-patient display.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ObjectIds.h"
#include "Ylvane/XMsgBox.h"
#include "api/render2d/VTICManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ViewerMessageIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarovOpenRun.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/PaintBatch.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "api/host/ViewCommandIds.h"

#include <ctime>
#include <cwchar>
#include <cwctype>

namespace quenrr_adarov_open {

constexpr UINT kRequestRefreshApplies = 2001;
constexpr UINT kAutoLoadingTimer = 10079;
constexpr UINT kRefreshValue = 10074;
constexpr wchar_t kSuccess[] = L"//response[@status='SUCCESS']";

template <typename T>
T* Host(UINT id)
{
    return static_cast<T*>(CXQuenrrAdarov::GetGlobalObject(id));
}

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

// 1 unless the successful response comes from a medium and does not ask to be shown.
int OpenFlag(const IXMLDOMNodePtr& request)
{
    IXMLDOMNodePtr response = SelectSingleNode(request, kSuccess);
    if (!response || GetAttributeText(response, L"component") != L"DICOMDIR")
        return 1;
    return GetAttributeText(response, L"open") == L"T" ? 1 : 0;
}

int Digits(const CString& text, int from, int count, bool& valid)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= text.GetLength() || !std::iswdigit(static_cast<wint_t>(text[i]))) {
            valid = false;
            return 0;
        }
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

// Midnight, local time, of a "yyyy-mm-dd" text (one separator character between the parts);
// false for an empty text or one that names no calendar day.
bool StudyMidnight(const CString& text, std::time_t& midnight)
{
    bool valid = text.GetLength() >= 10;
    std::tm day{};
    day.tm_year = Digits(text, 0, 4, valid) - 1900;
    day.tm_mon = Digits(text, 5, 2, valid) - 1;
    day.tm_mday = Digits(text, 8, 2, valid);
    day.tm_isdst = -1;
    if (!valid || day.tm_mon < 0 || day.tm_mon > 11 || day.tm_mday < 1)
        return false;
    const std::tm asked = day;
    midnight = std::mktime(&day);
    // mktime moves an impossible day (the 31st of April) into the next month.
    return midnight != static_cast<std::time_t>(-1) && day.tm_mday == asked.tm_mday && day.tm_mon == asked.tm_mon;
}

// Marks an open under way for as long as it runs.
struct OpeningMark {
    explicit OpeningMark(int& depth) : m_depth(depth) { ++m_depth; }
    ~OpeningMark() { --m_depth; }
    OpeningMark(const OpeningMark&) = delete;
    OpeningMark& operator=(const OpeningMark&) = delete;

private:
    int& m_depth;
};

_WORKLIST_MSG MessageOf(const ModuleMessageRecord* record, IXMLDOMNodePtr& request)
{
    _WORKLIST_MSG message;
    message.context = record->originator;
    request = record->second;
    message.answer = request ? quenrr_adarov_openrun::DocumentOf(request) : IXMLDOMDocumentPtr();
    if (!message.answer)
        message.answer = CreateEmptyXMLDocument(FALSE);
    if (!request)
        request = message.answer;
    return message;
}

} // namespace quenrr_adarov_open

int CXQuenrrAdarov::PreopenProcessing(UINT id, IXCommonModule* sender, void* data)
{
    using namespace corbant;
    (void)sender;
    CVViewerObjectSet& objects = quenrr_adarov_open::Objects();
    switch (id) {
    case kMsgOpenStudy:
        return OpenStudy(data, 0);
    case kMsgOpenLocalFolder:
    case kMsgOpenLocalFolderB:
        return OpenStudy(data, 1);
    case kMsgOpenWithoutQuestions:
        return OpenStudy(data, 2);
    case kMsgOpenParentStudy: {
        const int result = OpenStudy(data, 3);
        if (result != 0)
            objects.DataManager().SendOpenedStudyList();
        return result;
    }
    case kMsgAddToOpenExams:
        return AddToOpenExams(data);
    case kMsgOpenSeriesType6:
        return OpenSeries(data, 6);
    case kMsgOpenSeriesType5:
        return OpenSeries(data, 5);
    case kMsgAddStudiesOfBatch:
        return AddStudiesOfBatch(data);
    case kMsgBatchEnd:
        CloseExamsBeyondLimit(true);
        return 0;
    case kMsgBatchStudyAndEnd:
        if (data == nullptr)
            return 0;
        AddStudiesOfBatch(data);
        CloseExamsBeyondLimit(false);
        return 2;
    case kMsgOpenStudyMultiPatient: {
        const int result = OpenStudyForMultiPatient(data, 0);
        if (result != 0 && objects.LayoutManager().GetDisplayMode() == 1)
            objects.LayoutManager().ApplyMultiPatientLayout();
        return result;
    }
    case kMsgAddToDisplayedStudy:
        return OpenStudy(data, 4);
    case kMsgOpenParentAndRelated:
        if (data != nullptr)
            objects.DataManipulator().OpenParentAndRelatedStudies(data);
        return 0;
    case kMsgOpenStudyByUID:
        return data != nullptr ? OpenStudy(data, 0) : 0;
    default:
        return 0;
    }
}

int CXQuenrrAdarov::OpenStudy(void* data, int mode)
{
    ZeltoTraceEx(L"Open study Start\r\n");
    if (data == nullptr)
        return 0;
    // The record is the sender's only for the call: the queued open keeps its own copy.
    if (m_nOpening > 0) {
        ZeltoTraceEx(L"Open study waits for the open under way\r\n");
        m_queuedOpens.push_back({*static_cast<ModuleMessageRecord*>(data), mode});
        return 0;
    }
    int result = 0;
    {
        const quenrr_adarov_open::OpeningMark opening(m_nOpening);
        result = RunOpen(data, mode);
    }
    while (!m_queuedOpens.empty()) {
        QueuedOpen next = std::move(m_queuedOpens.front());
        m_queuedOpens.erase(m_queuedOpens.begin());
        OpenStudy(&next.record, next.mode);
    }
    return result;
}

int CXQuenrrAdarov::RunOpen(void* data, int mode)
{
    using namespace quenrr_adarov_open;
    OpenRun run;
    run.message = MessageOf(static_cast<ModuleMessageRecord*>(data), run.request);
    HandVolumesToServer(run.request);
    run.previous = Objects().DataManager().GetCurrentStudy();
    run.timer.RestartTimer();
    const int result = OpenInMode(run, mode);
    if (run.declined)
        return 1;
    // In multi-patient mode the open lays nothing out itself: each opened study gets its monitors.
    CVLayoutManager& layout = Objects().LayoutManager();
    if (layout.GetDisplayMode() == 1 && !run.studies.empty())
        layout.ApplyMultiPatientLayout();
    SetAuditLog(run.request, mode);
    ZeltoTraceEx(L"Open study End\r\n");
    return result;
}

int CXQuenrrAdarov::OpenInMode(OpenRun& run, int mode)
{
    switch (mode) {
    case 0:
        return OpenNormal(run);
    case 1:
        return OpenLocalFolder(run);
    case 2:
        return OpenWithoutQuestions(run);
    case 3:
        return OpenParentStudy(run);
    case 4:
        return AddToDisplayedStudy(run);
    default:
        return 0;
    }
}

void CXQuenrrAdarov::HandVolumesToServer(const IXMLDOMNodePtr& request)
{
    if (auto* server = quenrr_adarov_open::Host<IXInfoFromServer>(corbant::kGlobalInfoFromServer))
        server->SetVolumeInfo(SelectSingleNode(request, L"//vol"));
}

int CXQuenrrAdarov::DeclinedPriorExam(const IXMLDOMNodePtr& request)
{
    using namespace quenrr_adarov_open;
    auto* server = Host<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    const int limit = server != nullptr ? server->GetPriorExamLimit() : 0;
    if (limit == 0)
        return 0;
    std::time_t midnight = 0;
    if (!StudyMidnight(GetChildText(SelectSingleNode(request, L"//study"), L"study_dttm"), midnight))
        return 0;
    const std::time_t threshold = std::time(nullptr) - static_cast<std::time_t>(limit) * 86400;
    if (threshold <= midnight)
        return 0;
    CXMsgBox box(L"This is prior exams. Do you want to open anyway?", 0, nullptr);
    return box.DoModal() == IDCANCEL ? 1 : 0;
}

int CXQuenrrAdarov::OpenNormal(OpenRun& run)
{
    using namespace quenrr_adarov_open;
    CVViewerObjectSet& objects = Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    const int open = OpenFlag(run.request);
    if (DeclinedPriorExam(run.request) != 0) {
        run.declined = true;
        return 1;
    }
    CloseStudy(run.request);
    int result = 0;
    if (layout.GetOpenRelatedExam() == 1) {
        if (RefreshOpenStudies(run.request) > 0)
            layout.DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
        if (data.OpenStudyFromXML(&run.message, &run.studies, open) == 2)
            return 0;
    }
    if (data.AddExam(&run.message, &run.studies, open) == 0) {
        ShowReportOnlyStudy(run);
    } else if (open == 1 && !run.studies.empty()) {
        ZeltoTraceEx(L"Add Exam [%lf]\n", run.timer.GetElapsedTime(0));
        layout.CloseExam(-1);
        CVDataStudyInfo* study = data.FindStudyByUID(run.studies[0]->GetStudyUID());
        IXMLDOMNodePtr extra = SelectSingleNode(run.request, L"//response_ex[@status='SUCCESS']");
        const CString uid = study != nullptr ? study->GetStudyUID() : CString();
        result = ShowOpenedStudy(run, 0, extra ? GetAttributeText(extra, L"modality") : CString(), true);
        ZeltoTraceEx(L"Apply Data [%lf]\n", run.timer.GetElapsedTime(0));
        // A study no layout could show is closed by the layout: looked up again.
        study = uid.IsEmpty() ? nullptr : data.FindStudyByUID(uid);
        if (study != nullptr && study->GetNumOfSeries() == 0)
            StartReportViewers(study);
    }
    objects.SimpleViewManager().UpdateSimpleView(layout.GetCurrentStudy(), 0, 0);
    return result;
}

// The presentation-state manager learns of the study current before; a study with a stored
// presentation is shown as stored, any other is laid out anew.
int CXQuenrrAdarov::ShowOpenedStudy(OpenRun& run, int refreshToolbox, const CString& modality, bool stopAutoLoading)
{
    using namespace quenrr_adarov_open;
    CVViewerObjectSet& objects = Objects();
    CVPresentationStateManager& states = objects.PresentationStateManager();
    if (run.previous != nullptr && objects.DataManager().IsLoadedStudy(run.previous))
        states.NewStudyPresentation(run.previous->GetStudyUID());
    CVLayoutManager& layout = objects.LayoutManager();
    // The frame the layout changes throughout paints and shows once, when the study is laid out.
    const CPaintBatch batch;
    if (states.HasPresentation(run.studies[0]->GetStudyUID()) != 0)
        return layout.DisplayStudy(run.studies.data(), 1, refreshToolbox);
    if (auto* info = stopAutoLoading ? Host<IXSystemInfo>(corbant::kGlobalSystemInfo) : nullptr) {
        int off = 0;
        info->SetInfo(kAutoLoadingTimer, &off, nullptr);
    }
    return layout.ApplyLayoutForOpenedStudy(run.studies.data(), 1, modality, 0, nullptr, 0);
}

// A study without images opens in the report and waveform viewers.
void CXQuenrrAdarov::StartReportViewers(CVDataStudyInfo* study)
{
    if (study->GetNumOfSRSeries() > 0) {
        CString output;
        SetMultiSRParse(study, study->GetNumOfSRSeries(), output);
        if (!output.IsEmpty()) {
            ViewSRFile(nullptr, output);
        } else if (CVDataSeriesInfo* series = study->GetSRSeriesInfoByIndex(0)) {
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(0))
                ViewSRFile(instance, CString());
        }
    }
    if (study->GetNumOfECGSeries() > 0)
        if (CVDataSeriesInfo* series = study->GetECGSeriesInfoByIndex(0))
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(0))
                ViewECGFile(instance);
}

int CXQuenrrAdarov::RefreshOpenStudies(const IXMLDOMNodePtr& request)
{
    using namespace quenrr_adarov_open;
    CVDataManager& data = Objects().DataManager();
    int added = 0;
    IXMLDOMNodeListPtr studies = SelectNodes(request, CString(kSuccess) + L"/study");
    for (long s = 0; studies && s < studies->Getlength(); ++s) {
        IXMLDOMNodePtr studyNode = studies->Getitem(s);
        CVDataStudyInfo* open = data.FindStudyByKey(GetChildText(studyNode, L"study_key"));
        if (open == nullptr)
            continue;
        IXMLDOMNodeListPtr series = SelectNodes(studyNode, L"series");
        for (long i = 0; series && i < series->Getlength(); ++i) {
            IXMLDOMNodePtr seriesNode = series->Getitem(i);
            if (open->GetSeriesInfo(GetChildText(seriesNode, L"series_instance_uid"), 0) != nullptr)
                continue;
            const CString multiFrame = GetAttributeText(seriesNode, L"is_multiframe");
            if (!multiFrame.IsEmpty() && std::wcstol(multiFrame.GetString(), nullptr, 10) != 0) {
                open->CreateMultiframeSplitSeries(seriesNode, open->GetState());
            } else {
                const int keyObject = GetChildText(seriesNode, L"modality").Find(L"KO") >= 0 ? 1 : 0;
                open->CreateSeries(seriesNode, open->GetState(), keyObject, keyObject == 0 ? 1 : 0, 0);
            }
            ++added;
        }
    }
    return added;
}

void CXQuenrrAdarov::CloseStudy(const IXMLDOMNodePtr& request)
{
    using namespace quenrr_adarov_open;
    CVViewerObjectSet& objects = Objects();
    CVDataManager& data = objects.DataManager();
    if (!request || data.GetOpenedStudyCount() == 0)
        return;
    auto* studyList = Host<IXCommonModule>(corbant::kGlobalStudyListModule);
    int applies = 0;
    IXMLDOMNodePtr in = request;
    if (studyList == nullptr)
        return;
    studyList->Request(kRequestRefreshApplies, this, &in, &applies);
    if (applies == 0)
        return;
    IXMLDOMNodePtr first = SelectSingleNode(request, CString(kSuccess) + L"/study");
    if (!first)
        return;
    ZeltoTraceEx(L"CXQuenrrAdarov::RefreshStudyInfo Start\n");
    CVLayoutManager& layout = objects.LayoutManager();
    layout.CloseExam(-1);
    layout.SetAutoLoadingTimer(0);
    data.StopLoading(0);
    auto* info = Host<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (info != nullptr && Host<IXInfoFromServer>(corbant::kGlobalInfoFromServer) != nullptr) {
        int value = 0;
        info->GetInfo(kRefreshValue, &value, nullptr);
    }
    if (CVDataStudyInfo* study = data.FindStudyByUID(GetChildText(first, L"study_instance_uid"))) {
        const CString key = study->GetStudyKey();
        CVLayoutManipulator().CloseStudy(key);
        objects.VolumeMeasureManager().RemoveStudy(key);
        objects.TICManager().RemoveStudy(key);
        data.SendExamClose(study->GetStudyUID());
        objects.PresentationStateManager().RemovePresentation(key);
        objects.PresentationStateManager().ClearStudyPresentations(key);
    }
    ZeltoTraceEx(L"CXQuenrrAdarov::RefreshStudyInfo End\n");
}

int CXQuenrrAdarov::OpenStudyForMultiPatient(void* data, int mode)
{
    using namespace quenrr_adarov_open;
    ZeltoTraceEx(L"Open study multi patient Start\r\n");
    if (data == nullptr)
        return 0;
    OpenRun run;
    run.message = MessageOf(static_cast<ModuleMessageRecord*>(data), run.request);
    HandVolumesToServer(run.request);
    run.previous = Objects().DataManager().GetCurrentStudy();
    run.timer.RestartTimer();
    int result = 1;
    if (mode == 0) {
        const int open = OpenFlag(run.request);
        if (DeclinedPriorExam(run.request) != 0)
            return 1;
        CVLayoutManager& layout = Objects().LayoutManager();
        if (layout.GetOpenRelatedExam() == 0) {
            result = 0;
        } else {
            if (RefreshOpenStudies(run.request) > 0)
                layout.DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
            result = Objects().DataManager().OpenStudyFromXML(&run.message, &run.studies, open) == 2 ? 1 : 0;
        }
    }
    run.studies.clear();
    SetAuditLog(run.request, mode);
    ZeltoTraceEx(L"Open study multi patient End\r\n");
    return result;
}
