#include "base/BlockPool.h"
#include "base/MemoryStatus.h"
#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

std::size_t Page()
{
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Resident pages of a mapped range, as the kernel reports them.
std::size_t Resident(const void* block, std::size_t size)
{
    std::vector<unsigned char> states((size + Page() - 1) / Page());
    if (::mincore(const_cast<void*>(block), size, states.data()) != 0)
        return 0;
    return static_cast<std::size_t>(std::count_if(states.begin(), states.end(), [](unsigned char s) { return (s & 1) != 0; }));
}

bool AllZero(const unsigned char* block, std::size_t size)
{
    return std::all_of(block, block + size, [](unsigned char b) { return b == 0; });
}

bool Given(CBlockPool& pool, void* block)
{
    return pool.Give(block) == CBlockPool::Given::Yes;
}

} // namespace

// Sizes around a page, a frame, a huge page and beyond an arena: each block page-aligned,
// zeroed, resident at once, apart from every other, and its bytes its own.
TEST(BlockPool, BlocksAreAlignedZeroedResidentAndApart)
{
    CBlockPool pool;
    const std::vector<std::size_t> sizes = {1, 4096, 4097, 512 * 1024, 2 * kMiB + 5, 100 * kMiB + 3, 7};
    std::vector<unsigned char*> blocks;
    for (const std::size_t size : sizes) {
        auto* block = static_cast<unsigned char*>(pool.Take(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % Page(), 0u) << size;
        EXPECT_EQ(Resident(block, size), (size + Page() - 1) / Page()) << size;
        EXPECT_TRUE(AllZero(block, size)) << size;
        std::fill(block, block + size, static_cast<unsigned char>(blocks.size() + 1));
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + sizes[i], [i](unsigned char b) { return b == i + 1; })) << sizes[i];
    for (unsigned char* block : blocks)
        EXPECT_TRUE(Given(pool, block));
}

// A block given back leaves no page resident, is not the pool's any more, and its range,
// carved again, reads as zeros; blocks between stay as they were.
TEST(BlockPool, GivenBackBlocksReturnTheirPagesAndComeBackZeroed)
{
    CBlockPool pool;
    const std::size_t size = 512 * 1024;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 6; ++i) {
        blocks.push_back(static_cast<unsigned char*>(pool.Take(size)));
        ASSERT_NE(blocks.back(), nullptr);
        std::fill(blocks.back(), blocks.back() + size, static_cast<unsigned char>(0xA0 + i));
    }
    std::vector<std::size_t> serials;
    for (unsigned char* block : blocks)
        serials.push_back(pool.Serial(block));
    for (int i : {1, 2, 4}) {
        ASSERT_TRUE(Given(pool, blocks[static_cast<std::size_t>(i)]));
        EXPECT_EQ(pool.Serial(blocks[static_cast<std::size_t>(i)]), 0u) << i;
        EXPECT_EQ(Resident(blocks[static_cast<std::size_t>(i)], size), 0u) << i;
        EXPECT_FALSE(Given(pool, blocks[static_cast<std::size_t>(i)])) << i;
    }
    // Two given-back neighbours make one range: a block of both fits there.
    auto* joined = static_cast<unsigned char*>(pool.Take(2 * size));
    EXPECT_EQ(joined, blocks[1]);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(AllZero(joined, 2 * size));
    auto* again = static_cast<unsigned char*>(pool.Take(size));
    EXPECT_EQ(again, blocks[4]);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(AllZero(again, size));
    // Taken again at the same address is another take: a reader of the first one tells them apart.
    EXPECT_NE(pool.Serial(again), 0u);
    EXPECT_NE(pool.Serial(again), serials[4]);
    EXPECT_NE(pool.Serial(joined), serials[1]);
    EXPECT_EQ(pool.Serial(blocks[0] + 4096), 0u);
    for (int i : {0, 3, 5}) {
        EXPECT_NE(serials[static_cast<std::size_t>(i)], 0u) << i;
        EXPECT_EQ(pool.Serial(blocks[static_cast<std::size_t>(i)]), serials[static_cast<std::size_t>(i)]) << i;
    }
    for (int i : {0, 3, 5})
        EXPECT_TRUE(std::all_of(blocks[static_cast<std::size_t>(i)], blocks[static_cast<std::size_t>(i)] + size,
                                [i](unsigned char b) { return b == 0xA0 + i; }))
            << i;
    for (unsigned char* block : {blocks[0], blocks[3], blocks[5], joined, again})
        EXPECT_TRUE(Given(pool, block));
}

TEST(BlockPool, RefusesWhatItCannotHaveOrDoesNotOwn)
{
    CBlockPool pool;
    EXPECT_EQ(pool.Take(0), nullptr);
    EXPECT_EQ(pool.Take(SIZE_MAX), nullptr);
    EXPECT_EQ(pool.Take(SIZE_MAX - 4096), nullptr);
    int local = 0;
    EXPECT_FALSE(Given(pool, &local));
    EXPECT_FALSE(Given(pool, nullptr));
    auto* block = static_cast<unsigned char*>(pool.Take(8192));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(Given(pool, block + 4096));
    EXPECT_TRUE(Given(pool, block));
}

// Threads taking and giving back at once never share a byte.
TEST(BlockPool, ThreadsTakeAndGiveBlocksOfTheirOwn)
{
    CBlockPool pool;
    std::vector<int> faults(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&pool, &faults, t] {
            const std::size_t size = 128 * 1024 + 4096 * static_cast<std::size_t>(t);
            for (int round = 0; round < 40; ++round) {
                auto* block = static_cast<unsigned char*>(pool.Take(size));
                if (block == nullptr || !AllZero(block, size)) {
                    ++faults[static_cast<std::size_t>(t)];
                    continue;
                }
                std::fill(block, block + size, static_cast<unsigned char>(t + 1));
                std::this_thread::yield();
                if (!std::all_of(block, block + size, [t](unsigned char b) { return b == t + 1; }))
                    ++faults[static_cast<std::size_t>(t)];
                Given(pool, block);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::count(faults.begin(), faults.end(), 0), 8);
}

namespace {

// Mappings of the process that overlap [from, to), as the kernel lists them. Only those of the
// blocks' own range count: the sanitizer's allocator and other tests map and unmap elsewhere.
int MappingsOver(const unsigned char* from, const unsigned char* to)
{
    std::ifstream in("/proc/self/maps");
    int overlapping = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t dash = line.find('-');
        const auto start = std::stoull(line.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(line.substr(dash + 1), nullptr, 16);
        if (start < reinterpret_cast<std::uintptr_t>(to) && reinterpret_cast<std::uintptr_t>(from) < end)
            ++overlapping;
    }
    return overlapping;
}

} // namespace

// Prefaulted blocks from VirtualAlloc are the pool's: many small frames share the mappings
// of their arena (the kernel's list of them is the oracle) and each holds only its own pages;
// VirtualFree gives them back and the arena goes with the last.
TEST(BlockPool, PrefaultedVirtualBlocksShareTheirArenasMappings)
{
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 200; ++i) {
        blocks.push_back(static_cast<unsigned char*>(
            VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT | MEM_PREFAULT, PAGE_READWRITE)));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()[8191] = 1;
    }
    // Blocks lie next to each other: no page of bookkeeping between.
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.back() - sorted.front(), 199 * 8192);
    const unsigned char* from = sorted.front();
    const unsigned char* to = sorted.back() + 8192;
    const int mapped = MappingsOver(from, to);
    EXPECT_GE(mapped, 1);
    EXPECT_LE(mapped, 2);
    for (unsigned char* block : blocks)
        EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    EXPECT_EQ(MappingsOver(from, to), 0);
}

// A block given back twice, or an address inside one, fails and leaves its neighbours whole.
TEST(BlockPool, SecondReleasesAndInnerAddressesChangeNothing)
{
    const std::size_t size = 64 * 1024;
    auto* first = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_PREFAULT, PAGE_READWRITE));
    auto* second = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_PREFAULT, PAGE_READWRITE));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::fill(first, first + size, 0x5A);
    std::fill(second, second + size, 0xA5);
    EXPECT_FALSE(VirtualFree(second + 4096, 0, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(second, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(second, 0, MEM_RELEASE));
    EXPECT_TRUE(std::all_of(first, first + size, [](unsigned char b) { return b == 0x5A; }));
    EXPECT_TRUE(VirtualFree(first, 0, MEM_RELEASE));
}

// A block taken ahead of its filler holds no page until MakeResident, which makes them all
// resident in one pass; until then its bytes are promised (Unfilled), and a give-back of an
// unfilled block ends the promise too.
TEST(BlockPool, BlocksTakenAheadBecomeResidentWhereTheyAreFilled)
{
    CBlockPool pool;
    const std::vector<std::size_t> sizes = {1, 4097, 512 * 1024, 2 * kMiB + 5};
    std::vector<unsigned char*> blocks;
    std::size_t promised = 0;
    for (const std::size_t size : sizes) {
        auto* block = static_cast<unsigned char*>(pool.Take(size, false));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(Resident(block, size), 0u) << size;
        promised += (size + Page() - 1) / Page() * Page();
        EXPECT_EQ(pool.Unfilled(), promised) << size;
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t pages = (sizes[i] + Page() - 1) / Page();
        ASSERT_TRUE(pool.MakeResident(blocks[i])) << sizes[i];
        EXPECT_EQ(Resident(blocks[i], sizes[i]), pages) << sizes[i];
        EXPECT_TRUE(AllZero(blocks[i], sizes[i])) << sizes[i];
        promised -= pages * Page();
        EXPECT_EQ(pool.Unfilled(), promised) << sizes[i];
        // Once more changes nothing.
        EXPECT_TRUE(pool.MakeResident(blocks[i])) << sizes[i];
        EXPECT_EQ(pool.Unfilled(), promised) << sizes[i];
    }
    // Resident blocks and the unfilled one given back alike: nothing is promised any more.
    for (unsigned char* block : blocks)
        EXPECT_TRUE(Given(pool, block));
    EXPECT_EQ(pool.Unfilled(), 0u);
    // Not ours, or given back already: left alone, no failure to report.
    int local = 0;
    EXPECT_TRUE(pool.MakeResident(&local));
    EXPECT_TRUE(pool.MakeResident(blocks[0]));
    EXPECT_EQ(pool.Unfilled(), 0u);
}

// VirtualAlloc's pooled blocks come from the same arenas without their pages; until they are
// filled the process's private bytes count them and the available memory leaves them out,
// as a committed block on Windows, so the memory budget sees them at once.
TEST(BlockPool, PooledVirtualBlocksCountAsCommittedUntilFilled)
{
    const auto privateBytes = [] {
        PROCESS_MEMORY_COUNTERS_EX counters;
        EXPECT_TRUE(GetProcessMemoryInfo(nullptr, &counters, sizeof counters));
        return static_cast<long long>(counters.PagefileUsage);
    };
    const long long size = 64 * static_cast<long long>(kMiB);
    const long long slack = 8 * static_cast<long long>(kMiB);
    const std::size_t unfilled = CBlockPool::Process().Unfilled();
    const long long before = privateBytes();
    auto* block = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, static_cast<SIZE_T>(size), MEM_RESERVE | MEM_COMMIT | MEM_POOLED, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Resident(block, static_cast<std::size_t>(size)), 0u);
    EXPECT_EQ(CBlockPool::Process().Unfilled(), unfilled + static_cast<std::size_t>(size));
    EXPECT_NEAR(static_cast<double>(privateBytes() - before), static_cast<double>(size), static_cast<double>(slack));
    // Filled: the same bytes, now as resident pages.
    ASSERT_TRUE(CBlockPool::Process().MakeResident(block));
    EXPECT_EQ(Resident(block, static_cast<std::size_t>(size)), static_cast<std::size_t>(size) / Page());
    EXPECT_EQ(CBlockPool::Process().Unfilled(), unfilled);
    EXPECT_NEAR(static_cast<double>(privateBytes() - before), static_cast<double>(size), static_cast<double>(slack));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    EXPECT_NEAR(static_cast<double>(privateBytes() - before), 0.0, static_cast<double>(slack));
}
