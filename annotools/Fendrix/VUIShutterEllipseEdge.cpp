#include "Fendrix/VUIShutterEllipseEdge.h"

CVUIShutterEllipseEdge::CVUIShutterEllipseEdge() : CVUIComponent(0) {}

CVUIShutterEllipseEdge::~CVUIShutterEllipseEdge() = default;
