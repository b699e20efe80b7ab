// The display pipeline's modality stage: stored values of a grey frame through the
// Modality LUT or the rescale into the modality values the windowing works on, and the
// range they cover.
#include "XDIPP.h"

#include "XGSPSInfo.h"

#include <algorithm>

namespace {

// How one stored value of the frame becomes the index of the modality table.
struct StoredValue {
    unsigned mask;  // the Bits Stored bits; bits above the high bit are no pixel data
    int signBit;    // 0: no sign extension
    int offset;     // subtracted when the sign bit is set

    int operator()(unsigned raw) const
    {
        const int v = static_cast<int>(raw & mask);
        return signBit != 0 && v >= signBit ? v - offset : v;
    }
};

}  // namespace

// Padding values are left out of the range, compared as the padding's own representation.
void CXDIPP::CalculateMinMax(int value)
{
    if (m_nPaddingPresent != 0) {
        const int low = m_nPaddingSigned ? static_cast<short>(m_nPaddingValue) : m_nPaddingValue;
        const int high = m_nPaddingSigned ? static_cast<short>(m_nPaddingLimit) : m_nPaddingLimit;
        if (value >= low && value <= high) {
            return;
        }
    }
    m_nMinimum = std::min(m_nMinimum, value);
    m_nMaximum = std::max(m_nMaximum, value);
}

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
    StoredValue value{bits >= 32 ? ~0U : (1U << bits) - 1U, 0, 1 << bits};
    if (isSigned && (full || !record.HasModalityLUT())) {
        value.signBit = 1 << (bits - 1);
    }
    const int* entry = table.empty() ? nullptr : table.data() + (1 << image.bitsAllocated);
    const size_t count = image.Pixels();
    if (image.bitsAllocated == 16) {
        const auto* in = reinterpret_cast<const WORD*>(frame);
        auto* out = reinterpret_cast<WORD*>(stored);
        for (size_t i = 0; i < count; ++i) {
            const int v = value(in[i]);
            int m = entry ? entry[v] : v;
            if (isSigned) {
                m = static_cast<short>(m);
            }
            out[i] = static_cast<WORD>(m);
            CalculateMinMax(m);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            const int v = value(frame[i]);
            int m = entry ? entry[v] : v;
            m = isSigned ? static_cast<signed char>(m) : static_cast<BYTE>(m);
            stored[i] = static_cast<BYTE>(m);
            CalculateMinMax(m);
        }
    }
}
