// A window's own scroll bars: the thumb where its scroll information puts it, and the presses
// on the arrows, the track and the thumb telling the window with WM_HSCROLL/WM_VSCROLL.
#include "ui/User.h"
#include "ui/Wnd.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLeft = 100, kTop = 100, kWidth = 200, kHeight = 150;
// The bars of the popup: the vertical one 17 wide at its right, the horizontal one under the
// client area, each with its arrows 17 long at both ends.
constexpr int kVertX = kLeft + 191, kHorzY = kTop + 141;

// Scrolls as a scrolling view does: a line is 1, a page the bar's page.
class Scrolled : public CWnd {
public:
    std::vector<std::string> log;

    BOOL CreateTop()
    {
        return CreateEx(0, nullptr, L"Scrolled", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, kLeft, kTop, kWidth,
                        kHeight, nullptr, nullptr);
    }
    void Set(int bar, int max, int page, int pos)
    {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, static_cast<UINT>(page), pos, 0};
        SetScrollInfo(bar, &si, TRUE);
    }

protected:
    void Scroll(int bar, UINT code, UINT position)
    {
        static const char* const kNames[] = {"line-", "line+", "page-", "page+", "position", "track", "", "", "end"};
        log.push_back(std::string(bar == SB_HORZ ? "h " : "v ") + kNames[code] +
                      (code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? " " + std::to_string(position) : ""));
        SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, &si);
        const int page = static_cast<int>(si.nPage);
        const int steps[] = {-1, 1, -page, page};
        if (code <= SB_PAGEDOWN) SetScrollPos(bar, si.nPos + steps[code]);
        if (code == SB_THUMBPOSITION) SetScrollPos(bar, static_cast<int>(position));
    }
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_HORZ, code, position); }
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_VERT, code, position); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Scrolled, CWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void Click(int x, int y)
{
    SetCursorPos(x, y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
}

COLORREF WindowPixel(CWnd& w, int x, int y)
{
    testkit::PumpFor(std::chrono::milliseconds(20));
    CDC* dc = w.GetWindowDC();
    const COLORREF c = dc->GetPixel(x - kLeft, y - kTop);
    w.ReleaseDC(dc);
    return c;
}

TEST(WindowScrollBar, ClicksOnTheArrowsAndTheTrackStepAndEnd)
{
    Scrolled w;
    ASSERT_TRUE(w.CreateTop());
    AfxPumpPendingMessages();
    RECT client{};
    w.GetClientRect(&client);
    ASSERT_EQ(client.right, kWidth - 17);
    ASSERT_EQ(client.bottom, kHeight - 17);
    // Vertical: 0..99, a page of 20 at 40: the thumb 19 long from 17 + 80 x 40 / 80 = 57 down.
    // Horizontal: 0..999, a page of 100 at 0: the thumb 14 long just after the left arrow.
    const struct {
        int bar, start, x, y, after;
        std::string message;
    } cases[] = {
        {SB_VERT, 40, kVertX, kTop + 8, 39, "v line-"},
        {SB_VERT, 40, kVertX, kTop + 125, 41, "v line+"},
        {SB_VERT, 40, kVertX, kTop + 40, 20, "v page-"},
        {SB_VERT, 40, kVertX, kTop + 90, 60, "v page+"},
        {SB_VERT, 80, kVertX, kTop + 125, 80, "v line+"},  // at the end the window keeps its place
        {SB_HORZ, 0, kLeft + 8, kHorzY, 0, "h line-"},
        {SB_HORZ, 0, kLeft + 175, kHorzY, 1, "h line+"},
        {SB_HORZ, 0, kLeft + 120, kHorzY, 100, "h page+"},
        {SB_HORZ, 500, kLeft + 30, kHorzY, 400, "h page-"},
    };
    for (const auto& c : cases) {
        w.Set(SB_VERT, 99, 20, c.bar == SB_VERT ? c.start : 0);
        w.Set(SB_HORZ, 999, 100, c.bar == SB_HORZ ? c.start : 0);
        w.log.clear();
        Click(c.x, c.y);  // some of them double clicks: a press again
        const std::vector<std::string> expected{c.message, std::string(c.bar == SB_HORZ ? "h" : "v") + " end"};
        EXPECT_EQ(w.log, expected) << c.message << " at " << c.x << "," << c.y;
        EXPECT_EQ(w.GetScrollPos(c.bar), c.after) << c.message;
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // A bar with nothing to scroll has no thumb and sends nothing.
    w.Set(SB_HORZ, 99, 200, 0);
    w.log.clear();
    Click(kLeft + 175, kHorzY);
    Click(kLeft + 90, kHorzY);
    EXPECT_TRUE(w.log.empty()) << ::testing::PrintToString(w.log);
}

TEST(WindowScrollBar, TheThumbIsDrawnWhereThePositionPutsItAndDragged)
{
    Scrolled w;
    ASSERT_TRUE(w.CreateTop());
    w.Set(SB_VERT, 99, 20, 40);
    w.Set(SB_HORZ, 999, 100, 0);
    AfxPumpPendingMessages();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), track = GetSysColor(COLOR_SCROLLBAR);
    ASSERT_NE(face, track);
    EXPECT_EQ(WindowPixel(w, kVertX, kTop + 66), face);
    EXPECT_EQ(WindowPixel(w, kVertX, kTop + 106), track);
    w.SetScrollPos(SB_VERT, 80);
    EXPECT_EQ(WindowPixel(w, kVertX, kTop + 66), track);
    EXPECT_EQ(WindowPixel(w, kVertX, kTop + 106), face);
    w.SetScrollPos(SB_VERT, 40);

    // The thumb pressed at its middle and dragged 20 down: 20 of the 80 pixels it can travel.
    w.log.clear();
    SetCursorPos(kVertX, kTop + 66);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    SetCursorPos(kVertX, kTop + 76);
    SetCursorPos(kVertX + 40, kTop + 86);  // off the bar the thumb still follows
    SCROLLINFO si{sizeof(si), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    w.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nTrackPos, 60);
    EXPECT_EQ(si.nPos, 40);  // the window has not moved it yet
    EXPECT_EQ(WindowPixel(w, kVertX, kTop + 86), face);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"v track 50", "v track 60", "v position 60", "v end"}));
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 60);
    EXPECT_EQ(GetCapture(), nullptr);

    // The horizontal thumb dragged past the bar's end stops at the last position.
    w.log.clear();
    SetCursorPos(kLeft + 24, kHorzY);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    SetCursorPos(kLeft + 400, kHorzY);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"h track 900", "h position 900", "h end"}));
    EXPECT_EQ(w.GetScrollPos(SB_HORZ), 900);
}

TEST(WindowScrollBar, AHeldPressRepeatsUntilTheThumbReachesTheCursor)
{
    Scrolled w;
    ASSERT_TRUE(w.CreateTop());
    w.Set(SB_VERT, 99, 20, 0);
    AfxPumpPendingMessages();
    // At 90 the page steps stop once the thumb covers it: at 60 it lies over 77..95.
    SetCursorPos(kVertX, kTop + 90);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return w.GetScrollPos(SB_VERT) == 60; }, std::chrono::seconds(10)));
    testkit::PumpFor(std::chrono::milliseconds(300));
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"v page+", "v page+", "v page+", "v end"}));
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 60);
}

}  // namespace
