// Key object selection documents made of the reader's key images: written, checked by
// dciodvfy and dsrdump, stored through the upload agent and shown as a key-object series;
// failures store nothing, keep the selection and leave no file.
#include "StudyTestKit.h"
#include "Ambrel/DcmObject.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKOManager.h"
#include "api/study/VKeptKeyObjects.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace komanagertest {

namespace fs = std::filesystem;

using SystemInfo = SystemInfoFake;

// The session user, written in lower case with the DICOM name separator. The first test looks for
// READER^ANN in the dumped document, so the name is upper-cased on its way there; changing it here
// means changing that expectation too.
class Profile : public studytest::FakeProfile {
public:
    CString GetUserName() override { return user; }
    CString user = L"reader^ann";
};

// Stands in for the upload agent. Its answer decides the outcome for SaveKO: non-zero is accepted,
// 0 is refused.
class Agent : public IVUlvant {
public:
    int StoreFiles(const std::vector<CString>& files) override
    {
        for (const auto& file : files) {
            // The path is recorded even when the upload is refused, so an entry in stored proves
            // an attempt, not a success.
            stored.push_back(fs::path(file.GetString()));
            // The copy has to be taken during the call: the tests find the save folder empty once
            // SaveKO returns, so the recorded path can no longer be opened then. A refused file
            // leaves nothing in copies.
            if (answer != 0)
                fs::copy_file(stored.back(), copies / stored.back().filename(), fs::copy_options::overwrite_existing);
        }
        return answer;
    }
    int answer = 1;
    fs::path copies;
    std::vector<fs::path> stored;
};

// Stands in for the data manager. Only AddKeyObjectSeries matters to these tests; the other
// overrides return neutral values.
class DataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return nullptr; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    int AddKeyObjectSeries(CVDataStudyInfo*, CVDataSeriesInfo* series) override
    {
        // Takes ownership of the raw pointer, so clearing added deletes the series, and a caller
        // must not delete it as well.
        added.emplace_back(series);
        return 1;
    }
    std::vector<std::unique_ptr<CVDataSeriesInfo>> added;
};

// Message box hook that counts instead of showing. The user pointer must be the int registered
// with SetMessageBoxHook, here the fixture's boxes; the 1 returned has the value of IDOK.
int CountBoxes(LPCWSTR, LPCWSTR, UINT, void* user)
{
    ++*static_cast<int*>(user);
    return 1;
}

IXMLDOMElementPtr ParseElement(const std::wstring& xml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // cannot be used in a function that returns one. After malformed XML the test is marked failed
    // but the function still runs on.
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    return document->GetdocumentElement();
}

// XDG_DATA_HOME for one test, put back as it was.
class KODataHome {
public:
    explicit KODataHome(const fs::path& path)
    {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may become invalid once the environment changes.
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            m_had = true;
            m_old = old;
        }
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~KODataHome()
    {
        if (m_had)
            ::setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // A copy would restore the variable a second time, possibly after another test has set it.
    KODataHome(const KODataHome&) = delete;
    KODataHome& operator=(const KODataHome&) = delete;

private:
    // Tells a variable that was unset from one that was set but empty; m_old is empty in both
    // cases, and the destructor must unset the first and restore the second.
    bool m_had = false;
    std::string m_old;
};

class KOManagerTest : public ::testing::Test {
protected:
    // Builds the surroundings SaveKO looks up: folders, user, upload agent and data manager, then
    // a study with two series and a selection of one image from each. A fatal failure here makes
    // googletest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        // Named after the running test, so tests do not see each other's files.
        folder = studytest::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "save");
        fs::create_directories(folder / "server");
        // The program folder is where WriteCodeTable puts JqCode.xml, so a table written by a test
        // is the one the lookup reads.
        system.texts[corbant::kSystemInfoProgramFolder] = CString(folder.wstring().c_str());
        system.texts[corbant::kSystemInfoTempFolder] = CString((folder / "save/").wstring().c_str());
        agent.copies = folder / "server";
        // The lookups receive plain addresses of fixture members. A test can therefore change
        // system, agent or manager afterwards and the next SaveKO sees the change without
        // registering again.
        session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, &system);
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &profile);
        session.Lookups().SetViewer(corbant::kViewerUploadAgent, &agent);
        session.Lookups().SetViewer(corbant::kViewerDataManager, &manager);
        SetMessageBoxHook(&CountBoxes, &boxes);
        study = std::make_unique<CVDataStudyInfo>(
            ParseElement(L"<study><study_instance_uid>1.9</study_instance_uid><patient_name>Doe^Jane</patient_name>"
                         L"<patient_id>PID1</patient_id><patient_sex>F</patient_sex>"
                         L"<patient_birth_dttm>19700101</patient_birth_dttm><study_id>S1</study_id>"
                         L"<study_dttm>2024-01-02 09:05:07</study_dttm><study_desc>Head</study_desc></study>"),
            0);
        // One MR instance with three frames. Only frame 2 is selected later, which lets a test
        // tell a reference to one frame from a reference to the whole instance.
        study->CreateSeries(ParseElement(L"<series><series_instance_uid>1.9.1</series_instance_uid><series_no>3</series_no>"
                                         L"<modality>MR</modality><instance><sop_instance_uid>1.9.1.1</sop_instance_uid>"
                                         L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.4.1</sop_class_uid>"
                                         L"<frame_info>1</frame_info><frame_info>2</frame_info><frame_info>3</frame_info>"
                                         L"</instance></series>"),
                            0, 0, 1, 0);
        // The series number 7a is deliberately not a plain number. The saved document is expected
        // to have series number 8, one above the 7 read from it; if 7a were ignored, the highest
        // would be 3 and the result 4.
        study->CreateSeries(ParseElement(L"<series><series_instance_uid>1.9.2</series_instance_uid><series_no>7a</series_no>"
                                         L"<modality>CT</modality><instance><sop_instance_uid>1.9.2.1</sop_instance_uid>"
                                         L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid></instance></series>"),
                            0, 0, 1, 0);
        SelectFixtures();
    }
    // The hook holds the address of boxes, which dies with the fixture, so it has to be removed
    // before the next test.
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }

    // The key images as the data unit hands them: read from files of the study.
    void SelectFixtures()
    {
        // One image with a frame and one without: an empty frames string refers to the instance as
        // a whole.
        const struct {
            const char* series;
            const char* sopClass;
            const char* instance;
            const wchar_t* frames;
        } images[] = {
            {"1.9.1", "1.2.840.10008.5.1.4.1.1.4.1", "1.9.1.1", L"2"},
            {"1.9.2", "1.2.840.10008.5.1.4.1.1.2", "1.9.2.1", L""},
        };
        for (const auto& image : images) {
            const fs::path file = folder / (std::string(image.instance) + ".dcm");
            // A failed ASSERT leaves only this helper. Called from SetUp it still stops the test;
            // called from a test body, the test carries on with fewer selected images.
            ASSERT_TRUE(studytest::MakeDicom(file, {"(0008,0016) UI " + std::string(image.sopClass),
                                                    "(0008,0018) UI " + std::string(image.instance),
                                                    "(0020,000d) UI 1.9", "(0020,000e) UI " + std::string(image.series),
                                                    "(0028,0008) IS 3"}));
            // Reads a tag back from the file just written. Widening byte by byte is enough because
            // UIDs consist of digits and dots.
            const auto value = [&file](const char* tag) {
                const std::string text = studytest::DcmdumpValue(file, tag);
                return CString(std::wstring(text.begin(), text.end()).c_str());
            };
            const CString instance = value("0008,0018");
            const CString sopClass(std::wstring(image.sopClass, image.sopClass + std::strlen(image.sopClass)).c_str());
            const KIObject reference(value("0020,000d"), value("0020,000e"), sopClass, instance, image.frames, L"",
                                     L"", L"");
            // Instance UID and frames together form the selection key; the reference is what goes
            // into the document.
            ko.AddToSelectList(instance, image.frames, reference);
        }
    }

    // Replaces any earlier table, and the stream is closed on return, so the file is complete
    // before SaveKO runs. An empty argument gives a valid table without groups.
    void WriteCodeTable(const std::string& entries)
    {
        std::ofstream out(folder / "JqCode.xml", std::ios::binary);
        out << "<?xml version=\"1.0\"?><JqCode>" << entries << "</JqCode>";
    }

    // Looks at the top level only and in no particular order. A folder that does not exist makes
    // the iterator throw, so callers pass folders that have been created.
    std::vector<fs::path> FilesIn(const fs::path& dir) const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path());
        return files;
    }

    // Declared first and therefore destroyed last, after the objects whose addresses its lookups
    // were given.
    studytest::Session session;
    fs::path folder;
    SystemInfo system;
    Profile profile;
    Agent agent;
    DataManager manager;
    int boxes = 0;
    std::unique_ptr<CVDataStudyInfo> study;
    CVKOManager ko;
};

TEST_F(KOManagerTest, SavedDocumentValidatesAndBecomesAKeyObjectSeries)
{
    // The same meaning appears under two codes: 113000 as an entry of the title group, and 113001
    // as the code of the group that lists the reasons for that title. The document title must use
    // the first.
    WriteCodeTable("<group name=\"Key Object Selection Document Title\">"
                   "<code meaning=\"Of Interest\" value=\"113000\" scheme=\"DCM\"/></group>"
                   "<group name=\"Of Interest\" value=\"113001\" scheme=\"DCM\" meaning=\"Rejected for Quality Reasons\">"
                   "<code meaning=\"Quality Issue\" value=\"111207\" scheme=\"DCM\"/></group>");
    // An unknown meaning in a known group falls back to the group's own code, here 113001. An
    // unknown group gives an empty code, even though the meaning exists elsewhere in the table.
    EXPECT_EQ(ko.GetCodeFromTable(L"Of Interest", L"Unknown").CodeValue, L"113001");
    EXPECT_EQ(ko.GetCodeFromTable(L"Missing", L"Of Interest").CodeValue, L"");
    ASSERT_EQ(ko.SaveKO(L"Of Interest", L"Quality Issue", L"Two findings", study.get(), nullptr), 0);
    EXPECT_EQ(ko.GetSelectCount(), 0);
    EXPECT_EQ(boxes, 0);
    ASSERT_EQ(agent.stored.size(), 1u);
    EXPECT_TRUE(FilesIn(folder / "save").empty());  // stored on the server, not kept here
    const fs::path file = folder / "server" / agent.stored[0].filename();

    std::string report;
    // The verdict is taken from the report text; the tool's exit status is not looked at.
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    std::string tree;
    // +Pu prints the instance UIDs of referenced objects and +Pc the codes; without them the
    // strings searched for below would be missing.
    ASSERT_EQ(testkit::RunTool("dsrdump -q +Pu +Pc " + testkit::Quote(file), &tree), 0) << tree;
    for (const char* expected : {"CONTAINER:(113000,DCM,\"Of Interest\")", "(111207,DCM,\"Quality Issue\")", "READER^ANN",
                                 "\"Two findings\"", "\"1.9.1.1\",2", "\"1.9.2.1\""})
        EXPECT_NE(tree.find(expected), std::string::npos) << expected << "\n" << tree;
    EXPECT_EQ(studytest::DcmdumpValue(file, "0020,0011"), "8");
    // Date and time are split out of the study's 2024-01-02 09:05:07.
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,0020"), "20240102");
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,0030"), "090507");
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,0060"), "KO");

    ASSERT_EQ(manager.added.size(), 1u);
    CVDataSeriesInfo* series = manager.added[0].get();
    EXPECT_EQ(series->IsKOSeries(), 1);
    ASSERT_EQ(series->GetInstanceCount(), 2);
    int frames = 0;
    // One frame from the MR instance and one from the CT image make 2. If all three MR frames came
    // along, the sum would be higher.
    for (int i = 0; i < series->GetInstanceCount(); ++i)
        frames += series->GetInstanceInfo(i)->GetFrameCount();
    EXPECT_EQ(frames, 2);
}

// No JqCode.xml is written here, so the teaching file titles and reasons must resolve to their
// codes without a table.
TEST_F(KOManagerTest, TeachingFileCodesWithoutTableAndFreshUIDsOnEverySave)
{
    std::vector<std::string> uids;
    for (int save = 0; save < 2; ++save) {
        // A successful save empties the selection. Without selecting again, the second save would
        // return 0 without storing, and stored.back() would still be the first file.
        if (save == 1)
            SelectFixtures();
        ASSERT_EQ(ko.SaveKO(L"For Teaching File Export", L"Delay export until patient dies", L"", study.get(), nullptr), 0);
        const fs::path file = folder / "server" / agent.stored.back().filename();
        std::string tree;
        ASSERT_EQ(testkit::RunTool("dsrdump -q +Pc " + testkit::Quote(file), &tree), 0);
        EXPECT_NE(tree.find("(TCE001,IHERADTF,\"For Teaching File Export\")"), std::string::npos) << tree;
        EXPECT_NE(tree.find("(TCE017,IHERADTF,\"Delay export until patient dies\")"), std::string::npos) << tree;
        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        uids.push_back(studytest::DcmdumpValue(file, "0008,0018"));
        uids.push_back(studytest::DcmdumpValue(file, "0020,000e"));
    }
    // Two saves give an instance UID and a series UID each, so four values are compared pairwise.
    // DICOM limits a UID to 64 characters of digits and dots.
    for (size_t i = 0; i < uids.size(); ++i) {
        EXPECT_LE(uids[i].size(), 64u);
        EXPECT_EQ(uids[i].find_first_not_of("0123456789."), std::string::npos) << uids[i];
        for (size_t j = i + 1; j < uids.size(); ++j)
            EXPECT_NE(uids[i], uids[j]);
    }
}

TEST_F(KOManagerTest, FailuresStoreNothingKeepTheSelectionAndLeaveNoFile)
{
    const struct {
        const char* name;
        bool unwritableFolder;
        bool emptyFrames;
        int upload;
    } cases[] = {
        {"unwritable save folder", true, false, 1},
        {"failing export", false, true, 1},
        {"failing upload", false, false, 0},
    };
    // The file serves twice: as a table without codes, and as the plain file that blocks the
    // folders below it from being created.
    WriteCodeTable("");
    // A data folder below a plain file cannot be made: nothing can be kept here either.
    const KODataHome dataHome(folder / "JqCode.xml" / "data");
    for (const auto& c : cases) {
        boxes = 0;
        agent.stored.clear();
        agent.answer = c.upload;
        // A save folder below a plain file cannot be made, not even by root.
        system.texts[corbant::kSystemInfoTempFolder] = CString((folder / (c.unwritableFolder ? "JqCode.xml/save/" : "save/")).wstring().c_str());
        // Failures keep the selection, so the images of the previous case have to be removed
        // first.
        ko.ClearSelectList();
        // The key is ordinary, but the reference carries a frame list that is not a number, which
        // makes the export itself fail.
        if (c.emptyFrames)
            ko.AddToSelectList(L"1.9.9", L"", KIObject(L"1.9", L"1.9.1", L"1.2.840.10008.5.1.4.1.1.4.1",
                                                       L"1.9.1.1", L"not a number", L"", L"", L""));
        else
            SelectFixtures();
        const int selected = ko.GetSelectCount();
        EXPECT_EQ(ko.SaveKO(L"Of Interest", L"", L"", study.get(), nullptr), -1) << c.name;
        EXPECT_EQ(ko.GetSelectCount(), selected) << c.name;
        EXPECT_EQ(boxes, 1) << c.name;
        EXPECT_TRUE(FilesIn(folder / "save").empty()) << c.name;
        EXPECT_TRUE(manager.added.empty()) << c.name;
        // With a refused upload the agent has already recorded the path, so only the cases that
        // fail before the upload must leave stored empty.
        if (c.upload != 0) {
            EXPECT_TRUE(agent.stored.empty()) << c.name;
        }
    }
    // The two images from the last failed case are still selected. That matters, because an empty
    // selection would return 0 and not reach the missing agent.
    session.Lookups().SetViewer(corbant::kViewerUploadAgent, nullptr);
    system.texts[corbant::kSystemInfoTempFolder] = CString((folder / "save/").wstring().c_str());
    EXPECT_EQ(ko.SaveKO(L"Of Interest", L"", L"", study.get(), nullptr), -1);
    EXPECT_TRUE(FilesIn(folder / "save").empty());
}

// Where no archive takes the document, it is kept with its study in the user's data folder,
// becomes the study's key-object series at once, and again when the study is read anew.
TEST_F(KOManagerTest, ADocumentNoArchiveTakesIsKeptWithItsStudy)
{
    WriteCodeTable("");
    const KODataHome dataHome(folder / "data");
    // A refused upload and a missing agent must end alike: success, an emptied selection, one
    // message and one new series.
    for (const bool noAgent : {false, true}) {
        SCOPED_TRACE(noAgent ? "no upload agent" : "upload refused");
        agent.answer = 0;
        session.Lookups().SetViewer(corbant::kViewerUploadAgent, noAgent ? nullptr : &agent);
        boxes = 0;
        manager.added.clear();
        ko.ClearSelectList();
        SelectFixtures();
        EXPECT_EQ(ko.SaveKO(L"Of Interest", L"", L"Kept", study.get(), nullptr), 0);
        EXPECT_EQ(ko.GetSelectCount(), 0);
        EXPECT_EQ(boxes, 1) << "the user is told where it is";
        EXPECT_TRUE(FilesIn(folder / "save").empty());
        ASSERT_EQ(manager.added.size(), 1U);
    }
    const fs::path kept = folder / "data" / "pelidor" / "key-objects" / "1.9";
    const std::vector<fs::path> files = FilesIn(kept);
    // One document per round; both rounds save the same selection, and the fresh instance UIDs
    // keep the second from overwriting the first.
    ASSERT_EQ(files.size(), 2U);
    for (const fs::path& file : files) {
        EXPECT_EQ(file.filename().string(), studytest::DcmdumpValue(file, "0008,0018") + ".dcm");
        EXPECT_EQ(studytest::DcmdumpValue(file, "0020,000d"), "1.9");
    }
    // Read back into the study: each document once, however often it is read.
    const int before = study->GetSeriesCount();
    // The return value counts documents newly added to the study. The saves above handed their
    // series to the fake manager, not to the study, so the first read adds both and the second
    // finds them present.
    EXPECT_EQ(CVKeptKeyObjects::LoadInto(*study), 2);
    EXPECT_EQ(CVKeptKeyObjects::LoadInto(*study), 0);
    EXPECT_EQ(study->GetSeriesCount(), before + 2);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // folder is read. An unreadable file is passed over and adds nothing.
    std::ofstream(kept / "9.9.dcm") << "not DICOM";
    EXPECT_EQ(CVKeptKeyObjects::LoadInto(*study), 0);
}

// Study and source disagree on purpose, for example Doe^Jane against Roe^Rick and 090507 against
// 111213, so each check shows that the source object wins. The study XML has no accession number
// at all.
TEST_F(KOManagerTest, PatientAndStudyComeFromTheSourceObject)
{
    CDcmObject source;
    ASSERT_EQ(source.Create(), DCM_SUCCESS);
    const struct {
        unsigned long tag;
        const wchar_t* value;
    } values[] = {
        {0x00100010, L"Roe^Rick"}, {0x00100020, L"PID9"},    {0x0020000D, L"1.9"}, {0x00080020, L"20230405"},
        {0x00080030, L"111213"},   {0x00080050, L"ACC7"},     {0x00081030, L"Knee"},
    };
    for (const auto& v : values)
        source.SetValue(v.tag, CString(v.value));
    ASSERT_EQ(ko.SaveKO(L"For Teaching File Export", L"", L"", study.get(), &source), 0);
    const fs::path file = folder / "server" / agent.stored.back().filename();
    EXPECT_EQ(studytest::DcmdumpValue(file, "0010,0010"), "Roe^Rick");
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,0030"), "111213");
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,0050"), "ACC7");
    EXPECT_EQ(studytest::DcmdumpValue(file, "0008,1030"), "Knee");
}

TEST_F(KOManagerTest, SelectionKeysAndAnEmptySave)
{
    ko.ClearSelectList();
    // Saving an empty selection counts as success but neither uploads nor writes a file.
    EXPECT_EQ(ko.SaveKO(L"Of Interest", L"", L"", study.get(), nullptr), 0);
    EXPECT_TRUE(agent.stored.empty());
    EXPECT_TRUE(FilesIn(folder / "save").empty());
    ko.AddToSelectList(L"1.9.1.1", L"2", KIObject());
    ko.AddToSelectList(L"1.9.1.1", L"2", KIObject());
    ko.AddToSelectList(L"1.9.1.1", L"3", KIObject());
    EXPECT_EQ(ko.GetSelectCount(), 2);
    // Removing a key that is not selected changes nothing, so only the next call brings the count
    // from 2 to 1.
    ko.DeleteFromSelectList(L"1.9.1.1", L"9");
    ko.DeleteFromSelectList(L"1.9.1.1", L"3");
    EXPECT_EQ(ko.GetSelectCount(), 1);
}

} // namespace komanagertest
