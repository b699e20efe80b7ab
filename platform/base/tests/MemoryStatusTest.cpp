#include "base/MemoryStatus.h"
#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MemoryStatus, ReadsThisMachineInSixtyFourBits)
{
    MEMORYSTATUSEX status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);

    PROCESS_MEMORY_COUNTERS_EX counters;
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &counters, sizeof counters));
    // Committed, written private pages show in the private bytes.
    const SIZE_T size = 64u << 20;
    auto* block = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    PROCESS_MEMORY_COUNTERS_EX after;
    ASSERT_TRUE(GetProcessMemoryInfo(nullptr, &after, sizeof after));
    EXPECT_GE(after.PagefileUsage + (8u << 20), counters.PagefileUsage + size);
    VirtualFree(block, 0, MEM_RELEASE);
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

    memorystatus::SetMemoryStatusOverride(&status, nullptr);
    EXPECT_TRUE(GlobalMemoryStatusEx(&read));
    EXPECT_FALSE(GetProcessMemoryInfo(nullptr, &readCounters, sizeof readCounters));
    memorystatus::ClearMemoryStatusOverride();
    EXPECT_TRUE(GetProcessMemoryInfo(nullptr, &readCounters, sizeof readCounters));
    EXPECT_NE(read.ullTotalPhys, 0u);
}
