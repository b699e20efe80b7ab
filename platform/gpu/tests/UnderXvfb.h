// Runs the current test again in a child on an X server of its own (Mesa's software GL under
// Xvfb), and tells the child that it is the one to do the work.
#pragma once

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace gputest {

inline bool InsideXvfb()
{
    const char* flag = std::getenv("PELIDOR_GPU_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

inline void RerunUnderXvfb()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Mesa unloads its software driver when the display closes, with allocations of its own still
    // held; their stacks then name no library a suppression could match, so the child's exit
    // skips the leak check (the processes that do not open GL keep it).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                                    "detect_leaks=0";
    const std::string command = testkit::OnOwnXServer("-screen 0 1024x768x24") + "env PELIDOR_GPU_TEST_XVFB=1 " +
                                "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=" + testkit::Quote(asanOptions) + " " +
                                testkit::Quote(self) + " --gtest_filter=" + filter;
    std::string output;
    const int status = testkit::RunTool(command, &output);
    ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << "the test did not start under Xvfb:\n" << output;
    EXPECT_EQ(status, 0) << output;
}

// "0x%08x" numbers of glxinfo's extended renderer lines ("Vendor: ... (0xffffffff)").
inline unsigned int GlxinfoId(const std::string& text, const std::string& label)
{
    const size_t line = text.find("    " + label + ": ");
    const size_t open = line == std::string::npos ? line : text.find("(0x", line);
    return open == std::string::npos ? 0u : static_cast<unsigned int>(std::stoul(text.substr(open + 1, 10), nullptr, 16));
}

} // namespace gputest
