// The debugger output channel. Windows shows these texts only to an attached debugger; here
// they go to standard error when the environment variable PELIDOR_DEBUG_OUTPUT is set
// (to anything but "0"), and nowhere otherwise.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT void OutputDebugStringA(LPCSTR text);
PLATFORM_BASE_EXPORT void OutputDebugStringW(LPCWSTR text);
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }

// True when debug output is shown (read once).
PLATFORM_BASE_EXPORT bool IsDebugOutputEnabled();
