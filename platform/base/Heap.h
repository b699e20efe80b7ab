// The process heap. The allocator keeps memory the program freed for its next requests, so a
// program at rest after a burst of work holds more pages than it uses; compacting the heap
// gives the free pages back to the system.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// The handle of the process heap: the allocator behind malloc and new, all its arenas.
PLATFORM_BASE_EXPORT HANDLE GetProcessHeap();

// Gives the pages of the heap's free blocks back to the system; the blocks stay free for later
// requests, which take fresh pages. Answers the bytes free in the heap; 0 with the last error
// ERROR_INVALID_HANDLE for a handle that is not the process heap's, 0 with ERROR_SUCCESS when
// nothing is free.
PLATFORM_BASE_EXPORT SIZE_T HeapCompact(HANDLE heap, DWORD flags);

// Grows the calling thread's part of the heap once by about `bytes` and frees it again, its
// pages given back: a thread that then allocates many small blocks that stay (the trees of
// thousands of parsed headers) extends its part at each few pages otherwise, each extension a
// change of the pages' protection (a tenth of such a thread's time). At most the size of one
// part of the heap (64 MiB) is taken.
PLATFORM_BASE_EXPORT void ReserveThreadHeap(SIZE_T bytes);
