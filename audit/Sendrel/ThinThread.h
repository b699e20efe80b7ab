// A small worker-thread base: Start runs Run on a thread of its own; the running flag is a
// request to the body and its status.
#pragma once

#include "Sendrel/SendrelExport.h"

#include "base/Types.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

constexpr DWORD THIN_THREAD_NO_LIMIT = 0xFFFFFFFFu;

class SENDREL_EXPORT CThinThread {
public:
    CThinThread();
    virtual ~CThinThread();
    CThinThread(const CThinThread&) = delete;
    CThinThread& operator=(const CThinThread&) = delete;

    virtual int Start();
    // Asks the body to end and waits up to `timeoutMs`; 1 when the thread has ended.
    virtual int StopThread(DWORD timeoutMs);
    int IsRunning() const { return m_running; }

protected:
    virtual void Run() = 0;
    // Waits for the thread to end; derived classes call it before their members go.
    void JoinThread();

private:
    struct Worker;
    static void Entry(CThinThread* self, std::shared_ptr<Worker> worker);

    std::atomic<int> m_running{0};
    std::shared_ptr<Worker> m_worker;
};
