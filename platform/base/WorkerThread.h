// A thread created suspended, as CreateThread with CREATE_SUSPENDED: the routine runs once
// Resume is called; the exit code reads STILL_ACTIVE until the routine has returned.
#pragma once

#include "base/BaseExport.h"
#include "base/SyncObject.h"
#include "base/Types.h"

#include <functional>
#include <memory>

#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259u
#endif

class PLATFORM_BASE_EXPORT CWorkerThread {
public:
    CWorkerThread();
    // Joins a thread that was started; a thread never resumed is released without running.
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // False when the system could not create the thread (nothing is held then).
    bool Create(std::function<DWORD()> routine);
    void Resume();
    bool IsCreated() const;
    // STILL_ACTIVE while created and not yet returned, else the routine's answer.
    DWORD GetExitCode() const;
    // The event set when the routine has returned (for waits over several threads).
    CSyncEvent* GetEndedEvent();
    // Waits for the routine to return and releases the thread.
    void Join();

    // Makes the next `count` creations in this process fail, as a system out of threads would.
    static void FailNextCreations(int count);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
