/*
 * Keeps raw observer pointers in attach order and calls them, while allowing the list to change
 * during a walk. Detach blanks an entry instead of erasing it while m_walks is above 0, and the
 * walk that brings the counter back to 0 has Compact remove the blanks. Attach takes a subject
 * reference on the observer, which Detach gives back.
 */
#include "api/framework/VSubject.h"

#include "api/framework/IVObserver.h"

#include <algorithm>

int CVSubject::Attach(IVObserver* observer)
{
    if (observer == nullptr)
        return 0;
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        return 0;
    observer->AddSubjectRef();
    m_observers.push_back(observer);
    return 1;
}

int CVSubject::Detach(IVObserver* observer)
{
    if (observer == nullptr)
        return 0;
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end())
        return 0;
    observer->ReleaseSubjectRef();
    if (m_walks.load(std::memory_order_relaxed) > 0) {
        // A walk is under way: keep the indexes of the others stable.
        *it = nullptr;
        m_hasHoles = true;
    } else {
        m_observers.erase(it);
    }
    return 1;
}

void CVSubject::Notify(std::uint64_t packedId)
{
    if (m_notifyLock != 0 || m_observers.empty())
        return;
    m_walks.fetch_add(1, std::memory_order_relaxed);
    // The count is fixed before the first call: with three observers, one attached from inside
    // Update gets index 3 and waits for the next walk.
    const size_t count = m_observers.size();
    for (size_t i = 0; i < count; ++i) {
        IVObserver* observer = m_observers[i];
        if (observer != nullptr)
            observer->Update(this, packedId);
    }
    // A Notify nested in an Update leaves the counter above 0, so the outer walk's indexes stay
    // valid until it ends.
    if (m_walks.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_hasHoles)
        Compact();
}

int CVSubject::GetAttachedObserverCount()
{
    return static_cast<int>(std::count_if(m_observers.begin(), m_observers.end(),
                                          [](const IVObserver* o) { return o != nullptr; }));
}

void CVSubject::Compact()
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), nullptr), m_observers.end());
    m_hasHoles = false;
}
