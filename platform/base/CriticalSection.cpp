#include "base/CriticalSection.h"

#include <mutex>

CCriticalSection::CCriticalSection() : m_mutex(new std::recursive_mutex) {}

CCriticalSection::~CCriticalSection()
{
    delete static_cast<std::recursive_mutex*>(m_mutex);
}

BOOL CCriticalSection::Lock()
{
    static_cast<std::recursive_mutex*>(m_mutex)->lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    static_cast<std::recursive_mutex*>(m_mutex)->unlock();
    return TRUE;
}

BOOL CCriticalSection::TryLock()
{
    return static_cast<std::recursive_mutex*>(m_mutex)->try_lock() ? TRUE : FALSE;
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
