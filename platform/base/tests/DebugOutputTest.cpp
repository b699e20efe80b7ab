#include "base/DebugOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Run by the test below in a child process with the output on: the messages as the traces
// write them, with and without their own line breaks, empty ones and breaks within.
TEST(DebugOutput, ChildWritesMessages)
{
    if (std::getenv("DEBUG_OUTPUT_CHILD") == nullptr)
        GTEST_SKIP() << "run by DebugOutput.OneMessageALine";
    OutputDebugStringA("first");
    OutputDebugStringA("second\n");
    OutputDebugStringA("\n");
    OutputDebugStringA("");
    OutputDebugStringA("third\r\n");
    OutputDebugStringA("two\nlines\n");
    OutputDebugStringW(L"wide text");
    OutputDebugStringW(L"   \r\n");
    OutputDebugStringA("last");
}

std::string ChildStandardError()
{
    std::array<char, PATH_MAX> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        return {};
    const std::string command = "PELIDOR_DEBUG_OUTPUT=1 DEBUG_OUTPUT_CHILD=1 '" +
                                std::string(self.data(), static_cast<size_t>(length)) +
                                "' --gtest_filter=DebugOutput.ChildWritesMessages 2>&1 >/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        text += buffer.data();
    return text;
}

TEST(DebugOutput, OneMessageALine)
{
    EXPECT_EQ(ChildStandardError(), "first\nsecond\nthird\ntwo lines\nwide text\nlast\n");
}

} // namespace
