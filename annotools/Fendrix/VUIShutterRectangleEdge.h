// The edge handles of a rectangular shutter.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIShutterRectangleEdge : public CVUIComponent {
public:
    CVUIShutterRectangleEdge();
    ~CVUIShutterRectangleEdge() override;
};
