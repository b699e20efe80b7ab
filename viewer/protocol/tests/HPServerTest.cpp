// The manager against the archive's protocol service: the request documents it sends (judged by
// xmllint), what it keeps of the answers, the local protocol files it writes and reads, and the
// batch of fetched protocols read on the parsing thread.
#include "api/config/VGUIControllerManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "viewer/loading/tests/LoaderTestHost.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hpservertest {

using protocoltest::Narrow;
using protocoltest::ProfileFake;
using protocoltest::XPathText;

// The service: every request kept as sent, the canned answer of its message id appended to the
// answer document, and the result given.
class ServiceFake : public IXCommonModule {
public:
    struct Sent {
        UINT id;
        std::string request;
        void* server;
    };
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        sent.push_back({id, Narrow(record->first->Getxml()), record->originator});
        const bool wanted = searchOnly.empty() || id != 1530 || sent.back().request.find(searchOnly) != std::string::npos;
        if (const auto found = answers.find(id); found != answers.end() && wanted) {
            IXMLDOMDocumentPtr canned = viewertesthost::Parse(found->second);
            CopyNodeInto(record->second, canned->GetdocumentElement(), TRUE);
        }
        return result;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<Sent> Of(UINT id) const
    {
        std::vector<Sent> found;
        for (const Sent& s : sent)
            if (s.id == id)
                found.push_back(s);
        return found;
    }
    std::map<UINT, CString> answers;
    // When set, a search is answered only when its request holds this text.
    std::string searchOnly;
    std::vector<Sent> sent;
    int result = 1;
};

// The "Hanging_Protocol" text of a one-screen protocol with that many virtual monitors.
CString ProtocolText(int key, int virtualMonitors)
{
    CVHP protocol;
    protocol.MakeDefaultHP(1);
    protocol.SetHPKey(key);
    CString layout;
    layout.Format(L"1 X %d", virtualMonitors);
    int screen = 0;
    protocol.SetValue(1104, &screen, &layout);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", FALSE);
    protocol.WriteXML(root);
    return root->Getxml();
}

CString Escaped(CString text)
{
    text.Replace(L"&", L"&amp;");
    text.Replace(L"<", L"&lt;");
    text.Replace(L">", L"&gt;");
    return text;
}

class HPServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        folder = protocoltest::Scratch("server-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        info.texts[corbant::kSystemInfoProgramFolder] = CString(folder.wstring().c_str()) + L"/";
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        host.Global(corbant::kGlobalSystemInfo, &info);
        host.Global(corbant::kGlobalInfoFromServer, &profile);
        host.Global(corbant::kGlobalStudyListModule, &service);
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        manager.CreateHPKey();
    }
    void TearDown() override { manager.UnInitialize(); }
    // The request of that message saved as a file for xmllint.
    std::filesystem::path Saved(const ServiceFake::Sent& sent, const std::string& name)
    {
        const std::filesystem::path file = folder / name;
        protocoltest::WriteBytes(file, sent.request);
        return file;
    }
    std::filesystem::path LocalFile(const std::string& name) { return folder / "cache" / "pelidor" / "HangingProtocol" / name; }
    void AddMonitors(int count)
    {
        for (int i = 0; i < count; ++i) {
            monitorObjects.push_back(std::make_unique<viewertesthost::MonitorFake>(RECT{1280 * i, 0, 1280 * i + 1280, 1024}, nullptr, 1));
            monitors.monitors.push_back(monitorObjects.back().get());
        }
    }

    viewertesthost::ScopedHost host;
    LoaderTestSystemInfo info;
    ProfileFake profile;
    ServiceFake service;
    viewertesthost::MonitorManagerFake monitors;
    std::vector<std::unique_ptr<viewertesthost::MonitorFake>> monitorObjects;
    CVHPManager manager;
    std::filesystem::path folder;
};

TEST_F(HPServerTest, SearchConditionsAreSentInTheirOrderOnlyWhenGiven)
{
    int server = 0;
    manager.SetWataObject(&server);
    struct Case {
        int monitors;
        const wchar_t* modality;
        const wchar_t* userType;
        int station;
        int group;
        int user;
        const char* names;
    } cases[] = {
        {0, L"", L"", -1, -1, -1, ""},
        {0, L"", L"SINGLE_USER", -1, -1, 7, "user_key:7:MATCH_ALL user_type:SINGLE_USER:MATCH_BOTH "},
        {2, L"CT", L"SITE", 4, 1, -1,
         "monitor_count:2:XQZ_MATCH_TYPE_MATCH_RIGHT group_key:1:MATCH_ALL station_key:4:MATCH_ALL "
         "modality_code:CT:MATCH_BOTH user_type:SITE:MATCH_BOTH "},
    };
    for (const Case& c : cases) {
        service.sent.clear();
        manager.VtqSearchHP(c.monitors, c.modality, L"", L"unused", c.userType, L"", c.station, c.group, c.user);
        ASSERT_EQ(service.Of(1530).size(), 1u);
        EXPECT_EQ(service.sent[0].server, &server) << "the viewer's server object travels with the request";
        const std::filesystem::path file = Saved(service.sent[0], "search.xml");
        EXPECT_EQ(protocoltest::Xmllint("--noout", file), "");
        EXPECT_EQ(XPathText(file, "concat(/worklist/request/@object,'/',/worklist/request/@action,'/',/worklist/request/@type)"),
                  "HANGPROT/SEARCH/ALL");
        EXPECT_EQ(XPathText(file, "/worklist/request/condition/@type"), "AND");
        std::string names;
        for (int i = 1; i <= 8; ++i) {
            const std::string at = "/worklist/request/condition/*[" + std::to_string(i) + "]";
            const std::string name = XPathText(file, "name(" + at + ")");
            if (!name.empty())
                names += name + ":" + XPathText(file, at) + ":" + XPathText(file, at + "/@type") + " ";
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(service.sent[0].request.find("unused"), std::string::npos) << "the fourth text is not sent";
    }
}

TEST_F(HPServerTest, VocabularyListsAreAskedOnceInOneBatchAndReadByTheirTable)
{
    service.answers[1530] = L"<worklist><response_ex><response>"
                            L"<modality><modality_code>CT</modality_code></modality><modality/>"
                            L"<modality><modality_code>MR</modality_code></modality>"
                            L"<station><station_key>4</station_key><aetitle>FIRST</aetitle></station>"
                            L"<station><station_key>4</station_key><aetitle>SECOND</aetitle></station>"
                            L"<bodypart><bodypart_key>9</bodypart_key><bodypart_name>CHEST</bodypart_name></bodypart>"
                            L"</response><response>"
                            L"<alias name=\"A\" type=\"S_DESC\" modality=\"CT\\ MR \\US\"><description>X</description>"
                            L"<description>Y</description></alias>"
                            L"<alias name=\"B\" type=\"S_BODY\" modality=\"CT\\\\MR\\\"/><alias name=\"C\" modality=\"\"/>"
                            L"</response></response_ex></worklist>";
    manager.BackGroundSearch();
    const std::vector<ServiceFake::Sent> lists = service.Of(1530);
    ASSERT_EQ(lists.size(), 3u) << "the lists, then the user's and the site's protocols";
    const std::filesystem::path file = Saved(lists[0], "lists.xml");
    EXPECT_EQ(protocoltest::Xmllint("--noout", file), "");
    EXPECT_EQ(XPathText(file, "concat(/worklist/request_ex/@object,'/',/worklist/request_ex/@action)"), "COMMON/BATCH");
    std::string requests;
    for (int i = 1; i <= 4; ++i) {
        const std::string at = "/worklist/request_ex/request[" + std::to_string(i) + "]";
        requests += XPathText(file, "concat(" + at + "/@*[1],'/'," + at + "/@*[2],'/'," + at + "/@*[3],'/'," + at + "/condition/@type)") + " ";
    }
    EXPECT_EQ(requests, "MODALITY/SEARCH/ALL/AND STATION/SEARCH/ALL/AND BODYPART/SEARCH/ALL/AND GET_ALIAS/STUDY/ALL/AND ");

    using Walk = int (CVHPManager::*)(int, int*, CString*) const;
    const auto pairs = [this](Walk walk) {
        std::map<int, std::string> found;
        for (int place = 0; place < 10; ++place) {
            int key = -99;
            CString text;
            (manager.*walk)(place, &key, &text);
            if (key != -99)
                found[key] = Narrow(text);
        }
        return found;
    };
    EXPECT_EQ(pairs(&CVHPManager::GetModality), (std::map<int, std::string>{{0, "CT"}, {1, ""}, {2, "MR"}}))
        << "a modality without its code keeps its place";
    EXPECT_EQ(pairs(&CVHPManager::GetAETitle), (std::map<int, std::string>{{4, "SECOND"}})) << "one entry per station key";
    EXPECT_EQ(pairs(&CVHPManager::GetBodypart), (std::map<int, std::string>{{9, "CHEST"}}));
    struct Alias {
        const wchar_t* name;
        std::vector<CString> modalities;
        std::vector<CString> descriptions;
    } aliases[] = {{L"A", {L"CT", L"MR", L"US"}, {L"X", L"Y"}}, {L"B", {L"CT", L"", L"MR"}, {}}, {L"C", {}, {}}};
    for (const Alias& a : aliases) {
        const _HPALIASINFO* alias = manager.GetHPAliasInfo(a.name);
        ASSERT_NE(alias, nullptr) << Narrow(a.name);
        std::vector<CString> read(alias->Modalities.GetData(), alias->Modalities.GetData() + alias->Modalities.GetSize());
        EXPECT_EQ(read, a.modalities) << Narrow(a.name);
        std::vector<CString> described(alias->Descriptions.GetData(), alias->Descriptions.GetData() + alias->Descriptions.GetSize());
        EXPECT_EQ(described, a.descriptions) << Narrow(a.name);
    }
    EXPECT_EQ(manager.GetHPAliasInfo(L"B")->Type, L"S_BODY");

    service.sent.clear();
    manager.BackGroundSearch();
    EXPECT_EQ(service.Of(1530).size(), 2u) << "the lists are asked only while all four are empty";
}

TEST_F(HPServerTest, SearchAnswersBecomeListRecordsByTheirRules)
{
    service.answers[1530] = L"<worklist><response>"
                            L"<hangprot><user_type>SITE</user_type><hangprot_key> 12x</hangprot_key><group_key>-1</group_key>"
                            L"<modality_code>ct</modality_code><bodyparts>chest</bodyparts><hangprot_name>Chest(12)</hangprot_name>"
                            L"<hangprot_desc>desc</hangprot_desc><study_desc>ct screen</study_desc><request_name>req</request_name>"
                            L"<update_dttm>2026-01-02 03:04</update_dttm><monitor_count>1</monitor_count><priority>+3</priority>"
                            L"<station_key>5</station_key><user_key>77</user_key></hangprot>"
                            L"<hangprot><hangprot_key>13</hangprot_key><hangprot_name>A(1)(2)</hangprot_name><modality_code>MR</modality_code></hangprot>"
                            L"<hangprot><hangprot_key>14</hangprot_key><hangprot_name>(14)</hangprot_name><modality_code>MR</modality_code></hangprot>"
                            L"<hangprot><hangprot_key>15</hangprot_key><hangprot_name>Plain</hangprot_name><modality_code>US</modality_code></hangprot>"
                            L"</response></worklist>";
    manager.BackGroundSearch();
    // The same answer for both searches: each record twice.
    ASSERT_EQ(manager.GetHPResInfoCount(), 8);
    std::map<int, const _HPRESPONSEINFO*> byKey;
    for (const auto& record : manager.GetResponseList())
        byKey[record->HPKey] = record.get();
    const _HPRESPONSEINFO& chest = *byKey.at(12);
    EXPECT_EQ(chest.Name, L"Chest");
    EXPECT_EQ(chest.GroupKey, 3) << "group -1 reads as a single user's";
    EXPECT_EQ(chest.Modality, L"CT");
    EXPECT_EQ(chest.BodyParts, L"CHEST");
    EXPECT_EQ(chest.StudyDescription, L"CT SCREEN");
    EXPECT_EQ(chest.Description, L"DESC");
    EXPECT_EQ(chest.RequestName, L"REQ");
    EXPECT_EQ(chest.UpdateTime, L"2026-01-02 03:04");
    EXPECT_EQ(chest.Priority, 3);
    EXPECT_EQ(chest.StationKey, 5);
    EXPECT_EQ(chest.UserKey, 77);
    EXPECT_EQ(chest.MonitorCount, 1);
    EXPECT_EQ(byKey.at(13)->Name, L"A(1)");
    EXPECT_EQ(byKey.at(13)->GroupKey, -1) << "no group element keeps -1";
    EXPECT_EQ(byKey.at(14)->Name, L"");
    EXPECT_EQ(byKey.at(15)->Name, L"");
    EXPECT_EQ(manager.GetHPResInfo(0)->Loaded, 0);
}

TEST_F(HPServerTest, OnlyProtocolsNotOnDiskThatFitTheMonitorsAreFetchedAndParsedIntoFiles)
{
    AddMonitors(2);
    const struct {
        int key;
        int monitors;
    } listed[] = {{21, 1}, {22, 2}, {23, 3}, {24, 1}};
    CString search = L"<worklist><response>";
    for (const auto& l : listed) {
        CString one;
        one.Format(L"<hangprot><user_type>SITE</user_type><hangprot_key>%d</hangprot_key><group_key>1</group_key>"
                   L"<modality_code>CT</modality_code><hangprot_name>P %d(%d)</hangprot_name><update_dttm>T%d</update_dttm>"
                   L"<monitor_count>%d</monitor_count><priority>%d</priority></hangprot>",
                   l.key, l.key, l.key, l.key, l.monitors, l.key);
        search += one;
    }
    search += L"</response></worklist>";
    service.answers[1530] = search;
    service.searchOnly = "SITE";
    // Protocol 24 is on disk with the listed time (in other letter case): it is read from there.
    _HPRESPONSEINFO onDisk;
    onDisk.HPKey = 24;
    onDisk.Name = L"P 24";
    onDisk.UserType = L"SITE";
    onDisk.UpdateTime = L"t24";
    IXMLDOMDocumentPtr stored = viewertesthost::Parse(ProtocolText(24, 3));
    manager.SaveHPToLocal(onDisk, stored->GetdocumentElement());
    ASSERT_TRUE(std::filesystem::exists(LocalFile("P 24(24).xml")));
    CString batch = L"<worklist><response_ex>";
    for (int key : {21, 22, 99}) {
        CString one;
        one.Format(L"<response><hangprot><hangprot_key>%d</hangprot_key><hangprot_xml_clob>%s</hangprot_xml_clob></hangprot></response>",
                   key, Escaped(ProtocolText(key, 2)).GetString());
        batch += one;
    }
    // Without a clob, and with a clob that is no XML: passed over.
    batch += L"<response><hangprot><hangprot_key>23</hangprot_key></hangprot></response>"
             L"<response><hangprot><hangprot_key>21</hangprot_key><hangprot_xml_clob>&lt;oops</hangprot_xml_clob></hangprot></response>";
    batch += L"</response_ex></worklist>";
    service.answers[1523] = batch;

    manager.BackGroundSearch();
    manager.WaitSearchThread();
    const std::vector<ServiceFake::Sent> gets = service.Of(1523);
    ASSERT_EQ(gets.size(), 1u) << "one batch";
    const std::filesystem::path request = Saved(gets[0], "batch.xml");
    EXPECT_EQ(protocoltest::Xmllint("--noout", request), "");
    EXPECT_EQ(XPathText(request, "concat(/worklist/request_ex/@object,'/',/worklist/request_ex/@action)"), "COMMON/BATCH");
    EXPECT_EQ(XPathText(request, "count(/worklist/request_ex/request[@object='HANGPROT' and @action='GET'])"), "2");
    EXPECT_EQ(XPathText(request, "concat(/worklist/request_ex/request[1]/hangprot/hangprot_key,',',"
                                 "/worklist/request_ex/request[2]/hangprot/hangprot_key)"),
              "21,22");

    for (int key : {21, 22, 24})
        ASSERT_NE(manager.FindHP(key), nullptr) << key;
    EXPECT_EQ(manager.FindHP(23), nullptr);
    EXPECT_EQ(manager.FindHP(99), nullptr) << "an answer for an unlisted key makes no protocol";
    CString name;
    manager.FindHP(21)->GetValue(1001, &name, nullptr);
    EXPECT_EQ(name, L"P 21") << "the listed name";
    EXPECT_EQ(manager.FindHP(21)->GetUpdateDate(), L"T21");
    int screen = 0;
    CString layout;
    manager.FindHP(24)->GetValue(1104, &screen, &layout);
    EXPECT_EQ(layout, L"1 X 3") << "read from the local file";
    for (const auto& record : manager.GetResponseList()) {
        if (record->HPKey == 21 || record->HPKey == 24) {
            EXPECT_EQ(record->ScreenLayout, L"1") << record->HPKey;
        }
    }

    const std::filesystem::path file = LocalFile("P 21(21).xml");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(protocoltest::Xmllint("--noout", file), "");
    EXPECT_EQ(XPathText(file, "/hangprot/hangprot_name"), "P 21(21)");
    EXPECT_EQ(XPathText(file, "/hangprot/update_dttm"), "T21");
    EXPECT_EQ(XPathText(file, "/hangprot/grop_key"), "1");
    EXPECT_EQ(XPathText(file, "count(/hangprot/station_key)"), "0") << "station -1 writes none";
    EXPECT_EQ(XPathText(file, "/hangprot/hangprot_xml_clob/Hanging_Protocol/Environment_Module_Attributes/Nominal_Screen_Definition_Sequence/Item/Virtual_Monitor_Layout"),
              "1 X 2");
    EXPECT_FALSE(std::filesystem::exists(LocalFile("P 23(23).xml")));
}

TEST_F(HPServerTest, LocalFilesFollowTheirFormatAndRefuseNamesThatNameNoFile)
{
    _HPRESPONSEINFO record;
    record.HPKey = 7;
    record.Name = L"Knee";
    record.UserType = L"SITE";
    record.StationKey = 3;
    record.UpdateTime = L"2026";
    IXMLDOMDocumentPtr protocol = viewertesthost::Parse(ProtocolText(7, 1));
    manager.SaveHPToLocal(record, protocol->GetdocumentElement());
    const std::filesystem::path file = LocalFile("Knee(7).xml");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(protocoltest::Xmllint("--noout", file), "");
    std::string order;
    for (int i = 1; i <= 14; ++i)
        order += XPathText(file, "name(/hangprot/*[" + std::to_string(i) + "])") + " ";
    EXPECT_EQ(order, "user_type hangprot_key grop_key modality_code station_key bodyparts hangprot_name hangprot_desc "
                     "study_desc request_name monitor_count priority update_dttm hangprot_xml_clob ");
    EXPECT_EQ(XPathText(file, "/hangprot/grop_key"), "") << "group -1 is an empty element";
    EXPECT_EQ(XPathText(file, "/hangprot/station_key"), "3");
    EXPECT_EQ(XPathText(file, "/hangprot/hangprot_name"), "Knee(7)");
    EXPECT_EQ(XPathText(file, "/hangprot/hangprot_xml_clob/Hanging_Protocol/@UID"), "7");
    for (const wchar_t* bad : {L"a/b", L"a?", L"*", L"<", L">", L"c:d", L"..\\x", L"p|q"}) {
        EXPECT_EQ(CVHPManager::IsValidName(bad), 0) << Narrow(bad);
        EXPECT_TRUE(manager.GetHPPath(1, bad).IsEmpty()) << Narrow(bad);
        record.Name = bad;
        manager.SaveHPToLocal(record, protocol->GetdocumentElement());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cache" / "pelidor" / "HangingProtocol"), std::filesystem::directory_iterator()), 1)
        << "no file for a name that cannot name one";
    // An outdated local file is left for the server.
    record.Name = L"Knee";
    record.UpdateTime = L"2027";
    manager.LoadFromLocal(record);
    EXPECT_EQ(record.Loaded, 0);
    EXPECT_EQ(manager.FindHP(7), nullptr);
    record.UpdateTime = L"2026";
    manager.LoadFromLocal(record);
    EXPECT_EQ(record.Loaded, 1);
    ASSERT_NE(manager.FindHP(7), nullptr);
    EXPECT_EQ(record.ScreenLayout, L"1");
}

TEST_F(HPServerTest, RefusedRequestsAddNothingAndStartNoParse)
{
    service.result = 0;
    service.answers[1530] = L"<worklist><response><hangprot><hangprot_key>5</hangprot_key><hangprot_name>X(5)</hangprot_name>"
                            L"</hangprot><error_msg>down</error_msg></response></worklist>";
    EXPECT_EQ(manager.BackGroundSearch(), 1);
    EXPECT_EQ(manager.GetHPResInfoCount(), 0);
    EXPECT_TRUE(service.Of(1523).empty());
    EXPECT_FALSE(manager.VtqSearchHP(0, L"", L"", L"", L"", L"", -1, -1, -1));
    EXPECT_EQ(manager.WaitSearchThread(), 1) << "returns at once without a parse";
    // A study list that does not handle the messages answers -1: nothing was carried out.
    service.result = -1;
    service.answers.clear();
    EXPECT_FALSE(manager.VtqGetHPByKey(5));
    const std::filesystem::path file = Saved(service.sent.back(), "get.xml");
    EXPECT_EQ(XPathText(file, "concat(/worklist/request/@object,'/',/worklist/request/@action,'/',/worklist/request/hangprot/hangprot_key)"),
              "HANGPROT/GET/5");
}

TEST_F(HPServerTest, StoreRequestsSucceedOnlyOnAPositiveAnswerWithTheirFields)
{
    const auto fresh = [this](const wchar_t* name) {
        auto made = std::make_unique<CVHP>();
        made->MakeDefaultHP(1);
        CString text = name;
        made->SetValue(1001, &text, nullptr);
        made->SetGroupKey(-1);
        CVHP* raw = made.get();
        manager.NewHP(made.release());
        return raw;
    };
    // Without the toolbox's writer there is no protocol element: nothing is sent.
    CVHP* made = fresh(L"Chest");
    EXPECT_EQ(manager.CreateHP(made), 0);
    EXPECT_TRUE(service.Of(1512).empty());
    EXPECT_EQ(manager.GetNewHP(), made) << "the editor's work is kept";

    CVGUIControllerManager controllers;
    host.Viewer(corbant::kViewerGUIControllerManager, &controllers);
    struct Case {
        int result;
        const wchar_t* answer;
        int created;
    } cases[] = {
        {-1, L"<worklist><response><hangprot><hangprot_key>5</hangprot_key><update_dttm>T</update_dttm></hangprot></response></worklist>", 0},
        {0, L"<worklist><response><error_msg>full</error_msg></response></worklist>", 0},
        {1, L"<worklist><response/></worklist>", 0},
        {1, L"<worklist><response><hangprot><update_dttm>T</update_dttm></hangprot></response></worklist>", 0},
        {1, L"<worklist><response><hangprot><hangprot_key>5</hangprot_key></hangprot></response></worklist>", 0},
        {1, L"<worklist><response><hangprot><hangprot_key>x</hangprot_key><update_dttm>T</update_dttm></hangprot></response></worklist>", 0},
        {1, L"<worklist><response><hangprot><hangprot_key>5</hangprot_key><update_dttm>T5</update_dttm></hangprot></response></worklist>", 1},
    };
    for (const Case& c : cases) {
        service.result = c.result;
        service.answers[1512] = c.answer;
        EXPECT_EQ(manager.CreateHP(made), c.created) << Narrow(c.answer);
        EXPECT_EQ(manager.GetNewHP(), c.created != 0 ? nullptr : made) << Narrow(c.answer);
        EXPECT_EQ(manager.GetHPResInfoCount(), c.created) << Narrow(c.answer);
    }
    ASSERT_EQ(manager.FindHP(5), made);
    EXPECT_EQ(made->GetUpdateDate(), L"T5");
    const std::filesystem::path create = Saved(service.Of(1512).back(), "create.xml");
    std::string order;
    for (int i = 1; i <= 13; ++i)
        order += XPathText(create, "name(/worklist/request/hangprot/*[" + std::to_string(i) + "])") + " ";
    EXPECT_EQ(order, "user_type grop_key modality_code station_key bodyparts hangprot_name hangprot_desc study_desc "
                     "request_name monitor_count priority hangprot_xml_clob  ");
    EXPECT_EQ(XPathText(create, "concat(/worklist/request/hangprot/grop_key,'|',/worklist/request/hangprot/station_key)"), "|");
    ASSERT_TRUE(std::filesystem::exists(LocalFile("Chest(5).xml")));
    EXPECT_EQ(XPathText(LocalFile("Chest(5).xml"), "/hangprot/hangprot_xml_clob/Hanging_Protocol/@UpdateDate"), "T5");

    // A rename whose set fails keeps the old local file and the listed name.
    CString renamed = L"Lungs";
    made->SetValue(1001, &renamed, nullptr);
    service.result = 1;
    service.answers[1524] = L"<worklist><response status=\"SUCCESS\"/></worklist>";
    EXPECT_EQ(manager.SaveHPToDB(made), 0) << "no update time: not stored";
    EXPECT_TRUE(std::filesystem::exists(LocalFile("Chest(5).xml")));
    EXPECT_EQ(manager.GetHPResInfo(0)->Name, L"Chest");
    const std::filesystem::path set = Saved(service.Of(1524).back(), "set.xml");
    EXPECT_EQ(XPathText(set, "concat(/worklist/request/hangprot/hangprot_key,'|',/worklist/request/hangprot/hangprot_name,'|',"
                             "count(/worklist/request/hangprot/station_key),'|',"
                             "count(/worklist/request/hangprot/hangprot_xml_clob/Hanging_Protocol/Toolbar))"),
              "5|Lungs(5)|0|1");
    service.answers[1524] = L"<worklist><response status=\"SUCCESS\"><update_dttm>T6</update_dttm></response></worklist>";
    EXPECT_EQ(manager.SaveHPToDB(made), 1);
    EXPECT_FALSE(std::filesystem::exists(LocalFile("Chest(5).xml")));
    EXPECT_EQ(XPathText(LocalFile("Lungs(5).xml"), "/hangprot/update_dttm"), "T6");
    EXPECT_EQ(manager.GetHPFromDB(5, 2), made) << "one screen fits two monitors";
    EXPECT_EQ(service.Of(1523).size(), 0u) << "up to date: no fetch";

    // A delete frees the record everywhere, the saved order included; a rollback after it
    // still has every record it names.
    manager.SelectCurrentHP(5);
    manager.SavePriority();
    service.answers[1515] = L"<worklist><response status=\"failure\"/></worklist>";
    EXPECT_EQ(manager.DeleteHPToDB(5, L"Lungs"), 0);
    EXPECT_EQ(manager.GetHPResInfoCount(), 1);
    service.answers[1515] = L"<worklist><response status=\"success\"/></worklist>";
    EXPECT_EQ(manager.DeleteHPToDB(5, L"Other name"), 1);
    EXPECT_EQ(manager.GetHPResInfoCount(), 0);
    EXPECT_EQ(manager.FindHP(5), made) << "another name: the cached protocol stays";
    EXPECT_TRUE(std::filesystem::exists(LocalFile("Lungs(5).xml")));
    EXPECT_EQ(manager.RollbackPriority(), 2);
    EXPECT_EQ(manager.GetHPResInfoCount(), 0) << "the freed record does not come back";
    EXPECT_EQ(manager.SaveHPToDB(made), 1) << "no longer listed: nothing sent";
    EXPECT_EQ(service.Of(1524).size(), 2u);
}

} // namespace hpservertest
