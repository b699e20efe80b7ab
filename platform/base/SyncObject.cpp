/*
 * Lets threads wait for events and mutexes through one shared lock and one condition variable.
 * CSyncEvent::Wait and CSyncMutex::Lock are one-object calls of WaitForSyncObjects, which tries
 * TryAcquire, sleeps until some state changes, and tries again. Set and Unlock notify while
 * holding the lock; Reset does not, since clearing an event cannot complete a wait.
 */
#include "base/SyncObject.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// As the friend of CSyncObject, it forwards to the private virtual methods, which the free
// functions here could not call themselves.
class CSyncDispatcher {
public:
    static CSyncDispatcher& Instance()
    {
        static CSyncDispatcher dispatcher;
        return dispatcher;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;

    static bool Signalled(const CSyncObject* object, std::thread::id thread)
    {
        return object->IsSignalledFor(thread);
    }
    static void Take(CSyncObject* object, std::thread::id thread) { object->Acquire(thread); }
};

namespace syncobject_impl {

// Called under the dispatcher lock; kWaitTimeout when the wait is not yet satisfied.
DWORD TryAcquire(CSyncObject* const* objects, int count, bool waitAll, std::thread::id self)
{
    if (waitAll) {
        // Nothing is taken until every object has passed the test. If the first mutex is free and
        // the second is held elsewhere, the first keeps its count and stays available to others.
        for (int i = 0; i < count; ++i)
            if (!CSyncDispatcher::Signalled(objects[i], self))
                return syncobject::kWaitTimeout;
        for (int i = 0; i < count; ++i)
            CSyncDispatcher::Take(objects[i], self);
        return syncobject::kWaitObject0;
    }
    // With object 0 unsignalled and objects 1 and 2 signalled, this takes object 1, returns
    // kWaitObject0 + 1 and leaves object 2 untouched.
    for (int i = 0; i < count; ++i) {
        if (CSyncDispatcher::Signalled(objects[i], self)) {
            CSyncDispatcher::Take(objects[i], self);
            return syncobject::kWaitObject0 + static_cast<DWORD>(i);
        }
    }
    return syncobject::kWaitTimeout;
}

} // namespace syncobject_impl

DWORD WaitForSyncObjects(CSyncObject* const* objects, int count, bool waitAll, DWORD timeoutMs)
{
    if (objects == nullptr || count < 1)
        return syncobject::kWaitFailed;
    for (int i = 0; i < count; ++i)
        if (objects[i] == nullptr)
            return syncobject::kWaitFailed;
    auto& dispatcher = CSyncDispatcher::Instance();
    const auto self = std::this_thread::get_id();
    // Fixed once before the loop, so being woken for other objects does not lengthen the wait. An
    // INFINITE wait does not use it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(dispatcher.m_lock);
    for (;;) {
        const DWORD result = syncobject_impl::TryAcquire(objects, count, waitAll, self);
        if (result != syncobject::kWaitTimeout)
            return result;
        // After a timeout the objects are tried once more, because a state may have changed before
        // this thread got the lock back. A timeout of 0 therefore polls without a real sleep.
        if (timeoutMs == INFINITE)
            dispatcher.m_changed.wait(lock);
        else if (dispatcher.m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return syncobject_impl::TryAcquire(objects, count, waitAll, self);
    }
}

CSyncEvent::CSyncEvent(bool initiallySet) : m_set(initiallySet) {}

void CSyncEvent::Set()
{
    auto& dispatcher = CSyncDispatcher::Instance();
    // Told under the lock: a waiter returns only once this thread is done with the dispatcher,
    // even when setting the event is the last thing the thread does.
    std::lock_guard<std::mutex> lock(dispatcher.m_lock);
    m_set = true;
    // Threads waiting for different objects share this condition, so waking just one could pick a
    // thread that still cannot proceed.
    dispatcher.m_changed.notify_all();
}

void CSyncEvent::Reset()
{
    std::lock_guard<std::mutex> lock(CSyncDispatcher::Instance().m_lock);
    m_set = false;
}

bool CSyncEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(CSyncDispatcher::Instance().m_lock);
    return m_set;
}

DWORD CSyncEvent::Wait(DWORD timeoutMs)
{
    CSyncObject* self = this;
    return WaitForSyncObjects(&self, 1, false, timeoutMs);
}

DWORD CSyncMutex::Lock(DWORD timeoutMs)
{
    CSyncObject* self = this;
    return WaitForSyncObjects(&self, 1, false, timeoutMs);
}

bool CSyncMutex::Unlock()
{
    auto& dispatcher = CSyncDispatcher::Instance();
    std::lock_guard<std::mutex> lock(dispatcher.m_lock);
    if (m_count == 0 || m_owner != std::this_thread::get_id())
        return false;
    // Ownership ends with the last matching call: after three Locks, two Unlocks leave the count
    // at 1 and the owner in place.
    if (--m_count == 0)
        m_owner = std::thread::id();
    dispatcher.m_changed.notify_all();
    return true;
}

bool CSyncMutex::IsSignalledFor(std::thread::id thread) const
{
    // The owner passes even while the count is above zero, which is what makes Lock re-entrant;
    // Acquire then raises the count.
    return m_count == 0 || m_owner == thread;
}

void CSyncMutex::Acquire(std::thread::id thread)
{
    m_owner = thread;
    ++m_count;
}
