// Associations of the toolkit layer against DCMTK's programs on loopback.
#include "NetPeers.h"
#include "RawPeer.h"

#include "dicomkit/McKit.h"
#include "dicomkit/internal/Registry.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <cstdio>
#include <chrono>
#include <map>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

class Network : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        listenPort = freePort();
        peerPort = freePort();
        const std::string ini =
            writeText(folder + "/merge.ini",
                      "[Parameters]\n"
                      "TCPIP_LISTEN_PORT = " +
                          std::to_string(listenPort) +
                          "\n"
                          "ARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
                          "[Service List Storage]\nSERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n"
                          "[Service List CTOnly]\nSERVICE_1 = CTImageStorage\n"
                          "[Remote STORESCP]\nHOST_NAME = 127.0.0.1\nPORT = " +
                          std::to_string(peerPort) +
                          "\n"
                          "SERVICE_LIST = Storage\n");
        ASSERT_EQ(MC_Set_MergeINI(ini.c_str()), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    }
    void TearDown() override
    {
        MC_Library_Release();
        MC_Set_MergeINI("");
    }
    std::unique_ptr<Process> startStorescp()
    {
        fs::create_directories(folder + "/in");
        auto p = std::make_unique<Process>(
            std::vector<std::string>{"storescp", "-aet", "STORESCP", "-od", folder + "/in", std::to_string(peerPort)},
            folder + "/storescp.log");
        EXPECT_TRUE(waitForPort(peerPort));
        return p;
    }
    std::string value(int msg, unsigned long tag)
    {
        char buffer[256] = {};
        MC_Get_Value_To_String(msg, tag, sizeof buffer, buffer);
        return buffer;
    }
    int messageFromFile(const std::string& path)
    {
        DcmFileFormat file;
        EXPECT_TRUE(file.loadFile(path.c_str()).good());
        auto lock = dicomkit::Registry::lock();
        return dicomkit::Registry::instance().addMessage(std::make_unique<DcmDataset>(*file.getDataset()));
    }

    std::string folder;
    int listenPort = 0;
    int peerPort = 0;
    int app = 0;
};

TEST_F(Network, EchoAndStoreToStorescpWithTheConfiguredPortAndList)
{
    auto peer = startStorescp();
    int assoc = 0;
    ASSERT_EQ(MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    MC_Service_Info info{};
    ASSERT_EQ(MC_Get_First_Acceptable_Service(assoc, &info), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(info.ServiceName, "VerificationSOPClass");
    ASSERT_EQ(MC_Get_Next_Acceptable_Service(assoc, &info), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(info.ServiceName, "CTImageStorage");
    EXPECT_EQ(MC_Get_Next_Acceptable_Service(assoc, &info), MC_NO_MORE_SERVICES);

    int echo = 0;
    ASSERT_EQ(MC_Open_Message(&echo, "VerificationSOPClass", C_ECHO_RQ), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Send_Request_Message(assoc, echo), MC_NORMAL_COMPLETION);
    int response = 0;
    char* service = nullptr;
    unsigned short command = 0;
    ASSERT_EQ(MC_Read_Message(assoc, 10, &response, &service, &command), MC_NORMAL_COMPLETION);
    EXPECT_EQ(command, C_ECHO_RSP);
    EXPECT_STREQ(service, "VerificationSOPClass");
    EXPECT_EQ(value(response, 0x00000900), "0");
    MC_Free_Message(&response);

    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.3.1";
    int image = messageFromFile(makeCtFile(folder, "ct", uid));
    ASSERT_EQ(MC_Set_Service_Command(image, "CTImageStorage", C_STORE_RQ), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Send_Request_Message(assoc, image), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Read_Message(assoc, 10, &response, &service, &command), MC_NORMAL_COMPLETION);
    EXPECT_EQ(command, C_STORE_RSP);
    EXPECT_EQ(value(response, 0x00000900), "0");
    EXPECT_EQ(value(response, 0x00001000), uid);
    EXPECT_EQ(MC_Close_Association(&assoc), MC_NORMAL_COMPLETION);
    EXPECT_EQ(assoc, 0);
    EXPECT_TRUE(fs::exists(folder + "/in/CT." + uid));
    MC_Free_Message(&echo);
    MC_Free_Message(&image);
    MC_Free_Message(&response);
}

TEST_F(Network, ConnectionRefusedAndUnknownListAreReported)
{
    int assoc = 0;
    EXPECT_EQ(MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr), MC_CONNECT_FAILED);
    EXPECT_EQ(MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, "NoSuchList"),
              MC_INVALID_SERVICE_LIST_NAME);
    EXPECT_EQ(MC_Open_Association(app, &assoc, "UNKNOWN", nullptr, nullptr, "Storage"), MC_INVALID_REMOTE_AE);
    EXPECT_EQ(MC_Close_Association(&assoc), MC_INVALID_ASSOC_ID);
}

// Associations opened at once from two threads, one of them with a connect time-out of its own:
// each connects, and the configured time-out stays what the configuration says.
TEST_F(Network, OwnConnectTimeOutsOfAssociationsOpenedAtOnce)
{
    auto peer = startStorescp();
    std::atomic<int> failed{0};
    auto opens = [&](int timeout) {
        for (int i = 0; i < 10; ++i) {
            int assoc = 0;
            const MC_STATUS status =
                timeout < 0 ? MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr)
                            : MC_Open_Association_Timed(app, &assoc, "STORESCP", nullptr, nullptr, nullptr, timeout);
            if (status != MC_NORMAL_COMPLETION || MC_Close_Association(&assoc) != MC_NORMAL_COMPLETION)
                ++failed;
        }
    };
    std::thread own(opens, 1);
    std::thread configured(opens, -1);
    own.join();
    configured.join();
    EXPECT_EQ(failed.load(), 0);
    int value = 0;
    MC_Get_Int_Config_Value(CONNECT_TIMEOUT, &value);
    EXPECT_EQ(value, 5);
    peer.reset();
    int assoc = 0;
    EXPECT_EQ(MC_Open_Association_Timed(app, &assoc, "STORESCP", nullptr, nullptr, nullptr, 1), MC_CONNECT_FAILED);
}

TEST_F(Network, RunTimeServiceListAndSyntaxListArePropodedAsDefined)
{
    auto peer = startStorescp();
    TRANSFER_SYNTAX implicitOnly[] = {IMPLICIT_LITTLE_ENDIAN, INVALID_TRANSFER_SYNTAX};
    ASSERT_EQ(MC_NewSyntaxList("Implicit", implicitOnly), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_NewServiceFromUID("MY_ECHO", "1.2.840.10008.1.1", "Implicit", 0, 0), MC_NORMAL_COMPLETION);
    const char* names[] = {"MY_ECHO", nullptr};
    ASSERT_EQ(MC_NewProposedServiceList("Mine", names), MC_NORMAL_COMPLETION);
    int port = peerPort;
    int assoc = 0;
    ASSERT_EQ(MC_Open_Association(app, &assoc, "STORESCP", &port, "127.0.0.1", "Mine"), MC_NORMAL_COMPLETION);
    MC_Service_Info info{};
    ASSERT_EQ(MC_Get_First_Acceptable_Service(assoc, &info), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(info.ServiceName, "MY_ECHO");
    EXPECT_EQ(info.SyntaxType, IMPLICIT_LITTLE_ENDIAN);
    int echo = 0;
    ASSERT_EQ(MC_Open_Message(&echo, "MY_ECHO", C_ECHO_RQ), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Send_Request_Message(assoc, echo), MC_NORMAL_COMPLETION);
    int response = 0;
    char* service = nullptr;
    unsigned short command = 0;
    ASSERT_EQ(MC_Read_Message(assoc, 10, &response, &service, &command), MC_NORMAL_COMPLETION);
    EXPECT_EQ(command, C_ECHO_RSP);
    // A message of a service that was not proposed cannot go out.
    int other = 0;
    ASSERT_EQ(MC_Open_Message(&other, "CTImageStorage", C_STORE_RQ), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Send_Request_Message(assoc, other), MC_NOT_NEGOTIATED);
    EXPECT_EQ(MC_Abort_Association(&assoc), MC_NORMAL_COMPLETION);
    MC_Free_Message(&echo);
    MC_Free_Message(&other);
    MC_Free_Message(&response);
}

// Waits for one association on this thread, answers echo and store requests, and
// returns how the association ended. With `throughLost`, a connection that ends without a
// request (a wait's MC_NEGOTIATION_ABORTED, as a silent one dropped at the ARTIM time-out) is
// passed over and the wait goes on, as a server's loop does: on a loaded machine a silent connection's
// five seconds can run out before the peer the test serves has sent its request.
MC_STATUS serveOne(const char* list, int timeout, MC_STATUS* waitStatus, bool throughLost = false)
{
    int app = 0;
    int assoc = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
        *waitStatus = MC_Wait_For_Association(list, std::max<int>(1, static_cast<int>(left.count())), &app, &assoc);
        if (*waitStatus != MC_NEGOTIATION_ABORTED || !throughLost)
            break;
    }
    if (*waitStatus != MC_NORMAL_COMPLETION)
        return *waitStatus;
    MC_Accept_Association(assoc);
    for (;;) {
        int msg = 0;
        char* service = nullptr;
        unsigned short command = 0;
        const MC_STATUS status = MC_Read_Message(assoc, 10, &msg, &service, &command);
        if (status != MC_NORMAL_COMPLETION) {
            MC_Close_Association(&assoc);
            return status;
        }
        int rsp = 0;
        MC_Open_Message(&rsp, service, static_cast<unsigned short>(command | 0x8000));
        MC_Send_Response_Message(assoc, 0, rsp);
        MC_Free_Message(&rsp);
        MC_Free_Message(&msg);
    }
}

// An incoming association names its peer's host as the system's resolver does: the name is
// looked up on the connection's own thread, after the hand-over that all connections take in
// turn.
TEST_F(Network, AnIncomingAssociationNamesItsPeersHost)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread probe([&] { serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    probe.join();
    MC_Assoc_Info info{};
    std::thread server([&] {
        int app = 0;
        int assoc = 0;
        waitStatus = MC_Wait_For_Association("Storage", 20, &app, &assoc);
        if (waitStatus != MC_NORMAL_COMPLETION)
            return;
        MC_Get_Association_Info(assoc, &info);
        MC_Accept_Association(assoc);
        int msg = 0;
        char* service = nullptr;
        unsigned short command = 0;
        if (MC_Read_Message(assoc, 10, &msg, &service, &command) == MC_NORMAL_COMPLETION) {
            int rsp = 0;
            MC_Open_Message(&rsp, service, static_cast<unsigned short>(command | 0x8000));
            MC_Send_Response_Message(assoc, 0, rsp);
            MC_Free_Message(&rsp);
            MC_Free_Message(&msg);
            MC_Read_Message(assoc, 10, &msg, &service, &command);
        }
        MC_Close_Association(&assoc);
    });
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/echoscu.log"),
        0);
    server.join();
    ASSERT_EQ(waitStatus, MC_NORMAL_COMPLETION);
    std::string resolved;
    EXPECT_EQ(testkit::RunTool("getent hosts 127.0.0.1 | awk '{ printf \"%s\", $2 }'", &resolved), 0);
    EXPECT_STREQ(info.RemoteHostName, resolved.empty() ? "127.0.0.1" : resolved.c_str());
}

TEST_F(Network, ListenerAnswersEchoscuAndStorescu)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    MC_STATUS end = MC_NORMAL_COMPLETION;
    std::thread server([&] { end = serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    // The probe connection of waitForPort ends before negotiation.
    server.join();
    EXPECT_EQ(waitStatus, MC_NEGOTIATION_ABORTED);

    server = std::thread([&] { end = serveOne("Storage", 20, &waitStatus); });
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/echoscu.log"),
        0);
    server.join();
    EXPECT_EQ(waitStatus, MC_NORMAL_COMPLETION);
    EXPECT_EQ(end, MC_ASSOCIATION_CLOSED);

    const std::string file = makeCtFile(folder, "ct", "1.2.826.0.1.3680043.10.1437.9.3.2");
    server = std::thread([&] { end = serveOne("Storage", 20, &waitStatus); });
    EXPECT_EQ(runProgram({"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), file},
                         folder + "/storescu.log"),
              0);
    server.join();
    EXPECT_EQ(end, MC_ASSOCIATION_CLOSED);
}

// A CT image whose content sequence nests `depth` levels (each item holding the next), written
// by DCMTK; the path, empty when that failed.
std::string nestedCtFile(const std::string& folder, const std::string& name, int depth)
{
    const std::string path = makeCtFile(folder, name, "1.2.826.0.1.3680043.10.1437.9.3." + std::to_string(depth));
    DcmFileFormat file;
    if (path.empty() || file.loadFile(path.c_str()).bad())
        return std::string();
    DcmItem* holder = file.getDataset();
    for (int level = 0; level < depth; ++level) {
        DcmItem* item = nullptr;
        if (holder->findOrCreateSequenceItem(DCM_ContentSequence, item, 0).bad() || item == nullptr)
            return std::string();
        item->putAndInsertString(DCM_ValueType, level + 1 < depth ? "CONTAINER" : "TEXT");
        holder = item;
    }
    return file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good() ? path : std::string();
}

// A data set received over the network is read by the kit's guarded reader: storescu's image
// nested past the bound is refused (the association aborted, as for any data set that does not
// parse), one within it is stored.
TEST_F(Network, ListenerRefusesADataSetNestedPastTheBound)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    MC_STATUS end = MC_NORMAL_COMPLETION;
    std::thread server([&] { end = serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    server.join();
    for (const int depth : {150, 250}) {
        const std::string file = nestedCtFile(folder, "nested" + std::to_string(depth), depth);
        ASSERT_FALSE(file.empty()) << depth;
        server = std::thread([&] { end = serveOne("Storage", 20, &waitStatus); });
        const int sent = runProgram({"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), file},
                                    folder + "/storescu-nested.log");
        server.join();
        EXPECT_EQ(waitStatus, MC_NORMAL_COMPLETION) << depth;
        EXPECT_EQ(end, depth > 200 ? MC_PROTOCOL_ERROR : MC_ASSOCIATION_CLOSED) << depth;
        EXPECT_EQ(sent == 0, depth <= 200) << depth;
    }
}

TEST_F(Network, ListenerRejectsUnknownTitlesAndUnsupportedServices)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread server([&] { serveOne("Storage", 20, &waitStatus); });
    EXPECT_NE(
        runProgram({"echoscu", "-aec", "SOMEONE", "127.0.0.1", std::to_string(listenPort)}, folder + "/wrongtitle.log"),
        0);
    server.join();
    EXPECT_EQ(waitStatus, MC_ASSOCIATION_REJECTED);

    server = std::thread([&] { serveOne("CTOnly", 20, &waitStatus); });
    EXPECT_NE(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/noservice.log"),
        0);
    server.join();
    EXPECT_EQ(waitStatus, MC_ASSOCIATION_REJECTED);

    server = std::thread([&] { serveOne("Storage", 1, &waitStatus); });
    server.join();
    EXPECT_EQ(waitStatus, MC_TIMEOUT);
}

TEST_F(Network, ASilentClientHoldsUpNoOtherAssociation)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread server([&] { serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    server.join(); // the probe of waitForPort
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(listenPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The wait that accepted the silent client takes the echo that comes after it.
    MC_STATUS end = MC_NORMAL_COMPLETION;
    server = std::thread([&] { end = serveOne("Storage", 20, &waitStatus); });
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/echoscu.log"),
        0);
    server.join();
    EXPECT_EQ(waitStatus, MC_NORMAL_COMPLETION);
    EXPECT_EQ(end, MC_ASSOCIATION_CLOSED);
    // Its request is due within ARTIM_TIMEOUT (5 s): the next wait reports it as lost.
    server = std::thread([&] { serveOne("Storage", 30, &waitStatus); });
    server.join();
    EXPECT_EQ(waitStatus, MC_NEGOTIATION_ABORTED);
    ::close(silent);
}


std::mutex g_networkLogMutex;
std::vector<std::string> g_networkLog;

void keepNetworkLog(MsgLogType, const char* message)
{
    std::lock_guard<std::mutex> lock(g_networkLogMutex);
    g_networkLog.emplace_back(message);
}

size_t networkLogLines(const std::string& part)
{
    std::lock_guard<std::mutex> lock(g_networkLogMutex);
    return static_cast<size_t>(std::count_if(g_networkLog.begin(), g_networkLog.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

// Silent connections of one host fill only that host's share of the pending connections: a
// store from another address is served while they wait, each refusal and drop is one line
// naming the numeric address, and the ARTIM time-out still ends the ones accepted.
TEST_F(Network, OneHostsSilentConnectionsLeaveRoomForAnotherHost)
{
    g_networkLog.clear();
    MC_Register_MemoryLog_Function(keepNetworkLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread server([&] { serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    server.join();
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i)
        files.push_back(
            makeCtFile(folder, "ct" + std::to_string(i), "1.2.826.0.1.3680043.10.1437.9.4." + std::to_string(i)));
    MC_STATUS end = MC_NORMAL_COMPLETION;
    server = std::thread([&] { end = serveOne("Storage", 30, &waitStatus, true); });
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(0x7f000002); // 127.0.0.2
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(listenPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        silent.push_back(socket);
    }
    // 32 pending connections in all, a quarter of them for one host: the other 32 are read to
    // be rejected, and send nothing either.
    std::vector<std::string> store = {"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)};
    store.insert(store.end(), files.begin(), files.end());
    EXPECT_EQ(runProgram(store, folder + "/storescu.log"), 0);
    server.join();
    EXPECT_EQ(waitStatus, MC_NORMAL_COMPLETION);
    EXPECT_EQ(end, MC_ASSOCIATION_CLOSED);
    EXPECT_EQ(networkLogLines("refused"), 0u);
    // Connections are accepted only while a wait runs: on a loaded machine the store can come
    // before the last silent ones were, and waits go on until each is dropped.
    const auto accepting = [] {
        int app = 0;
        int assoc = 0;
        const MC_STATUS status = MC_Wait_For_Association("Storage", 1, &app, &assoc);
        EXPECT_TRUE(status == MC_TIMEOUT || status == MC_NEGOTIATION_ABORTED) << status;
        return networkLogLines("dropped") >= 40;
    };
    EXPECT_TRUE(testkit::WaitUntil(accepting));
    EXPECT_EQ(networkLogLines("Connection from 127.0.0.2:"), 40u);
    EXPECT_EQ(networkLogLines("dropped: no association request within the ARTIM time-out"), 40u);
    for (const int socket : silent)
        ::close(socket);
    MC_Register_MemoryLog_Function(nullptr);
}


// Each refusal of an association is one line of the log naming the peer's numeric address.
TEST_F(Network, EachRefusalIsOneLineWithThePeersAddress)
{
    MC_Register_MemoryLog_Function(keepNetworkLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread server([&] { serveOne("Storage", 20, &waitStatus); });
    ASSERT_TRUE(waitForPort(listenPort));
    server.join();
    struct Case {
        const char* called;
        const char* line;
    };
    const Case cases[] = {
        {"SOMEONE", "to unknown AE title \"SOMEONE\" rejected"},
        // The listener rejects a known title, as one over its cap of associations does.
        {"PELIDOR", "rejected: local limit of associations exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        {
            std::lock_guard<std::mutex> lock(g_networkLogMutex);
            g_networkLog.clear();
        }
        std::thread listener([&] {
            int application = 0;
            int association = 0;
            if (MC_Wait_For_Association("Storage", 20, &application, &association) == MC_NORMAL_COMPLETION)
                MC_Reject_Association(association, TRANSIENT_LOCAL_LIMIT_EXCEEDED);
        });
        EXPECT_NE(
            runProgram({"echoscu", "-aec", c.called, "127.0.0.1", std::to_string(listenPort)}, folder + "/refused.log"),
            0);
        listener.join();
        std::lock_guard<std::mutex> lock(g_networkLogMutex);
        ASSERT_EQ(g_networkLog.size(), 1u) << (g_networkLog.empty() ? "" : g_networkLog[0]);
        EXPECT_NE(g_networkLog[0].find("Association from 127.0.0.1:"), std::string::npos) << g_networkLog[0];
        EXPECT_NE(g_networkLog[0].find(c.line), std::string::npos) << g_networkLog[0];
    }
    MC_Register_MemoryLog_Function(nullptr);
}

// What the listener of the busy-host test received: each stored instance's pixel data by its
// UID, and how many stores came for it.
struct ReceivedStores {
    std::mutex mutex;
    std::map<std::string, std::vector<unsigned char>> pixels;
    std::map<std::string, int> stores;
};

std::vector<unsigned char> pixelBytes(int msg)
{
    std::vector<unsigned char> bytes(1 << 16);
    int length = 0;
    if (MC_Get_Value_To_Buffer(msg, 0x7FE00010, static_cast<int>(bytes.size()), bytes.data(), &length) !=
        MC_NORMAL_COMPLETION)
        return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

// Answers one accepted association's requests, keeping what each store carried.
void serveKeeping(int assoc, ReceivedStores& received)
{
    MC_Accept_Association(assoc);
    for (;;) {
        int msg = 0;
        char* service = nullptr;
        unsigned short command = 0;
        if (MC_Read_Message(assoc, 10, &msg, &service, &command) != MC_NORMAL_COMPLETION) {
            MC_Close_Association(&assoc);
            return;
        }
        if (std::string(service) == "CTImageStorage") {
            char uid[128] = {};
            MC_Get_Value_To_String(msg, 0x00080018, sizeof uid, uid);
            std::lock_guard<std::mutex> lock(received.mutex);
            received.pixels[uid] = pixelBytes(msg);
            ++received.stores[uid];
        }
        int rsp = 0;
        MC_Open_Message(&rsp, service, static_cast<unsigned short>(command | 0x8000));
        MC_Send_Response_Message(assoc, 0, rsp);
        MC_Free_Message(&rsp);
        MC_Free_Message(&msg);
    }
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A host past its share of the pending connections is answered in DICOM, with the refusal a
// sender may retry, while other hosts are served at once: one host holds 40 silent
// connections; stores from it and from another host, each storescu run again while it is
// refused, all arrive, and each refusal is one A-ASSOCIATE-RJ and one line naming the address.
TEST_F(Network, ABusyHostIsRefusedInDicomWhileAnotherIsServed)
{
    {
        std::lock_guard<std::mutex> lock(g_networkLogMutex);
        g_networkLog.clear();
    }
    MC_Register_MemoryLog_Function(keepNetworkLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    std::atomic<bool> stop{false};
    ReceivedStores received;
    std::thread listener([&] {
        std::vector<std::thread> sessions;
        while (!stop) {
            int application = 0;
            int association = 0;
            if (MC_Wait_For_Association("Storage", 1, &application, &association) == MC_NORMAL_COMPLETION)
                sessions.emplace_back(serveKeeping, association, std::ref(received));
        }
        for (std::thread& session : sessions)
            session.join();
    });
    ASSERT_TRUE(waitForPort(listenPort));
    // Each sending host through a forwarder whose connections come from its own address.
    struct Host {
        std::string address;
        int port = 0;
        std::unique_ptr<Process> forwarder;
    };
    Host hosts[] = {{"127.0.0.2"}, {"127.0.0.3"}};
    for (Host& host : hosts) {
        host.port = freePort();
        host.forwarder = std::make_unique<Process>(
            std::vector<std::string>{"socat",
                                     "TCP-LISTEN:" + std::to_string(host.port) + ",bind=127.0.0.1,fork,reuseaddr",
                                     "TCP:127.0.0.1:" + std::to_string(listenPort) + ",bind=" + host.address},
            folder + "/socat-" + host.address + ".log");
        ASSERT_TRUE(waitForPort(host.port));
    }
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(0x7f000002);
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(listenPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        silent.push_back(socket);
    }
    // The other host's first echo comes after the silent connections and is answered while they
    // are all still held (ARTIM_TIMEOUT, 5 s, ends them).
    const auto echoStart = std::chrono::steady_clock::now();
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(hosts[1].port)}, folder + "/echoscu.log"),
        0);
    const auto echoMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - echoStart);
    EXPECT_EQ(networkLogLines("dropped"), 0u) << "the echo took " << echoMs.count() << " ms";
    std::printf("the other host's first echo took %lld ms\n", static_cast<long long>(echoMs.count()));

    constexpr int kSenders = 4;
    constexpr int kFiles = 5;
    std::vector<std::pair<std::string, std::string>> sent; // UID, file
    std::vector<std::thread> senders;
    std::atomic<int> refusals{0};
    std::atomic<int> failures{0};
    std::mutex sentMutex;
    for (const Host& host : hosts)
        for (int s = 0; s < kSenders; ++s) {
            std::vector<std::string> store = {"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(host.port)};
            for (int f = 0; f < kFiles; ++f) {
                const std::string name = host.address.substr(8) + "-" + std::to_string(s) + "-" + std::to_string(f);
                const std::string uid = "1.2.826.0.1.3680043.10.1437.9.6." + std::to_string(host.port) + "." +
                                        std::to_string(s * kFiles + f);
                store.push_back(makeCtFile(folder, "ct" + name, uid));
                sent.emplace_back(uid, store.back());
            }
            const std::string log = folder + "/storescu-" + host.address + "-" + std::to_string(s) + ".log";
            senders.emplace_back([store, log, &refusals, &failures] {
                // A sender that retries a transient refusal, as an archive does.
                for (int attempt = 0; attempt < 600; ++attempt) {
                    if (runProgram(store, log) == 0)
                        return;
                    const std::string said = fileText(log);
                    if (said.find("Association Rejected") == std::string::npos ||
                        said.find("Rejected Transient") == std::string::npos ||
                        said.find("Local Limit Exceeded") == std::string::npos) {
                        ADD_FAILURE() << said;
                        ++failures;
                        return;
                    }
                    ++refusals;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                ++failures;
            });
        }
    for (std::thread& sender : senders)
        sender.join();
    stop = true;
    listener.join();
    EXPECT_EQ(failures.load(), 0);
    // Until the ARTIM time-out ends its silent connections the busy host is refused.
    EXPECT_GT(refusals.load(), 0);
    EXPECT_EQ(networkLogLines("rejected: local limit of associations exceeded: 8 connections from 127.0.0.2"),
              static_cast<size_t>(refusals.load()));
    EXPECT_EQ(networkLogLines("rejected"), static_cast<size_t>(refusals.load()));
    EXPECT_EQ(networkLogLines("refused"), 0u);
    EXPECT_EQ(networkLogLines("Association from 127.0.0.3"), 0u);
    // Every file once, intact: the pixels as the file holds them.
    for (const auto& [uid, path] : sent) {
        SCOPED_TRACE(uid);
        EXPECT_EQ(received.stores[uid], 1);
        int original = messageFromFile(path);
        const std::vector<unsigned char> expected = pixelBytes(original);
        MC_Free_Message(&original);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(received.pixels[uid], expected);
    }
    for (const int socket : silent)
        ::close(socket);
    MC_Register_MemoryLog_Function(nullptr);
}

} // namespace

namespace {

// Serves every association the waits take until stopped, each on a thread of its own, as a
// server's loop does; a read that fails closes the association.
class ServingLoop {
public:
    ServingLoop()
    {
        m_thread = std::thread([this] {
            std::vector<std::thread> sessions;
            while (!m_stop) {
                int application = 0;
                int association = 0;
                if (MC_Wait_For_Association("Storage", 1, &application, &association) == MC_NORMAL_COMPLETION)
                    sessions.emplace_back(serveEchoes, association);
            }
            for (std::thread& session : sessions)
                session.join();
        });
    }
    ~ServingLoop()
    {
        m_stop = true;
        m_thread.join();
    }
    ServingLoop(const ServingLoop&) = delete;
    ServingLoop& operator=(const ServingLoop&) = delete;

private:
    static void serveEchoes(int association)
    {
        MC_Accept_Association(association);
        for (;;) {
            int msg = 0;
            char* service = nullptr;
            unsigned short command = 0;
            if (MC_Read_Message(association, 10, &msg, &service, &command) != MC_NORMAL_COMPLETION) {
                MC_Close_Association(&association);
                return;
            }
            int rsp = 0;
            MC_Open_Message(&rsp, service, static_cast<unsigned short>(command | 0x8000));
            MC_Send_Response_Message(association, 0, rsp);
            MC_Free_Message(&rsp);
            MC_Free_Message(&msg);
        }
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::vector<std::string> networkLogWith(const std::string& part)
{
    std::lock_guard<std::mutex> lock(g_networkLogMutex);
    std::vector<std::string> lines;
    for (const std::string& line : g_networkLog)
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Every malformed PDU is answered at once, before the association with an A-ABORT (or an
// A-ASSOCIATE-RJ for another protocol version), after it with an A-ABORT; the peer then reads
// the end of the connection while it still holds its own end, and the log has one line naming
// the peer and the reason. No line calls a network message a file.
TEST_F(Network, EachMalformedPduIsAnsweredAtOnceAndLoggedOnceWithThePeer)
{
    {
        std::lock_guard<std::mutex> lock(g_networkLogMutex);
        g_networkLog.clear();
    }
    MC_Register_MemoryLog_Function(keepNetworkLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    ServingLoop loop;
    ASSERT_TRUE(waitForPort(listenPort));
    const std::string request = associateRequest("PELIDOR", "RAWPEER");
    const std::string fixedFields = request.substr(6, 68);
    const struct {
        const char* name;
        bool accepted; // sent on an accepted association
        std::string bytes;
        char answer;        // the answer's PDU type
        const char* reason; // in the line naming the peer
    } cases[] = {
        {"an unknown PDU type", false, pdu(0x4A, std::string(4, '\0')), 0x07, "aborted: Unrecognized PDU type: 4a"},
        {"an A-ASSOCIATE-AC from the requester", false, pdu(0x02, fixedFields), 0x07,
         "aborted: a PDU that has no place before the association request"},
        {"a P-DATA-TF before any request", false, dataPdu(1, 3, std::string(8, '\0')), 0x07,
         "aborted: a PDU that has no place"},
        {"an A-RELEASE-RQ before any request", false, pdu(0x05, std::string(4, '\0')), 0x07,
         "aborted: a PDU that has no place"},
        {"a request shorter than its fixed fields", false, pdu(0x01, std::string(4, '\0')), 0x07,
         "aborted: DUL Illegal associate PDU"},
        {"a request of another protocol version", false, associateRequest("PELIDOR", "RAWPEER", 2), 0x03,
         "rejected: DUL Unsupported peer protocol"},
        {"a request whose item runs past its end", false,
         pdu(0x01, fixedFields + std::string("\x10\0\xFF\xF0", 4) + "1.2"), 0x07,
         "aborted: DUL illegal subitem length"},
        {"a request longer than any the listener takes", false,
         std::string("\x01\0\x7F\xFF\xFF\xF0", 6) + request.substr(6), 0x07, "aborted: A-ASSOCIATE PDU too large"},
        {"a PDV longer than its P-DATA-TF", true, pdu(0x04, bigEndian32(0x1000) + std::string("\x01\x03", 2) + "abcd"),
         0x07, "aborted: a message that does not read: DIMSE Failed to receive message"},
        {"a command set that does not parse", true, dataPdu(1, 3, std::string(64, '\xFF')), 0x07,
         "aborted: a message that does not read: DIMSE: receiveCommand: cmdSet->read() Failed"},
        {"an unknown PDU type after the acceptance", true, pdu(0x4A, std::string(4, '\0')), 0x07,
         "aborted: a message that does not read: DIMSE Failed to receive message; 0006:020c DIMSE Read PDV failed; "
         "0006:0321 Unrecognized PDU type: 4a"},
        {"a second request after the acceptance", true, request, 0x07,
         "aborted: a PDU that has no place in data transfer: DIMSE Failed to receive message"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(listenPort);
        ASSERT_TRUE(peer.connected());
        if (c.accepted) {
            ASSERT_TRUE(peer.send(request));
            const std::string acceptance = peer.readPdu(60);
            ASSERT_FALSE(acceptance.empty());
            ASSERT_EQ(acceptance[0], '\x02');
        }
        ASSERT_TRUE(peer.send(c.bytes));
        // Within the bound of a loaded machine, long before ARTIM_TIMEOUT (5 s) would end a
        // connection left waiting; a drop at the time-out sends no PDU.
        const std::string answer = peer.readPdu(60);
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer[0], c.answer);
        EXPECT_TRUE(peer.closedWithin(60));
        const std::string address = "127.0.0.1:" + std::to_string(peer.port()) + " ";
        EXPECT_TRUE(testkit::WaitUntil([&] { return !networkLogWith(address).empty(); }));
        const std::vector<std::string> lines = networkLogWith(address);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("E: "), 0u) << lines[0];
        EXPECT_EQ(networkLogLines("dropped"), 0u);
    }
    EXPECT_EQ(networkLogLines(" in file"), 0u);
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/echoscu.log"),
        0);
    MC_Register_MemoryLog_Function(nullptr);
}

// The little-endian bytes of an implicit VR element header.
std::string implicitHeader(uint16_t group, uint16_t element, uint32_t length)
{
    std::string bytes;
    for (const uint32_t value : {uint32_t(group) | (uint32_t(element) << 16), length})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

// An echo request's command set (implicit VR little endian) whose content sequence nests
// `depth` levels, each of undefined length.
std::string nestedEchoCommand(int depth)
{
    const std::string uid("1.2.840.10008.1.1\0", 18);
    std::string bytes = implicitHeader(0x0000, 0x0002, uid.size()) + uid;
    bytes += implicitHeader(0x0000, 0x0100, 2) + std::string("\x30\x00", 2);
    bytes += implicitHeader(0x0000, 0x0110, 2) + std::string("\x01\x00", 2);
    bytes += implicitHeader(0x0000, 0x0800, 2) + std::string("\x01\x01", 2);
    for (int level = 0; level < depth; ++level)
        bytes += implicitHeader(0x0040, 0xA730, 0xFFFFFFFF) + implicitHeader(0xFFFE, 0xE000, 0xFFFFFFFF);
    for (int level = 0; level < depth; ++level)
        bytes += implicitHeader(0xFFFE, 0xE00D, 0) + implicitHeader(0xFFFE, 0xE0DD, 0);
    return bytes;
}

// A command set is read by the kit's guarded reader like a data set: one nested 10,000 levels
// deep over many PDVs, or one longer than any real one, aborts its association with one line
// naming the peer and the reason, and the listener goes on answering; one nested within the
// bound is answered.
TEST_F(Network, ACommandSetNestedPastTheBoundAbortsItsAssociationOnly)
{
    {
        std::lock_guard<std::mutex> lock(g_networkLogMutex);
        g_networkLog.clear();
    }
    MC_Register_MemoryLog_Function(keepNetworkLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    ServingLoop loop;
    ASSERT_TRUE(waitForPort(listenPort));
    constexpr uint32_t kMegabyte = 1u << 20;
    const struct {
        const char* name;
        std::string command;
        char answer;        // the answer's PDU type
        const char* reason; // in the line naming the peer, none when answered
    } cases[] = {
        {"an echo nested 150 levels", nestedEchoCommand(150), 0x04, nullptr},
        {"an echo nested 10,000 levels", nestedEchoCommand(10000), 0x07,
         "aborted: a message that does not read: DIMSE: the command set's sequences nest deeper than 200 levels"},
        {"an echo of over a megabyte",
         nestedEchoCommand(0) + implicitHeader(0x0011, 0x0010, kMegabyte) + std::string(kMegabyte, 'A'), 0x07,
         "aborted: a message that does not read: DIMSE Failed to receive message; 0006:020b DIMSE: the "
         "command set runs past 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(listenPort);
        ASSERT_TRUE(peer.connected());
        ASSERT_TRUE(peer.send(associateRequest("PELIDOR", "RAWPEER")));
        const std::string acceptance = peer.readPdu(60);
        ASSERT_FALSE(acceptance.empty());
        ASSERT_EQ(acceptance[0], '\x02');
        constexpr size_t kFragment = 4096;
        for (size_t at = 0; at < c.command.size(); at += kFragment) {
            const bool last = at + kFragment >= c.command.size();
            ASSERT_TRUE(peer.send(dataPdu(1, last ? 3 : 1, c.command.substr(at, kFragment))));
        }
        const std::string answer = peer.readPdu(60);
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer[0], c.answer);
        const std::string address = "127.0.0.1:" + std::to_string(peer.port()) + " ";
        if (c.reason == nullptr) {
            EXPECT_TRUE(networkLogWith(address).empty());
            continue;
        }
        EXPECT_TRUE(peer.closedWithin(60));
        EXPECT_TRUE(testkit::WaitUntil([&] { return !networkLogWith(address).empty(); }));
        const std::vector<std::string> lines = networkLogWith(address);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    // The reason is in the peer's line only: the reader's own line, which names no peer, is left out.
    EXPECT_EQ(networkLogLines("nest deeper"), 1u);
    EXPECT_EQ(
        runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)}, folder + "/echoscu.log"),
        0);
    MC_Register_MemoryLog_Function(nullptr);
}

} // namespace
