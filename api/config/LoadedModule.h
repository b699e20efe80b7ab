// Resolves a module file name of the configuration to a module that is already loaded. A
// name is never loaded from here: a configuration that names a module must not run its code.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

// Null for a name with a folder or "..", or one that no loaded module answers to. "Name.dll"
// also finds "libName.so" and "libname.so".
CORBANT_EXPORT HMODULE FindLoadedModule(const CString& fileName);
// The part after the last folder separator of the module's file name; empty when none.
CORBANT_EXPORT CString GetModuleOwnFileName(HMODULE module);
