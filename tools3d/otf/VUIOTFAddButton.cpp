#include "otf/VUIOTFAddButton.h"

CVUIOTFAddButton::CVUIOTFAddButton() : CVUIComponent(0) {}
