#include "base/PtrArray.h"

#include "base/Exception.h"

void* CPtrArray::GetAt(INT_PTR index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
    return m_items[static_cast<size_t>(index)];
}

void CPtrArray::SetAt(INT_PTR index, void* item)
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
    m_items[static_cast<size_t>(index)] = item;
}

INT_PTR CPtrArray::Add(void* item)
{
    m_items.push_back(item);
    return GetSize() - 1;
}

void CPtrArray::InsertAt(INT_PTR index, void* item, INT_PTR count)
{
    if (index < 0 || index > GetSize() || count < 0)
        throw CInvalidArgException();
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), item);
}

void CPtrArray::RemoveAt(INT_PTR index, INT_PTR count)
{
    if (index < 0 || count < 0 || index + count > GetSize())
        throw CInvalidArgException();
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}
