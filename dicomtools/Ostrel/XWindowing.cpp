/*
 * Turns pixel values into 8-bit grey through tables that are built once and then looked up. The
 * Prepare methods fix the value range first, then place the VOI and presentation tables relative
 * to its minimum, and an Update method last writes the output table that GetValue copies out.
 * UpdateWindowingTable converts the window to stored units through the rescale, while
 * UpdateWindowingTable2 takes it as given and adds VOI functions and deeper intermediate scales.
 * Stepping the window reruns just the Update stage. The entry points that read or rebuild the
 * output table take m_lock, and their helpers expect it to be held.
 */
#include "XWindowing.h"

#include "DcmTags.h"
#include "XGSPSInfo.h"

#include "Ambrel/DcmItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using i64 = std::int64_t;

// Truncation toward zero that stays defined for values outside int and for NaN.
int TruncToInt(double v)
{
    // std::clamp would pass NaN through, and converting NaN to int is undefined, so it is caught
    // first.
    if (std::isnan(v)) {
        return 0;
    }
    // Half the int range leaves room for arithmetic on two results: hi - lo cannot overflow even
    // when both sit at opposite limits.
    constexpr double kLimit = INT_MAX / 2;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

int ClampInt(i64 v, i64 lo, i64 hi) { return static_cast<int>(std::clamp(v, lo, hi)); }

int RoundHalfUp(double v) { return TruncToInt(v + 0.5); }

// Entries of a LUT that the record keeps as 16-bit words. An 8-bit table whose data arrived
// packed (two entries a word, so fewer words than entries) is read byte by byte.
class LutReader {
public:
    // A count of 0 stands for 65536, which a 16-bit descriptor field cannot hold. The reader keeps
    // a reference to the words, so the vector must outlive it.
    LutReader(const std::vector<WORD>& data, int declaredEntries, int bits)
        : m_data(data), m_entries(declaredEntries == 0 ? 65536 : declaredEntries), m_bits(bits)
    {
        m_packed = bits == 8 && static_cast<i64>(data.size()) < m_entries;
    }

    int Entries() const { return m_entries; }
    // Right shift that brings an entry to 8 bits: 12-bit entries shift by 4, so 4095 becomes 255.
    // Entries of 8 bits or fewer stay as they are.
    int Shift() const { return m_bits > 8 ? m_bits - 8 : 0; }

    WORD At(i64 j) const
    {
        if (m_data.empty()) {
            return 0;
        }
        // An index outside the table takes the nearest end entry. In packed data entry 4 is the
        // low byte of word 2 and entry 5 its high byte; when the data holds fewer words than the
        // entries need, the last word is reused.
        j = std::clamp<i64>(j, 0, m_entries - 1);
        if (m_packed) {
            const size_t word = std::min<size_t>(static_cast<size_t>(j / 2), m_data.size() - 1);
            return (j & 1) ? static_cast<WORD>(m_data[word] >> 8) : static_cast<WORD>(m_data[word] & 0xFF);
        }
        return m_data[std::min<size_t>(static_cast<size_t>(j), m_data.size() - 1)];
    }

    // The entry for a table position when the LUT is placed at position s.
    WORD Placed(i64 p, i64 s) const
    {
        // Positions before the LUT repeat its first entry and those past it the last. With s = 10
        // and 4 entries, positions 0 to 10 give entry 0, position 12 gives entry 2, and 13 onwards
        // give entry 3.
        if (p < s) {
            return At(0);
        }
        if (p < s + m_entries) {
            return At(p - s);
        }
        return At(m_entries - 1);
    }

private:
    const std::vector<WORD>& m_data;
    int m_entries;
    int m_bits;
    bool m_packed = false;
};

// First mapped value of a LUT descriptor, read signed when the pixels are signed.
int FirstMapped(WORD first, int pixelRepresentation)
{
    // The word 0xFC00 is -1024 for signed pixels and 64512 for unsigned ones.
    return pixelRepresentation != 0 ? static_cast<short>(first) : static_cast<int>(first);
}

// Window edges of a level and width over the stored range [minimum, maximum].
struct WindowEdges {
    i64 low = 0;
    i64 high = 0;
    i64 a = 0;  // first value of the ramp
    i64 b = 0;  // first value past the ramp
    i64 divisor = 1;  // the width, at least 1 so that a degenerate window cannot divide by 0

    WindowEdges(i64 level, i64 width, i64 minimum, i64 maximum)
    {
        // Half the width, rounded up for odd widths: level 40 and width 400 give the edges -160
        // and 240, width 401 gives -161 and 241.
        const i64 half = static_cast<i64>(std::trunc(static_cast<double>(width) * 0.5 + 0.5));
        low = level - half;
        high = level + half;
        // Both ends are held inside the range, so they can index the table. A window wholly
        // outside the range makes a equal b and leaves no ramp: edges 500 and 700 over 0..255 give
        // a = b = 255, and Edge then clamps to 0.
        a = std::min(std::max(low, minimum), maximum);
        b = std::max(std::min(high, maximum), minimum);
        divisor = std::max<i64>(width, 1);
    }

    // m x (x - low) / width clamped to 0..m and truncated: the value at a ramp edge.
    int Edge(i64 x, int m) const
    {
        const double t = static_cast<double>(m) * static_cast<double>(x - low) / static_cast<double>(divisor);
        return static_cast<int>(std::clamp(t, 0.0, static_cast<double>(m)));
    }
};

// trunc(scale x (v - low) / divisor) for v = start, start + 1, ... without a division per
// entry; exact because v - low is never negative inside the ramp.
class RampCounter {
public:
    RampCounter(i64 start, i64 low, int scale, i64 divisor)
        : m_den(divisor), m_stepQ(scale / divisor), m_stepR(scale % divisor)
    {
        // Quotient and remainder are carried separately. With scale 255 and divisor 100 the step
        // is 2 remainder 55, so from the lower edge the values run 0, 2, 5, the last after the
        // remainder 110 carries over. For a window above the range the numerator is negative, but
        // the ramp is then empty and the value goes unused.
        const i64 num = static_cast<i64>(scale) * (start - low);
        m_q = num / m_den;
        m_r = num % m_den;
    }

    i64 Value() const { return m_q; }

    void Next()
    {
        m_q += m_stepQ;
        m_r += m_stepR;
        if (m_r >= m_den) {
            m_r -= m_den;
            ++m_q;
        }
    }

private:
    i64 m_den;
    i64 m_stepQ;
    i64 m_stepR;
    i64 m_q = 0;
    i64 m_r = 0;
};

int LowByte(WORD v) { return v & 0xFF; }

}  // namespace

// Stores the values without touching the output table; they take effect at the next rebuild.
void CXWindowing::SetRescale(double slope, double intercept)
{
    m_dSlope = slope;
    m_dIntercept = intercept;
}

void CXWindowing::SetPostIntercept(double intercept) { m_dPostIntercept = intercept; }

void CXWindowing::SetPixelPaddingInfo(int present, unsigned short value, unsigned short limit)
{
    m_nPaddingPresent = present;
    m_nPaddingValue = value;
    m_nPaddingLimit = limit;
}

int CXWindowing::GetWindowingFactor(int& width, int& level) const
{
    width = m_nWidth;
    level = m_nLevel;
    return XW_OK;
}

int CXWindowing::GetValue(unsigned int key, void* out, void* out2)
{
    // Held during the copy, so that a rebuild on another thread cannot replace a table while it is
    // being read.
    std::lock_guard<std::mutex> guard(m_lock);
    // Writes through out with the type of the argument, so the caller's variable must have exactly
    // that type for the key. A null out is skipped and the key still returns XW_OK.
    auto put = [out](auto value) {
        if (out != nullptr) {
            *static_cast<decltype(value)*>(out) = value;
        }
    };
    switch (key) {
    case XWK_OUTPUT_TABLE:
        if (out != nullptr && !m_outputTable.empty()) {
            // The caller provides room for as many bytes as XWK_TABLE_LENGTH reports. An empty
            // table leaves the buffer unwritten.
            const size_t n = std::min<size_t>(m_outputTable.size(), static_cast<size_t>(m_nTableLength));
            std::memcpy(out, m_outputTable.data(), n);
        }
        return XW_OK;
    case XWK_MODALITY_TABLE:
        if (out != nullptr && !m_modalityTable.empty()) {
            const size_t n = std::min<size_t>(m_modalityTable.size(), static_cast<size_t>(std::max(m_nModalityEntries, 0)));
            std::memcpy(out, m_modalityTable.data(), n * sizeof(int));
        }
        return XW_OK;
    case XWK_TABLE_LENGTH:
        put(m_nTableLength);
        // The second value tells where the table starts: entry 0 stands for the minimum, less the
        // post intercept. A minimum of -1024 with a post intercept of 100 gives -1124.
        if (out2 != nullptr) {
            *static_cast<int*>(out2) = TruncToInt(m_nMinimum - m_dPostIntercept);
        }
        return XW_OK;
    case XWK_MODALITY_ENTRIES: put(m_nModalityEntries); return XW_OK;
    case XWK_MINIMUM: put(m_nMinimum); return XW_OK;
    case XWK_MODALITY_OFFSET: put(static_cast<int>(m_nModalityOffset)); return XW_OK;
    case XWK_WINDOW_LEVEL: put(m_nLevel); return XW_OK;
    case XWK_WINDOW_WIDTH: put(m_nWidth); return XW_OK;
    case XWK_PADDING_PRESENT: put(m_nPaddingPresent); return XW_OK;
    case XWK_PADDING_RANGE:
        put(m_nPaddingValue);
        if (out2 != nullptr) {
            *static_cast<WORD*>(out2) = m_nPaddingLimit;
        }
        return XW_OK;
    case XWK_USE_VOI_TABLE: put(m_nUseVOITable); return XW_OK;
    case XWK_VOI_EXPLANATION: put(m_strSelectedVOI); return XW_OK;
    case XWK_USE_VOI_FUNCTION: put(m_nUseVOIFunction); return XW_OK;
    case XWK_VOI_FUNCTION_NAME: put(m_strVOIFunction); return XW_OK;
    case XWK_VOI_FUNCTION_PARAM: put(m_fVOIFunctionParam); return XW_OK;
    case XWK_OUTPUT_DEPTH: put(m_nOutputDepth); return XW_OK;
    default: return XW_UNCHANGED;
    }
}

int CXWindowing::SetValue(unsigned int key, void* in, void* in2)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int* asInt = static_cast<const int*>(in);
    switch (key) {
    // For level and width the input is a relative step, not the new value; absolute values go
    // through XWK_WINDOW_ABS.
    case XWK_WINDOW_LEVEL: return asInt != nullptr ? StepLevel(*asInt) : XW_UNCHANGED;
    case XWK_WINDOW_WIDTH: return asInt != nullptr ? StepWidth(*asInt) : XW_UNCHANGED;
    case XWK_WINDOW_ABS: {
        if (asInt == nullptr) {
            return XW_UNCHANGED;
        }
        // The input is two ints, the width first and then the level.
        const bool unchanged = m_nWidth == asInt[0] && m_nLevel == asInt[1];
        m_nWidth = asInt[0];
        m_nLevel = asInt[1];
        // Rebuild even when unchanged: the call also applies a VOI table or function just
        // switched on.
        if (m_nUseVOITable != 0 || m_nUseVOIFunction != 0) {
            UpdateWindowingTable2();
        } else {
            UpdateWindowingTable();
        }
        return unchanged ? XW_UNCHANGED : XW_OK;
    }
    case XWK_INVERT:
        // A toggle: the input is ignored, and a second call returns to the earlier state.
        m_nInvert = m_nInvert != 0 ? 0 : 1;
        UpdateWindowingTable();
        return XW_OK;
    // The VOI and output depth keys just record the setting. The output table changes at a later
    // rebuild, for instance through XWK_WINDOW_ABS, so several settings can be made before paying
    // for one.
    case XWK_USE_VOI_TABLE: if (asInt) m_nUseVOITable = *asInt; return XW_OK;
    case XWK_VOI_EXPLANATION: if (in) m_strSelectedVOI = *static_cast<const CString*>(in); return XW_OK;
    case XWK_USE_VOI_FUNCTION: if (asInt) m_nUseVOIFunction = *asInt; return XW_OK;
    case XWK_VOI_FUNCTION_NAME: if (in) m_strVOIFunction = *static_cast<const CString*>(in); return XW_OK;
    case XWK_VOI_FUNCTION_PARAM: if (in) m_fVOIFunctionParam = *static_cast<const float*>(in); return XW_OK;
    case XWK_OUTPUT_DEPTH: if (asInt) m_nOutputDepth = *asInt; return XW_OK;
    default: return XW_UNCHANGED;
    }
}

int CXWindowing::BitDepthStep() const
{
    if (m_nBitDepth == 12) {
        return 2;
    }
    return m_nBitDepth == 16 ? 3 : 1;
}

// Step of SetValue keys 6 and 7: whole bit-depth steps on wide ranges, a fifth of the delta
// (never zero) on narrow ones.
int CXWindowing::RelativeStep(int delta) const
{
    double range = std::fabs(static_cast<double>(m_nMaximum) - m_nMinimum);
    if (m_dSlope != 0.0) {
        // The range is measured in modality units when a slope is set: stored values 0..200 with
        // slope 2 span 400 and count as wide. The threshold is 256.
        range = std::fabs((m_nMaximum * m_dSlope + m_dIntercept) - (m_nMinimum * m_dSlope + m_dIntercept));
    }
    if (range >= 256.0) {
        return BitDepthStep() * delta;
    }
    // On a narrow range a delta of 10 moves by 2, while a delta of 3 gives 0.6, which truncates to
    // 0 and is raised to 1.
    const int step = TruncToInt(0.2 * delta);
    return delta > 0 ? std::max(step, 1) : std::min(step, -1);
}

// Runs under the lock that SetValue already holds. The mutex is not recursive, so neither this
// method nor StepWidth or RebuildTable may take it again.
int CXWindowing::StepLevel(int delta)
{
    const int level = m_nLevel + RelativeStep(delta);
    if (level == m_nLevel) {
        return XW_UNCHANGED;
    }
    m_nLevel = level;
    RebuildTable();
    return XW_OK;
}

int CXWindowing::StepWidth(int delta)
{
    // The floor of 2 is applied before the comparison, so stepping down at width 2 reports
    // XW_UNCHANGED and skips the rebuild.
    const int width = std::max(2, m_nWidth + RelativeStep(delta));
    if (width == m_nWidth) {
        return XW_UNCHANGED;
    }
    m_nWidth = width;
    RebuildTable();
    return XW_OK;
}

void CXWindowing::RebuildTable()
{
    // A VOI table or function switched on is kept while the window steps.
    if (m_nUseVOITable != 0 || m_nUseVOIFunction != 0) {
        UpdateWindowingTable2();
    } else {
        UpdateWindowingTable();
    }
}

// The lock is taken here too, although the pipeline's own thread is the only caller: the
// rebuild replaces the output table that a rendering thread may be reading.
int CXWindowing::ChangeWLByOffset(int d)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int change = d * BitDepthStep();
    if (change == 0) {
        return XW_UNCHANGED;
    }
    // The sign is opposite to StepLevel: a positive offset lowers the level. For 12-bit images an
    // offset of 10 takes 20 off it. ChangeWWByOffset narrows the width in the same way.
    m_nLevel -= change;
    RebuildTable();
    return XW_OK;
}

int CXWindowing::ChangeWWByOffset(int d)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int width = std::max(2, m_nWidth - d * BitDepthStep());
    if (width == m_nWidth) {
        return XW_UNCHANGED;
    }
    m_nWidth = width;
    RebuildTable();
    return XW_OK;
}

// An empty or reversed range (every pixel was padding) still gets a one-entry table.
void CXWindowing::SetTableRange(int minimum, int maximum)
{
    m_nMinimum = minimum;
    m_nMaximum = std::max(minimum, maximum);
    // Both ends are included, so 0..255 gives 256 entries. Tables placed relative to the old
    // minimum no longer fit after this call and have to be rebuilt before the next lookup.
    m_nTableLength = m_nMaximum - m_nMinimum + 1;
}

bool CXWindowing::InvertedFirstGeneration() const
{
    // Inversions cancel in pairs, so the parity of their number decides: a negative slope together
    // with the user's inversion shows the image upright in grey again. UpdateWindowingTable2
    // leaves the slope out of its own count.
    return ((m_nInvert + m_nPresentationInversion + (m_dSlope < 0.0 ? 1 : 0)) & 1) != 0;
}

int CXWindowing::PrepareGSPSProcessing(CXGSPSInfo* info)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (info == nullptr) {
        return XW_OK;
    }
    m_nBitDepth = info->m_nBitDepth;
    // The order matters: the bit depth sizes the modality table, that table yields the range, the
    // VOI table is sized and placed by the range, and the output table is computed from all of
    // them.
    MakeModalityTable(*info);
    PrepareWindowingTable(*info);
    UpdateWindowingTable();
    return XW_OK;
}

int CXWindowing::PrepareGSPSProcessing2(CXGSPSInfo* info, int minimum, int maximum)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (info == nullptr) {
        return XW_OK;
    }
    m_nBitDepth = info->m_nBitDepth;
    SetTableRange(minimum, maximum);
    m_modalityTable.clear();
    if (m_nMinimum >= 0 && m_nMaximum < 256 && m_nBitDepth == 8) {
        m_nLevel = 128;
        m_nWidth = 256;
    } else if (info->m_nWindowWidth == 0) {
        if (m_dSlope != 0.0) {
            // The default window covers the whole range in modality units, because
            // UpdateWindowingTable converts it back to stored units. Slope 1 and intercept -1024
            // over 0..4095 give -1024 and 3071, thus level 1023 and width 4095. A negative slope
            // makes hi the smaller value, so the difference is reversed to keep the width
            // positive.
            const int lo = TruncToInt(m_nMinimum * m_dSlope + m_dIntercept);
            const int hi = TruncToInt(m_nMaximum * m_dSlope + m_dIntercept);
            m_nLevel = (lo + hi) / 2;
            m_nWidth = m_dSlope > 0.0 ? hi - lo : lo - hi;
        } else {
            m_nLevel = (m_nMinimum + m_nMaximum) / 2;
            m_nWidth = m_nMaximum - m_nMinimum;
        }
    }
    PrepareWindowingTable(*info);
    UpdateWindowingTable();
    return XW_OK;
}

int CXWindowing::PrepareGSPSProcessing3(CXGSPSInfo* info, _IMAGE_2D image, int minimum,
                                        int maximum, int invert, int paddingDefault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_nPrevMinimum != -1 && m_nPrevMaximum != -1) {
        // FindSuitableWindowingValue reads this flag to decide whether a window from an earlier
        // call may stay.
        m_nRangeChanged = (m_nPrevMinimum != minimum || m_nPrevMaximum != maximum) ? 1 : 0;
    }
    m_nPrevMinimum = minimum;
    m_nPrevMaximum = maximum;

    if (info == nullptr) {
        // Without image information a range inside the present one needs no work, since the table
        // already covers it.
        if (minimum < m_nMinimum || maximum > m_nMaximum) {
            SetTableRange(minimum, maximum);
            m_nInvert = invert;
            UpdateWindowingTable2();
        }
        return XW_OK;
    }
    m_nBitDepth = info->m_nBitDepth;
    m_nInvert = invert;
    // A VOI table in use keeps the present range, because its entries were placed relative to that
    // minimum; a new range here would shift them against the pixel values.
    const bool voiInUse = m_nVOILoaded != 0 && m_nUseVOITable != 0 && !m_voiTable.empty();
    if (!voiInUse) {
        if (info->m_nBitDepth < 3) {
            SetTableRange(minimum, maximum);
        } else {
            SetTableRange(0, 255);
        }
        m_modalityTable.clear();
        if (info->m_nWindowWidth == 0) {
            FindSuitableWindowingValue(*info, image, paddingDefault);
        }
    }
    PrepareWindowingTable2(*info);
    UpdateWindowingTable2();
    return XW_OK;
}

void CXWindowing::FindSuitableWindowingValue(const CXGSPSInfo& /*info*/, _IMAGE_2D image,
                                             int paddingDefault)
{
    // A window that is already set survives while the range stays the same, so the user's setting
    // carries over from call to call.
    if (m_nWidth > 0 && m_nRangeChanged == 0) {
        return;
    }
    m_nRangeChanged = 0;
    m_nWidth = m_nMaximum - m_nMinimum;
    m_nLevel = (m_nMaximum + m_nMinimum) / 2;
    if (paddingDefault != 0 && m_nPaddingPresent != 0) {
        // With padding present and paddingDefault set, the window derived from the range is
        // replaced by a fixed one: 0 to 4096 for two-byte values, 0 to 256 otherwise.
        if (image.nBytesPerValue == 2) {
            m_nWidth = 4096;
            m_nLevel = 2048;
        } else {
            m_nWidth = 256;
            m_nLevel = 128;
        }
    }
}

void CXWindowing::MakeModalityTable(const CXGSPSInfo& info)
{
    // Tables beyond 16 bits would not fit in memory; such depths never carry a grey image.
    const int depth = std::clamp(m_nBitDepth, 0, 16);
    const int entries = 1 << depth;
    // At 16 bits index 0 stands for the stored value -32768, at other depths for 0. The range and
    // the LUT position below both rest on this offset.
    m_nModalityOffset = static_cast<short>(m_nBitDepth == 16 ? -(entries / 2) : 0);
    int minimum = 0;
    int maximum = 0;
    if (info.HasModalityLUT()) {
        const LutReader lut(info.m_modalityLUT, info.m_nModalityLUTEntries, 16);
        i64 s = FirstMapped(info.m_nModalityLUTFirstMapped, info.m_nPixelRepresentation);
        if (info.m_nPixelRepresentation != 0) {
            // Turns a signed first mapped value into a table index: at 16 bits, -1024 becomes
            // -1024 + 32768 = 31744.
            s -= m_nModalityOffset;
        }
        m_modalityTable.resize(static_cast<size_t>(entries));
        for (int p = 0; p < entries; ++p) {
            m_modalityTable[static_cast<size_t>(p)] = lut.Placed(p, s);
        }
        // The LUT may rise or fall, so either end can hold the smaller value.
        const int first = lut.At(0);
        const int last = lut.At(lut.Entries() - 1);
        minimum = std::min(first, last);
        maximum = std::max(first, last);
        m_nModalityEntries = entries;
    } else if (info.m_dRescaleSlope == 0.0) {
        // A slope of 0 means no rescale: there is no table, and the range is that of the stored
        // values, 0..4095 at 12 bits.
        m_modalityTable.clear();
        m_nModalityEntries = 0;
        minimum = m_nModalityOffset;
        maximum = entries - 1 + m_nModalityOffset;
    } else {
        m_modalityTable.resize(static_cast<size_t>(entries));
        for (int p = 0; p < entries; ++p) {
            const double v = static_cast<double>(p) + m_nModalityOffset;
            m_modalityTable[static_cast<size_t>(p)] = TruncToInt(info.m_dRescaleIntercept + info.m_dRescaleSlope * v);
        }
        // The mapping is linear, so its extremes lie at the two ends, swapped when the slope is
        // negative. A 12-bit image with slope 1 and intercept -1024 gives -1024..3071.
        minimum = m_modalityTable.front();
        maximum = m_modalityTable.back();
        if (info.m_dRescaleSlope < 0.0) {
            std::swap(minimum, maximum);
        }
        m_nModalityEntries = entries;
    }
    SetTableRange(minimum, maximum);
    if (maximum - minimum + 1 == 0) {
        m_nTableLength = entries;
    }
}

void CXWindowing::PreparePresentationTable(const CXGSPSInfo& info)
{
    if (!info.HasPresentationLUT()) {
        m_presentationTable.clear();
        // Without a LUT the presentation shape acts as one more inversion in the parity count of
        // the Update methods.
        m_nPresentationInversion = info.m_nPresentationShape;
        return;
    }
    const LutReader lut(info.m_presentationLUT, info.m_nPresentationLUTEntries, info.m_nPresentationLUTBits);
    const int shift = lut.Shift();
    const i64 n = lut.Entries();
    const i64 s = static_cast<i64>(FirstMapped(info.m_nPresentationLUTFirstMapped, info.m_nPixelRepresentation)) - m_nMinimum;
    // The upper limit of 255 sends the last position to the last entry. For 4096 entries placed at
    // 0 the step is 16: position 100 reads entry 1600 and position 255 reads entry 4095.
    const i64 e = std::min<i64>(s + n, 255);
    m_presentationTable.assign(256, 0);
    for (i64 p = 0; p < 256; ++p) {
        i64 j = n - 1;
        if (p < s) {
            j = 0;
        } else if (p < e) {
            j = p * (n / 256);
        }
        m_presentationTable[static_cast<size_t>(p)] = static_cast<WORD>((lut.At(j) >> shift) & 0xFF);
    }
}

void CXWindowing::PrepareWindowingTable(const CXGSPSInfo& info)
{
    if (info.HasVOILUT()) {
        const LutReader lut(info.m_voiLUT, info.m_nVOILUTEntries, info.m_nVOILUTBits);
        const int shift = lut.Shift();
        const i64 s = static_cast<i64>(FirstMapped(info.m_nVOILUTFirstMapped, info.m_nPixelRepresentation)) - m_nMinimum;
        m_voiTable.resize(static_cast<size_t>(m_nTableLength));
        for (i64 p = 0; p < m_nTableLength; ++p) {
            // Entries are cut to 8 bits here because UpdateWindowingTable shows them directly as
            // grey, without a window. PrepareWindowingTable2 keeps the full values, since
            // UpdateWindowingTable2 windows them.
            m_voiTable[static_cast<size_t>(p)] = static_cast<WORD>((lut.Placed(p, s) >> shift) & 0xFF);
        }
    } else {
        // A table left from the previous image must not be applied to this one.
        m_voiTable.clear();
        if (info.m_nWindowWidth != 0) {
            m_nLevel = info.m_nWindowCenter - info.m_nModalityOffset;
            m_nWidth = info.m_nWindowWidth;
        }
        // A width of -1 marks that no window is set, and the Update methods return early on it.
        // Setting 0 lets the rebuild go on.
        if (m_nWidth == -1) {
            m_nLevel = 0;
            m_nWidth = 0;
        }
    }
    PreparePresentationTable(info);
}

void CXWindowing::PrepareWindowingTable2(const CXGSPSInfo& info)
{
    const GSPS_VOILUT* candidate = nullptr;
    for (const GSPS_VOILUT& choice : info.m_voiLuts) {
        // A choice without an explanation counts only while VOI tables are switched on. Of several
        // matching choices, the last one with a table and the last one with a window win, and
        // these may be different choices.
        if (choice.strExplanation.IsEmpty() && m_nUseVOITable == 0) {
            continue;
        }
        if (choice.strExplanation != m_strSelectedVOI) {
            continue;
        }
        if (!choice.table.empty()) {
            candidate = &choice;
        }
        if (choice.nWindowWidth > 0) {
            m_nLevel = choice.nWindowCenter;
            m_nWidth = choice.nWindowWidth;
        }
    }
    if (candidate != nullptr && m_nVOILoaded != 0 && m_nUseVOITable != 0) {
        const LutReader lut(candidate->table, candidate->nEntries, candidate->nBitsPerEntry);
        const int first = lut.At(0);
        const int last = lut.At(lut.Entries() - 1);
        // A constant LUT is ignored, as it would give a window of width 0.
        if (first != last) {
            const int lo = std::min(first, last);
            const int hi = std::max(first, last);
            // The range has to cover the LUT's output as well as the pixel values, because
            // UpdateWindowingTable2 limits the window edges to it while comparing them with LUT
            // output. Pixels 0..255 with LUT output 0..4095 need 0..4095. The wider range also
            // sets the length and start of the table below.
            SetTableRange(std::min(m_nMinimum, lo), std::max(m_nMaximum, hi));
            // The table is read at v - minimum, so it is placed at its first mapped value
            // relative to the same minimum.
            const i64 s = static_cast<i64>(FirstMapped(candidate->nFirstMapped, info.m_nPixelRepresentation)) - m_nMinimum;
            m_voiTable.resize(static_cast<size_t>(m_nTableLength));
            for (i64 p = 0; p < m_nTableLength; ++p) {
                m_voiTable[static_cast<size_t>(p)] = lut.Placed(p, s);
            }
            // The window spans the whole LUT output: 0..4095 gives level 2047 and width 4095.
            m_nLevel = (hi + lo) >> 1;
            m_nWidth = hi - lo;
        }
    }
    if (m_nWidth == -1 && info.m_nWindowWidth != 0) {
        m_nLevel = info.m_nWindowCenter;
        m_nWidth = info.m_nWindowWidth;
    }
    if (m_nWidth == -1) {
        m_nLevel = 0;
        m_nWidth = 0;
    }
    PreparePresentationTable(info);
}

void CXWindowing::UpdateWindowingTable()
{
    if (m_nWidth == -1) {
        return;
    }
    m_outputTable.assign(static_cast<size_t>(m_nTableLength), 0);
    BYTE* out = m_outputTable.data();
    const i64 n = m_nTableLength;

    // The window is given in modality units; the table is indexed by stored values.
    i64 level = m_nLevel;
    i64 width = m_nWidth;
    if (m_dSlope > 0.0) {
        // Slope 2 and intercept -1000 turn level 40 and width 400 into level 520 and width 200 in
        // stored units. For a negative slope the width is divided by the slope's magnitude to stay
        // positive, and the reversed direction is left to InvertedFirstGeneration.
        level = TruncToInt((m_nLevel - m_dIntercept) / m_dSlope);
        width = TruncToInt(m_nWidth / m_dSlope);
    } else if (m_dSlope < 0.0) {
        level = TruncToInt((m_nLevel - m_dIntercept) / m_dSlope);
        width = TruncToInt(m_nWidth / -m_dSlope);
    }
    const WindowEdges w(level, width, m_nMinimum, m_nMaximum);
    const bool inverted = InvertedFirstGeneration();

    if (!m_voiTable.empty()) {
        // A VOI table replaces the window altogether, and a presentation LUT replaces the
        // inversion. Output entries beyond the VOI table keep the 0 they were assigned.
        const size_t count = std::min<size_t>(m_voiTable.size(), static_cast<size_t>(n));
        for (size_t i = 0; i < count; ++i) {
            const int v = LowByte(m_voiTable[i]);
            if (!m_presentationTable.empty()) {
                out[i] = static_cast<BYTE>(LowByte(m_presentationTable[static_cast<size_t>(v)]));
            } else {
                out[i] = static_cast<BYTE>(inverted ? 255 - v : v);
            }
        }
        return;
    }

    const i64 rampBegin = w.a - m_nMinimum;
    const i64 rampEnd = w.b - m_nMinimum;
    int below = 0;
    int above = 0;
    // The presentation LUT is indexed by the grey value 0..255, so its end entries serve the areas
    // below and above the window.
    if (!m_presentationTable.empty()) {
        below = LowByte(m_presentationTable[0]);
        above = LowByte(m_presentationTable[255]);
    } else {
        below = w.Edge(w.a, 255);
        above = w.Edge(w.b, 255);
        if (inverted) {
            below = 255 - below;
            above = 255 - above;
        }
    }
    std::memset(out, below, static_cast<size_t>(std::clamp<i64>(rampBegin, 0, n)));
    // Level 128 and width 256 over 0..255 run from value 0 to 254: entry 128 gets 255 x 128 / 256
    // = 127 after truncation, or 128 when inverted.
    RampCounter ramp(w.a, w.low, 255, w.divisor);
    for (i64 i = rampBegin; i < rampEnd; ++i, ramp.Next()) {
        const i64 r = ramp.Value();
        if (!m_presentationTable.empty()) {
            out[i] = static_cast<BYTE>(LowByte(m_presentationTable[static_cast<size_t>(r & 0xFF)]));
        } else {
            out[i] = static_cast<BYTE>(inverted ? 255 - r : r);
        }
    }
    // The ramp ends at the range maximum at the latest, so at least the last entry is filled here.
    if (rampEnd < n) {
        std::memset(out + std::max<i64>(rampEnd, 0), above, static_cast<size_t>(n - std::max<i64>(rampEnd, 0)));
    }
}

void CXWindowing::UpdateWindowingTable2()
{
    if (m_nWidth == -1) {
        return;
    }
    const i64 n = m_nTableLength;
    std::vector<int> entries(static_cast<size_t>(n), 0);
    int m = 255;
    // The larger scales of 1023 and 4095 serve VOI functions on images deeper than 8 bits. The
    // curves are computed at that precision and reduced to bytes at the end.
    if (m_nUseVOIFunction != 0 && m_nBitDepth > 8) {
        if (m_nOutputDepth == 1) {
            m = 1023;
        } else if (m_nOutputDepth == 2) {
            m = 4095;
        }
    }
    const WindowEdges w(m_nLevel, m_nWidth, m_nMinimum, m_nMaximum);
    const bool inverted = ((m_nInvert + m_nPresentationInversion) & 1) != 0;
    const double wd = static_cast<double>(w.divisor);
    auto ramp = [&](i64 v) { return static_cast<double>(m) * static_cast<double>(v - w.low) / wd; };
    int below = w.Edge(w.a, m);
    int above = w.Edge(w.b, m);
    if (inverted) {
        below = m - below;
        above = m - above;
    }

    if (!m_presentationTable.empty()) {
        for (i64 i = 0; i < n; ++i) {
            const i64 v = m_nMinimum + i;
            size_t index = 255;
            if (v < w.a) {
                index = 0;
            } else if (v < w.b) {
                index = static_cast<size_t>(std::clamp<i64>(TruncToInt(255.0 * static_cast<double>(v - w.low) / wd), 0, 255));
            }
            entries[static_cast<size_t>(i)] = LowByte(m_presentationTable[index]);
        }
        // These entries are already bytes. With m left at 4095 the final scaling would shrink them
        // again, turning 200 into 12.
        m = 255;
    } else if (m_nUseVOITable != 0 && !m_voiTable.empty()) {
        const size_t count = std::min<size_t>(m_voiTable.size(), static_cast<size_t>(n));
        for (size_t i = 0; i < count; ++i) {
            // The window is applied to the LUT's output, not to the pixel value that the index
            // stands for.
            const i64 v = m_voiTable[i];
            int e = 0;
            if (v < w.a) {
                e = below;
            } else if (v >= w.b) {
                e = above;
            } else {
                e = ClampInt(TruncToInt(ramp(v)), 0, m);
                if (inverted) {
                    e = m - e;
                }
            }
            entries[i] = e;
        }
    } else if (m_nUseVOIFunction != 0) {
        const float p = m_fVOIFunctionParam;
        const float ep = std::exp(p);
        const bool sigmoid = m_strVOIFunction.Find(L"SIGMOID") >= 0;
        const bool logarithmic = !sigmoid && m_strVOIFunction.Find(L"LOGARITHMIC") >= 0;
        const bool exponential = !sigmoid && !logarithmic && m_strVOIFunction.Find(L"EXPONENTIAL") >= 0;
        // p = 0 makes both curves the identity in the limit; their formulas would divide by 0.
        const bool curved = p != 0.0F;
        for (i64 i = 0; i < n; ++i) {
            const i64 v = m_nMinimum + i;
            int e = 0;
            if (sigmoid) {
                // The sigmoid has no edges, so it is handled before the edge tests and values
                // outside the window still vary. With m = 255, p = 1 and width 400 the level
                // itself gives 128, and 200 above it gives x = -2 and 225.
                const float x = static_cast<float>(-4.0 * p * static_cast<double>(v - m_nLevel) / wd);
                const float ex = std::exp(x);
                const double s = static_cast<double>(m) / (1.0 + static_cast<double>(ex));
                e = inverted ? RoundHalfUp(m - s) : RoundHalfUp(s);
            } else if (v < w.a) {
                e = below;
            } else if (v >= w.b) {
                e = above;
            } else if (logarithmic || exponential) {
                // Inversion is applied to the input of the curve, not to its result. Both curves
                // keep 0 and m fixed: with p = 1 and m = 255, an input of 127 becomes 158 on the
                // logarithmic curve and 96 on the exponential one.
                double x = inverted ? static_cast<double>(TruncToInt(m - ramp(v)))
                                    : static_cast<double>(static_cast<WORD>(RoundHalfUp(ramp(v))));
                if (!curved) {
                    e = TruncToInt(x);
                } else if (logarithmic) {
                    e = RoundHalfUp((m / p) * std::log(1.0 + (ep - 1.0) * x / m));
                } else {
                    e = RoundHalfUp(m * (std::exp(p * x / m) - 1.0) / (ep - 1.0));
                }
            } else {
                // Reached inside the window when the function name matches none of the three: a
                // plain linear ramp.
                e = inverted ? TruncToInt(m - ramp(v)) : TruncToInt(ramp(v));
            }
            entries[static_cast<size_t>(i)] = ClampInt(e, 0, m);
        }
    }

    // The table holds bytes: deeper outputs are brought to 8 bits rather than cut to their
    // low byte, which would wrap the grey scale.
    m_outputTable.assign(static_cast<size_t>(n), 0);
    for (i64 i = 0; i < n; ++i) {
        const int e = entries[static_cast<size_t>(i)];
        // Adding m / 2 rounds to the nearest value: on the 4095 scale, 2048 becomes 128 and 4095
        // becomes 255.
        m_outputTable[static_cast<size_t>(i)] = static_cast<BYTE>(m == 255 ? e : (e * 255 + m / 2) / m);
    }
}

namespace {

namespace tag = ostrel::tag;

// LUT data that is not one value per entry is read as one block of this size (a LUT has at
// most 65536 entries of 16 bits).
constexpr int kLUTBlockBytes = 196608;

// Reads LUT Descriptor and LUT Data of an item. The table holds at least the descriptor's
// number of entries (missing ones 0), so that callers can index it by the descriptor.
bool ReadLUT(CDcmItem* item, unsigned short& entries, unsigned short& firstMapped, unsigned short& bits,
             std::vector<WORD>& table, int& dataBytes)
{
    // The descriptor's three values have to be read in this order, since each GetNextValue
    // continues from the read before it. On failure the outputs may already be partly overwritten,
    // so callers must go by the return value.
    if (item == nullptr || item->GetValue(tag::LUTDescriptor, &entries) != DCM_SUCCESS ||
        item->GetNextValue(tag::LUTDescriptor, &firstMapped) != DCM_SUCCESS ||
        item->GetNextValue(tag::LUTDescriptor, &bits) != DCM_SUCCESS) {
        return false;
    }
    int count = 0;
    if (item->GetValueCount(tag::LUTData, &count) != DCM_SUCCESS || count <= 0) {
        return false;
    }
    const size_t declared = entries == 0 ? 65536 : entries;
    unsigned long valueLength = 0;
    // The counts differ for packed 8-bit data, such as 256 entries in 128 words, and for a
    // declared 0 that means 65536. If the length cannot be read, the values are fetched one by one
    // instead.
    if (count != entries && item->GetValueLength(tag::LUTData, 1, &valueLength) == DCM_SUCCESS) {
        // The zero-filled block has 98304 words, more than the 65536 entries a descriptor can
        // declare, so indexing by the descriptor stays inside it.
        table.assign(kLUTBlockBytes / 2, 0);
        int length = 0;
        if (item->GetValue(tag::LUTData, kLUTBlockBytes, table.data(), &length) != DCM_SUCCESS) {
            return false;
        }
        dataBytes = length;
        return true;
    }
    table.assign(std::max(declared, static_cast<size_t>(count)), 0);
    for (int i = 0; i < count; ++i) {
        unsigned short v = 0;
        const DCMRESULT r = i == 0 ? item->GetValue(tag::LUTData, &v) : item->GetNextValue(tag::LUTData, &v);
        if (r != DCM_SUCCESS) {
            return false;
        }
        table[static_cast<size_t>(i)] = v;
    }
    dataBytes = count * 2;
    return true;
}

}  // namespace

int CXWindowing::GetLUTData(CDcmItem* item, unsigned short& entries, unsigned short& firstMapped,
                            unsigned short& bits, unsigned short*& table)
{
    std::vector<WORD> values;
    int dataBytes = 0;
    if (!ReadLUT(item, entries, firstMapped, bits, values, dataBytes)) {
        return 0;
    }
    // The caller owns the array and releases it with delete[]. Packed 8-bit data is handed over
    // still packed, and on failure table is left untouched.
    table = new unsigned short[values.size()];
    std::copy(values.begin(), values.end(), table);
    return 1;
}

int CXWindowing::MakeVOITable(CDcmItem* item, _GSPS_VOILUT* voi, int makeCurrent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    unsigned short entries = 0;
    unsigned short first = 0;
    unsigned short bits = 0;
    std::vector<WORD> values;
    int dataBytes = 0;
    if (voi == nullptr || !ReadLUT(item, entries, first, bits, values, dataBytes)) {
        // A failed load clears the flag, which keeps PrepareWindowingTable2 from applying a VOI
        // table, and leaves voi as it was.
        m_nVOILoaded = 0;
        return 0;
    }
    CString explanation;
    item->GetValue(tag::LUTExplanation, explanation);
    const size_t n = entries == 0 ? 65536 : entries;
    // One word per entry, whatever the source layout. LutReader detects packing by fewer words
    // than entries, so it will not unpack this table a second time.
    voi->table.resize(n);
    if (bits == 8 && static_cast<size_t>(dataBytes) < 2 * n) {
        // 8-bit entries that arrived packed, two a word: one entry per byte.
        const BYTE* bytes = reinterpret_cast<const BYTE*>(values.data());
        for (size_t j = 0; j < n; ++j) {
            voi->table[j] = j < static_cast<size_t>(dataBytes) ? bytes[j] : 0;
        }
    } else {
        std::copy_n(values.begin(), n, voi->table.begin());
    }
    voi->nFirstMapped = first;
    voi->nEntries = entries;
    voi->nBitsPerEntry = bits;
    voi->strExplanation = explanation;
    // The selected explanation moves to this LUT just when VOI tables are switched on;
    // PrepareWindowingTable2 finds its choice by that text. Nothing is rebuilt here, so the LUT
    // shows after the next Prepare call.
    if (makeCurrent != 0) {
        m_strLastVOI = explanation;
        if (m_nUseVOITable != 0) {
            m_strSelectedVOI = explanation;
        }
    }
    m_nVOILoaded = 1;
    return 1;
}
