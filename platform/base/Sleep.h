// Suspends the calling thread (the Win32 Sleep).
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT void Sleep(DWORD milliseconds);

// The calling thread's timed sleeps end when asked: Linux lets each run on by the thread's
// timer slack (50 us unless set) to gather wake-ups, which is 5% of a 1 ms pause.
PLATFORM_BASE_EXPORT void SetExactSleeps();
