// The distance calibration tool of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIMeasureCalibration : public CVUIComponent {
public:
    CVUIMeasureCalibration();
    ~CVUIMeasureCalibration() override;
};
