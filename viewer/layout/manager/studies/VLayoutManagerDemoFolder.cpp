// Demo folders: the study's kept demo-folder file, the saved 3D arrangement whose volumes are
// built again behind one progress dialog, and the clean-up of old mask files.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VKeptPresentationStates.h"
#include "base/FileSystem.h"
#include "base/PrivateFolder.h"
#include "base/CodePage.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDemoFolder3DLoader.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace vlayoutmanagerdemofolder {

// Passed to GetInfo as the key of the folder that holds DemoFolderFor3D.xml. An empty answer means
// there is no job file, and both the saving and the loading side then do without one.
constexpr int kJobFolderKey = 10029;
// The range of the progress dialog, and also the progress set for a volume once its saved
// parameters are loaded. Both uses must keep the same number, or such a volume would stop short of
// the end or run past it.
constexpr int kMaximumProgress = 300;
constexpr int kMaskAgeDays = 89;

// Letters, digits, "-" and "_" only.
bool IsDemoKey(const CString& key)
{
    // An empty key is refused here, since the loop below would let it through without looking at a
    // character.
    if (key.IsEmpty())
        return false;
    for (int i = 0; i < key.GetLength(); ++i) {
        const wchar_t c = key[i];
        const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!letter && !(c >= L'0' && c <= L'9') && c != L'-' && c != L'_')
            return false;
    }
    return true;
}

// Without the system info object the text stays empty, so callers need to test for one failure
// sign, the empty text.
CString SystemText(int key)
{
    CString text;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(static_cast<UINT>(key), &text, nullptr);
    return text;
}

CString WithSlash(CString folder)
{
    // An empty folder stays empty. Adding the slash to it would turn "no folder" into the root of
    // the file system. "/tmp" becomes "/tmp/", while "/tmp/" is left as it is.
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    return folder;
}

std::string Narrow(const CString& path)
{
    return base::ToNarrow(path.GetString(), CP_UTF8);
}

// Days between the two local times by the rough count: 365 a year, 30 a month.
int RoughAgeInDays(const std::tm& then, const std::tm& now)
{
    // The count can go negative in one part and still come out right: from 15 November to 13
    // February of the next year it is 365 - 270 - 2 = 93, where the calendar says 90. It is close
    // enough for an age limit, not for exact dates.
    return (now.tm_year - then.tm_year) * 365 + (now.tm_mon - then.tm_mon) * 30 + (now.tm_mday - then.tm_mday);
}

} // namespace vlayoutmanagerdemofolder

CString CVLayoutStudies::DemoFolderStudyFilePath(const CString& studyUID, const CString& key)
{
    using namespace vlayoutmanagerdemofolder;
    // Both parts end up in a file name, so they are checked before any path is built. The key
    // check keeps out slashes and dots, so a key cannot lead to another folder.
    if (!CVKeptPresentationStates::IsUID(studyUID) || !IsDemoKey(key))
        return CString();
    const CString data = UserDataFolder();
    if (data.IsEmpty())
        return CString();
    // The folder name is appended as it is, so UserDataFolder must already end with a separator.
    // For the study 1.2.3 and the key A_1 the result ends in demofolder/1.2.3_A_1.xml.
    const CString folder = data + L"demofolder/";
    if (EnsurePrivateFolder(folder) == FALSE)
        return CString();
    return folder + studyUID + L"_" + key + L".xml";
}

CString CVLayoutStudies::DemoFolderJobFilePath()
{
    const CString folder = vlayoutmanagerdemofolder::SystemText(vlayoutmanagerdemofolder::kJobFolderKey);
    return folder.IsEmpty() ? CString() : vlayoutmanagerdemofolder::WithSlash(folder) + L"DemoFolderFor3D.xml";
}

void CVLayoutStudies::DeleteDemoFolderStudyFile()
{
    const CVDataStudyInfo* study = m_manager.GetCurrentStudy();
    if (study == nullptr || GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo) == nullptr)
        return;
    const CString path = DemoFolderStudyFilePath(study->GetStudyUID(), study->Record().GetDemoFolderKey());
    if (!path.IsEmpty())
        DeleteFile(path);
}

void CVLayoutStudies::StartDemoFolder3DJobs(IXMLDOMNodePtr node)
{
    using namespace vlayoutmanagerdemofolder;
    // A loader of an earlier start is dropped first. From here on a null pointer means that no
    // monitor has a 3D volume to build, and LoadDemoFolder3DJobs relies on that.
    m_core.m_pDemoFolderLoader.reset();
    for (const auto& monitor : m_core.m_virtualMonitors) {
        CVDataUnit* unit = monitor->GetDataUnit();
        if (monitor->Has3DFU() == 0 || unit == nullptr)
            continue;
        // The loader is made at the first monitor that has both a 3D unit and data, so a layout
        // without 3D never gets a progress dialog.
        if (!m_core.m_pDemoFolderLoader) {
            m_core.m_pDemoFolderLoader = std::make_unique<cvDemoFolder3DLoader>();
            m_core.m_pDemoFolderLoader->SetRange(kMaximumProgress);
        }
        auto job = std::make_unique<_DEMOFOLDER_3DJOB>();
        job->volumeKey = unit->GetVolumeID();
        m_core.m_pDemoFolderLoader->AddJob(std::move(job));
    }
    // Runs before the early return, so old mask files are removed even when there is nothing to
    // build in 3D.
    CleanUpDemofolder();
    if (!m_core.m_pDemoFolderLoader)
        return;
    m_core.m_pDemoFolderLoader->Start();
    // A nonzero flag means a saved arrangement is still waiting to be loaded, and a second start
    // must not overwrite it. The flag is set only after the file was written, and
    // LoadDemoFolder3DJobs clears it once the file has been read.
    if (CVDisplay::IsKeep3DJobSave() != 0)
        return;
    const CString path = DemoFolderJobFilePath();
    if (!path.IsEmpty() && node && SaveOwnerDocument(node, path) != FALSE)
        CVDisplay::SetKeep3DJobSave(1);
}

void CVLayoutStudies::LoadDemoFolder3DJobs(unsigned int unit)
{
    cvDemoFolder3DLoader* loader = m_core.m_pDemoFolderLoader.get();
    if (loader == nullptr)
        return;
    // Each call marks one volume as started. The saved arrangement is applied by the call after
    // which all are started, because the parameters go to monitors whose volumes must be there.
    loader->StartVolume(unit);
    if (loader->AreAllStarted() == 0)
        return;
    const CString path = DemoFolderJobFilePath();
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (path.IsEmpty() || !document || LoadXMLFile(document, path) == FALSE)
        return;
    CVDisplay::SetKeep3DJobSave(0);
    IXMLDOMNodePtr saved = SelectSingleNode(document, L"//worklist/response_ex/response/save_job");
    IXMLDOMNodePtr manager = saved ? SelectSingleNode(saved, L"LayoutManager") : IXMLDOMNodePtr();
    if (manager) {
        CVLayoutLockGuard guard(m_manager, false);
        IXMLDOMNodeListPtr units = SelectNodes(manager, L"FUInfo");
        // Saved entries and virtual monitors are matched by position: the third FUInfo goes to
        // virtual monitor 2. An entry without a monitor is passed over and the later ones keep
        // their positions.
        for (long i = 0; units && i < units->Getlength(); ++i) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(static_cast<int>(i));
            if (monitor == nullptr)
                continue;
            monitor->LoadVolumeDataParam(units->Getitem(i));
            if (CVDataUnit* data = monitor->GetDataUnit())
                loader->SetVolumeProgress(data->GetVolumeID(), vlayoutmanagerdemofolder::kMaximumProgress);
        }
    }
    // The document is let go before its file is deleted. The arrangement is used once, and the
    // progress dialog ends after that, outside the layout lock.
    document = IXMLDOMDocumentPtr();
    DeleteFile(path);
    loader->EndIfNotCancelled();
}

void CVLayoutStudies::CleanUpDemofolder()
{
    using namespace vlayoutmanagerdemofolder;
    const CString temp = SystemText(corbant::kSystemInfoTempFolder);
    if (temp.IsEmpty())
        return;
    const std::filesystem::path folder(Narrow(WithSlash(temp) + L"Demofolder"));
    std::error_code error;
    // With the error code a missing or unreadable folder gives false here instead of an exception,
    // and there is nothing to clean.
    if (!std::filesystem::is_directory(folder, error))
        return;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& file = entry.path();
        // is_regular_file follows links, so a link to a regular file passes that test and needs
        // the one for links as well. The extension is compared with its case, so "A.MSK" is left
        // alone.
        if (file.extension() != ".msk" || !entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        // The change of the file's status stands in for its creation, which the file system
        // does not keep.
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0)
            continue;
        std::tm made{};
        // The earlier of the two times counts. A file copied today with its old modification time
        // is as old as its content, and a change of permissions does not make an old mask young
        // again.
        const std::time_t changed = info.st_mtime < info.st_ctime ? info.st_mtime : info.st_ctime;
        localtime_r(&changed, &made);
        // A file counted at exactly 89 days stays, and one at 90 goes. A failed removal is put
        // into the error code and the loop carries on with the next file.
        if (RoughAgeInDays(made, today) > kMaskAgeDays)
            std::filesystem::remove(file, error);
    }
}
