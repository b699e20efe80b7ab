#include "base/MapPtrToPtr.h"

#include <cstdint>

CMapPtrToPtr::CMapPtrToPtr(INT_PTR) : m_buckets(17) {}

void CMapPtrToPtr::InitHashTable(UINT hashSize, BOOL)
{
    if (m_count == 0)
        m_buckets.assign(hashSize > 0 ? hashSize : 17, {});
}

UINT CMapPtrToPtr::BucketOf(void* key) const
{
    return static_cast<UINT>((reinterpret_cast<std::uintptr_t>(key) >> 4) % m_buckets.size());
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& value) const
{
    for (const Assoc& a : m_buckets[BucketOf(key)])
        if (a.key == key) {
            value = a.value;
            return TRUE;
        }
    return FALSE;
}

void*& CMapPtrToPtr::operator[](void* key)
{
    auto& bucket = m_buckets[BucketOf(key)];
    for (Assoc& a : bucket)
        if (a.key == key)
            return a.value;
    bucket.push_back({key, nullptr});
    ++m_count;
    return bucket.back().value;
}

void CMapPtrToPtr::SetAt(void* key, void* value)
{
    (*this)[key] = value;
}

BOOL CMapPtrToPtr::RemoveKey(void* key)
{
    auto& bucket = m_buckets[BucketOf(key)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (it->key == key) {
            bucket.erase(it);
            --m_count;
            return TRUE;
        }
    return FALSE;
}

void CMapPtrToPtr::RemoveAll()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_count = 0;
}

POSITION CMapPtrToPtr::GetStartPosition() const
{
    return m_count == 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

void CMapPtrToPtr::GetNextAssoc(POSITION& position, void*& key, void*& value) const
{
    size_t wanted = reinterpret_cast<std::uintptr_t>(position) - 1;
    position = nullptr;
    size_t ordinal = 0;
    for (size_t b = 0; b < m_buckets.size(); ++b)
        for (size_t s = 0; s < m_buckets[b].size(); ++s, ++ordinal)
            if (ordinal == wanted) {
                key = m_buckets[b][s].key;
                value = m_buckets[b][s].value;
                if (ordinal + 1 < static_cast<size_t>(m_count))
                    position = reinterpret_cast<POSITION>(ordinal + 2);
                return;
            }
}
