#include "base/Heap.h"

#include "base/Registry.h"
#include "base/SystemError.h"

#include <malloc.h>

namespace {

// The handle is this object's address: it only has to differ from every other handle.
const char kProcessHeap = 0;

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
