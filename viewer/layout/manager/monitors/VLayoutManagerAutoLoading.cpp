// The main program's automatic-loading timer as the monitors' protocols ask for it, and merged
// monitors split again once no study is open.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/VLayoutManipulator.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/VHPManager.h"

namespace vlayoutmanagerautoloading {

constexpr UINT kAutoLoadingTimer = 10079;
constexpr int kAutoLoadingProperty = 1041;

} // namespace vlayoutmanagerautoloading

// Stops at the first monitor in use whose protocol has the property set. The value starts at 0, so
// a monitor for which nothing is filled in counts as off, as does a missing protocol manager.
int CVLayoutMonitors::IsAutoLoadingInAnyMonitor()
{
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    for (int monitor = 0; protocols != nullptr && monitor < m_core.GetMonitorsInUse(); ++monitor) {
        int automatic = 0;
        protocols->GetHP(monitor, vlayoutmanagerautoloading::kAutoLoadingProperty, &automatic, nullptr);
        if (automatic != 0)
            return 1;
    }
    return 0;
}

void CVLayoutMonitors::SetAutoLoadingTimer(int on)
{
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (info == nullptr)
        return;
    int seconds = m_core.m_nAutoLoadingSeconds;
    // Switching off passes null instead of the seconds. Both pointers refer to locals of this
    // call.
    info->SetInfo(vlayoutmanagerautoloading::kAutoLoadingTimer, &on, on != 0 ? &seconds : nullptr);
}

void CVLayoutMonitors::SetAutoLoadingSec(int seconds)
{
    if (seconds == m_core.m_nAutoLoadingSeconds)
        return;
    // Stored before the timer is set, because SetAutoLoadingTimer reads the seconds from the core.
    // The timer is set again just when some monitor loads automatically; an unchanged value has
    // already returned above.
    m_core.m_nAutoLoadingSeconds = seconds;
    if (IsAutoLoadingInAnyMonitor() != 0)
        SetAutoLoadingTimer(1);
}

// Only with no study open and monitors left out: the split lays every monitor out anew.
void CVLayoutMonitors::RollbackMergedMonitor()
{
    ZeltoTraceEx(L"RollbackMergedMonitor S in CVLayoutManager\n");
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    // A missing data manager counts as no study open. With one of two monitors in use the split
    // runs; with two of two it does not.
    if (monitors != nullptr && (data == nullptr || data->GetOpenedStudyCount() == 0) &&
        m_core.GetMonitorsInUse() < monitors->GetMonitorCount()) {
        CVLayoutManipulator manipulator;
        manipulator.SplitMergedMonitor();
    }
    ZeltoTraceEx(L"RollbackMergedMonitor E in CVLayoutManager\n");
}
