// Network connections of shares. Shares wait for their own layer: until then every connection
// attempt answers ERROR_NO_NETWORK.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

constexpr DWORD ERROR_NO_NETWORK = 1222;
constexpr DWORD ERROR_NOT_CONNECTED = 2250;
constexpr DWORD RESOURCE_GLOBALNET = 0x00000002;
constexpr DWORD RESOURCETYPE_DISK = 0x00000001;
constexpr DWORD RESOURCEUSAGE_CONNECTABLE = 0x00000001;
constexpr DWORD CONNECT_UPDATE_PROFILE = 0x00000001;

struct NETRESOURCEW {
    DWORD dwScope;
    DWORD dwType;
    DWORD dwDisplayType;
    DWORD dwUsage;
    LPWSTR lpLocalName;
    LPWSTR lpRemoteName;
    LPWSTR lpComment;
    LPWSTR lpProvider;
};

PLATFORM_BASE_EXPORT DWORD WNetAddConnection2W(const NETRESOURCEW* resource, LPCWSTR password, LPCWSTR user,
                                               DWORD flags);
PLATFORM_BASE_EXPORT DWORD WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force);
// Bit n set when drive letter A + n is in use; there are no drive letters here.
PLATFORM_BASE_EXPORT DWORD GetLogicalDrives();
