// What the curved MPR tool does when the unit, the view or the mouse-action group changes.
#include "mpr/VUICurveMPR.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VStateVariables.h"

namespace curvemprupdate {

constexpr int kStateGroupSubject = 13;
constexpr unsigned int kSent = 32059;

} // namespace curvemprupdate

int CVUICurveMPR::UpdateCurveOwner(IVParameter* params)
{
    if (ReadOwner(params) == GetOwnerName())
        return 2;
    IVRelationManager* relations = Relations();
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(m_pView, 0) : nullptr)
        tool->Process(8310, nullptr, nullptr);
    m_curve.Reset();
    return 2;
}

int CVUICurveMPR::UpdateProjection(unsigned int id)
{
    if (IsValidToolAttribute() != 0) {
        Show(1);
        UpdateData(id);
        if (id != 10300)
            MakeSamplePoint();
    } else {
        Show(0);
    }
    return 2;
}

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
        if (m_nBatchState == 2 || m_nBatchState == 3)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case 10055:
        if (IsValidToolAttribute() != 0) {
            MakeSamplePoint();
            SetCurveToParam();
        }
        return 2;
    case 10057:
    case 10103:
        if (IsValidToolAttribute() == 0)
            return 2;
        if (RootView()->GetStateName() != L"VR" && RootView()->GetStateName() != L"MIP") {
            MakeSamplePoint();
            SetCurveToParam();
        } else {
            const CString owner = ReadOwner(params);
            ClearCurve();
            if (owner.Left(3) != L"MPR") {
                int zero = 0;
                params->SetParam(OwnerId(curvemprupdate::kSent), &zero, nullptr);
            }
        }
        return 2;
    case 10100: {
        if (m_visible == 0)
            return 2;
        if (m_curveMode == kModeDrawing) {
            ClearCurve();
            return 2;
        }
        CVStateVariables* group = RootStateGroup();
        if (group == nullptr)
            return 0;
        DWORD last = 0;
        group->GetParam(10100, &last, nullptr);
        if (last != 10102 && last != 10103 && last != 10104 && last != 10107)
            Show(0);
        return 2;
    }
    case 10101:
    case 10102:
    case 10106:
    case 10107:
        if (ViewFUName() == L"MPR" && fuIndex != m_fuIndex)
            return 0;
        if (m_visible != 0)
            UpdateData(id);
        return 2;
    case 10300:
        if (ViewFUName() != L"MPR")
            UpdateProjection(10300);
        return 2;
    case 10500:
    case 10700:
        return UpdateProjection(id);
    case 32003:
    case 32051:
        return UpdateDataThickness(params);
    case 32010:
        return UpdateCurveOwner(params);
    case 32045:
        return UpdateDefinePathMPR(params);
    case 45009:
        return UpdateBatchSwitch();
    case 45031:
        return EndBatch();
    default:
        return visibilityChanged;
    }
}
