/*
 * Fetches viewer-wide objects by id and casts them to the types the callers work with. Nothing is
 * cached: each call looks its object up again, so a null answer can differ from one call to the
 * next. The window helpers build on these lookups: the zoom comes from the monitor that the
 * window's centre lies on.
 */
#include "viewer/vmonitor/VMonitorLookups.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/Wnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "api/framework/FunctionUnitValueIds.h"

namespace vmonitorlookups {

CVLayoutManager* LayoutManager()
{
    return static_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

CVParamLayout* ParamLayout()
{
    CVLayoutManager* layout = LayoutManager();
    return layout != nullptr ? layout->GetParamLayout() : nullptr;
}

CVFUManager* FUManager()
{
    return static_cast<CVFUManager*>(GetViewerObject<IVFUManager>(corbant::kViewerFUManager));
}

CVRelationManager* RelationManager()
{
    // A dynamic cast, unlike the static ones above: an object of another class gives null here.
    return dynamic_cast<CVRelationManager*>(GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager));
}

CVStateVariablesManager* StateVariables()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

IVGUIControllerManager* GUIControllers()
{
    return GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
}

IVDataManager* DataManager()
{
    return GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
}

IVLoader* Loader()
{
    return GetViewerObject<IVLoader>(corbant::kViewerLoader);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

IXMonitor* MonitorOfWindow(CWnd* window)
{
    IXMonitorManager* monitors = Monitors();
    // Without a window handle there is no rectangle to take a centre from.
    if (monitors == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    // Screen coordinates may be negative: a window from x = -1920 to 0 has its centre at -960, on
    // a monitor left of the primary one.
    return monitors->GetMonitorAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

int ZoomPercentOf(CWnd* window)
{
    IXMonitor* monitor = MonitorOfWindow(window);
    return monitor != nullptr ? monitor->GetDpiRatio() : 100;
}

int UsesVolume(CVFunctionUnit* unit)
{
    // Preset to 1, since a unit that leaves the value untouched must read as using the volume.
    int uses = 1;
    if (unit != nullptr)
        unit->GetValue(corbant::kUnitUsesVolume, &uses, nullptr);
    return uses;
}

} // namespace vmonitorlookups
