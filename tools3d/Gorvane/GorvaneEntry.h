// Entry of the 3D tools library: the host's global-object lookup and the viewer's
// viewer-object lookup that the viewer module hands in.
#pragma once

#include "Gorvane/GorvaneExport.h"

using ObjectLookupUI2 = void* (*)(int id);

extern "C" {
// Each call replaces the lookup stored before; null clears it.
GORVANE_EXPORT void SetGlobalObjectInterfaceUI2(ObjectLookupUI2 lookup);
GORVANE_EXPORT void SetViewerObjectInterfaceUI2(ObjectLookupUI2 lookup);
}

// The stored lookups' answers; null before a lookup is set.
GORVANE_EXPORT void* GetGlobalObjectUI2(int id);
GORVANE_EXPORT void* GetViewerObjectUI2(int id);
