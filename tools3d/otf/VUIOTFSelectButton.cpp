#include "otf/VUIOTFSelectButton.h"

CVUIOTFSelectButton::CVUIOTFSelectButton() : CVUIComponent(0) {}
