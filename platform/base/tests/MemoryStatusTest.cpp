/*
 * Checks the memory figures of the machine and of this process against a block it allocates
 * itself, against what awk reads from /proc, and against figures set by an override. The override
 * is state shared by the whole program: while it is set, both query functions answer from it. The
 * test that sets it therefore clears it again before it ends.
 */
#include "base/MemoryStatus.h"
#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

TEST(MemoryStatus, ReadsThisMachineInSixtyFourBits)
{
    MEMORYSTATUSEX status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);

    PROCESS_MEMORY_COUNTERS_EX counters;
    // The null process handle stands for this process: the block allocated below has to show in
    // its figures.
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &counters, sizeof counters));
    // Committed, written private pages show in the private bytes.
    const SIZE_T size = 64u << 20;
    auto* block = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    // Writing to each page makes the kernel back it with memory, which reserving and committing
    // alone need not do.
    std::memset(block, 1, size);
    PROCESS_MEMORY_COUNTERS_EX after;
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &after, sizeof after));
    // The 8 MiB on the left allow for other memory given back between the two readings, so a
    // growth of 56 MiB or more passes for the 64 MiB block.
    EXPECT_GE(after.PagefileUsage + (8u << 20), counters.PagefileUsage + size);
    VirtualFree(block, 0, MEM_RELEASE);
}

namespace {

// A kilobyte figure of a /proc file as awk reads it, in bytes; 0 when there is none.
unsigned long long AwkKilobytes(const std::string& key, const std::string& file)
{
    // The first field of such a line includes the colon, so the key "MemTotal" is compared as
    // "MemTotal:".
    const std::string command = "awk '$1 == \"" + key + ":\" { print $2 }' " + file;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0;
    unsigned long long kilobytes = 0;
    // When no line matches, awk prints nothing and fscanf returns EOF, which becomes 0.
    if (std::fscanf(pipe, "%llu", &kilobytes) != 1)
        kilobytes = 0;
    ::pclose(pipe);
    // The kB of /proc are units of 1024 bytes.
    return kilobytes * 1024ull;
}

} // namespace

TEST(MemoryStatus, FiguresAreTheKernelsAsAwkReadsThem)
{
    MEMORYSTATUSEX status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(status.ullTotalPhys, AwkKilobytes("MemTotal", "/proc/meminfo"));
    // The virtual size comes from statm; awk reads the status file of this process. Other
    // threads of the test program may map a little between the two reads.
    const unsigned long long virtualSize = AwkKilobytes("VmSize", "/proc/" + std::to_string(::getpid()) + "/status");
    ASSERT_GT(virtualSize, 0u);
    // What is in use is the total less what is still available.
    const unsigned long long ours = status.ullTotalVirtual - status.ullAvailVirtual;
    // The figures are unsigned, so the smaller is taken from the larger; otherwise a small
    // negative difference would wrap to a huge number. Up to 64 MiB apart is accepted.
    EXPECT_LT(ours > virtualSize ? ours - virtualSize : virtualSize - ours, 64ull << 20);

    PROCESS_MEMORY_COUNTERS_EX counters;
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &counters, sizeof counters));
    EXPECT_GT(counters.PeakWorkingSetSize, 0u);
    // The peak can't lie below the present size.
    EXPECT_GE(counters.PeakWorkingSetSize, counters.WorkingSetSize);
}

TEST(MemoryStatus, OverrideAnswersEveryFigureAndCanFail)
{
    MEMORYSTATUSEX status;
    status.ullTotalPhys = 16ull << 30;
    status.ullAvailPhys = 5ull << 30;
    status.ullAvailVirtual = 1ull << 40;
    PROCESS_MEMORY_COUNTERS_EX counters;
    counters.PagefileUsage = 3ull << 30;
    memorystatus::SetMemoryStatusOverride(&status, &counters);
    MEMORYSTATUSEX read;
    PROCESS_MEMORY_COUNTERS_EX readCounters;
    ASSERT_TRUE(GlobalMemoryStatusEx(&read));
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &readCounters, sizeof readCounters));
    EXPECT_EQ(read.ullTotalPhys, 16ull << 30);
    EXPECT_EQ(read.ullAvailPhys, 5ull << 30);
    EXPECT_EQ(readCounters.PagefileUsage, 3ull << 30);

    // A null pointer in the override makes that one query fail, while the other still answers from
    // the given figures.
    memorystatus::SetMemoryStatusOverride(&status, nullptr);
    EXPECT_TRUE(GlobalMemoryStatusEx(&read));
    EXPECT_FALSE(GetProcessMemoryInfo(nullptr, &readCounters, sizeof readCounters));
    // After clearing, the process query that has just failed succeeds again.
    memorystatus::ClearMemoryStatusOverride();
    EXPECT_TRUE(GetProcessMemoryInfo(nullptr, &readCounters, sizeof readCounters));
    EXPECT_NE(read.ullTotalPhys, 0u);
}
