#include "Fendrix/VUIShutterRectangleEdge.h"

#include "api/framework/ShutterParamIds.h"

CVUIShutterRectangleEdge::CVUIShutterRectangleEdge() : CVUIShutterBoxEdge(false, 10129, corbant::kShutterRectangle) {}

CVUIShutterRectangleEdge::~CVUIShutterRectangleEdge() = default;
