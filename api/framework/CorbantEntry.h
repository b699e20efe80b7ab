// Entry of the imaging library: the lookups of the host's and the viewer's service objects
// that the viewer module hands in, and the library's module handle.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/Module.h"
#include "base/Types.h"

CORBANT_EXPORT_BEGIN

using ObjectLookup = void* (*)(int id);

extern "C" {
// Loads the string table, stores the global-object lookup and answers it.
INT_PTR SetGlobalObjectInterface(ObjectLookup lookup);
// Stores the viewer-object lookup and answers it.
INT_PTR SetViewerObjectInterface(ObjectLookup lookup);
}

// The stored lookups' answers; null before a lookup is set or for an id it does not know.
void* GetGlobalObjectAPI(int id);
void* GetViewerObjectAPI(int id);

// Typed forms of the lookups for the callers inside the library.
template <typename T>
T* GetGlobalObject(int id)
{
    return static_cast<T*>(GetGlobalObjectAPI(id));
}
template <typename T>
T* GetViewerObject(int id)
{
    return static_cast<T*>(GetViewerObjectAPI(id));
}

// Identifies this library's module (its own cursors and dialog resources).
HINSTANCE GetLibraryInstance();

CORBANT_EXPORT_END
