// Windows and messages: routing, order, threads, timers, capture, non-client area, painting.
#include "ui/Button.h"
#include "ui/ClientDC.h"
#include "ui/Layered.h"
#include "ui/PaintBatch.h"
#include "ui/PaintDC.h"
#include "ui/ScreenGrab.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestmouse.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testkit::PumpUntil;

void PumpPending()
{
    AfxPumpPendingMessages();
}

// Records the messages it gets; the log lists them in order.
class Recorder : public CWnd {
public:
    std::vector<std::string> log;
    std::vector<UINT_PTR> timers;
    int userValue = 0;
    bool paintedWithXor = false;
    CPoint lastDown{-1, -1};
    CPoint lastMove{-1, -1};
    int captureChanges = 0;
    int leaves = 0;
    static UINT s_registered;

    BOOL CreateTop(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        return CreateEx(0, nullptr, L"Recorder", style, x, y, w, h, nullptr, nullptr);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnTimer(UINT_PTR id) { timers.push_back(id); }
    afx_msg LRESULT OnUser(WPARAM w, LPARAM)
    {
        log.push_back("user" + std::to_string(w));
        userValue = static_cast<int>(w);
        return static_cast<LRESULT>(w * 2);
    }
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM)
    {
        log.push_back("registered");
        return static_cast<LRESULT>(w + 1);
    }
    afx_msg void OnLButtonDown(UINT, CPoint p)
    {
        lastDown = p;
        log.push_back("down");
        SetCapture();
    }
    afx_msg void OnMouseMove(UINT, CPoint p)
    {
        lastMove = p;
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&tme);
    }
    afx_msg void OnLButtonUp(UINT, CPoint)
    {
        log.push_back("up");
        if (GetCapture() == this)
            ReleaseCapture();
    }
    afx_msg void OnCaptureChanged(CWnd*) { ++captureChanges; }
    afx_msg void OnMouseLeave() { ++leaves; }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(10, 20, 30));
        dc.SetROP2(R2_XORPEN);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 5);
        dc.LineTo(20, 5);
        dc.SelectObject(old);
        log.push_back("paint");
    }
    DECLARE_MESSAGE_MAP()
};

UINT Recorder::s_registered = RegisterWindowMessageW(L"PELIDOR_TEST_MESSAGE");

BEGIN_MESSAGE_MAP(Recorder, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 1, OnUser)
    ON_REGISTERED_MESSAGE(Recorder::s_registered, OnRegistered)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSELEAVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Window, SendIsImmediatePostWaitsForTheLoop)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(10, 10, 200, 100));
    EXPECT_EQ(w.log.front(), "create");
    w.log.clear();
    EXPECT_TRUE(w.PostMessage(WM_USER + 1, 1));
    EXPECT_EQ(w.SendMessage(WM_USER + 1, 2), 4);
    EXPECT_EQ(w.log, (std::vector<std::string>{"user2"}));
    PumpPending();
    EXPECT_EQ(w.log, (std::vector<std::string>{"user2", "user1"}));
    // Registered messages: the same name gives the same number, case aside.
    EXPECT_EQ(RegisterWindowMessageW(L"pelidor_test_message"), Recorder::s_registered);
    EXPECT_GE(Recorder::s_registered, 0xC000u);
    EXPECT_EQ(w.SendMessage(Recorder::s_registered, 41), 42);
}

TEST(Window, SendFromAWorkerBlocksUntilHandledOnTheUiThread)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(10, 10, 200, 100));
    const HWND h = w.m_hWnd;
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        PostMessageW(h, WM_USER + 1, 7, 0);
        posted = true;
        result = SendMessageW(h, WM_USER + 1, 21, 0); // waits for the UI thread
    });
    ASSERT_TRUE(PumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    // Both reached the window on this thread, in the order the worker issued them.
    EXPECT_EQ(w.log.back(), "user21");
    EXPECT_EQ(w.log[w.log.size() - 2], "user7");
}

TEST(Window, StaleHandlesAreRefused)
{
    HWND h = nullptr;
    {
        Recorder w;
        ASSERT_TRUE(w.CreateTop(0, 0, 50, 50));
        h = w.m_hWnd;
        EXPECT_TRUE(IsWindow(h));
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 1, 0), 0);
    EXPECT_FALSE(PostMessageW(h, WM_USER + 1, 1, 0));
    EXPECT_FALSE(SetWindowTextW(h, L"x"));
    RECT r{};
    EXPECT_FALSE(GetWindowRect(h, &r));
    Recorder again;
    ASSERT_TRUE(again.CreateTop(0, 0, 50, 50));
    EXPECT_NE(again.m_hWnd, h);
    EXPECT_FALSE(IsWindow(h));
}

TEST(Window, OnlyALayeredTopLevelWindowTakesAnOpacity)
{
    Recorder top;
    ASSERT_TRUE(top.CreateTop(0, 0, 50, 50));
    EXPECT_FALSE(SetLayeredWindowAttributes(top.m_hWnd, 0, 200, LWA_ALPHA)) << "not layered";
    BYTE alpha = 0;
    EXPECT_FALSE(GetLayeredWindowAttributes(top.m_hWnd, nullptr, &alpha, nullptr));
    top.ModifyStyleEx(0, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(top.m_hWnd, RGB(1, 2, 3), 200, LWA_ALPHA));
    COLORREF key = 0;
    DWORD flags = 0;
    EXPECT_TRUE(GetLayeredWindowAttributes(top.m_hWnd, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 200);
    EXPECT_EQ(key, RGB(1, 2, 3));
    EXPECT_EQ(flags, LWA_ALPHA);
    EXPECT_FALSE(SetLayeredWindowAttributes(nullptr, 0, 200, LWA_ALPHA));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(WS_EX_LAYERED, AfxRegisterWndClass(0), L"", WS_CHILD, RECT{0, 0, 10, 10}, &top, 1));
    EXPECT_FALSE(SetLayeredWindowAttributes(child.m_hWnd, 0, 200, LWA_ALPHA)) << "a child window";
}

TEST(Window, TimersFireAndStop)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(0, 0, 50, 50));
    EXPECT_EQ(w.SetTimer(5, 15), 5u);
    ASSERT_TRUE(PumpUntil([&] { return w.timers.size() >= 3; }));
    EXPECT_EQ(w.timers[0], 5u);
    EXPECT_TRUE(w.KillTimer(5));
    EXPECT_FALSE(w.KillTimer(5));
    const auto fivesSoFar = std::count(w.timers.begin(), w.timers.end(), UINT_PTR{5});
    // A second timer of the same period firing three times proves the first would have fired again.
    EXPECT_EQ(w.SetTimer(6, 15), 6u);
    ASSERT_TRUE(PumpUntil([&] { return std::count(w.timers.begin(), w.timers.end(), UINT_PTR{6}) >= 3; }));
    EXPECT_TRUE(w.KillTimer(6));
    EXPECT_EQ(std::count(w.timers.begin(), w.timers.end(), UINT_PTR{5}), fivesSoFar);
}

// A window that takes half the time between a worker's progress messages to handle each: the
// thread keeps up, yet its queue seldom stands empty.
class BusyReceiver : public CWnd {
public:
    std::vector<UINT_PTR> timers;

protected:
    afx_msg LRESULT OnProgress(WPARAM, LPARAM)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        timers.push_back(id);
        if (timers.size() == 10)
            PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BusyReceiver, CWnd)
    ON_MESSAGE(WM_USER + 2, OnProgress)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Window, TimersFireWhileAWorkerKeepsTheQueueBusy)
{
    BusyReceiver w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"Busy", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    const HWND h = w.m_hWnd;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread worker([&] {
        while (!stop) {
            PostMessageW(h, WM_USER + 2, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++sent;
        }
    });
    // The program's own loop, not a test pump that idles between its passes; a bound ends it
    // should the timer never come.
    std::mutex mutex;
    std::condition_variable ended;
    bool loopEnded = false;
    std::thread bound([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return loopEnded; }))
            PostQuitMessage(1);
    });
    EXPECT_EQ(w.SetTimer(9, 30), 9u);
    const int code = AfxRunMessageLoop();
    {
        std::lock_guard lock(mutex);
        loopEnded = true;
    }
    ended.notify_all();
    bound.join();
    stop = true;
    EXPECT_EQ(code, 0) << "the timer came " << w.timers.size() << " times while " << sent.load()
                       << " progress messages were posted";
    w.KillTimer(9);
    worker.join();
    w.DestroyWindow();
    PumpPending();
}

TEST(Window, CaptureKeepsTheMouseUntilReleased)
{
    Recorder a, b;
    ASSERT_TRUE(a.CreateTop(100, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(b.CreateTop(400, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    PumpPending();
    SetCursorPos(150, 130);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    EXPECT_EQ(a.lastDown, CPoint(50, 30));
    EXPECT_EQ(GetCapture(), a.m_hWnd);
    // Over the other window the moves still go to the captured one, in its coordinates.
    SetCursorPos(450, 120);
    EXPECT_EQ(a.lastMove, CPoint(350, 20));
    EXPECT_EQ(b.lastMove, CPoint(-1, -1));
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(a.log.back(), "up");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(a.captureChanges, 1) << ::testing::PrintToString(a.log);
    SetCursorPos(460, 130);
    EXPECT_EQ(b.lastMove, CPoint(60, 30));
    PumpPending();
    EXPECT_GE(a.leaves, 1); // the mouse left a while a leave was asked for
    EXPECT_EQ(b.leaves, 0);
}

// Sees the messages of its children before they do, as a window relaying them to a tooltip.
class Relaying : public Recorder {
public:
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->hwnd != m_hWnd)
            seen.push_back(msg->message);
        return Recorder::PreTranslateMessage(msg);
    }
};

TEST(Window, AWindowHiddenUnderThePointerIsLeftAndEnteredAnewWhenShown)
{
    Relaying palette;
    Recorder button;
    ASSERT_TRUE(palette.CreateTop(100, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(button.CreateEx(0, nullptr, L"Button", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &palette, 1));
    PumpPending();
    SetCursorPos(130, 130);
    EXPECT_EQ(button.lastMove, CPoint(20, 20));
    palette.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(button.leaves, 1);
    // The leave comes through the queue, so the palette saw it on its way to the button.
    EXPECT_NE(std::find(palette.seen.begin(), palette.seen.end(), WM_MOUSELEAVE), palette.seen.end());
    // Shown again under the resting pointer, the next move over the button is a new entry.
    palette.ShowWindow(SW_SHOWNA);
    SetCursorPos(131, 131);
    EXPECT_EQ(button.lastMove, CPoint(21, 21));
    palette.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(button.leaves, 2);
    palette.DestroyWindow();
    PumpPending();
}

TEST(Window, DisablingAWindowReleasesTheCaptureOfItAndItsChildren)
{
    Recorder top, child, other;
    ASSERT_TRUE(top.CreateTop(100, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top.m_hWnd, nullptr));
    ASSERT_TRUE(other.CreateTop(400, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    PumpPending();
    child.SetCapture();
    ASSERT_EQ(GetCapture(), child.m_hWnd);
    other.EnableWindow(FALSE); // another window's state leaves the capture alone
    EXPECT_EQ(GetCapture(), child.m_hWnd);
    top.EnableWindow(FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(child.captureChanges, 1);
    top.EnableWindow(TRUE);
    other.EnableWindow(TRUE);
}

// The mouse over a disabled child window goes to the window above it that nothing disabled
// stands over, at that window's own point, as on Windows; a disabled top-level window takes none.
TEST(Window, TheMouseOverADisabledChildGoesToItsEnabledParent)
{
    Recorder top, middle, inner;
    ASSERT_TRUE(top.CreateTop(100, 100, 300, 200, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(middle.CreateEx(0, nullptr, L"middle", WS_CHILD | WS_VISIBLE, 20, 10, 200, 150, top.m_hWnd, nullptr));
    ASSERT_TRUE(inner.CreateEx(0, nullptr, L"inner", WS_CHILD | WS_VISIBLE, 30, 40, 100, 80, middle.m_hWnd, nullptr));
    PumpPending();
    QWidget* widget = QApplication::widgetAt(QPoint(105, 105));
    ASSERT_TRUE(widget && widget->window()->windowHandle());
    QWindow* window = widget->window()->windowHandle();
    const QPoint overInner(20 + 30 + 5, 10 + 40 + 7);
    struct Row {
        Recorder* disabled;
        Recorder* receiver;
        CPoint at;
    };
    for (const Row& row : {Row{&inner, &middle, CPoint(35, 47)}, Row{&middle, &top, CPoint(55, 57)}}) {
        for (Recorder* each : {&top, &middle, &inner})
            each->log.clear();
        row.disabled->EnableWindow(FALSE);
        QTest::mouseClick(window, Qt::LeftButton, {}, overInner);
        PumpPending();
        EXPECT_EQ(row.receiver->lastDown, row.at);
        EXPECT_NE(std::find(row.receiver->log.begin(), row.receiver->log.end(), "up"), row.receiver->log.end())
            << ::testing::PrintToString(row.receiver->log);
        EXPECT_TRUE(inner.log.empty()) << ::testing::PrintToString(inner.log);
        EXPECT_EQ(GetCapture(), nullptr);
        row.disabled->EnableWindow(TRUE);
    }
    // A disabled top-level window (the owner of a modal dialog) takes no click.
    for (Recorder* each : {&top, &middle, &inner})
        each->log.clear();
    top.EnableWindow(FALSE);
    QTest::mouseClick(window, Qt::LeftButton, {}, overInner);
    PumpPending();
    EXPECT_TRUE(top.log.empty() && middle.log.empty() && inner.log.empty());
    top.EnableWindow(TRUE);
    top.DestroyWindow();
    PumpPending();
}

// A press the X server still routed to a window whose grab it gave up while the press waited
// (a hovered button released its capture on the move before the click) reaches the window
// under the pointer, and so does its release.
TEST(Window, APressRoutedByAnEndedGrabGoesToTheWindowUnderThePointer)
{
    Recorder a, b;
    ASSERT_TRUE(a.CreateTop(100, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(b.CreateTop(400, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    PumpPending();
    QWidget* widgetOfA = QApplication::widgetAt(QPoint(150, 130));
    ASSERT_NE(widgetOfA, nullptr);
    ASSERT_EQ(GetCapture(), nullptr);
    const QPointF overB(450, 130);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, widgetOfA->mapFromGlobal(overB), overB, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widgetOfA, &event);
    }
    EXPECT_EQ(b.lastDown, CPoint(50, 30));
    EXPECT_NE(std::find(b.log.begin(), b.log.end(), "up"), b.log.end()) << ::testing::PrintToString(b.log);
    EXPECT_EQ(std::find(a.log.begin(), a.log.end(), "down"), a.log.end()) << ::testing::PrintToString(a.log);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Keeps the buttons' clicks it is told of.
class ClickLog : public Recorder {
public:
    std::vector<UINT> clicks;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            clicks.push_back(LOWORD(wParam));
        return Recorder::OnCommand(wParam, lParam);
    }
};

// A dialog has just closed and the window system reports its owner active again only after the
// next click has begun: the pressed button keeps the focus the click gave it, and so clicks.
TEST(Window, AClickOnAWindowNotYetActiveAgainKeepsItsFocusAndClicks)
{
    ClickLog top;
    Recorder other;
    CButton first, second;
    ASSERT_TRUE(top.CreateTop(100, 100, 300, 150, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(first.Create(L"First", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &top, 11));
    ASSERT_TRUE(second.Create(L"Second", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(150, 10, 250, 40), &top, 12));
    ASSERT_TRUE(other.CreateTop(500, 100, 200, 150, WS_POPUP | WS_VISIBLE));
    PumpPending();
    QWidget* topWidget = QApplication::widgetAt(QPoint(105, 105));
    QWidget* otherWidget = QApplication::widgetAt(QPoint(550, 130));
    ASSERT_TRUE(topWidget && otherWidget && topWidget->windowHandle());
    topWidget->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return topWidget->isActiveWindow(); }));
    first.SetFocus();
    otherWidget->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return otherWidget->isActiveWindow(); }));

    // As the window system delivers them, so that Qt gives the focus by the click itself.
    const QPoint onSecond(200, 25);
    QTest::mousePress(topWidget->windowHandle(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(GetFocus(), second.m_hWnd);
    topWidget->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return topWidget->isActiveWindow(); }));
    QTest::mouseRelease(topWidget->windowHandle(), Qt::LeftButton, {}, onSecond);
    PumpPending();
    EXPECT_EQ(GetFocus(), second.m_hWnd);
    EXPECT_EQ(top.clicks, std::vector<UINT>{12});
}

// The active window that hides or goes hands the activation to its owner when that is shown
// and enabled, and the owner takes the focus: keys keep reaching the program.
TEST(Window, TheActiveWindowThatHidesOrGoesActivatesItsOwner)
{
    const struct {
        const char* what;
        bool destroy;
        bool ownerHidden;
        bool ownerDisabled;
        bool ownerTakesOver;
    } cases[] = {
        {"hidden", false, false, false, true},
        {"destroyed", true, false, false, true},
        {"hidden, its owner hidden", false, true, false, false},
        {"destroyed, its owner disabled", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder owner, popup;
        ASSERT_TRUE(owner.CreateTop(100, 100, 300, 200, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(popup.CreateEx(0, nullptr, L"Popup", WS_POPUP, 150, 150, 100, 50, owner.m_hWnd, nullptr));
        popup.ShowWindow(SW_SHOW);
        ASSERT_EQ(GetActiveWindow(), popup.m_hWnd);
        popup.SetFocus();
        if (c.ownerHidden)
            owner.ShowWindow(SW_HIDE);
        if (c.ownerDisabled)
            owner.EnableWindow(FALSE);
        if (c.destroy)
            popup.DestroyWindow();
        else
            popup.ShowWindow(SW_HIDE);
        EXPECT_EQ(GetActiveWindow(), c.ownerTakesOver ? owner.m_hWnd : nullptr);
        EXPECT_EQ(GetFocus(), c.ownerTakesOver ? owner.m_hWnd : nullptr);
        if (popup.m_hWnd)
            popup.DestroyWindow();
        owner.DestroyWindow();
    }
}

// A press that Qt hands to the window it last saw the pointer in, below one that has just opened
// over the spot, belongs to the window on top, even when the one below is disabled there.
TEST(Window, APressBelowAWindowJustOpenedOverItGoesToThatWindow)
{
    ClickLog bottom, top;
    CButton under, over;
    ASSERT_TRUE(bottom.CreateTop(100, 100, 400, 300, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(under.Create(L"Under", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 400, 300), &bottom, 31));
    PumpPending();
    QWidget* bottomWidget = QApplication::widgetAt(QPoint(105, 105));
    ASSERT_TRUE(bottomWidget && bottomWidget->window()->windowHandle());
    under.EnableWindow(FALSE);
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP | WS_VISIBLE, 150, 150, 200, 100, bottom.m_hWnd, nullptr));
    ASSERT_TRUE(over.Create(L"Over", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 200, 100), &top, 32));
    PumpPending();
    QTest::mouseClick(bottomWidget->window()->windowHandle(), Qt::LeftButton, {}, QPoint(100, 75));
    PumpPending();
    EXPECT_EQ(top.clicks, std::vector<UINT>{32});
    EXPECT_TRUE(bottom.clicks.empty());
    // Outside the window on top the press stays where it was sent.
    under.EnableWindow(TRUE);
    QTest::mouseClick(bottomWidget->window()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    PumpPending();
    EXPECT_EQ(bottom.clicks, std::vector<UINT>{31});
    top.DestroyWindow();
    bottom.DestroyWindow();
}

// A radio button takes a click anywhere in its window, as every button does: an image button
// of the radio kind has no indicator or text under its middle.
TEST(Window, ARadioButtonTakesAClickAnywhereInItsWindow)
{
    const struct {
        const char* kind;
        DWORD style;
        const wchar_t* text;
        QPoint at; // in the top window, whose button spans 10..50 x 10..50
    } cases[] = {
        {"image radio, middle", BS_RADIOBUTTON | BS_ICON, L"", {30, 30}},
        {"image radio, lower right", BS_RADIOBUTTON | BS_ICON, L"", {47, 47}},
        {"automatic radio with text, right of the text", BS_AUTORADIOBUTTON, L"A", {46, 30}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        ClickLog top;
        CButton radio;
        ASSERT_TRUE(top.CreateTop(100, 100, 200, 100, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(radio.Create(row.text, WS_CHILD | WS_VISIBLE | row.style, CRect(10, 10, 50, 50), &top, 21));
        PumpPending();
        QWidget* topWidget = QApplication::widgetAt(QPoint(105, 105));
        ASSERT_TRUE(topWidget && topWidget->windowHandle());
        QTest::mouseClick(topWidget->windowHandle(), Qt::LeftButton, {}, row.at);
        PumpPending();
        EXPECT_EQ(top.clicks, std::vector<UINT>{21});
    }
}

TEST(Window, NonClientAreaAndHitTests)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(50, 60, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    RECT wr{}, cr{};
    w.GetWindowRect(&wr);
    w.GetClientRect(&cr);
    RECT adjusted = cr;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, wr.right - wr.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, wr.bottom - wr.top);
    POINT origin{0, 0};
    w.ClientToScreen(&origin);
    EXPECT_EQ(origin.x, 50 + 4);
    EXPECT_EQ(origin.y, 60 + 4 + GetSystemMetrics(SM_CYCAPTION));
    auto hit = [&](int x, int y) { return w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    EXPECT_EQ(hit(200, 150), HTCLIENT);
    EXPECT_EQ(hit(150, 70), HTCAPTION);
    EXPECT_EQ(hit(51, 150), HTLEFT);
    EXPECT_EQ(hit(51, 61), HTTOPLEFT);
    EXPECT_EQ(hit(348, 259), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(338, 73), HTCLOSE);
    EXPECT_EQ(hit(10, 10), HTNOWHERE);
}

// A drag on the caption moves the window by the pointer's way from the press, also when the
// press is taken only after the pointer had moved on (a busy program): the window keeps under
// the pointer where the caption was pressed.
TEST(Window, ACaptionDragFollowsThePointerFromWhereThePressWas)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(200, 150, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    PumpPending();
    const QPointF press(300, 160);
    ASSERT_EQ(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 160)), HTCAPTION);
    QWidget* widget = QApplication::widgetAt(press.toPoint());
    ASSERT_NE(widget, nullptr);
    const QPointF to = press + QPointF(-60, -40);
    // The pointer is halfway along when the press is taken.
    QCursor::setPos((press + QPointF(-30, -20)).toPoint());
    auto send = [&](QEvent::Type type, QPointF where, Qt::MouseButtons held) {
        QMouseEvent event(type, widget->mapFromGlobal(where), where, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    RECT moved{};
    w.GetWindowRect(&moved);
    EXPECT_EQ(CPoint(moved.left, moved.top), CPoint(140, 110));
}

// A window with a themed frame: a border of 6 and a caption band of 12, drawn by itself.
class Framed : public CWnd {
public:
    int ncPaints = 0;

protected:
    afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p)
    {
        p->rgrc[0].left += 6;
        p->rgrc[0].right -= 6;
        p->rgrc[0].top += 18;
        p->rgrc[0].bottom -= 6;
    }
    afx_msg LRESULT OnNcHitTest(CPoint p)
    {
        CRect r;
        GetWindowRect(&r);
        if (p.y < r.top + 18 && r.PtInRect(p))
            return HTCAPTION;
        return CWnd::OnNcHitTest(p);
    }
    afx_msg void OnNcPaint()
    {
        ++ncPaints;
        CWindowDCLike();
    }
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(0, 0, 255));
        return TRUE;
    }
    void CWindowDCLike()
    {
        CDC* dc = GetWindowDC();
        CRect r;
        GetWindowRect(&r);
        dc->FillSolidRect(0, 0, r.Width(), r.Height(), RGB(255, 0, 0));
        ReleaseDC(dc);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Framed, CWnd)
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(Window, ThemedNonClientAreaIsPaintedByTheWindow)
{
    Framed f;
    ASSERT_TRUE(f.CreateEx(0, nullptr, L"Framed", WS_POPUP | WS_VISIBLE, 20, 20, 120, 90, nullptr, nullptr));
    CRect c;
    f.GetClientRect(&c);
    EXPECT_EQ(c.Width(), 108);
    EXPECT_EQ(c.Height(), 66);
    EXPECT_EQ(f.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(60, 25)), HTCAPTION);
    EXPECT_EQ(f.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(60, 60)), HTCLIENT);
    f.UpdateWindow();
    PumpPending();
    EXPECT_GE(f.ncPaints, 1);
    CDC* wdc = f.GetWindowDC();
    EXPECT_EQ(wdc->GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(wdc->GetPixel(60, 50), RGB(0, 0, 255));
    f.ReleaseDC(wdc);
    // A client DC starts at the client origin and cannot reach the frame.
    CClientDC dc(&f);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    dc.FillSolidRect(-10, -10, 500, 500, RGB(0, 255, 0));
    CDC* again = f.GetWindowDC();
    EXPECT_EQ(again->GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(again->GetPixel(6, 18), RGB(0, 255, 0));
    f.ReleaseDC(again);
}

TEST(Window, PaintRunsOnInvalidationAndXorShowsOnce)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(30, 30, 100, 60, WS_POPUP | WS_VISIBLE));
    w.UpdateWindow();
    PumpPending();
    const auto paints = [&] { return std::count(w.log.begin(), w.log.end(), std::string("paint")); };
    const auto before = paints();
    EXPECT_GE(before, 1);
    CClientDC dc(&w);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(10, 20, 30) ^ 0xFFFFFF);
    EXPECT_EQ(dc.GetPixel(25, 5), RGB(10, 20, 30));
    // Drawing through a client DC does not ask the window to paint again.
    dc.SetPixel(50, 50, RGB(1, 1, 1));
    PumpPending();
    EXPECT_EQ(paints(), before);
    RECT part{0, 0, 10, 10};
    w.InvalidateRect(&part, FALSE);
    RECT upd{};
    EXPECT_TRUE(w.GetUpdateRect(&upd));
    EXPECT_EQ(upd.right, 10);
    w.UpdateWindow();
    EXPECT_EQ(paints(), before + 1);
    EXPECT_FALSE(w.GetUpdateRect(&upd));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(10, 20, 30) ^ 0xFFFFFF);
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(1, 1, 1)); // outside the painted part
}

// A window never shown is drawn on as one shown: white where nothing was drawn, its drawing kept
// through a resize, and painted as it stands once shown.
TEST(Window, AHiddenWindowIsDrawnOnKeptThroughResizesAndShown)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(40, 40, 80, 50, WS_POPUP));
    w.SetWindowPos(nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        CClientDC dc(&w);
        EXPECT_EQ(dc.GetPixel(100, 70), RGB(255, 255, 255));
        dc.SetPixel(100, 70, RGB(1, 2, 3));
    }
    w.SetWindowPos(nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        CClientDC dc(&w);
        EXPECT_EQ(dc.GetPixel(100, 70), RGB(1, 2, 3));
        EXPECT_EQ(dc.GetPixel(140, 95), RGB(255, 255, 255));
    }
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), std::string("paint")), 0);
    w.ShowWindow(SW_SHOWNOACTIVATE);
    w.UpdateWindow();
    PumpPending();
    CClientDC dc(&w);
    EXPECT_GE(std::count(w.log.begin(), w.log.end(), std::string("paint")), 1);
    EXPECT_EQ(dc.GetPixel(140, 95), RGB(10, 20, 30));
    w.DestroyWindow();
}

// The screen's colour at (x, y), as the window system shows it.
COLORREF ScreenPixel(int x, int y)
{
    std::vector<unsigned char> bgra;
    int width = 0, height = 0;
    if (!GrabScreenArea(RECT{x, y, x + 1, y + 1}, bgra, width, height))
        return CLR_INVALID;
    return RGB(bgra[2], bgra[1], bgra[0]);
}

// A hidden window keeps no pixels, nor do its children, nor the window system's copy: shown
// again, each is painted whole, as on Windows, so what was drawn outside a paint is gone.
TEST(Window, AWindowShownAgainIsPaintedWholeWithItsChildren)
{
    Recorder top;
    ASSERT_TRUE(top.CreateTop(40, 40, 200, 150, WS_POPUP | WS_VISIBLE));
    Recorder child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 90), &top, 1));
    auto painted = [&] { return std::count(child.log.begin(), child.log.end(), std::string("paint")) >= 1; };
    ASSERT_TRUE(PumpUntil(painted));
    QWidget* widget = QApplication::widgetAt(QPoint(45, 45));
    ASSERT_NE(widget, nullptr);
    widget = widget->window();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            CClientDC dc(&child);
            dc.SetPixel(50, 40, RGB(1, 2, 3));
            CClientDC onTop(&top);
            onTop.SetPixel(150, 120, RGB(1, 2, 3));
        }
        EXPECT_TRUE(PumpUntil([] { return ScreenPixel(100, 90) == RGB(1, 2, 3); }));
        top.ShowWindow(SW_HIDE);
        PumpPending();
        ASSERT_NE(widget->backingStore(), nullptr);
        EXPECT_EQ(widget->backingStore()->size(), QSize(1, 1));
        child.log.clear();
        top.ShowWindow(SW_SHOWNOACTIVATE);
        EXPECT_TRUE(PumpUntil(painted));
        EXPECT_TRUE(PumpUntil([] { return ScreenPixel(100, 90) == RGB(10, 20, 30); }));
        EXPECT_TRUE(PumpUntil([] { return ScreenPixel(190, 160) == RGB(10, 20, 30); }));
        EXPECT_EQ(widget->backingStore()->size(), QSize(200, 150));
        CClientDC dc(&child);
        EXPECT_EQ(dc.GetPixel(50, 40), RGB(10, 20, 30));
    }
    top.DestroyWindow();
}

LRESULT CALLBACK_Counting(HWND, UINT, WPARAM, LPARAM);
WNDPROC g_old = nullptr;
int g_seen = 0;
LRESULT CALLBACK_Counting(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER + 1)
        ++g_seen;
    return CallWindowProcW(g_old, h, m, w, l);
}

TEST(Window, SubclassedProcedureSeesMessagesFirst)
{
    Recorder w;
    ASSERT_TRUE(w.CreateTop(0, 0, 40, 40));
    g_old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CALLBACK_Counting)));
    EXPECT_EQ(g_old, &AfxWndProc);
    EXPECT_EQ(w.SendMessage(WM_USER + 1, 3), 6);
    EXPECT_EQ(g_seen, 1);
    SetWindowLongPtrW(w.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old));
}

// The update rectangle of a window as "(left, top)-(right, bottom)", empty when nothing waits
// to be painted.
std::string Text(const CRect& r)
{
    if (r.IsRectEmpty())
        return "";
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}
std::string UpdateRectOf(const CWnd& w)
{
    RECT r{};
    return ::GetUpdateRect(w.m_hWnd, &r, FALSE) ? Text(CRect(r)) : "";
}

// A top-level window that hides or goes leaves what it covered to the windows beneath, as on
// Windows: the part it uncovers, and only that, waits to be painted in each of them.
TEST(Window, WhatAHiddenOrDestroyedWindowUncoveredIsPaintedAgainBeneath)
{
    struct Case {
        const char* name;
        bool destroy;
        CRect over;        // the window on top, on the screen
        CRect beneathPart; // what waits in the window beneath, its client coordinates
        CRect childPart;   // what waits in its child
    };
    const Case cases[] = {
        {"over the window only, hidden", false, CRect(150, 150, 250, 250), CRect(50, 50, 150, 150), CRect()},
        {"over the child and past the window, destroyed", true, CRect(350, 150, 450, 250), CRect(250, 50, 300, 150),
         CRect(50, 50, 100, 100)},
        {"beside both, destroyed", true, CRect(600, 100, 700, 200), CRect(), CRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder beneath;
        ASSERT_TRUE(beneath.CreateTop(100, 100, 300, 200, WS_POPUP | WS_VISIBLE));
        Recorder child;
        ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(200, 0, 300, 100), &beneath, 1));
        Recorder over;
        ASSERT_TRUE(over.CreateTop(c.over.left, c.over.top, c.over.Width(), c.over.Height(), WS_POPUP | WS_VISIBLE));
        for (CWnd* w : {static_cast<CWnd*>(&beneath), static_cast<CWnd*>(&child), static_cast<CWnd*>(&over)})
            w->UpdateWindow();
        PumpPending();
        ASSERT_EQ(UpdateRectOf(beneath), "");
        ASSERT_EQ(UpdateRectOf(child), "");
        if (c.destroy)
            over.DestroyWindow();
        else
            over.ShowWindow(SW_HIDE);
        EXPECT_EQ(UpdateRectOf(beneath), Text(c.beneathPart));
        EXPECT_EQ(UpdateRectOf(child), Text(c.childPart));
        // And the loop paints it.
        EXPECT_TRUE(PumpUntil([&] { return UpdateRectOf(beneath).empty() && UpdateRectOf(child).empty(); }));
    }
}

// A window filled with one colour.
class Filled : public CWnd {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(40, 40, 200));
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Filled, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A window whose paint asks for a window to be painted at once: itself, as a view that lays
// itself out while it paints does, or its child, as a toolbar that sets its buttons' colours
// while it paints does. Qt's complaints while it shows are kept.
class SelfUpdating : public CWnd {
public:
    int paints = 0;
    bool again = false;
    CWnd* asked = nullptr; // the window asked for, itself when none
    static std::vector<std::string> complaints;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(200, 40, 40));
        ++paints;
        if (again) {
            again = false;
            if (asked) {
                asked->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            } else {
                Invalidate(FALSE);
                UpdateWindow();
            }
        }
    }
    DECLARE_MESSAGE_MAP()
};

std::vector<std::string> SelfUpdating::complaints;

BEGIN_MESSAGE_MAP(SelfUpdating, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Window, AWindowAskingForAPaintWithinItsPaintIsShownPainted)
{
    // The window asked for: none (itself), its plain child (opaque to Qt), its button (which Qt
    // paints over the parent's pixels).
    for (const int asked : {0, 1, 2}) {
        SCOPED_TRACE(asked);
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
                SelfUpdating::complaints.push_back(m.toStdString());
            });
        SelfUpdating w;
        Filled inner;
        CButton button;
        ASSERT_TRUE(w.CreateEx(0, nullptr, L"SelfUpdating", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr));
        ASSERT_TRUE(inner.Create(nullptr, L"Filled", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), &w, 1));
        ASSERT_TRUE(button.Create(L"B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 10, 110, 40), &w, 2));
        w.asked = asked == 1 ? static_cast<CWnd*>(&inner) : asked == 2 ? static_cast<CWnd*>(&button) : nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            return UpdateRectOf(w).empty() && UpdateRectOf(inner).empty() && w.paints >= 1 && inner.paints >= 1;
        }));
        // A paint of the loop's own, in which the window asks.
        SelfUpdating::complaints.clear();
        const int innerPaints = inner.paints;
        w.again = true;
        w.Invalidate(FALSE);
        EXPECT_TRUE(PumpUntil([&] { return !w.again && UpdateRectOf(w).empty() && UpdateRectOf(inner).empty(); }));
        PumpPending();
        qInstallMessageHandler(before);
        EXPECT_EQ(SelfUpdating::complaints, std::vector<std::string>());
        if (asked == 1)
            EXPECT_GT(inner.paints, innerPaints);
        // What the screen shows of the window and its plain child: the backing store's pixels.
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, 40, 40, 120, 80).toImage();
        EXPECT_EQ(shown.pixelColor(60, 65), QColor(200, 40, 40));
        EXPECT_EQ(shown.pixelColor(30, 25), QColor(40, 40, 200));
    }
}

// A button that draws all of itself, as the owner-drawn and themed buttons do.
class SelfDrawnButton : public CButton {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(30, 160, 60));
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDrawnButton, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A group redrawn at once with its children paints each of them once, a button that draws
// itself too (Qt would paint it twice in one pass: with its dirty parent, and again as a widget
// it takes to let the parent show through), and the screen shows both.
TEST(Window, AGroupRedrawnWithItsChildrenPaintsEachOnce)
{
    Filled top;
    Filled group;
    SelfDrawnButton buttons[3];
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(group.Create(nullptr, L"Group", WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 90), &top, 1));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(buttons[i].Create(L"B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                      CRect(10 + 50 * i, 10, 50 + 50 * i, 50), &group, 10 + i));
    EXPECT_TRUE(PumpUntil([&] { return UpdateRectOf(top).empty() && group.paints >= 1 && buttons[2].paints >= 1; }));
    PumpPending();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int groupPaints = group.paints;
        int before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = buttons[i].paints;
        group.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(group.paints, groupPaints + 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttons[i].paints, before[i] + 1) << "button " << i;
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, 40, 40, 200, 100).toImage();
        EXPECT_EQ(shown.pixelColor(40, 35), QColor(30, 160, 60));
        EXPECT_EQ(shown.pixelColor(100, 80), QColor(40, 40, 200));
    }
}

TEST(Window, ChildrenStackInCreationOrderAndMove)
{
    Recorder parent;
    ASSERT_TRUE(parent.CreateTop(0, 0, 300, 200, WS_POPUP | WS_VISIBLE));
    CWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, L"a", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 101));
    ASSERT_TRUE(b.Create(nullptr, L"b", WS_CHILD | WS_VISIBLE, CRect(30, 20, 90, 70), &parent, 102));
    EXPECT_EQ(parent.GetWindow(GW_CHILD), &a);
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &b);
    EXPECT_EQ(parent.GetDlgItem(102), &b);
    EXPECT_EQ(b.GetDlgCtrlID(), 102);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{35, 25}), a.m_hWnd); // the first child is on top
    ::SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(parent.GetWindow(GW_CHILD), &b);
    b.MoveWindow(100, 110, 20, 20);
    CRect r;
    b.GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(100, 110));
    EXPECT_TRUE(parent.IsChild(&b));
    parent.DestroyWindow();
    EXPECT_EQ(b.m_hWnd, nullptr); // children go with their parent
    EXPECT_EQ(parent.log.back(), "destroy");
}

} // namespace

namespace {

// A main frame, a monitor frame it owns, a list the monitor frame owns, a preview the main frame
// owns and a window of no owner; shown in that order, each comes up on top of the others.
struct OwnedWindows {
    static constexpr const wchar_t* kNames[] = {L"main", L"monitor", L"list", L"preview", L"other"};
    CWnd w[5];

    CWnd& operator[](const std::string& name)
    {
        for (int i = 0; i < 5; ++i)
            if (CStringW(name.c_str()) == kNames[i])
                return w[i];
        throw std::invalid_argument(name);
    }

    void Create()
    {
        const int owner[] = {-1, 0, 1, 0, -1};
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(w[i].CreateEx(0, nullptr, kNames[i], WS_POPUP | WS_VISIBLE, 20 * i, 20 * i, 200, 150,
                                      owner[i] < 0 ? nullptr : w[owner[i]].m_hWnd, nullptr));
    }

    // Their stacking, topmost first.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (HWND h = ::GetWindow(w[0].m_hWnd, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT))
            for (int i = 0; i < 5; ++i)
                if (h == w[i].m_hWnd)
                    out.push_back(CStringA(kNames[i]).GetString());
        return out;
    }
};

void Raise(CWnd& w)
{
    ::SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

TEST(Window, OwnedTopLevelWindowsStayAboveTheirOwnerInTheirOrder)
{
    using Order = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(OwnedWindows&)> act;
        Order order;
    };
    const Order shown = {"other", "preview", "list", "monitor", "main"};
    const Order mainUp = {"preview", "list", "monitor", "main", "other"};
    const Case cases[] = {
        {"as shown", [](OwnedWindows&) {}, shown},
        {"owner raised", [](OwnedWindows& o) { Raise(o["main"]); }, mainUp},
        {"owner activated", [](OwnedWindows& o) { ::SetActiveWindow(o["main"]); }, mainUp},
        {"owner brought to the front as on a hand-over",
         [](OwnedWindows& o) {
             o["main"].ShowWindow(SW_SHOWNORMAL);
             ::BringWindowToTop(o["main"]);
             ::SetWindowPos(o["main"], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
             ::SetWindowPos(o["main"], HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         },
         mainUp},
        {"owned window raised over its sibling, then the owner",
         [](OwnedWindows& o) {
             Raise(o["monitor"]);
             Raise(o["main"]);
         },
         {"list", "monitor", "preview", "main", "other"}},
        {"the list raised by itself stays alone on top",
         [](OwnedWindows& o) { Raise(o["list"]); },
         {"list", "other", "preview", "monitor", "main"}},
        {"a hidden owned window keeps its place",
         [](OwnedWindows& o) {
             o["preview"].ShowWindow(SW_HIDE);
             Raise(o["main"]);
         },
         mainUp},
        {"a window lowered to the bottom",
         [](OwnedWindows& o) { ::SetWindowPos(o["other"], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, mainUp},
        {"a destroyed owned window leaves the order",
         [](OwnedWindows& o) {
             o["list"].DestroyWindow();
             Raise(o["main"]);
         },
         {"preview", "monitor", "main", "other"}},
        {"an owner loop ends",
         [](OwnedWindows& o) {
             ::SetWindowLongPtr(o["main"], GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(o["list"].m_hWnd));
             Raise(o["main"]);
             ::SetWindowLongPtr(o["main"], GWLP_HWNDPARENT, 0);
         },
         mainUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedWindows windows;
        windows.Create();
        c.act(windows);
        EXPECT_EQ(windows.Order(), c.order);
    }
}

namespace {

// Two overlapping windows, the later on top; a button in the lower one under the overlap; a list
// owned by that button; a hidden cover created last, over them all.
struct Overlap {
    CWnd low, high, button, list, cover;

    void Create()
    {
        ASSERT_TRUE(low.CreateEx(0, nullptr, L"low", WS_POPUP | WS_VISIBLE, 3000, 3000, 200, 150, nullptr, nullptr));
        ASSERT_TRUE(high.CreateEx(0, nullptr, L"high", WS_POPUP | WS_VISIBLE, 3100, 3080, 200, 150, nullptr, nullptr));
        ASSERT_TRUE(button.Create(nullptr, L"button", WS_CHILD | WS_VISIBLE, CRect(150, 100, 190, 140), &low, 101));
        ASSERT_TRUE(
            list.CreateEx(0, nullptr, L"list", WS_POPUP | WS_VISIBLE, 3010, 3010, 30, 30, button.m_hWnd, nullptr));
        ASSERT_TRUE(cover.CreateEx(0, nullptr, L"cover", WS_POPUP, 3000, 3000, 400, 300, nullptr, nullptr));
    }

    // The window's title, "none" for no window.
    static std::string NameOf(HWND h)
    {
        if (!h)
            return "none";
        wchar_t text[16] = {};
        ::GetWindowTextW(h, text, 16);
        return CStringA(text).GetString();
    }
};

} // namespace

TEST(Window, WindowFromPointNamesTheTopmostVisibleWindowUnderThePoint)
{
    struct Case {
        const char* what;
        std::function<void(Overlap&)> act;
        POINT at;
        const char* expected;
    };
    const POINT overlap{3110, 3085}, inButton{3160, 3110}, inList{3015, 3015}, coverOnly{3350, 3250};
    const Case cases[] = {
        {"the later window is on top", [](Overlap&) {}, overlap, "high"},
        {"the lower window raised", [](Overlap& o) { Raise(o.low); }, overlap, "low"},
        {"raised in turn",
         [](Overlap& o) {
             Raise(o.low);
             Raise(o.high);
         },
         overlap, "high"},
        {"the lower window activated", [](Overlap& o) { ::SetActiveWindow(o.low); }, overlap, "low"},
        {"the upper window lowered to the bottom",
         [](Overlap& o) { ::SetWindowPos(o.high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, overlap, "low"},
        {"the upper window hidden", [](Overlap& o) { o.high.ShowWindow(SW_HIDE); }, overlap, "low"},
        {"a hidden window on top is passed over", [](Overlap&) {}, coverOnly, "none"},
        {"the cover shown", [](Overlap& o) { o.cover.ShowWindow(SW_SHOWNA); }, overlap, "cover"},
        {"a child under the upper window", [](Overlap&) {}, inButton, "high"},
        {"the child of the raised window", [](Overlap& o) { Raise(o.low); }, inButton, "button"},
        {"a hidden child",
         [](Overlap& o) {
             Raise(o.low);
             o.button.ShowWindow(SW_HIDE);
         },
         inButton, "low"},
        {"a list owned by a control stays above the raised window", [](Overlap& o) { Raise(o.low); }, inList, "list"},
        {"a point outside all", [](Overlap&) {}, POINT{2900, 2900}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Overlap o;
        o.Create();
        c.act(o);
        EXPECT_EQ(Overlap::NameOf(::WindowFromPoint(c.at)), c.expected);
    }
}

TEST(Window, DestroyingAnOwnerLoopDestroysEveryWindowOnce)
{
    for (const int size : {1, 2, 3}) {
        SCOPED_TRACE(size);
        Recorder w[3];
        std::vector<HWND> handles;
        for (int i = 0; i < size; ++i) {
            ASSERT_TRUE(w[i].CreateTop(40 * i, 40 * i, 100, 80, WS_POPUP | WS_VISIBLE));
            handles.push_back(w[i].m_hWnd);
        }
        // Each window owns the next, the last the first (a single window owns itself).
        for (int i = 0; i < size; ++i)
            ::SetWindowLongPtr(handles[(i + 1) % size], GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handles[i]));
        EXPECT_TRUE(::DestroyWindow(handles[0]));
        for (int i = 0; i < size; ++i) {
            EXPECT_FALSE(::IsWindow(handles[i])) << i;
            EXPECT_EQ(std::count(w[i].log.begin(), w[i].log.end(), "destroy"), 1) << i;
        }
    }
}

TEST(Window, AFramedWindowOpensWhollyOnItsMonitorsWorkArea)
{
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi));
    const RECT work = mi.rcWork;
    const int width = work.right - work.left;
    // Placed at the pointer near an edge, a framed window opens moved in by what ran past; one
    // wider than the area keeps its place along that side; a frameless one is left alone.
    struct Case {
        const char* what;
        int x, y, cx, cy;
        DWORD style;
        int wantX, wantY;
    } cases[] = {
        {"past the right and bottom", work.right - 40, work.bottom - 30, 300, 200, WS_POPUP | WS_CAPTION,
         work.right - 300, work.bottom - 200},
        {"past the left and top", work.left - 50, work.top - 20, 300, 200, WS_POPUP | WS_THICKFRAME, work.left,
         work.top},
        {"inside", work.left + 10, work.top + 10, 300, 200, WS_POPUP | WS_CAPTION, work.left + 10, work.top + 10},
        {"wider than the area", work.left - 30, work.bottom - 50, width + 100, 100, WS_POPUP | WS_CAPTION,
         work.left - 30, work.bottom - 100},
        {"frameless", work.right - 40, work.bottom - 30, 300, 200, WS_POPUP, work.right - 40, work.bottom - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder window;
        ASSERT_TRUE(window.CreateTop(c.x, c.y, c.cx, c.cy, c.style));
        window.ShowWindow(SW_SHOW);
        CRect placed;
        window.GetWindowRect(&placed);
        EXPECT_EQ(placed.left, c.wantX);
        EXPECT_EQ(placed.top, c.wantY);
        EXPECT_EQ(placed.Width(), c.cx);
        EXPECT_EQ(placed.Height(), c.cy);
        // Moved by its owner once shown, it goes where it is put: only the opening is kept inside.
        window.MoveWindow(work.right - 10, work.top, c.cx, c.cy, FALSE);
        window.GetWindowRect(&placed);
        EXPECT_EQ(placed.left, work.right - 10);
    }
}

TEST(Window, ACentredWindowStaysWithinItsMonitorsWorkArea)
{
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi));
    const RECT work = mi.rcWork;
    const int width = work.right - work.left, height = work.bottom - work.top;
    // A small owner at each edge and in the middle; the middle one leaves the window centred.
    struct Case {
        int x, y;
        bool centred;
    } cases[] = {{work.left, work.top, false},
                 {work.right - 40, work.bottom - 30, false},
                 {work.left + width / 2 - 20, work.top + height / 2 - 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        Recorder owner, dialog;
        ASSERT_TRUE(owner.CreateTop(c.x, c.y, 40, 30, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(dialog.CreateTop(0, 0, 300, 200, WS_POPUP | WS_CAPTION));
        ::SetWindowLongPtr(dialog.m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.m_hWnd));
        dialog.CenterWindow(&owner);
        CRect placed;
        dialog.GetWindowRect(&placed);
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right);
        EXPECT_LE(placed.bottom, work.bottom);
        if (c.centred) {
            EXPECT_EQ(placed.left, c.x + 20 - 150);
            EXPECT_EQ(placed.top, c.y + 15 - 100);
        }
    }
}

namespace {

// A window filled with a colour that can change.
class Tinted : public CWnd {
public:
    COLORREF colour = RGB(90, 90, 90);
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, colour);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Tinted, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

} // namespace

// A window asked to paint now paints at once, and the toolkit's repaint paints with it every
// other part of the top-level window that waits, at each ask. Within a batch the window asked
// waits too, and the batch's end paints and shows each of them once.
TEST(Window, WithinABatchAWindowAskedToPaintNowPaintsOnceWhenTheBatchEnds)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched);
        Filled top;
        Tinted asked, waiting;
        ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP | WS_VISIBLE, 40, 40, 200, 80, nullptr, nullptr));
        ASSERT_TRUE(asked.Create(nullptr, L"Asked", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 70), &top, 1));
        ASSERT_TRUE(waiting.Create(nullptr, L"Waiting", WS_CHILD | WS_VISIBLE, CRect(110, 10, 190, 70), &top, 2));
        ASSERT_TRUE(PumpUntil(
            [&] { return ScreenPixel(90, 70) == RGB(90, 90, 90) && ScreenPixel(190, 70) == RGB(90, 90, 90); }));
        PumpPending();
        const int askedPaints = asked.paints, waitingPaints = waiting.paints;
        asked.colour = RGB(200, 30, 30);
        waiting.colour = RGB(30, 200, 30);
        waiting.Invalidate(FALSE);
        {
            std::optional<CPaintBatch> batch;
            if (batched)
                batch.emplace();
            EXPECT_TRUE(CPaintBatch::IsOpen() == batched);
            asked.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            asked.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_EQ(asked.paints, askedPaints + (batched ? 0 : 2));
            EXPECT_EQ(waiting.paints, waitingPaints + (batched ? 0 : 1));
        }
        EXPECT_FALSE(CPaintBatch::IsOpen());
        EXPECT_EQ(asked.paints, askedPaints + (batched ? 1 : 2));
        EXPECT_EQ(waiting.paints, waitingPaints + 1);
        EXPECT_EQ(ScreenPixel(90, 70), RGB(200, 30, 30));
        EXPECT_EQ(ScreenPixel(190, 70), RGB(30, 200, 30));
        EXPECT_TRUE(PumpUntil(
            [] { return ScreenPixel(90, 70) == RGB(200, 30, 30) && ScreenPixel(190, 70) == RGB(30, 200, 30); }));
        PumpPending();
        EXPECT_EQ(asked.paints, askedPaints + (batched ? 1 : 2));
        EXPECT_EQ(waiting.paints, waitingPaints + 1);
        top.DestroyWindow();
    }
}
