// The report form: a study's list of reports in the combo box over the browser, the chosen
// report's page shown beneath it, one report alone filling the view, and the list read from
// its file.
#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelDoc.h"
#include "Torvel/TorvelIds.h"
#include "Torvel/TorvelView.h"

#include "Ambrel/DcmApp.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"

#include "testkit/TestKit.h"
#include "ui/ScreenGrab.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Opens a report of the list as the program does: its page becomes the document's.
class ReportApp : public CWinApp {
public:
    ReportApp() : CWinApp(L"Torvel") {}
    CDocument* OpenDocumentFile(LPCWSTR path) override
    {
        // Kept in the order of the calls, so a test can check which report a choice opened and
        // that it opened just one.
        opened.emplace_back(path);
        // Nothing is converted here: the page is the one Report() wrote beside the path, a.htm for
        // a file named a.
        doc->SetPagePath(CString(path) + L".htm");
        // A null sender leaves no view out, so the view that asked for the report is refreshed as
        // well.
        doc->UpdateAllViews(nullptr);
        return doc;
    }
    // SetUp points this at the running test's document and TearDown clears it, because the
    // application object outlives each fixture.
    CTorvelDoc* doc = nullptr;
    std::vector<CString> opened;
};

ReportApp& TheApp()
{
    // One application serves every test in the process, built on first use. What it recorded stays
    // until SetUp clears it.
    static ReportApp app;
    return app;
}

// Puts a real view on a real document inside a bare popup frame. Tests fill the document through
// ShowList or by hand, drive the combo box with Choose, and read the outcome from the view's own
// controls.
class TorvelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(PELIDOR_TEST_TMP) / "torvelview";
        fs::remove_all(folder);
        fs::create_directories(folder);
        TheApp().doc = &doc;
        TheApp().opened.clear();
        // The frame comes first because the view is created as its child. Both are 600 by 400, so
        // expected rectangles can be taken from the view's client area.
        ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Torvel", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        view = new CTorvelView;
        // The view is attached to the document before its window exists, so the document is
        // already in reach when Create runs.
        doc.AddView(view);
        ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 59648));
    }

    void TearDown() override
    {
        // Destroying the frame takes its child window, the view, with it. It happens here, while
        // the document member the view is attached to is still alive.
        frame.DestroyWindow();
        TheApp().doc = nullptr;
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // A report file name and its page beside it, "<name>.htm", naming the report.
    std::string Report(const std::string& name) const
    {
        // Only the page is written. The returned path has no file of its own, which is enough
        // because ReportApp opens pages and reads no reports.
        std::ofstream(Path(name + ".htm")) << "<html><body><p>Report " << name << "</p></body></html>";
        return Path(name);
    }

    std::string List(const std::string& name, const std::vector<std::vector<std::string>>& entries) const
    {
        // Each entry needs six strings in this order: index, date, completion, verification, title
        // and path. They go into the XML as they stand, so they must hold no markup characters.
        std::ofstream out(Path(name));
        out << "<srlist>";
        for (const auto& e : entries)
            out << "<srinfo index='" << e[0] << "'><report_dttm>" << e[1] << "</report_dttm><complete_stat>" << e[2]
                << "</complete_stat><verify_stat>" << e[3] << "</verify_stat><title_codes>" << e[4]
                << "</title_codes><file_path>" << e[5] << "</file_path></srinfo>";
        out << "</srlist>";
        return Path(name);
    }

    // What the document holds once a list has been read and its first report converted.
    void ShowList(const std::string& list)
    {
        // Dropping the old records lets a test call this twice and find only the second list's
        // entries.
        doc.DropRecords();
        const CString first = doc.ReadReportList(CString(list.c_str()));
        doc.SetListPath(CString(list.c_str()));
        // An empty XML document is enough to count as a converted report. Without one the view
        // shows neither list nor page, as NothingShowsWithoutAConvertedReport checks.
        doc.SetConvertedReport(CreateEmptyXMLDocument(FALSE));
        doc.SetPagePath(first + L".htm");
        // Called by hand, since the fixture builds the view itself and no document template sends
        // the first update.
        view->OnInitialUpdate();
    }

    std::vector<CString> Items() const
    {
        std::vector<CString> items;
        for (int i = 0; i < view->m_cboReport.GetCount(); ++i) {
            CString text;
            view->m_cboReport.GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }

    CRect RectOf(CWnd& child) const
    {
        // GetWindowRect answers in screen coordinates; the conversion makes the result comparable
        // with the view's client rectangle wherever the frame stands.
        CRect r;
        child.GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r;
    }

    void Choose(int item)
    {
        // SetCurSel changes the selection without notifying the parent, so the message a user's
        // click would cause is sent by hand: control id in the low word, CBN_SELCHANGE in the high
        // word, the combo box's handle in LPARAM.
        view->m_cboReport.SetCurSel(item);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(torvel::IDC_REPORT_COMBO, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(view->m_cboReport.GetSafeHwnd()));
    }

    fs::path folder;
    // Declared before the frame and so destroyed after it.
    CTorvelDoc doc;
    CWnd frame;
    CTorvelView* view = nullptr;
};

TEST_F(TorvelViewTest, AListOfThreeFillsTheComboOverTheFirstReportsPage)
{
    const std::string a = Report("a"), b = Report("b"), c = Report("c");
    ShowList(List("study.dat", {{"1", "1999", "C", "V", "T", a}, {"2", "2001", "P", "U", "X", b},
                                {"3", "2003", "C", "U", "Y", c}}));
    // A line is put together as date : [completion][verification] title, so 1999, C, V and T give
    // "1999 : [C][V] T".
    EXPECT_EQ(Items(), (std::vector<CString>{L"1999 : [C][V] T", L"2001 : [P][U] X", L"2003 : [C][U] Y"}));
    EXPECT_EQ(view->m_cboReport.GetCurSel(), 0);
    // The item data carries the entry's index from the list, not its position: the item at
    // position 2 holds 3.
    EXPECT_EQ(view->m_cboReport.GetItemData(2), 3u);
    EXPECT_EQ(view->m_explorer.GetLocationURL(), CString((a + ".htm").c_str()));
    EXPECT_GE(view->m_explorer.GetPlainText().Find(L"Report a"), 0);
    EXPECT_TRUE(view->m_cboReport.IsWindowVisible());
    EXPECT_FALSE(view->m_btnRunHaldric.IsWindowVisible());
    EXPECT_FALSE(view->m_btnRunHaldric.IsWindowEnabled());
    CRect client;
    view->GetClientRect(&client);
    // The combo box takes a band of kComboBand pixels across the top and the browser starts
    // exactly where it ends, with no gap or overlap.
    EXPECT_EQ(RectOf(view->m_explorer), CRect(0, CTorvelView::kComboBand, client.right, client.bottom));
    EXPECT_EQ(RectOf(view->m_cboReport), CRect(0, 0, client.right, CTorvelView::kComboBand));

    // The second item opens the second report; the list stays with its choice.
    Choose(1);
    // Just one path is recorded: ShowList set the first report's page directly, so only the choice
    // went through the application.
    ASSERT_EQ(TheApp().opened, (std::vector<CString>{CString(b.c_str())}));
    EXPECT_EQ(Items().size(), 3u);
    EXPECT_EQ(view->m_cboReport.GetCurSel(), 1);
    EXPECT_FALSE(doc.IsKeepList());
    EXPECT_EQ(view->m_explorer.GetLocationURL(), CString((b + ".htm").c_str()));
    EXPECT_GE(view->m_explorer.GetPlainText().Find(L"Report b"), 0);

    // A second list handed over replaces the first in the combo box.
    const std::string d = Report("d"), e = Report("e");
    ShowList(List("other.dat", {{"7", "2010", "C", "V", "P", d}, {"8", "2011", "C", "V", "Q", e}}));
    EXPECT_EQ(Items(), (std::vector<CString>{L"2010 : [C][V] P", L"2011 : [C][V] Q"}));
    EXPECT_EQ(view->m_cboReport.GetCurSel(), 0);
}

TEST_F(TorvelViewTest, OneReportAloneFillsTheViewAndAMissingPageGivesTheNotice)
{
    // No list is read here, so the document has a converted report but no records, and the combo
    // box stays hidden.
    doc.SetConvertedReport(CreateEmptyXMLDocument(FALSE));
    doc.SetPagePath(CString(Path("gone.htm").c_str()));
    view->OnInitialUpdate();
    EXPECT_FALSE(view->m_cboReport.IsWindowVisible());
    EXPECT_FALSE(view->m_btnRunHaldric.IsWindowVisible());
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(RectOf(view->m_explorer), client);
    // The address stays that of the missing file even though the text shown is the browser's own
    // notice.
    EXPECT_EQ(view->m_explorer.GetLocationURL(), CString(Path("gone.htm").c_str()));
    EXPECT_EQ(view->m_explorer.GetPlainText(), CString(CWebBrowser2::kMissingPage));
}

TEST_F(TorvelViewTest, NothingShowsWithoutAConvertedReport)
{
    const std::string a = Report("a"), b = Report("b");
    // The list and an existing page are both in place and only the converted report is lacking, so
    // the empty combo box and address can come from nothing else.
    doc.ReadReportList(CString(List("study.dat", {{"1", "1999", "C", "V", "T", a}, {"2", "", "", "", "", b}}).c_str()));
    doc.SetPagePath(CString((a + ".htm").c_str()));
    view->OnInitialUpdate();
    EXPECT_EQ(view->m_cboReport.GetCount(), 0);
    EXPECT_TRUE(view->m_explorer.GetLocationURL().IsEmpty());
}

TEST_F(TorvelViewTest, AnIndexThatIsNoNumberChoosesTheFirstRecordReadAsNought)
{
    const std::string a = Report("a"), b = Report("b"), c = Report("c");
    // The indexes are 1, 0 and x, and x reads as 0. Choosing the third item therefore looks for
    // index 0 and finds the second record first, so b is opened and not c.
    ShowList(List("study.dat", {{"1", "1999", "C", "V", "T", a}, {"0", "2000", "C", "V", "T", b},
                                {"x", "2001", "C", "V", "T", c}}));
    EXPECT_EQ(view->m_cboReport.GetItemData(2), 0u);
    Choose(2);
    EXPECT_EQ(TheApp().opened, (std::vector<CString>{CString(b.c_str())}));
}

// Runs of white space, line and paragraph breaks as one blank, as a reader compares texts.
std::wstring Words(const std::wstring& text)
{
    // A blank is only remembered when met and is written before the next visible character.
    // Leading and trailing runs thus vanish: "  Report\n\n a " becomes "Report a".
    std::wstring words;
    bool blank = false;
    for (const wchar_t c : text) {
        // The paragraph separator and the no-break space are named because iswspace depends on the
        // locale and need not count them.
        if (std::iswspace(c) || c == 0x2029 || c == 0xA0) {
            blank = !words.empty();
            continue;
        }
        if (blank)
            words += L' ';
        words += c;
        blank = false;
    }
    return words;
}

// A report made with pydicom whose long texts pass the object layer's text limit, with a number
// without a value and an image reference: the browser shows each item's concept and every text
// dsr2html gives for its value, in order; where dsr2html says "empty", the page says so too.
TEST_F(TorvelViewTest, EveryItemOfAReportShowsAsDsr2htmlGivesIt)
{
    // The same script is used twice: "make" writes the report, "texts" prints the lines the page
    // must show.
    const std::string report = Path("items.dcm"), script = std::string(PELIDOR_TEST_DATA) + "/sr_items.py";
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " make " + testkit::Quote(report)), 0);
    std::string listing;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " texts " + testkit::Quote(report),
                               &listing),
              0);
    CDcmApp::DcmInit();
    CTorvelApp::DcmApp().Register(L"AETITLE");
    const BOOL opened = doc.OnOpenDocument(CString(report.c_str()));
    // The object layer is shut down before the result is asserted, because a failed ASSERT leaves
    // the test at once and would skip these two calls.
    CTorvelApp::DcmApp().Release();
    CDcmApp::DcmExit();
    ASSERT_TRUE(opened);
    view->OnInitialUpdate();
    // The page and each wanted line go through Words alike, so differences in wrapping cannot fail
    // the comparison.
    const std::wstring shown = Words(view->m_explorer.GetPlainText().GetString());
    std::istringstream lines(listing);
    std::string line;
    size_t at = 0, texts = 0;
    while (std::getline(lines, line)) {
        const std::wstring wanted = Words(base::ToWide(line, CP_UTF8));
        // Each search starts where the last match ended. Texts must therefore appear in the
        // listing's order, and a text listed twice must be shown twice.
        const size_t found = shown.find(wanted, at);
        ASSERT_NE(found, std::wstring::npos) << "not shown after " << at << ": " << line.substr(0, 80);
        at = found + wanted.size();
        ++texts;
    }
    // With an empty listing the loop would check nothing and the test would pass, so at least one
    // line is required.
    EXPECT_NE(texts, 0u) << "dsr2html listed no items";
}

// The form on a real X server: the combo box reads the first report's line at the top and the
// browser below shows that report's page with its picture.
TEST_F(TorvelViewTest, OnTheScreenTheListIsOverThePageWithItsPicture)
{
    // The test runs in two roles. Without the variable it starts its own executable again on a
    // private X server, filtered to this one test, and reports that run's status; with the
    // variable set it is the child and does the checks below.
    if (std::getenv("TORVEL_TEST_XVFB") == nullptr) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string output;
        const int status = testkit::RunTool(testkit::OnOwnXServer("-screen 0 800x600x24") +
                                                "env TORVEL_TEST_XVFB=1 QT_QPA_PLATFORM=xcb " + testkit::Quote(self) +
                                                " --gtest_filter=" + filter,
                                            &output);
        // Status 125 is taken as having no X server to run on, which skips the test; any other
        // nonzero status is a failure.
        if (status == 125)
            GTEST_SKIP() << "no X server: " << output;
        EXPECT_EQ(status, 0) << output;
        return;
    }
    // A plain blue picture of known size, 160 by 90, can be found by colour and measured in rows.
    // It lies beside the page, so the relative src finds it.
    ASSERT_EQ(testkit::RunTool("convert -size 160x90 xc:'#0000FF' " + testkit::Quote(folder / "mark.png")), 0);
    const std::string a = Path("a"), b = Report("b"), c = Report("c");
    std::ofstream(a + ".htm") << "<html><body bgcolor='#FFFFFF'><h2>Chest findings</h2><img src='mark.png'>"
                                 "</body></html>";
    ShowList(List("study.dat", {{"1", "1999", "C", "V", "T", a}, {"2", "2001", "P", "U", "X", b},
                                {"3", "2003", "C", "U", "Y", c}}));
    // The picture's rows on the screen: below the combo box's band, none in it.
    int top = -1, bottom = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The page is drawn while messages are pumped, so the screen is grabbed again and again until
    // blue appears or 60 seconds have passed. In the latter case top is still -1 and the assertion
    // after the loop fails.
    while (top < 0 && std::chrono::steady_clock::now() < deadline) {
        AfxPumpPendingMessages();
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
        if (!GrabScreenArea(RECT{0, 0, 600, 400}, pixels, width, height))
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixels lie row by row, four bytes each: x 5, y 2 at width 600 starts at byte
                // 4820. Blue is matched as 255 in the first byte and 0 in the next two.
                const unsigned char* p = &pixels[static_cast<size_t>(y * width + x) * 4];
                if (p[0] == 255 && p[1] == 0 && p[2] == 0) {
                    // The first blue row stays in top while bottom moves on to the latest, so rows
                    // 100 to 189 would give the 90 checked below.
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
    }
    ASSERT_GE(top, CTorvelView::kComboBand) << "the page's picture is not shown below the list";
    EXPECT_EQ(bottom - top + 1, 90) << "the picture is cut";
    // Stored outside the fixture's folder, which SetUp wipes before each test, so the picture of
    // the form remains after the run.
    const fs::path shot = fs::path(PELIDOR_TEST_TMP) / "torvel-form.png";
    ASSERT_EQ(testkit::RunTool("import -window root " + testkit::Quote(shot)), 0);
    std::string text;
    // Only the top 30 rows are read, enlarged three times and turned gray for the recognition;
    // --psm 7 treats the image as a single line of text. The command's status is not checked, the
    // two expectations on the text decide.
    testkit::RunTool("convert " + testkit::Quote(shot) + " -crop 600x30+0+0 -scale 300% -colorspace Gray " +
                         testkit::Quote(folder / "band.png") + " && OMP_THREAD_LIMIT=1 tesseract " +
                         testkit::Quote(folder / "band.png") + " - --psm 7",
                     &text);
    // Tesseract reads "][" as "II" in this face: the two statuses are read around it.
    EXPECT_NE(text.find("1999 : [C"), std::string::npos) << text;
    EXPECT_NE(text.find("V] T"), std::string::npos) << text;
}

TEST(TorvelDocTest, TheListGivesItsEntriesAndTheFirstPathThatIsThere)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "torveldoc";
    fs::create_directories(folder);
    // The entries cover an attribute name in capitals, an empty path, and srinfo elements both
    // inside a study and directly under the root.
    std::ofstream(folder / "list.dat") << "<root><study><srinfo INDEX='4'><file_path/></srinfo>"
                                          "<srinfo index='5'><report_dttm>2002</report_dttm>"
                                          "<file_path>/r/two.dcm</file_path></srinfo></study>"
                                          "<srinfo index='6'><file_path>/r/three.dcm</file_path></srinfo></root>";
    CTorvelDoc doc;
    // Entry 4 comes first but has no path, so the path returned is that of entry 5. Entry 4 is
    // still kept as a record.
    EXPECT_EQ(doc.ReadReportList(CString((folder / "list.dat").c_str())), CString(L"/r/two.dcm"));
    ASSERT_EQ(doc.GetRecordCount(), 3);
    EXPECT_EQ(doc.GetRecord(0).index, CString(L"4"));
    EXPECT_EQ(doc.GetRecord(1).reportDttm, CString(L"2002"));
    // An element the entry lacks leaves its field empty and does not drop the record.
    EXPECT_TRUE(doc.GetRecord(1).verifyStat.IsEmpty());
    EXPECT_EQ(doc.GetRecord(2).filePath, CString(L"/r/three.dcm"));

    // The elements are never closed, so this is no well-formed XML. It and none.dat, which is not
    // written at all, must both give an empty path and no records.
    std::ofstream(folder / "bad.dat") << "<root><srinfo>";
    CTorvelDoc bad;
    EXPECT_TRUE(bad.ReadReportList(CString((folder / "bad.dat").c_str())).IsEmpty());
    EXPECT_TRUE(bad.ReadReportList(CString((folder / "none.dat").c_str())).IsEmpty());
    EXPECT_EQ(bad.GetRecordCount(), 0);
}

} // namespace
