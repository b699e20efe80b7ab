// Named file mappings (shared memory between processes or modules) with the Windows
// calls' names: a mapping made by CreateFileMapping under a name is opened elsewhere
// with OpenFileMapping and read through views.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"
#include "base/VirtualMemory.h"  // the page protections

PLATFORM_BASE_EXPORT_BEGIN

constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_WRITE = 0x0002;

// A new named mapping of the given size, backed by memory (the file argument of the
// Windows call is always the paging file here); the existing one of that name, with the last
// error 183 (already exists). Null on failure.
HANDLE CreateFileMapping(HANDLE file, void* attributes, DWORD protect, DWORD sizeHigh, DWORD sizeLow, LPCTSTR name);
// An existing named mapping; null when there is none of that name.
HANDLE OpenFileMapping(DWORD desiredAccess, BOOL inheritHandle, LPCTSTR name);
// A view of `bytes` bytes from the offset (a multiple of the allocation granularity,
// 65536), 0 for the rest of the mapping; null on failure.
void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(const void* view);
// Closes a mapping handle (the mapping lives on while views or other handles exist;
// the name goes with the handle that created it).
BOOL CloseHandle(HANDLE handle);

PLATFORM_BASE_EXPORT_END
