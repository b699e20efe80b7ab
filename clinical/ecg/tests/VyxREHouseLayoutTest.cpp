// The five house designs drawn at 4 pixels per millimetre and measured with numpy: the grid's
// place and height, the footer under it, the baselines of the leads and rhythm strips, and
// segments that follow each other without gaps; the diagnosis list printed to a PDF printer
// over the extra page's uses (pdfinfo, pdftotext); leader lines only beside comments.
#include "DraskenTestKit.h"

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREPage.h"

#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_PrintThread.h"
#include "gdi/Tolvask_Util.h"

#include "testkit/TestKit.h"
#include "ui/PrinterDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

namespace fs = std::filesystem;
using draskentest::Wide;

// The grid's extent by the paper's colours; the footer's red values; the trace rows (dark pixels along most
// of the leads' width) with the longest unbroken dark run of each and where it starts; the
// separators between segments in the separator pen's colour.
const char* kHouseScript = R"(
out('size', [a.shape[1], a.shape[0]])
paper = (a[:,:,0]==255)&((a[:,:,1]==160)|(a[:,:,1]==205))&(a[:,:,1]==a[:,:,2])
rows = np.where(paper.sum(axis=1) > 0.2 * a.shape[1])[0]
out('grid', [rows.min(), rows.max()])
red = (a[:,:,0]>200)&(a[:,:,1]<60)&(a[:,:,2]<60)
below = np.where(red[rows.max()+1:, 200:640].any(axis=1))[0] + rows.max() + 1
out('footer', [below.min(), below.max()] if len(below) else [-1, -1])
r, g, b = a[:,:,0], a[:,:,1], a[:,:,2]
dark = (r < 200) & (np.abs(g - b) < 12) & (r - g < 60)
band = dark[rows.min()+2:rows.max()-1]
traces = centres(np.where(band.sum(axis=1) > 600)[0]) + rows.min() + 2
out('traces', traces)
starts, lengths = [], []
for y in traces:
    line = dark[int(round(y))-1:int(round(y))+2].any(axis=0)
    idx = np.where(line)[0]
    # the last sample of a segment may end a pixel short of the next segment's first
    runs = np.split(idx, np.where(np.diff(idx) > 3)[0] + 1)
    best = max(runs, key=len)
    starts.append(best[0]); lengths.append(len(best))
out('starts', starts); out('lengths', lengths)
split = (a[:,:,0]==64)&(a[:,:,1]==64)&(a[:,:,2]==255)
if len(traces):
    y = int(round(traces[0]))
    out('splits', centres(np.where(split[y-30:y+30, 120:1070].any(axis=0))[0]) + 120)
)";

TEST(VyxREHouseLayoutTest, GridLeadsAndFooterWhereTheDesignPutsThem)
{
    struct Expected {
        unsigned design;
        float pageHeight, gridBottom, firstRow, pitch;
        int rows;           // lead rows and rhythm strips
        int separators;     // between the segments of a row
    };
    const Expected table[] = {
        {0, 276, 271, 80, 16, 12, 0}, {1, 210, 205, 85, 20, 6, 1}, {2, 210, 205, 100, 40, 3, 3},
        {3, 210, 205, 90, 30, 4, 3},  {4, 210, 205, 85, 20, 6, 3},
    };
    const fs::path dir = draskentest::Scratch("house_layouts");
    // Every design's picture is drawn first, then measured by one start of numpy.
    std::vector<std::unique_ptr<draskentest::Report>> reports;
    std::vector<draskentest::PictureCase> pictures;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.design);
        reports.push_back(draskentest::MakeReport(e.design, 0, 0));
        ASSERT_TRUE(reports.back());
        const fs::path png = dir / ("design" + std::to_string(e.design) + ".png");
        ASSERT_EQ(reports.back()->document.MakeImagePage(0, Wide(png), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
        pictures.push_back({png, kHouseScript});
    }
    auto measures = draskentest::MeasurePictures(pictures);
    for (size_t n = 0; n < std::size(table); ++n) {
        const Expected& e = table[n];
        SCOPED_TRACE(e.design);
        const auto& report = reports[n];
        auto& m = measures[n];
        EXPECT_EQ(m["size"], (std::vector<double>{297 * 4, e.pageHeight * 4}));
        // 65 mm down, 140 mm high (206 on the 12-channel page).
        ASSERT_EQ(m["grid"].size(), 2u);
        EXPECT_EQ(m["grid"][0], 65 * 4);
        EXPECT_NEAR(m["grid"][1], e.gridBottom * 4, 1);
        ASSERT_EQ(m["footer"].size(), 2u);
        EXPECT_GE(m["footer"][0], e.gridBottom * 4);
        EXPECT_LE(m["footer"][1], (e.gridBottom + 5) * 4);
        ASSERT_EQ(m["traces"].size(), static_cast<size_t>(e.rows)) << ::testing::PrintToString(m["traces"]);
        for (int i = 0; i < e.rows; ++i) {
            EXPECT_NEAR(m["traces"][i], (e.firstRow + e.pitch * static_cast<float>(i)) * 4, 1.5) << i;
            // Every row is ten seconds at 25 mm/s from x 24 mm, without a break between segments.
            EXPECT_NEAR(m["starts"][i], 24 * 4, 2) << i;
            EXPECT_NEAR(m["lengths"][i], 250 * 4, 4) << i;
        }
        // The rectangles of a row's segments meet exactly.
        auto* page = DYNAMIC_DOWNCAST(VyxREPage, report->document.GetPage(0));
        const auto& waves = page->GetWaveObjects();
        for (size_t k = 1; k < waves.size(); ++k) {
            if (waves[k]->GetRefID() != waves[k - 1]->GetObjectID())
                continue;
            const Gdiplus::RectF left = waves[k - 1]->GetObjectRect(Gdiplus::UnitMillimeter, 100);
            const Gdiplus::RectF right = waves[k]->GetObjectRect(Gdiplus::UnitMillimeter, 100);
            EXPECT_NEAR(right.X, left.X + left.Width, 1e-3) << k;
            EXPECT_NEAR(right.Y + right.Height / 2, left.Y + left.Height / 2, 1e-3) << k;
        }
        ASSERT_EQ(m["splits"].size(), static_cast<size_t>(e.separators));
        const float segment = 250.0f / static_cast<float>(e.separators + 1);
        for (int k = 0; k < e.separators; ++k)
            EXPECT_NEAR(m["splits"][k], (24 + segment * static_cast<float>(k + 1)) * 4, 3) << k;
    }
}

// Dark pixels in the statement column of each of the ten rows of the diagnosis table.
const char* kTiesScript = R"(
dark = a.sum(axis=2) < 200
counts = [dark[80 + 16*i + 2 : 96 + 16*i - 2, 200:600].sum() for i in range(10)]
out('ties', counts)
)";

TEST(VyxREHouseLayoutTest, LeaderLinesOnlyBesideComments)
{
    auto report = draskentest::MakeReport(2, 6, 3);
    const fs::path dir = draskentest::Scratch("house_ties");
    const fs::path png = dir / "ties.png";
    ASSERT_EQ(report->document.MakeImagePage(0, Wide(png), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
    auto m = draskentest::MeasurePicture(png, kTiesScript);
    ASSERT_EQ(m["ties"].size(), 10u);
    for (int i = 0; i < 10; ++i) {
        if (i < 3)
            EXPECT_GT(m["ties"][i], 20) << i;
        else
            EXPECT_EQ(m["ties"][i], 0) << i;
    }
}

TEST(VyxREHouseLayoutTest, DiagnosesPrintedOverThreePages)
{
    auto report = draskentest::MakeReport(2, 25, 0);
    const fs::path dir = draskentest::Scratch("house_print");
    const fs::path pdf = dir / "report.pdf";
    ASSERT_TRUE(draskentest::PrintToPdf(report->document, pdf));
    EXPECT_EQ(draskentest::PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = draskentest::PdfPageText(pdf, page);
        for (int i = 1; i <= 25; ++i) {
            char line[8];
            std::snprintf(line, sizeof line, "Dx-%02d", i);
            const bool wanted = (i - 1) / 10 + 1 == page;
            EXPECT_EQ(text.find(line) != std::string::npos, wanted) << line << "\n" << text;
        }
    }
    // The continuation pages are numbered.
    EXPECT_NE(draskentest::PdfPageText(pdf, 3).find("Page 3"), std::string::npos);
}

}  // namespace
