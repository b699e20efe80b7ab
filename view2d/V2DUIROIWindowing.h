// The region-of-interest windowing tool of a 2D view: with the pointer tool, a Ctrl drag frames
// a region and its release windows the cell's image to the values inside it.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DParamSet;
class CV2DView;

class CV2DUIROIWindowing : public CVUIComponent {
public:
    CV2DUIROIWindowing();
    ~CV2DUIROIWindowing() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;

    int IsROIDragging() const { return m_bROIDragging; }
    CRect GetROI() const { return m_rcROI; }

    // The smallest and largest value sampled from the region (every second view pixel) of
    // image index; false when the image lends no pixels or nothing was sampled.
    bool SampleRegion(CV2DParamSet* set, int index, const CRect& region, int& low, int& high);

private:
    CV2DView* HoldingView();
    int ApplyWindowing();

    int m_bROIDragging = 0;
    CPoint m_ptROIStart;
    CRect m_rcROI;
};
