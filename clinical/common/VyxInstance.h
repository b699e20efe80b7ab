// Running instances of the clinical programs: a named lock says whether one runs, a window
// property marks its main window so that a second start finds it (in this or another program
// of the same user), and programs are started from argument vectors and awaited while the
// caller's windows stay responsive.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "ui/WinDef.h"

// A window found by its property: the program that shows it, and the window itself when that
// program is this one.
struct VyxInstanceWindow {
    DWORD dwProcessId = 0;
    HWND hWnd = nullptr;
    explicit operator bool() const { return dwProcessId != 0; }
};

class BREVANT_EXPORT VyxInstance {
public:
    virtual ~VyxInstance();

    static int IsInstanceExist(LPCTSTR name);
    // 1 and the lock held for the rest of the process; 0 when another instance holds it.
    static int LockInstance(LPCTSTR name, HWND window);
    static int RegWindow(HWND window, LPCTSTR name);
    static void UnregWindow(HWND window, LPCTSTR name);
    static VyxInstanceWindow FindRegWindow(LPCTSTR name);
    static VyxInstanceWindow GetInstanceWindow(LPCTSTR name) { return FindRegWindow(name); }

    // The parameters are split into arguments as a command line is; no shell ever sees them.
    static int RunInstance(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder);
    static int RunInstanceEx(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder, DWORD wait);
    static int RunInstanceEx2(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder, int show, DWORD wait);
    static int RunBatchProcess(LPCTSTR program, LPCTSTR parameters, DWORD wait, int show);
    // Runs as the calling user: no rights are taken beyond the caller's own.
    static int RunInteractiveProcess(LPCTSTR program, LPCTSTR parameters, DWORD wait, int show);
    // Ends the instance of that name when it is a process of this user that holds the
    // instance's lock; 1 also when none runs. The exit code cannot be imposed on another
    // process here: it ends by the termination signal.
    static int TerminateProcess(LPCTSTR name, DWORD exitCode, DWORD wait);

protected:
    static DWORD StartProgram(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder);
    static int WaitProcess(DWORD processId, DWORD wait);
};
