#include "Fendrix/VUIShutterRectangleEdge.h"

CVUIShutterRectangleEdge::CVUIShutterRectangleEdge() : CVUIComponent(0) {}

CVUIShutterRectangleEdge::~CVUIShutterRectangleEdge() = default;
