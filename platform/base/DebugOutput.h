// The debugger output channel. Windows shows these texts only to an attached debugger; here
// they go to standard error when the environment variable PELIDOR_DEBUG_OUTPUT is set
// (to anything but "0"), and nowhere otherwise.
#pragma once

#include "base/Types.h"

void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }

// True when debug output is shown (read once).
bool IsDebugOutputEnabled();
