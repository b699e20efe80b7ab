// The image parameter of one simple-view cell: one display pipeline for one frame of a
// decoded image store, with the frame's geometry, and the bitmap it hands its view after
// every change.
#pragma once

#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "base/CString.h"
#include "ui/Point.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/SimpleImageSlot.h"

#include <cstdint>

class CLImage;
class CVView;

class HALVEX_EXPORT CVSimpleParam : public CVParameter {
public:
    explicit CVSimpleParam(int index = 0);
    ~CVSimpleParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    virtual int ResetView(int kind, int redraw);

    // 2, 0 when the frame cannot be shown, -1 for a null image.
    int ProcessNewImg(CLImage* image, int frame);
    // 2 when shown (or nothing to show), 0 in the error state or for an unusable result.
    int UpdateDIB();

    CPoint ImageToView(int x, int y);
    CPoint ImageToViewAspect(const double* point);

    int GetMarkFlag() const { return m_mark; }
    void SetMarkFlag(int mark) { m_mark = mark; }
    int GetErrorFlag() const { return m_error; }
    CXDIPP* GetPipeline() const { return m_slot.Pipeline(); }
    double GetZoom() const { return m_slot.zoom; }
    CPoint GetPan() const { return CPoint(m_slot.panX, m_slot.panY); }
    void SetFlipFlag(int flip) { m_flip = flip; }

private:
    int ShowNoImage();
    CPoint MapToView(double x, double y, double aspect);

    int m_mark = 0;
    int m_error = 0;
    simpleview::SimpleImageSlot m_slot;
    simpleview::FrameGeometry m_geometry;
    CString m_modality;
    int m_confidential = 0;
    double m_aspect = 1.0;
    int m_flip = 0;
};
