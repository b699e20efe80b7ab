#include "view2d/V2DUIROIWindowing.h"

CV2DUIROIWindowing::CV2DUIROIWindowing() : CVUIComponent(0) {}

CV2DUIROIWindowing::~CV2DUIROIWindowing() = default;
