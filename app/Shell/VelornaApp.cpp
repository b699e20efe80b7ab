/*
 * Takes the program from its command line to a main window with a viewer and a worklist, and takes
 * it down again. InitInstance runs the steps in a fixed order: system information first, then the
 * check for another copy, the DICOM environment, the main frame, the monitors, resources and
 * settings, and last the modules. A step that returns FALSE ends the start-up there, so
 * ExitInstance has to cope with parts that were never made. The steps share the host's global
 * objects, the MERGE_INI environment variable, the progress texts and the lock that marks the
 * running copy.
 */
#include "Shell/VelornaApp.h"
#include "Shell/CommandLine.h"

#include "Ambrel/DcmApp.h"
#include "Marnoc/WLMediumFolder.h"
#include "Marnoc/XSimpleWorklist.h"
#include "Res/XResRegistration.h"
#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/XCaptureManager.h"
#include "Shell/MachineCheck.h"
#include "Shell/MainFrm.h"
#include "Shell/SplashWnd.h"
#include "Shell/XMonitorManager.h"
#include "Shell/XSettingManager.h"
#include "Shell/XSystemInfo.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXLogManager.h"
#include "api/host/IXSettingManager.h"
#include "base/CodePage.h"
#include "base/CurrentDirectory.h"
#include "base/NamedMutex.h"
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "ui/User.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "api/host/IXSystemInfo.h"

#include <chrono>
#include <cstdlib>
#include <unistd.h>

// Each stays 0 until RegisterMessages has run. The system gives the same number for the same text
// in every process, which lets separate copies understand each other.
UINT CVelornaApp::s_msgOpenImage = 0;
UINT CVelornaApp::s_msgOpenPacsWorklist = 0;
UINT CVelornaApp::s_msgReqStudyStatusRefresh = 0;
UINT CVelornaApp::s_msgReqPacsOperation = 0;
UINT CVelornaApp::s_msgShareImageFromPacs = 0;

namespace velorna_app {

constexpr LPCWSTR kProduct = L"Tessarin Pelidor";
constexpr LPCWSTR kAlreadyRunning = L"Tessarin Pelidor is already running on this machine. The Application may "
                                    L"have been minimized. Please check taskbar below.";

// The host hands out untyped pointers, so T must be the type under which the object was stored.
// Where that is an interface, callers cast to the interface first and from there to the class, as
// SystemInfo does; a direct cast to the class could give a wrong address.
template <typename T>
T* Host(UINT id)
{
    return static_cast<T*>(GetHostGlobalObjectFn(id));
}

CXSystemInfo* SystemInfo()
{
    return static_cast<CXSystemInfo*>(Host<IXSystemInfo>(corbant::kGlobalSystemInfo));
}

// The steady clock only runs forward, so a change of the system time cannot distort the durations
// traced in CreateModules.
long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace velorna_app

CVelornaApp::CVelornaApp() : CWinApp(L"Pelidor")
{
    m_makeViewer = [] { return std::unique_ptr<IXCommonModule>(std::make_unique<CXQuenrrAdarov>()); };
    m_makeWorklist = [] { return std::unique_ptr<IXCommonModule>(std::make_unique<CXSimpleWorklist>()); };
}

CVelornaApp::~CVelornaApp() = default;

// Takes effect only before CreateModules runs. An empty factory is allowed and leaves that module
// out.
void CVelornaApp::SetModuleFactories(ModuleFactory viewer, ModuleFactory worklist)
{
    m_makeViewer = std::move(viewer);
    m_makeWorklist = std::move(worklist);
}

void CVelornaApp::FillProgressTexts()
{
    // The order counts: InitInstance picks the texts by index 0 to 8, and CreateModules takes
    // index 9 for the worklist. A text added in the middle would shift all those after it.
    for (LPCWSTR text : {L"Launching...", L"Getting the system Information...", L"Register window message...",
                         L"Checking the system specification...", L"Initializing the DICOM environment...",
                         L"Initializing the capture manager...", L"Initializing the log manager and monitor manager...",
                         L"Initializing resource manager...", L"Initializing viewer...", L"Initializing worklist..."})
        m_arrProgressText.Add(text);
}

void CVelornaApp::RegisterMessages()
{
    s_msgOpenImage = RegisterWindowMessageW(L"OZV_OPEN_IMAGE");
    s_msgOpenPacsWorklist = RegisterWindowMessageW(L"OZV_OPEN_PACS_WORKLIST");
    s_msgReqStudyStatusRefresh = RegisterWindowMessageW(L"OZV_REQ_STUDY_STATUS_REFRESH");
    s_msgReqPacsOperation = RegisterWindowMessageW(L"OZV_REQ_PACS_OPERATION");
    s_msgShareImageFromPacs = RegisterWindowMessageW(L"OZV_SHARE_IMAGE_FROM_PACS");
}

BOOL CVelornaApp::InitInstance()
{
    CSplashWnd& splash = m_wndSplash;
    splash.Create(nullptr);
    // Rich-edit fields come with their dialogs; nothing needs loading for them here.
    FillProgressTexts();
    splash.UpdateProgress(0, m_arrProgressText[0]);
    const CString programFolder = pelidor::ProgramFolder();
    // Done before anything else opens files, so that relative names resolve against the program's
    // folder and not the folder it was started from.
    SetCurrentDirectoryW(programFolder);
    // The arguments joined again with quotes, so that a medium folder with a blank stays one.
    if (m_argv != nullptr)
        m_lpCmdLine = pelidor::JoinArguments(m_argc, m_argv);
    // Initialize reads the command line, so the arguments must be joined before it, and the medium
    // folder can be asked for only after it.
    CXSystemInfo* info = velorna_app::SystemInfo();
    info->Initialize(m_lpCmdLine);
    SetWLMediumFolder(info->GetMediumFolder());
    // What the user saves of hanging protocols lives beside the user's other settings: a disc is read-only.
    SetWLProtocolStoreFolder(pelidor::ConfigFolder() + L"HangingProtocol/");
    splash.UpdateProgress(10, m_arrProgressText[1]);
    RegisterMessages();
    // Checked before the DICOM environment, the main window and the modules are set up, so a
    // second start leaves early. It stays silent when it had a command line to pass on and shows
    // the message only when it had none.
    if (IsAnotherVelornaRunning()) {
        if (!HandOverCommandLine())
            MessageBoxW(nullptr, velorna_app::kAlreadyRunning, m_strAppName, MB_OK);
        return FALSE;
    }
    // Only the running copy listens for what later starts hand over.
    BusStartListening();
    splash.UpdateProgress(20, m_arrProgressText[2]);
    // Must come before InitializeDICOMEnv, which reads the variable back from the environment.
    if (!SetMergeIniVariable())
        return FALSE;
    if (!CheckSystemSpec()) {
        ZeltoTrace(L"EXIT - CheckSystemSpec FAILED");
        return FALSE;
    }
    splash.UpdateProgress(10, m_arrProgressText[3]);
    AddPluginFolderToPath();
    if (!InitializeDICOMEnv())
        return FALSE;
    splash.UpdateProgress(10, m_arrProgressText[4]);
    if (auto* capture = velorna_app::Host<CXCaptureManager>(corbant::kGlobalCaptureManager))
        capture->ResetCaptureSets();

    SetRegistryKey(velorna_app::kProduct);
    auto* frame = new CMainFrame; // frees itself when its window goes (PostNcDestroy)
    m_pMainWnd = frame;
    frame->LoadFrame(128, 0x800A0020u);
    frame->SetWindowText(velorna_app::kProduct);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->UpdateWindow();

    splash.UpdateProgress(10, m_arrProgressText[5]);
    if (auto* log = velorna_app::Host<IXLogManager>(corbant::kGlobalLogManager)) {
        log->Initialize();
        log->WriteLog(0, 2, L"CVelornaApp", L"InitLogManager", L"Velorna started");
    }
    if (!InitMonitorManager())
        return FALSE;
    splash.UpdateProgress(10, m_arrProgressText[6]);
    splash.UpdateProgress(10, m_arrProgressText[7]);
    CXResRegistration resources(&GetHostGlobalObjectFn, programFolder);
    resources.InitResMngr(corbant::kGlobalResMngrOrdinary, L"Relvane.dll", 1.0f);
    resources.InitResMngr(corbant::kGlobalResMngrHigh, L"Relvane3M.dll", 1.2f);
    resources.InitResMngr(corbant::kGlobalResMngrVeryHigh, L"Relvane5M.dll", 1.6f);
    splash.UpdateProgress(10, m_arrProgressText[8]);
    // Loaded before the modules are made; DestroyModule closes the settings again just before the
    // viewer is destroyed.
    if (auto* settings = velorna_app::Host<IXSettingManager>(corbant::kGlobalSettingManager))
        settings->LoadSetting();
    CreateModules();
    splash.CloseSplash();
    return TRUE;
}

// The result is that of InitMonitors, or 0 without a monitor manager, and 0 stops the start-up.
int CVelornaApp::InitMonitorManager()
{
    auto* monitors =
        static_cast<CXMonitorManager*>(velorna_app::Host<IXMonitorManager>(corbant::kGlobalMonitorManager));
    return monitors != nullptr ? monitors->InitMonitors() : 0;
}

int CVelornaApp::ExitInstance()
{
    ZeltoTrace(L"EXIT Viewer");
    // The modules go first, while the monitors, the captures and the DICOM environment they can
    // reach through the host still exist.
    FreeModules();
    if (auto* monitors =
            static_cast<CXMonitorManager*>(velorna_app::Host<IXMonitorManager>(corbant::kGlobalMonitorManager)))
        monitors->DestroyFrames();
    if (auto* captures = velorna_app::Host<CXCaptureManager>(corbant::kGlobalCaptureManager))
        captures->ReleaseAll();
    m_hRunningMutex.reset();
    FinalizeDICOMEnv();
    m_arrProgressText.RemoveAll();
    BusStopListening();
    // A start-up cut short leaves the splash window: it goes while the window system still runs.
    m_wndSplash.CloseSplash();
    return CWinApp::ExitInstance();
}

// Taking the lock is itself the test. The first copy keeps it in the member for as long as it
// runs, and that is what makes later starts fail here; a local object would free it on return.
int CVelornaApp::IsAnotherVelornaRunning()
{
    m_hRunningMutex = std::make_unique<CNamedMutex>(L"Pelidor Running Mutext");
    // A lock file that cannot be used counts as a first copy; a dead holder frees its lock.
    if (m_hRunningMutex->Lock(0))
        return 0;
    m_hRunningMutex.reset();
    return 1;
}

int CVelornaApp::HandOverCommandLine()
{
    ZeltoTrace(L"CmdLine : %s", m_lpCmdLine.GetString());
    if (m_lpCmdLine.IsEmpty())
        return 0;
    // A window message carries only two numbers, so the text travels as a global atom and its
    // number goes in the message, together with this process's id.
    const ATOM atom = GlobalAddAtomW(m_lpCmdLine);
    BusBroadcastRegisteredMessage(L"OZV_OPEN_IMAGE", atom, static_cast<LPARAM>(::getpid()));
    return 1;
}

void CVelornaApp::ReleaseRunningMutex()
{
    m_hRunningMutex.reset();
}

void CVelornaApp::SetMainTitle(const CString& text)
{
    if (m_pMainWnd == nullptr)
        return;
    // With the text "Worklist" the title is "Tessarin Pelidor - Worklist"; an empty text brings
    // back the bare product name.
    CString title = velorna_app::kProduct;
    if (!text.IsEmpty())
        title += L" - " + text;
    m_pMainWnd->SetWindowText(title);
}

// Needs the system information initialised. CheckMachine judges the three values and fills both
// texts: the trace is written either way, the message is shown only on failure.
int CVelornaApp::CheckSystemSpec()
{
    IXSystemInfo* info = velorna_app::SystemInfo();
    int os = 0, mmx = 0, sse = 0;
    info->GetInfo(corbant::kSystemInfoOperatingSystem, &os, nullptr);
    info->GetInfo(corbant::kSystemInfoHasMMX, &mmx, nullptr);
    info->GetInfo(corbant::kSystemInfoHasSSE, &sse, nullptr);
    CString message, trace;
    const int result = pelidor::CheckMachine(os, mmx, sse, message, trace);
    // Passed as an argument and not as the format, so a percent sign in the text is printed as it
    // is.
    ZeltoTrace(L"%s", trace.GetString());
    if (!result)
        MessageBoxW(nullptr, message, m_strAppName, MB_OK);
    return result;
}

int CVelornaApp::AddPluginFolderToPath()
{
    CString plugin;
    velorna_app::SystemInfo()->GetInfo(corbant::kSystemInfoPluginFolder, &plugin, nullptr);
    const std::string folder = base::ToNarrow(std::wstring_view(plugin.GetString(), plugin.GetLength()), CP_UTF8);
    // PATH is replaced only when PathWithPluginFolder gives a new value; otherwise it stays as
    // inherited. The result is 1 either way.
    if (const auto path = pelidor::PathWithPluginFolder(::getenv("PATH"), folder))
        ::setenv("PATH", path->c_str(), 1);
    return 1;
}

int CVelornaApp::SetMergeIniVariable()
{
    // The toolkit's configuration: the user's copy, else the one beside the program. Without
    // either the variable still names the program's, and the toolkit's start reports it.
    CString mergeIni = pelidor::FindReadOnlyFile(L"merge.ini");
    if (mergeIni.IsEmpty())
        mergeIni = pelidor::ProgramFolder() + L"merge.ini";
    const std::string narrow = base::ToNarrow(std::wstring_view(mergeIni.GetString(), mergeIni.GetLength()), CP_UTF8);
    // The last argument overwrites a value inherited from the environment, so the path chosen here
    // is the one that counts.
    return ::setenv("MERGE_INI", narrow.c_str(), 1) == 0 ? 1 : 0;
}

// InitializeDICOMEnv calls this first, so it does not depend on the directory earlier steps left.
// An unknown program folder leaves the directory as it is.
void CVelornaApp::SetWorkingDirectory()
{
    CString folder;
    velorna_app::SystemInfo()->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    if (!folder.IsEmpty())
        SetCurrentDirectoryW(folder);
}

// Goes through three stages: the configuration path from MERGE_INI, the start of the toolkit, and
// the registration of the local title. A failure in the second or third closes the toolkit again
// and tells the user; one in the first returns 0 without a message.
int CVelornaApp::InitializeDICOMEnv()
{
    SetWorkingDirectory();
    auto* dcm = velorna_app::Host<CDcmApp>(corbant::kGlobalDcmApp);
    const char* variable = ::getenv("MERGE_INI");
    const CString mergeIni(variable != nullptr ? base::ToWide(variable, CP_UTF8).c_str() : L"");
    if (dcm == nullptr || CDcmApp::SetMergeINI(mergeIni) != 1)
        return 0;
    if (CDcmApp::DcmInit() != 1) {
        // A site's configuration file that cannot be used is named with its lines and reasons.
        const CString problem = CDcmApp::GetConfigurationProblem();
        CDcmApp::DcmExit();
        CString text = L"DICOM Initialization failed.";
        if (!problem.IsEmpty())
            text += L"\n\n" + problem;
        ZeltoTrace(L"%s", text.GetString());
        MessageBoxW(nullptr, text, m_strAppName, MB_OK | MB_ICONERROR);
        return 0;
    }
    CString title;
    velorna_app::SystemInfo()->GetInfo(corbant::kSystemInfoLocalAETitle, &title, nullptr);
    // Without a title there is nothing to register, and the environment counts as ready.
    if (title.IsEmpty()) {
        ZeltoTrace(L"RETURN - CVelornaApp::InitializeDICOMEnv - No LocalAETitle (But no problem)\n");
        return 1;
    }
    if (dcm->Register(title) == 1)
        return 1;
    // Undone in the same order as in FinalizeDICOMEnv: the application object first, then the
    // toolkit under it.
    dcm->Release();
    CDcmApp::DcmExit();
    MessageBoxW(nullptr, L"DICOM Registration failed.", m_strAppName, MB_OK);
    ZeltoTrace(L"RETURN - CVelornaApp::InitializeDICOMEnv - LocalAETitle setting failed.\n");
    return 0;
}

void CVelornaApp::FinalizeDICOMEnv()
{
    if (auto* dcm = velorna_app::Host<CDcmApp>(corbant::kGlobalDcmApp))
        dcm->Release();
    CDcmApp::DcmExit();
}

// The pointer is borrowed: the application still owns the module, and DestroyModule ends its life.
// It leaves here as an IXCommonModule, so a caller must cast it back to that type first. Before
// CreateModules and after DestroyModule the result is null.
void* CVelornaApp::GetModuleObject(UINT id) const
{
    if (id == corbant::kGlobalViewerModule)
        return m_pViewerModule.get();
    if (id == corbant::kGlobalStudyListModule)
        return m_pWorklistModule.get();
    return nullptr;
}

int CVelornaApp::CreateModules()
{
    long long start = velorna_app::NowMs();
    // The module is stored before Init runs, so GetModuleObject already finds it during Init. The
    // traced time covers making the module as well as its Init.
    m_pViewerModule = m_makeViewer ? m_makeViewer() : nullptr;
    if (m_pViewerModule != nullptr)
        m_pViewerModule->Init(&GetHostGlobalObjectFn);
    ZeltoTrace(L"CXQuenrrAdarov::Init() : %d ms ", static_cast<int>(velorna_app::NowMs() - start));
    // The size is checked because this method is public and can run before FillProgressTexts; the
    // text is then empty.
    m_wndSplash.UpdateProgress(5, m_arrProgressText.GetSize() > 9 ? m_arrProgressText[9] : CString());
    start = velorna_app::NowMs();
    m_pWorklistModule = m_makeWorklist ? m_makeWorklist() : nullptr;
    if (m_pWorklistModule != nullptr)
        m_pWorklistModule->Init(&GetHostGlobalObjectFn);
    ZeltoTrace(L"CXSimpleWorklist::Init() : %d ms ", static_cast<int>(velorna_app::NowMs() - start));
    ZeltoTrace(L"UpdateProgress ----> 100");
    return 1;
}

// Viewer first, then worklist, the order in which they were made. A module that is already gone is
// skipped, so this does nothing after a regular close.
void CVelornaApp::FreeModules()
{
    DestroyModule(corbant::kGlobalViewerModule);
    DestroyModule(corbant::kGlobalStudyListModule);
}

// Calls Destroy before the object is deleted, so the module can shut down while it is still whole.
// An unknown id or a module already freed changes nothing, and the result is still 1.
int CVelornaApp::DestroyModule(UINT id)
{
    if (id == corbant::kGlobalViewerModule && m_pViewerModule != nullptr) {
        if (auto* settings = velorna_app::Host<IXSettingManager>(corbant::kGlobalSettingManager))
            settings->CloseSetting();
        m_pViewerModule->Destroy();
        m_pViewerModule.reset();
    } else if (id == corbant::kGlobalStudyListModule && m_pWorklistModule != nullptr) {
        m_pWorklistModule->Destroy();
        m_pWorklistModule.reset();
    }
    return 1;
}
