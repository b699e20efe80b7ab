#include "base/NetConnection.h"

DWORD WNetAddConnection2W(const NETRESOURCEW*, LPCWSTR, LPCWSTR, DWORD)
{
    return ERROR_NO_NETWORK;
}

DWORD WNetCancelConnection2W(LPCWSTR, DWORD, BOOL)
{
    return ERROR_NOT_CONNECTED;
}

DWORD GetLogicalDrives()
{
    return 0;
}
