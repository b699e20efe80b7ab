#include "Fendrix/VUILens.h"

CVUILens::CVUILens() : CVUIComponent(0) {}

CVUILens::~CVUILens() = default;
