/*
 * Runs a derived class's Run on one std::thread and lets callers ask it to end and wait with a
 * time limit. Start makes a Worker shared by the object and the thread; Entry marks it done under
 * its mutex once Run returns, and StopThread waits for that mark. Stopping is cooperative:
 * StopThread clears m_running, and Run has to check it. JoinThread reclaims a finished thread
 * before Start launches another.
 */
#include "Sendrel/ThinThread.h"

#include <chrono>
#include <thread>

struct CThinThread::Worker {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

CThinThread::CThinThread() = default;

CThinThread::~CThinThread()
{
    if (m_running)
        StopThread(THIN_THREAD_NO_LIMIT);
    JoinThread();
}

void CThinThread::Entry(CThinThread* self, std::shared_ptr<Worker> worker)
{
    self->Run();
    self->m_running = 0;
    std::lock_guard<std::mutex> hold(worker->mutex);
    worker->done = true;
    worker->ended.notify_all();
}

int CThinThread::Start()
{
    if (m_worker && !m_worker->done)
        return 0; // one body at a time
    JoinThread();
    // Set before the thread exists; otherwise a body looping on the flag could read 0 and return
    // at once.
    m_running = 1;
    auto worker = std::make_shared<Worker>();
    try {
        worker->thread = std::thread(Entry, this, worker);
    } catch (const std::system_error&) {
        m_running = 0;
        return 0;
    }
    m_worker = std::move(worker);
    return 1;
}

int CThinThread::StopThread(DWORD timeoutMs)
{
    m_running = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_worker)
        return 1;
    std::unique_lock<std::mutex> hold(m_worker->mutex);
    if (timeoutMs == THIN_THREAD_NO_LIMIT)
        m_worker->ended.wait(hold, [&] { return m_worker->done; });
    else
        m_worker->ended.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return m_worker->done; });
    return m_worker->done ? 1 : 0;
}

void CThinThread::JoinThread()
{
    if (m_worker && m_worker->thread.joinable())
        m_worker->thread.join();
}
