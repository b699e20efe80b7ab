#include "Fendrix/VUIShutterPolyline.h"

CVUIShutterPolyline::CVUIShutterPolyline(CVView*) : CVUIComponent(0) {}

CVUIShutterPolyline::~CVUIShutterPolyline() = default;

int CVUIShutterPolyline::ApplyToWholeSeries()
{
    return 0;
}
