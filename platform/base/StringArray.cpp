/*
 * Wraps a std::vector of CString in signed indices. GetAt and ElementAt check the index and throw
 * CInvalidArgException outside the array, while SetAtGrow and InsertAt accept one past the end and
 * fill the gap with empty strings. Serialize stores or replaces the whole array through a
 * CArchive.
 */
#include "base/StringArray.h"

#include "base/Archive.h"

#include "base/Exception.h"

namespace {

void CheckStringArrayIndex(INT_PTR index, INT_PTR size)
{
    if (index < 0 || index >= size)
        throw CInvalidArgException();
}

} // namespace

void CStringArray::SetSize(INT_PTR size, INT_PTR)
{
    if (size < 0)
        throw CInvalidArgException();
    m_items.resize(static_cast<size_t>(size));
}

const CString& CStringArray::GetAt(INT_PTR index) const
{
    CheckStringArrayIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

CString& CStringArray::ElementAt(INT_PTR index)
{
    CheckStringArrayIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

void CStringArray::SetAt(INT_PTR index, LPCTSTR text)
{
    ElementAt(index) = text;
}

void CStringArray::SetAtGrow(INT_PTR index, LPCTSTR text)
{
    if (index < 0)
        throw CInvalidArgException();
    // The slot must exist before it is assigned: SetAtGrow(5, text) on 2 strings gives size 6,
    // with 2 to 4 empty.
    if (index >= GetSize())
        m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = text;
}

INT_PTR CStringArray::Add(const CString& text)
{
    m_items.push_back(text);
    return GetSize() - 1;
}

INT_PTR CStringArray::Append(const CStringArray& other)
{
    // Taken before the insert, because the old size is the index of the first appended string.
    const INT_PTR first = GetSize();
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    return first;
}

void CStringArray::InsertAt(INT_PTR index, const CString& text, INT_PTR count)
{
    if (index < 0 || count < 0)
        throw CInvalidArgException();
    // An index equal to the size needs no padding and simply appends. With 2 strings, InsertAt(4,
    // text, 2) pads to 4 and ends at 6.
    if (index > GetSize())
        m_items.resize(static_cast<size_t>(index));
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), text);
}

void CStringArray::RemoveAt(INT_PTR index, INT_PTR count)
{
    if (index < 0 || count < 0 || index + count > GetSize())
        throw CInvalidArgException();
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const auto count = static_cast<ULONGLONG>(m_items.size());
        // 0xFFFF marks the long form, so it cannot be a short count: 65534 is written as one WORD,
        // 65535 as the marker and a DWORD.
        if (count < 0xFFFF) {
            ar << static_cast<WORD>(count);
        } else {
            ar << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(count);
        }
        for (const CString& s : m_items) ar << s;
        return;
    }
    WORD small = 0;
    ar >> small;
    ULONGLONG count = small;
    if (small == 0xFFFF) {
        DWORD large = 0;
        ar >> large;
        count = large;
    }
    // Strings gather in a local vector first, so an exception while reading leaves the array as it
    // was.
    std::vector<CString> items;
    for (ULONGLONG i = 0; i < count; ++i) {
        CString s;
        ar >> s;
        items.push_back(s);
    }
    m_items = std::move(items);
}
