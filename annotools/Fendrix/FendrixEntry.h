// Entry of the annotation tools library: the host's global-object lookup and the viewer's
// viewer-object lookup that the viewer module hands in.
#pragma once

#include "Fendrix/FendrixExport.h"

using ObjectLookupUI1 = void* (*)(int id);

extern "C" {
// Each call replaces the lookup stored before; null clears it.
FENDRIX_EXPORT void SetGlobalObjectInterfaceUI1(ObjectLookupUI1 lookup);
FENDRIX_EXPORT void SetViewerObjectInterfaceUI1(ObjectLookupUI1 lookup);
}

// The stored lookups' answers; null before a lookup is set.
FENDRIX_EXPORT void* GetGlobalObjectUI1(int id);
FENDRIX_EXPORT void* GetViewerObjectUI1(int id);
