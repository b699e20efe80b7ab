// Saved reading jobs: demo-folder layouts chosen by ordinal, the study's previous and next
// saved job from their local copies, and a new job saved and handed to the job loader for
// upload. Names that come from the server or the study become path components only when they
// are plain names.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "base/PrivateFolder.h"
#include "base/StartedProcess.h"
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "xml/XMLDOMNodeList.h"

#include <sys/stat.h>

namespace sys_hotkey_jobs {

// Message numbers understood by the study list module: 1810 asks where a new job is to be stored,
// 1811 reports how the upload went, and 1795 announces the study key after a successful one.
constexpr UINT kJobSavePath = 1810;
constexpr UINT kJobSaveStudy = 1811;
constexpr UINT kJobUploaded = 1795;
// UploadJob waits at most this long for the loader's reply, and the key action does not return in
// the meantime.
constexpr UINT kUploadTimeoutMs = 4000;
// The loader's window is looked up by this title and the upload message is registered under the
// name below, so both texts must equal the ones the loader uses.
constexpr const wchar_t* kLoaderTitle = L"Jobs";
constexpr const wchar_t* kUploadMessage = L"OZV_REQUEST_UPLOAD_JOB";

// The result ends in a separator so that a relative path can be appended directly: "/opt/app"
// becomes "/opt/app/". An unknown folder stays empty instead of turning into "/", which is what
// lets RecordedLoader detect it.
CString ProgramFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    return folder;
}

bool FileExists(const CString& path)
{
    struct stat info {};
    const std::wstring wide = path.str();
    const std::string narrow(wide.begin(), wide.end());
    return ::stat(narrow.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A DICOM UID: digits and dots, at most 64 characters, no empty component.
bool IsValidUID(const CString& uid)
{
    if (uid.IsEmpty() || uid.GetLength() > 64 || uid[0] == L'.' || uid[uid.GetLength() - 1] == L'.')
        return false;
    for (int i = 0; i < uid.GetLength(); ++i) {
        const wchar_t c = uid[i];
        if (!(c >= L'0' && c <= L'9') && !(c == L'.' && uid[i + 1] != L'.'))
            return false;
    }
    return true;
}

// A null pointer stands for both a document that could not be created and a file that could not be
// loaded, so callers need a single test.
IXMLDOMDocumentPtr LoadDocument(const CString& path)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    if (!document || LoadXMLFile(document, path) == FALSE)
        return IXMLDOMDocumentPtr();
    return document;
}

// worklist/request with the object and action, as the study list reads its job requests.
IXMLDOMNodePtr JobRequest(const wchar_t* action, IXMLDOMNodePtr& request)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    request = AppendChildElement(root, L"request", CString(), 4, L"object", L"STUDY", L"action", action);
    return root;
}

// The answer document is created here and shared with the caller through the answer parameter. The
// caller must release it on every path, also when 0 comes back because there is no study list
// module.
int SendRecord(UINT message, void* originator, IXMLDOMNodePtr request, IXMLDOMNodePtr& answer)
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    ModuleMessageRecord record;
    record.originator = originator;
    record.first = request;
    record.second = CreateXMLDocument(L"answer", TRUE);
    answer = record.second;
    return studyList != nullptr ? studyList->Send(message, nullptr, &record) : 0;
}

// A nonzero argument switches the viewer keys off and 0 switches them on again. Nothing is counted
// here, so each lock needs an unlock on every way out of the caller.
void LockHotKeys(int locked)
{
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager))
        monitors->EnableViewerKeys(locked != 0 ? 0 : 1);
}

// Yields 0 when the program folder is unknown, because the bare relative path "job/Jobs" would not
// identify the loader. UploadJob treats 0 as a loader that is not running.
DWORD RecordedLoader()
{
    const CString folder = ProgramFolder();
    return folder.IsEmpty() ? 0 : FindRecordedProcess(folder + L"job/Jobs");
}

} // namespace sys_hotkey_jobs

// Guards names before they are joined into a path. Any ".." is refused wherever it stands, so
// "a..b" fails as well, while single dots and spaces inside a name pass.
bool CVSysHotKeyActionProcessor::IsPlainName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name.Find(L"..") >= 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == L'/' || name[i] == L'\\' || name[i] < 0x20 || name[i] == 0x7F)
            return false;
    return true;
}

CString CVSysHotKeyActionProcessor::JobDataFolder()
{
    return UserDataFolder();
}

int CVSysHotKeyActionProcessor::ShowTimedMessage(CString text)
{
    ShowViewerTimedMessage(text);
    return 1;
}

// Splits a job location after turning backslashes into slashes. "\\srv\vol\12\a_77" gives host
// "srv", folder "vol/12/" with its trailing slash, file name "a_77" and key "77". Parts that are
// not found leave their output untouched, and 1 is returned only when host, folder and name were
// all present.
int CVSysHotKeyActionProcessor::ParseJobPath(CString path, CString& host, CString& folder, CString& fileName,
                                             CString& jobKey)
{
    path.Replace(L"\\", L"/");
    // A location without its leading "//" names no host.
    const int hostEnd = path.GetLength() > 2 && path.Left(2) == L"//" ? path.Find(L'/', 2) : -1;
    const int last = path.ReverseFind(L'/');
    const CString foundHost = hostEnd > 2 ? path.Mid(2, hostEnd - 2) : CString();
    // A file directly below the host has no folder: the last slash is then the one that ends the
    // host, and the result is 0.
    const CString foundFolder = hostEnd > 2 && last > hostEnd ? path.Mid(hostEnd + 1, last - hostEnd) : CString();
    const CString foundName = last >= 0 ? path.Mid(last + 1) : CString();
    if (!foundHost.IsEmpty())
        host = foundHost;
    if (!foundFolder.IsEmpty())
        folder = foundFolder;
    if (!foundName.IsEmpty()) {
        fileName = foundName;
        // The key is the text after the last underscore; a name without an underscore is its own
        // key.
        const int underscore = foundName.ReverseFind(L'_');
        jobKey = underscore >= 0 ? foundName.Mid(underscore + 1) : foundName;
    }
    return !foundHost.IsEmpty() && !foundFolder.IsEmpty() && !foundName.IsEmpty() ? 1 : 0;
}

// An ordinal of 0 or more wins over previous, and previous wins over next. The result is 0 when
// the study, the layout, the file or the asked ordinal is not there. Otherwise it is 2, even if a
// step found no neighbour and nothing was loaded.
int CVSysHotKeyActionProcessor::ApplyDemoFolderJob(int ordinal, int previous, int next)
{
    using namespace sys_hotkey_jobs;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudyInfo() : nullptr;
    if (study == nullptr || layout == nullptr)
        return 0;
    // The file the demo folder's open kept; none for a UID or key that names no file.
    const CString path =
        CVLayoutStudies::DemoFolderStudyFilePath(study->GetStudyUID(), study->Record().GetDemoFolderKey());
    if (path.IsEmpty()) {
        ZeltoTraceEx(L"[Demo job] refused: a study UID or demo key that is no plain file name\n");
        return 0;
    }
    if (!FileExists(path))
        return 0;
    IXMLDOMDocumentPtr document = LoadDocument(path);
    if (!document)
        return 0;
    IXMLDOMNodePtr jobs = SelectSingleNode(document, L"DemoFolder_LayoutManager/save_job");
    int chosen = -1;
    if (ordinal >= 0) {
        // Ordinals count from 0, so with three jobs 2 is the last one accepted and 3 is refused.
        if (study->ViewState().GetDemoOrdinalCount() <= ordinal)
            return 0;
        chosen = ordinal;
    } else if (previous != 0) {
        // Steps stop at both ends instead of wrapping: previous from 0, or next from 1 when there
        // are two jobs, leaves -1 and the layout stays as it is.
        chosen = study->ViewState().GetDemoOrdinal() >= 1 ? study->ViewState().GetDemoOrdinal() - 1 : -1;
    } else if (next != 0) {
        chosen = study->ViewState().GetDemoOrdinal() + 1 < study->ViewState().GetDemoOrdinalCount()
                     ? study->ViewState().GetDemoOrdinal() + 1
                     : -1;
    }
    if (chosen >= 0) {
        layout->LoadPS(study->GetStudyUID(), jobs, 1, chosen);
        // The ordinal is stored so that the following previous or next step starts from the job
        // just loaded.
        study->ViewState().SetDemoOrdinal(chosen);
    }
    return 2;
}

// The action number counts from 1 and the ordinal from 0, so ActionDemoJob3 asks for ordinal 2.
#define PELIDOR_DEMO_JOB_ACTION(n)                                                                                     \
    int CVSysHotKeyActionProcessor::ActionDemoJob##n(UINT, UINT) { return ApplyDemoFolderJob(n - 1, 0, 0) == 2 ? 2 : 0; }
PELIDOR_DEMO_JOB_ACTION(1)
PELIDOR_DEMO_JOB_ACTION(2)
PELIDOR_DEMO_JOB_ACTION(3)
PELIDOR_DEMO_JOB_ACTION(4)
PELIDOR_DEMO_JOB_ACTION(5)
#undef PELIDOR_DEMO_JOB_ACTION

int CVSysHotKeyActionProcessor::ActionNextDemoJob(UINT, UINT)
{
    ApplyDemoFolderJob(-1, 0, 1);
    return 0;
}

int CVSysHotKeyActionProcessor::ActionPrevDemoJob(UINT, UINT)
{
    ApplyDemoFolderJob(-1, 1, 0);
    return 0;
}

int CVSysHotKeyActionProcessor::ActionOpenPrevJob(UINT, UINT)
{
    return OpenJobFile(0);
}

int CVSysHotKeyActionProcessor::ActionOpenNextJob(UINT, UINT)
{
    return OpenJobFile(1);
}

int CVSysHotKeyActionProcessor::OpenJobFile(int next)
{
    using namespace sys_hotkey_jobs;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudyInfo() : nullptr;
    if (study == nullptr || layout == nullptr || GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo) == nullptr)
        return 0;
    const _JOB_SAVE_INFO job = next != 0 ? study->GetNextJob() : study->GetPrevJob();
    if (job.strInfo.IsEmpty()) {
        ZeltoTraceEx(L"Next job is empty.... \n");
        return 0;
    }
    // The viewer keys are off from here on, so each return below has to call LockHotKeys(0) first,
    // or they would stay off.
    LockHotKeys(1);
    CString host, folder, fileName, key;
    ParseJobPath(job.strInfo, host, folder, fileName, key);
    const CString data_folder = JobDataFolder();
    if (data_folder.IsEmpty() || !IsPlainName(study->GetStudyKey()) || !IsPlainName(fileName)) {
        ZeltoTraceEx(L"[Job] refused: a study key or job name that is no plain file name\n");
        LockHotKeys(0);
        return 0;
    }
    const CString path = data_folder + L"job/" + study->GetStudyKey() + L"/" + fileName + L".xml";
    if (!FileExists(path)) {
        ZeltoTraceEx(next != 0 ? L"skip to open Next job file.... \n" : L"skip to open Prev job file.... \n");
        LockHotKeys(0);
        return 0;
    }
    ZeltoTraceEx(next != 0 ? L"open Next job file...." : L"open Prev job file....");
    IXMLDOMDocumentPtr document = LoadDocument(path);
    if (document) {
        IXMLDOMNodePtr saved = SelectSingleNode(document, L"savejob");
        if (saved)
            layout->LoadPS(study->GetStudyUID(), saved, 0, -1);
    }
    LockHotKeys(0);
    // The result tells whether the file could be loaded; a document without a savejob element also
    // gives 2, with the layout unchanged.
    return document ? 2 : 0;
}

// Asks the study list for a job name and volume, builds the storage location from them, checks it
// and passes it to UploadJob.
int CVSysHotKeyActionProcessor::ActionSaveJob(UINT, UINT)
{
    using namespace sys_hotkey_jobs;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudyInfo() : nullptr;
    if (GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule) == nullptr || layout == nullptr ||
        study == nullptr)
        return 2;
    IXMLDOMNodePtr request;
    IXMLDOMNodePtr root = JobRequest(L"GET_JOBSAVE_PATH", request);
    if (!root)
        return 0;
    AppendChildElement(request, L"study_key", study->GetStudyKey(), 0);
    IXMLDOMNodePtr answer;
    const int sent = SendRecord(kJobSavePath, study->GetWDataObject(), root, answer);
    ReleaseOwnerDocument(root);
    if (sent == 0) {
        ZeltoTraceEx(L"Job save request fail - Vtq.");
        ReleaseOwnerDocument(answer);
        return 0;
    }
    IXMLDOMNodePtr savefile = answer ? SelectSingleNode(answer, L"//job_savefile") : IXMLDOMNodePtr();
    if (!savefile) {
        ZeltoTraceEx(L"Job save request fail(NULL) - Vtq\n");
        ReleaseOwnerDocument(answer);
        return 0;
    }
    const CString jobName = GetNodeText(savefile);
    const CString volume = GetAttributeText(savefile, L"volcode");
    CString local, user;
    // The volume whose code equals the job's volcode supplies the local path and the upload user.
    // The first match ends the search; without one both stay empty.
    IXMLDOMNodeListPtr volumes = SelectNodes(answer, L"//worklist/response/job_vol/v");
    for (long i = 0; volumes && i < volumes->Getlength(); ++i) {
        IXMLDOMNodePtr v = volumes->Getitem(i);
        if (GetAttributeText(v, L"code") == volume) {
            local = GetAttributeText(v, L"local");
            user = GetAttributeText(v, L"user");
            break;
        }
    }
    // The savefile and volume nodes belong to this document, so their texts are copied into
    // strings before it is released.
    ReleaseOwnerDocument(answer);
    CString jobFolder;
    // A job folder from the server profile replaces only the path; the user still comes from the
    // volume.
    if (auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer))
        if (profile->GetJobFolder(jobFolder) == 1)
            local = jobFolder;
    const CString location = local + L"\\" + study->GetStudyKey() + L"\\" + jobName;
    ZeltoTraceEx(L"======= Upload request - parsing job info");
    ZeltoTraceEx(L"%s\n", location.GetString());
    CString host, folder, fileName, key;
    // An empty local path is caught here: "\key\name" has no leading double slash, so no host is
    // found and the parse gives 0. The folder test covers the path that came from the volume or
    // profile, which the two name tests do not see.
    if (ParseJobPath(location, host, folder, fileName, key) == 0 || !IsPlainName(study->GetStudyKey()) ||
        !IsPlainName(jobName) || folder.Find(L"..") >= 0) {
        ZeltoTraceEx(L"ftp info is invalid!!\n");
        return 2;
    }
    return UploadJob(location, user);
}

// The layout is kept locally, the loader asked to upload it, and the study list told.
int CVSysHotKeyActionProcessor::UploadJob(const CString& location, const CString& user)
{
    using namespace sys_hotkey_jobs;
    // The study and the layout are used without a test here, so the caller must have checked both,
    // as ActionSaveJob does.
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* study = data->GetCurrentStudyInfo();
    CString host, folder, fileName, key;
    ParseJobPath(location, host, folder, fileName, key);
    CVSaveJobXml job;
    job.m_pServerDataObject = study->GetWDataObject();
    job.m_strStudyKey = study->GetStudyKey();
    layout->SaveLayoutToXML(job.m_pDocument ? job.m_pDocument->GetdocumentElement() : IXMLDOMNodePtr());
    const CString dataFolder = JobDataFolder();
    // The local copy is optional: without a data folder or a private Job folder the upload still
    // goes ahead.
    if (!dataFolder.IsEmpty() && EnsurePrivateFolder(dataFolder + L"Job"))
        SaveXMLFile(job.m_pDocument, dataFolder + L"Job/job_save.xml");
    // The loader this program started from its program folder: no other program hears the job.
    const DWORD loader = RecordedLoader();
    // This return comes before the study list is told, so without a loader no outcome is recorded
    // for the job.
    if (loader == 0 || !BusFindWindow(loader, kLoaderTitle)) {
        ZeltoTraceEx(L"Job loader is not running!\n");
        ShowViewerTimedMessage(L"Job loader is not running!");
        return 2;
    }
    // The account atom carries the user name alone: any program of the user may read atoms.
    ZeltoTraceEx(L"upload user : %s\n", user.GetString());
    // The message carries only two numbers, so the texts travel as global atoms that the loader
    // can look up from its own process.
    const ATOM locationAtom = GlobalAddAtomW(location);
    const ATOM accountAtom = GlobalAddAtomW(user);
    // Starts as a failure value, since 0 is the loader's reply for success.
    LRESULT reply = -1;
    const BOOL answered = BusSendRegisteredMessageTimeout(loader, kLoaderTitle, kUploadMessage, locationAtom,
                                                          accountAtom, kUploadTimeoutMs, &reply);
    // Without an answer the atoms are removed here; after an answer this function leaves them
    // alone.
    if (!answered) {
        GlobalDeleteAtom(locationAtom);
        GlobalDeleteAtom(accountAtom);
    }
    const bool uploaded = answered != FALSE && reply == 0;
    ZeltoTraceEx(L"--->>>> job return : response %d\n", answered ? static_cast<int>(reply) : -1);
    IXMLDOMNodePtr request;
    // The outcome is reported in both cases, as "Y" or "N", together with the key taken from the
    // job's file name.
    IXMLDOMNodePtr root = JobRequest(L"SET_JOBSAVE_STUDY", request);
    AppendChildElement(request, L"jobloc_key", key, 0);
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager))
        AppendChildElement(request, L"jobloc_monitor_count", monitors->GetUsedMonitorCount(), 0);
    AppendChildElement(request, L"value_stat", uploaded ? CString(L"Y") : CString(L"N"), 0);
    IXMLDOMNodePtr answer;
    const int told = SendRecord(kJobSaveStudy, study->GetWDataObject(), root, answer);
    ReleaseOwnerDocument(root);
    ReleaseOwnerDocument(answer);
    if (told == 0)
        return 2;
    if (!uploaded) {
        ShowTimedMessage(L"Job uploading is FAIL");
        return 2;
    }
    ShowTimedMessage(L"Job uploading is success");
    // The study list receives the address of this local string. It is told only after both the
    // upload and the report above went through.
    CString studyKey = study->GetStudyKey();
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(kJobUploaded, nullptr, &studyKey);
    return 2;
}
