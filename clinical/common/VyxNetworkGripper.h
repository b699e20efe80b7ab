// Lets a thread wait, within a time limit, until an operation it started is released by
// another thread or a callback. Statuses: 0 armed, 3 completed, 5 timed out; the releasing
// side may give others.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"

#include "base/Types.h"

#include <atomic>
#include <memory>

class VyxGripWait;

using GRIPPER_STATUS = DWORD;

class BREVANT_EXPORT VyxNetworkGripper : public VyxLog {
public:
    enum : DWORD { GRIPPER_ARMED = 0, GRIPPER_COMPLETED = 3, GRIPPER_TIMEOUT = 5 };

    explicit VyxNetworkGripper(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    VyxNetworkGripper(const VyxNetworkGripper& other);
    // Wakes a wait in progress.
    ~VyxNetworkGripper() override;
    VyxNetworkGripper& operator=(const VyxNetworkGripper& other);

    int GripEx(DWORD limit);
    int Grip() { return GripEx(m_dwGripTime); }
    GRIPPER_STATUS Wait();
    void Release();
    void ReleaseEx(GRIPPER_STATUS status);
    void Reset();

    void SetStatus(GRIPPER_STATUS status) { m_Status = status; }
    GRIPPER_STATUS GetStatus() const { return m_Status.load(); }
    int IsCompleted() const { return GetStatus() == GRIPPER_COMPLETED; }
    int IsTimeout() const { return GetStatus() == GRIPPER_TIMEOUT; }
    int IsGripped() const;
    void SetGripTime(DWORD limit) { m_dwGripTime = limit; }
    void EnablePeekMessage(int enable) { m_bPeekMessage = enable; }

private:
    DWORD m_dwGripTime = 0xFFFFFFFFu;
    std::atomic<GRIPPER_STATUS> m_Status{0};
    int m_bPeekMessage = 1;
    std::unique_ptr<VyxGripWait> m_pWait;
};
