#include "Kestrin/JqEcgApp.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/JqEcgView.h"
#include "Kestrin/KestrinResources.h"
#include "Kestrin/MainFrame.h"
#include "Res/UtilResRegistration.h"

#include "Wendril/EXResMngr.h"
#include "base/DebugOutput.h"
#include "base/NamedMutex.h"
#include "base/Process.h"
#include "ui/Atom.h"
#include "ui/CommandLineInfo.h"
#include "ui/DropFiles.h"
#include "ui/FrameworkIds.h"
#include "ui/MessageBus.h"
#include "ui/SingleDocTemplate.h"
#include "ui/User.h"

UINT CJqEcgApp::s_msgEcgRunning = 0;

BEGIN_MESSAGE_MAP(CJqEcgApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNewCommand)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenCommand)
    ON_COMMAND(ID_APP_EXIT, OnAppExitCommand)
END_MESSAGE_MAP()

namespace jqecg_app {

constexpr LPCWSTR kDocStrings = L"Waveform Viewer\n\n\n\n\nZeltoEcg.Document\nZeltoEcg Document";

void Trace(const CString& text) { OutputDebugStringW(text); }

} // namespace jqecg_app

CJqEcgApp::CJqEcgApp() : CWinApp(L"Waveform Viewer") {}

CJqEcgApp::~CJqEcgApp() = default;

CEXResMngr* CJqEcgApp::ResourceManager()
{
    static CEXResMngr manager;
    return &manager;
}

CString CJqEcgApp::RawCommandLine(int argc, char** argv)
{
    CString line;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        const CString arg(argv[i]);
        if (i > 1)
            line += L" ";
        line += arg.Find(L' ') >= 0 && arg.Find(L'"') < 0 ? L"\"" + arg + L"\"" : arg;
    }
    return line;
}

BOOL CJqEcgApp::IsAnotherRunning()
{
    m_hMutex = std::make_unique<CNamedMutex>(L"ZeltoECG Running Mutext");
    if (m_hMutex->Lock(0))
        return FALSE;
    m_hMutex.reset();
    return TRUE;
}

BOOL CJqEcgApp::HandOver() const
{
    CString trace;
    trace.Format(L"STARTING Failed (%d)- ZeltoECG::IsAnotherVelornaRunning\n", 183);
    jqecg_app::Trace(trace);
    trace.Format(L"Send the command for open ECG [%s]\n", m_lpCmdLine.GetString());
    jqecg_app::Trace(trace);
    const ATOM atom = GlobalAddAtomW(m_lpCmdLine);
    BusBroadcastRegisteredMessage(L"OZV_ECG_RUNNING", atom, static_cast<LPARAM>(GetCurrentProcessId()));
    return atom != 0;
}

BOOL CJqEcgApp::RegisterResources()
{
    CUtilResRegistration registration;
    return registration.InitResMngr(ResourceManager(), CUtilResRegistration::ProgramPath(m_strProgramPath)) != 0;
}

BOOL CJqEcgApp::InitInstance()
{
    m_lpCmdLine = RawCommandLine(m_argc, m_argv);
    s_msgEcgRunning = RegisterWindowMessageW(L"OZV_ECG_RUNNING");
    if (IsAnotherRunning()) {
        HandOver();
        return FALSE;
    }
    // Only the running copy listens for what later starts hand over.
    BusStartListening();
    jqecg_app::Trace(L"STARTING ZeltoECG::InitInstance\n");
    EnableControlContainer();
    if (!RegisterResources())
        return FALSE;
    RegisterKestrinResources();
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(kestrin::IDR_MAINFRAME, RUNTIME_CLASS(CJqEcgDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CJqEcgView), jqecg_app::kDocStrings));
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) {
        // A file that opens but is no waveform object: say so and show the empty viewer.
        const auto* doc = GetFirstDocTemplate() != nullptr
                              ? dynamic_cast<const CJqEcgDoc*>(GetFirstDocTemplate()->GetOpenDocument())
                              : nullptr;
        if (info.m_nShellCommand != CCommandLineInfo::FileOpen || doc == nullptr || !doc->WasUnreadable())
            return FALSE;
        MessageBoxW(nullptr, L"The file " + info.m_strFileName + L" is not a readable DICOM waveform object.\n" +
                                 doc->GetLastError(),
                    m_strAppName, MB_OK | MB_ICONEXCLAMATION);
        OnFileNew();
        if (m_pMainWnd == nullptr)
            return FALSE;
    }
    DragAcceptFiles(m_pMainWnd->GetSafeHwnd(), TRUE);
    m_pMainWnd->SetWindowText(L"Waveform Viewer");
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

CDocument* CJqEcgApp::OpenDocumentFile(LPCWSTR path)
{
    m_openedPaths.AddTail(path != nullptr ? path : L"");
    return CWinApp::OpenDocumentFile(path);
}

int CJqEcgApp::ExitInstance()
{
    m_hMutex.reset();
    BusStopListening();
    return CWinApp::ExitInstance();
}
