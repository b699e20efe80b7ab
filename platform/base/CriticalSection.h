// Critical sections: re-entrant locks for the owning thread, as the Windows ones are.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstddef>

class PLATFORM_BASE_EXPORT CCriticalSection {
public:
    CCriticalSection();
    virtual ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock();
    BOOL Lock(DWORD timeout) { (void)timeout; return Lock(); }
    BOOL Unlock();
    // Takes the lock only when it is free at once (or already the caller's).
    BOOL TryLock();

private:
    // The mutex lives in the object (no block of its own): sized for the platform's
    // recursive mutex, checked where it is made.
    static constexpr std::size_t kMutexSize = 40;
    static constexpr std::size_t kMutexAlign = 8;
    alignas(kMutexAlign) unsigned char m_mutex[kMutexSize];
};

// Holds a critical section for its own life (or between Lock and Unlock).
class PLATFORM_BASE_EXPORT CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* section, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock();
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CCriticalSection* m_section;
    BOOL m_locked = FALSE;
};
