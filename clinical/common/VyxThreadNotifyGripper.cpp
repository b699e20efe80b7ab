#include "common/VyxThreadNotifyGripper.h"

#include "common/VyxGripWait.h"


VyxThreadNotifyGripper::VyxThreadNotifyGripper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix), m_pWait(std::make_unique<VyxGripWait>(*this, m_dwStatus))
{
}

VyxThreadNotifyGripper::~VyxThreadNotifyGripper()
{
    ClearNotifyMap();
}

void VyxThreadNotifyGripper::AddNotifyMap(DWORD code, VyxTHREAD_CALLBACK function, DWORD_PTR user)
{
    CSingleLock hold(&m_csTable, TRUE);
    __VyxTHREAD_NOTIFYMAP& entry = m_Map[code];
    entry = __VyxTHREAD_NOTIFYMAP{1, code, 0, 0, function, user};
}

void VyxThreadNotifyGripper::AddStatusMap(DWORD code, DWORD status, int action)
{
    CSingleLock hold(&m_csTable, TRUE);
    __VyxTHREAD_NOTIFYMAP& entry = m_Map[code];
    entry = __VyxTHREAD_NOTIFYMAP{0, code, status, action, nullptr, 0};
}

void VyxThreadNotifyGripper::ClearNotifyMap()
{
    CSingleLock hold(&m_csTable, TRUE);
    m_Map.clear();
}

void VyxThreadNotifyGripper::SetDefaultNotifyProc(VyxTHREAD_CALLBACK function, DWORD_PTR user)
{
    m_pfnDefault = function;
    m_dwDefaultUser = user;
}

BOOL VyxThreadNotifyGripper::GripEx(DWORD timeout) { return m_pWait->Grip(timeout, STATUS_GRIPPED, 0); }

DWORD VyxThreadNotifyGripper::Wait() { return m_pWait->Wait(m_bPeekMessage, STATUS_TIMEOUT); }

void VyxThreadNotifyGripper::Release() { m_pWait->Release(STATUS_COMPLETED, L""); }

void VyxThreadNotifyGripper::ReleaseEx(DWORD status)
{
    SetStatus(status);
    Release();
}

void VyxThreadNotifyGripper::Reset() { m_pWait->Reset(); }

void VyxThreadNotifyGripper::ApplyStatusEntry(const __VyxTHREAD_NOTIFYMAP& entry, VyxThreadNotify* record)
{
    if (!m_pWait->IsArmed())
        return;
    m_LastNotify.Copy(record, 0);
    if (entry.nAction == ACTION_RESET)
        Reset();
    else if (entry.nAction == ACTION_RELEASE)
        ReleaseEx(entry.dwStatus);
    else
        SetStatus(entry.dwStatus);
}

BOOL VyxThreadNotifyGripper::TranslateNotify(VyxThreadNotify* record, LONG& result)
{
    CSingleLock hold(&m_csTable, TRUE);
    const auto found = m_Map.find(record->GetNotifyCode());
    if (found == m_Map.end())
        return FALSE;
    const __VyxTHREAD_NOTIFYMAP& entry = found->second;
    if (entry.nKind == 1 && entry.pfnCallBack) {
        result = entry.pfnCallBack(record, entry.dwUser);
        return TRUE;
    }
    // A function entry without a function acts as a plain status entry of status 0.
    ApplyStatusEntry(entry.nKind == 1 ? __VyxTHREAD_NOTIFYMAP{0, entry.dwNotifyCode, 0, ACTION_SET, nullptr, 0} : entry,
                     record);
    return TRUE;
}

LONG VyxThreadNotifyGripper::_ThreadCallBackEntry(VyxThreadNotify* record, DWORD_PTR user)
{
    auto* waiter = reinterpret_cast<VyxThreadNotifyGripper*>(user);
    VyxThreadNotify copy;
    copy.Copy(record, 0);
    if (!waiter)
        return 0;
    LONG result = 0;
    const BOOL handled = waiter->TranslateNotify(&copy, result);
    if (handled && !waiter->m_bAlwaysDefault)
        return result;
    if (waiter->m_pfnDefault)
        return waiter->m_pfnDefault(&copy, waiter->m_dwDefaultUser);
    return handled ? result : 0;
}
