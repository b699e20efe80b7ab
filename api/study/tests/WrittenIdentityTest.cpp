// Every kind of object the viewer writes keeps the patient and the study of the image it is made
// from: a key object document, a presentation state, a secondary capture and a converted copy of
// the image, each made from a source with a name of every component, an accession number, a
// referring physician and a character set (ISO_IR 100 with Latin-1 letters, ISO_IR 192 with
// Japanese ones). pydicom reads each written object's patient and study attributes back as the
// source's, and dciodvfy finds no error in it that the source does not have too.
#include "StudyTestKit.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"
#include "Ostrel/xDcmMaker.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKOManager.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace writtenidentitytest {

namespace fs = std::filesystem;

// The source images: each as dump2dcm lines, with the bytes of its names in its character set.
struct SourceCase {
    // The name goes into file names and traces. The other fields are put between the brackets of
    // dump2dcm lines as they are, so their bytes must already be in the character set that charset
    // declares.
    const char* name;
    const char* charset;
    const char* patientName;
    const char* referringPhysician;
    const char* studyDescription;
};

// A \x escape swallows every hex digit after it. The Latin-1 strings work because L and h, which
// follow \xFC, are not hex digits; a letter from A to F there would need the literal split in two.
const SourceCase kSources[] = {
    // "Müller" and "Bühler" in Latin-1.
    {"latin", "ISO_IR 100", "DOE^JANE^^^", "M\xFCLLER^HANS^^DR^", "Knie B\xFChler"},
    {"unicode", "ISO_IR 192", "\xE5\xB1\xB1\xE7\x94\xB0^\xE5\xA4\xAA\xE9\x83\x8E=YAMADA^TARO",
     "\xE9\x88\xB4\xE6\x9C\xA8^\xE4\xB8\x80\xE9\x83\x8E", "\xE8\x83\xB8\xE9\x83\xA8 CT"},
};

constexpr const char* kImageClass = "1.2.840.10008.5.1.4.1.1.7";
constexpr const char* kImageUID = "1.2.826.0.1.3680043.9.7217.3.1";
constexpr const char* kSeriesUID = "1.2.826.0.1.3680043.9.7217.2.1";
// The same UID is spelled out in the study record of KeyObjectDocument, so the two have to change
// together.
constexpr const char* kStudyUID = "1.2.826.0.1.3680043.9.7217.1";
// Rows and columns of both the source image and the captured one, giving 64 pixels each. The
// displayed area of the presentation state ends at this number as well.
constexpr int kSide = 8;

std::vector<std::string> SourceLines(const SourceCase& source)
{
    // Backslashes separate the values, so every value but the first has one in front. The largest
    // is 63 * 37 = 2331, which fits the 12 stored bits declared below; the modulus would only
    // matter for a larger image.
    std::string pixels;
    for (int i = 0; i < kSide * kSide; ++i)
        pixels += (i == 0 ? "" : "\\") + std::to_string(i * 37 % 4096);
    return {std::string("(0002,0010) UI =LittleEndianExplicit"),
            std::string("(0008,0005) CS [") + source.charset + "]",
            "(0008,0008) CS [DERIVED\\SECONDARY]",
            std::string("(0008,0016) UI ") + kImageClass,
            std::string("(0008,0018) UI ") + kImageUID,
            "(0008,0020) DA [20240302]",
            "(0008,0030) TM [101112]",
            "(0008,0050) SH [ACC-2024-77]",
            "(0008,0060) CS [OT]",
            "(0008,0064) CS [WSD]",
            std::string("(0008,0090) PN [") + source.referringPhysician + "]",
            std::string("(0008,1030) LO [") + source.studyDescription + "]",
            std::string("(0010,0010) PN [") + source.patientName + "]",
            "(0010,0020) LO [PID-217]",
            "(0010,0030) DA [19700405]",
            "(0010,0040) CS [F]",
            "(0010,1010) AS [053Y]",
            std::string("(0020,000d) UI ") + kStudyUID,
            std::string("(0020,000e) UI ") + kSeriesUID,
            "(0020,0010) SH [ST217]",
            "(0020,0011) IS [4]",
            "(0020,0013) IS [1]",
            "(0020,0020) CS [L\\F]",
            "(0028,0002) US 1",
            "(0028,0004) CS [MONOCHROME2]",
            "(0028,0010) US " + std::to_string(kSide),
            "(0028,0011) US " + std::to_string(kSide),
            "(0028,0100) US 16",
            "(0028,0101) US 12",
            "(0028,0102) US 11",
            "(0028,0103) US 0",
            "(7fe0,0010) OW " + pixels};
}

// pydicom's reading of the patient and study attributes of each file beside the source's:
// prints one line per difference, the decoded text and every person name component compared.
constexpr const char* kCompare = R"(
import sys
import pydicom
KEYWORDS = ["SpecificCharacterSet", "PatientName", "PatientID", "PatientBirthDate", "PatientSex",
            "PatientAge", "StudyInstanceUID", "StudyDate", "StudyTime", "ReferringPhysicianName",
            "StudyID", "AccessionNumber", "StudyDescription"]
def values(path):
    data = pydicom.dcmread(path, stop_before_pixels=True)
    found = {}
    for keyword in KEYWORDS:
        element = data.get(keyword)
        value = None if element is None else element
        if isinstance(value, pydicom.valuerep.PersonName):
            value = (str(value), value.components, value.family_name, value.given_name)
        elif value is not None:
            value = str(value)
        found[keyword] = value
    return found
source = values(sys.argv[1])
for path in sys.argv[2:]:
    written = values(path)
    for keyword in KEYWORDS:
        if written[keyword] != source[keyword]:
            print("%s: %s is %r, the source's %r" % (path, keyword, written[keyword], source[keyword]))
)";

// The signed-in reader has a two-component name unlike that of either patient, so a writer that
// mixed the two up would show in the comparison.
class Profile : public studytest::FakeProfile {
public:
    CString GetUserName() override { return L"reader^ann"; }
};

// The archive: takes each document and keeps a copy to read.
class Archive : public IVUlvant {
public:
    // Copies each file into the archive's folder under its own name and appends the copy's path,
    // so the last entry is the newest document. The test later renames that copy, which leaves the
    // entry stale: read it right after the store, as KeyObjectDocument does.
    int StoreFiles(const std::vector<CString>& files) override
    {
        for (const CString& file : files) {
            const fs::path from(file.GetString());
            fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
            stored.push_back(folder / from.filename());
        }
        return 1;
    }
    fs::path folder;
    std::vector<fs::path> stored;
};

// A data manager with no open studies: lookups give null or zero and bookmarks are dropped. What
// the written objects say about the study therefore cannot come from here.
class Series : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return nullptr; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    int AddKeyObjectSeries(CVDataStudyInfo*, CVDataSeriesInfo*) override { return 0; }
};

// Answers each message box with 1, the value of IDOK, so that no writer waits for a user.
int AnswerBoxes(LPCWSTR, LPCWSTR, UINT, void*)
{
    return 1;
}

// A load failure is recorded but does not stop the helper, so the XML passed in has to be well
// formed.
IXMLDOMElementPtr StudyRecord(const wchar_t* xml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document->loadXML(CString(xml)));
    return document->GetdocumentElement();
}

// Widens byte by byte without looking at a character set. That is right for the ASCII UIDs it is
// used on, but not for the names in kSources.
CString Text(const char* text)
{
    return CString(std::wstring(text, text + std::strlen(text)).c_str());
}

// dciodvfy's error lines of a file (the file's name left out, so that two files compare).
std::set<std::string> ErrorsOf(const fs::path& file)
{
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    // A set drops repeated messages and keeps the lines sorted, which std::set_difference in the
    // test requires of both its inputs.
    std::set<std::string> errors;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Error", 0) == 0)
            errors.insert(line);
    return errors;
}

class WrittenIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session has to be running before its lookups are filled, and a failed assertion here
        // ends SetUp before that happens.
        ASSERT_TRUE(session.Started());
        folder = studytest::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "save");
        fs::create_directories(folder / "archive");
        system.texts[corbant::kSystemInfoProgramFolder] = CString(folder.wstring().c_str());
        system.texts[corbant::kSystemInfoTempFolder] = CString((folder / "save/").wstring().c_str());
        archive.folder = folder / "archive";
        session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, &system);
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &profile);
        session.Lookups().SetViewer(corbant::kViewerUploadAgent, &archive);
        session.Lookups().SetViewer(corbant::kViewerDataManager, &series);
        SetMessageBoxHook(&AnswerBoxes, nullptr);
        app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
        ASSERT_NE(app, nullptr);
    }
    // The hook is set through a free function and not through the fixture, so it would stay in
    // place for later tests if it were not cleared here.
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }

    // Opening and reading are separate steps and both must succeed. The checks do not abort, so
    // the object is returned even after a failure, with the failure recorded.
    std::unique_ptr<CDcmObject> Read(const fs::path& file)
    {
        auto object = std::make_unique<CDcmObject>();
        EXPECT_EQ(object->Open(CString(file.wstring().c_str())), DCM_SUCCESS);
        EXPECT_EQ(object->ReadFile(*app), DCM_SUCCESS) << file;
        return object;
    }

    // The object written as a Part 10 file under that name; the path, empty when it failed.
    fs::path Save(CDcmObject& object, const std::string& name)
    {
        const fs::path file = folder / (name + ".dcm");
        // The new name is set first, so that the write goes to it and not to the file the object
        // was read from. If the renaming fails, the write is not attempted.
        if (object.RenameFile(CString(file.wstring().c_str())) != DCM_SUCCESS || object.WriteFile(*app) != DCM_SUCCESS)
            return fs::path();
        return file;
    }

    // Writes a key object document through the manager and returns the archive's copy. The
    // record's patient name has no component separators, and for the Japanese source it is a
    // different name altogether, so the document passes the comparison only if its patient data
    // comes from the source image.
    fs::path KeyObjectDocument(CDcmObject& source)
    {
        // The study's record knows the patient only as the study list shows it.
        CVDataStudyInfo study(StudyRecord(
                                  L"<study><study_instance_uid>1.2.826.0.1.3680043.9.7217.1</study_instance_uid>"
                                  L"<patient_name>DOE JANE</patient_name><patient_id>PID-217</patient_id></study>"),
                              0);
        CVKOManager document;
        document.AddToSelectList(Text(kImageUID), L"",
                                 KIObject(Text(kStudyUID), Text(kSeriesUID), Text(kImageClass), Text(kImageUID), L"",
                                          L"", L"", L""));
        // SaveKO reports success with 0, but that alone is not enough: exactly one more file must
        // have reached the archive, otherwise back() could name an older document.
        const size_t before = archive.stored.size();
        if (document.SaveKO(L"For Teaching File Export", L"", L"Two findings", &study, &source) != 0 ||
            archive.stored.size() != before + 1)
            return fs::path();
        return archive.stored.back();
    }

    // Describes one image with one record and lets the writer build a new object from it and the
    // source, which is then saved under a fixed name.
    fs::path PresentationState(CDcmObject& source)
    {
        CXGSPSInfo record;
        record.m_nObjectKind = 1;
        record.m_strSeriesNumber = L"9";
        record.m_strInstanceNumber = L"1";
        record.m_strContentDescription = L"Findings";
        record.m_strReferencedSeriesInstanceUID = Text(kSeriesUID);
        record.m_strReferencedSOPClassUID = Text(kImageClass);
        record.m_strReferencedSOPInstanceUID = Text(kImageUID);
        record.m_nReferencedFrame = -1;
        record.m_nColumns = record.m_nRows = kSide;
        // The displayed area counts pixels from 1 and includes both corners, so 1 to 8 in each
        // direction covers the whole image.
        record.m_nDisplayedTLHCColumn = record.m_nDisplayedTLHCRow = 1;
        record.m_nDisplayedBRHCColumn = record.m_nDisplayedBRHCRow = kSide;
        record.m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
        record.m_dAspectHorizontal = record.m_dAspectVertical = record.m_dMagnification = 1.0;
        CXGSPSInfo* records[] = {&record};
        CXGSPSObject writer;
        CDcmObject* made = nullptr;
        const int written = writer.MakeGSPSObject(&source, records, 1, made);
        // The writer hands the object back through a reference to a raw pointer. It is put under a
        // unique_ptr before the result is looked at, so it is released on the failing path too.
        const std::unique_ptr<CDcmObject> state(made);
        // One record went in, so a count of 1 is the success value here, and the object must also
        // be there.
        return written == 1 && state ? Save(*state, "state") : fs::path();
    }

    fs::path SecondaryCapture(CDcmObject& source)
    {
        _FRAME_INFO frame;
        frame.nRows = frame.nColumns = kSide;
        frame.strPhotometric = L"MONOCHROME2";
        // Eight bits per pixel match the buffer below, which has one byte for each of the 64
        // pixels.
        frame.nBitsAllocated = frame.nBitsStored = 8;
        _USER_SETTING_INFO settings;
        settings.strSeriesDescription = L"Captured Image";
        settings.strSeriesNumber = L"901";
        settings.strInstanceNumber = L"1";
        auto* pixels = new BYTE[kSide * kSide];
        // The largest value is 63 * 3 = 189, so no pixel wraps around in the byte.
        for (int i = 0; i < kSide * kSide; ++i)
            pixels[i] = static_cast<BYTE>(i * 3);
        CxDcmMaker maker;
        CDcmObject* made = nullptr;
        const DCM_TOOLS_MESSAGE result = maker.MakeDcmObject(&source, &settings, &frame, pixels, made);
        const std::unique_ptr<CDcmObject> capture(made);
        return result == DTM_SUCCESS && capture ? Save(*capture, "capture") : fs::path();
    }

    // Takes the file and not the shared source object because this conversion changes the object
    // it is given. Reading a fresh copy leaves the source as it was for the other writers.
    fs::path ConvertedImage(const fs::path& sourceFile)
    {
        const std::unique_ptr<CDcmObject> copy = Read(sourceFile);
        _USER_SETTING_INFO settings;
        settings.nCompressionKind = DTX_JPEG_LOSSLESS;
        CxDcmMaker maker;
        if (maker.MakeDcmObject(app, copy.get(), &settings, 0) != DTM_SUCCESS)
            return fs::path();
        return Save(*copy, "converted");
    }

    // Declared first, the session is built before the members whose addresses go into its lookups
    // and is destroyed after them.
    studytest::Session session;
    fs::path folder;
    SystemInfoFake system;
    Profile profile;
    Archive archive;
    Series series;
    // Obtained from the global lookup in SetUp and not deleted by the fixture; Read, Save and the
    // conversion all need it.
    CDcmApp* app = nullptr;
};

TEST_F(WrittenIdentityTest, EveryWrittenObjectKeepsThePatientAndStudyOfItsSource)
{
    // The comparison depends on pydicom, so the test is skipped before anything is written when
    // the module cannot be imported.
    if (testkit::RunTool("/usr/bin/python3 -c 'import pydicom'") != 0)
        GTEST_SKIP() << "pydicom missing";
    for (const SourceCase& c : kSources) {
        SCOPED_TRACE(c.name);
        const fs::path sourceFile = folder / (std::string(c.name) + "-source.dcm");
        ASSERT_TRUE(testkit::MakeDicom(sourceFile, SourceLines(c)));
        const std::unique_ptr<CDcmObject> source = Read(sourceFile);
        // The lambdas capture source and sourceFile by reference and run within the same pass of
        // the loop, while both still exist.
        const struct {
            const char* writer;
            std::function<fs::path()> write;
        } writers[] = {
            {"key object document", [&] { return KeyObjectDocument(*source); }},
            {"presentation state", [&] { return PresentationState(*source); }},
            {"secondary capture", [&] { return SecondaryCapture(*source); }},
            {"converted image", [&] { return ConvertedImage(sourceFile); }},
        };
        // The source may have errors of its own, so they are collected once and subtracted from
        // those of every object made from it.
        const std::set<std::string> own = ErrorsOf(sourceFile);
        std::vector<fs::path> written;
        for (const auto& w : writers) {
            const fs::path file = w.write();
            ASSERT_FALSE(file.empty()) << w.writer;
            // The writers use the same file names for each source, such as state.dcm. Moving each
            // file to a name like "latin-presentation state.dcm" keeps the results of both sources
            // apart. These names contain spaces, which is why the paths are quoted in the
            // commands.
            const fs::path named = folder / (std::string(c.name) + "-" + w.writer + ".dcm");
            fs::rename(file, named);
            written.push_back(named);
            std::set<std::string> errors = ErrorsOf(named);
            std::vector<std::string> added;
            // Keeps what is in errors but not in own: if the source gives {A} and the written
            // object {A, B}, only B is left.
            std::set_difference(errors.begin(), errors.end(), own.begin(), own.end(), std::back_inserter(added));
            std::string report;
            for (const std::string& line : added)
                report += line + "\n";
            // Comparing the joined text with an empty string, and not just a count, makes a
            // failure print the new error lines themselves.
            EXPECT_EQ(report, "") << w.writer;
        }
        // The source has to be the first argument, because the script takes it as the reference
        // and compares all later paths with it.
        std::string command = "/usr/bin/python3 -c " + testkit::Quote(kCompare) + " " + testkit::Quote(sourceFile);
        for (const fs::path& file : written)
            command += " " + testkit::Quote(file);
        std::string differences;
        // The script exits with 0 even when it finds differences, so the status only tells that it
        // ran through. The differences are in its output, which must be empty.
        ASSERT_EQ(testkit::RunTool(command, &differences), 0) << differences;
        EXPECT_EQ(differences, "");
    }
}

} // namespace writtenidentitytest
