// A thread's timer slack as the kernel reports it in /proc: set for the thread that asks and
// for no other.
#include "base/Sleep.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace {

long SlackOf(long thread)
{
    // The kernel shows a thread's slack under its own id only, not among the process's tasks.
    std::ifstream file("/proc/" + std::to_string(thread) + "/timerslack_ns");
    long slack = -1;
    file >> slack;
    return slack;
}

long ThisThread()
{
    return static_cast<long>(syscall(SYS_gettid));
}

} // namespace

TEST(Sleep, ExactSleepsTakeTheSmallestSlackForTheAskingThreadOnly)
{
    const long before = SlackOf(ThisThread());
    ASSERT_GT(before, 1);
    long asked = -1;
    long inherited = -1;
    std::thread worker([&] {
        SetExactSleeps();
        asked = SlackOf(ThisThread());
        // A thread it starts keeps its slack.
        std::thread child([&] { inherited = SlackOf(ThisThread()); });
        child.join();
    });
    worker.join();
    EXPECT_EQ(1, asked);
    EXPECT_EQ(1, inherited);
    EXPECT_EQ(before, SlackOf(ThisThread()));
}
