#include "base/WorkerThread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace workerthread {
std::atomic<int> g_failNext{0};
} // namespace workerthread

struct CWorkerThread::State {
    std::thread thread;
    CSyncEvent started;
    CSyncEvent ended;
    std::atomic<bool> cancelled{false};
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
    bool resumed = false;
};

CWorkerThread::CWorkerThread() = default;

CWorkerThread::~CWorkerThread()
{
    if (!m_state)
        return;
    if (!m_state->resumed) {
        m_state->cancelled = true;
        m_state->started.Set();
    }
    Join();
}

bool CWorkerThread::Create(std::function<DWORD()> routine)
{
    if (m_state)
        return false;
    int pending = workerthread::g_failNext.load();
    while (pending > 0) {
        if (workerthread::g_failNext.compare_exchange_weak(pending, pending - 1))
            return false;
    }
    auto state = std::make_unique<State>();
    State* raw = state.get();
    try {
        raw->thread = std::thread([raw, routine = std::move(routine)]() {
            raw->started.Wait();
            DWORD code = 0;
            if (!raw->cancelled)
                code = routine();
            raw->exitCode = code;
            raw->ended.Set();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

void CWorkerThread::Resume()
{
    if (m_state && !m_state->resumed) {
        m_state->resumed = true;
        m_state->started.Set();
    }
}

bool CWorkerThread::IsCreated() const
{
    return m_state != nullptr;
}

DWORD CWorkerThread::GetExitCode() const
{
    return m_state ? m_state->exitCode.load() : 0;
}

CSyncEvent* CWorkerThread::GetEndedEvent()
{
    return m_state ? &m_state->ended : nullptr;
}

void CWorkerThread::Join()
{
    if (!m_state)
        return;
    // A thread cannot wait for itself; its owner joins it later.
    if (m_state->thread.get_id() == std::this_thread::get_id())
        return;
    if (m_state->thread.joinable())
        m_state->thread.join();
    m_state.reset();
}

void CWorkerThread::FailNextCreations(int count)
{
    workerthread::g_failNext = count;
}
