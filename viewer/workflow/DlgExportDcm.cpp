/*
 * Exports the images of one study as DICOM files, runs recon3d.exe over them and starts the 3D
 * viewer on the result, behind a small modal dialog with a progress bar. A worker thread does the
 * long steps in ThreadProc; it queues Update records through Post, and WindowProc has ApplyUpdates
 * carry them out on the window's thread. Status reports arrive as a registered window message, and
 * status 12 sets the success flag that lets the worker go on to the viewer. StopWorker has to end
 * the process and join the thread before the dialog goes away.
 */
#include "viewer/workflow/DlgExportDcm.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/FileCopy.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/Registry.h"
#include "base/StartedProcess.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VExportFileName.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

// Zero until the first dialog is constructed; WindowProc tests for that because 0 is also the
// number of WM_NULL.
UINT CDlgExportDcm::m_nMsg = 0;

namespace dlgexportdcm {

namespace fs = std::filesystem;

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStatusTheme = 912000022;
constexpr UINT kProgressTheme = 908000022;
constexpr UINT kWorkerMessage = WM_APP + 0x1069;
constexpr UINT kExportFolderKey = 10070;
constexpr UINT kOutputFolderKey = 10071;
constexpr UINT kFailedImageText = 1171;
constexpr UINT kNothingExportedText = 1201;
constexpr DWORD kCancelPollMs = 200;
constexpr wchar_t kViewerKey[] = L"SOFTWARE\\Classes\\TROPHY\\3D Visualization Application";

// The process-wide dialog whose worker runs.
std::atomic<CDlgExportDcm*> g_running{nullptr};

// The position is the protocol: status code n shows entry n - 1, so code 1 is the usage line and
// code 13 the last. OnReceiveMsg also acts on 11 and 12 by number, so entries can't be reordered
// or removed.
constexpr const wchar_t* kStatusTexts[] = {
    L"Usage: recon.exe inputPath outputPath",
    L"Incompatible SDK API version",
    L"Failed to load SDK dll",
    L"Video card do not suport Cuda",
    L"TaskQueue Server is down",
    L"TaskQueue Server status unknown",
    L"Failed to create a new task",
    L"TaskQueue server is running",
    L"Task is waiting...",
    L"GetTaskProgress error!",
    L"Task starts working!",
    L"Task ended successfully",
    L"Task Error during reconstruction",
};

CString SystemText(UINT key)
{
    CString text;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(key, &text, nullptr);
    return text;
}

CString WithSlash(const CString& folder)
{
    // An empty folder stays empty. Adding a slash would turn an unset path into the root.
    return folder.IsEmpty() || folder.Right(1) == L"/" || folder.Right(1) == L"\\" ? folder : folder + L"/";
}

fs::path PathOf(const CString& text)
{
    return fs::path(text.str());
}

// The folder as one comparable path: absolute, without "." or ".." and a trailing separator.
fs::path Normal(const CString& folder)
{
    // The work is on the text alone, so links are not resolved: /a/b/../c/ becomes /a/c/ and then
    // loses its last separator. The root keeps its own, and a failed lookup gives an empty path,
    // which IsRefusedFolder turns down.
    std::error_code error;
    fs::path path = fs::absolute(PathOf(folder), error).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// Keeps an unset or wrong setting from having the root emptied: blank text is refused, and so is a
// path that comes down to the root, such as /tmp/.. with nothing after it.
bool IsRefusedFolder(const CString& folder)
{
    CString trimmed = folder;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return true;
    const fs::path path = Normal(trimmed);
    return path.empty() || path == path.root_path();
}

CVProperties* Options()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
}

float MessageSeconds()
{
    float seconds = 0.0F;
    if (CVProperties* options = Options())
        options->GetProperty(CDlgExportDcm::kMessageTimeOption, &seconds, nullptr);
    return seconds;
}

// The instance's file rewritten as the DICOM maker writes it, in place.
bool RewriteDicom(const CString& target)
{
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, target, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr)
        return false;
    CDcmObject* object = parser.GetHeader();
    _USER_SETTING_INFO settings;
    CxDcmMaker maker;
    maker.MakeDcmObject(app, object, &settings, 0);
    object->RenameFile(target);
    return object->WriteFile(*app) == DCM_SUCCESS;
}

CString RegistryText(HKEY key, LPCWSTR name)
{
    wchar_t value[260] = L"";
    // One character is held back because a registry string may be stored without its terminator;
    // the zeroed buffer then supplies it. A value too long for the rest makes the query fail and
    // gives an empty string.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        return CString();
    return CString(value);
}

} // namespace dlgexportdcm

// The comma expression registers the template first, so its id is known by the time the base class
// gets it.
CDlgExportDcm::CDlgExportDcm(const CString& studyUID, CWnd* parent)
    : CXDialog((RegisterTemplate(), static_cast<UINT>(kTemplate)), parent), m_strStudyUID(studyUID)
{
    m_nMsg = ::RegisterWindowMessageW(L"OZV_RECON_MSG");
}

CDlgExportDcm::~CDlgExportDcm()
{
    StopWorker();
}

void CDlgExportDcm::RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"Zodov 3D", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 220, 66, L"Tahoma", 9);
        box.CText(L"", kStatus, 8, 8, 204, 10);
        box.Control(L"", kProgress, L"msctls_progress32", WS_VISIBLE | PBS_SMOOTH, 8, 22, 204, 8);
        box.PushButton(L"Cancel", kButton, 85, 42, 50, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(static_cast<UINT>(kTemplate), box);
        return true;
    }();
    (void)registered;
}

CString CDlgExportDcm::StatusTextOf(WPARAM code)
{
    const size_t count = sizeof dlgexportdcm::kStatusTexts / sizeof dlgexportdcm::kStatusTexts[0];
    return code >= 1 && code <= count ? CString(dlgexportdcm::kStatusTexts[code - 1]) : CString();
}

CString CDlgExportDcm::GetStatusText() const
{
    CString text;
    if (m_hWnd != nullptr)
        GetDlgItemText(kStatus, text);
    return text;
}

void CDlgExportDcm::ApplyThemes()
{
    namespace d = dlgexportdcm;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(d::kDialogTheme));
    m_button.SetTheme(resources->GetTheme(d::kButtonTheme));
    m_status.SetTheme(resources->GetTheme(d::kStatusTheme));
    m_progress.SetTheme(resources->GetTheme(d::kProgressTheme));
    m_progress.FixThickness(TRUE);
}

BOOL CDlgExportDcm::OnInitDialog()
{
    CXDialog::OnInitDialog();
    SetWindowText(L"Zodov 3D");
    m_progress.SubclassDlgItem(kProgress, this);
    m_status.SubclassDlgItem(kStatus, this);
    m_button.SubclassDlgItem(kButton, this);
    ApplyThemes();
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);
    CenterWindow();
    // Cancel stays usable while the worker runs: it ends the reconstruction and the worker.
    m_button.EnableWindow(TRUE);
    // One worker may run per process. A second dialog finds the slot taken, shows "failure" and
    // starts no thread; its button still closes it.
    CDlgExportDcm* expected = nullptr;
    if (!dlgexportdcm::g_running.compare_exchange_strong(expected, this)) {
        SetDlgItemText(kStatus, L"failure");
        return TRUE;
    }
    // Set before the thread starts, or a quick worker's final 0 could be overwritten.
    m_bWorking = 1;
    m_worker = std::thread([this] { ThreadProc(this); });
    return TRUE;
}

// The message carries nothing and is just a wake-up: one ApplyUpdates may take several records,
// and the messages left over then find the list empty.
void CDlgExportDcm::Post(Update update)
{
    {
        const std::lock_guard<std::mutex> guard(m_updateLock);
        m_updates.push_back(std::move(update));
    }
    ::PostMessageW(m_hWnd, dlgexportdcm::kWorkerMessage, 0, 0);
}

void CDlgExportDcm::ApplyUpdates()
{
    // The list is swapped out under the lock and worked off without it, so the worker can go on
    // posting while a message box is open, and a nested ApplyUpdates run by that box's message
    // loop has a list of its own.
    std::vector<Update> updates;
    {
        const std::lock_guard<std::mutex> guard(m_updateLock);
        updates.swap(m_updates);
    }
    for (const Update& update : updates) {
        switch (update.kind) {
        case Update::kText:
            SetDlgItemText(kStatus, update.text);
            break;
        case Update::kRange:
            m_progress.SetRange32(update.first, update.second);
            break;
        case Update::kPosition:
            m_progress.SetPos(update.first);
            m_progress.UpdateWindow();
            break;
        case Update::kEnable:
            m_button.EnableWindow(update.first != 0);
            break;
        case Update::kButtonText:
            m_button.SetWindowText(update.text);
            break;
        case Update::kTimedMessage:
            CXTimeMsg::ShowMessage(update.text, static_cast<UINT>(update.first), CXTimeMsg::TMSG_DEFAULT, nullptr);
            break;
        case Update::kNoImageBox: {
            CXMsgBox box(update.text, 2, nullptr);
            DOMODAL(&box);
            break;
        }
        // The close is posted, not done here, so records after it in this list are still handled.
        case Update::kClose:
            PostMessage(WM_CLOSE, 0, 0);
            break;
        }
    }
}

UINT CDlgExportDcm::ThreadProc(CDlgExportDcm* dialog)
{
    if (dialog->Export() == 1 && !dialog->m_bCancel) {
        // CallRecon's result is not looked at: the flag set by status 12 decides whether the
        // viewer is started.
        dialog->CallRecon();
        if (dialog->m_bSucceeded.load() == 1 && !dialog->m_bCancel && dialog->Call3dViewer() == 0)
            dialog->Post({Update::kText, 0, 0, L"failure"});
    }
    dialog->Post({Update::kEnable, 1, 0, CString()});
    // The flag is read again because Call3dViewer clears it when the program does not start; the
    // dialog then stays open with its text.
    if (dialog->m_bSucceeded.load() == 1) {
        dialog->Post({Update::kButtonText, 0, 0, L"Ok"});
        dialog->Post({Update::kClose, 0, 0, CString()});
    }
    dialog->m_bWorking = 0;
    return 0;
}

// Returns 1 when the loops end without a failure or a cancel. exported runs on across the series
// and numbers the files, so if the first series gave 3 images, the next name ends in _4.
int CDlgExportDcm::ExportSeries(const CString& kind, const CString& folder, int& exported)
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_strStudyUID) : nullptr;
    if (study == nullptr)
        return 0;
    int position = 0;
    for (int s = 0; s < study->GetSeriesCount() && !m_bCancel; ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount() && !m_bCancel; ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr || (instance->GetOldHide() != 0 && CheckPrivilege(kHiddenImagePrivilege) == 0))
                continue;
            ++exported;
            CString name;
            name.Format(L"%s_%d", m_strStudyUID.GetString(), exported);
            if (ProcessConvertImage(kind, folder, name, instance) == 0) {
                const float seconds = dlgexportdcm::MessageSeconds();
                if (seconds != 0.0F)
                    Post({Update::kTimedMessage, static_cast<int>(seconds * 1000.0F), 0,
                          CVViewerMLSupport::GetString(dlgexportdcm::kFailedImageText)});
                return 0;
            }
            Post({Update::kPosition, ++position, 0, CString()});
        }
        if (exported == 0) {
            Post({Update::kNoImageBox, 0, 0, CVViewerMLSupport::GetString(dlgexportdcm::kNothingExportedText)});
            return 0;
        }
    }
    return m_bCancel ? 0 : 1;
}

int CDlgExportDcm::Export()
{
    Post({Update::kText, 0, 0, L"Exporting..."});
    Post({Update::kPosition, 0, 0, CString()});
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_strStudyUID) : nullptr;
    if (study == nullptr)
        return 0;
    const CString kind = study->GetOpenType() == 3 || study->GetOpenType() == 4 ? L"DICOMDIR" : L"SERVER";
    // Checked before the folder is emptied, so a study whose first series has no images leaves the
    // last export in place.
    CVDataSeriesInfo* first = study->GetSeriesCount() > 0 ? study->GetSeriesInfo(0) : nullptr;
    if (first == nullptr || first->GetInstanceCount() == 0 || first->GetInstanceInfo(0) == nullptr)
        return 0;
    const CString folder = dlgexportdcm::WithSlash(dlgexportdcm::SystemText(dlgexportdcm::kExportFolderKey));
    // The reconstruction is given the whole folder, so images left from another study would be
    // mixed in.
    if (DeleteFolderContents(folder) == 0)
        return 0;
    // Hidden images are counted too, though ExportSeries may pass over them: with 10 images of
    // which 2 are skipped, the bar stops at 8.
    int total = 0;
    for (int s = 0; s < study->GetSeriesCount(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(s))
            total += series->GetInstanceCount();
    Post({Update::kRange, 0, total, CString()});
    int exported = 0;
    return ExportSeries(kind, folder, exported);
}

int CDlgExportDcm::ProcessConvertImage(const CString& kind, const CString& folder, const CString& name,
                                       CVDataInstanceInfo* instance)
{
    if (instance == nullptr)
        return 0;
    const CString target = CVExportFileName::FirstFree(folder + name + L".dcm");
    if (target.IsEmpty())
        return 0;
    if (kind == L"DICOMDIR") {
        const CString source = instance->GetFileLocation(instance->GetLocationID());
        if (source.IsEmpty() || ::CopyFileW(source, target, FALSE) == FALSE)
            return 0;
        // A copy takes over the source's attributes, and a read-only file could not be rewritten
        // in place below.
        SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
    } else if (kind == L"SERVER") {
        CVFileDownloader downloader;
        if (downloader.Download(instance->GetXMLFileLocation(), instance->GetXMLLoginInfo(), target, 0, 0, 0) != 1)
            return 0;
    } else {
        return 0;
    }
    return dlgexportdcm::RewriteDicom(target) ? 1 : 0;
}

// Waits in steps of 200 ms so that a cancel is noticed soon. The result tells just whether the run
// was cancelled; the exit code is not used.
bool CDlgExportDcm::WaitForRecon(DWORD processId)
{
    // Published so that StopWorker can end the process from the window's thread, and cleared after
    // the loop because the id then no longer stands for a running reconstruction.
    m_reconProcess = processId;
    DWORD code = 0;
    while (!WaitRecordedProcess(processId, dlgexportdcm::kCancelPollMs, &code)) {
        if (m_bCancel) {
            EndRecordedProcess(processId);
            break;
        }
        if (!IsRecordedProcessRunning(processId))
            break;
    }
    m_reconProcess = 0;
    return !m_bCancel;
}

int CDlgExportDcm::CallRecon()
{
    namespace d = dlgexportdcm;
    const CString exportFolder = d::SystemText(d::kExportFolderKey);
    const CString outputFolder = d::SystemText(d::kOutputFolderKey);
    const CString programFolder = d::WithSlash(d::SystemText(corbant::kSystemInfoProgramFolder));
    // This file is copied into the export folder, which has to happen after Export, because Export
    // empties that folder first.
    const CString taskInfo = programFolder + L"TaskInfo.xml";
    if (programFolder.IsEmpty() || !PathFileExists(taskInfo))
        return 0;
    ::CopyFileW(taskInfo, d::WithSlash(exportFolder) + L"TaskInfo.xml", FALSE);
    const CString program = programFolder + L"recon3d.exe";
    if (!PathFileExists(program))
        return 0;
    Post({Update::kText, 0, 0, L"Call recon process..."});
    Post({Update::kPosition, 0, 0, CString()});
    Post({Update::kRange, 0, 100, CString()});
    // ViewerArguments takes the first entry by name in the output folder, so results of an earlier
    // run must be gone.
    if (DeleteFolderContents(outputFolder) == 0)
        return 0;
    const DWORD process = StartRecordedProcess(program, {exportFolder + L"," + outputFolder});
    if (process == 0) {
        std::printf("CreateProcess failed (%d)\n", errno);
        return 0;
    }
    return WaitForRecon(process) ? 1 : 0;
}

// Picks the viewer's input: 3DSlice1.dcm in the first subfolder by name, else the first file, else
// the folder itself. The sort matters because a directory is listed in no fixed order; with
// subfolders b and a the target ends in a/3DSlice1.dcm. Call3dViewer relies on getting three
// entries.
std::vector<CString> CDlgExportDcm::ViewerArguments(const CString& outputFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> folders, files;
    for (fs::directory_iterator it(dlgexportdcm::PathOf(outputFolder), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_symlink(error))
            continue;
        (it->is_directory(error) ? folders : files).push_back(it->path().filename());
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    const CString folder = dlgexportdcm::WithSlash(outputFolder);
    CString target;
    if (!folders.empty())
        target = folder + CString(folders.front().wstring().c_str()) + L"/3DSlice1.dcm";
    else
        target = folder + (files.empty() ? CString() : CString(files.front().wstring().c_str()));
    return {L"/l", L"EN", target};
}

int CDlgExportDcm::Call3dViewer()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, dlgexportdcm::kViewerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    const CString installDir = dlgexportdcm::RegistryText(key, L"InstallDir");
    const CString target = dlgexportdcm::RegistryText(key, L"Target");
    RegCloseKey(key);
    if (installDir.IsEmpty() || target.IsEmpty())
        return 0;
    const CString program = dlgexportdcm::WithSlash(installDir) + target;
    const std::vector<CString> arguments =
        ViewerArguments(dlgexportdcm::SystemText(dlgexportdcm::kOutputFolderKey));
    ZeltoTraceEx(L"Call 3dviewer - %s %s %s\n", arguments[0].GetString(), arguments[1].GetString(),
                 arguments[2].GetString());
    if (StartRecordedProcess(program, arguments) != 0) {
        ZeltoTraceEx(L"Call3dViewer : success\n");
        m_bSucceeded = 1;
        return 1;
    }
    ZeltoTraceEx(L"Call3dViewer : failure\n");
    m_bSucceeded = 0;
    return 0;
}

int CDlgExportDcm::DeleteFolderContents(const CString& folder)
{
    namespace d = dlgexportdcm;
    namespace fs = std::filesystem;
    if (d::IsRefusedFolder(folder))
        return 0;
    const fs::path path = d::Normal(folder);
    bool allowed = false;
    // Just the two configured folders may be emptied. Both sides are normalised, so /x/out/ and
    // /x/out count as the same.
    for (UINT key : {d::kExportFolderKey, d::kOutputFolderKey}) {
        const CString made = d::SystemText(key);
        if (!d::IsRefusedFolder(made) && d::Normal(made) == path)
            allowed = true;
    }
    std::error_code error;
    // A link in place of the folder is refused, since listing it would empty the folder it leads
    // to.
    if (!allowed || fs::is_symlink(path, error) || !fs::is_directory(path, error))
        return 0;
    // Collected first, because it is unspecified whether a running iterator notices entries that
    // are removed meanwhile.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        // remove_all takes a link itself and never what it points to.
        std::error_code ignored;
        fs::remove_all(entry, ignored);
    }
    return 1;
}

// Handles one status report on the window's thread. Code 11 with value 40 shows its text and sets
// the bar to 40; a code outside 1 to 13 clears the text.
LRESULT CDlgExportDcm::OnReceiveMsg(WPARAM code, LPARAM value)
{
    SetDlgItemText(kStatus, StatusTextOf(code));
    if (code == 11) {
        m_progress.SetPos(static_cast<int>(value));
        m_progress.UpdateWindow();
    } else if (code == 12) {
        m_bSucceeded = 1;
    }
    return 0;
}

// The order matters: the cancel flag first, so the worker leaves its loops, then the process, so
// its wait ends, then the join. Post does not wait for the window, so reporting progress can't
// hang on the thread that is blocked here. A second call, from the destructor after Cancel, finds
// nothing left to do.
void CDlgExportDcm::StopWorker()
{
    m_bCancel = true;
    if (const DWORD process = m_reconProcess.load())
        EndRecordedProcess(process);
    if (m_worker.joinable())
        m_worker.join();
    // The slot is released after the join, so no other dialog can start a worker while this one
    // runs. A dialog that was refused in OnInitDialog does not hold the slot, and the exchange
    // then changes nothing.
    CDlgExportDcm* self = this;
    dlgexportdcm::g_running.compare_exchange_strong(self, nullptr);
}

void CDlgExportDcm::OnBnClickedBtnCancel()
{
    StopWorker();
    // The button also leads here once it reads "Ok", so a finished run closed with it ends with
    // IDCANCEL too.
    EndDialog(IDCANCEL);
}

BOOL CDlgExportDcm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kButton && HIWORD(wParam) == BN_CLICKED) {
        OnBnClickedBtnCancel();
        return TRUE;
    }
    return CXDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgExportDcm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == dlgexportdcm::kWorkerMessage) {
        ApplyUpdates();
        return 0;
    }
    if (m_nMsg != 0 && message == m_nMsg)
        return OnReceiveMsg(wParam, lParam);
    return CXDialog::WindowProc(message, wParam, lParam);
}
