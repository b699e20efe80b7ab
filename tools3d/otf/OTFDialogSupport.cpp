/*
 * Finds the monitor at a screen point through the global monitor manager and derives from it the
 * resource manager and rectangle a dialog uses. Nothing is cached, so a call sees the monitors and
 * the cursor as they are at that moment. Pointers come from the global object table and are not
 * released here.
 */
#include "otf/OTFDialogSupport.h"

#include "Gorvane/GorvaneEntry.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"

namespace otfdialog {

namespace {

IXMonitor* MonitorAt(POINT screen)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetGlobalObjectUI2(hostobject::kGlobalMonitorManager));
    return monitors != nullptr ? monitors->GetMonitorAtPoint(screen.x, screen.y) : nullptr;
}

POINT Cursor()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return cursor;
}

} // namespace

CEXResMngr* ResManagerAt(POINT screen)
{
    IXMonitor* monitor = MonitorAt(screen);
    // Only exactly 120 and 160 choose another manager; 100, 125 or 150 keeps the ordinary one.
    const int zoom = monitor != nullptr ? monitor->GetZoomPercent() : 100;
    int id = hostobject::kGlobalResMngrOrdinary;
    if (zoom == 120)
        id = hostobject::kGlobalResMngrHigh;
    else if (zoom == 160)
        id = hostobject::kGlobalResMngrVeryHigh;
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI2(id));
    // A zoom's own manager may not be there, so the ordinary one is tried next. That too can be
    // null, which ThemeOf accepts.
    return resources != nullptr ? resources
                                : static_cast<CEXResMngr*>(GetGlobalObjectUI2(hostobject::kGlobalResMngrOrdinary));
}

CEXResMngr* ResManagerUnderCursor()
{
    return ResManagerAt(Cursor());
}

CRect MonitorRectAt(POINT screen)
{
    if (IXMonitor* monitor = MonitorAt(screen)) {
        RECT r{};
        monitor->GetMonitorRect(&r);
        // The zeroed rectangle fails this test if GetMonitorRect leaves it unfilled, and the
        // screen size is used instead.
        if (r.right > r.left && r.bottom > r.top)
            return CRect(r);
    }
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

CRect KeptOnMonitor(CRect r)
{
    const CRect monitor = MonitorRectAt(Cursor());
    // Moves without resizing: with the monitor ending at 1920, a rectangle from 1800 to 2000
    // shifts by -80 to 1720 to 1920.
    if (r.right > monitor.right)
        r.OffsetRect(monitor.right - r.right, 0);
    if (r.bottom > monitor.bottom)
        r.OffsetRect(0, monitor.bottom - r.bottom);
    return r;
}

ITheme* ThemeOf(CEXResMngr* resources, unsigned int id)
{
    return resources != nullptr ? resources->GetTheme(id) : nullptr;
}

} // namespace otfdialog
