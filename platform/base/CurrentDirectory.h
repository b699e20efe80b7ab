// The process's current directory, with the Windows calls' names and results. Paths use "/".
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// The length written without the terminator; the size needed (with it) when the buffer is
// too small; 0 on failure.
PLATFORM_BASE_EXPORT DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
PLATFORM_BASE_EXPORT BOOL SetCurrentDirectoryW(LPCWSTR path);
