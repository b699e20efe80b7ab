/*
 * Admits readers or one writer by waiting, in a single wait for all, on m_guard together with the
 * objects that show no conflicting holder. m_guard is held just while the count and events change,
 * whereas m_writer stays owned from LockWrite to UnlockWrite.
 */
#include "api/render3d/VRWLock.h"

namespace vrwlock {
DWORD Timeout(unsigned long timeoutMs)
{
    return static_cast<DWORD>(timeoutMs);
}
} // namespace vrwlock

bool CVRWLock::LockRead(unsigned long timeoutMs)
{
    CSyncObject* objects[] = {&m_guard, &m_noWriter};
    if (WaitForSyncObjects(objects, 2, true, vrwlock::Timeout(timeoutMs)) != syncobject::kWaitObject0)
        return false;
    ++m_readers;
    // Holds writers back until the count is 0 again: two readers need two UnlockRead calls before
    // LockWrite can pass.
    m_noReaders.Reset();
    m_guard.Unlock();
    return true;
}

bool CVRWLock::UnlockRead(unsigned long timeoutMs)
{
    if (m_guard.Lock(vrwlock::Timeout(timeoutMs)) != syncobject::kWaitObject0)
        return false;
    if (m_readers > 0 && --m_readers == 0)
        m_noReaders.Set();
    m_guard.Unlock();
    return true;
}

bool CVRWLock::LockWrite(unsigned long timeoutMs)
{
    CSyncObject* objects[] = {&m_guard, &m_noReaders, &m_writer};
    if (WaitForSyncObjects(objects, 3, true, vrwlock::Timeout(timeoutMs)) != syncobject::kWaitObject0)
        return false;
    m_noWriter.Reset();
    m_guard.Unlock();
    return true;
}

bool CVRWLock::UnlockWrite(unsigned long timeoutMs)
{
    if (m_guard.Lock(vrwlock::Timeout(timeoutMs)) != syncobject::kWaitObject0)
        return false;
    if (!m_writer.Unlock()) {  // only the writer's own thread releases it
        m_guard.Unlock();
        return false;
    }
    m_noReaders.Set();
    m_noWriter.Set();
    m_guard.Unlock();
    return true;
}
