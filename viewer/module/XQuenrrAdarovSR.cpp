// The viewer module's hand-over of structured reports and ECG waveforms to their own viewers.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptPresentationStates.h"
#include "api/video/VFileDownloader.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/Guid.h"
#include "base/StartedProcess.h"
#include "viewer/loading/VLoaderRetriever.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

namespace quenrr_adarov_sr {

// Set once by the key map from the study list's answer: the report viewer's site variant.
std::atomic<int> g_reportViewerVariant{0};

CString SystemText(UINT key)
{
    CString text;
    if (auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(key, &text, nullptr);
    return text;
}

CString TempFolder()
{
    CString folder = SystemText(corbant::kSystemInfoTempFolder);
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    return folder;
}

GUID NewGuid()
{
    std::random_device source;
    GUID guid{};
    guid.Data1 = source();
    guid.Data2 = static_cast<WORD>(source());
    guid.Data3 = static_cast<WORD>((source() & 0x0FFF) | 0x4000);
    for (BYTE& byte : guid.Data4)
        byte = static_cast<BYTE>(source());
    guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}

CString GuidFileName(const CString& folder, const GUID& guid)
{
    CString name;
    if (guid == GUID_NULL) {
        name.Format(L"%s53390004-20A6-476c-ADF6-FEB31281BC22.dat", static_cast<LPCWSTR>(folder));
        return name;
    }
    name.Format(L"%s%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X.dat", static_cast<LPCWSTR>(folder),
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return name;
}

// The copy is named by the instance's UID only when that is a UID: a name from the medium
// must not lead the file out of the temporary folder.
CString LocalReportFileName(const CString& folder, const CVDataInstanceInfo& instance)
{
    const CString uid = instance.GetSOPInstanceUID();
    if (CVKeptPresentationStates::IsUID(uid))
        return folder + uid + L".dcm";
    const GUID guid = NewGuid();
    CString name;
    name.Format(L"%sreport-%08lX%04X%04X.dcm", static_cast<LPCWSTR>(folder), static_cast<unsigned long>(guid.Data1),
                guid.Data2, guid.Data3);
    return name;
}

// A file of the medium lies where the instance says; an archive's file comes through the
// downloader.
CString LocalFileOf(CVDataInstanceInfo& instance)
{
    const CString local = instance.Identity().GetLocalPath();
    if (!local.IsEmpty())
        return local;
    const CString location = instance.GetFileLocation(instance.GetLocationID());
    if (!location.IsEmpty())
        return location;
    // A study of a medium or a local folder names its files by their paths.
    const CVDataStudyInfo* study = instance.Identity().GetParentStudy();
    return study != nullptr && study->GetOpenType() > 2 ? instance.GetXMLFileLocation() : CString();
}

bool CopyFileTo(const CString& source, const CString& target)
{
    std::error_code error;
    const std::filesystem::path from(source.str());
    if (source.IsEmpty() || !std::filesystem::is_regular_file(from, error))
        return false;
    std::filesystem::copy_file(from, std::filesystem::path(target.str()),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

bool FilesLieWhereTheyAre(const CVDataInstanceInfo& instance)
{
    const CVDataStudyInfo* study = instance.Identity().GetParentStudy();
    return study != nullptr && (study->GetState() == 3 || study->GetState() == 4);
}

// The path of the fetched copy, empty when it could not be had. A file of the medium has no
// archive location: its copy is made from the file itself.
CString FetchInstanceFile(CVDataInstanceInfo& instance, const CString& target)
{
    const CString location = instance.GetXMLFileLocation();
    if (location.IsEmpty() || FilesLieWhereTheyAre(instance) || instance.Identity().GetParentStudy() == nullptr ||
        instance.Identity().GetParentStudy()->GetOpenType() > 2)
        return CopyFileTo(LocalFileOf(instance), target) ? target : CString();
    CVFileDownloader downloader;
    if (const CVLoaderRetriever* retriever = CVLoaderRetriever::GetRetriever()) {
        downloader.SetCAFile(retriever->GetCAFile());
        downloader.SetSharePort(retriever->GetSharePort());
        downloader.SetTimeout(retriever->GetTimeoutMs());
    }
    if (downloader.Download(location, instance.GetXMLLoginInfo(), target, 0, 0, 0) != 0)
        return target;
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(target.str()), error);
    return CString();
}

// No shell: the file's path is the program's one argument, whatever characters it holds.
bool StartViewer(const CString& program, const CString& file)
{
    if (program.IsEmpty())
        return false;
    return StartRecordedProcess(program, {file}) != 0;
}

} // namespace quenrr_adarov_sr

void CXQuenrrAdarov::SetReportViewerVariant(int variant)
{
    quenrr_adarov_sr::g_reportViewerVariant = variant;
}

int CXQuenrrAdarov::SetMultiSRParse(CVDataStudyInfo* study, int count, CString& path)
{
    using namespace quenrr_adarov_sr;
    path.Empty();
    IXMLDOMNodePtr root = CreateXMLDocument(L"viewer", TRUE);
    const CString folder = TempFolder();
    if (study == nullptr || !root || folder.IsEmpty())
        return 0;
    int reports = 0;
    for (int s = 0; s < count; ++s) {
        CVDataSeriesInfo* series = study->GetSRSeriesInfoByIndex(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            const CString file = FetchInstanceFile(*instance, LocalReportFileName(folder, *instance));
            if (file.IsEmpty())
                continue;
            CString index;
            index.Format(L"%d", reports++);
            IXMLDOMNodePtr entry = AppendChildElement(root, L"srinfo", CString(), 2, L"index", static_cast<LPCWSTR>(index));
            AppendChildElement(entry, L"report_dttm", instance->GetReportDttm(), 0);
            AppendChildElement(entry, L"complete_stat", instance->GetCompleteStat(), 0);
            AppendChildElement(entry, L"verify_stat", instance->GetVerifyStat(), 0);
            AppendChildElement(entry, L"title_codes", instance->Attributes().GetTitleCodes(), 0);
            AppendChildElement(entry, L"file_path", file, 0);
        }
    }
    if (reports < 2)
        return reports;
    const CString list = GuidFileName(folder, NewGuid());
    if (SaveOwnerDocument(root, list) != FALSE)
        path = list;
    return reports;
}

void CXQuenrrAdarov::ViewSRFile(CVDataInstanceInfo* instance, CString path)
{
    using namespace quenrr_adarov_sr;
    if (path.IsEmpty()) {
        if (instance == nullptr)
            return;
        const CString folder = TempFolder();
        if (folder.IsEmpty())
            return;
        path = FetchInstanceFile(*instance, LocalReportFileName(folder, *instance));
    }
    if (path.IsEmpty())
        return;
    const CString program = SystemText(g_reportViewerVariant != 0 ? corbant::kSystemInfoTorvelIHEProgram
                                                                  : corbant::kSystemInfoTorvelProgram);
    ZeltoTraceEx(L"[ CXQuenrrAdarov ] OpenTorvel : %s %s\n", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(path));
    ZeltoTraceEx(StartViewer(program, path) ? L"[ CXQuenrrAdarov ] OpenTorvel : success\n"
                                            : L"[ CXQuenrrAdarov ] OpenTorvel : failure\n");
}

void CXQuenrrAdarov::ViewECGFile(CVDataInstanceInfo* instance)
{
    using namespace quenrr_adarov_sr;
    const CString folder = TempFolder();
    CVDataStudyInfo* study = instance != nullptr ? instance->Identity().GetParentStudy() : nullptr;
    if (folder.IsEmpty() || study == nullptr)
        return;
    CString path;
    if (FilesLieWhereTheyAre(*instance))
        path = LocalFileOf(*instance);
    else
        path = FetchInstanceFile(*instance, LocalReportFileName(folder, *instance));
    if (path.IsEmpty())
        return;
    const CString program = SystemText(corbant::kSystemInfoKestrinProgram);
    ZeltoTraceEx(L"[ CXQuenrrAdarov ] OpenECZAdizav : %s %s\n", static_cast<LPCWSTR>(program),
                 static_cast<LPCWSTR>(path));
    ZeltoTraceEx(StartViewer(program, path) ? L"[ CXQuenrrAdarov ] OpenECZAdizav : success\n"
                                            : L"[ CXQuenrrAdarov ] OpenECZAdizav : failure\n");
}
