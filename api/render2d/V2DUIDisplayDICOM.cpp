#include "api/render2d/V2DUIDisplayDICOM.h"

CV2DUIDisplayDICOM::CV2DUIDisplayDICOM() : CVUIComponent(0) {}

CV2DUIDisplayDICOM::~CV2DUIDisplayDICOM() = default;
