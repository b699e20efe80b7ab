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

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

CString Widen(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps the alerts a TLS socket announces.
class RecordingTLS : public CDcmTLS {
public:
    using CDcmTLS::CDcmTLS;
    void OnLogSecurityAlert(int, const CString& alert) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(alert);
    }
    bool HasAlert(LPCTSTR text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const CString& a : alerts)
            if (a == text)
                return true;
        return false;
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
        const std::string root = std::string(PELIDOR_TEST_TMP) + "/pki";
        fs::remove_all(root);
        fs::create_directories(root + "/trusted");
        fs::create_directories(root + "/other");
        ok = trusted.make(root + "/trusted") && other.make(root + "/other")
             && trusted.issue("server", "IP:127.0.0.1,DNS:localhost") && trusted.issue("client", "DNS:client")
             && trusted.issue("elsewhere", "DNS:elsewhere.example")
             && trusted.issue("stranger", "IP:127.0.0.1", other.folder);
    }
};

Certificates& Pkis()
{
    static Certificates certificates;
    return certificates;
}

class Tls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pkis().ok);
        folder = scratch(std::string("tls_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        listenPort = freePort();
        peerPort = freePort();
        const std::string ini = writeText(folder + "/merge.ini",
            "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(listenPort) + "\n"
            "ARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
            "[Service List Storage]\nSERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n");
        ASSERT_EQ(CDcmApp::SetMergeINI(Widen(ini)), DCM_SUCCESS);
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
        logger = std::make_unique<CJqLogger>(4, Widen(folder), L"tls");
    }
    void TearDown() override
    {
        app.Release();
        CDcmApp::DcmExit();
        CDcmApp::SetMergeINI(L"");
    }
    std::unique_ptr<Process> startStorescp(const std::string& certName)
    {
        const Pki& pki = Pkis().trusted;
        fs::create_directories(folder + "/in");
        auto p = std::make_unique<Process>(
            std::vector<std::string>{"storescp", "+tls", pki.key(certName), pki.cert(certName), "+cf", pki.caCert,
                                     "-aet", "STORESCP", "-od", folder + "/in", std::to_string(peerPort)},
            folder + "/storescp.log");
        EXPECT_TRUE(waitForPort(peerPort));
        return p;
    }
    void Configure(CDcmTLS& tls, const std::string& name = "client")
    {
        const Pki& pki = Pkis().trusted;
        tls.SetSelfCertificate(Widen(pki.cert(name)));
        tls.SetSelfPrivateKey(Widen(pki.key(name)));
        tls.SetPeerCertificate(Widen(pki.caCert), L"");
    }
    std::string Log() { return ReadAll(folder + "/tls.log"); }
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
    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.5.1";
    CDcmObject image;
    ASSERT_EQ(image.Open(Widen(makeCtFile(folder, "ct", uid))), DCM_SUCCESS);
    ASSERT_EQ(image.ReadFile(app), DCM_SUCCESS);
    ASSERT_EQ(image.ToMessage(), DCM_SUCCESS);
    ASSERT_EQ(image.SetServiceCommand(L"CTImageStorage", C_STORE_RQ), DCM_SUCCESS);
    ASSERT_EQ(assoc.SendRequest(image, L""), DCM_SUCCESS);
    CDcmObject response;
    CString service;
    unsigned short command = 0;
    ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 30), DCM_SUCCESS);
    EXPECT_EQ(command, C_STORE_RSP);
    EXPECT_EQ(assoc.Close(), DCM_SUCCESS);
    EXPECT_TRUE(fs::exists(folder + "/in/CT." + uid));
    const std::string log = Log();
    EXPECT_NE(log.find("dcmtls: open[client]: verification successful"), std::string::npos) << log;
    EXPECT_NE(log.find("dcmtls: open[client]: TLS connection established using "), std::string::npos) << log;
    EXPECT_NE(log.find("dcmtls: close: TLS context deleted"), std::string::npos);
    EXPECT_TRUE(tls.alerts.empty());
}

TEST_F(Tls, UntrustedAuthorityAndOtherHostFailUnlessIgnored)
{
    const struct {
        const char* cert;
    } cases[] = {{"stranger"}, {"elsewhere"}};
    for (const auto& c : cases) {
        peerPort = freePort();
        auto peer = startStorescp(c.cert == std::string("stranger") ? "server" : c.cert);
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
        EXPECT_EQ(assoc.GetStatus(), MC_SECURE_CONNECTION_FAILED);
        EXPECT_TRUE(tls.HasAlert(L"open: TLS connection failed")) << c.cert;
        EXPECT_NE(Log().find("dcmtls: open[client]: verification failed: "), std::string::npos);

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
    RecordingTLS noCert(logger.get());
    CDcmAssocRequestor assoc(&app);
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &noCert), DCM_FAILURE);
    EXPECT_TRUE(noCert.HasAlert(L"open: no certificate provided"));

    RecordingTLS noTrust(logger.get());
    Configure(noTrust);
    noTrust.SetPeerCertificate(Widen(folder + "/missing.pem"), L"");
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &noTrust), DCM_FAILURE);
    EXPECT_TRUE(noTrust.HasAlert(L"open: unable to load peer certificate chain file"));

    RecordingTLS weak(logger.get());
    Configure(weak);
    weak.SetCipherList(L"AES128-SHA:DES-CBC3-SHA");
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &weak), DCM_FAILURE);
    EXPECT_TRUE(weak.HasAlert(L"open: no cipher suite of the secure profile"));

    RecordingTLS mismatch(logger.get());
    Configure(mismatch);
    mismatch.SetSelfPrivateKey(Widen(Pkis().trusted.key("server")));
    EXPECT_EQ(assoc.Connect(L"STORESCP", L"127.0.0.1", peerPort, L"Storage", &mismatch), DCM_FAILURE);
    // OpenSSL checks the pair while loading the key already.
    EXPECT_TRUE(mismatch.HasAlert(L"open: private key does not match the certificate public key")
                || mismatch.HasAlert(L"open: unable to load private key from file"));
}

class EchoSlave : public CDcmSlaveListener {
public:
    using CDcmSlaveListener::CDcmSlaveListener;
    DCMRESULT ProcessAssociation(void* userData) override
    {
        Accept();
        for (;;) {
            CDcmObject request;
            CString service;
            unsigned short command = 0;
            if (ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS)
                break;
            ++*static_cast<std::atomic<int>*>(userData);
            CDcmObject response;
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
    CDcmSlaveListener* CreateSlaveListener() override { return new EchoSlave(this); }
};

TEST_F(Tls, ListenerServesEchoscuAndStorescuOverTlsAndRefusesStrangers)
{
    RecordingTLS tls(logger.get());
    Configure(tls, "server");
    EchoMaster master(&app);
    std::atomic<int> requests{0};
    std::thread loop([&] { master.StartListen(&requests, L"Storage", 1, &tls); });
    ASSERT_TRUE(waitForPort(listenPort));
    const Pki& pki = Pkis().trusted;
    const std::string port = std::to_string(listenPort);
    const std::string file = makeCtFile(folder, "ct", "1.2.826.0.1.3680043.10.1437.9.5.2");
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
    EXPECT_EQ(runProgram({"echoscu", "+tls", pki.key("client"), pki.cert("client"), "+cf", pki.caCert, "-aec",
                          "PELIDOR", "127.0.0.1", port},
                         folder + "/after.log"),
              0);
    master.StopListen();
    loop.join();
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(tls.HasAlert(L"open: verification failed") || tls.HasAlert(L"open: SSL_accept failed"));
    EXPECT_NE(Log().find("dcmtls: open[server]: verification successful"), std::string::npos);
}

} // namespace
