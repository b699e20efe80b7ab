// Thumbnails: one decoded frame windowed to 8 bits, resized to the requested size and handed
// out as a bitmap with its header or as a JPEG stream.
#include "Ostrel/xDcmParser.h"

#include "Ostrel/DcmTags.h"
#include "Ostrel/xImageProcessor.h"

#include "Ambrel/DcmObject.h"

#include "ui/Size.h"
#include "ui/WinDef.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The range of a clamped value: an int of 17 bits.
constexpr long long kClampFloor = -65536LL;
// Floor and ceiling are the first and last index of the window tables, so a clamped value has an
// entry of its own before any rescale offset is added.
constexpr long long kClampCeiling = 65535LL;

namespace tag = ostrel::tag;

constexpr int kGreyPaletteEntries = 256;
constexpr WORD kMaxQuality = 1000;

bool ReadAttribute(CDcmObject* object, unsigned long tag, int& value)
{
    return object->GetValue(tag, &value) == DCM_SUCCESS;
}

int ReadAttributeOr(CDcmObject* object, unsigned long tag, int fallback)
{
    int value = fallback;
    // The result of the read decides, not the content of value, so the fallback is returned
    // whatever a failed read left there.
    return ReadAttribute(object, tag, value) ? value : fallback;
}

// 2^exponent for the clamp range; High Bit beyond 16 bits cannot widen it past the table.
long long PowerOfTwo(int exponent)
{
    // The limits keep the shift defined for a negative or huge exponent: -1 gives 1, and 40 gives
    // 2^17 = 131072, which SetClampState then cuts back to the table.
    return 1LL << std::clamp(exponent, 0, 17);
}

// A new header block: the bitmap header, followed for grey pictures by the grey palette.
BITMAPINFOHEADER* MakeBitmapHeader(CSize size, int samples, DWORD& length)
{
    const bool grey = samples == 1;
    // Grey: 40 + 256 * 4 = 1064 bytes. Colour: the 40 bytes of the header alone.
    length = static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + (grey ? kGreyPaletteEntries * sizeof(RGBQUAD) : 0));
    // The block starts zeroed, so the fields not set below read as an uncompressed bitmap with the
    // full palette of its depth.
    auto block = std::make_unique<BYTE[]>(length);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.get());
    header->biSize = sizeof(BITMAPINFOHEADER);
    // Rounds up to a multiple of 4, 126 to 128, so that rows of one or three bytes a pixel need no
    // padding to the 4-byte boundary bitmaps require.
    header->biWidth = (size.cx + 3) / 4 * 4;
    header->biHeight = size.cy;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(8 * samples);
    if (grey) {
        auto* palette = reinterpret_cast<RGBQUAD*>(block.get() + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < kGreyPaletteEntries; ++i) {
            const BYTE v = static_cast<BYTE>(i);
            palette[i] = RGBQUAD{v, v, v, 0};
        }
    }
    block.release(); // the thumbnail's caller frees the header
    return header;
}

} // namespace

// The frame and what the thumbnail needs to know of it.
struct CxDcmParser::ThumbnailSource {
    std::unique_ptr<BYTE[]> pixels; // decoded frame, or its RGB form for palette images
    int rows = 0;
    int columns = 0;
    int samplesPerPixel = 1;
    int bitsAllocated = 0;
    CString photometric;
    // Filled before a palette image is converted, so it keeps describing the samples as the file
    // stores them.
    GreyFormat grey;

    // Bits per pixel, from which MakeThumbNail chooses its path; a converted palette image with
    // three samples gives 8 * 3 = 24.
    int Depth() const { return bitsAllocated * samplesPerPixel; }
};

// The two attributes only switch their limit on; the values read are dropped and the limits come
// from High Bit. With High Bit 11 they are 0 and 4095 unsigned, or -2048 and 2047 signed. A limit
// whose attribute is absent keeps its member's value, initially the end of the table.
void CxDcmParser::SetClampState(int pixelRepresentation, int highBit)
{
    int value = 0;
    m_bClampMin = ReadAttribute(m_pObject, tag::SmallestImagePixelValue, value) ? 1 : 0;
    m_bClampMax = ReadAttribute(m_pObject, tag::LargestImagePixelValue, value) ? 1 : 0;
    const bool isSigned = pixelRepresentation == 1;
    const long long minimum = isSigned ? -PowerOfTwo(highBit) : 0;
    const long long maximum = isSigned ? PowerOfTwo(highBit) - 1 : PowerOfTwo(highBit + 1) - 1;
    if (m_bClampMin != 0) {
        m_nClampMin = static_cast<int>(std::max(minimum, kClampFloor));
    }
    if (m_bClampMax != 0) {
        m_nClampMax = static_cast<int>(std::min(maximum, kClampCeiling));
    }
}

DCM_TOOLS_MESSAGE CxDcmParser::ReadThumbnailSource(BYTE* frame, DWORD frameLength, ThumbnailSource& source)
{
    // Ownership passes here, before anything can fail, so every return below leaves the frame to
    // source and the caller must not free it.
    source.pixels.reset(frame);
    ReadAttribute(m_pObject, tag::Rows, source.rows);
    ReadAttribute(m_pObject, tag::Columns, source.columns);
    source.samplesPerPixel = ReadAttributeOr(m_pObject, tag::SamplesPerPixel, 1);
    source.bitsAllocated = ReadAttributeOr(m_pObject, tag::BitsAllocated, 0);
    m_pObject->GetValue(tag::PhotometricInterpretation, source.photometric);
    // The window tables read one or two bytes a sample; 32-bit samples are not windowed here.
    if (DtsSampleBytes(source.bitsAllocated) > 2) {
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    }
    // A 512 x 512 grey frame of 16 bits needs 524288 bytes. Holding the samples to at least 1
    // keeps a negative count from turning into a huge unsigned factor; the test below still
    // refuses it.
    const size_t needed = static_cast<size_t>(source.rows) * static_cast<size_t>(source.columns) *
                          static_cast<size_t>(std::max(source.samplesPerPixel, 1)) * (source.bitsAllocated > 8 ? 2 : 1);
    // The window loops go by rows and columns and never see the buffer's length, so a short frame
    // has to be stopped here.
    if (source.rows <= 0 || source.columns <= 0 || source.samplesPerPixel < 1 || frameLength < needed) {
        return DTM_ERROR_FAILED_TO_GET_FRAME;
    }
    GreyFormat& grey = source.grey;
    grey.pixelRepresentation = ReadAttributeOr(m_pObject, tag::PixelRepresentation, 0);
    grey.paddingPresent = ReadAttribute(m_pObject, tag::PixelPaddingValue, grey.padding);
    if (!grey.paddingPresent) {
        // The min/max table tests only padding != 0, not paddingPresent, so an absent value must
        // read as 0.
        grey.padding = 0;
    }
    grey.bitsStored = ReadAttributeOr(m_pObject, tag::BitsStored, source.bitsAllocated);
    // Without High Bit the stored bits are taken to start at bit 0: 12 bits stored give 11.
    grey.highBit = ReadAttributeOr(m_pObject, tag::HighBit, grey.bitsStored - 1);
    grey.photometric = source.photometric;
    SetClampState(grey.pixelRepresentation, grey.highBit);
    // One limit is enough to turn clamping on; the other side then uses whatever its member holds.
    grey.clamp = m_bClampMin != 0 || m_bClampMax != 0;
    grey.clampMin = m_nClampMin;
    grey.clampMax = m_nClampMax;

    // The conversion reads the indices from source.pixels, so the old buffer is replaced only
    // after it succeeds. It takes bits, samples and the photometric name by reference, and
    // CompressThumbnail later reads the updated name.
    if (source.photometric.Find(L"PALETTE") >= 0) {
        WORD bits = static_cast<WORD>(source.bitsAllocated);
        WORD samples = static_cast<WORD>(source.samplesPerPixel);
        BYTE* rgb = nullptr;
        const DCM_TOOLS_MESSAGE converted =
            GetRGBBufferFromPaletteImage(source.pixels.get(), static_cast<WORD>(source.columns),
                                         static_cast<WORD>(source.rows), bits, samples, source.photometric, rgb, 0);
        if (converted != DTM_SUCCESS) {
            return converted;
        }
        source.pixels.reset(rgb);
        // The RGB form holds one byte a sample, whatever the palette indices were.
        source.samplesPerPixel = samples;
        source.bitsAllocated = 8;
    }
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmParser::CompressThumbnail(const ThumbnailSource& source, CSize size, DCM_TOOLS_XFERSYNTAX format,
                                                 WORD quality, BYTE* pixels, DWORD length, BYTE*& stream,
                                                 DWORD& streamLength)
{
    // Describes the resized 8-bit picture, not the frame in the file; the width is rounded as in
    // MakeBitmapHeader.
    _IMAGE_PROCESS_PARAM param;
    param.nTransferSyntax = DTS_EXPLICIT_VR_LITTLE_ENDIAN;
    param.nCompressionKind = format;
    // The encoder holds the quality to 1 ... 1000; a larger WORD must not wrap negative.
    param.nQuality = static_cast<short>(std::min(quality, kMaxQuality));
    param.strPhotometric = source.photometric.Find(L"YBR") >= 0 ? CString(L"RGB") : source.photometric;
    param.nRows = static_cast<WORD>(size.cy);
    param.nColumns = static_cast<WORD>((size.cx + 3) / 4 * 4);
    param.nBitsAllocated = 8;
    param.nSamplesPerPixel = static_cast<short>(source.samplesPerPixel);
    param.nPlanarConfiguration = 0;
    param.nPixelRepresentation = static_cast<short>(source.grey.pixelRepresentation);
    CxImageProcessor processor;
    return processor.CompressFrameData(&param, pixels, length, stream, streamLength);
}

// The frame is decoded, windowed at full size, resized, then handed out raw or encoded. A failure
// before the output stage leaves the output arguments untouched, so callers must go by the return
// code.
DCM_TOOLS_MESSAGE CxDcmParser::MakeThumbNail(int frame, CSize size, DCM_TOOLS_XFERSYNTAX format, int minMax,
                                             BYTE*& bits, DWORD& bitsLength, BITMAPINFOHEADER*& header,
                                             DWORD& headerLength, WORD quality)
{
    if (size.cx < 1 || size.cy < 1) {
        return DTM_ERROR_INVALID_SIZE;
    }
    if (format != DTX_RAW && format != DTX_JPEG_BASELINE && format != DTX_JPEG_LOSSLESS) {
        return DTM_ERROR_UNSUPPORTED_FORMAT;
    }
    // ReadThumbnailSource and the windowing use the object without testing it.
    if (m_pObject == nullptr) {
        return DTM_ERROR_FAILED_TO_PARSE_DICOM;
    }
    if (frame < 0 || frame >= GetFrameCount()) {
        return DTM_ERROR_INVALID_FRAME_INDEX;
    }
    BYTE* decoded = nullptr;
    DWORD decodedLength = 0;
    const DCM_TOOLS_MESSAGE got = GetAFrame(frame, decoded, decodedLength, 0);
    if (got != DTM_SUCCESS) {
        return got;
    }
    ThumbnailSource source;
    const DCM_TOOLS_MESSAGE read = ReadThumbnailSource(decoded, decodedLength, source);
    if (read != DTM_SUCCESS) {
        return read;
    }

    // Depths other than 8-bit grey, 16-bit grey and 24-bit colour leave the picture black.
    const size_t pixelCount = static_cast<size_t>(source.rows) * static_cast<size_t>(source.columns);
    std::vector<BYTE> picture(pixelCount * static_cast<size_t>(source.samplesPerPixel), 0);
    const int depth = source.Depth();
    // Depth alone is not enough: two samples of 8 bits also make 16.
    if ((depth == 8 || depth == 16) && source.samplesPerPixel == 1) {
        WindowGreyFrame(source.pixels.get(), source.columns, source.rows, depth == 16, source.grey, minMax,
                        picture.data());
    } else if (depth == 24 && source.samplesPerPixel == 3) {
        // Colour is copied as it is; neither the window nor minMax applies to it.
        std::memcpy(picture.data(), source.pixels.get(), picture.size());
    }
    // Frees the full-size frame before the resizer allocates; the attributes in source are still
    // needed for compression.
    source.pixels.reset();

    _IMAGE_PROCESS_PARAM resize;
    resize.nSamplesPerPixel = static_cast<short>(source.samplesPerPixel);
    resize.nBitsAllocated = 8;
    resize.nRows = static_cast<WORD>(source.rows);
    resize.nColumns = static_cast<WORD>(source.columns);
    BYTE* resized = nullptr;
    DWORD resizedLength = 0;
    CxImageProcessor processor;
    const DCM_TOOLS_MESSAGE scaled = processor.ResizeImage(&resize, picture.data(), resized, resizedLength, size);
    // Takes the buffer before the result is tested, so it is freed on failure too.
    std::unique_ptr<BYTE[]> thumbnail(resized);
    if (scaled != DTM_SUCCESS) {
        return scaled;
    }

    if (format == DTX_RAW) {
        // The header comes first: if its allocation throws, thumbnail still owns the picture.
        header = MakeBitmapHeader(size, source.samplesPerPixel, headerLength);
        bits = thumbnail.release();
        bitsLength = resizedLength;
        return DTM_SUCCESS;
    }
    BYTE* stream = nullptr;
    DWORD streamLength = 0;
    const DCM_TOOLS_MESSAGE compressed =
        CompressThumbnail(source, size, format, quality, thumbnail.get(), resizedLength, stream, streamLength);
    // Owns the stream whether or not the encoder succeeded; the uncompressed picture is freed with
    // thumbnail on return.
    std::unique_ptr<BYTE[]> coded(stream);
    header = nullptr;
    headerLength = 0;
    if (compressed != DTM_SUCCESS) {
        bits = nullptr;
        bitsLength = 0;
        return compressed;
    }
    bits = coded.release();
    bitsLength = streamLength;
    return DTM_SUCCESS;
}
