#include "Fendrix/VUIShutterRectangle.h"

#include "api/framework/ShutterParamIds.h"

CVUIShutterRectangle::CVUIShutterRectangle()
    : CVUIShutterBox(false, 10129, corbant::kShutterRectangle, corbant::kShutterRectangleOff)
{
}

CVUIShutterRectangle::~CVUIShutterRectangle() = default;
