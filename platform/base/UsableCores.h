// The cores this thread may run on: its affinity mask, which a process started under taskset
// or in a container's CPU set narrows, where std::thread::hardware_concurrency counts every
// core of the machine and threads sized by it oversubscribe the few given.
#pragma once

#include "base/BaseExport.h"

// At least 1.
PLATFORM_BASE_EXPORT int UsableCores();
