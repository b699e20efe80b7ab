/*
 * Copies the samples of one frame into a separate buffer, extending their sign and mapping them
 * through a modality table where asked, and widens a running range by the results. Run picks the
 * sample type from the stored bits and the signedness and compares both buffers with the pixel
 * count; Copy and CopyWith then turn the run-time choices into template arguments for the one loop
 * in CopyValues. The range starts from what minimum and maximum already hold, so a reused object
 * keeps widening its earlier range.
 */
#include "api/instance/LLutCopy.h"

#include "Ostrel/LData.h"
#include "api/instance/LMlutTable.h"

#include <cstdint>
#include <limits>

namespace llutcopy {

enum class Lookup { kNone, kUnchecked, kChecked };

// One loop per case: a test inside the loop, even one that never changes, costs the copy a
// multiple of its time.
template <typename Source, typename Target, Lookup kLookup, bool kExtend>
void CopyValues(Source* source, Target* destination, std::size_t count, const CLMlutTable* table, int bitsStored,
                int& minimum, int& maximum)
{
    // With 12 bits stored, half is 2048 and full 4096: a sample of 4095 becomes -1, while 2047
    // stays as it is.
    const int half = 1 << (bitsStored - 1);
    const int full = 1 << bitsStored;
    const std::int32_t* entries = table != nullptr ? table->entries.data() + table->offset : nullptr;
    int low = minimum;
    int high = maximum;
    for (std::size_t i = 0; i < count; ++i) {
        int v = source[i];
        if constexpr (kExtend) {
            if (v >= half) {
                v -= full;
                // The extended value is written back, so the source frame changes along with the
                // copy.
                source[i] = static_cast<Source>(v);
            }
        }
        int out = v;
        if constexpr (kLookup == Lookup::kUnchecked)
            out = entries[v];
        else if constexpr (kLookup == Lookup::kChecked)
            out = table->At(v);
        destination[i] = static_cast<Target>(out);
        // The range takes the value before it is narrowed: a table result of 70000 counts as 70000
        // although a 16-bit target stores 4464.
        low = out < low ? out : low;
        high = out > high ? out : high;
    }
    minimum = low;
    maximum = high;
}

template <typename Source, typename Target, bool kExtend>
void CopyWith(Source* source, Target* destination, std::size_t count, const CLMlutTable* table, int bitsStored,
              int& minimum, int& maximum)
{
    // A table that covers every value of the sample type needs no bounds on the way.
    const bool covers = table != nullptr &&
                        table->offset + static_cast<std::int64_t>(std::numeric_limits<Source>::min()) >= 0 &&
                        table->offset + static_cast<std::int64_t>(std::numeric_limits<Source>::max()) <
                            static_cast<std::int64_t>(table->entries.size());
    // A table for 16 bits has offset 65536 and 131072 entries, so even sample 65535 lands on the
    // last index, 131071. One for 8 bits has only 512 entries, and 16-bit samples must go through
    // At.
    if (table == nullptr)
        CopyValues<Source, Target, Lookup::kNone, kExtend>(source, destination, count, table, bitsStored, minimum,
                                                           maximum);
    else if (covers)
        CopyValues<Source, Target, Lookup::kUnchecked, kExtend>(source, destination, count, table, bitsStored,
                                                                minimum, maximum);
    else
        CopyValues<Source, Target, Lookup::kChecked, kExtend>(source, destination, count, table, bitsStored, minimum,
                                                              maximum);
}

} // namespace llutcopy

template <typename Source, typename Target>
void CLLutCopy::Copy(Source* source, Target* destination, bool extend)
{
    if (extend)
        llutcopy::CopyWith<Source, Target, true>(source, destination, count, table, bitsStored, minimum, maximum);
    else
        llutcopy::CopyWith<Source, Target, false>(source, destination, count, table, bitsStored, minimum, maximum);
}

bool CLLutCopy::Run(CLData& source, WORD* destination, DWORD destinationBytes)
{
    refused = false;
    std::size_t width = 0;
    if (bitsStored == 8)
        width = 1;
    else if (bitsStored >= 9 && bitsStored <= 16)
        width = 2;
    if (width == 0)
        return false;
    // Dividing the lengths avoids the overflow that count * width could run into. A null buffer is
    // reported like a short one.
    if (source.m_pPixels == nullptr || destination == nullptr || count > source.m_nPixelLength / width ||
        count > destinationBytes / width) {
        refused = true;
        return false;
    }
    void* target = destination;
    if (width == 1) {
        if (isSigned)
            Copy(reinterpret_cast<std::int8_t*>(source.m_pPixels), static_cast<std::int8_t*>(target), false);
        else
            Copy(source.m_pPixels, static_cast<std::uint8_t*>(target), false);
    } else if (isSigned) {
        // At 16 stored bits the top bit of the sample already is its sign, so there is nothing to
        // extend.
        Copy(reinterpret_cast<std::int16_t*>(source.m_pPixels), static_cast<std::int16_t*>(target),
             signExtend && bitsStored < 16);
    } else {
        Copy(reinterpret_cast<std::uint16_t*>(source.m_pPixels), static_cast<std::uint16_t*>(target), false);
    }
    return true;
}
