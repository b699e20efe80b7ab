// Loaded modules of the process (the program and its shared libraries), as module handles.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// The handle of a module that is already loaded, null when it is not; a null name gives the
// program itself. A Windows library name "Name.dll" also finds "libName.so".
PLATFORM_BASE_EXPORT HMODULE GetModuleHandleW(LPCWSTR moduleName);

namespace base {

// The module (program or shared library) that holds the address; null when none does.
PLATFORM_BASE_EXPORT HMODULE GetModuleOfAddress(const void* address);

} // namespace base
