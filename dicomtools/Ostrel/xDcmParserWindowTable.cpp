// The window tables of the thumbnails: one byte for every table index from -65536 to 65535,
// built from the header window, from the range of the pixel values, or from the Modality LUT,
// so that windowing a frame costs one look-up per pixel.
#include "Ostrel/xDcmParser.h"

#include "Ostrel/DcmTags.h"
#include "Ostrel/XWindowing.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

namespace tag = ostrel::tag;

constexpr int kTableFirst = -65536;
constexpr int kTableLast = 65535;
constexpr size_t kTableSize = 131072;
constexpr int kDefaultCentre = 1200;
constexpr int kDefaultWidth = 2400;
constexpr long long kMaxMinMaxRange = 3000;

using Table = std::vector<BYTE>;
using Format = CxDcmParser::GreyFormat;

BYTE& Entry(Table& table, long long j) { return table[static_cast<size_t>(j - kTableFirst)]; }

// Sets entries first to last - 1, both held inside the table.
template <typename Value>
void Fill(Table& table, long long first, long long last, Value value)
{
    first = std::max<long long>(first, kTableFirst);
    last = std::min<long long>(last, kTableLast + 1LL);
    for (long long j = first; j < last; ++j) {
        Entry(table, j) = static_cast<BYTE>(value(j));
    }
}

bool IsMonochrome1(const CString& photometric) { return photometric == L"MONOCHROME1"; }

// A zero or unusable slope would divide the window by zero: it is taken as 1.
double ReadSlope(CDcmObject* object, bool* present = nullptr)
{
    double slope = 1.0;
    const bool found = object->GetValue(tag::RescaleSlope, &slope) == DCM_SUCCESS;
    if (present != nullptr) {
        *present = found;
    }
    return found && std::isfinite(slope) && slope != 0.0 ? slope : 1.0;
}

double ReadIntercept(CDcmObject* object, bool* present = nullptr)
{
    double intercept = 0.0;
    const bool found = object->GetValue(tag::RescaleIntercept, &intercept) == DCM_SUCCESS;
    if (present != nullptr) {
        *present = found;
    }
    return found && std::isfinite(intercept) ? intercept : 0.0;
}

std::optional<int> ReadOptionalInt(CDcmObject* object, unsigned long tag)
{
    int value = 0;
    if (object->GetValue(tag, &value) != DCM_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

// A double cut toward zero into the range of the table's indices and a little beyond, so that
// no later sum overflows.
long long TruncToIndexRange(double value)
{
    return static_cast<long long>(std::trunc(std::clamp(value, -262144.0, 262144.0)));
}

// Reads the stored value of a pixel: unsigned within High Bit (words) or sign-extended from
// Bits Stored, then held in the clamp range when the parser's clamp state asks for it.
class StoredValues {
public:
    StoredValues(const Format& format, int sampleBits)
        : m_signed(format.pixelRepresentation != 0)
    {
        const int bitsStored = format.bitsStored >= 1 && format.bitsStored <= sampleBits ? format.bitsStored : sampleBits;
        const int highBit = format.highBit >= 0 && format.highBit < sampleBits ? format.highBit : sampleBits - 1;
        m_mask = sampleBits == 16 ? (1U << (highBit + 1)) - 1 : 0xFFU;
        m_storedMask = (1U << bitsStored) - 1;
        m_signBit = 1U << (bitsStored - 1);
        m_clamp = format.clamp;
        m_clampMin = format.clampMin;
        m_clampMax = format.clampMax;
    }

    int Decode(unsigned raw) const
    {
        if (!m_signed) {
            return static_cast<int>(raw & m_mask);
        }
        const unsigned v = raw & m_storedMask;
        return v >= m_signBit ? static_cast<int>(v) - static_cast<int>(m_storedMask) - 1 : static_cast<int>(v);
    }

    int Clamp(int value) const { return m_clamp ? std::max(std::min(value, m_clampMax), m_clampMin) : value; }

    int operator()(unsigned raw) const { return Clamp(Decode(raw)); }

private:
    bool m_signed;
    unsigned m_mask = 0;
    unsigned m_storedMask = 0;
    unsigned m_signBit = 0;
    bool m_clamp = false;
    int m_clampMin = kTableFirst;
    int m_clampMax = kTableLast;
};

template <typename Pixel>
constexpr int SampleBits()
{
    return static_cast<int>(sizeof(Pixel) * 8);
}

// Step 1 of the window from the pixel values: the range of the rescaled values of every pixel
// that is not padding. False when every pixel is padding.
template <typename Pixel>
bool RescaledRange(const Pixel* pixels, size_t count, const Format& format, double slope,
                   double intercept, long long& low, long long& high)
{
    const StoredValues values(format, SampleBits<Pixel>());
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const int stored = values.Decode(pixels[i]);
        if (format.paddingPresent && stored == format.padding) {
            continue;
        }
        const long long v = TruncToIndexRange(values.Clamp(stored) * slope + intercept);
        low = found ? std::min(low, v) : v;
        high = found ? std::max(high, v) : v;
        found = true;
    }
    return found;
}

// Step 2: the range of the Modality LUT's outputs over the pixels that index it.
template <typename Pixel>
bool LUTRange(const Pixel* pixels, size_t count, const Format& format,
              const std::vector<WORD>& table, unsigned entries, long long& low, long long& high)
{
    const StoredValues values(format, SampleBits<Pixel>());
    const int padding = format.paddingPresent ? format.padding : 0;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const int v = values(pixels[i]);
        if (v < 0 || static_cast<unsigned>(v) >= entries || v >= static_cast<int>(table.size())) {
            continue;
        }
        const int output = table[static_cast<size_t>(v)];
        if (output == padding) {
            continue;
        }
        low = found ? std::min<long long>(low, output) : output;
        high = found ? std::max<long long>(high, output) : output;
        found = true;
    }
    return found;
}

// The header window: linear from lo to hi, 0 below and 255 above (inverted for MONOCHROME1).
Table HeaderWindowTable(long long centre, long long width, const CString& photometric)
{
    const bool inverted = IsMonochrome1(photometric);
    Table table(kTableSize, inverted ? 255 : 0);
    const long long half = width / 2;
    // Both limits stay inside the table whatever the window: a centre far outside it would
    // otherwise start the upper run below the table's first entry.
    const long long lo = std::clamp<long long>(centre - half, kTableFirst, kTableLast + 1LL);
    const long long hi = std::clamp<long long>(centre + half, kTableFirst, kTableLast + 1LL);
    // The linear run is empty unless width is at least 2, so it never divides by zero.
    if (inverted) {
        Fill(table, lo, hi, [&](long long j) { return (centre - half - j) * 255 / width - 1; });
        Fill(table, hi, kTableLast + 1LL, [](long long) { return 0; });
    } else {
        Fill(table, lo, hi, [&](long long j) { return (half + j - centre) * 255 / width; });
        Fill(table, hi, kTableLast + 1LL, [](long long) { return 255; });
    }
    return table;
}

void BlackenPadding(Table& table, long long padding)
{
    if (padding > 0 && padding <= kTableLast) {
        Entry(table, padding) = 0;
    }
}

// The min/max window: the range narrowed to 3000 values, linear over it.
Table MinMaxWindowTable(long long low, long long high, bool found, const CString& photometric)
{
    Table table(kTableSize, 0);
    if (!found) {
        return table;
    }
    if (high - low > kMaxMinMaxRange) {
        if (low > 0) {
            high = low + kMaxMinMaxRange;
        } else if (high <= kMaxMinMaxRange) {
            low = high - kMaxMinMaxRange;
        } else if (low >= -kMaxMinMaxRange) {
            high = low + kMaxMinMaxRange;
        } else {
            low = -kMaxMinMaxRange;
            high = kMaxMinMaxRange;
        }
    }
    if (low >= high) {
        return table;
    }
    const long long range = high - low;
    if (IsMonochrome1(photometric)) {
        Fill(table, kTableFirst, low, [](long long) { return 255; });
        Fill(table, low, high, [&](long long j) { return -((j - low) * 255) / range - 1; });
    } else {
        Fill(table, low, high, [&](long long j) { return (j - low) * 255 / range; });
        Fill(table, high, kTableLast + 1LL, [](long long) { return 255; });
    }
    return table;
}

template <typename Pixel>
Table MinMaxTableOf(const Pixel* pixels, size_t count, const Format& format)
{
    const StoredValues values(format, SampleBits<Pixel>());
    long long low = 0;
    long long high = 0;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const int stored = values.Decode(pixels[i]);
        if (format.padding != 0 && stored == format.padding) {
            continue;
        }
        const int v = values.Clamp(stored);
        low = found ? std::min<long long>(low, v) : v;
        high = found ? std::max<long long>(high, v) : v;
        found = true;
    }
    Table table = MinMaxWindowTable(low, high, found, format.photometric);
    if (format.padding != 0) {
        BlackenPadding(table, format.padding);
    }
    return table;
}

template <typename Pixel>
void MapThroughTable(const Pixel* pixels, size_t count, const Format& format,
                     long long offset, const Table& table, BYTE* picture)
{
    const StoredValues values(format, SampleBits<Pixel>());
    for (size_t i = 0; i < count; ++i) {
        // The offset from the rescale may carry a value past either end of the table.
        const long long j = std::clamp<long long>(values(pixels[i]) + offset, kTableFirst, kTableLast);
        picture[i] = table[static_cast<size_t>(j - kTableFirst)];
    }
}

size_t PixelCount(int columns, int rows)
{
    return static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0));
}

// The window from the pixel values, in the order of its sources: the rescaled values, the
// Modality LUT's outputs, the default.
template <typename Pixel, typename LUTReader>
void WindowFromPixels(CDcmObject* object, const Pixel* pixels, size_t count, const Format& format,
                      LUTReader readLUT, int& centre, int& width)
{
    centre = kDefaultCentre;
    width = kDefaultWidth;
    bool slopePresent = false;
    bool interceptPresent = false;
    const double slope = ReadSlope(object, &slopePresent);
    const double intercept = ReadIntercept(object, &interceptPresent);
    long long low = 0;
    long long high = 0;
    bool found = false;
    if (slopePresent || interceptPresent) {
        found = RescaledRange(pixels, count, format, slope, intercept, low, high);
    } else {
        unsigned short entries = 0;
        unsigned short firstMapped = 0;
        unsigned short bits = 0;
        std::vector<WORD> table;
        if (readLUT(entries, firstMapped, bits, table) != 0) {
            found = LUTRange(pixels, count, format, table, entries, low, high);
        }
    }
    if (found) {
        centre = static_cast<int>((low + high) / 2);
        width = static_cast<int>(high - low);
    }
}

// The header window (or, without one, the window from the pixel values), the parser's
// override, scaled to stored values by the slope.
template <typename FindWindow>
Table HeaderTable(CDcmObject* object, const Format& format, int overrideWidth, int overrideCentre,
                  FindWindow findWindow)
{
    int centre = kDefaultCentre;
    int width = kDefaultWidth;
    const std::optional<int> headerCentre = ReadOptionalInt(object, tag::WindowCenter);
    const std::optional<int> headerWidth = ReadOptionalInt(object, tag::WindowWidth);
    if (headerCentre && headerWidth) {
        centre = *headerCentre;
        width = *headerWidth;
    } else {
        findWindow(centre, width);
        if (ReadOptionalInt(object, tag::BitsStored) == 8) {
            centre = 255;
            width = 511;
        }
    }
    if (overrideWidth > 0 && overrideCentre != -1) {
        centre = overrideCentre;
        width = overrideWidth;
    }
    const double slope = ReadSlope(object);
    Table table = HeaderWindowTable(TruncToIndexRange(centre / slope), TruncToIndexRange(width / slope),
                                    format.photometric);
    BlackenPadding(table, format.padding);
    return table;
}

}  // namespace

int CxDcmParser::GetLUTData(unsigned short& entries, unsigned short& firstMapped, unsigned short& bits,
                            std::vector<WORD>& table) const
{
    CDcmItem item(1);
    if (m_pObject->GetValue(tag::ModalityLUTSequence, &item) != DCM_SUCCESS) {
        return 0;
    }
    CXWindowing reader;
    unsigned short* values = nullptr;
    if (reader.GetLUTData(&item, entries, firstMapped, bits, values) == 0) {
        return 0;
    }
    const std::unique_ptr<unsigned short[]> owned(values);
    if (entries == 0 || bits == 0) {
        return 0;
    }
    // The reader pads a short table with zeros; the data must really hold every entry.
    int count = 0;
    unsigned long length = 0;
    const bool enough = (item.GetValueCount(tag::LUTData, &count) == DCM_SUCCESS && count >= entries) ||
                        (item.GetValueLength(tag::LUTData, 1, &length) == DCM_SUCCESS && length / 2 >= entries);
    if (!enough) {
        return 0;
    }
    table.assign(owned.get(), owned.get() + entries);
    return 1;
}

void CxDcmParser::FindWindowingValue(const WORD* pixels, int columns, int rows, const GreyFormat& format, int& centre,
                                     int& width) const
{
    WindowFromPixels(
        m_pObject, pixels, PixelCount(columns, rows), format,
        [this](auto&... lut) { return GetLUTData(lut...); }, centre, width);
}

void CxDcmParser::FindWindowingValue8(const BYTE* pixels, int columns, int rows, const GreyFormat& format, int& centre,
                                      int& width) const
{
    WindowFromPixels(
        m_pObject, pixels, PixelCount(columns, rows), format,
        [this](auto&... lut) { return GetLUTData(lut...); }, centre, width);
}

std::vector<BYTE> CxDcmParser::MakeWindowTableFromHeader(const WORD* pixels, int columns, int rows,
                                                         const GreyFormat& format) const
{
    return HeaderTable(
        m_pObject, format, m_nWindowWidth, m_nWindowCenter,
        [&](int& centre, int& width) { FindWindowingValue(pixels, columns, rows, format, centre, width); });
}

std::vector<BYTE> CxDcmParser::MakeWindowTableFromHeader8(const BYTE* pixels, int columns, int rows,
                                                          const GreyFormat& format) const
{
    return HeaderTable(
        m_pObject, format, m_nWindowWidth, m_nWindowCenter,
        [&](int& centre, int& width) { FindWindowingValue8(pixels, columns, rows, format, centre, width); });
}

std::vector<BYTE> CxDcmParser::MakeWindowTable(const WORD* pixels, int columns, int rows,
                                               const GreyFormat& format) const
{
    return MinMaxTableOf(pixels, PixelCount(columns, rows), format);
}

std::vector<BYTE> CxDcmParser::MakeWindowTable8(const BYTE* pixels, int columns, int rows,
                                                const GreyFormat& format) const
{
    return MinMaxTableOf(pixels, PixelCount(columns, rows), format);
}

void CxDcmParser::WindowGreyFrame(const BYTE* frame, int columns, int rows, bool words, const GreyFormat& format,
                                  int minMax, BYTE* picture) const
{
    const size_t count = PixelCount(columns, rows);
        // The min/max window is built over stored values; the header window is indexed by the
    // stored value shifted by the rescale.
    long long offset = 0;
    if (minMax == 0) {
        offset = TruncToIndexRange(ReadIntercept(m_pObject) / ReadSlope(m_pObject));
    }
    if (words) {
        // The decoded frame is a new[] block, aligned for any type.
        const WORD* pixels = reinterpret_cast<const WORD*>(frame);
        const Table table = minMax != 0 ? MakeWindowTable(pixels, columns, rows, format)
                                        : MakeWindowTableFromHeader(pixels, columns, rows, format);
        MapThroughTable(pixels, count, format, offset, table, picture);
    } else {
        const Table table = minMax != 0 ? MakeWindowTable8(frame, columns, rows, format)
                                        : MakeWindowTableFromHeader8(frame, columns, rows, format);
        MapThroughTable(frame, count, format, offset, table, picture);
    }
}
