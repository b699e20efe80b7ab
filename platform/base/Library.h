// Loading shared libraries at run time (LoadLibrary, FreeLibrary, GetProcAddress) and the
// program's file name. A Windows library name "Name.dll" stands for the file "libName.so".
#pragma once

#include "base/BaseExport.h"
#include "base/Module.h"
#include "base/Types.h"

#include <string>

PLATFORM_BASE_EXPORT_BEGIN

using FARPROC = void (*)();

// A name with a folder is loaded from there; a bare name from the program folder first,
// then from the system's library search. Null when it cannot be loaded.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The full path of the program (null module) or of a loaded library; the number of
// characters copied, 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

namespace base {

// The file a library name stands for: "dir/Name.dll" gives "dir/libName.so"; other names
// are kept.
std::wstring SharedLibraryFile(const std::wstring& name);
// The folder of the running program, without a trailing slash.
std::wstring ProgramFolder();
// The loaded library holding the address, kept loaded until FreeLibrary of the answer; null
// when none is found.
HMODULE HoldLibraryAt(const void* address);
// The file of a bare library name as the library (or program) holding the address finds it
// through its own run path, else the name itself. A plain dlopen by name searches the run path
// of its caller, and a sanitizer's dlopen calls from its runtime, whose search would not see ours.
std::string LibraryOnRunPathOf(const void* address, const char* name);

} // namespace base

PLATFORM_BASE_EXPORT_END
