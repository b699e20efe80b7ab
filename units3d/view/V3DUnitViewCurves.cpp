/*
 * Ties the projection's curve tools to the MPR unit on screen. The sink set on a MIP unit's
 * parameter holds no pointer: it looks the shown unit up on each call, so its answer follows the
 * panes.
 */
#include "units3d/view/V3DUnitViewCurves.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "units3d/mpr/V3DUnitMPRParam.h"

namespace units3d {

bool HasCurveTools(const CString& unitName) { return unitName == L"MPR" || unitName == L"MIP"; }

IVParameter* ShownMPRParam()
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    CVFunctionUnit* unit = layout != nullptr ? layout->FindShownFU(CString(L"MPR")) : nullptr;
    // Null when no MPR unit is shown or its parameter is of another type.
    return unit != nullptr ? dynamic_cast<CV3DUnitMPRParam*>(unit->GetParameter(0)) : nullptr;
}

void SendCurvesToShownMPR(const CString& unitName, CV3DUnitParam& params)
{
    // The MPR unit shows its own; the renderings have no curve tools.
    if (unitName != L"MIP")
        return;
    if (auto* curves = dynamic_cast<CV3DUnitMPRParam*>(&params))
        curves->SetCurvedSink([] { return ShownMPRParam(); });
}

} // namespace units3d
