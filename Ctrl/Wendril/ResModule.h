// Finding and loading the bitmap libraries that images are drawn from. A bitmap library is
// a shared library that registers its bitmaps as a resource module when it is loaded; it is
// never unloaded, since the bitmaps live in it. A bare name is taken from the program
// folder; a name with a folder is used as it stands.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <string>

class WENDRIL_EXPORT CResModule {
public:
    // Whether the name is a plain file name: not empty, no folder part, not "." or "..".
    static bool IsBareName(const CString& name);
    // The file a module name stands for.
    static CString ResolvePath(const CString& name);
    // Whether the module's file ("Name.dll" also as "libName.so") exists; a bare name is
    // looked for in the current folder.
    static bool FileExists(const CString& name);
    // Loads the module as a resource module (it stays loaded); null when it cannot be loaded.
    static HINSTANCE Load(const CString& name);
    // Loads the module and releases the resource module again.
    static bool TestLoad(const CString& name);
};
