#include "dicomkit/internal/RegistryLock.h"

#include "dicomkit/internal/Registry.h"

namespace dicomkit {

RegistryLock::RegistryLock(Registry& registry) : m_registry(registry)
{
    lock();
}

RegistryLock::~RegistryLock()
{
    if (!m_owns)
        lock();
    m_registry.settle();
    m_owns = false;
    m_registry.m_mutex.unlock();
}

void RegistryLock::unlock()
{
    ++m_registry.m_holding;
    m_holdsTrees = true;
    m_owns = false;
    m_registry.m_mutex.unlock();
}

void RegistryLock::unlockUsingNone()
{
    m_owns = false;
    m_registry.m_mutex.unlock();
}

void RegistryLock::lock()
{
    m_registry.m_mutex.lock();
    m_owns = true;
    if (m_holdsTrees) {
        m_holdsTrees = false;
        --m_registry.m_holding;
    }
}

} // namespace dicomkit
