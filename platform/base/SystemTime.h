// The local and the universal time of day in the Windows record, to the millisecond.
#pragma once

#include "base/Types.h"

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
// Minutes west of UTC now, daylight saving included, as Windows' time-zone bias counts.
LONG GetLocalTimeBias();
