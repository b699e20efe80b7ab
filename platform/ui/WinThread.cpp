/*
 * Runs a thread object's body on a detached std::thread, with suspension and posted messages built
 * on one mutex and one condition variable in a shared State. CreateThread starts the thread behind
 * a suspend count of 1; ResumeThread brings the count to zero, and only then does the body call
 * InitInstance and Run. Posting, suspending and resuming change State under its lock and notify,
 * and the thread's own waits test the count and queue again.
 */
#include "ui/WinThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

IMPLEMENT_DYNCREATE(CWinThread, CCmdTarget)

namespace winthread {
// Starts at 1, so an m_nThreadID of 0 means that no thread was created.
std::atomic<DWORD> g_nextId{1};
} // namespace winthread

// Shared by the object and its thread, so that a thread let go never touches a deleted object.
struct CWinThread::State {
    std::mutex lock;
    std::condition_variable changed;
    DWORD suspendCount = 0;
    bool cancelled = false;  // the object went before the body started
    std::deque<MSG> queue;
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
};

CWinThread::CWinThread() = default;

CWinThread::~CWinThread()
{
    if (!m_state)
        return;
    // The lock is released before the members are destroyed, so the mutex is still alive when it
    // unlocks.
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->cancelled = true;
    m_state->changed.notify_all();
}

BOOL CWinThread::CreateThread(DWORD flags, UINT, void*)
{
    // m_state is not cleared when the body ends, so an object starts one thread at most.
    if (m_state)
        return FALSE;
    auto state = std::make_shared<State>();
    // Without this hold the body could run, and delete the object, before the members below are
    // set.
    state->suspendCount = 1;  // held until the end of this call at least
    try {
        std::thread([this, state]() {
            {
                std::unique_lock<std::mutex> hold(state->lock);
                state->changed.wait(hold, [&] { return state->cancelled || state->suspendCount == 0; });
                if (state->cancelled)
                    return;
            }
            // Run ends by calling ExitInstance itself, so an override of Run has to do the same.
            const int code = InitInstance() ? Run() : ExitInstance();
            (void)code;
            if (m_bAutoDelete)
                delete this;
        }).detach();
    } catch (const std::system_error&) {
        return FALSE;
    }
    m_state = state;
    // The address of the shared state serves as a non-null mark, not as a system handle.
    m_hThread = state.get();
    m_nThreadID = winthread::g_nextId++;
    if (!(flags & CREATE_SUSPENDED))
        ResumeThread();
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    if (!m_state)
        return 0xFFFFFFFFu;
    std::shared_ptr<State> state = m_state;  // the thread may delete this object once it runs
    std::lock_guard<std::mutex> hold(state->lock);
    const DWORD previous = state->suspendCount;
    if (previous > 0)
        --state->suspendCount;
    state->changed.notify_all();
    return previous;
}

DWORD CWinThread::SuspendThread()
{
    if (!m_state)
        return 0xFFFFFFFFu;
    std::lock_guard<std::mutex> hold(m_state->lock);
    // Suspensions nest: from 0, two calls return 0 and 1, and two resumes are then needed.
    return m_state->suspendCount++;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    if (!m_state)
        return FALSE;
    // Kept for GetThreadPriority: an unprivileged process cannot raise a thread here.
    m_state->priority = priority;
    return TRUE;
}

int CWinThread::GetThreadPriority() const { return m_state ? m_state->priority.load() : THREAD_PRIORITY_ERROR_RETURN; }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_state)
        return FALSE;
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->queue.push_back(MSG{nullptr, message, wParam, lParam, 0, {}});
    m_state->changed.notify_all();
    return TRUE;
}

void CWinThread::WaitWhileSuspended()
{
    if (!m_state)
        return;
    std::unique_lock<std::mutex> hold(m_state->lock);
    m_state->changed.wait(hold, [this] { return m_state->suspendCount == 0; });
}

BOOL CWinThread::PumpMessage()
{
    if (!m_state)
        return FALSE;
    MSG msg{};
    {
        std::unique_lock<std::mutex> hold(m_state->lock);
        m_state->changed.wait(hold, [this] { return m_state->suspendCount == 0 && !m_state->queue.empty(); });
        msg = m_state->queue.front();
        m_state->queue.pop_front();
    }
    // Handled with the lock released, so PreTranslateMessage can post to this same thread without
    // deadlock.
    if (msg.message == WM_QUIT)
        return FALSE;
    PreTranslateMessage(&msg);
    return TRUE;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run()
{
    while (PumpMessage()) {
    }
    return ExitInstance();
}

int CWinThread::ExitInstance() { return 0; }

BOOL CWinThread::PreTranslateMessage(MSG*) { return FALSE; }

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags, void* security)
{
    if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* thread = static_cast<CWinThread*>(threadClass->CreateObject());
    if (!thread)
        return nullptr;
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    // Set before the resume, since a running thread may finish and delete the object.
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}
