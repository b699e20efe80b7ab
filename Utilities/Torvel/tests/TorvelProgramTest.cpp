// The program as the shell starts it, on an X display of its own: placement, the page on the
// screen, later starts handing their reports over, the copies it deletes and the files it
// leaves alone, bad input and the exit (run_torvel.py drives it).
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(TorvelProgramTest, ShowsReportsAndTakesOverLaterStarts)
{
    const std::filesystem::path work = std::filesystem::path(PELIDOR_TEST_TMP) / "program";
    const std::string data(PELIDOR_TEST_DATA);
    std::string output;
    const int status = testkit::RunTool(testkit::OnOwnXServer("-screen 0 1600x1000x24") + "/usr/bin/python3 " +
                                            testkit::Quote(data + "/run_torvel.py") + " " +
                                            testkit::Quote(TORVEL_PROGRAM) + " " +
                                            testkit::Quote(data + "/report_template.xml") + " " + testkit::Quote(work),
                                        &output);
    EXPECT_EQ(status, 0) << output;
    // The X server's wrapper may add its own lines; the driver's verdict is the last one.
    const size_t end = output.find_last_not_of('\n');
    const size_t start = end == std::string::npos ? std::string::npos : output.rfind('\n', end);
    const std::string verdict =
        end == std::string::npos ? std::string() : output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    EXPECT_EQ(verdict, "ok") << output;
}

} // namespace
