/*
 * Finds the viewer's managers by object id and answers from them for a given root view. The
 * functions keep no state and look their manager up on each call; ParameterOf goes through
 * Relations, and a missing view or manager yields null, false or the default.
 */
#include "Gorvane/View3DOverlayLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"

namespace overlay3d {

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

CVView* RootViewOf(CVComposite* component)
{
    return component != nullptr ? dynamic_cast<CVView*>(component->GetRoot()) : nullptr;
}

CVParameter* ParameterOf(CVView* root)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

bool ReadState(CVView* root, DWORD& group, DWORD& state)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    if (root == nullptr || manager == nullptr)
        return false;
    CVStateVariables* states = manager->GetStateVariable(root->GetStateName());
    if (states == nullptr)
        return false;
    // Zeroed first, so that a group that stores nothing under parameter 1 reads as 0, 0. The
    // result is true even then, as the group itself exists.
    group = 0;
    state = 0;
    states->GetParam(1, &group, &state);
    return true;
}

int PropertyOf(CVView* root, UINT id)
{
    int result = 1;
    if (root == nullptr)
        return result;
    CString name = root->GetStateName();
    // A longer name such as "MPR2" is cut to "MPR", so that these views share one property set;
    // "MPR" itself needs no change.
    if (name.GetLength() > 3 && name.Left(3) == L"MPR")
        name = L"MPR";
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    if (CVProperties* properties = manager != nullptr ? manager->GetProperties(name) : nullptr)
        properties->GetProperty(id, &result, nullptr);
    return result;
}

} // namespace overlay3d
