// The free-style, Fukuda, GE, MUSE and Philips designs (5 to 30) drawn at 4 pixels per
// millimetre, the grid found by numpy; printed to PDF, their pages counted by pdfinfo and
// their captions, lead labels and diagnosis lines found by pdftotext where the layouts put them.
#include "DraskenTestKit.h"

#include "ecg/VyxREDocument.h"
#include "ecg/VyxREPage.h"

#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

namespace fs = std::filesystem;
using draskentest::Wide;

// The rows of the grid by the paper's colours, and the picture's size.
const char* kVendorGridScript = R"(
out('size', [a.shape[1], a.shape[0]])
paper = (a[:,:,0]==255)&((a[:,:,1]==160)|(a[:,:,1]==205))&(a[:,:,1]==a[:,:,2])
rows = np.where(paper.sum(axis=1) > 0.2 * a.shape[1])[0]
out('grid', [rows.min(), rows.max()] if len(rows) else [-1, -1])
)";

// Designs first to last share one sheet, measured in millimetres, with top counted down from the
// page's upper edge. At 4 pixels per millimetre design 12 has to give a picture of 1380 x 560
// pixels with its grid on rows 20 to 540.
struct GridCase {
    unsigned first, last;
    float width, height, top, gridHeight;
};

TEST(VyxREVendorLayoutTest, EveryDesignPutsItsGridWhereItsLayoutSays)
{
    // The ranges follow one another without gap or overlap, so each design from 5 to 30 is drawn
    // once.
    const GridCase table[] = {
        {5, 11, 297, 210, 5, 200},  {12, 12, 345, 140, 5, 130}, {13, 13, 253, 220, 45, 175},
        {14, 25, 297, 210, 50, 155}, {26, 26, 297, 210, 25, 180}, {27, 30, 297, 210, 65, 140},
    };
    const fs::path dir = draskentest::Scratch("vendor_grids");
    // Every design's picture is drawn first, then measured by one start of numpy.
    std::vector<draskentest::PictureCase> pictures;
    // Runs in step with pictures: entry i names the design of picture i. The pointers lead into
    // table, which has to outlive them.
    std::vector<std::pair<unsigned, const GridCase*>> designs;
    for (const GridCase& c : table)
        for (unsigned design = c.first; design <= c.last; ++design) {
            SCOPED_TRACE(design);
            auto report = draskentest::MakeReport(design, 0, 0);
            ASSERT_TRUE(report);
            const fs::path png = dir / ("design" + std::to_string(design) + ".png");
            ASSERT_EQ(report->document.MakeImagePage(0, Wide(png), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
            pictures.push_back({png, kVendorGridScript});
            designs.emplace_back(design, &c);
        }
    auto measures = draskentest::MeasurePictures(pictures);
    // measures[i] is taken as the result of pictures[i], so both vectors have to be filled in the
    // same round of the loop above.
    for (size_t i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE(designs[i].first);
        const GridCase& c = *designs[i].second;
        auto& m = measures[i];
        EXPECT_EQ(m["size"], (std::vector<double>{c.width * 4, c.height * 4}));
        // Has to stop the test, because the next checks index both entries. A picture without grid
        // rows still passes here with -1 and -1 and fails on the positions instead.
        ASSERT_EQ(m["grid"].size(), 2u);
        EXPECT_NEAR(m["grid"][0], c.top * 4, 1);
        // The script reports the index of the last coloured row, not the row after it, hence the
        // wider margin. For a grid ending at 205 mm the target is 820, and rows 819 to 821 pass.
        EXPECT_NEAR(m["grid"][1], (c.top + c.gridHeight) * 4, 1.5);
    }
}

// Gives the first word that equals the text exactly, or null if there is none. The pointer leads
// into the caller's vector and is good only while that vector lives unchanged.
const draskentest::PdfWord* FindVendorWord(const std::vector<draskentest::PdfWord>& words, const std::string& text)
{
    const auto it = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
}

// Repeated words fall together, so a count on the result is 0 or 1 however often a word is
// printed.
std::set<std::string> Texts(const std::vector<draskentest::PdfWord>& words)
{
    std::set<std::string> texts;
    for (const auto& w : words)
        texts.insert(w.text);
    return texts;
}

// Searching backwards from position 0 can match only at the start of a word, so "Dx-07" counts and
// a "Dx-" further inside a word does not. Repeated words count each time.
int CountPrefixed(const std::vector<draskentest::PdfWord>& words, const std::string& prefix)
{
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [&](const auto& w) { return w.text.rfind(prefix, 0) == 0; }));
}

// A caption's left edge (or its right edge for right-aligned texts, its middle for centred
// ones) and the middle of its line, in millimetres of the page.
struct CaptionCase {
    unsigned design;
    // Counted from 1, unlike the index given to GetPage.
    int page;
    const char* word;
    TOLVASK_ALIGNMENT align;
    double x, lineTop, lineHeight;
};

TEST(VyxREVendorLayoutTest, CaptionsPrintWhereTheLayoutsPutThem)
{
    const CaptionCase table[] = {
        {7, 2, "Continuation", TOLVASK_ALIGN_NEAR, 5, 0, 5},
        {7, 2, "Page", TOLVASK_ALIGN_NEAR, 50, 0, 5},
        {12, 1, "REST", TOLVASK_ALIGN_NEAR, 5, 0, 5},
        {12, 1, "[MEASUREMENT]", TOLVASK_ALIGN_NEAR, 290, 50, 5},
        {13, 1, "Result:", TOLVASK_ALIGN_NEAR, 150, 10, 5},
        {28, 1, "AXIS", TOLVASK_ALIGN_CENTER, 37.5, 44, 4},
        {21, 1, "Technician:", TOLVASK_ALIGN_FAR, 50, 40, 5},
        {15, 5, "Continuation", TOLVASK_ALIGN_NEAR, 10, 10, 5},
        {15, 5, "Page", TOLVASK_ALIGN_NEAR, 10, 15, 5},
    };
    const fs::path dir = draskentest::Scratch("vendor_captions");
    for (const CaptionCase& c : table) {
        SCOPED_TRACE(std::to_string(c.design) + " " + c.word);
        // Forty diagnoses give design 15 the extra pages its last two rows look at; its own leads
        // fill only four.
        auto report = draskentest::MakeReport(c.design, 40, 0);
        ASSERT_TRUE(report);
        // Rows of the same design print to the same file, so each round reads its words before the
        // next one prints.
        const fs::path pdf = dir / ("design" + std::to_string(c.design) + ".pdf");
        ASSERT_TRUE(draskentest::PrintToPdf(report->document, pdf));
        // The size of the first page scales the words of whichever page is read, which holds as
        // long as the pages of a design are equally large.
        const Gdiplus::SizeF size = report->document.GetPage(0)->GetDesignSize();
        const auto words = draskentest::PdfWords(pdf, c.page, size.Width, size.Height);
        const draskentest::PdfWord* w = FindVendorWord(words, c.word);
        ASSERT_TRUE(w) << ::testing::PrintToString(Texts(words));
        const double x = c.align == TOLVASK_ALIGN_NEAR ? w->x : c.align == TOLVASK_ALIGN_FAR ? w->right
                                                                                           : (w->x + w->right) / 2;
        // Half a millimetre on the A4 paper the page was fitted into.
        const double tolerance = 0.5 / std::min(210 / size.Width, 297 / size.Height);
        // A 297 x 210 page is scaled by min(210 / 297, 297 / 210) = 0.707, so half a millimetre on
        // paper becomes about 0.71 mm in the page's own measure.
        EXPECT_NEAR(x, c.x, tolerance);
        // Compares middles, so the height of the letters matters little. AXIS, on a line of 4 mm
        // from 44, is expected around 46.
        EXPECT_NEAR((w->y + w->bottom) / 2, c.lineTop + c.lineHeight / 2, tolerance);
    }
}

TEST(VyxREVendorLayoutTest, MultiPageDesignsSpreadTheLeadsAndPageTheDiagnoses)
{
    // Group k belongs on page k + 1 alone.
    const std::vector<std::vector<std::string>> leads = {
        {"I", "II", "III"}, {"aVR", "aVL", "aVF"}, {"V1", "V2", "V3"}, {"V4", "V5", "V6"}};
    const fs::path dir = draskentest::Scratch("vendor_pages");
    struct PagedCase {
        unsigned design;
        // perPage is an upper bound for every page; with 0 no diagnosis line may appear at all.
        int diagnoses, pages, perPage;
    };
    // Four free-style pages without diagnoses; four GE pages of 7 lines each and two extra
    // pages for the 12 more of 40.
    for (const PagedCase& c : {PagedCase{7, 0, 4, 0}, PagedCase{15, 40, 6, 7}}) {
        SCOPED_TRACE(c.design);
        auto report = draskentest::MakeReport(c.design, c.diagnoses, 0);
        ASSERT_TRUE(report);
        const fs::path pdf = dir / ("design" + std::to_string(c.design) + ".pdf");
        ASSERT_TRUE(draskentest::PrintToPdf(report->document, pdf));
        ASSERT_EQ(draskentest::PdfPageCount(pdf), c.pages);
        for (int page = 1; page <= 4; ++page) {
            const std::set<std::string> texts = Texts(draskentest::PdfWords(pdf, page, 297, 210));
            // Checks absence as well as presence: aVR has k = 1, so it must be found on page 2 and
            // be missing from pages 1, 3 and 4.
            for (size_t k = 0; k < leads.size(); ++k)
                for (const std::string& lead : leads[k])
                    EXPECT_EQ(texts.count(lead), k + 1 == static_cast<size_t>(page) ? 1u : 0u) << page << " " << lead;
        }
        int shown = 0;
        for (int page = 1; page <= c.pages; ++page) {
            const int lines = CountPrefixed(draskentest::PdfWords(pdf, page, 297, 210), "Dx-");
            EXPECT_LE(lines, c.perPage) << page;
            shown += lines;
        }
        // The bound per page would also accept empty pages; the total catches lost or repeated
        // lines. For design 15, four pages of 7 hold 28 and the other two share 12.
        EXPECT_EQ(shown, c.diagnoses);
    }
}

TEST(VyxREVendorLayoutTest, PhilipsPagesShowAtMostEightDiagnosisLines)
{
    const fs::path dir = draskentest::Scratch("vendor_philips");
    // 12 x 1 keeps every line for its extra pages; 3 x 4 shows eight on its own page.
    struct PhilipsCase {
        unsigned design;
        // firstPage is an exact count, while the later pages are only bounded.
        int pages, firstPage;
    };
    for (const PhilipsCase& c : {PhilipsCase{26, 3, 0}, PhilipsCase{28, 2, 8}}) {
        SCOPED_TRACE(c.design);
        auto report = draskentest::MakeReport(c.design, 12, 0);
        ASSERT_TRUE(report);
        const fs::path pdf = dir / ("design" + std::to_string(c.design) + ".pdf");
        ASSERT_TRUE(draskentest::PrintToPdf(report->document, pdf));
        ASSERT_EQ(draskentest::PdfPageCount(pdf), c.pages);
        EXPECT_EQ(CountPrefixed(draskentest::PdfWords(pdf, 1, 297, 210), "Dx-"), c.firstPage);
        int shown = 0;
        for (int page = 1; page <= c.pages; ++page) {
            const int lines = CountPrefixed(draskentest::PdfWords(pdf, page, 297, 210), "Dx-");
            EXPECT_LE(lines, 8) << page;
            shown += lines;
        }
        // Design 26 has to spread all 12 over pages 2 and 3, and design 28 leaves 4 for page 2.
        EXPECT_EQ(shown, 12);
    }
}

}  // namespace
