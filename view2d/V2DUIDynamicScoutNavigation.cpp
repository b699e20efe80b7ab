#include "view2d/V2DUIDynamicScoutNavigation.h"

CV2DUIDynamicScoutNavigation::CV2DUIDynamicScoutNavigation() : CVUIComponent(0) {}

CV2DUIDynamicScoutNavigation::~CV2DUIDynamicScoutNavigation() = default;
