// Opening and saving clinical XML documents: templates, documents of another kind, saves
// that fail without touching the file on disc, and documents that cannot be opened.
#include "FeyrunTestKit.h"

#include "xmldata/VyxXMLFile.h"

#include "ui/CustomResource.h"
#include "base/Module.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using feyruntest::Narrow;
using feyruntest::Wide;

namespace {

constexpr UINT kTemplateId = 11010;
// The template built into this program (templates/11010_report.xml).
const char kTemplate[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TESSARIN_VYX><Layout>page</Layout>"
                         "<PatientInfo><ID>template</ID></PatientInfo></TESSARIN_VYX>";

HINSTANCE TemplateModule()
{
    // The function passes its own address, so the templates are looked up in the module this test
    // code is linked into.
    return base::GetModuleOfAddress(reinterpret_cast<const void*>(&TemplateModule));
}

// A document kind of its own, built from a template resource; its writer of its own sections
// can be made to fail.
class ReportFile : public VyxXMLFile {
public:
    explicit ReportFile(UINT templateId = kTemplateId) : m_templateId(templateId)
    {
        // Gives the class its own document ID, "REPORT". The tests below use it to tell this kind
        // from the plain document, whose ID is "UNKNOWN".
        SetDefaultDocInfo(L"REPORT", L"ECG", L"1.2.0.0", L"Test Maker", L"Test App", 1);
    }
    // Any value but 0 makes OnWriteNonStandard return 0, which makes a save fail while the
    // document is being written.
    int failWriter = 0;
    // Opens the template copy to the tests directly, so a missing resource can be tried without
    // creating or saving a document.
    static int Copy(UINT id, LPCTSTR path) { return CopyXMLTemplate(TemplateModule(), id, path); }

protected:
    int OnCopyXMLTemplate(LPCTSTR path) override { return CopyXMLTemplate(TemplateModule(), m_templateId, path); }
    int OnWriteNonStandard(VyxXml&) override { return failWriter ? 0 : 1; }

private:
    UINT m_templateId;
};

// Compares the whole error entry, including the function that reported it, so a failure at the
// wrong stage does not pass as the expected one.
void ExpectLog(const VyxLog& log, int code, const std::string& detail, const std::string& function)
{
    EXPECT_EQ(log.GetLogType(), Vyx_LOG_ERROR);
    EXPECT_EQ(log.GetLogData().nCode, code);
    EXPECT_EQ(Narrow(log.GetLogData().strComment), detail);
    EXPECT_EQ(Narrow(log.GetLogData().strFunction), function);
}

// The Custom element belongs to none of the managed sections; whether it survives a save shows if
// the document was updated or rebuilt.
const char kDocument[] =
    "<?xml version='1.0' encoding='UTF-8'?><TESSARIN_VYX><DocumentInfo><ID>UNKNOWN</ID><Author>Someone</Author>"
    "</DocumentInfo><PatientInfo><ID>P1</ID></PatientInfo><OrderInfo/><StudyInfo/><Custom>keep</Custom></TESSARIN_VYX>";

} // namespace

TEST(FeyrunFile, TemplateAndOtherKinds)
{
    const fs::path dir = feyruntest::Scratch("templates");
    ReportFile report;
    ASSERT_TRUE(report.New());
    // The template carries the ID "template", so finding R-1 in the saved file shows that the
    // record replaced the template's text.
    report.m_PatientInfo.ID = L"R-1";
    ASSERT_TRUE(report.SaveAs(Wide(dir / "r.xml")));
    EXPECT_EQ(feyruntest::XmlLint(dir / "r.xml"), 0);
    EXPECT_EQ(feyruntest::XPath(dir / "r.xml", "string(/TESSARIN_VYX/Layout)"), "page");
    EXPECT_EQ(feyruntest::XPath(dir / "r.xml", "string(/TESSARIN_VYX/PatientInfo/ID)"), "R-1");
    EXPECT_EQ(feyruntest::XPath(dir / "r.xml", "string(/TESSARIN_VYX/DocumentInfo/ID)"), "REPORT");
    EXPECT_EQ(feyruntest::XPath(dir / "r.xml", "count(/TESSARIN_VYX/Modifications)"), "0");
    // Nothing of the template is left beside the document.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A document of the same kind keeps what the file does not manage; another kind is rebuilt.
    feyruntest::WriteFile(dir / "plain.xml", kDocument);
    VyxXMLFile plain;
    ASSERT_TRUE(plain.Open(Wide(dir / "plain.xml")));
    // A file object with default settings puts its own author in place of the "Someone" stored in
    // the document.
    EXPECT_EQ(Narrow(plain.m_DocInfo.Author), "TESSARIN Co.,Ltd.");
    EXPECT_EQ(plain.GetHistoryCount(), 0);
    ASSERT_TRUE(plain.SaveAs(Wide(dir / "plain.xml")));
    EXPECT_EQ(feyruntest::XPath(dir / "plain.xml", "string(/TESSARIN_VYX/Custom)"), "keep");
    // The document's ID is not REPORT, so this save starts from the template: Custom disappears
    // and Layout comes in, while the patient read from the old document is carried over.
    ReportFile other;
    ASSERT_TRUE(other.Open(Wide(dir / "plain.xml")));
    ASSERT_TRUE(other.SaveAs(Wide(dir / "other.xml")));
    EXPECT_EQ(feyruntest::XPath(dir / "other.xml", "count(/TESSARIN_VYX/Custom)"), "0");
    EXPECT_EQ(feyruntest::XPath(dir / "other.xml", "string(/TESSARIN_VYX/Layout)"), "page");
    EXPECT_EQ(feyruntest::XPath(dir / "other.xml", "string(/TESSARIN_VYX/PatientInfo/ID)"), "P1");

    VyxXMLFile stored;
    // With these settings the author stored in the document wins, both over the "Me" given here
    // and over the default seen above.
    stored.SetDocInfo(L"Me", L"Mine", 0);
    feyruntest::WriteFile(dir / "stored.xml", kDocument);
    ASSERT_TRUE(stored.Open(Wide(dir / "stored.xml")));
    EXPECT_EQ(Narrow(stored.m_DocInfo.Author), "Someone");

    // A missing resource leaves an existing file as it was.
    feyruntest::WriteFile(dir / "existing.xml", "old");
    EXPECT_FALSE(ReportFile::Copy(4242, Wide(dir / "existing.xml")));
    EXPECT_EQ(feyruntest::ReadFile(dir / "existing.xml"), "old");
    // No file existed at this path before, and the failed copy must not leave an empty one behind.
    EXPECT_FALSE(ReportFile::Copy(4242, Wide(dir / "absent.xml")));
    EXPECT_FALSE(fs::exists(dir / "absent.xml"));
    EXPECT_TRUE(ReportFile::Copy(kTemplateId, Wide(dir / "copy.xml")));
    EXPECT_EQ(feyruntest::ReadFile(dir / "copy.xml"), std::string(kTemplate));
}

TEST(FeyrunFile, FailedSavesLeaveTheOldFile)
{
    const fs::path dir = feyruntest::Scratch("failed_saves");
    const fs::path path = dir / "doc.xml";
    const fs::path before = dir / "before.xml";
    {
        ReportFile good;
        ASSERT_TRUE(good.New());
        good.m_PatientInfo.ID = L"GOOD";
        ASSERT_TRUE(good.SaveAs(Wide(path)));
        // A second copy serves as the reference for the byte comparisons after each failed save.
        fs::copy_file(path, before);
    }

    // A writer that fails, on a fresh document from a missing template and on one of the kind.
    ReportFile missing(4242);
    missing.failWriter = 1;
    // New succeeds even though the template resource does not exist; only the save is expected to
    // fail, and at the writer of the document's own sections.
    ASSERT_TRUE(missing.New());
    EXPECT_FALSE(missing.SaveAs(Wide(path)));
    ExpectLog(missing, -208, "VyxXMLNonStandard", "VyxXMLFile::_WriteToXML");
    EXPECT_TRUE(feyruntest::SameBytes(path, before));

    ReportFile sameKind;
    ASSERT_TRUE(sameKind.Open(Wide(path)));
    sameKind.m_PatientInfo.ID = L"CHANGED";
    sameKind.failWriter = 1;
    EXPECT_FALSE(sameKind.SaveAs(Wide(path)));
    EXPECT_TRUE(feyruntest::SameBytes(path, before));
    // Just doc.xml and before.xml may be there, so neither failed save left a temporary file in
    // the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    // A folder nobody may write into: the old document stays as it was.
    sameKind.failWriter = 0;
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    const uid_t user = ::geteuid();
    // Root may write regardless of the folder's mode, so the test gives up that right for the
    // save; otherwise the save would succeed and prove nothing.
    if (user == 0) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    // The result is kept and checked only after the user and the folder's mode are restored, so a
    // failed check cannot leave the rest of the run without its rights.
    const int saved = sameKind.SaveAs(Wide(path));
    if (user == 0) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    ::chmod(dir.c_str(), 0755);
    EXPECT_FALSE(saved);
    ExpectLog(sameKind, -203, path.string(), "VyxXMLFile::OnFileSave");
    EXPECT_TRUE(feyruntest::SameBytes(path, before));
    // The failed save keeps the edit in memory, so the same object can save again once the folder
    // is writable.
    EXPECT_EQ(Narrow(sameKind.m_PatientInfo.ID), "CHANGED");
    EXPECT_TRUE(sameKind.SaveAs(Wide(path)));
    EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/PatientInfo/ID)"), "CHANGED");
}

TEST(FeyrunFile, DocumentsThatCannotBeOpened)
{
    const fs::path dir = feyruntest::Scratch("cannot_open");
    struct Case {
        const char* name;
        std::string text;
        int code;
        std::string detail;  // empty: the path
        const char* function;
    };
    const std::string sections[] = {"DocumentInfo", "PatientInfo", "OrderInfo", "StudyInfo"};
    std::vector<Case> cases;
    // Makes one document for each section with just that section left out, and the error must name
    // it: without OrderInfo the detail is "VyxXMLOrderInfo".
    for (const std::string& missing : sections) {
        std::string text = "<TESSARIN_VYX>";
        for (const std::string& section : sections)
            if (section != missing)
                text += "<" + section + "/>";
        cases.push_back({"no section", text + "</TESSARIN_VYX>", -207, "VyxXML" + missing, "VyxXMLFile::_ReadFromXML"});
    }
    // A foreign root and malformed text share the code -202 but differ in detail: the first gives
    // a fixed text, the second the path.
    cases.push_back({"another root", "<OTHER_ROOT><DocumentInfo/></OTHER_ROOT>", -202, "Unknown XML file",
                     "VyxXMLFile::OnFileOpen"});
    cases.push_back({"malformed", "<TESSARIN_VYX><DocumentInfo></TESSARIN_VYX>", -202, "", "VyxXMLFile::OnFileOpen"});
    int n = 0;
    for (const Case& c : cases) {
        const fs::path path = dir / ("bad" + std::to_string(n++) + ".xml");
        feyruntest::WriteFile(path, c.text);
        VyxXMLFile file;
        EXPECT_FALSE(file.Open(Wide(path))) << c.name << " " << c.detail;
        ExpectLog(file, c.code, c.detail.empty() ? path.string() : c.detail, c.function);
        // After a failed open the object must not pass for an opened document, even when the XML
        // itself could be parsed.
        EXPECT_FALSE(file.IsOpened());
    }
    VyxXMLFile file;
    EXPECT_FALSE(file.Open(Wide(dir / "absent.xml")));
    ExpectLog(file, -202, (dir / "absent.xml").string(), "VyxXMLFile::OnFileOpen");

    // From a DOM somebody else loaded.
    VyxXml source;
    ASSERT_TRUE(source.Load2(L"<TESSARIN_VYX><DocumentInfo><Author>Kept</Author></DocumentInfo><PatientInfo><ID>D1</ID>"
                             L"</PatientInfo><OrderInfo/><StudyInfo/></TESSARIN_VYX>"));
    VyxXMLFile fromDom;
    ASSERT_TRUE(fromDom.OpenFromXML(source));
    EXPECT_EQ(Narrow(fromDom.m_PatientInfo.ID), "D1");
    // Here the author from the source document is kept, where opening the file above with the same
    // default settings replaced it.
    EXPECT_EQ(Narrow(fromDom.m_DocInfo.Author), "Kept");
    // A document that was never loaded cannot be copied, and the error names the copy step because
    // there is no path to report.
    VyxXml closed;
    EXPECT_FALSE(fromDom.OpenFromXML(closed));
    ExpectLog(fromDom, -202, "Copy XML", "VyxXMLFile::OpenFromXML");
}
