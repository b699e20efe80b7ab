// The display pipeline's loads from DICOM data sets: files, objects, further frames and
// handed-in stored values, and presentation states applied to the image loaded.
#include "XDIPP.h"

#include "DcmTags.h"
#include "XGSPSInfo.h"
#include "XGSPSObject.h"
#include "XWindowing.h"
#include "xDcmParser.h"

#include "Ambrel/DcmObject.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

namespace tag = ostrel::tag;

template <typename T>
bool ReadPaddingPair(CDcmObjectCommon* dataSet, WORD& value, WORD& limit)
{
    T v{};
    if (dataSet->GetValue(tag::PixelPaddingValue, &v) != DCM_SUCCESS) {
        return false;
    }
    T l = v;
    dataSet->GetValue(tag::PixelPaddingRangeLimit, &l);
    value = static_cast<WORD>(v);
    limit = static_cast<WORD>(l);
    return true;
}

std::unique_ptr<BYTE[]> NewBuffer(size_t bytes)
{
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[bytes == 0 ? 1 : bytes]);
}

}  // namespace

int CXDIPP::Initialize(CDcmApp* app, CString path, CSize view, int frame)
{
    const int opened = m_pParser->Initialize(app, path, 0);
    if (opened != DTM_SUCCESS) {
        return opened;
    }
    return LoadFrame(view, frame, true);
}

int CXDIPP::Initialize(CDcmApp* app, CDcmObject* object, CSize view, int frame)
{
    if (!object) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    const int opened = m_pParser->Initialize(app, object, nullptr, 0, 0);
    if (opened != DTM_SUCCESS) {
        return opened;
    }
    return LoadFrame(view, frame, true);
}

int CXDIPP::Initialize(CDcmApp* app, CSize view, int frame)
{
    if (!app) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    return LoadFrame(view, frame, false);
}

int CXDIPP::Initialize(CDcmApp* app, CDcmObject* object, unsigned char* pixels, CSize view, int maximum, int minimum,
                       int /*ignored*/)
{
    if (!app || !object) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    if (!pixels) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    ImageAttributes image;
    const int read = ReadImageAttributes(object, image);
    if (read != DTM_SUCCESS) {
        return read;
    }
    const size_t bytes = image.Pixels() * static_cast<size_t>(image.BytesPerPixel());
    std::unique_ptr<BYTE[]> stored = NewBuffer(bytes);
    if (!stored) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    std::memcpy(stored.get(), pixels, bytes);
    SetPadding(ReadPadding(object));
    std::unique_ptr<CXGSPSInfo> record = ReadPresentation(object, image, CString());
    ResetRange();
    if (image.samplesPerPixel == 1) {
        m_nMinimum = minimum;
        m_nMaximum = maximum;
    } else {
        m_nMinimum = 0;
        m_nMaximum = 255;
    }
    AdoptImage(image, view, std::move(record), std::move(stored), bytes);
    // The object stays the caller's: a presentation state has no data set to match here.
    m_bParserImage = false;
    return DTM_SUCCESS;
}

// Columns, rows and the sample layout, refused when a frame of them cannot be shown.
int CXDIPP::ReadImageAttributes(CDcmObjectCommon* dataSet, ImageAttributes& image)
{
    const auto read = [dataSet](unsigned long tag, int& value) { return dataSet->GetValue(tag, &value) == DCM_SUCCESS; };
    if (!read(tag::Columns, image.columns) || image.columns <= 0 || image.columns > 0xFFFF) {
        return DTM_ERROR_INVALID_COLUMNS;
    }
    if (!read(tag::Rows, image.rows) || image.rows <= 0 || image.rows > 0xFFFF) {
        return DTM_ERROR_INVALID_ROWS;
    }
    image.samplesPerPixel = 1;
    read(tag::SamplesPerPixel, image.samplesPerPixel);
    if (image.samplesPerPixel != 1 && image.samplesPerPixel != 3) {
        return DTM_ERROR_INVALID_SAMPLES_PER_PIXEL;
    }
    if (!read(tag::BitsAllocated, image.bitsAllocated) || (image.bitsAllocated != 8 && image.bitsAllocated != 16)
        || (image.samplesPerPixel == 3 && image.bitsAllocated != 8)) {
        return DTM_ERROR_INVALID_BITS_ALLOCATED;
    }
    image.pixelRepresentation = 0;
    read(tag::PixelRepresentation, image.pixelRepresentation);
    if (image.pixelRepresentation != 0 && image.pixelRepresentation != 1) {
        return DTM_ERROR_INVALID_PIXEL_REPRESENTATION;
    }
    image.bitsStored = image.bitsAllocated;
    read(tag::BitsStored, image.bitsStored);
    if (image.bitsStored <= 0 || image.bitsStored > image.bitsAllocated) {
        return DTM_ERROR_INVALID_BITS_STORED;
    }
    return DTM_SUCCESS;
}

// Pixel Padding Value and its range limit, signed or unsigned as the toolkit reports the
// value representation.
CXDIPP::Padding CXDIPP::ReadPadding(CDcmObjectCommon* dataSet)
{
    Padding padding;
    MC_VR vr{};
    int count = 0;
    if (dataSet->GetAttributeInfo(tag::PixelPaddingValue, &vr, &count) != DCM_SUCCESS) {
        return padding;
    }
    if (vr == SS) {
        padding.isSigned = 1;
        padding.present = ReadPaddingPair<short>(dataSet, padding.value, padding.limit) ? 1 : 0;
    } else if (vr == US) {
        padding.present = ReadPaddingPair<unsigned short>(dataSet, padding.value, padding.limit) ? 1 : 0;
    }
    return padding;
}

void CXDIPP::SetPadding(const Padding& padding)
{
    m_nPaddingPresent = padding.present;
    m_nPaddingValue = padding.value;
    m_nPaddingLimit = padding.limit;
    m_nPaddingSigned = padding.isSigned;
    m_pWindowing->SetPixelPaddingInfo(padding.present, padding.value, padding.limit);
}

// A new record with the presentation of the object that applies to the image (its own
// values when the UID is empty), the image's bit depth and pixel representation.
std::unique_ptr<CXGSPSInfo> CXDIPP::ReadPresentation(CDcmObjectCommon* presentation, const ImageAttributes& image,
                                                     const CString& sopInstanceUID)
{
    auto record = std::make_unique<CXGSPSInfo>();
    record->m_nColumns = image.columns;
    record->m_nRows = image.rows;
    CXGSPSObject reader;
    reader.GSPSApplier(presentation, record.get(), sopInstanceUID, -1);
    record->m_nBitDepth = image.bitsAllocated;
    record->m_nPixelRepresentation = image.pixelRepresentation;
    return record;
}

// The common steps of the loads through the parser. A new source forgets the padding of
// the one before (it would hide values of another image); another frame keeps it.
int CXDIPP::LoadFrame(CSize view, int frame, bool newSource)
{
    CDcmObject* dataSet = m_pParser->GetHeader();
    if (!dataSet) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    // A native frame is read where it lies in the file's bytes; others are decoded first.
    DWORD length = 0;
    const BYTE* source = m_pParser->GetAFrameInPlace(frame, length);
    std::unique_ptr<BYTE[]> fetched;
    if (source == nullptr) {
        BYTE* decoded = nullptr;
        const int got = m_pParser->GetAFrame(frame, decoded, length, 0);
        if (got != DTM_SUCCESS) {
            return got;
        }
        fetched.reset(decoded);
        source = decoded;
    }
    ImageAttributes image;
    const int read = ReadImageAttributes(dataSet, image);
    if (read != DTM_SUCCESS) {
        return read;
    }
    const size_t bytes = image.Pixels() * static_cast<size_t>(image.BytesPerPixel());
    if (!source || length < bytes) {
        return DTM_ERROR_INVALID_SIZE;
    }
    std::unique_ptr<BYTE[]> stored = NewBuffer(bytes);
    if (!stored) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    if (newSource || m_nPaddingPresent == 0) {
        SetPadding(ReadPadding(dataSet));
    }
    std::unique_ptr<CXGSPSInfo> record = ReadPresentation(dataSet, image, CString());
    ResetRange();
    if (image.samplesPerPixel == 1) {
        ApplyModalityLUT(image, *record, MakeModalityTable(image, *record), source, stored.get());
        if (m_nMinimum > m_nMaximum) {
            // Every pixel was padding: the range of the representation.
            m_nMinimum = 0;
            m_nMaximum = (1 << image.bitsStored) - 1;
        }
    } else {
        std::memcpy(stored.get(), source, bytes);
        m_nMinimum = 0;
        m_nMaximum = 255;
    }
    AdoptImage(image, view, std::move(record), std::move(stored), bytes);
    if (image.samplesPerPixel == 1) {
        ApplyVOIFunction(dataSet);
    }
    return DTM_SUCCESS;
}

// Makes the loaded image the pipeline's: the stored pixels, the record and the windowing
// over the measured range, then the geometry of the record.
void CXDIPP::AdoptImage(const ImageAttributes& image, CSize view, std::unique_ptr<CXGSPSInfo> record,
                        std::unique_ptr<BYTE[]> pixels, size_t bytes)
{
    FreeImages();
    m_pStoredPixels = std::move(pixels);
    m_nStoredBytes = bytes;
    // Overlay and colour layers belong to the decoded frame they were made for.
    m_pOverlayImage.reset();
    m_pSuppPalette.reset();
    m_nImageKind = 0;
    m_bParserImage = true;
    m_nColumns = image.columns;
    m_nRows = image.rows;
    m_nViewWidth = view.cx;
    m_nViewHeight = view.cy;
    m_nPixelRepresentation = image.pixelRepresentation;
    m_nBitsStored = static_cast<WORD>(image.bitsStored);
    m_nBytesPerPixel = image.BytesPerPixel();
    m_nResultChannels = m_nBytesPerPixel > 2 ? 3 : 1;
    ReplaceRecord(std::move(record));
    m_pWindowing->PrepareGSPSProcessing2(m_pRecord.get(), m_nMinimum, m_nMaximum);
    TakeRecordGeometry();
    PrepareDisplayAreaTransform();
}

// The record holds the presentation state's values, and a presentation state flips after
// rotating where the image creator mirrors first: with a flip, a quarter turn turns the
// other way here.
void CXDIPP::TakeRecordGeometry()
{
    m_nHFlip = m_pRecord->m_nHorizontalFlip != 0 ? 1 : 0;
    const int rotation = m_pRecord->m_nRotation % 360;
    m_nRotation = m_nHFlip != 0 && rotation % 180 != 0 ? 360 - rotation : rotation;
}

int CXDIPP::ApllyGSPSObject(CDcmApp* app, CString path)
{
    CxDcmParser reader;
    const int opened = reader.Initialize(app, path, 0);
    if (opened != DTM_SUCCESS) {
        return opened;
    }
    if (!reader.GetHeader()) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    return ApplyPresentationState(reader.GetHeader());
}

int CXDIPP::ApllyGSPSObject(CDcmApp* app, CDcmObject* presentationState)
{
    if (!app || !presentationState) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    return ApplyPresentationState(presentationState);
}

int CXDIPP::ApplyPresentationState(CDcmObjectCommon* presentationState)
{
    // A presentation state is matched to the image by the parser's data set.
    CDcmObject* dataSet = m_pParser->GetHeader();
    if (!dataSet || !m_pStoredPixels || !m_bParserImage) {
        return DTM_ERROR_INVALID_DCMAPP;
    }
    ImageAttributes image;
    image.columns = m_nColumns;
    image.rows = m_nRows;
    image.bitsAllocated = 8;
    image.samplesPerPixel = 1;
    dataSet->GetValue(tag::BitsAllocated, &image.bitsAllocated);
    dataSet->GetValue(tag::SamplesPerPixel, &image.samplesPerPixel);
    image.pixelRepresentation = m_nPixelRepresentation;
    CString uid;
    dataSet->GetValue(tag::SOPInstanceUID, uid);
    ReplaceRecord(ReadPresentation(presentationState, image, uid));
    if (image.samplesPerPixel == 1) {
        // The presentation state's VOI replaces the image's, its function with it.
        ApplyVOIFunction(nullptr);
        m_pWindowing->PrepareGSPSProcessing2(m_pRecord.get(), m_nMinimum, m_nMaximum);
    }
    TakeRecordGeometry();
    return DTM_SUCCESS;
}

void CXDIPP::ApplyVOIFunction(CDcmObjectCommon* dataSet)
{
    CString function;
    const bool sigmoid = dataSet != nullptr && dataSet->GetValue(tag::VOILUTFunction, function) == DCM_SUCCESS &&
                         function.Trim() == L"SIGMOID";
    int use = sigmoid ? 1 : 0;
    m_pWindowing->SetValue(XWK_USE_VOI_FUNCTION, &use, nullptr);
    if (!sigmoid) {
        return;
    }
    CString name(L"SIGMOID");
    float parameter = 1.0F;  // the DICOM sigmoid (PS3.3 C.11.2.1.3.1)
    m_pWindowing->SetValue(XWK_VOI_FUNCTION_NAME, &name, nullptr);
    m_pWindowing->SetValue(XWK_VOI_FUNCTION_PARAM, &parameter, nullptr);
    int window[2] = {0, 0};
    m_pWindowing->GetValue(XWK_WINDOW_WIDTH, &window[0], nullptr);
    m_pWindowing->GetValue(XWK_WINDOW_LEVEL, &window[1], nullptr);
    m_pWindowing->SetValue(XWK_WINDOW_ABS, window, nullptr);
}
