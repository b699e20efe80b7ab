/*
 * Checks structured reports by passing them through real DICOM files and through outside
 * command-line tools. Most tests fill a record, let WriteReport export it into a new object and
 * write that to the scratch directory, then inspect the file with dciodvfy, dsrdump or dcmdump, or
 * read it back with ReadFile and Import. Others start from a text dump that dump2dcm turns into a
 * file, or work on records alone. The file reads and writes go through one application object,
 * s_app, which lives from suite setup to suite teardown.
 */
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Vantry/DcmSimpleSR001.h"
#include "Vantry/DcmSimpleSR011.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path kData = PELIDOR_TEST_DATA;

// Creates the directory on demand, so a test may ask for a path before anything was written. The
// tests pass different names and so do not overwrite each other's files.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP);
    fs::create_directories(dir);
    return dir / name;
}

using testkit::Quote;
using testkit::RunTool;

// Lines of `text` in order (each found after the previous one).
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    // The search resumes behind the end of the last match, so two equal expected lines need two
    // occurrences in the text. The expected tree of the sample report relies on this for its two
    // IMAGE lines.
    size_t position = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, position);
        // ASSERT_NE leaves only this helper when a line is missing; the calling test goes on after
        // the call.
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        position = found + line.size();
    }
}

class Vantry : public ::testing::Test {
protected:
    // DcmInit comes before the application object is made and registered, and teardown runs the
    // other way round: the object is deleted first, then DcmExit is called.
    static void SetUpTestSuite()
    {
        CDcmApp::DcmInit();
        s_app = new CDcmApp;
        s_app->Register(L"VANTRY_TEST");
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
        CDcmApp::DcmExit();
    }

    // ReadFile on the object runs only when Open succeeded, because && stops at the first failure;
    // both failures come back as the same false.
    static bool ReadFile(CDcmObject& object, const fs::path& path)
    {
        return object.Open(CString(path.c_str())) == DCM_SUCCESS &&
               object.ReadFile(*s_app, nullptr, nullptr) == DCM_SUCCESS;
    }

    // The patient, study, series, instance and evidence part that callers add.
    static void AddCallerPart(CDcmObject& object, const std::vector<DcmSOP>& evidence)
    {
        // The character set stands in this list so that it is in the object before GetNLS is asked
        // for the code below.
        const struct { unsigned long tag; const wchar_t* value; } values[] = {
            {0x00080005, L"ISO_IR 100"}, {0x00080018, L"1.2.826.0.1.3680043.2.1125.5.1"},
            {0x00080020, L"20240102"}, {0x00080023, L"20240102"}, {0x00080030, L"101010"},
            {0x00080033, L"101010"}, {0x00080050, L"ACC1"}, {0x00080070, L"Maker"},
            {0x00080090, L"Ref^Doc"}, {0x00100010, L"Doe^Jane"}, {0x00100020, L"PID1"},
            {0x00100030, L"19700101"}, {0x00100040, L"F"},
            {0x0020000D, L"1.2.826.0.1.3680043.2.1125.5.2"},
            {0x0020000E, L"1.2.826.0.1.3680043.2.1125.5.3"}, {0x00200010, L"S1"},
            {0x00200011, L"1"}, {0x00200013, L"1"},
        };
        for (const auto& v : values)
            object.SetValue(v.tag, CString(v.value), 0);
        // The code that the object reports becomes its automatic one before Export adds texts,
        // among them some with U+00E4.
        int code = 0;
        object.GetNLS(&code);
        object.SetAutoNLS(code);
        // An SR document must carry these two sequences, but they may be empty, so null values are
        // enough for the validator.
        object.SetNullValue(0x00081111);
        object.SetNullValue(0x0040A372);
        if (evidence.empty())
            return;
        // Each item is created in its parent before it gets its own values: study, then series,
        // then one reference per image. For the two images of SampleReport this gives one study
        // item, one series item and two references. With an empty list the function has already
        // returned and the evidence sequence is absent.
        CDcmItem study(1), series(1);
        object.CreateItem(0x0040A385, CString(), &study);
        study.SetValue(0x0020000D, CString(L"1.2.3.100"));
        study.CreateItem(0x00081115, CString(), &series);
        series.SetValue(0x0020000E, CString(L"1.2.3.200"));
        for (const DcmSOP& sop : evidence)
            series.SetNextRefSOP(0x00081199, sop.SOPClassUID, sop.SOPInstanceUID);
    }

    // The order matters: Create makes the object usable, AddCallerPart sets the character set, and
    // Export then adds the report's own part. ToFile receives the path, which WriteFile does not
    // take, so it has to come first. The checks are EXPECT because the ASSERT macros need a
    // function that returns void.
    template <typename Report>
    static fs::path WriteReport(Report& report, const std::string& name)
    {
        CDcmObject object;
        EXPECT_EQ(object.Create(), DCM_SUCCESS);
        std::vector<DcmSOP> evidence;
        // The test also holds for CDcmSimpleSR itself, not only for classes derived from it. For
        // other report types the branch is not compiled, so they need no ImageList member.
        if constexpr (std::is_base_of_v<CDcmSimpleSR, Report>)
            evidence = report.ImageList;
        AddCallerPart(object, evidence);
        EXPECT_EQ(report.Export(&object), DCM_SUCCESS);
        const fs::path file = Scratch(name);
        EXPECT_EQ(object.ToFile(CString(file.c_str())), DCM_SUCCESS);
        EXPECT_EQ(object.WriteFile(*s_app, 0, nullptr, nullptr), DCM_SUCCESS);
        return file;
    }

    // Several tests compare against these exact values, so a change here must be repeated in the
    // expected tree and in the literals they check. The two texts with U+00E4 exercise the
    // character set: in ISO_IR 100 that letter is the single byte E4. DocumentTitle is left as the
    // constructor sets it.
    static CDcmSimpleSR001 SampleReport()
    {
        CDcmSimpleSR001 report;
        report.Language = DcmCode(L"en", L"RFC5646", L"English");
        report.Complete = 1;
        report.Verified = 1;
        report.ObserverID = L"O17";
        report.ObserverName = L"Obs^Erver";
        report.VerifyingOrganization = L"Org\u00E4";
        report.VerificationDateTime = L"20240102101010";
        report.VerifyingObserverID = L"V01";
        report.VerifyingObserverName = L"Ver^Ify";
        report.History = L"Pain since M\u00E4rz";
        report.FindingsRef = L"Small nodule";
        report.ImageList.emplace_back(L"1.2.840.10008.5.1.4.1.1.2", L"1.2.3.4.5.6");
        report.ImageList.emplace_back(L"1.2.840.10008.5.1.4.1.1.2", L"1.2.3.4.5.7");
        report.AddendumRef = L"Later note";
        report.Conclusions = L"Follow up";
        report.ConsumerID = L"C9";
        report.ConsumerName = L"Con^Sumer";
        return report;
    }

    // Owned by the suite, not by a single test: valid from SetUpTestSuite until TearDownTestSuite
    // deletes it and sets it back to null.
    static CDcmApp* s_app;
};

CDcmApp* Vantry::s_app = nullptr;

} // namespace

TEST_F(Vantry, ReportValidatesAndShowsTheTemplateTree)
{
    CDcmSimpleSR001 report = SampleReport();
    const fs::path file = WriteReport(report, "report.dcm");
    std::string check;
    // The tool's exit status is not looked at; the test fails only if the word "Error" appears in
    // what it printed.
    RunTool("dciodvfy " + Quote(file), &check);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
    std::string tree;
    ASSERT_EQ(RunTool("dsrdump -q " + Quote(file), &tree), 0) << tree;
    // The leading line break and spaces pin the depth of an item: two spaces mean a child of the
    // root, four an item inside a section. An expected line stops before its own line break, so
    // the next one can still match that break. In "M\xE4rz" the escape ends at "r", which is no
    // hex digit.
    ExpectInOrder(tree, {
        "Completion Flag     : COMPLETE",
        "Verification Flag   : VERIFIED",
        "<CONTAINER:(,,\"Radiology Report\")=SEPARATE>",
        "\n  <has concept mod CODE:(,,\"Language of Content Item and Descendents\")=(en,RFC5646,\"English\")>",
        "\n  <has obs context CODE:(,,\"Observer Type\")=(121006,DCM,\"Person\")>",
        "\n  <has obs context PNAME:(,,\"Person Observer Name\")=\"Obs^Erver\">",
        "\n  <has obs context CODE:(,,\"Person Observer Name\")=(O17,Qxv_I,\"Obs^Erver\")>",
        "\n  <contains CONTAINER:(,,\"History\")=SEPARATE>",
        "\n    <contains TEXT:(,,\"History\")=\"Pain since M\xE4rz\">",
        "\n  <contains CONTAINER:(,,\"Findings\")=SEPARATE>",
        "\n    <contains TEXT:(,,\"Finding\")=\"Small nodule\">",
        "\n    <contains IMAGE:(,,\"Best illustration of finding\")=(CT image,)>",
        "\n    <contains IMAGE:(,,\"Best illustration of finding\")=(CT image,)>",
        "\n  <contains CONTAINER:(,,\"Addendum\")=SEPARATE>",
        "\n    <contains TEXT:(,,\"Finding\")=\"Later note\">",
        "\n  <contains CONTAINER:(,,\"Conclusions\")=SEPARATE>",
        "\n    <contains TEXT:(,,\"Conclusion\")=\"Follow up\">",
        "\n  <has obs context CODE:(,,\"Consumer\")=(C9,Qxv_I,\"Con^Sumer\")>",
    });
}

TEST_F(Vantry, ExportThenImportGivesTheReportBack)
{
    CDcmSimpleSR001 written = SampleReport();
    const fs::path file = WriteReport(written, "roundtrip.dcm");
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));  // a file object: Import turns it into a message
    CDcmSimpleSR001 read;
    // A value already in the record makes the later comparison of Findings prove that Import
    // replaces it; a record that started empty could not show that.
    read.Findings = L"stale";
    ASSERT_EQ(read.Import(&object), DCM_SUCCESS);
    EXPECT_EQ(read.DocumentTitle.Compare(L"001", L"Qxv_T", L""), 0);
    EXPECT_EQ(read.Language.Compare(written.Language), 0);
    EXPECT_EQ(read.Complete, 1);
    EXPECT_EQ(read.Verified, 1);
    EXPECT_EQ(read.ObserverID, written.ObserverID);
    EXPECT_EQ(read.ObserverName, written.ObserverName);
    EXPECT_EQ(read.VerifyingOrganization, written.VerifyingOrganization);
    EXPECT_EQ(read.VerificationDateTime, written.VerificationDateTime);
    EXPECT_EQ(read.VerifyingObserverID, written.VerifyingObserverID);
    EXPECT_EQ(read.VerifyingObserverName, written.VerifyingObserverName);
    EXPECT_EQ(read.History, written.History);
    EXPECT_EQ(read.Findings, written.Findings);
    EXPECT_EQ(read.Addendum, written.Addendum);
    EXPECT_EQ(read.Conclusions, written.Conclusions);
    // The size is asserted first because the next line indexes the second image, which would be
    // out of range in a shorter list.
    ASSERT_EQ(read.ImageList.size(), 2u);
    EXPECT_EQ(read.ImageList[1].SOPInstanceUID, CString(L"1.2.3.4.5.7"));
    EXPECT_EQ(read.ConsumerID, written.ConsumerID);
    EXPECT_EQ(read.ConsumerName, written.ConsumerName);
}

TEST_F(Vantry, ReportMadeByDcmtkImportsIntoTheSameRecord)
{
    const fs::path file = Scratch("dcmtk-report.dcm");
    ASSERT_EQ(RunTool("dump2dcm " + Quote(kData / "report.dump") + " " + Quote(file)), 0);
    std::string tree;
    // A zero exit status from dsrdump shows that the dumped file is a readable SR document before
    // this library's Import is judged on it.
    ASSERT_EQ(RunTool("dsrdump -q " + Quote(file), &tree), 0) << tree;
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleSR001 read;
    ASSERT_EQ(read.Import(&object), DCM_SUCCESS);
    CDcmSimpleSR001 expected = SampleReport();
    // The dump refers to one image only. Removing the last entry of the sample leaves the instance
    // ending in 5.6, the one checked below.
    expected.ImageList.pop_back();
    EXPECT_EQ(read.History, expected.History);
    EXPECT_EQ(read.Findings, expected.Findings);
    EXPECT_EQ(read.Addendum, expected.Addendum);
    EXPECT_EQ(read.Conclusions, expected.Conclusions);
    EXPECT_EQ(read.ObserverID, expected.ObserverID);
    EXPECT_EQ(read.VerifyingOrganization, expected.VerifyingOrganization);
    EXPECT_EQ(read.VerifyingObserverID, expected.VerifyingObserverID);
    ASSERT_EQ(read.ImageList.size(), 1u);
    EXPECT_EQ(read.ImageList[0].SOPInstanceUID, CString(L"1.2.3.4.5.6"));
    // written under the second consumer concept ("101", "TESSARIN")
    EXPECT_EQ(read.ConsumerID, CString(L"C9"));
    EXPECT_EQ(read.ConsumerName, CString(L"Con^Sumer"));
}

TEST_F(Vantry, TreeThatBreaksTheTemplateIsRefusedAndTheRecordKept)
{
    const fs::path file = Scratch("badroot.dcm");
    ASSERT_EQ(RunTool("dump2dcm " + Quote(kData / "badroot.dump") + " " + Quote(file)), 0);
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    // The record is filled beforehand, so that a refused Import which had already cleared or
    // overwritten something would show in the checks of the texts and the image list.
    CDcmSimpleSR001 report = SampleReport();
    EXPECT_EQ(report.Import(&object), DCM_FAILURE);
    EXPECT_EQ(report.History, CString(L"Pain since M\u00E4rz"));
    EXPECT_EQ(report.ImageList.size(), 2u);

    // This object exists and holds a patient name but no content tree. The object named "none"
    // below never had Create called on it, and the last Import gets no object at all; each of
    // these must end in DCM_FAILURE.
    CDcmObject noTree;
    ASSERT_EQ(noTree.Create(), DCM_SUCCESS);
    noTree.SetValue(0x00100010, CString(L"No^Tree"));
    EXPECT_EQ(report.Import(&noTree), DCM_FAILURE);
    EXPECT_EQ(report.Conclusions, CString(L"Follow up"));
    CDcmObject none;
    EXPECT_EQ(report.Import(&none), DCM_FAILURE);
    EXPECT_EQ(report.Import(nullptr), DCM_FAILURE);
    EXPECT_EQ(report.Export(&none), DCM_FAILURE);
}

TEST_F(Vantry, UnverifiedReportWithImagesOnlyAndObserverWithoutId)
{
    // Works on CDcmSimpleSR directly, so the title has to be set by hand. Complete and Verified
    // keep their initial values, which must come out as PARTIAL and UNVERIFIED in the dump.
    CDcmSimpleSR report;
    report.DocumentTitle = DcmCode(L"11528-7", L"LN", L"Radiology Report");
    report.ObserverName = L"Only^Name";
    report.ImageList.emplace_back(L"1.2.840.10008.5.1.4.1.1.2", L"1.2.3.4.5.6");
    // A verification time alone does not make a report verified: with Verified unset, the
    // verifying observer sequence (0040,a073) must stay out of the file.
    report.VerificationDateTime = L"20200101";
    const fs::path file = WriteReport(report, "unverified.dcm");
    std::string check;
    RunTool("dciodvfy " + Quote(file), &check);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
    std::string dump;
    RunTool("dcmdump -q " + Quote(file), &dump);
    EXPECT_NE(dump.find("(0040,a493) CS [UNVERIFIED]"), std::string::npos);
    EXPECT_NE(dump.find("(0040,a491) CS [PARTIAL]"), std::string::npos);
    EXPECT_EQ(dump.find("(0040,a073)"), std::string::npos);
    std::string tree;
    RunTool("dsrdump -q " + Quote(file), &tree);
    // Qxv_I is the scheme under which the sample report's observer and consumer IDs are coded.
    // Without an ID no such code may be written, although the name still is.
    EXPECT_EQ(tree.find("Qxv_I"), std::string::npos) << tree;
    // The Findings section must appear for its image even though there is no findings text, and
    // the check below makes sure that no empty TEXT item is written in its place.
    ExpectInOrder(tree, {"<contains CONTAINER:(,,\"Findings\")=SEPARATE>",
                         "\n    <contains IMAGE:"});
    EXPECT_EQ(tree.find("<contains TEXT"), std::string::npos) << tree;

    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleSR read;
    ASSERT_EQ(read.Import(&object), DCM_SUCCESS);
    EXPECT_TRUE(read.ObserverName.IsEmpty());  // the PNAME item is not read
    EXPECT_EQ(read.Verified, 0);
    // Clear leaves the verification time alone, so a caller who reuses a record has to reset that
    // field separately.
    read.VerificationDateTime = L"kept";
    read.Clear();
    EXPECT_EQ(read.VerificationDateTime, CString(L"kept"));
}

TEST_F(Vantry, TechnologistsNoteRoundTrip)
{
    CDcmSimpleSR011 note;
    note.Language = DcmCode(L"fr", L"RFC5646", L"French");
    note.ObserverName = L"Tech^Nician";
    note.NoteText = L"Patient moved during scan \u00E9";
    const fs::path file = WriteReport(note, "note.dcm");
    std::string check;
    RunTool("dciodvfy " + Quote(file), &check);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
    std::string tree;
    ASSERT_EQ(RunTool("dsrdump -q " + Quote(file), &tree), 0) << tree;
    // The shorter entries match only the start of a line, so they fix the relationship, value type
    // and order of the items but not their content.
    ExpectInOrder(tree, {"<CONTAINER:(,,\"Technologist's Note\")=SEPARATE>",
                         "\n  <has concept mod CODE:", "\n  <has obs context CODE:",
                         "\n  <has obs context PNAME:(,,\"Person Observer Name\")=\"Tech^Nician\">",
                         "\n  <contains TEXT:(,,\"Technologist's Note Text\")="});

    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleSR011 read;
    ASSERT_EQ(read.Import(&object), DCM_SUCCESS);
    EXPECT_EQ(read.Language.Compare(note.Language), 0);
    // Unlike CDcmSimpleSR in the test before, this class takes the name from the PNAME item, so it
    // survives the round trip without an ID.
    EXPECT_EQ(read.ObserverName, note.ObserverName);  // from the PNAME item
    EXPECT_TRUE(read.ObserverID.IsEmpty());
    EXPECT_EQ(read.NoteText, note.NoteText);

    // A valid radiology report is still the wrong document for a note. Import must refuse it and
    // leave the text that the record already held.
    CDcmObject report;
    CDcmSimpleSR001 radiology = SampleReport();
    const fs::path other = WriteReport(radiology, "not-a-note.dcm");
    ASSERT_TRUE(ReadFile(report, other));
    CDcmSimpleSR011 untouched;
    untouched.NoteText = L"mine";
    EXPECT_EQ(untouched.Import(&report), DCM_FAILURE);
    EXPECT_EQ(untouched.NoteText, CString(L"mine"));
}

TEST_F(Vantry, CopiesOwnTheirTexts)
{
    CDcmSimpleSR001 a = SampleReport();
    CDcmSimpleSR001 b(a);
    // Writing through FindingsRef must reach the copy's own Findings and nothing else. If the
    // copied reference still led to the source's text, the check on a.Findings would see
    // "changed".
    b.FindingsRef = L"changed";
    EXPECT_EQ(b.Findings, CString(L"changed"));
    EXPECT_EQ(a.Findings, CString(L"Small nodule"));
    EXPECT_EQ(b.ImageList.size(), 2u);
    CDcmSimpleSR001 fresh;
    EXPECT_EQ(fresh.DocumentTitle.Compare(L"001", L"Qxv_T", L""), 0);
}
