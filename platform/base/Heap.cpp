#include "base/Heap.h"

#include "base/Registry.h"
#include "base/SystemError.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The handle is this object's address: it only has to differ from every other handle.
const char kProcessHeap = 0;

// Blocks under the size the allocator maps on their own (128 KiB), so that they come from the
// thread's part of the heap; the part holds at most 64 MiB, less its own records.
constexpr SIZE_T kReserveBlock = 96 << 10;
constexpr SIZE_T kReserveLimit = 56 << 20;

} // namespace

HANDLE GetProcessHeap() { return const_cast<char*>(&kProcessHeap); }

SIZE_T HeapCompact(HANDLE heap, DWORD)
{
    if (heap != GetProcessHeap()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Every arena, and the pages inside free chunks as well as the heap's top.
    malloc_trim(0);
    SetLastError(ERROR_SUCCESS);
    return mallinfo2().fordblks;
}

void ReserveThreadHeap(SIZE_T bytes)
{
    std::vector<void*> blocks;
    blocks.reserve(std::min(bytes, kReserveLimit) / kReserveBlock + 1);
    for (SIZE_T taken = 0; taken < std::min(bytes, kReserveLimit); taken += kReserveBlock) {
        void* block = std::malloc(kReserveBlock);
        if (block == nullptr)
            break;
        blocks.push_back(block);
    }
    // Last first, so that each free joins the top of the part and its pages go back at once.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
}
