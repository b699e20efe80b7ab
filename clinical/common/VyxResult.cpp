#include "common/VyxResult.h"

#include "common/VyxGF.h"
#include "common/VyxLibRes.h"

#include <atomic>

int VyxResult::s_LastResult = 0;
DWORD VyxResult::s_dwOtherReason = 0;
CCriticalSection VyxResult::s_csResult;

CString VyxResult::GetResultString(int code)
{
    const UINT id = code < 0 ? static_cast<UINT>(26500 - code) : static_cast<UINT>(25501 + code);
    CString text = VyxLibRes::GetString(id);
    if (text.IsEmpty())
        text.Format(L"VyxRESULT = %d (0x%08X)", code, static_cast<unsigned>(code));
    return text;
}

int VyxResult::SetLastResult(int code, DWORD otherReason)
{
    CSingleLock lock(&s_csResult, TRUE);
    std::atomic_ref<int>(s_LastResult).store(code, std::memory_order_relaxed);
    std::atomic_ref<DWORD>(s_dwOtherReason).store(otherReason, std::memory_order_relaxed);
    return code;
}

int VyxResult::GetLastResult()
{
    return std::atomic_ref<int>(s_LastResult).load(std::memory_order_relaxed);
}

DWORD VyxResult::GetOtherReason()
{
    return std::atomic_ref<DWORD>(s_dwOtherReason).load(std::memory_order_relaxed);
}

CString VyxResult::GetLastResultString()
{
    return GetResultString(GetLastResult());
}

CString VyxResult::GetResultString_ADO(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }
CString VyxResult::GetResultString_GdiPlus(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }
CString VyxResult::GetResultString_OLEDB(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }
CString VyxResult::GetResultString_ORACLE(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }
CString VyxResult::GetResultString_Win32(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }
CString VyxResult::GetResultString_WinSock(DWORD reason) { return VyxGF::FormatMsg(reason, nullptr); }

CString VyxResult::GetLastResultString_Other()
{
    const int last = GetLastResult();
    switch (last) {
    case -80:
    case -81:
    case -82:
    case -84:
    case -85:
    case -86:
        return VyxGF::FormatMsg(GetOtherReason(), nullptr);
    default:
        return GetResultString(0);
    }
}
