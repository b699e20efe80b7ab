// Binary structures in private profile files, as Windows writes them: every byte as two
// upper-case hexadecimal digits, then a checksum byte (the sum of the bytes modulo 256).
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

PLATFORM_BASE_EXPORT BOOL WritePrivateProfileStructW(LPCWSTR section, LPCWSTR key, const void* data, UINT size,
                                                     LPCWSTR fileName);
// FALSE, and nothing written to data, unless the value holds exactly size bytes and their
// checksum.
PLATFORM_BASE_EXPORT BOOL GetPrivateProfileStructW(LPCWSTR section, LPCWSTR key, void* data, UINT size,
                                                   LPCWSTR fileName);

inline BOOL WritePrivateProfileStruct(LPCWSTR section, LPCWSTR key, const void* data, UINT size, LPCWSTR fileName)
{
    return WritePrivateProfileStructW(section, key, data, size, fileName);
}

inline BOOL GetPrivateProfileStruct(LPCWSTR section, LPCWSTR key, void* data, UINT size, LPCWSTR fileName)
{
    return GetPrivateProfileStructW(section, key, data, size, fileName);
}
