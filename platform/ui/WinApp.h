// The program object of the class library: start-up, the message loop and the main window.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

class CWnd;

class PLATFORM_UI_EXPORT CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    // Runs the message loop until the program posts its quit message.
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    CString m_lpCmdLine;
    HINSTANCE m_hInstance = nullptr;

protected:
    int m_exitCode = 0;
};

// The one program object; null before it is made.
PLATFORM_UI_EXPORT CWinApp* AfxGetApp();
PLATFORM_UI_EXPORT CWnd* AfxGetMainWnd();
// Starts the program object: InitInstance, then Run when it succeeds, then ExitInstance.
PLATFORM_UI_EXPORT int AfxWinMain(int argc, char** argv);
