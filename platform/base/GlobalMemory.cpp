/*
 * Blocks live in one process-wide table under made-up handle numbers, and each call looks its
 * handle up under the table's mutex. A handle is therefore not an address: the bytes are reached
 * through GlobalLock. The mutex guards the table and the lock counts, not the bytes a caller reads
 * and writes through the locked pointer.
 */
#include "base/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace global_memory {

struct Block {
    std::vector<BYTE> bytes;
    int locks = 0;
};

struct Table {
    std::mutex mutex;
    std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
    UINT_PTR next = 0x1000;
};

Table& Blocks()
{
    static Table table;
    return table;
}

// The caller must hold t.mutex for as long as it uses the result, since another thread could
// otherwise free the block.
Block* Find(Table& t, HGLOBAL h)
{
    const auto it = t.blocks.find(h);
    return it == t.blocks.end() ? nullptr : it->second.get();
}

} // namespace global_memory

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes)
{
    auto& t = global_memory::Blocks();
    auto block = std::make_unique<global_memory::Block>();
    try {
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::lock_guard lock(t.mutex);
    // The first handle is 0x1010, the next 0x1020; numbers of freed blocks are not handed out
    // again, so a stale handle is not found.
    const auto h = reinterpret_cast<HGLOBAL>(t.next += 0x10);
    t.blocks.emplace(h, std::move(block));
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT)
{
    auto& t = global_memory::Blocks();
    std::lock_guard lock(t.mutex);
    global_memory::Block* b = global_memory::Find(t, h);
    // Resizing may move the bytes, which would leave a locker's pointer dangling.
    if (!b || b->locks > 0) return nullptr;
    try {
        b->bytes.resize(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return h;
}

void* GlobalLock(HGLOBAL h)
{
    auto& t = global_memory::Blocks();
    std::lock_guard lock(t.mutex);
    global_memory::Block* b = global_memory::Find(t, h);
    if (!b) return nullptr;
    ++b->locks;
    // A block of no bytes still locks to a valid address.
    if (b->bytes.empty()) b->bytes.reserve(1);
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h)
{
    auto& t = global_memory::Blocks();
    std::lock_guard lock(t.mutex);
    global_memory::Block* b = global_memory::Find(t, h);
    if (!b || b->locks == 0) return FALSE;
    // With two locks the first unlock gives TRUE and the second FALSE.
    return --b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL h)
{
    auto& t = global_memory::Blocks();
    std::lock_guard lock(t.mutex);
    global_memory::Block* b = global_memory::Find(t, h);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    auto& t = global_memory::Blocks();
    std::lock_guard lock(t.mutex);
    return t.blocks.erase(h) ? nullptr : h;
}
