// Reading jobs saved for a study: the archive's "save_job" answer read into all jobs and the
// user's jobs, the walk between them, and the request to the job loader program.
#include "api/study/studyinfo/jobs/VStudyJobs.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/studyinfo/record/VStudyRecord.h"
#include "base/Sleep.h"
#include "base/StartedProcess.h"
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>

namespace studyjobs {

constexpr const wchar_t* kJobNode = L"//worklist/response_ex/response/save_job";
constexpr const wchar_t* kVolumes = L"//worklist/response_ex/response/save_job/job_vol";
constexpr const wchar_t* kLoaderTitle = L"Jobs";
constexpr const wchar_t* kRequestMessage = L"OZV_REQUEST_DOWNLOAD_JOB";
constexpr UINT kSendTimeoutMs = 5000;
// How long a loader just started may take to show its window.
constexpr DWORD kLoaderStartMs = 15000;
constexpr DWORD kLoaderPollMs = 50;

IXInfoFromServer* Profile()
{
    return GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
}

CString ProgramFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    return folder;
}

// A text that may become one component of a path: no separator, no parent step.
bool IsPathComponent(const CString& text)
{
    return text.Find(L'/') < 0 && text.Find(L'\\') < 0 && text.Find(L"..") < 0;
}

struct Volume {
    CString user;
    CString password;
    CString local;
};

// The first volume of that code; empty texts when none has it.
Volume VolumeOf(const IXMLDOMNodeListPtr& volumes, const CString& code)
{
    for (long i = 0; volumes && i < volumes->Getlength(); ++i) {
        IXMLDOMNodePtr volume = volumes->Getitem(i);
        if (GetAttributeText(volume, L"code") == code)
            return {GetAttributeText(volume, L"user"), GetAttributeText(volume, L"pass"),
                    GetChildText(volume, L"local")};
    }
    return {};
}

int IndexOfKey(const std::vector<_JOB_SAVE_INFO>& jobs, const CString& key)
{
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [&](const _JOB_SAVE_INFO& job) { return job.strKey == key; });
    return static_cast<int>(found - jobs.begin());
}

CString LastComponent(const CString& path)
{
    const int cut = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(cut + 1);
}

// The loader this program started from that path, started now when none runs; 0 when it
// cannot be started or shows no window in time.
DWORD LoaderWithWindow(const CString& path)
{
    DWORD loader = FindRecordedProcess(path);
    if (loader == 0) {
        ZeltoTraceEx(L"Job loader : %s\n", path.GetString());
        loader = StartRecordedProcess(path, {path});
        if (loader == 0) {
            ZeltoTraceEx(L" Failed to create Job loader.\n");
            return 0;
        }
    }
    for (DWORD waited = 0; IsRecordedProcessRunning(loader); waited += kLoaderPollMs) {
        if (BusFindWindow(loader, kLoaderTitle))
            return loader;
        if (waited >= kLoaderStartMs)
            break;
        Sleep(kLoaderPollMs);
    }
    ZeltoTraceEx(L" The job loader shows no window.\n");
    return 0;
}

} // namespace studyjobs

CVStudyJobs::CVStudyJobs(const CVStudyRecord& record) : m_record(record) {}

int CVStudyJobs::CreateJob(IXMLDOMNodePtr answer)
{
    using namespace studyjobs;
    IXMLDOMNodePtr jobNode = answer ? SelectSingleNode(answer, kJobNode) : IXMLDOMNodePtr();
    if (!jobNode)
        return 0;
    // Without a volume list the jobs have no logins and no local path.
    IXMLDOMNodePtr volumeList = SelectSingleNode(answer, kVolumes);
    IXMLDOMNodeListPtr volumes = volumeList ? SelectNodes(volumeList, L"v") : IXMLDOMNodeListPtr();
    const CString selected = GetAttributeText(jobNode, L"jobkey");
    CString localFolder;
    IXInfoFromServer* profile = Profile();
    const bool profileFolder = profile != nullptr && profile->GetLocalJobFolder(localFolder) != 0;
    IXMLDOMNodeListPtr jobs = SelectNodes(jobNode, L"job");
    for (long i = 0; jobs && i < jobs->Getlength(); ++i) {
        IXMLDOMNodePtr job = jobs->Getitem(i);
        const CString key = GetAttributeText(job, L"jobkey");
        const CString text = GetNodeText(job);
        // Joined into paths: a step out of the job volume or the program's job folder is refused.
        if (!IsPathComponent(m_record.GetStudyKey()) || !IsPathComponent(text)) {
            ZeltoTraceEx(L"[ADD JOB] skipped : key-%s, a study key or job text that is no path component\n",
                         key.GetString());
            continue;
        }
        const Volume volume = VolumeOf(volumes, GetAttributeText(job, L"volcode"));
        const CString local = profileFolder ? localFolder : volume.local;
        if (key == selected)
            SetCurrentJobKey(key);
        AddJobItem(key, GetAttributeText(job, L"userKey"), local + L"/" + m_record.GetStudyKey() + L"/" + text,
                   volume.user, volume.password);
    }
    m_nJobFlag = 1;
    return 1;
}

int CVStudyJobs::AddJobItem(CString key, CString user, CString info, CString volumeUser, CString volumePassword)
{
    const _JOB_SAVE_INFO job{key, user, info, volumeUser, volumePassword};
    m_allJobs.push_back(job);
    ZeltoTraceEx(L"[ADD JOB] All : key-%s, user-%s, info-%s\n", key.GetString(), user.GetString(), info.GetString());
    CString me;
    if (IXInfoFromServer* profile = studyjobs::Profile())
        me.Format(L"%d", profile->GetUserID());
    if (user == me)
        m_myJobs.push_back(job);
    m_nJobFlag = 1;
    return 1;
}

int CVStudyJobs::IsExistJobKey(CString key) const
{
    return studyjobs::IndexOfKey(m_allJobs, key) < static_cast<int>(m_allJobs.size()) ? 1 : 0;
}

_JOB_SAVE_INFO CVStudyJobs::GetFirstJob()
{
    IXInfoFromServer* profile = studyjobs::Profile();
    const int openType = profile != nullptr ? profile->GetJobOpenType() : -1;
    ZeltoTraceEx(L"Get first job. open type is : %d\n", openType);
    const int mine = static_cast<int>(m_myJobs.size());
    const int all = static_cast<int>(m_allJobs.size());
    if (openType == 0) {
        ZeltoTraceEx(L"My job count : %d\n", mine);
        if (mine > 0)
            return m_myJobs.front();
    } else if (openType == 2) {
        ZeltoTraceEx(L"[open oldest my job] - My job count : %d\n", mine);
        if (mine > 0)
            return m_myJobs.back();
    } else if (openType == 3) {
        ZeltoTraceEx(L"[open oldest every job] - All job count : %d\n", all);
        if (all > 0)
            return m_allJobs.back();
    }
    ZeltoTraceEx(L"try latest job open. All job count : %d\n", all);
    if (all == 0)
        return {};
    if (m_strCurrentJobKey.IsEmpty())
        m_strCurrentJobKey = m_allJobs.front().strKey;
    return m_allJobs.front();
}

_JOB_SAVE_INFO CVStudyJobs::GetNextJob()
{
    const int count = static_cast<int>(m_allJobs.size());
    if (count < 2)
        return {};
    int at = studyjobs::IndexOfKey(m_allJobs, m_strCurrentJobKey);
    if (at == 0)
        at = count;
    const _JOB_SAVE_INFO& job = m_allJobs[static_cast<size_t>(at - 1)];
    m_strCurrentJobKey = job.strKey;
    return job;
}

_JOB_SAVE_INFO CVStudyJobs::GetPrevJob()
{
    const int count = static_cast<int>(m_allJobs.size());
    if (count < 2)
        return {};
    const int at = studyjobs::IndexOfKey(m_allJobs, m_strCurrentJobKey);
    // After the last job, and from a key that names none, the first.
    const int next = at >= count - 1 ? 0 : at + 1;
    const _JOB_SAVE_INFO& job = m_allJobs[static_cast<size_t>(next)];
    m_strCurrentJobKey = job.strKey;
    return job;
}

_JOB_SAVE_INFO CVStudyJobs::GetCurrentJob() const
{
    if (m_allJobs.empty())
        return {};
    const int at = studyjobs::IndexOfKey(m_allJobs, m_strCurrentJobKey);
    return at < static_cast<int>(m_allJobs.size()) ? m_allJobs[static_cast<size_t>(at)] : m_allJobs.back();
}

int CVStudyJobs::DownloadJob(_JOB_SAVE_INFO job)
{
    using namespace studyjobs;
    const CString folder = ProgramFolder();
    if (folder.IsEmpty())
        return 0;
    const DWORD loader = LoaderWithWindow(folder + L"/job/Jobs");
    if (loader == 0)
        return 0;
    if (job.strInfo.IsEmpty())
        job = GetFirstJob();
    const ATOM info = GlobalAddAtomW(job.strInfo);
    const ATOM login = GlobalAddAtomW(job.strVolumeUser + L" " + job.strVolumePassword);
    LRESULT reply = 0;
    const BOOL answered =
        BusSendRegisteredMessageTimeout(loader, kLoaderTitle, kRequestMessage, info, login, kSendTimeoutMs, &reply);
    if (!answered || reply == 1) {
        if (!answered) {
            // Nobody read them.
            GlobalDeleteAtom(info);
            GlobalDeleteAtom(login);
        }
        ZeltoTraceEx(L"job download fail!\n");
        return 0;
    }
    ZeltoTraceEx(L"try to download ftp dir!!!\n");
    const ATOM directory = GlobalAddAtomW(job.strInfo);
    const ATOM dir = GlobalAddAtomW(L"DIR");
    if (!BusPostRegisteredMessageTo(loader, kLoaderTitle, kRequestMessage, directory, dir)) {
        GlobalDeleteAtom(directory);
        GlobalDeleteAtom(dir);
    }
    return 1;
}

CString CVStudyJobs::GetLocalJobPath() const
{
    const _JOB_SAVE_INFO job = GetCurrentJob();
    const CString folder = studyjobs::ProgramFolder();
    if (job.strInfo.IsEmpty() || folder.IsEmpty() || !studyjobs::IsPathComponent(m_record.GetStudyKey()))
        return CString();
    CString path;
    path.Format(L"%s/job/%s/", folder.GetString(), m_record.GetStudyKey().GetString());
    return path + studyjobs::LastComponent(job.strInfo) + L".xml";
}
