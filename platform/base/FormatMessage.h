// FormatMessageW over the system's message table of base::SystemErrorMessage. Modules carry no
// message tables here, so a module source finds nothing and the system table is the only one.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstdarg>

using HLOCAL = void*;

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD LANG_NEUTRAL = 0x00;
constexpr DWORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(DWORD primary, DWORD sub) { return (sub << 10) | primary; }

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really a LPWSTR* that receives a LocalAlloc'd
// text. Returns the number of characters written (without the terminator), 0 when not found.
PLATFORM_BASE_EXPORT DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId,
                                          DWORD languageId, LPWSTR buffer, DWORD size,
                                          va_list* arguments);
PLATFORM_BASE_EXPORT HLOCAL LocalAlloc(UINT flags, size_t bytes);
PLATFORM_BASE_EXPORT HLOCAL LocalFree(HLOCAL memory);
