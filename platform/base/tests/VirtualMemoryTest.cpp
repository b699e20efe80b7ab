/*
 * Allocates and frees blocks through VirtualAlloc and VirtualFree and checks alignment, zeroing,
 * residency and refused arguments. ResidentPages() asks the kernel which pages are in memory,
 * which tells a prefaulted block from one filled in at first touch.
 */
#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

TEST(VirtualMemory, BlocksAreAlignedZeroedAndReleased)
{
    // One byte, exactly one 4096-byte page, and a size that ends 3 bytes into its last page.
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

// Pages of the block that are resident now, as the kernel reports them.
size_t ResidentPages(const BYTE* block, size_t size)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // mincore writes one byte per page, with a partly used last page counted whole.
    std::vector<unsigned char> states((size + page - 1) / page);
    if (::mincore(const_cast<BYTE*>(block), size, states.data()) != 0)
        return 0;
    // The lowest bit says whether the page is resident; the other bits are not defined.
    return static_cast<size_t>(std::count_if(states.begin(), states.end(), [](unsigned char s) { return (s & 1) != 0; }));
}

// A prefaulted block is resident before its first touch, and is otherwise the same block:
// aligned, zeroed, released whole.
TEST(VirtualMemory, PrefaultedBlocksAreResidentAtOnce)
{
    // 2 MiB fill 512 pages and the 5 bytes more need another, so 513 are expected.
    const SIZE_T size = 2 * 1024 * 1024 + 5;
    const size_t pages = (size + 4095) / 4096;
    auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_PREFAULT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    // Has to come before the count of zeros below, which reads the whole block and would itself
    // bring the pages in.
    EXPECT_EQ(ResidentPages(block, size), pages);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 4096, 0u);
    EXPECT_EQ(std::count(block, block + size, 0), static_cast<std::ptrdiff_t>(size));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    // Without the flag the pages come at their first touch.
    auto* plain = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(plain, nullptr);
    EXPECT_LT(ResidentPages(plain, size), pages);
    EXPECT_TRUE(VirtualFree(plain, 0, MEM_RELEASE));
}

TEST(VirtualMemory, RejectsWhatWindowsRejects)
{
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE), nullptr);
    // Reserving without committing gives null.
    EXPECT_EQ(VirtualAlloc(nullptr, 16, MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
    void* block = VirtualAlloc(nullptr, 16, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    // A release takes size 0 and frees the whole block. The refused call leaves the block
    // allocated, so the next one can still free it.
    EXPECT_FALSE(VirtualFree(block, 16, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}
