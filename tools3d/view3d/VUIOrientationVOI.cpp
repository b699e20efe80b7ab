/*
 * Turns a press on one of three buttons into the parent 3D view's VOI orientation index, 0 to 2.
 */
#include "view3d/VUIOrientationVOI.h"

#include "Gorvane/V3DView.h"

CVUIOrientationVOI::CVUIOrientationVOI() : CVUIVOIButtonRow({L"Axial", L"Coronal", L"Sagittal"}, 50, 16) {}

void CVUIOrientationVOI::SelectButton(int index)
{
    auto* view = dynamic_cast<CV3DView*>(ParentView());
    if (view == nullptr || CheckVOI() == 0)
        return;
    view->SetVOIOrientation(index);
}
