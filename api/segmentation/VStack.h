// The point queue of the scan-line fills: one block of pages reserved from the system at the
// start and released at the end. A block that cannot be had is asked again at half the size;
// a queue without any storage is unusable. A full queue moves to a block twice the size, so
// that no pending run start is lost.
#pragma once

#include "base/VirtualMemory.h"

#include <cstddef>
#include <cstring>

template <typename T>
class CVStack {
public:
    explicit CVStack(std::size_t capacity)
    {
        while (capacity > 0 && !Reserve(capacity))
            capacity /= 2;
    }
    virtual ~CVStack() { Release(); }
    CVStack(const CVStack&) = delete;
    CVStack& operator=(const CVStack&) = delete;

    bool IsUsable() const { return m_held; }
    bool IsEmpty() const { return m_count == 0; }
    std::size_t GetCapacity() const { return m_capacity; }

    // False when the queue is full and no larger block can be had.
    bool Push(const T& item)
    {
        if (!m_held || (m_count == m_capacity && !Grow()))
            return false;
        *m_write = item;
        if (++m_write == m_end)
            m_write = m_base;
        ++m_count;
        return true;
    }
    T Pop()
    {
        const T item = *m_read;
        if (++m_read == m_end)
            m_read = m_base;
        --m_count;
        return item;
    }

private:
    bool Reserve(std::size_t capacity)
    {
        void* block = VirtualAlloc(nullptr, capacity * sizeof(T), MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN,
                                   PAGE_READWRITE);
        if (block == nullptr)
            return false;
        m_base = static_cast<T*>(block);
        m_read = m_write = m_base;
        m_end = m_base + capacity;
        m_capacity = capacity;
        m_held = true;
        return true;
    }
    void Release()
    {
        if (m_held)
            VirtualFree(m_base, 0, MEM_RELEASE);
        m_held = false;
    }
    bool Grow()
    {
        T* const oldBase = m_base;
        T* const oldRead = m_read;
        T* const oldEnd = m_end;
        const std::size_t count = m_count;
        if (!Reserve(m_capacity * 2)) {
            return false;
        }
        // Reserve replaced the positions; lay the pending items out from the new base.
        const std::size_t head = static_cast<std::size_t>(oldEnd - oldRead);
        const std::size_t first = head < count ? head : count;
        std::memcpy(static_cast<void*>(m_base), oldRead, first * sizeof(T));
        std::memcpy(static_cast<void*>(m_base + first), oldBase, (count - first) * sizeof(T));
        m_write = m_base + count;
        VirtualFree(oldBase, 0, MEM_RELEASE);
        return true;
    }

    std::size_t m_capacity = 0;
    T* m_base = nullptr;
    T* m_read = nullptr;
    T* m_write = nullptr;
    T* m_end = nullptr;
    bool m_held = false;
    std::size_t m_count = 0;
};
