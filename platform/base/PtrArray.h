// CPtrArray: an ordered, growable array of untyped pointers, indices from 0. The array never
// owns what its entries point to.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <vector>

class PLATFORM_BASE_EXPORT CPtrArray {
public:
    CPtrArray() = default;
    virtual ~CPtrArray() = default;
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }

    // A position outside the array raises CInvalidArgException.
    void* GetAt(INT_PTR index) const;
    void SetAt(INT_PTR index, void* item);
    void* operator[](INT_PTR index) const { return GetAt(index); }
    void** GetData() { return m_items.data(); }

    INT_PTR Add(void* item);
    void InsertAt(INT_PTR index, void* item, INT_PTR count = 1);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<void*> m_items;
};
