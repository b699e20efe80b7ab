// The viewer frame's layout over three screens of the offscreen platform: where the toolbox
// and the thumbnail bar go, the widths of several toolbox containers, the monitor toolbar and
// cine strips at each zoom, the toggles and what the layout manager is told.
#include "FrameServices.h"

#include "ui/User.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VWndCineControlSCR.h"
#include "viewer/module/VWndMonitorToolBar.h"
#include "viewer/module/VWndScroll.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace viewer_frame_test {

// The platform reads its screen file when the application starts.
const bool g_screens = [] {
    // An output stream doesn't create missing directories, so the folder has to exist first.
    // Finding it already there is no error.
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/screens.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the variable below names it. The screens stand side by side and span x = 0 to 5760.
    std::ofstream(file) << R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "B", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "C", "x": 3840, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    // The last argument replaces a value already set in the environment. The initializer runs
    // during static initialization, ahead of any test body.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

// The framework builds a new fixture for each test, so stored toolbox states and recorded commands
// never carry over from one test to the next.
class Frames : public ::testing::Test {
protected:
    frame_services::Installed services;

    void SetUp() override
    {
        ASSERT_TRUE(g_screens);
        // The rectangles repeat those of the screen file. The ratios differ although the file
        // gives each screen 96 dpi, so the zoom the tests see comes from here.
        services.monitors.monitors = {{CRect(0, 0, 1920, 1080), 100},
                                      {CRect(1920, 0, 3840, 1080), 120},
                                      {CRect(3840, 0, 5760, 1080), 160}};
    }
    std::unique_ptr<CVViewerFrm> Make(CRect rect, int index = 0)
    {
        auto frame = std::make_unique<CVViewerFrm>(index);
        frame->CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                        rect.Width(), rect.Height(), nullptr, nullptr);
        // Handles the messages that creation left in the queue, so a test starts from a settled
        // frame.
        AfxPumpPendingMessages();
        return frame;
    }
    // Turns a window's screen rectangle into the frame's client coordinates, so expected values
    // don't depend on where the frame stands on the screens.
    static CRect RectIn(CWnd* window, CWnd* frame)
    {
        CRect r;
        window->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
};

TEST_F(Frames, TallerFramesPutTheBarsOnTopWiderOnesOnTheLeft)
{
    struct Case {
        CRect rect;
        int position;
    };
    // 800 by 1000 is taller and gives 1, 1000 by 600 is wider and gives 0. The square settles the
    // tie: equal sides count as tall.
    for (const Case& c : {Case{CRect(100, 0, 900, 1000), 1}, Case{CRect(100, 100, 1100, 700), 0},
                          Case{CRect(0, 0, 600, 600), 1}}) {
        auto frame = Make(c.rect);
        // Checked before RecalcLayout on purpose: the position must already be stored when
        // creation is done, replacing the default of -1.
        EXPECT_EQ(services.toolbox.entries[0].pos, c.position);
        EXPECT_EQ(services.toolbox.entries[0].tnPos, c.position);
        frame->RecalcLayout(0, 0, 0);
        CVToolboxContainer* toolbox = frame->GetToolboxContainer(0);
        ASSERT_NE(toolbox, nullptr);
        EXPECT_EQ(toolbox->GetToolboxPos(), c.position);
        EXPECT_EQ(toolbox->GetToolboxType(), 1);
        EXPECT_EQ(frame->GetThumbnailContainer()->GetPosition(), c.position == 1 ? 1 : 0);
        const CRect tb = RectIn(toolbox, frame.get());
        const CRect area = frame->GetLastMonitorArea();
        // On top, the toolbox takes 91 and the thumbnail bar 100, so the monitor area starts at
        // 191. On the left each takes 100 of the width, so it starts at 200.
        if (c.position == 1) {
            EXPECT_EQ(tb, CRect(0, 0, c.rect.Width(), 91));
            EXPECT_EQ(area.top, 91 + 100);
        } else {
            EXPECT_EQ(tb, CRect(0, 0, 100, c.rect.Height()));
            EXPECT_EQ(area.left, 100 + 100);
        }
        CRect predicted;
        // Without a monitor toolbar, cine bar or scroll bar, the predicted area must equal the one
        // the last pass really used.
        frame->GetMonitorArea(&predicted);
        EXPECT_EQ(predicted, area);
        EXPECT_EQ(frame->GetToolboxContainer(1), nullptr);
        EXPECT_EQ(frame->GetToolboxContainer(-1), nullptr);
    }
}

TEST_F(Frames, ThreeContainersShareAFrameOverThreeMonitors)
{
    struct Case {
        int width;
        int first, inner, last;
    };
    // The inner container covers its whole monitor and the outer two share the rest evenly: 5700 -
    // 1920 = 3780, which is 1890 for each.
    for (const Case& c : {Case{5760, 1920, 1920, 1920}, Case{5700, 1890, 1920, 1890}}) {
        auto frame = Make(CRect(0, 0, c.width, 1080));
        frame->SetToolboxCount(3);
        ASSERT_EQ(frame->GetToolboxCount(), 3);
        EXPECT_EQ(frame->GetToolboxContainer(0)->GetToolboxPos(), 1); // moved off the side
        frame->RecalcLayout(0, 0, 0);
        const CRect a = RectIn(frame->GetToolboxContainer(0), frame.get());
        const CRect b = RectIn(frame->GetToolboxContainer(1), frame.get());
        const CRect d = RectIn(frame->GetToolboxContainer(2), frame.get());
        EXPECT_EQ(a.Width(), c.first) << c.width;
        EXPECT_EQ(b.Width(), c.inner) << c.width;
        EXPECT_EQ(d.Width(), c.last) << c.width;
        EXPECT_EQ(b.left, a.right);
        EXPECT_EQ(d.left, b.right);
        EXPECT_EQ(frame->GetThumbnailContainer()->GetThumbnailCount(), 30);
        frame->SetToolboxCount(1);
        EXPECT_EQ(frame->GetToolboxCount(), 1);
    }
}

TEST_F(Frames, MonitorToolbarAndCineStripsFollowTheZoom)
{
    services.layout.cineShown = 1;
    struct Case {
        CRect rect;
        int toolbar;
        int cine;
    };
    // Each frame lies wholly on one monitor, with ratios 100, 120 and 160. The toolbar grows at
    // each step, 20 to 24 to 32, but the cine strip stays at 30 for 120 and reaches 48 only at
    // 160.
    for (const Case& c : {Case{CRect(100, 0, 1700, 1000), 20, 30}, Case{CRect(2000, 0, 3600, 1000), 24, 30},
                          Case{CRect(4000, 0, 5600, 1000), 32, 48}}) {
        auto frame = Make(c.rect);
        frame->SetToolbarMode(5);
        frame->RecalcLayout(0, 0, 0);
        const CRect toolbar = RectIn(frame->GetMonitorToolBar(), frame.get());
        EXPECT_EQ(toolbar.Height(), c.toolbar) << c.rect.left;
        const CRect cine = RectIn(frame->GetCineBar(), frame.get());
        EXPECT_EQ(cine.Height(), c.cine) << c.rect.left;
        EXPECT_EQ(cine.bottom, 1000);
        EXPECT_TRUE(frame->GetCineBar()->IsWindowVisible());
        const CRect area = frame->GetLastMonitorArea();
        EXPECT_EQ(area.top, toolbar.bottom);
        EXPECT_EQ(area.bottom, cine.top);
        // The cine bar at the top takes its strip there.
        frame->GetCineBar()->SetBarPosition(1);
        frame->RecalcLayout(0, 0, 0);
        EXPECT_EQ(RectIn(frame->GetCineBar(), frame.get()).top, toolbar.bottom);
        EXPECT_EQ(frame->GetLastMonitorArea().bottom, 1000);
        // Hiding the toolbar gives its strip back.
        frame->SetToolbarMode(0);
        // There is no RecalcLayout before this check, so SetToolbarMode has to lay out by itself.
        // Only the cine strip is left above the area, which now starts one toolbar height higher.
        EXPECT_EQ(frame->GetLastMonitorArea().top, toolbar.top + c.cine);
    }
    // The layout manager's answer is changed before the new frame is laid out, since the frame has
    // to pick it up in that pass.
    services.layout.cineShown = 0;
    auto frame = Make(CRect(100, 0, 1700, 1000));
    frame->RecalcLayout(0, 0, 0);
    EXPECT_FALSE(frame->GetCineBar()->IsWindowVisible());
}

TEST_F(Frames, TogglesStoreTheOppositeStateAndAlwaysLayOutAgain)
{
    auto frame = Make(CRect(100, 0, 900, 1000));
    frame->RecalcLayout(0, 0, 0);
    ASSERT_TRUE(frame->GetToolboxContainer(0)->IsWindowVisible());
    // Creation and the first pass may already have recorded commands, so only the growth from here
    // on is compared.
    const size_t before = services.layout.commands.size();
    frame->ToggleBar(0);
    // The stored state goes from its default of 5 to 0. The area's top moves with the bars: 191
    // with both, 100 without the toolbox, 0 without the thumbnail bar.
    EXPECT_EQ(services.toolbox.entries[0].visible, 0);
    EXPECT_FALSE(frame->GetToolboxContainer(0)->IsWindowVisible());
    EXPECT_EQ(frame->GetLastMonitorArea().top, 100);
    frame->ToggleBar(1);
    EXPECT_EQ(services.toolbox.entries[0].tnVisible, 0);
    EXPECT_EQ(frame->GetLastMonitorArea().top, 0);

    // A bar whose window disagrees with its own state changes nothing, but the frame is laid
    // out again all the same.
    frame->GetThumbnailContainer()->ShowWindow(SW_SHOW);
    frame->ToggleBar(1);
    EXPECT_EQ(services.toolbox.entries[0].tnVisible, 0);
    // Three toggles, three commands: the one that changed no state counts too, and the ShowWindow
    // call in between adds none.
    EXPECT_EQ(services.layout.commands.size(), before + 3);

    // Every pass tells the layout manager which frame's area changed.
    const auto& last = services.layout.commands.back();
    EXPECT_EQ(last.id, 8100);
    EXPECT_EQ(last.first, frame->GetSafeHwnd());
    EXPECT_EQ(last.values[1], 1);
}

TEST_F(Frames, SpecialStudiesGetTheEnhancedToolbarAndTheScrollBarItsFlag)
{
    auto frame = Make(CRect(100, 0, 900, 1000));
    services.layout.studyType = L"MG";
    frame->RecalcLayout(0, 0, 0);
    // Measured with the study type already set, so the later difference in the bottom edge is due
    // to the scroll bar alone.
    const CRect without = frame->GetLastMonitorArea();
    frame->SetScrollBarFlag(1);
    frame->RecalcLayout(0, 0, 0);
    const CRect area = frame->GetLastMonitorArea();
    // Toolbox 91, thumbnail bar 100 and enhanced toolbar 48 stack up to 239.
    EXPECT_EQ(area.top, 91 + 100 + 48);
    // The scroll bar takes its strip at the bottom of the monitor area, of its own height.
    EXPECT_EQ(area.right, 800);
    const int height = frame->GetScrollBar()->GetBarHeight();
    EXPECT_GT(height, 0);
    EXPECT_EQ(without.bottom - area.bottom, height);
    EXPECT_EQ(RectIn(frame->GetScrollBar(), frame.get()), CRect(area.left, area.bottom, area.right, area.bottom + height));
    EXPECT_EQ(frame->GetScrollBar()->GetDlgCtrlID(), 8001);
    // The prediction leaves both out.
    CRect predicted;
    // The prediction stops at 191, 48 short of the real top, so it can't stand in for
    // GetLastMonitorArea once the enhanced toolbar is shown.
    frame->GetMonitorArea(&predicted);
    EXPECT_EQ(predicted.top, 91 + 100);
    EXPECT_EQ(predicted.right, 800);
}

TEST_F(Frames, TheScrollBarKeepsItsFirstPositiveHeightAndScalesItsStrip)
{
    auto frame = Make(CRect(100, 0, 900, 1000));
    CVWndScroll bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 0), frame.get(), 8002));
    // Created with no height, the bar has nothing to remember yet. The first positive height, 17,
    // is then kept, and the later 40 doesn't replace it.
    EXPECT_EQ(bar.GetBarHeight(), 0);
    bar.MoveWindow(0, 0, 100, 17, FALSE);
    EXPECT_EQ(bar.GetBarHeight(), 17);
    bar.MoveWindow(0, 0, 100, 40, FALSE);
    EXPECT_EQ(bar.GetBarHeight(), 17);
    const struct {
        float ratio;
        int strip;
    } cases[] = {{1.0f, 17}, {1.2f, 20}, {1.5f, 25}, {1.6f, 27}};
    // The scaled height is cut off, not rounded: 17 * 1.5 = 25.5 gives 25, and 17 * 1.6 = 27.2
    // gives 27.
    for (const auto& c : cases) {
        CRect rect(10, 20, 500, 400);
        // TakeStrip returns the strip and shrinks the rectangle passed to it. At 1.2 the strip
        // runs from 380 to 400 and the rectangle then ends at 380, so the two meet without a gap
        // or overlap.
        EXPECT_EQ(bar.TakeStrip(rect, c.ratio), CRect(10, 400 - c.strip, 500, 400)) << c.ratio;
        EXPECT_EQ(rect, CRect(10, 20, 500, 400 - c.strip)) << c.ratio;
    }
    // The bar is a local object whose window is a child of the frame, so the window is ended here
    // while both objects still exist.
    bar.DestroyWindow();
}

TEST_F(Frames, TheMonitorOfAWindowOnNoMonitorIsTheFirst)
{
    auto frame = Make(CRect(2000, 100, 2400, 500));
    // The frame spans x = 2000 to 2400, inside the second monitor's 1920 to 3840.
    EXPECT_EQ(GetMonitorIndexOfWindow(frame.get(), 0), 1);
    frame->MoveWindow(-3000, -3000, 100, 100);
    EXPECT_EQ(GetMonitorIndexOfWindow(frame.get(), 0), 0);
    // The zoom doesn't share the index's fallback: it is expected to be 0 here, not the first
    // monitor's ratio, so code that divides by it must allow for zero.
    EXPECT_EQ(frame->GetZoomRatio(), 0.0f);
}

} // namespace viewer_frame_test
