// Associations of the toolkit layer against DCMTK's programs on loopback.
#include "NetPeers.h"

#include "dicomkit/McKit.h"
#include "dicomkit/internal/Registry.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcfilefo.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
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
        const std::string ini = writeText(folder + "/merge.ini",
            "[Parameters]\n"
            "TCPIP_LISTEN_PORT = " + std::to_string(listenPort) + "\n"
            "ARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
            "[Service List Storage]\nSERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n"
            "[Service List CTOnly]\nSERVICE_1 = CTImageStorage\n"
            "[Remote STORESCP]\nHOST_NAME = 127.0.0.1\nPORT = " + std::to_string(peerPort) + "\n"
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
            const MC_STATUS status = timeout < 0 ? MC_Open_Association(app, &assoc, "STORESCP", nullptr, nullptr, nullptr)
                                                 : MC_Open_Association_Timed(app, &assoc, "STORESCP", nullptr, nullptr,
                                                                             nullptr, timeout);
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
// returns how the association ended.
MC_STATUS serveOne(const char* list, int timeout, MC_STATUS* waitStatus)
{
    int app = 0;
    int assoc = 0;
    *waitStatus = MC_Wait_For_Association(list, timeout, &app, &assoc);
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
    EXPECT_EQ(runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)},
                         folder + "/echoscu.log"),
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

TEST_F(Network, ListenerRejectsUnknownTitlesAndUnsupportedServices)
{
    MC_STATUS waitStatus = MC_NORMAL_COMPLETION;
    std::thread server([&] { serveOne("Storage", 20, &waitStatus); });
    EXPECT_NE(runProgram({"echoscu", "-aec", "SOMEONE", "127.0.0.1", std::to_string(listenPort)},
                         folder + "/wrongtitle.log"),
              0);
    server.join();
    EXPECT_EQ(waitStatus, MC_ASSOCIATION_REJECTED);

    server = std::thread([&] { serveOne("CTOnly", 20, &waitStatus); });
    EXPECT_NE(runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)},
                         folder + "/noservice.log"),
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
    EXPECT_EQ(runProgram({"echoscu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)},
                         folder + "/echoscu.log"),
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
        files.push_back(makeCtFile(folder, "ct" + std::to_string(i), "1.2.826.0.1.3680043.10.1437.9.4." + std::to_string(i)));
    MC_STATUS end = MC_NORMAL_COMPLETION;
    server = std::thread([&] { end = serveOne("Storage", 30, &waitStatus); });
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
    // 32 pending connections in all, a quarter of them for one host: the other 32 are refused.
    testkit::WaitUntil([] { return networkLogLines("refused") >= 32; });
    std::vector<std::string> store = {"storescu", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)};
    store.insert(store.end(), files.begin(), files.end());
    EXPECT_EQ(runProgram(store, folder + "/storescu.log"), 0);
    server.join();
    EXPECT_EQ(waitStatus, MC_NORMAL_COMPLETION);
    EXPECT_EQ(end, MC_ASSOCIATION_CLOSED);
    EXPECT_EQ(networkLogLines("refused: 8 connections from 127.0.0.2 are still sending"), 32u);
    testkit::WaitUntil([] { return networkLogLines("dropped") >= 8; });
    EXPECT_EQ(networkLogLines("Connection from 127.0.0.2:"), 40u);
    EXPECT_EQ(networkLogLines("dropped: no association request within the ARTIM time-out"), 8u);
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
        EXPECT_NE(runProgram({"echoscu", "-aec", c.called, "127.0.0.1", std::to_string(listenPort)},
                             folder + "/refused.log"),
                  0);
        listener.join();
        std::lock_guard<std::mutex> lock(g_networkLogMutex);
        ASSERT_EQ(g_networkLog.size(), 1u) << (g_networkLog.empty() ? "" : g_networkLog[0]);
        EXPECT_NE(g_networkLog[0].find("Association from 127.0.0.1:"), std::string::npos) << g_networkLog[0];
        EXPECT_NE(g_networkLog[0].find(c.line), std::string::npos) << g_networkLog[0];
    }
    MC_Register_MemoryLog_Function(nullptr);
}

} // namespace
