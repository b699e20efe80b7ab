#include "common/VyxNetworkGripper.h"

#include "common/VyxGripWait.h"

#include "base/TickCount.h"

VyxNetworkGripper::VyxNetworkGripper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix), m_pWait(std::make_unique<VyxGripWait>())
{
}

VyxNetworkGripper::VyxNetworkGripper(const VyxNetworkGripper& other)
    : VyxLog(other), m_pWait(std::make_unique<VyxGripWait>())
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
    if (other.m_pWait->IsArmed())
        m_pWait->Arm(other.m_pWait->GetLimit());
    else
        m_pWait->Disarm();
    return *this;
}

void VyxNetworkGripper::Debug(int category, const CString& text) { SetLog_DebugInfo(category, text, 1); }

int VyxNetworkGripper::IsGripped() const { return m_pWait->IsArmed(); }

int VyxNetworkGripper::GripEx(DWORD limit)
{
    if (m_pWait->IsArmed()) {
        Debug(1, L"ASSERT GripEx : m_bGripped == TRUE");
        return 0;
    }
    m_Status = GRIPPER_ARMED;
    m_pWait->Arm(limit);
    CString text;
    text.Format(L"GripEx : %d", static_cast<int>(limit));
    Debug(0, text);
    return 1;
}

GRIPPER_STATUS VyxNetworkGripper::Wait()
{
    if (!m_pWait->IsArmed()) {
        Debug(1, L"Wait Ignore : m_bGripped == FALSE");
        return GetStatus();
    }
    CString text;
    text.Format(L"Wait Start : %d", static_cast<int>(GetTickCount()));
    Debug(0, text);
    if (m_pWait->Wait(m_bPeekMessage))
        m_Status = GRIPPER_TIMEOUT;
    text.Format(L"Wait End : %d, STATUS = %d", static_cast<int>(GetTickCount()), static_cast<int>(GetStatus()));
    Debug(0, text);
    return GetStatus();
}

void VyxNetworkGripper::Release()
{
    CString text;
    text.Format(L"Release [%08d] : %d [%s]", static_cast<int>(GetTickCount()), static_cast<int>(GetStatus()),
                GetStatus() == GRIPPER_COMPLETED ? L"COMPLETED" : L"-");
    Debug(0, text);
    m_pWait->Release();
}

void VyxNetworkGripper::ReleaseEx(GRIPPER_STATUS status)
{
    SetStatus(status);
    Release();
}

void VyxNetworkGripper::Reset() { m_pWait->Reset(); }
