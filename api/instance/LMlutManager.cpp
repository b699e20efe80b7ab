/*
 * Derives transform keys from a frame record or a DICOM header, builds lookup tables from such
 * keys and keeps the latest table. The two MakeKey methods pass a key through CacheKey, which
 * remembers it and reports whether it differs from the one before; BuildTable then makes the
 * table. GetTable does it in one step, comparing the key with that of the table it holds. The
 * cached key and the table are separate state under one lock, and the key can run ahead of the
 * table until the table is built.
 */
#include "api/instance/LMlutManager.h"

#include "Ambrel/DcmItem.h"
#include "Ostrel/LData.h"
#include "api/instance/LMlutTable.h"

#include <cmath>
#include <limits>

namespace lmlutmanager {

constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kPixelRepresentation = 0x00280103;
constexpr unsigned long kRescaleIntercept = 0x00281052;
constexpr unsigned long kRescaleSlope = 0x00281053;
constexpr unsigned long kModalityLutSequence = 0x00283000;
constexpr unsigned long kLutDescriptor = 0x00283002;
constexpr unsigned long kLutData = 0x00283006;

// Slopes above this are applied by the renderer; the table is then the identity.
constexpr double kOutsideTableSlope = 5.0;

// LUT Data as raw little-endian words, the form an OW value takes.
bool ReadRawLutData(CDcmObjectCommon* item, size_t count, std::vector<WORD>* entries)
{
    int length = 0;
    std::vector<BYTE> bytes(count * 2);
    DCMRESULT read = item->GetValue(kLutData, static_cast<int>(bytes.size()), bytes.data(), &length);
    // A failed read that reports a length beyond the buffer is taken as a request for that much
    // room, and the read is tried once more.
    if (read != DCM_SUCCESS && static_cast<size_t>(length) > bytes.size()) {
        // Longer data than the descriptor announces: the first entries count.
        bytes.resize(static_cast<size_t>(length));
        read = item->GetValue(kLutData, static_cast<int>(bytes.size()), bytes.data(), &length);
    }
    if (read != DCM_SUCCESS || static_cast<size_t>(length) < count * 2)
        return false;
    entries->resize(count);
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234, whatever the byte order of the
    // machine.
    for (size_t i = 0; i < count; ++i)
        (*entries)[i] = static_cast<WORD>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}

} // namespace lmlutmanager

IMPLEMENT_DYNCREATE(CLMlutManager, CObject)

CLMlutManager::CLMlutManager() = default;

CLMlutManager::~CLMlutManager()
{
    // This drops only the manager's own reference; a table still held elsewhere lives on.
    CSingleLock lock(&m_tableLock, TRUE);
    m_pTable.reset();
}

CLMlutManager* CLMlutManager::GetInstance()
{
    // Never destroyed: stores that outlive static destruction still find it.
    static CLMlutManager* const manager = new CLMlutManager;
    return manager;
}

std::int32_t CLMlutManager::Rescale(std::int64_t value, double slope, double intercept)
{
    // Truncation goes toward zero on both sides: value 3 with slope 0.5 and intercept -2 gives
    // -0.5 and so 0.
    const double result = std::trunc(static_cast<double>(value) * slope + intercept);
    // NaN and results beyond 32 bits are dealt with before the cast, since converting them to an
    // integer would be undefined.
    if (std::isnan(result))
        return 0;
    if (result <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (result >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(result);
}

bool CLMlutManager::CacheKey(const CLMlutKey& key)
{
    // Comparing and replacing happen under one lock, so of several threads bringing the same new
    // key only one is told that it is new.
    CSingleLock lock(&m_tableLock, TRUE);
    if (m_cachedKey.Equals(key))
        return false;
    m_cachedKey.CopyFrom(key);
    return true;
}

CLMlutKey CLMlutManager::GetCachedKey() const
{
    CSingleLock lock(&m_tableLock, TRUE);
    return m_cachedKey;
}

int CLMlutManager::MakeKeyFromFrame(CLData* frame, CLMlutKey& key)
{
    key.Clear();
    if (frame == nullptr)
        return 2;
    key.m_nPixelRepresentation = frame->m_nPixelRepresentation;
    key.m_nBitsAllocated = frame->m_nBitsAllocated;
    key.m_dRescaleIntercept = frame->m_dRescaleIntercept;
    key.m_dRescaleSlope = frame->m_dRescaleSlope;
    // The frame is marked as well as the key. A mark the frame already carries is kept, whatever
    // its slope.
    if (frame->m_dRescaleSlope > lmlutmanager::kOutsideTableSlope)
        frame->m_bRescaleOutsideTable = 1;
    key.m_bRescaleOutsideTable = frame->m_bRescaleOutsideTable != 0 ? 1 : 0;
    // The identity returns before CacheKey, so the cached key still names the last real transform.
    if (key.m_dRescaleIntercept == 0.0 && key.m_dRescaleSlope == 1.0)
        return 2;
    return CacheKey(key) ? 0 : 1;
}

int CLMlutManager::ReadHeaderKey(CDcmObjectCommon* header, CLMlutKey& key)
{
    using namespace lmlutmanager;
    key.Clear();
    if (header == nullptr)
        return 0;
    unsigned short representation = 0;
    unsigned short bitsAllocated = 0;
    double slope = 1.0;
    header->GetValue(kPixelRepresentation, &representation);
    header->GetValue(kBitsAllocated, &bitsAllocated);
    header->GetValue(kRescaleSlope, &slope);
    key.m_nPixelRepresentation = representation;
    key.m_nBitsAllocated = bitsAllocated;
    double intercept = 0.0;
    CDcmItem item(1);
    // The intercept decides the branch: the slope is taken over only together with an intercept,
    // and the Modality LUT is looked at only when no intercept was read.
    if (header->GetValue(kRescaleIntercept, &intercept) == DCM_SUCCESS) {
        key.m_dRescaleIntercept = intercept;
        key.m_dRescaleSlope = slope;
        key.m_bRescaleOutsideTable = slope > kOutsideTableSlope ? 1 : 0;
    } else if (header->GetValue(kModalityLutSequence, &item) == DCM_SUCCESS) {
        if (ReadModalityLut(&item, &key.m_nLutCount, &key.m_nFirstMapped, &key.m_nLutBits, &key.m_lutData) == 0) {
            // The descriptor may already have been stored in the key when the entries fail, so the
            // whole key is reset.
            key.Clear();
            return -1;
        }
    }
    return key.m_dRescaleIntercept != 0.0 || key.m_dRescaleSlope != 1.0 ? 1 : 0;
}

int CLMlutManager::MakeKeyFromHeader(CDcmObjectCommon* header, CLMlutKey& key)
{
    const int transform = ReadHeaderKey(header, key);
    // An unreadable Modality LUT ends here before CacheKey runs, which leaves the cached key
    // alone.
    if (transform < 0 || !CacheKey(key))
        return 0;
    return transform;
}

int CLMlutManager::ReadModalityLut(CDcmObjectCommon* item, WORD* count, int* firstMapped, WORD* bits,
                                   std::vector<WORD>* entries)
{
    using namespace lmlutmanager;
    if (item == nullptr || count == nullptr || firstMapped == nullptr || bits == nullptr || entries == nullptr)
        return 0;
    entries->clear();
    int descriptor[3] = {0, 0, 0};
    if (item->GetValue(kLutDescriptor, &descriptor[0]) != DCM_SUCCESS ||
        item->GetNextValue(kLutDescriptor, &descriptor[1]) != DCM_SUCCESS ||
        item->GetNextValue(kLutDescriptor, &descriptor[2]) != DCM_SUCCESS)
        return 0;
    *count = static_cast<WORD>(descriptor[0]);
    *firstMapped = descriptor[1];
    *bits = static_cast<WORD>(descriptor[2]);
    // A count of 0 stands for 65536 entries.
    const size_t wanted = *count == 0 ? 65536 : *count;
    entries->reserve(wanted);
    unsigned short value = 0;
    // Entries are read one by one, and values beyond the announced count are ignored.
    for (DCMRESULT read = item->GetValue(kLutData, &value); read == DCM_SUCCESS && entries->size() < wanted;
         read = item->GetNextValue(kLutData, &value))
        entries->push_back(value);
    // Data read as OW (an implicit VR data set) gives its words only as raw bytes.
    if (entries->size() < wanted && ReadRawLutData(item, wanted, entries))
        return 1;
    // A partial list is emptied, so that callers get either every announced entry or none.
    if (entries->size() < wanted) {
        entries->clear();
        return 0;
    }
    return 1;
}

std::shared_ptr<const CLMlutTable> CLMlutManager::MakeTable(const CLMlutKey& key)
{
    const int bits = key.m_nBitsAllocated;
    if (bits < 1 || bits > kMaxTableBits)
        return nullptr;
    const bool outside = key.m_bRescaleOutsideTable != 0;
    // With the rescale left to the renderer, the table maps each value to itself; the key stored
    // with it keeps the real slope and intercept for later comparisons.
    const double slope = outside ? 1.0 : key.m_dRescaleSlope;
    const double intercept = outside ? 0.0 : key.m_dRescaleIntercept;
    // Without a LUT, slope 0 would map every value to the intercept.
    if (key.m_lutData.empty() && slope == 0.0)
        return nullptr;
    auto table = std::make_shared<CLMlutTable>();
    table->key.CopyFrom(key);
    // For 8 bits this gives offset 256 and 512 entries, for stored values -256 to 255, so signed
    // and unsigned samples both find their place.
    table->offset = 1 << bits;
    table->entries.resize(static_cast<size_t>(2) << bits);
    // Only the low 16 bits of the first mapped value count, read with the sign of the pixels:
    // 65535 means -1 for signed data and 65535 for unsigned.
    const std::int64_t first = key.m_nPixelRepresentation != 0
                                   ? static_cast<std::int64_t>(static_cast<short>(key.m_nFirstMapped & 0xFFFF))
                                   : static_cast<std::int64_t>(key.m_nFirstMapped & 0xFFFF);
    const std::int64_t last = static_cast<std::int64_t>(key.m_lutData.size()) - 1;
    for (size_t i = 0; i < table->entries.size(); ++i) {
        const std::int64_t stored = static_cast<std::int64_t>(i) - table->offset;
        if (!key.m_lutData.empty()) {
            std::int64_t index = stored - first;
            // Values outside the LUT take its nearest end. With first 10 and three entries, stored
            // 5 takes entry 0, 11 entry 1 and 100 entry 2.
            index = index < 0 ? 0 : (index > last ? last : index);
            table->entries[i] = key.m_lutData[static_cast<size_t>(index)];
        } else {
            table->entries[i] = Rescale(stored, slope, intercept);
        }
    }
    return table;
}

int CLMlutManager::BuildTable(const CLMlutKey& key)
{
    CSingleLock lock(&m_tableLock, TRUE);
    // A key that gets no table leaves the manager without a current one, unlike in GetTable.
    m_pTable = MakeTable(key);
    return 1;
}

std::shared_ptr<const CLMlutTable> CLMlutManager::GetTable(const CLMlutKey& key)
{
    CSingleLock lock(&m_tableLock, TRUE);
    // The table's own key is compared, not m_cachedKey, which may already name a transform whose
    // table has not been built.
    if (m_pTable != nullptr && m_pTable->key.Equals(key))
        return m_pTable;
    // The lock stays held while building, so a second caller with the same key waits and then
    // shares this table.
    std::shared_ptr<const CLMlutTable> table = MakeTable(key);
    if (table != nullptr) {
        m_pTable = table;
        m_cachedKey.CopyFrom(key);
    }
    return table;
}

std::shared_ptr<const CLMlutTable> CLMlutManager::GetCurrentTable() const
{
    CSingleLock lock(&m_tableLock, TRUE);
    return m_pTable;
}
