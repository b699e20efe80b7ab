#include "Fendrix/VUIAutoScroll.h"

CVUIAutoScroll::CVUIAutoScroll() : CVUIComponent(0) {}

CVUIAutoScroll::~CVUIAutoScroll() = default;
