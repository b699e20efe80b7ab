// The edge handles of a polygonal shutter.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class FENDRIX_EXPORT CVUIShutterPolylineEdge : public CVUIComponent {
public:
    explicit CVUIShutterPolylineEdge(CVView* view);
    ~CVUIShutterPolylineEdge() override;
};
