// Helpers of the test programs for calling the outside tools they check against
// (dcmdump, dciodvfy, dsrdump, ...).
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// Runs a shell command line with its standard error folded into the output; returns the
// exit status as pclose reports it (0 for success), -1 when it could not be started.
int RunTool(const std::string& command, std::string* output = nullptr);

// A path quoted for such a command line (single quotes inside it escaped).
std::string Quote(const std::filesystem::path& path);

} // namespace testkit
