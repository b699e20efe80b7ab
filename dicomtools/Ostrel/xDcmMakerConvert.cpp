// Converting an existing object in place to another compression kind.
#include "Ostrel/xDcmMaker.h"

#include "Ostrel/xDcmParser.h"
#include "Ostrel/xDcmWrites.h"
#include "Ostrel/xImageProcessor.h"

#include "Ambrel/DcmObject.h"

#include <vector>

namespace {

bool IsLittleEndian(int ts)
{
    return ts == DTS_IMPLICIT_VR_LITTLE_ENDIAN || ts == DTS_EXPLICIT_VR_LITTLE_ENDIAN;
}

// True when the object already has the transfer syntax that the kind asks for.
bool AlreadyInKind(int ts, const _USER_SETTING_INFO* settings, int reencode)
{
    if (settings == nullptr)
        return IsLittleEndian(ts);
    switch (settings->nCompressionKind) {
    case DTX_NONE:
    case DTX_RAW:
    case DTX_IMPLICIT_VR_LITTLE_ENDIAN:
    case DTX_EXPLICIT_VR_LITTLE_ENDIAN:
        return IsLittleEndian(ts);
    case DTX_RLE:
        return ts == DTS_RLE_LOSSLESS;
    case DTX_JPEG_BASELINE:
        return ts == DTS_JPEG_BASELINE;
    case DTX_JPEG_EXTENDED:
        return ts == DTS_JPEG_EXTENDED_2_4;
    case DTX_JPEG_LOSSLESS:
        return ts == DTS_JPEG_LOSSLESS_14 || ts == DTS_JPEG_LOSSLESS_14_SV1;
    case DTX_JPEG2000:
        return reencode == 0 && ts == DTS_JPEG2000;
    case DTX_JPEG2000_LOSSLESS:
        return reencode == 0 && ts == DTS_JPEG2000_LOSSLESS;
    default:
        return false;
    }
}

// The decoders deliver colour as interleaved RGB, whatever colour space the object names.
bool DecodesToRGB(const CString& photometric)
{
    return photometric.Find(L"YBR") == 0;
}

} // namespace

DCM_TOOLS_MESSAGE CxDcmMaker::MakeDcmObject(CDcmApp* app, CDcmObject* object, _USER_SETTING_INFO* settings,
                                            int reencode)
{
    if (app == nullptr)
        return DTM_ERROR_INVALID_DCMAPP;
    if (object == nullptr)
        return DTM_ERROR_NO_SOURCE_OBJECT;
    TRANSFER_SYNTAX syntax{};
    if (object->GetTransferSyntax(&syntax) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_TRANSFER_SYNTAX;
    DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
    if (!AlreadyInKind(static_cast<int>(syntax), settings, reencode))
        result = ConvertFrames(app, object, settings);
    if (result == DTM_ERROR_FAILED_TO_PARSE_DICOM || result == DTM_ERROR_INVALID_DCMAPP)
        return result;
    UpdateUserSettingInfo(settings, object);
    if (settings != nullptr && !settings->strFileName.IsEmpty())
        object->RenameFile(settings->strFileName);
    return result;
}

DCM_TOOLS_MESSAGE CxDcmMaker::ConvertFrames(CDcmApp* app, CDcmObject* object, _USER_SETTING_INFO* settings)
{
    CxDcmParser parser;
    const DCM_TOOLS_MESSAGE opened = parser.Initialize(app, object, nullptr, 0, 0);
    if (opened != DTM_SUCCESS)
        return opened;
    TRANSFER_SYNTAX syntax{};
    object->GetTransferSyntax(&syntax);
    const int ts = static_cast<int>(syntax);

    auto param = std::make_unique<_DCM_MAKER_PARAM>();
    _DCM_MAKER_PARAM& p = *param;
    p.nTransferSyntax = ts == DTS_EXPLICIT_VR_LITTLE_ENDIAN || ts == DTS_EXPLICIT_VR_BIG_ENDIAN ||
                                ts == DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN
                            ? DTS_EXPLICIT_VR_LITTLE_ENDIAN
                            : DTS_IMPLICIT_VR_LITTLE_ENDIAN;
    p.nCompressionKind = settings == nullptr || settings->nCompressionKind == DTX_NONE ? DTX_RAW
                                                                                       : settings->nCompressionKind;
    DescribeFromObject(*object, p);
    if (p.nSamplesPerPixel < 0)
        p.nSamplesPerPixel = 1;
    // The parser hands 1-bit samples out one byte each; written back they would no longer be
    // what Bits Allocated says.
    if (p.nBitsAllocated == 1)
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    p.nQuality = 1;

    std::vector<DCM_MAKER_FRAME> frames;
    const int count = parser.GetFrameCount();
    for (int f = 0; f < count; ++f) {
        BYTE* pixels = nullptr;
        DWORD length = 0;
        const DCM_TOOLS_MESSAGE got = parser.GetAFrame(f, pixels, length, 0);
        if (got != DTM_SUCCESS)
            return got;
        DCM_MAKER_FRAME frame;
        frame.raw.reset(pixels);
        frame.nRawLength = length;
        // Lossless JPEG of process 14 is delivered as coded; the other decoders convert.
        if (ts == DTS_JPEG_LOSSLESS_14 && p.strPhotometric == L"YBR_FULL" && p.nSamplesPerPixel == 3) {
            _IMAGE_PROCESS_PARAM image;
            image.nSamplesPerPixel = 3;
            image.strPhotometric = p.strPhotometric;
            image.nPlanarConfiguration = 0;
            image.nRows = static_cast<WORD>(p.nRows);
            image.nColumns = static_cast<WORD>(p.nColumns);
            image.nBitsAllocated = static_cast<short>(p.nBitsAllocated);
            std::vector<BYTE> coded(pixels, pixels + length);
            CxImageProcessor processor;
            processor.ConvertYBRToRGB(&image, coded.data(), pixels, 1);
        }
        frames.push_back(std::move(frame));
    }
    if (DecodesToRGB(p.strPhotometric))
        p.strPhotometric = L"RGB";
    if (p.strPhotometric == L"RGB")
        p.nPlanarConfiguration = 0;

    const int kind = p.nCompressionKind;
    CxDcmMaker writer;
    writer.m_pObject = object;
    writer.m_pParam = std::move(param);
    writer.m_frames = std::move(frames);
    const DCM_TOOLS_MESSAGE made = writer.MakeDcmPixelObject();
    const bool lossy = kind == DTX_JPEG_BASELINE || kind == DTX_JPEG_EXTENDED || kind == DTX_JPEG2000;
    if (made != DTM_SUCCESS || !lossy)
        return made;
    return MarkLossyInstance(object, kind);
}
