#include "Fendrix/VUIVolumeMeasure.h"

CVUIVolumeMeasure::CVUIVolumeMeasure(CVView*) : CVUIComponent(0) {}

CVUIVolumeMeasure::~CVUIVolumeMeasure() = default;

int CVUIVolumeMeasure::Property()
{
    return 0;
}
