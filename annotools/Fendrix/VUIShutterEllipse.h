// The elliptic shutter a user draws on a view (tool 10128): the ellipse inscribed in a box.
#pragma once

#include "Fendrix/VUIShutterBox.h"

class FENDRIX_EXPORT CVUIShutterEllipse : public CVUIShutterBox {
public:
    CVUIShutterEllipse();
    ~CVUIShutterEllipse() override;
};
