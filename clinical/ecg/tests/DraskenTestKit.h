// Scratch folders and outside tools of the ECG report engine's tests.
#pragma once

#include "base/Bstr.h"
#include "base/CString.h"

#include <filesystem>
#include <string>

namespace draskentest {

std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
std::string Narrow(const _bstr_t& text);
// xmllint --xpath of the expression over the file.
std::string XPath(const std::filesystem::path& file, const std::string& expression);
// Runs the text under /usr/bin/python3 from a file in the folder; its output.
std::string Python(const std::filesystem::path& folder, const std::string& script);

} // namespace draskentest
