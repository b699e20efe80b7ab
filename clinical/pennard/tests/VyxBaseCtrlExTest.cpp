// The window base shown for real under the offscreen platform and driven by window messages:
// the layout sees the whole client while the bars take their room, scrolling and panning move
// the content shown, a drag draws its line over the cached content and takes it away at its
// end, a right click reaches the popup only when enabled, and captures copy what shows.
#include "pennard/VyxBaseCtrlEx.h"

#include "ui/ScreenGrab.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kBack = RGB(40, 40, 40);

// Content of 600 x 400 pixels, white, with a blue 10 x 10 square at (300, 200).
class ProbeCtrl : public VyxBaseCtrlEx {
public:
    ProbeCtrl() : VyxBaseCtrlEx(L"ProbeCtrl") { SetBackColor(kBack); }
    CSize content{600, 400};
    CSize laidOut{0, 0};
    BOOL prepare = TRUE;
    int popups = 0;
    CPoint popupPoint{-1, -1};
    std::vector<CPoint> finished;
    std::vector<CPoint> started;

protected:
    CSize OnRecalcLayout(int cx, int cy) override
    {
        laidOut = CSize(cx, cy);
        return content;
    }
    BOOL OnDrawPrepareEx(Gdiplus::Graphics*, Gdiplus::Rect) override { return prepare; }
    void OnDrawEx(Gdiplus::Graphics* graphics, Gdiplus::Rect) override
    {
        const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255));
        graphics->FillRectangle(&white, 0.0f, 0.0f, static_cast<float>(content.cx), static_cast<float>(content.cy));
        const Gdiplus::SolidBrush blue(Gdiplus::Color(0, 0, 255));
        graphics->FillRectangle(&blue, 300.0f, 200.0f, 10.0f, 10.0f);
    }
    void OnPopup(UINT, CPoint point) override
    {
        ++popups;
        popupPoint = point;
    }
    void OnDragStarted(CPoint start) override { started.push_back(start); }
    void OnDragFinished(CPoint start, CPoint end) override
    {
        finished.push_back(start);
        finished.push_back(end);
    }
};

class BaseCtrl : public ::testing::Test {
protected:
    ProbeCtrl ctrl;
    CRect window{50, 40, 450, 340};

    void SetUp() override
    {
        ASSERT_TRUE(ctrl.Create(WS_POPUP | WS_VISIBLE, window, nullptr, 0));
        Pump();
    }
    static void Pump()
    {
        for (int i = 0; i < 4; ++i)
            AfxPumpPendingMessages();
    }
    void Mouse(UINT message, int x, int y)
    {
        ctrl.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
        ctrl.UpdateWindow();
        Pump();
    }
    // The colour shown at a client point, read back from the screen.
    COLORREF Shown(int x, int y)
    {
        ctrl.UpdateWindow();
        Pump();
        POINT p{x, y};
        ctrl.ClientToScreen(&p);
        std::vector<unsigned char> bgra;
        int w = 0, h = 0;
        if (!GrabScreenArea(RECT{p.x, p.y, p.x + 1, p.y + 1}, bgra, w, h))
            return CLR_INVALID;
        return RGB(bgra[2], bgra[1], bgra[0]);
    }
};

TEST_F(BaseCtrl, LayoutSeesTheWholeClientAndBarsShowForLargerContent)
{
    EXPECT_EQ(ctrl.laidOut, CSize(400, 300));
    CRect client;
    ctrl.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 400 - ctrl.GetVScrollBarWidth());
    EXPECT_EQ(client.Height(), 300 - ctrl.GetHScrollBarHeight());
    ctrl.RecalcLayout(1);
    EXPECT_EQ(ctrl.laidOut, CSize(400, 300));
    // Content that fits shows no bar and the back colour around it.
    ctrl.content = CSize(200, 100);
    ctrl.RecalcLayout(1);
    ctrl.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(400, 300));
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(0, 0));
    EXPECT_EQ(Shown(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(Shown(250, 150), kBack);
    // A grid of two columns halves the pane the scroll range is measured against.
    ctrl.SetPaneGrid(2, 1);
    ctrl.content = CSize(300, 100);
    ctrl.RecalcLayout(1);
    ctrl.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 300 - ctrl.GetHScrollBarHeight());
    ctrl.SetScrollPosEx(CPoint(500, 500));
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(300 - 200, 0));
    // Suppressed bars leave the client whole.
    ctrl.SuppressScrollBar(1);
    ctrl.RecalcLayout(1);
    ctrl.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(400, 300));
}

TEST_F(BaseCtrl, ScrollingAndPanningMoveTheShownContent)
{
    const int viewW = 400 - ctrl.GetVScrollBarWidth(), viewH = 300 - ctrl.GetHScrollBarHeight();
    ctrl.SetScrollPosEx(CPoint(5000, -20));
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(600 - viewW, 0));
    ctrl.SetScrollPosEx(CPoint(200, 100));
    EXPECT_EQ(Shown(105, 105), RGB(0, 0, 255));
    EXPECT_EQ(Shown(95, 105), RGB(255, 255, 255));
    ctrl.SendMessage(WM_HSCROLL, SB_LINEUP, 0);
    ctrl.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(180, 80));
    EXPECT_EQ(Shown(125, 125), RGB(0, 0, 255));
    ctrl.SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(ctrl.GetScrollPosEx().x, 600 - viewW);
    ctrl.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(ctrl.GetScrollPosEx().y, 400 - viewH);
    // Drag mode 0 pans: the content follows the mouse.
    ctrl.SetScrollPosEx(CPoint(100, 100));
    Mouse(WM_LBUTTONDOWN, 200, 150);
    EXPECT_TRUE(ctrl.IsPanning());
    Mouse(WM_MOUSEMOVE, 190, 130);
    Mouse(WM_LBUTTONUP, 170, 140);
    EXPECT_FALSE(ctrl.IsPanning());
    EXPECT_EQ(ctrl.GetScrollPosEx(), CPoint(130, 110));
    EXPECT_EQ(Shown(300 - 130 + 5, 200 - 110 + 5), RGB(0, 0, 255));
    EXPECT_TRUE(ctrl.started.empty());
}

TEST_F(BaseCtrl, DragDrawsItsLineOverTheContentUntilItEnds)
{
    ctrl.SetScrollPosEx(CPoint(10, 20));
    ctrl.SetDragMode(100);
    ctrl.SetDragShape(VYX_DRAG_SHAPE_LINE);
    ctrl.SetDragPenWidth(3);
    ctrl.SetDragPenColorEx(255, 0, 0, 255);
    Mouse(WM_LBUTTONDOWN, 20, 40);
    ASSERT_TRUE(ctrl.IsDragging());
    ASSERT_EQ(ctrl.started.size(), 1u);
    EXPECT_EQ(ctrl.started[0], CPoint(30, 60));
    Mouse(WM_MOUSEMOVE, 220, 40);
    EXPECT_EQ(ctrl.GetDragEnd(), CPoint(230, 60));
    EXPECT_EQ(Shown(120, 40), RGB(255, 0, 0));
    EXPECT_EQ(Shown(120, 46), RGB(255, 255, 255));
    // Moving on takes the old line away.
    Mouse(WM_MOUSEMOVE, 220, 100);
    EXPECT_EQ(Shown(200, 40), RGB(255, 255, 255));
    Mouse(WM_LBUTTONUP, 220, 100);
    EXPECT_FALSE(ctrl.IsDragging());
    ASSERT_EQ(ctrl.finished.size(), 2u);
    EXPECT_EQ(ctrl.finished[0], CPoint(30, 60));
    EXPECT_EQ(ctrl.finished[1], CPoint(230, 120));
    EXPECT_EQ(Shown(120, 70), RGB(255, 255, 255));
    // A frame shape draws the rectangle's sides.
    ctrl.SetDragShape(VYX_DRAG_SHAPE_FRAME);
    Mouse(WM_LBUTTONDOWN, 20, 20);
    Mouse(WM_MOUSEMOVE, 120, 120);
    EXPECT_EQ(Shown(20, 70), RGB(255, 0, 0));
    EXPECT_EQ(Shown(70, 70), RGB(255, 255, 255));
    Mouse(WM_LBUTTONUP, 120, 120);
}

TEST_F(BaseCtrl, RightClickReachesThePopupOnlyWhenEnabled)
{
    ctrl.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(ctrl.popups, 0);
    ctrl.EnablePopup(1);
    ctrl.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(ctrl.popups, 1);
    EXPECT_EQ(ctrl.popupPoint, CPoint(30, 40));
}

TEST_F(BaseCtrl, CaptureCopiesTheShownContent)
{
    ctrl.SetScrollPosEx(CPoint(200, 100));
    CBitmap bitmap;
    ASSERT_EQ(ctrl.Capture(bitmap, 95, 95, 20, 20), 1);
    BITMAP info{};
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    ASSERT_EQ(info.bmWidth, 20);
    ASSERT_EQ(info.bmHeight, 20);
    std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidthBytes) * 20);
    ASSERT_EQ(bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()), bits.size());
    const auto colourAt = [&](int x, int y) {
        const unsigned char* p = bits.data() + y * info.bmWidthBytes + x * 4;
        return RGB(p[2], p[1], p[0]);
    };
    // Content (300, 200) shows at client (100, 100), captured from (95, 95).
    EXPECT_EQ(colourAt(6, 6), RGB(0, 0, 255));
    EXPECT_EQ(colourAt(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(colourAt(16, 16), RGB(255, 255, 255));
    CBitmap all;
    EXPECT_EQ(ctrl.CaptureAll(all), 1);
    for (const CRect& bad : {CRect(-1, 0, 10, 10), CRect(0, 0, 0, 10), CRect(390, 0, 420, 10)}) {
        CBitmap none;
        EXPECT_EQ(ctrl.Capture(none, bad.left, bad.top, bad.Width(), bad.Height()), 0);
    }
    // Content that declines to draw shows the back colour only.
    ctrl.prepare = FALSE;
    ctrl.Refresh();
    EXPECT_EQ(Shown(15, 15), kBack);
}

} // namespace
