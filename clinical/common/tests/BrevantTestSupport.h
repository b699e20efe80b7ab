// Scratch folders and outside tools of the common library's tests.
#pragma once

#include "base/CString.h"

#include <filesystem>
#include <string>

namespace brevanttest {

// A fresh, empty folder named for the running test.
std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// Output of a shell command line run with /usr/bin/python3 and the like; exit status in status.
std::string Run(const std::string& command, int* status = nullptr);

} // namespace brevanttest

#include <ostream>

// Strings show as text in test failures.
inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << brevanttest::Narrow(text) << '"';
}

#include "testkit/TestKit.h"

namespace brevanttest {

using testkit::WaitUntil;

} // namespace brevanttest
