#include "Wendril/MonitorRect.h"

#include "ui/User.h"

int GetMonitorRectFromPoint(CPoint point, CRect& rect)
{
    const HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONULL);
    if (!monitor)
        return 0;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info))
        return 0;
    rect = info.rcMonitor;
    return 1;
}

int GetMonitorSizeFromPoint(CPoint point, CSize& size)
{
    CRect rect;
    if (!GetMonitorRectFromPoint(point, rect))
        return 0;
    size = CSize(rect.Width(), rect.Height());
    return 1;
}
