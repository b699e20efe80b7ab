#include "Fendrix/VUISpineLabel.h"

CVUISpineLabel::CVUISpineLabel(CVView*) : CVUIComponent(0) {}

CVUISpineLabel::~CVUISpineLabel() = default;

int CVUISpineLabel::Property()
{
    return 0;
}
