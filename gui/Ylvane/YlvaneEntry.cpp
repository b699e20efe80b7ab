#include "Ylvane/YlvaneEntry.h"

#include "Ylvane/XYlvaneMLSupport.h"
#include "Ylvane/YlvaneResources.h"
#include "base/DebugOutput.h"
#include "ui/ResourceModule.h"

#include <atomic>

namespace ylvane_entry {

std::atomic<GlobalObjectLookupGUI> g_lookup{nullptr};

// Load and unload of the library: its resources join the program's resource chain.
struct LibraryLifetime {
    HINSTANCE module = nullptr;

    LibraryLifetime()
    {
        OutputDebugStringW(L"VELORNA_YLVANE.DLL Initializing!\n");
        module = AfxRegisterResourceModule(L"Ylvane.dll", nullptr, 0);
        ylvane::RegisterResources(module);
    }
    ~LibraryLifetime() { CXYlvaneMLSupport::UnloadStringTable(); }
};

const LibraryLifetime& Lifetime()
{
    static const LibraryLifetime lifetime;
    return lifetime;
}

// Built when the library loads, as the class library's extension module is.
const LibraryLifetime& g_loaded = Lifetime();

} // namespace ylvane_entry

void SetGlobalObjectInterfaceGUI(GlobalObjectLookupGUI lookup)
{
    CXYlvaneMLSupport::LoadStringTable();
    ylvane_entry::g_lookup = lookup;
}

void* GetGlobalObjectGUI(int id)
{
    const GlobalObjectLookupGUI lookup = ylvane_entry::g_lookup.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

HINSTANCE GetModuleHandleGUI()
{
    return ylvane_entry::Lifetime().module;
}
