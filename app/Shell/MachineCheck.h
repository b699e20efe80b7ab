// The machine check and the plug-in search path of the start-up, apart from the host so that
// their rules can be read and tested alone.
#pragma once

#include "base/CString.h"

#include <optional>
#include <string>

namespace pelidor {

// 1 for an accepted system (Linux, code 13, and the codes 3 and 5 to 11 that other builds
// report) with MMX and SSE; otherwise 0 and the message for the user. The trace names the
// system ("LINUX", "WIN2000", "WINXP", "WINNT") or gives the refused code.
int CheckMachine(int osCode, int mmx, int sse, CString& message, CString& trace);

// The PATH with the plug-in folder in front, or nothing to change: no PATH at all, or the
// folder is in it already.
std::optional<std::string> PathWithPluginFolder(const char* path, const std::string& pluginFolder);

} // namespace pelidor
