// Virtual monitors laid out over preset cells: toolbars, pane bars and views, normal, with an
// expanded pane and maximised over the frame, against a table computed with numpy.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "viewer/module/VWndFUBar.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/render2d/VWnd.h"

#include <memory>

namespace virtualmonitorlayouttest {

using monitortest::RunPython;
using monitortest::Text;
using monitortest::WindowText;

using monitortest::HasArea;

// Lays out virtual monitors of two side-by-side panes over the cells of a preset and compares
// toolbar, pane bar and view rectangles with the rows this script prints. Mode 0 is the plain
// layout, mode 1 has a pane of monitor 0 expanded, and mode 2 has monitor 0 maximised over the
// frame. Layout parameters and records are set and committed first; each monitor is then created
// and laid out, and takes up a later change only at its next layout pass. The last test relies on
// that to follow dimension mode through three study types.
const char* kScript =
    "import numpy as np\n"
    "f=np.float32\n"
    "def mp(P,E,q):\n"
    " el,er,et,eb=E; ql,qr,qt,qb=q\n"
    " return [P[0]+int((P[2]-P[0])*(ql-el)/(er-el)),P[1]+int((P[3]-P[1])*(qt-et)/(eb-et)),"
    "P[0]+int((P[2]-P[0])*(qr-el)/(er-el)),P[1]+int((P[3]-P[1])*(qb-et)/(eb-et))]\n"
    "def mv(R,tb,b):\n"
    " if tb and R[2]-R[0]>=1 and R[3]-R[1]>=1: return [R[0],R[1],R[2],R[1]+b],[R[0],R[1]+b,R[2],R[3]]\n"
    " return [0,0,0,0],R\n"
    "def tx(r): return \",\".join(map(str,r))\n"
    "for W,H in ((1280,1024),(1920,1080)):\n"
    " for z in (100,120,160):\n"
    "  for r,c in ((2,2),(2,3)):\n"
    "   for tb in (0,1):\n"
    "    for mode in (0,1,2):\n"
    "     xs=np.arange(c+1)*1000//c; ys=np.arange(r+1)*1000//r\n"
    "     t=int(f(24)*(f(z)/f(100))) if tb else 0\n"
    "     b=int((f(z)/f(100))*f(24))\n"
    "     for mon in (0,1):\n"
    "      i,j=divmod(mon,c)\n"
    "      el,er,et,eb=xs[j]/1000,xs[j+1]/1000,ys[i]/1000,ys[i+1]/1000\n"
    "      mid=(el+er)/2\n"
    "      P=[int(el*W),int(et*H),int(W*er),int(H*eb)]\n"
    "      T=[P[0],P[1],P[2],P[1]+t] if tb else [0,0,0,0]\n"
    "      P[1]+=t\n"
    "      if mode==2 and mon==0: T=[0,0,W,t]; P=[0,t,W,H]\n"
    "      E=(el,er,et,eb)\n"
    "      rs=[mp(P,E,(el,mid,et,eb)),mp(P,E,(mid,er,et,eb))]\n"
    "      if mode==1 and mon==0: rs=[P,[0,0,0,0]]\n"
    "      if mode==2 and mon==1: rs=[[0,0,0,0],[0,0,0,0]]; T=[0,0,0,0]\n"
    "      if not (T[2]>T[0] and T[3]>T[1]): T=[0,0,0,0]\n"
    "      for k in (0,1):\n"
    "       bar,view=mv(rs[k],tb,b)\n"
    "       print(W,z,r,c,tb,mode,mon,k,tx(T),tx(bar),tx(view))\n";

class VirtualMonitorLayoutTest : public monitortest::MonitorTest {};

// Runs 72 combinations of frame size, zoom, preset, toolbar flag and mode. Every cell gets a
// monitor, but only monitors 0 and 1 are compared, with two panes each, which makes 288 rows in
// all.
TEST_F(VirtualMonitorLayoutTest, RecalcLayoutPlacesToolbarsBarsAndViewsAsNumpyComputes)
{
    const std::string expected = RunPython(kScript);
    ASSERT_FALSE(expected.empty()) << "numpy";
    std::string ours;
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{1920, 1080}})
        for (const int zoom : {100, 120, 160})
            for (const auto& [rows, columns] : {std::pair{2, 2}, std::pair{2, 3}})
                for (const int toolbar : {0, 1})
                    for (const int mode : {0, 1, 2}) {
                        // Starts each combination afresh, so that an expanded pane or maximised
                        // monitor set in one does not carry over into the next.
                        Reset();
                        AddFrame(RECT{0, 0, width, height}, zoom);
                        CString preset;
                        preset.Format(L"%d X %d", rows, columns);
                        int frame = 0;
                        Layout().SetParam(CVParamLayout::kISLayoutName, &frame, &preset);
                        std::vector<RECT> cells;
                        Layout().GetISPresetRects(preset, cells);
                        SetImageSets(static_cast<int>(cells.size()));
                        for (size_t i = 0; i < cells.size(); ++i) {
                            const double l = cells[i].left / 1000.0, r = cells[i].right / 1000.0;
                            const double t = cells[i].top / 1000.0, b = cells[i].bottom / 1000.0;
                            // Both records carry the same monitor number and split the cell at its
                            // middle. For the first cell of "2 X 2" they cover 0 to 0.25 and 0.25
                            // to 0.5 of the width. They touch, so the monitor has two panes but a
                            // single toolbar, as asserted below.
                            AddRecord(static_cast<int>(i), 0, l, (l + r) / 2, t, b);
                            AddRecord(static_cast<int>(i), 0, (l + r) / 2, r, t, b);
                        }
                        CommitRecords();
                        // Monitor and pane title bars are switched together, because the script
                        // has one flag for both.
                        SetInt(CVParamLayout::kVMTitlebars, toolbar);
                        SetInt(CVParamLayout::kViewTitlebars, toolbar);
                        int first = 0;
                        int key = 0;
                        // Pane 0 of monitor 0 takes the whole area below the toolbar and its
                        // neighbour becomes empty; monitor 1 keeps its normal layout.
                        if (mode == 1)
                            Layout().SetParam(CVParamLayout::kExpandedPane, &key, &first);
                        // Monitor 0 covers the whole frame, with the toolbar across its full
                        // width. Monitor 1 is expected to have an empty toolbar and empty panes.
                        if (mode == 2)
                            Layout().SetParam(CVParamLayout::kExpandedVirtualMonitor, &first, &frame);
                        std::vector<std::unique_ptr<CVVirtualMonitor>> cellsShown;
                        for (size_t i = 0; i < cells.size(); ++i) {
                            cellsShown.push_back(std::make_unique<CVVirtualMonitor>(static_cast<int>(i)));
                            cellsShown.back()->Create(nullptr);
                            cellsShown.back()->RecalcLayout(0);
                        }
                        for (int m = 0; m < 2; ++m) {
                            CVVirtualMonitor& shown = *cellsShown[static_cast<size_t>(m)];
                            ASSERT_EQ(shown.GetPaneCount(), 2);
                            ASSERT_EQ(shown.Core().GetToolbarCount(), 1);
                            CWnd* strip = shown.Panes().GetToolbar(0);
                            // An example with toolbars, for monitor 0 of "2 X 2" on 1280 x 1024 at
                            // zoom 100: the toolbar is 0,0,640,24, the first pane's bar
                            // 0,24,320,48 and its view 0,48,320,512.
                            for (int k = 0; k < 2; ++k) {
                                CVWindowPane* pane = shown.GetPane(k);
                                // The toolbar strip is where ShowToolbars left it.
                                RECT placed{0, 0, 0, 0};
                                strip->GetWindowRect(&placed);
                                // GetWindowRect answers in screen coordinates, while the script
                                // counts from the frame's corner, so the rectangle is converted to
                                // the parent's client area.
                                strip->GetParent()->ScreenToClient(&placed);
                                // The fields must follow the order of the script's print. A strip
                                // without area is written as four zeros wherever it stands, as the
                                // script does for an empty toolbar.
                                ours += std::to_string(width) + " " + std::to_string(zoom) + " " +
                                        std::to_string(rows) + " " + std::to_string(columns) + " " +
                                        std::to_string(toolbar) + " " + std::to_string(mode) + " " + std::to_string(m) +
                                        " " + std::to_string(k) + " " +
                                        (HasArea(placed) ? Text(placed) : std::string("0,0,0,0")) + " " +
                                        Text(pane->GetBarRect()) + " " + Text(pane->GetViewRect()) + "\n";
                                // The rows hold the rectangles the pane reports; this checks that
                                // the real window stands there too. For an empty rectangle the
                                // window's position is left unchecked.
                                if (HasArea(pane->GetViewRect())) {
                                    EXPECT_EQ(WindowText(pane->GetWnd()), Text(pane->GetViewRect()));
                                }
                                if (HasArea(pane->GetBarRect())) {
                                    EXPECT_EQ(WindowText(pane->GetFUBar()), Text(pane->GetBarRect()));
                                }
                            }
                        }
                        // The monitors are destroyed before the vector frees them and before the
                        // next combination resets the layout.
                        for (auto& shown : cellsShown)
                            shown->Destroy();
                    }
    // One comparison at the end covers all combinations, so the size, zoom, preset, flag, mode,
    // monitor and pane at the start of a row tell which one differs.
    EXPECT_EQ(ours, expected);
}

} // namespace virtualmonitorlayouttest

namespace virtualmonitorlayouttest {

// The thumbnail bar's paging and the layout manipulator's dimension scroll take only virtual
// monitors in dimension mode: a virtual monitor is in it from the layout pass after its frame
// is given a special study type until the pass after the type is cleared.
TEST_F(VirtualMonitorLayoutTest, DimensionModeFollowsTheFramesSpecialStudyTypeAtEachLayoutPass)
{
    Reset();
    AddFrame(RECT{0, 0, 1280, 1024}, 100);
    SetImageSets(2);
    // The monitors take the left and right halves of the same frame, so one study type set on
    // frame 0 applies to both.
    AddRecord(0, 0, 0.0, 0.5, 0.0, 1.0);
    AddRecord(1, 0, 0.5, 1.0, 0.0, 1.0);
    CommitRecords();
    CVVirtualMonitor first(0);
    CVVirtualMonitor second(1);
    first.Create(nullptr);
    second.Create(nullptr);
    struct Step {
        const wchar_t* studyType;
        int expected;
    };
    // Holds the mode of the last pass. After the cardiac type is set the first monitor must still
    // answer 0, and after it is cleared still 1, until RecalcLayout runs.
    int last = 0;
    for (const Step& step : {Step{L"", 0}, Step{L"CT/MR CARDIAC IMAGING", 1}, Step{L"", 0}}) {
        int frame = 0;
        CString studyType = step.studyType;
        Layout().SetParam(CVParamLayout::kLayoutExtra, &frame, &studyType);
        // Set but not yet laid out: the mode is still that of the last pass.
        EXPECT_EQ(first.IsDimensionMode(), last);
        first.RecalcLayout(0);
        second.RecalcLayout(0);
        EXPECT_EQ(first.IsDimensionMode(), step.expected) << "study type \"" << studyType.GetString() << "\"";
        EXPECT_EQ(second.IsDimensionMode(), step.expected);
        // The toolbar is hidden exactly while the mode is on and comes back with the pass that
        // ends it.
        EXPECT_EQ(first.Core().IsToolbarHidden(), step.expected);
        last = step.expected;
    }
}

} // namespace virtualmonitorlayouttest
