// The edge handles of an elliptic shutter.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterEllipseEdge : public CVUIComponent {
public:
    CVUIShutterEllipseEdge();
    ~CVUIShutterEllipseEdge() override;
};
