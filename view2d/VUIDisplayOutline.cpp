#include "view2d/VUIDisplayOutline.h"

CVUIDisplayOutline::CVUIDisplayOutline() : CVUIComponent(0) {}

CVUIDisplayOutline::~CVUIDisplayOutline() = default;
