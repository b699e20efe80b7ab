#include "otf/VUIOTFLineSet.h"

CVUIOTFLineSet::CVUIOTFLineSet() : CVUIComponent(0) {}
