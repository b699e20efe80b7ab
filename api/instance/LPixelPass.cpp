/*
 * Runs one pass in place over the samples of a frame: it moves overlay bits to their plane, masks
 * and sign-extends the samples, applies a table or a computed rescale and finds the range without
 * the padding values. Prepare has to succeed first, since it settles the flags and masks the loops
 * rely on; SetClamp and SetPadding take effect when called before Run. Run chooses the sample type
 * and RunTyped the loop: Loop handles all options, FastLoop the usual ones, and FastLoop may hand
 * 16-bit data on to MaskSamples16 or RescaleLoop16. The loops must agree on stored values and
 * range, so a change to one usually concerns the others.
 */
#include "api/instance/LPixelPass.h"

#include "Ostrel/LData.h"
#include "api/instance/LMlutManager.h"
#include "api/instance/LMlutTable.h"
#include "dicomkit/McTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lpixelpass {

// The range of a signed 16-bit sample, where shifted and mapped values are held.
constexpr int kSampleLowest = std::numeric_limits<std::int16_t>::min();
constexpr int kSampleHighest = std::numeric_limits<std::int16_t>::max();

// Values beyond int are held at its ends instead of wrapping: an unsigned 32-bit sample of
// 4000000000 counts as 2147483647.
int ToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The overlay bits of a pixel: for unsigned 16-bit data every listed bit at or above the
// stored bits (all of them when none is listed), else the record's one overlay bit.
std::uint64_t OverlayMask(const CLData& frame, int bytesPerPixel)
{
    const int bits = bytesPerPixel * 8;
    std::uint64_t mask = 0;
    if (bytesPerPixel == 2 && frame.m_nPixelRepresentation == 0) {
        if (frame.m_overlayBitPositions.empty()) {
            // With 12 bits stored this gives the mask 0xF000.
            for (int bit = frame.m_nBitsStored; bit < 16; ++bit)
                mask |= std::uint64_t{1} << bit;
        }
        // Listed bits below the stored bits belong to the pixel value and are passed over.
        for (const unsigned int bit : frame.m_overlayBitPositions) {
            if (bit >= frame.m_nBitsStored && bit < 16)
                mask |= std::uint64_t{1} << bit;
        }
    } else if (frame.m_nOverlayBitPosition >= 0 && frame.m_nOverlayBitPosition < bits) {
        mask = std::uint64_t{1} << frame.m_nOverlayBitPosition;
    }
    return mask;
}

// 16-bit samples masked to their stored bits (and sign-extended from the high bit when signed)
// in place, eight at a time where the processor allows; widens [minimum, maximum] by them.
// Signed samples may also be shifted by an integer rescale, saturated to 16 bits as the
// modality table's results are: the same values without a lookup per sample. wrap is added
// modulo 2^16 after the range is taken (a table that only moves the values), in the same pass.
void MaskSamples16(std::uint16_t* pixels, std::size_t count, std::uint16_t mask, std::uint16_t sign, bool isSigned,
                   std::int16_t shift, std::uint16_t wrap, int& minimum, int& maximum)
{
    // The range is kept in signed lanes: unsigned samples are compared with their top bit flipped.
    const std::uint16_t flip = isSigned ? 0 : 0x8000;
    // Turns a 16-bit pattern into the number it stands for: 0xFFFF is -1 for signed samples and
    // 65535 for unsigned ones.
    auto toInt = [isSigned](std::uint16_t bits) {
        return isSigned ? static_cast<int>(static_cast<std::int16_t>(bits)) : static_cast<int>(bits);
    };
    auto one = [&](std::uint16_t raw) {
        std::uint16_t u = raw & mask;
        // Flipping the sign bit and subtracting it extends the sign without a branch: with sign
        // 0x800, 0xFFF becomes 0x7FF - 0x800 = -1, and 0x7FF comes back unchanged.
        if (isSigned)
            u = static_cast<std::uint16_t>((u ^ sign) - sign);
        if (shift != 0)
            u = static_cast<std::uint16_t>(std::clamp(static_cast<int>(static_cast<std::int16_t>(u)) + shift,
                                                      lpixelpass::kSampleLowest, lpixelpass::kSampleHighest));
        return u;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= 8) {
        const __m128i vMask = _mm_set1_epi16(static_cast<short>(mask));
        const __m128i vSign = _mm_set1_epi16(static_cast<short>(isSigned ? sign : 0));
        const __m128i vFlip = _mm_set1_epi16(static_cast<short>(flip));
        // The shift is added in signed lanes for whatever data comes in, so callers with unsigned
        // samples must pass 0.
        const __m128i vShift = _mm_set1_epi16(shift);
        const __m128i vWrap = _mm_set1_epi16(static_cast<short>(wrap));
        // Each lane starts at the opposite end of its range, so the first eight samples replace
        // both values.
        __m128i low = _mm_set1_epi16(std::numeric_limits<short>::max());
        __m128i high = _mm_set1_epi16(std::numeric_limits<short>::min());
        for (; i + 8 <= count; i += 8) {
            auto* at = reinterpret_cast<__m128i*>(pixels + i);
            __m128i x = _mm_and_si128(_mm_loadu_si128(at), vMask);
            // For unsigned samples vSign is zero and this line changes nothing.
            x = _mm_sub_epi16(_mm_xor_si128(x, vSign), vSign);
            // The saturating add matches the clamp in the scalar path: 32760 + 100 stays at 32767.
            x = _mm_adds_epi16(x, vShift);
            // The wrapped value is stored, while x itself stays unwrapped for the range below.
            _mm_storeu_si128(at, _mm_add_epi16(x, vWrap));
            // SSE2 compares 16-bit lanes only as signed numbers. Flipping the top bit maps 0 to
            // -32768 and 65535 to 32767, which keeps the unsigned order.
            const __m128i c = _mm_xor_si128(x, vFlip);
            low = _mm_min_epi16(low, c);
            high = _mm_max_epi16(high, c);
        }
        alignas(16) std::int16_t lows[8];
        alignas(16) std::int16_t highs[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
        _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
        for (int lane = 0; lane < 8; ++lane) {
            // A second flip restores the real bit pattern before it is merged into the caller's
            // range.
            minimum = std::min(minimum, toInt(static_cast<std::uint16_t>(lows[lane] ^ flip)));
            maximum = std::max(maximum, toInt(static_cast<std::uint16_t>(highs[lane] ^ flip)));
        }
    }
#endif
    // Takes what is left over from the blocks of eight, or all samples without SSE2: of 20
    // samples, the last 4.
    for (; i < count; ++i) {
        const std::uint16_t u = one(pixels[i]);
        pixels[i] = static_cast<std::uint16_t>(u + wrap);
        minimum = std::min(minimum, toInt(u));
        maximum = std::max(maximum, toInt(u));
    }
}

// A table of slope 1 and a whole intercept adds that intercept to every value.
bool WholeShift(const CLMlutKey& key, std::int16_t& shift)
{
    // Slope and intercept are chosen by the same rule as in CLMlutManager::MakeTable, so the shift
    // agrees with the entries. The key's LUT is not looked at here, so the caller must first rule
    // one out.
    const bool outside = key.m_bRescaleOutsideTable != 0;
    const double slope = outside ? 1.0 : key.m_dRescaleSlope;
    const double intercept = outside ? 0.0 : key.m_dRescaleIntercept;
    // An intercept of -1024 passes; -1024.5 does not, nor does one too large for a 16-bit shift.
    if (slope != 1.0 || intercept != std::trunc(intercept) || std::fabs(intercept) > 32767.0)
        return false;
    shift = static_cast<std::int16_t>(intercept);
    return true;
}

} // namespace lpixelpass

bool CLPixelPass::Prepare(const CLData& frame, const CLMlutTable* table)
{
    const int bitsAllocated = frame.m_nBitsAllocated;
    // Rounds up to whole bytes: 12 bits allocated take 2. A result of 3 is turned down, as there
    // is no sample type for it.
    m_nBytesPerPixel = (bitsAllocated + 7) / 8;
    if (m_nBytesPerPixel != 1 && m_nBytesPerPixel != 2 && m_nBytesPerPixel != 4)
        return false;
    // The high bit has to lie within the sample, because the mask and sign shifts below are built
    // from it.
    if (frame.m_nHighBit >= bitsAllocated || frame.m_pPixels == nullptr || frame.m_nColumns <= 0 || frame.m_nRows <= 0)
        return false;
    m_nCount = static_cast<std::size_t>(frame.m_nColumns) * static_cast<std::size_t>(frame.m_nRows);
    // Every loop trusts m_nCount without looking at the buffer length again, so the frame must be
    // long enough here.
    if (m_nCount > frame.m_nPixelLength / static_cast<std::size_t>(m_nBytesPerPixel))
        return false;
    // The loops index the table without bounds, which holds only for a table built for the same
    // depth.
    if (table != nullptr && table->key.m_nBitsAllocated != bitsAllocated)
        return false;
    m_bSigned = frame.m_nPixelRepresentation != 0;
    // High bit 11 gives the mask 0xFFF and the sign bit 0x800. Starting from 2 lets one shift
    // cover the high bit itself.
    m_nMask = (std::uint64_t{2} << frame.m_nHighBit) - 1;
    m_nSign = std::uint64_t{1} << frame.m_nHighBit;
    // Only the pointer is kept, so the table must outlive the run.
    m_pTable = table;
    m_dSlope = frame.m_dRescaleSlope;
    m_dIntercept = frame.m_dRescaleIntercept;
    // Data too deep for a table is rescaled sample by sample, unless the rescale is left to the
    // renderer, has slope 0 or is the identity.
    m_bCompute = table == nullptr && bitsAllocated > CLMlutManager::kMaxTableBits &&
                 frame.m_bRescaleOutsideTable == 0 && m_dSlope != 0.0 && !(m_dSlope == 1.0 && m_dIntercept == 0.0);
    // Signed 16-bit results are held at the ends of their type; unsigned ones wrap when stored.
    m_bClampInt16 = table != nullptr && m_nBytesPerPixel == 2 && m_bSigned;
    m_bRescaleTable = table != nullptr && m_nBytesPerPixel == 2 && table->key.m_lutData.empty();
    std::int16_t shift = 0;
    // The order matters: WholeShift is asked only once the table is known to come from a rescale,
    // not from a LUT.
    const bool shifts = m_bRescaleTable && lpixelpass::WholeShift(table->key, shift);
    m_bShift = m_bClampInt16 && shifts;
    m_nShift = m_bShift ? shift : std::int16_t{0};
    m_bWrap = !m_bSigned && shifts;
    // An intercept of -1024 becomes 64512, so a stored 0 turns into 64512, the low 16 bits of
    // -1024.
    m_nWrap = m_bWrap ? static_cast<std::uint16_t>(shift) : std::uint16_t{0};
    // A plane shorter than the frame is left alone rather than written past.
    m_bPlane = frame.m_pOverlayBits != nullptr && frame.m_nOverlayBitsLength >= (m_nCount + 7) / 8;
    m_nOverlayMask = m_bPlane ? lpixelpass::OverlayMask(frame, m_nBytesPerPixel) : 0;
    // Unsigned MONOCHROME1 data without a table or overlay plane keeps its high bits.
    m_bMask = !(m_nBytesPerPixel == 2 && !m_bSigned && table == nullptr && frame.m_pOverlayBits == nullptr &&
                frame.m_strPhotometric == L"MONOCHROME1");
    return true;
}

// The limits apply to the raw sample before it is masked, and low must not exceed high, as
// std::clamp requires.
void CLPixelPass::SetClamp(bool clamp, int low, int high)
{
    m_bClamp = clamp;
    m_nClampLow = low;
    m_nClampHigh = high;
}

void CLPixelPass::SetPadding(int flag, int vr, WORD value, WORD limit)
{
    // Kind 1 compares as signed, kind 2 as unsigned, and 0 leaves nothing out; a value
    // representation other than SS or US also ends up as 0.
    m_nPaddingKind = flag == 0 ? 0 : vr == SS ? 1 : vr == US ? 2 : 0;
    m_nPaddingValue = value;
    m_nPaddingLimit = limit;
}

// Widens the range by one output value unless it is padding. Padding is judged on the low 16 bits,
// both ends included: with kind 1 a padding value of 63536 means -2000.
inline void CLPixelPass::Count(std::int64_t value)
{
    const int v = lpixelpass::ToInt(value);
    if (m_nPaddingKind == 1) {
        const short s = static_cast<short>(v);
        if (static_cast<short>(m_nPaddingValue) <= s && s <= static_cast<short>(m_nPaddingLimit))
            return;
    } else if (m_nPaddingKind == 2) {
        const WORD u = static_cast<WORD>(v);
        if (m_nPaddingValue <= u && u <= m_nPaddingLimit)
            return;
    }
    if (v < m_nMinimum)
        m_nMinimum = v;
    if (v > m_nMaximum)
        m_nMaximum = v;
}

template <typename T, bool kTable>
void CLPixelPass::Loop(T* pixels, BYTE* plane)
{
    using Unsigned = std::make_unsigned_t<T>;
    const std::uint64_t mask = m_nMask;
    const std::uint64_t sign = m_nSign;
    const std::int32_t* entries = kTable ? m_pTable->entries.data() + m_pTable->offset : nullptr;
    // The extra intercept enters only the range, and only for signed 16-bit samples with a table;
    // the stored pixels do not include it.
    const bool post = m_bClampInt16 && m_dPostIntercept != 0.0;
    for (std::size_t i = 0; i < m_nCount; ++i) {
        const T raw = pixels[i];
        // The overlay must be taken from the raw sample, since masking removes those bits. Sample
        // 10 goes to byte 1, bit 2, and a clear bit is written too, so old contents of the plane
        // do not remain.
        if (m_bPlane) {
            BYTE& byte = plane[i >> 3];
            const BYTE bit = static_cast<BYTE>(1u << (i & 7));
            if ((static_cast<std::uint64_t>(static_cast<Unsigned>(raw)) & m_nOverlayMask) != 0)
                byte |= bit;
            else
                byte &= static_cast<BYTE>(~bit);
        }
        std::int64_t v = raw;
        if (m_bClamp)
            v = std::clamp(v, m_nClampLow, m_nClampHigh);
        if (m_bMask) {
            const std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
            // For a negative sample the subtraction sets all bits from the sign bit up: 0xFFF with
            // sign 0x800 becomes -1 in 64 bits.
            v = m_bSigned ? static_cast<std::int64_t>(u | (0 - (u & sign))) : static_cast<std::int64_t>(u);
        }
        std::int64_t out = v;
        if constexpr (kTable) {
            // Masked values lie inside the table, which was built for this depth.
            out = entries[v];
            if (m_bClampInt16)
                out = std::clamp<std::int64_t>(out, lpixelpass::kSampleLowest, lpixelpass::kSampleHighest);
        } else {
            if (m_bCompute)
                out = CLMlutManager::Rescale(v, m_dSlope, m_dIntercept);
        }
        pixels[i] = static_cast<T>(out);
        // The range gets the value before it is narrowed to the sample type, so it can lie outside
        // what the pixel itself can hold.
        Count(post ? static_cast<std::int64_t>(static_cast<double>(out) + m_dPostIntercept) : out);
    }
}

template <typename T, bool kTable, bool kPadding>
void CLPixelPass::FastLoop(T* pixels)
{
    using Unsigned = std::make_unsigned_t<T>;
    constexpr bool kSigned = std::is_signed_v<T>;
    // 32 bits are enough, because RunTyped sends only samples of one or two bytes here.
    const std::uint32_t mask = static_cast<std::uint32_t>(m_nMask);
    const std::uint32_t sign = static_cast<std::uint32_t>(m_nSign);
    const std::int32_t* entries = kTable ? m_pTable->entries.data() + m_pTable->offset : nullptr;
    const bool signedPadding = m_nPaddingKind == 1;
    // The bounds are widened to int with the sign of the padding kind, so the loop can compare
    // plain integers.
    const int paddingLow = signedPadding ? static_cast<short>(m_nPaddingValue) : m_nPaddingValue;
    const int paddingHigh = signedPadding ? static_cast<short>(m_nPaddingLimit) : m_nPaddingLimit;
    int minimum = m_nMinimum;
    int maximum = m_nMaximum;
    if constexpr (!kPadding && sizeof(T) == 2) {
        // The common case of CT and MR frames, read as they are stored or shifted by their rescale.
        if (!kTable || m_bShift) {
            lpixelpass::MaskSamples16(reinterpret_cast<std::uint16_t*>(pixels), m_nCount,
                                      static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(sign), kSigned,
                                      kTable ? m_nShift : std::int16_t{0}, 0, minimum, maximum);
            m_nMinimum = minimum;
            m_nMaximum = maximum;
            return;
        }
        if constexpr (kTable) {
            // Only a rescale is sure to keep or reverse the order of the values. A LUT may peak in
            // the middle, so its range needs the loop below.
            if (m_bRescaleTable) {
                RescaleLoop16(pixels);
                return;
            }
        }
    }
    for (std::size_t i = 0; i < m_nCount; ++i) {
        const std::uint32_t u = static_cast<Unsigned>(pixels[i]) & mask;
        const std::int32_t v = kSigned ? static_cast<std::int32_t>(u ^ sign) - static_cast<std::int32_t>(sign)
                                       : static_cast<std::int32_t>(u);
        std::int32_t out = v;
        if constexpr (kTable) {
            out = entries[v];
            // Other types are not clamped: the cast below keeps their low bits, while the range
            // sees the full value.
            if constexpr (kSigned && sizeof(T) == 2)
                out = std::clamp(out, lpixelpass::kSampleLowest, lpixelpass::kSampleHighest);
        }
        pixels[i] = static_cast<T>(out);
        // Padding is compared after the table, as in Count. The pixel is already stored by then;
        // only the range skips it.
        if constexpr (kPadding) {
            const int compared = signedPadding ? static_cast<short>(out) : static_cast<WORD>(out);
            if (paddingLow <= compared && compared <= paddingHigh)
                continue;
        }
        minimum = std::min(minimum, static_cast<int>(out));
        maximum = std::max(maximum, static_cast<int>(out));
    }
    m_nMinimum = minimum;
    m_nMaximum = maximum;
}

template <typename T>
void CLPixelPass::RescaleLoop16(T* pixels)
{
    // The range of a monotonic map is that of the ends it maps: found eight at a time while
    // masking, so the lookups carry no comparison from one value to the next.
    int low = std::numeric_limits<int>::max();
    // The search starts with low above high, so a pass over no samples can be recognised
    // afterwards.
    int high = std::numeric_limits<int>::min();
    auto* samples = reinterpret_cast<std::uint16_t*>(pixels);
    // A table that only moves the values wraps them in the masking pass.
    lpixelpass::MaskSamples16(samples, m_nCount, static_cast<std::uint16_t>(m_nMask),
                              static_cast<std::uint16_t>(m_nSign), std::is_signed_v<T>, 0, m_nWrap, low, high);
    const std::int32_t* entries = m_pTable->entries.data() + m_pTable->offset;
    auto map = [entries](int value) {
        const std::int32_t out = entries[value];
        return std::is_signed_v<T> ? std::clamp(out, lpixelpass::kSampleLowest, lpixelpass::kSampleHighest) : out;
    };
    // With m_bWrap the masking pass has already moved the values, and a lookup now would apply the
    // intercept twice.
    if (!m_bWrap)
        for (std::size_t i = 0; i < m_nCount; ++i)
            pixels[i] = static_cast<T>(map(pixels[i]));
    // Without samples the ends are still the start values, which are no valid table positions.
    if (low > high)
        return;
    const int first = map(low);
    const int last = map(high);
    // A negative slope swaps the ends: with slope -1, 0 and 100 map to 0 and -100, so both are
    // tried for each bound. In the wrapped case they are unwrapped results, such as -1024 for a
    // pixel stored as 64512.
    m_nMinimum = std::min(m_nMinimum, std::min(first, last));
    m_nMaximum = std::max(m_nMaximum, std::max(first, last));
}

template <typename T>
void CLPixelPass::RunTyped(T* pixels, BYTE* plane)
{
    // FastLoop knows nothing of these options, so any one of them forces Loop, as does a four-byte
    // sample.
    const bool general = m_bPlane || m_bClamp || !m_bMask || m_bCompute || m_dPostIntercept != 0.0;
    if constexpr (sizeof(T) <= 2) {
        if (!general) {
            const bool padding = m_nPaddingKind != 0;
            if (m_pTable != nullptr)
                padding ? FastLoop<T, true, true>(pixels) : FastLoop<T, true, false>(pixels);
            else
                padding ? FastLoop<T, false, true>(pixels) : FastLoop<T, false, false>(pixels);
            return;
        }
    }
    if (m_pTable != nullptr)
        Loop<T, true>(pixels, plane);
    else
        Loop<T, false>(pixels, plane);
}

// Takes the frame given to Prepare: the count, the sample width and the plane flag were settled
// for it and are not looked at again.
void CLPixelPass::Run(CLData& frame)
{
    m_nMinimum = std::numeric_limits<int>::max();
    m_nMaximum = std::numeric_limits<int>::min();
    BYTE* plane = m_bPlane ? frame.m_pOverlayBits : nullptr;
    void* pixels = frame.m_pPixels;
    // The sign of the case stands for the signedness: -2 is a signed 16-bit sample, 2 an unsigned
    // one.
    switch (m_nBytesPerPixel * (m_bSigned ? -1 : 1)) {
    case 1:
        RunTyped(static_cast<std::uint8_t*>(pixels), plane);
        break;
    case -1:
        RunTyped(static_cast<std::int8_t*>(pixels), plane);
        break;
    case 2:
        RunTyped(static_cast<std::uint16_t*>(pixels), plane);
        break;
    case -2:
        RunTyped(static_cast<std::int16_t*>(pixels), plane);
        break;
    case 4:
        RunTyped(static_cast<std::uint32_t*>(pixels), plane);
        break;
    case -4:
        RunTyped(static_cast<std::int32_t*>(pixels), plane);
        break;
    default:
        break;
    }
    // When every sample was padding, the minimum is still above the maximum and there is no range
    // to use.
    m_bCounted = m_nMinimum <= m_nMaximum;
}
