#include "Fendrix/VUIShutterPolyline.h"

CVUIShutterPolyline::CVUIShutterPolyline(CVView* view) : CVUIComponent(0), m_view(view) {}

CVUIShutterPolyline::~CVUIShutterPolyline() = default;

int CVUIShutterPolyline::ApplyToWholeSeries()
{
    return 0;
}
