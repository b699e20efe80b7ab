// The loader's thread-safe queue of reference-counted orders (CXPointer elements). Every
// operation but GetAtUnlocked takes the queue's lock; the matching operations call the
// element's IsSameOrder with it held, so the lock order is always queue before order.
// Removed elements are released after the queue's lock is left.
#pragma once

#include "base/CriticalSection.h"
#include "base/Exception.h"
#include "base/Types.h"

#include <algorithm>
#include <utility>
#include <vector>

template <typename T>
class CVQueue {
public:
    CVQueue() = default;
    CVQueue(const CVQueue&) = delete;
    CVQueue& operator=(const CVQueue&) = delete;
    virtual ~CVQueue() = default;

    // For callers that read several values together (the loader reads GetCount so).
    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }

    void Put(const T& element)
    {
        CSingleLock hold(&m_lock, TRUE);
        m_items.push_back(element);
    }
    // Before position index (at the end past it); lock 0 for callers that hold the lock.
    void InsertAt(int index, const T& element, int lock)
    {
        CSingleLock hold(&m_lock, lock != 0);
        const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), element);
    }
    // A new reference to the element, which stays queued; empty past the end.
    T GetAt(int index)
    {
        CSingleLock hold(&m_lock, TRUE);
        return GetAtLocked(index);
    }
    // CInvalidArgException for an index outside the queue.
    T GetAtUnlocked(int index)
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            throw CInvalidArgException();
        return m_items[static_cast<size_t>(index)];
    }
    void PopHead(T& out)
    {
        CSingleLock hold(&m_lock, TRUE);
        if (m_items.empty())
            return;
        out = std::move(m_items.front());
        m_items.erase(m_items.begin());
    }
    // Moves the element at index out of the queue; nothing outside it.
    void RemoveAt(int index, T& out)
    {
        CSingleLock hold(&m_lock, TRUE);
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            return;
        out = std::move(m_items[static_cast<size_t>(index)]);
        m_items.erase(m_items.begin() + index);
    }
    void RotateHead()
    {
        CSingleLock hold(&m_lock, TRUE);
        if (m_items.size() < 2)
            return;
        T head = std::move(m_items.front());
        m_items.erase(m_items.begin());
        m_items.push_back(std::move(head));
    }
    void RemoveAll() { TakeAll(); }
    // Every element, the queue left empty: for callers that must see what they drop.
    std::vector<T> TakeAll()
    {
        std::vector<T> taken;
        CSingleLock hold(&m_lock, TRUE);
        taken.swap(m_items);
        return taken;
    }
    int GetCount()
    {
        CSingleLock hold(&m_lock, TRUE);
        return static_cast<int>(m_items.size());
    }

    template <typename Probe>
    BOOL Contains(Probe* probe)
    {
        CSingleLock hold(&m_lock, TRUE);
        for (const T& element : m_items)
            if (element && element->IsSameOrder(probe))
                return TRUE;
        return FALSE;
    }
    // The first match from the front into out; 1 when found. lock 0 for holders of the lock.
    template <typename Probe>
    int Find(Probe* probe, T& out, int lock)
    {
        CSingleLock hold(&m_lock, lock != 0);
        for (const T& element : m_items) {
            if (element && element->IsSameOrder(probe)) {
                out = element;
                return 1;
            }
        }
        return 0;
    }
    // From the back, the first match loses the probe's callers; 1 when none was left and
    // the element went, 0 otherwise. One element at most.
    template <typename Probe>
    int CancelMatching(Probe* probe)
    {
        T removed;
        CSingleLock hold(&m_lock, TRUE);
        for (size_t i = m_items.size(); i-- > 0;) {
            T& element = m_items[i];
            if (!element || !element->IsSameOrder(probe))
                continue;
            if (element->RemoveCallerIDs(probe) != 0)
                return 0;
            removed = std::move(element);
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            hold.Unlock();
            return 1;
        }
        return 0;
    }

private:
    T GetAtLocked(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            return T();
        return m_items[static_cast<size_t>(index)];
    }

    std::vector<T> m_items;
    CCriticalSection m_lock;
};
