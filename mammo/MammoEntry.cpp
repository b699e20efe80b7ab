#include "mammo/MammoEntry.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewerMessageIds.h"
#include "mammo/MammoController.h"
#include "mammo/MammoGUIController.h"
#include "mammo/MammoUnit.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DStateVariables.h"
#include "view2d/V2DView.h"

#include <algorithm>
#include <memory>

namespace mammoentry {

struct ModuleState {
    std::vector<CVMammoUnit*> units;
    std::unique_ptr<CVMammoController> controller;
    // Kept here while no GUI controller manager holds it.
    CVMammoGUIController* guiController = nullptr;
    std::unique_ptr<CVMammoGUIController> keptGUIController;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

IXCommonModule* ViewerModule()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule);
}

void HandOverController(IVMammoController* controller)
{
    if (IXCommonModule* viewer = ViewerModule())
        viewer->Request(corbant::kRequestSetMammoController, nullptr, controller, nullptr);
}

void MakeGUIController(ModuleState& state)
{
    auto controller = std::make_unique<CVMammoGUIController>();
    state.guiController = controller.get();
    auto* manager = GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (manager != nullptr && manager->AddGUIController(zeltomammo::ModuleInstance(), controller.get()) != 0)
        controller.release();
    else
        state.keptGUIController = std::move(controller);
}

void DestroyGUIController(ModuleState& state)
{
    if (state.guiController != nullptr && state.keptGUIController == nullptr) {
        auto* manager = GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
        if (manager != nullptr && manager->RemoveGUIController(zeltomammo::ModuleInstance()) == state.guiController)
            state.keptGUIController.reset(state.guiController);
    }
    state.keptGUIController.reset();
    state.guiController = nullptr;
}

_FU_INFO* MakeInfoRecord()
{
    auto* records = new _FU_INFO[1];
    records[0].count = 1;
    records[0].names = new CString[1];
    records[0].names[0] = zeltomammo::kUnitName;
    records[0].startupFlags = new int[1]{1};
    records[0].secondNumbers = new int[1]{1};
    return records;
}

// Units of one state name share one group of the 2D unit's state variables.
void AddStateGroup(CVMammoUnit& unit)
{
    CVView* view = unit.GetView(0);
    const CString stateName = view != nullptr ? view->GetStateName() : CString();
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    if (stateName.IsEmpty() || manager == nullptr || manager->GetStateVariable(stateName) != nullptr)
        return;
    auto* group = new CV2DStateVariables();
    manager->AddStateVariable(group, stateName);
    plimsor::RegisterStateGroup(group);
}

} // namespace mammoentry

namespace zeltomammo {

HINSTANCE ModuleInstance()
{
    static const HINSTANCE module = base::GetModuleOfAddress(reinterpret_cast<const void*>(&ModuleInstance));
    return module;
}

void RegisterUnit(CVMammoUnit* unit) { mammoentry::State().units.push_back(unit); }

void UnregisterUnit(CVMammoUnit* unit)
{
    auto& units = mammoentry::State().units;
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
}

const std::vector<CVMammoUnit*>& Units() { return mammoentry::State().units; }

CVMammoController* Controller() { return mammoentry::State().controller.get(); }

int Init(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, const CString& path)
{
    mammoentry::ModuleState& state = mammoentry::State();
    ZeltoTraceEx(L"InitFU Mammo 0 %s", static_cast<LPCWSTR>(path));
    // The unit is the 2D unit's code, which reaches the host through its own lookup.
    plimsor::SetHostLookup(lookup);
    plimsor::SetHostInitialised(1);
    if (count != nullptr)
        *count = 1;
    if (info != nullptr)
        *info = mammoentry::MakeInfoRecord();
    CV2DMLSupport::LoadStringTable();
    if (state.guiController == nullptr)
        mammoentry::MakeGUIController(state);
    if (state.controller == nullptr)
        state.controller = std::make_unique<CVMammoController>();
    mammoentry::HandOverController(state.controller.get());
    return 1;
}

CVFunctionUnit* CreateUnit(const CString& name, void* display)
{
    if (name != kUnitName)
        return nullptr;
    auto* unit = new CVMammoUnit(static_cast<CVDisplay*>(display));
    mammoentry::AddStateGroup(*unit);
    return unit;
}

// The viewer lets go of the controller before anything of the plug-in goes; the 2D unit's
// code then destroys the units and state groups the host still holds.
int Shutdown()
{
    mammoentry::ModuleState& state = mammoentry::State();
    ZeltoTraceEx(L"\n[Mammo] Dll Closing");
    mammoentry::HandOverController(nullptr);
    plimsor::Shutdown();
    mammoentry::DestroyGUIController(state);
    state.controller.reset();
    ZeltoTraceEx(L"\n[Mammo] Dll Closed");
    return 1;
}

} // namespace zeltomammo
