// The program as the shell starts it, on an X display of its own: the page on the screen
// and the hand-over of a second start's file to the first.
#include "WaveformFixtures.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(KestrinProgramTest, ShowsThePageAndTakesOverLaterStarts)
{
    ASSERT_FALSE(kestrintest::FixtureFolder().empty());
    const std::filesystem::path work = std::filesystem::path(PELIDOR_TEST_TMP) / "program";
    std::string output;
    const int status = testkit::RunTool(
        testkit::OnOwnXServer("-screen 0 1400x900x24") + "/usr/bin/python3 " +
            testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/run_program.py") + " " +
            testkit::Quote(KESTRIN_PROGRAM) + " " + testkit::Quote(kestrintest::FixtureFolder()) + " " +
            testkit::Quote(work),
        &output);
    EXPECT_EQ(status, 0) << output;
    // The X server's wrapper may add its own lines; the driver's verdict is the last one.
    const size_t end = output.find_last_not_of('\n');
    const size_t start = output.rfind('\n', end);
    EXPECT_EQ(output.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1)),
              "ok")
        << output;
}

} // namespace
