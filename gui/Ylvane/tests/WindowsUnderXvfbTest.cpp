// Real windows on an X server: each test runs again in a child process on its own Xvfb
// display, and reads what the server shows through its own X connection.
#include "ButtonBench.h"
#include "XDisplayProbe.h"

#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XButtonTheme.h"
#include "Ylvane/XButtonThemeTB.h"
#include "Ylvane/XTimeMsg.h"
#include "Ylvane/XWaitCursor.h"
#include "testkit/TestKit.h"
#include "ui/DialogTemplate.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <functional>
#include <thread>

using ylvane_test::CButtonBench;
using ylvane_test::PumpUntil;
using ylvane_test::Settle;
using ylvane_test::XDisplayProbe;

namespace {

// Waits (pumping messages) until the screen shows the colour at the point; the last colour seen.
std::uint32_t WaitForPixel(const XDisplayProbe& probe, POINT at, std::uint32_t colour)
{
    std::uint32_t seen = 0;
    PumpUntil([&] { return (seen = probe.Pixel(at.x, at.y)) == colour; });
    return seen;
}

POINT CentreOnScreen(const CWnd& window)
{
    CRect r;
    window.GetWindowRect(&r);
    return r.CenterPoint();
}

std::uint32_t Rgb(COLORREF c)
{
    return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

CXButtonBmp* AddButton(CButtonBench& bench, CXButtonGroup& group, DWORD type, UINT id, const CRect& r, UINT strip,
                       UINT flags)
{
    auto* button = new CXButtonBmp();
    button->Create(L"", WS_CHILD | WS_VISIBLE | type, r, &bench, id);
    button->LoadBitmaps(bench.Strips(), strip, CSize(20, 20), RGB(255, 0, 255), flags);
    button->GetTheme()->SetBkColor(RGB(255, 255, 255));
    group.AddButton(button);
    return button;
}

void SaveShot(const XDisplayProbe& probe, const CRect& r, const char* name)
{
    ylvane_test::Pixels shot{r.Width(), r.Height(), probe.Area(r.left, r.top, r.Width(), r.Height())};
    ylvane_test::WritePpm(ylvane_test::ScratchDir("xvfb") / name, shot);
}

} // namespace

TEST(UnderXvfb, BitmapButtonsShowTheCellOfTheirState)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    CButtonBench bench(100, 100, 300, 120);
    CXButtonGroup group;
    CXButtonBmp* cells = AddButton(bench, group, BS_PUSHBUTTON, 301, CRect(10, 10, 30, 30), ylvane_test::kFiveCellStrip, 31);
    CXButtonBmp* icon24 = AddButton(bench, group, BS_PUSHBUTTON, 302, CRect(40, 10, 64, 34), ylvane_test::kToolbarStrip,
                                    XBTN_IMG_NORMAL | XBTN_IMG_HOVER);
    CXButtonBmp* icon30 = AddButton(bench, group, BS_PUSHBUTTON, 303, CRect(80, 10, 110, 40), ylvane_test::kToolbarStrip,
                                    XBTN_IMG_NORMAL | XBTN_IMG_HOVER);
    for (CXButtonBmp* icon : {icon24, icon30}) {
        auto* theme = new CXButtonThemeTB(0);
        theme->SetBkColor(RGB(255, 255, 255));
        icon->SetTheme(theme);
    }
    CXButtonBmp* radio1 = AddButton(bench, group, BS_RADIOBUTTON, 304, CRect(130, 10, 150, 30), ylvane_test::kFiveCellStrip, 31);
    CXButtonBmp* radio2 = AddButton(bench, group, BS_RADIOBUTTON, 305, CRect(160, 10, 180, 30), ylvane_test::kFiveCellStrip, 31);
    CRect benchRect;
    bench.GetWindowRect(&benchRect);

    const POINT centre = CentreOnScreen(*cells);
    EXPECT_EQ(WaitForPixel(probe, centre, ylvane_test::kCellColours[0]), ylvane_test::kCellColours[0]);
    SaveShot(probe, benchRect, "buttons-normal.ppm");

    // Hover, press and disable: the cells at x = 20, 40 and 80 of the strip.
    SetCursorPos(centre.x, centre.y);
    EXPECT_EQ(WaitForPixel(probe, centre, ylvane_test::kCellColours[1]), ylvane_test::kCellColours[1]);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    EXPECT_EQ(WaitForPixel(probe, centre, ylvane_test::kCellColours[2]), ylvane_test::kCellColours[2]);
    SaveShot(probe, benchRect, "buttons-pressed.ppm");
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(WaitForPixel(probe, centre, ylvane_test::kCellColours[1]), ylvane_test::kCellColours[1]);
    cells->EnableWindow(FALSE);
    EXPECT_EQ(WaitForPixel(probe, centre, ylvane_test::kCellColours[4]), ylvane_test::kCellColours[4]);

    // The 24-pixel icon keeps magenta transparent at its own size and shows it stretched.
    CRect r24, r30;
    icon24->GetWindowRect(&r24);
    icon30->GetWindowRect(&r30);
    EXPECT_EQ(WaitForPixel(probe, r24.CenterPoint(), ylvane_test::kIconColour), ylvane_test::kIconColour);
    EXPECT_EQ(probe.Pixel(r24.left + 2, r24.top + 2), 0xFFFFFFu);
    EXPECT_EQ(probe.Pixel(r30.left + 2, r30.top + 2), ylvane_test::kMagenta);
    EXPECT_EQ(probe.Pixel(r30.left + 15, r30.top + 15), ylvane_test::kIconColour);

    // A radio group checks one button, which shows its selected cell.
    EXPECT_EQ(group.SetRadioButton(305u), 1);
    EXPECT_EQ(WaitForPixel(probe, CentreOnScreen(*radio2), ylvane_test::kCellColours[3]), ylvane_test::kCellColours[3]);
    EXPECT_EQ(group.SetRadioButton(304u), 1);
    EXPECT_EQ(WaitForPixel(probe, CentreOnScreen(*radio1), ylvane_test::kCellColours[3]), ylvane_test::kCellColours[3]);
    EXPECT_EQ(WaitForPixel(probe, CentreOnScreen(*radio2), ylvane_test::kCellColours[0]), ylvane_test::kCellColours[0]);
    EXPECT_EQ(group.GetRadioButton(), radio1);
    SaveShot(probe, benchRect, "buttons-radio.ppm");

    // A right click tells the owner with code 2.
    const POINT r1 = CentreOnScreen(*radio1);
    SetCursorPos(r1.x, r1.y);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    PumpUntil([&] { return !bench.notes.empty(); });
    Settle(30);  // a second note would come with the same events
    ASSERT_EQ(bench.notes.size(), 1u);
    EXPECT_EQ(bench.notes[0].code, XBTN_NOTIFY_RCLICK);
    EXPECT_EQ(bench.notes[0].idFrom, 304u);
    EXPECT_EQ(bench.notes[0].hwndFrom, radio1->GetSafeHwnd());
}

namespace {

BOOL CountShown(HWND hwnd, LPARAM data)
{
    if (IsWindowVisible(hwnd))
        ++*reinterpret_cast<int*>(data);
    return TRUE;
}

int ShownTopLevelWindows()
{
    int count = 0;
    EnumWindows(&CountShown, reinterpret_cast<LPARAM>(&count));
    return count;
}

struct TextBox {
    int pixels = 0;
    CRect box{10000, 10000, -1, -1};
};

// The text's pixels inside the inner frame of the message window.
TextBox TextIn(const XDisplayProbe& probe, const CRect& window)
{
    const std::uint32_t back = Rgb(GetSysColor(COLOR_INFOBK));
    const std::vector<std::uint32_t> area = probe.Area(window.left, window.top, window.Width(), window.Height());
    TextBox text;
    for (int y = 6; y < window.Height() - 6; ++y)
        for (int x = 6; x < window.Width() - 6; ++x)
            if (area[static_cast<size_t>(y) * window.Width() + x] != back) {
                ++text.pixels;
                text.box.left = std::min<LONG>(text.box.left, x);
                text.box.top = std::min<LONG>(text.box.top, y);
                text.box.right = std::max<LONG>(text.box.right, x + 1);
                text.box.bottom = std::max<LONG>(text.box.bottom, y + 1);
            }
    return text;
}

} // namespace

TEST(UnderXvfb, MessageWindowTakesANewTextAndClosesByItsTimer)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    CButtonBench focus(40, 40, 200, 100);
    CButtonBench other(300, 40, 200, 100);
    Settle(30);
    const int before = ShownTopLevelWindows();

    CXTimeMsg::ShowMessage(L"Saved", 0, CXTimeMsg::TMSG_DEFAULT, &focus);
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    const HWND shown = CXTimeMsg::g_pThis->GetSafeHwnd();
    ASSERT_NE(shown, nullptr);
    CRect rect;
    ::GetWindowRect(shown, &rect);
    EXPECT_EQ(WaitForPixel(probe, CPoint(rect.left, rect.top), Rgb(GetSysColor(COLOR_WINDOWFRAME))),
              Rgb(GetSysColor(COLOR_WINDOWFRAME)));
    PumpUntil([&] { return TextIn(probe, rect).pixels > 0; });
    const TextBox first = TextIn(probe, rect);
    SaveShot(probe, rect, "message-first.ppm");

    CXTimeMsg::ShowMessage(L"Successfully exported.", 0, CXTimeMsg::TMSG_DEFAULT, &focus);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetSafeHwnd(), shown);
    EXPECT_EQ(ShownTopLevelWindows(), before + 1);
    Settle(300);  // a time of 0 keeps the message
    ASSERT_TRUE(IsWindow(shown));
    PumpUntil([&] { return TextIn(probe, rect).box.Width() > first.box.Width(); });
    SaveShot(probe, rect, "message-second.ppm");

    // The frames and the new, wider text centred in them.
    EXPECT_EQ(probe.Pixel(rect.left, rect.top + 10), Rgb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(probe.Pixel(rect.left + 5, rect.top + 10), Rgb(GetSysColor(COLOR_INACTIVEBORDER)));
    EXPECT_EQ(probe.Pixel(rect.left + 2, rect.top + 10), Rgb(GetSysColor(COLOR_INFOBK)));
    const TextBox second = TextIn(probe, rect);
    ASSERT_GT(second.pixels, 20);
    EXPECT_GT(second.box.Width(), first.box.Width() + 30);
    EXPECT_NEAR((second.box.left + second.box.right) / 2.0, rect.Width() / 2.0, 3.0);
    EXPECT_NEAR((second.box.top + second.box.bottom) / 2.0, rect.Height() / 2.0, 3.0);

    // A timed re-show ends by its timer: the window is gone and the focus is back.
    other.SetFocus();
    CXTimeMsg::ShowMessage(L"Bye", 200, CXTimeMsg::TMSG_DEFAULT, &focus);
    PumpUntil([&] { return !IsWindow(shown); });
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(CXTimeMsg::g_pThis, nullptr);
    EXPECT_EQ(GetFocus(), focus.GetSafeHwnd());
    EXPECT_EQ(ShownTopLevelWindows(), before);

    // Release ends a message that would stay.
    CXTimeMsg::ShowMessage(L"Kept", 0, CXTimeMsg::TMSG_DEFAULT, nullptr);
    const HWND kept = CXTimeMsg::g_pThis->GetSafeHwnd();
    CXTimeMsg::Release();
    EXPECT_FALSE(IsWindow(kept));
    EXPECT_EQ(CXTimeMsg::g_pThis, nullptr);
    CXTimeMsg::Release();
}

// A progress count replaced many times in a row on a busy thread paints at the screen's pace,
// not once per replacement; the last text is the one on screen once the message loop runs.
TEST(UnderXvfb, MessageWindowReplacedInABurstShowsItsLastText)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    CButtonBench focus(40, 40, 200, 100);
    CXTimeMsg::ShowMessage(L"1", 0, CXTimeMsg::TMSG_DEFAULT, &focus);
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    const HWND shown = CXTimeMsg::g_pThis->GetSafeHwnd();
    CRect rect;
    ::GetWindowRect(shown, &rect);
    // Drawn once the text stands on the window's background: before its first paint the whole
    // window differs from it.
    PumpUntil([&] {
        const TextBox text = TextIn(probe, rect);
        return text.pixels > 0 && text.box.Width() < rect.Width() / 4;
    });
    const TextBox first = TextIn(probe, rect);
    for (int i = 2; i < 200; ++i)
        CXTimeMsg::ShowMessage(CString(std::to_wstring(i).c_str()), 0, CXTimeMsg::TMSG_DEFAULT, &focus);
    CXTimeMsg::ShowMessage(L"Loading Progress 200 / 200 have loaded.", 0, CXTimeMsg::TMSG_DEFAULT, &focus);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetSafeHwnd(), shown);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), L"Loading Progress 200 / 200 have loaded.");
    PumpUntil([&] { return TextIn(probe, rect).box.Width() > first.box.Width() + 60; });
    const TextBox last = TextIn(probe, rect);
    ASSERT_GT(last.pixels, 20);
    EXPECT_GT(last.box.Width(), first.box.Width() + 60) << "the last text, not an earlier count, is on screen";
    CXTimeMsg::Release();
}

namespace {

constexpr UINT kAnswerTemplate = 9311;

// A box opened without a parent, as the close question is: it looks at the message window
// once its own timer has run several of the message's times, then it is answered.
class CLateAnswerBox : public CDialog {
public:
    explicit CLateAnswerBox(HWND message) : CDialog(kAnswerTemplate, nullptr), m_message(message)
    {
        CDialogTemplate t(L"Question", WS_POPUP | WS_CAPTION, 0, 0, 120, 40);
        t.DefPushButton(L"OK", IDOK, 35, 20, 50, 14);
        AfxRegisterDialogTemplate(kAnswerTemplate, t);
    }
    HWND owner = nullptr;
    bool messageStayed = false;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        owner = ::GetWindow(m_hWnd, GW_OWNER);
        SetTimer(1, 1000, nullptr);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        messageStayed = IsWindow(m_message) != FALSE;
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_message;
};

BEGIN_MESSAGE_MAP(CLateAnswerBox, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

// The message window is the active one, so a box opened meanwhile is owned by it: its timer
// waits for the answer, since closing would take the box with it.
TEST(UnderXvfb, MessageWindowStaysUnderTheBoxItOwnsUntilTheBoxIsAnswered)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    CButtonBench focus(40, 40, 200, 100);
    CXTimeMsg::ShowMessage(L"Loading Progress 1 / 1 have loaded.", 100, CXTimeMsg::TMSG_DEFAULT, &focus);
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    const HWND message = CXTimeMsg::g_pThis->GetSafeHwnd();
    CLateAnswerBox box(message);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(box.owner, message);
    EXPECT_TRUE(box.messageStayed);
    PumpUntil([&] { return !IsWindow(message); });
    EXPECT_FALSE(IsWindow(message));
    EXPECT_EQ(CXTimeMsg::g_pThis, nullptr);
}

namespace {

// A popup filled with one colour by its class brush, as a window of the program would be.
class CColourWindow : public CWnd {
public:
    CColourWindow(const CRect& rect, COLORREF colour)
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(colour)), L"colour", WS_POPUP | WS_VISIBLE,
                 rect, nullptr, 0);
    }
    ~CColourWindow() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};

} // namespace

// The loading message comes while the thread reads every header in one handler, over the list
// that hides before the handler returns; the thread then stays busy with the loading's work.
// The message must still close on time, and the window beneath must show again where it stood.
TEST(UnderXvfb, MessageShownByABusyThreadClosesOnTimeAndUncoversTheWindowBeneath)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    const CRect screen(0, 0, 1024, 768);
    CColourWindow viewer(screen, RGB(0, 160, 0));
    CColourWindow list(screen, RGB(0, 0, 255));
    ASSERT_EQ(WaitForPixel(probe, POINT{512, 384}, 0x0000FF), 0x0000FFu);

    // The handler: the message is shown and painted at once, the list hides, the reading goes on.
    CXTimeMsg::ShowMessage(L"Loading Progress 1 / 1 have loaded.", 300, CXTimeMsg::TMSG_DEFAULT, nullptr);
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    const HWND message = CXTimeMsg::g_pThis->GetSafeHwnd();
    CRect rect;
    ::GetWindowRect(message, &rect);
    list.ShowWindow(SW_HIDE);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The loading's work after the handler, in the program's own loop: results keep coming
    // from a worker, each taking the thread a while, so that its queue seldom stands empty.
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            RunOnUiThread([message] {
                std::this_thread::sleep_for(std::chrono::microseconds(700));
                if (!IsWindow(message))
                    PostQuitMessage(0);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread bound([&] {
        if (!testkit::WaitUntil([&] { return stop.load(); }))
            PostQuitMessage(1);
    });
    const int code = AfxRunMessageLoop();
    stop = true;
    worker.join();
    bound.join();
    EXPECT_EQ(code, 0) << "the message did not close while the thread was busy";
    const std::uint32_t seen = WaitForPixel(probe, rect.CenterPoint(), 0x00A000);
    EXPECT_EQ(seen, 0x00A000u) << "the viewer is not shown again where the message stood";
}

namespace {

using CursorState = std::function<bool(const ylvane_test::CursorImage&)>;

// The cursor the X server shows, read from another thread while this one is blocked, once it
// is in the state looked for (the server takes a change in its own time); the last one seen.
// The short pause first lets a change that should not come show itself when the state looked
// for is the one already shown.
ylvane_test::CursorImage CursorSeenWhileBlocked(const CursorState& state)
{
    ylvane_test::CursorImage seen;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const XDisplayProbe probe;
        testkit::WaitUntil([&] { return state(seen = probe.Cursor()); });
    });
    reader.join();
    return seen;
}

} // namespace

TEST(UnderXvfb, WaitCursorShowsWhileTheThreadIsBusyAndRestoresInOrder)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    CButtonBench window(100, 100, 300, 200);
    Settle(100);
    probe.MovePointer(250, 200);
    Settle(200);
    const ylvane_test::CursorImage normal = CursorSeenWhileBlocked([](const auto& c) { return c.width > 0; });
    ASSERT_GT(normal.width, 0);
    const CursorState waiting = [&](const auto& c) { return c != normal; };
    const CursorState arrow = [&](const auto& c) { return c == normal; };

    ylvane_test::CursorImage during, nested, afterNested, copied, afterCopies, twinEnded;
    {
        const CXWaitCursor outer;
        during = CursorSeenWhileBlocked(waiting);
        {
            const CXWaitCursor inner;
            CXWaitCursor copy(inner);
            CXWaitCursor assigned;
            assigned = inner;  // its own wait ends here
            nested = CursorSeenWhileBlocked(waiting);
        }
        afterNested = CursorSeenWhileBlocked(waiting);
        {
            CXWaitCursor first;
            {
                const CXWaitCursor second(first);
            }  // the first end of the shared wait restores the cursor from before it
            copied = CursorSeenWhileBlocked(waiting);
        }  // the later end does nothing: the outer wait stays
        afterCopies = CursorSeenWhileBlocked(waiting);
    }
    const ylvane_test::CursorImage restored = CursorSeenWhileBlocked(arrow);
    {
        CXWaitCursor lone;
        {
            const CXWaitCursor twin(lone);
        }
        twinEnded = CursorSeenWhileBlocked(arrow);
    }
    // The wait cursor is animated: any frame of it is neither the arrow nor blank.
    for (const ylvane_test::CursorImage* wait : {&during, &nested, &afterNested, &copied, &afterCopies}) {
        EXPECT_NE(*wait, normal);
        EXPECT_NE(wait->name, "blank");
        EXPECT_NE(wait->name, normal.name);
        EXPECT_GT(wait->width, 0);
    }
    EXPECT_EQ(restored, normal);
    EXPECT_EQ(twinEnded, normal);
    EXPECT_EQ(CursorSeenWhileBlocked(arrow), normal);
}
