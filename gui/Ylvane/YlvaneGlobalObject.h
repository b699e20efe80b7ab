// The host's global-object function as the common GUI library keeps it, handed in by the
// viewer module at its start.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/Types.h"

using PFN_YLVANE_GLOBAL_OBJECT = void* (*)(UINT id);

YLVANE_EXPORT void SetYlvaneGlobalObjectFunction(PFN_YLVANE_GLOBAL_OBJECT function);
// Null before a function is set or when the host has no object of that id.
YLVANE_EXPORT void* GetYlvaneGlobalObject(UINT id);
