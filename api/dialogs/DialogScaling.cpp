#include "api/dialogs/DialogScaling.h"

#include "Wendril/EXDialog.h"
#include "api/framework/ApiHelpers.h"
#include "ui/WinStyles.h"

namespace dialogscaling {

void ScaleByDisplayRatio(CEXDialog& dialog)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    const float ratio = GetResRatio(rect.CenterPoint());
    if (ratio == 1.0f)
        return;
    dialog.RegChildInfo();
    dialog.SetWindowPos(nullptr, 0, 0, static_cast<int>(rect.Width() * ratio), static_cast<int>(rect.Height() * ratio),
                        SWP_NOMOVE | SWP_NOZORDER);
    dialog.MoveChildByChildInfo(ratio);
}

} // namespace dialogscaling
