// Reports that are heavy to read, made at test time: a million tiny private elements and
// content nested a thousand and ten thousand levels deep are refused with the file and the
// reason and never crash the reader; a hundred thousand elements open, in memory that grows
// no faster than the file; reports that would show nothing say why.
#include "TorvelFixtures.h"

#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelDoc.h"

#include "Ambrel/DcmApp.h"
#include "base/CodePage.h"
#include "testkit/HeavyFiles.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testkit::Quote;

CString HeavyWide(const fs::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8).c_str());
}

std::vector<std::string>& HeavyBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

int KeepHeavyBox(LPCWSTR text, LPCWSTR, UINT, void*)
{
    HeavyBoxes().push_back(base::ToNarrow(text, CP_UTF8));
    return IDOK;
}

// The message boxes a child's open told of.
int Boxes(const std::string& told)
{
    int boxes = 0;
    for (size_t at = told.find("\nbox: "); at != std::string::npos; at = told.find("\nbox: ", at + 1))
        ++boxes;
    return boxes;
}

// pydicom changes the base report's content (a Python statement on ds).
bool EditReport(const fs::path& base, const fs::path& out, const std::string& statement)
{
    const std::string script = "import pydicom\nfrom pydicom.dataset import Dataset\n"
                               "from pydicom.sequence import Sequence\n"
                               "ds = pydicom.dcmread(" + Quote(base) + ")\n" + statement + "\nds.save_as(" +
                               Quote(out) + ")\n";
    const fs::path file = fs::path(out).replace_extension(".py");
    torveltest::WriteText(file, script);
    return testkit::RunTool("/usr/bin/python3 " + Quote(file)) == 0;
}

class TorvelHeavyReportTest : public ::testing::Test {
protected:
    static fs::path Dir() { return fs::path(PELIDOR_TEST_TMP) / "heavy"; }

    static void SetUpTestSuite()
    {
        const fs::path dir = torveltest::Scratch("heavy");
        const fs::path base = dir / "base.dcm";
        ASSERT_TRUE(testkit::MakeBaseReport(base));
        ASSERT_TRUE(testkit::AddManyElements(base, dir / "many100k.dcm", 100000));
        ASSERT_TRUE(testkit::AddManyElements(base, dir / "many1m.dcm", 1000000));
        ASSERT_TRUE(testkit::AddDeepContent(base, dir / "deep1000.dcm", 1000));
        ASSERT_TRUE(testkit::AddDeepContent(base, dir / "deep10000.dcm", 10000));
        ASSERT_TRUE(testkit::AddHeavy("wide", base, dir / "wide100k.dcm", 100000));
        // A 12-lead ECG: no report content at all.
        ASSERT_TRUE(EditReport(base, dir / "ecg.dcm",
                               "del ds.ValueType\ndel ds.ContinuityOfContent\ndel ds.ConceptNameCodeSequence\n"
                               "del ds.CompletionFlag\ndel ds.VerificationFlag\nds.Modality = 'ECG'\n"
                               "ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.9.1.1'\n"
                               "ds.file_meta.MediaStorageSOPClassUID = ds.SOPClassUID"));
        ASSERT_TRUE(EditReport(base, dir / "empty.dcm", "ds.ContentSequence = Sequence([])"));
        ASSERT_TRUE(EditReport(base, dir / "byref.dcm",
                               "def item(kind):\n"
                               "    d = Dataset(); d.RelationshipType = 'CONTAINS'; d.ValueType = kind\n"
                               "    c = Dataset(); c.CodeValue, c.CodingSchemeDesignator, c.CodeMeaning = 'F1', '99PEL', 'Finding'\n"
                               "    d.ConceptNameCodeSequence = Sequence([c]); return d\n"
                               "text = item('TEXT'); text.TextValue = 'Nodule in the left lobe'\n"
                               "ref = Dataset(); ref.RelationshipType = 'INFERRED FROM'\n"
                               "ref.ReferencedContentItemIdentifier = [1, 1]\n"
                               "ds.ContentSequence = Sequence([text, ref])"));
    }

    void SetUp() override
    {
        HeavyBoxes().clear();
        SetMessageBoxHook(KeepHeavyBox, nullptr);
        CDcmApp::DcmInit();
        CTorvelApp::DcmApp().Register(L"AETITLE");
    }
    void TearDown() override
    {
        SetMessageBoxHook(nullptr, nullptr);
        CTorvelApp::DcmApp().Release();
        CDcmApp::DcmExit();
    }
};

// The million elements' refusal is checked below, from the read whose memory is measured.
TEST_F(TorvelHeavyReportTest, FilesBeyondAnyReportAreRefusedWithTheFileAndTheReason)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"deep1000.dcm", "Sequences nest deeper than 200 levels"},
                 {"deep10000.dcm", "Sequences nest deeper than 200 levels"},
                 // A hundred thousand sibling content items, counted in one walk of each list.
                 {"wide100k.dcm", "it holds more than 200000 elements, more than any report holds"},
                 {"ecg.dcm", "it is no structured report: it holds no report content (modality \"ECG\""}};
    for (const auto& c : cases) {
        HeavyBoxes().clear();
        CTorvelDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(HeavyWide(Dir() / c.name))) << c.name;
        ASSERT_EQ(HeavyBoxes().size(), 1u) << c.name;
        const std::string& box = HeavyBoxes()[0];
        EXPECT_EQ(box.rfind("File open failed\n\n" + (Dir() / c.name).string() + "\n", 0), 0u) << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        EXPECT_FALSE(doc.HasConvertedReport()) << c.name;
    }
}

// Each file is read once, in a child of its own: the child tells what the open showed (the
// page for the hundred thousand, the refusal for the million), and its peak memory is measured.
TEST_F(TorvelHeavyReportTest, AHundredThousandElementsOpenInMemoryLinearInTheFile)
{
    const auto open = [](const char* name) {
        return [name](std::string& told) {
            HeavyBoxes().clear();
            CTorvelDoc doc;
            const bool opened = doc.OnOpenDocument(HeavyWide(Dir() / name)) != FALSE;
            told = opened ? "opened\n" : "refused\n";
            for (const std::string& box : HeavyBoxes())
                told += "box: " + box + "\n";
            if (opened && torveltest::ReadText(base::ToNarrow(doc.GetPagePath().GetString(), CP_UTF8)).find("Heavy") !=
                              std::string::npos)
                told += "the page shows the report\n";
            if (!opened && doc.HasConvertedReport())
                told += "converted all the same\n";
            return true;
        };
    };
    std::string smallTold;
    std::string largeTold;
    const long small = testkit::PeakKilobytesOfReader(open("many100k.dcm"), &smallTold);
    const long large = testkit::PeakKilobytesOfReader(open("many1m.dcm"), &largeTold);
    ASSERT_GT(small, 0);
    ASSERT_GE(large, 0);
    EXPECT_LT(large, 10 * small) << small << " KiB for 10^5 elements, " << large << " KiB for 10^6";
    RecordProperty("peak_kib_for_1e5_elements", static_cast<int>(small));
    RecordProperty("peak_kib_for_1e6_elements", static_cast<int>(large));
    EXPECT_EQ(smallTold, "opened\nthe page shows the report\n");
    // A million elements are beyond any report: refused with the file and the reason.
    const std::string many = (Dir() / "many1m.dcm").string();
    EXPECT_EQ(largeTold.rfind("refused\nbox: File open failed\n\n" + many + "\n", 0), 0u) << largeTold;
    EXPECT_NE(largeTold.find("it holds more than 200000 elements"), std::string::npos) << largeTold;
    EXPECT_EQ(Boxes(largeTold), 1) << largeTold;
    EXPECT_EQ(largeTold.find("converted all the same"), std::string::npos) << largeTold;
}

// A report whose content would show nothing, or an item that only points at another, says so.
TEST_F(TorvelHeavyReportTest, PagesThatWouldShowNothingSayWhy)
{
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"empty.dcm", "The report holds no content items: its content sequence is empty."},
                 {"base.dcm", "The report holds no content items: it has no content sequence."},
                 {"byref.dcm", "The content item 1.1 of this report, by reference"}};
    for (const auto& c : cases) {
        CTorvelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(HeavyWide(Dir() / c.name))) << c.name;
        const std::string page = torveltest::ReadText(base::ToNarrow(doc.GetPagePath().GetString(), CP_UTF8));
        EXPECT_NE(page.find(c.shown), std::string::npos) << c.name << "\n" << page;
        EXPECT_EQ(page.find("cannot be shown"), std::string::npos) << c.name << "\n" << page;
    }
}

} // namespace
