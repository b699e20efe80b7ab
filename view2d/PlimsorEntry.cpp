/*
 * Starts and stops the plug-in inside its host and keeps the one ModuleState behind it. Init
 * stores the host's lookup first, because the controller, the properties and the state groups go
 * to managers reached through it. CreateUnit and CreateParamWindow then make what the host asks
 * for, and Shutdown destroys units, groups, controller and properties in that order. Ownership
 * moves between this module and the managers, so the state records who holds what.
 */
#include "view2d/PlimsorEntry.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/FUInfo.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DFunctionUnit.h"
#include "view2d/V2DGUIController.h"
#include "view2d/V2DProperties.h"
#include "view2d/V2DStateVariables.h"
#include "view2d/V2DView.h"
#include "view2d/WndViewParam2D.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace plimsorentry {

constexpr UINT kRequestAlternativeReport = 1556;

// A raw pointer with an empty kept pointer means that the manager holds the object; both set means
// that it stayed here. The Destroy functions branch on this, so the two have to be changed
// together.
struct ModuleState {
    PFN_GLOBAL_OBJECT lookup = nullptr;
    int hostInitialised = 0;
    int alternativeReport = 0;
    // Each is kept here while no host manager holds it; once handed over, the manager keeps
    // it until Close takes it back.
    CV2DGUIController* controller = nullptr;
    std::unique_ptr<CV2DGUIController> keptController;
    CV2DProperties* properties = nullptr;
    std::unique_ptr<CV2DProperties> keptProperties;
    // The units the host holds and the groups the state manager holds, for Close.
    std::vector<CV2DFunctionUnit*> units;
    std::vector<CVStateVariables*> groups;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

// The list changes during each delete, so the loop asks for the last element afresh instead of
// holding an iterator. It ends only because a dying unit unregisters itself.
void DestroyUnits(ModuleState& state)
{
    // Each unit takes itself off the list as it goes.
    while (!state.units.empty())
        delete state.units.back();
}

void DestroyStateGroups(ModuleState& state)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
    for (CVStateVariables* group : state.groups) {
        // A manager that no longer lists a group has deleted it already.
        if (manager != nullptr && manager->RemoveStateVariable(group) == 1)
            delete group;
    }
    state.groups.clear();
}

// A manager that returns another pointer, or none, leaves keptController empty: the object is then
// not deleted here and only the pointer is forgotten.
void DestroyController(ModuleState& state)
{
    if (state.controller != nullptr && state.keptController == nullptr) {
        auto* manager = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
        if (manager != nullptr && manager->RemoveGUIController(Get2DModuleInstance()) == state.controller)
            state.keptController.reset(state.controller);
    }
    state.keptController.reset();
    state.controller = nullptr;
}

void DestroyProperties(ModuleState& state)
{
    if (state.properties != nullptr && state.keptProperties == nullptr) {
        auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
        if (manager != nullptr && manager->RemoveProperties(state.properties) == 1)
            state.keptProperties.reset(state.properties);
    }
    state.keptProperties.reset();
    state.properties = nullptr;
}

// The raw pointer is set whether or not the manager accepts, which stops a second Init from making
// another controller.
void MakeController(ModuleState& state)
{
    auto controller = std::make_unique<CV2DGUIController>(1);
    state.controller = controller.get();
    auto* controllers = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
    // Any answer but 0 means the manager took the object, so release gives up ownership without
    // deleting. Without a manager, or on 0, the unique_ptr moves into the state.
    if (controllers != nullptr && controllers->AddGUIController(Get2DModuleInstance(), controller.get()) != 0)
        controller.release();
    else
        state.keptController = std::move(controller);
}

void MakeProperties(ModuleState& state)
{
    auto properties = std::make_unique<CV2DProperties>();
    state.properties = properties.get();
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    if (manager != nullptr && manager->AddProperties(L"2D", properties.get()) != 0)
        properties.release();
    else
        state.keptProperties = std::move(properties);
}

// The arrays are parallel and as long as count, and the caller of InitFU receives them. Record and
// arrays come from new[], so whoever frees them needs delete[] for each.
_FU_INFO* MakeInfoRecord()
{
    auto* records = new _FU_INFO[1];
    records[0].count = 1;
    records[0].names = new CString[1];
    records[0].names[0] = L"2D";
    records[0].startupFlags = new int[1]{1};
    records[0].secondNumbers = new int[1]{1};
    return records;
}

} // namespace plimsorentry

void* GetHostViewerObject(UINT id)
{
    const auto lookup = plimsorentry::State().lookup;
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetHostObject(UINT id)
{
    return GetHostViewerObject(id);
}

// Its own address lies in this library's code, so the module found is the plug-in and not the
// program that loaded it. The controller is added and removed under this handle, so both calls
// must get the same value.
HINSTANCE Get2DModuleInstance()
{
    static const HINSTANCE module = base::GetModuleOfAddress(reinterpret_cast<const void*>(&Get2DModuleInstance));
    return module;
}

int IsHostInitialised()
{
    return plimsorentry::State().hostInitialised;
}

int GetAlternativeReportFlag()
{
    return plimsorentry::State().alternativeReport;
}

namespace plimsor {

void SetHostLookup(PFN_GLOBAL_OBJECT lookup)
{
    plimsorentry::State().lookup = lookup;
}

void SetHostInitialised(int flag)
{
    plimsorentry::State().hostInitialised = flag;
}

void RegisterUnit(CV2DFunctionUnit* unit)
{
    plimsorentry::State().units.push_back(unit);
}

void UnregisterUnit(CV2DFunctionUnit* unit)
{
    auto& units = plimsorentry::State().units;
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
}

// Register a group once only: Shutdown asks the manager about each entry and may delete it, and a
// second entry would then point to freed memory.
void RegisterStateGroup(CVStateVariables* group)
{
    plimsorentry::State().groups.push_back(group);
}

} // namespace plimsor

namespace plimsor {

int Init(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString s1, CString s2)
{
    plimsorentry::ModuleState& state = plimsorentry::State();
    ZeltoTraceEx(L"InitFU 2D 0 %s", static_cast<LPCWSTR>(s1));
    state.lookup = lookup;
    state.hostInitialised = 1;
    if (count != nullptr)
        *count = 1;
    if (info != nullptr)
        *info = plimsorentry::MakeInfoRecord();
    CV2DMLSupport::LoadStringTable();

    if (state.controller == nullptr)
        plimsorentry::MakeController(state);
    if (state.properties == nullptr)
        plimsorentry::MakeProperties(state);
    // The flag is this host's answer: a host that does not answer leaves none from an earlier one.
    state.alternativeReport = 0;
    // The study list writes its answer straight into the state through the last argument; with no
    // study list the 0 stands.
    if (auto* studyList = static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule)))
        studyList->Request(plimsorentry::kRequestAlternativeReport, nullptr, nullptr, &state.alternativeReport);
    return 1;
}

CVFunctionUnit* CreateUnit(void* display)
{
    auto* unit = new CV2DFunctionUnit(static_cast<CVDisplay*>(display));
    CVView* view = unit->GetView(0);
    const CString stateName = view != nullptr ? view->GetStateName() : CString();
    auto* manager = static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
    // Units whose views have the same state name share one group: the first makes it, later ones
    // find it in the manager. A unit without a view gives an empty name and makes no group.
    if (!stateName.IsEmpty() && manager != nullptr && manager->GetStateVariable(stateName) == nullptr) {
        auto* group = new CV2DStateVariables();
        manager->AddStateVariable(group, stateName);
        RegisterStateGroup(group);
    }
    return unit;
}

CWnd* CreateParamWindow(CWnd* parent, RECT& rect, float scale, SIZE size)
{
    auto* window = new CVWndViewParam2D(size);
    window->SetScale(scale);
    window->Create(nullptr, nullptr, 0x52000000, rect, parent, CVWndViewParam2D::kWindowId);
    return window;
}

// Everything the plug-in made goes before its code does: units still held, the state groups,
// the controller and the properties, each taken back from the manager that keeps it.
int Shutdown()
{
    plimsorentry::ModuleState& state = plimsorentry::State();
    ZeltoTraceEx(L"\n[2D] Dll Closing");
    // Units go first, while the groups, the controller and the string table still exist. The
    // lookup stays set, since the next three steps reach their managers through it.
    plimsorentry::DestroyUnits(state);
    plimsorentry::DestroyStateGroups(state);
    plimsorentry::DestroyController(state);
    plimsorentry::DestroyProperties(state);
    CV2DMLSupport::UnloadStringTable();
    ZeltoTraceEx(L"\n[2D] Dll Closed");
    return 1;
}

} // namespace plimsor
