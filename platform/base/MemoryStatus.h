// The machine's memory status and the process's memory counters, as GlobalMemoryStatusEx and
// GetProcessMemoryInfo report them, in 64 bits. Physical figures come from /proc/meminfo; the
// virtual space is the address-space limit (RLIMIT_AS, the whole user space without one) less
// the process's size; private bytes are its anonymous resident pages plus its swapped ones.
// Pool blocks taken but not yet filled count as committed, as a committed block does on
// Windows: private bytes of the process, not available physical memory.
// Tests replace every figure through SetMemoryStatusOverride.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

struct MEMORYSTATUSEX {
    DWORD dwLength = sizeof(MEMORYSTATUSEX);
    DWORD dwMemoryLoad = 0;  // percent of physical memory in use
    ULONGLONG ullTotalPhys = 0;
    ULONGLONG ullAvailPhys = 0;
    ULONGLONG ullTotalPageFile = 0;
    ULONGLONG ullAvailPageFile = 0;
    ULONGLONG ullTotalVirtual = 0;
    ULONGLONG ullAvailVirtual = 0;
    ULONGLONG ullAvailExtendedVirtual = 0;
};

struct PROCESS_MEMORY_COUNTERS_EX {
    DWORD cb = sizeof(PROCESS_MEMORY_COUNTERS_EX);
    DWORD PageFaultCount = 0;
    ULONGLONG PeakWorkingSetSize = 0;
    ULONGLONG WorkingSetSize = 0;
    ULONGLONG QuotaPeakPagedPoolUsage = 0;
    ULONGLONG QuotaPagedPoolUsage = 0;
    ULONGLONG QuotaPeakNonPagedPoolUsage = 0;
    ULONGLONG QuotaNonPagedPoolUsage = 0;
    ULONGLONG PagefileUsage = 0;  // the private bytes, as on Windows
    ULONGLONG PeakPagefileUsage = 0;
    ULONGLONG PrivateUsage = 0;
};

// FALSE when /proc cannot be read (or the override says so).
PLATFORM_BASE_EXPORT BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
// Only the current process (a null process handle) is answered.
PLATFORM_BASE_EXPORT BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS_EX* counters, DWORD size);

namespace memorystatus {
// Replaces the figures of both calls for the whole process; a null pointer makes that call
// fail. Cleared by ClearMemoryStatusOverride.
PLATFORM_BASE_EXPORT void SetMemoryStatusOverride(const MEMORYSTATUSEX* status, const PROCESS_MEMORY_COUNTERS_EX* counters);
PLATFORM_BASE_EXPORT void ClearMemoryStatusOverride();
} // namespace memorystatus
