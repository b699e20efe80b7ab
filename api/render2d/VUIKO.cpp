#include "api/render2d/VUIKO.h"

CVUIKO::CVUIKO() : CVUIComponent(0) {}

CVUIKO::~CVUIKO() = default;
