// The host's global-object function as the study list keeps it: one for the library, set
// when the module is initialised; host services are reached only through it.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/Types.h"

using PFN_WL_GLOBAL_OBJECT = void* (*)(UINT id);

MARNOC_EXPORT void SetWLGlobalObjectFunction(PFN_WL_GLOBAL_OBJECT function);
// The host's object of that id; null before a function is set or when the host has none.
MARNOC_EXPORT void* GetWLGlobalObject(UINT id);
