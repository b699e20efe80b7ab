#include "viewer/workflow/VProgressThread.h"

#include "viewer/workflow/VProgressJob.h"

#include <chrono>
#include <system_error>

CVProgressThread::CVProgressThread(_PROGRESS_JOB& job) : m_job(job) {}

CVProgressThread::~CVProgressThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CVProgressThread::Start()
{
    try {
        m_thread = std::thread([this] { Body(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CVProgressThread::Body()
{
    std::this_thread::yield();
    const int result = m_job.worker != nullptr ? m_job.worker(m_job.userData, &m_job) : 0;
    m_job.Post(_PROGRESS_JOB::kFinished);
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_result = result;
        m_done = true;
    }
    m_ended.notify_all();
}

bool CVProgressThread::WaitEnd(int milliseconds)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (!m_ended.wait_for(hold, std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0),
                              [this] { return m_done; }))
            return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

bool CVProgressThread::HasEnded() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_done;
}

int CVProgressThread::GetResult() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_result;
}
