// Whole blocks of virtual memory, as VirtualAlloc hands them out: page-aligned, zeroed, and
// released as one block by VirtualFree.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstddef>

using SIZE_T = std::size_t;

constexpr DWORD MEM_COMMIT = 0x00001000;
constexpr DWORD MEM_RESERVE = 0x00002000;
constexpr DWORD MEM_DECOMMIT = 0x00004000;
constexpr DWORD MEM_RELEASE = 0x00008000;
constexpr DWORD MEM_TOP_DOWN = 0x00100000;
// Ours, beside MEM_COMMIT: the pages are made resident at once, in one pass, for a block that
// is filled right after (taking them one fault at a time costs more). Read-write blocks come
// from a pool of arenas, exactly their pages and no page of bookkeeping.
constexpr DWORD MEM_PREFAULT = 0x40000000;
// Ours: a read-write block from the same pool, taken ahead of the thread that fills it; that
// thread makes it resident in one pass (CBlockPool::MakeResident) right before filling it.
constexpr DWORD MEM_POOLED = 0x20000000;
constexpr DWORD PAGE_NOACCESS = 0x01;
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

// Reserves and commits size bytes (both flags are needed; address hints are not supported
// and must be null). Returns null on failure or for size 0.
PLATFORM_BASE_EXPORT LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);

// Releases a block that VirtualAlloc returned (MEM_RELEASE with size 0). Null is accepted
// and fails, as on Windows.
PLATFORM_BASE_EXPORT BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

namespace virtualmemory {
// Makes the next `count` VirtualAlloc calls of this process fail, as an exhausted address
// space would (tests of the callers' failure paths).
PLATFORM_BASE_EXPORT void FailNextAllocations(int count);
} // namespace virtualmemory
