// The report document: a report made by xml2dsr (and the same data set bare) converted as
// xsltproc converts our export, the patient's name and id as dcmdump reads them, a page that
// holds every text dsr2xml lists and no script, the patient's name shown as words, and the
// failures of bad input.
#include "TorvelFixtures.h"

#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelDoc.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testkit::Quote;
using torveltest::Shell;

CString WidePath(const fs::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8).c_str());
}

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

// Answers every box and keeps its text.
std::vector<std::string>& Boxes()
{
    // The list outlives a single test, so SetUp clears it and the tests that open several files
    // clear it between them.
    static std::vector<std::string> boxes;
    return boxes;
}

// Answering OK at once keeps a box from waiting for a user.
int AnswerBox(LPCWSTR text, LPCWSTR, UINT, void*)
{
    Boxes().push_back(Narrow(text));
    return IDOK;
}

// Starts the toolkit and catches message boxes, so that a test can open documents without a window
// and then see which boxes came up.
class TorvelDocOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        SetMessageBoxHook(AnswerBox, nullptr);
        CDcmApp::DcmInit();
        // As the program's start-up registers it.
        CTorvelApp::DcmApp().Register(L"AETITLE");
    }
    void TearDown() override
    {
        // Takes the hook away first, then releases the application before the toolkit ends.
        SetMessageBoxHook(nullptr, nullptr);
        CTorvelApp::DcmApp().Release();
        CDcmApp::DcmExit();
    }

    // Our export of the report, saved, as the document makes it before its style sheet.
    static fs::path SaveExport(const fs::path& report, const fs::path& out, bool bare)
    {
        CDcmObject object;
        unsigned long failing = 0;
        // A bare data set has no file header to name its transfer syntax, so it is read as a
        // stream with the syntax given here. The other form is opened and read as a file.
        const bool read = bare ? object.Create() == DCM_SUCCESS &&
                                     object.ReadStreamFile(0x00080000, 0xFFFCFFFC, IMPLICIT_LITTLE_ENDIAN, &failing,
                                                           WidePath(report)) == DCM_SUCCESS
                               : object.Open(WidePath(report)) == DCM_SUCCESS &&
                                     object.ReadFile(CTorvelApp::DcmApp()) == DCM_SUCCESS;
        // A function that returns a value cannot use the ASSERT macros, so a failed read is
        // recorded and the export goes on.
        EXPECT_TRUE(read) << report;
        IXMLDOMDocumentPtr exported = IXMLDOMDocumentPtr::Create();
        CDcmXMLDOMDocument(1).Export(&object, exported, L"utf-8");
        EXPECT_TRUE(SaveXMLFile(exported, WidePath(out)));
        return out;
    }
};

// Converts the same report twice, once as a file with its header and once bare, and compares the
// document's XML with one made outside the program from the same export. The rest checks the page,
// the folder it lies in, and what becomes of both on a second open and at the end.
TEST_F(TorvelDocOpenTest, ReportsConvertAsXsltprocConvertsTheExport)
{
    const fs::path dir = torveltest::Scratch("convert");
    const fs::path sheets = fs::path(PELIDOR_PAGE_FILES);
    for (const bool bare : {false, true}) {
        const fs::path report =
            torveltest::MakeReport(dir / (bare ? "bare.dcm" : "report.dcm"), torveltest::ReportTexts(), bare);
        ASSERT_FALSE(report.empty());
        auto doc = std::make_unique<CTorvelDoc>();
        // On failure the text of the first box is printed, as it tells why the open failed.
        ASSERT_TRUE(doc->OnOpenDocument(WidePath(report))) << bare << (Boxes().empty() ? "" : Boxes()[0]);
        EXPECT_TRUE(Boxes().empty());
        const fs::path xml(Narrow(doc->GetXmlPath()));
        const fs::path page(Narrow(doc->GetPagePath()));
        ASSERT_TRUE(fs::exists(xml));
        ASSERT_TRUE(fs::exists(page));
        // The run's folder is the user's alone, inside the programs' temporary folder.
        struct stat info {};
        ASSERT_EQ(stat(xml.parent_path().c_str(), &info), 0);
        // Only the owner may enter or list the folder, since patient data lies in it.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(xml.parent_path().parent_path(), fs::path(Narrow(UserTempFolder())).parent_path());
        const fs::path exported = SaveExport(report, dir / "export.xml", bare);
        Shell("xsltproc " + Quote(sheets / "JqDCMSR.xsl") + " " + Quote(exported) + " > " + Quote(dir / "expected.xml"));
        // Both sides are put into canonical form, so differences such as the order of attributes
        // do not count.
        EXPECT_EQ(Shell("xmllint --c14n " + Quote(xml)), Shell("xmllint --c14n " + Quote(dir / "expected.xml")));
        // xmllint ends its answer with a line break, which is added to the dcmdump value before
        // comparing.
        EXPECT_EQ(Shell("xmllint --xpath 'string(/SR/Patient/@N)' " + Quote(xml)),
                  testkit::DcmdumpValue(report, "0010,0010") + "\n");
        EXPECT_EQ(Shell("xmllint --xpath 'string(/SR/Patient/@I)' " + Quote(xml)),
                  testkit::DcmdumpValue(report, "0010,0020") + "\n");
        EXPECT_EQ(Narrow(doc->GetTitle()), "DOE^JOHN (12345)");
        EXPECT_EQ(Shell("/usr/bin/python3 " + Quote(fs::path(PELIDOR_TEST_DATA) / "check_page.py") + " " + Quote(page) +
                        " " + Quote(report)),
                  "ok\n");
        const std::string source = torveltest::ReadText(page);
        EXPECT_NE(source.find("<title>Tessarin SR Viewer</title>"), std::string::npos);
        // The report holds a script tag as text; the page must show it escaped and so not run it.
        EXPECT_NE(source.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
        // The pictures have to lie beside the page.
        EXPECT_TRUE(fs::exists(page.parent_path() / "Company.jpg"));
        EXPECT_TRUE(fs::exists(page.parent_path() / "section.gif"));
        // A second open numbers on; the folder goes with the document.
        const std::string first = xml.filename().string();
        ASSERT_TRUE(doc->OnOpenDocument(WidePath(report)));
        // Skips the "~T" and reads up to the dot: "~T7.xml" gives 7, and the second open must then
        // write "~T8.xml".
        const int n = std::stoi(first.substr(2));
        EXPECT_EQ(fs::path(Narrow(doc->GetXmlPath())).filename().string(), "~T" + std::to_string(n + 1) + ".xml");
        // The path is kept before the document goes, because its destruction is what removes the
        // folder.
        const fs::path folder = xml.parent_path();
        EXPECT_TRUE(fs::exists(folder));
        doc.reset();
        EXPECT_FALSE(fs::exists(folder));
    }
}

// Each box keeps its own first line and names the file that could not be shown and why.
TEST_F(TorvelDocOpenTest, BadInputSaysFileOpenFailed)
{
    const fs::path dir = torveltest::Scratch("bad");
    torveltest::WriteText(dir / "not.dcm", "this is no DICOM file at all");
    torveltest::WriteText(dir / "empty.dcm", "");
    torveltest::WriteText(dir / "broken.dat", "<viewer><srinfo>");
    const fs::path whole = torveltest::MakeReport(dir / "whole.dcm", torveltest::ReportTexts());
    ASSERT_FALSE(whole.empty());
    const std::string bytes = torveltest::ReadText(whole);
    // Half of a good report begins like a valid file and breaks off later, so the failure comes
    // while reading and not at the first bytes.
    torveltest::WriteText(dir / "cut.dcm", bytes.substr(0, bytes.size() / 2));
    const struct {
        const char* name;
        const char* named;   // the file the box names
        const char* reason;  // a part of the reason
    } cases[] = {{"not.dcm", "not.dcm", ""},
                 {"empty.dcm", "empty.dcm", "the file is empty"},
                 {"cut.dcm", "cut.dcm", ""},
                 {"broken.dat", "broken.dat", "names no report file"}};
    // One document takes all the bad files in turn, so each failure must leave it fit for the next
    // open.
    CTorvelDoc doc;
    for (const auto& c : cases) {
        Boxes().clear();
        EXPECT_FALSE(doc.OnOpenDocument(WidePath(dir / c.name))) << c.name;
        // Stops the test unless there is exactly one box, as the next line reads the first.
        ASSERT_EQ(Boxes().size(), 1u) << c.name;
        const std::string& box = Boxes()[0];
        EXPECT_EQ(box.rfind("File open failed\n\n", 0), 0u) << box;
        EXPECT_NE(box.find((dir / c.named).string()), std::string::npos) << box;
        // Takes what follows the line with the file's name. In a box that ends with the path, a
        // line break and "the file is empty", the reason is that last text.
        const std::string reason = box.substr(box.find('\n', box.find(c.named)) + 1);
        EXPECT_FALSE(reason.empty()) << box;
        // An empty expected text is found in every reason, so for those cases the check above,
        // that some reason is given, is the one that counts.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << box;
    }
    // The list came last and named no report, so no records may be left behind.
    EXPECT_EQ(doc.GetRecordCount(), 0);
    Boxes().clear();
    EXPECT_FALSE(doc.OnOpenDocument(WidePath(dir / "missing.dcm")));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(doc.HasConvertedReport());
}

// Moves a file of the program's folder away for the length of a case.
class MovedAway {
public:
    explicit MovedAway(const fs::path& file) : m_file(file), m_aside(fs::path(file).concat(".aside"))
    {
        // Throws if the file cannot be moved, so a case does not run with the sheet still in
        // place.
        fs::rename(m_file, m_aside);
    }
    ~MovedAway()
    {
        // A destructor must not throw, so an error while moving the file back is swallowed.
        std::error_code ignored;
        fs::rename(m_aside, m_file, ignored);
    }
    // A copy would move the file back a second time, and possibly too early.
    MovedAway(const MovedAway&) = delete;
    MovedAway& operator=(const MovedAway&) = delete;

private:
    fs::path m_file, m_aside;
};

TEST_F(TorvelDocOpenTest, MissingStyleSheetsLeaveThePageUnwrittenButTheReportOpen)
{
    const fs::path dir = torveltest::Scratch("nosheets");
    const fs::path report = torveltest::MakeReport(dir / "r.dcm", torveltest::ReportTexts());
    ASSERT_FALSE(report.empty());
    // The link leads to the running test program, and the sheets are moved away from the folder it
    // lies in.
    const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
    for (const char* sheet : {"JqDCMSR.xsl", "SRReader.xsl"}) {
        // Lives for one turn of the loop, so the first sheet is back before the second is taken
        // away, even if the turn ends early.
        const MovedAway away(programFolder / sheet);
        CTorvelDoc doc;
        // The open succeeds without a page or a box: a missing sheet does not count as a bad
        // report.
        EXPECT_TRUE(doc.OnOpenDocument(WidePath(report))) << sheet;
        EXPECT_FALSE(fs::exists(Narrow(doc.GetPagePath()))) << sheet;
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(TorvelDocOpenTest, AListShowsItsFirstReportWithAPath)
{
    const fs::path dir = torveltest::Scratch("list");
    const fs::path a = torveltest::MakeReport(dir / "a.dcm", torveltest::ReportTexts());
    // Another name and id make it visible in the title which report was opened.
    torveltest::ReportTexts other;
    other.last = "ROE";
    other.id = "777";
    const fs::path b = torveltest::MakeReport(dir / "b.dcm", other);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // The first entry has no path, so b is the first that can be shown, while all three entries
    // still count as records.
    const fs::path list = torveltest::MakeList(dir / "study.dat", {"", b.string(), a.string()});
    CTorvelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WidePath(list)));
    EXPECT_EQ(doc.GetRecordCount(), 3);
    EXPECT_EQ(Narrow(doc.GetReportPath()), b.string());
    EXPECT_EQ(Narrow(doc.GetTitle()), "ROE^JOHN (777)");
    // A report of the list, kept: the records stay; an unrelated report drops them.
    doc.SetKeepList(TRUE);
    ASSERT_TRUE(doc.OnOpenDocument(WidePath(a)));
    EXPECT_EQ(doc.GetRecordCount(), 3);
    // No view is attached here to clear the flag, as CTorvelView does on an update, so the test
    // clears it.
    doc.SetKeepList(FALSE);
    ASSERT_TRUE(doc.OnOpenDocument(WidePath(a)));
    EXPECT_EQ(doc.GetRecordCount(), 0);
}

// The page's patient cell, as xsltproc turns a converted report with that name into the page:
// the components in the order dsr2html gives them.
TEST(TorvelPage, ThePatientsNameShowsItsComponentsAsWords)
{
    // Runs the style sheet through xsltproc alone, so it needs neither the toolkit nor the fixture
    // above.
    const fs::path dir = torveltest::Scratch("names");
    const fs::path sheet = fs::path(PELIDOR_PAGE_FILES) / "SRReader.xsl";
    // The stored order is family, given, middle, prefix, suffix. "DOE^JOHN^Q^DR^JR" is shown as
    // "DR JOHN Q DOE, JR", and empty components leave neither a space nor a comma behind.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"HARTLEY^ROSE", "ROSE HARTLEY"},
                 {"DOE^JOHN^Q^DR^JR", "DR JOHN Q DOE, JR"},
                 {"DOE^^^^", "DOE"},
                 {"^ROSE", "ROSE"},
                 {"SMITH", "SMITH"},
                 {"", ""}};
    for (const auto& c : cases) {
        // The smallest converted report that gives the sheet a patient; the names go in unescaped,
        // so they must hold no markup characters.
        torveltest::WriteText(dir / "sr.xml", std::string("<SR><Patient N=\"") + c.stored + "\" I=\"1\"/></SR>");
        Shell("xsltproc " + Quote(sheet) + " " + Quote(dir / "sr.xml") + " > " + Quote(dir / "page.html"));
        // Reads the second cell of the first row in the page's second table, so a change of the
        // page's layout has to be followed here. The parser's complaints about the HTML are thrown
        // away.
        EXPECT_EQ(Shell("xmllint --html --xpath 'string((//table)[2]//tr[1]/td[2])' " + Quote(dir / "page.html") +
                        " 2>/dev/null"),
                  std::string(c.shown) + "\n")
            << c.stored;
    }
}

} // namespace
