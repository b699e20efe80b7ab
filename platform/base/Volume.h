// Information about a disc volume. There is one system disc here: every root path names it,
// and its serial number is a hash of the machine id, stable across reboots.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// Any out-parameter may be null. The volume and file-system names come back empty, the
// component length as 255 and the flags as 0. FALSE when the machine id cannot be read.
PLATFORM_BASE_EXPORT BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                           LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer,
                           DWORD fileSystemNameSize);
