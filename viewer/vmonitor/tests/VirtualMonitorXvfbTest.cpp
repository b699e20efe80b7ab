// Monitors on two real screens: the test runs again under Xvfb, lays "2 X 2" over a frame of
// 1280 x 1024 and "1 X 2" over one of 1920 x 1080 beside it, and checks each toolbar, pane bar
// and view window against the rectangles numpy computes and against a screenshot of the
// server taken with ImageMagick's import. Xvfb's Xinerama puts every screen at the origin, so
// the two monitors lie side by side on one Xinerama screen of 3200 x 1080.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/render2d/VWnd.h"
#include "testkit/ui/Pump.h"
#include "ui/WinApp.h"
#include "viewer/module/VWndFUBar.h"
#include "viewer/module/VViewerFrm.h"
#include "Wendril/EXButton.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace virtualmonitorxvfbtest {

namespace fs = std::filesystem;

// The outer run sets this flag for the copy of itself it starts, so the value decides which half
// of the test runs: launching, or opening windows.
bool UnderXvfb()
{
    const char* flag = std::getenv("VMONITOR_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

// Pixels lie row by row from the top, three bytes each and no padding, so in a shot 3200 wide
// pixel (2, 1) starts at byte (3200 + 2) * 3 = 9606. At checks no bounds; callers compare x and y
// with width and height first.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    COLORREF At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// A binary PPM (P6, maxval 255) as import writes it.
bool ReadPpm(const fs::path& file, Shot& shot)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> shot.width >> shot.height >> maxval;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could eat a
    // pixel byte that looks like a space, and skipping none would shift the colours by one
    // channel.
    in.get();
    if (magic != "P6" || maxval != 255 || shot.width <= 0 || shot.height <= 0)
        return false;
    shot.rgb.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    // A file cut short sets the stream's fail bit, so a half-written shot is reported as false.
    return static_cast<bool>(in);
}

// kind is the window's title and has to match the names kScript prints. screen is in screen
// coordinates with right and bottom exclusive, and fill is the colour the probes expect inside it.
struct Placed {
    std::string kind;
    RECT screen;
    COLORREF fill;
};

RECT ScreenRect(CWnd* window)
{
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    return rect;
}

std::string Title(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Cell edges are whole thousandths of the frame, cut down to pixels. B is taken before V[1] grows
// by 24, because the bar covers the top 24 rows of what the toolbar leaves. For the first cell of
// the second frame P is 0,0,960,1080, and with X = 1280 added the lines are VMTool 1280,0,2240,24,
// WindowPaneBar 1280,24,2240,48 and WindowPane 1280,48,2240,1080.
const char* kScript =
    "import numpy as np\n"
    "def tx(r): return \",\".join(map(str,r))\n"
    "for F,(X,W,H),(r,c) in ((0,(0,1280,1024),(2,2)),(1,(1280,1920,1080),(1,2))):\n"
    " xs=np.arange(c+1)*1000//c; ys=np.arange(r+1)*1000//r\n"
    " for i in range(r):\n"
    "  for j in range(c):\n"
    "   el,er,et,eb=xs[j]/1000,xs[j+1]/1000,ys[i]/1000,ys[i+1]/1000\n"
    "   P=[int(el*W),int(et*H),int(W*er),int(H*eb)]\n"
    "   T=[P[0],P[1],P[2],P[1]+24]\n"
    "   V=[P[0],P[1]+24,P[2],P[3]]\n"
    "   B=[V[0],V[1],V[2],V[1]+24]\n"
    "   V[1]+=24\n"
    "   for name,q in ((\"VMTool\",T),(\"WindowPaneBar\",B),(\"WindowPane\",V)):\n"
    "    print(name,tx([q[0]+X,q[1],q[2]+X,q[3]]))\n";

class VirtualMonitorXvfbTest : public monitortest::MonitorTest {};

TEST_F(VirtualMonitorXvfbTest, TwoScreensShowEveryToolbarBarAndViewWhereTheTableHasThem)
{
    if (!UnderXvfb()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        if (std::system("command -v import >/dev/null") != 0)
            GTEST_SKIP() << "ImageMagick's import is not installed";
        const std::string command = testkit::OnOwnXServer("-screen 0 3200x1080x24 +xinerama") +
                                    "env VMONITOR_TEST_XVFB=1 QT_QPA_PLATFORM=xcb " + testkit::Quote(self) +
                                    " --gtest_filter=" + filter;
        std::string output;
        const int status = testkit::RunTool(command, &output);
        // A filter that matches no test still exits with 0, so the status alone would not show
        // that the test ran. A skip in the inner run also exits with 0 and is looked for below.
        ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << "the test did not start under Xvfb:\n"
                                                                           << output;
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
        return;
    }

    // The monitors take each frame's whole client area here, so the frames' toolboxes and
    // thumbnail bars, which the frame's own layout would set beside them, are hidden.
    for (CVViewerFrm* frame : {AddFrame(RECT{0, 0, 1280, 1024}, 100), AddFrame(RECT{1280, 0, 3200, 1080}, 100)}) {
        for (int i = 0; i < frame->GetToolboxCount(); ++i)
            if (CVToolboxContainer* toolbox = frame->GetToolboxContainer(i); toolbox != nullptr)
                toolbox->ShowWindow(SW_HIDE);
        frame->ShowThumbnailWindow(0);
    }
    const LPCWSTR presets[2] = {L"2 X 2", L"1 X 2"};
    // Numbers the records while they are added and afterwards holds their count, 4 + 2 = 6, which
    // is also the number of monitors made.
    int set = 0;
    std::vector<std::pair<int, RECT>> cellsOfSets;
    for (int frame = 0; frame < 2; ++frame) {
        CString preset = presets[frame];
        Layout().SetParam(CVParamLayout::kISLayoutName, &frame, &preset);
        std::vector<RECT> cells;
        Layout().GetISPresetRects(preset, cells);
        for (const RECT& cell : cells)
            cellsOfSets.emplace_back(frame, cell);
    }
    SetImageSets(static_cast<int>(cellsOfSets.size()));
    // Preset rectangles are in thousandths and records in fractions of the frame: a right edge of
    // 500 is stored as 0.5.
    for (const auto& [frame, cell] : cellsOfSets)
        AddRecord(set++, frame, cell.left / 1000.0, cell.right / 1000.0, cell.top / 1000.0, cell.bottom / 1000.0);
    CommitRecords();

    std::vector<CVVirtualMonitor*> shown;
    for (int m = 0; m < set; ++m) {
        auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(m));
        monitor->Create(nullptr);
        monitor->RecalcLayout(1);
        monitor->SetActive(m == 0 ? 1 : 0);
        monitor->RedrawToolbars();
        monitor->RedrawPanes();
        shown.push_back(monitor);
    }
    testkit::PumpFor(std::chrono::milliseconds(300));

    std::vector<Placed> placed;
    std::string ours;
    // The lines in ours must come in the script's order, toolbar, pane bar and view for one
    // monitor after another, since both texts are compared as a whole.
    auto note = [&](CWnd* window, COLORREF fill) {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetSafeHwnd(), nullptr);
        placed.push_back({Title(window), ScreenRect(window), fill});
        ours += placed.back().kind + " " + monitortest::Text(placed.back().screen) + "\n";
    };
    for (CVVirtualMonitor* monitor : shown) {
        ASSERT_EQ(monitor->Core().GetToolbarCount(), 1);
        ASSERT_EQ(monitor->GetPaneCount(), 1);
        CVWndVMToolBar* strip = monitor->Panes().GetToolbar(0);
        // The full strip goes into the text compared with numpy; the narrowing that follows
        // changes just the rectangle used for the colours.
        note(strip, strip->IsActiveTheme() != 0 ? CVWndVMToolBar::kActiveColour : CVWndVMToolBar::kInactiveColour);
        // The strip shows its own fill left of its buttons only.
        placed.back().screen.right = ScreenRect(strip->GetScoutToggle()).left;
        note(monitor->GetPane(0)->GetFUBar(), CVWndFUBar::kColour);
        note(monitor->GetPane(0)->GetWnd(), RGB(0, 0, 0));
    }
    const std::string expected = monitortest::RunPython(kScript);
    ASSERT_FALSE(expected.empty()) << "numpy";
    EXPECT_EQ(ours, expected);

    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "vmonitor" / "two-screens.ppm";
    fs::create_directories(file.parent_path());
    // The shot once every window shows its fill in its middle: the server paints in its own time.
    Shot shot;
    const auto painted = [&] {
        for (const Placed& p : placed) {
            const int mx = (p.screen.left + p.screen.right) / 2;
            const int my = (p.screen.top + p.screen.bottom) / 2;
            if (mx >= 0 && my >= 0 && mx < shot.width && my < shot.height && shot.At(mx, my) != p.fill)
                return false;
        }
        return true;
    };
    // Each round takes a new shot. The outcome of the wait is not used: the probes judge a further
    // shot taken after it, so a wrong colour is reported with its place.
    testkit::PumpUntil([&] {
        return testkit::RunTool("import -window root -depth 8 " + testkit::Quote(file)) == 0 && ReadPpm(file, shot) &&
               painted();
    });
    ASSERT_EQ(testkit::RunTool("import -window root -depth 8 " + testkit::Quote(file)), 0);
    ASSERT_TRUE(ReadPpm(file, shot));
    testkit::RunTool("convert " + testkit::Quote(file) + " " + testkit::Quote(file.parent_path() / "two-screens.png"));
    // The first rectangle that holds the point decides. False means that no noted window lies
    // there, as over the strip's buttons, and the probe is dropped.
    auto expectedAt = [&](int x, int y, COLORREF& fill) {
        for (const Placed& p : placed)
            if (x >= p.screen.left && x < p.screen.right && y >= p.screen.top && y < p.screen.bottom) {
                // The pane bar draws a darker line along its bottom and right edges.
                const bool barEdge = p.kind == "WindowPaneBar" && (y == p.screen.bottom - 1 || x == p.screen.right - 1);
                fill = barEdge ? CVWndFUBar::kEdgeColour : p.fill;
                return true;
            }
        return false;
    };
    int probes = 0;
    for (const Placed& p : placed) {
        const RECT& r = p.screen;
        const int mx = (r.left + r.right) / 2;
        const int my = (r.top + r.bottom) / 2;
        // Each edge is probed on both sides, so a window one pixel off shows up. For the bar
        // 1280,24,2240,48 the point (1280, 36) must have the bar's fill, while (1279, 36) falls in
        // the last column of the bar 640,24,1280,48 and must have the edge colour.
        const POINT points[] = {{r.left, my},     {r.left - 1, my}, {r.right - 1, my}, {r.right, my},
                                {mx, r.top},      {mx, r.top - 1},  {mx, r.bottom - 1}, {mx, r.bottom}};
        for (const POINT& point : points) {
            COLORREF fill = 0;
            if (point.x < 0 || point.y < 0 || point.x >= shot.width || point.y >= shot.height ||
                !expectedAt(point.x, point.y, fill))
                continue;
            ++probes;
            EXPECT_EQ(shot.At(point.x, point.y), fill)
                << p.kind << " " << monitortest::Text(r) << " at " << point.x << "," << point.y;
        }
    }
    // Guards against a loop that skips nearly everything: 18 rectangles give 144 points, and more
    // than 72 of them must have been compared.
    EXPECT_GT(probes, static_cast<int>(placed.size()) * 4);
}

} // namespace virtualmonitorxvfbtest
