// Waitable objects in the manner of the Windows kernel objects: manual-reset events and
// owned, re-entrant mutexes, waited for one at a time or several together (any or all).
// One dispatcher lock serialises every state change and wait, so a wait-all takes its
// objects atomically, as the kernel does.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <thread>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

namespace syncobject {
constexpr DWORD kWaitObject0 = 0;
constexpr DWORD kWaitTimeout = 258;
constexpr DWORD kWaitFailed = 0xFFFFFFFFu;
} // namespace syncobject

class PLATFORM_BASE_EXPORT CSyncObject {
public:
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

protected:
    CSyncObject() = default;

private:
    friend class CSyncDispatcher;
    // Both called under the dispatcher lock.
    virtual bool IsSignalledFor(std::thread::id thread) const = 0;
    virtual void Acquire(std::thread::id thread) = 0;
};

// A manual-reset event: stays set until reset; a wait never clears it.
class PLATFORM_BASE_EXPORT CSyncEvent : public CSyncObject {
public:
    explicit CSyncEvent(bool initiallySet = false);
    void Set();
    void Reset();
    bool IsSet() const;
    // kWaitObject0 or kWaitTimeout.
    DWORD Wait(DWORD timeoutMs = INFINITE);

private:
    bool IsSignalledFor(std::thread::id) const override { return m_set; }
    void Acquire(std::thread::id) override {}
    bool m_set;
};

// A mutex owned by the thread that took it, re-entrant for that thread.
class PLATFORM_BASE_EXPORT CSyncMutex : public CSyncObject {
public:
    CSyncMutex() = default;
    // kWaitObject0 or kWaitTimeout.
    DWORD Lock(DWORD timeoutMs = INFINITE);
    // False when the calling thread does not own the mutex.
    bool Unlock();

private:
    bool IsSignalledFor(std::thread::id thread) const override;
    void Acquire(std::thread::id thread) override;
    std::thread::id m_owner;
    int m_count = 0;
};

// Waits until one (waitAll false) or every (true) object is signalled for the calling thread
// and acquires it (them); kWaitObject0 + index of the object for wait-any, kWaitObject0 for
// wait-all, kWaitTimeout, or kWaitFailed for a bad list. Objects earlier in the list win.
PLATFORM_BASE_EXPORT DWORD WaitForSyncObjects(CSyncObject* const* objects, int count, bool waitAll,
                                              DWORD timeoutMs = INFINITE);
