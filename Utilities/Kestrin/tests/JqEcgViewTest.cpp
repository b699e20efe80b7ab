#include "Kestrin/JqEcgView.h"

#include "Kestrin/JqEcgDoc.h"
#include "WaveformFixtures.h"

#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PdfPrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using kestrintest::FixtureFolder;

// One page drawn at one pixel per tenth of a millimetre (254 dpi).
struct PageCanvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    PageCanvas()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(CJqEcgView::kPageWidth, CJqEcgView::kPageHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
    }
    ~PageCanvas() { dc.SelectObject(old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Whether a pixel of that colour lies within one pixel of (x, y).
    bool Near(int x, int y, COLORREF colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
};

class JqEcgViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(FixtureFolder().empty()); }
    void TearDown() override { doc.OnCloseDocument(); }

    void Draw(const char* file, const JqEcgViewSettings& settings = JqEcgViewSettings())
    {
        ASSERT_TRUE(doc.OnOpenDocument((FixtureFolder() / file).wstring().c_str()));
        view.SetDocument(&doc);
        view.SetSettings(settings);
        const RECT page{0, 0, CJqEcgView::kPageWidth, CJqEcgView::kPageHeight};
        view.OnDraw(&canvas.dc, page, false);
    }

    CJqEcgDoc doc;
    CJqEcgView view;
    PageCanvas canvas;
};

TEST_F(JqEcgViewTest, GridLinesEveryFiveMillimetresAndDotsEveryMillimetre)
{
    Draw("ecg12.dcm");
    for (int i = 0; i <= 52; ++i)
        EXPECT_EQ(canvas.At(150 + 50 * i, 152), CJqEcgView::kGridColor) << i;
    for (int i = 0; i <= 36; ++i)
        EXPECT_EQ(canvas.At(152, 150 + 50 * i), CJqEcgView::kGridColor) << i;
    // Major lines reach 3 mm beyond the grid, minor ones stop at it.
    EXPECT_EQ(canvas.At(120, 150), CJqEcgView::kGridColor);
    EXPECT_EQ(canvas.At(140, 200), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(400, 1979), CJqEcgView::kGridColor);
    EXPECT_EQ(canvas.At(160, 160), CJqEcgView::kGridColor);
    EXPECT_EQ(canvas.At(165, 160), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(2760, 170), CJqEcgView::kGridColor);
}

// Vertices where numpy puts base minus value times scale, with the correction factor and the
// baseline of lead II applied.
TEST_F(JqEcgViewTest, TracesLieWhereNumpyPutsThem)
{
    Draw("ecg12.dcm");
    EXPECT_EQ(view.GetRows(), 12);
    EXPECT_EQ(view.GetRowHeight(), 150);
    EXPECT_DOUBLE_EQ(view.GetStep(), 0.5);
    EXPECT_FALSE(view.IsPaging());
    std::string points;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/page_points.py") +
                                   " " + testkit::Quote(FixtureFolder() / "ecg12.dcm"),
                               &points),
              0)
        << points;
    std::istringstream in(points);
    int c = 0, t = 0, x = 0, y = 0, checked = 0, missed = 0;
    while (in >> c >> t >> x >> y) {
        ++checked;
        if (!canvas.Near(x, y, CJqEcgView::kTraceColor)) {
            ++missed;
            ADD_FAILURE() << "channel " << c << " sample " << t << " at " << x << "," << y;
            if (missed > 5)
                break;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(missed, 0);
}

// The 1 mV pulse is 10 mm high at 10 mm/mV and stands on leads 0, 4 and 8 only.
TEST_F(JqEcgViewTest, OneMillivoltPulseIsTenMillimetres)
{
    Draw("ecg12.dcm");
    const int base0 = 150 + 150 - 50;
    EXPECT_TRUE(canvas.Near(100, base0 - 50, CJqEcgView::kCalibrationColor));
    EXPECT_TRUE(canvas.Near(70, base0 - 100, CJqEcgView::kCalibrationColor));
    EXPECT_FALSE(canvas.Near(70, base0 - 104, CJqEcgView::kCalibrationColor));
    for (int i : {1, 2, 3, 5, 11})
        EXPECT_FALSE(canvas.Near(100, 150 + (i + 1) * 150 - 50 - 50, CJqEcgView::kCalibrationColor)) << i;
    for (int i : {4, 8})
        EXPECT_TRUE(canvas.Near(100, 150 + (i + 1) * 150 - 50 - 50, CJqEcgView::kCalibrationColor)) << i;
}

TEST_F(JqEcgViewTest, LayoutsAndSpeedsSetTheGeometry)
{
    JqEcgViewSettings four;
    four.nColumns = 4;
    four.nRhythmChannel = 1;
    Draw("ecg12.dcm", four);
    // Four columns of 2.5 s at 25 mm/s, one after another: column j starts at sample j x 1250.
    EXPECT_EQ(view.GetColumnWidth(), 625);
    EXPECT_DOUBLE_EQ(view.GetColumnSeconds(), 2.5);
    EXPECT_EQ(view.GetRows(), 4);
    EXPECT_EQ(view.GetRowHeight(), 450);
    {
        double scale = 0;
        int rise = 0;
        for (int column = 0; column < 4; ++column) {
            const int ch = column * 3, k = 10;
            ASSERT_TRUE(view.ChannelScale(ch, scale, rise));
            const int x = 150 + column * 625 + static_cast<int>((k + 1) * 0.5);
            const int y = 150 + 450 - rise -
                          static_cast<int>(view.ChannelValue(ch, doc.GetSamples(ch)[column * 1250 + k]) * scale);
            EXPECT_TRUE(canvas.Near(x, y, CJqEcgView::kTraceColor)) << column;
        }
        // Every row's 1 mV pulse stands left of the grid, none over the column before.
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(canvas.Near(100, 150 + (row + 1) * 450 - 150 - 50, CJqEcgView::kCalibrationColor)) << row;
        for (int column = 1; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                EXPECT_FALSE(canvas.Near(150 + column * 625 - 50, 150 + (row + 1) * 450 - 150 - 50,
                                         CJqEcgView::kCalibrationColor))
                    << column << row;
    }
    // The rhythm strip runs under the whole grid.
    const int stripBase = 150 + 4 * 450 - 150;
    const short* lead2 = doc.GetSamples(1);
    double scale = 0;
    int rise = 0;
    ASSERT_TRUE(view.ChannelScale(1, scale, rise));
    const int t = 4000;
    EXPECT_TRUE(canvas.Near(static_cast<int>(150 + (t + 1) * 0.5),
                            static_cast<int>(stripBase - view.ChannelValue(1, lead2[t]) * scale),
                            CJqEcgView::kTraceColor));

    JqEcgViewSettings fast;
    fast.nSpeed = 2;
    Draw("ecg12.dcm", fast);
    EXPECT_TRUE(view.IsPaging());
    EXPECT_EQ(view.GetSamplesPerPage(), 2620);
    EXPECT_EQ(view.GetLastPage(), 1);
    EXPECT_EQ(view.PageText(), CString(L"Current Page : 1/2"));

    // A page beyond the last is clamped.
    fast.nPage = 7;
    Draw("ecg12.dcm", fast);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_EQ(view.PageText(), CString(L"Current Page : 2/2"));
}

TEST_F(JqEcgViewTest, PressureChannelsScaleTwoHundredMillimetresOfMercuryToARow)
{
    Draw("hemodynamic.dcm");
    double scale = 0;
    int rise = -1;
    ASSERT_TRUE(view.ChannelScale(0, scale, rise));
    EXPECT_EQ(rise, 0);
    EXPECT_DOUBLE_EQ(100 * scale, view.GetRowHeight() / 2.0);
    // The bracket's "100 mmHg" tick half a row above the base point.
    const int base = 150 + view.GetRowHeight();
    EXPECT_TRUE(canvas.Near(-35 + 150, base - view.GetRowHeight() / 2, CJqEcgView::kCalibrationColor));
    // Millivolts at 10 mm/mV: 1 mV (100 samples of 0.01 mV) rises 100 units.
    ASSERT_TRUE(view.ChannelScale(1, scale, rise));
    EXPECT_EQ(rise, view.GetRowHeight() / 3);
    EXPECT_NEAR(view.ChannelValue(1, 100) * scale, 100.0, 1e-9);
}

TEST_F(JqEcgViewTest, MicrovoltsRiseAsTheirPulse)
{
    Draw("ecg12.dcm");
    double scale = 0;
    int rise = 0;
    ASSERT_TRUE(view.ChannelScale(0, scale, rise));
    // 2000 samples of 0.5 uV are 1000 uV: 10 mm, the height of the "1 mV" pulse.
    EXPECT_NEAR(view.ChannelValue(0, 2000) * scale, view.GetGainFactor(), 1e-9);
    // Lead II: 1.25 correction and a 40 uV baseline.
    EXPECT_NEAR(view.ChannelValue(1, 100), 100 * 0.5 * 1.25 + 40, 1e-9);
}

TEST_F(JqEcgViewTest, BadValuesDrawNoTraceAndNoCrash)
{
    Draw("badsensitivity.dcm");  // lead I's sensitivity "abc"
    double scale = 0;
    int rise = 0;
    EXPECT_FALSE(view.ChannelScale(0, scale, rise));
    EXPECT_TRUE(view.ChannelScale(1, scale, rise));
    for (const char* file : {"fourteen.dcm", "truncated.dcm", "signed8.dcm"})
        Draw(file);
}

// A sensitivity that is not a number draws no flat line that would read as a signal.
TEST_F(JqEcgViewTest, ChannelWithoutSensitivityDrawsNoTrace)
{
    Draw("badsensitivity.dcm");
    ASSERT_EQ(view.GetRows(), 2);
    const int base0 = 150 + 900 - 300, base1 = 150 + 1800 - 300;
    int lead0 = 0, lead1 = 0;
    for (int x = 160; x < 195; ++x) {
        lead0 += canvas.Near(x, base0, CJqEcgView::kTraceColor);
        // One microvolt stands a tenth of a unit above the base line.
        lead1 += canvas.At(x, base1 - 1) == CJqEcgView::kTraceColor;
    }
    EXPECT_EQ(lead0, 0);
    EXPECT_GT(lead1, 30);
}

} // namespace

namespace {

// Printed into a PDF file and rasterised by pdftoppm at 254 dpi, the grid squares are 5 mm.
TEST_F(JqEcgViewTest, PrintedPageKeepsTrueScale)
{
    ASSERT_TRUE(doc.OnOpenDocument((FixtureFolder() / "ecg12.dcm").wstring().c_str()));
    view.SetDocument(&doc);
    const std::filesystem::path pdf = std::filesystem::path(PELIDOR_TEST_TMP) / "page.pdf";
    {
        CPdfPrinter printer(CString(pdf.wstring().c_str()), CJqEcgView::kPageWidth, CJqEcgView::kPageHeight);
        CDC* dc = printer.BeginPage();
        ASSERT_NE(dc, nullptr);
        view.OnPrint(dc);
        ASSERT_TRUE(printer.EndPage());
        ASSERT_TRUE(printer.EndDoc());
    }
    const std::filesystem::path raster = std::filesystem::path(PELIDOR_TEST_TMP) / "page";
    std::string output;
    ASSERT_EQ(testkit::RunTool("pdftoppm -r 254 -singlefile " + testkit::Quote(pdf) + " " + testkit::Quote(raster), &output),
              0)
        << output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/printed_grid.py") +
                                   " " + testkit::Quote(raster.string() + ".ppm"),
                               &output),
              0);
    EXPECT_EQ(output, "ok\n");
}

TEST(PdfPrinterTest, UnwritableFileGivesNoPage)
{
    CPdfPrinter printer(L"/nonexistent/folder/page.pdf", 100, 100);
    EXPECT_EQ(printer.BeginPage(), nullptr);
    EXPECT_FALSE(printer.EndDoc());
}

} // namespace
