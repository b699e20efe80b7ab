// Reading jobs: "save_job" answers (valid per xmllint) read into all jobs and the user's jobs,
// walked with wrap-around, and handed to the stand-in job loader that this program started.
#include "StudyTestKit.h"

#include "api/framework/tests/TestLookups.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StartedProcess.h"
#include "testkit/TestKit.h"
#include "ui/MessageBus.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace studyjobstest {

namespace fs = std::filesystem;

class Profile : public IXInfoFromServer {
public:
    int GetUserID() override { return user; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return openType; }
    int GetLocalJobFolder(CString& out) override
    {
        out = folder;
        return folder.IsEmpty() ? 0 : 1;
    }
    int IsFrameOfReferenceCompared() override { return 0; }

    int user = 7;
    int openType = 1;
    CString folder;
};

class Study : public CVDataStudyInfo {
public:
    explicit Study(const CString& key) { Record().SetStudyKey(key); }
};

const std::string kVolumes = "<job_vol><v code=\"V1\" user=\"reader\" pass=\"s3cret\"><local>/vol/one</local></v>"
                             "<v code=\"V2\" user=\"other\" pass=\"x\"><local>/vol/two</local></v></job_vol>";

std::string Answer(const std::string& jobs, const std::string& volumes = kVolumes, const std::string& selected = "J2")
{
    return "<worklist><response_ex><response><save_job jobkey=\"" + selected + "\">" + jobs + volumes +
           "</save_job></response></response_ex></worklist>";
}

std::string Job(const std::string& key, const std::string& user, const std::string& volume, const std::string& text)
{
    return "<job jobkey=\"" + key + "\" userKey=\"" + user + "\" volcode=\"" + volume + "\">" + text + "</job>";
}

// Parsed as the data manager hands it over; null for text that is no XML. xmllint judges the
// same text first.
IXMLDOMDocumentPtr Parse(const std::string& text, bool wellFormed)
{
    const fs::path file = studytest::Scratch("jobs_answer") / "answer.xml";
    std::ofstream(file) << text;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file) + " 2>/dev/null") == 0, wellFormed) << text;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    return document->loadXML(CString(std::wstring(text.begin(), text.end()).c_str())) == VARIANT_TRUE
               ? document
               : IXMLDOMDocumentPtr();
}

std::vector<std::wstring> Keys(const std::vector<_JOB_SAVE_INFO>& jobs)
{
    std::vector<std::wstring> keys;
    for (const _JOB_SAVE_INFO& job : jobs)
        keys.push_back(job.strKey.str());
    return keys;
}

// The site profile and the system information (program folder /opt/pelidor) as global objects.
class Jobs : public ::testing::Test {
protected:
    Jobs()
    {
        system.texts[10000] = L"/opt/pelidor";
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, &profile);
        lookups.SetGlobal(corbant::kGlobalSystemInfo, &system);
    }

    ScopedLookups lookups;
    Profile profile;
    SystemInfoFake system;
};

TEST_F(Jobs, AnswersFillAllAndMyJobsAndTheWalkWraps)
{

    Study study(L"K65");
    EXPECT_EQ(study.Jobs().CanApplyJob(), 0);
    IXMLDOMDocumentPtr answer = Parse(Answer(Job("J1", "7", "V1", "first") + Job("J2", "8", "V2", "second") +
                                             Job("J3", "7", "V9", "third")),
                                      true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(study.CreateJob(answer), 1);
    EXPECT_EQ(study.Jobs().CanApplyJob(), 1);
    ASSERT_EQ(Keys(study.Jobs().GetAllJobs()), (std::vector<std::wstring>{L"J1", L"J2", L"J3"}));
    EXPECT_EQ(Keys(study.Jobs().GetMyJobs()), (std::vector<std::wstring>{L"J1", L"J3"}));
    const _JOB_SAVE_INFO& first = study.Jobs().GetAllJobs()[0];
    EXPECT_EQ(first.strInfo, L"/vol/one/K65/first");
    EXPECT_EQ(first.strUser, L"7");
    EXPECT_EQ(first.strVolumeUser, L"reader");
    EXPECT_EQ(first.strVolumePassword, L"s3cret");
    const _JOB_SAVE_INFO& unmatched = study.Jobs().GetAllJobs()[2];
    EXPECT_EQ(unmatched.strInfo, L"/K65/third") << "a volume code that matches nothing: no local path";
    EXPECT_EQ(unmatched.strVolumeUser, L"");
    EXPECT_EQ(unmatched.strVolumePassword, L"");
    EXPECT_EQ(study.IsExistJobKey(L"J3"), 1);
    EXPECT_EQ(study.IsExistJobKey(L"J4"), 0);

    // The answer's jobkey is current; the walks wrap at both ends.
    EXPECT_EQ(study.GetCurrentJob().strKey, L"J2");
    EXPECT_EQ(study.GetLocalJobPath(), L"/opt/pelidor/job/K65/second.xml");
    const struct {
        bool next;
        const wchar_t* key;
    } walk[] = {{true, L"J1"}, {true, L"J3"}, {true, L"J2"}, {false, L"J3"}, {false, L"J1"}, {false, L"J2"}};
    for (const auto& step : walk)
        EXPECT_EQ((step.next ? study.GetNextJob() : study.GetPrevJob()).strKey, step.key);
    study.Jobs().SetCurrentJobKey(L"none");
    EXPECT_EQ(study.GetCurrentJob().strKey, L"J3") << "no job of the key: the last";
    EXPECT_EQ(study.GetPrevJob().strKey, L"J1") << "no job of the key: the first";

    // The first job after the site's open type; only the latest (other types) sets the key.
    const struct {
        int openType;
        const wchar_t* key;
    } firsts[] = {{0, L"J1"}, {2, L"J3"}, {3, L"J3"}, {1, L"J1"}, {-1, L"J1"}};
    for (const auto& c : firsts) {
        profile.openType = c.openType;
        study.Jobs().SetCurrentJobKey(L"");
        EXPECT_EQ(study.GetFirstJob().strKey, c.key) << c.openType;
        EXPECT_EQ(study.GetCurrentJob().strKey, c.openType == 0 || c.openType >= 2 ? L"J3" : c.key) << c.openType;
    }

    // The site's job folder replaces the volumes' local paths.
    profile.folder = L"/srv/jobs";
    Study local(L"K1");
    local.CreateJob(answer);
    EXPECT_EQ(local.Jobs().GetAllJobs()[1].strInfo, L"/srv/jobs/K1/second");
}

TEST_F(Jobs, BadAnswersReadNothingOutsideTheirFolders)
{
    const struct {
        const char* name;
        std::string text;
        bool wellFormed;
        const wchar_t* studyKey;
        int result;
        std::vector<std::wstring> keys;
    } cases[] = {
        {"no volume list: jobs without logins", Answer(Job("J1", "7", "V1", "a"), ""), true, L"K", 1, {L"J1"}},
        {"an empty job list", Answer("", ""), true, L"K", 1, {}},
        {"no job list", "<worklist><response_ex><response/></response_ex></worklist>", true, L"K", 0, {}},
        {"malformed", "<worklist><response_ex><save_job>", false, L"K", 0, {}},
        {"job texts that leave the folder",
         Answer(Job("J1", "7", "V1", "../../etc/passwd") + Job("J2", "7", "V1", "a\\b") + Job("J3", "7", "V1", "a/b") +
                Job("J4", "7", "V1", "ok")),
         true, L"K", 1, {L"J4"}},
        {"a study key that leaves the folder", Answer(Job("J1", "7", "V1", "a")), true, L"../up", 1, {}},
        {"a study key with a separator", Answer(Job("J1", "7", "V1", "a")), true, L"a\\b", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Study study(c.studyKey);
        IXMLDOMDocumentPtr answer = Parse(c.text, c.wellFormed);
        EXPECT_EQ(study.CreateJob(answer), c.result);
        EXPECT_EQ(Keys(study.Jobs().GetAllJobs()), c.keys);
        if (!c.keys.empty()) {
            EXPECT_EQ(study.Jobs().GetAllJobs()[0].strVolumePassword,
                      c.text.find("job_vol") != std::string::npos ? L"s3cret" : L"");
            EXPECT_EQ(study.GetLocalJobPath().Find(L".."), -1);
        }
        EXPECT_EQ(study.GetNextJob().strKey, L"") << "fewer than two jobs";
    }
}

// The lines the stand-in loader at that folder wrote, once it wrote count of them.
std::vector<std::string> Received(const fs::path& folder, size_t count)
{
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        lines.clear();
        std::ifstream in(folder / "received.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (lines.size() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return lines;
}

fs::path InstallLoader(const fs::path& programFolder)
{
    fs::create_directories(programFolder / "job");
    const fs::path loader = programFolder / "job" / "Jobs";
    fs::copy_file(STUDY_TEST_JOB_LOADER, loader, fs::copy_options::overwrite_existing);
    return loader;
}

TEST_F(Jobs, OnlyTheLoaderThisProgramStartedReceivesTheJob)
{
    const fs::path scratch = studytest::Scratch("jobs_loader");
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    // Another program's "Jobs" window, started from elsewhere.
    const fs::path foreign = InstallLoader(scratch / "elsewhere");
    const DWORD foreignId = StartRecordedProcess(CString(foreign.wstring().c_str()), {CString(foreign.wstring().c_str())});
    ASSERT_NE(foreignId, 0u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!BusFindWindow(foreignId, L"Jobs") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(BusFindWindow(foreignId, L"Jobs"));

    const _JOB_SAVE_INFO job{L"J1", L"7", L"/vol/one/K65/first", L"reader", L"s3cret"};
    Study study(L"K65");
    system.texts[10000] = CString((scratch / "without").wstring().c_str());
    EXPECT_EQ(study.DownloadJob(job), 0) << "no loader under the program folder";
    system.texts.erase(10000);
    EXPECT_EQ(study.DownloadJob(job), 0) << "no program folder";

    const fs::path own = InstallLoader(scratch / "program");
    system.texts[10000] = CString((scratch / "program").wstring().c_str());
    EXPECT_EQ(study.DownloadJob(job), 1);
    EXPECT_EQ(Received(own.parent_path(), 2),
              (std::vector<std::string>{"/vol/one/K65/first|reader s3cret", "/vol/one/K65/first|DIR"}));
    const DWORD ownId = FindRecordedProcess(CString(own.wstring().c_str()));
    EXPECT_NE(ownId, 0u);
    EXPECT_NE(ownId, foreignId);

    // The same loader again; it answers 1 for a job it cannot fetch.
    const _JOB_SAVE_INFO failing{L"J2", L"7", L"/vol/one/K65/fail", L"reader", L"s3cret"};
    EXPECT_EQ(study.DownloadJob(failing), 0);
    EXPECT_EQ(Received(own.parent_path(), 3).size(), 3u);
    EXPECT_EQ(FindRecordedProcess(CString(own.wstring().c_str())), ownId) << "not started twice";

    // A loader that does not answer in time has not taken the job.
    const _JOB_SAVE_INFO hanging{L"J3", L"7", L"/vol/one/K65/hang", L"reader", L"s3cret"};
    EXPECT_EQ(study.DownloadJob(hanging), 0);

    // The other program's window heard nothing of it.
    EXPECT_FALSE(fs::exists(foreign.parent_path() / "received.txt"));
    EXPECT_TRUE(EndRecordedProcess(ownId));
    EXPECT_TRUE(EndRecordedProcess(foreignId));
}

} // namespace studyjobstest
