// Configuration files of a site: services named after their standard class, after names of
// their own, through other services, in cycles, with keys missing or wrong. Each file is read
// (and its service list resolves to the classes and syntaxes it names) or refused at start
// with the file, the line and the reason; none brings the process down.
#include "NetPeers.h"

#include "dicomkit/McKit.h"
#include "dicomkit/internal/NetConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace netpeers;

namespace {

constexpr const char* kCtClass = "1.2.840.10008.5.1.4.1.1.2";
constexpr const char* kMrClass = "1.2.840.10008.5.1.4.1.1.4";

struct ConfigCase {
    const char* name;
    std::string file;
    // Read: the list's services as "uid:code,code" joined by " ". Refused: empty.
    std::string services;
    // Refused: the line and a piece of the reason.
    int line;
    std::string reason;
};

std::string describedServices(const std::vector<dicomkit::ServiceDef>& services)
{
    std::string text;
    for (const auto& s : services) {
        text += (text.empty() ? "" : " ") + s.sopClassUid + ":";
        for (size_t i = 0; i < s.syntaxes.size(); ++i)
            text += (i ? "," : "") + std::to_string(s.syntaxes[i]);
    }
    return text;
}

const std::string kJpegSyntaxList = "[Syntax List J]\nSYNTAX_1 = 1.2.840.10008.1.2.4.70\nSYNTAX_2 = 1.2.840.10008.1.2.1\n";

// A remote whose own list names 129 services.
const std::string kLongRemoteList = [] {
    std::string file = "[Remote PACS]\nHOST_NAME = pacs\nSERVICE_LIST = Long\n[Service List Long]\n";
    for (int i = 1; i <= 129; ++i)
        file += "SERVICE_" + std::to_string(i) + " = CTImageStorage\n";
    return file;
}();

const ConfigCase kConfigCases[] = {
    {"standard class's own name",
     "[Service List L]\nSERVICE_1 = CTImageStorage\n[Service CTImageStorage]\nSOP_CLASS = CTImageStorage\n"
     "SYNTAX_LIST = J\n" + kJpegSyntaxList,
     std::string(kCtClass) + ":123,101", 0, ""},
    {"names and keys in any case",
     "[service list L]\nservice_1 = ctimagestorage\n[SERVICE CTIMAGESTORAGE]\nsop_class = CTImageStorage\n"
     "syntax_list = j\n" + kJpegSyntaxList,
     std::string(kCtClass) + ":123,101", 0, ""},
    {"a name of the site's own",
     "[Service List L]\nSERVICE_1 = CT_JPEG\nSERVICE_2 = CTImageStorage\n[Service CT_JPEG]\nSOP_CLASS = CTImageStorage\n"
     "SYNTAX_LIST = J\n" + kJpegSyntaxList,
     std::string(kCtClass) + ":123,101 " + kCtClass + ":101,100", 0, ""},
    {"through another service to a UID",
     "[Service List L]\nSERVICE_1 = A\n[Service A]\nSOP_CLASS = B\n[Service B]\nSOP_CLASS_UID = " +
         std::string(kMrClass) + "\n",
     std::string(kMrClass) + ":101,100", 0, ""},
    {"a standard name pointing at a site's service",
     "[Service List L]\nSERVICE_1 = MRImageStorage\n[Service MRImageStorage]\nSOP_CLASS = MR_OWN\n"
     "[Service MR_OWN]\nSOP_CLASS = MRImageStorage\n",
     "", 4, "lead back"},
    {"a cycle of two",
     "[Service List L]\nSERVICE_1 = A\n[Service A]\nSOP_CLASS = B\n[Service B]\nSOP_CLASS = A\n", "", 4,
     "lead back"},
    {"a cycle of three",
     "[Service A]\nSOP_CLASS = B\n[Service B]\nSOP_CLASS = C\n[Service C]\nSOP_CLASS = A\n", "", 2, "lead back"},
    {"a name that is no class naming itself", "[Service Foo]\nSOP_CLASS = Foo\n", "", 2, "names itself"},
    {"no class at all", "[Service List L]\nSERVICE_1 = X\n[Service X]\nSYNTAX_LIST = J\n" + kJpegSyntaxList, "", 3,
     "neither SOP_CLASS_UID nor SOP_CLASS"},
    {"an unknown class name", "[Service X]\nSOP_CLASS = NoSuchImageStorage\n", "", 2, "NoSuchImageStorage"},
    {"an empty class", "[Service X]\nSOP_CLASS =\n", "", 2, "empty SOP_CLASS"},
    {"a UID that is none", "[Service X]\nSOP_CLASS_UID = 1.2..3\n", "", 2, "is no UID"},
    {"a syntax list that is not there", "[Service X]\nSOP_CLASS = CTImageStorage\nSYNTAX_LIST = Missing\n", "", 3,
     "names no [Syntax List]"},
    {"a syntax the toolkit does not know", "[Syntax List J]\nSYNTAX_1 = 1.2.840.10008.1.2\nSYNTAX_2 = 1.2.3.4\n", "",
     3, "1.2.3.4"},
    {"an empty syntax list", "[Syntax List J]\n", "", 1, "no SYNTAX_1"},
    {"a gap in a service list", "[Service List L]\nSERVICE_1 = CTImageStorage\nSERVICE_3 = MRImageStorage\n", "", 3,
     "gap"},
    {"a service list naming nothing known", "[Service List L]\nSERVICE_1 = CTImageStorage\nSERVICE_2 = Nothing\n", "",
     3, "\"Nothing\" is neither a configured service nor a SOP class name"},
    {"a role that is no flag", "[Service X]\nSOP_CLASS = CTImageStorage\nSCU_ROLE = yes\n", "", 3, "SCU_ROLE"},
    {"a remote port that is no number", "[Remote PACS]\nHOST_NAME = pacs\nPORT = 10x4\n", "", 3, "PORT"},
    {"an unclosed section", "[Parameters]\nCONNECT_TIMEOUT = 5\n[Service X\n", "", 3, "unclosed"},
    // Numbers of the parameters, each outside what it can mean.
    {"a negative time-out", "[Parameters]\nCONNECT_TIMEOUT = -5\n", "", 2,
     "CONNECT_TIMEOUT \"-5\" is no number from 1 to 86400 (seconds)"},
    {"a listening port past the last",
     "; the site's own\n[Parameters]\nARTIM_TIMEOUT = 30\nTCPIP_LISTEN_PORT = 99999\n", "", 4,
     "TCPIP_LISTEN_PORT \"99999\" is no number from 0 to 65535"},
    {"a time-out no integer holds", "[Parameters]\n\nASSOC_REPLY_TIMEOUT = 99999999999999999999\n", "", 3,
     "ASSOC_REPLY_TIMEOUT \"99999999999999999999\" is no number"},
    {"a PDU smaller than the network's least", "[Parameters]\nPDU_MAXIMUM_LENGTH = 1000\n", "", 2,
     "PDU_MAXIMUM_LENGTH \"1000\" is no number from 4096 to 131072 (bytes)"},
    {"a log destination of no kind", "[Parameters]\nERROR_LOG_DESTINATION = 9\n", "", 2, "ERROR_LOG_DESTINATION"},
    {"a flag that is neither", "[Parameters]\nTCPIP_NODELAY = maybe\n", "", 2, "TCPIP_NODELAY \"maybe\" is neither"},
    {"a remote port past the last", "[Remote PACS]\nHOST_NAME = pacs\nPORT = 99999\n", "", 3, "PORT \"99999\""},
    {"a remote's list no association holds", kLongRemoteList, "", 3,
     "SERVICE_LIST \"Long\" names 129 services, proposed whole at one context each at the least; an association "
     "holds at most 128"},
};

class ServiceConfig : public ::testing::TestWithParam<ConfigCase> {
protected:
    void TearDown() override
    {
        MC_Library_Release();
        MC_Set_MergeINI("");
    }
};

TEST_P(ServiceConfig, IsReadOrRefusedWithItsLineAndReason)
{
    const ConfigCase& c = GetParam();
    const std::string folder = scratch("ServiceConfig");
    const std::string path = writeText(folder + "/merge.ini", c.file);
    ASSERT_EQ(MC_Set_MergeINI(path.c_str()), MC_NORMAL_COMPLETION);
    const MC_STATUS status = MC_Library_Initialization(nullptr, nullptr, nullptr);
    char problem[4096] = {};
    ASSERT_EQ(MC_Get_Configuration_Problem(sizeof problem, problem), MC_NORMAL_COMPLETION);
    if (c.services.empty()) {
        EXPECT_EQ(status, MC_CONFIG_INFO_ERROR) << c.name;
        const std::string text = problem;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("line " + std::to_string(c.line) + ": "), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        return;
    }
    ASSERT_EQ(status, MC_NORMAL_COMPLETION) << problem;
    EXPECT_STREQ(problem, "");
    std::vector<dicomkit::ServiceDef> services;
    ASSERT_EQ(dicomkit::NetConfig::instance().serviceList("L", services), MC_NORMAL_COMPLETION);
    EXPECT_EQ(describedServices(services), c.services);
    // A message of each service opens: the name resolves at run time as it did at start.
    for (const auto& service : services) {
        int message = 0;
        ASSERT_EQ(MC_Open_Message(&message, service.name.c_str(), C_STORE_RQ), MC_NORMAL_COMPLETION) << service.name;
        MC_Free_Message(&message);
        char uid[65] = {};
        ASSERT_EQ(MC_Get_UID_From_MergeCOM_Service(service.name.c_str(), uid, sizeof uid), MC_NORMAL_COMPLETION);
        EXPECT_EQ(uid, service.sopClassUid);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ServiceConfig, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The program's own file is read, and its storage list proposes every image class with the
// compressed syntaxes after the uncompressed ones.
TEST(ShippedConfig, StorageListResolvesEveryClassWithEverySyntax)
{
    const std::string path = std::string(PELIDOR_TEST_DATA) + "/../../../../app/merge.ini";
    ASSERT_EQ(MC_Set_MergeINI(path.c_str()), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    std::vector<dicomkit::ServiceDef> services;
    ASSERT_EQ(dicomkit::NetConfig::instance().serviceList("Storage_SCU_Service_List", services), MC_NORMAL_COMPLETION);
    bool ct = false;
    for (const auto& s : services) {
        ASSERT_GE(s.syntaxes.size(), 2u) << s.name;
        EXPECT_EQ(s.syntaxes[0], EXPLICIT_LITTLE_ENDIAN) << s.name;
        if (s.sopClassUid == kCtClass) {
            ct = true;
            for (int code : {RLE, JPEG_BASELINE, JPEG_LOSSLESS_HIER_14, JPEG_LS_LOSSLESS, JPEG_2000_LOSSLESS_ONLY,
                             JPEG_2000, JPEG_EXTENDED_2_4})
                EXPECT_NE(std::find(s.syntaxes.begin(), s.syntaxes.end(), code), s.syntaxes.end()) << code;
        }
    }
    EXPECT_TRUE(ct);
    MC_Library_Release();
    MC_Set_MergeINI("");
}

} // namespace
