// The polygonal shutter a user draws on a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class FENDRIX_EXPORT CVUIShutterPolyline : public CVUIComponent {
public:
    explicit CVUIShutterPolyline(CVView* view);
    ~CVUIShutterPolyline() override;
    int ApplyToWholeSeries();
};
