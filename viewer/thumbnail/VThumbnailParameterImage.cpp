// A new frame for a thumbnail: decimated by the size factor, converted by the store's image
// kind, and installed under the image lock with the parameter lock given up. A failure while
// the pixels are made keeps the old image and marks the thumbnail in error.
#include "viewer/thumbnail/VThumbnailParameter.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/DcmToolsTypes.h"
#include "Ostrel/XDIPP.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/SystemError.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

// Holds a converted frame until InstallPixels takes it over; if the conversion throws, the buffer
// is freed here and m_pixels has not been touched. kind ends up in m_imageKind: 0 plain, 1 palette
// colour, 2 monochrome with a supplemental palette, 3 overlay.
struct CVThumbnailParameter::NewPixels {
    std::unique_ptr<BYTE[]> pixels;
    int bytesPerPixel = 0;
    int width = 0;
    int height = 0;
    int kind = 0;
};

namespace thumbnailparameterimage {

// Negative sizes count as 0, and the factors are widened before multiplying: 512 x 512 x 2 gives
// 524288.
size_t Bytes(int width, int height, int bytesPerPixel)
{
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) *
           static_cast<size_t>(std::max(bytesPerPixel, 0));
}

// Keeps columns 0, step, 2 step ... of rows 0, step, 2 step ...; pixels the source does not
// hold stay 0.
void DecimateFrame(const BYTE* source, size_t sourceBytes, int width, int height, int bytesPerPixel, int step,
                   BYTE* out)
{
    // Rounds up so that the last partial step still gets a column: width 500 with step 7 gives 72,
    // the last one taken from column 497. The caller must size out by the same formula and zero it
    // first, since skipped pixels are not written.
    const int outWidth = (width + step - 1) / step;
    const size_t pixel = static_cast<size_t>(bytesPerPixel);
    for (int y = 0, oy = 0; y < height; y += step, ++oy) {
        BYTE* row = out + static_cast<size_t>(oy) * static_cast<size_t>(outWidth) * pixel;
        for (int x = 0, ox = 0; x < width; x += step, ++ox) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * pixel;
            // The test is made for each pixel, so a frame shorter than its stated size is used as
            // far as it goes.
            if (source != nullptr && at + pixel <= sourceBytes)
                std::memcpy(row + static_cast<size_t>(ox) * pixel, source + at, pixel);
        }
    }
}

// A size of 0 is refused too, so an empty frame does not pass as complete.
bool FrameHolds(const CLData* data, size_t bytes)
{
    return data != nullptr && data->m_pPixels != nullptr && bytes != 0 && data->m_nPixelLength >= bytes;
}

} // namespace thumbnailparameterimage

// May return null, and ConvertFrame then treats the frame as plain whatever its kind. instance
// must not be null here; ProcessNewImg has checked it.
CDcmObject* CVThumbnailParameter::EnsureHeader(CLImage* image, CVDataInstanceInfo* instance)
{
    CDcmObject* header = image->GetDcmObject();
    if (header == nullptr && image->GetHeaderData() != nullptr) {
        CDcmObject* delivered = instance->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
        if (delivered == nullptr)
            ZeltoTraceEx(L"[Thumbnail] ImageHeader get failed.");
        // The loader's request may have given the image its header, so that one is preferred and
        // the delivered object is the fallback.
        header = image->GetDcmObject() != nullptr ? image->GetDcmObject() : delivered;
    }
    if (header == nullptr)
        ZeltoTraceEx(image->GetImageKind() == CLImage::kKindPlain ? L"[ CVParam2D ] Error - Header is NULL!\n"
                                                                  : L"[ CVParam2D ] Error - Header is NULL! Overlay ignored!\n");
    return header;
}

// Chooses one of four conversions by image kind and fills made, throwing when a required step
// fails. The overlay and the supplemental layer do not pass through made: they go straight into
// the members, under the parameter lock that SetParam holds.
void CVThumbnailParameter::ConvertFrame(CLImage* image, int frame, CDcmObject* header, CVDataInstanceInfo* instance,
                                        int step, NewPixels& made)
{
    using namespace thumbnailparameterimage;
    const SIZE size = instance->GetImageSize();
    const int width = static_cast<std::uint16_t>(size.cx);
    const int height = static_cast<std::uint16_t>(size.cy);
    const int samples = std::max(instance->GetSamplePerPixel(), 1);
    // Bytes per pixel over all samples: 16 bits with 1 sample give 2, 8 bits with 3 give 3. One
    // allocated bit would give 0 and is raised to 1.
    const int bytes = std::max(instance->GetBitsAllocated() * samples / 8, 1);
    const int outWidth = (width + step - 1) / step;
    const int outHeight = (height + step - 1) / step;
    const size_t whole = Bytes(width, height, bytes);
    CLData* data = image->LockFrameData(frame);
    // Unlocks the frame on each way out, including the throws below, so data must not be used
    // after this method returns.
    struct FrameUnlock {
        CLImage* image;
        int frame;
        ~FrameUnlock() { image->UnlockFrameData(frame); }
    } unlock{image, frame};
    const unsigned int kind = image->GetImageKind();
    made.bytesPerPixel = bytes;
    if (kind == CLImage::kKindOverlay && header != nullptr) {
        made.kind = 3;
        if (m_overlay == nullptr && FrameHolds(data, whole)) {
            // The plane has one byte per pixel for a single sample, even when the frame has two:
            // 512 x 512 at 16 bits makes a plane of 262144 bytes beside a frame of 524288.
            const size_t planeBytes = Bytes(width, height, samples == 1 ? 1 : bytes);
            auto plane = std::make_unique<BYTE[]>(planeBytes);
            std::memset(plane.get(), 0, planeBytes);
            unsigned long length = 0;
            unsigned short unused = 0;
            CXDIPP::MakeOverlayImage2(header, data, plane.get(), length, unused, 0,
                                      static_cast<unsigned short>(instance->GetBitsAllocated()),
                                      static_cast<unsigned short>(samples), static_cast<unsigned short>(width),
                                      static_cast<unsigned short>(height),
                                      static_cast<unsigned short>(instance->Attributes().GetPixelRepresentation()));
            if (length == 0)
                ZeltoTraceEx(L"[ CVThumbnailParameter ] Error @ process overlay image - dipp failure\n");
            // The window buffer is bottom-up, as the overlay must be for the byte-wise OR.
            const size_t rowBytes = planeBytes / static_cast<size_t>(std::max(height, 1));
            // Turns the plane upside down by swapping row y with row height - 1 - y: with 5 rows,
            // 0 and 4 change places, then 1 and 3, and the middle row stays.
            if (m_rowOrder == 0)
                for (int y = 0; y < height / 2; ++y)
                    std::swap_ranges(plane.get() + static_cast<size_t>(y) * rowBytes,
                                     plane.get() + static_cast<size_t>(y + 1) * rowBytes,
                                     plane.get() + static_cast<size_t>(height - 1 - y) * rowBytes);
            m_overlay = std::move(plane);
        }
        if (!FrameHolds(data, whole)) {
            ZeltoTraceEx(L"[ CVThumbnailParameter ] Error @ process overlay image - CLData is NULL!\n");
            throw std::runtime_error("no frame data");
        }
        // Copied at full size without decimation, so that the pixels keep the same width and
        // height as the overlay plane.
        made.pixels = std::make_unique<BYTE[]>(whole);
        std::memcpy(made.pixels.get(), data->m_pPixels, whole);
        made.width = width;
        made.height = height;
        return;
    }
    // The decimated size is the default; the supplemental palette branch sets it back to the full
    // size.
    made.width = outWidth;
    made.height = outHeight;
    if (kind == CLImage::kKindPaletteColor && header != nullptr) {
        made.kind = 1;
        made.bytesPerPixel = 3;
        unsigned char* rgb = nullptr;
        unsigned long length = 0;
        unsigned short padded = 0;
        const bool converted =
            FrameHolds(data, whole) && CXDIPP::MakePaletteColorImage(header, data->m_pPixels, rgb, length, padded) == DTM_SUCCESS;
        // Takes ownership before the result is tested, so that the buffer is freed on the throw as
        // well.
        const std::unique_ptr<unsigned char[]> owned(rgb);
        if (!converted || rgb == nullptr)
            throw std::runtime_error("palette colour image failed");
        made.pixels = std::make_unique<BYTE[]>(Bytes(outWidth, outHeight, 3));
        std::memset(made.pixels.get(), 0, Bytes(outWidth, outHeight, 3));
        DecimateFrame(owned.get(), length, width, height, 3, step, made.pixels.get());
        return;
    }
    if (kind == CLImage::kKindMonochromeWithPalette && header != nullptr) {
        made.kind = 2;
        // Dropped first, so that a failure below cannot leave an earlier frame's layer beside the
        // new pixels.
        m_supplemental.reset();
        made.width = width;
        made.height = height;
        unsigned char* layer = nullptr;
        unsigned long layerLength = 0;
        const bool layered = FrameHolds(data, whole) &&
                             CXDIPP::MakeSPCOverlay(header, data->m_pPixels, layer, layerLength) == DTM_SUCCESS &&
                             layer != nullptr;
        std::unique_ptr<BYTE[]> ownedLayer(layer);
        made.pixels = std::make_unique<BYTE[]>(std::max<size_t>(whole, 1));
        std::memset(made.pixels.get(), 0, std::max<size_t>(whole, 1));
        // Without a layer the frame is still shown, as a plain image of full size; if the frame
        // data is incomplete too, the pixels stay 0.
        if (!layered) {
            made.kind = 0;
            if (FrameHolds(data, whole))
                std::memcpy(made.pixels.get(), data->m_pPixels, whole);
            return;
        }
        m_supplemental = std::move(ownedLayer);
        // Given the addresses of the pixel range members, which ProcessNewImg filled beforehand
        // from the image's own minimum and maximum.
        if (image->CopyFrameThroughLut(data, reinterpret_cast<WORD*>(made.pixels.get()), static_cast<DWORD>(whole),
                                       &m_pixelMin, &m_pixelMax) == 0)
            throw std::runtime_error("supplemental palette copy failed");
        return;
    }
    // The plain case, which also takes the other kinds when there is no header. Missing frame data
    // does not throw here but leaves a picture of zeros.
    made.kind = 0;
    const size_t decimated = Bytes(outWidth, outHeight, bytes);
    made.pixels = std::make_unique<BYTE[]>(std::max<size_t>(decimated, 1));
    std::memset(made.pixels.get(), 0, std::max<size_t>(decimated, 1));
    if (data != nullptr && data->m_pPixels != nullptr)
        DecimateFrame(data->m_pPixels, data->m_nPixelLength, width, height, bytes, step, made.pixels.get());
}

// Must be called with the parameter lock held and returns with it held again. In between, other
// threads can read or set parameters, so state checked before the call may have changed after it.
void CVThumbnailParameter::InstallPixels(NewPixels& made)
{
    // Never wait for the image lock while holding the parameter lock.
    UnlockParam();
    {
        std::lock_guard<std::mutex> image(m_imageLock);
        ZeltoTraceEx(L"Lock - ProcessNewImage\n");
        // The old buffer is freed only when no duplicate shares it any more.
        m_pixels = std::move(made.pixels);
        m_bytesPerPixel = made.bytesPerPixel;
        m_width = made.width;
        m_height = made.height;
        ZeltoTraceEx(L"Unlock - ProcessNewImage\n");
    }
    // Taken again because the caller goes on writing members and SetParam releases the lock at the
    // end.
    LockParam();
}

// Works in two steps. The first makes the pixels aside and can fail without harm to the old image;
// the second installs them and prepares the windowing. Called from SetOwnValue with the parameter
// lock held. A missing instance or image gives -1 without setting m_error.
int CVThumbnailParameter::ProcessNewImg(CLImage* image, int frame)
{
    CVDataUnit* unit = GetDataUnit();
    CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(GetIndex())) : nullptr;
    if (instance == nullptr || image == nullptr)
        return -1;
    const SIZE size = instance->GetImageSize();
    const int width = static_cast<std::uint16_t>(size.cx);
    const int height = static_cast<std::uint16_t>(size.cy);
    if (width <= 0 || height <= 0 || frame < 0 || frame >= image->GetFrameDataCount()) {
        m_error = 1;
        return -1;
    }
    // The step comes from the width alone and serves rows too, which keeps the proportions. With
    // size factor 1, width 512 gives step 8 and 64 columns, width 1000 gives step 15 and 67
    // columns, and width 100 keeps each pixel.
    const int stride = std::max(64 * m_sizeFactor, 64);
    const int step = std::max(width / stride, 1);
    m_pixelMin = image->GetMinValue();
    m_pixelMax = image->GetMaxValue();
    m_windowing->SetValueOffset(image->GetPostLutIntercept());
    NewPixels made;
    CDcmObject* header = nullptr;
    try {
        header = EnsureHeader(image, instance);
        int flag = 0;
        unsigned short padding = 0;
        unsigned short limit = 0;
        image->GetPixelPadding(&flag, &padding, &limit);
        // The padding values are read as unsigned and passed on as signed 16-bit numbers, so
        // 0xF830 becomes -2000.
        m_windowing->SetPixelPaddingInfo(flag, static_cast<short>(padding), static_cast<short>(limit));
        if (header != nullptr && m_viewLabel.IsEmpty())
            MakeViewLabel(header);
        ConvertFrame(image, frame, header, instance, step, made);
    } catch (...) {
        ZeltoTraceEx(L"CVThumbnailParameter::ProcessNewImg Failed Step 1, Error : %d, this : %d\r\n",
                     static_cast<int>(GetLastError()), static_cast<int>(reinterpret_cast<std::intptr_t>(this)));
        // The old image stays; the cell shows the error image.
        m_error = 1;
        return -1;
    }
    try {
        m_imageKind = made.kind;
        InstallPixels(made);
        m_imageRect[0] = 0;
        m_imageRect[1] = 0;
        // Read after InstallPixels, so the rectangle matches the installed size, decimated or
        // full.
        m_imageRect[2] = m_width;
        m_imageRect[3] = m_height;
        PrepareWindowing(image, header, instance, frame);
    } catch (...) {
        // By now the new pixels may already be installed, so unlike in step 1 the old image is not
        // necessarily kept.
        ZeltoTraceEx(L"CVThumbnailParameter::ProcessNewImg Failed Step 2, Error : %d, this : %d\r\n",
                     static_cast<int>(GetLastError()), static_cast<int>(reinterpret_cast<std::intptr_t>(this)));
        m_error = 1;
        return -1;
    }
    // Only a complete pass clears the error, including one set from outside through kErrorImage.
    m_error = 0;
    return 2;
}
