// Hiding the selected images of the view's study, or showing its hidden images again.
#include "view2d/V2DView.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "view2d/V2DParamSet.h"
#include "view2d/VDlgHideShowImage.h"

namespace v2dviewhideshow {

// Reports how many images are hidden to a dialog, then turns its answer into one parameter change
// on the view's parameter set. Mode 1 sets the hide-selected parameter; another mode goes through
// HideAllImages with the show-all command, which clears the hide-all parameter. Both methods
// return 0 when nothing was done and 2 after a change.
constexpr UINT kShowAllCommand = 188;
constexpr UINT kHideAll = 31104;
constexpr UINT kHideSelected = 31105;

} // namespace v2dviewhideshow

INT_PTR CV2DViewCore::RunHideShowDialog(CVDlgHideShowImage& dialog)
{
    return dialog.DoModal();
}

int CV2DViewCommands::ShowHideImagesDialog()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int hidden = 0;
    // Counts the images with a non-zero hide flag; flag starts at 0 in each round, so an
    // unanswered read counts as visible.
    for (int i = 0; i < set->GetImageCount(); ++i) {
        int flag = 0;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DHide, i), &flag, nullptr);
        hidden += flag != 0 ? 1 : 0;
    }
    CVDlgHideShowImage dialog(hidden, View().Geometry().PaneWindow());
    if (View().RunHideShowDialog(dialog) != IDOK)
        return 0;
    if (dialog.m_nMode == 1) {
        int on = 1;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, v2dviewhideshow::kHideSelected, -1), &on, nullptr);
        return 2;
    }
    return View().HideAllImages(v2dviewhideshow::kShowAllCommand);
}

int CV2DView::HideAllImages(UINT id)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    // Only id 188 shows the images again; any other id hides them all.
    int hide = id == v2dviewhideshow::kShowAllCommand ? 0 : 1;
    set->SetParam(CVParamIDGen::GenID(CString(), 0, v2dviewhideshow::kHideAll, -1), &hide, nullptr);
    return 2;
}
