// Scratch folders, texts and the xmllint checks of the utility library's tests.
#pragma once

#include "base/CString.h"

#include <filesystem>
#include <string>

namespace saltrektest {

// A fresh, empty folder named for the running test.
std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
std::string ReadAll(const std::filesystem::path& path);
// xmllint's answer to the expression on the file, without its last line end.
std::string XPath(const std::filesystem::path& file, const std::string& expression, int* status = nullptr);

} // namespace saltrektest
