// The ids of the running process and thread, as the Windows calls name them.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT DWORD GetCurrentProcessId();
// The system's id of the calling thread (the one /proc and the debuggers show).
PLATFORM_BASE_EXPORT DWORD GetCurrentThreadId();
