// CMapPtrToPtr: a hash map from pointers to pointers; walking it gives the entries in bucket
// order, as the class library's map does.
#pragma once

#include "base/BaseExport.h"
#include "base/StringList.h"
#include "base/Types.h"

#include <vector>

class PLATFORM_BASE_EXPORT CMapPtrToPtr {
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10);
    virtual ~CMapPtrToPtr() = default;

    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE);
    UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }
    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    BOOL Lookup(void* key, void*& value) const;
    void SetAt(void* key, void* value);
    void*& operator[](void* key);
    BOOL RemoveKey(void* key);
    void RemoveAll();

    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& position, void*& key, void*& value) const;

private:
    struct Assoc {
        void* key;
        void* value;
    };
    UINT BucketOf(void* key) const;

    // A position n + 1 stands for the n-th entry in walking order.
    std::vector<std::vector<Assoc>> m_buckets;
    INT_PTR m_count = 0;
};
