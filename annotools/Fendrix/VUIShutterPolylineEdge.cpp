#include "Fendrix/VUIShutterPolylineEdge.h"

CVUIShutterPolylineEdge::CVUIShutterPolylineEdge(CVView*) : CVUIComponent(0) {}

CVUIShutterPolylineEdge::~CVUIShutterPolylineEdge() = default;
