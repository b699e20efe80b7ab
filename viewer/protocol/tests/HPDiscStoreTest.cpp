// The manager against the study list's own protocol service on a disc: the medium's protocols
// read-only, what the user creates, renames and deletes kept in a store of the user's own,
// which a later start lists and matches. Store files, requests and exports are judged by
// xmllint and sha256sum.
#include "Marnoc/WLHPService.h"
#include "api/config/VGUIControllerManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/QuietWindowSystem.h"
#include "Ylvane/XMsgBox.h"
#include "ui/CommonControls.h"
#include "ui/FileDialog.h"
#include "ui/ComboBox.h"
#include "ui/ListCtrl.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "testkit/TestKit.h"
#include "viewer/loading/tests/LoaderTestHost.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/protocol/VHPImport.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hpdiscstoretest {

using protocoltest::Narrow;
using protocoltest::XPathText;
namespace fs = std::filesystem;

// The study list as the disc gives it: the protocol messages go to the store, each request kept.
class DiscStudyList : public IXCommonModule {
public:
    DiscStudyList() = default;
    // Hands each protocol message to the store's matching method and returns its answer. Ids
    // without a counterpart give -1, the same as a message without a record.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        // Other messages (the editor asks whether matching takes the specialty) carry no record.
        if (record == nullptr)
            return -1;
        // Recorded before the dispatch, so a refused request is kept too. The tests count on this
        // to show that a refusal came from the store and not from the manager.
        requests.push_back({id, Narrow(record->first->Getxml())});
        switch (id) {
        // With the flag set the store is not asked at all and 0 is returned, which the manager
        // sees as a failed create.
        case 1512: return refuseCreate ? 0 : service->Create(record);
        case 1515: return service->Delete(record);
        case 1523: return service->Get(record);
        case 1524: return service->Set(record);
        case 1530: return service->Search(record);
        default: return -1;
        }
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    // Message id and request text, oldest first. The fixture's Request counts from the end.
    std::vector<std::pair<UINT, std::string>> requests;
    // Not owned. SetUp must set it before the first protocol message, because Send uses it without
    // a test for null.
    const CWLHPService* service = nullptr;
    bool refuseCreate = false;
};

// The import's naming dialog answered with a name; message boxes counted.
class NamingWindows : public QuietWindowSystem {
public:
    // Takes the place of showing a dialog. The naming dialog is filled in, a file dialog runs its
    // own DoModal so that a file dialog hook can answer, and the rest is counted as a message box.
    INT_PTR DoModal(CDialog* dialog) override
    {
        if (auto* naming = dynamic_cast<CVHPImport*>(dialog)) {
            // The proposed name is saved before the next line overwrites it, so a test can check
            // what the user would have seen first.
            preset = naming->m_strName;
            naming->m_strName = name;
            return answer;
        }
        if (auto* file = dynamic_cast<CFileDialog*>(dialog))
            return file->DoModal();
        // The box is not shown. The count lets a test tell a silent refusal from one with a
        // message.
        ++boxes;
        return IDOK;
    }
    CString name = L"Imported";
    CString preset;
    // IDCANCEL here plays a user who gives up naming the import.
    INT_PTR answer = IDOK;
    int boxes = 0;
};

// One text line per file, sorted by path so that two calls can be compared as strings. Paths are
// relative to the folder, and an added, removed or changed file alters the text. An empty folder
// does not show up.
std::string Sha256(const fs::path& folder)
{
    std::string output;
    testkit::RunTool("cd " + testkit::Quote(folder) + " && find . -type f | sort | xargs sha256sum", &output);
    return output;
}

// Returns the path it wrote, so a file can be made and named in one expression.
fs::path Keep(const fs::path& file, const std::string& bytes)
{
    protocoltest::WriteBytes(file, bytes);
    return file;
}

// Builds a disc in a scratch folder: a read-only medium with protocol 12, a store for the user's
// own protocols, and a manager wired to both through the study list fake. TearDown compares the
// medium with its state at the start.
class HPDiscStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        // The folder carries the test's name, so tests do not share files, and it is emptied first
        // because an earlier run may have left some behind.
        root = protocoltest::Scratch("disc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "medium" / "HangingProtocol");
        fs::create_directories(root / "program");
        // The medium's own protocol: a site protocol for CT.
        CVHP medium;
        medium.MakeDefaultHP(1);
        medium.SetHPKey(12);
        IXMLDOMNodePtr element = CreateXMLDocument(L"Hanging_Protocol", FALSE);
        medium.WriteXML(element);
        // Key 12 appears in the file name, in the key element and in brackets after the name. The
        // list later shows plain "Chest", without the bracketed key.
        Keep(root / "medium" / "HangingProtocol" / "Chest(12).xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><hangprot><user_type>SITE</user_type><hangprot_key>12</hangprot_key>"
             "<grop_key>1</grop_key><modality_code>CT</modality_code><bodyparts/><hangprot_name>Chest(12)</hangprot_name>"
             "<update_dttm>T12</update_dttm><monitor_count>1</monitor_count><priority>0</priority><hangprot_xml_clob>" +
                 Narrow(element->Getxml()) + "</hangprot_xml_clob></hangprot>");
        // Taken before the store is opened, so that even a write during its construction would
        // show.
        mediumSum = Sha256(root / "medium");
        // The user folder is named here but not created. Several tests take its absence as proof
        // that nothing was written. The 77 is also the user key that NewProtocol gives its
        // protocols.
        store = std::make_unique<CWLHPService>(Folder(root / "medium" / "HangingProtocol"), Folder(root / "user"), 77);
        studyList.service = store.get();
        // The folder exists and is empty; a test later checks that it has stayed so.
        info.texts[corbant::kSystemInfoProgramFolder] = Folder(root / "program");
        // The local copies go to the user's cache, never beside the program.
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        host.Global(corbant::kGlobalSystemInfo, &info);
        host.Global(corbant::kGlobalInfoFromServer, &profile);
        host.Global(corbant::kGlobalStudyListModule, &studyList);
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        host.Viewer(corbant::kViewerGUIControllerManager, &controllers);
        monitorObject = std::make_unique<viewertesthost::MonitorFake>(RECT{0, 0, 1280, 1024}, nullptr, 1);
        monitors.monitors.push_back(monitorObject.get());
        // Replaces the window system for the whole test and keeps the old one, which TearDown has
        // to put back.
        previousWindows = corbant::SetWindowSystem(&windows);
        // Made last, when the store, profile, monitors and windows it may ask for are registered.
        manager = std::make_unique<CVHPManager>();
        manager->CreateHPKey();
    }
    // The manager is shut down while the fakes are still in place. The window system is restored
    // next, since the fake is a member of this fixture, and the medium is hashed last so that
    // writes during the shutdown count as well.
    void TearDown() override
    {
        manager->UnInitialize();
        corbant::SetWindowSystem(previousWindows);
        EXPECT_EQ(Sha256(root / "medium"), mediumSum) << "the disc is never written";
    }
    // Turns a path into the program's string type and adds the closing slash that the folder
    // strings here carry.
    static CString Folder(const fs::path& folder) { return CString(folder.wstring().c_str()) + L"/"; }
    // The user's store names its files by key alone, so a rename of the protocol does not move the
    // file.
    fs::path Own(int key) const { return root / "user" / (std::to_string(key) + ".xml"); }
    // Saves a sent request to a file, because XPathText reads files. 1 means the latest: with
    // three requests it picks index 2. The value must lie between 1 and the number of requests.
    fs::path Request(size_t back, const std::string& name) const
    {
        return Keep(root / name, studyList.requests[studyList.requests.size() - back].second);
    }
    // The editor's new protocol for CR, single user, as the editor makes it.
    CVHP* NewProtocol(const CString& name)
    {
        auto made = std::make_unique<CVHP>();
        made->MakeDefaultHP(1);
        // This value belongs to one definition item, so its index goes in by pointer; item 0 is
        // the one the default protocol has.
        int item = 0;
        CString modality = L"CR";
        made->SetValue(1002, &item, &modality);
        CString text = name;
        made->SetValue(1001, &text, nullptr);
        int level = 3;
        made->SetValue(1007, &level, nullptr);
        made->SetGroupKey(3);
        made->SetUserKey(77);
        // The address is taken before release gives the protocol up to the manager. Callers may
        // use it while the manager keeps the protocol, but must not delete it.
        CVHP* raw = made.get();
        manager->NewHP(made.release());
        return raw;
    }
    // A start of the viewer: a fresh manager with an empty local folder lists the store.
    void Restart()
    {
        // The old manager is shut down before its replacement is built. Pointers to its protocols
        // are invalid afterwards, and a host registration made with its address must be renewed.
        manager->UnInitialize();
        fs::remove_all(root / "program");
        manager = std::make_unique<CVHPManager>();
        manager->CreateHPKey();
        // The search runs on a thread of its own, so the list may be read only after the wait.
        manager->BackGroundSearch();
        manager->WaitSearchThread();
    }

    fs::path root;
    std::string mediumSum;
    viewertesthost::ScopedHost host;
    LoaderTestSystemInfo info;
    protocoltest::ProfileFake profile;
    std::unique_ptr<CWLHPService> store;
    DiscStudyList studyList;
    viewertesthost::MonitorManagerFake monitors;
    std::unique_ptr<viewertesthost::MonitorFake> monitorObject;
    CVGUIControllerManager controllers;
    NamingWindows windows;
    corbant::IWindowSystem* previousWindows = nullptr;
    // Declared last and so destroyed first, while the store and the fakes it talks to still exist.
    std::unique_ptr<CVHPManager> manager;
};

// Follows one protocol through its life: created, renamed, listed and matched after a restart,
// then deleted. Each step is checked in the manager, in the request sent and in the stored file.
TEST_F(HPDiscStoreTest, ASavedProtocolIsStoredRenamedFetchedAndAppliedAtTheNextStart)
{
    manager->BackGroundSearch();
    manager->WaitSearchThread();
    ASSERT_EQ(manager->GetHPResInfoCount(), 1) << "the medium's protocol";

    CVHP* made = NewProtocol(L"Chest");
    ASSERT_EQ(manager->CreateHP(made), 1);
    EXPECT_EQ(manager->GetNewHP(), nullptr) << "no longer the editor's new protocol";
    // The medium holds 12 and the user's store is still empty, so the next free key is 13.
    EXPECT_EQ(made->GetHPKey(), 13) << "above every key of both stores";
    EXPECT_EQ(manager->FindHP(13), made);
    EXPECT_EQ(manager->GetSelectedKey(), 13);
    const fs::path create = Request(1, "create.xml");
    EXPECT_EQ(XPathText(create, "concat(/worklist/request/@object,'/',/worklist/request/@action)"), "HANGPROT/CREATE");
    // A create carries no key, because the store assigns it. For the same reason the name is sent
    // as "Chest(-1)" and stored as "Chest(13)".
    EXPECT_EQ(XPathText(create, "count(/worklist/request/hangprot/hangprot_key)"), "0");
    EXPECT_EQ(XPathText(create, "/worklist/request/hangprot/hangprot_name"), "Chest(-1)");
    EXPECT_EQ(XPathText(create, "count(/worklist/request/hangprot/station_key)"), "1") << "an empty station on a create";
    EXPECT_EQ(XPathText(create, "count(/worklist/request/hangprot/hangprot_xml_clob/Hanging_Protocol/Toolbar)"), "1")
        << "the protocol travels as an element with its toolbar";

    const fs::path stored = Own(13);
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_EQ(protocoltest::Xmllint("--noout", stored), "");
    EXPECT_EQ(XPathText(stored, "/hangprot/hangprot_name"), "Chest(13)");
    EXPECT_EQ(XPathText(stored, "/hangprot/hangprot_key"), "13");
    EXPECT_EQ(XPathText(stored, "/hangprot/modality_code"), "CR");
    EXPECT_NE(XPathText(stored, "/hangprot/update_dttm"), "");
    EXPECT_EQ(XPathText(stored, "count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Definitioninition_Module_Attribute)"), "1");
    EXPECT_EQ(XPathText(stored, "count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Environment_Module_Attributes)"), "1");
    EXPECT_EQ(XPathText(stored, "count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Display_Module_Attributes)"), "1");
    EXPECT_EQ(XPathText(stored, "count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Toolbar/@Simple)"), "1");
    EXPECT_TRUE(fs::exists(root / "cache" / "pelidor" / "HangingProtocol" / "Chest(13).xml")) << "the local copy";
    EXPECT_TRUE(fs::is_empty(root / "program")) << "nothing beside the program";
    // Kept to compare with the stamp written by the rename below.
    const std::string firstTime = XPathText(stored, "/hangprot/update_dttm");

    CString renamed = L"Chest 2";
    // Changes the protocol in memory only; the store learns of it through the save that follows.
    made->SetValue(1001, &renamed, nullptr);
    ASSERT_EQ(manager->SaveHPToDB(made), 1);
    const fs::path set = Request(1, "set.xml");
    EXPECT_EQ(XPathText(set, "concat(/worklist/request/@action,'/',/worklist/request/hangprot/hangprot_key,'/',"
                             "/worklist/request/hangprot/hangprot_name)"),
              "SET/13/Chest 2(13)");
    EXPECT_EQ(XPathText(stored, "/hangprot/hangprot_name"), "Chest 2(13)");
    // The two saves follow each other at once, so the stamps must differ even over so short a
    // time.
    EXPECT_NE(XPathText(stored, "/hangprot/update_dttm"), firstTime) << "every set stamps a new time";
    EXPECT_FALSE(fs::exists(root / "cache" / "pelidor" / "HangingProtocol" / "Chest(13).xml"));
    EXPECT_TRUE(fs::exists(root / "cache" / "pelidor" / "HangingProtocol" / "Chest 2(13).xml")) << "one local file, the new name";
    // The same object comes back, so the caller's pointer stays usable.
    EXPECT_EQ(manager->GetHPFromDB(13, 1), made) << "up to date: read from the local file";

    Restart();
    ASSERT_EQ(manager->GetHPResInfoCount(), 2);
    ASSERT_NE(manager->FindHP(13), nullptr) << "fetched in the start's batch";
    CString name;
    manager->FindHP(13)->GetValue(1001, &name, nullptr);
    EXPECT_EQ(name, L"Chest 2");
    // Both protocols are for one monitor, so the modality decides: CR leads to 13 and, below, CT
    // to 12. The chosen key is then read from monitor 0.
    ASSERT_EQ(manager->FindBestMatchingHP(1, 0, L"CR", L"", L"", L"", L""), 1);
    EXPECT_EQ(manager->GetHPKey(0), 13) << "the CR exam takes the saved protocol";
    ASSERT_EQ(manager->FindBestMatchingHP(1, 0, L"CT", L"", L"", L"", L""), 1);
    EXPECT_EQ(manager->GetHPKey(0), 12) << "the CT exam the medium's";

    ASSERT_EQ(manager->DeleteHPToDB(13, L"Chest 2"), 1);
    EXPECT_FALSE(fs::exists(stored));
    EXPECT_EQ(manager->FindHP(13), nullptr);
    EXPECT_EQ(manager->GetHPResInfoCount(), 1);
    // A second start reads the store afresh, which shows that the deletion reached the file and
    // not just the manager's list.
    Restart();
    EXPECT_EQ(manager->GetHPResInfoCount(), 1) << "deleted for good";
}

// Rename and delete are both tried on the medium's protocol. The store refuses, and the list, the
// local copy and the loaded protocol have to stay as they were.
TEST_F(HPDiscStoreTest, TheMediumsProtocolsRefuseSetAndDeleteWithAText)
{
    manager->BackGroundSearch();
    manager->WaitSearchThread();
    CVHP* medium = manager->FindHP(12);
    ASSERT_NE(medium, nullptr);
    // Exactly one more request after the save shows that the manager did ask the store, and that
    // the 0 is the store's answer.
    const size_t before = studyList.requests.size();
    // The protocol in memory now has the new name, while the record in the list keeps "Chest"
    // because the save fails.
    CString renamed = L"Lungs";
    medium->SetValue(1001, &renamed, nullptr);
    EXPECT_EQ(manager->SaveHPToDB(medium), 0);
    ASSERT_EQ(studyList.requests.size(), before + 1);
    EXPECT_EQ(manager->GetHPResInfo(0)->Name, L"Chest") << "the list keeps what the store holds";
    EXPECT_TRUE(fs::exists(root / "cache" / "pelidor" / "HangingProtocol" / "Chest(12).xml")) << "the old local file stays";
    EXPECT_EQ(manager->DeleteHPToDB(12, L"Chest"), 0);
    EXPECT_NE(manager->FindHP(12), nullptr);
    EXPECT_EQ(manager->GetHPResInfoCount(), 1);
    EXPECT_FALSE(fs::exists(root / "user")) << "nothing written for a refusal";

    // The service's own answers carry the reason.
    for (const wchar_t* request : {L"<worklist><request object=\"HANGPROT\" action=\"DELETE\"><hangprot><hangprot_key>12"
                                   L"</hangprot_key></hangprot></request></worklist>",
                                   L"<worklist><request object=\"HANGPROT\" action=\"DELETE\"><hangprot><hangprot_key>99"
                                   L"</hangprot_key></hangprot></request></worklist>"}) {
        // The two requests name key 12, which lies on the medium, and key 99, which neither store
        // has. Both must be turned down with a reason.
        ModuleMessageRecord record;
        record.first = viewertesthost::Parse(request);
        // The store writes its answer into this document, so it has to exist before the call.
        record.second = CreateEmptyXMLDocument(TRUE);
        EXPECT_EQ(store->Delete(&record), 0);
        const fs::path answer = Keep(root / "answer.xml", Narrow(record.second->Getxml()));
        EXPECT_EQ(XPathText(answer, "/worklist/response/@status"), "FAILURE");
        EXPECT_NE(XPathText(answer, "/worklist/response/error_msg"), "");
    }
}

// Sends a protocol out to a file and back in under another name, then makes copies in two further
// ways. The keys rise by one each time: 13 created, 14 imported, 15 copied from a document.
TEST_F(HPDiscStoreTest, ExportThenImportGivesTheSameModulesUnderANewKey)
{
    CVHP* made = NewProtocol(L"A-1-Chest");
    ASSERT_EQ(manager->CreateHP(made), 1);
    const fs::path exported = root / "exported.xml";
    // No key is passed: the export takes the selected protocol, which is the one just created.
    ASSERT_EQ(manager->ExportHP(CString(exported.wstring().c_str())), 1);
    EXPECT_EQ(XPathText(exported, "count(/Hanging_Protocol/Toolbar)"), "1");

    _HPRESPONSEINFO record;
    // The answer the fake naming dialog will give during the import.
    windows.name = L"A-1-Knee";
    ASSERT_EQ(manager->ImportHP(CString(exported.wstring().c_str()), record, 3), 1);
    EXPECT_EQ(windows.preset, L"A-1-Chest") << "the dialog is preset with the protocol's name";
    // 13 is in use, so the import gets the next key and leaves the exported protocol alone.
    EXPECT_EQ(record.HPKey, 14);
    EXPECT_EQ(record.UserType, L"SINGLE_USER");
    EXPECT_EQ(record.UserKey, 77);
    EXPECT_EQ(manager->GetSelectedKey(), 14);
    ASSERT_NE(manager->FindHP(14), nullptr);
    const fs::path stored = Own(14);
    EXPECT_EQ(XPathText(stored, "/hangprot/hangprot_name"), "A-1-Knee(14)");
    EXPECT_EQ(XPathText(stored, "/hangprot/hangprot_xml_clob/Hanging_Protocol/Definitioninition_Module_Attribute/Hanging_Protocol_Name"),
              "A-1-Knee");
    // The modules, canonical, are those exported.
    for (const char* module : {"Environment_Module_Attributes", "Display_Module_Attributes"}) {
        // Canonical XML removes differences of mere notation, such as attribute order, so a and b
        // differ only if the content does.
        std::string a;
        std::string b;
        testkit::RunTool("xmllint --xpath '/Hanging_Protocol/" + std::string(module) + "' " + testkit::Quote(exported) +
                             " | xmllint --c14n -",
                         &a);
        testkit::RunTool("xmllint --xpath '/hangprot/hangprot_xml_clob/Hanging_Protocol/" + std::string(module) + "' " +
                             testkit::Quote(stored) + " | xmllint --c14n -",
                         &b);
        // Two empty results would also be equal, so a path that matched nothing must fail here.
        EXPECT_FALSE(a.empty()) << module;
        EXPECT_EQ(a, b) << module;
    }

    // A protocol copied from another user's document is created as given, with the last priority.
    IXMLDOMDocumentPtr other = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(LoadXMLFile(other, CString(exported.wstring().c_str())));
    _HPRESPONSEINFO copy;
    // The caller fills in the name, type, group, modality and monitor count. The key and the
    // screen layout are filled in by the call and checked below.
    copy.Name = L"From another";
    copy.UserType = L"SITE";
    copy.GroupKey = 1;
    copy.Modality = L"CR";
    copy.MonitorCount = 1;
    EXPECT_EQ(manager->CreateCopiedHP(other, copy), 1);
    EXPECT_EQ(copy.HPKey, 15);
    EXPECT_EQ(copy.ScreenLayout, L"1");
    EXPECT_EQ(XPathText(Own(15), "/hangprot/hangprot_name"), "From another(15)");
    EXPECT_EQ(manager->FindHP(15), nullptr) << "it comes with the next search";
    EXPECT_EQ(manager->CreateCopiedHP(viewertesthost::Parse(L"<Hanging_Protocol/>"), copy), 0) << "no environment";
    // A null document is refused with 0 like one without an environment.
    EXPECT_EQ(manager->CreateCopiedHP(IXMLDOMDocumentPtr(), copy), 0);

    // A copy of a local protocol is the editor's new protocol under a name of its own.
    ASSERT_EQ(manager->CopyHP(14, L"A-1-Knee", 1), 1);
    ASSERT_NE(manager->GetNewHP(), nullptr);
    CString copied;
    manager->GetNewHP()->GetValue(1001, &copied, nullptr);
    EXPECT_EQ(copied, L"A-1-Knee_Copy");
    EXPECT_EQ(manager->GetNewHP()->GetHPKey(), -1);
    EXPECT_EQ(manager->GetNewHP()->GetGroupKey(), 1);
}

// Runs files that cannot be imported and a cancelled naming dialog through ImportHP, then one good
// import with an awkward name.
TEST_F(HPDiscStoreTest, ImportRefusalsAnswerZeroAndCreateNothing)
{
    CVHP two;
    two.MakeDefaultHP(2);
    IXMLDOMNodePtr element = CreateXMLDocument(L"Hanging_Protocol", TRUE);
    two.WriteXML(element);
    const fs::path twoScreens = root / "two.xml";
    SaveOwnerDocument(element, CString(twoScreens.wstring().c_str()));
    CVHP one;
    one.MakeDefaultHP(1);
    element = CreateXMLDocument(L"Hanging_Protocol", TRUE);
    one.WriteXML(element);
    const fs::path oneScreen = root / "one.xml";
    SaveOwnerDocument(element, CString(oneScreen.wstring().c_str()));
    const fs::path truncated = Keep(root / "truncated.xml", "<Hanging_Protocol><Environment_Module_Attr");
    const fs::path other = Keep(root / "other.xml", "<worklist/>");
    // The expected number of message boxes separates the silent refusals from those that tell the
    // user something.
    struct Case {
        fs::path file;
        INT_PTR answer;
        int boxes;
        const char* why;
    } cases[] = {
        {root / "missing.xml", IDOK, 0, "no file"},
        {truncated, IDOK, 0, "a truncated file"},
        {other, IDOK, 1, "no protocol in it (text 1060)"},
        {twoScreens, IDOK, 1, "two screens on one monitor (text 1061)"},
        {oneScreen, IDCANCEL, 0, "cancelled"},
    };
    for (const Case& c : cases) {
        // The windows fake is shared by the cases, so its counter starts again for each.
        windows.boxes = 0;
        windows.answer = c.answer;
        _HPRESPONSEINFO record;
        EXPECT_EQ(manager->ImportHP(CString(c.file.wstring().c_str()), record, 3), 0) << c.why;
        EXPECT_EQ(windows.boxes, c.boxes) << c.why;
    }
    // No step before this one creates a protocol, so the missing folder covers all five cases at
    // once.
    EXPECT_FALSE(fs::exists(root / "user")) << "nothing created";

    // A name the store takes but no file can: stored under its key, no local file.
    windows.answer = IDOK;
    windows.name = L"a/b \"q\"";
    _HPRESPONSEINFO record;
    ASSERT_EQ(manager->ImportHP(CString(oneScreen.wstring().c_str()), record, 3), 1);
    // The quotes and the slash survive in the stored name, since the file itself is called after
    // the key.
    EXPECT_EQ(XPathText(Own(record.HPKey), "/hangprot/hangprot_name"), "a/b \"q\"(" + std::to_string(record.HPKey) + ")");
    // Used as part of a path, the slash would have made a folder named "a".
    EXPECT_FALSE(fs::exists(root / "cache" / "pelidor" / "HangingProtocol" / "a"));
}

// Puts four files of different defects into the user's store and checks what is listed, what can
// be fetched and which key the next create receives.
TEST_F(HPDiscStoreTest, BadStoreFilesAreListedNeverAndFetchedAsNothing)
{
    // Made by hand, because the fixture does not create the folder.
    fs::create_directories(root / "user");
    // Complete apart from the protocol itself, so it can be listed but not fetched.
    Keep(root / "user" / "20.xml", "<hangprot><user_type>SITE</user_type><hangprot_key>20</hangprot_key><grop_key>1</grop_key>"
                                   "<hangprot_name>NoClob(20)</hangprot_name>"
                                   "<modality_code>MR</modality_code><update_dttm>T</update_dttm><monitor_count>1</monitor_count></hangprot>");
    Keep(root / "user" / "nokey.xml", "<hangprot><hangprot_name>NoKey</hangprot_name><hangprot_xml_clob/></hangprot>");
    // Cut off in the middle of a tag and so not well-formed, although its key could still be read
    // by eye.
    Keep(root / "user" / "21.xml", "<hangprot><hangprot_key>21</hangprot_key><hangprot_xml_clob><Hanging_Pro");
    // "12x" is not a number. Reading just its digits would give 12, the key of the medium's
    // protocol.
    Keep(root / "user" / "22.xml", "<hangprot><hangprot_key>12x</hangprot_key></hangprot>");
    manager->BackGroundSearch();
    manager->WaitSearchThread();
    EXPECT_EQ(manager->GetHPResInfoCount(), 2) << "the medium's and the one with a key";
    EXPECT_EQ(manager->FindHP(20), nullptr) << "no protocol without its XML";
    EXPECT_EQ(manager->GetHPFromDB(20, 1), nullptr);
    // A create keeps clear of every key in either store and of every file, whatever it holds.
    CVHP* made = NewProtocol(L"Next");
    ASSERT_EQ(manager->CreateHP(made), 1);
    // Known keys are 12 and 20, but the files 21.xml and 22.xml take up their numbers too,
    // whatever they contain. The first number above them all is 23, so no file is overwritten.
    EXPECT_EQ(made->GetHPKey(), 23);
    EXPECT_EQ(protocoltest::FileBytes(root / "user" / "21.xml"), "<hangprot><hangprot_key>21</hangprot_key><hangprot_xml_clob><Hanging_Pro")
        << "a broken file is left as it is";
}

} // namespace hpdiscstoretest

namespace hpdiscstoretest {

// What the user does in the editor; each step a control's own notification.
void Choose(CWnd& dialog, UINT id, const wchar_t* text)
{
    // -1 searches the list from its start. A text that is not there yet is added, so the caller
    // can pick values the dialog did not offer. SetCurSel sends no notification of its own, so the
    // dialog is told by hand.
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(id)));
    int at = combo->FindStringExact(-1, text);
    if (at < 0)
        at = combo->AddString(text);
    combo->SetCurSel(at);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
}

void Press(CWnd& dialog, UINT id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Setting the check mark does not notify the dialog, so the click follows, and in this order the
// handler finds the box already ticked.
void Tick(CWnd& dialog, UINT id)
{
    dialog.CheckDlgButton(static_cast<int>(id), BST_CHECKED);
    Press(dialog, id);
}

// The text is set first, so the handler of the change message reads the new one.
void Type(CWnd& dialog, UINT id, const wchar_t* text)
{
    dialog.SetDlgItemText(static_cast<int>(id), text);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}

// The first column of each row, in display order. A dialog without the list gives an empty result.
std::vector<std::string> Rows(CVHPDlg& dialog)
{
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(CVHPDlg::kProtocolList));
    std::vector<std::string> rows;
    for (int r = 0; list != nullptr && r < list->GetItemCount(); ++r)
        rows.push_back(Narrow(list->GetItemText(r, 0)));
    return rows;
}

// Creates a protocol with two image sets through the editor's controls, checks the stored file and
// the next start, then exports, deletes and imports it again through the buttons.
TEST_F(HPDiscStoreTest, TheEditorMakesAProtocolOfTwoImageSetsThatTheNextStartLists)
{
    using namespace hpdiscstoretest;
    // The dialog is not given a manager; it finds the one registered with the host, so this must
    // come before it opens.
    host.Viewer(corbant::kViewerHPManager, manager.get());
    manager->BackGroundSearch();
    manager->WaitSearchThread();
    std::vector<std::string> messages;
    // The hook writes into a local vector and has to be removed before the test returns.
    CXMsgBox::SetAnswerHook([&messages](const CString& text, int) {
        messages.push_back(Narrow(text));
        return IDOK;
    });
    struct Seen {
        // Observations are gathered while the dialog runs and checked after it has closed.
        std::vector<std::string> rowsAfterNew, rowsAfterSave;
        std::string prefix;
        int mode = -1;
        int imageSets = 0;
        int refusedSave = -2;
    } seen;
    CVHPDlg dialog;
    dialog.CalcDialogRect(RECT{0, 0, 1280, 1024});
    MakeUiThread();
    bool done = false;
    // A std::function rather than a plain lambda, so that it can name itself when it queues a
    // retry. It captures by reference, which holds because DoModal does not return before the last
    // press.
    std::function<void()> act = [&] {
        // A visible window is not enough: the list must have been filled as well, or the rows read
        // below would be missing.
        if (dialog.GetSafeHwnd() == nullptr || !::IsWindowVisible(dialog.GetSafeHwnd()) || dialog.IsProtocolFilled() == 0) {
            RunOnUiThreadAfter(20, act);
            return;
        }
        done = true;
        Press(dialog, CVHPDlg::kNew);
        seen.rowsAfterNew = Rows(dialog);
        // Changing the modality rewrites the fixed part of the name: the new row was "CT-1-New
        // HP", and the prefix read next is "CR-1".
        Choose(dialog, CVHPDlg::kMatchModality, L"CR");
        CString prefix;
        dialog.GetDlgItemText(CVHPDlg::kName, prefix);
        seen.prefix = Narrow(prefix);
        // Without a user part Save is refused before anything is written.
        Type(dialog, CVHPDlg::kNameSuffix, L"");
        Press(dialog, CVHPDlg::kSave);
        // The messages are not cleared beforehand, so a count of 1 also shows that none of the
        // earlier steps raised one.
        seen.refusedSave = static_cast<int>(messages.size());
        Type(dialog, CVHPDlg::kNameSuffix, L"PA");
        // One row by two columns gives two image sets, which the two descriptions below are meant
        // to fill.
        Choose(dialog, CVHPDlg::kImageSetLayout, L"1 X 2");
        seen.imageSets = dialog.GetUIParam()->GetVirtualMonitorCount();
        Tick(dialog, CVHPDlg::kSeriesDescCheck);
        Type(dialog, CVHPDlg::kSeriesDesc, L"PA");
        // Moves on to the second image set. Without it "LAT" would replace "PA" in the first.
        Press(dialog, CVHPDlg::kSMNext);
        Tick(dialog, CVHPDlg::kSeriesDescCheck);
        Type(dialog, CVHPDlg::kSeriesDesc, L"LAT");
        Press(dialog, CVHPDlg::kSave);
        seen.mode = dialog.GetMode();
        seen.rowsAfterSave = Rows(dialog);
        // Comes last because it closes the dialog; the mode and rows were read while its controls
        // still existed.
        Press(dialog, CVHPDlg::kApply);
    };
    RunOnUiThreadAfter(20, act);
    EXPECT_EQ(dialog.DoModal(), IDOK) << "Apply ends the editor";
    CXMsgBox::SetAnswerHook(nullptr);
    ASSERT_TRUE(done);
    EXPECT_EQ(seen.rowsAfterNew, (std::vector<std::string>{"Chest", "CT-1-New HP"}));
    EXPECT_EQ(seen.prefix, "CR-1");
    EXPECT_EQ(seen.refusedSave, 1) << "the empty user part";
    EXPECT_EQ(seen.imageSets, 2);
    EXPECT_EQ(seen.mode, CVHPDlg::kModeView) << "a saved protocol leaves the editor browsing";
    EXPECT_EQ(seen.rowsAfterSave, (std::vector<std::string>{"CR-1-PA", "Chest"})) << "the user's own first";
    const fs::path stored = Own(13);
    ASSERT_TRUE(fs::exists(stored));
    const std::string clob = "/hangprot/hangprot_xml_clob/Hanging_Protocol";
    EXPECT_EQ(XPathText(stored, clob + "//Hanging_Protocol_Name"), "CR-1-PA");
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Toolbar)"), "1");
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Display_Sets_Sequence/Item)"), "2");
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Image_Sets_Sequence/Item)"), "2");
    // Matches elements whose whole text is "PA". Together with the check on Item[2], it shows that
    // each description landed in its own image set.
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Image_Sets_Sequence/Item[1]//*[.='PA'])"), "1")
        << "the first image set's series description";
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Image_Sets_Sequence/Item[2]//*[.='LAT'])"), "1")
        << "the second image set's series description";
    EXPECT_EQ(XPathText(stored, "count(" + clob + "//Image_Box_Layout_Type[.='TILED'])"), "2");
    EXPECT_EQ(manager->GetHPKey(0), 13) << "Apply made it current";

    // This replaces the manager object, so the registration with the host is renewed further down,
    // before the second dialog opens.
    Restart();
    std::vector<std::string> listed;
    for (const auto& record : manager->GetResponseList())
        listed.push_back(Narrow(record->Name));
    EXPECT_EQ(listed, (std::vector<std::string>{"CR-1-PA", "Chest"}));
    ASSERT_EQ(manager->FindBestMatchingHP(1, 0, L"CR", L"", L"", L"", L""), 1) << "a CR study is laid out by it";
    EXPECT_EQ(manager->GetHPKey(0), 13);

    // Export, Delete and Import from the editor's buttons: the same modules come back.
    host.Viewer(corbant::kViewerHPManager, manager.get());
    const fs::path exported = root / "CR-1-PA.xml";
    // One path serves both file dialogs, so the import reads exactly what the export wrote.
    struct Chosen {
        fs::path path;
        int asked = 0;
    } chosen{exported};
    // The hook is a function with a user pointer, so the lambda captures nothing and reaches its
    // state through that pointer. Returning IDOK stands for a user who confirmed the file.
    SetFileDialogHook(
        [](CFileDialog& file, void* user) {
            auto* c = static_cast<Chosen*>(user);
            ++c->asked;
            file.SetPathName(CString(c->path.wstring().c_str()));
            return static_cast<int>(IDOK);
        },
        &chosen);
    CXMsgBox::SetAnswerHook([](const CString&, int) { return IDOK; });
    // The import asks for a name, and the windows fake answers with the one the protocol had
    // before.
    windows.name = L"CR-1-PA";
    std::vector<std::string> afterDelete, afterImport;
    CVHPDlg again;
    again.CalcDialogRect(RECT{0, 0, 1280, 1024});
    bool ended = false;
    std::function<void()> files = [&] {
        if (again.GetSafeHwnd() == nullptr || !::IsWindowVisible(again.GetSafeHwnd()) || again.IsProtocolFilled() == 0) {
            RunOnUiThreadAfter(20, files);
            return;
        }
        ended = true;
        // Exported before it is deleted: from then on the file is the source from which the import
        // restores it.
        Press(again, CVHPDlg::kExport);
        Press(again, CVHPDlg::kDelete);
        afterDelete = Rows(again);
        Press(again, CVHPDlg::kImport);
        afterImport = Rows(again);
        Press(again, CVHPDlg::kClose);
    };
    RunOnUiThreadAfter(20, files);
    again.DoModal();
    SetFileDialogHook(nullptr, nullptr);
    CXMsgBox::SetAnswerHook(nullptr);
    ASSERT_TRUE(ended);
    // Once for the export and once for the import; the deletion asks for no file.
    EXPECT_EQ(chosen.asked, 2);
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_EQ(XPathText(exported, "count(/Hanging_Protocol)"), "1");
    // The filters follow the current protocol: the user's CR protocols only.
    EXPECT_EQ(afterDelete, (std::vector<std::string>{}));
    EXPECT_EQ(afterImport, (std::vector<std::string>{"CR-1-PA"})) << "one row, under the store's key";
    // Deleting 13 left 12 as the highest key, so the import receives 13 again and the file has its
    // old name.
    const fs::path imported = Own(13);
    ASSERT_TRUE(fs::exists(imported));
    for (const char* module : {"Environment_Module_Attributes", "Display_Module_Attributes"}) {
        std::string a;
        std::string b;
        testkit::RunTool("xmllint --xpath '/Hanging_Protocol/" + std::string(module) + "' " + testkit::Quote(exported) +
                             " | xmllint --c14n -",
                         &a);
        testkit::RunTool("xmllint --xpath '/hangprot/hangprot_xml_clob/Hanging_Protocol/" + std::string(module) + "' " +
                             testkit::Quote(imported) + " | xmllint --c14n -",
                         &b);
        EXPECT_FALSE(a.empty()) << module;
        EXPECT_EQ(a, b) << module;
    }
}

// Drives the editor through refused saves, filter changes, the Enter key and Cancel. After each it
// checks that no row, preview or stored file is left over.
TEST_F(HPDiscStoreTest, TheEditorRefusesBadInputAndKeepsNothingHalfMade)
{
    host.Viewer(corbant::kViewerHPManager, manager.get());
    manager->BackGroundSearch();
    manager->WaitSearchThread();
    std::vector<std::string> messages;
    CXMsgBox::SetAnswerHook([&messages](const CString& text, int) {
        messages.push_back(Narrow(text));
        return IDOK;
    });
    // Looks the expected messages up in the string table, so the test does not depend on their
    // wording.
    const auto text = [](UINT id) { return Narrow(CVViewerMLSupport::GetString(id)); };
    struct Seen {
        // The initial values differ from the expected ones, such as 9 rows or mode -1, so a step
        // that was not reached fails its check.
        std::vector<std::string> slash, noType, refused;
        int modeAfterSlash = -1;
        size_t rowsAfterRefusal = 0;
        bool priorityByUser = false, priorityWithStation = true;
        size_t rowsAfterEnter = 9, rowsAfterOtherEnter = 9;
        size_t rowsAfterCancel = 9;
        int previewsAfterCancel = -1;
        int browseSave = 0;
        bool browseUnchanged = false;
    } seen;
    CVHPDlg dialog;
    dialog.CalcDialogRect(RECT{0, 0, 1280, 1024});
    MakeUiThread();
    bool done = false;
    std::function<void()> act = [&] {
        if (dialog.GetSafeHwnd() == nullptr || !::IsWindowVisible(dialog.GetSafeHwnd()) || dialog.IsProtocolFilled() == 0) {
            RunOnUiThreadAfter(20, act);
            return;
        }
        done = true;
        // Browsing, Save touches nothing and tells the caller so.
        CVHP* browsed = manager->GetCurSelHP();
        // The protocol as XML text before the save, to compare with the text afterwards. Without a
        // selected protocol the result stays false and the test fails.
        const std::string before = browsed != nullptr ? Narrow(protocoltest::WriteDocument(*browsed)->Getxml()) : "";
        seen.browseSave = dialog.SaveHP(0);
        seen.browseUnchanged = browsed != nullptr && Narrow(protocoltest::WriteDocument(*browsed)->Getxml()) == before;
        Press(dialog, CVHPDlg::kNew);
        Type(dialog, CVHPDlg::kNameSuffix, L"A/B");
        // Cleared before each save, so each list holds the messages of one attempt only.
        messages.clear();
        Press(dialog, CVHPDlg::kSave);
        seen.slash = messages;
        seen.modeAfterSlash = dialog.GetMode();
        Type(dialog, CVHPDlg::kNameSuffix, L"Box");
        // Emptied directly in the editor's parameters, so that with a valid name in place the
        // missing type is the reason for the refusal.
        dialog.GetUIParam()->GetSelectedImageBox()->ViewType.Empty();
        messages.clear();
        Press(dialog, CVHPDlg::kSave);
        seen.noType = messages;
        // Put back so that the next save passes the editor's own checks and gets as far as the
        // store.
        dialog.GetUIParam()->GetSelectedImageBox()->ViewType = L"2D";
        studyList.refuseCreate = true;
        messages.clear();
        Press(dialog, CVHPDlg::kSave);
        seen.refused = messages;
        seen.rowsAfterRefusal = Rows(dialog).size();
        // Back to normal, so the steps below do not depend on the forced refusal.
        studyList.refuseCreate = false;
        // The priority buttons: one user's protocols of one modality only.
        Choose(dialog, CVHPDlg::kLevelFilter, CVViewerMLSupport::GetString(1272));
        Choose(dialog, CVHPDlg::kModalityFilter, L"CT");
        seen.priorityByUser = dialog.GetDlgItem(CVHPDlg::kPriorityUp)->IsWindowEnabled() != FALSE;
        auto* stations = static_cast<CComboBox*>(dialog.GetDlgItem(CVHPDlg::kAETitleFilter));
        // The station is added with its item data before it is chosen. Choose then finds the text
        // and does not add a second entry without that data.
        stations->SetItemData(stations->AddString(L"CT_SCANNER"), 4);
        Choose(dialog, CVHPDlg::kAETitleFilter, L"CT_SCANNER");
        seen.priorityWithStation = dialog.GetDlgItem(CVHPDlg::kPriorityUp)->IsWindowEnabled() != FALSE;
        // The three filters are set back to one and the same entry, so they do not narrow the list
        // in the steps that follow.
        Choose(dialog, CVHPDlg::kAETitleFilter, CVViewerMLSupport::GetString(1375));
        Choose(dialog, CVHPDlg::kLevelFilter, CVViewerMLSupport::GetString(1375));
        Choose(dialog, CVHPDlg::kModalityFilter, CVViewerMLSupport::GetString(1375));
        // Enter in the search item refreshes the list with the typed text; elsewhere nothing.
        CWnd* search = dialog.GetDlgItem(CVHPDlg::kSearchItem);
        search->SetWindowText(L"NOSUCHPART");
        // The search text is already in place while the focus is on the name field, so an
        // unchanged row count shows that Enter there does not start the search.
        dialog.GetDlgItem(CVHPDlg::kNameSuffix)->SetFocus();
        MSG enter{dialog.GetDlgItem(CVHPDlg::kNameSuffix)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        dialog.PreTranslateMessage(&enter);
        seen.rowsAfterOtherEnter = Rows(dialog).size();
        search->SetFocus();
        // The same key message, now aimed at the search field, which has the focus as well.
        enter.hwnd = search->GetSafeHwnd();
        dialog.PreTranslateMessage(&enter);
        // No protocol matches the typed text, so the refreshed list is empty. That is why the new
        // protocol made next is the only row.
        seen.rowsAfterEnter = Rows(dialog).size();
        // Cancel of a new protocol that is the only row empties the list and the previews.
        Press(dialog, CVHPDlg::kNew);
        Press(dialog, CVHPDlg::kCancel);
        seen.rowsAfterCancel = Rows(dialog).size();
        seen.previewsAfterCancel = dialog.GetMonitorWndCount();
        Press(dialog, CVHPDlg::kClose);
    };
    RunOnUiThreadAfter(20, act);
    dialog.DoModal();
    CXMsgBox::SetAnswerHook(nullptr);
    ASSERT_TRUE(done);
    // -1 rather than 0, so a caller can tell "nothing to save" from a save that failed.
    EXPECT_EQ(seen.browseSave, -1);
    EXPECT_TRUE(seen.browseUnchanged) << "no module rewritten in browse mode";
    EXPECT_EQ(seen.slash, (std::vector<std::string>{text(1070)}));
    EXPECT_EQ(seen.modeAfterSlash, CVHPDlg::kModeNew) << "a refused name keeps the new protocol open";
    EXPECT_EQ(seen.noType, (std::vector<std::string>{text(1068)}));
    EXPECT_EQ(seen.rowsAfterRefusal, 2u) << "the medium's and the unsaved one, no stored row";
    // 13 is the key the refused protocol would have received.
    EXPECT_FALSE(fs::exists(Own(13))) << "nothing stored";
    EXPECT_TRUE(seen.priorityByUser);
    EXPECT_FALSE(seen.priorityWithStation);
    EXPECT_EQ(seen.rowsAfterOtherEnter, 1u);
    EXPECT_EQ(seen.rowsAfterEnter, 0u);
    EXPECT_EQ(seen.rowsAfterCancel, 0u);
    EXPECT_EQ(seen.previewsAfterCancel, 0);
    // Cancel gave the unsaved protocol up in the manager too, not just in the dialog's list.
    EXPECT_EQ(manager->GetNewHP(), nullptr);
}

} // namespace hpdiscstoretest
