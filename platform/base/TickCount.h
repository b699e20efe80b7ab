// Milliseconds since an arbitrary start of the machine's monotonic clock, as Windows' tick
// count: the 32-bit form wraps after about 49.7 days.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT DWORD GetTickCount();
PLATFORM_BASE_EXPORT ULONGLONG GetTickCount64();
