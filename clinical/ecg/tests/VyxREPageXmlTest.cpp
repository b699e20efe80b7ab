// A page of every report object written, read back and written again: the two files are
// equal (cmp), xmllint accepts them, and a table asking for more cells than any report holds
// is refused while the rest of the page reads.
#include "DraskenTestKit.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"

#include "gdi/TolvaskOBJ_Box.h"
#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Table.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using draskentest::Scratch;
using draskentest::Wide;
using draskentest::XPath;

// The order of the AddObject calls is fixed by the tests: grid, wave, table, tied text, line and
// box are Object[1] to Object[6] in the XPath checks and GetObjectAt(0) to GetObjectAt(5) in code.
// Several of the values set here come back as literals in those checks, so change both sides
// together.
void FillPage(Tolvask_Page& page)
{
    auto* grid = new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 20, 250, 100, &page);
    grid->SetGridRuler(1, 2, 5);
    grid->GetGridInnerPen().SetPenNull(1);
    page.AddObject(grid);
    auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, &page);
    wave->SetValueID(VYX_RE_VALUE_RHYTHM_WAVE);
    // The wave has no samples behind it; the 4 is what the file must show as Wave/@type.
    wave->SetWave(nullptr, 4, 0, 0, 0);
    wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_SPLIT);
    wave->SetGainPos(-12, 1, TOLVASK_ALIGN_NEAR, 4);
    wave->InvertWave(1);
    page.AddObject(wave);
    auto* table = new TolvaskOBJ_Table(Gdiplus::UnitMillimeter, 10, 130, 0, 0, &page);
    // Three rows of two columns, 60 wide and 5 high. Widening column 0 on the next line makes the
    // saved ColWidth 80 then 60, while RowHeight stays 5, 5, 5.
    table->Create(3, 2, 60, 5);
    table->SetColumnWidth(0, 80);
    // Cell (0,0) takes in its right neighbour. It reads back with a column span of 2, and (0,1)
    // then has no object of its own.
    table->MergeCell(0, 0, 0, 1);
    table->SetCellObject(1, 0, RUNTIME_CLASS(TolvaskOBJ_TiedText));
    table->SetCellValue(1, 1, 10019, 0);
    table->SetText2(2, 0, L"Sinus rhythm");
    page.AddObject(table);
    auto* tied = new TolvaskOBJ_TiedText(Gdiplus::UnitMillimeter, 10, 160, 100, 6, &page);
    tied->SetText2(L"Normal ECG");
    tied->SetLineVerticalAligment(TOLVASK_ALIGN_FAR);
    page.AddObject(tied);
    auto* line = new TolvaskOBJ_Line(Gdiplus::UnitMillimeter, 10, 125, 287, 125, &page);
    line->SetPenColor(0xFF008000ul);
    page.AddObject(line);
    auto* box = new TolvaskOBJ_Box(Gdiplus::UnitMillimeter, 200, 150, 60, 20, &page);
    box->EnableRound(1, 4);
    box->EnableFill(1);
    page.AddObject(box);
}

// Comparing the two files is not enough alone: a setting dropped by the writer would be missing
// from both and they would still match. The XPath checks on the first file close that gap by
// naming values that must have been written.
TEST(VyxREPageXmlTest, EveryObjectReadsBackByteIdentical)
{
    const fs::path dir = Scratch("page_xml");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, Gdiplus::UnitMillimeter, 297, 210);
    FillPage(*page);
    document.AddPage(page);
    const fs::path a = dir / "a.xml", b = dir / "b.xml";
    ASSERT_EQ(document.SaveAs(Wide(a)), 1);
    std::string out;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(a) + " 2>&1", &out), 0) << out;
    // XPath counts from 1 and GetObjectAt from 0, so Object[3] here is the table fetched with
    // GetObjectAt(2) below.
    const std::string objects = "/TESSARIN_VYX_GDI_DOCUMENT/Page[1]/Object";
    EXPECT_EQ(XPath(a, "count(" + objects + ")"), "6");
    EXPECT_EQ(XPath(a, "string(" + objects + "[1]/VyxREOBJ_Grid/InnerRuler/@top)"), "2.00");
    EXPECT_EQ(XPath(a, "string(" + objects + "[1]/VyxREOBJ_Grid/OuterRuler/@top)"), "5.00");
    EXPECT_EQ(XPath(a, "string(" + objects + "[2]/VyxREOBJ_Wave/Wave/@type)"), "4");
    EXPECT_EQ(XPath(a, "string(" + objects + "[2]/VyxREOBJ_Wave/Wave/@invert)"), "1");
    EXPECT_EQ(XPath(a, "string(" + objects + "[2]/VyxREOBJ_Wave/Gain/@offset_x)"), "-12.00");
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/RowHeight)"), "5.000000,5.000000,5.000000");
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/ColWidth)"), "80.000000,60.000000");
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/Metrics/Cell[1]/@col_scale)"), "2");
    // Cells are numbered row by row, so (row, column) is Cell[row * 2 + column + 1]. The merged
    // cell (0,1) has an empty class but keeps its place: (1,0) is still Cell[3] and (1,1) is
    // Cell[4].
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/Metrics/Cell[2]/@class)"), "");
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/Metrics/Cell[3]/@class)"), "TolvaskOBJ_TiedText");
    EXPECT_EQ(XPath(a, "string(" + objects + "[3]/TolvaskOBJ_Table/Metrics/Cell[4]/@value)"), "10019");
    EXPECT_EQ(XPath(a, "string(" + objects + "[4]/TolvaskOBJ_TiedText/@align_tie)"), "2");
    EXPECT_EQ(XPath(a, "string(" + objects + "[6]/TolvaskOBJ_Box/@r_size)"), "4.00");

    Tolvask_Document read;
    ASSERT_EQ(read.Open(Wide(a)), 1);
    // A fatal check, because the next line indexes into the page.
    ASSERT_EQ(read.GetPage(0)->GetObjectCount(), 6);
    auto* table = dynamic_cast<TolvaskOBJ_Table*>(read.GetPage(0)->GetObjectAt(2));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetColumnSpan(0, 0), 2);
    EXPECT_EQ(table->GetObjectW(0, 1), nullptr);
    EXPECT_TRUE(dynamic_cast<TolvaskOBJ_TiedText*>(table->GetObjectW(1, 0)));
    ASSERT_EQ(read.SaveAs(Wide(b)), 1);
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(a) + " " + testkit::Quote(b) + " 2>&1", &out), 0) << out;
}

// A good file is saved once, then each case changes the table's row and col attributes and leaves
// the cells of the 3 x 2 table as they were. A refused table stays on the page with no rows, and
// Open still reports success.
TEST(VyxREPageXmlTest, OversizedTableIsRefusedAndThePageReadsOn)
{
    const fs::path dir = Scratch("page_table_limit");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, Gdiplus::UnitMillimeter, 297, 210);
    FillPage(*page);
    document.AddPage(page);
    const fs::path a = dir / "a.xml";
    ASSERT_EQ(document.SaveAs(Wide(a)), 1);
    struct Case {
        const char* rows;
        const char* cols;
        int expectRows;  // -1: refused
    };
    // 5000 x 2 is 10000 cells and is accepted, 10000 x 2 is 20000 and is refused, so the limit
    // lies between them. A negative count gives an empty table. The last pair needs a product
    // wider than 32 bits: 2147483647 squared would wrap to 1 and pass for a tiny table.
    const Case cases[] = {{"100000000", "2", -1}, {"10000", "2", -1}, {"5000", "2", 5000}, {"-3", "2", 0},
                          {"2147483647", "2147483647", -1}};
    for (const Case& c : cases) {
        std::ifstream in(a);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        // This matches the writer's exact text, attribute order included. If that format changes,
        // the assertion below stops the test before an unedited file can be read as a case.
        const std::string from = "<TolvaskOBJ_Table row=\"3\" col=\"2\"";
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, from.size(),
                    std::string("<TolvaskOBJ_Table row=\"") + c.rows + "\" col=\"" + c.cols + "\"");
        const fs::path hostile = dir / "hostile.xml";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Open reads it.
        std::ofstream(hostile) << xml;
        Tolvask_Document read;
        ASSERT_EQ(read.Open(Wide(hostile)), 1) << c.rows;
        ASSERT_EQ(read.GetPage(0)->GetObjectCount(), 6) << c.rows;
        auto* table = dynamic_cast<TolvaskOBJ_Table*>(read.GetPage(0)->GetObjectAt(2));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->GetRowCount(), c.expectRows < 0 ? 0 : c.expectRows) << c.rows;
        // The box comes after the table, so finding it at index 5 shows that reading went on past
        // the refused element.
        EXPECT_TRUE(dynamic_cast<TolvaskOBJ_Box*>(read.GetPage(0)->GetObjectAt(5))) << c.rows;
    }
}

}  // namespace
