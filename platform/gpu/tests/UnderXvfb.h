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
    const std::string command = testkit::OnOwnXServer("-screen 0 1024x768x24") + "env PELIDOR_GPU_TEST_XVFB=1 " +
                                "LIBGL_ALWAYS_SOFTWARE=1 " + testkit::Quote(self) + " --gtest_filter=" + filter;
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
