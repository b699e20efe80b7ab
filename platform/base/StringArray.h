// CStringArray: an ordered, growable array of strings, indices from 0.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"

class CArchive;

#include <vector>

class PLATFORM_BASE_EXPORT CStringArray {
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = default;
    CStringArray& operator=(const CStringArray&) = default;
    virtual ~CStringArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop running up to and including it does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Shrinking drops strings from the end and growing adds empty ones; a negative size throws.
    // growBy has no effect on how the storage grows.
    void SetSize(INT_PTR size, INT_PTR growBy = -1);

    // The reference points into the vector's storage, so a later call that adds, inserts or
    // removes strings can leave it dangling.
    const CString& GetAt(INT_PTR index) const;
    CString& ElementAt(INT_PTR index);
    void SetAt(INT_PTR index, LPCTSTR text);
    void SetAtGrow(INT_PTR index, LPCTSTR text);
    const CString& operator[](INT_PTR index) const { return GetAt(index); }
    CString& operator[](INT_PTR index) { return ElementAt(index); }
    // No index check applies through this pointer, and it must not be dereferenced while the array
    // is empty.
    const CString* GetData() const { return m_items.data(); }
    CString* GetData() { return m_items.data(); }

    INT_PTR Add(const CString& text);
    INT_PTR Append(const CStringArray& other);
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    // The class library's form: the element count, then each string.
    void Serialize(CArchive& ar);
    void InsertAt(INT_PTR index, const CString& text, INT_PTR count = 1);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    // Drops the strings but keeps the capacity; FreeExtra asks the vector to give that back.
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

private:
    std::vector<CString> m_items;
};
