// What the polyline MPR tool does when the unit, the view or the mouse-action group changes.
#include "mpr/VUIFreehandPolylineMPR.h"

#include "mpr/MPRFreehandPath.h"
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

// Shows or hides the tool by its attribute, and rebuilds the path data only while the tool
// applies. The result is 2 in both cases, so a caller can't tell from it whether the tool was
// shown.
int CVUIFreehandPolylineMPR::UpdateProjection(unsigned int id)
{
    if (IsValidToolAttribute() != 0) {
        Show(1);
        UpdateData();
        // A change of rendering mode alone refreshes the data but keeps the existing samples.
        if (id != corbant::kMPRSlabRenderingMode)
            MakeSamplePoint();
    } else {
        Show(0);
    }
    return 2;
}

int CVUIFreehandPolylineMPR::UpdateOrientation(IVParameter* params)
{
    // A tool that does not apply keeps its path, even when the view turns into a rendering.
    if (IsValidToolAttribute() == 0)
        return 2;
    const CString state = RootView()->GetStateName();
    if (state != L"VR" && state != L"MIP") {
        MakeSamplePoint();
        SetFreehandToParam();
        return 2;
    }
    // A turned rendering leaves the path behind.
    const CString owner = mpr::ReadPathOwner(params, GetComponentID());
    // The owner was read before this call, so the prefix test below uses the name as it stood
    // before clearing.
    ClearFreehandLine();
    if (owner.Left(3) != L"MPR") {
        int zero = 0;
        params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kMPRKeptValueB, GetComponentID()), &zero, nullptr);
    }
    return 2;
}

int CVUIFreehandPolylineMPR::UpdateOwn(unsigned int id, int fuIndex, int unhandled)
{
    switch (id) {
    case 11:
        if (m_visible == 0)
            return 0;
        // Samples and the stored path follow only when the data update reports 2.
        if (UpdateData() == 2) {
            MakeSamplePoint();
            SetFreehandToParam();
        }
        if (m_nBatchState == 2 || m_nBatchState == 3)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
        // In an MPR view a zoom or pan of another unit index is not this tool's and returns 0.
        if (ViewFUName() == L"MPR" && fuIndex != m_fuIndex)
            return 0;
        if (m_visible != 0)
            UpdateData();
        return 2;
    case corbant::kMPRSlabRenderingMode:
        if (ViewFUName() != L"MPR")
            UpdateProjection(corbant::kMPRSlabRenderingMode);
        return 2;
    case corbant::kActionGroupMPRTools:
    case corbant::kWindowTable:
        return UpdateProjection(id);
    default:
        // The caller supplies the result for ids not handled here.
        return unhandled;
    }
}
