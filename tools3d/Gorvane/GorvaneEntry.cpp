/*
 * Keeps two lookup functions handed in from outside in atomics and forwards object requests to
 * them, so a lookup can be replaced on one thread while another asks. Setting the global lookup
 * also loads the string table, which a static object releases when the library goes.
 */
#include "Gorvane/GorvaneEntry.h"

#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "api/framework/ZeltoTrace.h"

#include <atomic>

namespace gorvane_entry {

std::atomic<ObjectLookupUI2> g_global{nullptr};
std::atomic<ObjectLookupUI2> g_viewer{nullptr};

// Load and unload of the library: the string table lives until the library goes, whether
// or not a lookup ever loaded it.
struct LibraryLifetime {
    LibraryLifetime() { ZeltoTraceEx(L"VELORNA_GORVANE.DLL Initializing!\n"); }
    ~LibraryLifetime() { CVGorvaneMLSupport::UnloadStringTable(); }
};

const LibraryLifetime g_lifetime;
// Only its address matters: it lies inside this library, which is how GetLibraryModuleUI2 finds
// the module.
const char g_moduleAnchor = 0;

} // namespace gorvane_entry

void SetGlobalObjectInterfaceUI2(ObjectLookupUI2 lookup)
{
    CVGorvaneMLSupport::LoadStringTable();
    gorvane_entry::g_global.store(lookup);
}

void SetViewerObjectInterfaceUI2(ObjectLookupUI2 lookup)
{
    gorvane_entry::g_viewer.store(lookup);
}

void* GetGlobalObjectUI2(int id)
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread clears it in between.
    const ObjectLookupUI2 lookup = gorvane_entry::g_global.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetViewerObjectUI2(int id)
{
    const ObjectLookupUI2 lookup = gorvane_entry::g_viewer.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

HINSTANCE GetLibraryModuleUI2()
{
    static const HINSTANCE module = base::GetModuleOfAddress(&gorvane_entry::g_moduleAnchor);
    return module;
}
