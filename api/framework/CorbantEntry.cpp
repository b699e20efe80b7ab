/*
 * Keeps the two object lookups handed in from outside and forwards each id to them, so the rest of
 * the library reaches outside services without linking to them. A static object ties the window
 * system and the string table to the library's load and unload.
 */
#include "api/framework/CorbantEntry.h"

#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/ZeltoTrace.h"

#include <atomic>

namespace {

// Set on the user-interface thread, read from any thread that resolves a packed id.
std::atomic<ObjectLookup> g_globalLookup{nullptr};
std::atomic<ObjectLookup> g_viewerLookup{nullptr};

// Load and unload of the library.
struct LibraryLifetime {
    LibraryLifetime()
    {
        ZeltoTraceEx(L"VELORNA_API.DLL Initializing!\n");
        corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    }
    ~LibraryLifetime()
    {
        corbant::SetWindowSystem(nullptr);
        CVAPIMLSupport::UnloadStringTable();
    }
};

const LibraryLifetime g_lifetime;
const char g_moduleAnchor = 0;

} // namespace

INT_PTR SetGlobalObjectInterface(ObjectLookup lookup)
{
    CVAPIMLSupport::LoadStringTable();
    // Stored after the string table is loaded, so a thread that sees the lookup finds the table
    // already there.
    g_globalLookup = lookup;
    return reinterpret_cast<INT_PTR>(lookup);
}

INT_PTR SetViewerObjectInterface(ObjectLookup lookup)
{
    g_viewerLookup = lookup;
    return reinterpret_cast<INT_PTR>(lookup);
}

void* GetGlobalObjectAPI(int id)
{
    // Read once, so the null test and the call use the same pointer even if another thread
    // replaces it.
    const ObjectLookup lookup = g_globalLookup.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void* GetViewerObjectAPI(int id)
{
    const ObjectLookup lookup = g_viewerLookup.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

HINSTANCE GetLibraryInstance()
{
    static const HINSTANCE module = base::GetModuleOfAddress(&g_moduleAnchor);
    return module;
}
