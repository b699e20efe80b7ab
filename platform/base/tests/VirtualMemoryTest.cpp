#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(VirtualMemory, BlocksAreAlignedZeroedAndReleased)
{
    for (SIZE_T size : {SIZE_T(1), SIZE_T(4096), SIZE_T(5 * 1024 * 1024 + 3)}) {
        auto* block = static_cast<BYTE*>(
            VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 4096, 0u);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[size - 1], 0);
        block[size - 1] = 7;
        EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    }
}

TEST(VirtualMemory, RejectsWhatWindowsRejects)
{
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(VirtualAlloc(nullptr, 16, MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
    void* block = VirtualAlloc(nullptr, 16, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    EXPECT_FALSE(VirtualFree(block, 16, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}
