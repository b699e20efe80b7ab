/*
 * Sets up the box shutter as an ellipse with its own drawing tool and parameter ids.
 */
#include "Fendrix/VUIShutterEllipse.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterEllipse::CVUIShutterEllipse()
    : CVUIShutterBox(true, corbant::kViewToolEllipseShutter, corbant::kShutterEllipse, corbant::kShutterEllipseOff)
{
}

CVUIShutterEllipse::~CVUIShutterEllipse() = default;
