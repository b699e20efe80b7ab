#include "Fendrix/VUIShutterEllipse.h"

CVUIShutterEllipse::CVUIShutterEllipse() : CVUIComponent(0) {}

CVUIShutterEllipse::~CVUIShutterEllipse() = default;

int CVUIShutterEllipse::ApplyToWholeSeries()
{
    return 0;
}
