// What the freehand MPR tool does when the unit, the view or the mouse-action group changes.
#include "mpr/VUIFreehandMPR.h"

#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render2d/WindowingParamIds.h"
#include "api/render3d/VStateVariables.h"
#include "api/render3d/Viewing3DParamIds.h"

namespace freehandmprupdate {

constexpr int kStateGroupSubject = 13;

} // namespace freehandmprupdate

int CVUIFreehandMPR::UpdatePathOwner(IVParameter* params)
{
    if (ReadOwner(params) == GetOwnerName())
        return 2;
    IVRelationManager* relations = mpr::Relations();
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(m_pView, 0) : nullptr)
        tool->Process(8310, nullptr, nullptr);
    m_line.Reset();
    return 2;
}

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
        MakeSamplePoint();
        SetFreehandToParam();
    }
    return 2;
}

int CVUIFreehandMPR::UpdateViewAction()
{
    if (m_visible == 0)
        return 2;
    if (CVUIFreehand::m_mode == 1) {
        ClearFreehandLine();
        return 2;
    }
    CVStateVariables* group = mpr::StateGroupOf(RootView());
    if (group == nullptr)
        return 0;
    DWORD last = 0;
    group->GetParam(corbant::kActionGroupView, &last, nullptr);
    if (last != 10102 && last != 10103 && last != 10104 && last != 10107)
        Show(0);
    return 2;
}

int CVUIFreehandMPR::UpdateViewChange(unsigned int id, int fuIndex)
{
    (void)id;
    if (mpr::FUNameOf(m_pView) == L"MPR" && fuIndex != m_fuIndex)
        return 0;
    if (m_visible != 0)
        UpdateData();
    return 2;
}

int CVUIFreehandMPR::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* params = ViewParams();
    if (mpr::Relations() == nullptr || params == nullptr)
        return 0;
    int visibilityChanged = 0;
    if (subject != nullptr && subject->GetSubjectType() == freehandmprupdate::kStateGroupSubject &&
        UpdateStateGroup(visibilityChanged) == 0)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const int fuIndex = CVParamIDGen::FetchFUIndex(packedId);
    switch (id) {
    case 11:
        if (m_visible != 0 && UpdateData() == 2) {
            MakeSamplePoint();
            SetFreehandToParam();
        }
        if (m_nBatchState >= 2)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case corbant::kViewing3DRotation:
        if (IsValidToolAttribute() != 0) {
            MakeSamplePoint();
            SetFreehandToParam();
        }
        return 2;
    case corbant::kViewing3DOrientationPreset:
    case corbant::kViewing3DRotateAxis:
        return UpdateOrientation(params);
    case corbant::kActionGroupView:
        return UpdateViewAction();
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
        return UpdateViewChange(id, fuIndex);
    case corbant::kMPRSlabRenderingMode:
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
    case corbant::kMPRSlab:
    case corbant::kMPRSlabText:
        return UpdateDataThickness(params);
    case corbant::kMPRFreehand:
        return UpdatePathOwner(params);
    case corbant::kBatchActiveTool:
        return UpdateBatchSwitch();
    case corbant::kBatchEnd:
        return EndBatch();
    default:
        return visibilityChanged;
    }
}
