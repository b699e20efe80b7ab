/*
 * Holds the plug-in's state in one place and moves it between host and plug-in. Init declares the
 * unit, makes the two controllers and hands one to the viewer. CreateUnit asks the host for a 2D
 * unit and attaches an extension that turns it into a mammography unit. Shutdown runs the other
 * way: the viewer drops the controller, the units give up their extensions, and only then are the
 * controllers destroyed.
 */
#include "mammo/MammoEntry.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IV2DUnitExtension.h"
#include "api/host/IVFUManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewerMessageIds.h"
#include "mammo/MammoController.h"
#include "mammo/MammoGUIController.h"
#include "mammo/MammoUnit.h"

#include <algorithm>
#include <memory>

namespace mammoentry {

constexpr const wchar_t* k2DUnitName = L"2D";

// The units are listed here but not owned. The controller is owned here, while the GUI controller
// has one owner at a time: the manager that accepted it or keptGUIController. The raw
// guiController points to it in both cases.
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

// Passing null takes the controller back from the viewer. Without a viewer module nothing happens.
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
    // A nonzero answer means the manager has taken the controller, so the local pointer lets go of
    // it. Otherwise it is kept here, or it would be destroyed at the end of this function.
    if (manager != nullptr && manager->AddGUIController(zeltomammo::ModuleInstance(), controller.get()) != 0)
        controller.release();
    else
        state.keptGUIController = std::move(controller);
}

void DestroyGUIController(ModuleState& state)
{
    // An empty keptGUIController means the manager holds the object, so it must be asked to give
    // it back. It is destroyed only if the manager returns that same pointer; otherwise it may
    // still be in use there and is left alone.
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
    // The record and its arrays come from new[], so whoever frees them has to use delete[]. Each
    // array must have as many entries as count says.
    auto* records = new _FU_INFO[1];
    records[0].count = 1;
    records[0].names = new CString[1];
    records[0].names[0] = zeltomammo::kUnitName;
    records[0].startupFlags = new int[1]{1};
    records[0].secondNumbers = new int[1]{1};
    return records;
}

// The 2D unit the mammography unit is made of, from the 2D plug-in through the host's
// function-unit manager; null without that plug-in.
CVFunctionUnit* Make2DUnit(void* display)
{
    auto* units = GetViewerObject<IVFUManager>(corbant::kViewerFUManager);
    return units != nullptr ? units->CreateFU(k2DUnitName, display) : nullptr;
}

} // namespace mammoentry

namespace zeltomammo {

HINSTANCE ModuleInstance()
{
    // The address of this very function lies in the plug-in's own code, which is how the module is
    // found without an entry point being handed its handle.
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

int Init(_FU_INFO** info, int* count, const CString& path)
{
    mammoentry::ModuleState& state = mammoentry::State();
    ZeltoTraceEx(L"InitFU Mammo 0 %s", static_cast<LPCWSTR>(path));
    if (count != nullptr)
        *count = 1;
    // The records are made anew on each call, but the controllers only when there are none, so a
    // second Init hands over the same controller again.
    if (info != nullptr)
        *info = mammoentry::MakeInfoRecord();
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
    CVFunctionUnit* unit = mammoentry::Make2DUnit(display);
    if (unit == nullptr)
        return nullptr;
    // The extension stays owned here until the unit answers 2, the sign that it accepted it. On
    // refusal the extension goes before the unit, because it was built on a reference to that
    // unit.
    auto extension = std::make_unique<CVMammoUnit>(*unit);
    if (unit->SetValue(corbant::kUnitExtension, extension.get(), nullptr) != 2) {
        // A unit that takes no extension would be a plain 2D unit under the name "Mammo".
        extension.reset();
        delete unit;
        return nullptr;
    }
    extension.release();
    return unit;
}

// The viewer lets go of the controller before anything of the plug-in goes. The units the host
// still holds are the 2D plug-in's, which destroys them; each gives back its extension first,
// whose code goes with this plug-in.
int Shutdown()
{
    mammoentry::ModuleState& state = mammoentry::State();
    ZeltoTraceEx(L"\n[Mammo] Dll Closing");
    mammoentry::HandOverController(nullptr);
    // Works on a copy, because a unit losing its extension may lead to UnregisterUnit, which
    // erases from the original list and would break the loop.
    const std::vector<CVMammoUnit*> units = state.units;
    for (CVMammoUnit* unit : units)
        unit->Unit().SetValue(corbant::kUnitExtension, nullptr, nullptr);
    // Also clears the raw pointer, so that a later Init makes a fresh GUI controller.
    mammoentry::DestroyGUIController(state);
    state.controller.reset();
    ZeltoTraceEx(L"\n[Mammo] Dll Closed");
    return 1;
}

} // namespace zeltomammo
