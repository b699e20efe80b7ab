// The messages of demonstration folders, saved jobs, series hand-overs and the original study
// key, with request documents made here: the kept demo-folder file (xmllint, no password in any
// file), folder keys that name no file, job items, the store batches and bad input.
#include "ModuleTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/IVUlvant.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "viewer/module/OriginalStudyKeyRecord.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace job_messages_test {

using module_test::TestHost;

// A value distinctive enough that finding it in a file under the test folder can only mean that
// the password was written there.
constexpr wchar_t kPassword[] = L"Pw-7731-secret";

// The part after the response that turns a request into one with a saved job. The given job
// elements may be empty, which leaves a save_job without any job. The volume V1 has a user and a
// password; no other volume has.
CString SavedJob(const wchar_t* jobs)
{
    CString text;
    text.Format(L"<response_ex><response><save_job jobkey=\"J2\" ordinalcount=\"2\" secview_ordinal=\"1\">%s"
                L"<job_vol><v code=\"V1\" user=\"reader\" pass=\"%s\"><local>/vol1</local></v></job_vol>"
                L"<LayoutManager ordinal=\"0\"/></save_job></response></response_ex>",
                jobs, kPassword);
    return text;
}

// One CT study with a demo-folder key, and whatever follows the response.
IXMLDOMDocumentPtr Request(const CString& uid, const wchar_t* key, const CString& after)
{
    CString text;
    text.Format(L"<?xml version=\"1.0\"?><worklist><vol><volume_code>V</volume_code></vol>"
                L"<response status=\"SUCCESS\" open=\"T\"><study><study_key>SK1</study_key><patient_id>P1</patient_id><demo_folder_key>%s</demo_folder_key>"
                L"<study_instance_uid>%s</study_instance_uid><modality>CT</modality>"
                L"<series><series_instance_uid>%s.1</series_instance_uid><modality>CT</modality><instance>"
                L"<sop_instance_uid>%s.1.1</sop_instance_uid><file_location>none.dcm</file_location></instance>"
                L"</series></study></response>%s</worklist>",
                key, static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid),
                static_cast<LPCWSTR>(after));
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(text), VARIANT_TRUE);
    return document;
}

IXMLDOMDocumentPtr Parsed(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    // An EXPECT and not an ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(document->loadXML(text), VARIANT_TRUE);
    return document;
}

// Stores what it is given; the answers are taken in turn (then 1).
class AgentFake : public IVUlvant {
public:
    // Keeps the size of each batch, not the names. An answer of 0 plays a failed store; once the
    // prepared answers are used up every batch succeeds.
    int StoreFiles(const std::vector<CString>& files) override
    {
        batches.push_back(files.size());
        const int answer = answers.empty() ? 1 : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
    std::vector<size_t> batches;
    std::vector<int> answers;
};

// Starts the module against a fake host with a data folder of its own. The viewer objects, the
// environment and the upload agent are shared by the whole process, so SetUp clears what an
// earlier test may have left and TearDown undoes what this one changed.
class JobMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_test::App();
        root = std::filesystem::path(PELIDOR_TEST_TMP) / "job-messages";
        // Clears leftovers first, since several tests demand that the folder holds no file at all.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // An unset variable and an empty one are both kept as empty, and TearDown unsets it in
        // either case.
        previousData = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        host = std::make_unique<TestHost>();
        // The host and the lookup must be in place before the module starts, as starting it may
        // already ask for global objects.
        module_test::g_host = host.get();
        module_test::LookupAccess::Use(&module_test::HostLookup);
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        objects.Loader().CancelOrders(13, nullptr, nullptr, nullptr);
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        objects.LayoutManager().SetDisplayMode(0);
        objects.LayoutManager().Core().SetOpenRelatedExamFlag(0);
        ASSERT_EQ(module_test::StartModule(*host, module, &sender), 1);
        // Message boxes are counted and answered with OK instead of waiting for a user. The hook
        // holds this fixture, so TearDown has to remove it before the fixture goes.
        CXMsgBox::SetAnswerHook([this](const CString&, int) {
            ++boxes;
            return IDOK;
        });
    }
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        halvex::SetViewerObjectSlot(corbant::kViewerUploadAgent, previousAgent);
        module->Destroy();
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        objects.Loader().StopLoading();
        module_test::ClearScreens();
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        // Loading was stopped above; it is started again because the next test uses the same data
        // manager.
        objects.DataManager().StartLoading(0);
        // The module goes while the host and the lookup still exist, in case it asks for something
        // as it ends.
        module.reset();
        module_test::LookupAccess::Use(nullptr);
        module_test::g_host = nullptr;
        if (previousData.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", previousData.c_str(), 1);
    }
    // Builds the record the module expects, with the document in second. The originator is just an
    // address that is not null; its value plays no part.
    int Send(UINT id, const IXMLDOMDocumentPtr& document)
    {
        ModuleMessageRecord record;
        record.originator = &sender;
        record.second = document;
        return module->Send(id, nullptr, &record);
    }
    CVDataManager& Data() { return CVViewerObjectSet::Get().DataManager(); }
    // A series message whose record's document holds the export document's path.
    int SendPath(UINT id, const std::filesystem::path& file)
    {
        // The path travels as the text of the root element, which is where OpenSeries looks for
        // it.
        IXMLDOMNodePtr root = CreateXMLDocument(L"path", FALSE);
        root->Puttext(CString(file.wstring().c_str()));
        ModuleMessageRecord record;
        record.originator = &sender;
        record.second = root;
        return module->Send(id, nullptr, &record);
    }
    // The file name joins the study UID and the folder key, as in "1.2.77_DF-1_a.xml". The key
    // thus becomes part of a path, which is why separators in it matter.
    std::filesystem::path DemoFile(const std::string& uid, const std::string& key) const
    {
        return root / "pelidor" / "demofolder" / (uid + "_" + key + ".xml");
    }
    // Every regular file under the folder.
    static std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        // With the error code a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }
    bool PasswordInFiles() const
    {
        const std::string password = CStringA(kPassword).GetString();
        // grep ends with 0 when it finds a match, so equality with 0 means that the password is in
        // some file below the root.
        return testkit::RunTool("grep -rq " + testkit::Quote(password) + " " + testkit::Quote(root.string()), nullptr) == 0;
    }
    AgentFake* UseAgent()
    {
        agent = std::make_unique<AgentFake>();
        // The earlier agent is kept for TearDown. Call this once per test at most: a second call
        // would keep the first fake as the earlier agent.
        previousAgent = GetViewerObject(corbant::kViewerUploadAgent);
        // The slot holds an untyped pointer that is read back as IVUlvant, so it must be converted
        // to that base before it loses its type.
        halvex::SetViewerObjectSlot(corbant::kViewerUploadAgent, static_cast<IVUlvant*>(agent.get()));
        return agent.get();
    }

    // Members are destroyed in reverse order, so the module would go before the host even without
    // the reset in TearDown.
    std::unique_ptr<TestHost> host;
    std::unique_ptr<CXQuenrrAdarov> module;
    std::unique_ptr<AgentFake> agent;
    void* previousAgent = nullptr;
    std::filesystem::path root;
    std::string previousData;
    int sender = 0;
    int boxes = 0;
};

// The file must keep the layout and the volume's user while the password is gone, which shows that
// the password alone is taken out and not the whole volume.
TEST_F(JobMessagesTest, ADemoFolderKeepsItsSavedJobWithoutThePassword)
{
    const CString jobs = L"<job jobkey=\"J1\" userKey=\"1\" volcode=\"V1\">a.xml</job>";
    EXPECT_EQ(Send(1743, Request(L"1.2.77", L"DF-1_a", SavedJob(jobs))), 0);
    const CVDataStudyInfo* study = Data().FindStudyByUID(L"1.2.77");
    ASSERT_NE(study, nullptr);
    // Comes from ordinalcount="2" in the saved job.
    EXPECT_EQ(study->ViewState().GetDemoOrdinalCount(), 2);
    const std::filesystem::path file = DemoFile("1.2.77", "DF-1_a");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::string output;
    // An outside parser reads the file, so the test also proves that it is well-formed and has the
    // expected root.
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'count(/DemoFolder_LayoutManager/save_job/LayoutManager)' " +
                                   testkit::Quote(file.string()),
                               &output),
              0);
    // The tool ends its output with a line break, so just the beginning is compared.
    EXPECT_EQ(output.substr(0, 1), "1");
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'string(//job_vol/v/@user)' " + testkit::Quote(file.string()), &output), 0);
    EXPECT_EQ(output.substr(0, 6), "reader");
    EXPECT_FALSE(PasswordInFiles());
    EXPECT_FALSE(std::filesystem::exists("job_open.xml"));
}

TEST_F(JobMessagesTest, FolderKeysThatNameNoFileWriteAndDeleteNothing)
{
    // The first key would climb out of the folder, the second would name a subfolder and the third
    // would leave the name without a key.
    for (const wchar_t* key : {L"../x", L"a/b", L""}) {
        SCOPED_TRACE(CStringA(key).GetString());
        EXPECT_EQ(Send(1743, Request(L"1.2.78", key, SavedJob(L""))), 0);
        EXPECT_TRUE(FilesUnder(root).empty());
        // The same study UID is used for each key, so it has to be gone before the next round
        // opens it again.
        module_test::ClearScreens();
        Data().ReleaseAll();
    }
    // An update to a bad key leaves the kept file; one to a plain key replaces it.
    EXPECT_EQ(Send(1743, Request(L"1.2.79", L"K1", SavedJob(L""))), 0);
    // An update carries no study UID, so it works on the current study, which has to be chosen
    // here.
    Data().SetCurrentStudyUID(L"1.2.79");
    ASSERT_TRUE(std::filesystem::exists(DemoFile("1.2.79", "K1")));
    for (const wchar_t* key : {L"../x", L"a/b"}) {
        CString text;
        text.Format(L"<worklist><request><folder_key>%s</folder_key><savejob ordinalcount=\"1\"><LayoutManager/></savejob>"
                    L"<change_ordinal last_ordinal=\"0\" validation=\"0\"/></request></worklist>",
                    key);
        EXPECT_EQ(Send(1808, Parsed(text)), 0);
        EXPECT_TRUE(std::filesystem::exists(DemoFile("1.2.79", "K1"))) << CStringA(key).GetString();
        EXPECT_EQ(FilesUnder(root).size(), 1u);
    }
    CVDataStudyInfo* study = Data().GetCurrentStudy();
    ASSERT_NE(study, nullptr);
    // Set to a value that differs from the request's last_ordinal of 0, so that an applied change
    // would show. It stays 1 below because validation is 0.
    study->ViewState().SetDemoOrdinal(1);
    EXPECT_EQ(Send(1808, Parsed(L"<worklist><request><folder_key>K2</folder_key><savejob ordinalcount=\"1\">"
                                L"<LayoutManager ordinal=\"0\"/></savejob><change_ordinal last_ordinal=\"0\" "
                                L"validation=\"0\"/></request></worklist>")),
              0);
    EXPECT_FALSE(std::filesystem::exists(DemoFile("1.2.79", "K1")));
    EXPECT_TRUE(std::filesystem::exists(DemoFile("1.2.79", "K2"))) << "stored, nothing applied";
    EXPECT_EQ(study->Record().GetDemoFolderKey(), CString(L"K2"));
    EXPECT_EQ(study->ViewState().GetDemoOrdinalCount(), 1);
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 1);
    // Malformed and missing pieces: no crash; a new key without a saved job only drops the old
    // file.
    EXPECT_EQ(module->Send(1808, nullptr, nullptr), 0);
    EXPECT_EQ(FilesUnder(root).size(), 1u);
    // The K2 file goes and no K3 file appears, as there is no saved job to write, yet the study
    // takes the new key.
    EXPECT_EQ(Send(1808, Parsed(L"<worklist><request><folder_key>K3</folder_key></request></worklist>")), 0);
    EXPECT_TRUE(FilesUnder(root).empty());
    EXPECT_EQ(study->Record().GetDemoFolderKey(), CString(L"K3"));
    EXPECT_EQ(Send(1808, Parsed(L"<worklist/>")), 0);
    EXPECT_TRUE(FilesUnder(root).empty());
}

// With no saved job after the response the message takes the ordinary opening path: the result is
// 1 instead of 0 and the study is on screen.
TEST_F(JobMessagesTest, WithoutASavedJobADemoFolderOpensAsAStudy)
{
    EXPECT_EQ(Send(1743, Request(L"1.2.80", L"K", CString())), 1);
    EXPECT_TRUE(module_test::IsOnScreen(L"1.2.80"));
}

TEST_F(JobMessagesTest, JobModeNeedsJobsAndKeepsThePasswordInTheJobItems)
{
    // A saved job without job elements and a request without a saved job are both refused before a
    // study is loaded.
    EXPECT_EQ(Send(1961, Request(L"1.2.81", L"K", SavedJob(L""))), -1);
    EXPECT_EQ(Data().FindStudyByUID(L"1.2.81"), nullptr) << "no job: nothing opened";
    EXPECT_EQ(Send(1961, Request(L"1.2.81", L"K", CString())), -1);

    IXMLDOMDocumentPtr request = Request(L"1.2.82", L"K", SavedJob(L"<job jobkey=\"J1\" userKey=\"1\" volcode=\"V1\">a</job>"
                                                                  L"<job jobkey=\"J2\" userKey=\"2\" volcode=\"V9\">b</job>"));
    // The same -1 as for a refused request, but from a later step. The job items are therefore
    // checked by calling AddJobInfoToStudy directly on a study of the test's own.
    EXPECT_EQ(Send(1961, request), -1) << "no job loader here: the download fails";
    CVDataStudyInfo study;
    EXPECT_EQ(CXQuenrrAdarov::AddJobInfoToStudy(CreateEmptyXMLDocument(FALSE), &study), 0);
    ASSERT_EQ(CXQuenrrAdarov::AddJobInfoToStudy(request, &study), 1);
    const std::vector<_JOB_SAVE_INFO>& jobs = study.Jobs().GetAllJobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].strVolumeUser, CString(L"reader"));
    EXPECT_EQ(jobs[0].strVolumePassword, CString(kPassword));
    // A job whose volume code has no entry is still listed, with empty credentials.
    EXPECT_TRUE(jobs[1].strVolumeUser.IsEmpty() && jobs[1].strVolumePassword.IsEmpty()) << "no volume V9";
    // The current job is the one that the save_job element names with jobkey="J2", not the first
    // in the list.
    EXPECT_EQ(study.GetCurrentJob().strKey, CString(L"J2"));
    EXPECT_EQ(CXQuenrrAdarov::CheckJobExist(SelectSingleNode(request, L"//save_job")), 1);
    EXPECT_EQ(CXQuenrrAdarov::CheckJobExist(SelectSingleNode(request, L"//job_vol")), 0);
    // The password checked above lives in the study's job items in memory; none of it may have
    // reached the disk.
    EXPECT_FALSE(PasswordInFiles());
    EXPECT_FALSE(std::filesystem::exists("job_open.xml"));
}

TEST_F(JobMessagesTest, SeriesGoToTheServerInBatchesOfAFifthUpToFifty)
{
    const struct {
        int count;
        int size;
    } sizes[] = {{0, 1}, {3, 1}, {7, 1}, {10, 2}, {260, 50}, {1000, 50}};
    // The two ends of the range: a fifth of 0 is 0 and is raised to 1, while a fifth of 260 is 52
    // and is lowered to 50.
    for (const auto& c : sizes)
        EXPECT_EQ(CXQuenrrAdarov::SeriesBatchSize(c.count), c.size) << c.count;

    AgentFake* fake = UseAgent();
    // Writes a hand-over document anew for each call, because reading it deletes the file. The
    // extras value is just the count; there is a single extra name whatever it says.
    auto write = [this](int files, int extras) {
        std::ostringstream text;
        text << "<ulkviewer_export><export_type>X</export_type><exportfile><studyinstanceuid>9.9</studyinstanceuid>"
             << "<filecount>" << files << "</filecount>";
        for (int i = 0; i < files; ++i)
            text << "<filename>/none/f" << i << ".dcm</filename>";
        text << "<etc_filecount>" << extras << "</etc_filecount><etc_filename>/none/plan.txt</etc_filename>"
             << "</exportfile></ulkviewer_export>";
        const std::filesystem::path file = root / "export.xml";
        std::ofstream(file) << text.str();
        return file;
    };
    const struct {
        // For 7 files the size is 1 and there are seven batches; for 260 there are five of 50 and
        // a rest of 10.
        int files;
        std::vector<size_t> batches;
    } cases[] = {{3, {1, 1, 1}}, {7, {1, 1, 1, 1, 1, 1, 1}}, {12, {2, 2, 2, 2, 2, 2}}, {260, {50, 50, 50, 50, 50, 10}}};
    for (const auto& c : cases) {
        fake->batches.clear();
        const std::filesystem::path file = write(c.files, 0);
        EXPECT_EQ(SendPath(1304, file), 1) << c.files;
        EXPECT_EQ(fake->batches, c.batches) << c.files;
        EXPECT_FALSE(std::filesystem::exists(file)) << "the document goes once read";
    }
    // A failed full batch is reported and the rest still goes; extra files need the planning share.
    fake->batches.clear();
    // The first batch fails and the other two succeed. The one box comes from that batch, while
    // the -1 comes from the extra file, for which the host offers no planning share.
    fake->answers = {0};
    EXPECT_EQ(SendPath(1304, write(3, 1)), -1);
    EXPECT_EQ(fake->batches, (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(boxes, 1);
    // Type 5 stores nothing; bad input changes nothing.
    fake->batches.clear();
    EXPECT_EQ(SendPath(1305, write(2, 0)), 1);
    EXPECT_TRUE(fake->batches.empty());
    const std::filesystem::path bad = root / "bad.xml";
    // Cut off in the middle, so it does not load as XML and must still be there afterwards.
    std::ofstream(bad) << "<ulkviewer_export><filecount>-3";
    EXPECT_EQ(SendPath(1304, bad), 1);
    EXPECT_TRUE(std::filesystem::exists(bad)) << "a file that is no export document is left alone";
    // A path that leads nowhere still counts as a request and gives 1; a message without a record
    // gives 0.
    EXPECT_EQ(SendPath(1304, root / "missing.xml"), 1);
    EXPECT_EQ(module->Send(1304, nullptr, nullptr), 0);
    EXPECT_TRUE(fake->batches.empty());
}

TEST_F(JobMessagesTest, TheOriginalStudyKeyIsThePatientsFirstStudyWithRelatedExams)
{
    CString output;
    // The record holds the address of the output string, so one record serves all the calls while
    // its key and patient change.
    _ORIGINAL_STUDY_KEY_RECORD record{L"SK9", L"P1", &output};
    EXPECT_EQ(module->Send(1991, nullptr, &record), 2);
    EXPECT_EQ(output, CString(L"SK9"));
    // Emptied so that the next check cannot pass or fail on the earlier answer.
    output.Empty();
    record.studyKey.Empty();
    EXPECT_EQ(module->Send(1991, nullptr, &record), 0);
    EXPECT_TRUE(output.IsEmpty());
    EXPECT_EQ(module->Send(1991, nullptr, nullptr), 0);
    // With related exams opened together, the first loaded study of the patient answers.
    EXPECT_EQ(Send(1743, Request(L"1.2.83", L"K", CString())), 1);
    CVViewerObjectSet::Get().LayoutManager().Core().SetOpenRelatedExamFlag(1);
    record.studyKey = L"SK9";
    EXPECT_EQ(module->Send(1991, nullptr, &record), 2);
    // The loaded study's key replaces the SK9 that was asked about, because both belong to patient
    // P1.
    EXPECT_EQ(output, CString(L"SK1"));
    record.patientID = L"P2";
    EXPECT_EQ(module->Send(1991, nullptr, &record), 2);
    EXPECT_EQ(output, CString(L"SK9")) << "no study of that patient: the key itself";
    // The flag sits in the shared layout and outlives this test, so it is put back.
    CVViewerObjectSet::Get().LayoutManager().Core().SetOpenRelatedExamFlag(0);
}

} // namespace job_messages_test
