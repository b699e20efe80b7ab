// The layout information of a virtual monitor: per entry, the monitor that holds that part.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <vector>

class HALVEX_EXPORT CVVirtualMonitorInfo {
public:
    // The monitor index of the entry; -1 when there is none (entry 0 is the first monitor).
    int GetPaneID(int entry) const
    {
        return entry >= 0 && entry < GetCount() ? m_monitors[static_cast<size_t>(entry)] : -1;
    }
    int GetCount() const { return static_cast<int>(m_monitors.size()); }
    void SetMonitors(std::vector<int> monitors) { m_monitors = std::move(monitors); }

private:
    std::vector<int> m_monitors;
};
