#include "Gorvane/GorvaneEntry.h"

#include <atomic>

namespace gorvane_entry {

std::atomic<ObjectLookupUI2> g_global{nullptr};
std::atomic<ObjectLookupUI2> g_viewer{nullptr};

} // namespace gorvane_entry

void SetGlobalObjectInterfaceUI2(ObjectLookupUI2 lookup)
{
    gorvane_entry::g_global.store(lookup);
}

void SetViewerObjectInterfaceUI2(ObjectLookupUI2 lookup)
{
    gorvane_entry::g_viewer.store(lookup);
}

void* GetGlobalObjectUI2(int id)
{
    const ObjectLookupUI2 lookup = gorvane_entry::g_global.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetViewerObjectUI2(int id)
{
    const ObjectLookupUI2 lookup = gorvane_entry::g_viewer.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}
