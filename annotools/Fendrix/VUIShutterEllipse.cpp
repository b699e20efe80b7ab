#include "Fendrix/VUIShutterEllipse.h"

#include "api/framework/ShutterParamIds.h"

CVUIShutterEllipse::CVUIShutterEllipse()
    : CVUIShutterBox(true, 10128, corbant::kShutterEllipse, corbant::kShutterEllipseOff)
{
}

CVUIShutterEllipse::~CVUIShutterEllipse() = default;
