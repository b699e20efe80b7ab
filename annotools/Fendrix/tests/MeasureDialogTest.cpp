// The ROI histogram dialog in a test host: its boxes as the statistics give them, and its graph
// painted by the bar rule (probed on an off-screen picture).
#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VDlgROIHistogram.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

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
