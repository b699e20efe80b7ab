// Drive types and free space. There are no drive letters: the "drive" of a path is the mounted
// file system that holds it, found in the mount table; free space comes from statvfs.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <vector>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// The type of the file system holding the path; DRIVE_NO_ROOT_DIR when the path does not exist.
PLATFORM_BASE_EXPORT UINT GetDriveTypeW(LPCWSTR path);
PLATFORM_BASE_EXPORT BOOL GetDiskFreeSpaceExW(LPCWSTR path, ULONGLONG* freeForCaller, ULONGLONG* total,
                                              ULONGLONG* totalFree);

namespace base {
// Mount points in mount-table order, each with a trailing "/".
PLATFORM_BASE_EXPORT std::vector<CString> MountPoints();
// True when both paths (or their nearest existing folders) lie on one file system.
PLATFORM_BASE_EXPORT bool SameFileSystem(LPCWSTR a, LPCWSTR b);
} // namespace base
