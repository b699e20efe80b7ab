/*
 * Takes a monitor's data unit by query and counts it as held when the answer is 2.
 */
#include "viewer/vmonitor/VMonitorDataAccess.h"

#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

CVMonitorDataAccess::CVMonitorDataAccess(CVVirtualMonitor* monitor) : m_pMonitor(monitor)
{
    if (monitor != nullptr && monitor->GetValue(corbant::kQueryDataUnitValue, &m_pUnit, nullptr) == 2)
        m_bHeld = true;
    else
        m_pUnit = nullptr;
}

CVMonitorDataAccess::~CVMonitorDataAccess()
{
    Release();
}

void CVMonitorDataAccess::Release()
{
    if (!m_bHeld)
        return;
    // Cleared first, so the destructor sends nothing more after an early Release.
    m_bHeld = false;
    m_pMonitor->SetValue(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr);
}
