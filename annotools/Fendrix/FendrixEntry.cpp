/*
 * Holds the two lookups handed in from outside and forwards object requests to them by id. The
 * setters may replace a lookup at any time, so both pointers are atomic and the getters answer
 * null while none is set.
 */
#include "Fendrix/FendrixEntry.h"

#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "api/framework/ZeltoTrace.h"
#include "base/Module.h"

#include <atomic>

namespace fendrix_entry {

std::atomic<ObjectLookupUI1> g_global{nullptr};
std::atomic<ObjectLookupUI1> g_viewer{nullptr};

// Load and unload of the library: the string table lives until the library goes.
struct LibraryLifetime {
    LibraryLifetime() { ZeltoTraceEx(L"VELORNA_FENDRIX.DLL Initializing!\n"); }
    ~LibraryLifetime() { CVFendrixMLSupport::UnloadStringTable(); }
};

const LibraryLifetime g_lifetime;
// Only the address of this constant matters: it lies in this library and so identifies its module.
const char g_moduleAnchor = 0;

} // namespace fendrix_entry

ObjectLookupUI1 SetGlobalObjectInterfaceUI1(ObjectLookupUI1 lookup)
{
    CVFendrixMLSupport::LoadStringTable();
    fendrix_entry::g_global.store(lookup);
    return lookup;
}

ObjectLookupUI1 SetViewerObjectInterfaceUI1(ObjectLookupUI1 lookup)
{
    fendrix_entry::g_viewer.store(lookup);
    return lookup;
}

void* GetGlobalObjectUI1(int id)
{
    // The pointer is read once, so clearing it between the test and the call cannot lead to a null
    // call.
    const ObjectLookupUI1 lookup = fendrix_entry::g_global.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetViewerObjectUI1(int id)
{
    const ObjectLookupUI1 lookup = fendrix_entry::g_viewer.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

HINSTANCE GetFendrixInstance()
{
    static const HINSTANCE module = base::GetModuleOfAddress(&fendrix_entry::g_moduleAnchor);
    return module;
}
