#include "Ostrel/xDcmMaker.h"

#include "Ostrel/xDcmWrites.h"

#include "Ambrel/DcmObject.h"

#include <cstring>
#include <utility>

namespace {

namespace tag = ostrel::tag;

using ostrel::ReadInt;
using ostrel::ReadSpacing;
using ostrel::ReadText;

} // namespace

CxDcmMaker::CxDcmMaker() = default;

CxDcmMaker::~CxDcmMaker()
{
    Reset();
}

void CxDcmMaker::Reset()
{
    m_ownedObject.reset();
    m_pObject = nullptr;
    m_pParam.reset();
    m_frames.clear();
}

DCM_TOOLS_MESSAGE CxDcmMaker::DcmMakerInit(CDcmObject* source, _USER_SETTING_INFO* settings, _FRAME_INFO* frameInfo)
{
    if (source == nullptr)
        return DTM_ERROR_NO_SOURCE_OBJECT;
    Reset();
    const DCM_TOOLS_MESSAGE made = MakeBasicObject(source, settings);
    if (made != DTM_SUCCESS) {
        Reset();
        return made;
    }
    m_pParam = std::make_unique<_DCM_MAKER_PARAM>();
    m_pParam->nTransferSyntax = DTS_EXPLICIT_VR_LITTLE_ENDIAN;
    m_pParam->nCompressionKind =
        settings == nullptr || settings->nCompressionKind == DTX_NONE ? DTX_RAW : settings->nCompressionKind;
    if (frameInfo != nullptr)
        DescribeFromFrameInfo(source, *frameInfo);
    else
        DescribeFromObject(*source, *m_pParam);
    const DCM_TOOLS_MESSAGE carried = CarryPaletteTables(source);
    if (carried != DTM_SUCCESS)
        Reset();
    return carried;
}

DCM_TOOLS_MESSAGE CxDcmMaker::MakeBasicObject(CDcmObject* source, _USER_SETTING_INFO* settings)
{
    const CString name = settings != nullptr && !settings->strFileName.IsEmpty() ? settings->strFileName
                                                                                  : CString(L"test.dcm");
    m_ownedObject = std::make_unique<CDcmObject>();
    m_pObject = m_ownedObject.get();
    if (m_pObject->Open(name) != DCM_SUCCESS)
        return DTM_ERROR_NO_MAKER_PARAM;
    DCM_TOOLS_MESSAGE result = MakeDcmSkeleton(source, m_pObject);
    if (result == DTM_SUCCESS)
        result = SetBasicInfo(source, m_pObject);
    if (result == DTM_SUCCESS)
        result = UpdateUserSettingInfo(settings, m_pObject);
    const bool document = settings != nullptr && (settings->strModality == L"PR" || settings->strModality == L"SR");
    if (result == DTM_SUCCESS && !document)
        result = SetCaptureClass(m_pObject);
    return result;
}

void CxDcmMaker::DescribeFromFrameInfo(CDcmObject* source, const _FRAME_INFO& info)
{
    _DCM_MAKER_PARAM& p = *m_pParam;
    p.nSamplesPerPixel = info.nSamplesPerPixel;
    p.nRows = info.nRows;
    p.nColumns = info.nColumns;
    p.nBitsAllocated = info.nBitsAllocated;
    p.nBitsStored = info.nBitsStored;
    p.nHighBit = info.nBitsStored - 1;
    p.nPixelRepresentation = info.nPixelRepresentation;
    p.nPlanarConfiguration = 0;
    p.strPhotometric = info.nSamplesPerPixel < 2 ? info.strPhotometric : CString(L"RGB");
    p.strWindowCenter = info.strWindowCenter;
    p.strWindowWidth = info.strWindowWidth;
    p.strPixelSpacingRow = info.strPixelSpacingRow;
    p.strPixelSpacingColumn = info.strPixelSpacingColumn;
    if (info.nSamplesPerPixel == 1 && info.nBitsAllocated == 16) {
        p.strRescaleSlope = ReadText(*source, tag::RescaleSlope);
        p.strRescaleIntercept = ReadText(*source, tag::RescaleIntercept);
    }
}

void CxDcmMaker::DescribeFromObject(CDcmObject& object, _DCM_MAKER_PARAM& p)
{
    p.nRows = ReadInt(object, tag::Rows);
    p.nColumns = ReadInt(object, tag::Columns);
    p.nBitsAllocated = ReadInt(object, tag::BitsAllocated);
    p.nBitsStored = ReadInt(object, tag::BitsStored);
    p.nHighBit = ReadInt(object, tag::HighBit);
    p.nSamplesPerPixel = ReadInt(object, tag::SamplesPerPixel);
    p.nPixelRepresentation = ReadInt(object, tag::PixelRepresentation);
    p.nPlanarConfiguration = ReadInt(object, tag::PlanarConfiguration);
    p.strPhotometric = ReadText(object, tag::PhotometricInterpretation);
    p.strWindowCenter = ReadText(object, tag::WindowCenter);
    p.strWindowWidth = ReadText(object, tag::WindowWidth);
    ReadSpacing(object, p.strPixelSpacingRow, p.strPixelSpacingColumn);
    p.strRescaleSlope = ReadText(object, tag::RescaleSlope);
    p.strRescaleIntercept = ReadText(object, tag::RescaleIntercept);
}

// Palette frames are expanded with the tables of the object being made: it takes them from
// the source, and drops them again once the frames are RGB.
DCM_TOOLS_MESSAGE CxDcmMaker::CarryPaletteTables(CDcmObject* source)
{
    if (m_pParam->strPhotometric.Find(L"PALETTE") < 0)
        return DTM_SUCCESS;
    CxDcmWrites writes;
    for (const unsigned long t : ostrel::kPaletteTables) {
        if (t < 0x00281200)
            writes.CopyText(*source, *m_pObject, t, true);
        else
            writes.CopyBytes(*source, *m_pObject, t);
    }
    return writes.Ok() ? DTM_SUCCESS : DTM_ERROR_INVALID_PHOTOMETRIC;
}

DCM_TOOLS_MESSAGE CxDcmMaker::AddFrame(BYTE* frame)
{
    std::unique_ptr<BYTE[]> owned(frame);
    if (!m_pParam || frame == nullptr)
        return DTM_SUCCESS;
    const _DCM_MAKER_PARAM& p = *m_pParam;
    const long long length = static_cast<long long>(p.nColumns) * p.nRows * p.nBitsAllocated * p.nSamplesPerPixel / 8;
    DCM_MAKER_FRAME record;
    record.raw = std::move(owned);
    record.nRawLength = length > 0 && length <= 0xFFFFFFFFLL ? static_cast<DWORD>(length) : 0;
    m_frames.push_back(std::move(record));
    return DTM_SUCCESS;
}

DCM_TOOLS_MESSAGE CxDcmMaker::MakeDcmObject(CDcmObject*& result)
{
    const DCM_TOOLS_MESSAGE written = MakeDcmPixelObject();
    // The caller takes a made object; one converted in place stays the caller's.
    result = m_ownedObject ? m_ownedObject.release() : m_pObject;
    m_pObject = nullptr;
    Reset();
    return written;
}

DCM_TOOLS_MESSAGE CxDcmMaker::MakeDcmObject(CDcmObject* source, _USER_SETTING_INFO* settings, _FRAME_INFO* frameInfo,
                                            BYTE* frame, CDcmObject*& result)
{
    std::unique_ptr<BYTE[]> owned(frame);
    const DCM_TOOLS_MESSAGE started = DcmMakerInit(source, settings, frameInfo);
    if (started != DTM_SUCCESS)
        return started;
    AddFrame(owned.release());
    return MakeDcmObject(result);
}

bool CxDcmMaker::AdjustImage(BYTE*& frame, int columns, int rows, int bitsPerPixel)
{
    if (frame == nullptr || columns <= 0 || rows <= 0)
        return false;
    const size_t pixels = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    std::unique_ptr<BYTE[]> copy;
    switch (bitsPerPixel) {
    case 8:
    case 16: {
        const size_t rowBytes = static_cast<size_t>(columns) * static_cast<size_t>(bitsPerPixel / 8);
        copy = std::make_unique<BYTE[]>(rowBytes * static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(copy.get() + rowBytes * static_cast<size_t>(rows - 1 - y), frame + rowBytes * static_cast<size_t>(y),
                        rowBytes);
        break;
    }
    case 24:
    case 32: {
        // Three bytes of every pixel in reverse order; a fourth byte is dropped.
        const size_t stride = static_cast<size_t>(bitsPerPixel / 8);
        copy = std::make_unique<BYTE[]>(pixels * 3);
        for (size_t i = 0; i < pixels; ++i) {
            copy[3 * i] = frame[stride * i + 2];
            copy[3 * i + 1] = frame[stride * i + 1];
            copy[3 * i + 2] = frame[stride * i];
        }
        break;
    }
    default:
        return false;
    }
    const std::unique_ptr<BYTE[]> old(frame);
    frame = copy.release();
    return true;
}
