// The output table of the thumbnail windowing and the VOI and palette tables it is built from.
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include "api/framework/ZeltoTrace.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"

#include <algorithm>
#include <cmath>

namespace thumbnailwindowingtable {

// A count of 0 stands for 65536, which a 16-bit field cannot hold; this is how DICOM writes a full
// lookup table.
inline int EntryCountOf(int entries)
{
    return entries == 0 ? CVThumbnailParamWindowing::kMaxTableSize
                        : std::min(entries, CVThumbnailParamWindowing::kMaxTableSize);
}

// The same 16 bits read differently by pixel representation: 64512 is -1024 for signed pixels and
// stays 64512 for unsigned ones or without an info.
inline int FirstMappedOf(const CVThumbnailGSPSInfo* info, int stored)
{
    return info != nullptr && info->m_nPixelRepresentation != 0 ? static_cast<short>(stored)
                                                                   : static_cast<unsigned short>(stored);
}

inline BYTE Level(double value)
{
    // The clamp comes before the cast because converting a double outside the range of BYTE is
    // undefined.
    return static_cast<BYTE>(std::clamp(value, 0.0, 255.0));
}

} // namespace thumbnailwindowingtable

// Entry p holds the output for stored value range minimum + p. The window is carried back into
// stored units once, which spares a rescale per entry: centre 40 and width 400 with slope 1 and
// intercept -1024 become centre 1064, a ramp from 864 to 1264, and value 1064 gives 127.
void CVThumbnailParamWindowing::UpdateWindowingTable()
{
    using thumbnailwindowingtable::Level;
    const int n = m_tableSize;
    if (static_cast<int>(m_table.size()) == n)
        std::fill(m_table.begin(), m_table.end(), BYTE{0});
    else
        m_table.assign(static_cast<size_t>(std::max(n, 0)), BYTE{0});
    m_allocatedSize = n;
    double w = m_width;
    double z = m_centre;
    if (m_rescale != 0 && m_slope > 0) {
        z = (m_centre - m_intercept) / m_slope;
        w = m_width / m_slope;
    } else if (m_rescale != 0 && m_slope < 0) {
        z = (m_centre - m_intercept) / m_slope;
        // A negative slope would make the width negative; the sign is turned here and the reversed
        // direction is counted in the inversion below.
        w = -(m_width / m_slope);
    }
    // Only the parity counts, so two reasons to invert cancel out: base 1 with the toggle set
    // gives 2 and a normal image.
    const bool inverted = (m_inversionBase + m_invertToggle + (m_rescale != 0 && m_slope < 0 ? 1 : 0)) % 2 != 0;
    if (w <= 0) {
        // A window without width: a step at the centre, which the narrowest window comes to.
        for (int p = 0; p < n; ++p) {
            const BYTE level = m_rangeMin + p < z ? 0 : 255;
            m_table[static_cast<size_t>(p)] = inverted ? static_cast<BYTE>(255 - level) : level;
        }
        return;
    }
    // Half the width is rounded, so width 5 reaches 3 to each side of the centre and width 400
    // reaches 200.
    const int h = static_cast<int>(w / 2 + 0.5);
    const double low = std::trunc(z) - h;
    const double high = std::trunc(z) + h;
    // The ends of the ramp are held inside the value range, and SetRange keeps minimum and maximum
    // in the order that clamp requires. The levels a and b are taken at these held ends: centre
    // 100 and width 400 over 0 to 4095 start at -100, so value 0 already has level 63.
    const double j = std::clamp(low, static_cast<double>(m_rangeMin), static_cast<double>(m_rangeMax));
    const double k = std::clamp(high, static_cast<double>(m_rangeMin), static_cast<double>(m_rangeMax));
    const BYTE a = Level(std::trunc((j - low) * 255 / w));
    const BYTE b = Level(std::trunc((k - low) * 255 / w));
    const auto map = [&](double t) {
        return t < j ? a : t >= k ? b : Level(std::trunc((t - low) * 255 / w));
    };
    // The window here applies to the LUT's output, not to the stored value. A VOI table of another
    // size would not line up with the entries, so it is passed over.
    if (m_voiEnabled != 0 && static_cast<int>(m_voiTable.size()) == n) {
        for (int p = 0; p < n; ++p) {
            const BYTE level = map(m_voiTable[static_cast<size_t>(p)]);
            m_table[static_cast<size_t>(p)] = inverted ? static_cast<BYTE>(255 - level) : level;
        }
    } else if (m_paletteTable.size() == 256) {
        for (int p = 0; p < n; ++p) {
            const double v = m_rangeMin + p;
            // The window picks one of 256 palette positions, 0 below the ramp and 255 from its end
            // on, and the palette byte goes out without the inversion.
            const int index = v < j ? 0 : v >= k ? 255 : static_cast<int>(std::trunc((v - low) * 255 / w)) % 256;
            m_table[static_cast<size_t>(p)] = m_paletteTable[static_cast<size_t>(index)];
        }
    } else {
        for (int p = 0; p < n; ++p) {
            const BYTE level = map(m_rangeMin + p);
            m_table[static_cast<size_t>(p)] = inverted ? static_cast<BYTE>(255 - level) : level;
        }
    }
}

void CVThumbnailParamWindowing::BuildVOITable(CVThumbnailGSPSInfo* info, const _GSPS_VOILUT& entry)
{
    using namespace thumbnailwindowingtable;
    ZeltoTraceEx(L"PrepareWindowingTable VOI Min(%d), Max(%d), TableSize(%d)\n", m_rangeMin, m_rangeMax, m_tableSize);
    // The declared count is limited to the data that is there, so no read runs past the table.
    const int n = std::min(EntryCountOf(entry.nEntries), static_cast<int>(entry.table.size()));
    if (n <= 0)
        return;
    const int first = entry.table.front();
    const int last = entry.table[static_cast<size_t>(n - 1)];
    // Equal ends would give a window of width 0, so such a LUT leaves the range and the window as
    // they are.
    if (first == last)
        return;
    const int f = FirstMappedOf(info, entry.nFirstMapped);
    const int lowest = std::min(first, last);
    const int highest = std::max(first, last);
    // One range serves both as index of the table and as limit of the ramp in
    // UpdateWindowingTable, so it has to cover the LUT's output as well as the stored values. It
    // must be set before the VOI table is sized, since this call sets m_tableSize.
    SetRange(std::min(m_rangeMin, lowest), std::max(m_rangeMax, highest));
    // Position p stands for stored value range minimum + p: values below the first mapped one
    // take the first entry, values past the LUT the last.
    m_voiTable.assign(static_cast<size_t>(m_tableSize), static_cast<WORD>(first));
    for (int p = 0; p < m_tableSize; ++p) {
        const int v = m_rangeMin + p;
        // With first mapped value 100 and 256 entries, value 50 takes the first entry, 150 takes
        // entry 50 and 400 takes the last.
        m_voiTable[static_cast<size_t>(p)] =
            v < f ? static_cast<WORD>(first) : v - f < n ? entry.table[static_cast<size_t>(v - f)] : static_cast<WORD>(last);
    }
    // The window spans the two end entries: 0 and 4095 give width 4095 and centre 2047.
    m_width = highest - lowest;
    m_centre = (highest + lowest) >> 1;
}

void CVThumbnailParamWindowing::BuildPaletteTable(CVThumbnailGSPSInfo* info)
{
    using namespace thumbnailwindowingtable;
    const _THUMBNAIL_PALETTE& palette = info->m_palette;
    const int e = EntryCountOf(palette.entries);
    if (static_cast<int>(palette.data.size()) < e) {
        // A palette without all its data draws as plain grey.
        m_paletteTable.clear();
        m_inversionBase = info->m_nPresentationShape;
        return;
    }
    const int bits = palette.bits;
    // Entries of more than 8 bits keep their upper eight: 0xAB12 at 16 bits becomes 0xAB.
    const int shift = bits > 8 ? bits - 8 : 0;
    // Position 0 belongs to the range minimum, so the first mapped value is counted from there; it
    // is negative when the palette begins below the range.
    const int p0 = FirstMappedOf(info, palette.firstMapped) - m_rangeMin;
    const auto byteAt = [&](int offset) {
        const WORD word = palette.data[static_cast<size_t>(offset / 2)];
        return static_cast<BYTE>(offset % 2 == 0 ? word & 0xFF : word >> 8);
    };
    m_paletteTable.assign(256, BYTE{0});
    const int start = std::max(0, p0);
    // A palette of fewer than 256 entries spreads over all 256 positions, so that every entry
    // of it is reached; a longer one covers as many positions as it has entries.
    const int end = std::min(p0 + std::max(e, 256), 255);
    // With 16 entries and the first mapped value at the range minimum, position 100 takes entry 6.
    // Position 255 lies past the end and takes the last entry.
    for (int p = 0; p < 256; ++p) {
        int value = 0;
        if (p < start) {
            value = palette.data[0] >> shift;
        } else if (p < end) {
            // Entry p x e / 256, not p x (e / 256), which is 0 for a palette of under 256.
            const int i = static_cast<int>(static_cast<long long>(p) * e / 256);
            value = bits == 8 ? byteAt(2 * (i / 2)) : palette.data[static_cast<size_t>(i)] >> shift;
        } else {
            value = bits <= 8 ? byteAt(2 * e - 2) : palette.data[static_cast<size_t>(e - 1)] >> shift;
        }
        m_paletteTable[static_cast<size_t>(p)] = static_cast<BYTE>(value & 0xFF);
    }
}

// Settles centre and width before the rebuild. The VOI entry with the current explanation comes
// first; a usable LUT then replaces its window with the LUT's own span. Without an active LUT, a
// window that is already set stays, and the info's window is taken only at width 0.
void CVThumbnailParamWindowing::PrepareWindowingTable(CVThumbnailGSPSInfo* info)
{
    const _GSPS_VOILUT* lut = nullptr;
    for (const GSPS_VOILUT& entry : info->m_voiLuts) {
        if (entry.strExplanation != m_explanation)
            continue;
        // The pointer leads into the info's own list, so it is good only while the info is left
        // unchanged during this call.
        if (!entry.table.empty())
            lut = &entry;
        if (entry.nWindowWidth > 0) {
            m_centre = entry.nWindowCenter;
            m_width = entry.nWindowWidth;
        }
        break;
    }
    if (lut != nullptr && m_voiEnabled != 0) {
        BuildVOITable(info, *lut);
    } else if (m_width == 0) {
        if (info->m_nWindowWidth > 0) {
            m_centre = info->m_nWindowCenter - info->m_nWindowOffset;
            m_width = info->m_nWindowWidth;
        }
        // With no window from any source, the centre is cleared too and the table becomes a step
        // at 0 in rescaled units.
        if (m_width == 0)
            m_centre = 0;
    }
    // The palette is built after the VOI table because it counts from the range minimum, which
    // BuildVOITable may lower.
    if (info->HasPalette())
        BuildPaletteTable(info);
    else
        m_inversionBase = info->m_nPresentationShape;
}
