// The image parameter of the fusion view: two pipelines (the base image and the image laid
// over it), the image new data and single-image steps address, and the blend percentage.
#pragma once

#include "api/framework/VParameter.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/SimpleImageSlot.h"

#include <cstdint>
#include <memory>

class CLImage;
class CVDib;

class HALVEX_EXPORT CVSimpleParam2 : public CVParameter {
public:
    explicit CVSimpleParam2(int index = 0);
    ~CVSimpleParam2() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    virtual int ResetView(int kind, int redraw);

    int ProcessNewImg(CLImage* image, int frame);
    // The current image alone.
    int UpdateDIB();
    // Both images blended with percent of image 1 (limited to 0 ... 100); 2 after a blend.
    int FuseImages(int percent);

    int GetMarkFlag() const { return m_mark; }
    void SetMarkFlag(int mark) { m_mark = mark; }
    int GetCurrentIndex() const { return m_current; }
    int GetBlendPercent() const { return m_blend; }
    CXDIPP* GetPipeline(int index) const { return m_slots[index & 1].Pipeline(); }
    double GetZoom(int index) const { return m_slots[index & 1].zoom; }
    CVDib* GetFusedBitmap() const { return m_fused.get(); }

private:
    simpleview::SimpleImageSlot& Current() { return m_slots[m_current]; }
    bool IsFused() const;
    // A step on both pipelines, each shown, then the blend.
    int OnBoth(bool (*step)(simpleview::SimpleImageSlot&, const int*), const int* value);
    int SetWindow(unsigned int key, void* value);
    int Fit(void* value, void* extra);

    int m_current = 0;
    int m_blend = 0;
    int m_mark = 0;
    int m_error = 0;
    int m_confidential = 0;
    simpleview::SimpleImageSlot m_slots[2];
    simpleview::FrameGeometry m_geometry;
    CString m_modality;
    std::unique_ptr<CVDib> m_fused;
};
