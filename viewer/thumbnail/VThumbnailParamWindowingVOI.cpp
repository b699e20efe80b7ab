// The VOI LUTs of a thumbnail: read from a VOI LUT Sequence item with every length checked
// against the descriptor, so that no LUT Data can write past what the thumbnail holds.
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include "Ambrel/DcmItem.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/ZeltoTrace.h"

#include <algorithm>

namespace thumbnailwindowingvoi {

// Each constant packs a DICOM tag with the group in the high 16 bits and the element in the low
// 16, so 0x00283002 is (0028,3002).
constexpr unsigned long kLutDescriptor = 0x00283002UL;
constexpr unsigned long kLutExplanation = 0x00283003UL;
constexpr unsigned long kLutData = 0x00283006UL;

} // namespace thumbnailwindowingvoi

// Answers 1 with data holding exactly the declared number of entries, or 0 with data empty. The
// three int outputs are written as soon as the descriptor is accepted, so after a 0 they may
// already have changed.
int CVThumbnailParamWindowing::GetLUTData(CDcmItem* item, int& entries, int& firstMapped, int& bits,
                                          std::vector<WORD>& data)
{
    using namespace thumbnailwindowingvoi;
    ZeltoTraceEx(L"GetLUTData Start\n");
    data.clear();
    unsigned short count = 0;
    unsigned short first = 0;
    unsigned short depth = 0;
    // The descriptor's three numbers are read in order: GetValue takes the first and each
    // GetNextValue the following one. A depth outside 1 to 16 is refused because an entry is
    // stored in a 16-bit WORD.
    if (item == nullptr || item->GetValue(kLutDescriptor, &count) != DCM_SUCCESS ||
        item->GetNextValue(kLutDescriptor, &first) != DCM_SUCCESS ||
        item->GetNextValue(kLutDescriptor, &depth) != DCM_SUCCESS || depth == 0 || depth > 16) {
        ZeltoTraceEx(L"GetLUTData fail.\n");
        return 0;
    }
    entries = count;
    firstMapped = first;
    bits = depth;
    // DICOM writes a count of 65536 as 0, since it does not fit 16 bits. Only n is widened;
    // entries still hands out the 0.
    const int n = count == 0 ? kMaxTableSize : count;
    int values = 0;
    if (item->GetValueCount(kLutData, &values) != DCM_SUCCESS)
        values = 0;
    unsigned long length = 0;
    // A value count that differs from n suggests bytes rather than one value per entry. If no
    // usable length comes back, the word-by-word path below gets its chance.
    if (values != n && item->GetValueLength(kLutData, 1, &length) == DCM_SUCCESS && length > 1) {
        // One byte stream: no more than the buffer is taken, and of it no more than the
        // entries the descriptor declares; data shorter than those entries is refused.
        std::vector<unsigned char> raw(length);
        int read = 0;
        if (item->GetValue(kLutData, static_cast<int>(length), raw.data(), &read) != DCM_SUCCESS || read <= 0) {
            ZeltoTraceEx(L"GetLUTData fail.\n");
            return 0;
        }
        const size_t usable = std::min<size_t>(static_cast<size_t>(read), static_cast<size_t>(kLutDataBuffer));
        ZeltoTraceEx(L"GetLUTData ow %d\n", static_cast<int>(usable));
        // An entry takes two bytes, so 256 entries need 512; 511 bytes give 255 and are refused.
        if (usable / 2 < static_cast<size_t>(n)) {
            ZeltoTraceEx(L"GetLUTData fail.\n");
            return 0;
        }
        data.resize(static_cast<size_t>(n));
        // The low byte comes first: 0x34, 0x12 becomes 0x1234.
        for (int i = 0; i < n; ++i)
            data[static_cast<size_t>(i)] = static_cast<WORD>(raw[2 * static_cast<size_t>(i)] |
                                                             (raw[2 * static_cast<size_t>(i) + 1] << 8));
        return 1;
    }
    ZeltoTraceEx(L"GetLUTData us\n");
    if (values < n) {
        ZeltoTraceEx(L"GetLUTData fail.\n");
        return 0;
    }
    data.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        unsigned short v = 0;
        // GetValue fetches the first entry and GetNextValue continues from there, so the order of
        // the loop matters.
        const DCMRESULT r = i == 0 ? item->GetValue(kLutData, &v) : item->GetNextValue(kLutData, &v);
        if (r != DCM_SUCCESS) {
            data.clear();
            ZeltoTraceEx(L"GetLUTData fail.\n");
            return 0;
        }
        data[static_cast<size_t>(i)] = v;
    }
    return 1;
}

// The entry is filled only after GetLUTData succeeds; on failure it keeps its old table, while
// m_voiEnabled drops to 0. A null item ends there too, because GetLUTData refuses it.
int CVThumbnailParamWindowing::MakeVOITable(CDcmItem* item, _GSPS_VOILUT* entry, int makeCurrent)
{
    const Guard guard(m_lock);
    ZeltoTraceEx(L"MakeVOITable Start\n");
    CString explanation;
    if (item != nullptr)
        item->GetValue(thumbnailwindowingvoi::kLutExplanation, explanation);
    int entries = 0;
    int first = 0;
    int bits = 0;
    std::vector<WORD> data;
    if (entry == nullptr || GetLUTData(item, entries, first, bits, data) == 0) {
        m_voiEnabled = 0;
        ZeltoTraceEx(L"MakeVOITable End 3\n");
        return 0;
    }
    // Moving the vector spares a copy of the table; data is not used after this.
    entry->table = std::move(data);
    entry->nEntries = entries;
    entry->nFirstMapped = static_cast<WORD>(first);
    entry->nBitsPerEntry = bits;
    entry->strExplanation = explanation;
    if (makeCurrent != 0) {
        m_voiExplanation = explanation;
        m_explanation = explanation;
    }
    m_voiEnabled = 1;
    ZeltoTraceEx(L"MakeVOITable_%s End 1\n", static_cast<LPCWSTR>(explanation));
    return 1;
}
