// What the audit wrapper's and uploader's tests share: scratch folders, files, outside tools
// and a program run in the background for the length of a test.
#pragma once

#include "base/CString.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sendreltest {

std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);
// The string value of an XPath over the file, as xmllint prints it.
std::string XPath(const std::filesystem::path& file, const std::string& expression);

// A program started with an argument vector and ended (SIGTERM, then SIGKILL) when destroyed.
class Background {
public:
    explicit Background(const std::vector<std::string>& argv);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace sendreltest
