// The display pipeline: loading of decoded frames and raw buffers, display geometry,
// rendering through the image creator and drawing into a device context.
#include "XDIPP.h"

#include "XDib.h"
#include "XGSPSInfo.h"
#include "XImageCreator.h"
#include "XWindowing.h"
#include "xDcmParser.h"

#include "Ostrel/LData.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Rounds non-negative values to the nearest whole number, halves upward: 383.5 gives 384.
int Round(double v)
{
    return static_cast<int>(v + 0.5);
}

}  // namespace

CXDIPP::CXDIPP() : m_pParser(std::make_unique<CxDcmParser>()), m_pWindowing(std::make_unique<CXWindowing>()) {}

CXDIPP::~CXDIPP() = default;

// Drops the stored pixels and their byte count only. The overlay, the supplemental palette layer
// and the rendered result have their own owners and stay.
void CXDIPP::FreeImages()
{
    m_pStoredPixels.reset();
    m_nStoredBytes = 0;
}

void CXDIPP::ReplaceRecord(std::unique_ptr<CXGSPSInfo> record)
{
    m_pRecord = std::move(record);
}

// Each image is measured on its own, so that one image's range never widens the next's.
void CXDIPP::ResetRange()
{
    // The minimum starts above the maximum, a range that holds no value; AdoptFrame puts real
    // limits in right after.
    m_nMinimum = 99999;
    m_nMaximum = -99999;
}

// Reads m_nBytesPerPixel, so that member must already describe the new frame when this runs.
std::unique_ptr<CXGSPSInfo> CXDIPP::NewFrameRecord(const CLData& frame) const
{
    auto record = std::make_unique<CXGSPSInfo>();
    record->m_nWindowCenter = frame.m_nWindowCenter;
    record->m_nWindowWidth = frame.m_nWindowWidth;
    // MONOCHROME1 shows its lowest values as white, hence the inverse shape; colour and palette
    // images fall to the last branch.
    if (frame.m_strPhotometric == _T("MONOCHROME1")) {
        record->m_nPresentationShape = GSPS_SHAPE_INVERSE;
    } else if (frame.m_strPhotometric == _T("MONOCHROME2")) {
        record->m_nPresentationShape = GSPS_SHAPE_IDENTITY;
    } else {
        record->m_nPresentationShape = GSPS_SHAPE_OTHER;
    }
    record->m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
    record->m_dColumnSpacing = frame.m_dColumnSpacing;
    record->m_dRowSpacing = frame.m_dRowSpacing;
    record->m_dAspectHorizontal = frame.m_dAspectHorizontal;
    record->m_dAspectVertical = frame.m_dAspectVertical;
    record->m_nColumns = frame.m_nColumns;
    record->m_nRows = frame.m_nRows;
    record->m_nPixelRepresentation = frame.m_nPixelRepresentation;
    record->m_nBitDepth = m_nBytesPerPixel;
    return record;
}

// Copies bytes of pixels as the stored pixels; the window range is the given one for grey
// and 0 ... 255 for colour.
int CXDIPP::AdoptFrame(CLData* frame, const BYTE* pixels, size_t bytes, int maximum, int minimum)
{
    // At least one byte is asked for, and a failure comes back as null instead of an exception, to
    // be turned into a result code.
    BYTE* copy = new (std::nothrow) BYTE[bytes == 0 ? 1 : bytes];
    if (!copy) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    std::memcpy(copy, pixels, bytes);
    // The old pixels go only after the new copy is filled, so a failed allocation keeps them.
    FreeImages();
    m_pStoredPixels.reset(copy);
    m_nStoredBytes = bytes;
    ResetRange();
    // The byte count also catches a palette image turned into three colour bytes, whose frame
    // still says one sample. It must be set before this call.
    if (m_nBytesPerPixel > 2 || frame->m_nSamplesPerPixel > 1) {
        m_nMinimum = 0;
        m_nMaximum = 255;
    } else {
        m_nMinimum = minimum;
        m_nMaximum = maximum;
    }
    return DTM_SUCCESS;
}

// Takes a decoded frame, with an optional colour step chosen by kind: 5 burns in overlays, 2 turns
// palette indices into colour and 3 builds a colour layer beside the grey pixels. These become
// image kinds 3, 1 and 2 for the renderer; anything else, or no object, gives 0. The steps run on
// local buffers first, so a failed conversion returns before the stored pixels and the record are
// replaced.
int CXDIPP::Initialize(CDcmObjectCommon* object, CLData* frame, CSize view, int maximum, int minimum, int kind,
                       int paddingPresent, unsigned short paddingValue, unsigned short paddingLimit)
{
    if (!frame || !frame->m_pPixels || frame->m_nColumns <= 0 || frame->m_nRows <= 0
        || frame->m_nSamplesPerPixel == 0 || frame->m_nBitsAllocated == 0) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const size_t pixels = static_cast<size_t>(frame->m_nColumns) * static_cast<size_t>(frame->m_nRows);
    // 16 bits with one sample give 2 bytes, 8 bits with three samples give 3. One bit with one
    // sample gives 0 and is refused by the next check, which also makes sure that the later copy
    // stays inside the frame's buffer.
    int bytesPerPixel = frame->m_nBitsAllocated * frame->m_nSamplesPerPixel / 8;
    if (bytesPerPixel <= 0 || frame->m_nPixelLength < pixels * static_cast<size_t>(bytesPerPixel)) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const BYTE* source = frame->m_pPixels;
    std::unique_ptr<BYTE[]> converted;
    int imageKind = 0;
    std::unique_ptr<BYTE[]> overlay;
    std::unique_ptr<BYTE[]> suppPalette;
    if (object && kind == 5) {
        // The burnt image has one byte a pixel for grey, whatever the stored depth: 512 x 512 at
        // 16 bits needs 262144 bytes here, not 524288.
        const size_t bytes = pixels * static_cast<size_t>(bytesPerPixel > 2 ? bytesPerPixel : 1);
        auto burnt = std::make_unique<BYTE[]>(bytes);
        unsigned long length = 0;
        unsigned short unused = 0;
        // A failure here is not passed on: the kind stays 0 and the frame is shown without its
        // burnt-in overlay.
        if (MakeOverlayImage2(object, frame, burnt.get(), length, unused, 0, 0, 0, 0, 0, 0) == DTM_SUCCESS) {
            // The creator's intermediate image is stored bottom row first.
            const size_t rowBytes = bytes / static_cast<size_t>(frame->m_nRows);
            overlay.reset(new BYTE[bytes]);
            // Reverses the order of the rows: with 512 rows, row 0 goes to row 511.
            for (int r = 0; r < frame->m_nRows; ++r) {
                std::memcpy(overlay.get() + static_cast<size_t>(frame->m_nRows - 1 - r) * rowBytes,
                            burnt.get() + static_cast<size_t>(r) * rowBytes, rowBytes);
            }
            imageKind = 3;
        }
    } else if (object && kind == 2) {
        unsigned char* rgb = nullptr;
        unsigned long length = 0;
        unsigned short padded = 0;
        const int result = MakePaletteColorImage(object, frame->m_pPixels, rgb, length, padded);
        if (result != DTM_SUCCESS) {
            return result;
        }
        // The local pointer owns the colour buffer until the method returns, which covers the copy
        // that AdoptFrame makes from source.
        converted.reset(rgb);
        source = rgb;
        bytesPerPixel = 3;
        imageKind = 1;
    } else if (object && kind == 3) {
        unsigned char* rgb = nullptr;
        unsigned long length = 0;
        const int result = MakeSPCOverlay(object, frame->m_pPixels, rgb, length);
        if (result != DTM_SUCCESS) {
            return result;
        }
        // The grey pixels remain the source; the colour layer is only kept beside them, so
        // bytesPerPixel does not change.
        suppPalette.reset(rgb);
        imageKind = 2;
    }
    m_nPaddingPresent = paddingPresent;
    m_nPaddingValue = paddingValue;
    m_nPaddingLimit = paddingLimit;
    m_nPaddingSigned = frame->m_nPixelRepresentation != 0;
    m_pWindowing->SetPixelPaddingInfo(paddingPresent, paddingValue, paddingLimit);
    // Set before AdoptFrame, which picks the range by it, and before NewFrameRecord, which stores
    // it as the bit depth.
    m_nBytesPerPixel = bytesPerPixel;
    const int result = AdoptFrame(frame, source, pixels * static_cast<size_t>(bytesPerPixel), maximum, minimum);
    if (result != DTM_SUCCESS) {
        return result;
    }
    // A grey image with a colour layer keeps the range handed in: its grey values are
    // windowed as those of any grey image, and 0 ... 255 would clip values above 255.
    m_pOverlayImage.reset(overlay.release());
    m_pSuppPalette.reset(suppPalette.release());
    m_nImageKind = imageKind;
    m_bParserImage = false;
    m_nColumns = frame->m_nColumns;
    m_nRows = frame->m_nRows;
    m_nViewWidth = view.cx;
    m_nViewHeight = view.cy;
    m_nPixelRepresentation = frame->m_nPixelRepresentation;
    m_nBitsStored = frame->m_nBitsStored;
    m_nResultChannels = m_nBytesPerPixel > 2 ? 3 : 1;
    ReplaceRecord(NewFrameRecord(*frame));
    // Needs both the new record and the range that AdoptFrame settled, so it follows them.
    m_pWindowing->PrepareGSPSProcessing2(m_pRecord.get(), m_nMinimum, m_nMaximum);
    // Tests the frame's samples, not the converted pixels, so a palette image passes here as well.
    if (frame->m_nSamplesPerPixel == 1) {
        ApplyVOIFunction(object);
    }
    // Comes last because fitting uses the record, the image size and the view size set above.
    PrepareDisplayAreaTransform();
    return DTM_SUCCESS;
}

int CXDIPP::Initialize(CLData* frame, CSize view, int maximum, int minimum, int paddingPresent,
                       unsigned short paddingValue, unsigned short paddingLimit)
{
    // Kept aside because the call below, having no object, sets the image kind to 0.
    const int kind = m_nImageKind;
    const int result = Initialize(nullptr, frame, view, maximum, minimum, 0, paddingPresent, paddingValue, paddingLimit);
    if (result == DTM_SUCCESS) {
        // Without an object the image kind stays as it was and the record takes Bits Allocated.
        m_nImageKind = kind;
        m_pRecord->m_nBitDepth = frame->m_nBitsAllocated;
        // Run a second time because the first run saw the bit depth in bytes: a 16-bit grey frame
        // had 2 there and now has 16.
        m_pWindowing->PrepareGSPSProcessing2(m_pRecord.get(), m_nMinimum, m_nMaximum);
    }
    return result;
}

// Wraps the caller's buffer in a temporary frame and loads it like any other. The pixels are
// copied and the frame does not free its buffers, so the buffer stays the caller's.
int CXDIPP::Initialize(unsigned char* pixels, CSize view, CSize image, int bytesPerPixel, int maximum, int minimum,
                       int pixelRepresentation, int paddingPresent, unsigned short paddingValue,
                       unsigned short paddingLimit)
{
    if (!pixels || image.cx <= 0 || image.cy <= 0 || (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 3)) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    CLData frame;
    frame.m_pPixels = pixels;
    frame.m_nColumns = image.cx;
    frame.m_nRows = image.cy;
    // Chosen so that the byte count worked out from the frame comes back the same: 3 samples of 8
    // bits give 3, one of 16 gives 2, one of 8 gives 1.
    frame.m_nSamplesPerPixel = static_cast<WORD>(bytesPerPixel == 3 ? 3 : 1);
    frame.m_nBitsAllocated = static_cast<WORD>(bytesPerPixel == 2 ? 16 : 8);
    frame.m_nBitsStored = 12;
    frame.m_nPixelRepresentation = static_cast<WORD>(pixelRepresentation);
    frame.m_nPixelLength = static_cast<DWORD>(static_cast<size_t>(image.cx) * static_cast<size_t>(image.cy) * static_cast<size_t>(bytesPerPixel));
    const int kind = m_nImageKind;
    const int result = Initialize(nullptr, &frame, view, maximum, minimum, 0, paddingPresent, paddingValue, paddingLimit);
    if (result == DTM_SUCCESS) {
        m_nImageKind = kind;
        m_nBitsStored = 12;
        // The temporary frame has no photometric interpretation, which made NewFrameRecord choose
        // the shape for other images; a raw buffer is shown as it stands, without a window of its
        // own. The windowing is then prepared again from the changed record.
        m_pRecord->m_nPresentationShape = GSPS_SHAPE_IDENTITY;
        m_pRecord->m_nWindowWidth = 0;
        m_pWindowing->PrepareGSPSProcessing2(m_pRecord.get(), m_nMinimum, m_nMaximum);
        // Raw buffers start unturned and unflipped, whereas the frame overloads do not reset these
        // two members themselves.
        m_nRotation = 0;
        m_nHFlip = 0;
        PrepareDisplayAreaTransform();
    }
    return result;
}

// Like the other update methods, this changes only the state; the picture follows at the next
// Render.
int CXDIPP::UpdateVOILUT_Offset(int levelSteps, int widthSteps)
{
    m_pWindowing->ChangeWLByOffset(levelSteps);
    m_pWindowing->ChangeWWByOffset(widthSteps);
    return DTM_SUCCESS;
}

int CXDIPP::UpdateVOILUT_ABS(int level, int width)
{
    // The width goes first in the array, the reverse of the parameter order.
    int values[2] = {width, level};
    m_pWindowing->SetValue(XWK_WINDOW_ABS, values, nullptr);
    return DTM_SUCCESS;
}

int CXDIPP::UpdatePresentationLUT_Toggle()
{
    m_pWindowing->SetValue(XWK_INVERT, nullptr, nullptr);
    return DTM_SUCCESS;
}

int CXDIPP::Inverse()
{
    // Sets a flag and does not toggle it, so a second call changes nothing. Render applies it on
    // top of whatever the windowing has done to its table.
    m_nInverse = 1;
    return DTM_SUCCESS;
}

int CXDIPP::GetWindowingFactor(int& width, int& level) const
{
    if (m_pWindowing) {
        m_pWindowing->GetWindowingFactor(width, level);
    }
    return DTM_SUCCESS;
}

void CXDIPP::ResetDisplayedArea()
{
    // The whole image, with right and bottom one past the last pixel. The update methods return to
    // it because zoom and pan alone then decide what is seen.
    m_displayedArea = RECT{0, 0, m_nColumns, m_nRows};
}

int CXDIPP::UpdateZoom_Offset(int d)
{
    // The offset counts percentage points: 1.0 with 25 gives 1.25, and 0.15 with -10 stops at 0.1.
    // UpdateZoom_ABS takes its value without these limits.
    m_dZoom = std::clamp((m_dZoom * 100.0 + d) / 100.0, 0.1, 10.0);
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdateZoom_ABS(double zoom)
{
    m_dZoom = zoom;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdatePan_Offset(CPoint delta)
{
    // Pan is in device pixels: Draw adds it to the position without scaling it by the zoom.
    m_nPanX += delta.x;
    m_nPanY += delta.y;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdatePan_ABS(CPoint pan)
{
    m_nPanX = pan.x;
    m_nPanY = pan.y;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdateRotate_Offset(int degrees)
{
    // Whole turns drop out: 270 and a further 180 give 90.
    m_nRotation = (m_nRotation + degrees) % 360;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdateRotate_ABS(int degrees)
{
    m_nRotation = degrees % 360;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdateHFlip_Toggle()
{
    m_nHFlip = m_nHFlip != 0 ? 0 : 1;
    ResetDisplayedArea();
    return DTM_SUCCESS;
}

int CXDIPP::UpdateViewSize(CSize view)
{
    // An unchanged size must not go further, because fitting to the view again would throw away
    // the user's zoom and pan.
    if (view.cx != m_nViewWidth || view.cy != m_nViewHeight) {
        m_nViewWidth = view.cx;
        m_nViewHeight = view.cy;
        PrepareDisplayAreaTransform();
    }
    return DTM_SUCCESS;
}

int CXDIPP::GetPixelSpace(double& horizontal, double& vertical) const
{
    // Without a record both spacings read 0.0 and the result is still success, so callers have to
    // look at the values.
    horizontal = m_pRecord ? m_pRecord->m_dColumnSpacing : 0.0;
    vertical = m_pRecord ? m_pRecord->m_dRowSpacing : 0.0;
    return DTM_SUCCESS;
}

void CXDIPP::PrepareDisplayAreaTransform()
{
    if (!m_pRecord) {
        return;
    }
    const CXGSPSInfo& r = *m_pRecord;
    // The record counts pixels from 1 and includes the last one; the rectangle counts from 0 and
    // ends one past it. Columns 1 to 512 become 0 to 512.
    m_displayedArea = RECT{r.m_nDisplayedTLHCColumn - 1, r.m_nDisplayedTLHCRow - 1, r.m_nDisplayedBRHCColumn,
                           r.m_nDisplayedBRHCRow};
    // A pixel's shape is its spacing's; the aspect ratio stands in where there is none (an image
    // without an aspect ratio reads as 1 : 1, which would show a 0.6 x 0.8 mm pixel square).
    if (r.m_dColumnSpacing > 0.0 && r.m_dRowSpacing > 0.0) {
        // The height of a pixel over its width: rows 0.8 mm apart and columns 0.6 mm apart give
        // 1.33, so the rows are stretched by a third.
        m_dPixelAspect = r.m_dRowSpacing / r.m_dColumnSpacing;
    } else if (r.m_dAspectHorizontal != 0.0) {
        m_dPixelAspect = r.m_dAspectVertical / r.m_dAspectHorizontal;
    } else {
        // Avoids dividing by a zero horizontal value.
        m_dPixelAspect = r.m_dAspectVertical;
    }
    // A record without any aspect information shows square pixels.
    if (m_dPixelAspect <= 0.0) {
        m_dPixelAspect = 1.0;
    }
    switch (r.m_nSizeMode) {
    case GSPS_SIZE_SCALE_TO_FIT:
    // True size is handled just like scale to fit.
    case GSPS_SIZE_TRUE_SIZE:
        ScaleToFit();
        break;
    case GSPS_SIZE_MAGNIFY:
        m_dZoom = r.m_dMagnification;
        // Centring reads the record's area and the zoom, so it comes after the zoom is set and
        // before the area is reset to the whole image.
        CentreDisplayedArea();
        ResetDisplayedArea();
        break;
    default:
        break;
    }
}

void CXDIPP::CentreDisplayedArea()
{
    const RECT& a = m_displayedArea;
    // Moves the centre of the area to where the centre of the image would be. With 512 columns, an
    // area from 0 to 256 and zoom 2, the pan is 2 * (256 - 128) = 256 pixels to the right.
    m_nPanX = static_cast<int>(m_dZoom * (m_nColumns / 2 - (a.left + a.right) / 2));
    m_nPanY = static_cast<int>(m_dZoom * (m_nRows / 2 - (a.top + a.bottom) / 2));
}

// Takes the smaller of the two ratios so that both sides fit: 512 x 512 square pixels in a view
// 1000 wide and 800 high give min(1.5625, 1.95) = 1.5625. Needs a record;
// PrepareDisplayAreaTransform has checked for one.
void CXDIPP::ScaleToFit()
{
    const RECT& a = m_displayedArea;
    // A bottom right corner of 0, 0 means that the record names no area, so the whole image is
    // fitted and centred.
    if (m_pRecord->m_nDisplayedBRHCColumn == 0 && m_pRecord->m_nDisplayedBRHCRow == 0) {
        if (m_nRows > 0 && m_nColumns > 0) {
            m_dZoom = std::min(m_nViewHeight / (m_nRows * m_dPixelAspect), static_cast<double>(m_nViewWidth) / m_nColumns);
        }
        m_nPanX = 0;
        // An empty or reversed area fails this test and leaves zoom and pan as they were, which
        // also avoids a division by zero.
        m_nPanY = 0;
    } else if (a.bottom > a.top && a.right > a.left) {
        m_dZoom = std::min(m_nViewHeight / ((a.bottom - a.top) * m_dPixelAspect),
                           static_cast<double>(m_nViewWidth) / (a.right - a.left));
        CentreDisplayedArea();
    }
    ResetDisplayedArea();
}

// Builds the result image from the stored pixels, the windowing table and the geometry. Draw and
// the two result getters work only from what this leaves behind, so it has to run again after a
// change of state before they show it.
int CXDIPP::Render()
{
    _OUTSIZE_INFO out;
    out.nLeft = m_displayedArea.left;
    out.nTop = m_displayedArea.top;
    out.nRight = m_displayedArea.right;
    out.nBottom = m_displayedArea.bottom;
    out.dZoom = m_dZoom;
    out.dAspect = m_dPixelAspect;
    out.nRotation = m_nRotation;
    CSize size;
    CXImageCreator::GetOutputSize(out, size);
    if (!m_pStoredPixels) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    int length = 0;
    int minimum = 0;
    m_pWindowing->GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    // One byte at least, so that the table pointer is valid even when the length is 0.
    auto table = std::make_unique<BYTE[]>(static_cast<size_t>(std::max(length, 1)));
    m_pWindowing->GetValue(XWK_OUTPUT_TABLE, table.get(), nullptr);
    // Inverts this call's copy only, 200 becoming 55; the windowing's own table stays as it is and
    // repeated renders do not flip back and forth.
    if (m_nInverse != 0) {
        for (int i = 0; i < length; ++i) {
            table[static_cast<size_t>(i)] = static_cast<BYTE>(255 - table[static_cast<size_t>(i)]);
        }
    }
    _IMAGE_INFO info;
    info.nBytesPerPixel = m_nBytesPerPixel;
    info.nWidth = m_nColumns;
    info.nHeight = m_nRows;
    info.pSource = m_pStoredPixels.get();
    info.nOutWidth = size.cx;
    info.nOutHeight = size.cy;
    info.nLeft = m_displayedArea.left;
    info.nTop = m_displayedArea.top;
    info.nRight = m_displayedArea.right;
    info.nBottom = m_displayedArea.bottom;
    info.nRotation = m_nRotation;
    info.nHFlip = m_nHFlip;
    info.pTable = table.get();
    info.nTableMinimum = minimum;
    info.nImageKind = m_nImageKind;
    info.pSuppPalette = m_pSuppPalette.get();
    info.pOverlay = m_pOverlayImage.get();
    info.pWindowing = m_pWindowing.get();
    info.dAspect = m_dPixelAspect;
    info.nBitsStored = m_nBitsStored;
    // A grey image with a supplemental palette is shown as its colour composite.
    m_nResultChannels = CXImageCreator::GetOutputChannels(info);
    // The channel count must be settled first, because it sets the size of the buffer that the
    // creator fills.
    const size_t bytes = static_cast<size_t>(m_nResultChannels) * static_cast<size_t>(std::max(size.cx, 0))
                         * static_cast<size_t>(std::max(size.cy, 0));
    m_pResultImage = std::make_unique<BYTE[]>(bytes == 0 ? 1 : bytes);
    m_resultSize = size;
    info.pOutput = m_pResultImage.get();
    CXImageCreator creator;
    creator.GetImageWithInfo(info);
    // The size is read back from info after the creator has run. Draw and GetResultImage work out
    // their reads from it, so it must not describe more bytes than were allocated above.
    m_resultSize = CSize(info.nOutWidth, info.nOutHeight);
    return DTM_SUCCESS;
}

int CXDIPP::GetResultImageInfo(CSize& size, int& channels) const
{
    if (!m_pResultImage) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    size = m_resultSize;
    channels = m_nResultChannels;
    return DTM_SUCCESS;
}

// Copies into memory that the caller has provided; the pointer itself is not changed. A shorter
// length cuts the image off and still reports success, and a negative one copies nothing.
int CXDIPP::GetResultImage(unsigned char*& buffer, int length) const
{
    if (!m_pResultImage || !buffer) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    const size_t held = static_cast<size_t>(m_nResultChannels) * static_cast<size_t>(std::max(m_resultSize.cx, 0))
                        * static_cast<size_t>(std::max(m_resultSize.cy, 0));
    std::memcpy(buffer, m_pResultImage.get(), std::min(held, static_cast<size_t>(std::max(length, 0))));
    return DTM_SUCCESS;
}

int CXDIPP::Draw(CDC* dc)
{
    if (!m_pResultImage || !dc || m_resultSize.cx <= 0 || m_resultSize.cy <= 0) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    // Assumed when the context has no bitmap to ask, so colour is then kept.
    int deviceBits = 24;
    if (CBitmap* bitmap = dc->GetCurrentBitmap()) {
        BITMAP info{};
        if (bitmap->GetBitmap(&info) != 0) {
            deviceBits = info.bmBitsPixel;
        }
    }
    const int width = m_resultSize.cx;
    const int height = m_resultSize.cy;
    const bool colour = m_nResultChannels == 3 && deviceBits > 8;
    CXDib dib(width, height, colour ? 24 : 8);
    if (!dib.m_pBits) {
        return DTM_ERROR_NO_IMAGE_MEMORY;
    }
    // Rows of a DIB are padded to four bytes while the result image is packed: 511 grey pixels
    // take 511 bytes there and 512 here. Hence the copy row by row.
    const size_t stride = dib.m_dwImageSize / static_cast<size_t>(height);
    for (int r = 0; r < height; ++r) {
        const BYTE* src = m_pResultImage.get() + static_cast<size_t>(r) * static_cast<size_t>(width) * static_cast<size_t>(m_nResultChannels);
        BYTE* dst = dib.m_pBits + static_cast<size_t>(r) * stride;
        if (m_nResultChannels == 1 || colour) {
            std::memcpy(dst, src, static_cast<size_t>(width) * static_cast<size_t>(m_nResultChannels));
        } else {
            for (int x = 0; x < width; ++x) {
                const BYTE* p = src + x * 3;  // blue, green, red
                // The weights add up to 1000, so white stays 255; pure red gives 255 * 299 / 1000
                // = 76.
                dst[x] = static_cast<BYTE>((p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000);
            }
        }
    }
    // A quarter turn swaps the sides, and the aspect stays with the image's rows: 512 columns by
    // 256 rows at aspect 1.5 show as 384 wide and 512 high.
    const bool quarter = m_nRotation == 90 || m_nRotation == 270;
    const int shownWidth = quarter ? Round(m_nRows * m_dPixelAspect) : m_nColumns;
    const int shownHeight = quarter ? m_nColumns : Round(m_dPixelAspect * m_nRows);
    // Centres the zoomed image in the view and then adds the pan: 512 columns at zoom 1.5 are 768
    // pixels, which in a view of 1000 start at 116.
    const int x = m_nPanX + (m_nViewWidth - Round(m_dZoom * shownWidth)) / 2;
    const int y = (m_nViewHeight - Round(shownHeight * m_dZoom)) / 2 + m_nPanY;
    dc->SetStretchBltMode(HALFTONE);
    // Source and target have the same size, since the zoom is already in the rendered image.
    dc->StretchDIBits(x, y, width, height, 0, 0, width, height, dib.m_pBits, dib.m_pBitmapInfo, DIB_RGB_COLORS,
                      SRCCOPY);
    return DTM_SUCCESS;
}
