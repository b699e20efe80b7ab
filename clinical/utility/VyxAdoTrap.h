// The error trap every database operation runs in: a raised _com_error becomes one ERROR
// entry of category "ADO" and the operation's failure result.
#pragma once

#include "utility/VyxAdo.h"

#include "common/VyxGF.h"

template <typename Body, typename Cleanup>
int VyxAdoTrapRun(VyxAdo& ado, const wchar_t* function, int line, Body body, Cleanup cleanup, HRESULT& failed)
{
    try {
        return static_cast<int>(body());
    } catch (const _com_error& error) {
        failed = error.Error();
        ado.SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_ADO, error.Error(), VyxGF::FormatMsg(static_cast<DWORD>(error.Error())),
                   error.Description(), CString(__FILE__), function, line, 1);
        cleanup();
        return 0;
    }
}

template <typename Body>
int VyxAdo::Trap(const wchar_t* function, bool checkDisconnect, int line, Body body)
{
    HRESULT failed = S_OK;
    const int result = VyxAdoTrapRun(*this, function, line, body, [] {}, failed);
    if (FAILED(failed) && checkDisconnect)
        CheckDisconnect(failed);
    return result;
}

template <typename Body, typename Cleanup>
int VyxAdo::Trap(const wchar_t* function, bool checkDisconnect, int line, Body body, Cleanup cleanup)
{
    HRESULT failed = S_OK;
    const int result = VyxAdoTrapRun(*this, function, line, body, cleanup, failed);
    if (FAILED(failed) && checkDisconnect)
        CheckDisconnect(failed);
    return result;
}
