#include "api/render2d/VUIDcmHeaderInfo.h"

CVUIDcmHeaderInfo::CVUIDcmHeaderInfo() : CVUIComponent(0) {}

CVUIDcmHeaderInfo::~CVUIDcmHeaderInfo() = default;
