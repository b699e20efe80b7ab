#include "otf/VUIOTFColor.h"

CVUIOTFColor::CVUIOTFColor() : CVUIComponent(0) {}
