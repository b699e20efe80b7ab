#include "Fendrix/VUIShutterPolylineEdge.h"

CVUIShutterPolylineEdge::CVUIShutterPolylineEdge(CVView* view) : CVUIComponent(0), m_view(view) {}

CVUIShutterPolylineEdge::~CVUIShutterPolylineEdge() = default;
