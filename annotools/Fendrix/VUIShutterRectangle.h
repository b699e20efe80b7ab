// The rectangular shutter a user draws on a view (tool 10129).
#pragma once

#include "Fendrix/VUIShutterBox.h"

class FENDRIX_EXPORT CVUIShutterRectangle : public CVUIShutterBox {
public:
    CVUIShutterRectangle();
    ~CVUIShutterRectangle() override;
};
