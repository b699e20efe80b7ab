// Result codes of the clinical libraries (0 or above success, below 0 failure), their texts and
// the process-wide last result with its other reason.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/CriticalSection.h"

class BREVANT_EXPORT VyxResult {
public:
    static int IsSuccess(int code) { return code >= 0 ? 1 : 0; }
    static int IsFailure(int code) { return code < 0 ? 1 : 0; }
    static CString GetResultString(int code);
    static int SetLastResult(int code, DWORD otherReason);
    static int GetLastResult();
    static DWORD GetOtherReason();
    static CString GetLastResultString();
    static CString GetResultString_ADO(DWORD reason);
    static CString GetResultString_GdiPlus(DWORD reason);
    static CString GetResultString_OLEDB(DWORD reason);
    static CString GetResultString_ORACLE(DWORD reason);
    static CString GetResultString_Win32(DWORD reason);
    static CString GetResultString_WinSock(DWORD reason);
    static CString GetLastResultString_Other();

private:
    VyxResult();

    static int s_LastResult;
    static DWORD s_dwOtherReason;
    static CCriticalSection s_csResult;
};
