// One task at a time on a thread of its own, run while the thread that starts it sleeps: the
// loader's worker paces its reads with a pause between orders, and what the next order needs
// ready (its frame's pages) or the last one left to tidy (its header) is done in that pause
// instead of on the worker's own time. The starter waits for the task before it goes on, so
// the task sees the study as the worker would.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class HALVEX_EXPORT CVPauseWork {
public:
    CVPauseWork();
    // Waits for the task under way, then ends the thread.
    ~CVPauseWork();
    CVPauseWork(const CVPauseWork&) = delete;
    CVPauseWork& operator=(const CVPauseWork&) = delete;

    // Hands the task to the thread; a task still under way is waited for first. What a task
    // throws is dropped: it only readies what its starter would otherwise do itself.
    void Start(std::function<void()> task);
    // Returns once no task is under way.
    void Wait();

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::function<void()> m_task;
    bool m_busy = false;
    bool m_stopped = false;
    std::thread m_thread;
};
