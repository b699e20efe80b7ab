/*
 * Drives CJqLogger against real files: a test asks Folder for an empty directory, lets a logger
 * write there and inspects what appeared. The return value of Log is compared along the way, 1 for
 * a line written and 0 for one dropped. The last test forks several processes that share a single
 * log file and learns their results from exit codes.
 */
#include "Gesmor/JqLogger.h"

#include "testkit/Pattern.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Folder(const std::string& name)
{
    // The directory is emptied first, because a log left by an earlier run would upset the line
    // counts and the checks that a file is absent. Tests need different names, or one would delete
    // the files of another.
    const fs::path path = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path.string();
}

// Widens byte by byte without decoding, so it suits ASCII text only.
CString Widen(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(JqLogger, WritesLinesUpToItsLevelWithKindAndIds)
{
    const std::string folder = Folder("levels");
    // At level 2 the calls with level 1 and 2 are written, those with 3 and 4 are dropped.
    // SetLevel(4) then lets both through on the same logger, which makes four lines in total.
    CJqLogger logger(2, Widen(folder), L"traffic");
    EXPECT_EQ(logger.Log(1, 0, L"error %d", 1), 1);
    EXPECT_EQ(logger.Log(2, 1, L"warning %s", L"two"), 1);
    EXPECT_EQ(logger.Log(3, 2, L"information"), 0);
    EXPECT_EQ(logger.Log(4, 3, L"debug"), 0);
    logger.SetLevel(4);
    EXPECT_EQ(logger.Log(4, 7, L"kind seven"), 1);
    EXPECT_EQ(logger.Log(3, 2, L"info"), 1);

    const auto lines = Lines(folder + "/traffic.log");
    ASSERT_EQ(lines.size(), 4u);
    // Group 1 is the kind letter, 2 the process id, 3 the thread id and 4 the message. The letter
    // follows the second argument of Log, not the level: 0 gives E, 1 gives W, 2 gives I, and 7
    // gives D.
    const testkit::Pattern form(R"(\d\d/\d\d \d\d:\d\d:\d\d ([EWID]): \[P=(\d+),T=(\d+)\] (.*))");
    const char* kinds[] = {"E", "W", "D", "I"};
    const char* texts[] = {"error 1", "warning two", "kind seven", "info"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> m;
        ASSERT_TRUE(form.Matches(lines[i], &m)) << lines[i];
        EXPECT_EQ(m[1], kinds[i]);
        EXPECT_EQ(std::stoi(m[2]), static_cast<int>(::getpid()));
        EXPECT_EQ(m[4], texts[i]);
    }
}

TEST(JqLogger, LevelZeroWritesNothing)
{
    const std::string folder = Folder("zero");
    CJqLogger logger(0, Widen(folder), L"quiet");
    EXPECT_EQ(logger.Log(1, 0, L"x"), 0);
    // The file must not even be created when there is nothing to write.
    EXPECT_FALSE(fs::exists(folder + "/quiet.log"));
}

TEST(JqLogger, DateFormatNamesTheFile)
{
    const std::string folder = Folder("dated");
    CJqLogger logger(4, Widen(folder), L"net");
    logger.SetDateFormat(L"%Y%m%d");
    ASSERT_EQ(logger.Log(3, 2, L"dated"), 1);
    const CString date = JqFormatTime(L"%Y%m%d");
    // Four digits for the year and two each for month and day. Digits alone also make the
    // narrowing cast below lossless.
    ASSERT_EQ(date.GetLength(), 8);
    std::string name = "net-";
    for (int i = 0; i < date.GetLength(); ++i)
        name += static_cast<char>(date[i]);
    EXPECT_TRUE(fs::exists(folder + "/" + name + ".log"));
    EXPECT_FALSE(fs::exists(folder + "/net.log"));
}

TEST(JqLogger, DataTextIsNeverTakenAsAFormat)
{
    const std::string folder = Folder("format");
    CJqLogger logger(4, Widen(folder), L"fmt");
    // The conversions inside the argument must come out unchanged. If the finished text were used
    // as a format again, %s and %d would read arguments that do not exist and %n would write to
    // memory.
    EXPECT_EQ(JqLog(&logger, 1, 0, L"%s", L"peer said %s %n %d"), 1);
    EXPECT_EQ(JqLog(nullptr, 1, 0, L"nothing"), 0);
    const auto lines = Lines(folder + "/fmt.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("] peer said %s %n %d"), std::string::npos);
}

TEST(JqLogger, UnwritableFolderDropsTheLine)
{
    CJqLogger logger(4, L"/nonexistent/folder", L"lost");
    EXPECT_EQ(logger.Log(1, 0, L"lost"), 0);
}

TEST(JqLogger, EchoStreamGetsTheSameLine)
{
    const std::string folder = Folder("echo");
    CJqLogger logger(4, Widen(folder), L"echo");
    const std::string echoPath = folder + "/echo.txt";
    FILE* echo = std::fopen(echoPath.c_str(), "w");
    ASSERT_NE(echo, nullptr);
    logger.SetEchoStream(echo);
    logger.Log(1, 0, L"twice");
    // Closing flushes the stream, so the echoed line is on disk before it is read back.
    std::fclose(echo);
    EXPECT_EQ(Lines(echoPath), Lines(folder + "/echo.log"));
}

TEST(JqLogger, VersionIsTheStrippedKeywords)
{
    CJqLogger logger(1, L"/tmp", L"v");
    const CString version = logger.GetVersion();
    EXPECT_EQ(version.Find(L'$'), -1);
    EXPECT_EQ(version.Find(L"RCSfile: JqLogger.cpp, Revision: "), 0);
}

TEST(JqLogger, SeveralProcessesNeverInterleaveLines)
{
    const std::string folder = Folder("shared");
    constexpr int kProcesses = 4;
    constexpr int kLines = 300;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Each child builds its own logger after the fork, so the processes have only the file in
        // common.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CJqLogger logger(4, Widen(folder), L"shared");
            // 200 copies of one letter per process, from a for the first to d for the fourth, so a
            // line mixed from two writers shows.
            const std::wstring payload(200, static_cast<wchar_t>(L'a' + p));
            int written = 0;
            // A child reports through its exit code, as its copy of the test state never reaches
            // the parent. Leaving by _exit skips destructors and stdio flushing, so a line has to
            // be out of the process by the time Log returns.
            for (int i = 0; i < kLines; ++i)
                written += logger.Log(3, 2, L"%d %s", i, payload.c_str());
            ::_exit(written == kLines ? 0 : 1);
        }
        children.push_back(child);
    }
    // The file is complete only after every child has ended, so waiting comes before reading.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto lines = Lines(folder + "/shared.log");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kProcesses * kLines));
    // The back reference asks for the first letter and 199 repeats of it, 200 in all. With the
    // count of 4 * 300 = 1200 lines this catches both lost and mixed lines.
    const testkit::Pattern form(R"(\d\d/\d\d \d\d:\d\d:\d\d I: \[P=\d+,T=\d+\] \d+ ([a-d])\1{199})");
    for (const auto& line : lines)
        ASSERT_TRUE(form.Matches(line)) << line;
}
