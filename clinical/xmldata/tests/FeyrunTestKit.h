// Scratch folders, outside tools and small fixtures of the clinical XML data tests.
#pragma once

#include "base/Bstr.h"
#include "base/CString.h"

#include <filesystem>
#include <string>

namespace feyruntest {

// A fresh, empty folder named for the test.
std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
std::string Narrow(const _bstr_t& text);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The output of a command line, its exit status in status; trailing line breaks removed.
std::string Run(const std::string& command, int* status = nullptr);
// xmllint --xpath of the expression over the file.
std::string XPath(const std::filesystem::path& file, const std::string& expression);
// 0 when xmllint --noout accepts the file.
int XmlLint(const std::filesystem::path& file, std::string* output = nullptr);
// Runs the Python text under /usr/bin/python3 (numpy and lxml at hand) from a file in the folder.
std::string Python(const std::filesystem::path& folder, const std::string& script, int* status = nullptr);
// Whether cmp finds the two files equal byte for byte.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace feyruntest

#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << feyruntest::Narrow(text) << '"';
}
