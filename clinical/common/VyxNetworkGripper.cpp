#include "common/VyxNetworkGripper.h"

#include "common/VyxGripWait.h"

VyxNetworkGripper::VyxNetworkGripper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix), m_pWait(std::make_unique<VyxGripWait>(*this, m_Status))
{
}

VyxNetworkGripper::VyxNetworkGripper(const VyxNetworkGripper& other)
    : VyxLog(other), m_pWait(std::make_unique<VyxGripWait>(*this, m_Status))
{
    *this = other;
}

VyxNetworkGripper::~VyxNetworkGripper() = default;

VyxNetworkGripper& VyxNetworkGripper::operator=(const VyxNetworkGripper& other)
{
    if (this == &other)
        return *this;
    VyxLog::operator=(other);
    m_dwGripTime = other.m_dwGripTime;
    m_Status = other.m_Status.load();
    m_bPeekMessage = other.m_bPeekMessage;
    m_pWait->CopyFrom(*other.m_pWait);
    return *this;
}

int VyxNetworkGripper::IsGripped() const { return m_pWait->IsArmed(); }

int VyxNetworkGripper::GripEx(DWORD limit) { return m_pWait->Grip(limit, GRIPPER_ARMED, 1); }

GRIPPER_STATUS VyxNetworkGripper::Wait() { return m_pWait->Wait(m_bPeekMessage, GRIPPER_TIMEOUT); }

void VyxNetworkGripper::Release() { m_pWait->Release(GRIPPER_COMPLETED, L"-"); }

void VyxNetworkGripper::ReleaseEx(GRIPPER_STATUS status)
{
    SetStatus(status);
    Release();
}

void VyxNetworkGripper::Reset() { m_pWait->Reset(); }
