/*
 * Picks a resource manager for the monitor a window lies on: the host's objects come by id from
 * GetGlobalObjectGUI, the window's centre finds the monitor, and the monitor's DPI ratio selects
 * one of three managers.
 */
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
    auto* manager = static_cast<IXMonitorManager*>(GetGlobalObjectGUI(hostobject::kGlobalMonitorManager));
    if (manager == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    const CPoint centre = CXWindowRect(window).CenterPoint();
    return manager->GetMonitorAtPoint(centre.x, centre.y);
}

CEXResMngr* ResManagerFor(const CWnd* window, int fallbackRatio)
{
    IXMonitor* monitor = MonitorUnder(window);
    const int ratio = monitor != nullptr ? monitor->GetDpiRatio() : fallbackRatio;
    // Each limit belongs to the higher class: 119 is ordinary, 120 is high, 160 very high.
    const int id = ratio >= 160 ? hostobject::kGlobalResMngrVeryHigh
                                : (ratio >= 120 ? hostobject::kGlobalResMngrHigh : hostobject::kGlobalResMngrOrdinary);
    return static_cast<CEXResMngr*>(GetGlobalObjectGUI(id));
}

} // namespace ylvane
