/*
 * Exercises CDcmSimpleKO by writing sample records to DICOM files, reading them back and comparing
 * the fields, with command-line tools run through RunTool as an outside check or a second source
 * of documents. One CDcmApp, held in s_app for the whole suite, serves the helpers that read and
 * write files. WriteDocument joins AddCallerPart and a record's Export into one file in the
 * scratch folder, which the tests then examine as tool output or through Import. The last three
 * tests work on objects built in memory and need no file.
 */
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Keldra/DcmSimpleKO.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// This folder and the scratch folder come from macros that must be defined when the tests are
// compiled.
const fs::path kData = PELIDOR_TEST_DATA;

// Creates the folder on demand; an existing one is left as it is, so no test has to run first.
// Files are not removed afterwards, so two tests that use the same name would share a file.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP);
    fs::create_directories(dir);
    return dir / name;
}

using testkit::Quote;
using testkit::RunTool;

// Only the application object is shared. Records, objects and file names belong to one test each,
// so the tests do not depend on their order.
class Keldra : public ::testing::Test {
protected:
    // The toolkit is initialised before the application object is made, and TearDownTestSuite goes
    // the opposite way: the object is deleted while the toolkit is still up, then DcmExit runs.
    static void SetUpTestSuite()
    {
        CDcmApp::DcmInit();
        s_app = new CDcmApp;
        s_app->Register(L"KELDRA_TEST");
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
        CDcmApp::DcmExit();
    }

    // Reading is tried only after Open succeeded, because && stops at the first failure. It
    // dereferences s_app, so it can be used only while the suite is set up.
    static bool ReadFile(CDcmObject& object, const fs::path& path)
    {
        return object.Open(CString(path.c_str())) == DCM_SUCCESS &&
               object.ReadFile(*s_app, nullptr, nullptr) == DCM_SUCCESS;
    }

    // The patient, study, series and instance part that callers add to a document.
    static void AddCallerPart(CDcmObject& object)
    {
        // The character set comes with these values because the NLS code is taken from the object
        // below. ISO_IR 100 is Latin-1, which holds the umlauts of the sample record in one byte
        // each.
        const struct { unsigned long tag; const wchar_t* value; } values[] = {
            {0x00080005, L"ISO_IR 100"}, {0x00080018, L"1.2.826.0.1.3680043.2.1125.6.1"},
            {0x00080020, L"20240102"}, {0x00080023, L"20240102"}, {0x00080030, L"101010"},
            {0x00080033, L"101010"}, {0x00080050, L"ACC1"}, {0x00080070, L"Maker"},
            {0x00080090, L"Ref^Doc"}, {0x00100010, L"Doe^Jane"}, {0x00100020, L"PID1"},
            {0x00100030, L"19700101"}, {0x00100040, L"F"},
            {0x0020000D, L"1.2.826.0.1.3680043.2.1125.6.2"},
            {0x0020000E, L"1.2.826.0.1.3680043.2.1125.6.3"}, {0x00200010, L"S1"},
            {0x00200011, L"1"}, {0x00200013, L"1"},
        };
        for (const auto& v : values)
            object.SetValue(v.tag, CString(v.value), 0);
        // This must follow the loop that stores the character set and precede Export, which adds
        // the texts with umlauts.
        int code = 0;
        object.GetNLS(&code);
        object.SetAutoNLS(code);
        // Referenced Performed Procedure Step Sequence is type 2 in a key object document: it has
        // to be present but may be empty.
        object.SetNullValue(0x00081111);
    }

    static CDcmSimpleKO SampleRecord()
    {
        CDcmSimpleKO ko;
        ko.DocumentTitle = DcmCode(L"113000", L"DCM", L"Of Interest");
        ko.TitleModifier = DcmCode(L"113026", L"DCM", L"Double Signature");
        ko.Language = DcmCode(L"de", L"RFC5646", L"German");
        ko.ObserverName = L"M\u00FCller^Hans";
        ko.Description = L"Sch\u00F6ne Bilder";
        ko.ObservationDateTime = L"20240102101010";
        // The arguments run study, series, SOP class, instance, frames, presentation state class
        // and instance, retrieve AE title. The C++ literal "1\\3" is the text 1\3, two values
        // parted by the DICOM backslash: frames 1 and 3.
        ko.ImageList.emplace_back(L"1.2.3.100", L"1.2.3.201", L"1.2.840.10008.5.1.4.1.1.7.2",
                                  L"1.2.3.300.1", L"1\\3", L"1.2.840.10008.5.1.4.1.1.11.1",
                                  L"1.2.3.400.1", L"STORE1");
        ko.ImageList.emplace_back(L"1.2.3.100", L"1.2.3.200", L"1.2.840.10008.5.1.4.1.1.2",
                                  L"1.2.3.300.4", L"", L"", L"", L"");
        ko.CompositeList.emplace_back(L"1.2.3.100", L"1.2.3.200", L"1.2.840.10008.5.1.4.1.1.88.11",
                                      L"1.2.3.300.2", L"");
        // Channels are pairs of multiplex group and channel, so 1\2 is channel 2 of group 1;
        // dsrdump prints the pair as 1/2.
        ko.WaveformList.emplace_back(L"1.2.3.99", L"1.2.3.202", L"1.2.840.10008.5.1.4.1.1.9.1.1",
                                     L"1.2.3.300.3", L"1\\2", L"");
        return ko;
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
    // returns a value. After a failed step it goes on and still returns the path, so a later
    // failure in the test may only be a consequence.
    static fs::path WriteDocument(const CDcmSimpleKO& ko, const std::string& name)
    {
        CDcmObject object;
        EXPECT_EQ(object.Create(), DCM_SUCCESS);
        AddCallerPart(object);
        EXPECT_EQ(ko.Export(&object), DCM_SUCCESS);
        const fs::path file = Scratch(name);
        EXPECT_EQ(object.ToFile(CString(file.c_str())), DCM_SUCCESS);
        EXPECT_EQ(object.WriteFile(*s_app, 0, nullptr, nullptr), DCM_SUCCESS);
        return file;
    }

    static CDcmApp* s_app;
};

CDcmApp* Keldra::s_app = nullptr;

} // namespace

// Judges the written file by two tools: dciodvfy must report no line with "Error", and dsrdump
// must show the content items in the expected order. For dciodvfy the text of the report decides,
// not the exit status.
TEST_F(Keldra, ExportedDocumentValidatesAndShowsTheTree)
{
    // A presentation state named by an image reference would have to be listed in the
    // evidence too, but the record does not know its study and series: left out here.
    CDcmSimpleKO ko = SampleRecord();
    ko.ImageList[0].PresentationSOPClassUID.Empty();
    ko.ImageList[0].PresentationSOPInstanceUID.Empty();
    const fs::path file = WriteDocument(ko, "ko.dcm");
    std::string report;
    RunTool("dciodvfy " + Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;

    std::string tree;
    ASSERT_EQ(RunTool("dsrdump -q " + Quote(file), &tree), 0) << tree;
    // The tool output is Latin-1, hence the single bytes FC and F6. The escapes end correctly only
    // because the next letters, l and n, are not hexadecimal digits; a following a to f would be
    // taken into the escape.
    const char* expected[] = {
        "<CONTAINER:(,,\"Of Interest\")=SEPARATE>",
        "  <has concept mod CODE:(,,\"Document Title Modifier\")=(113026,DCM,\"Double Signature\")>",
        "  <has concept mod CODE:(,,\"Language of Content Item and Descendents\")=(de,RFC5646,\"German\")>",
        "  <has obs context CODE:(,,\"Observer Type\")=(121006,DCM,\"Person\")>",
        "  <has obs context PNAME:(,,\"Person Observer Name\")=\"M\xFCller^Hans\">",
        "  <contains TEXT:(,,\"Key Object Description\")=\"Sch\xF6ne Bilder\">",
        "  <contains COMPOSITE:=(BasicTextSRStorage,)>",
        "  <contains IMAGE:=(",
        "  <contains WAVEFORM:=(TwelveLeadECGWaveformStorage,,1/2)>",
    };
    // Each search starts where the previous line was found, so the test checks the order as well
    // as the presence of the lines.
    size_t position = 0;
    for (const char* line : expected) {
        const size_t found = tree.find(line, position);
        ASSERT_NE(found, std::string::npos) << line << "\n" << tree;
        position = found;
    }

    // Evidence sorted by study, then series: study 1.2.3.100 comes before 1.2.3.99 in the
    // ordinal order of the texts, series 1.2.3.200 before 1.2.3.201.
    std::string dump;
    RunTool("dcmdump -q " + Quote(file), &dump);
    // Searching starts at the evidence sequence (0040,a375), so the same UIDs earlier in the dump
    // cannot influence the comparison.
    const size_t evidence = dump.find("(0040,a375)");
    ASSERT_NE(evidence, std::string::npos);
    EXPECT_LT(dump.find("[1.2.3.100]", evidence), dump.find("[1.2.3.99]", evidence)) << dump;
    EXPECT_LT(dump.find("[1.2.3.200]", evidence), dump.find("[1.2.3.201]", evidence)) << dump;
}

// Compares field by field what Export wrote with what Import reads, through a real file, so that
// the character set conversion is covered too.
TEST_F(Keldra, ExportThenImportGivesTheRecordBack)
{
    const CDcmSimpleKO written = SampleRecord();
    const fs::path file = WriteDocument(written, "ko-roundtrip.dcm");
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleKO read;
    read.ImageList.emplace_back();  // Import replaces what the record held
    ASSERT_EQ(read.Import(&object), DCM_SUCCESS);

    EXPECT_EQ(read.DocumentTitle.Compare(written.DocumentTitle), 0);
    EXPECT_EQ(read.TitleModifier.Compare(written.TitleModifier), 0);
    EXPECT_EQ(read.Language.Compare(written.Language), 0);
    EXPECT_EQ(read.ObserverName, written.ObserverName);
    EXPECT_EQ(read.Description, written.Description);
    EXPECT_EQ(read.ObservationDateTime, written.ObservationDateTime);
    ASSERT_EQ(read.ImageList.size(), 2u);
    ASSERT_EQ(read.CompositeList.size(), 1u);
    ASSERT_EQ(read.WaveformList.size(), 1u);
    const KIObject& image = read.ImageList[0];
    EXPECT_EQ(image.StudyUID, CString(L"1.2.3.100"));
    EXPECT_EQ(image.SeriesUID, CString(L"1.2.3.201"));
    EXPECT_EQ(image.SOPInstanceUID, CString(L"1.2.3.300.1"));
    EXPECT_EQ(image.FrameNumbers, CString(L"1\\3"));
    EXPECT_EQ(image.PresentationSOPClassUID, CString(L"1.2.840.10008.5.1.4.1.1.11.1"));
    EXPECT_EQ(image.PresentationSOPInstanceUID, CString(L"1.2.3.400.1"));
    EXPECT_EQ(image.RetrieveAETitle, CString(L"STORE1"));
    EXPECT_EQ(read.ImageList[1].SeriesUID, CString(L"1.2.3.200"));
    EXPECT_EQ(read.CompositeList[0].SOPClassUID, CString(L"1.2.840.10008.5.1.4.1.1.88.11"));
    EXPECT_EQ(read.CompositeList[0].SeriesUID, CString(L"1.2.3.200"));
    EXPECT_EQ(read.WaveformList[0].WaveformChannels, CString(L"1\\2"));
    EXPECT_EQ(read.WaveformList[0].StudyUID, CString(L"1.2.3.99"));
}

// The input is built by dump2dcm from a text dump, so Import is tested on a document that Export
// had no part in. The dsrdump run first establishes that the file is a readable structured report.
TEST_F(Keldra, DocumentMadeByDcmtkImportsIntoTheSameRecord)
{
    const fs::path file = Scratch("dcmtk-ko.dcm");
    ASSERT_EQ(RunTool("dump2dcm " + Quote(kData / "keyobjects.dump") + " " + Quote(file)), 0);
    std::string tree;
    ASSERT_EQ(RunTool("dsrdump -q " + Quote(file), &tree), 0) << tree;
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleKO ko;
    ASSERT_EQ(ko.Import(&object), DCM_SUCCESS);
    EXPECT_EQ(ko.DocumentTitle.Compare(L"113000", L"DCM", L""), 0);
    EXPECT_EQ(ko.TitleModifier.Compare(L"113026", L"DCM", L""), 0);
    EXPECT_EQ(ko.Language.Compare(L"de", L"RFC5646", L""), 0);
    EXPECT_EQ(ko.ObserverName, CString(L"M\u00FCller^Hans"));
    EXPECT_EQ(ko.Description, CString(L"Sch\u00F6ne Bilder"));
    EXPECT_EQ(ko.ObservationDateTime, CString(L"20240102101010"));
    ASSERT_EQ(ko.ImageList.size(), 1u);
    EXPECT_EQ(ko.ImageList[0].FrameNumbers, CString(L"1\\3"));
    EXPECT_EQ(ko.ImageList[0].StudyUID, CString(L"1.2.3.100"));
    EXPECT_EQ(ko.ImageList[0].SeriesUID, CString(L"1.2.3.200"));
    ASSERT_EQ(ko.CompositeList.size(), 1u);
    EXPECT_EQ(ko.CompositeList[0].SOPInstanceUID, CString(L"1.2.3.300.2"));
    ASSERT_EQ(ko.WaveformList.size(), 1u);
    EXPECT_EQ(ko.WaveformList[0].WaveformChannels, CString(L"1\\2"));
}

// The record is filled before the refused Import; two images and the old description afterwards
// show that a failure leaves these fields as they were. A null object and one on which Create was
// never called are refused as well.
TEST_F(Keldra, DocumentWithoutEvidenceIsRefusedAndTheRecordKept)
{
    const fs::path file = Scratch("noevidence.dcm");
    ASSERT_EQ(RunTool("dump2dcm " + Quote(kData / "noevidence.dump") + " " + Quote(file)), 0);
    CDcmObject object;
    ASSERT_TRUE(ReadFile(object, file));
    CDcmSimpleKO ko = SampleRecord();
    EXPECT_EQ(ko.Import(&object), DCM_FAILURE);
    EXPECT_EQ(ko.ImageList.size(), 2u);
    EXPECT_EQ(ko.Description, CString(L"Sch\u00F6ne Bilder"));
    EXPECT_EQ(ko.Import(nullptr), DCM_FAILURE);
    CDcmObject empty;
    EXPECT_EQ(ko.Import(&empty), DCM_FAILURE);
}

TEST_F(Keldra, RecordWithoutReferencesWritesNothing)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    CDcmSimpleKO ko;
    ko.Description = L"nothing referenced";
    EXPECT_EQ(ko.Export(&object), DCM_FAILURE);
    // The SOP Class UID (0008,0016) is still missing after the failed Export, which shows that the
    // refusal came before that attribute was written.
    CString sopClass;
    EXPECT_EQ(object.GetValue(0x00080016, sopClass), DCM_FAILURE);
    EXPECT_EQ(ko.Export(nullptr), DCM_FAILURE);
}

TEST_F(Keldra, AddReferenceSortsObjectsByKind)
{
    // The cases are a CT image, a key object document, a voice waveform and an encapsulated PDF.
    // The last goes into none of the three lists, yet AddReference still returns DCM_SUCCESS.
    const struct { const wchar_t* sopClass; size_t composites, images, waveforms; } cases[] = {
        {L"1.2.840.10008.5.1.4.1.1.2", 0, 1, 0},
        {L"1.2.840.10008.5.1.4.1.1.88.59", 1, 0, 0},
        {L"1.2.840.10008.5.1.4.1.1.9.4.1", 0, 0, 1},
        {L"1.2.840.10008.5.1.4.1.1.104.1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        CDcmObject object;
        ASSERT_EQ(object.Create(), DCM_SUCCESS);
        object.SetValue(0x00080016, CString(c.sopClass));
        object.SetValue(0x00080018, CString(L"1.2.3.9"));
        object.SetValue(0x0020000D, CString(L"1.2.3.7"));
        object.SetValue(0x0020000E, CString(L"1.2.3.8"));
        object.SetValue(0x00080054, CString(L"AE9"));
        // A fresh record for each case keeps the expected counts at 0 or 1.
        CDcmSimpleKO ko;
        EXPECT_EQ(ko.AddReference(&object), DCM_SUCCESS);
        EXPECT_EQ(ko.CompositeList.size(), c.composites);
        EXPECT_EQ(ko.ImageList.size(), c.images);
        EXPECT_EQ(ko.WaveformList.size(), c.waveforms);
        if (c.images == 1) {
            EXPECT_EQ(ko.ImageList[0].RetrieveAETitle, CString(L"AE9"));
            EXPECT_EQ(ko.ImageList[0].SeriesUID, CString(L"1.2.3.8"));
        }
    }
    CDcmSimpleKO ko;
    EXPECT_EQ(ko.AddReference(nullptr), DCM_FAILURE);
    EXPECT_EQ(ko.DeleteReference(nullptr), DCM_FAILURE);
}

// The document is accepted, but a text item whose concept code carries a scheme version is passed
// over, so Description stays empty.
TEST_F(Keldra, ConceptWithSchemeVersionIsNotRecognised)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // An evidence item is needed because Import refuses a document without evidence, and the test
    // would then never reach the concept name.
    CDcmItem evidence(1);
    ASSERT_EQ(object.CreateItem(0x0040A375, CString(), &evidence), DCM_SUCCESS);
    evidence.SetValue(0x0020000D, CString(L"1.2.3"));
    CDcmItem item(1);
    ASSERT_EQ(object.CreateNextItem(0x0040A730, CString(), &item), DCM_SUCCESS);
    item.SetValue(0x0040A040, CString(L"TEXT"));
    item.SetValue(0x0040A010, CString(L"CONTAINS"));
    // The four-part DcmCode has the scheme version, here 01, between scheme and meaning; the
    // three-part form used elsewhere has none.
    item.SetCode(0x0040A043, DcmCode(L"113012", L"DCM", L"01", L"Key Object Description"));
    item.SetValue(0x0040A160, CString(L"versioned"));
    CDcmSimpleKO ko;
    ASSERT_EQ(ko.Import(&object), DCM_SUCCESS);
    EXPECT_TRUE(ko.Description.IsEmpty());
}
