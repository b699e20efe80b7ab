#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/segmentation/VBasicSegmentExManager.h"

CVUIBasicSegmentManager::CVUIBasicSegmentManager(CVView* view) : CVUIComponent(0), m_view(view)
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Attach(this);
}

CVUIBasicSegmentManager::~CVUIBasicSegmentManager()
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Detach(this);
}
