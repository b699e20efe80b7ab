// A counted reference to a component's interface: AddRef when taken, Release when dropped.
#pragma once

#include "base/Unknown.h"

#include <utility>

template <typename T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* object) : m_p(object)
    {
        if (m_p)
            m_p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_p) {}
    CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~CComPtr() { Release(); }

    void Release()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Takes over a reference the caller already owns.
    void Attach(T* object)
    {
        Release();
        m_p = object;
    }
    T** operator&()
    {
        Release();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    T* p() const { return m_p; }

private:
    T* m_p = nullptr;
};
