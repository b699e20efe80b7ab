// The display pipeline's modality stage: stored values of a grey frame through the
// Modality LUT or the rescale into the modality values the windowing works on, and the
// range they cover.
#include "XDIPP.h"

#include "XGSPSInfo.h"

#include "imaging/Bands.h"

#include <algorithm>
#include <mutex>

namespace {

// Below this many samples a band is not worth its thread.
constexpr size_t kSamplesPerBand = 1 << 19;

// How one stored value of the frame becomes the index of the modality table: the Bits
// Stored bits (bits above the high bit are no pixel data), sign-extended from the sign bit
// when there is one (flipping the sign bit and subtracting it extends without a branch).
struct StoredValue {
    unsigned mask;
    int signBit;  // 0: no sign extension

    int operator()(unsigned raw) const { return (static_cast<int>(raw & mask) ^ signBit) - signBit; }
};

// The range update: the smallest and largest modality value, padding left out (compared
// as the padding's own representation).
struct RangeUpdate {
    int paddingLow = 0;
    int paddingHigh = -1;  // an empty padding range
    int minimum = 0;
    int maximum = 0;

    template <bool kPadding>
    void CalculateMinMax(int value)
    {
        if (kPadding && value >= paddingLow && value <= paddingHigh) {
            return;
        }
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
};

// A modality value as the stored pixels keep it (and as the image creator reads it back).
template <typename T>
struct Narrow {
    static int Apply(int value) { return static_cast<T>(value); }
};

// One pass over the frame: stored value, table, narrowing, the store and the range, with
// the choices made outside the loop so that it stays tight.
template <typename Word, typename Narrowing, bool kTable, bool kPadding>
void Convert(const Word* in, Word* out, size_t count, StoredValue value, const int* entry, RangeUpdate& range)
{
    RangeUpdate local = range;
    for (size_t i = 0; i < count; ++i) {
        int m = value(in[i]);
        if constexpr (kTable) {
            m = entry[m];
        }
        m = Narrowing::Apply(m);
        out[i] = static_cast<Word>(m);
        local.CalculateMinMax<kPadding>(m);
    }
    range = local;
}

// The pass in bands over the cores, each band measuring its own range from the range before
// the frame; the bands' ranges are merged when all are done.
template <typename Word, typename Narrowing>
void ConvertFrame(const BYTE* frame, BYTE* stored, size_t count, StoredValue value, const int* entry, bool padding,
                  RangeUpdate& range)
{
    const auto* in = reinterpret_cast<const Word*>(frame);
    auto* out = reinterpret_cast<Word*>(stored);
    const auto pass = entry ? (padding ? Convert<Word, Narrowing, true, true> : Convert<Word, Narrowing, true, false>)
                            : (padding ? Convert<Word, Narrowing, false, true> : Convert<Word, Narrowing, false, false>);
    std::mutex merging;
    RangeUpdate merged = range;
    imaging::RunInBands(count, kSamplesPerBand, [&](size_t first, size_t end) {
        RangeUpdate band = range;
        pass(in + first, out + first, end - first, value, entry, band);
        const std::lock_guard<std::mutex> lock(merging);
        merged.minimum = std::min(merged.minimum, band.minimum);
        merged.maximum = std::max(merged.maximum, band.maximum);
    });
    range = merged;
}

}  // namespace

// One entry for every value from -2^Bits Allocated to 2^Bits Allocated - 1; empty when the
// record has neither a Modality LUT nor a rescale.
std::vector<int> CXDIPP::MakeModalityTable(const ImageAttributes& image, const CXGSPSInfo& record) const
{
    const int half = 1 << image.bitsAllocated;
    std::vector<int> table;
    if (record.HasModalityLUT()) {
        const int declared = record.m_nModalityLUTEntries == 0 ? 65536 : record.m_nModalityLUTEntries;
        const int entries = std::min(declared, static_cast<int>(record.m_modalityLUT.size()));
        const int first = image.pixelRepresentation != 0 ? static_cast<short>(record.m_nModalityLUTFirstMapped)
                                                         : static_cast<int>(record.m_nModalityLUTFirstMapped);
        table.resize(static_cast<size_t>(2 * half));
        for (int v = -half; v < half; ++v) {
            table[static_cast<size_t>(v + half)] = record.m_modalityLUT[static_cast<size_t>(std::clamp(v - first, 0, entries - 1))];
        }
    } else if (record.m_dRescaleSlope != 0.0) {
        table.resize(static_cast<size_t>(2 * half));
        for (int v = -half; v < half; ++v) {
            table[static_cast<size_t>(v + half)] = static_cast<int>(record.m_dRescaleIntercept + record.m_dRescaleSlope * v);
        }
    }
    return table;
}

// The frame's columns x rows values into the stored pixels, as wide as Bits Allocated, each
// measured for the range. Signed values without a Modality LUT are sign-extended from Bits
// Stored; with a LUT only the full 16 bits are read as signed.
void CXDIPP::ApplyModalityLUT(const ImageAttributes& image, const CXGSPSInfo& record, const std::vector<int>& table,
                              const BYTE* frame, BYTE* stored)
{
    const int bits = image.bitsStored;
    const bool isSigned = image.pixelRepresentation != 0;
    const bool full = bits == image.bitsAllocated;
    StoredValue value{bits >= 32 ? ~0U : (1U << bits) - 1U, 0};
    if (isSigned && (full || !record.HasModalityLUT())) {
        value.signBit = 1 << (bits - 1);
    }
    const int* entry = table.empty() ? nullptr : table.data() + (1 << image.bitsAllocated);
    const size_t count = image.Pixels();
    RangeUpdate range;
    range.minimum = m_nMinimum;
    range.maximum = m_nMaximum;
    const bool padding = m_nPaddingPresent != 0;
    if (padding) {
        range.paddingLow = m_nPaddingSigned ? static_cast<short>(m_nPaddingValue) : static_cast<int>(m_nPaddingValue);
        range.paddingHigh = m_nPaddingSigned ? static_cast<short>(m_nPaddingLimit) : static_cast<int>(m_nPaddingLimit);
    }
    if (image.bitsAllocated == 16) {
        (isSigned ? ConvertFrame<WORD, Narrow<short>> : ConvertFrame<WORD, Narrow<int>>)(frame, stored, count, value,
                                                                                         entry, padding, range);
    } else {
        (isSigned ? ConvertFrame<BYTE, Narrow<signed char>> : ConvertFrame<BYTE, Narrow<BYTE>>)(frame, stored, count,
                                                                                                value, entry, padding, range);
    }
    m_nMinimum = range.minimum;
    m_nMaximum = range.maximum;
}
