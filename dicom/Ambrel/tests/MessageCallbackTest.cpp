// Attribute callbacks on network messages: a message sent on an association takes the
// values of its callbacks as it goes out, and a message read from one hands its values
// to the callbacks registered for the application.
#include "AssocFixture.h"

#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmMasterListener.h"
#include "Ambrel/DcmSlaveListener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

using namespace netpeers;
using test::Text;

namespace {

constexpr unsigned long kCallbackPatientName = 0x00100010;
constexpr unsigned long kImageComments = 0x00204000;
const CString kCreator = L"PELIDOR TEST";
constexpr WORD kPrivateGroup = 0x0029;
constexpr BYTE kPrivateElement = 0x10;
// The private attribute as it is found in a file with one private block.
constexpr unsigned long kPrivateTag = 0x00291010;

// Values the callbacks supply, by tag, and those they were given, in order.
struct SuppliedValues {
    std::mutex mutex;
    std::map<unsigned long, std::string> supply;
    std::vector<std::pair<unsigned long, std::string>> received;
    bool refuse = false;

    MC_STATUS Handle(unsigned long tag, CALLBACK_TYPE type, unsigned long* length, void** data, int* isLast)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (refuse)
            return MC_CANNOT_COMPLY;
        switch (type) {
        case REQUEST_FOR_DATA_LENGTH:
            *length = supply[tag].size();
            return MC_NORMAL_COMPLETION;
        case REQUEST_FOR_DATA:
            *length = supply[tag].size();
            *data = supply[tag].data();
            *isLast = 1;
            return MC_NORMAL_COMPLETION;
        case PROVIDING_DATA:
            received.emplace_back(tag, std::string(static_cast<char*>(*data), *length));
            return MC_NORMAL_COMPLETION;
        default:
            return MC_NORMAL_COMPLETION;
        }
    }
    std::vector<std::pair<unsigned long, std::string>> Received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
};

MC_STATUS StandardCallback(int, unsigned long tag, void* user, CALLBACK_TYPE type, unsigned long* length, void** data,
                           int, int* isLast)
{
    return static_cast<SuppliedValues*>(user)->Handle(tag, type, length, data, isLast);
}

MC_STATUS PrivateCallback(int, const char*, unsigned short, unsigned char, void* user, CALLBACK_TYPE type,
                          unsigned long* length, void** data, int, int* isLast)
{
    return static_cast<SuppliedValues*>(user)->Handle(kPrivateTag, type, length, data, isLast);
}

struct CallbackServed;

class MessageCallbacks : public test::AssocFixture {
protected:
    // storescu (verbose, into storescu.log) sends the file to our listener, whose slave
    // records what it saw; storescu's exit code.
    int StoreToListener(const std::string& file, CallbackServed& served);
    void RegisterCallbacks(SuppliedValues& values)
    {
        ASSERT_EQ(app.RegisterAttributeProc(kImageComments, &values, StandardCallback), DCM_SUCCESS);
        ASSERT_EQ(app.RegisterAttributeProc(kCreator, kPrivateGroup, kPrivateElement, &values, PrivateCallback),
                  DCM_SUCCESS);
    }
    // An image message for C-STORE with an empty private attribute.
    void ImageMessage(CDcmObject& image, const std::string& name, const std::string& uid)
    {
        ASSERT_TRUE(CtStoreMessage(image, name, uid));
        ASSERT_EQ(image.AddPrivateAttribute(kCreator, kPrivateGroup, kPrivateElement, LO), DCM_SUCCESS);
    }
};

TEST_F(MessageCallbacks, SentMessageTakesItsValuesFromTheCallbacks)
{
    auto peer = StartStorescp();
    SuppliedValues values;
    values.supply[kImageComments] = "supplied as the message was sent";
    values.supply[kPrivateTag] = "private value ";
    RegisterCallbacks(values);
    CDcmAssocRequestor assoc(&app);
    ASSERT_EQ(assoc.Connect(L"STORESCP", L"", 0, L"Storage", nullptr), DCM_SUCCESS);

    // A callback that refuses stops the send before anything goes out.
    CDcmObject refused;
    ImageMessage(refused, "refused", "1.2.826.0.1.3680043.10.1437.9.6.1");
    ASSERT_EQ(refused.UseAttributeProc(app), DCM_SUCCESS);
    values.refuse = true;
    EXPECT_EQ(assoc.SendRequest(refused, L""), DCM_FAILURE);
    EXPECT_EQ(assoc.GetStatus(), MC_CANNOT_COMPLY);
    values.refuse = false;

    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.6.2";
    CDcmObject image;
    ImageMessage(image, "sent", uid);
    ASSERT_EQ(image.UseAttributeProc(app), DCM_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(test::ExpectSuccessfulExchange(assoc, image));
    EXPECT_EQ(assoc.Close(), DCM_SUCCESS);

    const std::string listing = programOutput({"dcmdump", folder + "/in/CT." + uid});
    EXPECT_EQ(test::dumpedValue(listing, "(0020,4000)"), "supplied as the message was sent");
    EXPECT_NE(listing.find("(0029,0010) LO [PELIDOR TEST]"), std::string::npos) << listing;
    EXPECT_EQ(test::dumpedValue(listing, "(0029,1010)"), "private value");
    // Nothing of the refused message arrived.
    EXPECT_FALSE(std::filesystem::exists(folder + "/in/CT.1.2.826.0.1.3680043.10.1437.9.6.1"));
}

// What the slave saw of one stored image.
struct CallbackServed {
    SuppliedValues* values = nullptr;
    std::vector<std::pair<unsigned long, std::string>> beforeRest; // after the read up to (0020,0000)
    std::vector<std::pair<unsigned long, std::string>> afterRest;  // after the rest was read
    MC_STATUS readStatus = MC_NORMAL_COMPLETION;
    DCMRESULT responded = DCM_FAILURE;
    CString patientName;
};

class PartReadingSlave : public CDcmSlaveListener {
public:
    using CDcmSlaveListener::CDcmSlaveListener;
    DCMRESULT ProcessAssociation(void* userData) override
    {
        auto* served = static_cast<CallbackServed*>(userData);
        Accept();
        CDcmObject request;
        CString service;
        unsigned short command = 0;
        if (ReceiveMessageToTag(request, service, &command, 0x00200000, 30) != DCM_SUCCESS) {
            served->readStatus = GetStatus();
            CDcmObject response;
            response.Create(L"CTImageStorage", C_STORE_RSP);
            served->responded = SendResponse(response, 0xC000);
        } else {
            served->beforeRest = served->values->Received();
            ReceiveNextMessage(request);
            served->afterRest = served->values->Received();
            served->patientName = Text(request, kCallbackPatientName);
            CDcmObject response;
            response.Create(service, C_STORE_RSP);
            served->responded = SendResponse(response, 0);
        }
        while (ReceiveRequest(request, service, &command, 30) == DCM_SUCCESS) {
        }
        Close();
        return DCM_SUCCESS;
    }
};

class CallbackMaster : public CDcmMasterListener {
public:
    using CDcmMasterListener::CDcmMasterListener;
    CDcmSlaveListener* CreateSlaveListener() override { return new PartReadingSlave(this); }
};

int MessageCallbacks::StoreToListener(const std::string& file, CallbackServed& served)
{
    CallbackMaster master(&app);
    std::thread loop([&] { master.StartListen(&served, L"Storage", 1, nullptr); });
    const test::ListenerStop stop(master, loop);
    if (!waitForPort(listenPort))
        return -1;
    return RunScu({"storescu", "-v", "-aec", "PELIDOR", "127.0.0.1", std::to_string(listenPort), file}, "storescu.log");
}

TEST_F(MessageCallbacks, ReadMessageHandsItsValuesToTheRegisteredCallbacks)
{
    SuppliedValues values;
    ASSERT_EQ(app.RegisterAttributeProc(kCallbackPatientName, &values, StandardCallback), DCM_SUCCESS);
    RegisterCallbacks(values);
    CallbackServed served;
    served.values = &values;
    CtImage ct;
    ct.sopInstanceUid = "1.2.826.0.1.3680043.10.1437.9.6.3";
    ct.extraDump = "(0020,4000) LT [sent by storescu]\n(0029,0010) LO [PELIDOR TEST]\n(0029,1010) LO [its private]\n";
    EXPECT_EQ(StoreToListener(makeCtFile(folder, "in", ct), served), 0);

    using Seen = std::vector<std::pair<unsigned long, std::string>>;
    // The part up to (0020,0000) hands over Patient Name; the rest the others, each once.
    EXPECT_EQ(served.beforeRest, (Seen{{kCallbackPatientName, "Test^Patient"}}));
    EXPECT_EQ(served.afterRest, (Seen{{kCallbackPatientName, "Test^Patient"},
                                      {kImageComments, "sent by storescu"},
                                      {kPrivateTag, "its private"}}));
    EXPECT_EQ(served.responded, DCM_SUCCESS);
    // The values stay in the message too.
    EXPECT_EQ(served.patientName, CString(L"Test^Patient"));
}

TEST_F(MessageCallbacks, RefusingCallbackFailsTheReadAndTheRequestIsStillAnswered)
{
    SuppliedValues values;
    values.refuse = true;
    ASSERT_EQ(app.RegisterAttributeProc(kCallbackPatientName, &values, StandardCallback), DCM_SUCCESS);
    CallbackServed served;
    served.values = &values;
    CtImage ct;
    ct.sopInstanceUid = "1.2.826.0.1.3680043.10.1437.9.6.4";
    StoreToListener(makeCtFile(folder, "in", ct), served);
    EXPECT_EQ(served.readStatus, MC_CANNOT_COMPLY);
    EXPECT_EQ(served.responded, DCM_SUCCESS);
    std::ifstream log(folder + "/storescu.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Received Store Response (Error: CannotUnderstand)"), std::string::npos) << text;
}

} // namespace
