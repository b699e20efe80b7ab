// The least worker thread: created suspended it does nothing until resumed, its body runs the
// steps in order and reads the stop request, a stop waits at most the time given and never
// kills, and a thread that never ran is let go at once.
#include "common/VyxThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

class StepThread : public VyxThread {
public:
    std::mutex mutex;
    std::string steps;
    std::atomic<bool> honourStop{true};
    std::atomic<bool> release{false};
    int initResult = 1;

    ~StepThread() override { release = true; WaitForEnd(INFINITE); }

    void Add(const char* step)
    {
        std::lock_guard lock(mutex);
        steps += step;
    }
    std::string Steps()
    {
        std::lock_guard lock(mutex);
        return steps;
    }

protected:
    int InitInstance() override
    {
        Add("init ");
        return initResult;
    }
    int RunInstance() override
    {
        Add("run ");
        while (!release && !(honourStop && IsStopRequested()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 7;
    }
    void InstanceResumed() override { Add("resumed "); }
    int ExitInstance(int initialized, unsigned code) override
    {
        Add(initialized ? "exit " : "exit-uninitialised ");
        return static_cast<int>(code);
    }
    void Delete() override { Add("delete "); }
};

TEST(VyxThreadTest, SuspendedThreadRunsOnlyWhenResumed)
{
    StepThread thread;
    EXPECT_EQ(thread.ResumeThread(0), static_cast<DWORD>(-1));  // no thread yet
    ASSERT_EQ(thread.CreateThread(CREATE_SUSPENDED, 0, nullptr), 1);
    EXPECT_EQ(thread.IsRunning(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(thread.Steps(), "");
    EXPECT_EQ(thread.CreateThread(0, 0, nullptr), 0);  // still held
    EXPECT_EQ(thread.ResumeThread(1), 1u);
    EXPECT_EQ(thread.ResumeThread(1), 0u);
    EXPECT_EQ(thread.TerminateThread(INFINITE, 0), 1);
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_EQ(thread.Steps(), "resumed init run exit ");
    // Without a thread, stopping only deletes.
    EXPECT_EQ(thread.TerminateThread(INFINITE, 1), 1);
    EXPECT_EQ(thread.Steps(), "resumed init run exit delete ");
}

TEST(VyxThreadTest, ThreadThatNeverRanIsLetGoAtOnce)
{
    StepThread thread;
    ASSERT_EQ(thread.CreateThread(CREATE_SUSPENDED, 0, nullptr), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thread.TerminateThread(INFINITE, 1), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_EQ(thread.Steps(), "");
    // The object takes a new thread afterwards.
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), 1);
    EXPECT_EQ(thread.TerminateThread(INFINITE, 0), 1);
    EXPECT_EQ(thread.Steps(), "resumed init run exit ");
}

TEST(VyxThreadTest, StopWaitsAtMostTheTimeGivenAndNeverKills)
{
    StepThread thread;
    thread.honourStop = false;
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), 1);
    EXPECT_EQ(thread.TerminateThread(20, 1), 0);  // the body goes on
    EXPECT_EQ(thread.IsRunning(), 1);
    EXPECT_EQ(thread.IsStopRequested(), 1);
    thread.release = true;
    EXPECT_EQ(thread.TerminateThread(INFINITE, 0), 1);
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_EQ(thread.Steps(), "resumed init run exit ");
}

TEST(VyxThreadTest, FailedInitialisationSkipsTheBody)
{
    StepThread thread;
    thread.initResult = 0;
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), 1);
    EXPECT_EQ(thread.WaitForEnd(INFINITE), 1);
    EXPECT_EQ(thread.Steps(), "resumed init exit-uninitialised ");
    // A finished thread is released by the next creation.
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), 1);
    EXPECT_EQ(thread.WaitForEnd(INFINITE), 1);
}

}  // namespace
