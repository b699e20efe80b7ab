// The elliptic shutter a user draws on a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterEllipse : public CVUIComponent {
public:
    CVUIShutterEllipse();
    ~CVUIShutterEllipse() override;
    int ApplyToWholeSeries();
};
