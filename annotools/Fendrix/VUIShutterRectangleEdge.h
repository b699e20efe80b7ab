// The outline of a rectangular shutter while the user drags it out (tool 10129).
#pragma once

#include "Fendrix/VUIShutterBoxEdge.h"

class FENDRIX_EXPORT CVUIShutterRectangleEdge : public CVUIShutterBoxEdge {
public:
    CVUIShutterRectangleEdge();
    ~CVUIShutterRectangleEdge() override;
};
