#include "dicomkit/internal/RegistryLock.h"

#include "dicomkit/internal/Registry.h"

namespace dicomkit {

namespace registrylock {

constexpr int kSpins = 100;

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace registrylock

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
    // The calls hold the lock for a short while, and several threads make many of them (the
    // interface thread reads the headers the read-ahead threads parse): a caller that finds it
    // held tries again for a moment before it sleeps, as waking a sleeper takes longer than
    // most calls hold it.
    std::mutex& mutex = m_registry.m_mutex;
    for (int spin = 0;; ++spin) {
        if (mutex.try_lock())
            break;
        if (spin == registrylock::kSpins) {
            mutex.lock();
            break;
        }
        registrylock::Pause();
    }
    m_owns = true;
    if (m_holdsTrees) {
        m_holdsTrees = false;
        --m_registry.m_holding;
    }
}

} // namespace dicomkit
