/*
 * Drives a splitter bar with synthetic mouse and keyboard input, then checks where the bar and its
 * panes end up and what the parent is told. CSplitBench is that parent: its message map stores the
 * splitter's notices in moves, where a test can count them and read their offsets. Drag presses on
 * the bar's centre, steps the cursor and releases, then pumps the messages, which has to happen
 * before results are read. One drag scenario serves two tests, the second of which runs it under
 * Xvfb.
 */
#include "XDisplayProbe.h"

#include "Ylvane/XSplitterEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two panes with a splitter bar between them; the parent keeps the splitter's messages.
class CSplitBench : public CWnd {
public:
    CSplitBench()
    {
        // A popup without a frame, so the client area is the full 200 by 240 pixels. The upper
        // pane takes 0 to 100, the bar 100 to 106 and the lower pane 106 to 240.
        CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(255, 255, 255))), L"split",
                 WS_POPUP | WS_VISIBLE, CRect(60, 60, 260, 300), nullptr, 0);
        above->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, 11);
        below->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, CRect(0, 106, 200, 240), this, 12);
        splitter.Create(this, CRect(0, 100, 200, 106), 0, 13);
        splitter.AttachAbovePane(above.get());
        splitter.AttachBelowPane(below.get());
    }
    // Destroys the window while the panes and the splitter are still alive as objects; members go
    // only after this body.
    ~CSplitBench() override { DestroyWindow(); }

    CRect InParent(const CWnd& w) const
    {
        CRect r;
        w.GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    // In screen coordinates, as SetCursorPos takes them.
    POINT BarCentre() const
    {
        CRect r;
        splitter.GetWindowRect(&r);
        return r.CenterPoint();
    }

    // The panes are declared before the splitter and so outlive it, since it is attached to both.
    std::unique_ptr<CWnd> above = std::make_unique<CWnd>();
    std::unique_ptr<CWnd> below = std::make_unique<CWnd>();
    CXSplitterEx splitter;
    // One entry per notice: the splitter's address, then the distance the bar moved in pixels,
    // positive downwards.
    std::vector<std::pair<WPARAM, LPARAM>> moves;

protected:
    afx_msg LRESULT OnSplitterMoved(WPARAM wParam, LPARAM lParam)
    {
        moves.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSplitBench, CWnd)
    ON_MESSAGE(XSPLITTER_MSG_MOVED, OnSplitterMoved)
END_MESSAGE_MAP()

void Drag(const CSplitBench& bench, std::initializer_list<int> moves)
{
    // Read once, so the offsets all count from the press point and do not add up: 5, 17, 25 ends
    // 25 pixels down, not 47.
    const POINT start = bench.BarCentre();
    SetCursorPos(start.x, start.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    for (const int dy : moves)
        SetCursorPos(start.x, start.y + dy);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
}

void DragMovesBothPanesAndTellsTheParentOnce()
{
    CSplitBench bench;
    AfxPumpPendingMessages();
    Drag(bench, {5, 17, 25});
    EXPECT_FALSE(bench.splitter.IsDragging());
    // Three cursor moves make one notice, with the final distance. The upper pane's bottom goes
    // from 100 to 125 and the lower pane's top from 106 to 131, while the outer edges stay.
    ASSERT_EQ(bench.moves.size(), 1u);
    EXPECT_EQ(bench.moves[0].first, reinterpret_cast<WPARAM>(&bench.splitter));
    EXPECT_EQ(bench.moves[0].second, 25);
    EXPECT_EQ(bench.InParent(*bench.above), CRect(0, 0, 200, 125));
    EXPECT_EQ(bench.InParent(*bench.below), CRect(0, 131, 200, 240));
    EXPECT_EQ(bench.InParent(bench.splitter), CRect(0, 125, 200, 131));

    // Back to where it started: nothing moves and nothing is sent.
    Drag(bench, {10, -4, 0});
    EXPECT_EQ(bench.moves.size(), 1u);
    EXPECT_EQ(bench.InParent(bench.splitter), CRect(0, 125, 200, 131));
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_LT(clip.top, -1000);  // the confinement ended with the drag
}

} // namespace

TEST(XSplitterEx, DragMovesBothPanesAndTellsTheParentOnce)
{
    DragMovesBothPanesAndTellsTheParentOnce();
}

TEST(UnderXvfb, SplitterDragMovesBothPanesAndTellsTheParentOnce)
{
    // In a process not under Xvfb the test hands itself to the helper and returns; the drag then
    // runs in the process where this check holds.
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    DragMovesBothPanesAndTellsTheParentOnce();
}

TEST(XSplitterEx, DragLimitsReachThePanesAndEscapeEndsTheDrag)
{
    CSplitBench bench;
    CRect bar, above, below, clip;
    bench.splitter.GetWindowRect(&bar);
    bench.above->GetWindowRect(&above);
    bench.below->GetWindowRect(&below);
    EXPECT_EQ(bench.splitter.GetMouseClipRect(clip, CPoint()), 1);
    EXPECT_EQ(clip.top, above.top);
    EXPECT_EQ(clip.bottom, below.bottom);
    // The margin shortens the range at both ends: limits of 60 and 300 become 64 and 296. It goes
    // back to 0 below so that the drag can reach the pane's very edge.
    bench.splitter.SetMargin(4);
    bench.splitter.GetMouseClipRect(clip, CPoint());
    EXPECT_EQ(clip.top, above.top + 4);
    EXPECT_EQ(clip.bottom, below.bottom - 4);
    bench.splitter.SetMargin(0);

    // The cursor stays inside the limits while dragging.
    const POINT start = bench.BarCentre();
    SetCursorPos(start.x, start.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    // 80 pixels beyond the upper limit; the cursor is expected to stop at the limit itself.
    SetCursorPos(start.x, above.top - 80);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.y, above.top);
    SetCursorPos(start.x, start.y + 10);
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    AfxPumpPendingMessages();
    EXPECT_FALSE(bench.splitter.IsDragging());
    ASSERT_EQ(bench.moves.size(), 1u);
    // Escape keeps the bar where it was dragged and reports the 10 pixels; it does not undo the
    // move. The button release that follows must not send a second notice.
    EXPECT_EQ(bench.moves[0].second, 10);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
    EXPECT_EQ(bench.moves.size(), 1u);
}
