// Blocks of frames' pixels, carved from large reserved arenas: exactly the block's pages,
// made resident in one pass where the block is filled, with no page of bookkeeping beside
// each block and no mapping of its own (a study of many small frames would otherwise take a
// page more per frame and run into the system's limit of mappings). A block given back
// returns its pages to the system at once, so the memory the system reports free stays what
// the blocks in use leave.
#pragma once

#include "base/BaseExport.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class PLATFORM_BASE_EXPORT CBlockPool {
public:
    // The process's pool, behind VirtualAlloc's prefaulted blocks.
    static CBlockPool& Process();

    CBlockPool() = default;
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // A page-aligned, zeroed block of size bytes (rounded up to whole pages); null when the
    // system has no room. Resident at once, or, for a block taken ahead of the thread that
    // fills it, once MakeResident is called there.
    void* Take(std::size_t size, bool resident = true);
    // Makes a block taken without its pages resident in one pass; false only when the system
    // has no memory for them. Resident blocks and addresses not ours are left as they are.
    bool MakeResident(void* block);
    // Bytes of blocks taken but not yet made resident: promised, so not free.
    std::size_t Unfilled();
    // The number the block at this address was taken under, never the same for two takes;
    // 0 for an address no block starts at. Tells a block filled earlier from one taken anew.
    std::size_t Serial(const void* block);
    enum class Given { Yes, NotABlock, NotOurs };
    // NotABlock (an address inside an arena that no block starts at: one given back twice)
    // and NotOurs leave everything as it was.
    Given Give(void* block);

private:
    struct Arena {
        unsigned char* base = nullptr;
        std::size_t length = 0;
        std::size_t top = 0;                     // carved so far
        std::map<std::size_t, std::size_t> free; // offset -> length of given-back ranges below top
        std::size_t live = 0;                    // blocks handed out
    };
    struct Block {
        Arena* arena = nullptr;
        std::size_t length = 0;
        bool resident = false;
        std::size_t serial = 0;
    };

    // Under the lock: a range of length bytes, from a given-back range or an arena's top.
    unsigned char* Carve(std::size_t length, Arena*& owner);
    static unsigned char* CarveFrom(Arena& arena, std::size_t length);
    bool InArena(const void* address) const;
    Arena* NewArena(std::size_t length);
    // Under the lock: the range is free again; an arena left empty goes back to the system.
    void Release(Arena* arena, std::size_t offset, std::size_t length);

    std::mutex m_lock;
    std::vector<std::unique_ptr<Arena>> m_arenas;
    std::map<const void*, Block> m_blocks;
    std::size_t m_unfilled = 0;
    std::size_t m_taken = 0;
};
