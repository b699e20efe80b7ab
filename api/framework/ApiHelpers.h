// Exported helpers of the imaging library that need no window: the Windows error text, the
// resource manager and zoom ratio of the monitor under a screen point, and the privilege test.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

CORBANT_EXPORT_BEGIN

// The system's message for the code; "Unknown error!" when the system has none.
CString GetLastErrorEx(DWORD code);
// The same for the calling thread's last error.
CString GetLastErrorEx();

// The resource manager of the monitor under the point (global object 1008 below ratio 120,
// 1012 from 120 to 159, 1011 from 160); null without a monitor.
void* GetResManager(POINT point);
// The ratio of that monitor divided by 100; 1.0 without a monitor.
float GetResRatio(POINT point);

// The system grants privilege 302 (showing instances whose hide flag is set) and no other.
int CheckPrivilege(int code);

namespace corbant {

constexpr int kPrivilegeShowHidden = 302;

} // namespace corbant

CORBANT_EXPORT_END
