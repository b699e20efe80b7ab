// The log manager: nothing below level 3; named timers at level 3.
#include "Shell/HostGlobals.h"
#include "Shell/XLogManager.h"
#include "api/host/ObjectIds.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Fixes the level at 3 and keeps the lines in memory, so a test can read back what the timers
// logged.
class LevelThreeLog : public CXLogManager {
public:
    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override
    {
        lines.push_back(CString(source) + L"|" + where + L"|" + message);
        return 1;
    }
    std::vector<CString> lines;

protected:
    int CurrentLevel() override { return 3; }
};

TEST(LogManager, FixedLevelTwoKeepsNoTimers)
{
    // Cast to the interface before the class, so the pointer is converted by way of the type it
    // was handed out as.
    auto* log = static_cast<CXLogManager*>(static_cast<IXLogManager*>(GetHostGlobalObjectFn(corbant::kGlobalLogManager)));
    EXPECT_EQ(log->GetLogLevel(), 2);
    EXPECT_EQ(log->CheckPerformance(L"First image view", TRUE, 0), 0);
    EXPECT_EQ(log->GetPerformanceCount(), 0);
    EXPECT_EQ(log->WriteLog(0, 2, nullptr, nullptr, nullptr), 1);
}

TEST(LogManager, NamedTimersAtLevelThree)
{
    LevelThreeLog log;
    EXPECT_EQ(log.CheckPerformance(nullptr, TRUE, 0), 0);
    EXPECT_EQ(log.CheckPerformance(L"A", TRUE, 0), 1);
    EXPECT_EQ(log.CheckPerformance(L"A", TRUE, 0), 1);
    EXPECT_EQ(log.CheckPerformance(L"a", TRUE, 0), 1);
    // Two timers, not three: starting "A" again adds nothing, and "a" counts as another name.
    EXPECT_EQ(log.GetPerformanceCount(), 2);
    EXPECT_EQ(log.CheckPerformance(L"A", FALSE, 0), 1);
    EXPECT_EQ(log.GetPerformanceCount(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(log.CheckPerformance(L"A", TRUE, 1), 1);  // stop wins
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].Left(15), L"Viewer|Performa");
    EXPECT_NE(log.lines[0].Find(L"] A"), -1);
    // "Viewer|" takes 7 characters and "Performance" 11, so the second bar stands at 18; "[0."
    // means less than one second was measured.
    EXPECT_EQ(log.lines[0].Find(L"|[0."), 18);
    EXPECT_EQ(log.GetPerformanceCount(), 1);
    // "A" went with its stop, so a second stop still answers 1 but logs no line.
    EXPECT_EQ(log.CheckPerformance(L"A", FALSE, 1), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
