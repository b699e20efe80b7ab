// Studies opened with a saved reading state: a demonstration folder whose saved job travels in
// the request and is kept as a file per study and folder, the update of that job, and a job
// fetched from a server volume (job mode). The volumes' passwords stay in the study's job items
// in memory: no copy of a request is written, and the kept file carries no password.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/XEvalTime.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/FileSystem.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/OriginalStudyKeyRecord.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarovOpenRun.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>

namespace quenrr_adarov_jobs {

constexpr wchar_t kSavedJob[] = L"//worklist/response_ex/response/save_job";
constexpr wchar_t kSuccess[] = L"//response[@status='SUCCESS']";

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

IXMLDOMNodePtr RequestOf(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr)
        return IXMLDOMNodePtr();
    return record->second ? record->second : record->first;
}

// A "DemoFolder_LayoutManager" document whose "save_job" holds copies of the saved job's
// children, the volumes' passwords left out.
IXMLDOMNodePtr DemoFolderDocument(IXMLDOMNodePtr savedJob)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"DemoFolder_LayoutManager", TRUE);
    IXMLDOMNodePtr copy = root ? AppendChildElement(root, L"save_job", CString(), 0) : IXMLDOMNodePtr();
    if (!copy)
        return IXMLDOMNodePtr();
    if (savedJob)
        MergeChildElements(copy, savedJob, FALSE, TRUE);
    IXMLDOMNodeListPtr volumes = SelectNodes(copy, L"job_vol/*[@pass]");
    for (long i = 0; volumes && i < volumes->Getlength(); ++i)
        if (IXMLDOMElementPtr volume = volumes->Getitem(i))
            volume->removeAttribute(L"pass");
    return copy;
}

// Saved only under a name the study's UID and a plain folder key make.
bool SaveDemoFolderFile(IXMLDOMNodePtr saveJob, const CString& uid, const CString& key)
{
    const CString path = CVLayoutStudies::DemoFolderStudyFilePath(uid, key);
    if (path.IsEmpty()) {
        ZeltoTraceEx(L"[Demo folder] no file for study %s and folder key %s\n", uid.GetString(), key.GetString());
        return false;
    }
    return SaveOwnerDocument(saveJob, path) != FALSE;
}

} // namespace quenrr_adarov_jobs

int CXQuenrrAdarov::CheckJobExist(IXMLDOMNodePtr node)
{
    return node && SelectSingleNode(node, L"job") ? 1 : 0;
}

int CXQuenrrAdarov::AddJobInfoToStudy(IXMLDOMNodePtr request, CVDataStudyInfo* study)
{
    IXMLDOMNodePtr savedJob = request ? SelectSingleNode(request, quenrr_adarov_jobs::kSavedJob) : IXMLDOMNodePtr();
    if (study == nullptr || !savedJob || study->CreateJob(request) == 0)
        return 0;
    const CString selected = GetAttributeText(savedJob, L"jobkey");
    if (selected.IsEmpty() || study->IsExistJobKey(selected) == 0)
        study->Jobs().SetCurrentJobKey(study->GetFirstJob().strKey);
    return 1;
}

void CXQuenrrAdarov::ShowReportOnlyStudy(OpenRun& run)
{
    CVDataManager& data = quenrr_adarov_jobs::Objects().DataManager();
    CVDataStudyInfo* made = run.studies.empty() ? nullptr : data.FindStudyByUID(run.studies[0]->GetStudyUID());
    if (made != nullptr && (made->ViewState().GetDisplayWord() == 0 || made->GetState() == 3) &&
        made->GetNumOfSeries() == 0)
        StartReportViewers(made);
}

void CXQuenrrAdarov::FinishJobOpen(CXEvalTime& timer)
{
    CVViewerObjectSet& objects = quenrr_adarov_jobs::Objects();
    objects.SimpleViewManager().UpdateSimpleView(objects.LayoutManager().GetCurrentStudy(), 0, 0);
    objects.DataManager().SendOpenedStudyList();
    objects.DataManager().ClearOpenHistory();
    ZeltoTraceEx(L"[Demo folder]Open End[%lf]\r\n", timer.GetElapsedTime(0));
}

int CXQuenrrAdarov::OpenDemoFolder(void* data)
{
    using namespace quenrr_adarov_jobs;
    ZeltoTraceEx(L"[Demo folder] Open Start\r\n");
    OpenRun run;
    run.timer.RestartTimer();
    run.request = RequestOf(data);
    if (!run.request)
        return 0;
    IXMLDOMNodePtr savedJob = SelectSingleNode(run.request, kSavedJob);
    if (!savedJob)
        return OpenStudyRequest(corbant::kMsgOpenStudy, nullptr, data);
    int open = 1;
    if (IXMLDOMNodePtr response = SelectSingleNode(run.request, kSuccess))
        open = GetAttributeText(response, L"open") == L"T" ? 1 : 0;
    run.message.context = static_cast<ModuleMessageRecord*>(data)->originator;
    run.message.answer = quenrr_adarov_openrun::DocumentOf(run.request);
    CVViewerObjectSet& objects = Objects();
    if (objects.DataManager().AddExam(&run.message, &run.studies, open) == 0 || run.studies.empty()) {
        ShowReportOnlyStudy(run);
        return 0;
    }
    ZeltoTraceEx(L"[Demo folder] Add Exam [%lf]\n", run.timer.GetElapsedTime(0));
    CVLayoutManager& layout = objects.LayoutManager();
    layout.CloseExam(-1);
    if (open == 1) {
        CVDataStudyInfo* study = run.studies[0];
        study->ViewState().SetDemoOrdinalCount(Number(GetAttributeText(savedJob, L"ordinalcount")));
        const CString view = GetAttributeText(savedJob, L"secview_ordinal");
        IXMLDOMNodePtr copy = DemoFolderDocument(savedJob);
        SaveDemoFolderFile(copy, study->GetStudyUID(), study->Record().GetDemoFolderKey());
        if (copy)
            layout.LoadPS(study->GetStudyUID(), copy, 1, view.IsEmpty() ? -1 : Number(view));
    }
    ZeltoTraceEx(L"[Demo folder] Apply Data [%lf]\n", run.timer.GetElapsedTime(0));
    FinishJobOpen(run.timer);
    return 0;
}

int CXQuenrrAdarov::UpdateDemoFolder(void* data)
{
    using namespace quenrr_adarov_jobs;
    IXMLDOMNodePtr request = RequestOf(data);
    if (!request)
        return 0;
    IXMLDOMNodePtr folderKey = SelectSingleNode(request, L"//worklist/request/folder_key");
    IXMLDOMNodePtr savedJob = SelectSingleNode(request, L"//worklist/request/savejob");
    IXMLDOMNodePtr change = SelectSingleNode(request, L"//worklist/request/change_ordinal");
    IXMLDOMNodePtr copy = DemoFolderDocument(savedJob);
    CVViewerObjectSet& objects = Objects();
    CVDataStudyInfo* study = objects.DataManager().GetCurrentStudy();
    if (study == nullptr || !copy)
        return 0;
    const CString key = folderKey ? GetNodeText(folderKey) : CString();
    const CString uid = study->GetStudyUID();
    // A key that names no file of the folder changes nothing.
    if (!key.IsEmpty() && CVLayoutStudies::DemoFolderStudyFilePath(uid, key).IsEmpty()) {
        ZeltoTraceEx(L"[Demo folder] update refused: folder key %s names no file\n", key.GetString());
        return 0;
    }
    if (key != study->Record().GetDemoFolderKey()) {
        const CString old = CVLayoutStudies::DemoFolderStudyFilePath(uid, study->Record().GetDemoFolderKey());
        if (!old.IsEmpty())
            DeleteFile(old);
        study->Record().SetDemoFolderKey(key);
    }
    if (!savedJob || key.IsEmpty())
        return 0;
    const int count = Number(GetAttributeText(savedJob, L"ordinalcount"));
    int view = study->ViewState().GetDemoOrdinal();
    study->ViewState().SetDemoOrdinalCount(count);
    bool apply = false;
    if (Number(GetAttributeText(change, L"validation")) < 1) {
        apply = true;
        if (view >= count) {
            if (count < 2)
                apply = false;
            else
                view = count - 1;
        }
    } else if (const int last = Number(GetAttributeText(change, L"last_ordinal")); last != view) {
        view = last;
    }
    study->ViewState().SetDemoOrdinal(view);
    SaveDemoFolderFile(copy, uid, key);
    if (apply)
        objects.LayoutManager().LoadPS(uid, copy, 1, view);
    return 0;
}

int CXQuenrrAdarov::OpenJobMode(void* data)
{
    using namespace quenrr_adarov_jobs;
    ZeltoTraceEx(L"[2D Job] Open Start\r\n");
    OpenRun run;
    run.timer.RestartTimer();
    run.request = RequestOf(data);
    IXMLDOMNodePtr savedJob = run.request ? SelectSingleNode(run.request, kSavedJob) : IXMLDOMNodePtr();
    if (!savedJob || CheckJobExist(savedJob) == 0)
        return -1;
    run.message.context = static_cast<ModuleMessageRecord*>(data)->originator;
    run.message.answer = quenrr_adarov_openrun::DocumentOf(run.request);
    CVViewerObjectSet& objects = Objects();
    if (objects.DataManager().AddExam(&run.message, &run.studies, 1) == 0 || run.studies.empty()) {
        ShowReportOnlyStudy(run);
        return -1;
    }
    CVDataStudyInfo* study = run.studies[0];
    if (AddJobInfoToStudy(run.request, study) == 0) {
        ZeltoTraceEx(L"[2D Job] add job info fail.... \n");
        return -1;
    }
    const _JOB_SAVE_INFO job = study->GetCurrentJob();
    if (job.strInfo.IsEmpty()) {
        ZeltoTraceEx(L"[2D Job]........job is null.....;;;;;;\n");
        return -1;
    }
    if (study->DownloadJob(job) == 0) {
        ZeltoTraceEx(L"[2D Job] job download fail.... \n");
        return -1;
    }
    const CString path = study->GetLocalJobPath();
    if (path.IsEmpty() || PathFileExists(path) == FALSE) {
        ZeltoTraceEx(L"%s[2D Job] Can't find matched job file. Now skip job opening mode.", path.GetString());
        return -1;
    }
    ZeltoTraceEx(L"[2D Job] Add Exam [%lf]\n", run.timer.GetElapsedTime(0));
    CVLayoutManager& layout = objects.LayoutManager();
    layout.CloseExam(-1);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || LoadXMLFile(document, path) == FALSE)
        return -1;
    layout.LoadPS(study->GetStudyUID(), SelectSingleNode(document, L"savejob"), 1, -1);
    study->Jobs().SetOpenedByJob(1);
    ZeltoTraceEx(L"[Job Open] Apply Data [%lf]\n", run.timer.GetElapsedTime(0));
    FinishJobOpen(run.timer);
    return 2;
}

int CXQuenrrAdarov::GetOriginalStudyKey(void* data)
{
    auto* record = static_cast<_ORIGINAL_STUDY_KEY_RECORD*>(data);
    if (record == nullptr || record->output == nullptr)
        return 0;
    CVViewerObjectSet& objects = quenrr_adarov_jobs::Objects();
    int result = 0;
    const CString fromLayout = objects.LayoutManager().GetOriginalStudyKey(record->studyKey, record->patientID);
    if (!fromLayout.IsEmpty()) {
        *record->output = fromLayout;
        ZeltoTraceEx(L"CVLayoutManager::GetOriginalStudyKey() returns %s.\n", fromLayout.GetString());
        result = 2;
    }
    const CString fromData = objects.DataManager().GetOriginalStudyKey(record->studyKey, record->patientID);
    if (!fromData.IsEmpty()) {
        *record->output = fromData;
        ZeltoTraceEx(L"CVDataManager::GetOriginalStudyKey() returns %s.\n", fromData.GetString());
        result = 2;
    }
    return result;
}
