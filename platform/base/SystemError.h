// The calling thread's last Windows error code and the system's message texts of the codes.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT DWORD GetLastError();
PLATFORM_BASE_EXPORT void SetLastError(DWORD code);

namespace base {

// The system's message for the code (ending with "\r\n", as the system gives it); false when
// the system has no message for it.
PLATFORM_BASE_EXPORT bool SystemErrorMessage(DWORD code, CString& message);

} // namespace base
