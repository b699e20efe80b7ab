/*
 * Holds a picture as two separately owned blocks, one for the info header with its colour table
 * and one for the padded pixel rows. The sized constructor fills both, and the copy constructor
 * and assignment duplicate both through CopyFrom, so two pictures never share memory. A null
 * header marks the empty picture, and the size and depth queries test for it before they read any
 * header field.
 */
#include "api/render2d/VDib.h"

#include "ui/WinDef.h"

#include <algorithm>
#include <cstring>

namespace vdib {
int PaletteCount(int bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int Stride(int bitCount, int width)
{
    // Rounds the bits of a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 units, so 16 bytes.
    return (bitCount * width + 31) / 32 * 4;
}
} // namespace vdib

CVDib::CVDib() = default;

CVDib::CVDib(CSize size, int bitCount)
{
    if (size.cx <= 0 || size.cy <= 0 || bitCount <= 0)
        return;
    // Has to be set before HeaderBlockSize is called, which works out the allocation from it.
    m_paletteEntries = vdib::PaletteCount(bitCount);
    const int headerBytes = HeaderBlockSize();
    m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(headerBytes));
    auto* info = GetBMPHeader();
    info->biSize = 40;
    info->biWidth = size.cx;
    info->biHeight = size.cy;
    info->biPlanes = 1;
    info->biBitCount = static_cast<WORD>(bitCount);
    info->biClrUsed = static_cast<DWORD>(m_paletteEntries);
    info->biClrImportant = static_cast<DWORD>(m_paletteEntries);
    unsigned char* table = m_header.get() + 40;
    for (int i = 0; i < m_paletteEntries; ++i) {
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<unsigned char>(i);
        table[4 * i + 3] = 0;
    }
    m_pixelBytes = vdib::Stride(bitCount, size.cx) * size.cy;
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
}

CVDib::CVDib(const CVDib& other)
{
    CopyFrom(other);
}

CVDib& CVDib::operator=(const CVDib& other)
{
    // CopyFrom empties the target first, so copying a picture onto itself would destroy it.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CVDib::~CVDib() = default;

void CVDib::CopyFrom(const CVDib& other)
{
    Empty();
    m_paletteEntries = other.m_paletteEntries;
    m_pixelBytes = other.m_pixelBytes;
    m_compressed = other.m_compressed;
    if (other.m_header) {
        // The block size comes from the palette count taken over above, so that assignment has to
        // stay ahead of this line.
        const auto bytes = static_cast<size_t>(HeaderBlockSize());
        m_header = std::make_unique<unsigned char[]>(bytes);
        std::memcpy(m_header.get(), other.m_header.get(), bytes);
    }
    if (other.m_pixels) {
        m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
        std::memcpy(m_pixels.get(), other.m_pixels.get(), static_cast<size_t>(m_pixelBytes));
    }
}

void CVDib::Empty()
{
    m_pixels.reset();
    m_header.reset();
    m_pixelBytes = 0;
    m_paletteEntries = 0;
    m_compressed = 0;
}

BITMAPINFOHEADER* CVDib::GetBMPHeader() const
{
    return reinterpret_cast<BITMAPINFOHEADER*>(m_header.get());
}

CSize CVDib::GetDimensions() const
{
    if (!m_header)
        return CSize(0, 0);
    return CSize(GetBMPHeader()->biWidth, GetBMPHeader()->biHeight);
}

int CVDib::GetBitCount() const
{
    return m_header ? GetBMPHeader()->biBitCount : -1;
}

int CVDib::Bpl() const
{
    return m_header ? vdib::Stride(GetBitCount(), GetBMPHeader()->biWidth) : 0;
}

int CVDib::HorizontalFlipImage()
{
    if (!m_header || !m_pixels || m_compressed)
        return 0;
    const int bits = GetBitCount();
    // Only whole-byte pixels can be swapped; depths below 8 pack several pixels into one byte.
    if (bits < 8 || bits % 8 != 0)
        return 0;
    const int bytesPerPixel = bits / 8;
    const int width = GetBMPHeader()->biWidth;
    const int height = std::abs(GetBMPHeader()->biHeight);
    const int stride = Bpl();
    for (int row = 0; row < height; ++row) {
        unsigned char* line = m_pixels.get() + static_cast<size_t>(row) * stride;
        // Swaps whole pixels from both ends inwards, so the byte order within a pixel is kept and
        // the middle pixel of an odd width stays put. Padding bytes are not touched.
        for (int left = 0, right = width - 1; left < right; ++left, --right)
            std::swap_ranges(line + left * bytesPerPixel, line + (left + 1) * bytesPerPixel,
                             line + right * bytesPerPixel);
    }
    return 2;
}
