#include "Fendrix/VUISpineLabel.h"

CVUISpineLabel::CVUISpineLabel(CVView* view) : CVUIComponent(0), m_view(view) {}

CVUISpineLabel::~CVUISpineLabel() = default;

int CVUISpineLabel::Property()
{
    return 0;
}
