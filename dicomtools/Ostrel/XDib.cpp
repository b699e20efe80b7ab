/*
 * Allocates and frees the memory behind a device-independent bitmap. The constructor builds the
 * header with its palette in one block and the pixel bits in another, then publishes raw pointers
 * into both, while the private smart pointers own them. On refused sizes or failed allocation
 * those pointers stay null and GetSize reports 0 by 0, which is how a caller can tell. Reset
 * serves both construction and destruction.
 */
#include "XDib.h"

#include "ui/Gdi.h"

#include <new>
#include <utility>

namespace {

// Deeper bitmaps hold colours directly and get no palette.
int PaletteColours(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

}  // namespace

CXDib::CXDib(int width, int height, int bitCount)
{
    Reset();
    if (width <= 0 || height <= 0 || bitCount <= 0)
        return;
    m_nColors = PaletteColours(bitCount);
    // Rows are rounded up to 32 bits: 5 pixels of 24 bits are 120 bits and take 16 bytes. The
    // 64-bit arithmetic lets the next test catch sizes beyond a DWORD.
    const unsigned long long rowBytes = (static_cast<unsigned long long>(width) * bitCount + 31) / 32 * 4;
    const unsigned long long size = rowBytes * static_cast<unsigned long long>(height);
    if (size > 0xFFFFFFFFull)
        return;
    m_dwImageSize = static_cast<DWORD>(size);

    const std::size_t headerBytes = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * m_nColors;
    // The header block is zeroed, the bits are not, so the owner must fill them before drawing.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[headerBytes]());
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[m_dwImageSize]);
    if (!block || !bits) {
        m_dwImageSize = 0;
        m_nColors = 0;
        return;
    }
    m_pBitmapInfo = reinterpret_cast<BITMAPINFO*>(block.get());
    BITMAPINFOHEADER& h = m_pBitmapInfo->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = 0;
    h.biSizeImage = 0;
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    h.biClrUsed = static_cast<DWORD>(m_nColors);
    h.biClrImportant = static_cast<DWORD>(m_nColors);
    m_pPalette = reinterpret_cast<RGBQUAD*>(block.get() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < m_nColors; ++i) {
        const BYTE level = static_cast<BYTE>(i);  // the grey ramp
        m_pPalette[i] = RGBQUAD{level, level, level, 0};
    }
    m_pBits = bits.get();
    // Moving the owners leaves the blocks where they are, so the pointers set above stay valid.
    m_headerBlock = std::move(block);
    m_bitsBlock = std::move(bits);
}

CXDib::~CXDib()
{
    Reset();
}

// Can be called repeatedly, since each handle and pointer is cleared once freed.
void CXDib::Reset()
{
    m_headerBlock.reset();
    m_pBitmapInfo = nullptr;
    m_pPalette = nullptr;
    if (m_hBitmap) {
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
    m_bitsBlock.reset();
    m_pBits = nullptr;
    m_dwImageSize = 0;
    m_nColors = 0;
    m_nReserved = 0;
}

void CXDib::GetSize(int& width, int& height) const
{
    width = m_pBitmapInfo ? m_pBitmapInfo->bmiHeader.biWidth : 0;
    height = m_pBitmapInfo ? m_pBitmapInfo->bmiHeader.biHeight : 0;
}
