// Requests and responses between the library's own requester and listener on
// loopback: what a response carries, a message read in parts, what was negotiated, and
// an abort.
#include "AssocFixture.h"

#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmMasterListener.h"
#include "Ambrel/DcmSlaveListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace netpeers;
using test::Text;

namespace {

constexpr unsigned long kCharacterSet = 0x00080005;
constexpr unsigned long kExchangeModality = 0x00080060;
constexpr unsigned long kExchangePatientName = 0x00100010;
constexpr unsigned long kExchangeStudyUid = 0x0020000D;
constexpr unsigned short kExchangePending = 0xFF00;
constexpr unsigned short kRefusedOutOfResources = 0xA700;
const char kOffer[] = "\x01\x00\x01";
const CString kExchangeStudyRoot = L"FINDStudyRootQueryRetrieveInformationModel";

// What the slave saw.
struct Seen {
    MC_Assoc_Info info{};
    std::string negotiation;
    // Of the C-STORE read in three parts: values present after each part.
    bool modalityFirst = false, patientFirst = false, patientSecond = false, studySecond = false,
         studyLast = false;
    MC_STATUS noMorePending = MC_NORMAL_COMPLETION;
    MC_STATUS end = MC_NORMAL_COMPLETION;
};

bool Has(CDcmObject& message, unsigned long tag)
{
    int count = 0;
    return message.GetValueCount(tag, &count) == DCM_SUCCESS && count > 0;
}

class ScriptedSlave : public CDcmSlaveListener {
public:
    using CDcmSlaveListener::CDcmSlaveListener;
    DCMRESULT ProcessAssociation(void* userData) override
    {
        Seen& seen = *static_cast<Seen*>(userData);
        GetAssociationInfo(&seen.info);
        void* data = nullptr;
        int length = 0;
        if (GetNegotiationInfo(L"CTImageStorage", &data, &length) == DCM_SUCCESS)
            seen.negotiation.assign(static_cast<char*>(data), static_cast<size_t>(length));
        Accept();
        CDcmObject request;
        CString service;
        unsigned short command = 0;
        // Two queries, each with one match and a final status of success or refusal; every
        // response carries a character set.
        for (unsigned short status : {static_cast<unsigned short>(0), kRefusedOutOfResources}) {
            if (ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS)
                return DCM_FAILURE;
            CDcmObject match;
            match.Create(service, C_FIND_RSP);
            match.SetValue(kCharacterSet, CString(L"ISO_IR 100"));
            match.SetValue(kExchangePatientName, CString(L"Doe^Jane"));
            SendResponse(match, kExchangePending);
            CDcmObject final;
            final.Create(service, C_FIND_RSP);
            final.SetValue(kCharacterSet, CString(L"ISO_IR 100"));
            SendResponse(final, status);
        }
        if (ReceiveMessageToTag(request, service, &command, 0x00100000, 30) == DCM_SUCCESS) {
            seen.modalityFirst = Has(request, kExchangeModality);
            seen.patientFirst = Has(request, kExchangePatientName);
            ReceiveNextMessageToTag(request, 0x00200000);
            seen.patientSecond = Has(request, kExchangePatientName);
            seen.studySecond = Has(request, kExchangeStudyUid);
            ReceiveNextMessage(request);
            seen.studyLast = Has(request, kExchangeStudyUid);
            ReceiveNextMessage(request);
            seen.noMorePending = GetStatus();
            CDcmObject response;
            response.Create(service, C_STORE_RSP);
            SendResponse(response, 0);
        }
        ReceiveRequest(request, service, &command, 30);
        seen.end = GetStatus();
        return DCM_SUCCESS;
    }
};

class ExchangeMaster : public CDcmMasterListener {
public:
    using CDcmMasterListener::CDcmMasterListener;
    CDcmSlaveListener* CreateSlaveListener() override { return new ScriptedSlave(this); }
};

class Exchange : public test::AssocFixture {
protected:
    std::string ExtraIni() const override
    {
        return "[Service List Exchange]\n"
               "SERVICE_1 = FINDStudyRootQueryRetrieveInformationModel\nSERVICE_2 = CTImageStorage\n";
    }
};

TEST_F(Exchange, ResponsesPartReadsNegotiationAndAbortBetweenOurOwnEnds)
{
    Seen seen;
    ExchangeMaster master(&app);
    std::thread loop([&] { master.StartListen(&seen, L"Exchange", 1, nullptr); });
    const test::ListenerStop stop(master, loop);
    ASSERT_TRUE(waitForPort(listenPort));

    CDcmAssocRequestor assoc(&app);
    ASSERT_EQ(assoc.SetNegotiationInfo(L"CTImageStorage", const_cast<char*>(kOffer), 3), DCM_SUCCESS);
    ASSERT_EQ(assoc.Connect(L"PELIDOR", L"127.0.0.1", listenPort, L"Exchange", nullptr), DCM_SUCCESS);
    MC_Assoc_Info info{};
    ASSERT_EQ(assoc.GetAssociationInfo(&info), DCM_SUCCESS);
    EXPECT_STREQ(info.LocalApplicationTitle, "PELIDOR");
    EXPECT_STREQ(info.RemoteApplicationTitle, "PELIDOR");
    EXPECT_EQ(info.RemotePort, listenPort);
    EXPECT_STREQ(info.ServiceListName, "Exchange");
    EXPECT_EQ(info.Secure, 0);
    // The listener answers the offer with the application's own data for the service.
    void* data = nullptr;
    int length = 0;
    ASSERT_EQ(assoc.GetNegotiationInfo(L"CTImageStorage", &data, &length), DCM_SUCCESS);
    EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(length)), std::string(kOffer, 3));
    EXPECT_EQ(assoc.GetNegotiationInfo(kExchangeStudyRoot, &data, &length), DCM_FAILURE);

    // A success goes out without Specific Character Set; any other status keeps it.
    for (unsigned short expected : {static_cast<unsigned short>(0), kRefusedOutOfResources}) {
        CDcmObject query;
        ASSERT_EQ(query.Create(kExchangeStudyRoot, C_FIND_RQ), DCM_SUCCESS);
        query.SetValue(0x00080052, CString(L"STUDY"));
        query.SetNullValue(kExchangePatientName);
        ASSERT_EQ(assoc.SendRequest(query, L""), DCM_SUCCESS);
        for (unsigned short status : {kExchangePending, expected}) {
            CDcmObject response;
            CString service;
            unsigned short command = 0;
            ASSERT_EQ(assoc.ReceiveResponse(response, service, &command, 30), DCM_SUCCESS);
            EXPECT_EQ(command, C_FIND_RSP);
            unsigned short got = 1;
            EXPECT_EQ(response.GetValue(0x00000900, &got), DCM_SUCCESS);
            EXPECT_EQ(got, status);
            EXPECT_EQ(Has(response, kCharacterSet), status != 0);
            EXPECT_EQ(Has(response, kExchangePatientName), status == kExchangePending);
        }
    }

    CDcmObject image;
    ASSERT_TRUE(CtStoreMessage(image, "ct", "1.2.826.0.1.3680043.10.1437.9.7.1"));
    ASSERT_NO_FATAL_FAILURE(test::ExpectSuccessfulExchange(assoc, image));

    // An abort keeps the id here; the listener sees the abort.
    const int id = assoc.GetId();
    EXPECT_EQ(assoc.Abort(), DCM_SUCCESS);
    EXPECT_EQ(assoc.GetId(), id);
    stop.Now();

    EXPECT_STREQ(seen.info.LocalApplicationTitle, "PELIDOR");
    EXPECT_EQ(seen.negotiation, std::string(kOffer, 3));
    EXPECT_TRUE(seen.modalityFirst);
    EXPECT_FALSE(seen.patientFirst);
    EXPECT_TRUE(seen.patientSecond);
    EXPECT_FALSE(seen.studySecond);
    EXPECT_TRUE(seen.studyLast);
    EXPECT_EQ(seen.noMorePending, MC_NO_PENDING_DATA);
    EXPECT_EQ(seen.end, MC_ASSOCIATION_ABORTED);
}

} // namespace
