// The window-message threads: records of their own family, a controllable worker created
// suspended, started, paused, resumed and stopped (also a thousand times over), reporting to
// a function or a window and telling its end through the clean-back; the user-interface
// thread with its message queue.
#include "common/VyxGF.h"
#include "common/VyxUIThread.h"
#include "common/VyxWinThread.h"
#include "common/VyxWinThreadNotify.h"

#include "BrevantTestSupport.h"

#include "ui/UiThread.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using brevanttest::WaitUntil;

// Counts its units of work and reports each hundredth; lets the test hold it in its work.
class Counter : public VyxWinThread {
    DECLARE_DYNCREATE(Counter)

public:
    // Static because the object is deleted at its stop, when its members can no longer be read.
    // The values outlast a test, so each test sets the ones it depends on before starting its
    // worker.
    static std::atomic<int> s_units;
    static std::atomic<int> s_prepared;
    static std::atomic<bool> s_ignoreStop;
    static std::atomic<int> s_runs;

    using VyxWinThread::SendThreadNotify;

protected:
    int OnVyxWinThread_Run() override
    {
        ++s_runs;
        // A stop reaches the loop as a zero from EnterCriticalsection. With s_ignoreStop set, that
        // call is never made, so the loop cannot notice the stop.
        while (s_ignoreStop || EnterCriticalsection()) {
            const int units = ++s_units;
            if (!s_ignoreStop)
                LeaveCriticalsection();
            // Units 100, 200, 300 and so on are reported, with the count as the first long
            // parameter. The thread stays in this call while a window handles the report.
            if (units % 100 == 0)
                SendThreadNotify(1, units, 0, 0, 0, L"units", nullptr);
            EnterIdle(1);
        }
        return 5;
    }
    void OnVyxWinThread_PrepareStop() override { ++s_prepared; }
};
IMPLEMENT_DYNCREATE(Counter, VyxWinThread)
std::atomic<int> Counter::s_units{0};
std::atomic<int> Counter::s_prepared{0};
std::atomic<bool> Counter::s_ignoreStop{false};
std::atomic<int> Counter::s_runs{0};

// Follows a record through its states: Generate makes it ready to send, Copy accepts it only in
// that state and marks the result as copied, and a refused Copy leaves the target empty.
TEST(VyxWinThreadNotifyTest, OnlyARecordBeingGeneratedIsCopied)
{
    VyxWinThreadNotify sent;
    sent.Generate(3);
    sent.AddParam_long(1, 2);
    VyxWinThreadNotify copy;
    EXPECT_EQ(copy.Copy(&sent, 0), TRUE);
    EXPECT_EQ(copy.GetType(), VyxWINTHREADNOTIFY_COPIED);
    EXPECT_EQ(copy.GetParam_long2(), 2);
    VyxWinThreadNotify again;
    EXPECT_EQ(again.Copy(&copy, 0), FALSE);  // a copy of a copy
    EXPECT_EQ(again.GetType(), VyxWINTHREADNOTIFY_EMPTY);
    EXPECT_EQ(again.Copy(nullptr, 0), FALSE);
    // The way to pass a copied record on: the new record is in the generating state again, so it
    // could itself be copied.
    EXPECT_EQ(again.GenerateFromCopiedNotify(&copy), TRUE);
    EXPECT_EQ(again.GetType(), VyxWINTHREADNOTIFY_GENERATING);

    // Takes the record and the user value in the form a window message carries them, as wParam and
    // lParam.
    const VyxWinThreadNotifyHelper helper(reinterpret_cast<WPARAM>(&sent), 42, 0);
    EXPECT_TRUE(helper.IsValid());
    EXPECT_EQ(helper.GetUserValue(), 42u);
    EXPECT_EQ(helper.GetNotifyCode(), 3u);
    // Refused for the same reason as above: this record is already a copy.
    const VyxWinThreadNotifyHelper refused(&copy, 1, 0);
    EXPECT_FALSE(refused.IsValid());
    VyxWinThreadNotifyHelper assigned = helper;
    EXPECT_TRUE(assigned.IsValid());
}

TEST(VyxWinThreadTest, CreationRefusesForeignClassesAndStopsUnstartedAtOnce)
{
    EXPECT_EQ(VyxWinThread::Create(nullptr), nullptr);
    // A thread class, but outside this family; the user-interface thread on the next line is
    // refused as well.
    EXPECT_EQ(VyxWinThread::Create(RUNTIME_CLASS(CWinThread)), nullptr);
    EXPECT_EQ(VyxWinThread::Create(RUNTIME_CLASS(VyxUIThread)), nullptr);
    Counter::s_runs = 0;
    VyxWinThread* thread = VyxWinThread::Create(RUNTIME_CLASS(Counter), nullptr, L"Never");
    ASSERT_NE(thread, nullptr);
    std::atomic<int> cleanbacks{0};
    // 0xDEAD is the code for a thread that never ran its body. The count goes through the user
    // value, as the function cannot capture.
    thread->UseCleanbackFunction([](VyxWinThread*, DWORD code, DWORD_PTR user) {
        EXPECT_EQ(code, 0xDEADu);
        ++*reinterpret_cast<std::atomic<int>*>(user);
    }, reinterpret_cast<DWORD_PTR>(&cleanbacks));
    EXPECT_EQ(thread->IsRunning(), 0);
    // The object is gone after this, so only the local count and the static members are read. The
    // clean-back has already been called when Stop returns.
    EXPECT_EQ(thread->Stop(60000), TRUE);  // deleted at once; the held thread never runs
    EXPECT_EQ(cleanbacks, 1);
    EXPECT_EQ(Counter::s_runs, 0);
}

TEST(VyxWinThreadTest, StartedPausedResumedAndStoppedAThousandTimes)
{
    Counter::s_ignoreStop = false;
    Counter::s_prepared = 0;
    for (int i = 0; i < 1000; ++i) {
        VyxWinThread* watch = VyxWinThread::Create(RUNTIME_CLASS(Counter));
        ASSERT_NE(watch, nullptr);
        // Registers the variable's own address, so watch turns null when the thread ends. The
        // calls below therefore go through the second pointer, thread.
        watch->UseCleanbackAddress(&watch);
        VyxWinThread* thread = watch;
        // The worker is created suspended, so resetting the count before Start cannot race with
        // it.
        Counter::s_units = 0;
        ASSERT_EQ(thread->Start(), TRUE);
        // Waits for the first unit, so that Pause meets a worker that is really in its loop.
        ASSERT_TRUE(WaitUntil([] { return Counter::s_units > 0; }));
        thread->Pause();
        thread->Resume();
        // Every odd round, 500 of the 1000, is stopped while paused.
        if (i % 2)
            thread->Pause();  // a stop resumes a paused thread first
        ASSERT_EQ(thread->Stop(60000), TRUE) << i;
        EXPECT_EQ(watch, nullptr);
    }
    // One call for each successful stop, whether the worker was paused or not.
    EXPECT_EQ(Counter::s_prepared, 1000);
}

std::vector<std::string> g_notified;
std::mutex g_notifiedLock;

LRESULT ReceiveThreadNotify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 5) {
        const VyxWinThreadNotifyHelper helper(wParam, lParam, 33);  // releases the worker with 33
        std::lock_guard hold(g_notifiedLock);
        // Joins the unit count and the user value: the first report, with user value 9, becomes
        // "100/9".
        g_notified.push_back(std::to_string(helper.GetParam_long1()) + "/" + std::to_string(helper.GetUserValue()));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(VyxWinThreadTest, ReportsToAWindowAndNotAfterTheStop)
{
    MakeUiThread();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ReceiveThreadNotify;
    wc.lpszClassName = L"BrevantWinThreadReceiver";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"BrevantWinThreadReceiver", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    auto* thread = static_cast<Counter*>(VyxWinThread::Create(RUNTIME_CLASS(Counter)));
    ASSERT_NE(thread, nullptr);
    // The three settings replace one another. The first two have no valid receiver, so sending
    // returns 0 at once, and only the last one is in force when the worker starts.
    thread->UseNotifyMessage(window, WM_USER - 1, 9);  // below the user messages: no receiver
    EXPECT_EQ(thread->SendThreadNotify(1, 0, 0, 0, 0, nullptr, nullptr), 0);
    thread->UseNotifyMessage(reinterpret_cast<HWND>(0x1234), WM_USER + 5, 9);  // not a window
    EXPECT_EQ(thread->SendThreadNotify(1, 0, 0, 0, 0, nullptr, nullptr), 0);
    thread->UseNotifyMessage(window, WM_USER + 5, 9);
    // No lock is needed yet: the worker has not been started, so nothing can be reported.
    g_notified.clear();
    Counter::s_units = 0;
    ASSERT_EQ(thread->Start(), TRUE);
    ASSERT_TRUE(WaitUntil([&] {
        MSG message{};
        // The window belongs to this thread, so its procedure runs inside this call and takes
        // g_notifiedLock. Locking before the call would block the thread on its own mutex.
        VyxGF::PeekMsg(message);
        std::lock_guard hold(g_notifiedLock);
        return g_notified.size() >= 3;
    }));
    // Stop keeps the window's messages flowing for a worker blocked in a sent report.
    std::atomic<bool> stopped{false};
    // Stop runs on a second thread so that this one can go on taking messages. A worker inside a
    // sent report comes back only once this window has answered.
    std::thread stopper([&] { stopped = thread->Stop(60000); });
    ASSERT_TRUE(WaitUntil([&] {
        MSG message{};
        VyxGF::PeekMsg(message);
        return stopped.load();
    }));
    stopper.join();
    std::lock_guard hold(g_notifiedLock);
    EXPECT_EQ(g_notified[0], "100/9");
    EXPECT_EQ(g_notified[2], "300/9");
    // The lock is still held here. The window procedure also gets the messages of the destruction,
    // but it locks only for WM_USER + 5.
    DestroyWindow(window);
}

TEST(VyxWinThreadTest, AStopThatTimesOutLeavesTheObjectToItsThread)
{
    Counter::s_ignoreStop = true;
    Counter::s_units = 0;
    VyxWinThread* thread = VyxWinThread::Create(RUNTIME_CLASS(Counter));
    ASSERT_NE(thread, nullptr);
    std::atomic<int> ended{0};
    thread->UseCleanbackFunction([](VyxWinThread*, DWORD, DWORD_PTR user) {
        ++*reinterpret_cast<std::atomic<int>*>(user);
    }, reinterpret_cast<DWORD_PTR>(&ended));
    std::atomic<int> notified{0};
    thread->UseNotifyFunction([](VyxWinThreadNotify*, DWORD_PTR user) -> LONG {
        ++*reinterpret_cast<std::atomic<int>*>(user);
        return 0;
    }, reinterpret_cast<DWORD_PTR>(&notified));
    ASSERT_EQ(thread->Start(), TRUE);
    // Unit 101 is counted only after the report for unit 100 has returned, so the notify function
    // was in use before the stop.
    ASSERT_TRUE(WaitUntil([] { return Counter::s_units > 100; }));
    // From here on the pointer must not be used, as the object may delete itself at any time.
    EXPECT_EQ(thread->Stop(50), FALSE);  // the object is the thread's now
    const int units = Counter::s_units;
    const int before = notified;
    // More than 200 further units must pass at least two hundredths: from 150 the wait ends at
    // 351, after 200 and 300. A report still being delivered would therefore show in the count.
    ASSERT_TRUE(WaitUntil([&] { return Counter::s_units > units + 200; }));  // runs on, reporting nothing
    EXPECT_EQ(notified, before);
    EXPECT_EQ(ended, 0);
    Counter::s_ignoreStop = false;  // let go: it leaves its loop, reports and deletes itself
    // The clean-back writes to a local variable, so the test must not return before it has been
    // called.
    ASSERT_TRUE(WaitUntil([&] { return ended == 1; }));
}

// Adds up the wParam of each message it sees. TRUE from InitInstance lets the message loop start,
// and TRUE from PreTranslateMessage marks the message as handled, so it is not dispatched further.
class QueueThread : public VyxUIThread {
    DECLARE_DYNCREATE(QueueThread)

public:
    static std::atomic<int> s_seen;
    static std::atomic<int> s_exited;

    BOOL InitInstance() override { return TRUE; }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        s_seen += static_cast<int>(msg->wParam);
        return TRUE;
    }
    int ExitInstance() override
    {
        ++s_exited;
        return 0;
    }
};
IMPLEMENT_DYNCREATE(QueueThread, VyxUIThread)
std::atomic<int> QueueThread::s_seen{0};
std::atomic<int> QueueThread::s_exited{0};

TEST(VyxUIThreadTest, ThreadMessagesReachTheThreadUntilItQuits)
{
    // Created suspended, so the messages posted below collect in the queue before the thread
    // handles any of them.
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(QueueThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CCmdTarget)), nullptr);
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(thread->PostThreadMessage(WM_USER, static_cast<WPARAM>(i), 0), TRUE);
    // Posted last, so the loop ends after the ten messages, whose values 1 to 10 add up to 55.
    thread->PostThreadMessage(WM_QUIT, 0, 0);
    EXPECT_EQ(QueueThread::s_seen, 0);  // held
    thread->ResumeThread();  // it deletes itself when it ends
    // Waits on a static count because the object deletes itself. ExitInstance runs after the loop,
    // so the sum is final by then.
    ASSERT_TRUE(WaitUntil([] { return QueueThread::s_exited == 1; }));
    EXPECT_EQ(QueueThread::s_seen, 55);
}

} // namespace
