// The resize window on the user-interface thread: it starts on the rectangle given, lays its
// three buttons out about its middle, Restore brings it back, and OK hands its rectangle to the
// layout manager as the chosen one.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "ui/Layered.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VResizeModeDlg.h"

#include <functional>
#include <vector>

namespace resizewindowtest {

using namespace layouttest;

// Drives a modal dialog from inside its own message loop, because DoModal blocks the test body
// until the dialog ends.
class ResizeWindow : public LayoutTest {
protected:
    // Queues the steps before DoModal starts, so the dialog's loop runs them. The steps must end
    // the dialog themselves, here by sending the OK or Cancel command, or DoModal does not return.
    // The result is whatever DoModal gives.
    INT_PTR Run(CVResizeModeDlg& dialog, std::function<void(CVResizeModeDlg&)> steps)
    {
        struct State {
            CVResizeModeDlg* dialog;
            std::function<void(CVResizeModeDlg&)> steps;
            bool done = false;
        } state{&dialog, std::move(steps)};
        // Captured by reference so that act can queue itself again; a copy taken here would still
        // be empty. Both state and act live on this stack frame, which DoModal keeps alive while
        // it runs the loop.
        std::function<void()> act = [&state, &act] {
            // The first call may come before the window exists or is shown, when its rectangles
            // mean nothing yet, so it tries again later.
            if (state.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(state.dialog->GetSafeHwnd())) {
                RunOnUiThreadAfter(20, act);
                return;
            }
            state.steps(*state.dialog);
            // Set even when the steps have just sent OK or Cancel: act runs inside DoModal's loop,
            // so DoModal cannot return before it.
            state.done = true;
        };
        RunOnUiThreadAfter(20, act);
        const INT_PTR result = dialog.DoModal();
        // Without this check, a dialog that ended early would skip every expectation inside the
        // steps and still pass.
        EXPECT_TRUE(state.done);
        return result;
    }
    // Gives a child's rectangle in the dialog's client coordinates, so that it compares directly
    // with GetClientRect. The id must belong to an existing child.
    static CRect ChildRect(CWnd& dialog, UINT id)
    {
        CRect rect;
        dialog.GetDlgItem(static_cast<int>(id))->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(ResizeWindow, ItStartsOnItsRectangleRestoresItAndReportsItOnOK)
{
    MakeFrames(true, 1);
    CVResizeModeDlg dialog(nullptr);
    dialog.SetRect(100, 80, 700, 500);
    const INT_PTR result = Run(dialog, [](CVResizeModeDlg& d) {
        CRect window;
        d.GetWindowRect(&window);
        EXPECT_EQ(window, CRect(100, 80, 700, 500));
        EXPECT_EQ(d.ButtonGap(), 10);
        CRect client;
        d.GetClientRect(&client);
        const CRect ok = ChildRect(d, CVResizeModeDlg::kOK);
        const CRect cancel = ChildRect(d, CVResizeModeDlg::kCancel);
        const CRect restore = ChildRect(d, CVResizeModeDlg::kRestore);
        // OK ends on the middle line and the other two follow below it: with a client height of
        // 420 and a button 40 high, OK spans 170 to 210 and Cancel starts at 220.
        EXPECT_EQ(ok.top, client.Height() / 2 - ok.Height());
        EXPECT_EQ(ok.left, client.Width() / 2 - ok.Width() / 2);
        EXPECT_EQ(cancel.top, ok.top + ok.Height() + 10);
        EXPECT_EQ(restore.top, cancel.top + cancel.Height() + 10);
        EXPECT_EQ(restore.left, ok.left);
        // Moved away first, so that Restore has something to undo.
        d.MoveWindow(10, 10, 500, 400, TRUE);
        d.OnRestore();
        d.GetWindowRect(&window);
        EXPECT_EQ(window, CRect(100, 80, 700, 500)) << "Restore brings the given rectangle back";
        // Maximised, the window reports 8 pixels inside its own rectangle.
        d.ShowWindow(SW_MAXIMIZE);
        CRect maximised;
        d.GetWindowRect(&maximised);
        CRect inside = maximised;
        inside.DeflateRect(8, 8);
        EXPECT_EQ(d.ReportedRect(), inside);
        d.ShowWindow(SW_RESTORE);
        // MoveWindow takes width and height where SetRect takes edges: 100 + 600 and 80 + 420 give
        // the right and bottom edges 700 and 500 expected below.
        d.MoveWindow(100, 80, 600, 420, TRUE);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, IDOK);
    const RECT chosen = layout->Core().GetChosenResizeRect();
    EXPECT_EQ((std::vector<LONG>{chosen.left, chosen.top, chosen.right, chosen.bottom}),
              (std::vector<LONG>{100, 80, 700, 500}));
    // OK stores the chosen rectangle but leaves the core's resized state at 0.
    EXPECT_EQ(layout->Core().IsResized(), 0);
}

class ZoomedMonitor : public MonitorFake {
public:
    ZoomedMonitor(RECT rect, CWnd* frame, int zoom) : MonitorFake(rect, frame, 1), m_zoom(zoom) {}
    int GetZoomPercent() override { return m_zoom; }

private:
    int m_zoom;
};

// The gap follows whole hundreds of zoom in these cases: 150 still gives 10, and 200 doubles it to
// 20.
TEST_F(ResizeWindow, ButtonsStandApartByTheZoomOfTheMonitorAndTheWindowLetsTheScreenThrough)
{
    MakeFrames(true, 1);
    const struct {
        int zoom;
        int gap;
    } cases[] = {{100, 10}, {150, 10}, {200, 20}};
    for (const auto& c : cases) {
        ZoomedMonitor screen(RECT{0, 0, 1024, 768}, frames[0], c.zoom);
        MonitorFake* before = monitors.monitors[0];
        // The fake lives for one pass of the loop, so the former pointer goes back before the fake
        // is destroyed.
        monitors.monitors[0] = &screen;
        CVResizeModeDlg dialog(nullptr);
        dialog.SetRect(100, 80, 700, 500);
        Run(dialog, [&c](CVResizeModeDlg& d) {
            EXPECT_EQ(d.ButtonGap(), c.gap) << c.zoom;
            CRect client;
            d.GetClientRect(&client);
            const CRect ok = ChildRect(d, CVResizeModeDlg::kOK);
            const CRect cancel = ChildRect(d, CVResizeModeDlg::kCancel);
            const CRect restore = ChildRect(d, CVResizeModeDlg::kRestore);
            EXPECT_EQ(ok.left, client.Width() / 2 - ok.Width() / 2) << c.zoom;
            EXPECT_EQ(ok.top, client.Height() / 2 - ok.Height()) << c.zoom;
            EXPECT_EQ(cancel.top - ok.bottom, c.gap) << c.zoom;
            EXPECT_EQ(restore.top - cancel.bottom, c.gap) << c.zoom;
            EXPECT_EQ(cancel.Size(), ok.Size());
            EXPECT_EQ(restore.Size(), ok.Size());
            BYTE alpha = 0;
            DWORD flags = 0;
            EXPECT_TRUE(::GetLayeredWindowAttributes(d.GetSafeHwnd(), nullptr, &alpha, &flags));
            EXPECT_EQ(alpha, 225);
            // LWA_ALPHA alone means that no colour key is set: the whole window is blended evenly,
            // at 225 of 255.
            EXPECT_EQ(flags, LWA_ALPHA);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kCancel, BN_CLICKED), 0);
        });
        monitors.monitors[0] = before;
    }
}

TEST_F(ResizeWindow, BelowAThirdOfTheMonitorBothWaysTheButtonsStay)
{
    MakeFrames(true, 1);
    CVResizeModeDlg dialog(nullptr);
    dialog.SetRect(100, 80, 700, 500);
    Run(dialog, [](CVResizeModeDlg& d) {
        // The minimum is learnt from the monitor (1024 x 768) once the window asks for it.
        MINMAXINFO info{};
        d.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // Integer division: the limits are 341 and 256.
        EXPECT_EQ(info.ptMinTrackSize.x, 1024 / 3);
        EXPECT_EQ(info.ptMinTrackSize.y, 768 / 3);
        const CRect before = ChildRect(d, CVResizeModeDlg::kOK);
        // Sent straight to the handler, without resizing the real window: 200 is below 341 and 150
        // below 256.
        d.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150));
        EXPECT_EQ(ChildRect(d, CVResizeModeDlg::kOK), before) << "both ways below: nothing changes";
        // Only the width is below its limit, 300 against 341. The client area is read after the
        // move, so the expected place follows the size the window really got.
        d.MoveWindow(100, 80, 300, 500, TRUE);
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(ChildRect(d, CVResizeModeDlg::kOK).left, client.Width() / 2 - before.Width() / 2)
            << "one way below is accepted";
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kCancel, BN_CLICKED), 0);
    });
}

TEST_F(ResizeWindow, CancelReportsNothing)
{
    MakeFrames(true, 1);
    CVResizeModeDlg dialog(nullptr);
    dialog.SetRect(200, 100, 800, 600);
    const INT_PTR result =
        Run(dialog, [](CVResizeModeDlg& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kCancel, BN_CLICKED), 0); });
    EXPECT_EQ(result, IDCANCEL);
    // The core still holds an empty rectangle, although the dialog was given a non-empty one.
    EXPECT_EQ(CRect(layout->Core().GetChosenResizeRect()), CRect(0, 0, 0, 0));
}

} // namespace resizewindowtest
