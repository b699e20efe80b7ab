// The registry lock of one MC_ call. Marked objects past the recent few are encoded again
// when the call lets the lock go for good, so that no call ever holds a pointer into a tree
// that is freed under it.
#pragma once

#include "dicomkit/DicomkitExport.h"

namespace dicomkit {

class Registry;

class PLATFORM_DICOMKIT_EXPORT RegistryLock {
public:
    explicit RegistryLock(Registry& registry);
    ~RegistryLock();
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    // Lets go while a caller's function runs: the call may go on using the trees it reached,
    // so no object is encoded until it locks again.
    void unlock();
    // Lets go with no tree in use until lock(): a call that only reads outside data meanwhile.
    void unlockUsingNone();
    void lock();
    bool owns_lock() const { return m_owns; }

private:
    Registry& m_registry;
    bool m_owns = false;
    bool m_holdsTrees = false;
};

} // namespace dicomkit
