/*
 * Runs handed-over tasks on one long-lived thread. Start, Wait, the destructor and Work all sleep
 * on the same condition variable, and m_busy, guarded by m_lock, says whose turn it is.
 */
#include "viewer/loading/VPauseWork.h"

#include <utility>

CVPauseWork::CVPauseWork() : m_thread([this] { Work(); }) {}

CVPauseWork::~CVPauseWork()
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return !m_busy; });
        m_stopped = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CVPauseWork::Start(std::function<void()> task)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return !m_busy; });
        m_task = std::move(task);
        m_busy = true;
    }
    // Waiting starters share this variable with the worker, so all are woken; a single wake could
    // reach the wrong thread.
    m_changed.notify_all();
}

void CVPauseWork::Wait()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return !m_busy; });
}

void CVPauseWork::Work()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_busy || m_stopped; });
        if (!m_busy)
            return;
        std::function<void()> task = std::move(m_task);
        hold.unlock();
        try {
            task();
        } catch (...) {
            // The starter does the work itself when the task left it undone.
        }
        // Destroys what the task captured before m_busy falls, so no waiter resumes while it is
        // still alive.
        task = nullptr;
        hold.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
