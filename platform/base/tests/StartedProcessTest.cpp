// Started programs: recorded by id, found by path, ended only when started here.
#include "base/StartedProcess.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process of the same program that this process did not start through the layer.
pid_t StartElsewhere()
{
    // Started by plain fork and exec, so the layer has no record of it.
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        // Reached when exec fails. _exit skips the exit handlers and stream buffers copied from
        // the parent, which must not run or be flushed twice.
        _exit(127);
    }
    return child;
}

// With WNOHANG, waitpid gives 0 while the child still runs. It works for children of this process
// alone, and a call that finds the child ended also reaps it.
bool Alive(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Two processes run the same program, so ending by program instead of by id would show: the
// unrecorded one has to survive.
TEST(StartedProcess, OnlyTheRecordedProcessIsEnded)
{
    const DWORD recorded = StartRecordedProcess(L"/bin/sleep", {L"30"});
    ASSERT_NE(recorded, 0u);
    const pid_t other = StartElsewhere();
    ASSERT_GT(other, 0);
    // Found although the path is written with backslashes and was started with slashes.
    EXPECT_EQ(FindRecordedProcess(L"\\bin\\sleep"), recorded);
    EXPECT_TRUE(IsRecordedProcessRunning(recorded));
    EXPECT_FALSE(IsRecordedProcessRunning(static_cast<DWORD>(other)));
    EXPECT_FALSE(EndRecordedProcess(static_cast<DWORD>(other)));
    EXPECT_TRUE(EndRecordedProcess(recorded));
    EXPECT_FALSE(IsRecordedProcessRunning(recorded));
    EXPECT_EQ(FindRecordedProcess(L"/bin/sleep"), 0u);
    // The record went with the process, so ending it a second time fails.
    EXPECT_FALSE(EndRecordedProcess(recorded));
    EXPECT_TRUE(Alive(other));
    // The layer refuses this process, so the test ends and reaps it itself.
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

TEST(StartedProcess, AnEndedProgramIsForgotten)
{
    const DWORD done = StartRecordedProcess(L"/bin/true", {});
    ASSERT_NE(done, 0u);
    // The program ends in its own time, so its end is polled for.
    EXPECT_TRUE(testkit::WaitUntil([&] { return !IsRecordedProcessRunning(done); }));
    EXPECT_EQ(FindRecordedProcess(L"/bin/true"), 0u);
    // A program that cannot be started and an empty path both give id 0.
    EXPECT_EQ(StartRecordedProcess(L"/no/such/program", {}), 0u);
    EXPECT_EQ(StartRecordedProcess(L"", {}), 0u);
}

TEST(StartedProcess, AWaitGivesTheExitCodeOrEndsAtItsLimit)
{
    struct Case {
        const wchar_t* program;
        std::vector<CString> arguments;
        BOOL ended;
        DWORD code;
    };
    // A program killed by a signal reports 128 plus the signal's number, as a shell does: kill -9
    // gives 128 + 9 = 137. The sleep outlasts its wait, so its code is not compared.
    for (const Case& c : {Case{L"/bin/true", {}, TRUE, 0}, Case{L"/bin/false", {}, TRUE, 1},
                          Case{L"/bin/sh", {L"-c", L"kill -9 $$"}, TRUE, 137}, Case{L"/bin/sleep", {L"30"}, FALSE, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.arguments.size() << " arguments, code " << c.code);
        const DWORD id = StartRecordedProcess(c.program, c.arguments);
        ASSERT_NE(id, 0u);
        // None of the programs exits with this value, so a code left unset is noticed.
        DWORD code = 12345;
        EXPECT_EQ(WaitRecordedProcess(id, c.ended ? 60000 : 200, &code), c.ended);
        if (c.ended) {
            EXPECT_EQ(code, c.code);
            EXPECT_FALSE(IsRecordedProcessRunning(id)) << "reaped and forgotten";
        } else {
            // Reaching the limit leaves the process running and still recorded, so the test has to
            // end it.
            EXPECT_TRUE(IsRecordedProcessRunning(id));
            EXPECT_TRUE(EndRecordedProcess(id));
        }
    }
    EXPECT_FALSE(WaitRecordedProcess(static_cast<DWORD>(getpid()), 10, nullptr)) << "not started here";
}

} // namespace

TEST(StartedProcess, RecordedProcessesAreFoundByTheirProgramsFileName)
{
    const DWORD first = StartRecordedProcess(L"/bin/sleep", {L"30"});
    const DWORD second = StartRecordedProcess(L"\\bin\\sleep", {L"31"});
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // The second was started with backslashes, yet its file name is sleep as well; the first
    // started is expected first.
    EXPECT_EQ(FindRecordedProcessesNamed(L"sleep"), (std::vector<DWORD>{first, second}));
    EXPECT_TRUE(FindRecordedProcessesNamed(L"slee").empty()) << "the whole name";
    EXPECT_TRUE(FindRecordedProcessesNamed(L"").empty());
    EXPECT_EQ(GetRecordedProcessPath(second), CString(L"/bin/sleep"));
    EXPECT_EQ(GetRecordedProcessPath(static_cast<DWORD>(::getpid())), CString()) << "not started here";
    EXPECT_TRUE(EndRecordedProcess(first));
    EXPECT_EQ(FindRecordedProcessesNamed(L"sleep"), (std::vector<DWORD>{second}));
    // Ending a process drops its path along with its record.
    EXPECT_EQ(GetRecordedProcessPath(first), CString());
    EXPECT_TRUE(EndRecordedProcess(second));
    EXPECT_TRUE(FindRecordedProcessesNamed(L"sleep").empty());
}

// A program that ends is reaped as it ends, asked after or not: none stays a zombie, and its
// exit code is kept for the one who asks.
TEST(StartedProcess, EndedProgramsAreReapedWithoutBeingAskedAfter)
{
    std::vector<DWORD> started;
    for (int i = 0; i < 3; ++i) {
        started.push_back(StartRecordedProcess(L"/bin/true", {}));
        ASSERT_NE(started.back(), 0u);
    }
    for (const DWORD pid : started) {
        // A zombie keeps its /proc entry until it is reaped. Nothing here asks the layer about
        // these processes, so a vanished entry shows that they were reaped unasked.
        const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
        EXPECT_TRUE(testkit::WaitUntil([&] { return access(stat.c_str(), F_OK) != 0; })) << pid;
    }
    const DWORD failing = StartRecordedProcess(L"/bin/sh", {L"-c", L"exit 3"});
    ASSERT_NE(failing, 0u);
    // Starts at 0, so the 3 can come from the wait alone.
    DWORD code = 0;
    EXPECT_TRUE(WaitRecordedProcess(failing, 60000, &code));
    EXPECT_EQ(code, 3u);
}
