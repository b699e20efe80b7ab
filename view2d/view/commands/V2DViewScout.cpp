// What the view asks of the scout manager: whether the scout lines follow the views (the menu's
// scout entry and its check mark) and the switch of scout synchronisation between monitors.
#include "view2d/V2DView.h"

#include "api/framework/IVScoutManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "view2d/PlimsorEntry.h"

namespace v2dviewscout {

IVScoutManager* Scouts()
{
    return static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
}

} // namespace v2dviewscout

int CV2DView::IsScoutLineActive()
{
    IVScoutManager* scouts = v2dviewscout::Scouts();
    return scouts != nullptr && scouts->GetScoutLineMode() == 1 && scouts->GetAutoSync() == 1 ? 1 : 0;
}

int CV2DView::GetScoutLineState()
{
    IVScoutManager* scouts = v2dviewscout::Scouts();
    return scouts != nullptr ? scouts->GetScoutSync() : 0;
}

int CV2DView::ToggleScoutSync()
{
    IVScoutManager* scouts = v2dviewscout::Scouts();
    if (scouts == nullptr)
        return 0;
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    const int on = scouts->GetScoutSync() == 1 ? 0 : 1;
    scouts->SetScoutSync(on);
    if (layout != nullptr) {
        // The layout takes any non-null pointer as "register".
        int flag = on;
        layout->SetScoutSync(on != 0 ? &flag : nullptr);
    }
    return 2;
}
