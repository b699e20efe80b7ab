// Entry of the annotation tools library: the host's global-object lookup and the viewer's
// viewer-object lookup that the viewer module hands in, and the library's string table.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/Module.h"

using ObjectLookupUI1 = void* (*)(int id);

extern "C" {
// Loads the library's string table, then stores the lookup; the lookup comes back. Each call
// replaces the lookup stored before; null clears it.
FENDRIX_EXPORT ObjectLookupUI1 SetGlobalObjectInterfaceUI1(ObjectLookupUI1 lookup);
FENDRIX_EXPORT ObjectLookupUI1 SetViewerObjectInterfaceUI1(ObjectLookupUI1 lookup);
}

// The stored lookups' answers; null before a lookup is set.
FENDRIX_EXPORT void* GetGlobalObjectUI1(int id);
FENDRIX_EXPORT void* GetViewerObjectUI1(int id);
// This library's module, where its cursors are found.
FENDRIX_EXPORT HINSTANCE GetFendrixInstance();
