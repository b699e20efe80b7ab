// Loading shared libraries at run time (LoadLibrary, FreeLibrary, GetProcAddress) and the
// program's file name. A Windows library name "Name.dll" stands for the file "libName.so".
#pragma once

#include "base/BaseExport.h"
#include "base/Module.h"
#include "base/Types.h"

#include <string>

using FARPROC = void (*)();

// A name with a folder is loaded from there; a bare name from the program folder first,
// then from the system's library search. Null when it cannot be loaded.
PLATFORM_BASE_EXPORT HMODULE LoadLibraryW(LPCWSTR fileName);
PLATFORM_BASE_EXPORT BOOL FreeLibrary(HMODULE module);
PLATFORM_BASE_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The full path of the program (null module) or of a loaded library; the number of
// characters copied, 0 on failure.
PLATFORM_BASE_EXPORT DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

namespace base {

// The file a library name stands for: "dir/Name.dll" gives "dir/libName.so"; other names
// are kept.
PLATFORM_BASE_EXPORT std::wstring SharedLibraryFile(const std::wstring& name);
// The folder of the running program, without a trailing slash.
PLATFORM_BASE_EXPORT std::wstring ProgramFolder();

} // namespace base
