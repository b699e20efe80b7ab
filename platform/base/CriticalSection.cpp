/*
 * Builds a re-entrant lock from a recursive mutex kept in raw storage inside the object, and a
 * scoped holder that releases it on destruction.
 */
#include "base/CriticalSection.h"

#include <mutex>
#include <new>

namespace {

std::recursive_mutex& MutexIn(unsigned char* storage)
{
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

} // namespace

CCriticalSection::CCriticalSection()
{
    static_assert(sizeof(std::recursive_mutex) <= kMutexSize, "the mutex storage is too small");
    static_assert(alignof(std::recursive_mutex) <= kMutexAlign, "the mutex storage is misaligned");
    new (m_mutex) std::recursive_mutex;
}

CCriticalSection::~CCriticalSection()
{
    // The mutex was made by placement new, so its destructor must be called by hand; no thread may
    // still hold it.
    MutexIn(m_mutex).~recursive_mutex();
}

BOOL CCriticalSection::Lock()
{
    MutexIn(m_mutex).lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    MutexIn(m_mutex).unlock();
    return TRUE;
}

BOOL CCriticalSection::TryLock()
{
    return MutexIn(m_mutex).try_lock() ? TRUE : FALSE;
}

CSingleLock::CSingleLock(CCriticalSection* section, BOOL initialLock) : m_section(section)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock()
{
    // A holder takes the section at most once, however often Lock is called, so the single release
    // in Unlock balances it.
    if (!m_locked && m_section)
        m_locked = m_section->Lock();
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    if (m_locked)
        m_section->Unlock();
    m_locked = FALSE;
    return TRUE;
}
