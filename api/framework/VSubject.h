// The observable side of the observer pattern. Observers are told in attach order. A subject
// has no lock: attaching, detaching and notifying belong to the thread that owns it; only
// concurrent Notify calls with an unchanging observer list are safe.
#pragma once

#include "api/host/CorbantExport.h"

#include <atomic>
#include <cstdint>
#include <vector>

class IVObserver;

class CORBANT_EXPORT CVSubject {
public:
    CVSubject() = default;
    CVSubject(const CVSubject&) = delete;
    CVSubject& operator=(const CVSubject&) = delete;

    // 1 when attached, 0 when it already was.
    virtual int Attach(IVObserver* observer);
    // 1 when detached, 0 when it was not attached.
    virtual int Detach(IVObserver* observer);
    // Calls Update on every attached observer, front to back, unless notifications are locked.
    // Observers may detach themselves or others from inside Update; those detached are not
    // called any more, and those attached during the walk are first called by the next one.
    virtual void Notify(std::uint64_t packedId);
    virtual int GetSubjectType() { return m_subjectType; }
    virtual std::uint64_t GetChangedFlag() { return m_changedFlag; }
    virtual int GetSubjectID() { return m_subjectId; }
    virtual int GetAttachedObserverCount();

    // While the flag is non-zero Notify does nothing; nothing is queued.
    void LockNofify(int flag) { m_notifyLock = flag; }

protected:
    // Observers still attached are not told: they must detach before their subject goes.
    virtual ~CVSubject() = default;

    int m_subjectType = 0;
    std::uint64_t m_changedFlag = 0;
    int m_subjectId = 0;

private:
    void Compact();

    std::vector<IVObserver*> m_observers; // null entries are detached during a walk
    std::atomic<int> m_walks{0};
    bool m_hasHoles = false;
    int m_notifyLock = 0;
};
