// The outside-application triggers: the identifiers each event sends to a recording main window,
// with and without the result-viewing requests answered, "voicelink.xml" written for an opened
// study only (read by xmllint), the names normalised, and missing services or windows.
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXLogManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/tests/StudyTestKit.h"
#include "testkit/TestKit.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/workflow/VExtCallBroker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace extcallbrokertest {

namespace fs = std::filesystem;

// The function-local static gives one application object, built on first use and alive until the
// program ends. Tests change its m_pMainWnd, so whatever they put there outlasts a single test
// unless TearDown clears it.
CWinApp& BrokerTestApp()
{
    static CWinApp app(L"Halvex workflow tests");
    return app;
}

// Keeps every trigger message with copies of its two texts.
class RecordingMain : public CWnd {
public:
    struct Call {
        UINT message;
        CString first, second;
    };
    // The texts arrive as raw pointers in the two message parameters. Building CStrings from them
    // here copies them during the call, so the tests can compare them after the trigger has
    // returned. Messages outside 1724 to 1726, such as those of window creation, pass through
    // unrecorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 1724 && message <= 1726)
            calls.push_back({message, reinterpret_cast<LPCWSTR>(wParam), reinterpret_cast<LPCWSTR>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Call> calls;
};

class Log : public IXLogManager {
public:
    int WriteLog(int, int, LPCWSTR source, LPCWSTR where, LPCWSTR message) override
    {
        entries.push_back(CString(source) + L" " + where + L" " + message);
        return 1;
    }
    std::vector<CString> entries;
};

class SystemInfo : public IXSystemInfo {
public:
    // Only the folder key fills the output, which must then point to a CString. Any other key
    // leaves the output as the caller set it, yet still returns 1.
    int GetInfo(UINT key, void* out, void*) override
    {
        if (key == corbant::kSystemInfoPeerVueFolder)
            *static_cast<CString*>(out) = folder;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString folder;
};

class Profile : public studytest::FakeProfile {
public:
    int GetUserID() override { return 42; }
    int IsPeerReviewIntegration() override { return peerReview; }
    int peerReview = 1;
};

class StudyList : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return -1; }
    // An id with no entry in the map leaves the caller's int untouched, which is how a test plays
    // a request that nobody answers. The return value is 0 either way, so the answer travels only
    // through the output pointer.
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        const auto answer = answers.find(id);
        if (answer != answers.end())
            *static_cast<int*>(out) = answer->second;
        return 0;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::map<UINT, int> answers;
};

class Fixture : public ::testing::Test {
protected:
    // The folder is emptied before each test, since a voicelink.xml left by an earlier test would
    // defeat the checks that no file was written. The services are registered as pointers to
    // fixture members, so the fixture keeps ownership of them.
    void SetUp() override
    {
        folder = fs::path(PELIDOR_TEST_TMP) / "ExtCallBroker";
        fs::remove_all(folder);
        fs::create_directories(folder);
        system.folder = CString(folder.wstring().c_str()) + L"/";
        lookups.SetGlobal(corbant::kGlobalLogManager, static_cast<IXLogManager*>(&log));
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&profile));
        lookups.SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        // The triggers' messages need a real window handle to reach WindowProc. A fatal failure in
        // SetUp makes the framework skip the test body.
        ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        BrokerTestApp().m_pMainWnd = &main;
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        // The values are picked to show each conversion: a caret in the patient ID, a comma in the
        // reader's name and a double space in the operator's name.
        document->loadXML(L"<study><study_key>77</study_key><patient_id>A^B</patient_id><access_no>ACC9</access_no>"
                          L"<modality>CT</modality><read_doctor>ALPHA, BETA</read_doctor>"
                          L"<operator>Tech  One</operator><study_instance_uid>1.2.3</study_instance_uid></study>");
        study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    }
    void TearDown() override
    {
        // The application object outlives the fixture, so its pointer is cleared before the window
        // member goes away. Otherwise the next user of the application would find a dangling main
        // window.
        BrokerTestApp().m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    // The tool ends its output with a newline, which is stripped so that results compare as plain
    // strings. Its return value is not looked at, so a query that fails shows up as a text
    // mismatch in the calling check.
    std::string XPath(const std::string& expression) const
    {
        std::string out;
        testkit::RunTool("xmllint --xpath " + testkit::Quote(expression) + " " + testkit::Quote(folder / "voicelink.xml"),
                         &out);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    bool LogMentions(const wchar_t* text) const
    {
        for (const CString& entry : log.entries)
            if (entry.Find(text) >= 0)
                return true;
        return false;
    }

    fs::path folder;
    ScopedLookups lookups;
    Log log;
    SystemInfo system;
    Profile profile;
    StudyList studyList;
    RecordingMain main;
    std::unique_ptr<CVDataStudyInfo> study;
};

} // namespace extcallbrokertest

using ExtCallBroker = extcallbrokertest::Fixture;
namespace fs = std::filesystem;

TEST(ExtCallBrokerNames, NormalisedAsTheDictationProgramReadsThem)
{
    // A comma becomes one caret whether or not a space follows it. Runs of spaces are not folded
    // into one caret: two spaces give one, three give two.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"ALPHA, BETA", L"ALPHA^BETA"}, {L"ALPHA,BETA", L"ALPHA^BETA"}, {L"A  B", L"A^B"},
                 {L"A   B", L"A^^B"},          {L"", L""},                   {L"PLAIN", L"PLAIN"}};
    for (const auto& c : cases)
        EXPECT_EQ(CVExtCallBroker::NormalizeName(c.in), CString(c.out)) << CStringA(c.in).GetString();
}

TEST_F(ExtCallBroker, EachEventSendsTheStudysIdentifiersAndOnlyOpeningWritesTheFile)
{
    // The two events that must not write the file run first, so its absence can be checked before
    // the opening event creates it. This order also fixes the expected messages: 1725, 1726, then
    // 1724.
    for (const auto event : {CVExtCallBroker::kOpenRelated, CVExtCallBroker::kChangePatient})
        CVExtCallBroker::TriggerWhen(event, study.get());
    EXPECT_FALSE(fs::exists(folder / "voicelink.xml"));
    CVExtCallBroker::TriggerOpenStudy(study.get());
    ASSERT_EQ(main.calls.size(), 3u);
    const UINT messages[] = {1725, 1726, 1724};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(main.calls[i].message, messages[i]);
        // The first text is the accession number, a single backslash and the patient ID. The ID
        // keeps its caret here, unlike in the file.
        EXPECT_EQ(main.calls[i].first, CString(L"ACC9\\A^B"));
        EXPECT_EQ(main.calls[i].second, CString(L"A^B")) << "integration off: the patient ID alone";
    }
    ASSERT_TRUE(fs::exists(folder / "voicelink.xml"));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(folder / "voicelink.xml")), 0);
    // The count together with the names of the first and sixth elements pins down the size of the
    // record and both of its ends.
    EXPECT_EQ(XPath("count(/DictationData/New/*)"), "6");
    EXPECT_EQ(XPath("concat(name(/DictationData/New/*[1]), ' ', name(/DictationData/New/*[6]))"), "UserID Modality");
    // The patient ID "A^B" is written as "AB", while the names gain carets: "ALPHA, BETA" becomes
    // "ALPHA^BETA" and "Tech  One" becomes "Tech^One". The 42 is the user ID that the fake profile
    // returns.
    EXPECT_EQ(XPath("concat(//UserID, '|', //AccessionNumber, '|', //PatientID, '|', //Radiologist, '|', "
                    "//Technologist, '|', //Modality)"),
              "42|ACC9|AB|ALPHA^BETA|Tech^One|CT");
    // The log names the events, never the patient or the study.
    for (const wchar_t* tag : {L"[OPEN_RELATED]", L"[CHANGE_PATIENT]", L"[OPEN_STUDY]"})
        EXPECT_TRUE(LogMentions(tag)) << CStringA(tag).GetString();
    EXPECT_FALSE(LogMentions(L"A^B"));
    EXPECT_FALSE(LogMentions(L"ACC9"));
}

TEST_F(ExtCallBroker, BothRequestsAnsweredSendThePatientAndStudyKeys)
{
    struct Case {
        int first, second;
        const wchar_t* expected;
    };
    // Both requests, 1947 and 1948, must be answered with 1 to get the patient ID, the study key
    // 77 and a closing bar. If either answer is 0, the text falls back to the patient ID alone.
    for (const Case c : {Case{1, 1, L"A^B|77|"}, Case{1, 0, L"A^B"}, Case{0, 1, L"A^B"}}) {
        main.calls.clear();
        studyList.answers = {{1947u, c.first}, {1948u, c.second}};
        CVExtCallBroker::TriggerOpenRelated(study.get());
        ASSERT_EQ(main.calls.size(), 1u);
        EXPECT_EQ(main.calls[0].second, CString(c.expected));
    }
    // The log is not cleared between rounds, so the tag may come from any of them, while the check
    // for 77 covers the entries of all three.
    EXPECT_TRUE(LogMentions(L"[OPEN_OZVRESULTS]"));
    EXPECT_FALSE(LogMentions(L"77"));
}

TEST_F(ExtCallBroker, MissingPiecesSendOrWriteNothing)
{
    // Integration off, or no folder: no file, the message still goes.
    profile.peerReview = 0;
    CVExtCallBroker::TriggerOpenStudy(study.get());
    profile.peerReview = 1;
    system.folder.Empty();
    CVExtCallBroker::TriggerOpenStudy(study.get());
    // The message count runs on through the whole test: 2 here, 3 after the folder that does not
    // exist, still 3 after the null study and the missing window, and 4 at the end.
    EXPECT_EQ(main.calls.size(), 2u);
    EXPECT_FALSE(fs::exists(folder / "voicelink.xml"));
    // A folder that cannot take the file: nothing written, nothing shown.
    system.folder = CString((folder / "missing" / "deeper").wstring().c_str());
    CVExtCallBroker::TriggerOpenStudy(study.get());
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // No study, or no main window: only the log entry.
    log.entries.clear();
    CVExtCallBroker::TriggerOpenStudy(nullptr);
    extcallbrokertest::BrokerTestApp().m_pMainWnd = nullptr;
    CVExtCallBroker::TriggerChangePatient(study.get());
    EXPECT_EQ(main.calls.size(), 3u);
    // The log was emptied just before these two triggers, so the count shows exactly one entry for
    // each, even though neither sent a message.
    EXPECT_EQ(log.entries.size(), 2u);
    // Without any service at all the triggers still only send.
    lookups.SetGlobal(corbant::kGlobalLogManager, nullptr);
    lookups.SetGlobal(corbant::kGlobalSystemInfo, nullptr);
    lookups.SetGlobal(corbant::kGlobalInfoFromServer, nullptr);
    lookups.SetGlobal(corbant::kGlobalStudyListModule, nullptr);
    // The window is put back so that the last trigger has a target, which leaves the absent
    // services as the one thing being tested.
    extcallbrokertest::BrokerTestApp().m_pMainWnd = &main;
    CVExtCallBroker::TriggerOpenStudy(study.get());
    EXPECT_EQ(main.calls.size(), 4u);
}
