// The class library's thread object: created through a class record, held before its body
// when created suspended, with a queue of thread messages. Its body runs InitInstance, then
// Run (a loop over the thread's messages until WM_QUIT) or ExitInstance when the start
// failed; the object deletes itself afterwards unless m_bAutoDelete is cleared. Windows stay
// on the user-interface thread. Nothing is suspended at an arbitrary point: a suspension takes
// effect where the thread calls WaitWhileSuspended (its message pump does).
#pragma once

#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

#include <memory>

class CWnd;

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004u
#endif
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

class PLATFORM_UI_EXPORT CWinThread : public CCmdTarget {
    DECLARE_DYNCREATE(CWinThread)

public:
    CWinThread();
    // A thread still held before its body is let go without running it.
    ~CWinThread() override;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, void* security = nullptr);
    // The previous suspend count; 0xFFFFFFFF without a thread.
    DWORD ResumeThread();
    DWORD SuspendThread();
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const;
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // Sees each thread message; the default handles none.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // From the thread itself: waits while it is suspended.
    void WaitWhileSuspended();
    // From the thread itself: the next message, waiting for one; FALSE for WM_QUIT.
    BOOL PumpMessage();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    CWnd* m_pMainWnd = nullptr;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Creates the object by its class record and starts its thread (held when the flags say
// CREATE_SUSPENDED); null for a record that is no thread class or when the thread fails.
PLATFORM_UI_EXPORT CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL,
                                              UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);
