// DICOM over TLS on loopback against DCMTK's programs, with certificates made by the
// openssl command at test time.
#include "NetPeers.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmMasterListener.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmSlaveListener.h"
#include "Cresk/DcmTLS.h"
#include "Gesmor/JqLogger.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

// Copies byte by byte without decoding, so it is exact for ASCII alone; a path holding multi-byte
// UTF-8 characters would come out as different characters.
CString Widen(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

// A file that cannot be opened gives an empty string, not an error, so a caller can poll a log
// that has not been created yet. The file is read afresh on each call.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole line of the text that holds the needle (the last such line), or "".
std::string LineWith(const std::string& text, const std::string& needle)
{
    // With the text "a\nbc x\nd" and the needle "x", the match is at 5, the line breaks around it
    // are at 1 and 6, and the result is the 4 characters from 2: "bc x".
    const size_t at = text.rfind(needle);
    if (at == std::string::npos)
        return {};
    const size_t begin = text.rfind('\n', at);
    const size_t end = text.find('\n', at);
    // A first line has no break before it and starts at 0; a last line without a closing break, as
    // in a log still being written, runs to the end of the text.
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       (end == std::string::npos ? text.size() : end) - (begin == std::string::npos ? 0 : begin + 1));
}

// Counts matches that do not overlap: "aa" is found once in "aaa". The needle must not be empty,
// since the search moves on by its length and would stay in place.
size_t Count(const std::string& text, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during a test cannot distort a
// measured time-out.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A raw TCP connection to the loopback port; closed when destroyed.
class RawClient {
public:
    // A failed connect leaves the descriptor at -1, which connected() reports. Success means that
    // the kernel has completed the TCP connection; the program behind the port need not have taken
    // it yet.
    explicit RawClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool connected() const { return m_fd >= 0; }
    // The local port, which the listener's log names as the peer's.
    int port() const
    {
        // The kernel picks this port during connect. It can still be read after the peer has
        // closed its end, as long as this object keeps its own socket open.
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error return; without
    // it SIGPIPE would end the whole test program. True means that at least one byte was taken.
    bool send(const std::string& bytes) { return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0; }
    // True once the other side has closed (or cut) the connection, within `seconds`;
    // whatever it sent before is read and passed over.
    bool closedWithin(double seconds)
    {
        // The deadline is fixed once, before the loop, so a peer that keeps sending data cannot
        // push it further away. 0.02 seconds becomes 20 milliseconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd fd{m_fd, POLLIN, 0};
            // A negative time would make poll wait without limit, so a passed deadline is turned
            // into 0. With `seconds` at 0 this is therefore a look at the present state without
            // waiting. A poll that fails counts as not closed, just as a time-out does.
            if (::poll(&fd, 1, left < 0 ? 0 : static_cast<int>(left)) <= 0)
                return false;
            char bytes[512];
            // 0 is an orderly close and a negative result covers a reset connection; both count as
            // closed. A positive result is data, which is dropped before the wait goes on for the
            // time left.
            if (::recv(m_fd, bytes, sizeof bytes, MSG_DONTWAIT) <= 0)
                return true;
        }
    }

private:
    int m_fd = -1;
};

// A TCP server on loopback that takes connections and never says a word.
class SilentServer {
public:
    // The port in the address stays 0, so bind lets the kernel choose a free one and getsockname
    // reads it back. Nothing calls accept: the kernel completes connections into the listen queue,
    // so a client's connect succeeds and its first read then waits.
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Keeps the alerts a TLS socket announces.
class RecordingTLS : public CDcmTLS {
public:
    using CDcmTLS::CDcmTLS;
    // With a listener this can be called on another thread while the test reads the list, hence
    // the lock here and in the counting methods.
    void OnLogSecurityAlert(int, const CString& alert) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(alert);
    }
    bool HasAlert(LPCTSTR text) { return AlertCount(text) > 0; }
    // Compares whole texts, not parts: an alert with anything added to the expected words is not
    // counted.
    size_t AlertCount(LPCTSTR text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const CString& a : alerts)
            n += a == text ? 1 : 0;
        return n;
    }
    // The total of whatever kind, which lets a test show that nothing besides the expected alert
    // was raised.
    size_t Alerts()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return alerts.size();
    }
    std::mutex mutex;
    std::vector<CString> alerts;
};

// One PKI for the whole program: a trusted CA, an untrusted one, and certificates.
struct Certificates {
    Pki trusted;
    Pki other;
    bool ok = false;
    Certificates()
    {
        // The folder is emptied first, so keys and certificates left by an earlier run cannot be
        // mixed with the new ones.
        const std::string root = std::string(PELIDOR_TEST_TMP) + "/pki";
        fs::remove_all(root);
        fs::create_directories(root + "/trusted");
        fs::create_directories(root + "/other");
        // The chain stops at the first step that fails and leaves ok false, which SetUp checks
        // before each test. Both authorities come first because the certificates need them.
        // "elsewhere" has a good signature but names another host, while "stranger" names the
        // right address but is signed by the other authority; its files are still asked for
        // through `trusted`.
        ok = trusted.make(root + "/trusted") && other.make(root + "/other")
             && trusted.issue("server", "IP:127.0.0.1,DNS:localhost") && trusted.issue("client", "DNS:client")
             && trusted.issue("elsewhere", "DNS:elsewhere.example")
             && trusted.issue("stranger", "IP:127.0.0.1", other.folder);
    }
};

Certificates& Pkis()
{
    // Made at the first call and shared by the tests that follow, so the openssl commands run once
    // per program and not once per test.
    static Certificates certificates;
    return certificates;
}

class Tls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pkis().ok);
        // Each test gets a folder named after itself, such as tls_FiveStoresAtOnceAreServed, so
        // searches and counts in a log do not meet lines of another test.
        folder = scratch(std::string("tls_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        listenPort = freePort();
        peerPort = freePort();
        Start("");
        logger = std::make_unique<CJqLogger>(4, Widen(folder), L"tls");
    }
    // Starts the toolkit with these further parameter lines.
    void Start(const std::string& parameters)
    {
        // Tests below rely on these values: 5 seconds of ARTIM for the dropped clients and 10
        // seconds for the requester's wait on a silent server. Change them together with the
        // bounds and log texts there. The list name Storage is the one passed to Connect and
        // StartListen.
        const std::string ini = writeText(folder + "/merge.ini",
            "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(listenPort) + "\n"
            "ARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n" + parameters +
            "[Service List Storage]\nSERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n");
        // The settings file is named before the toolkit starts, and the application is registered
        // once it runs. TearDown takes these steps back in reverse order.
        ASSERT_EQ(CDcmApp::SetMergeINI(Widen(ini)), DCM_SUCCESS);
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
    }
    // An echo from DCMTK's echoscu over TLS with the trusted client certificate (or the
    // extra arguments instead of it); its exit code.
    int Echoscu(const std::string& logName, std::vector<std::string> tls = {})
    {
        const Pki& pki = Pkis().trusted;
        // An empty list stands for the usual client certificate, so a caller that wants a
        // connection without TLS has to pass some other option, as the "plain" case does with "-to
        // 10".
        if (tls.empty())
            tls = {"+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert};
        std::vector<std::string> argv = {"echoscu"};
        argv.insert(argv.end(), tls.begin(), tls.end());
        argv.insert(argv.end(), {"-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort)});
        return runProgram(argv, folder + "/" + logName, 60);
    }
    // Waits until the log holds the text, within a generous bound.
    bool LogShows(const std::string& text, int seconds = 60)
    {
        // The whole log is searched on each pass, so a text logged before the call is found at
        // once. Running out of time gives false and no test failure by itself; the caller has to
        // assert the result.
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            if (Log().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void TearDown() override
    {
        app.Release();
        CDcmApp::DcmExit();
        CDcmApp::SetMergeINI(L"");
    }
    // The caller must keep the returned object for as long as it needs the server. The port check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Process> startStorescp(const std::string& certName)
    {
        const Pki& pki = Pkis().trusted;
        // Received images are written to this folder, where a test can look for them after a
        // store.
        fs::create_directories(folder + "/in");
        auto p = std::make_unique<Process>(
            std::vector<std::string>{"storescp", "+tls", pki.key(certName), pki.cert(certName), "+cf", pki.caCert,
                                     "-aet", "STORESCP", "-od", folder + "/in", std::to_string(peerPort)},
            folder + "/storescp.log");
        EXPECT_TRUE(waitForPort(peerPort));
        return p;
    }
    // The name selects a certificate and its key, both from the trusted authority: "client" for
    // requesters, "server" for listeners. Tests that need a broken setting call this first and
    // then overwrite that one setting.
    void Configure(CDcmTLS& tls, const std::string& name = "client")
    {
        const Pki& pki = Pkis().trusted;
        tls.SetSelfCertificate(Widen(pki.cert(name)));
        tls.SetSelfPrivateKey(Widen(pki.key(name)));
        tls.SetPeerCertificate(Widen(pki.caCert), L"");
    }
    std::string Log() { return ReadAll(folder + "/tls.log"); }
    // Sends one C-ECHO on an open association and waits up to 30 for the answer. It leaves the
    // association open, so the caller can send more requests on it.
    DCMRESULT Echo(CDcmAssocRequestor& assoc)
    {
        CDcmObject echo;
        echo.Create(L"VerificationSOPClass", C_ECHO_RQ);
        if (assoc.SendRequest(echo, L"") != DCM_SUCCESS)
            return DCM_FAILURE;
        CDcmObject response;
        CString service;
        unsigned short command = 0;
        if (assoc.ReceiveResponse(response, service, &command, 30) != DCM_SUCCESS)
            return DCM_FAILURE;
        CString status;
        // Element (0000,0900) is the DICOM status, and 0 means success. The command is checked as
        // well, so an answer to some other kind of request does not pass as an echo.
        response.GetValue(0x00000900, status);
        return command == C_ECHO_RSP && status == L"0" ? DCM_SUCCESS : DCM_FAILURE;
    }

    std::string folder;
    int listenPort = 0;
    int peerPort = 0;
    CDcmApp app;
    std::unique_ptr<CJqLogger> logger;
};

TEST_F(Tls, RequesterEchoesAndStoresOverTls)
{
    auto peer = startStorescp("server");
    RecordingTLS tls(logger.get());
    Configure(tls);
    CDcmAssocRequestor assoc(&app);
    ASSERT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &tls), DCM_SUCCESS) << Log();
    EXPECT_EQ(Echo(assoc), DCM_SUCCESS);
    // The same UID is needed again below: storescp builds the name of the stored file from the
    // modality prefix "CT." and this UID.
    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.5.1";
    CDcmObject image;
    ASSERT_EQ(image.Open(Widen(makeCtFile(folder, "ct", uid))), DCM_SUCCESS);
    ASSERT_EQ(image.ReadFile(app), DCM_SUCCESS);
    // The file just read is turned into a message and then given its service and command; without
    // these two steps it would not be a C-STORE request that can be sent.
    ASSERT_EQ(image.ToMessage(), DCM_SUCCESS);
    ASSERT_EQ(image.SetServiceCommand(L"CTImageStorage", C_STORE_RQ), DCM_SUCCESS);
    ASSERT_EQ(assoc.SendRequest(image, L""), DCM_SUCCESS);
    CDcmObject response;
    CString service;
    unsigned short command = 0;
    ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 30), DCM_SUCCESS);
    EXPECT_EQ(command, C_STORE_RSP);
    EXPECT_EQ(assoc.Close(), DCM_SUCCESS);
    // The answer's status is not looked at above; the file in the server's folder is what shows
    // that the image arrived.
    EXPECT_TRUE(fs::exists(folder + "/in/CT." + uid));
    // Read after Close, because the line about the deleted TLS context belongs to closing.
    const std::string log = Log();
    EXPECT_NE(log.find("dcmtls: open[client]: verification successful"), std::string::npos) << log;
    EXPECT_NE(log.find("dcmtls: open[client]: TLS connection established using "), std::string::npos) << log;
    EXPECT_NE(log.find("dcmtls: close: TLS context deleted"), std::string::npos);
    EXPECT_TRUE(tls.alerts.empty());
}

TEST_F(Tls, UntrustedAuthorityAndOtherHostFailUnlessIgnored)
{
    // The two cases fail for different reasons: the chain of "stranger" does not lead to the
    // trusted authority, while "elsewhere" has a valid chain and a name that does not match
    // 127.0.0.1.
    const struct {
        const char* cert;
    } cases[] = {{"stranger"}, {"elsewhere"}};
    for (const auto& c : cases) {
        // A new port for each round, so the second server does not depend on the first one's port
        // being free again.
        peerPort = freePort();
        auto peer = startStorescp(c.cert == std::string("stranger") ? "server" : c.cert);
        // startStorescp has just started a server with the good certificate in this case. It is
        // ended before its replacement starts, since both use the same port.
        if (c.cert == std::string("stranger")) {
            // storescp with a certificate of the other authority.
            peer.reset();
            const Pki& pki = Pkis().trusted;
            peer = std::make_unique<Process>(
                std::vector<std::string>{"storescp", "+tls", pki.key("stranger"), pki.cert("stranger"), "+cf",
                                         pki.caCert, "-aet", "STORESCP", std::to_string(peerPort)},
                folder + "/stranger.log");
            ASSERT_TRUE(waitForPort(peerPort));
        }
        RecordingTLS tls(logger.get());
        Configure(tls);
        CDcmAssocRequestor assoc(&app);
        EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &tls), DCM_FAILURE) << c.cert;
        // This status tells a failed TLS step from an association that was refused or a server
        // that was not there.
        EXPECT_EQ(assoc.GetStatus(), MC_SECURE_CONNECTION_FAILED);
        EXPECT_TRUE(tls.HasAlert(L"open: TLS connection failed")) << c.cert;
        // The chain's verdict follows the reason of the one line that ends the handshake.
        EXPECT_NE(LineWith(Log(), "dcmtls: open[client]: TLS connection failed").find("; verification failed: "),
                  std::string::npos)
            << Log();

        // The same server is tried again with a requester that differs only in EnableVerify. This
        // shows that verification caused the failure, and that a problem passed over still leaves
        // a warning in the log.
        RecordingTLS lenient(logger.get());
        Configure(lenient);
        lenient.EnableVerify(1, 9, 1);
        CDcmAssocRequestor second(&app);
        ASSERT_EQ(second.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &lenient), DCM_SUCCESS) << c.cert;
        EXPECT_EQ(Echo(second), DCM_SUCCESS);
        EXPECT_NE(Log().find("W: [P="), std::string::npos);
        EXPECT_NE(Log().find("dcmtls: open[client]: verification ignored: "), std::string::npos);
    }
}

TEST_F(Tls, MissingSettingsFailBeforeTheHandshake)
{
    auto peer = startStorescp("server");
    // This one is deliberately not configured. The other three start from a complete configuration
    // and spoil one setting each, so each failure has a single cause.
    RecordingTLS noCert(logger.get());
    CDcmAssocRequestor assoc(&app);
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &noCert), DCM_FAILURE);
    EXPECT_TRUE(noCert.HasAlert(L"open: no certificate provided"));

    RecordingTLS noTrust(logger.get());
    Configure(noTrust);
    // No such file is ever written to the test's folder, so loading the trusted certificates fails
    // before anything is sent to the peer.
    noTrust.SetPeerCertificate(Widen(folder + "/missing.pem"), L"");
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &noTrust), DCM_FAILURE);
    EXPECT_TRUE(noTrust.HasAlert(L"open: unable to load peer certificate chain file"));

    RecordingTLS weak(logger.get());
    Configure(weak);
    // Both are suites without forward secrecy, so nothing in the list is left for the secure
    // profile to use.
    weak.SetCipherList(L"AES128-SHA:DES-CBC3-SHA");
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &weak), DCM_FAILURE);
    EXPECT_TRUE(weak.HasAlert(L"open: no cipher suite of the secure profile"));

    RecordingTLS mismatch(logger.get());
    Configure(mismatch);
    // The certificate is still the client's. Each file is valid by itself; only the pair is wrong.
    mismatch.SetSelfPrivateKey(Widen(Pkis().trusted.key("server")));
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &mismatch), DCM_FAILURE);
    // OpenSSL checks the pair while loading the key already.
    EXPECT_TRUE(mismatch.HasAlert(L"open: private key does not match the certificate public key")
                || mismatch.HasAlert(L"open: unable to load private key from file"));
}

class EchoSlave : public CDcmSlaveListener {
public:
    using CDcmSlaveListener::CDcmSlaveListener;
    // userData is the first argument of StartListen and must point to a std::atomic<int> that
    // outlives the listener. Associations can overlap, which is why the counter is atomic.
    DCMRESULT ProcessAssociation(void* userData) override
    {
        Accept();
        for (;;) {
            CDcmObject request;
            CString service;
            unsigned short command = 0;
            // A release by the peer, a lost connection and a time-out all end the loop in the same
            // way, so this class does not tell them apart.
            if (ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS)
                break;
            ++*static_cast<std::atomic<int>*>(userData);
            CDcmObject response;
            // In DICOM a response carries the request's command code with the top bit set: C-ECHO
            // 0x0030 is answered with 0x8030 and C-STORE 0x0001 with 0x8001. One line thus serves
            // both kinds, and a stored image is acknowledged but not kept.
            response.Create(service, static_cast<unsigned short>(command | 0x8000));
            SendResponse(response, 0);
        }
        Close();
        return DCM_SUCCESS;
    }
};

class EchoMaster : public CDcmMasterListener {
public:
    using CDcmMasterListener::CDcmMasterListener;
    // A new object for each call; nothing here deletes it, so its lifetime is up to the base
    // class.
    CDcmSlaveListener* CreateSlaveListener() override { return new EchoSlave(this); }
};

TEST_F(Tls, ListenerServesEchoscuAndStorescuOverTlsAndRefusesStrangers)
{
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    EchoMaster master(&app);
    std::atomic<int> requests{0};
    // StartListen does not return until StopListen is called, so it needs a thread of its own. The
    // objects captured by reference have to live until that thread is joined.
    std::thread loop([&] { master.StartListen(&requests, L"Storage", 1, &tls); });
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    const std::string port = std::to_string(listenPort);
    const std::string file = makeCtFile(folder, "ct", "1.2.826.0.1.3680043.10.1437.9.5.2");
    // Both clients are started before either is waited for, so the listener may have to serve them
    // at the same time.
    Process echo({"echoscu", "+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert, "-aec", "PELIDOR",
                  "127.0.0.1", port},
                 folder + "/echoscu.log");
    Process store({"storescu", "+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert, "-aec", "PELIDOR",
                   "127.0.0.1", port, file},
                  folder + "/storescu.log");
    EXPECT_EQ(echo.wait(60), 0);
    EXPECT_EQ(store.wait(60), 0);
    // A client whose certificate comes from another authority.
    EXPECT_NE(runProgram({"echoscu", "+tls", pki.key("stranger"), pki.cert("stranger"), "+cf", pki.caCert, "-aec",
                          "PELIDOR", "127.0.0.1", port},
                         folder + "/stranger.log"),
              0);
    // The good client comes again after the refused one, to show that a failed handshake does not
    // stop the listener.
    EXPECT_EQ(runProgram({"echoscu", "+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert, "-aec",
                          "PELIDOR", "127.0.0.1", port},
                         folder + "/after.log"),
              0);
    master.StopListen();
    loop.join();
    // Two echoes and one store. The stranger and the probe of waitForPort never get as far as a
    // DICOM request and so add nothing.
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(tls.HasAlert(L"open: verification failed") || tls.HasAlert(L"open: SSL_accept failed"));
    EXPECT_NE(Log().find("dcmtls: open[server]: verification successful"), std::string::npos);
}

// A TLS listener loop on its own thread, stopped and joined when destroyed.
struct TlsLoop {
    // The thread uses both master and requests through `this`. They are declared before it and so
    // are complete when the constructor's body starts it, and the destructor joins it before they
    // go.
    EchoMaster master;
    std::atomic<int> requests{0};
    std::thread thread;
    TlsLoop(CDcmApp* app, CDcmSecureSocket* tls) : master(app)
    {
        thread = std::thread([this, tls] { master.StartListen(&requests, L"Storage", 1, tls); });
    }
    ~TlsLoop()
    {
        // The stop has to come before the join; the other way round the join would wait for a loop
        // that nobody ends.
        master.StopListen();
        thread.join();
    }
};

TEST_F(Tls, SilentAndTricklingClientsHoldUpNobodyAndAreDroppedAtTheDeadline)
{
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    // Declared after tls, and so destroyed before it: the listener thread has been joined by the
    // time the TLS object it uses goes away. The tests below keep the same order.
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    RawClient silent(listenPort);
    RawClient trickling(listenPort);
    ASSERT_TRUE(silent.connected() && trickling.connected());
    // Taken after both connections are made, when the listener's own count may already be running.
    // A drop can therefore measure slightly under 5 seconds, which is why the lower bounds are 4.
    const auto start = Clock::now();
    // -1 means not dropped yet. The value is written by the trickling thread and read by this one,
    // hence the atomic.
    std::atomic<double> tricklingDroppedAfter{-1};
    std::thread trickle([&] {
        // A TLS record header that promises 512 bytes, then one byte a second.
        trickling.send(std::string("\x16\x03\x01\x02\x00", 5));
        // The wait for a close also sets the pace: each pass lasts up to one second and then sends
        // one byte. The limit of 60 seconds ends the thread even if the listener never drops the
        // client.
        while (!trickling.closedWithin(1.0) && SecondsSince(start) < 60)
            trickling.send(std::string(1, '\0'));
        tricklingDroppedAfter = SecondsSince(start);
    });
    EXPECT_EQ(Echoscu("echo_during.log"), 0);
    // Answered while both other handshakes still wait for their peers.
    EXPECT_FALSE(silent.closedWithin(0));
    // Still -1, so the trickling client had not been dropped either when the echo was answered.
    EXPECT_LT(tricklingDroppedAfter.load(), 0);
    EXPECT_TRUE(silent.closedWithin(30));
    const double silentDroppedAfter = SecondsSince(start);
    // The trickling time is final only once its thread has ended, so the join comes before the
    // checks on it.
    trickle.join();
    // ARTIM_TIMEOUT is 5 seconds, counted from the accept for the whole handshake.
    EXPECT_GT(silentDroppedAfter, 4.0);
    EXPECT_LT(silentDroppedAfter, 15.0);
    EXPECT_GT(tricklingDroppedAfter.load(), 4.0);
    EXPECT_LT(tricklingDroppedAfter.load(), 15.0);
    EXPECT_EQ(Echoscu("echo_after.log"), 0);
    // The two echoes; neither of the dropped clients got as far as a request.
    EXPECT_EQ(loop.requests, 2);
    const std::string log = Log();
    for (const RawClient* client : {&silent, &trickling}) {
        const std::string peer = "(peer 127.0.0.1:" + std::to_string(client->port()) + ")";
        EXPECT_EQ(Count(log, peer), 1u) << log;
        EXPECT_NE(LineWith(log, peer).find(" E: [P="), std::string::npos);
        EXPECT_NE(LineWith(log, peer).find("dcmtls: open[server]: handshake timed out after "), std::string::npos);
    }
    // Counted by text and not as a total, because the probe of waitForPort leaves an alert of its
    // own when its handshake fails.
    EXPECT_EQ(tls.AlertCount(L"open: handshake timed out"), 2u);
}

TEST_F(Tls, FiveStoresAtOnceAreServed)
{
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    std::vector<std::unique_ptr<Process>> stores;
    for (int i = 0; i < 5; ++i) {
        // The index goes into both the file name and the end of the UID (for 3 the UID ends in
        // 5.13), so the five clients send five different images.
        const std::string file =
            makeCtFile(folder, "ct" + std::to_string(i), "1.2.826.0.1.3680043.10.1437.9.5.1" + std::to_string(i));
        stores.push_back(std::make_unique<Process>(
            std::vector<std::string>{"storescu", "+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert,
                                     "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), file},
            folder + "/store" + std::to_string(i) + ".log"));
    }
    // Waiting starts only after the last client has been launched; a wait inside the loop above
    // would serve them one after another.
    for (auto& store : stores)
        EXPECT_EQ(store->wait(60), 0);
    EXPECT_EQ(loop.requests, 5);
}

TEST_F(Tls, ConnectionsBeyondTheBoundAreRefusedAndLogged)
{
    // SetUp has already started the toolkit with the common settings, so it is shut down before
    // Start brings it up with the further ones. The toolkit then logs to kit.log, apart from the
    // tls.log of the TLS objects.
    app.Release();
    CDcmApp::DcmExit();
    const std::string kitLog = folder + "/kit.log";
    Start("MAX_PENDING_CONNECTIONS = 1\nERROR_LOG_DESTINATION = 1\nLOG_FILE = " + kitLog + "\n");
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    // The probe of waitForPort holds the one place until its handshake has failed.
    ASSERT_TRUE(LogShows("dcmtls: open[server]: SSL_accept failed"));
    {
        // The silent client is in once its handshake has started.
        const std::string opened = "dcmtls: open[server]: self certificate subject";
        std::unique_ptr<RawClient> held;
        // The probe's failure being logged does not promise that its place is already free, so a
        // client may still be refused here. The loop tries with a new connection until one is let
        // in, for at most a minute.
        for (const auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end;) {
            const size_t before = Count(Log(), opened);
            held = std::make_unique<RawClient>(listenPort);
            // Ends in one of two ways: a new opening line means the client is in, a closed
            // connection means it was refused. closedWithin also supplies the pause of 20
            // milliseconds between looks at the log.
            while (Count(Log(), opened) == before && !held->closedWithin(0.02)) {
            }
            if (Count(Log(), opened) > before)
                break;
        }
        RawClient& silent = *held;
        ASSERT_TRUE(silent.connected());
        RawClient beyond(listenPort);
        ASSERT_TRUE(beyond.connected());
        // 3 seconds is less than the ARTIM time-out of 5, so a close within it is the refusal and
        // not a handshake that ran out of time.
        EXPECT_TRUE(beyond.closedWithin(3));
        // The client that holds the place must not have been pushed out in favour of the later
        // one.
        EXPECT_FALSE(silent.closedWithin(0));
        EXPECT_NE(ReadAll(kitLog).find("Connection from 127.0.0.1:" + std::to_string(beyond.port())
                                       + " refused: 1 connections are still sending their association request"),
                  std::string::npos)
            << ReadAll(kitLog);
    }
    // The silent client has gone and its place is free again.
    EXPECT_EQ(Echoscu("echo.log"), 0);
}

TEST_F(Tls, EveryRefusedHandshakeLogsItsReasonAndPeerOnce)
{
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    // Each reason is a short part of the text expected in the log line, enough to tell the cases
    // apart without fixing the whole wording.
    const struct {
        const char* name;
        std::vector<std::string> tls; // empty: a TCP client that connects and goes
        const char* reason;
    } cases[] = {
        {"plain", {"-to", "10"}, "SSL routines::"},
        {"nocert", {"+tla", "+cf", pki.caCert}, "peer did not return a certificate"},
        {"stranger", {"+tls", pki.key("stranger"), pki.cert("stranger"), "+cf", pki.caCert},
         "certificate verify failed"},
        {"gone", {}, "unexpected eof"},
    };
    const std::string failed = "dcmtls: open[server]: SSL_accept failed (status=";
    ASSERT_TRUE(LogShows(failed)); // the probe of waitForPort
    // The probe connects and leaves without a byte, which is the same end as that of the "gone"
    // case, so its line has to be in the log before the counting starts.
    ASSERT_TRUE(LogShows("unexpected eof"));
    // A refusal's alert is raised after its line is logged: the probe's is waited for, else the
    // first case counts it as its own.
    for (const auto end = Clock::now() + std::chrono::seconds(60);
         tls.Alerts() < Count(Log(), failed) && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(tls.Alerts(), Count(Log(), failed));
    for (const auto& c : cases) {
        // The log and the alerts grow across the cases, so each case is judged by the increase
        // over the counts taken here.
        const size_t lines = Count(Log(), failed);
        const size_t errors = Count(Log(), " E: ");
        const size_t alerts = tls.Alerts();
        if (c.tls.empty()) {
            // Destroyed at the end of this block, so the connection is closed straight after it
            // was made.
            RawClient gone(listenPort);
        } else {
            EXPECT_NE(Echoscu(std::string(c.name) + ".log", c.tls), 0) << c.name;
        }
        const auto end = Clock::now() + std::chrono::seconds(60);
        // Waits for both the line and the alert, because the alert follows the line; stopping at
        // the line could find the alert count still unchanged.
        while ((Count(Log(), failed) == lines || tls.Alerts() == alerts) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string log = Log();
        EXPECT_EQ(Count(log, failed), lines + 1) << c.name << "\n" << log;
        // The refusal is that line alone.
        EXPECT_EQ(Count(log, " E: "), errors + 1) << c.name << "\n" << log;
        EXPECT_EQ(tls.Alerts(), alerts + 1) << c.name;
        const std::string line = LineWith(log, failed);
        EXPECT_NE(line.find(" E: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find("(peer 127.0.0.1:"), std::string::npos) << line;
    }
    // The chain's verdict is told once, in the line of its refusal.
    EXPECT_EQ(Count(Log(), "; verification failed: unable to get local issuer certificate"), 1u);
    EXPECT_NE(LineWith(Log(), "; verification failed: ").find("(peer 127.0.0.1:"), std::string::npos);
    // No alert of another kind was raised on this object, neither for the probe nor for any of the
    // cases.
    EXPECT_EQ(tls.AlertCount(L"open: SSL_accept failed"), tls.Alerts());
    EXPECT_EQ(Echoscu("after.log"), 0);
}

TEST_F(Tls, RequesterGivesUpOnASilentServerAtItsDeadline)
{
    // The TCP connection itself succeeds here, since the kernel accepts it into the queue, so what
    // runs out is the time for the handshake and not the time for connecting.
    SilentServer server;
    RecordingTLS tls(logger.get());
    Configure(tls);
    // The default has to be read before it is replaced, since it is what applies to an object on
    // which no time-out was set.
    EXPECT_EQ(tls.GetHandshakeTimeout(), 100);
    tls.SetHandshakeTimeout(2);
    CDcmAssocRequestor assoc(&app);
    const auto start = Clock::now();
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", server.port(), L"Storage", &tls), DCM_FAILURE);
    const double took = SecondsSince(start);
    // Neither earlier nor with the network library's own receive time-out on top.
    EXPECT_GT(took, 1.5);
    // Far above the 2 seconds to allow for a busy machine, yet well below the default of 100, so a
    // time-out that was not applied would be noticed.
    EXPECT_LT(took, 20.0);
    EXPECT_EQ(assoc.GetStatus(), MC_SECURE_CONNECTION_FAILED);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "dcmtls: open[client]: handshake timed out after 2 seconds (peer 127.0.0.1:"
                             + std::to_string(server.port()) + ")"),
              1u)
        << log;
    EXPECT_EQ(tls.Alerts(), 1u);
    EXPECT_TRUE(tls.HasAlert(L"open: handshake timed out"));
}

// Without a handshake time-out of its own the requester waits for a server that takes the
// connection and never answers as long as for the reply to its association request
// (ASSOC_REPLY_TIMEOUT, 10 seconds here), not its default of 100.
TEST_F(Tls, RequesterGivesUpOnASilentServerAtTheReplyTimeOut)
{
    SilentServer server;
    RecordingTLS tls(logger.get());
    Configure(tls);
    CDcmAssocRequestor assoc(&app);
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", server.port(), L"Storage", &tls), DCM_FAILURE);
    EXPECT_EQ(assoc.GetStatus(), MC_SECURE_CONNECTION_FAILED);
    const std::string log = Log();
    // The 10 in the line is how the test knows which time-out applied; the elapsed time itself is
    // not measured.
    EXPECT_EQ(Count(log, "dcmtls: open[client]: handshake timed out after 10 seconds (peer 127.0.0.1:"
                             + std::to_string(server.port()) + ")"),
              1u)
        << log;
    EXPECT_TRUE(tls.HasAlert(L"open: handshake timed out"));
}

// A secure peer that completes its handshake and then sends no request is dropped at the
// ARTIM time-out with the line a plain one gets, naming its address.
TEST_F(Tls, APeerSilentAfterItsHandshakeIsLoggedAsDroppedAtTheTimeOut)
{
    app.Release();
    CDcmApp::DcmExit();
    const std::string kitLog = folder + "/kit.log";
    Start("ERROR_LOG_DESTINATION = 1\nLOG_FILE = " + kitLog + "\n");
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    // -ign_eof keeps s_client connected when its standard input ends. Without it the client could
    // leave by itself, and the listener would see a closed connection and not a silent peer.
    Process silent({"openssl", "s_client", "-quiet", "-ign_eof", "-connect", "127.0.0.1:" + std::to_string(listenPort),
                    "-cert", pki.cert("client"), "-key", pki.key("client"), "-CAfile", pki.caCert},
                   folder + "/s_client.log");
    const std::string established = "dcmtls: open[server]: TLS connection established";
    // The established line shows that the handshake is over, so the drop that follows concerns the
    // missing association request and not a slow handshake.
    ASSERT_TRUE(LogShows(established));
    const std::string dropped = " dropped: no association request within the ARTIM time-out";
    const auto shown = [&] { return ReadAll(kitLog).find(dropped) != std::string::npos; };
    EXPECT_TRUE(testkit::WaitUntil(shown));
    const std::string kit = ReadAll(kitLog);
    EXPECT_EQ(Count(kit, dropped), 1u) << kit;
    EXPECT_NE(LineWith(kit, dropped).find("Connection from 127.0.0.1:"), std::string::npos) << kit;
    EXPECT_EQ(Echoscu("after.log"), 0);
}

// Over TLS as in the clear, a PDU of an unknown type in place of the request is answered at
// once with an A-ABORT, and logged once with the peer's address and the reason.
TEST_F(Tls, AnUnknownPduAfterTheHandshakeIsAbortedAndLogged)
{
    app.Release();
    CDcmApp::DcmExit();
    const std::string kitLog = folder + "/kit.log";
    Start("ERROR_LOG_DESTINATION = 1\nLOG_FILE = " + kitLog + "\n");
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    TlsLoop loop(&app, &tls);
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    // The request sent below is 10 bytes: type octal 112, which is 0x4a, a reserved byte, the
    // length 4 in four bytes and then four zero bytes. The PDU is thus complete and well formed
    // except for its type, so the listener has no reason to wait for more.
    const std::string answer = folder + "/answer.bin";
    // The client sends the PDU, waits for the listener to end the connection and keeps what came.
    // Its exit status tells how TLS ended, which is not what is looked at here.
    runProgram({"sh", "-c",
                "printf '\\112\\0\\0\\0\\0\\4\\0\\0\\0\\0' | openssl s_client -quiet -ign_eof -connect 127.0.0.1:" +
                    std::to_string(listenPort) + " -cert " + pki.cert("client") + " -key " + pki.key("client") +
                    " -CAfile " + pki.caCert + " > " + answer},
               folder + "/s_client.log");
    // An A-ABORT: type 7, length 4, source 2 for the service provider and reason 1 for an
    // unrecognized PDU. The length of 10 is given because the text contains zero bytes, at which a
    // plain literal would be cut off.
    EXPECT_EQ(ReadAll(answer), std::string("\x07\0\0\0\0\x04\0\0\x02\x01", 10));
    const std::string aborted = " aborted: Unrecognized PDU type: 4a";
    EXPECT_TRUE(testkit::WaitUntil([&] { return ReadAll(kitLog).find(aborted) != std::string::npos; }));
    const std::string kit = ReadAll(kitLog);
    EXPECT_EQ(Count(kit, aborted), 1u) << kit;
    EXPECT_NE(LineWith(kit, aborted).find("Association request from 127.0.0.1:"), std::string::npos) << kit;
    EXPECT_EQ(Echoscu("after.log"), 0);
}

TEST_F(Tls, RequesterLogsAnErrorWithAnAlertWhenThePeerRefusesItsCertificate)
{
    // storescp trusts only the other authority, which did not sign our certificate.
    const Pki& pki = Pkis().trusted;
    // Started directly and not through startStorescp, which would make the server trust the
    // authority that signed the client's certificate.
    Process peer({"storescp", "+tls", pki.key("server"), pki.cert("server"), "+cf", Pkis().other.caCert, "-aet",
                  "STORESCP", std::to_string(peerPort)},
                 folder + "/storescp.log");
    ASSERT_TRUE(waitForPort(peerPort));
    RecordingTLS tls(logger.get());
    Configure(tls);
    CDcmAssocRequestor assoc(&app);
    // Under TLS 1.3 the client finishes its side of the handshake before the server has judged its
    // certificate, so the refusal can arrive during the association request that follows. Connect
    // has to fail in either case.
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &tls), DCM_FAILURE);
    const std::string log = Log();
    // The refusal is read, or found when our first write fails, as the machine's load has it.
    const std::string refused = "the peer refused the connection: ";
    EXPECT_EQ(Count(log, refused), 1u) << log;
    const std::string line = LineWith(log, refused);
    EXPECT_NE(line.find(" E: "), std::string::npos) << line;
    EXPECT_NE(line.find("alert"), std::string::npos) << line;
    EXPECT_NE(line.find("(peer 127.0.0.1:" + std::to_string(peerPort) + ")"), std::string::npos) << line;
    // The alert's first word depends on whether a read or a write met the refusal, so the two
    // counts are added: exactly one of them must have been raised.
    EXPECT_EQ(tls.AlertCount(L"read: the peer refused the connection")
                  + tls.AlertCount(L"write: the peer refused the connection"),
              1u);
    EXPECT_EQ(tls.Alerts(), 1u);
}

} // namespace
