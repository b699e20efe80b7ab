/*
 * Finds the module containing this very function, once, and caches the handle.
 */
#include "ostvin/OstvinLibrary.h"

HINSTANCE OstvinLibrary::GetResourceModule()
{
    static const HINSTANCE module =
        base::GetModuleOfAddress(reinterpret_cast<const void*>(&OstvinLibrary::GetResourceModule));
    return module;
}
