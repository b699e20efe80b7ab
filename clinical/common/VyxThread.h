// A worker thread with a log of its own. The thread is created suspended or running; its body
// runs InitInstance, RunInstance and ExitInstance. Stopping is a request the body reads
// (IsStopRequested) and a bounded wait for it to end: a thread is never killed, and one that
// never ran is released without waiting.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"
#include "common/VyxThreadCallBack.h"

#include "base/Object.h"
#include "base/SyncObject.h"
#include "base/Types.h"

#include <memory>

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004u
#endif

class CSyncEvent;
class CWorkerThread;

class BREVANT_EXPORT VyxThread : public CObject, public VyxLog, public VyxThreadCallBack {
public:
    explicit VyxThread(VyxLog* parent = nullptr, int inheritPrefix = 1, const wchar_t* name = nullptr);
    // Asks a running body to stop and waits for it.
    ~VyxThread() override;
    VyxThread(const VyxThread&) = delete;
    VyxThread& operator=(const VyxThread&) = delete;

    // 1 with the thread made (held back with CREATE_SUSPENDED); 0 when it cannot be made or a
    // thread that has not ended is still held. A thread that has ended is released first.
    int CreateThread(DWORD flags = 0, unsigned stackSize = 0, void* security = nullptr);
    // The previous suspend count (1 or 0); -1 without a thread.
    DWORD ResumeThread(int all = 0);
    // 1 when the thread ended within the timeout (INFINITE waits without limit) or there was
    // none; 0 on time-out. `force` cannot kill a thread here: the stop request stays set.
    int TerminateThread(DWORD timeout, int force);
    // Nonzero while a thread is held that has not ended.
    int IsRunning() const;
    // For the body: nonzero once a stop has been requested.
    int IsStopRequested() const;
    // Waits for the body to end, without asking it to stop; 1 when it ended.
    int WaitForEnd(DWORD timeout);

protected:
    virtual void Delete();
    virtual int InitInstance();
    // The body; its result is the thread's exit code.
    virtual int RunInstance();
    virtual void InstanceSuspended();
    virtual void InstanceResumed();
    virtual int ExitInstance(int initialized, unsigned exitCode);

private:
    DWORD Body();
    void Release();

    std::unique_ptr<CWorkerThread> m_thread;
    std::unique_ptr<CSyncEvent> m_evStop;     // manual reset: the stop request
    std::unique_ptr<CSyncEvent> m_evRunning;  // manual reset: the body has started
    int m_nSuspendCount = 0;
};
