// Overlay planes burnt into display buffers, and the palette-colour conversions.
#include "XDIPP.h"

#include "DcmLUT.h"
#include "DcmTags.h"

#include "Ambrel/DcmObjectCommon.h"
#include "Ostrel/LData.h"
#include "base/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

namespace tag = ostrel::tag;

// DICOM keeps overlays in the even groups 0x6000 to 0x601E, hence sixteen.
constexpr int kOverlayGroups = 16;

// k is the index of the group, not its number: k = 1 with element 0x3000 gives 0x60023000, the
// data of the second group.
constexpr unsigned long OverlayTag(int k, unsigned long element)
{
    return ((0x6000UL + 2UL * static_cast<unsigned long>(k)) << 16) | element;
}

// The value is touched only on success, so callers can preset a default and ignore the result, as
// ReadImageValues and ColourByte do.
bool ReadWord(CDcmObjectCommon* object, unsigned long tag, unsigned short& value)
{
    unsigned short v = 0;
    if (object->GetValue(tag, &v) != DCM_SUCCESS) {
        return false;
    }
    value = v;
    return true;
}

// The order of the members matters, since MakeOverlayImage2 fills them by position.
struct ImageValues {
    unsigned short bitsAllocated = 0;
    unsigned short samples = 0;
    unsigned short rows = 0;
    unsigned short columns = 0;
    unsigned short pixelRepresentation = 0;

    // Whole bytes over all samples: 8 bits with 3 samples give 3, 16 bits with 1 sample give 2.
    // Callers take more than 2 as a colour image.
    int BytesPerPixel() const { return bitsAllocated * samples / 8; }
};

// Missing attributes keep the values held so far.
void ReadImageValues(CDcmObjectCommon* object, ImageValues& image)
{
    ReadWord(object, tag::BitsAllocated, image.bitsAllocated);
    ReadWord(object, tag::SamplesPerPixel, image.samples);
    ReadWord(object, tag::Rows, image.rows);
    ReadWord(object, tag::Columns, image.columns);
    ReadWord(object, tag::PixelRepresentation, image.pixelRepresentation);
}

// One overlay group's geometry and the clip of its plane against the image.
struct OverlayPlane {
    unsigned short rows = 0;
    unsigned short columns = 0;
    // Origins count from 1, so (1, 1) puts the plane's first bit on the top left image pixel; 0 or
    // less starts the plane outside the image.
    int originRow = 0;
    int originColumn = 0;
    unsigned short bitsAllocated = 0;
    unsigned short bitPosition = 0;

    // Inclusive bounds in image pixels, counted from 0. The last ones start at -1, below the
    // first, so ForEachSet visits nothing until Clip has run.
    int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
    // Plane rows and columns that lie above and left of the image.
    int skipRows = 0, skipColumns = 0;

    // True for a plane whose bits come from its own Overlay Data element; otherwise
    // MakeOverlayImage2 takes them from the frame's overlay bits.
    bool Separate() const { return bitsAllocated == 1 && bitPosition == 0; }

    // Turns the 1-based origin into 0-based bounds cut to the image. With 100 plane rows, a
    // 512-row image and origin row -9, firstRow is 0, lastRow is 100 - 9 - 2 = 89 and skipRows is
    // 10, so image row 0 shows plane row 10 and image row 89 the last one, 99. A plane wholly
    // outside ends with last below first and paints nothing.
    void Clip(int imageRows, int imageColumns)
    {
        firstRow = std::max(originRow - 1, 0);
        lastRow = std::min(imageRows - 1, rows + originRow - 2);
        firstColumn = std::max(originColumn - 1, 0);
        lastColumn = std::min(imageColumns - 1, columns + originColumn - 2);
        skipRows = originRow <= 0 ? 1 - originRow : 0;
        skipColumns = originColumn <= 0 ? 1 - originColumn : 0;
    }

    // Plane bit of image pixel (y, x) inside the clip.
    long long Bit(int y, int x) const
    {
        // Plane rows follow each other without padding to a byte, so the row stride is columns
        // bits. The product is taken in 64 bits because 65535 x 65535 does not fit an int.
        return static_cast<long long>(y - firstRow + skipRows) * columns + (x - firstColumn + skipColumns);
    }

    // Calls paint(pixelIndex) for every clipped pixel whose bit is set in bits (LSB first);
    // bits beyond bitCount count as clear.
    template <typename Paint>
    void ForEachSet(const unsigned char* bits, long long bitCount, int imageColumns, Paint paint) const
    {
        for (int y = firstRow; y <= lastRow; ++y) {
            for (int x = firstColumn; x <= lastColumn; ++x) {
                const long long k = Bit(y, x);
                // Bit 10 is bit 2 of byte 1. The range test comes first, as the data may be
                // shorter than the geometry promises.
                if (k >= 0 && k < bitCount && ((bits[k >> 3] >> (k & 7)) & 1) != 0) {
                    paint(static_cast<size_t>(y) * static_cast<size_t>(imageColumns) + static_cast<size_t>(x));
                }
            }
        }
    }
};

// Reads the plane attributes of group k; false when the group takes no part.
bool ReadOverlayPlane(CDcmObjectCommon* object, int k, OverlayPlane& plane)
{
    int row = 0;
    int column = 0;
    // The origin is one attribute with two values, row first. GetNextValue continues from the
    // GetValue before it, so the two calls must stay in this order.
    if (!ReadWord(object, OverlayTag(k, 0x0010), plane.rows) || !ReadWord(object, OverlayTag(k, 0x0011), plane.columns)
        || object->GetValue(OverlayTag(k, 0x0050), &row) != DCM_SUCCESS
        || object->GetNextValue(OverlayTag(k, 0x0050), &column) != DCM_SUCCESS) {
        return false;
    }
    plane.originRow = row;
    plane.originColumn = column;
    return true;
}

// Memory failure is kept apart from unreadable data because MakeOverlayImage gives up on it, while
// MakeOverlayImage2 skips the plane in both cases.
enum class DataRead { Ok, Unreadable, NoMemory };

// The Overlay Data of group k in a buffer of its value length (255-filled before reading);
// the buffer ends at the bytes actually read.
DataRead ReadOverlayData(CDcmObjectCommon* object, int k, std::vector<unsigned char>& data)
{
    unsigned long length = 0;
    const unsigned long tag = OverlayTag(k, 0x3000);
    // The upper limit keeps the length within the int that GetValue takes below.
    if (object->GetValueLength(tag, 1, &length) != DCM_SUCCESS || length == 0 || length > 0x7FFFFFFFUL) {
        return DataRead::Unreadable;
    }
    try {
        data.assign(length, 255);
    } catch (const std::bad_alloc&) {
        return DataRead::NoMemory;
    }
    int read = 0;
    if (object->GetValue(tag, static_cast<int>(length), data.data(), &read) != DCM_SUCCESS || read <= 0) {
        return DataRead::Unreadable;
    }
    // Cutting off the unread tail keeps its 255 filler from being painted as set bits; the minimum
    // keeps the buffer from growing past its allocation.
    data.resize(std::min(static_cast<size_t>(read), data.size()));
    return DataRead::Ok;
}

// A missing element gives 255, so a plane without colour elements is painted white. Only the low
// byte of the word is used.
unsigned char ColourByte(CDcmObjectCommon* object, int k, unsigned long element)
{
    unsigned short v = 255;
    ReadWord(object, OverlayTag(k, element), v);
    return static_cast<unsigned char>(v & 0xFF);
}

// Accumulation bitmap: zeroed, or null after the debugger text of a failed allocation.
std::unique_ptr<unsigned char[]> AllocateZeroed(size_t size, const char* failed, const char* thrown)
{
    try {
        // A size of 0 still allocates one byte, so that a null result means failure and not an
        // empty image.
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size == 0 ? 1 : size]);
        if (!buffer) {
            OutputDebugStringA(failed);
            return nullptr;
        }
        std::memset(buffer.get(), 0, size == 0 ? 1 : size);
        return buffer;
    } catch (...) {
        OutputDebugStringA(thrown);
        return nullptr;
    }
}

// The three colour tables of a palette or supplemental-palette image.
class PaletteTables {
public:
    explicit PaletteTables(int pixelRepresentation)
        : m_tables{CDcmLUT(pixelRepresentation), CDcmLUT(pixelRepresentation), CDcmLUT(pixelRepresentation)}
    {
    }

    // The three descriptors, and likewise the three data elements, have consecutive tags in the
    // order red, green, blue, so adding c selects the component. Segmented data is tried only for
    // a component whose normal data is missing or refused, and one component without either fails
    // the whole load.
    bool Load(CDcmObjectCommon* object)
    {
        for (unsigned long c = 0; c < 3; ++c) {
            if (!LoadNormal(object, c) && m_tables[c].Load(object, tag::RedPaletteColorLookupTableDescriptor + c,
                                                           tag::SegmentedRedPaletteColorLookupTableData + c, 1) != 1) {
                return false;
            }
        }
        return true;
    }

    // Normal data shorter than its descriptor's table is refused rather than padded, so
    // that a damaged palette never shows as plausible colours.
    bool LoadNormal(CDcmObjectCommon* object, unsigned long c)
    {
        if (m_tables[c].Load(object, tag::RedPaletteColorLookupTableDescriptor + c,
                             tag::RedPaletteColorLookupTableData + c, 0) != 1) {
            return false;
        }
        unsigned long length = 0;
        // Sixteen-bit entries take two bytes: a table of 256 such entries needs at least 512 bytes
        // of data.
        const unsigned long bytesPerEntry = m_tables[c].GetBitsPerEntry() == 8 ? 1 : 2;
        return object->GetValueLength(tag::RedPaletteColorLookupTableData + c, 1, &length) == DCM_SUCCESS
               && length >= m_tables[c].GetEntryCount() * bytesPerEntry;
    }

    CDcmLUT& operator[](int c) { return m_tables[c]; }

    // An entry as a colour byte: its most significant eight bits, so that the brightest
    // entry of a full-range table stays full brightness.
    static unsigned char ToByte(CDcmLUT& table, WORD entry)
    {
        const int bits = table.GetBitsPerEntry();
        // A 16-bit entry 0xABCD shifts by 8 to 0xAB, a 12-bit 0xFFF by 4 to 0xFF; entries of 8
        // bits or fewer are used as they are.
        const int shift = bits > 8 && bits <= 16 ? bits - 8 : 0;
        return static_cast<unsigned char>((static_cast<unsigned int>(entry) >> shift) & 0xFFU);
    }

    unsigned char Colour(int c, int value, int signedFirst)
    {
        return ToByte(m_tables[c], m_tables[c].Lookup(value, signedFirst));
    }

    // Whether every table maps the value (first mapped <= value < first mapped + entries).
    bool Maps(long value, bool signedCompare)
    {
        for (int c = 0; c < 3; ++c) {
            long first = m_tables[c].GetFirstMapped();
            if (!signedCompare) {
                // The unsigned form of the first mapped value: -1024 becomes 64512, the same
                // number a zero-extended pixel word has.
                first &= 0xFFFF;
            }
            if (value < first || value >= first + static_cast<long>(m_tables[c].GetEntryCount())) {
                return false;
            }
        }
        return true;
    }

private:
    CDcmLUT m_tables[3];
};

// The index counts values, not bytes. Two-byte values come back zero-extended, and any sign is
// left to the caller; for every other width a single byte is read at the index. The copy through
// memcpy works at any alignment.
int PixelValue(const unsigned char* pixels, size_t index, int bytesPerPixel)
{
    if (bytesPerPixel == 2) {
        WORD v = 0;
        std::memcpy(&v, pixels + index * 2, 2);
        return v;
    }
    return pixels[index];
}

// The supplemental-palette layer of width x height values.
int MakeSPCLayer(CDcmObjectCommon* object, const ImageValues& image, const unsigned char* pixels, int width,
                 int height, bool signedCompare, unsigned char*& rgb, unsigned long& length)
{
    // A null object arrives here from both public callers, which then pass default image values;
    // it must be refused before the tables are loaded.
    if (!object || !pixels || width <= 0 || height <= 0) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    PaletteTables tables(image.pixelRepresentation);
    if (!tables.Load(object)) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The zero fill is part of the result: pixels that the tables do not map are skipped below and
    // stay black.
    auto buffer = AllocateZeroed(count * 3, "", "");
    if (!buffer) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const int bytesPerPixel = image.BytesPerPixel();
    for (size_t i = 0; i < count; ++i) {
        long v = PixelValue(pixels, i, bytesPerPixel);
        if (signedCompare && bytesPerPixel == 2) {
            // Brings the word into the signed range that Maps compares with: 0xFC00 reads as 64512
            // and becomes -1024.
            v = static_cast<short>(v);
        }
        if (tables.Maps(v, signedCompare)) {
            for (int c = 0; c < 3; ++c) {
                buffer[i * 3 + static_cast<size_t>(c)] = tables.Colour(c, static_cast<int>(v), image.pixelRepresentation);
            }
        }
    }
    // The caller takes over the array and has to free it with delete[]. On the earlier returns rgb
    // and length are left as they came in.
    rgb = buffer.release();
    length = static_cast<unsigned long>(count * 3);
    return DTM_SUCCESS;
}

}  // namespace

// Masks count from the most significant bit: index 10 is 0x20 in byte 1. Overlay planes in this
// code count from the least significant bit, so the two kinds of bitmap cannot be mixed.
void CXDIPP::SetMask(unsigned char* bits, int index)
{
    bits[index / 8] = static_cast<unsigned char>(bits[index / 8] | (0x80 >> (index % 8)));
}

void CXDIPP::ClearMask(unsigned char* bits, int index)
{
    bits[index / 8] = static_cast<unsigned char>(bits[index / 8] & ~(0x80 >> (index % 8)));
}

// Gives 0 or 1. Index 10 shifts byte 1 right by 5, which matches the 0x20 that SetMask sets.
int CXDIPP::GetMask(unsigned char* bits, int index)
{
    return (bits[index / 8] >> (7 - index % 8)) & 1;
}

// Sets in the accumulation every plane bit it copies and clears none, so planes merged one after
// another add up. Bits keep their index in the plane's own layout and are not moved to the origin;
// OverlayPlane does the placing when the result is painted.
void CXDIPP::MergeOverlay(unsigned char* accumulated, unsigned char* plane, unsigned short rows,
                          unsigned short columns, unsigned short planeRows, unsigned short planeColumns,
                          unsigned long byteCount, int)
{
    const unsigned long imagePixels = static_cast<unsigned long>(rows) * columns;
    const unsigned long planePixels = static_cast<unsigned long>(planeRows) * planeColumns;
    // A plane with more pixels than the image is left out, since its bits could run past an
    // accumulation sized for the image.
    if (!accumulated || !plane || imagePixels < planePixels) {
        return;
    }
    // With equal geometry whole bytes can be combined at once.
    if (planeRows == rows && planeColumns == columns) {
        const unsigned long n = std::min(byteCount, planePixels / 8);
        for (unsigned long i = 0; i < n; ++i) {
            accumulated[i] = static_cast<unsigned char>(accumulated[i] | plane[i]);
        }
        return;
    }
    // Never read past the plane's own bytes.
    const unsigned long bits = std::min(planePixels, byteCount * 8);
    for (unsigned long k = 0; k < bits; ++k) {
        if ((plane[k >> 3] >> (k & 7)) & 1) {
            accumulated[k >> 3] = static_cast<unsigned char>(accumulated[k >> 3] | (1U << (k & 7)));
        }
    }
}

int CXDIPP::MakeOverlayImage2(CDcmObjectCommon* object, CLData* frame, unsigned char* image, unsigned long& length,
                              unsigned short&, int, unsigned short bitsAllocated, unsigned short samplesPerPixel,
                              unsigned short columns, unsigned short rows, unsigned short pixelRepresentation)
{
    // Filled by position: rows come before columns here, the reverse of the parameter order.
    ImageValues values{bitsAllocated, samplesPerPixel, rows, columns, pixelRepresentation};
    // The object's attributes are read only when the caller gives neither bits nor samples;
    // otherwise the arguments stand as passed.
    if (object && bitsAllocated == 0 && samplesPerPixel == 0) {
        ReadImageValues(object, values);
    }
    const int bytesPerPixel = values.BytesPerPixel();
    const bool rgb = bytesPerPixel > 2;
    const size_t pixels = static_cast<size_t>(values.columns) * values.rows;
    const size_t accumulatedSize = rgb ? pixels * static_cast<size_t>(bytesPerPixel) : pixels;
    auto accumulated = AllocateZeroed(accumulatedSize, "[ CXDIPP::MakeOverlayImage2 ] Memory allocation failed!!!\n",
                                      "[ CXDIPP::MakeOverlayImage2 ] Exception during allocation memory!!!\n");
    if (!accumulated) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    // The accumulation holds one bit per byte of its size.
    const long long accumulatedBits = static_cast<long long>(accumulatedSize) * 8;
    // Without an object or an image no plane is painted, yet the call succeeds and still sets the
    // length.
    for (int k = 0; object && image && k < kOverlayGroups; ++k) {
        OverlayPlane plane;
        if (!ReadOverlayPlane(object, k, plane) || !ReadWord(object, OverlayTag(k, 0x0100), plane.bitsAllocated)
            || !ReadWord(object, OverlayTag(k, 0x0102), plane.bitPosition) || plane.rows == 0 || plane.columns == 0
            || plane.bitsAllocated == 0) {
            continue;
        }
        // Has to come before either ForEachSet, which walks the bounds set here.
        plane.Clip(values.rows, values.columns);
        if (!plane.Separate()) {
            if (!frame || !frame->m_pOverlayBits) {
                continue;
            }
            // The smaller of what the frame holds and what the plane's geometry asks for, so the
            // merge does not read past the frame's overlay bits.
            const unsigned long byteCount = std::min<unsigned long>(
                frame->m_nOverlayBitsLength,
                static_cast<unsigned long>(plane.rows) * plane.columns * static_cast<unsigned long>(bytesPerPixel));
            MergeOverlay(accumulated.get(), frame->m_pOverlayBits, values.rows, values.columns, plane.rows,
                         plane.columns, byteCount, 0);
            // Painting reads the accumulation, so bits merged from earlier groups are painted
            // again where they fall inside this plane's clip.
            plane.ForEachSet(accumulated.get(), accumulatedBits, values.columns, [&](size_t i) {
                if (rgb) {
                    std::memset(image + i * 3, 255, 3);
                } else {
                    image[i] = 255;
                }
            });
            continue;
        }
        std::vector<unsigned char> data;
        // One bad plane does not stop the rest: the loop goes on with the next group.
        if (ReadOverlayData(object, k, data) != DataRead::Ok) {
            continue;
        }
        MergeOverlay(accumulated.get(), data.data(), values.rows, values.columns, plane.rows, plane.columns,
                     data.size(), 0);
        const unsigned char colour[3] = {ColourByte(object, k, 0x1201), ColourByte(object, k, 0x1202),
                                         ColourByte(object, k, 0x1203)};
        // A colour image is painted from the plane's own data, so that bits of earlier planes do
        // not take on this plane's colour. A grey image has just the one value 255 and uses the
        // accumulation.
        if (rgb) {
            plane.ForEachSet(data.data(), static_cast<long long>(data.size()) * 8, values.columns,
                             [&](size_t i) { std::memcpy(image + i * 3, colour, 3); });
        } else {
            plane.ForEachSet(accumulated.get(), accumulatedBits, values.columns, [&](size_t i) { image[i] = 255; });
        }
    }
    // Counts pixels, not bytes: 262144 for 512 x 512, whether grey or colour.
    length = static_cast<unsigned long>(pixels);
    return DTM_SUCCESS;
}

// Paints only the first group that has a one-bit plane with readable data, in white. Groups before
// it that lack either are passed over, and finding none still counts as success.
int CXDIPP::MakeOverlayImage(CDcmObjectCommon* object, unsigned char*, unsigned char* image, unsigned long& length,
                             unsigned short&, int)
{
    ImageValues values;
    if (object) {
        ReadImageValues(object, values);
    }
    const bool rgb = values.BytesPerPixel() > 2;
    for (int k = 0; object && image && k < kOverlayGroups; ++k) {
        OverlayPlane plane;
        if (!ReadOverlayPlane(object, k, plane) || !ReadWord(object, OverlayTag(k, 0x0100), plane.bitsAllocated)
            || plane.bitsAllocated != 1) {
            continue;
        }
        std::vector<unsigned char> data;
        const DataRead read = ReadOverlayData(object, k, data);
        // Nothing has been painted at this point, because the loop ends with the first painted
        // plane.
        if (read == DataRead::NoMemory) {
            OutputDebugStringA("[ CXDIPP::MakeOverlayImage ] Exception during allocation memory!!!\n");
            return DTM_ERROR_NO_IMAGE_MEMORY;
        }
        if (read != DataRead::Ok) {
            continue;
        }
        plane.Clip(values.rows, values.columns);
        plane.ForEachSet(data.data(), static_cast<long long>(data.size()) * 8, values.columns, [&](size_t i) {
            if (rgb) {
                std::memset(image + i * 3, 255, 3);
            } else {
                image[i] = 255;
            }
        });
        break;
    }
    length = static_cast<unsigned long>(values.rows) * values.columns;
    return DTM_SUCCESS;
}

// Maps every pixel through the three tables into a new array of colour triples. Unlike
// MakeSPCLayer it does not ask Maps first, so values outside a table get whatever Lookup returns
// for them.
int CXDIPP::MakePaletteColorImage(CDcmObjectCommon* object, unsigned char* pixels, unsigned char*& rgb,
                                  unsigned long& length, unsigned short& paddedWidth)
{
    if (!object || !pixels) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    ImageValues image;
    ReadImageValues(object, image);
    // Rounds the width up to a multiple of four: 510 gives 512, 512 stays. It is set before the
    // tables are loaded, so it is valid even when that fails.
    paddedWidth = static_cast<unsigned short>((image.columns + 3) & ~3);
    PaletteTables tables(image.pixelRepresentation);
    if (!tables.Load(object)) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const size_t count = static_cast<size_t>(image.columns) * image.rows;
    auto buffer = AllocateZeroed(static_cast<size_t>(paddedWidth) * image.rows * 3,
                                 "[ CXDIPP::MakePaletteColorImage ] Memory allocation failed!!!\n",
                                 "[ CXDIPP::MakePaletteColorImage ] Exception during allocation memory!!!\n");
    if (!buffer) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const int bytesPerPixel = image.BytesPerPixel();
    for (size_t i = 0; i < count; ++i) {
        const int v = PixelValue(pixels, i, bytesPerPixel);
        for (int c = 0; c < 3; ++c) {
            buffer[i * 3 + static_cast<size_t>(c)] = tables.Colour(c, v, image.pixelRepresentation);
        }
    }
    // Ownership passes to the caller, who frees the array with delete[].
    rgb = buffer.release();
    length = static_cast<unsigned long>(count * 3);
    return DTM_SUCCESS;
}

// Takes the size from the object and compares two-byte pixels with the tables as signed values.
int CXDIPP::MakeSPCOverlay(CDcmObjectCommon* object, unsigned char* pixels, unsigned char*& rgb,
                           unsigned long& length)
{
    ImageValues image;
    if (object) {
        ReadImageValues(object, image);
    }
    return MakeSPCLayer(object, image, pixels, image.columns, image.rows, true, rgb, length);
}

// The size comes from the caller, as the pixels need not have the object's own rows and columns;
// the pixel width and representation still come from the object. Words are compared as unsigned.
int CXDIPP::MakeSPCOverlayForMPR(CDcmObjectCommon* object, unsigned char* pixels, unsigned short width,
                                 unsigned short height, unsigned char*& rgb, unsigned long& length)
{
    ImageValues image;
    if (object) {
        ReadImageValues(object, image);
    }
    return MakeSPCLayer(object, image, pixels, width, height, false, rgb, length);
}
