// Writing the frames of a new or converted object: decoding or palette expansion, the image
// attributes, encoding and Pixel Data.
#include "Ostrel/xDcmMaker.h"

#include "Ostrel/xDcmParser.h"
#include "Ostrel/xImageProcessor.h"
#include "Ostrel/xDcmWrites.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

namespace tag = ostrel::tag;

// Frames held in any encapsulated syntax: the decoder knows which it can read.
bool IsCompressedSyntax(int ts)
{
    // Deflate packs the data set as a whole and not the single frames, so frames under it count as
    // uncompressed, as do those with no syntax named.
    return ts != DTS_NONE && !DtsIsNative(ts) && ts != DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN;
}

// The description of one frame of the image as the codecs take it.
_IMAGE_PROCESS_PARAM FrameParam(const _DCM_MAKER_PARAM& p, int transferSyntax, int kind)
{
    _IMAGE_PROCESS_PARAM param;
    param.nTransferSyntax = transferSyntax;
    param.nSamplesPerPixel = static_cast<short>(p.nSamplesPerPixel);
    param.strPhotometric = p.strPhotometric;
    // A negative number in the description means "not given"; the codecs get 0 instead.
    param.nPlanarConfiguration = static_cast<short>(std::max(p.nPlanarConfiguration, 0));
    param.nRows = static_cast<WORD>(p.nRows);
    param.nColumns = static_cast<WORD>(p.nColumns);
    param.nBitsAllocated = static_cast<short>(p.nBitsAllocated);
    param.nPixelRepresentation = static_cast<short>(std::max(p.nPixelRepresentation, 0));
    param.nQuality = static_cast<short>(p.nQuality);
    param.nCompressionKind = kind;
    return param;
}

// The transfer syntax written for a compression kind; none for RLE and unknown kinds.
int SyntaxOfKind(int kind)
{
    switch (kind) {
    // Raw output has no syntax of its own and is written as implicit VR little endian.
    case DTX_RAW:
    case DTX_IMPLICIT_VR_LITTLE_ENDIAN:
        return DTS_IMPLICIT_VR_LITTLE_ENDIAN;
    case DTX_EXPLICIT_VR_LITTLE_ENDIAN:
        return DTS_EXPLICIT_VR_LITTLE_ENDIAN;
    case DTX_JPEG_BASELINE:
        return DTS_JPEG_BASELINE;
    case DTX_JPEG_EXTENDED:
        return DTS_JPEG_EXTENDED_2_4;
    case DTX_JPEG_LOSSLESS:
        return DTS_JPEG_LOSSLESS_14_SV1;
    case DTX_JPEG2000:
        return DTS_JPEG2000;
    case DTX_JPEG2000_LOSSLESS:
        return DTS_JPEG2000_LOSSLESS;
    default:
        // CreateDICOMExportObject turns this into DTM_ERROR_INVALID_TRANSFER_SYNTAX before any
        // frame is encoded.
        return DTS_NONE;
    }
}

bool IsMonochrome(const CString& photometric)
{
    // The match is exact, so a value with padding or other text around it is not taken as
    // monochrome.
    return photometric == L"MONOCHROME1" || photometric == L"MONOCHROME2";
}

// Fills a missing item of the description from the object; false when the object lacks it.
bool Complete(CDcmObject& object, unsigned long t, int& value)
{
    // Only a negative value counts as missing: 0 is kept, and the object is not asked when the
    // description already has the item.
    return value >= 0 || object.GetValue(t, &value) == DCM_SUCCESS;
}

// Native frames follow each other without gaps; only the whole value is padded to an even
// length, so that frame n still starts at n times the frame size.
struct NativeSupply {
    // Not owned: the vector must stay alive and unchanged for as long as the toolkit may call
    // SupplyNative.
    std::vector<std::vector<BYTE>>* frames = nullptr;
    size_t next = 0;
    bool padded = false;
    // Set by the caller from the total length of all frames, not from the length of any single
    // one.
    bool needsPad = false;
    BYTE pad = 0;
};

// The toolkit calls this repeatedly, and each call hands over one whole frame. With three frames
// of 5 bytes the total is 15, so the third call still reports isLast 0 and a fourth supplies the
// single pad byte with isLast 1. With frames of 4 bytes the third call is already the last.
MC_STATUS SupplyNative(int /*msgId*/, unsigned long /*tag*/, int isFirst, void* userInfo, int* dataSize,
                       void** dataValue, int* isLast)
{
    auto* supply = static_cast<NativeSupply*>(userInfo);
    // A first call starts over, so the value can be walked more than once with the same supply.
    if (isFirst != 0) {
        supply->next = 0;
        supply->padded = false;
    }
    if (supply->next < supply->frames->size()) {
        // The toolkit gets a pointer into the frame itself, not a copy.
        std::vector<BYTE>& frame = (*supply->frames)[supply->next++];
        *dataSize = static_cast<int>(frame.size());
        *dataValue = frame.data();
    } else {
        *dataSize = supply->needsPad ? 1 : 0;
        *dataValue = &supply->pad;
        supply->padded = true;
    }
    // Tested after next has moved on, so that the last frame can itself carry the end mark when no
    // pad byte follows.
    const bool framesDone = supply->next >= supply->frames->size();
    *isLast = framesDone && (!supply->needsPad || supply->padded) ? 1 : 0;
    return MC_NORMAL_COMPLETION;
}

} // namespace

// Runs in two stages: the frames are first brought to native pixels, then encoded and written.
// Once the stages have started the frames are used up, whether they succeed or not, so another
// call needs new frames or it returns DTM_ERROR_INVALID_IMAGE_FORMAT.
DCM_TOOLS_MESSAGE CxDcmMaker::MakeDcmPixelObject()
{
    if (!m_pParam)
        return DTM_ERROR_NO_MAKER_PARAM;
    if (m_frames.empty())
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    // With no object supplied, one is created and kept in m_ownedObject. That pointer also tells
    // the later steps whether they may close the object on failure.
    if (m_pObject == nullptr) {
        m_ownedObject = std::make_unique<CDcmObject>();
        m_pObject = m_ownedObject.get();
        m_pObject->Open(L"temp.dcm");
    }
    DCM_TOOLS_MESSAGE result = ProcessObjectForExportAction();
    if (result == DTM_SUCCESS)
        result = CreateDICOMExportObject();
    m_frames.clear();
    return result;
}

// Leaves native pixels in the converted buffer of each frame by one of three routes: decoding,
// palette expansion, or handing over the raw buffer. EncodeFrames reads only the converted
// buffers.
DCM_TOOLS_MESSAGE CxDcmMaker::ProcessObjectForExportAction()
{
    _DCM_MAKER_PARAM& p = *m_pParam;
    if (IsCompressedSyntax(p.nTransferSyntax)) {
        _IMAGE_PROCESS_PARAM param = FrameParam(p, p.nTransferSyntax, DTX_RAW);
        for (DCM_MAKER_FRAME& frame : m_frames) {
            CxImageProcessor processor;
            BYTE* output = nullptr;
            DWORD length = 0;
            const DCM_TOOLS_MESSAGE decoded =
                processor.DecompressFrameData(&param, frame.raw.get(), frame.nRawLength, output, length, 0);
            // The frame takes the buffer before the result is checked, so the early return below
            // does not lose it.
            frame.converted.reset(output);
            frame.nConvertedLength = length;
            // Released frame by frame, so that a long series is not held in both forms at once.
            frame.raw.reset();
            if (decoded != DTM_SUCCESS && decoded != DTM_NOT_COMPRESSED)
                return DTM_ERROR_FAILED_TO_DECOMPRESS;
        }
        return DTM_SUCCESS;
    }
    if (DtsIsNative(p.nTransferSyntax) && p.strPhotometric.Find(L"PALETTE") >= 0) {
        for (DCM_MAKER_FRAME& frame : m_frames) {
            const DCM_TOOLS_MESSAGE expanded = GetRGBBufferFromPaletteImage(frame);
            if (expanded != DTM_SUCCESS)
                return expanded;
        }
        // Changed only after the last frame: GetRGBBufferFromPaletteImage reads the description
        // for each frame, and with 8 bits set too early the later frames of a 16-bit image would
        // be measured at half their size. As these values are no longer missing,
        // CompleteDescription will not replace them with the object's palette values.
        p.strPhotometric = L"RGB";
        p.nSamplesPerPixel = 3;
        p.nBitsAllocated = 8;
        p.nBitsStored = 8;
        p.nHighBit = 7;
        p.nPlanarConfiguration = 0;
        p.nPixelRepresentation = 0;  // the expanded colours are unsigned bytes
        return DTM_SUCCESS;
    }
    for (DCM_MAKER_FRAME& frame : m_frames) {
        // Only the pointer moves; the pixels are not copied.
        frame.converted = std::move(frame.raw);
        frame.nConvertedLength = frame.nRawLength;
    }
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmMaker::GetRGBBufferFromPaletteImage(DCM_MAKER_FRAME& frame)
{
    const _DCM_MAKER_PARAM& p = *m_pParam;
    // Missing (negative) dimensions become 0 and are refused below, where a plain cast would give
    // a huge size. CompleteDescription has not run yet, so a palette image needs its Rows and
    // Columns in the description itself.
    const size_t pixels = static_cast<size_t>(std::max(p.nRows, 0)) * static_cast<size_t>(std::max(p.nColumns, 0));
    // For example, 512 x 512 pixels need 262144 bytes at 8 bits and 524288 at 16.
    const size_t needed = pixels * (p.nBitsAllocated > 8 ? 2 : 1);
    if (frame.raw == nullptr || pixels == 0 || frame.nRawLength < needed)
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    // The parser reads the tables from the object; it needs no registered application.
    CDcmApp app;
    CxDcmParser parser;
    // The parser only borrows the object: it releases nothing but an object it created itself, so
    // m_pObject outlives it. No file bytes are passed, since the pixels come from the frame.
    const DCM_TOOLS_MESSAGE opened = parser.Initialize(&app, m_pObject, nullptr, 0, 0);
    if (opened != DTM_SUCCESS)
        return opened;
    // Copies, because the parser takes these by reference and overwrites them, setting the bits to
    // 24 a pixel, while the description needs 8 a sample.
    WORD bits = static_cast<WORD>(p.nBitsAllocated);
    WORD samples = 1;
    CString photometric = p.strPhotometric;
    BYTE* rgb = nullptr;
    const DCM_TOOLS_MESSAGE expanded = parser.GetRGBBufferFromPaletteImage(
        frame.raw.get(), static_cast<WORD>(p.nColumns), static_cast<WORD>(p.nRows), bits, samples, photometric, rgb, 0);
    // The parser allocates rgb only after its checks have passed, so the error return below has no
    // buffer to free.
    frame.raw.reset();
    if (expanded != DTM_SUCCESS)
        return expanded;
    frame.converted.reset(rgb);
    frame.nConvertedLength = static_cast<DWORD>(pixels * 3);
    return DTM_SUCCESS;
}

// The description wins over the object, which is asked only for what is missing. The first item
// that neither of them has ends the export with that item's own error.
DCM_TOOLS_MESSAGE CxDcmMaker::CompleteDescription()
{
    _DCM_MAKER_PARAM& p = *m_pParam;
    CDcmObject& object = *m_pObject;
    if (!Complete(object, tag::BitsAllocated, p.nBitsAllocated))
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    if (!Complete(object, tag::SamplesPerPixel, p.nSamplesPerPixel))
        return DTM_ERROR_INVALID_SAMPLES_PER_PIXEL;
    if (!Complete(object, tag::BitsStored, p.nBitsStored))
        return DTM_ERROR_INVALID_BITS_STORED;
    if (!Complete(object, tag::Rows, p.nRows))
        return DTM_ERROR_INVALID_ROWS;
    if (!Complete(object, tag::Columns, p.nColumns))
        return DTM_ERROR_INVALID_COLUMNS;
    if (p.strPhotometric.IsEmpty() && object.GetValue(tag::PhotometricInterpretation, p.strPhotometric) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_PHOTOMETRIC;
    if (!Complete(object, tag::PixelRepresentation, p.nPixelRepresentation))
        return DTM_ERROR_INVALID_PIXEL_REPRESENTATION;
    // Planar Configuration has a meaning only with several samples a pixel, so a grey image may
    // lack it. Samples per Pixel must be completed before this test.
    if (p.nSamplesPerPixel >= 2 && !Complete(object, tag::PlanarConfiguration, p.nPlanarConfiguration))
        return DTM_ERROR_INVALID_PLANAR_CONFIGURATION;
    // High Bit is the one item that may be missing from both: it is derived from Bits Stored,
    // completed above, so 12 stored bits give 11.
    if (p.nHighBit < 0 && !Complete(object, tag::HighBit, p.nHighBit))
        p.nHighBit = p.nBitsStored - 1;
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmMaker::CreateDICOMExportObject()
{
    if (!m_pParam)
        return DTM_ERROR_NO_FRAME_INFO;
    _DCM_MAKER_PARAM& p = *m_pParam;
    if (p.nCompressionKind == DTX_NONE)
        return DTM_ERROR_UNSUPPORTED_FORMAT;
    const DCM_TOOLS_MESSAGE completed = CompleteDescription();
    if (completed != DTM_SUCCESS)
        return completed;
    const int syntax = SyntaxOfKind(p.nCompressionKind);
    if (syntax == DTS_NONE)
        return DTM_ERROR_INVALID_TRANSFER_SYNTAX;

    // Everything that can refuse the frames runs before the first write, so that a refused
    // conversion leaves the object as it was.
    std::vector<std::vector<BYTE>> frames;
    const DCM_TOOLS_MESSAGE encoded = EncodeFrames(frames);
    if (encoded != DTM_SUCCESS) {
        // Only an object created by this class is closed; one supplied from outside is left open
        // for its owner.
        if (encoded == DTM_ERROR_FAILED_TO_COMPRESS && m_ownedObject)
            m_pObject->Close();
        return encoded;
    }
    // From here on each step changes the object, and a later failure does not undo the earlier
    // writes.
    if (m_pObject->SetTransferSyntax(static_cast<TRANSFER_SYNTAX>(syntax)) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_TRANSFER_SYNTAX;
    const DCM_TOOLS_MESSAGE written = WriteImageAttributes();
    if (written != DTM_SUCCESS)
        return written;
    WriteWindowAndRescale();
    // Pixel Data goes last because, for JPEG extended, WritePixelData replaces the Bits Stored and
    // High Bit that WriteImageAttributes has written.
    return WritePixelData(frames);
}

DCM_TOOLS_MESSAGE CxDcmMaker::WriteImageAttributes()
{
    const _DCM_MAKER_PARAM& p = *m_pParam;
    CDcmObject& object = *m_pObject;
    int samples = p.nSamplesPerPixel;
    // Any other sample count is replaced going by Bits Allocated: 8 or 16 gives 1, and anything
    // else, such as 24, gives 3.
    if (samples != 1 && samples != 3)
        samples = p.nBitsAllocated == 8 || p.nBitsAllocated == 16 ? 1 : 3;
    if (object.SetValue(tag::SamplesPerPixel, samples) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_SAMPLES_PER_PIXEL;
    if (!p.strPhotometric.IsEmpty() && object.SetValue(tag::PhotometricInterpretation, p.strPhotometric) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_PHOTOMETRIC;
    // An RGB image carries no palette (an expanded palette image had one).
    if (p.strPhotometric == L"RGB") {
        // The results are not looked at, so a table the object does not have cannot stop the
        // export.
        for (const unsigned long t : ostrel::kPaletteTables)
            object.DeleteAttribute(t);
    }
    if (samples >= 2 && p.nPlanarConfiguration >= 0 &&
        object.SetValue(tag::PlanarConfiguration, p.nPlanarConfiguration) != DCM_SUCCESS) {
        if (m_ownedObject)
            object.Close();
        return DTM_ERROR_INVALID_PLANAR_CONFIGURATION;
    }
    // EncodeFrames has freed the pixels by now, but the entries stay in m_frames until
    // MakeDcmPixelObject clears them, so its size is still the frame count.
    if (m_frames.size() > 1) {
        CString count;
        count.Format(L"%d", static_cast<int>(m_frames.size()));
        object.SetValue(tag::NumberOfFrames, count);
    }
    if (object.SetValue(tag::Rows, p.nRows) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_ROWS;
    if (object.SetValue(tag::Columns, p.nColumns) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_COLUMNS;
    // Pixel Spacing holds two values, the row spacing first. With only a row spacing of 0.5 both
    // become 0.5, which means square pixels.
    if (!p.strPixelSpacingRow.IsEmpty()) {
        object.SetValue(tag::PixelSpacing, p.strPixelSpacingRow);
        object.SetNextValue(tag::PixelSpacing,
                            p.strPixelSpacingColumn.IsEmpty() ? p.strPixelSpacingRow : p.strPixelSpacingColumn);
    }
    if (object.SetValue(tag::BitsAllocated, p.nBitsAllocated) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    if (object.SetValue(tag::BitsStored, p.nBitsStored) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_BITS_STORED;
    if (object.SetValue(tag::HighBit, p.nHighBit) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_HIGH_BIT;
    if (p.nPixelRepresentation >= 0 && object.SetValue(tag::PixelRepresentation, p.nPixelRepresentation) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_PIXEL_REPRESENTATION;
    return DTM_SUCCESS;
}

// None of these writes can fail the export: their results are ignored.
void CxDcmMaker::WriteWindowAndRescale()
{
    const _DCM_MAKER_PARAM& p = *m_pParam;
    CDcmObject& object = *m_pObject;
    const bool sixteen = p.nBitsAllocated == 16;
    const bool monochrome8 = p.nBitsAllocated == 8 && IsMonochrome(p.strPhotometric);
    if (!sixteen && p.nSamplesPerPixel == 3 && p.strPhotometric == L"RGB") {
        // Centre 128 with width 256 spans the whole range of an 8-bit colour sample.
        object.SetValue(tag::WindowCenter, L"128");
        object.SetValue(tag::WindowWidth, L"256");
    } else if ((monochrome8 || sixteen) && !p.strWindowCenter.IsEmpty() && !p.strWindowWidth.IsEmpty()) {
        object.SetValue(tag::WindowCenter, p.strWindowCenter);
        object.SetValue(tag::WindowWidth, p.strWindowWidth);
    }
    // Intercept and slope are written only as a pair, since neither describes the rescaling alone;
    // the window values above follow the same rule.
    if ((sixteen || monochrome8) && !p.strRescaleIntercept.IsEmpty() && !p.strRescaleSlope.IsEmpty()) {
        object.SetValue(tag::RescaleIntercept, p.strRescaleIntercept);
        object.SetValue(tag::RescaleSlope, p.strRescaleSlope);
    }
}

// Checks every frame before it encodes the first one. On success there is one entry in encoded for
// each frame, in the same order, and the converted buffers have been freed.
DCM_TOOLS_MESSAGE CxDcmMaker::EncodeFrames(std::vector<std::vector<BYTE>>& encoded)
{
    const _DCM_MAKER_PARAM& p = *m_pParam;
    const int kind = p.nCompressionKind;
    // Samples deeper than 8 bits take two bytes: 512 x 512 gives 524288 bytes for 16-bit grey and
    // 786432 for 8-bit RGB.
    const size_t frameSize = static_cast<size_t>(p.nRows) * static_cast<size_t>(p.nColumns) *
                             static_cast<size_t>(std::max(p.nSamplesPerPixel, 1)) * (p.nBitsAllocated > 8 ? 2 : 1);
    for (const DCM_MAKER_FRAME& frame : m_frames) {
        if (frame.converted == nullptr || frame.nConvertedLength < frameSize || frameSize == 0)
            return DTM_ERROR_INVALID_IMAGE_FORMAT;
    }
    // JPEG baseline takes samples of 8 bits only, and JPEG extended is used here only for deeper
    // ones.
    if ((kind == DTX_JPEG_BASELINE && p.nBitsAllocated > 8) || (kind == DTX_JPEG_EXTENDED && p.nBitsAllocated <= 8))
        return DTM_ERROR_INVALID_IMAGE_FORMAT;
    // JPEG extended carries 12 bits: words beyond that (or negative ones) would be lost.
    if (kind == DTX_JPEG_EXTENDED) {
        for (const DCM_MAKER_FRAME& frame : m_frames) {
            for (size_t i = 0; i + 1 < frameSize; i += 2) {
                // The bytes are joined low byte first. The largest word let through is 4095; a
                // stored -1 reads as 0xFFFF and is refused.
                if ((frame.converted[i] | (frame.converted[i + 1] << 8)) > 0x0FFF)
                    return DTM_ERROR_INVALID_IMAGE_FORMAT;
            }
        }
    }
    // Relies on the native kinds being numbered no higher than this one and the JPEG kinds above
    // it. WritePixelData makes the same test and the two must agree, because native frames are
    // padded there as one value and compressed ones here, one by one.
    const bool native = kind <= DTX_EXPLICIT_VR_LITTLE_ENDIAN;
    // The source syntax is a native one whatever the frames arrived in, since they have been
    // decoded by now.
    _IMAGE_PROCESS_PARAM param = FrameParam(p, DTS_IMPLICIT_VR_LITTLE_ENDIAN, kind);
    for (DCM_MAKER_FRAME& frame : m_frames) {
        if (native) {
            encoded.emplace_back(frame.converted.get(), frame.converted.get() + frame.nConvertedLength);
        } else {
            CxImageProcessor processor;
            BYTE* output = nullptr;
            DWORD length = 0;
            const DCM_TOOLS_MESSAGE result =
                processor.CompressFrameData(&param, frame.converted.get(), frame.nConvertedLength, output, length);
            // Takes the buffer before the result is checked, so that it is freed on the error
            // return too.
            std::unique_ptr<BYTE[]> stream(output);
            if (result != DTM_SUCCESS)
                return DTM_ERROR_FAILED_TO_COMPRESS;
            encoded.emplace_back(stream.get(), stream.get() + length);
            // Each compressed frame must have an even length by itself: a stream of 1001 bytes is
            // written as 1002.
            if (encoded.back().size() % 2 != 0)
                encoded.back().push_back(0);
        }
        frame.converted.reset();
        frame.nConvertedLength = 0;
    }
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmMaker::WritePixelData(std::vector<std::vector<BYTE>>& frames)
{
    _DCM_MAKER_PARAM& p = *m_pParam;
    CDcmObject& object = *m_pObject;
    const int kind = p.nCompressionKind;
    if (kind <= DTX_EXPLICIT_VR_LITTLE_ENDIAN) {
        size_t total = 0;
        for (const std::vector<BYTE>& frame : frames)
            total += frame.size();
        // The supply is a local that points at the caller's frames, so neither may be used by the
        // toolkit once this method has returned.
        NativeSupply supply;
        supply.frames = &frames;
        supply.needsPad = total % 2 != 0;
        // The representation goes first: it decides how the toolkit takes the bytes.
        object.DeleteAttribute(tag::PixelData);
        if (object.SetValueRepresentation(tag::PixelData, p.nBitsAllocated > 8 ? OW : OB) != DCM_SUCCESS ||
            object.SetValue(tag::PixelData, &supply, SupplyNative) != DCM_SUCCESS)
            return DTM_ERROR_FAILED_TO_SET_PIXEL_DATA;
        return DTM_SUCCESS;
    }
    std::vector<int> sizes;
    std::vector<void*> addresses;
    for (std::vector<BYTE>& frame : frames) {
        // Sizes and addresses run in parallel, one entry a frame, and the addresses point into the
        // frames, which must not be resized before SetValueEx returns.
        sizes.push_back(static_cast<int>(frame.size()));
        addresses.push_back(frame.data());
    }
    object.DeleteAttribute(tag::PixelData);
    if (object.SetValueEx(tag::PixelData, static_cast<int>(frames.size()), sizes.data(), addresses.data()) !=
        DCM_SUCCESS)
        return DTM_ERROR_FAILED_TO_SET_PIXEL_DATA;
    const bool lossy = kind == DTX_JPEG_BASELINE || kind == DTX_JPEG_EXTENDED || kind == DTX_JPEG2000;
    // Once lossy, an image stays marked lossy whatever it is re-encoded with.
    CString before;
    // A lossless kind writes 00 unless the object already says 01, which is left alone. Native
    // output returns earlier and does not touch this attribute.
    if (lossy || object.GetValue(tag::LossyImageCompression, before) != DCM_SUCCESS || before != L"01")
        object.SetValue(tag::LossyImageCompression, lossy ? L"01" : L"00");
    // The coded samples have 12 bits, so an image described with 16 stored bits and high bit 15 is
    // written with 12 and 11. No value is lost, as EncodeFrames has refused words above 4095.
    if (kind == DTX_JPEG_EXTENDED && p.nBitsStored != 12) {
        object.SetValue(tag::BitsStored, 12);
        object.SetValue(tag::HighBit, 11);
    }
    return DTM_SUCCESS;
}
