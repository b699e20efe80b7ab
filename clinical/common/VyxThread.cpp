#include "common/VyxThread.h"

#include "common/VyxGF.h"

#include "base/Exception.h"
#include "base/Sleep.h"
#include "base/SyncObject.h"
#include "base/TickCount.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <system_error>
#include <thread>

IMPLEMENT_DYNCREATE(VyxThread, CObject)

// The thread handle: the suspension gate and the events, shared by the object and its thread
// so that a wait on it stays valid after the thread released the object's hold.
struct VyxThread::Control {
    std::mutex gateLock;
    std::condition_variable gate;
    DWORD suspendCount = 0;
    std::atomic<int> priority{0};
    CSyncEvent terminate{false};
    CSyncEvent idle{false};

    // The end is told under its own lock, so that a thread that has told it touches no shared
    // object afterwards (the program may be closing by then).
    std::mutex endLock;
    std::condition_variable endChanged;
    bool ended = false;

    void SetEnded()
    {
        std::lock_guard<std::mutex> lock(endLock);
        ended = true;
        endChanged.notify_all();
    }
    bool IsEnded()
    {
        std::lock_guard<std::mutex> lock(endLock);
        return ended;
    }
    bool WaitEnded(DWORD timeout)
    {
        std::unique_lock<std::mutex> lock(endLock);
        if (timeout == INFINITE) {
            endChanged.wait(lock, [this] { return ended; });
            return true;
        }
        return endChanged.wait_for(lock, std::chrono::milliseconds(timeout), [this] { return ended; });
    }

    void HoldWhileSuspended()
    {
        std::unique_lock<std::mutex> lock(gateLock);
        gate.wait(lock, [this] { return suspendCount == 0; });
    }
};

namespace vyxthread {
std::atomic<DWORD> g_nextThreadId{1};
} // namespace vyxthread

VyxThread::VyxThread(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxLog(parent, inheritPrefix, prefix) {}

VyxThread::~VyxThread()
{
    std::shared_ptr<Control> control = GetControl();
    if (control && !control->IsEnded()) {
        // Still running (a stop that timed out, or no stop at all): its body uses this object.
        PostTerminate();
        control->WaitEnded(INFINITE);
    }
    {
        std::lock_guard<std::mutex> lock(m_handleLock);
        m_hThread.reset();
    }
    ClearCleanback();
}

std::shared_ptr<VyxThread::Control> VyxThread::GetControl() const
{
    std::lock_guard<std::mutex> lock(m_handleLock);
    return m_hThread;
}

BOOL VyxThread::CreateThread(DWORD flags, unsigned, void*)
{
    if (GetControl())
        throw CInvalidArgException();
    auto control = std::make_shared<Control>();
    control->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    {
        std::lock_guard<std::mutex> lock(m_handleLock);
        m_hThread = control;
        m_dwThreadId = vyxthread::g_nextThreadId++;
    }
    try {
        std::thread([this, control]() { ThreadProcedure(control); }).detach();
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(m_handleLock);
        m_hThread.reset();
        m_dwThreadId = 0;
        return FALSE;
    }
    return TRUE;
}

void VyxThread::ThreadProcedure(const std::shared_ptr<Control>& control)
{
    control->HoldWhileSuspended();
    int exitCode = EXIT_CODE_DEAD;
    if (InitInstance())
        exitCode = ExitInstance(TRUE, RunInstance());
    else
        exitCode = ExitInstance(FALSE, EXIT_CODE_DEAD);
    (void)exitCode;
    ClearCleanback();
    Delete();
    // Nothing of the object is touched after this: its owner may destroy it at once.
    control->SetEnded();
}

VyxThread* VyxThread::Create(const CRuntimeClass* runtimeClass, VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
{
    return CreateEx(runtimeClass, CREATE_SUSPENDED, 0, nullptr, parent, inheritPrefix, prefix);
}

VyxThread* VyxThread::CreateEx(const CRuntimeClass* runtimeClass, DWORD flags, unsigned stackSize, void* security,
                               VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
{
    if (!runtimeClass || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(VyxThread)))
        return nullptr;
    std::unique_ptr<VyxThread> thread(static_cast<VyxThread*>(runtimeClass->CreateObject()));
    if (!thread)
        return nullptr;
    thread->InheritanceLog(parent, inheritPrefix, prefix);
    if (!thread->CreateThread(flags, stackSize, security))
        return nullptr;
    return thread.release();  // the caller owns the running thread
}

DWORD VyxThread::ResumeThread(int all)
{
    std::shared_ptr<Control> control = GetControl();
    if (!control)
        return 0xFFFFFFFFu;
    DWORD previous = 0;
    {
        std::lock_guard<std::mutex> lock(control->gateLock);
        previous = control->suspendCount;
    }
    // Repeated resumes report 1 last; the hook runs before the thread goes on, so that the
    // body sees what it prepared.
    const DWORD reported = all && previous > 1 ? 1 : previous;
    if (reported == 1)
        InstanceResumed();
    {
        std::lock_guard<std::mutex> lock(control->gateLock);
        control->suspendCount = all || previous == 0 ? 0 : previous - 1;
        control->gate.notify_all();
    }
    return reported;
}

DWORD VyxThread::SuspendThread()
{
    std::shared_ptr<Control> control = GetControl();
    if (!control || control->IsEnded())
        return 0xFFFFFFFFu;
    DWORD previous = 0;
    {
        std::lock_guard<std::mutex> lock(control->gateLock);
        previous = control->suspendCount++;
    }
    if (previous == 0)
        InstanceSuspended();
    return previous;
}

BOOL VyxThread::SetThreadPriority(int priority)
{
    std::shared_ptr<Control> control = GetControl();
    if (!control)
        return FALSE;
    // Kept for GetThreadPriority: an unprivileged process cannot raise a thread here.
    control->priority = priority;
    return TRUE;
}

int VyxThread::GetThreadPriority() const
{
    std::shared_ptr<Control> control = GetControl();
    return control ? control->priority.load() : 0x7FFFFFFF;
}

void VyxThread::PostTerminate()
{
    std::shared_ptr<Control> control = GetControl();
    if (!control)
        return;
    control->terminate.Set();
    control->idle.Set();
    ResumeThread(1);
}

BOOL VyxThread::FinishStop(BOOL ended, DWORD timeout, int force, int enabled)
{
    if (!ended && force) {
        // Killing could leave the logger's or the heap's lock held: the thread is left to end.
        CString detail;
        detail.Format(L"not ended after %u ms; left running with the stop request", timeout);
        SetLog(Vyx_LOG_WARNING, Vyx_LOGCAT_VYX, 0, L"The thread did not stop in time", detail, CString(__FILE__),
               L"VyxThread::TerminateThread", __LINE__, 1);
    }
    EnableCallback(enabled);
    return ended;
}

std::shared_ptr<VyxThread::Control> VyxThread::BeginStop(int& enabled)
{
    std::shared_ptr<Control> control = GetControl();
    if (!control) {
        Delete();
        return nullptr;
    }
    // No notification while the thread is being stopped.
    enabled = IsCallbackEnabled();
    EnableCallback(0);
    PostTerminate();
    return control;
}

BOOL VyxThread::TerminateThread(DWORD timeout, int force)
{
    int enabled = 1;
    const std::shared_ptr<Control> control = BeginStop(enabled);
    if (!control)
        return TRUE;
    return FinishStop(control->WaitEnded(timeout), timeout, force, enabled);
}

BOOL VyxThread::TerminateThreadWithPeekMsg(DWORD timeout, int force)
{
    int enabled = 1;
    const std::shared_ptr<Control> control = BeginStop(enabled);
    if (!control)
        return TRUE;
    const DWORD start = GetTickCount();
    MSG message{};
    for (;;) {
        VyxGF::PeekMsg(message);
        if (control->IsEnded())
            return FinishStop(TRUE, timeout, force, enabled);
        if (static_cast<DWORD>(GetTickCount() - start) > timeout)
            return FinishStop(FALSE, timeout, force, enabled);
        Sleep(10);
    }
}

BOOL VyxThread::IsTerminate() const
{
    std::shared_ptr<Control> control = GetControl();
    return !control || control->terminate.IsSet() ? TRUE : FALSE;
}

BOOL VyxThread::IsRunning() const
{
    std::shared_ptr<Control> control = GetControl();
    return control && !control->terminate.IsSet() ? TRUE : FALSE;
}

int VyxThread::WaitForEnd(DWORD timeout)
{
    std::shared_ptr<Control> control = GetControl();
    return !control || control->WaitEnded(timeout) ? 1 : 0;
}

void VyxThread::SetCleanbackAddress(VyxThread** address) { m_ppCleanback = address; }

void VyxThread::ClearCleanback()
{
    // Once only: the caller's pointer may be gone by the time the object is destroyed.
    if (m_ppCleanback) {
        *m_ppCleanback = nullptr;
        m_ppCleanback = nullptr;
    }
}

void VyxThread::EnterIdle(DWORD timeout)
{
    std::shared_ptr<Control> control = GetControl();
    if (!control)
        return;
    control->HoldWhileSuspended();
    control->idle.Wait(timeout);
    control->idle.Reset();
    control->HoldWhileSuspended();
}

void VyxThread::LeaveIdle()
{
    if (std::shared_ptr<Control> control = GetControl())
        control->idle.Set();
}

void VyxThread::Delete()
{
    std::lock_guard<std::mutex> lock(m_handleLock);
    m_hThread.reset();
}

BOOL VyxThread::InitInstance() { return TRUE; }

int VyxThread::RunInstance() { return 0; }

void VyxThread::InstanceSuspended() {}

void VyxThread::InstanceResumed() {}

int VyxThread::ExitInstance(BOOL, int exitCode) { return exitCode; }
