// The outline of a elliptic shutter while the user drags it out (tool 10128).
#pragma once

#include "Fendrix/VUIShutterBoxEdge.h"

class FENDRIX_EXPORT CVUIShutterEllipseEdge : public CVUIShutterBoxEdge {
public:
    CVUIShutterEllipseEdge();
    ~CVUIShutterEllipseEdge() override;
};
