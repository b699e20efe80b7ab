/*
 * Sets up the box outline as an ellipse that reads the ellipse shutter's own shape parameter.
 */
#include "Fendrix/VUIShutterEllipseEdge.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterEllipseEdge::CVUIShutterEllipseEdge()
    : CVUIShutterBoxEdge(true, corbant::kViewToolEllipseShutter, corbant::kShutterEllipse)
{
}

CVUIShutterEllipseEdge::~CVUIShutterEllipseEdge() = default;
