// What the curved MPR tool does when the unit, the view or the mouse-action group changes.
#include "mpr/VUICurveMPR.h"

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
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/Viewing3DParamIds.h"

namespace curvemprupdate {

// Subject type whose notices go through UpdateStateGroup before the parameter id is looked at.
constexpr int kStateGroupSubject = 13;

} // namespace curvemprupdate

// Drops the curve once another owner has taken over; while this tool is the owner nothing changes.
// The tool window is told first, when the curve still exists, and the curve is reset even if there
// is no such window.
int CVUICurveMPR::UpdateCurveOwner(IVParameter* params)
{
    if (ReadOwner(params) == GetOwnerName())
        return 2;
    IVRelationManager* relations = Relations();
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(m_pView, 0) : nullptr)
        tool->Process(corbant::kFUToolPathOwnerChanged, nullptr, nullptr);
    m_curve.Reset();
    return 2;
}

// Shows or hides the curve by the current mouse action and resends the samples only when it is
// shown. A change of slab rendering mode moves no sample, so that id skips the resampling.
int CVUICurveMPR::UpdateProjection(unsigned int id)
{
    if (IsValidToolAttribute() != 0) {
        Show(1);
        UpdateData(id);
        if (id != corbant::kMPRSlabRenderingMode)
            MakeSamplePoint();
    } else {
        Show(0);
    }
    return 2;
}

// Sorts a change by its parameter id. A state-group notice can end the call early, and ids without
// a case return what UpdateStateGroup reported, or 0.
int CVUICurveMPR::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return 0;
    int visibilityChanged = 0;
    if (subject != nullptr && subject->GetSubjectType() == curvemprupdate::kStateGroupSubject &&
        UpdateStateGroup(visibilityChanged) == 0)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const int fuIndex = CVParamIDGen::FetchFUIndex(packedId);
    switch (id) {
    case 11:
        if (m_visible == 0)
            return 0;
        UpdateData(11);
        // The scout is recalculated after UpdateData, so it is built from the refreshed curve, and
        // only in batch states 2 and 3.
        if (m_nBatchState == 2 || m_nBatchState == 3)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case corbant::kViewing3DRotation:
        // The samples depend on the view matrix, so a turned view needs them made again even
        // though the control points have not moved.
        if (IsValidToolAttribute() != 0) {
            MakeSamplePoint();
            SetCurveToParam();
        }
        return 2;
    case corbant::kViewing3DOrientationPreset:
    case corbant::kViewing3DRotateAxis:
        if (IsValidToolAttribute() == 0)
            return 2;
        // Other views keep the curve and resample it for the new orientation; in VR and MIP views
        // it is discarded.
        if (RootView()->GetStateName() != L"VR" && RootView()->GetStateName() != L"MIP") {
            MakeSamplePoint();
            SetCurveToParam();
        } else {
            // Read before ClearCurve, so the test below sees the owner as it was when the change
            // arrived.
            const CString owner = ReadOwner(params);
            ClearCurve();
            if (owner.Left(3) != L"MPR") {
                int zero = 0;
                params->SetParam(OwnerId(corbant::kMPRKeptValueB), &zero, nullptr);
            }
        }
        return 2;
    case corbant::kActionGroupView: {
        if (m_visible == 0)
            return 2;
        // A curve still being drawn is thrown away when the action changes, while a finished one
        // is at most hidden and keeps its points.
        if (m_curveMode == kModeDrawing) {
            ClearCurve();
            return 2;
        }
        CVStateVariables* group = RootStateGroup();
        if (group == nullptr)
            return 0;
        DWORD last = 0;
        group->GetParam(corbant::kActionGroupView, &last, nullptr);
        // Under these four actions the curve stays on screen; any other value, including the
        // initial 0, hides it.
        if (last != 10102 && last != 10103 && last != 10104 && last != 10107)
            Show(0);
        return 2;
    }
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
        // In an MPR view only the tool's own unit counts. Views of other names accept the change
        // from any unit.
        if (ViewFUName() == L"MPR" && fuIndex != m_fuIndex)
            return 0;
        if (m_visible != 0)
            UpdateData(id);
        return 2;
    case corbant::kMPRSlabRenderingMode:
        // MPR views do nothing here but still return 2.
        if (ViewFUName() != L"MPR")
            UpdateProjection(corbant::kMPRSlabRenderingMode);
        return 2;
    case corbant::kActionGroupMPRTools:
    case corbant::kWindowTable:
        return UpdateProjection(id);
    case corbant::kMPRSlab:
    case corbant::kMPRSlabText:
        return UpdateDataThickness(params);
    case corbant::kMPRCurve:
        return UpdateCurveOwner(params);
    case corbant::kMPRDefinePath:
        return UpdateDefinePathMPR(params);
    case corbant::kBatchActiveTool:
        return UpdateBatchSwitch();
    case corbant::kBatchEnd:
        return EndBatch();
    default:
        return visibilityChanged;
    }
}
