/*
 * Turns one DICOM frame, native or compressed, into plain samples, converting the supported colour
 * forms to interleaved RGB. DecompressFrameData copies the caller's parameters into m_param, picks
 * a decoder from the transfer syntax and the stream's first bytes, and reports the outcome as a
 * status code. The helpers read m_param instead of taking the geometry as arguments, so it must
 * describe the current frame before they run. Output buffers created here depend on m_allocMode
 * and have to be released by FreeBuffer with that same mode.
 */
#include "xImageProcessor.h"

#include "ColorConverter.h"
#include "base/DebugOutput.h"
#include "base/VirtualMemory.h"
#include "codecs/J2kDecoder.h"
#include "codecs/JpegLsDecoder.h"
#include "dicomkit/McTransferSyntax.h"
#include "imaging/Mirror.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Must stay in step with the decoder switch in DecompressFrameData: a syntax listed here without a
// case there falls into the JPEG 2000 default.
bool IsCompressed(int ts)
{
    switch (ts) {
    case DTS_RLE_LOSSLESS:
    case DTS_JPEG_BASELINE:
    case DTS_JPEG_EXTENDED_2_4:
    case DTS_JPEG_LOSSLESS_14:
    case DTS_JPEG_LOSSLESS_14_SV1:
    case DTS_JPEG2000_LOSSLESS:
    case DTS_JPEG2000:
    case DTS_JPEG_LS_LOSSLESS:
    case DTS_JPEG_LS_LOSSY:
        return true;
    default:
        return false;
    }
}

// The code stream decides between the JPEG, JPEG-LS and JPEG 2000 decoders: other systems
// write files whose transfer syntax names one of them over a stream of another.
int SyntaxOfStream(int ts, const BYTE* data, DWORD length)
{
    // The signature tests below read four bytes, so a shorter stream keeps its declared syntax.
    if (ts == DTS_RLE_LOSSLESS || length < 4)
        return ts;
    const bool jpegFamily = data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    const bool j2kCodestream = data[0] == 0xFF && data[1] == 0x4F && data[2] == 0xFF && data[3] == 0x51;
    const bool isJ2k = ts == DTS_JPEG2000 || ts == DTS_JPEG2000_LOSSLESS;
    const bool isLs = ts == DTS_JPEG_LS_LOSSLESS || ts == DTS_JPEG_LS_LOSSY;
    // JPEG-LS has to be tested before plain JPEG, since both start with FF D8 FF. A stream
    // declared as JPEG 2000 but holding JPEG-LS yields DTS_JPEG_LS_LOSSLESS.
    if (jpegFamily && codecs::IsJpegLsStream(data, length))
        return isLs ? ts : DTS_JPEG_LS_LOSSLESS;
    // A declared JPEG syntax is kept, because the signature does not tell the JPEG processes
    // apart; only a JPEG 2000 or JPEG-LS label is replaced.
    if (jpegFamily)
        return isJ2k || isLs ? DTS_JPEG_LOSSLESS_14 : ts;
    if (j2kCodestream && !isJ2k)
        return DTS_JPEG2000;
    return ts;
}

// Bytes a colour source of this photometric interpretation holds: the 4:2:2 forms carry
// two bytes per pixel, the others three samples of one or two bytes.
DWORD ColourSourceLength(const _IMAGE_PROCESS_PARAM& p)
{
    // For 512 x 512 this is 262144 pixels: 524288 bytes in a 4:2:2 form, 786432 with three
    // one-byte samples.
    const DWORD pixels = DWORD(p.nRows) * p.nColumns;
    if (p.strPhotometric == L"YBR_FULL_422" || p.strPhotometric == L"YBR_PARTIAL_422")
        return pixels * 2;
    return pixels * 3 * DWORD(std::max(DtsSampleBytes(p.nBitsAllocated), 1));
}

void TraceUndecodedSyntax(int ts)
{
    char uid[80] = "";
    if (MC_Get_Transfer_Syntax_From_Enum(static_cast<TRANSFER_SYNTAX>(ts), uid, sizeof uid) !=
        MC_NORMAL_COMPLETION)
        std::snprintf(uid, sizeof uid, "code %d", ts);
    char text[160];
    std::snprintf(text, sizeof text, "[OSTREL] Frame not decoded: no decoder for transfer syntax %s\n", uid);
    OutputDebugStringA(text);
}

}  // namespace

CxImageProcessor::CxImageProcessor()
{
    InitializeMembers();
    codecs::J2kAvailable();  // starts the JPEG 2000 codec once per process
}

CxImageProcessor::~CxImageProcessor() = default;

void CxImageProcessor::InitializeMembers()
{
    m_param = _IMAGE_PROCESS_PARAM{};
    std::fill(std::begin(m_quantTable), std::end(m_quantTable), WORD(1));
    m_qualityFactor = 1;
    m_allocMode = 1;
}

// Both branches return zeroed memory, which short or failed decodes rely on. A zero length gives
// null, which callers report as missing image memory.
BYTE* CxImageProcessor::Allocate(DWORD length) const
{
    if (length == 0)
        return nullptr;
    if (m_allocMode == 1)
        return new (std::nothrow) BYTE[length]();
    return static_cast<BYTE*>(
        VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
}

// allocMode must be the mode in force when the buffer was allocated, not the current one: delete[]
// and VirtualFree are not interchangeable. MEM_RELEASE requires a size of 0.
void CxImageProcessor::FreeBuffer(BYTE* buffer, int allocMode)
{
    if (!buffer)
        return;
    if (allocMode == 1)
        delete[] buffer;
    else
        VirtualFree(buffer, 0, MEM_RELEASE);
}

DWORD CxImageProcessor::FrameLength() const
{
    // A negative sample count is clamped to 0, giving a length of 0 instead of a huge unsigned
    // number. A 512 x 512 grey frame with two-byte samples gives 524288.
    return DWORD(DtsSampleBytes(m_param.nBitsAllocated)) * m_param.nRows * m_param.nColumns *
           std::max<short>(m_param.nSamplesPerPixel, 0);
}

DCM_TOOLS_MESSAGE CxImageProcessor::DecompressFrameData(_IMAGE_PROCESS_PARAM* param, BYTE* data,
                                                        DWORD length, BYTE*& output,
                                                        DWORD& outputLength, int unsignedFlag)
{
    if (!param)
        return DTM_ERROR_NO_DATA;
    m_param = *param;
    if (m_param.nTransferSyntax == DTS_NONE)
        return DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX;
    if (!data)
        return DTM_ERROR_NO_DATA;
    // Only compressed syntaxes are checked against the stream; native pixels could begin with the
    // same bytes by chance.
    const int ts = IsCompressed(m_param.nTransferSyntax) ? SyntaxOfStream(m_param.nTransferSyntax, data, length)
                                                         : m_param.nTransferSyntax;
    // A code stream of a syntax without a decoder here must never pass for native pixels.
    if (!DtsIsNative(ts) && !IsCompressed(ts)) {
        TraceUndecodedSyntax(ts);
        return DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX;
    }
    if (DtsSampleBytes(m_param.nBitsAllocated) == 0)
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    if (DtsIsNative(ts))
        return CopyNativeFrame(data, length, output, outputLength);

    const short spp = m_param.nSamplesPerPixel;
    if ((spp != 1 && spp != 3 && spp != 4) || m_param.nRows == 0 || m_param.nColumns == 0 ||
        m_param.nBitsAllocated < 8)
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    // The JPEG and JPEG 2000 decoders deliver samples of at most two bytes.
    if (ts != DTS_RLE_LOSSLESS && m_param.nBitsAllocated > 16)
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    const DWORD size = FrameLength();
    if (!output) {
        output = Allocate(size);
        if (!output)
            return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    // Set before decoding, so the length is valid for the returned buffer even when the decoder
    // fails.
    outputLength = size;

    int decoded = 0;
    switch (ts) {
    case DTS_RLE_LOSSLESS: {
        // RLE is decoded into a scratch buffer because the colour conversion needs separate source
        // and destination. Passing 0 for interleaved lets the planar configuration choose the
        // layout.
        std::vector<BYTE> planes(size, 0);
        decoded = DecompressRLEData(data, length, planes.data(), size);
        if (spp == 3)
            ConvertYBRToRGB(&m_param, planes.data(), output, 0);
        else
            std::memcpy(output, planes.data(), size);
        break;
    }
    case DTS_JPEG_BASELINE:
    case DTS_JPEG_EXTENDED_2_4:
    case DTS_JPEG_LOSSLESS_14:
        decoded = DecompressJpegData(ts, data, length, output, size);
        break;
    case DTS_JPEG_LOSSLESS_14_SV1:
        decoded = DecompressJpegData(data, length, output, size);
        // The conversion cannot read the buffer it is writing, hence the copy. The 1 forces the
        // interleaved path, whatever planar configuration the parameters carry.
        if (decoded && m_param.strPhotometric == L"YBR_FULL") {
            std::vector<BYTE> copy(output, output + size);
            ConvertYBRToRGB(&m_param, copy.data(), output, 1);
        }
        break;
    case DTS_JPEG_LS_LOSSLESS:
    case DTS_JPEG_LS_LOSSY:
        decoded = DecompressJpegLsData(data, length, output, size);
        break;
    default:
        // Reached only by the two JPEG 2000 syntaxes, as the other compressed ones have their own
        // case.
        decoded = DecompressJ2KData(data, length, output, size, unsignedFlag);
        break;
    }
    return decoded ? DTM_SUCCESS : DTM_ERROR_FAILED_TO_DECOMPRESS;
}

DCM_TOOLS_MESSAGE CxImageProcessor::CopyNativeFrame(BYTE* data, DWORD length, BYTE*& output,
                                                    DWORD& outputLength)
{
    // Nonzero here, because DecompressFrameData has already rejected bit depths without a sample
    // size.
    const int sampleBytes = DtsSampleBytes(m_param.nBitsAllocated);
    // Big-endian pixel data is OW: its 16-bit words are swapped, as DCMTK reads them, whatever
    // the size of a sample.
    if (DtsIsBigEndian(m_param.nTransferSyntax) && sampleBytes > 1)
        SwapByte(data, length);
    // Every three-sample frame goes through the converter, RGB included, where interleaved data is
    // simply copied.
    if (m_param.nSamplesPerPixel == 3) {
        const DWORD size = DWORD(sampleBytes) * m_param.nColumns * m_param.nRows * 3;
        if (!output && !(output = Allocate(size)))
            return DTM_ERROR_NO_IMAGE_MEMORY;
        outputLength = size;
        // A short frame is converted from a zero-padded copy, never read past its end.
        const DWORD needed = ColourSourceLength(m_param);
        if (length < needed) {
            std::vector<BYTE> padded(needed, 0);
            std::memcpy(padded.data(), data, length);
            ConvertYBRToRGB(&m_param, padded.data(), output, 0);
        } else {
            ConvertYBRToRGB(&m_param, data, output, 0);
        }
        // This is the success result for native frames; DTM_SUCCESS is returned only after a
        // decoder ran.
        return DTM_NOT_COMPRESSED;
    }
    const DWORD size = FrameLength();
    // A whole frame overwrites every byte: no zeroing pass before the copy.
    const bool whole = m_param.nBitsAllocated != 1 && length >= size && m_allocMode == 1;
    // The unzeroed array is limited to mode 1 so that FreeBuffer's delete[] still matches it.
    if (!output && !(output = whole ? new (std::nothrow) BYTE[size] : Allocate(size)))
        return DTM_ERROR_NO_IMAGE_MEMORY;
    outputLength = size;
    if (m_param.nBitsAllocated == 1)
        UnpackBits(data, length, output, size);
    else
        std::memcpy(output, data, std::min(length, size));
    return DTM_NOT_COMPRESSED;
}

DCM_TOOLS_MESSAGE CxImageProcessor::ConvertYBRToRGB(_IMAGE_PROCESS_PARAM* param, BYTE* data,
                                                    BYTE*& output, int interleaved)
{
    if (!param)
        return DTM_ERROR_NO_DATA;
    // The internal callers pass &m_param, making this a self-assignment; an outside caller
    // replaces the stored parameters.
    m_param = *param;
    if (m_param.nSamplesPerPixel != 3)
        return DTM_ERROR_NOT_THREE_SAMPLES;
    if (!data || !output)
        return DTM_ERROR_NO_DATA;
    const CColorConverter converter;
    const int columns = m_param.nColumns;
    const int rows = m_param.nRows;
    const CString& photometric = m_param.strPhotometric;
    if (photometric == L"YBR_FULL") {
        // A nonzero interleaved argument overrides planar configuration 1, for decoders that
        // already deliver pixel by pixel.
        if (m_param.nPlanarConfiguration == 1 && !interleaved)
            converter.YBRFullToRGB(data, output, columns, rows, TRUE);
        else if (m_param.nPlanarConfiguration == 0 || interleaved)
            converter.YBRFullToRGB(data, output, columns, rows, FALSE);
    } else if (photometric == L"YBR_FULL_422") {
        converter.YBRFull422ToRGB(data, output, columns, rows);
    } else if (photometric == L"YBR_PARTIAL_422") {
        converter.YBRPartial422ToRGB(data, output, columns, rows);
    } else if (photometric == L"RGB") {
        if (m_param.nPlanarConfiguration == 1)
            converter.PlanarRGBToRGB(data, output, columns, rows);
        else
            std::memcpy(output, data,
                        std::size_t(std::max(DtsSampleBytes(m_param.nBitsAllocated), 1)) *
                            columns * rows * 3);
    }
    return DTM_SUCCESS;
}

void CxImageProcessor::SwapByte(BYTE* data, DWORD length)
{
    // Swaps in the caller's buffer. With five bytes, pairs 0-1 and 2-3 are exchanged and byte 4
    // stays.
    for (DWORD i = 0; i + 1 < length; i += 2)
        std::swap(data[i], data[i + 1]);
}

// The bit count is taken in 64 bits, since length * 8 can exceed a DWORD. A byte of 0x05 unpacks
// to 1,0,1,0,0,0,0,0; two bytes for a count of 20 give 16 samples and four zeros.
void CxImageProcessor::UnpackBits(const BYTE* data, DWORD length, BYTE* output, DWORD count)
{
    // DICOM packs the first sample into the lowest bit of the first byte.
    const DWORD available = std::min<ULONGLONG>(count, ULONGLONG(length) * 8);
    for (DWORD i = 0; i < available; ++i)
        output[i] = (data[i / 8] >> (i % 8)) & 1;
    std::fill(output + available, output + count, BYTE(0));
}

DCM_TOOLS_MESSAGE CxImageProcessor::FlipColorImage(_IMAGE_PROCESS_PARAM*, BYTE*, BYTE*&)
{
    return DTM_SUCCESS;
}

// Mirrors in place and takes the row width from m_param, so the stored parameters must belong to
// this image. Formats other than 8-bit grey, 8-bit colour and 16-bit grey return 0 with the data
// untouched.
int CxImageProcessor::HorizontalFlipImage(BYTE* data, DWORD size, int bits, int samples)
{
    const bool byteGrey = bits == 8 && samples == 1;
    const bool byteColour = bits == 8 && samples == 3;
    const bool wordGrey = bits == 16 && samples == 1;
    if (!data || !(byteGrey || byteColour || wordGrey) || m_param.nColumns == 0)
        return 0;
    // For 512 columns of 8-bit colour a row is 1536 bytes, so 786432 bytes make 512 rows. An
    // incomplete last row is left out by the integer division.
    const std::size_t rowBytes = std::size_t(m_param.nColumns) * samples * bits / 8;
    const int rows = static_cast<int>(size / rowBytes);
    imaging::MirrorRows(data, rows, rowBytes, rowBytes);
    // Colour pixels also have their first and third samples exchanged, so the result is BGR when
    // the input was RGB.
    if (byteColour)
        imaging::SwapRedBlue8u(data, std::size_t(rows) * m_param.nColumns);
    return 1;
}
