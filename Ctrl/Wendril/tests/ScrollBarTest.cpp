// The themed scroll bar: its layout and thumb from the scroll information, the notifications
// each part sends its parent, the repetition of a held button, and its pixels.
#include "ControlTestKit.h"
#include "TestSupport.h"
#include "Wendril/EXScrollBar.h"
#include "Wendril/EXScrollBarTheme.h"
#include "Wendril/ExMemDC.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "ui/ClientDC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The bar's protected steps, reached from a test.
class CProbedScrollBar : public CEXScrollBar {
public:
    using CEXScrollBar::GetButtonGapSize;
};

class ScrollBars : public ::testing::Test {
protected:
    void Make(DWORD style, CRect rect, bool themed = true)
    {
        m_bar = std::make_unique<CProbedScrollBar>();
        if (themed) {
            m_theme.m_pImageChannelV = m_kit.Face(0);
            m_bar->SetTheme(&m_theme);
        }
        ASSERT_TRUE(m_bar->Create(WS_CHILD | WS_VISIBLE | style, rect, &m_host, 300));
        m_host.watched = {WM_HSCROLL, WM_VSCROLL};
    }
    void SetScroll(int min, int max, int page, int pos)
    {
        SCROLLINFO si{sizeof si, SIF_ALL, min, max, static_cast<UINT>(page), pos, 0};
        m_bar->SetScrollInfo(&si, TRUE);
    }
    // A client point of the bar, as its mouse messages give it.
    void Send(UINT message, CPoint at) { m_bar->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    // (code, position) of every notification since the last call.
    std::vector<std::pair<int, int>> Taken()
    {
        std::vector<std::pair<int, int>> out;
        for (const CTestHost::Message& m : m_host.messages) {
            EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(m_bar->m_hWnd));
            out.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
        }
        m_host.messages.clear();
        return out;
    }
    using Calls = std::vector<std::pair<int, int>>;
    CControlKit m_kit;
    CEXScrollBarTheme m_theme;
    CTestHost m_host;
    std::unique_ptr<CProbedScrollBar> m_bar;
};

TEST_F(ScrollBars, LayoutFromTheBitmaps)
{
    // Buttons of 10 pixels, thumb ends of 3, gap 4 at zoom 1.
    struct Case {
        DWORD style;
        CRect window;
        CRect prev, next, thumb, pageNext;
        int thumbSize;
    };
    const Case cases[] = {
        // The thumb, a third of what the buttons leave, starts where the track does.
        {0, CRect(0, 100, 200, 110), CRect(0, 0, 6, 10), CRect(194, 0, 200, 10), CRect(6, 0, 66, 10), CRect(66, 0, 194, 10), 60},
        {SBS_VERT, CRect(300, 0, 310, 200), CRect(0, 0, 10, 6), CRect(0, 194, 10, 200), CRect(0, 6, 10, 66), CRect(0, 66, 10, 194), 60},
        // Too short for two buttons and a thumb: two half-length buttons.
        {0, CRect(0, 100, 20, 110), CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), CRect(), 0},
        {SBS_VERT, CRect(300, 0, 310, 21), CRect(0, 0, 10, 10), CRect(0, 11, 10, 21), CRect(), CRect(), 0},
    };
    for (const Case& c : cases) {
        Make(c.style, c.window);
        EXPECT_EQ(m_bar->GetButtonGapSize(), 4);
        EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_PREV), c.prev) << c.window.Width();
        EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_NEXT), c.next) << c.window.Width();
        EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_THUMB), c.thumb) << c.window.Width();
        EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_PAGENEXT), c.pageNext) << c.window.Width();
        EXPECT_TRUE(m_bar->GetPartRect(CEXScrollBar::SB_HIT_PAGEPREV).IsRectEmpty());
        EXPECT_EQ(m_bar->GetThumbSize(), c.thumbSize);
        EXPECT_EQ(m_bar->HitTest(c.prev.TopLeft()), c.prev.IsRectEmpty() ? 0 : 1);
        m_bar->DestroyWindow();
    }
}

TEST_F(ScrollBars, ThumbFromTheScrollInformation)
{
    Make(0, CRect(0, 100, 200, 110));
    // Track: 194 - 6 + 2 x 4 = 196.
    struct Case {
        int min, max, page, pos;
        int thumbSize, thumbPos;
    };
    const Case cases[] = {
        {0, 99, 10, 0, 20, 0},
        {0, 99, 10, 45, 20, 88},    // 45 / 90 of 176
        {0, 99, 10, 90, 20, 176},   // the last position: the thumb at the track's end
        {0, 99, 0, 50, 65, 66},     // page 0: a third of the track
        {0, 99, 100, 0, 196, 0},    // the page is the range: the thumb fills the track
        {0, 99, 500, 0, 196, 0},    // beyond the range: kept to it, the thumb stays in the track
        {0, 999, 1, 0, 9, 0},       // at least three end pictures long
        {10, 5, 2, 10, 0, 0},       // maximum below minimum
    };
    for (const Case& c : cases) {
        SetScroll(c.min, c.max, c.page, c.pos);
        EXPECT_EQ(m_bar->GetThumbSize(), c.thumbSize) << c.max << " " << c.page;
        EXPECT_EQ(m_bar->GetThumbPos(), c.thumbPos) << c.max << " " << c.page << " " << c.pos;
        const CRect thumb = m_bar->GetPartRect(CEXScrollBar::SB_HIT_THUMB);
        EXPECT_LE(thumb.right, 6 + 196) << c.page;
        EXPECT_GE(thumb.left, 6) << c.page;
    }
    // The position alone, through the standard message.
    SetScroll(0, 99, 10, 0);
    m_bar->SendMessage(SBM_SETPOS, 45, TRUE);
    EXPECT_EQ(m_bar->GetThumbPos(), 88);
    EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_PAGEPREV), CRect(6, 0, 94, 10));
    m_bar->SendMessage(SBM_SETRANGE, 0, 9);
    EXPECT_EQ(m_bar->GetThumbSize(), 196);
}

TEST_F(ScrollBars, GapFollowsTheZoom)
{
    for (const auto& [zoom, gap] : {std::pair<float, int>{1.0f, 4}, {1.2f, 5}, {1.6f, 6}}) {
        m_kit.Registry().SetZoom(zoom);
        Make(0, CRect(0, 100, 200, 110));
        EXPECT_FLOAT_EQ(m_bar->GetZoom(), zoom);
        EXPECT_EQ(m_bar->GetButtonGapSize(), gap) << zoom;
        EXPECT_EQ(m_bar->GetPartRect(CEXScrollBar::SB_HIT_PREV).right, 10 - gap);
        m_bar->DestroyWindow();
    }
}

TEST_F(ScrollBars, EveryPartTellsTheParent)
{
    Make(0, CRect(0, 100, 200, 110));
    SetScroll(0, 99, 10, 45); // thumb at 6 + 88 = 94 to 114
    m_host.messages.clear();
    struct Case {
        CPoint at;
        int code, position;
    };
    const Case cases[] = {
        {CPoint(3, 5), SB_LINEUP, 44}, {CPoint(197, 5), SB_LINEDOWN, 45}, {CPoint(50, 5), SB_PAGEUP, 35},
        {CPoint(150, 5), SB_PAGEDOWN, 45},
    };
    for (const Case& c : cases) {
        Send(WM_LBUTTONDOWN, c.at);
        EXPECT_EQ(m_bar->GetPressedPart(), m_bar->HitTest(c.at));
        Send(WM_LBUTTONUP, c.at);
        EXPECT_EQ(Taken(), (Calls{{c.code, 0}, {SB_ENDSCROLL, 0}})) << c.at.x;
        EXPECT_EQ(m_bar->GetScrollPos(), c.position) << c.at.x;
    }
    // At the ends the position stays inside the range.
    SetScroll(0, 99, 10, 90);
    Send(WM_LBUTTONDOWN, CPoint(197, 5));
    Send(WM_LBUTTONUP, CPoint(197, 5));
    EXPECT_EQ(m_bar->GetScrollPos(), 90);
    SetScroll(0, 99, 10, 0);
    Send(WM_LBUTTONDOWN, CPoint(3, 5));
    Send(WM_LBUTTONUP, CPoint(3, 5));
    EXPECT_EQ(m_bar->GetScrollPos(), 0);
    m_host.messages.clear();
    // A buddy gets them instead of the parent.
    CTestHost buddy(100, 100);
    buddy.watched = {WM_HSCROLL};
    m_bar->SetBuddy(&buddy);
    Send(WM_LBUTTONDOWN, CPoint(197, 5));
    Send(WM_LBUTTONUP, CPoint(197, 5));
    EXPECT_EQ(buddy.Count(WM_HSCROLL), 2);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenEnds)
{
    Make(SBS_VERT, CRect(300, 0, 310, 200));
    m_host.watched = {WM_VSCROLL};
    SetScroll(0, 99, 10, 0); // thumb 6 to 26, 176 pixels to move in
    m_host.messages.clear();
    Send(WM_LBUTTONDOWN, CPoint(5, 10));
    EXPECT_EQ(Taken(), (Calls{{SB_THUMBTRACK, 0}}));
    Send(WM_MOUSEMOVE, CPoint(5, 98)); // 88 pixels: position 45
    EXPECT_EQ(m_bar->GetThumbPos(), 88);
    EXPECT_EQ(Taken(), (Calls{{SB_THUMBTRACK, 45}}));
    Send(WM_MOUSEMOVE, CPoint(5, 98)); // no change, no message
    EXPECT_TRUE(Taken().empty());
    Send(WM_MOUSEMOVE, CPoint(5, -50)); // past the start: held at 0
    EXPECT_EQ(m_bar->GetThumbPos(), 0);
    Send(WM_MOUSEMOVE, CPoint(5, 400)); // past the end: held at the end
    EXPECT_EQ(m_bar->GetThumbPos(), 176);
    Taken();
    Send(WM_LBUTTONUP, CPoint(5, 400));
    EXPECT_EQ(Taken(), (Calls{{SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(m_bar->GetScrollPos(), 90);
    EXPECT_EQ(m_bar->GetPressedPart(), 0);
    // A double click is only the first click's press and release.
    m_bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 195));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(ScrollBars, AHeldButtonRepeatsWhileThePointerStaysOnIt)
{
    Make(0, CRect(0, 100, 200, 110));
    SetScroll(0, 99, 10, 0);
    m_host.messages.clear();
    Send(WM_LBUTTONDOWN, CPoint(197, 5));
    EXPECT_EQ(Taken(), (Calls{{SB_LINEDOWN, 0}}));
    // The test plays the timers itself (the screen test waits for the real ones).
    m_bar->KillTimer(CEXScrollBar::TIMER_DELAY);
    // The pointer counts by its place along the bar, wherever it is across.
    MouseTo(*m_bar, CPoint(197, 40));
    m_bar->SendMessage(WM_TIMER, CEXScrollBar::TIMER_DELAY, 0);
    m_bar->KillTimer(CEXScrollBar::TIMER_REPEAT);
    m_bar->SendMessage(WM_TIMER, CEXScrollBar::TIMER_REPEAT, 0);
    EXPECT_EQ(Taken(), (Calls{{SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}}));
    EXPECT_EQ(m_bar->GetScrollPos(), 3);
    MouseTo(*m_bar, CPoint(100, 5)); // off the button: no repeat
    m_bar->SendMessage(WM_TIMER, CEXScrollBar::TIMER_REPEAT, 0);
    EXPECT_TRUE(Taken().empty());
    Send(WM_LBUTTONUP, CPoint(100, 5));
    EXPECT_EQ(Taken(), (Calls{{SB_ENDSCROLL, 0}}));
    m_bar->SendMessage(WM_TIMER, CEXScrollBar::TIMER_REPEAT, 0); // nothing pressed
    EXPECT_TRUE(Taken().empty());
}

TEST_F(ScrollBars, PartsInTheirStateColumns)
{
    Make(0, CRect(0, 100, 200, 110));
    SetScroll(0, 99, 10, 45); // thumb 94 to 114, drawn 90 to 110
    const bool vertical = false;
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(3, 105), ScrollCellColor(1, 0, 0, vertical));   // previous button, row 0
        EXPECT_EQ(shot.At(197, 105), ScrollCellColor(1, 0, 1, vertical)); // next button, row 1
        EXPECT_EQ(shot.At(0, 100), CEXScrollBar::kBackground);              // its keyed corner
        EXPECT_EQ(shot.At(50, 105), ScrollCellColor(0, 0, 0, vertical));  // page areas
        EXPECT_EQ(shot.At(91, 101), ScrollCellColor(2, 0, 0, vertical));  // thumb start end
        EXPECT_EQ(shot.At(95, 101), ScrollCellColor(2, 1, 0, vertical));  // thumb middle
        EXPECT_EQ(shot.At(108, 101), ScrollCellColor(2, 2, 0, vertical)); // thumb far end
        EXPECT_EQ(shot.At(100, 105), ScrollCellColor(3, 0, 0, vertical)); // grip, centred
        EXPECT_EQ(shot.Count(CRect(0, 100, 200, 110), kTestMagenta), 0);
    }
    // Hover and pressed take columns 1 and 2.
    MouseTo(*m_bar, CPoint(197, 5));
    EXPECT_EQ(m_bar->GetHoverPart(), CEXScrollBar::SB_HIT_NEXT);
    EXPECT_EQ(CScreenShot(m_host).At(197, 105), ScrollCellColor(1, 1, 1, vertical));
    LeftButton(true);
    EXPECT_EQ(CScreenShot(m_host).At(197, 105), ScrollCellColor(1, 2, 1, vertical));
    LeftButton(false);
    MouseTo(m_host, CPoint(300, 250)); // leaving takes the hover look away
    EXPECT_EQ(m_bar->GetHoverPart(), 0);
    // Disabled: every part in column 3.
    m_bar->EnableWindow(FALSE);
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.At(3, 105), ScrollCellColor(1, 3, 0, vertical));
    EXPECT_EQ(shot.At(50, 105), ScrollCellColor(0, 3, 0, vertical));
    EXPECT_EQ(shot.At(96, 101), ScrollCellColor(2, 10, 0, vertical));
}

TEST_F(ScrollBars, AShortBarDrawsTheDisabledThumbAtItsCentre)
{
    Make(0, CRect(0, 100, 20, 110));
    const CScreenShot shot(m_host);
    // Centre (10, 5): end pictures 9 and 10 of 3 x 10 each side, the grip's 4 x 4 square over them.
    EXPECT_EQ(shot.At(7, 101), ScrollCellColor(2, 9, 0, false));
    EXPECT_EQ(shot.At(12, 101), ScrollCellColor(2, 10, 0, false));
    EXPECT_EQ(shot.At(9, 105), ScrollCellColor(3, 3, 0, false));
    EXPECT_EQ(shot.At(3, 105), ScrollCellColor(1, 0, 0, false));
}

TEST(EXScrollBar, WithoutThemeOrBitmapsOnlyTheBackground)
{
    CTestHost host;
    host.watched = {WM_HSCROLL};
    CEXScrollBar plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 110), &host, 1));
    // A theme whose registry names a module without the bar's bitmaps (a file that is no library).
    const std::string emptyFile = std::string(PELIDOR_TEST_TMP) + "/no-bitmaps.dll";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    std::ofstream(emptyFile).close();
    CEXResMngr registry;
    ASSERT_TRUE(registry.SetResModuleNm(CString(emptyFile.c_str())));
    CRImage image;
    image.SetResMngr(&registry);
    CEXScrollBarTheme noImages;
    noImages.m_pImageChannelV = &image;
    CEXScrollBar bare;
    bare.SetTheme(&noImages);
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE, CRect(0, 150, 200, 160), &host, 2));
    CEXScrollBar empty;
    ASSERT_TRUE(empty.Create(WS_CHILD | WS_VISIBLE, CRect(0, 200, 0, 200), &host, 3));
    empty.SetTheme(&noImages);
    const CScreenShot shot(host);
    EXPECT_EQ(shot.Count(CRect(0, 100, 200, 110), CEXScrollBar::kBackground), 2000);
    EXPECT_EQ(shot.Count(CRect(0, 150, 200, 160), CEXScrollBar::kBackground), 2000);
    for (CEXScrollBar* bar : {&plain, &bare, &empty}) {
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 5));
        bar->SendMessage(WM_TIMER, CEXScrollBar::TIMER_REPEAT, 0);
        EXPECT_EQ(host.Count(WM_HSCROLL), 0) << bar->GetDlgCtrlID();
    }
    // An off-screen context of no size draws nothing and copies nothing.
    CClientDC dc(&host);
    CExMemDC none(&dc, 0, 0);
    EXPECT_FALSE(none.IsReady());
    none.FillSolidRect(0, 0, 5, 5, RGB(1, 2, 3));
    none.CopyTo(&dc);
    CExMemDC some(&dc, 4, 3);
    ASSERT_TRUE(some.IsReady());
    some.FillSolidRect(0, 0, 4, 3, RGB(1, 2, 3));
    EXPECT_EQ(some.GetPixel(3, 2), RGB(1, 2, 3));
}

} // namespace
