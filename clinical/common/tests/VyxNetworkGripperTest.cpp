// The wait gripper: armed with a limit, released by another thread or timed out, in both its
// waiting forms, with its debug lines at logger level 4.
#include "common/VyxLogger.h"
#include "common/VyxNetworkGripper.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(VyxNetworkGripperTest, ReleasedOrTimedOut)
{
    const auto dir = brevanttest::Scratch("network_gripper");
    VyxLogger logger;
    logger.StartLogger(brevanttest::Wide(dir), nullptr, 1);
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL4);
    for (int peek : {1, 0}) {
        VyxNetworkGripper gripper;
        gripper.SetLogger(&logger);
        gripper.EnablePeekMessage(peek);
        EXPECT_EQ(gripper.Wait(), 0u);  // not armed: at once

        ASSERT_EQ(gripper.GripEx(200), 1);
        EXPECT_EQ(gripper.GripEx(200), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(gripper.Wait(), 5u) << peek;
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
        EXPECT_TRUE(gripper.IsTimeout());
        EXPECT_FALSE(gripper.IsGripped());

        gripper.SetGripTime(0xFFFFFFFFu);  // no limit
        ASSERT_EQ(gripper.Grip(), 1);
        std::thread releaser([&] { gripper.ReleaseEx(3); });
        EXPECT_EQ(gripper.Wait(), 3u) << peek;
        releaser.join();
        EXPECT_TRUE(gripper.IsCompleted());

        VyxNetworkGripper copy(gripper);
        EXPECT_EQ(copy.GetStatus(), 3u);
    }
    const std::string text = brevanttest::ReadFile(brevanttest::Narrow(logger.GetLogFileName()));
    for (const char* line : {"ASSERT GripEx : m_bGripped == TRUE", "Wait Ignore : m_bGripped == FALSE", "GripEx : 200",
                             "Wait Start : ", "STATUS = 5", "STATUS = 3", "[COMPLETED]"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

} // namespace
