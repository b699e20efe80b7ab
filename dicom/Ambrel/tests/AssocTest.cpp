// Associations of the object layer on loopback, against DCMTK's programs as peers.
#include "AssocFixture.h"
#include "RawPeer.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmMasterListener.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmSlaveListener.h"
#include "base/StringList.h"
#include "dicomkit/McAssociation.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/assoc.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

using Assoc = test::AssocFixture;
using test::Text;

// Goes through a whole requester session: connect, list the accepted services, echo, store, close.
// The peer's own output file then shows what arrived.
TEST_F(Assoc, RequesterEchoesAndStoresToStorescp)
{
    auto peer = StartStorescp();
    CDcmAssocRequestor assoc(&app);
    // With an empty host and port 0 the address comes from the section [Remote STORESCP] of the
    // fixture's configuration file.
    ASSERT_EQ(assoc.Connect(L"STORESCP", L"", 0, L"Storage", nullptr), DCM_SUCCESS);
    MC_Service_Info info{};
    ASSERT_EQ(assoc.GetFirstAcceptableService(&info), DCM_SUCCESS);
    EXPECT_STREQ(info.ServiceName, "VerificationSOPClass");
    // The list named Storage holds two services and the peer accepts both, so the second call is
    // the last to succeed.
    ASSERT_EQ(assoc.GetNextAcceptableService(&info), DCM_SUCCESS);
    EXPECT_EQ(assoc.GetNextAcceptableService(&info), DCM_FAILURE);
    // Asking again past the end keeps failing and does not start over; only
    // GetFirstAcceptableService goes back to the beginning.
    EXPECT_EQ(assoc.GetNextAcceptableService(&info), DCM_FAILURE);
    ASSERT_EQ(assoc.GetFirstAcceptableService(&info), DCM_SUCCESS);

    CDcmObject echo;
    ASSERT_EQ(echo.Create(), DCM_SUCCESS);
    ASSERT_EQ(echo.SetServiceCommand(L"VerificationSOPClass", C_ECHO_RQ), DCM_SUCCESS);
    ASSERT_EQ(assoc.SendRequest(echo, L""), DCM_SUCCESS);
    CDcmObject response;
    CString service;
    unsigned short command = 0;
    ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 60), DCM_SUCCESS);
    EXPECT_EQ(command, C_ECHO_RSP);
    EXPECT_EQ(service, CString(L"VerificationSOPClass"));
    // (0000,0900) is the status of a DICOM response, and 0 means success.
    EXPECT_EQ(Text(response, 0x00000900), CString(L"0"));

    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.4.1";
    CDcmObject image;
    ASSERT_TRUE(CtStoreMessage(image, "ct", uid));
    // Sent on the named service's context.
    ASSERT_EQ(assoc.SendMessageW(image, CString(L"CTImageStorage")), DCM_SUCCESS);
    // The response object of the echo is used again, so this also shows that receiving replaces
    // its earlier content.
    ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 60), DCM_SUCCESS);
    EXPECT_EQ(command, C_STORE_RSP);
    EXPECT_EQ(Text(response, 0x00000900), CString(L"0"));
    EXPECT_EQ(assoc.Close(), DCM_SUCCESS);
    EXPECT_EQ(assoc.GetId(), 0);
    // storescp names a received file by its modality and SOP instance UID, here "CT." and the UID
    // sent.
    EXPECT_TRUE(fs::exists(folder + "/in/CT." + uid));
    const std::string listing = programOutput({"dcmdump", folder + "/in/CT." + uid});
    // Finding the patient's name shows that the data set itself arrived, and not just the command.
    EXPECT_NE(listing.find("Test^Patient"), std::string::npos);
}

// The association accepts CT images in implicit little endian alone, while the message is set to
// explicit. VerifyTransferSyntax has to move the message to the accepted syntax before it can be
// sent.
TEST_F(Assoc, MessageTakesASyntaxTheAssociationAccepted)
{
    auto peer = StartStorescp();
    // The array is ended by INVALID_TRANSFER_SYNTAX; no count is passed with it.
    TRANSFER_SYNTAX implicitOnly[] = {IMPLICIT_LITTLE_ENDIAN, INVALID_TRANSFER_SYNTAX};
    ASSERT_EQ(CDcmAssoc::DcmCreateSyntaxList(CString(L"Implicit"), implicitOnly), DCM_SUCCESS);
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceFromName(CString(L"CTImageStorage"), CString(L"CTImageStorage"),
                                                  CString(L"Implicit"), 0, 0),
              DCM_SUCCESS);
    // The list of names ends with a null pointer for the same reason.
    const char* names[] = {"CTImageStorage", nullptr};
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceList("CtImplicit", names), DCM_SUCCESS);
    CDcmAssocRequestor assoc(&app);
    ASSERT_EQ(assoc.Connect(L"STORESCP", L"", 0, L"CtImplicit", nullptr), DCM_SUCCESS);
    CDcmObject image;
    ASSERT_TRUE(CtStoreMessage(image, "ct", "1.2.826.0.1.3680043.10.1437.9.4.9"));
    ASSERT_EQ(image._SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN), DCM_SUCCESS);
    ASSERT_EQ(image.VerifyTransferSyntax(assoc), DCM_SUCCESS);
    // Starts from an invalid value, so a getter that wrote nothing would fail the comparison
    // below.
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    image.GetTransferSyntax(&syntax);
    EXPECT_EQ(syntax, IMPLICIT_LITTLE_ENDIAN);
    ASSERT_NO_FATAL_FAILURE(test::ExpectSuccessfulExchange(assoc, image));
}

// No storescp is started, so nothing answers on the peer port and the connect fails.
TEST_F(Assoc, FailedConnectAndCloseWithoutConnection)
{
    CDcmAssocRequestor assoc(&app);
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"", 0, L"Storage", nullptr), DCM_FAILURE);
    EXPECT_EQ(assoc.GetStatus(), MC_CONNECT_FAILED);
    EXPECT_EQ(assoc.Close(), DCM_FAILURE);
    EXPECT_EQ(assoc.GetId(), 0);
    CDcmObject message;
    // The old text must be gone after the failed receive: the out-parameter is cleared even when
    // no message comes.
    CString service = L"stale";
    unsigned short command = 0;
    EXPECT_EQ(assoc.ReceiveMessage(message, service, &command, 1), DCM_FAILURE);
    EXPECT_TRUE(service.IsEmpty());
}

TEST_F(Assoc, ServiceListFromAStringList)
{
    auto peer = StartStorescp();
    CStringList names;
    names.AddTail(L"VerificationSOPClass");
    MC_STATUS status = MC_NORMAL_COMPLETION;
    ASSERT_EQ(CDcmAssoc::DcmCreateServiceList(CString(L"EchoOnly"), names, &status), DCM_SUCCESS);
    CDcmAssocRequestor assoc(&app);
    // Host and port are given here, in contrast to the tests that leave them to the configuration
    // file.
    ASSERT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"EchoOnly", nullptr), DCM_SUCCESS);
    MC_Service_Info info{};
    ASSERT_EQ(assoc.GetFirstAcceptableService(&info), DCM_SUCCESS);
    // The list was built from a single name, so there is no second service.
    EXPECT_EQ(assoc.GetNextAcceptableService(&info), DCM_FAILURE);
    EXPECT_EQ(CDcmAssoc::DcmDeleteServiceList(CString(L"EchoOnly"), &status), DCM_SUCCESS);
    // The first call removed the list, so the name is unknown by now.
    EXPECT_EQ(CDcmAssoc::DcmDeleteServiceList(CString(L"EchoOnly"), &status), DCM_FAILURE);
    EXPECT_EQ(status, MC_INVALID_SERVICE_LIST_NAME);
}

// Answers every request with success until the peer releases.
class EchoStoreSlave : public CDcmSlaveListener {
public:
    using CDcmSlaveListener::CDcmSlaveListener;
    DCMRESULT ProcessAssociation(void* userData) override;
};

// Shared by the test and the threads of all slaves, and therefore made of atomics; the mutex
// guards the set of thread ids. The two settings at the end let a test control when answers go
// out. answerOnceAtOnce is a plain int and must be set before the listener starts.
struct AssocServed {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> requests{0};
    std::atomic<int> associations{0};
    std::atomic<int> failures{0};
    std::atomic<int> lastFailure{0};
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    // Answers wait until that many associations have run at once (bounded: a listener that
    // serves one after the other still ends) ...
    int answerOnceAtOnce = 0;
    // ... and while the test holds them.
    std::atomic<bool> hold{false};
};

// Runs once for each association: it counts itself in, answers requests until receiving fails, and
// counts itself out. The master passes on the pointer given to StartListen as userData.
DCMRESULT EchoStoreSlave::ProcessAssociation(void* userData)
{
    auto* served = static_cast<AssocServed*>(userData);
    const int now = ++served->running;
    // Raises the maximum without a lock. If now is 2 and the stored value 1, the exchange writes
    // 2. If another thread has stored 3 in the meantime, the exchange fails and loads 3 into seen,
    // and the loop ends because 2 is not above 3.
    for (int seen = served->mostAtOnce; now > seen && !served->mostAtOnce.compare_exchange_weak(seen, now);) {
    }
    {
        std::lock_guard<std::mutex> lock(served->mutex);
        served->threads.insert(std::this_thread::get_id());
    }
    ++served->associations;
    Accept();
    for (;;) {
        CDcmObject request;
        CString service;
        unsigned short command = 0;
        // A peer's normal release also ends the loop as a failed receive, with the status
        // MC_ASSOCIATION_CLOSED; any other status, a timeout included, is counted as a failure.
        if (ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS) {
            if (GetStatus() != MC_ASSOCIATION_CLOSED) {
                ++served->failures;
                served->lastFailure = GetStatus();
            }
            break;
        }
        ++served->requests;
        // The outcome of the wait is ignored: after 10 seconds the answer goes out anyway, and the
        // test sees the missing overlap in mostAtOnce. With the default of 0 the condition holds
        // at once.
        testkit::WaitUntil([&] { return served->mostAtOnce >= served->answerOnceAtOnce; }, std::chrono::seconds(10));
        testkit::WaitUntil([&] { return !served->hold; });
        CDcmObject response;
        // In DICOM a response command is the request command with the top bit set: C-ECHO 0x0030
        // becomes 0x8030, and C-STORE 0x0001 becomes 0x8001.
        response.Create(service, static_cast<unsigned short>(command | 0x8000));
        response.SetValue(0x00080005, CString(L"ISO_IR 100"));
        SendResponse(response, 0);
    }
    // Counted out before Close, so an association that is only being shut down no longer adds to
    // the number running at once.
    --served->running;
    Close();
    return DCM_SUCCESS;
}

// Hands out an EchoStoreSlave for each association and makes SetSlaveListenerCount public, because
// one test calls it directly.
class AssocMaster : public CDcmMasterListener {
public:
    using CDcmMasterListener::CDcmMasterListener;
    CDcmSlaveListener* CreateSlaveListener() override { return new EchoStoreSlave(this); }
    using CDcmMasterListener::SetSlaveListenerCount;
};

// Three echoes and three stores arrive together, each as an association with one request, which
// gives the 6 associations and 6 requests expected at the end.
TEST_F(Assoc, MasterServesSeveralAssociationsAtOnceEachOnItsThread)
{
    AssocMaster master(&app);
    AssocServed served;
    // The first answer is held back until a second association runs, so an overlap does not depend
    // on how fast the peers start.
    served.answerOnceAtOnce = 2;
    DCMRESULT result = DCM_FAILURE;
    std::thread::id loopThread;
    // StartListen returns only after StopListen, so it needs a thread of its own. The result and
    // the thread id are written there and read after the join.
    std::thread loop([&] {
        loopThread = std::this_thread::get_id();
        result = master.StartListen(&served, L"Storage", 1, nullptr);
    });
    ASSERT_TRUE(waitForPort(listenPort));
    const std::string file = makeCtFile(folder, "ct", "1.2.826.0.1.3680043.10.1437.9.4.2");
    std::vector<std::unique_ptr<Process>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(std::make_unique<Process>(
            std::vector<std::string>{"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)},
            folder + "/echo" + std::to_string(i) + ".log"));
        peers.push_back(std::make_unique<Process>(
            std::vector<std::string>{"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), file},
            folder + "/store" + std::to_string(i) + ".log"));
    }
    for (auto& p : peers)
        EXPECT_EQ(p->wait(60), 0);
    // Stopped only after every peer has ended, so that none is cut off.
    master.StopListen();
    loop.join();
    EXPECT_EQ(result, DCM_SUCCESS);
    EXPECT_EQ(master.GetSlaveListenerCount(), 0u);
    EXPECT_EQ(served.associations, 6);
    EXPECT_EQ(served.requests, 6);
    EXPECT_EQ(served.failures, 0);
    // Each association ran on a thread of its own, never on the master's, and some at once.
    EXPECT_EQ(served.threads.count(loopThread), 0u);
    // Two is the least that shows overlap; six is not demanded, because a thread id may be used
    // again once its thread has ended.
    EXPECT_GE(served.threads.size(), 2u);
    EXPECT_GE(served.mostAtOnce, 2);
}

// Sends three kinds of bad peer (wrong title, unsupported service, dropped connection) and then a
// good echo, which must still be served by the same loop.
TEST_F(Assoc, RefusedPeersLeaveTheMasterServing)
{
    AssocMaster master(&app);
    AssocServed served;
    std::thread loop([&] { master.StartListen(&served, L"Storage", 1, nullptr); });
    ASSERT_TRUE(waitForPort(listenPort));
    const std::string port = std::to_string(listenPort);
    // No application is registered as NOBODY, so the association is refused and echoscu ends with
    // an error.
    EXPECT_NE(RunScu({"echoscu", "-aec", "NOBODY", "127.0.0.1", port}, "title.log"), 0);
    // A peer proposing only a SOP class outside the list.
    EXPECT_NE(RunScu({"echoscu", "-aec", "PELIDOR", "-xi", "--propose-uid", "1.2.840.10008.5.1.4.1.1.4",
                      "127.0.0.1", port}, "unsupported.log"),
              0);

    // A peer that drops the connection in the middle of a message.
    {
        // This peer is driven through DCMTK's network functions, because it has to stop partway
        // through a command.
        T_ASC_Network* net = nullptr;
        ASSERT_TRUE(ASC_initializeNetwork(NET_REQUESTOR, 0, 10, &net).good());
        T_ASC_Parameters* params = nullptr;
        ASC_createAssociationParameters(&params, 16384);
        ASC_setAPTitles(params, "DROPPER", "PELIDOR", nullptr);
        ASC_setPresentationAddresses(params, "localhost", ("127.0.0.1:" + port).c_str());
        const char* syntaxes[] = {UID_LittleEndianImplicitTransferSyntax};
        // The context id is 1 and is used again for the fragment below; DICOM allows only odd ids
        // here.
        ASC_addPresentationContext(params, 1, UID_VerificationSOPClass, syntaxes, 1);
        T_ASC_Association* assoc = nullptr;
        ASSERT_TRUE(ASC_requestAssociation(net, params, &assoc).good());
        char fragment[20] = {0, 0, 0, 0, 4, 0, 0, 0, 0x30, 0, 0, 0};
        // OFFalse says that this is not the last fragment of the command, so the listener goes on
        // waiting for the rest.
        DUL_PDV pdv{sizeof fragment, 1, DUL_COMMANDPDV, OFFalse, fragment};
        DUL_PDVLIST list{1, nullptr, 0, DUL_ABORTITEMS(), &pdv};
        EXPECT_TRUE(DUL_WritePDVs(&assoc->DULassociation, &list).good());
        // Closes the connection with neither a release nor an abort message, so the listener
        // notices only that it is gone.
        ASC_dropAssociation(assoc);
        ASC_destroyAssociation(&assoc);
        ASC_dropNetwork(&net);
    }
    EXPECT_EQ(RunScu({"echoscu", "-aec", "PELIDOR", "127.0.0.1", port}, "after.log"), 0);
    master.StopListen();
    loop.join();
    // The dropped peer and the final echo are the two. Peers refused during negotiation never
    // reach ProcessAssociation and are not counted.
    EXPECT_EQ(served.associations, 2);
    EXPECT_EQ(served.failures, 1);
    // DCMTK reports a dropped connection as an abort by the peer.
    EXPECT_EQ(served.lastFailure, MC_ASSOCIATION_ABORTED);
    EXPECT_EQ(served.requests, 1);
}

// Only the sign of the argument counts: 5 adds one slave (0 to 1), 0 changes nothing, and -3 takes
// one away (1 to 0).
TEST_F(Assoc, SlaveCountMovesByOneStep)
{
    AssocMaster master(&app);
    master.SetSlaveListenerCount(5);
    EXPECT_EQ(master.GetSlaveListenerCount(), 1u);
    master.SetSlaveListenerCount(0);
    EXPECT_EQ(master.GetSlaveListenerCount(), 1u);
    master.SetSlaveListenerCount(-3);
    EXPECT_EQ(master.GetSlaveListenerCount(), 0u);
}

// With room for one slave, a store is kept unanswered while an echo tries to get in. The echo must
// be refused and the store must still finish.
TEST_F(Assoc, SlavesBeyondTheLimitAreRefusedAsALocalLimit)
{
    AssocMaster master(&app);
    master.SetMaxSlaveListenerCount(1);
    AssocServed served;
    served.hold = true;  // the store stays in hand until the echo has been refused
    std::thread loop([&] { master.StartListen(&served, L"Storage", 1, nullptr); });
    ASSERT_TRUE(waitForPort(listenPort));
    const std::string file = makeCtFile(folder, "ct", "1.2.826.0.1.3680043.10.1437.9.4.3");
    // The same file eight times makes storescu send eight requests over its one association.
    std::vector<std::string> files(8, file);
    std::vector<std::string> argv = {"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)};
    argv.insert(argv.end(), files.begin(), files.end());
    Process busy(argv, folder + "/busy.log");
    // The echo must come while the store is served, however slowly the store got there.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits up to 60 seconds for the first request. From then on the only slot is known to be
    // taken, and the held answer keeps it so.
    while (served.requests == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(served.requests.load(), 0) << "the store never reached the listener";
    EXPECT_NE(RunScu({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, "refused.log"), 0);
    // Must come before the wait below, because storescu cannot end until its stores are answered.
    served.hold = false;
    EXPECT_EQ(busy.wait(60), 0);
    master.StopListen();
    loop.join();
    EXPECT_EQ(served.mostAtOnce, 1);
    // The refused echo never became an association of a slave, so only the store is counted.
    EXPECT_EQ(served.associations, 1);
}

} // namespace

namespace {

// A file that cannot be opened gives an empty text, so a search in it fails and the expectation
// with it.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A peer refused for the cap of slaves that keeps its socket open holds up nobody: its refusal
// is sent and its connection left to end on its own, while the loop goes on accepting. With
// every slot taken by a silent association, another host is refused at once; once the slots
// free it is served, the refused peer still holding its socket.
TEST_F(Assoc, ARefusedPeerThatKeepsItsSocketHoldsUpNoOtherHost)
{
    AssocMaster master(&app);
    AssocServed served;
    std::thread loop([&] { master.StartListen(&served, L"Storage", 1, nullptr); });
    // Declared after the master and the thread and so destroyed before them: the loop is joined
    // while both still exist, even when an assertion ends the test early.
    test::ListenerStop stop(master, loop);
    ASSERT_TRUE(waitForPort(listenPort));
    // The other host: connections through a forwarder that comes from 127.0.0.2.
    const int otherPort = freePort();
    // The bind in the second address sets the source of the forwarded connection, so the listener
    // sees 127.0.0.2. With fork, socat serves further connections after the first, which the two
    // echoes below need.
    Process forwarder({"socat", "TCP-LISTEN:" + std::to_string(otherPort) + ",bind=127.0.0.1,fork,reuseaddr",
                       "TCP:127.0.0.1:" + std::to_string(listenPort) + ",bind=127.0.0.2"},
                      folder + "/socat.log");
    ASSERT_TRUE(waitForPort(otherPort));
    const std::string request = associateRequest("PELIDOR", "SILENT");
    std::vector<std::unique_ptr<RawPeer>> silent;
    // Takes every slot with an association that sends nothing after its request. Each acceptance
    // is read before the next peer connects, so none of these is itself refused.
    for (UINT i = 0; i < master.GetMaxSlaveListenerCount(); ++i) {
        silent.push_back(std::make_unique<RawPeer>(listenPort));
        ASSERT_TRUE(silent.back()->send(request));
        const std::string acceptance = silent.back()->readPdu(60);
        ASSERT_FALSE(acceptance.empty());
        // The first byte of a PDU is its type: 2 is an accepted association, and 3, expected
        // further down, a rejected one.
        ASSERT_EQ(acceptance[0], '\x02');
    }
    // An acceptance may reach the peer before the count has caught up, so the test waits for the
    // full number before it tries one more.
    ASSERT_TRUE(testkit::WaitUntil([&] { return master.GetSlaveListenerCount() == master.GetMaxSlaveListenerCount(); }));
    // Lives until the end of the test, so its socket stays open through both echoes.
    RawPeer refused(listenPort);
    ASSERT_TRUE(refused.send(request));
    const std::string refusal = refused.readPdu(60);
    ASSERT_FALSE(refusal.empty());
    EXPECT_EQ(refusal[0], '\x03');
    const std::string port = std::to_string(otherPort);
    EXPECT_NE(RunScu({"echoscu", "-aec", "PELIDOR", "127.0.0.1", port}, "full.log"), 0);
    // The exit code alone would not tell a refusal from a failed connection; the reason in the log
    // does.
    EXPECT_NE(FileText(folder + "/full.log").find("Local Limit Exceeded"), std::string::npos);
    // Destroying the peers ends their associations. The slaves need time to notice, and an echo
    // sent before the count falls could still meet a full listener.
    silent.clear();
    ASSERT_TRUE(testkit::WaitUntil([&] { return master.GetSlaveListenerCount() == 0; }));
    EXPECT_EQ(RunScu({"echoscu", "-aec", "PELIDOR", "127.0.0.1", port}, "freed.log"), 0);
    // The refused peer has not let go of its socket all the while.
    EXPECT_TRUE(refused.send(std::string(1, '\0')));
}

} // namespace
