#include "base/Heap.h"
#include "base/MemoryStatus.h"
#include "base/Registry.h"
#include "base/SystemError.h"
#include "testkit/Sanitizers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

SIZE_T ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters;
    return GetProcessMemoryInfo(nullptr, &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

} // namespace

// Blocks freed below blocks still in use stay resident: the allocator can only shrink the heap
// from its top. Compacting gives their pages back and leaves the heap usable.
TEST(Heap, CompactingGivesTheFreedBlocksPagesBack)
{
#ifdef TESTKIT_SANITIZER_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks itself";
#endif
    constexpr std::size_t kBlock = 8 << 10;
    constexpr std::size_t kBlocks = 4096;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
    }
    // Every sixteenth block stays: the heap cannot shrink under them.
    for (std::size_t i = 0; i < kBlocks; ++i)
        if (i % 16 != 15)
            blocks[i].reset();
    const SIZE_T before = ResidentBytes();
    ASSERT_GT(before, 0u);
    EXPECT_GE(HeapCompact(GetProcessHeap(), 0), kBlock * kBlocks / 2);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_GE(before, ResidentBytes() + kBlock * kBlocks / 2);
    // The free blocks serve requests again.
    auto again = std::make_unique<char[]>(kBlock * 16);
    std::memset(again.get(), 2, kBlock * 16);
    EXPECT_EQ(again[kBlock * 16 - 1], 2);
}

TEST(Heap, AnotherHandleIsRefused)
{
    char other = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(HeapCompact(&other, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcessHeap(), GetProcessHeap());
    EXPECT_NE(GetProcessHeap(), nullptr);
}

// A thread that grows its part of the heap ahead holds none of it resident afterwards, and the
// small blocks it then keeps (a parsed header's tree, a few thousand times) are served from it.
TEST(Heap, ReservingAThreadsHeapKeepsNothingResident)
{
#ifdef TESTKIT_SANITIZER_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
#endif
    constexpr SIZE_T kReserve = 48 << 20;
    constexpr std::size_t kBlock = 200;
    constexpr std::size_t kBlocks = 100000;
    SIZE_T before = 0;
    SIZE_T reserved = 0;
    std::size_t filled = 0;
    std::thread reader([&] {
        before = ResidentBytes();
        ReserveThreadHeap(kReserve);
        reserved = ResidentBytes();
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(kBlocks);
        for (std::size_t i = 0; i < kBlocks; ++i) {
            blocks.emplace_back(new char[kBlock]);
            std::memset(blocks.back().get(), 3, kBlock);
        }
        for (const auto& block : blocks)
            filled += block[kBlock - 1] == 3 ? 1 : 0;
    });
    reader.join();
    ASSERT_GT(before, 0u);
    EXPECT_LT(reserved, before + kReserve / 8);
    EXPECT_EQ(filled, kBlocks);
}
