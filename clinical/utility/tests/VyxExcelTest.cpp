#include "utility/VyxExcel.h"

#include "SaltrekTestSupport.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using saltrektest::Narrow;
using saltrektest::Scratch;
using saltrektest::Wide;

std::string Python(const std::string& script, const std::filesystem::path& file)
{
    const auto program = file.parent_path() / "script.py";
    std::ofstream(program) << script;
    std::string out;
    testkit::RunTool("/usr/bin/python3 " + testkit::Quote(program) + " " + testkit::Quote(file), &out);
    return out;
}

// Patients (text, number, date, boolean) and a second sheet the tests must leave alone.
std::filesystem::path MakeWorkbook(const std::filesystem::path& folder)
{
    const auto file = folder / "patients.xls";
    Python("import sys, datetime, xlwt\n"
           "b = xlwt.Workbook()\n"
           "s = b.add_sheet('Patients')\n"
           "for c, h in enumerate(['Name', 'Age', 'Seen', 'Paid']): s.write(0, c, h)\n"
           "s.write(1, 0, 'Kim'); s.write(1, 1, 12); s.write(1, 3, True)\n"
           "s.write(1, 2, datetime.datetime(2024, 3, 5, 14, 30, 0), xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM:SS'))\n"
           "s.write(2, 0, 'Lee'); s.write(2, 1, 3.25)\n"
           "o = b.add_sheet('Other')\n"
           "o.write(0, 0, 'keep'); o.write(4, 2, 7)\n"
           "b.save(sys.argv[1])\n",
           file);
    return file;
}

// What xlrd reads: one line per row, cells as repr of their value.
const char* const kXlrdDump =
    "import sys, xlrd\n"
    "b = xlrd.open_workbook(sys.argv[1])\n"
    "for s in b.sheets():\n"
    "    print(s.name, s.nrows)\n"
    "    for r in range(s.nrows): print('|'.join(str(c.value) for c in s.row(r)))\n";

TEST(VyxExcel, ReadsWorkbooksAsXlrdSeesThem)
{
    const auto folder = Scratch("excel_read");
    const auto file = MakeWorkbook(folder);
    VyxExcel excel;
    EXPECT_EQ(excel.Open(Wide(folder)), 0);
    EXPECT_EQ(excel.Open(Wide(folder / "none.xls")), 0);
    EXPECT_EQ(excel.GetLastError(), CString());
    ASSERT_EQ(excel.Open(Wide(file)), 1);
    EXPECT_EQ(excel.OpenSheet(L"Missing"), 0);
    EXPECT_EQ(excel.OpenSheet(L"Patients$A1:B2]; DROP"), 0);
    ASSERT_EQ(excel.OpenSheet(L"Patients"), 1);
    EXPECT_EQ(excel.GetRowCount(), 2);
    EXPECT_EQ(excel.GetText(0, 0), CString(L"Kim"));
    EXPECT_EQ(excel.GetText(0, 1), CString(L"12.000000"));
    EXPECT_EQ(excel.GetText(0, 2), CString(L"2024-03-05 14:30:00"));
    EXPECT_EQ(excel.GetText(1, 1), CString(L"3.250000"));
    EXPECT_EQ(excel.GetText(0, 3), CString(L"1.000000"));
    EXPECT_EQ(excel.GetText(1, 3), CString());
    EXPECT_EQ(excel.GetText(2, 0), CString());
    EXPECT_EQ(excel.GetLastError(), CString());

    EXPECT_EQ(excel.Seek(4, 0), 0);
    EXPECT_EQ(excel.GetLastError(), CString(L"Row is over!!"));
    EXPECT_EQ(excel.Seek(-1, 0), 1);
    EXPECT_EQ(excel.GetCurRow(), -1);
    EXPECT_EQ(excel.MovePrevious(), 0);
    ASSERT_EQ(excel.MoveFirst(), 1);
    EXPECT_EQ(excel.MovePrevious(), 0);
    EXPECT_EQ(excel.GetCurRow(), 0);
    ASSERT_EQ(excel.MoveNext(0), 1);
    EXPECT_EQ(excel.MoveNext(0), 0);
    EXPECT_EQ(excel.GetCurRow(), 1);

    std::ofstream(folder / "text.xls") << "Name,Age\nKim,12\n";
    VyxExcel bad;
    EXPECT_EQ(bad.Open(Wide(folder / "text.xls")), 0);
    EXPECT_EQ(bad.GetLogData().nCategory, Vyx_LOGCAT_ADO);
    const std::string whole = saltrektest::ReadAll(file);
    std::ofstream(folder / "cut.xls", std::ios::binary) << whole.substr(0, whole.size() / 2);
    EXPECT_EQ(bad.Open(Wide(folder / "cut.xls")), 0);
    VyxExcel closed;
    EXPECT_EQ(closed.GetText(0, 0), CString());
    EXPECT_EQ(closed.GetLastError(), CString(L"Excel is not opened"));
    EXPECT_EQ(closed.Seek(0, 0), 0);
    EXPECT_EQ(closed.GetLastError(), CString(L"Recordset is not opened!!"));
}

TEST(VyxExcel, WritesWorkbooksThatXlrdAndTheSpreadsheetProgramRead)
{
    const auto folder = Scratch("excel_write");
    const auto file = MakeWorkbook(folder);
    {
        VyxExcel excel;
        ASSERT_EQ(excel.Open(Wide(file)), 1);
        ASSERT_EQ(excel.OpenSheet(L"Patients"), 1);
        ASSERT_EQ(excel.SetText(1, 0, L"Lee; Ann \"x'"), 1);
        ASSERT_EQ(excel.Seek(4, 1), 1);  // two rows past the last: appended
        EXPECT_EQ(excel.GetRowCount(), 5);
        ASSERT_EQ(excel.SetText(4, 1, L"new"), 1);
        ASSERT_EQ(excel.DeleteSheetEx(L"Other", L"C5", L"C5"), 1);
        EXPECT_EQ(excel.DeleteSheetEx(L"Other", L"C5", L"ZZ9"), 0);
    }
    EXPECT_EQ(Python(kXlrdDump, file),
              "Patients 6\n"
              "Name|Age|Seen|Paid\n"
              // FreeXL reads a boolean cell as the number it holds: a rewrite keeps it as 1.
              "Kim|12.0|45356.604166666664|1.0\n"
              "Lee; Ann \"x'|3.25||\n"
              "|||\n"
              "|||\n"
              "|new||\n"
              "Other 1\n"
              "keep\n");
    std::string out;
    ASSERT_EQ(testkit::RunTool("cd " + testkit::Quote(folder) + " && HOME=" + testkit::Quote(folder)
                                   + " soffice --headless --convert-to csv " + testkit::Quote(file) + " >/dev/null 2>&1"),
              0);
    EXPECT_EQ(saltrektest::ReadAll(folder / "patients.csv"),
              "Name,Age,Seen,Paid\n"
              "Kim,12,2024-03-05 14:30:00,1\n"
              "\"Lee; Ann \"\"x'\",3.25,,\n"
              ",,,\n"
              ",,,\n"
              ",new,,\n");
    {
        // A range with its field names and no rows: writing row 0 appends it.
        VyxExcel excel;
        ASSERT_EQ(excel.Open(Wide(file)), 1);
        ASSERT_EQ(excel.OpenSheetEx(L"Patients", L"A1", L"B1"), 1);
        EXPECT_EQ(excel.GetRowCount(), 0);
        EXPECT_EQ(excel.SetText(0, 0, L"one"), 0);  // row 2 lies outside the range A1:B1
        ASSERT_EQ(excel.OpenSheetEx(L"Patients", L"A1", L"B9"), 1);
        EXPECT_EQ(excel.GetRowCount(), 5);
        ASSERT_EQ(excel.MoveLast(), 1);
        ASSERT_EQ(excel.MoveNext(1), 1);
        EXPECT_EQ(excel.GetRowCount(), 6);
        ASSERT_EQ(excel.SetText(1, L"last"), 1);
        EXPECT_EQ(excel.GetText(5, 1), CString(L"last"));
    }
    VyxExcel again;
    ASSERT_EQ(again.Open(Wide(file)), 1);
    ASSERT_EQ(again.OpenSheet(L"Patients"), 1);
    EXPECT_EQ(again.GetText(0, 2), CString(L"2024-03-05 14:30:00"));
}

} // namespace
