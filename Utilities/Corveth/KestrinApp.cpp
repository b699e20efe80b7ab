/*
 * Starts the viewer and connects the command line, the record list and the main window.
 * InitInstance registers the resources, creates the record list, loads the file-info document if
 * one was asked for, and only then lets the framework create the frame and view. The view reads
 * the mode and the resource managers while it is being created, so both must be set by then.
 * Loading the records into the screen is left to a message posted at the end.
 */
#include "Corveth/KestrinApp.h"

#include "Corveth/AboutDlg.h"
#include "Corveth/CorvethIds.h"
#include "Corveth/CorvethResources.h"
#include "Corveth/KestrinDoc.h"
#include "Corveth/KestrinView.h"
#include "Corveth/MainFrame.h"
#include "Res/UtilResRegistration.h"

#include "Wendril/EXResMngr.h"
#include "base/FileStatus.h"
#include "ui/CommandLineInfo.h"
#include "ui/FrameworkIds.h"
#include "ui/SingleDocTemplate.h"
#include "ui/User.h"

BEGIN_MESSAGE_MAP(CKestrinApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNewCommand)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenCommand)
END_MESSAGE_MAP()

namespace kestrin_app {

constexpr LPCWSTR kDocStrings = L"Kestrin\n\nKestrin\n\n\nKestrin.Document\nKestrin.Document";
constexpr LPCWSTR kTitle = L"Tessarin EKG Viewer";
constexpr LPCWSTR kRegistryKey = L"로컬 응용 프로그램 마법사에서 생성된 응용 프로그램";

} // namespace kestrin_app

CKestrinApp::CKestrinApp() : CWinApp(L"Kestrin") {}

CKestrinApp::~CKestrinApp()
{
    if (m_pRecordList)
        FreeRecordList(*m_pRecordList);
}

CKestrinApp* GetKestrinApp()
{
    return dynamic_cast<CKestrinApp*>(AfxGetApp());
}

// The managers are function statics: created on the first call, shared by the whole program and
// alive until it exits. Callers must not delete them.
CEXResMngr* CKestrinApp::ResourceManager(int which)
{
    static CEXResMngr first, second;
    return which == 1 ? &first : which == 2 ? &second : nullptr;
}

void CKestrinApp::InitResMngr()
{
    const CString program = CUtilResRegistration::ProgramPath(m_strProgramPath);
    CUtilResRegistration registration(CUtilResRegistration::Selection::Corveth);
    registration.InitResMngr(ResourceManager(1), ResourceManager(2), program);
    RegisterCorvethResources(program);
}

// The argument after "-f" is consumed as its path even if it looks like a switch, so "-f -f"
// yields the path "-f". A "-f" at the very end is ignored.
CString CKestrinApp::FileInfoPath(int argc, char** argv)
{
    // The arguments as the program got them: a path holding a blank stays one argument.
    CString path;
    for (int i = 1; i < argc && argv != nullptr; ++i)
        if (CString(argv[i]) == L"-f" && i + 1 < argc)
            path = CString(argv[++i]);
    return path;
}

// Gives 0 without touching the list when no path was named.
int CKestrinApp::LoadFileInfoFromCommandLine()
{
    const CString path = FileInfoPath(m_argc, m_argv);
    return m_pRecordList && !path.IsEmpty() ? LoadFileInfo(*m_pRecordList, path) : 0;
}

BOOL CKestrinApp::InitInstance()
{
    EnableControlContainer();
    InitResMngr();
    SetRegistryKey(kestrin_app::kRegistryKey);
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(corveth::IDR_MAINFRAME, RUNTIME_CLASS(CKestrinDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKestrinView),
                                          kestrin_app::kDocStrings));
    CCommandLineInfo info;
    ParseCommandLine(info);
    m_pRecordList = InitRecordList();
    if (!m_pRecordList)
        return FALSE;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        // Set before the load and before the window exists: the view's OnCreate reads it to decide
        // whether to create the menu band.
        m_bFileInfo = 1;
        if (!LoadFileInfoFromCommandLine()) {
            // The box's own text, then which file and why, under the program's own title.
            const CString path = FileInfoPath(m_argc, m_argv);
            CString text = CString(L"Tessarin EKG Viewer Open Failed. ") + L"Not found FileInfo\n\n";
            if (path.IsEmpty())
                text += L"No file-info document follows \"-f\" on the command line.";
            else if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
                text += path + L"\nThe file does not exist.";
            else
                text += path + L"\nThe file is no file-info document: it does not read as XML, or lists no records.";
            MessageBoxW(nullptr, text, L"Corveth", MB_OK);
            return FALSE;
        }
    }
    // The framework would otherwise try to open the named file as a document. FileNew makes it
    // create an empty document with its frame and view in both modes.
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(info) || m_pMainWnd == nullptr)
        return FALSE;
    m_pMainWnd->SetWindowText(kestrin_app::kTitle);
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    if (m_bFileInfo)
        PostToActiveView(corveth::WM_ECG_LOAD_LIST, 0);
    return TRUE;
}

int CKestrinApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}

void CKestrinApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

// Posting returns at once, and the view handles the message when the message loop reaches it. A
// view whose window does not exist yet counts as no view.
BOOL PostToActiveView(UINT message, LPARAM lParam)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (view == nullptr || view->GetSafeHwnd() == nullptr)
        return FALSE;
    return view->PostMessage(message, 0, lParam);
}
