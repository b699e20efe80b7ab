// The report-verification requestor against a performed-procedure-step manager on loopback
// (odil), whose stored requests DCMTK's dcmdump reads back.
#include "TorvelFixtures.h"

#include "NetPeers.h"
#include "Torvel/DcmGPPPSRequestor.h"

#include "Ambrel/DcmApp.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace gpppstest {

using torveltest::ReadText;
using torveltest::Shell;

// The DICOM command fields of the N-CREATE and N-SET requests. The value between them, 0x0130,
// serves below as a command the requestor does not accept.
constexpr unsigned short kCreate = 0x0140;
constexpr unsigned short kSet = 0x0120;

// Whether something listens on the loopback port, read from the kernel's table so that the
// peer sees no connection that is not an association.
bool PeerListening(int port)
{
    // The kernel writes ports as four upper-case hex digits, so port 11112 is looked for as
    // "2B68".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", port);
    // A listener on an IPv6 socket is listed in the second table only, even if it takes IPv4
    // connections too.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(ReadText(table));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            // State 0A is a listening socket. The local field reads like "0100007F:2B68", so its
            // last four characters are the port; the table's heading line fails the state test.
            if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == hex)
                return true;
        }
    }
    return false;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int TimesIn(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string Utf8Of(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

// Gives each test a requestor with a complete, valid set of fields, and a peer process that the
// test starts itself with the answers it wants. The peer writes its events and the requests it
// received into the scratch folder, and the helpers read them back from there. Tests change the
// step record and the references in place, since the requestor points at the fixture's own.
class GPPPSRequestorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = torveltest::Scratch("gppps");
        fs::create_directories(folder / "peer");
        // Sends the requestor's logs into the scratch folder, where the tests look for them under
        // data/pelidor/logs.
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        // Nothing listens on this port until a test calls StartPeer; the test of an unreachable
        // host relies on that.
        port = netpeers::freePort();
        const std::string ini = netpeers::writeText((folder / "merge.ini").string(),
            "[Parameters]\nARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
            "[Service List Worklist_Service_List]\n"
            "SERVICE_1 = RETIRED_GeneralPurposePerformedProcedureStepSOPClass\n");
        // The settings are in place before the toolkit starts, and TearDown takes them away only
        // after it has ended.
        ASSERT_EQ(CDcmApp::SetMergeINI(CString(base::ToWide(ini, CP_UTF8).c_str())), DCM_SUCCESS);
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
        requestor = std::make_unique<CDcmGPPPSRequestor>(app);
        requestor->m_strCalledHost = L"127.0.0.1";
        requestor->m_nCalledPort = port;
        requestor->m_pStepRecord = &step;
        requestor->m_pReferences = &references;
        requestor->m_strPPSInstanceUID = L"1.2.826.0.1.3680043.10.1437.77.1";
        requestor->m_strRefSPSClassUID = L"1.2.840.10008.5.1.4.32.2";
        requestor->m_strRefSPSInstanceUID = L"1.2.826.0.1.3680043.10.1437.77.2";
        requestor->m_strRefSPSTransactionUID = L"1.2.826.0.1.3680043.10.1437.77.3";
        requestor->m_strCharacterSet = L"ISO_IR 100";
        requestor->m_strPatientName = L"DOE^JANE";
        requestor->m_strPatientID = L"PID-77";
        requestor->m_strPatientBirthDate = L"19700101";
        requestor->m_strPatientSex = L"F";
        requestor->m_strRetrieveAE = L"ARCHIVE";
        step.referencedSOPClassUID = L"1.2.840.10008.5.1.4.1.1.88.11";
        step.humanPerformerCodes = L"123:DCM:Reviewer";
        step.performedProcedureStepID = L"STEP-1";
        // Entries are parted by "|" and consist of code, scheme and meaning. "bad" has one part
        // only, so two items are expected from these three entries.
        step.stationNameCodes = L"123:DCM:Reviewer|bad|456:99SITE:Desk";
        step.stationClassCodes = L"C1:99SITE:Reading";
        step.stationGeographicLocationCodes = L"G1:99SITE:Room 4";
        step.processingApplicationCodes = L"A1:99SITE:Pelidor";
        // Date and time in one text of 14 digits; the request carries them apart, as 20240102 and
        // 030405.
        step.startDateTime = L"20240102030405";
        step.status = L"COMPLETED";
        step.description = L"Report verification";
        step.comments = L"checked";
        step.performedWorkitemCodes = L"110005:DCM:Interpretation";
        step.endDateTime = L"20240102041516";
    }

    void TearDown() override
    {
        // The requestor goes first, as it was built on the application and points at the step and
        // the references. The application is released before the toolkit ends.
        requestor.reset();
        peer.reset();
        app.Release();
        CDcmApp::DcmExit();
        CDcmApp::SetMergeINI(L"");
        unsetenv("XDG_DATA_HOME");
    }

    // The statuses are a comma-separated list used up one per request, in the order the requests
    // arrive; "silent" stands for a request that gets no answer.
    void StartPeer(const std::string& statuses)
    {
        peer = std::make_unique<netpeers::Process>(
            std::vector<std::string>{"/usr/bin/python3", std::string(PELIDOR_TEST_DATA) + "/gppps_peer.py",
                                     std::to_string(port), (folder / "peer").string(), statuses},
            (folder / "peer.log").string());
    }

    std::string Events() { return ReadText(folder / "peer" / "events.txt"); }
    // Associations the peer has seen end, each by release, abort or a dropped connection.
    int Ended()
    {
        const std::string e = Events();
        return TimesIn(e, "released") + TimesIn(e, "aborted") + TimesIn(e, "dropped");
    }

    // One request to its end, and to the end of its association at the peer.
    CDcmGPPPSRequestor::Outcome Run(unsigned short command, bool reachesPeer = true)
    {
        // Taken before the start, so that the wait below sees this request's association end and
        // not an earlier one.
        const int ended = Ended();
        if (reachesPeer) {
            // The peer is a process of its own and needs time to open its port; a request sent
            // before that would find nobody listening.
            EXPECT_TRUE(testkit::WaitUntil([&] { return PeerListening(port); })) << ReadText(folder / "peer.log");
        }
        requestor->m_nCommand = command;
        EXPECT_EQ(requestor->Start(), 1);
        // The limit is longer than the 60-second response timeout the first test sets, so a slow
        // answer ends in the requestor before this wait gives up.
        EXPECT_TRUE(testkit::WaitUntil([&] { return requestor->IsRunning() == 0; }, std::chrono::seconds(120)));
        if (reachesPeer) {
            // The peer writes its event from another process, possibly after the requestor has
            // finished, so the end has to be waited for separately.
            EXPECT_TRUE(testkit::WaitUntil([&] { return Ended() > ended; })) << Events();
        }
        return requestor->GetOutcome();
    }

    // Skips the lines about requests and the start of associations, which leaves the way the
    // latest association ended, or an empty text if none has.
    std::string LastEnd()
    {
        std::istringstream lines(Events());
        std::string line, last;
        while (std::getline(lines, line))
            if (line.rfind("request", 0) != 0 && line != "associated")
                last = line;
        return last;
    }

    std::string DumpOf(int request)
    {
        char name[32];
        // Requests are numbered from 1 over the peer's whole life, not per association: the second
        // one is request-002.dcm.
        std::snprintf(name, sizeof name, "request-%03d.dcm", request);
        const fs::path file = folder / "peer" / name;
        EXPECT_TRUE(fs::exists(file)) << Events();
        // The -Un option makes dcmdump print UIDs as numbers and not as names, the form the tests
        // search for.
        return Shell("dcmdump -q -Un " + testkit::Quote(file));
    }

    fs::path folder;
    int port = 0;
    CDcmApp app;
    GPPPSStepRecord step;
    CStringList references;
    // Declared after the step and the references it points at, so it is also destroyed before
    // them.
    std::unique_ptr<CDcmGPPPSRequestor> requestor;
    std::unique_ptr<netpeers::Process> peer;
};

// Sends four requests through one requestor to one peer, so request numbers, events and logs build
// up, and the order of the steps matches the order of the statuses.
TEST_F(GPPPSRequestorTest, RequestsAreStoredByThePeerAndEveryAssociationEnds)
{
    StartPeer("0,0xB000,0xA700,silent,0");

    // The N-CREATE; the caller changes its fields the moment the request has started.
    const int before = Ended();
    // This request is run by hand and not through Run, because the fields have to change between
    // the start and the end.
    ASSERT_TRUE(testkit::WaitUntil([&] { return PeerListening(port); })) << ReadText(folder / "peer.log");
    requestor->m_nCommand = kCreate;
    ASSERT_EQ(requestor->Start(), 1);
    // The dump below must still show the old description and name, which proves that the request
    // took its own copy when it started.
    step.description = L"changed";
    requestor->m_strPatientName = L"OTHER^NAME";
    ASSERT_TRUE(testkit::WaitUntil([&] { return requestor->IsRunning() == 0 && Ended() > before; }));
    EXPECT_EQ(requestor->GetOutcome(), CDcmGPPPSRequestor::Done);
    EXPECT_EQ(LastEnd(), "released");
    const std::string created = DumpOf(1);
    EXPECT_NE(created.find("(0010,0010) PN [DOE^JANE]"), std::string::npos) << created;
    EXPECT_NE(created.find("(0040,0254) LO [Report verification]"), std::string::npos);
    EXPECT_NE(created.find("(0040,0244) DA [20240102]"), std::string::npos);
    EXPECT_NE(created.find("(0040,0245) TM [030405]"), std::string::npos);
    EXPECT_NE(created.find("(0040,0250) DA [20240102]"), std::string::npos);
    EXPECT_NE(created.find("(0040,0251) TM [041516]"), std::string::npos);
    EXPECT_NE(created.find("(0040,0253) SH [STEP-1]"), std::string::npos);
    EXPECT_NE(created.find("(0040,4002) CS [COMPLETED]"), std::string::npos);
    EXPECT_NE(created.find("(0040,4023) UI [1.2.826.0.1.3680043.10.1437.77.3]"), std::string::npos);
    // The station names: two items, "bad" left out; the performer's code inside its item.
    EXPECT_EQ(TimesIn(created, "(0008,0100) SH [123]"), 2) << created;
    // The meaning of the third entry: the unusable second one did not stop those after it.
    EXPECT_EQ(TimesIn(created, "(0008,0104) LO [Desk]"), 1);
    EXPECT_EQ(TimesIn(created, "(0008,0100) SH [bad]"), 0);
    for (const char* tag : {"(0040,4035) SQ", "(0040,4009) SQ", "(0040,4028) SQ", "(0040,4029) SQ",
                            "(0040,4030) SQ", "(0040,4007) SQ", "(0040,4019) SQ", "(0040,4016) SQ"})
        EXPECT_EQ(TimesIn(created, tag), 1) << tag;

    // The log: private, unique per request, without the patient's name, ID and birth date.
    const fs::path firstLog = Utf8Of(requestor->GetLogPath());
    ASSERT_TRUE(fs::exists(firstLog));
    EXPECT_EQ(firstLog.parent_path(), folder / "data" / "pelidor" / "logs");
    struct stat info{};
    ASSERT_EQ(::stat(firstLog.c_str(), &info), 0);
    // The mask leaves the permission bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string log = ReadText(firstLog);
    for (const char* secret : {"DOE^JANE", "PID-77", "19700101"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // The log does record the request, so the missing patient data is not merely the result of an
    // empty file.
    EXPECT_NE(log.find("STEP-1"), std::string::npos) << log;
    EXPECT_NE(log.find("status 0x0000 done"), std::string::npos);

    // The N-SET with the example's references; the peer's warning counts as done.
    requestor->m_strPatientName = L"DOE^JANE";
    for (const wchar_t* ref : {L"1.2.3:1.2.3.1:1.2.3.1.1", L"::1.2.3.1.2", L":1.2.3.2:1.2.3.2.1"})
        references.AddTail(ref);
    EXPECT_EQ(Run(kSet), CDcmGPPPSRequestor::Done);
    EXPECT_EQ(LastEnd(), "released");
    // The second request has to write a log of its own and leave the first one alone.
    EXPECT_NE(Utf8Of(requestor->GetLogPath()), firstLog.string());
    EXPECT_NE(ReadText(Utf8Of(requestor->GetLogPath())).find("status 0xB000 warning, done"), std::string::npos);
    const std::string set = DumpOf(2);
    EXPECT_EQ(TimesIn(set, "(0040,4033) SQ"), 1) << set;
    EXPECT_EQ(TimesIn(set, "(0020,000d) UI [1.2.3]"), 1);
    EXPECT_EQ(TimesIn(set, "(0020,000e) UI"), 2);
    // One sequence of instances per series, while the instance UIDs beneath them come to three.
    EXPECT_EQ(TimesIn(set, "(0008,1199) SQ"), 2);
    EXPECT_EQ(TimesIn(set, "(0008,1155) UI"), 3);
    EXPECT_EQ(TimesIn(set, "(0008,0054) AE [ARCHIVE]"), 2);
    EXPECT_EQ(TimesIn(set, "(0008,1150) UI [1.2.840.10008.5.1.4.1.1.88.11]"), 3);
    EXPECT_NE(set.find("(0008,0100) SH [110007]"), std::string::npos);
    EXPECT_NE(set.find("(0008,0104) LO [Report Verification]"), std::string::npos);
    // Within a series item its instances come before its series UID.
    const std::regex order("\\[1\\.2\\.3\\.1\\.1\\][^]*\\[1\\.2\\.3\\.1\\.2\\][^]*\\[1\\.2\\.3\\.1\\][^]*"
                           "\\[1\\.2\\.3\\.2\\.1\\][^]*\\[1\\.2\\.3\\.2\\]");
    // In this pattern [^]* also runs across line ends, which a dot would not, so it can follow the
    // order over the whole dump.
    EXPECT_TRUE(std::regex_search(set, order)) << set;

    // A refusing status: failed, and the association is still released.
    EXPECT_EQ(Run(kCreate), CDcmGPPPSRequestor::Failed);
    EXPECT_EQ(LastEnd(), "released");

    // A silent peer: after the wait the association is aborted, never left open.
    requestor->SetResponseTimeout(2);
    EXPECT_EQ(Run(kSet), CDcmGPPPSRequestor::Failed);
    EXPECT_EQ(LastEnd(), "aborted");
    requestor->SetResponseTimeout(60);
    // The peer saw every association end by a release or an abort, and none by a connection that
    // just broke off.
    EXPECT_EQ(TimesIn(Events(), "dropped"), 0) << Events();
}

// Spoils one thing at a time in an otherwise valid request and expects a refusal without any
// traffic. A valid request at the end shows that the same requestor still works.
TEST_F(GPPPSRequestorTest, BadInputIsRefusedBeforeAnythingIsSent)
{
    // One answer is enough, since only the last request of this test may reach the peer.
    StartPeer("0");
    struct Case {
        const char* name;
        unsigned short command;
        // Changes the fixture's step or references just before the run.
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"a start date-time of 10 digits", kCreate, [&] { step.startDateTime = L"2024010203"; }},
        {"an end date-time with a letter", kSet, [&] {
             // An N-SET without references is refused anyway, so a valid one is added to leave the
             // date as the only fault.
             references.AddTail(L"1.2.3:1.2.3.1:1.2.3.1.1");
             step.endDateTime = L"2024010204151X";
         }},
        {"a codes text of 300 characters", kCreate, [&] {
             CString codes;
             // Each turn adds 19 characters, so the loop stops at 304 after 16 turns and the text
             // is then cut to exactly 300.
             while (codes.GetLength() < 300)
                 codes += L"1:DCM:Long meaning|";
             step.stationNameCodes = codes.Left(300);
         }},
        {"a one-part first reference", kSet, [&] { references.AddTail(L"1.2.3"); }},
        {"no references", kSet, [] {}},
        {"an unknown command", 0x0130, [] {}},
    };
    const GPPPSStepRecord good = step;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before, so that no refusal can stem from an earlier fault.
        step = good;
        references.RemoveAll();
        c.spoil();
        // The false skips both waits for the peer, which would otherwise run out because no
        // association is made.
        EXPECT_EQ(Run(c.command, false), CDcmGPPPSRequestor::Refused);
        // A refused request still leaves a log, unlike one that finds no host.
        EXPECT_NE(ReadText(Utf8Of(requestor->GetLogPath())).find("refused, nothing sent"), std::string::npos);
    }
    step = good;
    EXPECT_EQ(TimesIn(Events(), "request"), 0) << Events();

    // Texts without an instance are left out; a further study gets an item of its own.
    references.RemoveAll();
    // "x" has a single part and "::" has three empty ones, so neither names an instance. The first
    // and the last remain, and they belong to different studies.
    for (const wchar_t* ref : {L"1.2.3:1.2.3.1:1.2.3.1.1", L"x", L"::", L"1.2.4:1.2.4.1:1.2.4.1.1"})
        references.AddTail(ref);
    EXPECT_EQ(Run(kSet), CDcmGPPPSRequestor::Done);
    // Number 1 is the first request the peer ever stored, so the refused ones before it did not
    // arrive.
    const std::string set = DumpOf(1);
    EXPECT_EQ(TimesIn(set, "(0008,1155) UI"), 2) << set;
    EXPECT_EQ(TimesIn(set, "(0020,000d) UI"), 2);
    EXPECT_EQ(TimesIn(set, "(0008,1155) UI []"), 0);
    EXPECT_EQ(LastEnd(), "released");
}

TEST_F(GPPPSRequestorTest, AHostThatRefusesLeavesNoLog)
{
    // Nobody listens on the port.
    requestor->SetConnectTimeout(5);
    EXPECT_EQ(Run(kCreate, false), CDcmGPPPSRequestor::NotConnected);
    EXPECT_TRUE(requestor->GetLogPath().IsEmpty());
    // The folder may be missing or may exist empty. It is tested for existence first because
    // is_empty throws on a path that is not there.
    EXPECT_FALSE(fs::exists(folder / "data" / "pelidor" / "logs") &&
                 !fs::is_empty(folder / "data" / "pelidor" / "logs"));
}

} // namespace gpppstest
