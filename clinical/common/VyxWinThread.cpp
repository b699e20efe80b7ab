/*
 * Runs a worker that its owner drives from outside and that may vanish as soon as its work
 * returns. Create makes it suspended, Start lets it go, and Run carries out the overridable work
 * and then settles with Stop which of the two leaves first. The events sit in a separately owned
 * block, so Stop can still wait on them once the object is gone. Receiver and clean-back settings
 * are plain members without a lock, so they belong before Start.
 */
#include "common/VyxWinThread.h"

#include "common/VyxWinThreadNotify.h"

#include "base/SyncObject.h"
#include "ui/User.h"

#include <mutex>

IMPLEMENT_DYNCREATE(VyxWinThread, CWinThread)

// The events and the stop hand-shake. The worker and Stop decide under one lock who waits for
// whom, so that the object is never deleted while Stop still uses it.
struct VyxWinThread::Shared {
    CSyncEvent destroyed{false};
    CSyncEvent idle{false};
    CSyncEvent stopAcknowledged{false};
    std::mutex handshake;
    // Set only while workEnded is still false; the worker then waits for stopAcknowledged before
    // it leaves.
    bool stopInProgress = false;
    bool workEnded = false;
};

VyxWinThread::VyxWinThread() : VyxLog(nullptr, 1, nullptr), m_pShared(std::make_shared<Shared>()) {}

VyxWinThread::~VyxWinThread()
{
    // Does nothing if Run has already reported; it serves an object deleted before its thread ran.
    ReportCleanback();
    m_pShared->idle.Set();
    m_pShared->stopAcknowledged.Set();
    // Comes last, since it lets a waiting Stop return TRUE, and by then the clean-back has been
    // served.
    m_pShared->destroyed.Set();
}

void VyxWinThread::ReportCleanback()
{
    if (m_pfnCleanback) {
        // Cleared before the call, so the second pass from the destructor cannot report twice.
        const VyxWINTHREAD_CLEANBACK function = m_pfnCleanback;
        m_pfnCleanback = nullptr;
        function(this, EXIT_CODE_DEAD, m_dwCleanbackUser);
    }
    if (m_ppCleanback) {
        *m_ppCleanback = nullptr;
        m_ppCleanback = nullptr;
    }
}

VyxWinThread* VyxWinThread::Create(const CRuntimeClass* threadClass, VyxLog* parent, LPCTSTR prefix)
{
    // The cast below is valid only for a class derived from this one.
    if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(VyxWinThread)))
        return nullptr;
    // Held suspended so that the log, the receiver and the clean-back can be set before any work
    // runs.
    auto* thread = static_cast<VyxWinThread*>(
        AfxBeginThread(threadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
    if (thread)
        thread->InheritanceLog(parent, 1, prefix);
    return thread;
}

BOOL VyxWinThread::Start()
{
    // A refusal leaves the status at not started, so Start may be tried again, or Stop deletes the
    // object directly.
    if (!OnVyxWinThread_PrepareStart())
        return FALSE;
    // Set before the thread runs: once it runs it may end and delete this object.
    m_nStatus = VyxTHREAD_STATUS_RUNNING;
    m_bRunning = 1;
    ResumeThread();
    return TRUE;
}

void VyxWinThread::Pause()
{
    m_nStatus = VyxTHREAD_STATUS_PAUSED;
    SuspendThread();
    OnVyxWinThread_Paused();
}

void VyxWinThread::Resume()
{
    m_nStatus = VyxTHREAD_STATUS_RUNNING;
    ResumeThread();
    OnVyxWinThread_Resumed();
}

// Call it from another thread: the worker cannot reach its own destruction while it waits here.
BOOL VyxWinThread::Stop(DWORD timeout)
{
    // This copy keeps the events alive after the object has been deleted.
    const std::shared_ptr<Shared> shared = m_pShared;
    EnableNotify(FALSE);
    // A paused worker could not run down, so it is resumed first.
    if (GetStatus() == VyxTHREAD_STATUS_PAUSED)
        Resume();
    if (GetStatus() == VyxTHREAD_STATUS_NOTSTARTED) {
        // The work never started: the object goes at once (its held thread is let go).
        OnVyxWinThread_PrepareStop();
        m_bRunning = 0;
        LeaveIdle();
        delete this;
        return TRUE;
    }
    bool workerWaits = false;
    {
        std::lock_guard<std::mutex> hold(shared->handshake);
        // If the work has already ended, the object may go at any moment, so only the local copy
        // is used from here on.
        if (!shared->workEnded) {
            shared->stopInProgress = true;
            workerWaits = true;
        }
    }
    if (workerWaits) {
        // The worker waits for the acknowledgement before it goes: this object is still ours.
        OnVyxWinThread_PrepareStop();
        // Must precede LeaveIdle, or the woken worker could still find itself running and go idle
        // again.
        m_bRunning = 0;
        LeaveIdle();
        // Lets the worker go, so no member may be touched after this line.
        shared->stopAcknowledged.Set();
    }
    return shared->destroyed.Wait(timeout) == syncobject::kWaitObject0;
}

int VyxWinThread::Run()
{
    const std::shared_ptr<Shared> shared = m_pShared;
    if (!shared)
        return static_cast<int>(0xFFFFFFFFu);
    const int code = OnVyxWinThread_Run();
    m_bRunning = 0;
    bool stopping = false;
    {
        std::lock_guard<std::mutex> hold(shared->handshake);
        // Setting one flag and reading the other under the same lock means that either Stop sees
        // the work ended or the worker sees the stop.
        shared->workEnded = true;
        stopping = shared->stopInProgress;
    }
    if (stopping && shared->stopAcknowledged.Wait(STOP_HANDSHAKE_MS) != syncobject::kWaitObject0) {
        // Going now would delete the object under a Stop still at work on it.
        SetLog(Vyx_LOG_WARNING, Vyx_LOGCAT_VYX, 0, L"The stop was not acknowledged in time", L"waiting on",
               CString(__FILE__), L"VyxWinThread::Run", __LINE__, 1);
        shared->stopAcknowledged.Wait(INFINITE);
    }
    // Reports on the worker's own thread while the object still exists.
    ReportCleanback();
    return code;
}

BOOL VyxWinThread::InitInstance() { return TRUE; }

void VyxWinThread::UseNotifyMessage(HWND window, UINT message, DWORD_PTR user)
{
    // Cleared first, so a null or vanished window, or a message below WM_USER, leaves no receiver
    // at all.
    m_pfnNotify = nullptr;
    m_hNotifyWnd = nullptr;
    m_nNotifyMsg = 0;
    m_dwNotifyUser = 0;
    if (window && IsWindow(window) && message >= WM_USER) {
        m_hNotifyWnd = window;
        m_nNotifyMsg = message;
        m_dwNotifyUser = user;
    }
}

void VyxWinThread::UseNotifyFunction(VyxWINTHREAD_NOTIFY function, DWORD_PTR user)
{
    m_pfnNotify = function;
    m_dwNotifyUser = user;
    m_hNotifyWnd = nullptr;
    m_nNotifyMsg = 0;
}

// The pointer must stay valid until the thread has ended, because null is written through it then.
void VyxWinThread::UseCleanbackAddress(VyxWinThread** address)
{
    m_ppCleanback = address;
    m_pfnCleanback = nullptr;
    m_dwCleanbackUser = 0;
}

void VyxWinThread::UseCleanbackFunction(VyxWINTHREAD_CLEANBACK function, DWORD_PTR user)
{
    m_pfnCleanback = function;
    m_dwCleanbackUser = user;
    m_ppCleanback = nullptr;
}

// The hook decides first, then a function takes precedence over a window; without either, the
// hook's result is the answer.
LONG VyxWinThread::SendThreadNotify(VyxWinThreadNotify* record)
{
    if (!m_bNotifyEnabled)
        return 0;
    LONG result = 0;
    if (!OnVyxWinThread_SendThreadNotify(record, result))
        return result;
    if (m_pfnNotify)
        return m_pfnNotify(record, m_dwNotifyUser);
    // The window is checked again because it may have been destroyed since it was set.
    // SendMessageW returns only after the handler has, so a record on the caller's stack stays
    // valid meanwhile.
    if (m_hNotifyWnd && IsWindow(m_hNotifyWnd))
        return static_cast<LONG>(SendMessageW(m_hNotifyWnd, m_nNotifyMsg, reinterpret_cast<WPARAM>(record),
                                              static_cast<LPARAM>(m_dwNotifyUser)));
    return result;
}

LONG VyxWinThread::SendThreadNotify(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2,
                                    LPCTSTR text1, LPCTSTR text2)
{
    if (!m_bNotifyEnabled)
        return 0;
    VyxWinThreadNotify record;
    record.GenerateAll(code, long1, long2, pointer1, pointer2, text1, text2);
    return SendThreadNotify(&record);
}

// TRUE means the step lock is held and LeaveCriticalsection must follow; on FALSE it has already
// been released.
BOOL VyxWinThread::EnterCriticalsection()
{
    WaitWhileSuspended();
    ++m_nHold;
    m_csStep.Lock();
    if (m_bRunning)
        return TRUE;
    --m_nHold;
    m_csStep.Unlock();
    return FALSE;
}

void VyxWinThread::LeaveCriticalsection()
{
    if (m_nHold <= 0)
        return;
    --m_nHold;
    m_csStep.Unlock();
}

// A LeaveIdle that came before the wait ends it at once; the reset then closes the event for the
// next round.
void VyxWinThread::EnterIdle(DWORD timeout)
{
    WaitWhileSuspended();
    m_pShared->idle.Wait(timeout);
    m_pShared->idle.Reset();
    WaitWhileSuspended();
}

void VyxWinThread::LeaveIdle() { m_pShared->idle.Set(); }

int VyxWinThread::OnVyxWinThread_Run() { return static_cast<int>(EXIT_CODE_DEAD); }

BOOL VyxWinThread::OnVyxWinThread_PrepareStart() { return TRUE; }

void VyxWinThread::OnVyxWinThread_PrepareStop() {}

void VyxWinThread::OnVyxWinThread_Paused() {}

void VyxWinThread::OnVyxWinThread_Resumed() {}

BOOL VyxWinThread::OnVyxWinThread_SendThreadNotify(VyxWinThreadNotify*, LONG& result)
{
    result = 0;
    return TRUE;
}
