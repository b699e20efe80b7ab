/*
 * Answers questions that depend on the system or the screen rather than on a window. The monitor
 * helpers find the monitor under a point through the host's global objects and turn its DPI ratio
 * into a resource manager or a zoom factor.
 */
#include "api/framework/ApiHelpers.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "base/SystemError.h"

namespace {

// The monitor whose frame contains the point, monitor 0 when none does.
IXMonitor* MonitorAt(POINT point)
{
    auto* manager = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    // Null when no global lookup is set yet or it lacks the manager, so both callers must cope
    // without a monitor.
    if (manager == nullptr)
        return nullptr;
    return manager->GetMonitor(manager->GetMonitorIndexAtPoint(point.x, point.y, 0));
}

int ResManagerId(int ratio)
{
    // Tested from the highest down: 160 also passes the 120 test.
    if (ratio >= 160)
        return corbant::kGlobalResMngrVeryHigh;
    if (ratio >= 120)
        return corbant::kGlobalResMngrHigh;
    return corbant::kGlobalResMngrOrdinary;
}

} // namespace

CString GetLastErrorEx(DWORD code)
{
    CString message;
    if (!base::SystemErrorMessage(code, message))
        message = L"Unknown error!";
    return message;
}

CString GetLastErrorEx()
{
    return GetLastErrorEx(GetLastError());
}

void* GetResManager(POINT point)
{
    IXMonitor* monitor = MonitorAt(point);
    if (monitor == nullptr)
        return nullptr;
    return GetGlobalObjectAPI(ResManagerId(monitor->GetDpiRatio()));
}

float GetResRatio(POINT point)
{
    IXMonitor* monitor = MonitorAt(point);
    // The float divisor keeps the fraction: a ratio of 125 gives 1.25.
    return monitor != nullptr ? static_cast<float>(monitor->GetDpiRatio()) / 100.0f : 1.0f;
}

int CheckPrivilege(int code)
{
    return code == corbant::kPrivilegeShowHidden ? 1 : 0;
}
