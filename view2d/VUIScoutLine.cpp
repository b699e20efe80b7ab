#include "view2d/VUIScoutLine.h"

CVUIScoutLine::CVUIScoutLine() : CVUIComponent(0) {}

CVUIScoutLine::~CVUIScoutLine() = default;
