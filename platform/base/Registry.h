// The current user's registry, kept in files below the user's registry folder
// (PELIDOR_REGISTRY when set, else the configuration folder). The store is the one that the
// program object's profile uses: "Software\<company>\<program>" is the file
// <folder>/<company>/<program>.ini, its own values are the section "[]" and each sub-key below
// it is the section named by its path from there ("Sub\Deeper"). The keys kept as folders (the
// root, "Software" and "Software\<company>") keep their values in the folder's file "[].ini"
// ("[root].ini" for the root), section "[]". Strings are stored quoted, 32-bit values as "0x%08x"
// (which the profile reads as integers) and binary values as "hex:" and two digits a byte.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
// The machine-wide keys, in the same form below the machine folder (PELIDOR_MACHINE_REGISTRY
// when set, else /etc/Pelidor/Registry), read only: opening with write access, creating,
// setting and deleting answer ERROR_ACCESS_DENIED.
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

PLATFORM_BASE_EXPORT_BEGIN

// The folder of the store, and a key or program name made safe as one file-name level.
CString AfxGetRegistryFolder();
CString AfxGetMachineRegistryFolder();
CString AfxRegistryFileName(LPCWSTR name);

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
// Creates the missing keys along the path; disposition tells whether the last one was new.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// A null data pointer asks only for the type and the size in bytes (strings with their null).
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
                      DWORD* maxValueLength, DWORD* securityDescriptor, FILETIME* lastWrite);
// Sub-key names in a stable order; nameLength in characters, without the null.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
                   DWORD* classLength, FILETIME* lastWrite);

PLATFORM_BASE_EXPORT_END
