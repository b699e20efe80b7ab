// A mutex shared by every process of the user that opens it by the same name (the
// Win32 named mutex). Stands on a lock file in the user's runtime folder, so that a
// process that dies with the lock held frees it.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

class PLATFORM_BASE_EXPORT CNamedMutex {
public:
    // Opens (creating when needed) the mutex of that name; not held initially.
    explicit CNamedMutex(const CString& name);
    ~CNamedMutex();
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    // TRUE once held; FALSE when the time-out (milliseconds, INFINITE waits without
    // limit) passed or the lock file cannot be used. Threads of one process exclude
    // each other as processes do.
    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();

    // The lock file that stands for the name (for diagnostics).
    CString GetLockPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Holds a named mutex for a scope.
class PLATFORM_BASE_EXPORT CNamedMutexLock {
public:
    explicit CNamedMutexLock(CNamedMutex& mutex) : m_mutex(mutex), m_held(mutex.Lock()) {}
    ~CNamedMutexLock()
    {
        if (m_held)
            m_mutex.Unlock();
    }
    CNamedMutexLock(const CNamedMutexLock&) = delete;
    CNamedMutexLock& operator=(const CNamedMutexLock&) = delete;
    bool IsHeld() const { return m_held; }

private:
    CNamedMutex& m_mutex;
    bool m_held;
};
