#include "viewer/vmonitor/VMonitorDataAccess.h"

#include "viewer/vmonitor/VVirtualMonitor.h"

CVMonitorDataAccess::CVMonitorDataAccess(CVVirtualMonitor* monitor) : m_pMonitor(monitor)
{
    if (monitor != nullptr && monitor->GetValue(9103, &m_pUnit, nullptr) == 2)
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
    m_bHeld = false;
    m_pMonitor->SetValue(8204, nullptr, nullptr);
}
