// One image of a simple or fusion view: its display pipeline with the zoom, pan and size the
// view shows it at, and the loading of a decoded frame into it.
#pragma once

#include "api/framework/VVect4D.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CLImage;
class CXDIPP;

namespace simpleview {

// The geometry of the frame loaded last.
struct FrameGeometry {
    CVVect4D position;
    CVVect4D directions[2];
    double spacing[2] = {0.0, 0.0};
};

class HALVEX_EXPORT SimpleImageSlot {
public:
    SimpleImageSlot();
    ~SimpleImageSlot();
    SimpleImageSlot(const SimpleImageSlot&) = delete;
    SimpleImageSlot& operator=(const SimpleImageSlot&) = delete;

    // Replaces the pipeline by one of the frame, keeping the earlier zoom and window.
    // requiredBytes > 0 refuses a frame whose samples per pixel differ (0, no pipeline left).
    // 2, 0 when the frame cannot be read or initialised, -1 for a null image.
    int Load(CLImage* image, int frame, int displayWidth, int displayHeight, int requiredBytes,
             FrameGeometry& geometry);
    // Fit into a rectangle's size; false without a pipeline or an image size.
    bool Fit(int width, int height);
    bool Zoom(int step);
    bool Pan(int dx, int dy);
    // kind 10701 width, 10702 level; -1 when the window width is 0, 0 without a pipeline, else 2.
    int Window(unsigned int kind, int delta);
    void Drop();
    // Zoom and pan back to 0 (the pipeline stays).
    void ClearView();
    // The zoom as the pipeline has it now.
    double RefreshZoom();

    CXDIPP* Pipeline() const { return m_pipeline.get(); }
    // Bytes per pixel of the pipeline's result, 0 without one.
    int ResultBytes() const;
    double zoom = 0.0;
    int panX = 0;
    int panY = 0;
    int width = 0;
    int height = 0;

private:
    std::unique_ptr<CXDIPP> m_pipeline;
};

} // namespace simpleview
