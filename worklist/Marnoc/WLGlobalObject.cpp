/*
 * Holds the host's lookup function in one atomic pointer, so it can be set and read from different
 * threads.
 */
#include "Marnoc/WLGlobalObject.h"

#include <atomic>

namespace {
std::atomic<PFN_WL_GLOBAL_OBJECT> g_wlGlobalObjectFunction{nullptr};
}

void SetWLGlobalObjectFunction(PFN_WL_GLOBAL_OBJECT function)
{
    g_wlGlobalObjectFunction.store(function);
}

void* GetWLGlobalObject(UINT id)
{
    const PFN_WL_GLOBAL_OBJECT function = g_wlGlobalObjectFunction.load();
    return function != nullptr ? function(id) : nullptr;
}
