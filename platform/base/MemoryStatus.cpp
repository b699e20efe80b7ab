#include "base/MemoryStatus.h"

#include "base/BlockPool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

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

// The whole text of a /proc file, read by one read() where it fits: a stdio read of the
// process's status costs three times as much, and the memory manager asks for every frame.
bool ReadProcText(const char* path, std::string& text)
{
    struct Descriptor {
        const int fd;
        ~Descriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } file{::open(path, O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return false;
    text.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        text.append(chunk, static_cast<size_t>(got));
    }
}

// Values of "Key:   123 kB" lines in bytes; false when the file cannot be read.
bool ReadKilobyteFields(const char* path, const char* const* keys, ULONGLONG* values, int count)
{
    std::string text;
    if (!ReadProcText(path, text))
        return false;
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        for (int i = 0; i < count; ++i) {
            const size_t length = std::strlen(keys[i]);
            if (end - line <= length || text.compare(line, length, keys[i]) != 0 || text[line + length] != ':')
                continue;
            const std::string value = text.substr(line + length + 1, end - line - length - 1);
            unsigned long long kilobytes = 0;
            if (std::sscanf(value.c_str(), "%llu", &kilobytes) == 1)
                values[i] = kilobytes * 1024ull;
        }
        line = end + 1;
    }
    return true;
}

// The process's virtual size (VmSize) from the first field of statm, in pages: the same
// figure as the status file's, for a fraction of its cost.
bool ReadVirtualSize(ULONGLONG* bytes)
{
    std::string text;
    unsigned long long pages = 0;
    if (!ReadProcText("/proc/self/statm", text) || std::sscanf(text.c_str(), "%llu", &pages) != 1)
        return false;
    *bytes = pages * static_cast<ULONGLONG>(::sysconf(_SC_PAGESIZE));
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
    ULONGLONG processSize = 0;
    memorystatus::ReadVirtualSize(&processSize);

    ULONGLONG addressSpace = memorystatus::kUserAddressSpace;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        addressSpace = static_cast<ULONGLONG>(limit.rlim_cur);

    MEMORYSTATUSEX result;
    result.ullTotalPhys = memInfo[0];
    result.ullAvailPhys = memInfo[1] < memInfo[0] ? memInfo[1] : memInfo[0];
    const ULONGLONG unfilled = CBlockPool::Process().Unfilled();
    result.ullAvailPhys = unfilled < result.ullAvailPhys ? result.ullAvailPhys - unfilled : 0;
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
    result.PagefileUsage = values[2] + values[3] + CBlockPool::Process().Unfilled();
    result.PeakPagefileUsage = result.PagefileUsage;
    result.PrivateUsage = result.PagefileUsage;
    *counters = result;
    return TRUE;
}
