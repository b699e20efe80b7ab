// Suspends the calling thread (the Win32 Sleep).
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT void Sleep(DWORD milliseconds);
