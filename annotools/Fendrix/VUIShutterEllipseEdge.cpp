#include "Fendrix/VUIShutterEllipseEdge.h"

#include "api/framework/ShutterParamIds.h"

CVUIShutterEllipseEdge::CVUIShutterEllipseEdge() : CVUIShutterBoxEdge(true, 10128, corbant::kShutterEllipse) {}

CVUIShutterEllipseEdge::~CVUIShutterEllipseEdge() = default;
