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
