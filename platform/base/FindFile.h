// Directory search with the Windows rules: the pattern is the last component of the path,
// "*" and "?" are wildcards, "*.*" matches every name, case is ignored, and "." and ".." are
// reported for every folder. A last component without wildcards looks up that one entry.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)))
#endif

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

PLATFORM_BASE_EXPORT HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
PLATFORM_BASE_EXPORT BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
PLATFORM_BASE_EXPORT BOOL FindClose(HANDLE search);

namespace base {
// The Windows name match: "*" and "?" wildcards, case ignored, "*.*" for every name.
PLATFORM_BASE_EXPORT bool MatchFileName(LPCWSTR name, LPCWSTR pattern);
} // namespace base
