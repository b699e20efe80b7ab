#include "view2d/V2DUIDynamicScoutNavigation.h"

#include "api/framework/IVScoutManager.h"
#include "api/host/IVSimpleViewManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "base/CString.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DView.h"

CV2DUIDynamicScoutNavigation::CV2DUIDynamicScoutNavigation() : CVUIComponent(0) {}

CV2DUIDynamicScoutNavigation::CV2DUIDynamicScoutNavigation(const CV2DUIDynamicScoutNavigation& other) : CVUIComponent(0)
{
    m_position = other.m_position;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
}

CV2DUIDynamicScoutNavigation& CV2DUIDynamicScoutNavigation::operator=(const CV2DUIDynamicScoutNavigation& other)
{
    m_position = other.m_position;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
    return *this;
}

CV2DUIDynamicScoutNavigation::~CV2DUIDynamicScoutNavigation() = default;

int CV2DUIDynamicScoutNavigation::Dragging(unsigned int, POINT*)
{
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    if (view == nullptr || view->Geometry().GetRelatedParamSet() == nullptr)
        return 0;
    const int index = view->Geometry().GetCellImageIndex();
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    auto* preview = static_cast<IVSimpleViewManager*>(GetHostViewerObject(corbant::kViewerSimpleViewManager));
    if (scouts == nullptr || preview == nullptr || preview->IsSimpleViewVisible() == 0)
        return 0;
    CVDataFrameInfo* frame = view->Geometry().GetImageFrame(index);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    const CString sop = instance != nullptr ? instance->GetSOPInstanceUID() : CString();
    const int frameNo = instance != nullptr ? frame->GetFrameIndex() + 1 : 0;
    scouts->SetSourceImage(index, sop, frameNo);
    return 0;
}
