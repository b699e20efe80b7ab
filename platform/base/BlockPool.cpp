/*
 * Hands out page-rounded blocks carved from large reserved mappings and returns their memory to
 * the system when they are given back. Take records each block in m_blocks, MakeResident can fault
 * its pages in, and Give removes the record, drops the pages and returns the range to its arena.
 * m_lock guards the arenas, the records and the counters, but is released around the madvise
 * calls, so the order of steps in MakeResident and Give matters. m_unfilled is the total length of
 * blocks not marked resident.
 */
#include "base/BlockPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>

#ifndef MADV_POPULATE_WRITE
// Lets the code build with headers that lack the advice.
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Reserved, not committed: only the carved blocks take memory.
constexpr std::size_t kArenaLength = std::size_t(64) << 20;

std::size_t PageSize()
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t RoundUp(std::size_t value, std::size_t unit)
{
    return (value + unit - 1) / unit * unit;
}

// length bytes of address space aligned to a huge page; null when there is none. Huge pages
// are not asked for: on a system whose free memory is fragmented the first fault of each
// waits for compaction, which made a first load of 500 MB several times slower.
unsigned char* MapAligned(std::size_t length)
{
    // One extra huge page guarantees an aligned start inside the mapping. The head before it and
    // the tail behind it are unmapped, leaving exactly length bytes, which is what a later munmap
    // of the arena expects.
    const std::size_t padded = length + kHugePage;
    void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<unsigned char*>(raw);
    auto* aligned = reinterpret_cast<unsigned char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = padded - static_cast<std::size_t>(aligned - start) - length;
    if (tail > 0)
        munmap(aligned + length, tail);
    return aligned;
}

// Makes the pages resident in one pass; false when the system has no memory for them (a
// kernel without the advice leaves them to their first touch).
bool Populate(void* block, std::size_t length)
{
    return madvise(block, length, MADV_POPULATE_WRITE) == 0 || errno == EINVAL;
}

} // namespace

CBlockPool& CBlockPool::Process()
{
    // Never destroyed: blocks may be given back while statics are torn down.
    static auto* pool = new CBlockPool;
    return *pool;
}

// Unmaps everything, including blocks not yet given back, so their addresses are invalid
// afterwards.
CBlockPool::~CBlockPool()
{
    for (const auto& arena : m_arenas)
        munmap(arena->base, arena->length);
}

void* CBlockPool::Take(std::size_t size, bool resident)
{
    // The upper bound keeps rounding up to whole pages from wrapping.
    if (size == 0 || size > SIZE_MAX - kHugePage)
        return nullptr;
    const std::size_t length = RoundUp(size, PageSize());
    Arena* arena = nullptr;
    unsigned char* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        block = Carve(length, arena);
        if (block == nullptr)
            return nullptr;
        // A new serial for each taking lets callers tell a reused address from the block that was
        // there before.
        m_blocks[block] = Block{arena, length, false, ++m_taken};
        m_unfilled += length;
    }
    if (!resident || MakeResident(block))
        return block;
    Give(block);
    return nullptr;
}

// True also for an address that is not a block, and for a block already marked, even if another
// thread is still populating it.
bool CBlockPool::MakeResident(void* block)
{
    std::size_t length = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_blocks.find(block);
        if (found == m_blocks.end() || found->second.resident)
            return true;
        // Marked before the lock is released, so that a second caller does not populate the same
        // block; a failure undoes it below.
        found->second.resident = true;
        length = found->second.length;
        m_unfilled -= length;
    }
    if (Populate(block, length))
        return true;
    std::lock_guard<std::mutex> lock(m_lock);
    // Looked up again because the block may have been given back while the lock was free.
    const auto found = m_blocks.find(block);
    if (found != m_blocks.end() && found->second.resident) {
        found->second.resident = false;
        m_unfilled += length;
    }
    return false;
}

std::size_t CBlockPool::Unfilled()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_unfilled;
}

std::size_t CBlockPool::Serial(const void* block)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_blocks.find(block);
    return found == m_blocks.end() ? 0 : found->second.serial;
}

// The record goes first, so giving the same address twice finds no block. The range is released
// only after the pages are dropped; otherwise another thread could carve it and lose fresh data to
// the madvise. Until then the arena's live count keeps it mapped.
CBlockPool::Given CBlockPool::Give(void* block)
{
    Block given;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_blocks.find(block);
        // NotABlock means an address inside an arena where no current block starts, NotOurs one
        // outside all arenas.
        if (found == m_blocks.end())
            return InArena(block) ? Given::NotABlock : Given::NotOurs;
        given = found->second;
        if (!given.resident)
            m_unfilled -= given.length;
        m_blocks.erase(found);
    }
    // The pages go back to the system now; the range reads as zeros when carved again.
    madvise(block, given.length, MADV_DONTNEED);
    std::lock_guard<std::mutex> lock(m_lock);
    Release(given.arena, static_cast<std::size_t>(static_cast<unsigned char*>(block) - given.arena->base), given.length);
    return Given::Yes;
}

// Walks m_arenas without locking, so the caller must hold m_lock, as for the carving and releasing
// methods below.
bool CBlockPool::InArena(const void* address) const
{
    const auto* at = static_cast<const unsigned char*>(address);
    return std::any_of(m_arenas.begin(), m_arenas.end(),
                       [at](const auto& arena) { return at >= arena->base && at < arena->base + arena->length; });
}

unsigned char* CBlockPool::Carve(std::size_t length, Arena*& owner)
{
    for (const auto& arena : m_arenas)
        if (unsigned char* block = CarveFrom(*arena, length)) {
            owner = arena.get();
            return block;
        }
    owner = NewArena(length);
    return owner != nullptr ? CarveFrom(*owner, length) : nullptr;
}

// Uses the first free range that is long enough and keeps its remainder free; only when none fits
// does it take untouched space at top. A range of 0x5000 asked for 0x4000 leaves 0x1000 behind the
// block.
unsigned char* CBlockPool::CarveFrom(Arena& arena, std::size_t length)
{
    std::size_t offset = arena.top;
    const auto fits = std::find_if(arena.free.begin(), arena.free.end(),
                                   [length](const auto& range) { return range.second >= length; });
    if (fits != arena.free.end()) {
        offset = fits->first;
        const std::size_t left = fits->second - length;
        arena.free.erase(fits);
        if (left > 0)
            arena.free[offset + length] = left;
    } else if (arena.length - arena.top >= length) {
        arena.top += length;
    } else {
        return nullptr;
    }
    ++arena.live;
    return arena.base + offset;
}

CBlockPool::Arena* CBlockPool::NewArena(std::size_t length)
{
    auto arena = std::make_unique<Arena>();
    // A block above 64 MB gets an arena of its own size, rounded up to 2 MB.
    arena->length = std::max(kArenaLength, RoundUp(length, kHugePage));
    arena->base = MapAligned(arena->length);
    if (arena->base == nullptr)
        return nullptr;
    m_arenas.push_back(std::move(arena));
    return m_arenas.back().get();
}

// Merges the range with free neighbours on both sides, so free ranges never touch each other or
// top. With top at 0x6000 and 0x2000 bytes free at 0x1000, releasing 0x3000 bytes at 0x3000 makes
// one range up to top, and top falls to 0x1000.
void CBlockPool::Release(Arena* arena, std::size_t offset, std::size_t length)
{
    auto& free = arena->free;
    auto next = free.lower_bound(offset);
    if (next != free.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            offset = previous->first;
            length += previous->second;
            free.erase(previous);
        }
    }
    if (next != free.end() && offset + length == next->first) {
        length += next->second;
        free.erase(next);
    }
    if (offset + length == arena->top)
        arena->top = offset;
    else
        free[offset] = length;
    // With its last block gone the whole arena is unmapped. The erase destroys the Arena itself,
    // so it comes last and the pointer is dead afterwards.
    if (--arena->live > 0)
        return;
    munmap(arena->base, arena->length);
    m_arenas.erase(std::find_if(m_arenas.begin(), m_arenas.end(), [arena](const auto& a) { return a.get() == arena; }));
}
