// The data unit of a virtual monitor taken under the monitor's lock (its query 9103) and given
// back (its command 8204) when the access ends, on every way out of the caller's scope.
#pragma once

#include "viewer/module/HalvexExport.h"

class CVDataUnit;
class CVVirtualMonitor;

class HALVEX_EXPORT CVMonitorDataAccess {
public:
    // Null monitor, or a monitor without data unit: nothing is held.
    explicit CVMonitorDataAccess(CVVirtualMonitor* monitor);
    ~CVMonitorDataAccess();
    CVMonitorDataAccess(const CVMonitorDataAccess&) = delete;
    CVMonitorDataAccess& operator=(const CVMonitorDataAccess&) = delete;

    CVDataUnit* Get() const { return m_pUnit; }
    bool IsHeld() const { return m_bHeld; }
    // Gives the lock back now (the unit pointer stays readable).
    void Release();

private:
    CVVirtualMonitor* m_pMonitor;
    CVDataUnit* m_pUnit = nullptr;
    bool m_bHeld = false;
};
