// The library's load: the common module name, one resource manager of its own (so the default
// theme is built once) and the extension-module record that joins its resources to the search.
#include "Pandrel/ResourceManager.h"
#include "base/DebugOutput.h"
#include "ui/DynLinkLibrary.h"
#include "ui/ResourceModule.h"

namespace pandrelentry {

struct LibraryState {
    LibraryState() : module(Register()), extension(module) {}
    static HINSTANCE Register()
    {
        OutputDebugStringW(L"Pandrel.dll Initializing!\n");
        pandrel::CResourceManager::SetCommonModuleName(L"ZeltoSkin.DLL");
        return AfxRegisterResourceModule(L"Pandrel.dll", nullptr, 0);
    }
    HINSTANCE module;
    CDynLinkLibrary extension;
    pandrel::CResourceManager manager;
};

LibraryState state;

} // namespace pandrelentry
