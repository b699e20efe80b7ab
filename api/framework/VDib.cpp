#include "api/framework/VDib.h"

#include "api/framework/DibRows.h"
#include "api/framework/ZeltoTrace.h"
#include "imaging/Resize.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/SelectedObject.h"
#include "ui/WinDef.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

CVDib::CVDib() = default;

CVDib::CVDib(CSize size, int bitCount)
{
    if (size.cx <= 0 || size.cy <= 0 || bitCount <= 0)
        return;
    MakeHeader(size, bitCount);
    m_pixelBytes = ComputeMetrics(size, bitCount);
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
}

CVDib::CVDib(CDC* dc, CSize size, int x, int y)
{
    if (dc == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, size.cx, size.cy))
        return;
    {
        const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        memory.BitBlt(0, 0, size.cx, size.cy, dc, x, y, SRCCOPY);
    }
    MakeFromDevice(&memory, &bitmap, size);
}

CVDib::CVDib(CDC* dc, CBitmap* bitmap, CSize, int, int)
{
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr) {
        ZeltoTraceEx(L"!!!!!!!!!!!!!!!! pBmp invalid!\n");
        return;
    }
    BITMAP info{};
    const int bytes = bitmap->GetBitmap(&info);
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - DDBCreated :bm.width = %d / bm.height = %d. (%d) \n", info.bmWidth,
                 info.bmHeight, bytes);
    MakeFromDevice(dc, bitmap, CSize(info.bmWidth, info.bmHeight));
}

CVDib::CVDib(const BITMAPINFOHEADER* header, int headerLength)
{
    if (header == nullptr || headerLength < 40)
        return;
    m_paletteEntries = static_cast<int>(std::min<DWORD>(header->biClrUsed, 256));
    // The block always covers the header and the table its count names.
    const int block = std::max(headerLength, HeaderBlockSize());
    m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(block));
    std::memcpy(m_header.get(), header, static_cast<size_t>(headerLength));
    m_pixelBytes = static_cast<int>(header->biSizeImage);
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
}

CVDib::CVDib(const unsigned char* packed)
{
    SetData(packed);
}

CVDib::CVDib(const CVDib& other)
{
    CopyFrom(other);
}

CVDib& CVDib::operator=(const CVDib& other)
{
    if (this == &other)
        return *this;
    const bool sameShape = m_compressed == other.m_compressed && m_pixelBytes == other.m_pixelBytes &&
                           m_paletteEntries == other.m_paletteEntries && other.m_header;
    if (!sameShape) {
        CopyFrom(other);
        return *this;
    }
    if (m_pixelBytes == 0)
        return *this;
    const auto bytes = static_cast<size_t>(HeaderBlockSize());
    if (!m_header)
        m_header = std::make_unique<unsigned char[]>(bytes);
    if (!m_pixels)
        m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
    std::memcpy(m_header.get(), other.m_header.get(), bytes);
    if (other.m_pixels)
        std::memcpy(m_pixels.get(), other.m_pixels.get(), static_cast<size_t>(m_pixelBytes));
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

int CVDib::ComputeMetrics(CSize size, int bitCount)
{
    return dibrows::Stride(bitCount, size.cx) * size.cy;
}

void CVDib::ComputePaletteSize(int bitCount)
{
    const auto* info = GetBMPHeader();
    if (info != nullptr && info->biClrUsed != 0 && bitCount <= 8) {
        m_paletteEntries = static_cast<int>(std::min<DWORD>(info->biClrUsed, 256));
        return;
    }
    switch (bitCount) {
    case 1:
        m_paletteEntries = 2;
        break;
    case 4:
        m_paletteEntries = 16;
        break;
    case 8:
        m_paletteEntries = 256;
        break;
    case 16:
    case 24:
    case 32:
        m_paletteEntries = 0;
        break;
    default:
        break;
    }
}

void CVDib::MakeColorTable()
{
    unsigned char* table = m_header.get() + 40;
    for (int i = 0; i < m_paletteEntries; ++i) {
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<unsigned char>(i);
        table[4 * i + 3] = 0;
    }
}

void CVDib::MakeHeader(CSize size, int bitCount)
{
    m_header.reset();
    m_paletteEntries = 0;
    ComputePaletteSize(bitCount);
    m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(HeaderBlockSize()));
    auto* info = GetBMPHeader();
    info->biSize = 40;
    info->biWidth = size.cx;
    info->biHeight = size.cy;
    info->biPlanes = 1;
    info->biBitCount = static_cast<WORD>(bitCount);
    info->biClrUsed = static_cast<DWORD>(m_paletteEntries);
    info->biClrImportant = static_cast<DWORD>(m_paletteEntries);
    MakeColorTable();
}

void CVDib::MakeFromDevice(CDC* dc, CBitmap* bitmap, CSize size)
{
    Empty();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    BITMAP info{};
    bitmap->GetBitmap(&info);
    const int depth = info.bmBitsPixel * std::max<int>(info.bmPlanes, 1);
    HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    auto* handle = static_cast<HBITMAP>(bitmap->GetSafeHandle());
    if (depth == 16 || depth == 24) {
        BITMAPINFO temp{};
        temp.bmiHeader = {40, size.cx, size.cy, 1, static_cast<WORD>(depth), 0, 0, 0, 0, 0, 0};
        std::vector<unsigned char> bits(static_cast<size_t>(ComputeMetrics(size, depth)));
        if (::GetDIBits(hdc, handle, 0, static_cast<UINT>(size.cy), bits.data(), &temp, DIB_RGB_COLORS) == 0)
            return;
        MakeHeader(size, 32);
        m_pixelBytes = ComputeMetrics(size, 32);
        m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
        dibrows::To32(bits.data(), depth, size.cx, size.cy, m_pixels.get());
        return;
    }
    MakeHeader(size, 32);
    m_pixelBytes = ComputeMetrics(size, 32);
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
    if (::GetDIBits(hdc, handle, 0, static_cast<UINT>(size.cy), m_pixels.get(),
                    reinterpret_cast<BITMAPINFO*>(m_header.get()), DIB_RGB_COLORS) == 0)
        Empty();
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
    return m_header ? dibrows::Stride(GetBitCount(), GetBMPHeader()->biWidth) : 0;
}

int CVDib::DrawWith(CDC* dc, CPoint dest, CSize size, bool stretch)
{
    if (!m_header || m_compressed || dc == nullptr)
        return 0;
    dc->SetStretchBltMode(HALFTONE);
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(m_header.get());
    const CSize own = GetDimensions();
    if (stretch)
        dc->StretchDIBits(dest.x, dest.y, size.cx, size.cy, 0, 0, own.cx, own.cy, m_pixels.get(), bmi,
                          DIB_RGB_COLORS, SRCCOPY);
    else
        ::SetDIBitsToDevice(dc->GetSafeHdc(), dest.x, dest.y, static_cast<DWORD>(size.cx),
                            static_cast<DWORD>(size.cy), 0, 0, 0, static_cast<UINT>(own.cy), m_pixels.get(), bmi,
                            DIB_RGB_COLORS);
    return 1;
}

int CVDib::Draw(CDC* dc, CPoint dest, CSize size)
{
    return DrawWith(dc, dest, size, false);
}

int CVDib::DrawStretched(CDC* dc, CPoint dest, CSize size)
{
    return DrawWith(dc, dest, size, true);
}

int CVDib::Stretch(CDC* dc, CPoint dest, CSize size)
{
    return DrawWith(dc, dest, size, true);
}

namespace vdib {

bool CanConvert(const std::unique_ptr<unsigned char[]>& header, const std::unique_ptr<unsigned char[]>& pixels,
                int compressed, int bits, int wanted)
{
    return header && pixels && compressed == 0 && bits == wanted;
}

} // namespace vdib

int CVDib::Convert8To32()
{
    if (!vdib::CanConvert(m_header, m_pixels, m_compressed, GetBitCount(), 8))
        return 0;
    const CSize size = GetDimensions();
    const int bytes = ComputeMetrics(size, 32);
    auto pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(bytes));
    dibrows::To32(m_pixels.get(), 8, size.cx, std::abs(size.cy), pixels.get());
    MakeHeader(size, 32);
    m_pixels = std::move(pixels);
    m_pixelBytes = bytes;
    return 1;
}

namespace vdib {

int ConvertTo32(CVDib& dib, std::unique_ptr<unsigned char[]>& pixels, int& pixelBytes, int fromBits)
{
    const CSize size = dib.GetDimensions();
    const int bytes = CVDib::ComputeMetrics(size, 32);
    auto converted = std::make_unique<unsigned char[]>(static_cast<size_t>(bytes));
    dibrows::To32(pixels.get(), fromBits, size.cx, std::abs(size.cy), converted.get());
    pixels = std::move(converted);
    pixelBytes = bytes;
    dib.GetBMPHeader()->biBitCount = 32;
    return 1;
}

} // namespace vdib

int CVDib::Convert16To32()
{
    if (!vdib::CanConvert(m_header, m_pixels, m_compressed, GetBitCount(), 16))
        return 0;
    return vdib::ConvertTo32(*this, m_pixels, m_pixelBytes, 16);
}

int CVDib::Convert24To32()
{
    if (!vdib::CanConvert(m_header, m_pixels, m_compressed, GetBitCount(), 24))
        return 0;
    return vdib::ConvertTo32(*this, m_pixels, m_pixelBytes, 24);
}

void CVDib::AlignXYSizeToQuadruple()
{
    if (!m_header || !m_pixels || m_compressed)
        return;
    const CSize old = GetDimensions();
    const CSize padded((old.cx + 3) / 4 * 4, (old.cy + 3) / 4 * 4);
    if (padded == old)
        return;
    const int bits = GetBitCount();
    const int oldStride = Bpl();
    const int newStride = dibrows::Stride(bits, padded.cx);
    const int bytes = newStride * padded.cy;
    auto pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(bytes));
    if (bits == 8) {
        std::fill(pixels.get(), pixels.get() + bytes, m_pixels[0]);
    } else if (bits == 32) {
        for (int i = 0; i + 4 <= bytes; i += 4)
            std::memcpy(pixels.get() + i, m_pixels.get(), 4);
    }
    // Bottom-up rows: the old last row (the picture's top) lands on the new last row.
    for (int row = 0; row < old.cy; ++row) {
        const unsigned char* from = m_pixels.get() + static_cast<size_t>(old.cy - 1 - row) * oldStride;
        unsigned char* to = pixels.get() + static_cast<size_t>(padded.cy - 1 - row) * newStride;
        std::memcpy(to, from, static_cast<size_t>(oldStride));
    }
    GetBMPHeader()->biWidth = padded.cx;
    GetBMPHeader()->biHeight = padded.cy;
    m_pixels = std::move(pixels);
    m_pixelBytes = bytes;
}

int CVDib::HorizontalFlipImage()
{
    if (!m_header || !m_pixels || m_compressed)
        return 0;
    const int height = std::abs(GetBMPHeader()->biHeight);
    const int stride = Bpl();
    if (static_cast<long long>(stride) * height > m_pixelBytes)
        return 0;
    // Whole rows swap, padding with them, so every depth flips alike.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_pixels.get() + static_cast<size_t>(top) * stride,
                         m_pixels.get() + static_cast<size_t>(top + 1) * stride,
                         m_pixels.get() + static_cast<size_t>(bottom) * stride);
    return 2;
}

int CVDib::Resize(CSize size)
{
    if (!m_pixels || !m_header || m_compressed)
        return 0;
    const CSize old = GetDimensions();
    const int bits = GetBitCount();
    const int oldStride = Bpl();
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[static_cast<size_t>(m_pixelBytes)]);
    if (!copy) {
        ZeltoTraceEx(L"[CVDib::Resize] Alloc Failed\n");
        return -1;
    }
    const CSize target(size.cx / 4 * 4, size.cy);
    const int channels = bits / 8 * 8 == 24 ? 3 : (bits == 32 ? 4 : 1);
    if (target.cx <= 0 || target.cy <= 0 || old.cx <= 0 || old.cy <= 0 || (channels == 1 && bits != 8))
        return -1;
    std::memcpy(copy.get(), m_pixels.get(), static_cast<size_t>(m_pixelBytes));
    MakeHeader(target, bits);
    m_pixelBytes = ComputeMetrics(target, bits);
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
    return imaging::ResizeLinear8u(copy.get(), old.cx, old.cy, oldStride, m_pixels.get(), target.cx, target.cy,
                                   Bpl(), channels)
               ? 2
               : -1;
}

void CVDib::GetData(unsigned char* destination) const
{
    if (destination == nullptr || !m_header)
        return;
    std::memcpy(destination, m_header.get(), static_cast<size_t>(GetHeaderBitSize()));
    if (m_pixels)
        std::memcpy(destination + GetHeaderBitSize(), m_pixels.get(), static_cast<size_t>(m_pixelBytes));
}

namespace vdib {

// The palette count and pixel bytes a packed header names; false for one no bitmap has.
bool PackedShape(const BITMAPINFOHEADER& info, int& palette, int& pixelBytes)
{
    if (info.biSize < 40 || info.biWidth <= 0 || info.biHeight == 0 || info.biBitCount == 0 || info.biBitCount > 32)
        return false;
    const long long stride = (static_cast<long long>(info.biBitCount) * info.biWidth + 31) / 32 * 4;
    const long long bytes = stride * std::abs(static_cast<long long>(info.biHeight));
    if (bytes > 0x7FFFFFFF)
        return false;
    pixelBytes = static_cast<int>(bytes);
    palette = info.biBitCount == 1 ? 2 : info.biBitCount == 4 ? 16 : info.biBitCount == 8 ? 256 : 0;
    if (info.biClrUsed != 0 && info.biBitCount <= 8)
        palette = static_cast<int>(std::min<DWORD>(info.biClrUsed, 256));
    return true;
}

} // namespace vdib

int CVDib::SetData(const unsigned char* packed)
{
    Empty();
    if (packed == nullptr)
        return 0;
    BITMAPINFOHEADER info;
    std::memcpy(&info, packed, sizeof info);
    int palette = 0, bytes = 0;
    if (!vdib::PackedShape(info, palette, bytes))
        return 0;
    m_paletteEntries = palette;
    m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(HeaderBlockSize()));
    std::memcpy(m_header.get(), packed, static_cast<size_t>(GetHeaderBitSize()));
    m_pixelBytes = bytes;
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(bytes));
    std::memcpy(m_pixels.get(), packed + GetHeaderBitSize(), static_cast<size_t>(bytes));
    return 1;
}

int CVDib::SetCompressedData(const unsigned char* packed, int totalLength)
{
    Empty();
    if (packed == nullptr || totalLength < 40)
        return 0;
    BITMAPINFOHEADER info;
    std::memcpy(&info, packed, sizeof info);
    int palette = 0, bytes = 0;
    if (!vdib::PackedShape(info, palette, bytes) || totalLength - 40 - 4 * palette <= 0)
        return 0;
    m_paletteEntries = palette;
    m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(HeaderBlockSize()));
    std::memcpy(m_header.get(), packed, static_cast<size_t>(GetHeaderBitSize()));
    m_pixelBytes = totalLength - GetHeaderBitSize();
    m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
    std::memcpy(m_pixels.get(), packed + GetHeaderBitSize(), static_cast<size_t>(m_pixelBytes));
    m_compressed = 1;
    return 1;
}
