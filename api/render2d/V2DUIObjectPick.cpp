#include "api/render2d/V2DUIObjectPick.h"

CV2DUIObjectPick::CV2DUIObjectPick() : CVUIComponent(0) {}

CV2DUIObjectPick::~CV2DUIObjectPick() = default;
