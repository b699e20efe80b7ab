// Toolbar and pane-bar heights on three offscreen screens of 1920 x 1080, 2048 x 1536 and
// 2560 x 2048, whose zoom the program's own monitor manager derives from their sizes.
#include "app/Shell/tests/OwnSurroundings.h"
#include "Shell/HostGlobals.h"
#include "Shell/XMonitorManager.h"
#include "Shell/XSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VWndFUBar.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace barheightstest {

// Before main: the platform reads its screen file when the application starts; what the
// program's services keep goes into the test's own folders.
const bool g_screens = [] {
    shelltest::UseOwnFolders(PELIDOR_TEST_TMP);
    // The screens stand edge to edge: B starts at 1920 and C at 1920 + 2048 = 3968. Dpi and dpr
    // are equal on all three, so only the size can make their zoom differ.
    shelltest::UseScreens(PELIDOR_TEST_TMP, R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "B", "x": 1920, "y": 0, "width": 2048, "height": 1536, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "C", "x": 3968, "y": 0, "width": 2560, "height": 2048, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    return true;
}();

// Frames by number from the test's monitors; the monitor under a point, and so its zoom, from
// the program's monitor manager.
class Monitors : public viewertesthost::MonitorManagerFake {
public:
    IXMonitor* GetMonitorAtPoint(int x, int y) override { return real->GetMonitorAtPoint(x, y); }
    // Not owned, and used without a check: it must be set before the first call of
    // GetMonitorAtPoint.
    CXMonitorManager* real = nullptr;
};

int Height(const RECT& r)
{
    // The bottom edge is exclusive, so 0 to 1080 is 1080 high with nothing added.
    return r.bottom - r.top;
}

int WindowHeight(CWnd* window)
{
    // Starts at zero, so a call that fills nothing in gives height 0 and fails the comparison with
    // the expected bar height.
    RECT r{0, 0, 0, 0};
    window->GetWindowRect(&r);
    return Height(r);
}

TEST(BarHeightsTest, ToolbarsAndPaneBarsGrowWithTheZoomOfTheirScreen)
{
    ASSERT_TRUE(g_screens);
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    viewertesthost::ScopedHost host;
    Monitors monitors;
    // The program's own manager, whose frames find it by its global id.
    static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)))->Initialize(L"");
    // Fetched before the test's own monitors object is registered under the same id below, which
    // forwards its point lookups to this one.
    monitors.real = static_cast<CXMonitorManager*>(static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)));
    ASSERT_NE(monitors.real, nullptr);
    // 1 means the monitors were accepted; the low-resolution test gets 0 from the same call when
    // every question is declined.
    ASSERT_EQ(monitors.real->InitMonitors(), 1);
    CVRelationManager relations;
    auto layout = std::make_unique<CVLayoutManager>();
    host.Global(corbant::kGlobalMonitorManager, &monitors);
    host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(layout.get()));
    host.Viewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));

    // The same geometry as in the screen file, written as edges: C runs from 3968 to 3968 + 2560 =
    // 6528. The two must be changed together, since the zoom is looked up by a point on the
    // desktop.
    const RECT screens[3] = {{0, 0, 1920, 1080}, {1920, 0, 3968, 1536}, {3968, 0, 6528, 2048}};
    std::vector<std::unique_ptr<viewertesthost::MonitorFake>> fakes;
    CVParamLayout& param = *layout->GetParamLayout();
    int count = 3;
    // The parameters go in from the outside inwards: the number of monitors, then for each frame
    // its area and the pane within it.
    param.SetParam(CVParamLayout::kVirtualMonitorCount, &count, nullptr);
    for (int f = 0; f < 3; ++f) {
        // The layout manager takes ownership of the frame; the raw pointer serves only to create
        // the window and to link the fake monitor to it.
        auto* frame = layout->AddViewerFrame(std::make_unique<CVViewerFrm>(f));
        frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, screens[f], nullptr, 0);
        // The test's own monitor entries answer 100: only the program's manager knows better.
        fakes.push_back(std::make_unique<viewertesthost::MonitorFake>(screens[f], frame, 1));
        // The list holds raw pointers, while fakes owns the objects. Each lives on the heap, so
        // growth of the vector does not move it.
        monitors.monitors.push_back(fakes.back().get());
        // The area is relative to the frame, not to the desktop: B's 1920 to 3968 becomes 0 to
        // 2048.
        RECT area{0, 0, screens[f].right - screens[f].left, screens[f].bottom - screens[f].top};
        int append = 99;
        param.SetParam(CVParamLayout::kFrameArea, &append, &area);
        _WINDOWPANE_INFO record;
        // One pane for each frame, with the same number for pane, frame and image set, so the
        // checks below can expect exactly one toolbar and one pane per monitor.
        record.Index = f;
        record.ViewerFrmIndex = f;
        record.ImageSetIndex = f;
        record.SetRatio(0, 1, 0, 1);
        param.SetParam(CVParamLayout::kAddPane, &record, nullptr);
    }
    // The bars grow more slowly than the screens: from 1080 to 1536 lines is a factor of 1.42, but
    // 24 to 28 only 1.17.
    const int heights[3] = {24, 28, 38};
    // A second loop, so that all frames, areas and panes are known before the first virtual
    // monitor is created and laid out.
    for (int f = 0; f < 3; ++f) {
        auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(f));
        monitor->Create(nullptr);
        monitor->RecalcLayout(0);
        // Both counts are asserted because the checks below take toolbar 0 and pane 0 without
        // looking.
        ASSERT_EQ(monitor->Core().GetToolbarCount(), 1);
        ASSERT_EQ(monitor->GetPaneCount(), 1);
        // Each bar is measured twice, as the rectangle the layout computed and as the window
        // really placed, so a window that was not moved to its rectangle shows up.
        EXPECT_EQ(Height(monitor->GetInfo().GetToolbarRect(0)), heights[f]) << f;
        EXPECT_EQ(WindowHeight(monitor->Panes().GetToolbar(0)), heights[f]) << f;
        EXPECT_EQ(Height(monitor->GetPane(0)->GetBarRect()), heights[f]) << f;
        EXPECT_EQ(WindowHeight(monitor->GetPane(0)->GetFUBar()), heights[f]) << f;
        // The view begins below both the toolbar and the pane bar: at 48, 56 and 76.
        EXPECT_EQ(monitor->GetPane(0)->GetViewRect().top, 2 * heights[f]) << f;
    }
    // Taken down by hand while the fakes, the relation manager and the host are still alive; the
    // program's manager drops its frames after the layout has finished with them.
    layout->UnInitialize();
    monitors.real->DestroyFrames();
}

} // namespace barheightstest
