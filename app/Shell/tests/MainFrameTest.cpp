// The main frame: timers and the keys that drive them, the loader relay across threads, the
// memory warning, the close order.
#include "FakeModule.h"
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/MainFrm.h"
#include "Shell/VelornaApp.h"
#include "Shell/XSystemInfo.h"
#include "Ylvane/XMsgBox.h"
#include "api/host/XmlHelpers.h"
#include "base/NamedMutex.h"
#include "ui/MessageBus.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// 0 when another process gets the single-instance lock (util-linux's flock as that process).
int LockFromOtherProcess()
{
    const CString path = CNamedMutex(L"Pelidor Running Mutext").GetLockPath();
    const std::string command = "flock -n -E 1 '" + shelltest::Narrow(path) + "' true";
    return shelltest::Run(command);
}

// Another program of the same user posts the message to windows of that class.
int PostFromOtherProcess(LPCWSTR cls, UINT message)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(BusPostMessage(cls, message, 0, 0) > 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = GetVelornaApp();
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(128, 0x800A0020u));
        app->m_pMainWnd = frame;
        hwnd = frame->GetSafeHwnd();
        app->SetModuleFactories([this] { return viewer = new FakeModule("viewer", &journal); },
                                [this] { return new FakeModule("worklist", &journal); });
        app->CreateModules();
        journal.clear();
    }
    void TearDown() override
    {
        if (::IsWindow(hwnd))
            frame->DestroyWindow();
        app->DestroyModule(102);
        app->DestroyModule(103);
        app->m_pMainWnd = nullptr;
        AfxPumpPendingMessages();
    }
    IXSystemInfo* Info() { return static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(1001)); }

    CVelornaApp* app = nullptr;
    CMainFrame* frame = nullptr;
    HWND hwnd = nullptr;
    FakeModule* viewer = nullptr;
    std::vector<std::string> journal;
};

TEST_F(MainFrameTest, AutoLoadingAndAdditionalImageTimers)
{
    struct Case {
        int seconds;
        int expected;
    };
    for (const Case& c : {Case{5, 0}, Case{0, 0}, Case{-10, 0}, Case{65, 0}, Case{45, 0}, Case{10, 1}, Case{60, 1}})
        EXPECT_EQ(frame->SetTimer_AutoLoading(c.seconds), c.expected) << c.seconds;
    EXPECT_EQ(frame->SetTimer_AdditionalImage(1), 1);
    EXPECT_EQ(frame->SetTimer_AdditionalImage(0), 0);

    // Key 10079 keeps the frame's answer: 45 seconds is refused, 30 accepted.
    for (const Case& c : {Case{45, 0}, Case{30, 1}}) {
        int on = 1, seconds = c.seconds;
        Info()->SetInfo(10079, &on, &seconds);
        int state = -1;
        Info()->GetInfo(10079, &state, nullptr);
        EXPECT_EQ(state, c.expected) << c.seconds;
    }
}

TEST_F(MainFrameTest, TicksReachTheViewerOnlyWhileRelayed)
{
    frame->SendMessage(CMainFrame::kMsgAdditionalImageTick, 1999, 0);
    int off = 0;
    Info()->SetInfo(10085, &off, nullptr);
    int relay = -1;
    Info()->GetInfo(10085, &relay, nullptr);
    EXPECT_EQ(relay, 0);
    frame->SendMessage(CMainFrame::kMsgAdditionalImageTick, 1999, 0);
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1999"});
    int on = 1;
    Info()->SetInfo(10085, &on, nullptr);
}

TEST_F(MainFrameTest, NotificationFromWorkerReachesViewerOnUiThreadAndIsFreed)
{
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id seenOn;
    CString seenText;
    viewer->onSend = [&](UINT id, void* data) {
        seenOn = std::this_thread::get_id();
        if (id == 1002 && data != nullptr)
            seenText = GetNodeText(*static_cast<IXMLDOMDocumentPtr*>(data));
        return 1;
    };
    std::thread worker([this] {
        IXMLDOMNodePtr root = CreateXMLDocument(L"notification", TRUE);
        root->Puttext(L"instance loaded");
        ::PostMessageW(hwnd, CMainFrame::kMsgLoaderNotification, 1002,
                       reinterpret_cast<LPARAM>(new IXMLDOMDocumentPtr(GetOwnerDocument(root))));
        // A wrong first parameter leaves the document alone: the poster still owns it.
        ::PostMessageW(hwnd, CMainFrame::kMsgLoaderNotification, 7, 0);
    });
    worker.join();
    AfxPumpPendingMessages();
    EXPECT_EQ(seenOn, ui);
    EXPECT_EQ(seenText, L"instance loaded");
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1002"});
}

TEST_F(MainFrameTest, TwentyMemoryWarningsShowOneBox)
{
    int boxes = 0;
    CXMsgBox::SetAnswerHook([&](const CString& text, int type) {
        ++boxes;
        EXPECT_EQ(text, L"Not enough available memory space.");
        EXPECT_EQ(type, 2);
        AfxPumpPendingMessages();  // the box's own loop takes the later warnings
        return IDOK;
    });
    for (int i = 0; i < 20; ++i)
        ::PostMessageW(hwnd, CMainFrame::kMsgMemoryWarning, 0, 0);
    AfxPumpPendingMessages();
    CXMsgBox::SetAnswerHook(nullptr);
    EXPECT_EQ(boxes, 1);
}

TEST_F(MainFrameTest, TheLoadersFileOpenErrorIsShownOnTheFramesThread)
{
    std::vector<CString> texts;
    CXMsgBox::SetAnswerHook([&](const CString& text, int type) {
        texts.push_back(text);
        EXPECT_EQ(type, 2);
        return IDOK;
    });
    std::thread worker([&] { ::PostMessageW(hwnd, CMainFrame::kMsgFileOpenError, 0, 0); });
    worker.join();
    AfxPumpPendingMessages();
    CXMsgBox::SetAnswerHook(nullptr);
    EXPECT_EQ(texts, std::vector<CString>{L"File open error"});
}

TEST_F(MainFrameTest, CloseAbandonedWhenTheViewerAnswersZero)
{
    viewer->onSend = [](UINT id, void*) { return id == 1526 ? 0 : 1; };
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_NE(GetHostGlobalObjectFn(102), nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1526"});
}

TEST_F(MainFrameTest, CloseDestroysViewerThenStudyListThenFrame)
{
    viewer->onSend = [](UINT id, void*) { return id == 1526 ? 2 : 1; };
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(GetHostGlobalObjectFn(102), nullptr);
    EXPECT_EQ(GetHostGlobalObjectFn(103), nullptr);
    const std::vector<std::string> expected = {"viewer send 1526", "viewer destroy", "viewer deleted",
                                               "worklist destroy", "worklist deleted"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(MainFrameTest, ReleaseMutexTakenFromTheBusByClassName)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    EXPECT_STREQ(cls, CMainFrame::kClassName);
    ASSERT_TRUE(BusStartListening());
    ASSERT_EQ(app->IsAnotherVelornaRunning(), 0);
    EXPECT_EQ(LockFromOtherProcess(), 1);
    EXPECT_EQ(PostFromOtherProcess(CMainFrame::kClassName, CMainFrame::kMsgReleaseMutex), 0);
    for (int i = 0; i < 40; ++i) {
        AfxPumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Released: a further start runs as a first copy.
    EXPECT_EQ(LockFromOtherProcess(), 0);
    BusStopListening();
}

TEST_F(MainFrameTest, HotKeysReachTheViewer)
{
    frame->ShowWindow(SW_SHOW);
    ::SetFocus(hwnd);
    struct Case {
        BYTE key;
        const char* expected;
    };
    for (const Case& c : {Case{'W', "viewer send 1518"}, Case{'T', "viewer send 1525"}, Case{'D', "viewer send 1542"},
                          Case{'H', "viewer send 1762"}}) {
        journal.clear();
        keybd_event(VK_MENU, 0, 0, 0);
        keybd_event(c.key, 0, 0, 0);
        keybd_event(c.key, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
        AfxPumpPendingMessages();
        // The key map sees the key first; the fake viewer leaves it to the frame's hot keys.
        EXPECT_EQ(journal, (std::vector<std::string>{"viewer send 1527", c.expected})) << c.key;
    }
}

TEST_F(MainFrameTest, CloseWithParameterOneNeverAsks)
{
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 1);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(journal.front(), "viewer destroy");
}

} // namespace
