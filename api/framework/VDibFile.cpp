// The bitmap's files: BMP and JPEG readers and writers and the raw dumps.
#include "api/framework/VDib.h"

#include "api/framework/ZeltoTrace.h"
#include "base/File.h"
#include "base/FileException.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"
#include "imaging/Tone.h"
#include "ui/User.h"
#include "ui/WinDef.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vdibfile {

constexpr WORD kBmpType = 0x4D42;
constexpr int kFileHeader = 14;

void Tell(LPCWSTR text)
{
    ::MessageBoxW(nullptr, text, nullptr, MB_OK);
}

DWORD ReadDword(const unsigned char* p)
{
    return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24);
}

void PutDword(unsigned char* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool ValidDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The picture top row first as tight RGB (grey spread over three channels); empty for a
// depth the encoder does not take.
std::vector<unsigned char> TopDownRgb(const unsigned char* pixels, int bits, int width, int height, int stride,
                                      bool topFirst)
{
    std::vector<unsigned char> rgb;
    if (bits != 8 && bits != 24 && bits != 32)
        return rgb;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    const int step = bits / 8;
    for (int y = 0; y < height; ++y) {
        const int source = topFirst ? height - 1 - y : y;
        const unsigned char* row = pixels + static_cast<size_t>(source) * stride;
        unsigned char* out = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            const unsigned char* px = row + static_cast<size_t>(x) * step;
            if (bits == 8) {
                out[0] = out[1] = out[2] = px[0];
            } else {
                out[0] = px[2];
                out[1] = px[1];
                out[2] = px[0];
            }
        }
    }
    return rgb;
}

// Decodes a JPEG into bitmap rows (BGR, padded to 4); false for a stream we cannot decode.
bool DecodeToBgr(const unsigned char* data, size_t length, bool reverseRows, std::vector<unsigned char>& out,
                 int& width, int& height)
{
    codecs::JpegDecoder decoder;
    if (decoder.Open(data, length) != codecs::CodecStatus::Ok)
        return false;
    const int components = decoder.OutputComponents();
    if (components != 1 && components != 3)
        return false;
    std::vector<unsigned char> decoded(decoder.OutputLength(1));
    size_t written = 0;
    if (decoder.Decode(decoded.data(), decoded.size(), 1, written) != codecs::CodecStatus::Ok)
        return false;
    width = decoder.Header().width;
    height = decoder.Header().height;
    if (width <= 0 || height <= 0)
        return false;
    const int stride = (width * 3 + 3) & ~3;
    out.assign(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = decoded.data() + static_cast<size_t>(y) * width * components;
        unsigned char* to = out.data() + static_cast<size_t>(reverseRows ? height - 1 - y : y) * stride;
        for (int x = 0; x < width; ++x, to += 3) {
            if (components == 1) {
                to[0] = to[1] = to[2] = from[x];
            } else {
                to[0] = from[3 * x + 2];
                to[1] = from[3 * x + 1];
                to[2] = from[3 * x];
            }
        }
    }
    return true;
}

} // namespace vdibfile

int CVDib::Read(const CString& path, int type)
{
    switch (type) {
    case corbant::kDibBmp:
        return ReadBMP(path);
    case corbant::kDibBmpAs32:
        if (ReadBMP(path) == 0)
            return 0;
        if (GetBitCount() == 16)
            Convert16To32();
        else if (GetBitCount() == 24)
            Convert24To32();
        return 1;
    case corbant::kDibJpeg:
        return ReadJPG(path);
    case corbant::kDibJpegAs32:
        if (ReadJPG(path) == 0)
            return 0;
        Convert24To32();
        return 1;
    default:
        return 0;
    }
}

int CVDib::Write(const CString& path, int type)
{
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - try to write....\n");
    int result = 0;
    if (type == corbant::kDibBmp)
        result = WriteBMP(path);
    else if (type == corbant::kDibJpeg)
        result = WriteJPG(path);
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - write finished....\n");
    return result;
}

int CVDib::ReadBMP(const CString& path)
{
    Empty();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    try {
        unsigned char fileHeader[vdibfile::kFileHeader];
        if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader ||
            (fileHeader[0] | (fileHeader[1] << 8)) != vdibfile::kBmpType) {
            vdibfile::Tell(L"Invalid Bitmap.");
            return 0;
        }
        const ULONGLONG length = file.GetLength();
        const DWORD offset = vdibfile::ReadDword(fileHeader + 10);
        // The headers between the file header and the pixels, whatever their version; only
        // the info header and the colour table are kept.
        if (offset < vdibfile::kFileHeader + 40 || offset > length)
            throw CFileException(CFileException::endOfFile, 0, path);
        std::vector<unsigned char> headers(offset - vdibfile::kFileHeader);
        if (file.Read(headers.data(), static_cast<UINT>(headers.size())) != headers.size())
            throw CFileException(CFileException::endOfFile, 0, path);
        BITMAPINFOHEADER info;
        std::memcpy(&info, headers.data(), sizeof info);
        const long long height = std::abs(static_cast<long long>(info.biHeight));
        if (info.biSize < 40 || info.biSize > headers.size() || info.biWidth <= 0 || height == 0 ||
            !vdibfile::ValidDepth(info.biBitCount) || height > 0x7FFFFFFF)
            throw CFileException(CFileException::invalidFile, 0, path);
        const long long stride = (static_cast<long long>(info.biBitCount) * info.biWidth + 31) / 32 * 4;
        if (stride * height > static_cast<long long>(length - offset))
            throw CFileException(CFileException::endOfFile, 0, path);
        m_paletteEntries = info.biBitCount == 1 ? 2 : info.biBitCount == 4 ? 16 : info.biBitCount == 8 ? 256 : 0;
        m_header = std::make_unique<unsigned char[]>(static_cast<size_t>(HeaderBlockSize()));
        info.biSize = 40;
        info.biClrUsed = static_cast<DWORD>(m_paletteEntries);
        std::memcpy(m_header.get(), &info, sizeof info);
        const size_t tableAt = std::min<size_t>(reinterpret_cast<const BITMAPINFOHEADER*>(headers.data())->biSize,
                                                headers.size());
        const size_t table = std::min<size_t>(headers.size() - tableAt, static_cast<size_t>(4 * m_paletteEntries));
        std::memcpy(m_header.get() + 40, headers.data() + tableAt, table);
        m_pixelBytes = static_cast<int>(stride * height);
        m_pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(m_pixelBytes));
        file.Seek(offset, CFile::begin);
        if (file.Read(m_pixels.get(), static_cast<UINT>(m_pixelBytes)) != static_cast<UINT>(m_pixelBytes))
            throw CFileException(CFileException::endOfFile, 0, path);
    } catch (const CFileException&) {
        Empty();
        vdibfile::Tell(L"Error in reading dib.");
        return 0;
    }
    return 1;
}

int CVDib::WriteBMP(const CString& path)
{
    if (!m_header || !m_pixels || m_compressed)
        return 0;
    try {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        unsigned char fileHeader[vdibfile::kFileHeader] = {'B', 'M'};
        vdibfile::PutDword(fileHeader + 2, static_cast<DWORD>(m_pixelBytes + 4 * m_paletteEntries + 54));
        vdibfile::PutDword(fileHeader + 10, static_cast<DWORD>(4 * m_paletteEntries + 54));
        file.Write(fileHeader, sizeof fileHeader);
        file.Write(m_header.get(), static_cast<UINT>(GetHeaderBitSize()));
        file.Write(m_pixels.get(), static_cast<UINT>(m_pixelBytes));
        file.Close();
    } catch (const CFileException&) {
        vdibfile::Tell(L"Error in writing dib");
        return 0;
    }
    return 1;
}

int CVDib::ReadJPG(const CString& path)
{
    Empty();
    std::vector<unsigned char> bytes;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    try {
        bytes.resize(static_cast<size_t>(file.GetLength()));
        if (bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    std::vector<unsigned char> rows;
    int width = 0, height = 0;
    if (!vdibfile::DecodeToBgr(bytes.data(), bytes.size(), true, rows, width, height))
        return 0;
    MakeHeader(CSize(width, height), 24);
    GetBMPHeader()->biSizeImage = static_cast<DWORD>(rows.size());
    m_pixelBytes = static_cast<int>(rows.size());
    m_pixels = std::make_unique<unsigned char[]>(rows.size());
    std::memcpy(m_pixels.get(), rows.data(), rows.size());
    return 1;
}

int CVDib::WriteJPG(const CString& path)
{
    if (!m_header || !m_pixels || m_compressed)
        return 0;
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - IPPIJLInit. \n");
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - Check bitCount. \n");
    const CSize size = GetDimensions();
    const auto rgb = vdibfile::TopDownRgb(m_pixels.get(), GetBitCount(), size.cx, std::abs(size.cy), Bpl(), size.cy > 0);
    if (rgb.empty())
        return 0;
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - Check DIBColor. \n");
    std::vector<std::uint8_t> stream;
    if (codecs::EncodeJpegBaseline420(rgb.data(), size.cx, std::abs(size.cy), 100, stream) != codecs::CodecStatus::Ok)
        return 0;
    try {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        file.Write(stream.data(), static_cast<UINT>(stream.size()));
        file.Close();
    } catch (const CFileException&) {
        return 0;
    }
    ZeltoTraceEx(L"!!!!!!!!!!!!!!!! - Finish EncodeJPGFileFromDIB. \n");
    return 1;
}

namespace vdibfile {

// The 32-bit picture top row first with the width padded to a multiple of 4 and centred,
// margins filled with the first pixel: W x height x 4 bytes.
std::vector<unsigned char> PaddedTopDown(const unsigned char* pixels, int width, int height, int& padded)
{
    const int r = width % 4;
    padded = r == 0 ? width : width - r + 4;
    const int left = r == 0 ? 0 : (4 - r) / 2;
    std::vector<unsigned char> out(static_cast<size_t>(padded) * height * 4);
    for (size_t i = 0; i < out.size(); i += 4)
        std::memcpy(out.data() + i, pixels, 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + (static_cast<size_t>(y) * padded + left) * 4,
                    pixels + static_cast<size_t>(height - 1 - y) * width * 4, static_cast<size_t>(width) * 4);
    return out;
}

int WriteDump(const CString& path, const std::vector<unsigned char>& bytes)
{
    try {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    } catch (const CFileException&) {
        Tell(L"Writing error");
        return 0;
    }
    return 1;
}

} // namespace vdibfile

int CVDib::WriteRAWColor(const CString& path, int& width, int& height)
{
    if (!m_pixels || GetBitCount() != 32 || m_compressed)
        return 0;
    const CSize size = GetDimensions();
    int padded = 0;
    const auto bgra = vdibfile::PaddedTopDown(m_pixels.get(), size.cx, std::abs(size.cy), padded);
    std::vector<unsigned char> rgb(bgra.size() / 4 * 3);
    for (size_t i = 0, o = 0; i < bgra.size(); i += 4, o += 3) {
        rgb[o] = bgra[i + 2];
        rgb[o + 1] = bgra[i + 1];
        rgb[o + 2] = bgra[i];
    }
    width = padded;
    height = std::abs(size.cy);
    return vdibfile::WriteDump(path, rgb);
}

int CVDib::WriteRAWGray(const CString& path, int& width, int& height)
{
    if (!m_pixels || GetBitCount() != 32 || m_compressed)
        return 0;
    const CSize size = GetDimensions();
    int padded = 0;
    const auto bgra = vdibfile::PaddedTopDown(m_pixels.get(), size.cx, std::abs(size.cy), padded);
    const int rows = std::abs(size.cy);
    std::vector<unsigned char> rgb(static_cast<size_t>(padded) * rows * 3);
    for (size_t i = 0, o = 0; i < bgra.size(); i += 4, o += 3) {
        rgb[o] = bgra[i + 2];
        rgb[o + 1] = bgra[i + 1];
        rgb[o + 2] = bgra[i];
    }
    std::vector<unsigned char> grey(static_cast<size_t>(padded) * rows);
    imaging::RGBToGray8u(rgb.data(), padded * 3, grey.data(), padded, padded, rows);
    width = padded;
    height = rows;
    return vdibfile::WriteDump(path, grey);
}

int CVDib::CompressAsJPEG()
{
    if (!m_header || !m_pixels)
        return 0;
    if (m_compressed)
        return 1;
    const CSize size = GetDimensions();
    const int bits = GetBitCount();
    if (bits != 24 && bits != 32)
        return 0;
    const auto rgb = vdibfile::TopDownRgb(m_pixels.get(), bits, size.cx, std::abs(size.cy), Bpl(), false);
    std::vector<std::uint8_t> stream;
    if (codecs::EncodeJpegBaseline420(rgb.data(), size.cx, std::abs(size.cy), 100, stream) != codecs::CodecStatus::Ok)
        return 0;
    m_pixels = std::make_unique<unsigned char[]>(stream.size());
    std::memcpy(m_pixels.get(), stream.data(), stream.size());
    m_pixelBytes = static_cast<int>(stream.size());
    m_compressed = 1;
    return 1;
}

CVDib* CVDib::GetDecompressedDIB() const
{
    if (!m_header || !m_pixels)
        return nullptr;
    if (!m_compressed)
        return new CVDib(*this);
    std::vector<unsigned char> rows;
    int width = 0, height = 0;
    if (!vdibfile::DecodeToBgr(m_pixels.get(), static_cast<size_t>(m_pixelBytes), false, rows, width, height))
        return nullptr;
    const int bits = GetBitCount();
    auto dib = std::make_unique<CVDib>(CSize(width, height), bits);
    if (dib->GetBitCount() != bits)
        return nullptr;
    std::memcpy(dib->m_header.get(), m_header.get(),
                static_cast<size_t>(std::min(HeaderBlockSize(), dib->HeaderBlockSize())));
    const int stride = (width * 3 + 3) & ~3;
    unsigned char* out = dib->m_pixels.get();
    const int outStride = dib->Bpl();
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = rows.data() + static_cast<size_t>(y) * stride;
        unsigned char* to = out + static_cast<size_t>(y) * outStride;
        if (bits == 32) {
            for (int x = 0; x < width; ++x) {
                std::memcpy(to + 4 * x, from + 3 * x, 3);
                to[4 * x + 3] = 0;
            }
        } else {
            std::memcpy(to, from, static_cast<size_t>(std::min(stride, outStride)));
        }
    }
    return dib.release();
}
