/*
 * Sets up the box shutter with a plain rectangle, its own drawing tool and its own parameter ids.
 */
#include "Fendrix/VUIShutterRectangle.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterRectangle::CVUIShutterRectangle()
    : CVUIShutterBox(false, corbant::kViewToolRectangleShutter, corbant::kShutterRectangle,
                     corbant::kShutterRectangleOff)
{
}

CVUIShutterRectangle::~CVUIShutterRectangle() = default;
