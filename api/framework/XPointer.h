// A holder of one reference to a reference-counted object: copying adds a reference,
// releasing or assigning another object drops the one held.
#pragma once

#include <utility>

template <typename T>
class CXPointer {
public:
    CXPointer() = default;
    // Takes a reference of its own; the object may already be held elsewhere.
    CXPointer(T* object) : m_p(object) { Acquire(); }
    CXPointer(const CXPointer& other) : m_p(other.m_p) { Acquire(); }
    CXPointer(CXPointer&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~CXPointer() { Release(); }

    CXPointer& operator=(const CXPointer& other)
    {
        CXPointer copy(other);
        Swap(copy);
        return *this;
    }
    CXPointer& operator=(CXPointer&& other) noexcept
    {
        CXPointer moved(std::move(other));
        Swap(moved);
        return *this;
    }
    CXPointer& operator=(T* object)
    {
        CXPointer copy(object);
        Swap(copy);
        return *this;
    }

    void Release()
    {
        if (T* object = std::exchange(m_p, nullptr))
            object->DecRefCount();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const CXPointer& other) const { return m_p == other.m_p; }
    bool operator==(const T* object) const { return m_p == object; }
    void Swap(CXPointer& other) noexcept { std::swap(m_p, other.m_p); }

private:
    void Acquire()
    {
        if (m_p != nullptr)
            m_p->IncRefCount();
    }

    T* m_p = nullptr;
};
