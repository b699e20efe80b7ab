// The diagnosis table: leader lines beside printed comments only, every cell emptied on
// reset, a one-column table untouched by the rule, and the XML of a plain table under its
// own class element (compared with cmp after the one name is swapped, and read back).
#include "DraskenTestKit.h"

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREOBJ_DiagnosisTable.h"
#include "ecg/VyxREPage.h"

#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Text.h"
#include "gdi/Tolvask_Util.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using draskentest::Narrow;
using draskentest::Wide;

// Ten rows: statements (tied texts) bound to 10017, comments to 10018, row by row; the
// table's own value id is 10020.
template <typename Table>
Table* StatementTable(Tolvask_Page& page, int columns)
{
    auto* table = new Table(Gdiplus::UnitMillimeter, 50, 20, 0, 0, &page);
    table->SetValueID(10020);
    table->Create(10, static_cast<unsigned>(columns), 100, 4);
    for (int i = 0; i < 10; ++i) {
        table->SetCellObject(i, 0, RUNTIME_CLASS(TolvaskOBJ_TiedText));
        table->SetCellValue(i, 0, 10017, i);
        if (columns > 1)
            table->SetCellValue(i, 1, 10018, i);
    }
    page.AddObject(table);
    return table;
}

void AddStatements(VyxREFile& file)
{
    const wchar_t* comments[] = {L"a", L"b", L"c", L"", L"", L""};
    for (int i = 0; i < 6; ++i) {
        CString statement;
        statement.Format(L"Statement %d", i);
        file.m_Examination.AddDiagnosis(_bstr_t(statement.GetString()), _bstr_t(comments[i]));
    }
}

int TieOf(TolvaskOBJ_Table& table, int row)
{
    return dynamic_cast<TolvaskOBJ_TiedText*>(table.GetObjectW(row, 0))->IsShowTie();
}

TEST(VyxREOBJ_DiagnosisTableTest, TiesFollowTheCommentsAndResetEmptiesEveryCell)
{
    VyxREFile file;
    AddStatements(file);
    VyxREDataSource source;
    source.SetREFile(&file);
    VyxREPage page(1, Gdiplus::UnitMillimeter, 297, 210);
    auto* table = StatementTable<VyxREOBJ_DiagnosisTable>(page, 2);
    table->SetText2(0, 1, L"stale");
    table->SetDataValue(&source);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TieOf(*table, i), i < 3 ? 1 : 0) << i;
    EXPECT_EQ(Narrow(table->GetObject_Tolvask_Text(4, 0)->GetText()), "Statement 4");
    // Further down the list: rows 0 and 1 show statements 2 and 3, only row 0 has a comment.
    page.SetDiagnosisStartIndex(2);
    table->SetDataValue(&source);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TieOf(*table, i), i < 1 ? 1 : 0) << i;
    // A cell bound to another value is emptied as well.
    table->SetCellValue(9, 0, 301, 0);
    table->SetText2(9, 0, L"left over");
    table->ResetData();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(table->GetObject_Tolvask_Text(i, j)->IsEmpty()) << i << "," << j;
    // One column: texts refresh, no tie is touched.
    auto* narrow = StatementTable<VyxREOBJ_DiagnosisTable>(page, 1);
    dynamic_cast<TolvaskOBJ_TiedText*>(narrow->GetObjectW(5, 0))->ShowTie(0);
    narrow->SetDataValue(&source);
    EXPECT_EQ(Narrow(narrow->GetObject_Tolvask_Text(0, 0)->GetText()), "Statement 2");
    EXPECT_EQ(TieOf(*narrow, 0), 1);
    EXPECT_EQ(TieOf(*narrow, 5), 0);
    // Without a source every bound cell is empty and no tie shows.
    table->SetDataValue(nullptr);
    EXPECT_EQ(TieOf(*table, 0), 0);
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(VyxREOBJ_DiagnosisTableTest, StoredAsATableUnderItsOwnName)
{
    const fs::path dir = draskentest::Scratch("diagnosis_table_xml");
    const auto save = [&](auto* tag, const fs::path& path) {
        using Table = std::remove_pointer_t<decltype(tag)>;
        Tolvask_Document document;
        auto* page = new Tolvask_Page(1, Gdiplus::UnitMillimeter, 297, 210);
        auto* table = StatementTable<Table>(*page, 2);
        table->SetTextColor(0, 0, Gdiplus::Color(0xFFFF0000));
        table->GetTableStyle().SetLineNullAll(1);
        document.AddPage(page);
        return document.SaveAs(Wide(path));
    };
    ASSERT_EQ(save(static_cast<VyxREOBJ_DiagnosisTable*>(nullptr), dir / "diagnosis.xml"), 1);
    ASSERT_EQ(save(static_cast<TolvaskOBJ_Table*>(nullptr), dir / "plain.xml"), 1);
    EXPECT_EQ(draskentest::XPath(dir / "diagnosis.xml", "count(//VyxREOBJ_DiagnosisTable)"), "1");
    std::string swapped = ReadAll(dir / "diagnosis.xml");
    const std::string name = "VyxREOBJ_DiagnosisTable";
    for (size_t at = swapped.find(name); at != std::string::npos; at = swapped.find(name, at))
        swapped.replace(at, name.size(), "TolvaskOBJ_Table");
    std::ofstream(dir / "swapped.xml", std::ios::binary) << swapped;
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(dir / "swapped.xml") + " " + testkit::Quote(dir / "plain.xml")),
              0);
    // Read back it is a diagnosis table again and writes the same file.
    Tolvask_Document document;
    ASSERT_EQ(document.Open(Wide(dir / "diagnosis.xml")), 1);
    ASSERT_EQ(document.GetPageCount(), 1u);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(VyxREOBJ_DiagnosisTable, document.GetPage(0)->GetObjectAt(0)));
    ASSERT_EQ(document.SaveAs(Wide(dir / "again.xml")), 1);
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(dir / "again.xml") + " " + testkit::Quote(dir / "diagnosis.xml")),
              0);
}

}  // namespace
