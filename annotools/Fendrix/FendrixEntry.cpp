#include "Fendrix/FendrixEntry.h"

#include <atomic>

namespace fendrix_entry {

std::atomic<ObjectLookupUI1> g_global{nullptr};
std::atomic<ObjectLookupUI1> g_viewer{nullptr};

} // namespace fendrix_entry

void SetGlobalObjectInterfaceUI1(ObjectLookupUI1 lookup)
{
    fendrix_entry::g_global.store(lookup);
}

void SetViewerObjectInterfaceUI1(ObjectLookupUI1 lookup)
{
    fendrix_entry::g_viewer.store(lookup);
}

void* GetGlobalObjectUI1(int id)
{
    const ObjectLookupUI1 lookup = fendrix_entry::g_global.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetViewerObjectUI1(int id)
{
    const ObjectLookupUI1 lookup = fendrix_entry::g_viewer.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}
