// The pane layout of a virtual monitor: entries, pixel rectangles and ratio mapping against a
// table computed with numpy from the same formulas.
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how pane records given as ratios of a frame become entries, then pixel rectangles, and
// how a ratio inside an entry is mapped to pixels. The order of calls is AddPane for the records,
// CalcRects with a layout, zoom and toolbar flag, then the rectangle getters, MapRatio or
// FitRectsToFrame. Ratios are passed as left, right, top, bottom, while rectangles are printed as
// left, top, right, bottom, so the two must not be read alike. One test takes its expected text
// from a Python script, the others from literals.
_WINDOWPANE_INFO Record(int frame, double left, double right, double top, double bottom)
{
    _WINDOWPANE_INFO pane;
    pane.ViewerFrmIndex = frame;
    pane.SetRatio(left, right, top, bottom);
    return pane;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The script is passed inside single quotes, so it may contain none itself. If the pipe cannot be
// opened, or Python stops before printing, the result is empty, which the caller asserts against.
// Lines longer than the buffer arrive in pieces and are joined again.
std::string RunPython(const std::string& script)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 -c '" + script + "'").c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        out += buffer;
    return out;
}

TEST(VirtualMonitorInfoTest, AddPaneMergesTouchingRecordsOfOneFrame)
{
    struct Case {
        std::vector<_WINDOWPANE_INFO> records;
        int entries;
    };
    // In order: edges meeting at 0.5 merge; a gap from 0.4 to 0.6 keeps two entries; the same
    // meeting edges in different frames do not merge.
    const Case cases[] = {
        {{Record(0, 0, 0.5, 0, 1), Record(0, 0.5, 1, 0, 1)}, 1},
        {{Record(0, 0, 0.4, 0, 1), Record(0, 0.6, 1, 0, 1)}, 2},
        {{Record(0, 0, 0.5, 0, 1), Record(1, 0.5, 1, 0, 1)}, 2},
        {{Record(0, 0, 0.5, 0, 0.5), Record(0, 0.5, 1, 0.5, 1)}, 1}, // corners touch
    };
    for (const Case& c : cases) {
        CVVirtualMonitorInfo info;
        for (const _WINDOWPANE_INFO& record : c.records)
            info.AddPane(record);
        EXPECT_EQ(info.GetCount(), c.entries);
    }
    CVVirtualMonitorInfo info;
    info.AddPane(Record(0, 0, 0.5, 0, 1));
    // The return value is the index of the entry the record went into. The merged entry is the
    // bounding box of both records, so it keeps the height 0 to 1 although the second covers only
    // 0.2 to 0.7.
    EXPECT_EQ(info.AddPane(Record(0, 0.5, 1, 0.2, 0.7)), 0);
    double l, r, t, b;
    info.GetPaneRatio(0, l, r, t, b);
    EXPECT_EQ(std::vector<double>({l, r, t, b}), std::vector<double>({0, 1, 0, 1}));
    // Index 1 is one past the last entry. The getter has to overwrite all four values with zero,
    // since they still hold those of entry 0.
    info.GetPaneRatio(1, l, r, t, b);
    EXPECT_EQ(std::vector<double>({l, r, t, b}), std::vector<double>({0, 0, 0, 0}));
    EXPECT_EQ(info.GetPaneID(1), -1);
    EXPECT_EQ(Text(info.GetPaneRect(-1)), "0,0,0,0");
}

TEST(VirtualMonitorInfoTest, RectanglesOfPresetCellsMatchNumpy)
{
    // Pixels are truncated, not rounded. With three columns the edges are 0, 333, 666 and 1000
    // thousandths, so at width 1280 the middle cell runs from 1280 + 426 = 1706 to 1280 + 852 =
    // 2132. The toolbar height is worked out in float32 and truncated too.
    const char* script =
        "import numpy as np\n"
        "for W,H in ((1280,1024),(1920,1080)):\n"
        " for z in (100,120,160):\n"
        "  for r,c in ((2,2),(2,3)):\n"
        "   for tb in (0,1):\n"
        "    xs=np.arange(c+1)*1000//c; ys=np.arange(r+1)*1000//r\n"
        "    L=W; w=W; h=H\n"
        "    for i in range(r):\n"
        "     for j in range(c):\n"
        "      el,er,et,eb=xs[j]/1000,xs[j+1]/1000,ys[i]/1000,ys[i+1]/1000\n"
        "      p=[L+int(el*w),int(et*h),L+int(w*er),int(h*eb)]\n"
        "      t=[0,0,0,0]\n"
        "      if tb:\n"
        "       th=int(np.float32(24)*(np.float32(z)/np.float32(100)))\n"
        "       t=[p[0],p[1],p[2],p[1]+th]; p[1]+=th\n"
        "      ql,qr,qt,qb=(el+er)/2,er,(et+eb)/2,eb\n"
        "      m=[p[0]+int((p[2]-p[0])*(ql-el)/(er-el)),p[1]+int((p[3]-p[1])*(qt-et)/(eb-et)),"
        "p[0]+int((p[2]-p[0])*(qr-el)/(er-el)),p[1]+int((p[3]-p[1])*(qb-et)/(eb-et))]\n"
        "      print(W,z,r,c,tb,\",\".join(map(str,p)),\",\".join(map(str,t)),\",\".join(map(str,m)))\n";
    const std::string expected = RunPython(script);
    ASSERT_FALSE(expected.empty()) << "numpy";
    std::string ours;
    // The loops nest in the same order as the script's and each row has the same fields, because
    // the two outputs are compared as one text.
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{1920, 1080}})
        for (const int zoom : {100, 120, 160})
            for (const auto& [rows, columns] : {std::pair{2, 2}, std::pair{2, 3}})
                for (const int toolbar : {0, 1}) {
                    // Frame 1 lies right of a frame as wide as itself and holds the preset.
                    CVParamLayout layout;
                    RECT rects[2] = {{0, 0, width, height}, {width, 0, 2 * width, height}};
                    for (int f = 0; f < 2; ++f) {
                        // The index lies beyond both frames; each call adds the next frame, which
                        // the name below then addresses as f.
                        int append = 9;
                        layout.SetParam(CVParamLayout::kFrameArea, &append, &rects[f]);
                        CString name;
                        name.Format(L"%d X %d", rows, columns);
                        layout.SetParam(CVParamLayout::kISLayoutName, &f, &name);
                    }
                    CString name;
                    name.Format(L"%d X %d", rows, columns);
                    std::vector<RECT> cells;
                    layout.GetISPresetRects(name, cells);
                    for (const RECT& cell : cells) {
                        // Each cell gets an info of its own: neighbouring cells touch, and in a
                        // shared one they would merge into one entry.
                        CVVirtualMonitorInfo info;
                        const double l = cell.left / 1000.0, r = cell.right / 1000.0;
                        const double t = cell.top / 1000.0, b = cell.bottom / 1000.0;
                        info.AddPane(Record(1, l, r, t, b));
                        info.CalcRects(layout, zoom, toolbar);
                        // Maps the lower right quarter of the cell. For the first cell of "2 X 2"
                        // at width 1280, zoom 100 with toolbar, the pane is 1280,24,1920,512 and
                        // the quarter 1600,268,1920,512.
                        const RECT mapped = info.MapRatio(0, Record(1, (l + r) / 2, r, (t + b) / 2, b));
                        ours += std::to_string(width) + " " + std::to_string(zoom) + " " + std::to_string(rows) +
                                " " + std::to_string(columns) + " " + std::to_string(toolbar) + " " +
                                Text(info.GetPaneRect(0)) + " " + Text(info.GetToolbarRect(0)) + " " + Text(mapped) +
                                "\n";
                    }
                }
    EXPECT_EQ(ours, expected);
}

TEST(VirtualMonitorInfoTest, AnEnhancedFrameSnapsToItsStudyTypesCellsNotToTheNameBesideIt)
{
    CVParamLayout layout;
    layout.InitStudyTypeLayouts();
    // The frame starts at 200, so its middle is 200 + 1080 / 2 = 740. With only the edges 0 and 1
    // to snap to, 0.5 is equally far from both and goes to 1, which leaves the right pane without
    // width.
    RECT rect{200, 0, 1280, 1024};
    int append = 0;
    layout.SetParam(CVParamLayout::kFrameArea, &append, &rect);
    int frame = 0;
    CString plain = L"1 X 1";
    layout.SetParam(CVParamLayout::kISLayoutName, &frame, &plain);
    struct Case {
        const wchar_t* studyType;
        const char* left;
        const char* right;
    };
    // "1 X 1" alone folds the right half onto the frame's edge; the cardiac type's "1 X 2"
    // keeps both halves.
    for (const Case& c : {Case{L"", "200,0,1280,1024", "1280,0,1280,1024"},
                          Case{L"CT/MR CARDIAC IMAGING", "200,0,740,1024", "740,0,1280,1024"}}) {
        CString studyType = c.studyType;
        layout.SetParam(CVParamLayout::kLayoutExtra, &frame, &studyType);
        // Two infos are needed, as the halves touch and would merge in one.
        CVVirtualMonitorInfo left;
        CVVirtualMonitorInfo right;
        left.AddPane(Record(0, 0, 0.5, 0, 1));
        right.AddPane(Record(0, 0.5, 1, 0, 1));
        left.CalcRects(layout, 100, 0);
        right.CalcRects(layout, 100, 0);
        EXPECT_EQ(Text(left.GetPaneRect(0)), c.left);
        EXPECT_EQ(Text(right.GetPaneRect(0)), c.right);
    }
}

TEST(VirtualMonitorInfoTest, ToolbarHeightsSnapsAndFitToFrame)
{
    CVParamLayout layout;
    RECT rect{0, 0, 1280, 1024};
    int append = 0;
    layout.SetParam(CVParamLayout::kFrameArea, &append, &rect);
    CVVirtualMonitorInfo info;
    info.AddPane(Record(0, 0, 1, 0, 1));
    // The heights are 24, 28.8 and 38.4 truncated. The same info is recalculated each time, so a
    // pass must replace the previous rectangles and not shift them further.
    for (const auto& [zoom, height] : {std::pair{100, 24}, std::pair{120, 28}, std::pair{160, 38}}) {
        info.CalcRects(layout, zoom, 1);
        EXPECT_EQ(Text(info.GetToolbarRect(0)), "0,0,1280," + std::to_string(height));
        EXPECT_EQ(Text(info.GetPaneRect(0)), "0," + std::to_string(height) + ",1280,1024");
    }
    info.CalcRects(layout, 100, 1);
    // The ratio applies to the area below the toolbar: half of the remaining 1000 pixels plus 24
    // gives 524.
    EXPECT_EQ(Text(info.MapRatio(0, Record(0, 0.5, 1, 0, 0.5))), "640,24,1280,524");
    info.CalcRects(layout, 100, 0);
    EXPECT_EQ(Text(info.GetToolbarRect(0)), "0,0,0,0");
    EXPECT_EQ(Text(info.GetPaneRect(0)), "0,0,1280,1024");

    // A ratio corner off the preset's cell edges snaps to the nearest one.
    CString preset = L"2 X 2";
    int frame = 0;
    layout.SetParam(CVParamLayout::kISLayoutName, &frame, &preset);
    CVVirtualMonitorInfo snapped;
    // The cell edges are 0, 0.5 and 1: 0.1 and 0.05 go to 0, while 0.7 and 0.4 go to 0.5.
    snapped.AddPane(Record(0, 0.1, 0.7, 0.05, 0.4));
    snapped.CalcRects(layout, 100, 0);
    EXPECT_EQ(Text(snapped.GetPaneRect(0)), "0,0,640,512");

    CVVirtualMonitorInfo half;
    half.AddPane(Record(0, 0.5, 1, 0.5, 1));
    half.CalcRects(layout, 120, 1);
    // Fitting takes no zoom; the height of 28 comes from the CalcRects call before it.
    half.FitRectsToFrame(layout);
    EXPECT_EQ(Text(half.GetToolbarRect(0)), "0,0,1280,28");
    EXPECT_EQ(Text(half.GetPaneRect(0)), "0,28,1280,1024");
}

// The mapping formula divides by the entry's width and height in ratios, so an extent of zero
// needs its own answer. An info without entries gives the same empty rectangle.
TEST(VirtualMonitorInfoTest, AnEntryOfZeroRatioExtentMapsToTheEmptyRectangle)
{
    CVParamLayout layout;
    RECT rect{0, 0, 1280, 1024};
    int append = 0;
    layout.SetParam(CVParamLayout::kFrameArea, &append, &rect);
    for (const auto& record : {Record(0, 0.5, 0.5, 0, 1), Record(0, 0, 1, 0.3, 0.3)}) {
        CVVirtualMonitorInfo info;
        info.AddPane(record);
        info.CalcRects(layout, 100, 1);
        EXPECT_EQ(Text(info.MapRatio(0, record)), "0,0,0,0");
    }
    CVVirtualMonitorInfo none;
    EXPECT_EQ(Text(none.MapRatio(0, Record(0, 0, 1, 0, 1))), "0,0,0,0");
    none.CalcRects(layout, 100, 1);
    EXPECT_EQ(none.GetCount(), 0);
}

} // namespace
