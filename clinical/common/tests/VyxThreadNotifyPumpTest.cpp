// The notification waiter (grips, tables of codes, releases, time-outs and their log lines)
// and the notification pump handing a worker's notifications on in arrival order.
#include "common/VyxGF.h"
#include "common/VyxLogger.h"
#include "common/VyxThread.h"
#include "common/VyxThreadNotify.h"
#include "common/VyxThreadNotifyGripper.h"
#include "common/VyxThreadNotifyPumper.h"

#include "BrevantTestSupport.h"

#include "ui/UiThread.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using brevanttest::WaitUntil;
using Clock = std::chrono::steady_clock;

// A worker that reports a list of codes, each after its delay, then ends.
class Reporter : public VyxThread {
public:
    struct Step {
        DWORD code;
        int delayMs;
    };
    std::vector<Step> steps;
    std::atomic<int> sent{0};

protected:
    int RunInstance() override
    {
        for (const Step& step : steps) {
            EnterIdle(static_cast<DWORD>(step.delayMs));
            if (IsTerminate())
                break;
            CallBack(step.code, static_cast<LONG>(sent.load()), 0, 0, 0, L"step", nullptr);
            ++sent;
        }
        return 0;
    }
};

struct LogFixture {
    LogFixture(const char* name) : dir(brevanttest::Scratch(name))
    {
        logger.StartLogger(brevanttest::Wide(dir), nullptr, 1);
        logger.SetLoggerLevel(Vyx_LOGGER_LEVEL4);
    }
    std::string Text() { return brevanttest::ReadFile(brevanttest::Narrow(logger.GetLogFileName())); }
    std::filesystem::path dir;
    VyxLogger logger;
};

TEST(VyxThreadNotifyGripperTest, TablesFollowAConversation)
{
    const DWORD kProgress = 10, kDone = 11, kSeven = 12, kCounted = 13;
    struct Case {
        const char* what;
        std::vector<Reporter::Step> steps;
        DWORD limit;
        DWORD status;
        int minimumMs;
    };
    const Case cases[] = {
        // Progress every 0.3 s keeps a 2 s wait alive past its own length (2.4 s of reports);
        // it ends 2 s after the last report. Each gap leaves the reporter 1.7 s to be late.
        {"progress", std::vector<Reporter::Step>(8, {kProgress, 300}), 2000, VyxThreadNotifyGripper::STATUS_TIMEOUT,
         3900},
        {"completed", {{kCounted, 10}, {kDone, 10}}, INFINITE, VyxThreadNotifyGripper::STATUS_COMPLETED, 0},
        {"status 7, then the time-out", {{kSeven, 10}}, 300, VyxThreadNotifyGripper::STATUS_TIMEOUT, 300},
    };
    for (const Case& c : cases) {
        LogFixture log("gripper_tables");
        VyxThreadNotifyGripper waiter;
        waiter.SetLogger(&log.logger);
        std::atomic<int> counted{0};
        waiter.AddStatusMap(kProgress, 0, VyxThreadNotifyGripper::ACTION_RESET);
        waiter.AddStatusMap(kDone, VyxThreadNotifyGripper::STATUS_COMPLETED, VyxThreadNotifyGripper::ACTION_RELEASE);
        waiter.AddStatusMap(kSeven, 7, 3);
        waiter.AddNotifyMap(kCounted, [](VyxThreadNotify*, DWORD_PTR user) -> LONG {
            return ++*reinterpret_cast<std::atomic<int>*>(user);
        }, reinterpret_cast<DWORD_PTR>(&counted));
        Reporter worker;
        worker.steps = c.steps;
        worker.UseCallbackNotifyGripper(&waiter);
        ASSERT_EQ(waiter.GripEx(c.limit), TRUE) << c.what;
        EXPECT_TRUE(waiter.IsGripped());
        EXPECT_EQ(waiter.GripEx(c.limit), FALSE) << c.what;
        const auto start = Clock::now();
        ASSERT_EQ(worker.CreateThread(0, 0, nullptr), TRUE);
        EXPECT_EQ(waiter.Wait(), c.status) << c.what;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(elapsed, c.minimumMs) << c.what;
        EXPECT_EQ(worker.TerminateThread(INFINITE, 0), TRUE);
        EXPECT_EQ(waiter.GetStatus(), c.status) << c.what;  // kept until the next grip
        const std::string text = log.Text();
        EXPECT_NE(text.find("ASSERT GripEx : m_bGripped == TRUE"), std::string::npos) << c.what;
        EXPECT_NE(text.find("Wait Start : "), std::string::npos) << c.what;
        EXPECT_NE(text.find("Wait End : "), std::string::npos) << c.what;
        if (c.status == VyxThreadNotifyGripper::STATUS_COMPLETED) {
            EXPECT_TRUE(waiter.IsCompleted());
            EXPECT_EQ(counted, 1);
            EXPECT_NE(text.find("[COMPLETED]"), std::string::npos);
            EXPECT_EQ(waiter.GetLastNotify().GetNotifyCode(), kDone);
        }
    }
}

TEST(VyxThreadNotifyGripperTest, DefaultsAndUngrippedNotifications)
{
    VyxThreadNotifyGripper waiter;
    EXPECT_TRUE(waiter.IsIdle());
    EXPECT_EQ(waiter.Wait(), VyxThreadNotifyGripper::STATUS_IDLE);  // not gripped: at once
    std::atomic<int> byDefault{0};
    std::atomic<int> byEntry{0};
    waiter.SetDefaultNotifyProc([](VyxThreadNotify*, DWORD_PTR user) -> LONG {
        ++*reinterpret_cast<std::atomic<int>*>(user);
        return 99;
    }, reinterpret_cast<DWORD_PTR>(&byDefault));
    waiter.AddNotifyMap(1, [](VyxThreadNotify*, DWORD_PTR user) -> LONG {
        ++*reinterpret_cast<std::atomic<int>*>(user);
        return 5;
    }, reinterpret_cast<DWORD_PTR>(&byEntry));
    waiter.AddStatusMap(2, 7, 0);
    waiter.AddNotifyMap(3, nullptr, 0);  // no function: a plain status entry of status 0

    VyxThreadCallBack target;
    target.UseCallbackNotifyGripper(&waiter);
    EXPECT_EQ(target.CallBack(1, 0, 0, 0, 0, nullptr, nullptr), 5);
    EXPECT_EQ(target.CallBack(2, 0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(waiter.IsIdle());  // not gripped: the status stays
    EXPECT_EQ(waiter.GetLastNotify().GetState(), 0);
    EXPECT_EQ(target.CallBack(4, 0, 0, 0, 0, nullptr, nullptr), 99);  // no entry: the default
    waiter.AlwayUseDefaultCallback(1);
    EXPECT_EQ(target.CallBack(1, 0, 0, 0, 0, nullptr, nullptr), 99);
    EXPECT_EQ(byEntry, 2);
    EXPECT_EQ(byDefault, 2);

    ASSERT_EQ(waiter.GripEx(INFINITE), TRUE);
    EXPECT_EQ(target.CallBack(2, 0, 0, 0, 0, L"seven", nullptr), 99);
    EXPECT_EQ(waiter.GetStatus(), 7u);
    EXPECT_EQ(waiter.GetLastNotify().GetParam_CString1(), CString(L"seven"));
    EXPECT_EQ(target.CallBack(3, 0, 0, 0, 0, nullptr, nullptr), 99);
    EXPECT_EQ(waiter.GetStatus(), 0u);
    waiter.ClearNotifyMap();
    waiter.SetDefaultNotifyProc(nullptr, 0);
    EXPECT_EQ(target.CallBack(2, 0, 0, 0, 0, nullptr, nullptr), 0);  // acknowledged with 0

    // A grip without limit waits until a cancel, blocking on its event or pumping.
    for (int peek : {0, 1}) {
        waiter.UseMessagePeek(peek);
        if (peek) {
            ASSERT_EQ(waiter.GripEx(INFINITE), TRUE);
        }
        std::thread canceller([&] { waiter.Cancel(); });
        EXPECT_EQ(waiter.Wait(), VyxThreadNotifyGripper::STATUS_CANCELED) << peek;
        canceller.join();
        EXPECT_TRUE(waiter.IsCanceled());
    }
}

// The pump's receivers: a function, or a window by sent or posted message.
struct Arrivals {
    std::mutex lock;
    std::vector<LONG> order;
    size_t Count()
    {
        std::lock_guard hold(lock);
        return order.size();
    }
};
Arrivals g_arrivals;

LONG ArriveByFunction(VyxThreadNotify* record, DWORD_PTR)
{
    std::lock_guard hold(g_arrivals.lock);
    g_arrivals.order.push_back(record->GetParam_long1());
    return 0;
}

LRESULT ArriveByWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 2) {
        VyxThreadNotify copy(reinterpret_cast<VyxThreadNotify*>(wParam), 0);
        return ArriveByFunction(&copy, 0);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A worker that pushes numbered notifications straight into the pump.
class Pusher : public VyxThread {
public:
    VyxThreadNotifyPumper* pump = nullptr;
    int count = 0;

protected:
    int RunInstance() override
    {
        for (int i = 0; i < count; ++i)
            pump->PushNotify(1, i, 0, 0, 0, L"n", nullptr, 0);
        return 0;
    }
};

TEST(VyxThreadNotifyPumperTest, HandsTenThousandNotificationsOnInOrder)
{
    MakeUiThread();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ArriveByWindow;
    wc.lpszClassName = L"BrevantPumpReceiver";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"BrevantPumpReceiver", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    constexpr int kCount = 10000;
    for (int receiver : {0, 1, 2}) {
        {
            std::lock_guard hold(g_arrivals.lock);
            g_arrivals.order.clear();
        }
        VyxThreadNotifyPumper pump;
        if (receiver == 0)
            pump.UseCallbackFunction(&ArriveByFunction, 0);
        else
            pump.UseCallbackMessage(window, WM_APP + 2, 0, receiver == 2);
        ASSERT_EQ(pump.CreateThread(0, 0, nullptr), TRUE);
        Pusher pusher;
        pusher.pump = &pump;
        pusher.count = kCount;
        ASSERT_EQ(pusher.CreateThread(0, 0, nullptr), TRUE);
        // Thread checkers slow the hand-over a hundredfold: a longer bound than elsewhere. A sent
        // notification holds the pump until this thread takes it, so the thread keeps taking
        // them while they come rather than one per look.
        ASSERT_TRUE(WaitUntil([&] {
            MSG message{};
            for (int idle = 0, seen = g_arrivals.Count(); idle < 100 && seen < kCount; ++idle) {
                VyxGF::PeekMsg(message);
                if (const int now = g_arrivals.Count(); now != seen) {
                    seen = now;
                    idle = 0;
                }
                std::this_thread::yield();
            }
            return g_arrivals.Count() == kCount;
        }, std::chrono::seconds(180))) << receiver << ": " << g_arrivals.Count();
        EXPECT_EQ(pusher.TerminateThread(INFINITE, 0), TRUE);
        EXPECT_EQ(pump.TerminateThreadWithPeekMsg(60000, 0), TRUE);
        std::lock_guard hold(g_arrivals.lock);
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(g_arrivals.order[static_cast<size_t>(i)], i) << receiver;
    }
    DestroyWindow(window);
}

} // namespace
