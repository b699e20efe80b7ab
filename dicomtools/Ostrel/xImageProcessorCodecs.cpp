// JPEG and JPEG 2000 decoding and encoding through the codec layer.
#include "xImageProcessor.h"

#include "base/DebugOutput.h"
#include "codecs/J2kDecoder.h"
#include "codecs/J2kEncoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegLsDecoder.h"
#include "codecs/JpegEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The JPEG quality a lossy compression is given, from worst to best.
constexpr short kQualityWorst = 1;
constexpr short kQualityBest = 1000;

// ITU-T T.81 Annex K, Table K.1 (luminance), in natural order.
constexpr WORD kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Position in natural order of the k-th coefficient in zig-zag order.
constexpr int kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

bool Contains(const CString& text, const wchar_t* part)
{
    return text.Find(part) >= 0;
}

bool IsGrey(const CString& photometric)
{
    return Contains(photometric, L"MONOCHROME1") || Contains(photometric, L"MONOCHROME2") ||
           Contains(photometric, L"PALETTE");
}

// The encoders' callers free the copy.
BYTE* CopyStream(const std::vector<std::uint8_t>& stream)
{
    BYTE* copy = new (std::nothrow) BYTE[stream.size()];
    if (copy)
        std::memcpy(copy, stream.data(), stream.size());
    return copy;
}

// The system's quality number grows with the compression (1 when converting objects, 20
// for new images, 5 or 25 for thumbnails); the IJG scale grows with the fidelity.
int BaselineQuality(int qualityFactor)
{
    return std::clamp(100 - qualityFactor, 1, 100);
}

} // namespace

int CxImageProcessor::DecompressJpegData(int, const BYTE* data, DWORD length, BYTE* output, DWORD outputLength)
{
    return DecompressJpegData(data, length, output, outputLength);
}

int CxImageProcessor::DecompressJpegData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength)
{
    // The decoder always writes interleaved samples.
    if (m_param.strPhotometric == L"YBR_FULL" || m_param.strPhotometric == L"YBR_FULL_422")
        m_param.nPlanarConfiguration = 0;
    codecs::JpegDecoder decoder;
    if (decoder.Open(data, length) != codecs::CodecStatus::Ok)
        return 0;
    if (m_param.strPhotometric == L"RGB")
        decoder.SetColourLabel(codecs::JpegColourLabel::Rgb);
    else if (Contains(m_param.strPhotometric, L"YBR"))
        decoder.SetColourLabel(codecs::JpegColourLabel::YCbCr);
    // The output was sized from the attributes; a stream of another size must not be
    // decoded into it.
    const codecs::JpegHeader& header = decoder.Header();
    if (header.width != m_param.nColumns || header.height != m_param.nRows ||
        header.components != m_param.nSamplesPerPixel)
        return 0;
    const int bytes = m_param.nBitsAllocated > 8 ? 2 : 1;
    std::size_t written = 0;
    return decoder.Decode(output, outputLength, bytes, written) == codecs::CodecStatus::Ok ? 1 : 0;
}

int CxImageProcessor::DecompressJpegLsData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength)
{
    // The decoder writes interleaved samples, with colour as coded.
    m_param.nPlanarConfiguration = 0;
    codecs::JpegLsDecoder decoder;
    if (decoder.Open(data, length) != codecs::CodecStatus::Ok)
        return 0;
    // The output was sized from the attributes; a stream of another size must not be decoded
    // into it.
    const codecs::JpegLsHeader& header = decoder.Header();
    if (header.width != m_param.nColumns || header.height != m_param.nRows ||
        header.components != m_param.nSamplesPerPixel)
        return 0;
    const int bytes = m_param.nBitsAllocated > 8 ? 2 : 1;
    return decoder.Decode(output, outputLength, bytes) == codecs::CodecStatus::Ok ? 1 : 0;
}

int CxImageProcessor::DecompressJ2KData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength,
                                        int unsignedFlag)
{
    if (!codecs::J2kAvailable())
        return 0;
    int components;
    if (Contains(m_param.strPhotometric, L"MONOCHROME") || Contains(m_param.strPhotometric, L"PALETTE"))
        components = 1;
    else if (Contains(m_param.strPhotometric, L"RGB") || Contains(m_param.strPhotometric, L"YBR"))
        components = 3;
    else
        return 0;
    codecs::J2kDecoder decoder;
    decoder.SetPartial(m_param.bPartialData != 0);
    if (decoder.Open(data, length) != codecs::CodecStatus::Ok)
        return 0;
    const codecs::J2kInfo& info = decoder.Info();
    const bool wantSigned = m_param.nPixelRepresentation == 1 && unsignedFlag == 0;
    if (wantSigned && !info.isSigned)
        OutputDebugStringA("[OSTREL] J2K Decompressed. Pixel representation fixed! \n");
    const int bytes = m_param.nBitsAllocated > 8 ? 2 : 1;
    if (info.width != m_param.nColumns || info.height != m_param.nRows ||
        std::size_t(outputLength) != std::size_t(components) * bytes * std::size_t(info.width) * info.height)
        return 0;
    return decoder.Decode(output, outputLength, components, bytes) == codecs::CodecStatus::Ok ? 1 : 0;
}

DCM_TOOLS_MESSAGE CxImageProcessor::DecompressBlindJPEGData(BYTE* data, DWORD length, BYTE*& output,
                                                            DWORD& outputLength, WORD& width, WORD& height,
                                                            WORD& components, WORD& precision, WORD& bytesPerPixel)
{
    codecs::JpegDecoder decoder;
    const codecs::CodecStatus opened = decoder.Open(data, length);
    if (opened == codecs::CodecStatus::HeaderError)
        return DTM_ERROR_CODEC_START;
    if (opened != codecs::CodecStatus::Ok)
        return DTM_ERROR_UNSUPPORTED_JPEG;
    const codecs::JpegHeader& header = decoder.Header();
    width = WORD(header.width);
    height = WORD(header.height);
    components = WORD(header.components);
    precision = WORD(header.precision);
    if (header.precision == 8)
        bytesPerPixel = components;
    else if (header.precision == 16)
        bytesPerPixel = WORD(2 * components);
    else
        return DTM_ERROR_UNSUPPORTED_PRECISION;
    const std::size_t size = std::size_t(bytesPerPixel) * width * height;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[size]);
    output = nullptr;
    if (!pixels)
        return DTM_ERROR_NO_IMAGE_MEMORY;
    std::size_t written = 0;
    const codecs::CodecStatus status = decoder.Decode(pixels.get(), size, bytesPerPixel / components, written);
    if (status != codecs::CodecStatus::Ok) {
        outputLength = 0;
        return status == codecs::CodecStatus::LayoutRefused ? DTM_ERROR_JPEG_LAYOUT : DTM_ERROR_FAILED_TO_DECOMPRESS;
    }
    output = pixels.release(); // the caller frees the decoded frame
    outputLength = DWORD(written);
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxImageProcessor::DecompressBlindJP2KData(BYTE* data, DWORD length, BYTE*& output,
                                                            DWORD& outputLength, WORD& width, WORD& height,
                                                            WORD& samplesPerPixel, WORD& bitsAllocated,
                                                            WORD& bytesPerPixel)
{
    if (!codecs::J2kAvailable())
        return DTM_ERROR_CODEC_START;
    codecs::J2kDecoder decoder;
    if (decoder.Open(data, length) != codecs::CodecStatus::Ok)
        return DTM_ERROR_CODEC_START;
    const codecs::J2kInfo& info = decoder.Info();
    const int bitsPerPixel = info.components * (info.precision > 8 ? 16 : 8);
    switch (bitsPerPixel) {
    case 8:
        samplesPerPixel = 1;
        bitsAllocated = 8;
        break;
    case 16:
        samplesPerPixel = 1;
        bitsAllocated = 16;
        break;
    case 24:
        samplesPerPixel = 3;
        bitsAllocated = 8;
        break;
    case 32:
        samplesPerPixel = 4;
        bitsAllocated = 8;
        break;
    default:
        return DTM_ERROR_CODEC_START;
    }
    width = WORD(info.width);
    height = WORD(std::abs(info.height));
    bytesPerPixel = WORD(bitsPerPixel / 8);
    const std::size_t size = std::size_t(bytesPerPixel) * width * height;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[size]);
    output = nullptr;
    if (!pixels)
        return DTM_ERROR_NO_IMAGE_MEMORY;
    if (decoder.Decode(pixels.get(), size, samplesPerPixel, bitsAllocated / 8) != codecs::CodecStatus::Ok) {
        outputLength = 0;
        return DTM_ERROR_FAILED_TO_DECOMPRESS;
    }
    output = pixels.release(); // the caller frees the decoded frame
    outputLength = DWORD(size);
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxImageProcessor::CompressFrameData(_IMAGE_PROCESS_PARAM* param, BYTE* data, DWORD length,
                                                      BYTE*& output, DWORD& outputLength)
{
    if (!param)
        return DTM_ERROR_NO_DATA;
    m_param = *param;
    if (!data)
        return DTM_ERROR_NO_DATA;
    const int ts = m_param.nTransferSyntax;
    if (ts != DTS_IMPLICIT_VR_LITTLE_ENDIAN && ts != DTS_EXPLICIT_VR_LITTLE_ENDIAN && ts != DTS_EXPLICIT_VR_BIG_ENDIAN)
        return DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX;
    const int kind = m_param.nCompressionKind;
    if (kind < DTX_JPEG_BASELINE || kind > DTX_JPEG2000_LOSSLESS)
        return DTM_ERROR_UNSUPPORTED_FORMAT;
    m_param.nQuality = kind == DTX_JPEG_LOSSLESS ? 1 : std::clamp<short>(m_param.nQuality, kQualityWorst, kQualityBest);
    const CString& photometric = m_param.strPhotometric;
    if (!IsGrey(photometric) && photometric.CompareNoCase(L"RGB") != 0)
        return DTM_ERROR_INVALID_PHOTOMETRIC;
    // The encoders code samples of one or two bytes: wider ones would be coded as halves.
    if ((kind == DTX_JPEG_BASELINE && m_param.nBitsAllocated > 8) ||
        (kind == DTX_JPEG_EXTENDED && m_param.nBitsAllocated <= 8) || m_param.nBitsAllocated > 16)
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    // The encoders read a whole frame; a shorter buffer is refused rather than overread.
    const DWORD frame = FrameLength();
    if (frame == 0 || length < frame)
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    if (kind == DTX_JPEG_EXTENDED)
        SetQuantizationFactor(m_param.nQuality);
    else
        SetQualityFactor(m_param.nQuality);

    // Big-endian words are brought to host order in a copy; the caller's frame stays as is.
    std::vector<BYTE> swapped;
    if (ts == DTS_EXPLICIT_VR_BIG_ENDIAN && m_param.nBitsAllocated > 8) {
        swapped.assign(data, data + frame);
        SwapByte(swapped.data(), frame);
        data = swapped.data();
    }

    const bool grey = IsGrey(photometric);
    int encoded;
    if (kind == DTX_JPEG_EXTENDED || (kind == DTX_JPEG_LOSSLESS && grey))
        encoded = CompressRawData2Jpeg_51_70(data, frame, output, outputLength);
    else if (kind == DTX_JPEG_BASELINE || kind == DTX_JPEG_LOSSLESS)
        encoded = CompressRawData2Jpeg_50_70(data, frame, output, outputLength);
    else
        encoded = CompressRawData2J2K(data, frame, output, outputLength, false);
    // The encoders hand out a stream only on success, so a failure has nothing to free.
    if (!encoded || !output || outputLength == 0) {
        output = nullptr;
        outputLength = 0;
        return DTM_ERROR_FAILED_TO_COMPRESS;
    }
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxImageProcessor::CompressRawImage2Jp2File(_IMAGE_PROCESS_PARAM* param, BYTE* data, DWORD length,
                                                             BYTE*& output, DWORD& outputLength)
{
    output = nullptr;
    outputLength = 0;
    if (!param || !data)
        return DTM_SUCCESS;
    m_param = *param;
    SetQualityFactor(std::max<short>(m_param.nQuality, 1));
    if (length < FrameLength() || !CompressRawData2J2K(data, length, output, outputLength, true)) {
        output = nullptr;
        outputLength = 0;
    }
    return DTM_SUCCESS;
}

int CxImageProcessor::CompressRawData2Jpeg_51_70(BYTE* data, DWORD, BYTE*& output, DWORD& outputLength)
{
    std::vector<std::uint8_t> stream;
    const int width = m_param.nColumns;
    const int height = m_param.nRows;
    codecs::CodecStatus status;
    if (m_param.nCompressionKind == DTX_JPEG_EXTENDED) {
        if (m_param.nBitsAllocated < 12)
            return 0;
        std::vector<std::uint16_t> words(std::size_t(width) * height);
        std::memcpy(words.data(), data, words.size() * 2);
        // The codec scales the Annex K table; our table is that table times one factor.
        const int scale = std::max(1, m_quantTable[0] / kLuminance[0]);
        status = codecs::EncodeJpegExtended12(words.data(), width, height, scale, stream);
    } else {
        const int bytes = m_param.nBitsAllocated > 8 ? 2 : 1;
        status = codecs::EncodeJpegLossless(data, width, height, 1, bytes, stream);
    }
    if (status != codecs::CodecStatus::Ok || stream.empty())
        return 0;
    output = CopyStream(stream);
    outputLength = output ? DWORD(stream.size()) : 0;
    return output ? 1 : 0;
}

int CxImageProcessor::CompressRawData2Jpeg_50_70(BYTE* data, DWORD length, BYTE*& output, DWORD& outputLength)
{
    const int kind = m_param.nCompressionKind;
    if (kind != DTX_JPEG_BASELINE && kind != DTX_JPEG_LOSSLESS)
        return 0;
    const bool rgb = m_param.strPhotometric.CompareNoCase(L"RGB") == 0;
    if (rgb && m_param.nPlanarConfiguration == 1)
        Interleave_RGB_Data(data, length);
    const int components = rgb ? 3 : 1;
    const int width = m_param.nColumns;
    const int height = m_param.nRows;
    std::vector<std::uint8_t> stream;
    codecs::CodecStatus status;
    if (kind == DTX_JPEG_BASELINE)
        status = codecs::EncodeJpegBaseline(data, width, height, components, BaselineQuality(m_qualityFactor), stream);
    else
        status =
            codecs::EncodeJpegLossless(data, width, height, components, m_param.nBitsAllocated > 8 ? 2 : 1, stream);
    if (status != codecs::CodecStatus::Ok || stream.empty())
        return 0;
    output = CopyStream(stream);
    outputLength = output ? DWORD(stream.size()) : 0;
    return output ? 1 : 0;
}

int CxImageProcessor::CompressRawData2J2K(BYTE* data, DWORD, BYTE*& output, DWORD& outputLength, bool jp2File)
{
    if (!codecs::J2kAvailable())
        return 0;
    codecs::J2kEncodeParams p;
    p.width = m_param.nColumns;
    p.height = m_param.nRows;
    if (IsGrey(m_param.strPhotometric)) {
        p.components = 1;
        p.bitsAllocated = m_param.nBitsAllocated > 8 ? 16 : 8;
        p.precision = p.bitsAllocated;
        p.isSigned = m_param.nPixelRepresentation == 1;
    } else {
        if (m_param.nBitsAllocated != 8)
            return 0;
        p.components = 3;
        p.bitsAllocated = p.precision = 8;
    }
    p.lossless = m_param.nCompressionKind != DTX_JPEG2000;
    p.ratio = std::max(1, m_qualityFactor);
    p.jp2 = jp2File;
    std::vector<std::uint8_t> stream;
    if (codecs::EncodeJ2k(data, p, stream) != codecs::CodecStatus::Ok || stream.empty())
        return 0;
    output = CopyStream(stream);
    outputLength = output ? DWORD(stream.size()) : 0;
    return output ? 1 : 0;
}

void CxImageProcessor::Interleave_RGB_Data(BYTE* data, DWORD length)
{
    const std::size_t pixels = std::size_t(m_param.nRows) * m_param.nColumns;
    if (pixels * 3 > length)
        return;
    const std::vector<BYTE> planes(data, data + pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        data[3 * i] = planes[i];
        data[3 * i + 1] = planes[pixels + i];
        data[3 * i + 2] = planes[2 * pixels + i];
    }
}

void CxImageProcessor::SetQuantizationMatrix(const WORD* table)
{
    std::memcpy(m_quantTable, table, sizeof m_quantTable);
}

void CxImageProcessor::SetQuantizationFactor(int quality)
{
    const int factor = quality <= 0 ? 1 : quality;
    WORD table[64];
    for (int k = 0; k < 64; ++k)
        table[k] = WORD(std::min(kLuminance[kZigZag[k]] * factor, 0xFFFF));
    SetQuantizationMatrix(table);
}

void CxImageProcessor::SetQualityFactor(double quality)
{
    m_qualityFactor = static_cast<int>(quality);
}
