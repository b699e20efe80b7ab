/*
 * Keeps the program object in one global and drives it from start to exit. Its constructor
 * registers it, so it must exist before AfxWinMain, which otherwise returns -1. The command line
 * and instance handle are filled in before InitInstance, which may rely on them.
 */
#include "ui/WinApp.h"

#include "ui/ResourceModule.h"
#include "ui/Wnd.h"
#include "ui/detail/Application.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCWSTR appName) : m_strAppName(appName ? appName : L"")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    DeleteDocTemplates();
    // A program object made later may have replaced this one and stays registered.
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run()
{
    m_exitCode = AfxRunMessageLoop();
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(msg); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    ui::detail::EnsureApplication();
    app->m_hInstance = AfxGetInstanceHandle();
    CString line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += L" ";
        line += CString(argv[i]);
    }
    app->m_lpCmdLine = line;
    app->m_argc = argc;
    app->m_argv = argv;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
