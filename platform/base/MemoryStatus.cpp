#include "base/MemoryStatus.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

namespace memorystatus {
namespace {

struct Override {
    std::optional<MEMORYSTATUSEX> status;
    std::optional<PROCESS_MEMORY_COUNTERS_EX> counters;
    bool active = false;
};

std::mutex& OverrideLock()
{
    static std::mutex lock;
    return lock;
}

Override& CurrentOverride()
{
    static Override value;
    return value;
}

// The user address space of x86-64 and arm64 Linux: the figure when no limit is set.
constexpr ULONGLONG kUserAddressSpace = 0x7FFFFFFFF000ull;

// Values of "Key:   123 kB" lines in bytes; false when the file cannot be read.
bool ReadKilobyteFields(const char* path, const char* const* keys, ULONGLONG* values, int count)
{
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        for (int i = 0; i < count; ++i) {
            const size_t length = std::strlen(keys[i]);
            if (std::strncmp(line, keys[i], length) != 0 || line[length] != ':')
                continue;
            unsigned long long kilobytes = 0;
            if (std::sscanf(line + length + 1, "%llu", &kilobytes) == 1)
                values[i] = kilobytes * 1024ull;
        }
    }
    std::fclose(file);
    return true;
}

} // namespace

void SetMemoryStatusOverride(const MEMORYSTATUSEX* status, const PROCESS_MEMORY_COUNTERS_EX* counters)
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    Override& value = CurrentOverride();
    value.active = true;
    value.status.reset();
    value.counters.reset();
    if (status != nullptr)
        value.status = *status;
    if (counters != nullptr)
        value.counters = *counters;
}

void ClearMemoryStatusOverride()
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    CurrentOverride() = Override{};
}

} // namespace memorystatus

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status)
{
    if (status == nullptr)
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(memorystatus::OverrideLock());
        const auto& value = memorystatus::CurrentOverride();
        if (value.active) {
            if (!value.status)
                return FALSE;
            *status = *value.status;
            return TRUE;
        }
    }
    static const char* const kMemInfoKeys[] = {"MemTotal", "MemAvailable", "SwapTotal", "SwapFree"};
    ULONGLONG memInfo[4] = {0, 0, 0, 0};
    if (!memorystatus::ReadKilobyteFields("/proc/meminfo", kMemInfoKeys, memInfo, 4))
        return FALSE;
    static const char* const kSizeKeys[] = {"VmSize"};
    ULONGLONG processSize = 0;
    memorystatus::ReadKilobyteFields("/proc/self/status", kSizeKeys, &processSize, 1);

    ULONGLONG addressSpace = memorystatus::kUserAddressSpace;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        addressSpace = static_cast<ULONGLONG>(limit.rlim_cur);

    MEMORYSTATUSEX result;
    result.ullTotalPhys = memInfo[0];
    result.ullAvailPhys = memInfo[1] < memInfo[0] ? memInfo[1] : memInfo[0];
    result.dwMemoryLoad =
        memInfo[0] == 0 ? 0 : static_cast<DWORD>((memInfo[0] - result.ullAvailPhys) * 100 / memInfo[0]);
    result.ullTotalPageFile = memInfo[0] + memInfo[2];
    result.ullAvailPageFile = result.ullAvailPhys + memInfo[3];
    result.ullTotalVirtual = addressSpace;
    result.ullAvailVirtual = processSize < addressSpace ? addressSpace - processSize : 0;
    *status = result;
    return TRUE;
}

BOOL GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS_EX* counters, DWORD size)
{
    if (counters == nullptr || process != nullptr || size < sizeof(PROCESS_MEMORY_COUNTERS_EX))
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(memorystatus::OverrideLock());
        const auto& value = memorystatus::CurrentOverride();
        if (value.active) {
            if (!value.counters)
                return FALSE;
            *counters = *value.counters;
            return TRUE;
        }
    }
    static const char* const kKeys[] = {"VmHWM", "VmRSS", "RssAnon", "VmSwap"};
    ULONGLONG values[4] = {0, 0, 0, 0};
    if (!memorystatus::ReadKilobyteFields("/proc/self/status", kKeys, values, 4))
        return FALSE;
    PROCESS_MEMORY_COUNTERS_EX result;
    result.PeakWorkingSetSize = values[0];
    result.WorkingSetSize = values[1];
    result.PagefileUsage = values[2] + values[3];
    result.PeakPagefileUsage = result.PagefileUsage;
    result.PrivateUsage = result.PagefileUsage;
    *counters = result;
    return TRUE;
}
