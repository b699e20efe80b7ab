// Entry of the 3D tools library: the host's global-object lookup and the viewer's
// viewer-object lookup that the viewer module hands in, and the library's string table.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/Module.h"

using ObjectLookupUI2 = void* (*)(int id);

extern "C" {
// Loads the library's string table, then stores the lookup. Each call replaces the lookup
// stored before; null clears it.
GORVANE_EXPORT void SetGlobalObjectInterfaceUI2(ObjectLookupUI2 lookup);
// Stores the lookup; loads nothing.
GORVANE_EXPORT void SetViewerObjectInterfaceUI2(ObjectLookupUI2 lookup);
}

// The stored lookups' answers, passed on unchanged; null before a lookup is set.
GORVANE_EXPORT void* GetGlobalObjectUI2(int id);
GORVANE_EXPORT void* GetViewerObjectUI2(int id);
// This library's module, where its dialog templates and cursors are found.
GORVANE_EXPORT HINSTANCE GetLibraryModuleUI2();
