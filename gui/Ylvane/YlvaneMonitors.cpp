#include "Ylvane/YlvaneMonitors.h"

#include "Ylvane/XWindowRect.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/Wnd.h"

namespace ylvane {

void* HostObject(int id)
{
    return GetGlobalObjectGUI(id);
}

IXMonitor* MonitorUnder(const CWnd* window)
{
    auto* manager = static_cast<IXMonitorManager*>(GetGlobalObjectGUI(YLVANE_OBJ_MONITOR_MANAGER));
    if (manager == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    const CPoint centre = CXWindowRect(window).CenterPoint();
    return manager->GetMonitorAtPoint(centre.x, centre.y);
}

CEXResMngr* ResManagerFor(const CWnd* window, int fallbackRatio)
{
    IXMonitor* monitor = MonitorUnder(window);
    const int ratio = monitor != nullptr ? monitor->GetDpiRatio() : fallbackRatio;
    const int id = ratio >= 160 ? YLVANE_OBJ_RESOURCE_VERY_HIGH
                                : (ratio >= 120 ? YLVANE_OBJ_RESOURCE_HIGH : YLVANE_OBJ_RESOURCE_NORMAL);
    return static_cast<CEXResMngr*>(GetGlobalObjectGUI(id));
}

} // namespace ylvane
