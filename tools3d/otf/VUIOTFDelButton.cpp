#include "otf/VUIOTFDelButton.h"

CVUIOTFDelButton::CVUIOTFDelButton() : CVUIComponent(0) {}
