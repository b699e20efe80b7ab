// The notification records (states and copy rules) and the callback target's banks and
// receivers: a function, a window by sent and posted message, and a notification pump.
#include "common/VyxGF.h"
#include "common/VyxThreadCallBack.h"
#include "common/VyxThreadNotify.h"
#include "common/VyxThreadNotifyPumper.h"

#include "BrevantTestSupport.h"

#include "ui/User.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::string Describe(const VyxThreadNotify& n)
{
    return std::to_string(n.GetState()) + ":" + std::to_string(n.GetNotifyCode()) + "," +
           std::to_string(n.GetParam_long1()) + "," + std::to_string(n.GetParam_long2()) + "," +
           std::to_string(n.GetParam_DWORD_PTR1()) + "," + std::to_string(n.GetParam_DWORD_PTR2()) + "," +
           brevanttest::Narrow(n.GetParam_CString1()) + "," + brevanttest::Narrow(n.GetParam_CString2());
}

VyxThreadNotify Generated()
{
    VyxThreadNotify n;
    n.Generate(5);
    n.AddParam_long(-1, 2);
    n.AddParam_DWORD_PTR(3, 4);
    n.AddParam_CString(L"a", L"b");
    return n;
}

TEST(VyxThreadNotifyTest, StatesGuardSenderAndReceiver)
{
    VyxThreadNotify empty;
    EXPECT_EQ(Describe(empty), "0:0,0,0,0,0,,");
    EXPECT_EQ(empty.AddParam_long(1, 2), TRUE);  // never generated: nothing stored
    EXPECT_EQ(Describe(empty), "0:0,0,0,0,0,,");

    const VyxThreadNotify sent = Generated();
    EXPECT_EQ(Describe(sent), "1:5,-1,2,3,4,a,b");

    struct Case {
        const char* what;
        VyxThreadNotify target;
        const VyxThreadNotify* source;
        BOOL result;
        std::string after;
    };
    VyxThreadNotify copied(&sent, 0);
    EXPECT_EQ(Describe(copied), "2:5,-1,2,3,4,a,b");
    Case cases[] = {
        {"from a record being generated", VyxThreadNotify(), &sent, TRUE, "2:5,-1,2,3,4,a,b"},
        {"from a copy", VyxThreadNotify(), &copied, TRUE, "2:5,-1,2,3,4,a,b"},
        {"from an empty record", VyxThreadNotify(), &empty, FALSE, "0:0,0,0,0,0,,"},
        {"from null", VyxThreadNotify(), nullptr, FALSE, "0:0,0,0,0,0,,"},
        {"into a record being generated", Generated(), &copied, FALSE, "1:5,-1,2,3,4,a,b"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.target.Copy(c.source, 0), c.result) << c.what;
        EXPECT_EQ(Describe(c.target), c.after) << c.what;
    }

    // A copy ignores Generate and the setters; a new record is made from it instead.
    VyxThreadNotify copy = copied;
    EXPECT_EQ(copy.Generate(9), TRUE);
    EXPECT_EQ(copy.AddParam_CString(L"x", L"y"), TRUE);
    EXPECT_EQ(Describe(copy), "2:5,-1,2,3,4,a,b");
    EXPECT_EQ(copy.GenerateFromCopiedNotify(&copied), TRUE);
    EXPECT_EQ(Describe(copy), "2:5,-1,2,3,4,a,b");
    VyxThreadNotify fresh;
    EXPECT_EQ(fresh.GenerateFromCopiedNotify(&sent), FALSE);  // only from a copy
    EXPECT_EQ(fresh.GenerateFromCopiedNotify(nullptr), FALSE);
    EXPECT_EQ(fresh.GenerateFromCopiedNotify(&copied), TRUE);
    EXPECT_EQ(Describe(fresh), "1:5,-1,2,3,4,a,b");
}

// Filled on the delivering thread, read on the test's.
struct Received {
    std::mutex lock;
    std::vector<std::string> records;
    std::vector<DWORD_PTR> users;

    size_t Count()
    {
        std::lock_guard hold(lock);
        return records.size();
    }
    void Clear()
    {
        std::lock_guard hold(lock);
        records.clear();
        users.clear();
    }
};

LONG ReceiveByFunction(VyxThreadNotify* record, DWORD_PTR user)
{
    auto* received = reinterpret_cast<Received*>(user);
    std::lock_guard hold(received->lock);
    received->records.push_back(Describe(*record));
    return 11;
}

Received g_window;

LRESULT ReceiveByWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 1) {
        VyxThreadNotify copy(reinterpret_cast<VyxThreadNotify*>(wParam), 0);
        std::lock_guard hold(g_window.lock);
        g_window.records.push_back(Describe(copy));
        g_window.users.push_back(static_cast<DWORD_PTR>(lParam));
        return 22;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeNotifyReceiver()
{
    MakeUiThread();
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ReceiveByWindow;
        wc.lpszClassName = L"BrevantNotifyReceiver";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"BrevantNotifyReceiver", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(VyxThreadCallBackTest, BanksAndReceivers)
{
    Received byFunction;
    VyxThreadCallBack target(&ReceiveByFunction, reinterpret_cast<DWORD_PTR>(&byFunction));
    EXPECT_EQ(target.CallBack(5, -1, 2, 3, 4, L"a", L"b"), 11);
    ASSERT_EQ(byFunction.records.size(), 1u);
    EXPECT_EQ(byFunction.records[0], "1:5,-1,2,3,4,a,b");

    target.EnableCallback(0);
    VyxThreadNotify record = Generated();
    EXPECT_EQ(target.CallBack(&record), 0);
    EXPECT_EQ(target.CallBack(5, 0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(byFunction.records.size(), 1u);
    target.EnableCallback(1);

    // Sent to a window: the handler's result comes back.
    HWND window = MakeNotifyReceiver();
    ASSERT_NE(window, nullptr);
    g_window.Clear();
    target.BackupCallbackInfo();
    target.UseCallbackMessage(window, WM_APP + 1, 77, 0);
    EXPECT_EQ(target.CallBack(&record), 22);
    ASSERT_EQ(g_window.records.size(), 1u);
    EXPECT_EQ(g_window.users[0], 77u);

    // Posted: the message owns a copy; the call answers the post's success at once.
    target.UseCallbackMessage(window, WM_APP + 1, 78, 1);
    EXPECT_EQ(target.CallBack(6, 1, 1, 1, 1, L"posted", L""), TRUE);
    ASSERT_TRUE(brevanttest::WaitUntil([&] {
        MSG message{};
        VyxGF::PeekMsg(message);
        return g_window.Count() == 2;
    }));
    EXPECT_EQ(g_window.records[1], "2:6,1,1,1,1,posted,");
    EXPECT_EQ(g_window.users[1], 78u);

    // Back to the function; a window that is gone gets nothing.
    target.RestoreCallbackInfo();
    EXPECT_EQ(target.CallBack(&record), 11);
    target.UseCallbackMessage(window, WM_APP + 1, 0, 0);
    DestroyWindow(window);
    EXPECT_EQ(target.CallBack(&record), 0);

    // Copies: the current bank, or the defaults for null.
    VyxThreadCallBack other;
    other.CopyCallback(&target);
    other.RestoreCallbackInfo();
    EXPECT_EQ(other.CallBack(&record), 0);  // still the window that is gone
    other.CopyCallback(nullptr);
    EXPECT_EQ(other.CallBack(&record), 0);
    EXPECT_EQ(other.IsCallbackEnabled(), 1);
}

TEST(VyxThreadCallBackTest, APumpTakesCopiesFirst)
{
    VyxThreadNotifyPumper pump;
    Received byFunction;
    pump.UseCallbackFunction(&ReceiveByFunction, reinterpret_cast<DWORD_PTR>(&byFunction));
    VyxThreadCallBack target(&ReceiveByFunction, reinterpret_cast<DWORD_PTR>(&byFunction));
    target.UseCallbackNotifyPumper(&pump);
    EXPECT_EQ(target.CallBack(5, 1, 2, 3, 4, L"q", L""), 0);
    EXPECT_TRUE(byFunction.records.empty());  // queued, not delivered here
    EXPECT_EQ(pump.PushNotify(nullptr, 0), VyxThreadNotifyPumper::PUMP_NOT_COPIED);
    VyxThreadNotify empty;
    EXPECT_EQ(pump.PushNotify(&empty, 0), VyxThreadNotifyPumper::PUMP_NOT_COPIED);
    pump.EnableCallback(0);
    EXPECT_EQ(pump.PushNotify(7, 0, 0, 0, 0, nullptr, nullptr, 0), VyxThreadNotifyPumper::PUMP_DISABLED);
    pump.EnableCallback(1);
    // Pushed before the pump runs: delivered in order once it does.
    EXPECT_EQ(pump.PushNotify(8, 0, 0, 0, 0, nullptr, nullptr, 0), VyxThreadNotifyPumper::PUMP_QUEUED);
    ASSERT_EQ(pump.CreateThread(0, 0, nullptr), TRUE);
    ASSERT_TRUE(brevanttest::WaitUntil([&] {
        return byFunction.Count() == 2;
    }));
    EXPECT_EQ(pump.TerminateThread(INFINITE, 0), TRUE);
    EXPECT_EQ(byFunction.records[0], "2:5,1,2,3,4,q,");
    EXPECT_EQ(byFunction.records[1], "2:8,0,0,0,0,,");
}

} // namespace
