// The program object of the class library: start-up, the message loop and the main window.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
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
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Starts the program object: InitInstance, then Run when it succeeds, then ExitInstance.
int AfxWinMain(int argc, char** argv);
