// CUIntArray: an ordered, growable array of unsigned integers, indices from 0.
#pragma once

#include "base/Types.h"

#include <vector>

class CUIntArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // -1 for an empty array, so a loop running up to and including this bound does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }

    // Throws std::out_of_range for a bad index; a negative one turns into a huge size_t and is
    // caught by the same check.
    UINT GetAt(INT_PTR index) const { return m_items.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, UINT value) { m_items.at(static_cast<size_t>(index)) = value; }
    UINT operator[](INT_PTR index) const { return GetAt(index); }
    UINT& operator[](INT_PTR index) { return m_items.at(static_cast<size_t>(index)); }
    const UINT* GetData() const { return m_items.data(); }

    INT_PTR Add(UINT value)
    {
        m_items.push_back(value);
        return GetUpperBound();
    }
    // Unlike the element accessors this does not check: index and index + count must both lie
    // within 0 to GetSize().
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<UINT> m_items;
};
