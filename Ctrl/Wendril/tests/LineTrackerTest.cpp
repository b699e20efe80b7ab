// The line tracker: its grips, the drags of an end and of the whole line, the presses it takes
// from the window and those it lets through, and its hold on the window's procedure.
#include "ControlTestKit.h"
#include "Wendril/EXLineTracker.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A client point as a mouse message carries it: two 16-bit halves.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class LineTrackers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.watched = {WM_LBUTTONDOWN, WM_LBUTTONUP};
        m_tracker = std::make_unique<CEXLineTracker>();
        m_tracker->SetLineColor(RGB(255, 255, 0));
        m_tracker->SetGripColor(RGB(0, 255, 255));
        EXPECT_EQ(m_tracker->Track(&m_host, FALSE), TRUE);
        m_tracker->SetPos(CPoint(10, 10), CPoint(50, 30), FALSE);
    }
    void Drag(CPoint from, CPoint to)
    {
        m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(from.x, from.y));
        m_host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(to.x, to.y));
        m_host.SendMessage(WM_LBUTTONUP, 0, PointParam(to.x + 100, to.y + 100)); // the last move counts
    }
    std::pair<CPoint, CPoint> Line() const
    {
        CPoint start, end;
        m_tracker->GetPos(start, end);
        return {start, end};
    }
    CTestHost m_host;
    std::unique_ptr<CEXLineTracker> m_tracker;
};

TEST_F(LineTrackers, GripsLieBesideTheirPoints)
{
    struct Case {
        CPoint start, end;
        CRect startGrip, middleGrip, endGrip;
    };
    const Case cases[] = {
        {CPoint(10, 10), CPoint(50, 30), CRect(5, 5, 10, 10), CRect(27, 17, 32, 22), CRect(50, 30, 55, 35)},
        {CPoint(50, 30), CPoint(10, 10), CRect(50, 25, 55, 30), CRect(27, 17, 32, 22), CRect(5, 5, 10, 10)},
        {CPoint(10, 20), CPoint(50, 20), CRect(5, 18, 10, 23), CRect(27, 17, 32, 22), CRect(50, 18, 55, 23)},
        {CPoint(20, 10), CPoint(20, 50), CRect(18, 5, 23, 10), CRect(17, 27, 22, 32), CRect(18, 50, 23, 55)},
    };
    for (const Case& c : cases) {
        m_tracker->SetPos(c.start, c.end, FALSE);
        EXPECT_EQ(m_tracker->GetStartGrip(), c.startGrip) << c.start.x;
        EXPECT_EQ(m_tracker->GetMiddleGrip(), c.middleGrip) << c.start.x;
        EXPECT_EQ(m_tracker->GetEndGrip(), c.endGrip) << c.start.x;
        EXPECT_EQ(m_tracker->HitTest(c.startGrip.TopLeft()), CEXLineTracker::HIT_START);
        EXPECT_EQ(m_tracker->HitTest(c.middleGrip.TopLeft()), CEXLineTracker::HIT_MIDDLE);
        EXPECT_EQ(m_tracker->HitTest(c.endGrip.TopLeft()), CEXLineTracker::HIT_END);
        EXPECT_EQ(m_tracker->HitTest(c.endGrip.BottomRight()), c.endGrip.BottomRight() == c.middleGrip.TopLeft() ? 34u : 0u);
    }
}

TEST_F(LineTrackers, DragsCommitTheLastMoveOnRelease)
{
    Drag(CPoint(30, 20), CPoint(37, 17)); // the middle grip moves the whole line
    EXPECT_EQ(Line(), std::make_pair(CPoint(17, 7), CPoint(57, 27)));
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 0); // the tracker took the press ...
    EXPECT_EQ(m_host.Count(WM_LBUTTONUP), 1);   // ... but not the release
    Drag(CPoint(59, 29), CPoint(80, 40)); // the end grip (57, 27, 62, 32)
    EXPECT_EQ(Line(), std::make_pair(CPoint(17, 7), CPoint(78, 38)));
    m_tracker->SetWorkMode(CEXLineTracker::MODE_START, CPoint(0, 0)); // a drag begun by the owner
    m_host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(3, 2));
    m_host.SendMessage(WM_LBUTTONUP, 0, PointParam(3, 2));
    EXPECT_EQ(Line(), std::make_pair(CPoint(20, 9), CPoint(78, 38)));
    // A press beside the grips reaches the window, and a move without a drag changes nothing.
    m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(200, 200));
    m_host.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(210, 210));
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Line(), std::make_pair(CPoint(20, 9), CPoint(78, 38)));
}

TEST_F(LineTrackers, ADragPastTheTopLeftReadsNegative)
{
    Drag(CPoint(7, 7), CPoint(-20, -30)); // the start grip
    EXPECT_EQ(Line(), std::make_pair(CPoint(-17, -27), CPoint(50, 30)));
}

TEST_F(LineTrackers, TheLineLiesUnderThePointerOnABorderedWindow)
{
    CWnd framed;
    ASSERT_TRUE(framed.CreateEx(0, L"AfxWnd", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 100, 120, 80, m_host.m_hWnd, nullptr));
    CPoint origin(0, 0);
    framed.ClientToScreen(&origin);
    m_host.ScreenToClient(&origin);
    ASSERT_GT(origin.x, 100); // the border shifts the client area
    CEXLineTracker tracker;
    tracker.SetLineColor(RGB(255, 255, 0));
    tracker.SetGripColor(RGB(0, 255, 255));
    tracker.Track(&framed, FALSE);
    tracker.SetPos(CPoint(10, 40), CPoint(90, 40), FALSE);
    framed.Invalidate();
    framed.UpdateWindow();
    tracker.Draw();
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.At(origin.x + 30, origin.y + 40), RGB(255, 255, 0));
    EXPECT_EQ(shot.At(origin.x + 48, origin.y + 39), RGB(0, 255, 255)); // the middle grip (47, 37, 52, 42)
    tracker.Track(nullptr, TRUE);
}

TEST_F(LineTrackers, TrackingTheSameWindowAgainChangesNothing)
{
    const LONG_PTR proc = GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC);
    EXPECT_EQ(m_tracker->Track(&m_host, TRUE), TRUE);
    EXPECT_EQ(GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC), proc);
    EXPECT_EQ(Line(), std::make_pair(CPoint(10, 10), CPoint(50, 30)));
    // Without a window nothing is stored or drawn.
    CEXLineTracker idle;
    idle.SetPos(CPoint(1, 1), CPoint(2, 2), TRUE);
    CPoint start, end;
    EXPECT_EQ(idle.GetPos(start, end), FALSE);
    EXPECT_EQ(start, CPoint(0, 0));
    idle.Draw();
}

TEST_F(LineTrackers, TrackerGoingFirstGivesTheWindowBack)
{
    const LONG_PTR tracked = GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC);
    {
        const CEXLineTracker copy(*m_tracker); // a copy never releases the original's hold
    }
    EXPECT_EQ(GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC), tracked);
    EXPECT_EQ(GetWindowLongPtrW(m_host.m_hWnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(m_tracker.get()));
    m_tracker.reset();
    EXPECT_NE(GetWindowLongPtrW(m_host.m_hWnd, GWLP_WNDPROC), tracked);
    EXPECT_EQ(GetWindowLongPtrW(m_host.m_hWnd, GWLP_USERDATA), 0);
    m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 20)); // the window works as before
    EXPECT_EQ(m_host.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(LineTrackers, WindowGoingFirstIsForgotten)
{
    m_host.DestroyWindow();
    EXPECT_EQ(m_tracker->GetTrackedWnd(), nullptr);
    CPoint start, end;
    EXPECT_EQ(m_tracker->GetPos(start, end), FALSE);
    m_tracker->Draw();
    EXPECT_EQ(m_tracker->Track(nullptr, TRUE), TRUE);
    m_tracker.reset();
}

} // namespace
