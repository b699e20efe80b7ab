#include "common/VyxThread.h"

#include "base/SyncObject.h"
#include "base/WorkerThread.h"

VyxThread::VyxThread(VyxLog* parent, int inheritPrefix, const wchar_t* name) : VyxLog(parent, inheritPrefix, name) {}

VyxThread::~VyxThread()
{
    // A derived body must already have ended: its overrides are gone by now.
    if (m_thread)
        TerminateThread(INFINITE, 0);
}

void VyxThread::Release()
{
    m_thread.reset();
    m_evStop.reset();
    m_evRunning.reset();
    m_nSuspendCount = 0;
}

int VyxThread::CreateThread(DWORD flags, unsigned, void*)
{
    if (m_thread) {
        if (IsRunning())
            return 0;
        m_thread->Join();
        Release();
    }
    m_evStop = std::make_unique<CSyncEvent>(false);
    m_evRunning = std::make_unique<CSyncEvent>(false);
    m_thread = std::make_unique<CWorkerThread>();
    if (!m_thread->Create([this]() { return Body(); })) {
        Release();
        return 0;
    }
    m_nSuspendCount = 1;
    if (!(flags & CREATE_SUSPENDED))
        ResumeThread(0);
    return 1;
}

DWORD VyxThread::ResumeThread(int)
{
    if (!m_thread)
        return static_cast<DWORD>(-1);
    const DWORD previous = static_cast<DWORD>(m_nSuspendCount);
    if (m_nSuspendCount > 0) {
        m_nSuspendCount = 0;
        InstanceResumed();  // before the body can start, so that it sees what this prepared
        m_thread->Resume();
    }
    return previous;
}

int VyxThread::TerminateThread(DWORD timeout, int force)
{
    if (!m_thread) {
        Delete();
        return 1;
    }
    m_evStop->Set();
    if (m_nSuspendCount > 0) {
        // Never ran: nothing to wait for.
        Release();
        return 1;
    }
    if (m_thread->GetEndedEvent()->Wait(timeout) != syncobject::kWaitObject0) {
        if (force)
            SetLog(Vyx_LOG_WARNING, Vyx_LOGCAT_APP, 0, L"The thread did not stop in time", L"left running",
                   CString(__FILE__), L"VyxThread::TerminateThread", __LINE__, 1);
        return 0;
    }
    m_thread->Join();
    Release();
    return 1;
}

int VyxThread::WaitForEnd(DWORD timeout)
{
    if (!m_thread || m_nSuspendCount > 0)
        return m_thread ? 0 : 1;
    return m_thread->GetEndedEvent()->Wait(timeout) == syncobject::kWaitObject0 ? 1 : 0;
}

int VyxThread::IsRunning() const
{
    if (!m_thread)
        return 0;
    CSyncEvent* ended = m_thread->GetEndedEvent();
    return ended && !ended->IsSet() ? 1 : 0;
}

int VyxThread::IsStopRequested() const { return m_evStop && m_evStop->IsSet() ? 1 : 0; }

DWORD VyxThread::Body()
{
    m_evRunning->Set();
    const int initialized = InitInstance();
    const int code = initialized ? RunInstance() : 0;
    return static_cast<DWORD>(ExitInstance(initialized, static_cast<unsigned>(code)));
}

void VyxThread::Delete() {}

int VyxThread::InitInstance() { return 1; }

int VyxThread::RunInstance() { return 0; }

void VyxThread::InstanceSuspended() {}

void VyxThread::InstanceResumed() {}

int VyxThread::ExitInstance(int, unsigned exitCode) { return static_cast<int>(exitCode); }
