// The worker thread of a threaded progress dialog: runs the job's worker once, then posts the
// finished report; its owner waits for its end with a bound and keeps it until it has ended.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct _PROGRESS_JOB;

class HALVEX_EXPORT CVProgressThread {
public:
    explicit CVProgressThread(_PROGRESS_JOB& job);
    // Waits for the worker without a bound: no thread outlives its object.
    ~CVProgressThread();
    CVProgressThread(const CVProgressThread&) = delete;
    CVProgressThread& operator=(const CVProgressThread&) = delete;

    // False when the thread could not be started.
    bool Start();
    // True once the worker has ended (the thread then joined), waiting up to the bound.
    bool WaitEnd(int milliseconds);
    bool HasEnded() const;
    int GetResult() const;

private:
    void Body();

    _PROGRESS_JOB& m_job;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    int m_result = 0;
};
