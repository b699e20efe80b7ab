#include "Fendrix/VUIShutterRectangle.h"

CVUIShutterRectangle::CVUIShutterRectangle() : CVUIComponent(0) {}

CVUIShutterRectangle::~CVUIShutterRectangle() = default;

int CVUIShutterRectangle::ApplyToWholeSeries()
{
    return 0;
}
