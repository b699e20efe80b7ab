#include "Fendrix/VUIVolumeMeasure.h"

CVUIVolumeMeasure::CVUIVolumeMeasure(CVView* view) : CVUIComponent(0), m_view(view) {}

CVUIVolumeMeasure::~CVUIVolumeMeasure() = default;

int CVUIVolumeMeasure::Property()
{
    return 0;
}
