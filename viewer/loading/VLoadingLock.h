// The data manager's lock over the loaded studies: a recursive lock that a thread holds from
// stopping background loading until it starts it again. A release only gives back a hold that
// the releasing thread took, so an unpaired start unlocks nothing.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <memory>

class HALVEX_EXPORT CVLoadingLock {
public:
    CVLoadingLock();
    ~CVLoadingLock();
    CVLoadingLock(const CVLoadingLock&) = delete;
    CVLoadingLock& operator=(const CVLoadingLock&) = delete;

    // Takes one more hold for this thread (waits while another thread holds the lock).
    void Hold();
    // Gives back one hold of this thread; false when this thread holds none.
    bool Release();
    // Holds of the calling thread.
    int HoldsOfThisThread() const;

    // A plain scoped entry (the volume handler's), independent of the holds.
    void Lock();
    void Unlock();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
