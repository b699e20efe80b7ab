#include "base/VirtualMemory.h"

#include "base/BlockPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

// The block's length lives in a page of its own just below the address handed out, so
// that VirtualFree needs no size and the caller's block stays page-aligned.
std::size_t PageSize()
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::atomic<int> g_failNextAllocations{0};

}  // namespace

void virtualmemory::FailNextAllocations(int count)
{
    g_failNextAllocations.store(count);
}

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect)
{
    for (int left = g_failNextAllocations.load(); left > 0;)
        if (g_failNextAllocations.compare_exchange_weak(left, left - 1))
            return nullptr;
    if (address || size == 0 || (allocationType & MEM_COMMIT) == 0)
        return nullptr;
    int access = PROT_NONE;
    if (protect == PAGE_READWRITE)
        access = PROT_READ | PROT_WRITE;
    else if (protect == PAGE_READONLY)
        access = PROT_READ;
    else if (protect != PAGE_NOACCESS)
        return nullptr;
    if ((allocationType & (MEM_PREFAULT | MEM_POOLED)) != 0 && access == (PROT_READ | PROT_WRITE))
        return CBlockPool::Process().Take(size, (allocationType & MEM_PREFAULT) != 0);
    const std::size_t page = PageSize();
    if (size > static_cast<SIZE_T>(-1) - 2 * page)
        return nullptr;
    const std::size_t total = ((size + page - 1) / page + 1) * page;
    const int populate = (allocationType & MEM_PREFAULT) != 0 && access != PROT_NONE ? MAP_POPULATE : 0;
    void* base = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    std::memcpy(base, &total, sizeof total);
    auto* block = static_cast<BYTE*>(base) + page;
    if (access != (PROT_READ | PROT_WRITE))
        mprotect(block, total - page, access);
    return block;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType)
{
    if (!address || freeType != MEM_RELEASE || size != 0)
        return FALSE;
    switch (CBlockPool::Process().Give(address)) {
    case CBlockPool::Given::Yes:
        return TRUE;
    case CBlockPool::Given::NotABlock:
        return FALSE;
    case CBlockPool::Given::NotOurs:
        break;
    }
    auto* base = static_cast<BYTE*>(address) - PageSize();
    std::size_t total = 0;
    std::memcpy(&total, base, sizeof total);
    return munmap(base, total) == 0 ? TRUE : FALSE;
}
