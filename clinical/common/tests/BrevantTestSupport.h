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

#include <chrono>
#include <functional>
#include <thread>

namespace brevanttest {

// Polls until the state holds, at most the bound (generous: a loaded machine is slow).
inline bool WaitUntil(const std::function<bool()>& state, std::chrono::milliseconds bound = std::chrono::seconds(60))
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!state()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace brevanttest
