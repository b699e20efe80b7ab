// One image slot of a 2D view shown as a thick slab: the average of the consecutive slices
// first .. last, summed as the loader delivers them. Once every slice has arrived the slot
// behaves as any image parameter.
#pragma once

#include "view2d/V2DParam.h"

#include <memory>
#include <vector>

class CLImage;

class CV2DThicknessParam : public CV2DParam {
public:
    // Slab k of a series of n slices at thickness t: centre t/2 * (2k + 1), reaching t/2 either
    // side and cut at the last slice, so that neighbouring slabs share their border slice.
    CV2DThicknessParam(int thickness, int slices, int slab);
    ~CV2DThicknessParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    using CV2DParam::Reset;
    int Reset(int notify, int kind) override;
    using CV2DParam::Refresh;
    int Refresh(std::uint64_t packedId) override;

    int GetCentreSlice() const { return m_centre; }
    int GetFirstSlice() const { return m_first; }
    int GetLastSlice() const { return m_last; }
    int GetSummedCount() const { return m_summed; }

    // One decoded slice s (frame f of the store): 2 once the slab is complete (and for its
    // centre slice afterwards), -1 while more slices are needed or for a slice of a complete
    // slab.
    int AccumulateSlice(CLImage* store, int slice, int frame);

private:
    // The presentation-state record of the slab from its first slice's frame; -1 without the
    // data unit or that frame.
    int MakeSlabGSPSInfo();
    void StoreAverage(int width, int height, int bytesPerPixel, bool signedSamples);

    int m_centre = 0;
    int m_first = 0;
    int m_last = 0;
    int m_summed = 0;
    int m_sumWidth = 0;
    int m_sumHeight = 0;
    std::unique_ptr<float[]> m_sum;
    // The slices summed so far (each once) and whether their 16-bit samples are signed.
    std::vector<int> m_sumSlices;
    bool m_sumSigned = true;
};
