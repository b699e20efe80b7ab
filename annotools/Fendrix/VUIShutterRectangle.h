// The rectangular shutter a user draws on a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterRectangle : public CVUIComponent {
public:
    CVUIShutterRectangle();
    ~CVUIShutterRectangle() override;
    int ApplyToWholeSeries();
};
