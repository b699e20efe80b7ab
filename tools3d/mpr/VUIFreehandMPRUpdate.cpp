// What the freehand MPR tool does when the unit, the view or the mouse-action group changes.
#include "mpr/VUIFreehandMPR.h"

#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/Viewing3DParamIds.h"

// UpdateData has to run before MakeSamplePoint, because the samples are made from the m_line it
// reloads.
int CVUIFreehandMPR::UpdateProjection()
{
    if (IsValidToolAttribute() != 0) {
        Show(1);
        UpdateData();
        MakeSamplePoint();
    } else {
        Show(0);
    }
    return 2;
}

int CVUIFreehandMPR::UpdateOrientation(IVParameter* params)
{
    const CString state = RootView()->GetStateName();
    if (state == L"VR" || state == L"MIP") {
        // A turned rendering leaves the path behind: it is cleared and the curved image's slab
        // with it.
        ClearFreehandLine();
        double zero = 0.0;
        int one = 1;
        params->SetParam(MPR3Id(corbant::kMPRSlab, 0), &zero, &one);
    } else if (IsValidToolAttribute() != 0) {
        // The path in memory is kept and not reloaded: new samples are made from it first, then it
        // is stored.
        MakeSamplePoint();
        SetFreehandToParam();
    }
    return 2;
}

int CVUIFreehandMPR::UpdateViewChange(unsigned int id, int fuIndex)
{
    (void)id;
    // A view of the MPR unit follows only its own unit's zoom and pan, while views of other units
    // take the change from any index.
    if (mpr::FUNameOf(m_pView) == L"MPR" && fuIndex != m_fuIndex)
        return 0;
    // The reload also works out the slab width in pixels again, which depends on the zoom. A
    // hidden tool skips it.
    if (m_visible != 0)
        UpdateData();
    return 2;
}

int CVUIFreehandMPR::UpdateOwn(unsigned int id, int fuIndex, int unhandled)
{
    switch (id) {
    case 11:
        // Only a result of 2 means the path was loaded for this owner. On 0 the tool may just have
        // reset itself, and storing then would write over the path of another owner.
        if (m_visible != 0 && UpdateData() == 2) {
            MakeSamplePoint();
            SetFreehandToParam();
        }
        if (m_nBatchState >= 2)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
        return UpdateViewChange(id, fuIndex);
    case corbant::kMPRSlabRenderingMode:
        // This reloads the path for display but makes no new samples, unlike the two ids below.
        if (mpr::FUNameOf(m_pView) != L"MPR") {
            if (IsValidToolAttribute() != 0) {
                Show(1);
                UpdateData();
            } else {
                Show(0);
            }
        }
        return 2;
    case corbant::kActionGroupMPRTools:
    case corbant::kWindowTable:
        return UpdateProjection();
    default:
        // Hands back the caller's own value, so the caller can tell that the id was not dealt with
        // here.
        return unhandled;
    }
}
