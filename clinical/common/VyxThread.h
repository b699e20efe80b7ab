// The worker thread base of the clinical classes. A derived class puts its work into
// RunInstance; the thread runs InitInstance, RunInstance and ExitInstance, clears the
// clean-back variable and releases its handle and events itself (Delete) as its last step.
// Stopping is a request (IsTerminate) and a bounded wait: a thread is never killed, so a
// stop that times out leaves the request set and the thread running until its body leaves.
// Suspending takes effect when the body next enters EnterIdle; a thread created suspended is
// held before its body.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"
#include "common/VyxThreadCallBack.h"

#include "base/Object.h"
#include "base/SyncObject.h"  // INFINITE for the waits
#include "base/Types.h"

#include <memory>
#include <mutex>

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004u
#endif

class BREVANT_EXPORT VyxThread : public CObject, public VyxLog, public VyxThreadCallBack {
    DECLARE_DYNCREATE(VyxThread)

public:
    enum : DWORD { EXIT_CODE_DEAD = 0xDEAD };

    explicit VyxThread(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    // Releases the handle and events; the variable at the clean-back address becomes null.
    ~VyxThread() override;
    VyxThread(const VyxThread&) = delete;
    VyxThread& operator=(const VyxThread&) = delete;

    // Throws CInvalidArgException while a thread or its events exist; FALSE when an event or
    // the thread cannot be made (nothing is kept then).
    BOOL CreateThread(DWORD flags = 0, unsigned stackSize = 0, void* security = nullptr);
    // Null for a class record that is not this class or one derived from it.
    static VyxThread* Create(const CRuntimeClass* runtimeClass, VyxLog* parent = nullptr, int inheritPrefix = 1,
                             LPCTSTR prefix = nullptr);
    static VyxThread* CreateEx(const CRuntimeClass* runtimeClass, DWORD flags, unsigned stackSize, void* security,
                               VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);

    // The previous suspend count; 0xFFFFFFFF without a thread.
    DWORD ResumeThread(int all = 0);
    DWORD SuspendThread();
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const;

    // Signals the terminate and idle events and resumes the thread completely.
    void PostTerminate();
    // TRUE when the thread ended within the time-out (or there was none). On time-out FALSE,
    // with the request kept; with the force flag also a warning entry.
    BOOL TerminateThread(DWORD timeout, int force);
    // The same, handling the caller's window messages while it waits.
    BOOL TerminateThreadWithPeekMsg(DWORD timeout, int force);
    BOOL IsTerminate() const;
    BOOL IsRunning() const;
    // Kept for the body: the terminate request.
    int IsStopRequested() const { return IsTerminate(); }
    // Waits for the thread to end, without asking it to; 1 when it ended (or there was none).
    int WaitForEnd(DWORD timeout);
    void SetCleanbackAddress(VyxThread** address);
    DWORD GetThreadId() const { return m_dwThreadId; }
    // The thread handle; null while no thread exists.
    operator HANDLE() const { return GetControl().get(); }

protected:
    // Waits on the idle event up to the time-out (after a suspension has been let go), then
    // resets it.
    void EnterIdle(DWORD timeout);
    void LeaveIdle();

    virtual void Delete();
    virtual BOOL InitInstance();
    // The body; its result is the thread's exit code.
    virtual int RunInstance();
    virtual void InstanceSuspended();
    virtual void InstanceResumed();
    virtual int ExitInstance(BOOL initialized, int exitCode);

private:
    void ClearCleanback();
    struct Control;
    std::shared_ptr<Control> GetControl() const;
    void ThreadProcedure(const std::shared_ptr<Control>& control);
    // The thread's handle after the stop request, or null (and Delete) without a thread.
    std::shared_ptr<Control> BeginStop(int& enabled);
    BOOL FinishStop(BOOL ended, DWORD timeout, int force, int enabled);

    mutable std::mutex m_handleLock;  // the handle and events, released by the worker itself
    std::shared_ptr<Control> m_hThread;
    DWORD m_dwThreadId = 0;
    VyxThread** m_ppCleanback = nullptr;
};
