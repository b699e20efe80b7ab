/*
 * Sets up the box outline as a rectangle that reads the rectangle shutter's own shape parameter.
 */
#include "Fendrix/VUIShutterRectangleEdge.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterRectangleEdge::CVUIShutterRectangleEdge()
    : CVUIShutterBoxEdge(false, corbant::kViewToolRectangleShutter, corbant::kShutterRectangle)
{
}

CVUIShutterRectangleEdge::~CVUIShutterRectangleEdge() = default;
