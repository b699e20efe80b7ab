// The ROI histogram and table dialogs in a test host: the histogram's boxes as the statistics give
// them, its graph painted by the bar rule and the table's grid and colours (probed on off-screen
// pictures).
#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VDlgMeasureTable.h"
#include "Fendrix/VDlgROIHistogram.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <set>

namespace measuredialogtest {

TEST(ROIHistogramDialog, BoxesShowTheStatisticsInTheirForms)
{
    const measuregraph::Sample a{10, 200}, b{40, 90};
    CVDlgROIHistogram dialog(nullptr);
    dialog.SetHistogramData({&a, &b}, -3, 250, 64.0, 30.5, 2.25, 1952.0, 32.0);
    EXPECT_EQ(CVDlgROIHistogram::BoxText(CVDlgROIHistogram::kMin, -3, 250, 64, 30.5, 2.25, 1952, 32), CString(L"-3"));
    EXPECT_EQ(CVDlgROIHistogram::BoxText(CVDlgROIHistogram::kMax, -3, 250, 64, 30.5, 2.25, 1952, 32), CString(L"250"));
    EXPECT_EQ(CVDlgROIHistogram::BoxText(CVDlgROIHistogram::kAvg, -3, 250, 64, 30.5, 2.25, 1952, 32),
              CString(L"30.500000"));
    EXPECT_EQ(CVDlgROIHistogram::BoxText(CVDlgROIHistogram::kSD, -3, 250, 64, 30.5, 2.25, 1952, 32),
              CString(L"2.250000"));
}

TEST(ROIHistogramDialog, GraphProbesFollowTheBarRule)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
    const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    const CRect client(0, 0, 300, 200);
    memory.FillSolidRect(&client, measuregraph::kBackground);
    const CRect plot(50, 10, 290, 190);
    // Mean 30: scale 0 .. 60; 60 is full height, 30 half, -5 not drawn.
    const measuregraph::Sample full{60, 200}, half{30, 120}, below{-5, 255};
    measuregraph::PaintGraph(memory, plot, 30, {&full, &half, &below}, false);
    EXPECT_EQ(memory.GetPixel(90, 20), RGB(200, 200, 200));
    EXPECT_EQ(memory.GetPixel(170, 150), RGB(120, 120, 120));
    EXPECT_EQ(memory.GetPixel(170, 60), RGB(0x6C, 0x6F, 0x85));
    EXPECT_EQ(memory.GetPixel(250, 150), RGB(0x6C, 0x6F, 0x85));
    EXPECT_EQ(memory.GetPixel(plot.left, 50), RGB(0, 0, 0));
    // No samples: nothing at all, not even the frame.
    memory.FillSolidRect(&client, measuregraph::kBackground);
    measuregraph::PaintGraph(memory, plot, 30, {}, false);
    EXPECT_EQ(memory.GetPixel(plot.left, 50), RGB(0x6C, 0x6F, 0x85));
    ::ReleaseDC(nullptr, screen.Detach());
}

} // namespace measuredialogtest


namespace measuredialogtest {

TEST(MeasureTable, GridLinesAndValueColoursByTheBounds)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 220, 200));
    const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    const CRect client(0, 0, 220, 200);
    const auto colours = [&](const std::vector<int>& values, int n) {
        memory.FillSolidRect(&client, measuregraph::kBackground);
        measuregraph::PaintTable(memory, client, values, n, 10, 90);
        std::set<COLORREF> seen;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 220; ++x)
                seen.insert(memory.GetPixel(x, y));
        return seen;
    };
    // Area 10..210 x 20..140: two cells of 100 x 60.
    const std::set<COLORREF> seen = colours({10, 50, 90, 200}, 2);
    EXPECT_TRUE(seen.count(0x50FFFF));  // at the lower bound
    EXPECT_TRUE(seen.count(0xFF50FF));  // at and above the upper bound
    EXPECT_TRUE(seen.count(0xFFFFFF));  // between, and the lines
    EXPECT_EQ(memory.GetPixel(10, 80), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(110, 30), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(60, 30), static_cast<COLORREF>(measuregraph::kBackground));
    // No cells: the background only, and no division by zero.
    EXPECT_EQ(colours({}, 0), std::set<COLORREF>{static_cast<COLORREF>(measuregraph::kBackground)});
    ::ReleaseDC(nullptr, screen.Detach());
    CVDlgMeasureTable dialog(nullptr);
    dialog.SetTableData(nullptr, 3, 0, 1);
    EXPECT_EQ(dialog.GetCount(), 0);
    const int values[4] = {1, 2, 3, 4};
    dialog.SetTableData(values, 2, 0, 1);
    EXPECT_EQ(dialog.GetCount(), 2);
    ASSERT_TRUE(dialog.OpenModeless(nullptr));
    dialog.DestroyWindow();
}

} // namespace measuredialogtest
