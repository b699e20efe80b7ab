#include "viewer/loading/VLoadingLock.h"

#include <atomic>
#include <mutex>
#include <thread>

struct CVLoadingLock::State {
    std::recursive_mutex mutex;
    // Written only by the thread that owns the mutex; read by others to see it is not theirs.
    std::atomic<std::thread::id> holder{};
    int holds = 0;
};

CVLoadingLock::CVLoadingLock() : m_state(std::make_unique<State>()) {}

CVLoadingLock::~CVLoadingLock()
{
    // A hold left at destruction belongs to this thread or to nobody still running.
    while (m_state->holds > 0 && m_state->holder.load() == std::this_thread::get_id())
        Release();
}

void CVLoadingLock::Hold()
{
    m_state->mutex.lock();
    m_state->holder = std::this_thread::get_id();
    ++m_state->holds;
}

bool CVLoadingLock::Release()
{
    if (m_state->holder.load() != std::this_thread::get_id() || m_state->holds == 0)
        return false;
    if (--m_state->holds == 0)
        m_state->holder = std::thread::id();
    m_state->mutex.unlock();
    return true;
}

int CVLoadingLock::HoldsOfThisThread() const
{
    return m_state->holder.load() == std::this_thread::get_id() ? m_state->holds : 0;
}

void CVLoadingLock::Lock()
{
    m_state->mutex.lock();
}

void CVLoadingLock::Unlock()
{
    m_state->mutex.unlock();
}
