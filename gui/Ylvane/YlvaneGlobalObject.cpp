/*
 * Keeps the host's function in an atomic pointer; a lookup loads it once, so that the null test
 * and the call use the same value.
 */
#include "Ylvane/YlvaneGlobalObject.h"

#include <atomic>

namespace ylvane_global {
std::atomic<PFN_YLVANE_GLOBAL_OBJECT> g_function{nullptr};
}

void SetYlvaneGlobalObjectFunction(PFN_YLVANE_GLOBAL_OBJECT function) { ylvane_global::g_function.store(function); }

void* GetYlvaneGlobalObject(UINT id)
{
    const PFN_YLVANE_GLOBAL_OBJECT function = ylvane_global::g_function.load();
    return function != nullptr ? function(id) : nullptr;
}
