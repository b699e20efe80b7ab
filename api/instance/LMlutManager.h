// The process-wide modality-table manager of the pixel stores: it keeps the last table it
// built with the key of its transform and hands the table to every store that needs the same
// transform. Tables are built for up to 16 bits allocated; deeper data is rescaled per value.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/LMlutKey.h"
#include "base/CriticalSection.h"
#include "base/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDcmObjectCommon;
class CLData;
struct CLMlutTable;

class CORBANT_EXPORT CLMlutManager : public CObject {
    DECLARE_DYNCREATE(CLMlutManager)

public:
    // The deepest data a table is built for: 2^17 entries.
    static constexpr int kMaxTableBits = 16;

    CLMlutManager();
    CLMlutManager(const CLMlutManager&) = delete;
    CLMlutManager& operator=(const CLMlutManager&) = delete;
    ~CLMlutManager() override;

    // The manager of the process; it lives as long as the process.
    static CLMlutManager* GetInstance();

    // The key of the frame's rescale (marking the frame for a rescale outside the table when
    // its slope is above 5). 0: a table must be built; 1: the current table applies; 2: no
    // table is needed.
    int MakeKeyFromFrame(CLData* frame, CLMlutKey& key);
    // The key of the header's rescale or Modality LUT. 1: a new table must be built; 0: the
    // current one applies or none is needed (also when the Modality LUT cannot be read).
    int MakeKeyFromHeader(CDcmObjectCommon* header, CLMlutKey& key);
    // The key of the header's transform without touching the cache: -1 when its Modality LUT
    // cannot be read, 0 for the identity, 1 for a transform.
    static int ReadHeaderKey(CDcmObjectCommon* header, CLMlutKey& key);
    // The descriptor and the entries of a Modality LUT Sequence item; 1 when every entry the
    // descriptor announces was read, else 0 and the entries are emptied.
    static int ReadModalityLut(CDcmObjectCommon* item, WORD* count, int* firstMapped, WORD* bits,
                               std::vector<WORD>* entries);
    // Builds the key's table and makes it the current one; 1.
    int BuildTable(const CLMlutKey& key);
    // The table of the key: the current one when it was built for the key, else a new one
    // that becomes current. Null when the key needs none (no LUT and slope 0) or the data is
    // deeper than a table covers.
    std::shared_ptr<const CLMlutTable> GetTable(const CLMlutKey& key);
    std::shared_ptr<const CLMlutTable> GetCurrentTable() const;
    CLMlutKey GetCachedKey() const;

    // Stored value to output value of a key without a table: value × slope + intercept,
    // truncated toward zero and held within 32 bits.
    static std::int32_t Rescale(std::int64_t value, double slope, double intercept);

private:
    static std::shared_ptr<const CLMlutTable> MakeTable(const CLMlutKey& key);
    // Whether the key's cache entry differs; the key then becomes the cached one.
    bool CacheKey(const CLMlutKey& key);

    mutable CCriticalSection m_tableLock;
    std::shared_ptr<const CLMlutTable> m_pTable;
    CLMlutKey m_cachedKey;
};
