// The region-of-interest windowing tool of a 2D view.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DUIROIWindowing : public CVUIComponent {
public:
    CV2DUIROIWindowing();
    ~CV2DUIROIWindowing() override;
};
