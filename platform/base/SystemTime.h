// The local and the universal time of day in the Windows record, to the millisecond.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT void GetLocalTime(SYSTEMTIME* time);
PLATFORM_BASE_EXPORT void GetSystemTime(SYSTEMTIME* time);
// Minutes west of UTC now, daylight saving included, as Windows' time-zone bias counts.
PLATFORM_BASE_EXPORT LONG GetLocalTimeBias();
