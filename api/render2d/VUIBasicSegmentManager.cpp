#include "api/render2d/VUIBasicSegmentManager.h"

CVUIBasicSegmentManager::CVUIBasicSegmentManager(CVView*) : CVUIComponent(0) {}

CVUIBasicSegmentManager::~CVUIBasicSegmentManager() = default;
