#include "Fendrix/VUIShutterEllipseEdge.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ShutterParamIds.h"

CVUIShutterEllipseEdge::CVUIShutterEllipseEdge()
    : CVUIShutterBoxEdge(true, corbant::kViewActionEllipseShutter, corbant::kShutterEllipse)
{
}

CVUIShutterEllipseEdge::~CVUIShutterEllipseEdge() = default;
