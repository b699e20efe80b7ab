// The themed progress bar's blocks over the parent's pixels, and the rectangle tracker's grips,
// drags and hand-back of the window it tracks.
#include "ControlTestKit.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXRectTracker.h"
#include "Wendril/RImageMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProgressBars : public ::testing::Test {
protected:
    void Make(DWORD style, CRect rect)
    {
        ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE | style, rect, &m_host, 500));
        m_theme.m_pImageBarH = m_theme.m_pImageBarV = m_kit.Face(1);
        m_bar.SetTheme(&m_theme);
        m_bar.SetRange(0, 100);
        m_bar.SetPos(50);
    }
    CControlKit m_kit;
    CEXProgressCtrlTheme m_theme;
    CTestHost m_host;
    CEXProgressCtrl m_bar;
};

TEST_F(ProgressBars, BlocksStartEveryLengthAndGap)
{
    Make(0, CRect(0, 100, 210, 120));
    CRect client;
    m_bar.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(210, 20));
    const CScreenShot shot(m_host);
    const COLORREF bar = FaceColor(0, 1), parent = CTestHost::kFill;
    const int y = 110;
    for (const int start : {3, 25, 47, 69, 91}) {
        EXPECT_EQ(shot.At(start, y), bar) << start;
        EXPECT_EQ(shot.At(start - 1, y), parent) << start;
    }
    EXPECT_EQ(shot.At(110, y), bar); // the last block reaches past the filled end
    EXPECT_EQ(shot.At(111, y), parent);
    EXPECT_EQ(shot.At(150, y), parent);
    EXPECT_EQ(shot.At(10, 102), parent); // the vertical inset
    EXPECT_EQ(shot.At(10, 103), bar);
    EXPECT_EQ(shot.Count(CRect(0, 100, 210, 120), RGB(255, 0, 255)), 0);
}

TEST_F(ProgressBars, SmoothAndVerticalBars)
{
    Make(PBS_SMOOTH, CRect(0, 100, 210, 120));
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.Box(CRect(0, 100, 210, 120), FaceColor(0, 1)), CRect(3, 103, 105, 117));
    }
    m_bar.DestroyWindow();
    Make(PBS_VERTICAL, CRect(300, 0, 320, 210));
    const CScreenShot shot(m_host);
    // From the bottom up: the first block ends at the inset, blocks of 20 with gaps of 2.
    EXPECT_EQ(shot.At(310, 206), FaceColor(0, 1));
    EXPECT_EQ(shot.At(310, 207), CTestHost::kFill);
    EXPECT_EQ(shot.At(310, 187), FaceColor(0, 1));
    EXPECT_EQ(shot.At(310, 186), CTestHost::kFill);
    EXPECT_EQ(shot.At(310, 185), CTestHost::kFill);
    EXPECT_EQ(shot.At(310, 184), FaceColor(0, 1));
    EXPECT_EQ(shot.At(310, 30), CTestHost::kFill);
    m_bar.SetPos(0);
    m_bar.Invalidate();
    EXPECT_EQ(CScreenShot(m_host).Count(CRect(300, 0, 320, 210), FaceColor(0, 1)), 0);
}

TEST(EXProgressCtrl, WithoutAThemeItIsThePlainProgressBar)
{
    CTestHost host;
    CProgressCtrl plain;
    CEXProgressCtrl themed;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &host, 1));
    ASSERT_TRUE(themed.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 70), &host, 2));
    plain.SetPos(40);
    themed.SetPos(40);
    EXPECT_EQ(themed.GetSizeOfDrawUnit(), 20);
    EXPECT_EQ(themed.SetSizeOfDrawUint(7), 1);
    EXPECT_EQ(themed.GetSizeOfDrawUnit(), 7);
    const CScreenShot shot(host);
    int differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class Trackers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.watched = {WM_LBUTTONDOWN};
        m_tracker = std::make_unique<CEXRectTracker>();
        m_tracker->SetLineColor(RGB(255, 255, 0));
        m_tracker->SetGripColor(RGB(0, 255, 255));
        m_tracker->Track(&m_host, FALSE);
        m_tracker->SetPos(CRect(10, 10, 60, 40), FALSE);
    }
    void Drag(CPoint from, CPoint to)
    {
        m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
        m_host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
        m_host.SendMessage(WM_LBUTTONUP, 0, At(to.x, to.y));
    }
    CTestHost m_host;
    std::unique_ptr<CEXRectTracker> m_tracker;
};

TEST_F(Trackers, GripsTouchTheRectangleFromOutside)
{
    EXPECT_EQ(m_tracker->GetGripRect(1), CRect(32, 5, 37, 10));
    EXPECT_EQ(m_tracker->GetGripRect(7), CRect(60, 40, 65, 45));
    struct Case {
        int x, y;
        UINT hit;
    };
    for (const Case c : {Case{7, 25, 36}, Case{30, 20, 16}, Case{7, 7, 37}, Case{62, 42, 42}, Case{34, 42, 34},
                         Case{62, 7, 41}, Case{100, 100, 0}})
        EXPECT_EQ(m_tracker->HitTest(CPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(Trackers, DraggingAnEdgeCommitsOnRelease)
{
    Drag(CPoint(7, 25), CPoint(2, 25));
    CRect r;
    EXPECT_EQ(m_tracker->GetPos(r), 1);
    EXPECT_EQ(r, CRect(5, 10, 60, 40));
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 0); // the tracker took the press
    // Past the opposite edge: normalised with the grips.
    Drag(CPoint(2, 25), CPoint(80, 25));
    m_tracker->GetPos(r);
    EXPECT_EQ(r, CRect(60, 10, 83, 40));
    // A press beside everything reaches the window.
    m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 200));
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 1);
    // Drawn: the outline in the line colour, the grips filled.
    m_tracker->Draw();
    CDC* dc = m_host.GetWindowDC();
    EXPECT_EQ(dc->GetPixel(60, 20), RGB(255, 255, 0));
    EXPECT_EQ(dc->GetPixel(85, 24), RGB(0, 255, 255));
    m_host.ReleaseDC(dc);
}

TEST_F(Trackers, PointsLeftOfTheOriginAreNegative)
{
    m_tracker->SetPos(CRect(2, 10, 60, 40), FALSE);
    // The centre-left grip spans x -3 to 2.
    Drag(CPoint(-1, 25), CPoint(4, 25));
    CRect r;
    m_tracker->GetPos(r);
    EXPECT_EQ(r, CRect(7, 10, 60, 40));
}

TEST_F(Trackers, TrackerGoingFirstGivesTheWindowBack)
{
    const LONG_PTR proc = GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC);
    CEXRectTracker copy(*m_tracker);
    m_tracker.reset();
    EXPECT_NE(GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC), proc);
    EXPECT_EQ(GetWindowLongPtrW(m_host.m_hWnd, GWLP_USERDATA), 0);
    // The window works as before.
    m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 20));
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(copy.Track(nullptr, TRUE), 1);
}

TEST_F(Trackers, WindowGoingFirstIsForgotten)
{
    m_host.DestroyWindow();
    EXPECT_EQ(m_tracker->GetTrackedWnd(), nullptr);
    CRect r;
    EXPECT_EQ(m_tracker->GetPos(r), 0);
    m_tracker->Draw();
    m_tracker.reset();
}

} // namespace
