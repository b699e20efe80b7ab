// C-FIND from the requester to DCMTK's dcmqrscp on loopback, over a small database that
// storescu fills at test time.
#include "AssocFixture.h"
#include "TestSupport.h"

#include "Ambrel/DcmAssocRequestor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace netpeers;
using test::Text;
using test::Wide;

namespace {

constexpr unsigned long kStatus = 0x00000900;
constexpr unsigned long kLevel = 0x00080052;
constexpr unsigned long kStudyDate = 0x00080020;
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kPatientName = 0x00100010;
constexpr unsigned long kPatientId = 0x00100020;
constexpr unsigned long kStudyUid = 0x0020000D;
constexpr unsigned long kSeriesUid = 0x0020000E;

constexpr unsigned short kPending = 0xFF00;
constexpr unsigned short kPendingWarning = 0xFF01;
constexpr unsigned short kIdentifierDoesNotMatchSopClass = 0xA900;

const CString kStudyRoot = L"FINDStudyRootQueryRetrieveInformationModel";
const CString kPatientRoot = L"FINDPatientRootQueryRetrieveInformationModel";
const CString kWorklist = L"FINDModalityWorklistInformationModel";

const std::string kStudyA = "1.2.826.0.1.3680043.10.1437.9.50.1";
const std::string kStudyB = "1.2.826.0.1.3680043.10.1437.9.50.2";
const std::string kSeriesA1 = "1.2.826.0.1.3680043.10.1437.9.51.1";
const std::string kSeriesA2 = "1.2.826.0.1.3680043.10.1437.9.51.2";
const std::string kSeriesB1 = "1.2.826.0.1.3680043.10.1437.9.51.3";

// What one C-FIND gave: the identifier values of each pending response and the status
// of the final one.
struct FindAnswer {
    std::vector<std::map<unsigned long, std::string>> matches;
    int finalStatus = -1;
    int finalDataAttributes = 0; // attributes outside the command group in the final response
};

// The attributes of a message outside group 0000.
int DataAttributes(CDcmObject& message)
{
    unsigned long tag = 0;
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    int found = 0;
    for (DCMRESULT r = message.GetFirstAttribute(&tag, &vr, &count); r == DCM_SUCCESS && found < 1000;
         r = message.GetNextAttribute(&tag, &vr, &count))
        found += (tag >> 16) != 0 ? 1 : 0;
    return found;
}

class Query : public test::AssocFixture {
protected:
    std::string ExtraIni() const override
    {
        return "[Service List Query]\n"
               "SERVICE_1 = FINDStudyRootQueryRetrieveInformationModel\n"
               "SERVICE_2 = FINDPatientRootQueryRetrieveInformationModel\n"
               "SERVICE_3 = FINDModalityWorklistInformationModel\n"
               "[Remote QRSCP]\nHOST_NAME = 127.0.0.1\nPORT = " + std::to_string(peerPort) + "\n"
               "SERVICE_LIST = Query\n";
    }

    // dcmqrscp as "QRSCP" on the peer port with a storage area of its own, filled by
    // storescu with two studies of one patient (the first in two series).
    void StartArchive()
    {
        fs::create_directories(folder + "/db");
        const std::string config = writeText(folder + "/dcmqrscp.cfg",
            "NetworkTCPPort = " + std::to_string(peerPort) + "\n"
            "MaxPDUSize = 16384\nMaxAssociations = 8\n"
            "HostTable BEGIN\nHostTable END\nVendorTable BEGIN\nVendorTable END\n"
            "AETable BEGIN\nQRSCP " + folder + "/db RW (10, 16mb) ANY\nAETable END\n");
        // Its single-process mode (-s) crashes at the release of an association; each
        // association gets a process of its own instead.
        archive = std::make_unique<Process>(
            std::vector<std::string>{"dcmqrscp", "-c", config, std::to_string(peerPort)}, folder + "/dcmqrscp.log");
        ASSERT_TRUE(waitForPort(peerPort));
        const struct {
            const char* name;
            const std::string& study;
            const std::string& series;
            const char* date;
        } images[] = {{"a1", kStudyA, kSeriesA1, "20260105"},
                      {"a2", kStudyA, kSeriesA2, "20260105"},
                      {"b1", kStudyB, kSeriesB1, "20260210"}};
        std::vector<std::string> argv = {"storescu", "-aec", "QRSCP", "127.0.0.1", std::to_string(peerPort)};
        int n = 0;
        for (const auto& image : images) {
            CtImage ct;
            ct.sopInstanceUid = "1.2.826.0.1.3680043.10.1437.9.52." + std::to_string(++n);
            ct.patientName = "Doe^Jane";
            ct.patientId = "PID77";
            ct.studyUid = image.study;
            ct.seriesUid = image.series;
            ct.extraDump = std::string("(0008,0020) DA [") + image.date + "]\n(0020,0011) IS [" + std::to_string(n)
                           + "]\n";
            argv.push_back(makeCtFile(folder, image.name, ct));
            ASSERT_FALSE(argv.back().empty());
        }
        ASSERT_EQ(RunScu(argv, "storescu.log"), 0);
    }

    // Sends the request and reads its responses up to the final one, keeping the
    // values of `keys` from every pending identifier.
    FindAnswer Find(CDcmAssoc& assoc, CDcmObject& request, const std::vector<unsigned long>& keys)
    {
        FindAnswer answer;
        CString requested;
        unsigned short requestCommand = 0;
        request.GetServiceCommand(requested, &requestCommand);
        EXPECT_EQ(assoc.SendRequest(request, L""), DCM_SUCCESS) << assoc.GetErrorMessage().GetString();
        for (int i = 0; i < 100; ++i) {
            CDcmObject response;
            CString service;
            unsigned short command = 0;
            if (assoc.ReceiveResponse(response, service, &command, 30) != DCM_SUCCESS) {
                ADD_FAILURE() << "no response: " << assoc.GetStatus();
                break;
            }
            EXPECT_EQ(command, C_FIND_RSP);
            EXPECT_EQ(service, requested);
            unsigned short status = 0;
            EXPECT_EQ(response.GetValue(kStatus, &status), DCM_SUCCESS);
            if (status != kPending && status != kPendingWarning) {
                answer.finalStatus = status;
                answer.finalDataAttributes = DataAttributes(response);
                break;
            }
            std::map<unsigned long, std::string>& match = answer.matches.emplace_back();
            for (unsigned long key : keys)
                match[key] = test::utf8(Text(response, key));
        }
        return answer;
    }

    // A C-FIND request; empty values are the return keys.
    std::unique_ptr<CDcmObject> Request(const CString& service, const std::map<unsigned long, CString>& identifier)
    {
        auto request = std::make_unique<CDcmObject>();
        EXPECT_EQ(request->Create(service, C_FIND_RQ), DCM_SUCCESS);
        for (const auto& [tag, value] : identifier)
            EXPECT_EQ(value.IsEmpty() ? request->SetNullValue(tag) : request->SetValue(tag, value), DCM_SUCCESS);
        return request;
    }

    std::unique_ptr<Process> archive;
};

std::set<std::string> ValuesOf(const FindAnswer& answer, unsigned long key)
{
    std::set<std::string> values;
    for (const auto& match : answer.matches)
        values.insert(match.at(key));
    return values;
}

TEST_F(Query, StudyAndSeriesLevelsInBothRootsGiveEveryMatchThenSuccess)
{
    StartArchive();
    CDcmAssocRequestor assoc(&app);
    ASSERT_EQ(assoc.Connect(L"QRSCP", L"", 0, L"", nullptr), DCM_SUCCESS);

    auto studies = Request(kStudyRoot, {{kLevel, L"STUDY"}, {kPatientName, L""}, {kStudyUid, L""},
                                              {kStudyDate, L""}});
    FindAnswer answer = Find(assoc, *studies, {kPatientName, kStudyUid, kStudyDate});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_EQ(answer.finalDataAttributes, 0);
    ASSERT_EQ(answer.matches.size(), 2u);
    EXPECT_EQ(ValuesOf(answer, kStudyUid), (std::set<std::string>{kStudyA, kStudyB}));
    EXPECT_EQ(ValuesOf(answer, kStudyDate), (std::set<std::string>{"20260105", "20260210"}));
    EXPECT_EQ(ValuesOf(answer, kPatientName), std::set<std::string>{"Doe^Jane"});

    // A date range matches the first study only.
    auto january = Request(kStudyRoot, {{kLevel, L"STUDY"}, {kStudyUid, L""}, {kStudyDate, L"20260101-20260131"}});
    answer = Find(assoc, *january, {kStudyUid});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_EQ(ValuesOf(answer, kStudyUid), std::set<std::string>{kStudyA});

    auto series = Request(kStudyRoot, {{kLevel, L"SERIES"}, {kStudyUid, Wide(kStudyA)}, {kSeriesUid, L""},
                                             {kModality, L""}});
    answer = Find(assoc, *series, {kSeriesUid, kModality});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_EQ(ValuesOf(answer, kSeriesUid), (std::set<std::string>{kSeriesA1, kSeriesA2}));
    EXPECT_EQ(ValuesOf(answer, kModality), std::set<std::string>{"CT"});

    auto patients = Request(kPatientRoot, {{kLevel, L"PATIENT"}, {kPatientName, L""}, {kPatientId, L""}});
    answer = Find(assoc, *patients, {kPatientName, kPatientId});
    EXPECT_EQ(answer.finalStatus, 0);
    ASSERT_EQ(answer.matches.size(), 1u);
    EXPECT_EQ(answer.matches[0][kPatientId], "PID77");

    auto ofPatient = Request(kPatientRoot, {{kLevel, L"STUDY"}, {kPatientId, L"PID77"}, {kStudyUid, L""}});
    answer = Find(assoc, *ofPatient, {kStudyUid});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_EQ(ValuesOf(answer, kStudyUid), (std::set<std::string>{kStudyA, kStudyB}));

    auto nobody = Request(kStudyRoot, {{kLevel, L"STUDY"}, {kPatientName, L"Nobody^Here"}, {kStudyUid, L""}});
    answer = Find(assoc, *nobody, {kStudyUid});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_TRUE(answer.matches.empty());
    EXPECT_EQ(assoc.Close(), DCM_SUCCESS);
}

TEST_F(Query, RefusedTitleUnsupportedClassAndFailedIdentifier)
{
    StartArchive();
    CDcmAssocRequestor assoc(&app);
    // A called title the archive does not know.
    EXPECT_EQ(assoc.Connect(L"NOBODY", L"127.0.0.1", peerPort, L"Query", nullptr), DCM_FAILURE);
    EXPECT_EQ(assoc.GetStatus(), MC_ASSOCIATION_REJECTED);
    EXPECT_EQ(assoc.GetId(), 0);

    ASSERT_EQ(assoc.Connect(L"QRSCP", L"", 0, L"Query", nullptr), DCM_SUCCESS);
    // The archive has no worklist: that context is refused and a request for it stays here.
    std::set<std::string> accepted;
    MC_Service_Info info{};
    for (DCMRESULT r = assoc.GetFirstAcceptableService(&info); r == DCM_SUCCESS;
         r = assoc.GetNextAcceptableService(&info))
        accepted.insert(info.ServiceName);
    EXPECT_EQ(accepted, (std::set<std::string>{test::utf8(kStudyRoot), test::utf8(kPatientRoot)}));
    auto worklist = Request(kWorklist, {{0x00100010, L""}});
    EXPECT_EQ(assoc.SendRequest(*worklist, L""), DCM_FAILURE);
    EXPECT_EQ(assoc.GetStatus(), MC_NOT_NEGOTIATED);

    // An identifier without Query/Retrieve Level ends in a failure status and no identifier.
    auto noLevel = Request(kStudyRoot, {{kPatientName, L""}});
    FindAnswer answer = Find(assoc, *noLevel, {});
    EXPECT_EQ(answer.finalStatus, kIdentifierDoesNotMatchSopClass);
    EXPECT_TRUE(answer.matches.empty());
    EXPECT_EQ(answer.finalDataAttributes, 0);

    // The association still serves.
    auto studies = Request(kStudyRoot, {{kLevel, L"STUDY"}, {kStudyUid, L""}});
    answer = Find(assoc, *studies, {kStudyUid});
    EXPECT_EQ(answer.finalStatus, 0);
    EXPECT_EQ(answer.matches.size(), 2u);
}

} // namespace
