// The plug-in's tools in the viewer: its GUI controller with the GUI controller manager, one
// tool-state group per unit name with the state-variable manager, which keeps a state for each
// unit's view; both taken back on Close.
#include "units3d/common/Units3DToolsEntry.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVLayoutManager.h"
#include "units3d/common/V3DGUIController.h"
#include "units3d/common/V3DUnit.h"
#include "units3d/common/V3DUnitPaneStates.h"

#include <memory>
#include <vector>

namespace units3dtoolsentry {

struct ToolState {
    CV3DGUIController* controller = nullptr; // held by the manager
    std::vector<CVStateVariables*> groups;   // held by the state-variable manager
};

ToolState& State()
{
    static ToolState state;
    return state;
}

// The view of the active pane's unit of that name while the pane shows it.
const void* ActiveView(const CString& name)
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    auto* unit = layout != nullptr ? dynamic_cast<CV3DUnit*>(layout->GetActiveFU(name)) : nullptr;
    return unit != nullptr && unit->IsShowFU() != 0 ? unit->Get3DView() : nullptr;
}

} // namespace units3dtoolsentry

namespace units3d {

void PublishTools()
{
    auto& state = units3dtoolsentry::State();
    auto* controllers = GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (state.controller != nullptr || controllers == nullptr)
        return;
    auto controller = std::make_unique<CV3DGUIController>();
    if (controllers->AddGUIController(CV3DGUIController::Module(), controller.get()) != 0)
        state.controller = controller.release();
}

void AddToolStates(const CString& stateName)
{
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    if (stateName.IsEmpty() || manager == nullptr || manager->GetStateVariable(stateName) != nullptr)
        return;
    auto group = std::make_unique<CV3DUnitPaneStates>(stateName != L"MPR");
    if (GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager) != nullptr)
        group->SetActiveView(units3dtoolsentry::ActiveView);
    manager->AddStateVariable(group.get(), stateName);
    units3dtoolsentry::State().groups.push_back(group.release());
}

void WithdrawTools()
{
    auto& state = units3dtoolsentry::State();
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    for (CVStateVariables* group : state.groups)
        // A manager that no longer lists a group has deleted it already.
        if (manager != nullptr && manager->RemoveStateVariable(group) == 1)
            delete group;
    state.groups.clear();
    auto* controllers = GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (state.controller != nullptr && controllers != nullptr &&
        controllers->RemoveGUIController(CV3DGUIController::Module()) == state.controller)
        delete state.controller;
    state.controller = nullptr;
}

} // namespace units3d
