/*
 * Gives each association test a started toolkit, a registered application and peers on ports
 * picked for that test. SetUp writes the configuration file, names it to the toolkit, starts the
 * toolkit and registers, and each of these steps needs the one before; TearDown undoes them in
 * reverse. The other functions start DCMTK programs, build a storage request and check one request
 * and its response.
 */
#include "AssocFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace test {

void AssocFixture::SetUp()
{
    // The test's name is part of the folder name, so files and logs of different tests stay apart.
    folder = netpeers::scratch(std::string("assoc_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    listenPort = netpeers::freePort();
    peerPort = netpeers::freePort();
    // The text from ExtraIni comes last, so the sections it opens cannot take in the lines above.
    const std::string ini = netpeers::writeText(folder + "/merge.ini",
        "[Parameters]\n"
        "TCPIP_LISTEN_PORT = " + std::to_string(listenPort) + "\n"
        "ARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
        "[Service List Storage]\nSERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n"
        "[Remote STORESCP]\nHOST_NAME = 127.0.0.1\nPORT = " + std::to_string(peerPort) + "\n"
        + ExtraIni());
    ASSERT_EQ(CDcmApp::SetMergeINI(Wide(ini)), DCM_SUCCESS);
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
}

void AssocFixture::TearDown()
{
    app.Release();
    CDcmApp::DcmExit();
    CDcmApp::SetMergeINI(L"");
}

std::unique_ptr<netpeers::Process> AssocFixture::StartStorescp()
{
    fs::create_directories(folder + "/in");
    auto p = std::make_unique<netpeers::Process>(
        std::vector<std::string>{"storescp", "-aet", "STORESCP", "-od", folder + "/in", std::to_string(peerPort)},
        folder + "/storescp.log");
    // Waits until the peer listens, so that a test can connect as soon as this returns.
    EXPECT_TRUE(netpeers::waitForPort(peerPort));
    return p;
}

int AssocFixture::RunScu(const std::vector<std::string>& argv, const std::string& log)
{
    return netpeers::runProgram(argv, folder + "/" + log);
}

bool AssocFixture::CtStoreMessage(CDcmObject& image, const std::string& name, const std::string& sopInstanceUid)
{
    // Each step works on the result of the one before, and the first failure skips the rest.
    return image.Open(Wide(netpeers::makeCtFile(folder, name, sopInstanceUid))) == DCM_SUCCESS
           && image.ReadFile(app) == DCM_SUCCESS && image.ToMessage() == DCM_SUCCESS
           && image.SetServiceCommand(L"CTImageStorage", C_STORE_RQ) == DCM_SUCCESS;
}

CString Text(CDcmObject& object, unsigned long tag)
{
    CString value;
    // The result can be ignored because a failed read assigns the string too.
    object.GetValue(tag, value);
    return value;
}

// A failed ASSERT here leaves only this function; a caller that must stop as well wraps the call
// in ASSERT_NO_FATAL_FAILURE.
void ExpectSuccessfulExchange(CDcmAssoc& assoc, CDcmObject& request)
{
    ASSERT_EQ(assoc.SendRequest(request, L""), DCM_SUCCESS);
    CDcmObject response;
    CString service;
    unsigned short command = 0;
    ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 30), DCM_SUCCESS);
    EXPECT_EQ(Text(response, 0x00000900), CString(L"0"));
}

} // namespace test
