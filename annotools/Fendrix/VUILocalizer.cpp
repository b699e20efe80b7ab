#include "Fendrix/VUILocalizer.h"

CVUILocalizer::CVUILocalizer() : CVUIComponent(0) {}

CVUILocalizer::~CVUILocalizer() = default;
