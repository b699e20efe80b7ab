// The main program's trace: a wide printf-style text to the debugger output, at most 259
// characters, unless the log level is 10 (ordinary traces off, speed traces on).
#pragma once

#include "base/Types.h"

void ZeltoTrace(LPCWSTR format, ...);
void ZeltoTraceForSpeed(LPCWSTR format, ...);
