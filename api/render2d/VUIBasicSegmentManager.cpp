#include "api/render2d/VUIBasicSegmentManager.h"

CVUIBasicSegmentManager::CVUIBasicSegmentManager(CVView* view) : CVUIComponent(0), m_view(view) {}

CVUIBasicSegmentManager::~CVUIBasicSegmentManager() = default;
