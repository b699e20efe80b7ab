// The MIP and VR units' side of a volume-of-interest batch: the tool window the VOI tells when
// making starts and ends (8307), which files the picture of every batch slab the VOI writes into
// the study's capture set (the rendering made there and then, on the calling thread, with the
// image's compass scout over it in a rotating batch), reports each image as the batch's progress
// and ends the progress dialog's wait once the last image is filed or the making failed. Ctrl+B
// switches the view's batch making (45009) on and off; off, the view loses the cine bar the
// batch's stop showed.
#pragma once

#include "api/render2d/VWndFUToolBase.h"

#include <functional>

class CDC;
class CV3DUnitParam;
class CV3DUnitView;
class CRect;

class CV3DUnitVOIBatch : public CVWndFUToolBase {
public:
    // changed shows the VOI's planes anew, as after any change of them.
    CV3DUnitVOIBatch(CV3DUnitView* view, CV3DUnitParam* camera, std::function<void()> changed);
    ~CV3DUnitVOIBatch() override;
    CV3DUnitVOIBatch(const CV3DUnitVOIBatch&) = delete;
    CV3DUnitVOIBatch& operator=(const CV3DUnitVOIBatch&) = delete;

    // 8307 with a pointer to 2 starts making; a null value (or 0) ends it. 2 when taken.
    int Process(int command, void* value, void* extra) override;
    // Batch making on this view switched on, or off again; false when the view has no relation.
    bool Toggle();
    // The VOI wrote the planes of batch image index with notification: file the picture.
    void ImageWritten(int index);
    bool IsMaking() const { return m_making; }
    // While image i is filed: its compass scout, drawn into the scout rectangle of the picture.
    void DrawScout(CDC* dc, const CRect& scout) const;

private:
    bool Register();
    void Unregister();
    void SetProgress(int index);
    // Asks the batch bar to stop, as its own "Stop" would, inside the progress dialog's loop.
    void EndWait();

    CV3DUnitView* m_view;
    CV3DUnitParam* m_camera;
    std::function<void()> m_changed;
    bool m_making = false;
    int m_filing = -1; // the image whose picture is taken
    int m_count = 0;
    int m_filed = 0;
    bool m_registered = false;
    bool m_cineBefore = false; // the view's cine bar when batch making was switched on
};
