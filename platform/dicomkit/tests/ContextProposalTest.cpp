// What a requester proposes for a service whose syntax list mixes plain and compressed
// syntaxes, as DCMTK's storescp (taking every syntax) answers it: the plain ones in one
// context, each compressed one in a context of its own, only for the uses named when they are
// named; a site's list of any length opens for the classes its uses name; and the reason a
// request failed, as the network gave it.
#include "NetPeers.h"

#include "dicomkit/McKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace netpeers;

namespace {

// The uses name a class by its UID, while accepted contexts come back under the service name from
// the ini file; this UID belongs to the service CTImageStorage and the next one to MR_OWN.
constexpr const char* kProposalCt = "1.2.840.10008.5.1.4.1.1.2";
constexpr const char* kProposalMr = "1.2.840.10008.5.1.4.1.1.4";

// Starts the library afresh for a test with one list, Mixed, of two services that share one syntax
// list. That list holds two plain syntaxes and two compressed ones, so a full proposal is 2
// services times (1 plain context + 2 compressed), six contexts.
class ContextProposal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder holds the ini file and the peer's log, and is also where storescp would put
        // received objects.
        folder = scratch("ContextProposal");
        port = freePort();
        // The plain syntaxes stand first and last with the compressed ones between them, so
        // grouping the plain ones into one context cannot rest on their being neighbours in the
        // list.
        const std::string ini = writeText(folder + "/merge.ini",
                                          "[Parameters]\nARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
                                          "[Service List Mixed]\nSERVICE_1 = CTImageStorage\nSERVICE_2 = MR_OWN\n"
                                          "[Service CTImageStorage]\nSOP_CLASS = CTImageStorage\nSYNTAX_LIST = Mixed\n"
                                          "[Service MR_OWN]\nSOP_CLASS = MRImageStorage\nSYNTAX_LIST = Mixed\n"
                                          "[Syntax List Mixed]\nSYNTAX_1 = 1.2.840.10008.1.2.1\n"
                                          "SYNTAX_2 = 1.2.840.10008.1.2.5\nSYNTAX_3 = 1.2.840.10008.1.2.4.80\n"
                                          "SYNTAX_4 = 1.2.840.10008.1.2\n");
        // The file has to be named before the library starts, because its values are read at the
        // start.
        ASSERT_EQ(MC_Set_MergeINI(ini.c_str()), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    }
    // Runs even when an assertion in SetUp failed. The release comes first, since the library
    // refuses a change of the ini file while it is running.
    void TearDown() override
    {
        MC_Library_Release();
        MC_Set_MergeINI("");
    }
    // "service:syntax" of each accepted context.
    static std::set<std::string> accepted(int assoc)
    {
        // A set makes the comparison independent of the order in which the contexts are reported.
        std::set<std::string> out;
        MC_Service_Info info{};
        for (MC_STATUS s = MC_Get_First_Acceptable_Service(assoc, &info); s == MC_NORMAL_COMPLETION;
             s = MC_Get_Next_Acceptable_Service(assoc, &info))
            out.insert(std::string(info.ServiceName) + ":" + std::to_string(info.SyntaxType));
        return out;
    }
    static MC_Proposed_Use use(const char* uid, int syntax)
    {
        // The zeroed structure supplies the terminator: the copy below moves just the characters
        // of the UID, so the UID must be shorter than the field.
        MC_Proposed_Use u{};
        std::copy(uid, uid + std::char_traits<char>::length(uid), u.SOPClassUID);
        u.Syntax = static_cast<TRANSFER_SYNTAX>(syntax);
        return u;
    }

    std::string folder;
    int port = 0;
    int app = 0;
};

TEST_F(ContextProposal, EachCompressedSyntaxHasAContextForTheUsesNamed)
{
    // With +xa the peer accepts whatever syntax it supports, so a context missing from the
    // accepted set was not proposed, rather than proposed and refused.
    Process peer({"storescp", "+xa", "-aet", "STORESCP", "-od", folder, std::to_string(port)}, folder + "/storescp.log");
    ASSERT_TRUE(waitForPort(port));
    const std::string plainCt = "CTImageStorage:" + std::to_string(EXPLICIT_LITTLE_ENDIAN);
    const std::string plainMr = "MR_OWN:" + std::to_string(EXPLICIT_LITTLE_ENDIAN);
    const std::vector<MC_Proposed_Use> ctRle = {use(kProposalCt, RLE)};
    // JPEG baseline is a use that the Mixed syntax list does not hold; the other two are in it.
    const std::vector<MC_Proposed_Use> mrBoth = {use(kProposalMr, RLE), use(kProposalMr, JPEG_LS_LOSSLESS),
                                                 use(kProposalMr, JPEG_BASELINE)};
    // Gives the last case a valid pointer with a count of 0. That differs from a null pointer,
    // which stands for no restriction and brings the compressed syntaxes in.
    const MC_Proposed_Use none{};
    struct ProposalCase {
        const char* name;
        const MC_Proposed_Use* uses;
        int count;
        std::set<std::string> expected;
    };
    // Uses narrow the compressed contexts but not the services: in the case "RLE for CT" MR_OWN
    // still appears with its plain context, although no use names it. Explicit little endian is
    // the syntax expected from a context that offers both plain ones.
    const ProposalCase cases[] = {
        {"every syntax",
         nullptr,
         0,
         {plainCt, "CTImageStorage:" + std::to_string(RLE), "CTImageStorage:" + std::to_string(JPEG_LS_LOSSLESS),
          plainMr, "MR_OWN:" + std::to_string(RLE), "MR_OWN:" + std::to_string(JPEG_LS_LOSSLESS)}},
        {"RLE for CT", ctRle.data(), 1, {plainCt, "CTImageStorage:" + std::to_string(RLE), plainMr}},
        // A syntax the service's list does not hold is not proposed for it.
        {"both for MR, baseline not listed",
         mrBoth.data(),
         3,
         {plainCt, plainMr, "MR_OWN:" + std::to_string(RLE), "MR_OWN:" + std::to_string(JPEG_LS_LOSSLESS)}},
        {"no uses: plain only", &none, 0, {plainCt, plainMr}},
    };
    for (const ProposalCase& c : cases) {
        // A new request for each case keeps the uses and the problem text of one case out of the
        // next.
        MC_Open_Request request;
        request.Uses = c.uses;
        request.UseCount = c.count;
        int assoc = 0;
        // The port goes in by address, so the call gets a copy and the fixture's own value stays
        // as it is.
        int p = port;
        ASSERT_EQ(MC_Open_Association_Request(app, &assoc, "STORESCP", &p, "127.0.0.1", "Mixed", &request),
                  MC_NORMAL_COMPLETION)
            << c.name << ": " << request.Problem;
        // A request that succeeds leaves the problem text empty.
        EXPECT_STREQ(request.Problem, "") << c.name;
        EXPECT_EQ(accepted(assoc), c.expected) << c.name;
        EXPECT_EQ(MC_Close_Association(&assoc), MC_NORMAL_COMPLETION) << c.name;
    }
}

// 150 services, one a context at the least: proposed whole the list is more than an association
// holds, and the request says so; named by its uses only the CT class goes, whatever the length.
TEST(ContextProposalLongList, OpensForTheClassesItsUsesNameAndNamesTheLimitOtherwise)
{
    // This test builds its own ini file and so does by hand what the fixture does for the others,
    // in the same order.
    const std::string folder = scratch("ContextProposalLongList");
    const int port = freePort();
    std::string ini = "[Parameters]\nARTIM_TIMEOUT = 5\nASSOC_REPLY_TIMEOUT = 10\nCONNECT_TIMEOUT = 5\n"
                      "[Service List Long]\nSERVICE_1 = CTImageStorage\n";
    // SERVICE_1 is already written, so numbers 2 to 150 add 149 names and make 150 services.
    for (int i = 2; i <= 150; ++i)
        ini += "SERVICE_" + std::to_string(i) + " = SITE_" + std::to_string(i) + "\n";
    // A separate loop, because a key belongs to the section opened last: written in the first
    // loop, SERVICE_3 would fall under [Service SITE_2] instead of the list.
    for (int i = 2; i <= 150; ++i)
        ini += "[Service SITE_" + std::to_string(i) + "]\nSOP_CLASS_UID = 1.2.826.0.1.3680043.10.1437.77." +
               std::to_string(i) + "\n";
    ASSERT_EQ(MC_Set_MergeINI(writeText(folder + "/merge.ini", ini).c_str()), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    Process peer({"storescp", "+xa", "-aet", "STORESCP", "-od", folder, std::to_string(port)},
                 folder + "/storescp.log");
    ASSERT_TRUE(waitForPort(port));

    // No uses are set, so the whole list counts: 150 contexts against the 128 that DICOM allows,
    // as context ids are the odd numbers from 1 to 255.
    MC_Open_Request whole;
    int assoc = 0;
    int p = port;
    EXPECT_EQ(MC_Open_Association_Request(app, &assoc, "STORESCP", &p, "127.0.0.1", "Long", &whole),
              MC_INVALID_SERVICE_LIST_NAME);
    const std::string problem = whole.Problem;
    EXPECT_NE(problem.find("\"Long\" needs 150 presentation contexts"), std::string::npos) << problem;
    EXPECT_NE(problem.find("at most 128"), std::string::npos) << problem;

    MC_Proposed_Use ct{};
    std::strcpy(ct.SOPClassUID, kProposalCt);
    ct.Syntax = EXPLICIT_LITTLE_ENDIAN;
    MC_Open_Request named;
    named.Uses = &ct;
    named.UseCount = 1;
    // This leaves out the services that no use names. Without it they would still be proposed with
    // their plain syntaxes, as MR_OWN is in the test above, and the list would again be too long.
    named.NamedServicesOnly = 1;
    ASSERT_EQ(MC_Open_Association_Request(app, &assoc, "STORESCP", &p, "127.0.0.1", "Long", &named),
              MC_NORMAL_COMPLETION)
        << named.Problem;
    // A vector, unlike the fixture's set, also shows a context that is reported twice.
    std::vector<std::string> accepted;
    MC_Service_Info info{};
    for (MC_STATUS s = MC_Get_First_Acceptable_Service(assoc, &info); s == MC_NORMAL_COMPLETION;
         s = MC_Get_Next_Acceptable_Service(assoc, &info))
        accepted.push_back(std::string(info.ServiceName) + ":" + std::to_string(info.SyntaxType));
    EXPECT_EQ(accepted, std::vector<std::string>{"CTImageStorage:" + std::to_string(EXPLICIT_LITTLE_ENDIAN)});
    EXPECT_EQ(MC_Close_Association(&assoc), MC_NORMAL_COMPLETION);
    // No fixture cleans up here; the library must be released before the ini file can be changed.
    MC_Library_Release();
    MC_Set_MergeINI("");
}

TEST_F(ContextProposal, AFailedRequestSaysWhatTheNetworkSaid)
{
    MC_Open_Request request;
    // The ini file sets 5 seconds for connecting; this request brings its own limit of 2.
    request.ConnectTimeout = 2;
    int assoc = 0;
    int p = port; // nobody listens
    EXPECT_EQ(MC_Open_Association_Request(app, &assoc, "STORESCP", &p, "127.0.0.1", "Mixed", &request),
              MC_CONNECT_FAILED);
    const std::string problem = request.Problem;
    // The text must name the address and port tried as well as the reason, so a log line is enough
    // to tell which peer failed.
    EXPECT_NE(problem.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << problem;
    EXPECT_NE(problem.find("Connection refused"), std::string::npos) << problem;
    // A list that is not there is named by the toolkit's own text.
    EXPECT_EQ(MC_Open_Association_Request(app, &assoc, "STORESCP", &p, "127.0.0.1", "NoSuchList", &request),
              MC_INVALID_SERVICE_LIST_NAME);
    // The same request is used again, so this also checks that the text of the refused connection
    // has been replaced.
    EXPECT_STREQ(request.Problem, MC_Error_Message(MC_INVALID_SERVICE_LIST_NAME));
}

} // namespace
