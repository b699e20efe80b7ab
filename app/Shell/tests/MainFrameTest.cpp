// The main frame: timers and the keys that drive them, the loader relay across threads, the
// memory warning, the close order, the outside planning programs it starts and watches.
#include "FakeModule.h"
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/MainFrm.h"
#include "Shell/VelornaApp.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/ModulePayloads.h"
#include "base/Profile.h"
#include "ui/Atom.h"
#include "ui/Joystick.h"
#include "Ylvane/XMsgBox.h"
#include "api/host/XmlHelpers.h"
#include "base/NamedMutex.h"
#include "ui/MessageBus.h"
#include "testkit/ui/Pump.h"
#include "ui/User.h"
#include "ui/Dialog.h"
#include "api/host/ModuleMessageRecord.h"
#include "base/StartedProcess.h"
#include "testkit/TestKit.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// 0 when another process gets the single-instance lock (util-linux's flock as that process).
int LockFromOtherProcess()
{
    const CString path = CNamedMutex(L"Pelidor Running Mutext").GetLockPath();
    // With -n the tool does not wait, and -E 1 makes it end with 1 when the lock is held. So 0
    // means the lock was free and 1 that some process has it. A separate process is used because
    // the question is what a second start of the program would find.
    const std::string command = "flock -n -E 1 '" + shelltest::Narrow(path) + "' true";
    return shelltest::Run(command);
}

// Another program of the same user posts the message to windows of that class.
int PostFromOtherProcess(LPCWSTR cls, UINT message)
{
    const pid_t child = fork();
    // The child leaves by _exit, so it runs none of the exit handlers and static destructors it
    // inherited from the test program. Its exit code is 0 when the post reported more than zero.
    if (child == 0)
        _exit(BusPostMessage(cls, message, 0, 0) > 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which matches neither result of the
    // post.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real frame and application object with fake modules that write each call into one
// shared journal. That journal gives the order of calls across both modules, which the close tests
// rely on.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = GetVelornaApp();
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(128, 0x800A0020u));
        // The application has to know its main window before the modules are made, as it would at
        // a normal start.
        app->m_pMainWnd = frame;
        hwnd = frame->GetSafeHwnd();
        app->SetModuleFactories(
            [this] {
                auto made = std::make_unique<FakeModule>("viewer", &journal);
                // The application owns the module; the test keeps a plain pointer to set answers
                // on. It is no longer valid once a close has deleted the viewer.
                viewer = made.get();
                return made;
            },
            [this] { return std::make_unique<FakeModule>("worklist", &journal); });
        app->CreateModules();
        // Drops what creating the modules wrote, so a test compares the journal with its own
        // messages alone.
        journal.clear();
    }
    void TearDown() override
    {
        // Asks by handle and not through the frame pointer, because a test that closed the frame
        // has already destroyed the window and perhaps the object behind the pointer.
        if (::IsWindow(hwnd))
            frame->DestroyWindow();
        app->DestroyModule(102);
        app->DestroyModule(103);
        app->m_pMainWnd = nullptr;
        // Takes messages still waiting for this test's windows, so that the next test's pump does
        // not meet them.
        AfxPumpPendingMessages();
    }
    IXSystemInfo* Info() { return static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)); }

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
    // 45 and 65 are both refused while 10 and 60 pass, so lying between the smallest and the
    // largest accepted value is not enough.
    for (const Case& c : {Case{5, 0}, Case{0, 0}, Case{-10, 0}, Case{65, 0}, Case{45, 0}, Case{10, 1}, Case{60, 1}})
        EXPECT_EQ(frame->SetTimer_AutoLoading(c.seconds), c.expected) << c.seconds;
    EXPECT_EQ(frame->SetTimer_AdditionalImage(1), 1);
    EXPECT_EQ(frame->SetTimer_AdditionalImage(0), 0);

    // Key 10079 keeps the frame's answer: 45 seconds is refused, 30 accepted.
    for (const Case& c : {Case{45, 0}, Case{30, 1}}) {
        // The key takes two values by pointer: the switch and the seconds. The frame is asked to
        // set the timer, and what it answered is what reading the key gives back.
        int on = 1, seconds = c.seconds;
        Info()->SetInfo(10079, &on, &seconds);
        int state = -1;
        Info()->GetInfo(10079, &state, nullptr);
        EXPECT_EQ(state, c.expected) << c.seconds;
    }
}

TEST_F(MainFrameTest, FootSwitchButtonsAreNamedByTheirFlags)
{
    struct Case {
        UINT message;
        WPARAM flags;
        LRESULT named;
    };
    // The "changed" flag names the button, since on release the button itself is no longer held:
    // an up message for button 3 carries JOY_BUTTON3CHG alone. Buttons 1 to 3 answer 1; button 4,
    // or no flag at all, answers 0.
    const Case cases[] = {
        {MM_JOY1BUTTONDOWN, JOY_BUTTON3 | JOY_BUTTON3CHG, 1}, {MM_JOY1BUTTONUP, JOY_BUTTON3CHG, 1},
        {MM_JOY1BUTTONDOWN, JOY_BUTTON1 | JOY_BUTTON1CHG, 1}, {MM_JOY1BUTTONUP, JOY_BUTTON2CHG, 1},
        {MM_JOY1BUTTONDOWN, JOY_BUTTON4 | JOY_BUTTON4CHG, 0}, {MM_JOY1BUTTONUP, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(::SendMessageW(hwnd, c.message, c.flags, 0), c.named) << c.flags;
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
    // Two ticks were sent but one arrived: the first, with the relay still on. The second came
    // after key 10085 was set to 0.
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1999"});
    // The system information outlives this test, so the relay is switched on again for the tests
    // after it.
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
        // The data is the address of a document pointer, not of the document. The text is read
        // inside the call because the frame frees that pointer afterwards.
        if (id == 1002 && data != nullptr)
            seenText = GetNodeText(*static_cast<IXMLDOMDocumentPtr*>(data));
        return 1;
    };
    // The document is created and posted on the worker. Posting hands the allocated pointer over
    // through the message, so the worker must not touch or free it after that.
    std::thread worker([this] {
        IXMLDOMNodePtr root = CreateXMLDocument(L"notification", TRUE);
        root->Puttext(L"instance loaded");
        ::PostMessageW(hwnd, CMainFrame::kMsgLoaderNotification, 1002,
                       reinterpret_cast<LPARAM>(new IXMLDOMDocumentPtr(GetOwnerDocument(root))));
        // A wrong first parameter leaves the document alone: the poster still owns it.
        ::PostMessageW(hwnd, CMainFrame::kMsgLoaderNotification, 7, 0);
    });
    // Posting does not wait for the receiver, so the join cannot hang, and after it both messages
    // are queued for the pump below.
    worker.join();
    AfxPumpPendingMessages();
    EXPECT_EQ(seenOn, ui);
    EXPECT_EQ(seenText, L"instance loaded");
    // One entry only: the message with first parameter 7 never got as far as the viewer.
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1002"});
}

TEST_F(MainFrameTest, TwentyMemoryWarningsShowOneBox)
{
    int boxes = 0;
    // The hook answers in place of a box on the screen. It uses local variables by reference, so
    // it has to be taken out again before the test returns.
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
    // The pump takes the first warning, whose box pumps the other 19 while it is still open. Each
    // of those has to be dropped; if one opened its own box, the count would rise.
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
    // The worker has ended by now, so a box that appears during this pump can only come from the
    // frame's own thread.
    AfxPumpPendingMessages();
    CXMsgBox::SetAnswerHook(nullptr);
    EXPECT_EQ(texts, std::vector<CString>{L"File open error"});
}

TEST_F(MainFrameTest, CloseAbandonedWhenTheViewerAnswersZero)
{
    // Message 1526 asks the viewer whether the program may close; 0 says no, and the other
    // messages get the usual 1.
    viewer->onSend = [](UINT id, void*) { return id == 1526 ? 0 : 1; };
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_NE(GetHostGlobalObjectFn(corbant::kGlobalViewerModule), nullptr);
    // The question is the sole entry: after a refusal neither module is told to go, so the work in
    // the viewer can continue.
    EXPECT_EQ(journal, std::vector<std::string>{"viewer send 1526"});
}

TEST_F(MainFrameTest, CloseDestroysViewerThenStudyListThenFrame)
{
    // The answer 2 lets the close go on, as any answer the frame does not take for a refusal would
    // have to.
    viewer->onSend = [](UINT id, void*) { return id == 1526 ? 2 : 1; };
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalViewerModule), nullptr);
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule), nullptr);
    // The viewer is destroyed and deleted completely before the study list is touched. The journal
    // would show it if the two destroy calls came first and the deletions after them.
    const std::vector<std::string> expected = {"viewer send 1526", "viewer destroy", "viewer deleted",
                                               "worklist destroy", "worklist deleted"};
    EXPECT_EQ(journal, expected);
    // The frame clears the application's pointer to itself, so nothing can reach the deleted
    // window through it.
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(MainFrameTest, ReleaseMutexTakenFromTheBusByClassName)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    // Other processes address the frame by this class name, so registering the window under
    // another one would cut it off from their messages.
    EXPECT_STREQ(cls, CMainFrame::kClassName);
    ASSERT_TRUE(BusStartListening());
    // The call does more than look: when no other copy runs it takes the lock, which is why the
    // other process is refused just below.
    ASSERT_EQ(app->IsAnotherVelornaRunning(), 0);
    EXPECT_EQ(LockFromOtherProcess(), 1);
    // The post only queues the request. The lock is given up when the frame handles it, hence the
    // pumping wait that follows.
    EXPECT_EQ(PostFromOtherProcess(CMainFrame::kClassName, CMainFrame::kMsgReleaseMutex), 0);
    // Released: a further start runs as a first copy.
    EXPECT_TRUE(testkit::PumpUntil([] { return LockFromOtherProcess() == 0; }));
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
    // Each letter is pressed together with Alt and has a viewer message of its own, such as 1518
    // for W.
    for (const Case& c : {Case{'W', "viewer send 1518"}, Case{'T', "viewer send 1525"}, Case{'D', "viewer send 1542"},
                          Case{'H', "viewer send 1762"}}) {
        // Cleared for each key, so that the comparison covers one key press: the offer 1527 and
        // then the hot key's message.
        journal.clear();
        keybd_event(VK_MENU, 0, 0, 0);
        keybd_event(c.key, 0, 0, 0);
        keybd_event(c.key, 0, KEYEVENTF_KEYUP, 0);
        // Alt is released as well, or it would still be down for the next key and for later tests.
        keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
        AfxPumpPendingMessages();
        // The key map sees the key first; the fake viewer leaves it to the frame's hot keys.
        EXPECT_EQ(journal, (std::vector<std::string>{"viewer send 1527", c.expected})) << c.key;
    }
}

TEST_F(MainFrameTest, CloseWithParameterOneNeverAsks)
{
    // The second parameter 1 marks a close that is not open to refusal, so 1526 is left out and
    // the first entry is already the viewer's destruction.
    frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 1);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(journal.front(), "viewer destroy");
}

// A modal dialog that, once shown, opens one more inside it (depth 1) or posts the frame a
// request (depth 2: the automatic log-out, or a close as the window's close box sends it); ended
// by a watchdog after 60 s so that a failure cannot hang.
class NestedDialog : public CDialog {
public:
    static constexpr UINT kTemplate = 64801;
    NestedDialog(CWnd* parent, HWND frame, int depth, std::vector<INT_PTR>* ended,
                 MSG request = {nullptr, CMainFrame::kMsgAutoLogOut, 0, 0, 0, {}})
        : CDialog(kTemplate, parent), m_frame(frame), m_depth(depth), m_ended(ended), m_request(request)
    {
        // The template is registered once per process, at the first dialog made. The base class
        // was given just the number, so registering it in the body is early enough: it is looked
        // up when the dialog is opened.
        static const bool registered = [] {
            AfxRegisterDialogTemplate(kTemplate, CDialogTemplate(L"Nested", WS_POPUP | WS_CAPTION, 0, 0, 120, 60,
                                                                 L"Tahoma", 9));
            return true;
        }();
        (void)registered;
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The watchdog of 60 seconds. It ends the dialog with -5, a result no test expects, so a
        // hang turns into a plain failure.
        SetTimer(1, 60000, nullptr);
        ::PostMessageW(m_hWnd, WM_APP, 0, 0);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Handled from a posted message and not in OnInitDialog, so that this dialog's modal loop
        // is already running when the next one opens or the request goes out.
        if (message == WM_APP) {
            if (m_depth == 1) {
                NestedDialog inner(this, m_frame, 2, m_ended, m_request);
                // The inner result is stored before the outer dialog can end, and the outer one is
                // added by the test itself. The list therefore reads inner first, outer second.
                m_ended->push_back(inner.DoModal());
            } else {
                ::PostMessageW(m_frame, m_request.message, m_request.wParam, m_request.lParam);
            }
            return 0;
        }
        if (message == WM_TIMER)
            EndDialog(-5);
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_frame;
    int m_depth;
    // Owned by the test and shared by both dialogs; it has to outlive them.
    std::vector<INT_PTR>* m_ended;
    // Only the message number and its two parameters are used. The window in it stays empty, as
    // the target is the frame handed in separately.
    MSG m_request;
};

// The automatic log-out cancels both nested dialogs, the inner first, and the frame closes
// without asking the viewer, which would refuse.
TEST_F(MainFrameTest, AutoLogOutCancelsNestedDialogsAndClosesWithoutAsking)
{
    // A viewer that would refuse: if the log-out asked it, the frame would stay open and the wait
    // below would fail.
    viewer->onSend = [](UINT id, void*) { return id == 1526 ? 0 : 1; };
    frame->ShowWindow(SW_SHOW);
    // The frames that earlier tests closed leave a quit message, which would end any modal loop
    // at once: taken here (a posted message keeps the take from waiting when there is none).
    AfxPumpPendingMessages();
    ::PostMessageW(hwnd, WM_NULL, 0, 0);
    MSG pending;
    ::GetMessageW(&pending, nullptr, 0, 0);
    std::vector<INT_PTR> ended;
    NestedDialog outer(frame, hwnd, 1, &ended);
    ended.push_back(outer.DoModal());
    // Both ended as cancelled and neither by the watchdog's -5, so the log-out itself closed them.
    EXPECT_EQ(ended, (std::vector<INT_PTR>{IDCANCEL, IDCANCEL}));
    // The frame may close after the dialogs have returned, so the test keeps pumping until the
    // window is gone.
    EXPECT_TRUE(testkit::PumpUntil([this] { return !::IsWindow(hwnd); }));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "viewer send 1526"), 0);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "viewer destroy"), journal.end());
}

// A close asked for while a dialog's owner is still in its handler ends the dialogs first and
// asks the viewer only once that handler has returned: the viewer's answer closes the exams,
// and with them the windows that handler goes on using.
TEST_F(MainFrameTest, CloseWhileADialogIsOpenAsksTheViewerAfterTheDialogsEnded)
{
    std::vector<INT_PTR> ended;
    std::vector<size_t> endedWhenAsked;
    viewer->onSend = [&](UINT id, void*) {
        if (id == 1526)
            endedWhenAsked.push_back(ended.size());
        return id == 1526 ? 2 : 1;
    };
    frame->ShowWindow(SW_SHOW);
    AfxPumpPendingMessages();
    ::PostMessageW(hwnd, WM_NULL, 0, 0);
    MSG pending;
    ::GetMessageW(&pending, nullptr, 0, 0);
    NestedDialog outer(frame, hwnd, 1, &ended, MSG{nullptr, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}});
    ended.push_back(outer.DoModal());
    EXPECT_EQ(ended, (std::vector<INT_PTR>{IDCANCEL, IDCANCEL}));
    EXPECT_TRUE(testkit::PumpUntil([this] { return !::IsWindow(hwnd); }));
    // Asked exactly once, with both results stored. A 0 or 1 here would mean the viewer was asked
    // while the code that opened a dialog had not yet got its result.
    EXPECT_EQ(endedWhenAsked, std::vector<size_t>{2});
}

// The registered messages as the start-up registers them.
void RegisterOutsideMessages()
{
    // Registering the same text gives the same number throughout the session, so repeating this in
    // several tests is harmless. The frame compares incoming messages with these members, so they
    // have to be set before anything is sent.
    CVelornaApp::s_msgOpenImage = RegisterWindowMessageW(L"OZV_OPEN_IMAGE");
    CVelornaApp::s_msgOpenPacsWorklist = RegisterWindowMessageW(L"OZV_OPEN_PACS_WORKLIST");
    CVelornaApp::s_msgReqStudyStatusRefresh = RegisterWindowMessageW(L"OZV_REQ_STUDY_STATUS_REFRESH");
    CVelornaApp::s_msgReqPacsOperation = RegisterWindowMessageW(L"OZV_REQ_PACS_OPERATION");
    CVelornaApp::s_msgShareImageFromPacs = RegisterWindowMessageW(L"OZV_SHARE_IMAGE_FROM_PACS");
}

CString TextKey(IXSystemInfo* info, UINT key)
{
    CString text;
    info->GetInfo(key, &text, nullptr);
    return text;
}

TEST_F(MainFrameTest, LaterStartsCommandLineSetsTheUserAndTheOpenParameter)
{
    RegisterOutsideMessages();
    struct Case {
        const wchar_t* line;
        const wchar_t* user;  // key 10004, which an empty user leaves alone
        // Three lines run in sequence on one frame, so each sees what the one before left. In the
        // second, the blank after "/us:" leaves the user empty and u1 stays; in the third there is
        // no "/op:", so the 77 from before is overwritten with an empty text.
        const wchar_t* open;  // key 10016, always written
    } cases[] = {
        {L"/us:u1 /OP:1234", L"u1", L"1234"},
        {L"/us: u2 /op:77", L"u1", L"77"},
        {L"/us:u3", L"u3", L""},
    };
    for (const Case& c : cases) {
        const ATOM atom = GlobalAddAtomW(c.line);
        // The second parameter is the sender's process id. Adding 1 makes the message look as if
        // it came from another process; with the true id it would be ignored.
        frame->SendMessage(CVelornaApp::s_msgOpenImage, atom, static_cast<LPARAM>(::getpid()) + 1);
        EXPECT_EQ(TextKey(Info(), 10004), CString(c.user)) << shelltest::Narrow(c.line);
        EXPECT_EQ(TextKey(Info(), 10016), CString(c.open)) << shelltest::Narrow(c.line);
        CString left;
        EXPECT_FALSE(GlobalGetAtomText(atom, left));  // read once: deleted
    }
    // The broadcast also reaches the sender's own windows: its own process id is ignored.
    frame->SendMessage(CVelornaApp::s_msgOpenImage, GlobalAddAtomW(L"/us:self /op:1"), static_cast<LPARAM>(::getpid()));
    // Still u3: the message with the test's own id did not change the user to "self".
    EXPECT_EQ(TextKey(Info(), 10004), CString(L"u3"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(MainFrameTest, ExamOperationReachesTheViewerAsRecord1539)
{
    RegisterOutsideMessages();
    struct Sent {
        int close, open;
        std::string key;
    };
    std::vector<Sent> sent;
    viewer->onSend = [&sent](UINT id, void* data) {
        if (id == 1539) {
            // The record is read and copied inside the call, since the pointer is not known to
            // hold beyond it.
            const auto* record = static_cast<OPEN_OPTION_RECORD*>(data);
            sent.push_back({record->nCloseOption, record->nOpenOption, shelltest::Narrow(record->strStudyKey)});
        }
        return 1;
    };
    auto* server = static_cast<CXInfoFromServer*>(static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)));
    ASSERT_NE(server, nullptr);
    struct Case {
        int saveChoiceKey, saveImageOption, closeWord, open;
        bool reaches;
        int close, openSent, requestKey;
    } cases[] = {
        {0, 0, 5, 1, false, 0, 0, 0},  // the whole word is the option: 5 is none of them
        {1, 0, 5, 1, true, 1, 1, 0},   // bits 0 and 1 only; bit 2 is the save-image choice
        {1, 0, 2, 2, true, 2, 2, 1},   // open option 2 with the choice on asks for the save
        {0, 1, 3, 2, true, 3, 3, 0},   // the site's save option turns open option 2 into 3
        {0, 0, 0, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        // Sets the request key back to 0, so that a 1 found afterwards was written by this case.
        int zero = 0;
        Info()->SetInfo(10063, &zero, nullptr);
        int choice = c.saveChoiceKey;
        Info()->SetInfo(10062, &choice, nullptr);
        server->Options().SetSaveImageOption(c.saveImageOption);
        const ATOM atom = GlobalAddAtomW(L"SK42");
        // The study key travels as an atom; the close word is the low half of the second parameter
        // and the open option the high half.
        frame->SendMessage(CVelornaApp::s_msgReqPacsOperation, atom, MAKELPARAM(c.closeWord, c.open));
        // Has to stop the test on a mismatch, because the checks below read the first entry.
        ASSERT_EQ(sent.size(), c.reaches ? 1u : 0u) << c.closeWord;
        if (c.reaches) {
            EXPECT_EQ(sent[0].close, c.close);
            EXPECT_EQ(sent[0].open, c.openSent);
            EXPECT_EQ(sent[0].key, "SK42");
        }
        int request = -1;
        Info()->GetInfo(10063, &request, nullptr);
        EXPECT_EQ(request, c.requestKey) << c.closeWord;
        CString left;
        // The atom is deleted even when the request was refused, so a refused request leaves
        // nothing in the global table.
        EXPECT_FALSE(GlobalGetAtomText(atom, left));
    }
    // The server options and the keys are shared by the whole process, so they are put back for
    // the tests that follow.
    server->Options().SetSaveImageOption(0);
    int zero = 0;
    Info()->SetInfo(10062, &zero, nullptr);
}

TEST_F(MainFrameTest, StatusRefreshShareAndTheQuietMessagesTouchNothing)
{
    RegisterOutsideMessages();
    const ATOM key = GlobalAddAtomW(L"SK1"), status = GlobalAddAtomW(L"READ");
    EXPECT_EQ(frame->SendMessage(CVelornaApp::s_msgReqStudyStatusRefresh, key, status), 0);
    CString left;
    // Both texts were taken and their atoms deleted, although the viewer hears nothing of the
    // refresh.
    EXPECT_FALSE(GlobalGetAtomText(key, left));
    EXPECT_FALSE(GlobalGetAtomText(status, left));
    CString path = L"/tmp/shared.jpg", empty;
    // The parameter is the address of a string that stays with the sender. Sending, unlike
    // posting, waits, so the local string is alive for the whole handling; an empty path is
    // accepted too.
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgShareImage, 0, reinterpret_cast<LPARAM>(&path)), 0);
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgShareImage, 0, reinterpret_cast<LPARAM>(&empty)), 0);
    // These numbers answer 0 and leave the viewer alone even when the parameters are not zero.
    for (UINT quiet : {1724u, 1725u, 1726u, 5025u, 10524u})
        EXPECT_EQ(frame->SendMessage(quiet, reinterpret_cast<WPARAM>(&path), reinterpret_cast<LPARAM>(&path)), 0);
    EXPECT_EQ(frame->SendMessage(CVelornaApp::s_msgOpenPacsWorklist, 0, 0), 0);
    EXPECT_TRUE(journal.empty());
}

TEST(InfoFromServer, TheUserIdIsKeptInTheUsersSettingsNotBesideTheProgram)
{
    CXInfoFromServer info;
    info.User().SetUserId(L"doctor7");
    EXPECT_EQ(info.User().GetUserId(), CString(L"doctor7"));
    wchar_t value[64] = L"";
    // Reads the value straight from the settings file, so the check does not depend on what the
    // object holds in memory.
    GetPrivateProfileStringW(L"LOGIN", L"USERID", L"", value, 64, CXServerUser::GetUserDataFile());
    EXPECT_EQ(CString(value), CString(L"doctor7"));
    // Searching from position 0 and getting 0 is a test of the beginning: the file has to lie
    // below the test's own config folder.
    EXPECT_EQ(shelltest::Narrow(CXServerUser::GetUserDataFile()).rfind(shelltest::TmpDir() + "/config/", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "clui.dat"));
}

} // namespace

namespace {

// The planning program's home with a launcher that logs its arguments, waits for a go file,
// then leaves a plan and further files and the finished parameter file in its working folder.
class PlanningProgramsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the keys below are reached through the application and its
        // frame.
        MainFrameTest::SetUp();
        CString temp;
        Info()->GetInfo(10005, &temp, nullptr);
        tempFolder = std::filesystem::path(shelltest::Narrow(temp));
        std::filesystem::create_directories(tempFolder);
        home = std::filesystem::path(PELIDOR_TEST_TMP) / "orthoview-home";
        // An old "go" file would let the launcher run through at once, and an old log would hold
        // lines of another run.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const std::filesystem::path launcher = home / "OVLauncher";
        // The script logs its own path, its arguments and its working folder, one per line. It
        // then waits for "go", so the test decides when the program ends. "$1" is relative, so the
        // results land in the right place only when the launcher is started in its home folder.
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" \"$(pwd)\" >> " << (home / "log").string()
                                << "\nwhile [ ! -e " << (home / "go").string() << " ]; do sleep 0.05; done\n"
                                << "printf '<parameters><studyinstuid>1.2.3</studyinstuid><sopinstuid>1.2.3.4</sopinstuid>"
                                   "</parameters>' > \"$1/param.xml\"\ntouch \"$1/a.OVD\" \"$1/b.OVS\" \"$1/c.OVSR\"\n";
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        CString folder((home.string() + "/").c_str());
        Info()->SetInfo(10050, &folder, nullptr);
    }
    void TearDown() override
    {
        // Frees a launcher that still waits because a check stopped the test early; otherwise the
        // wait below would run its full 10 seconds. It has to come before the base's part, which
        // destroys the frame whose process number is read here.
        std::ofstream(home / "go") << "";
        if (frame->m_hOrthoviewProcess != 0)
            WaitRecordedProcess(frame->m_hOrthoviewProcess, 10000, nullptr);
        CString none;
        Info()->SetInfo(10050, &none, nullptr);
        MainFrameTest::TearDown();
    }
    // A parameter file named by its eight digits; the number the plug-in posts.
    long WriteParameters(const std::string& digits, const std::string& path, const std::string& launcher,
                         const std::string& param)
    {
        std::ofstream(tempFolder / (digits + ".xml"))
            << "<parameters><orthoview_path>" << path << "</orthoview_path><launcher>" << launcher
            << "</launcher><param>" << param << "</param><timeout>0</timeout><studyinstuid>1.2.3</studyinstuid></parameters>";
        // The number has no leading zeros: "05101112" becomes 5101112, and the frame has to find
        // the eight-digit file name again.
        return std::stol(digits);
    }
    std::string Log()
    {
        // A log that does not exist reads as empty, which is how the test sees that no launcher
        // has run.
        std::ifstream in(home / "log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path tempFolder;
    std::filesystem::path home;
};

TEST_F(PlanningProgramsTest, OrthoviewPlansGoToTheViewerAndOnlyItsLauncherStarts)
{
    std::vector<std::string> handed;
    viewer->onSend = [&](UINT id, void* data) {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        // Message 1304 brings the path of an export file in the record's second part; the type is
        // checked before that part is read.
        if (id == 1304 && record != nullptr && record->second)
            handed.push_back(shelltest::Narrow(record->second->Gettext()));
        return 1;
    };
    // Parameter files that name another program, folder or working folder start nothing.
    const std::string own = home.string() + "/";
    // Each row breaks one rule or more: the launcher has to be the known name without a path, the
    // folder has to be the configured home, and the working folder has to be "XRays/" followed by
    // one UID. Row 6 fails on a further level, row 8 on an empty name and row 9 on an added
    // argument.
    const struct {
        const char* digits;
        std::string path, launcher, param;
    } refused[] = {
        {"21000001", own, "../../bin/sh", "XRays/1.2.3"}, {"21000002", own, "sh", "XRays/1.2.3"},
        {"21000003", "/bin/", "sh", "XRays/1.2.3"},       {"21000004", "/usr/bin/", "OVLauncher", "XRays/1.2.3"},
        {"21000005", own, "OVLauncher", "XRays/1.2/../../x"}, {"21000006", own, "OVLauncher", "XRays/1.2/3"},
        {"21000007", own, "OVLauncher", "Other/1.2.3"},   {"21000008", own, "OVLauncher", "XRays/"},
        {"21000009", own, "OVLauncher", "XRays/1.2.3 -x"},
    };
    for (const auto& r : refused) {
        ::SendMessageW(hwnd, CMainFrame::kMsgOrthoviewStart, 0, WriteParameters(r.digits, r.path, r.launcher, r.param));
        EXPECT_EQ(frame->m_hOrthoviewProcess, 0U) << r.digits;
    }
    ::SendMessageW(hwnd, CMainFrame::kMsgOrthoviewStart, 0, 12345678);  // no such file
    EXPECT_EQ(frame->m_hOrthoviewProcess, 0U);
    EXPECT_TRUE(Log().empty()) << Log();

    // A day below the 10th: the posted number lost its leading zero.
    ::SendMessageW(hwnd, CMainFrame::kMsgOrthoviewStart, 0, WriteParameters("05101112", own, "OVLauncher", "XRays/1.2.3"));
    // Stops here if nothing was started, since the rest waits for this process.
    ASSERT_NE(frame->m_hOrthoviewProcess, 0U);
    // The parameter file is used up by the start, while its content has moved on to param.xml in
    // the working folder. The launcher is still waiting at this point, so it cannot have written
    // that one.
    EXPECT_FALSE(std::filesystem::exists(tempFolder / "05101112.xml"));
    EXPECT_TRUE(std::filesystem::exists(home / "XRays/1.2.3/param.xml"));
    // A second start while it runs is refused with a message.
    std::vector<std::string> boxes;
    CXMsgBox::SetAnswerHook([&](const CString& text, int) {
        boxes.push_back(shelltest::Narrow(text));
        return IDOK;
    });
    // Kept to show that the refused second start does not replace the process being watched, and
    // to wait for it later.
    const DWORD first = frame->m_hOrthoviewProcess;
    ::SendMessageW(hwnd, CMainFrame::kMsgOrthoviewStart, 0, WriteParameters("22000000", own, "OVLauncher", "XRays/9.9"));
    CXMsgBox::SetAnswerHook(nullptr);
    EXPECT_EQ(frame->m_hOrthoviewProcess, first);
    EXPECT_EQ(boxes, std::vector<std::string>{"The Orthoview is running on this machine.\r\n"});

    // The watch hands the results over once the program has ended.
    ::SendMessageW(hwnd, WM_TIMER, CMainFrame::kTimerOrthoview, 0);
    // A tick while the program still runs hands over nothing, so a half-written plan cannot reach
    // the viewer.
    EXPECT_TRUE(handed.empty());
    std::ofstream(home / "go") << "";
    // Waits for the real end of the process, so that the next tick is certain to find it finished.
    ASSERT_TRUE(WaitRecordedProcess(first, 30000, nullptr));
    ::SendMessageW(hwnd, WM_TIMER, CMainFrame::kTimerOrthoview, 0);
    EXPECT_EQ(frame->m_hOrthoviewProcess, 0U);
    // Three lines mean one run: the program, its single argument and the home folder as its
    // working folder. The refused starts left no line.
    EXPECT_EQ(Log(), (home / "OVLauncher").string() + "\nXRays/1.2.3\n" + home.string() + "\n");
    // The export is named after the study UID that the finished parameter file gives.
    const std::string exported = (tempFolder / "~Orthoview_1.2.3.xml").string();
    ASSERT_EQ(handed, std::vector<std::string>{exported});
    const std::string work = (home / "XRays/1.2.3").string();
    const std::pair<const char*, std::string> xpaths[] = {
        {"string(/ulkviewer_export/export_type)", "orthoview"},
        {"string(//exportfile/filename)", work + "/a.OVD"},
        {"count(//exportfile/etc_filename)", "1"},
        {"string(//exportfile/etc_filename)", work + "/b.OVS"},
        {"concat(//filecount,'/',//etc_filecount)", "1/1"},
        {"concat(//studyinstanceuid,'/',//sopinstanceuid,'/',//webstoreid)", "1.2.3/1.2.3.4/1.2.3.4"},
    };
    for (const auto& [xpath, expected] : xpaths) {
        std::string out;
        ASSERT_EQ(testkit::RunTool("xmllint --xpath \"" + std::string(xpath) + "\" " + testkit::Quote(exported), &out), 0) << xpath;
        // The tool ends its output with a line break, which is not part of the value.
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        EXPECT_EQ(out, expected) << xpath;
    }
    // Removed after the hand-over, so the same results are not there to be read a second time.
    EXPECT_FALSE(std::filesystem::exists(home / "XRays/1.2.3/param.xml"));
}

TEST_F(PlanningProgramsTest, CardiacExportAndMedisWithoutItsFolder)
{
    std::vector<std::string> handed;
    viewer->onSend = [&](UINT id, void* data) {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        if (id == 1304 && record != nullptr && record->second)
            handed.push_back(shelltest::Narrow(record->second->Gettext()));
        return 1;
    };
    // The two message numbers are written one after the other to name the folder: 12 and 3 give
    // "123", and 3 alone numbers the file.
    const std::filesystem::path cardiac = tempFolder / "Cardio_Temp/123/ExportCardioData_3.xml";
    std::filesystem::create_directories(cardiac.parent_path());
    std::ofstream(cardiac) << "<x/>";
    ::SendMessageW(hwnd, CMainFrame::kMsgCardiacImport, 12, 3);
    ::SendMessageW(hwnd, CMainFrame::kMsgCardiacImport, 12, 4);
    // The second message, 12 and 4, points to a file that does not exist and is dropped without
    // reaching the viewer.
    EXPECT_EQ(handed, std::vector<std::string>{cardiac.string()});
    // No QMass folder in the settings: nothing is started, the watch only stops.
    const ATOM atom = GlobalAddAtomW(L"/tmp/script.txt");
    ::SendMessageW(hwnd, CMainFrame::kMsgMedisStart, 1, atom);
    EXPECT_EQ(frame->m_hQMassProcess, 0U);
    ::SendMessageW(hwnd, WM_TIMER, CMainFrame::kTimerQMass, 0);
    // The tick finds no process to watch and must leave the number at 0 rather than act on it.
    EXPECT_EQ(frame->m_hQMassProcess, 0U);
}

} // namespace
