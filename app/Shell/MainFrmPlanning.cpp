// The main frame's side of the outside planning and analysis programs: Orthoview started
// on its parameter file and its plans handed to the viewer, the Medis programs started on a
// script, the cardiac export imported. Each program is started from its path with an
// argument vector, never through a shell, and watched by its recorded process id.
#include "Shell/MainFrm.h"

#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/XMachineProbes.h"
#include "Shell/XSystemInfo.h"
#include "Ylvane/XMsgBox.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/StartedProcess.h"
#include "ui/Atom.h"

#include <cwctype>
#include <filesystem>
#include <system_error>

namespace main_frame_planning {

constexpr UINT kOrthoviewFolderKey = 10050;
constexpr UINT kQMassFolderKey = 10046;
constexpr UINT kQFlowFolderKey = 10048;
constexpr UINT kQMassDataKey = 10045;
constexpr UINT kQFlowDataKey = 10047;
constexpr UINT kMsgOpenExport = 1304;
constexpr UINT kMedisPollMs = 10000;
constexpr LPCWSTR kLauncher = L"OVLauncher";
constexpr LPCWSTR kWorkFolderPrefix = L"XRays/";

CString TextInfo(UINT key)
{
    CString text;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)))
        info->GetInfo(key, &text, nullptr);
    return text;
}

CString WithSlash(CString folder)
{
    folder.Replace(L'\\', L'/');
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

std::filesystem::path PathOf(const CString& text) { return std::filesystem::path(std::wstring(text.GetString())); }

void SendExportToViewer(const CString& path)
{
    auto* viewer = static_cast<IXCommonModule*>(GetHostGlobalObjectFn(corbant::kGlobalViewerModule));
    if (viewer == nullptr)
        return;
    IXMLDOMNodePtr root = CreateXMLDocument(L"path", FALSE);
    root->Puttext(path);
    ModuleMessageRecord record;
    record.second = root;
    viewer->Send(kMsgOpenExport, nullptr, &record);
}

// The files of the folder whose names end with the extension, in the order the folder gives.
std::vector<CString> FilesWithExtension(const CString& folder, LPCWSTR extension)
{
    std::vector<CString> files;
    std::error_code error;
    const std::wstring wanted = CString(extension).MakeLower().GetString();
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder), error)) {
        std::wstring ext = entry.path().extension().wstring();
        for (wchar_t& c : ext)
            c = static_cast<wchar_t>(std::towlower(c));
        if (ext == wanted && entry.is_regular_file(error))
            files.emplace_back(entry.path().wstring().c_str());
    }
    return files;
}

struct MedisProgram {
    LPCWSTR name;
    LPCWSTR program;
    UINT folderKey;
    UINT timer;
};

MedisProgram MedisFor(bool qmass)
{
    return qmass ? MedisProgram{L"Medis_QMASS", L"Mass.exe", kQMassFolderKey, CMainFrame::kTimerQMass}
                 : MedisProgram{L"Medis_QFLOW", L"Flow.exe", kQFlowFolderKey, CMainFrame::kTimerQFlow};
}

// The parameter file's values; false with the trace of the first one missing.
struct OrthoviewParameters {
    CString folder, launcher, param, timeout, study;
};

bool ReadOrthoviewParameters(const CString& file, OrthoviewParameters& out)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    if (!LoadXMLFile(document, file))
        document = IXMLDOMDocumentPtr();
    const struct {
        LPCWSTR xpath;
        LPCWSTR missing;
        LPCWSTR found;
        CString* value;
    } fields[] = {
        {L"//parameters/orthoview_path", L"[Orthoview] Orthoview_path not found \r\n", L"[Orthoview] OrthoView Path : %s\n", &out.folder},
        {L"//parameters/launcher", L"[Orthoview] launcher not found \r\n", L"[Orthoview] Launcher Name : %s\n", &out.launcher},
        {L"//parameters/param", L"[Orthoview] param not found \r\n", L"[Orthoview] Paramters : %s\n", &out.param},
        {L"//parameters/timeout", L"[Orthoview] Timeout not found \r\n", L"[Orthoview] Timeout : %s\n", &out.timeout},
        {L"//parameters/studyinstuid", L"[Orthoview] StudyInstanceUID not found \r\n", L"[Orthoview] StudyInstanceUID : %s\n", &out.study},
    };
    for (const auto& field : fields) {
        if (!document || !GetNodeTextByXPath(document, field.xpath, *field.value)) {
            ZeltoTrace(field.missing);
            return false;
        }
        ZeltoTrace(field.found, field.value->GetString());
    }
    return true;
}

} // namespace main_frame_planning

LRESULT CMainFrame::OnOrthoviewStart(WPARAM, LPARAM lParam)
{
    namespace plan = main_frame_planning;
    if (m_hOrthoviewProcess != 0 && IsRecordedProcessRunning(m_hOrthoviewProcess)) {
        CXMsgBox box(L"The Orthoview is running on this machine.\r\n", 2, nullptr);
        box.DoModal();
        return 0;
    }
    CString name;
    name.Format(L"%ld", static_cast<long>(lParam));
    if (name.GetLength() < 8)
        name = L"0" + name;
    // Only the program's own temporary folder holds parameter files it reads.
    const CString file = plan::WithSlash(plan::TextInfo(corbant::kSystemInfoTempFolder)) + name + L".xml";
    plan::OrthoviewParameters parameters;
    if (!plan::ReadOrthoviewParameters(file, parameters))
        return 0;
    m_nOrthoviewPollMs = static_cast<UINT>(std::max(0L, std::wcstol(parameters.timeout.GetString(), nullptr, 10))) * 1000;
    // Only the planning program's own launcher, in its own home, on a working folder of one
    // study: a parameter file cannot name another program or folder.
    const CString home = plan::WithSlash(plan::TextInfo(plan::kOrthoviewFolderKey));
    const CString uid = parameters.param.Mid(static_cast<int>(std::wcslen(plan::kWorkFolderPrefix)));
    if (home.IsEmpty() || plan::WithSlash(parameters.folder) != home || parameters.launcher != plan::kLauncher ||
        parameters.param.Left(static_cast<int>(std::wcslen(plan::kWorkFolderPrefix))) != plan::kWorkFolderPrefix ||
        !machine_probes::IsValidUid(uid)) {
        ZeltoTrace(L"[Orthoview] refused : %s%s %s\r\n", parameters.folder.GetString(), parameters.launcher.GetString(),
                   parameters.param.GetString());
        return 0;
    }
    const CString workFolder = home + parameters.param;
    std::error_code error;
    std::filesystem::create_directories(plan::PathOf(workFolder), error);
    const CString moved = workFolder + L"/param.xml";
    ZeltoTrace(L"[Orthoview] Move : From [%s] To [%s]\r\n", file.GetString(), moved.GetString());
    std::filesystem::rename(plan::PathOf(file), plan::PathOf(moved), error);
    ZeltoTrace(L"[Orthoview] start orthoview... \r\n");
    const CString launcher = home + plan::kLauncher;
    ZeltoTrace(L"[Orthoview] CMD : %s\\%s %s\n", home.GetString(), plan::kLauncher, parameters.param.GetString());
    m_hOrthoviewProcess = StartRecordedProcessIn(launcher, {parameters.param}, home);
    if (m_hOrthoviewProcess == 0) {
        ZeltoTrace(L"[Orthoview] fail to start orthoview \r\n");
        return 0;
    }
    m_strOrthoviewResultFolder = workFolder;
    SetTimer(kTimerOrthoview, std::max(m_nOrthoviewPollMs, 10U));
    return 0;
}

bool CMainFrame::CollectOrthoviewResults(const CString& resultFolder)
{
    namespace plan = main_frame_planning;
    if (resultFolder.IsEmpty())
        return false;
    const CString folder = plan::WithSlash(resultFolder);
    const CString leaf = folder.Left(folder.GetLength() - 1).Mid(folder.Left(folder.GetLength() - 1).ReverseFind(L'/') + 1);
    const CString exportFile = plan::WithSlash(plan::TextInfo(corbant::kSystemInfoTempFolder)) + L"~Orthoview_" + leaf + L".xml";
    IXMLDOMDocumentPtr param = IXMLDOMDocumentPtr::Create();
    CString study, sop;
    const bool loaded = LoadXMLFile(param, folder + L"param.xml");
    if (!loaded || !GetNodeTextByXPath(param, L"//parameters/studyinstuid", study)) {
        ZeltoTrace(L"[Orthoview] StudyInstUID not found \r\n");
        return false;
    }
    ZeltoTrace(L"[Orthoview] StudyInstUID : %s \r\n", study.GetString());
    if (!GetNodeTextByXPath(param, L"//parameters/sopinstuid", sop)) {
        ZeltoTrace(L"[Orthoview] SOPInstUID not found \r\n");
        return false;
    }
    ZeltoTrace(L"[Orthoview] SOPInstUID : %s \r\n", sop.GetString());
    param = IXMLDOMDocumentPtr();
    std::error_code error;
    std::filesystem::remove(plan::PathOf(folder + L"param.xml"), error);
    ZeltoTrace(L"make a orthoview export file \r\n");

    IXMLDOMNodePtr root = CreateXMLDocument(L"ulkviewer_export", TRUE);
    AppendChildElement(root, L"export_type", CString(L"orthoview"), 0);
    IXMLDOMNodePtr files = AppendChildElement(root, L"exportfile", CString(), 0);
    int planCount = 0, otherCount = 0;
    for (LPCWSTR extension : {L".OVD", L".OVAR"})
        for (const CString& path : plan::FilesWithExtension(folder, extension)) {
            AppendChildElement(files, L"filename", path, 0);
            ++planCount;
        }
    for (LPCWSTR extension : {L".OVS", L".OVSR"}) {
        for (const CString& path : plan::FilesWithExtension(folder, extension)) {
            AppendChildElement(files, L"etc_filename", path, 0);
            ++otherCount;
        }
        if (otherCount > 0)
            break;  // ".OVSR" files only stand in when there is no ".OVS" file
    }
    if (planCount <= 0 && otherCount <= 0) {
        ZeltoTrace(L"[Orthoviuew] Orthoview file not found \r\n");
        return false;
    }
    AppendChildElement(files, L"filecount", planCount, 0);
    AppendChildElement(files, L"etc_filecount", otherCount, 0);
    AppendChildElement(files, L"studyinstanceuid", study, 0);
    AppendChildElement(files, L"sopinstanceuid", sop, 0);
    AppendChildElement(files, L"webstoreid", sop, 0);
    if (!SaveOwnerDocument(root, exportFile))
        return false;
    ZeltoTrace(L"[Orthoviuew] Orthoview export file path is %s \r\n", exportFile.GetString());
    plan::SendExportToViewer(exportFile);
    ZeltoTrace(L"[Orthoviuew] Send Export File to Viewer \r\n");
    return true;
}

LRESULT CMainFrame::OnMedisStart(WPARAM wParam, LPARAM lParam)
{
    namespace plan = main_frame_planning;
    const plan::MedisProgram medis = plan::MedisFor(wParam != 0);
    DWORD& process = wParam != 0 ? m_hQMassProcess : m_hQFlowProcess;
    if (process != 0 && IsRecordedProcessRunning(process)) {
        CXMsgBox box(CString(L"The ") + medis.name + L" is running on this machine.\r\n", 2, nullptr);
        box.DoModal();
        return 0;
    }
    process = 0;
    CString script;
    if (!GlobalGetAtomText(static_cast<ATOM>(lParam), script))
        script.Empty();
    GlobalDeleteAtom(static_cast<ATOM>(lParam));
    // The script's download folder is the hand-over's: the next start removes it again.
    CString scriptFolder = script;
    scriptFolder.Replace(L'\\', L'/');
    scriptFolder = scriptFolder.Left(std::max(0, scriptFolder.ReverseFind(L'/')));
    machine_probes::RecordHandOverFolder(machine_probes::HandOverRecordFile(), scriptFolder,
                                         {plan::TextInfo(plan::kQMassDataKey), plan::TextInfo(plan::kQFlowDataKey)});
    const CString folder = plan::TextInfo(medis.folderKey);
    // Without its installation folder the program is not looked for anywhere else.
    const CString program = plan::WithSlash(folder) + medis.program;
    process = folder.IsEmpty() ? 0 : StartRecordedProcess(program, {L"-script", script});
    SetTimer(medis.timer, plan::kMedisPollMs);
    return 0;
}

void CMainFrame::WatchOutsideProgram(UINT timer)
{
    KillTimer(timer);
    if (timer == kTimerOrthoview) {
        if (m_hOrthoviewProcess == 0)
            return;
        if (IsRecordedProcessRunning(m_hOrthoviewProcess)) {
            SetTimer(kTimerOrthoview, std::max(m_nOrthoviewPollMs, 10U));
            return;
        }
        ZeltoTrace(L"[Orthoview] start orthoview result loading.... \r\n");
        CollectOrthoviewResults(m_strOrthoviewResultFolder);
        m_hOrthoviewProcess = 0;
        return;
    }
    const main_frame_planning::MedisProgram medis = main_frame_planning::MedisFor(timer == kTimerQMass);
    DWORD& process = timer == kTimerQMass ? m_hQMassProcess : m_hQFlowProcess;
    if (process == 0)
        return;
    if (IsRecordedProcessRunning(process)) {
        ZeltoTrace(L"[Medis] The %s is still active. \r\n", medis.name);
        SetTimer(timer, main_frame_planning::kMedisPollMs);
        return;
    }
    ZeltoTrace(L"[Medis] The %s is not running. \r\n", medis.name);
    process = 0;
}

LRESULT CMainFrame::OnCardiacImport(WPARAM wParam, LPARAM lParam)
{
    namespace plan = main_frame_planning;
    const int a = static_cast<int>(wParam);
    const int b = static_cast<int>(lParam);
    CString path;
    path.Format(L"%sCardio_Temp/%d%d/ExportCardioData_%d.xml",
                plan::WithSlash(plan::TextInfo(corbant::kSystemInfoTempFolder)).GetString(), a, b, b);
    ZeltoTrace(L"CARDIAC IMPORT file is %s", path.GetString());
    std::error_code error;
    if (std::filesystem::is_regular_file(plan::PathOf(path), error))
        plan::SendExportToViewer(path);
    return 0;
}
