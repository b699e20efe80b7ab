#include "Shell/MachineCheck.h"

#include <sstream>

namespace pelidor {

int CheckMachine(int osCode, int mmx, int sse, CString& message, CString& trace)
{
    constexpr int kLinux = 13;
    message.Empty();
    if (osCode == kLinux)
        trace = L"OS : LINUX";
    else if (osCode == 5)
        trace = L"OS : WIN2000";
    else if (osCode == 7)
        trace = L"OS : WINXP";
    else if (osCode == 3 || (osCode >= 6 && osCode <= 11))
        trace = L"OS : WINNT";
    else {
        trace.Format(L"OS : %d", osCode);
        message = L"Tessarin Pelidor runs only on Linux.";
        return 0;
    }
    if (mmx == 0 || sse == 0) {
        message = L"Tessarin Pelidor requires a processor with MMX and SSE.";
        return 0;
    }
    return 1;
}

std::optional<std::string> PathWithPluginFolder(const char* path, const std::string& pluginFolder)
{
    if (path == nullptr || pluginFolder.empty())
        return std::nullopt;
    // Whole entries only: "/opt/a/Plugin/" is not in "/opt/a/Plugin/x".
    std::istringstream entries(path);
    std::string entry;
    std::string bare = pluginFolder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    while (std::getline(entries, entry, ':'))
        if (entry == pluginFolder || entry == bare)
            return std::nullopt;
    return pluginFolder + ":" + path;
}

} // namespace pelidor
