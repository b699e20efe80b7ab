// The resize window on the user-interface thread: it starts on the rectangle given, lays its
// three buttons out about its middle, Restore brings it back, and OK hands its rectangle to the
// layout manager as the chosen one.
#include "viewer/layout/tests/LayoutFixture.h"

#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VResizeModeDlg.h"

#include <functional>
#include <vector>

namespace resizewindowtest {

using namespace layouttest;

class ResizeWindow : public LayoutTest {
protected:
    INT_PTR Run(CVResizeModeDlg& dialog, std::function<void(CVResizeModeDlg&)> steps)
    {
        struct State {
            CVResizeModeDlg* dialog;
            std::function<void(CVResizeModeDlg&)> steps;
            bool done = false;
        } state{&dialog, std::move(steps)};
        std::function<void()> act = [&state, &act] {
            if (state.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(state.dialog->GetSafeHwnd())) {
                RunOnUiThreadAfter(20, act);
                return;
            }
            state.steps(*state.dialog);
            state.done = true;
        };
        RunOnUiThreadAfter(20, act);
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(state.done);
        return result;
    }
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
        EXPECT_EQ(ok.top, client.Height() / 2 - ok.Height());
        EXPECT_EQ(ok.left, client.Width() / 2 - ok.Width() / 2);
        EXPECT_EQ(cancel.top, ok.top + ok.Height() + 10);
        EXPECT_EQ(restore.top, cancel.top + cancel.Height() + 10);
        EXPECT_EQ(restore.left, ok.left);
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
        d.MoveWindow(100, 80, 600, 420, TRUE);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, IDOK);
    const RECT chosen = layout->GetChosenResizeRect();
    EXPECT_EQ((std::vector<LONG>{chosen.left, chosen.top, chosen.right, chosen.bottom}),
              (std::vector<LONG>{100, 80, 700, 500}));
    EXPECT_EQ(layout->IsResized(), 0);
}

TEST_F(ResizeWindow, CancelReportsNothing)
{
    MakeFrames(true, 1);
    CVResizeModeDlg dialog(nullptr);
    dialog.SetRect(200, 100, 800, 600);
    const INT_PTR result =
        Run(dialog, [](CVResizeModeDlg& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(CVResizeModeDlg::kCancel, BN_CLICKED), 0); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CRect(layout->GetChosenResizeRect()), CRect(0, 0, 0, 0));
}

} // namespace resizewindowtest
