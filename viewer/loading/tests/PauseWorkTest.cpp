#include "viewer/loading/VPauseWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

// A task runs on the pause thread while its starter sleeps, and Wait returns once it is done;
// a second task waits for the first, and one that throws leaves the thread serving.
TEST(PauseWorkTest, TasksRunBesideTheStarterOneAtATime)
{
    CVPauseWork pause;
    std::atomic<int> running{0};
    std::atomic<int> overlapped{0};
    std::thread::id ranOn;
    const auto task = [&] {
        if (running.fetch_add(1) != 0)
            overlapped = 1;
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running.fetch_sub(1);
    };
    const auto started = std::chrono::steady_clock::now();
    pause.Start(task);
    pause.Start(task);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pause.Wait();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
    EXPECT_EQ(running.load(), 0);
    EXPECT_EQ(overlapped.load(), 0);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    pause.Start([] { throw std::runtime_error("dropped"); });
    pause.Wait();
    bool ran = false;
    pause.Start([&] { ran = true; });
    pause.Wait();
    EXPECT_TRUE(ran);
}

// The destructor lets the task under way finish.
TEST(PauseWorkTest, EndingWaitsForTheTaskUnderWay)
{
    std::atomic<bool> finished{false};
    {
        CVPauseWork pause;
        pause.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    EXPECT_TRUE(finished.load());
}
