// The shell tests' surroundings: XDG folders of their own and three offscreen monitors,
// listed right first (2560 x 2048, 2048 x 1536, 1920 x 1080 from the right).
#pragma once

#include "base/CString.h"

#include <string>

namespace shelltest {

std::string TmpDir();
// Runs a command under /bin/sh; its exit code.
int Run(const std::string& command);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::string Narrow(const CString& text);

} // namespace shelltest
