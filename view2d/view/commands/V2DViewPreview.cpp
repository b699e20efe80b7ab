// The view's preview windows: the simple-view dialog on its study and the fusion dialog on the
// series of the last selected image, both kept by the viewer's simple-view manager.
#include "view2d/V2DView.h"

#include "api/framework/IVScoutManager.h"
#include "api/host/IVSimpleViewManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

namespace v2dviewpreview {

IVSimpleViewManager* Previews()
{
    return static_cast<IVSimpleViewManager*>(GetHostViewerObject(corbant::kViewerSimpleViewManager));
}

// The data unit of the view's parameter set; null without the set or the manager.
CVDataUnit* PreviewedUnit(CV2DParamSet* set, IVSimpleViewManager* previews)
{
    return set != nullptr && previews != nullptr ? set->GetBoundDataUnit() : nullptr;
}

// The instance of the last selected image of the set; null when none is selected.
const CVDataInstanceInfo* LastSelectedInstance(CV2DParamSet* set, CVDataUnit* unit)
{
    if (set == nullptr || unit == nullptr)
        return nullptr;
    const CVDataInstanceInfo* chosen = nullptr;
    for (int i = 0; i < set->GetImageCount(); ++i)
        if (set->IsSelectedAt(i) != 0)
            if (const CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i)))
                chosen = instance;
    return chosen;
}

} // namespace v2dviewpreview

int CV2DView::ShowStudyPreview()
{
    IVSimpleViewManager* previews = v2dviewpreview::Previews();
    CVDataUnit* unit = v2dviewpreview::PreviewedUnit(Geometry().GetRelatedParamSet(), previews);
    if (unit == nullptr)
        return 0;
    previews->ShowSimpleView(unit->GetBaseStudy(), 0, 0);
    if (auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager)))
        scouts->SetNavigatorDialog(previews->GetSimpleViewDlg());
    return 2;
}

int CV2DView::ShowSeriesPreview()
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    IVSimpleViewManager* previews = v2dviewpreview::Previews();
    CVDataUnit* unit = v2dviewpreview::PreviewedUnit(set, previews);
    const CVDataInstanceInfo* chosen = v2dviewpreview::LastSelectedInstance(set, unit);
    CVDataSeriesInfo* series = chosen != nullptr ? chosen->GetParentSeries() : nullptr;
    if (series == nullptr)
        return 0;
    previews->ShowFusionView(unit->GetBaseStudy(), series->GetSeriesIndex(1), chosen->GetInstanceKey());
    return 2;
}

int CV2DView::UpdateSeriesPreview(int flag)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    IVSimpleViewManager* previews = v2dviewpreview::Previews();
    CVDataUnit* unit = v2dviewpreview::PreviewedUnit(set, previews);
    const CVDataInstanceInfo* chosen = v2dviewpreview::LastSelectedInstance(set, unit);
    CVDataSeriesInfo* series = chosen != nullptr ? chosen->GetParentSeries() : nullptr;
    if (series == nullptr)
        return 0;
    previews->SetFusionStudy(unit->GetBaseStudy(), series->GetSeriesIndex(1), chosen->GetInstanceKey(), flag);
    return 2;
}
