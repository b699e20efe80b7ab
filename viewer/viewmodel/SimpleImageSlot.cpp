/*
 * Holds one displayed image frame as a rendering pipeline together with its size, zoom and pan.
 * Load locks the frame, builds a pipeline from it and carries over the zoom and windowing of the
 * pipeline it replaces. Fit, Zoom, Pan and Window then change that pipeline and render at once,
 * and do nothing but report failure while no pipeline exists.
 */
#include "viewer/viewmodel/SimpleImageSlot.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/DcmToolsTypes.h"
#include "Ostrel/LData.h"
#include "Ostrel/XDIPP.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/LImage.h"
#include "viewer/viewmodel/SimpleViewIds.h"

#include <algorithm>
#include <exception>

namespace simpleview {

namespace {

// The frame lock held for the life of the guard.
class FrameLock {
public:
    // The lock is taken in the initializer list; Data() is null when the image gave no frame, and
    // the destructor then unlocks nothing.
    FrameLock(CLImage& image, int frame) : m_image(image), m_frame(frame), m_data(image.LockFrameData(frame)) {}
    ~FrameLock()
    {
        if (m_data != nullptr) {
            m_data->m_nInUse = 0;
            m_image.UnlockFrameData(m_frame);
        }
    }
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;
    CLData* Data() const { return m_data; }

private:
    CLImage& m_image;
    int m_frame;
    CLData* m_data;
};

// The six orientation values are two direction vectors: the first three go to directions[0], the
// last three to directions[1].
void TakeGeometry(const CLData& data, FrameGeometry& geometry)
{
    geometry.spacing[0] = data.m_dColumnSpacing;
    geometry.spacing[1] = data.m_dRowSpacing;
    geometry.position = CVVect4D(data.m_dPosition[0], data.m_dPosition[1], data.m_dPosition[2]);
    geometry.directions[0] = CVVect4D(data.m_dOrientation[0], data.m_dOrientation[1], data.m_dOrientation[2]);
    geometry.directions[1] = CVVect4D(data.m_dOrientation[3], data.m_dOrientation[4], data.m_dOrientation[5]);
}

// The palette and overlay kinds are initialized through the DICOM object when the image has one;
// otherwise the pipeline gets the frame data alone, without the kind.
int InitializePipeline(CXDIPP& pipeline, CLImage& image, CLData& data, CSize display)
{
    int padding = 0;
    unsigned short paddingValue = 0;
    unsigned short paddingLimit = 0;
    image.GetPixelPadding(&padding, &paddingValue, &paddingLimit);
    const unsigned int kind = image.GetImageKind();
    const bool withObject = (kind == CLImage::kKindPaletteColor || kind == CLImage::kKindMonochromeWithPalette
                             || kind == CLImage::kKindOverlay)
                            && image.GetDcmObject() != nullptr;
    if (withObject)
        return pipeline.Initialize(image.GetDcmObject(), &data, display, image.GetMaxValue(), image.GetMinValue(),
                                   static_cast<int>(kind), padding, paddingValue, paddingLimit);
    return pipeline.Initialize(&data, display, image.GetMaxValue(), image.GetMinValue(), padding, paddingValue,
                               paddingLimit);
}

} // namespace

SimpleImageSlot::SimpleImageSlot() = default;

SimpleImageSlot::~SimpleImageSlot() = default;

// Returns -1 for a null image, 0 when the frame can't be used and 2 once it is rendered. Width,
// height and geometry may already be overwritten when 0 comes back, so only the result tells
// whether the load worked.
int SimpleImageSlot::Load(CLImage* image, int frame, int displayWidth, int displayHeight, int requiredBytes,
                          FrameGeometry& geometry)
{
    if (image == nullptr)
        return -1;
    double keptZoom = 0.0;
    int keptWidth = 0;
    int keptLevel = 0;
    // The view settings must be read before the reset. The old pipeline goes before the new frame
    // is tried, so a failed load leaves the slot without one.
    if (m_pipeline) {
        keptZoom = m_pipeline->GetZoomFactor();
        m_pipeline->GetWindowingFactor(keptWidth, keptLevel);
        m_pipeline.reset();
    }
    try {
        FrameLock lock(*image, frame);
        if (lock.Data() == nullptr)
            return 0;
        CLData& data = *lock.Data();
        // Zero or less accepts any frame; with 3, a frame of one sample per pixel is refused.
        if (requiredBytes > 0 && data.m_nSamplesPerPixel != requiredBytes)
            return 0;
        auto pipeline = std::make_unique<CXDIPP>();
        width = data.m_nColumns;
        height = data.m_nRows;
        TakeGeometry(data, geometry);
        if (InitializePipeline(*pipeline, *image, data, CSize(displayWidth, displayHeight)) != DTM_SUCCESS)
            return 0;
        // The member is set only after initialization succeeded, so a non-null pipeline is an
        // initialized one.
        m_pipeline = std::move(pipeline);
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[SimpleImageSlot::Load] the frame could not be read\n");
        return 0;
    }
    // Zero means there was nothing to carry over, and the new pipeline keeps its own zoom or
    // windowing.
    if (keptZoom != 0.0)
        m_pipeline->UpdateZoom_ABS(keptZoom);
    // The level comes first here, while GetWindowingFactor gives the width first.
    if (keptWidth != 0)
        m_pipeline->UpdateVOILUT_ABS(keptLevel, keptWidth);
    m_pipeline->Render();
    return 2;
}

bool SimpleImageSlot::Fit(int viewWidth, int viewHeight)
{
    if (!m_pipeline || width == 0 || height == 0)
        return false;
    // The smaller ratio lets the whole image fit: 512 x 512 in a 1024 x 768 view gives min(2.0,
    // 1.5) = 1.5.
    zoom = std::min(static_cast<double>(viewWidth) / width, static_cast<double>(viewHeight) / height);
    panX = panY = 0;
    m_pipeline->UpdatePan_ABS(CPoint(0, 0));
    m_pipeline->UpdateZoom_ABS(zoom);
    m_pipeline->Render();
    return true;
}

// The zoom field is left as it was; RefreshZoom brings it up to date from the pipeline.
bool SimpleImageSlot::Zoom(int step)
{
    if (!m_pipeline)
        return false;
    m_pipeline->UpdateZoom_Offset(step);
    m_pipeline->Render();
    return true;
}

bool SimpleImageSlot::Pan(int dx, int dy)
{
    if (!m_pipeline)
        return false;
    panX += dx;
    panY += dy;
    m_pipeline->UpdatePan_Offset(CPoint(dx, dy));
    m_pipeline->Render();
    return true;
}

// Returns 0 without a pipeline, -1 when the window width is zero and 2 after rendering. Any kind
// other than kWindowWidth shifts the level.
int SimpleImageSlot::Window(unsigned int kind, int delta)
{
    if (!m_pipeline)
        return 0;
    int windowWidth = 0;
    int level = 0;
    m_pipeline->GetWindowingFactor(windowWidth, level);
    if (windowWidth == 0)
        return -1;
    if (kind == kWindowWidth)
        m_pipeline->UpdateVOILUT_Offset(0, delta);
    else
        m_pipeline->UpdateVOILUT_Offset(delta, 0);
    m_pipeline->Render();
    return 2;
}

// Zoom, pan and size stay as they are.
void SimpleImageSlot::Drop()
{
    m_pipeline.reset();
}

// Resets only the stored numbers; the pipeline keeps its own zoom and pan.
void SimpleImageSlot::ClearView()
{
    zoom = 0.0;
    panX = panY = 0;
}

// Without a pipeline the last stored zoom is returned.
double SimpleImageSlot::RefreshZoom()
{
    if (m_pipeline)
        zoom = m_pipeline->GetZoomFactor();
    return zoom;
}

int SimpleImageSlot::ResultBytes() const
{
    CSize size(0, 0);
    int channels = 0;
    if (!m_pipeline || m_pipeline->GetResultImageInfo(size, channels) != DTM_SUCCESS)
        return 0;
    return channels;
}

} // namespace simpleview
