#include "Fendrix/VUIShutterRectangle.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterRectangle::CVUIShutterRectangle()
    : CVUIShutterBox(false, corbant::kViewActionRectangleShutter, corbant::kShutterRectangle,
                     corbant::kShutterRectangleOff)
{
}

CVUIShutterRectangle::~CVUIShutterRectangle() = default;
