// The setting manager: option pages in tree order, private copies of the configuration,
// profiles, nodes written back (checked with xmllint), the study list's profile answers,
// bad input, and eight threads at once.
#include "FakeModule.h"
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/VelornaApp.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XSavedOptionsMerge.h"
#include "Shell/XSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "ui/PropertySheet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The values are relied on by name: "fast", preset 2 and zoom 1 are what the tests look for. The
// two flags differ in case on purpose of the identity test, which expects isadmin "TRUE" to count
// and inside_client "true" not to.
constexpr const wchar_t* kProfile = LR"(<worklist><profile>
  <user_info><user_key>42</user_key><isadmin>TRUE</isadmin><inside_client>true</inside_client>
    <id>anna</id><name>Anna Berg</name></user_info>
  <viewer_config>
    <General><Load_Setting mode="1">fast</Load_Setting><Toolbar_Preset>2</Toolbar_Preset></General>
    <View2D><Zoom>1</Zoom></View2D>
  </viewer_config></profile></worklist>)";

// A text that does not parse is reported as a failure, but the document is still returned, so the
// caller goes on with an empty one.
IXMLDOMDocumentPtr Parse(const CString& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(text));
    return document;
}

// The cast goes to the interface first and from there down to the class, so the compiler can
// adjust the address if the interface is not its first base. The object is global to the process:
// an identity set by one profile is still there for the next.
CXInfoFromServer& ServerInfo()
{
    return *static_cast<CXInfoFromServer*>(static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)));
}

// The shell's xmllint --xpath answer over an XML text.
std::string XPathOfText(const CString& xml, const std::string& xpath)
{
    // The file names are fixed, so each call overwrites the last one's files and two calls must
    // not run at once. The expression stands in single quotes for the shell and therefore must not
    // contain one. A query that fails gives an empty answer, because its error text is thrown
    // away.
    const std::string file = shelltest::TmpDir() + "/config.xml";
    shelltest::WriteFile(file, shelltest::Narrow(xml));
    const std::string out = shelltest::TmpDir() + "/xpath.txt";
    shelltest::Run("xmllint --xpath '" + xpath + "' " + file + " > " + out + " 2>/dev/null");
    std::string answer = shelltest::ReadFile(out);
    // xmllint ends its answer with a line break, which would spoil a comparison with the plain
    // value.
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

std::string XPathOfConfig(CXSettingManager& manager, const std::string& xpath)
{
    return XPathOfText(manager.GetConfigXml(), xpath);
}

TEST(SettingManager, PagesInTreeOrder)
{
    CXSettingManager manager;
    auto* a = new CPropertyPage;
    auto* b = new CPropertyPage;
    auto* c = new CPropertyPage;
    auto* d = new CPropertyPage;
    auto* e = new CPropertyPage;
    auto* orphan = new CPropertyPage;
    // Never added to the manager, only named as a parent further down. It can live on the stack
    // because the manager deletes only the pages it was given.
    CPropertyPage unregistered;
    const auto module = reinterpret_cast<HINSTANCE>(0x1234);
    EXPECT_EQ(manager.GetFirstPage(nullptr), nullptr);
    // After the title come the level, the parent and the place among the neighbours. D with place
    // 1 goes before A with place 2, and A's children B and C follow, which gives DABC although A
    // was added first.
    manager.AddPage(a, 101, module, L"A", 0, nullptr, 2);
    manager.AddPage(b, 102, module, L"B", 1, a, 0);
    manager.AddPage(c, 103, module, L"C", 1, a, 1);
    manager.AddPage(d, 104, module, L"D", 0, nullptr, 1);
    auto titles = [&] {
        CString all;
        for (int i = 0; i < manager.GetPageCount(); ++i)
            all += manager.GetPageInfo(i)->strTitle;
        return all;
    };
    EXPECT_EQ(titles(), L"DABC");
    manager.AddPage(e, 105, module, L"E", 0, nullptr, 3);
    // E is a top-level page with place 3, so it lands behind A and in front of A's children.
    EXPECT_EQ(titles(), L"DAEBC");
    manager.AddPage(orphan, 106, module, L"O", 1, &unregistered, 0);
    // A page whose parent is unknown to the manager is not refused; it goes to the very front and
    // becomes the first page.
    EXPECT_EQ(titles(), L"ODAEBC");
    EXPECT_EQ(manager.GetFirstPage(nullptr), orphan);
    // Six pages have the indices 0 to 5, so 6 and -1 are the nearest ones outside and both give
    // null.
    EXPECT_EQ(manager.GetPageInfo(6), nullptr);
    EXPECT_EQ(manager.GetPageInfo(-1), nullptr);
    // In ODAEBC index 4 is B, which was added with template 102 and parent a.
    EXPECT_EQ(manager.GetPageInfo(4)->nTemplateId, 102);
    EXPECT_EQ(manager.GetPageInfo(4)->pParentPage, a);
    // AddPage also writes the module into the page's own sheet data, where the dialog template is
    // looked up when the page is created.
    EXPECT_EQ(a->m_psp.hInstance, module);
    EXPECT_EQ(manager.CloseSetting(), 1);  // deletes the pages (AddressSanitizer sees leaks)
    EXPECT_EQ(manager.GetPageCount(), 0);
}

TEST(SettingManager, PrivateCopiesAndNodesWrittenBack)
{
    // LoadSetting reads this file, so one left by another test would make the configuration below
    // start out filled.
    std::remove(shelltest::Narrow(CXSettingManager::GetSavedConfigFile()).c_str());
    CXSettingManager manager;
    EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/General/Load_Setting"), nullptr);  // before LoadSetting
    manager.LoadSetting();
    EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/General/Load_Setting"), nullptr);  // empty configuration
    // Removing a child from an empty configuration still answers 1 and still marks it as modified.
    EXPECT_EQ(manager.SetSettingNode(L"General", L"Load_Setting", nullptr), 1);
    EXPECT_EQ(manager.IsModified(), 1);
    // The owner is just a pointer that is kept and given back; any address will do here.
    EXPECT_EQ(manager.SetUserProfile(&manager, Parse(kProfile)), 1);
    EXPECT_EQ(manager.GetProfileOwner(), &manager);

    IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Gettext(), L"fast");
    // Only the private copy changes. The configuration takes the new text when the node is handed
    // to SetSettingNode further down.
    node->Puttext(L"changed");
    EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/General/Load_Setting")->Gettext(), L"fast");
    EXPECT_EQ(manager.GetSettingNode(L"//nothing"), nullptr);
    EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/[["), nullptr);  // does not parse

    EXPECT_EQ(manager.SetSettingNode(L"General", L"Load_Setting", node), 1);
    EXPECT_EQ(XPathOfConfig(manager, "string(/viewer_config/General/Load_Setting)"), "changed");
    // A count of 1 shows that the node replaced the old child and was not added beside it; the
    // attribute came along and the neighbour Toolbar_Preset was left alone.
    EXPECT_EQ(XPathOfConfig(manager, "count(/viewer_config/General/Load_Setting)"), "1");
    EXPECT_EQ(XPathOfConfig(manager, "string(/viewer_config/General/Load_Setting/@mode)"), "1");
    EXPECT_EQ(XPathOfConfig(manager, "string(/viewer_config/General/Toolbar_Preset)"), "2");

    // A node whose text form is no document (an attribute) cannot be copied: the old child stays.
    IXMLDOMNodePtr attribute = SelectSingleNode(node, L"@mode");
    ASSERT_TRUE(attribute);
    EXPECT_EQ(manager.SetSettingNode(L"General", L"Load_Setting", attribute), 0);
    EXPECT_EQ(XPathOfConfig(manager, "string(/viewer_config/General/Load_Setting)"), "changed");

    // A null node removes the child; an unknown group changes nothing.
    EXPECT_EQ(manager.SetSettingNode(L"View2D", L"Zoom", nullptr), 1);
    EXPECT_EQ(XPathOfConfig(manager, "count(/viewer_config/View2D/*)"), "0");
    // The answer is 1 even though no such group exists, and also for a group name that does not
    // parse as a path. So 1 does not tell that something was changed, and the count below checks
    // that no stray copy went in.
    EXPECT_EQ(manager.SetSettingNode(L"Missing", L"Zoom", node), 1);
    EXPECT_EQ(manager.SetSettingNode(L"[[", L"Zoom", node), 1);
    EXPECT_EQ(XPathOfConfig(manager, "count(//Load_Setting)"), "1");
    EXPECT_EQ(manager.SaveSetting(), 1);
    EXPECT_EQ(manager.CloseSetting(), 1);
    // Closing drops the configuration, so lookups answer null again, as they did before
    // LoadSetting.
    EXPECT_EQ(manager.GetSettingNode(L"//viewer_config"), nullptr);
}

// What a load of the live configuration's text gives: the copy callers had always been given.
IXMLDOMDocumentPtr TextCopyOf(CXSettingManager& manager)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    EXPECT_TRUE(document->loadXML(manager.GetConfigXml()));
    return document;
}

// xmllint's canonical form of an XML text.
std::string Canonical(const CString& xml, const std::string& name)
{
    const std::string file = shelltest::TmpDir() + "/" + name + ".xml";
    shelltest::WriteFile(file, shelltest::Narrow(xml));
    const std::string out = file + ".c14n";
    shelltest::Run("xmllint --c14n " + file + " > " + out + " 2>&1");
    return shelltest::ReadFile(out);
}

TEST(SettingManager, CopiesAreTheLoadedTextOfTheConfigurationAsItStands)
{
    const std::string saved = shelltest::Narrow(CXSettingManager::GetSavedConfigFile());
    // A case fills the configuration in one of two ways: from a saved file read by LoadSetting, or
    // from a profile handed over after a load that found no file.
    struct Case {
        const char* name;
        const char* file;           // the saved configuration LoadSetting reads, or null
        const wchar_t* profile;     // else the profile handed over
        const wchar_t* removeGroup; // a child removed before the copies are compared
        const wchar_t* removeChild;
    };
    const Case cases[] = {
        {"declaration, comments and an instruction around the element",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept --><?app x=1?>\n"
         "<viewer_config><General><Load_Setting mode=\"1\">fast</Load_Setting></General></viewer_config>\n"
         "<!-- after -->",
         nullptr, nullptr, nullptr},
        {"character data, entities and non-ASCII text", nullptr,
         LR"(<p><user_info><user_key>1</user_key></user_info><viewer_config><General>)"
         LR"(<Load_Setting a="x&amp;y&#10;z"><![CDATA[<raw> & ]]>&lt;t&gt; Ä€</Load_Setting>)"
         LR"(<!--c--><Empty/></General></viewer_config></p>)",
         nullptr, nullptr},
        // The removal leaves two text nodes side by side, which a load of the text joins.
        {"texts left side by side", nullptr,
         LR"(<p><user_info><user_key>1</user_key></user_info><viewer_config>)"
         LR"(<General>a<Load_Setting>x</Load_Setting>b</General></viewer_config></p>)",
         L"General", L"Load_Setting"},
    };
    for (const Case& c : cases) {
        // The file of the case before goes first, so a case without one starts from an empty
        // configuration.
        std::remove(saved.c_str());
        if (c.file != nullptr)
            shelltest::WriteFile(saved, c.file);
        CXSettingManager manager;
        manager.LoadSetting();
        if (c.profile != nullptr) {
            ASSERT_EQ(manager.SetUserProfile(nullptr, Parse(c.profile)), 1) << c.name;
        }
        // In the third case this leaves the texts "a" and "b" as two nodes in the live tree.
        // Loading its text gives one node "ab", so a copy must have one child under General as
        // well, not two.
        if (c.removeGroup != nullptr)
            manager.SetSettingNode(c.removeGroup, c.removeChild, nullptr);
        const IXMLDOMDocumentPtr expected = TextCopyOf(manager);
        // The paths pick the root element, a group, the first node of the group, which is a text
        // in the third case, and the first attribute.
        for (const wchar_t* xpath : {L"//viewer_config", L"//General", L"//General/node()[1]", L"//@*"}) {
            const IXMLDOMNodePtr want = SelectSingleNode(expected, xpath);
            const IXMLDOMNodePtr node = manager.GetSettingNode(xpath);
            // The third case has no attribute at all, so for the last path both sides must be
            // null, and the loop then goes on to the next path.
            ASSERT_EQ(bool(node), bool(want)) << c.name << " " << shelltest::Narrow(xpath);
            if (!node)
                continue;
            EXPECT_EQ(node->GetnodeType(), want->GetnodeType()) << c.name;
            EXPECT_EQ(node->Getxml(), want->Getxml()) << c.name << " " << shelltest::Narrow(xpath);
            EXPECT_EQ(node->GetchildNodes()->Getlength(), want->GetchildNodes()->Getlength()) << c.name;
            // The whole document behind the node is compared, since a caller may walk from the
            // node to its parent or its neighbours and must find there what a loaded text would
            // hold.
            const IXMLDOMDocumentPtr copy = node->GetownerDocument();
            EXPECT_EQ(copy->Getxml(), expected->Getxml()) << c.name;
            EXPECT_EQ(Canonical(copy->Getxml(), "copy"), Canonical(manager.GetConfigXml(), "live")) << c.name;
        }
        manager.CloseSetting();
    }
    // Closing a modified configuration saves it, so the last case may leave a file that the next
    // test would load.
    std::remove(saved.c_str());
}

TEST(SettingManager, EveryCopyIsPrivateAndEveryChangeIsSeenByTheNextOne)
{
    std::remove(shelltest::Narrow(CXSettingManager::GetSavedConfigFile()).c_str());
    CXSettingManager manager;
    manager.LoadSetting();
    ASSERT_EQ(manager.SetUserProfile(nullptr, Parse(kProfile)), 1);
    const CString live = manager.GetConfigXml();
    const CString xpath = L"//viewer_config/General/Load_Setting";

    // Changing a copy anywhere (the node, its parent, another group of its document) reaches
    // neither the configuration nor the next copy nor a copy taken before.
    IXMLDOMNodePtr first = manager.GetSettingNode(xpath);
    IXMLDOMNodePtr second = manager.GetSettingNode(xpath);
    ASSERT_TRUE(first && second);
    first->Puttext(L"changed");
    first->GetparentNode()->appendChild(first->GetownerDocument()->createElement(L"Added"));
    RemoveNode(SelectSingleNode(first, L"//View2D"));
    EXPECT_EQ(second->Gettext(), L"fast");
    EXPECT_TRUE(SelectSingleNode(second, L"//View2D"));
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"fast");
    EXPECT_EQ(manager.GetSettingNode(L"//General/Added"), nullptr);
    EXPECT_TRUE(manager.GetSettingNode(L"//View2D/Zoom"));
    // Comparing the whole text also catches a change in places that the single lookups above do
    // not visit.
    EXPECT_EQ(manager.GetConfigXml(), live);

    // Each way the configuration changes is seen by the next copy.
    EXPECT_EQ(manager.SetSettingNode(L"General", L"Load_Setting", first), 1);
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"changed");
    // A null node is the second way of changing the configuration: the child is gone from the next
    // copy.
    EXPECT_EQ(manager.SetSettingNode(L"General", L"Toolbar_Preset", nullptr), 1);
    EXPECT_EQ(manager.GetSettingNode(L"//General/Toolbar_Preset"), nullptr);
    EXPECT_EQ(manager.SetSettingNode(L"Missing", L"Zoom", first), 1);  // no group: nothing changes
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"changed");
    first->Puttext(L"after it was handed in");  // the configuration holds its own copy
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"changed");
    // No saved file was there at the load, so nothing is laid over this profile and it replaces
    // the configuration whole: "changed" gives way to "new" and View2D goes.
    ASSERT_EQ(manager.SetUserProfile(nullptr, Parse(LR"(<p><user_info><user_key>1</user_key></user_info>)"
                                                    LR"(<viewer_config><General><Load_Setting>new</Load_Setting>)"
                                                    LR"(</General></viewer_config></p>)")),
              1);
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"new");
    EXPECT_EQ(manager.GetSettingNode(L"//View2D"), nullptr);
    // Closing writes the modified configuration to the file before dropping it, which is why the
    // same manager can load "new" again below.
    manager.CloseSetting();
    EXPECT_EQ(manager.GetSettingNode(xpath), nullptr);
    manager.LoadSetting();  // the saved file of the closed run
    EXPECT_EQ(manager.GetSettingNode(xpath)->Gettext(), L"new");
    manager.CloseSetting();
    std::remove(shelltest::Narrow(CXSettingManager::GetSavedConfigFile()).c_str());
}

TEST(SettingManager, ProfilesHandTheIdentityOver)
{
    CXSettingManager manager;
    manager.LoadSetting();
    // A null owner is accepted; the answer 1 means that a configuration was taken over.
    EXPECT_EQ(manager.SetUserProfile(nullptr, Parse(kProfile)), 1);
    EXPECT_EQ(ServerInfo().GetUserKey(), 42);
    EXPECT_EQ(ServerInfo().IsAdmin(), 1);
    EXPECT_EQ(ServerInfo().Volumes().IsInsideClient(), 0); // only "TRUE" counts
    EXPECT_EQ(ServerInfo().User().GetUserId(), L"anna");
    EXPECT_EQ(ServerInfo().GetUserName(), L"Anna Berg");

    // user_info without viewer_config: the identity goes, the configuration stays.
    EXPECT_EQ(manager.SetUserProfile(nullptr, Parse(L"<p><user_info><user_key>7x</user_key><id>ben</id></user_info></p>")), 0);
    EXPECT_EQ(ServerInfo().GetUserKey(), 7);
    EXPECT_EQ(ServerInfo().User().GetUserId(), L"ben");
    EXPECT_EQ(ServerInfo().IsAdmin(), 1);  // absent elements are left as they were
    EXPECT_TRUE(manager.GetSettingNode(L"//viewer_config/View2D/Zoom"));

    // No user_info: nothing is read, not even the configuration.
    EXPECT_EQ(manager.SetUserProfile(nullptr, Parse(L"<p><viewer_config><G><K>1</K></G></viewer_config></p>")), 0);
    EXPECT_FALSE(manager.GetSettingNode(L"//viewer_config/G"));
    EXPECT_EQ(manager.SetUserProfile(nullptr, nullptr), 0);
    manager.CloseSetting();
}

// Options written back outlive the run: the next start reads them, as xmllint reads the file;
// a damaged file, or one that cannot be written, leaves the options as they were.
TEST(SettingManager, SavedOptionsOutliveTheRun)
{
    const std::string saved = shelltest::Narrow(CXSettingManager::GetSavedConfigFile());
    // The first run must start without a file, or SaveSetting on the fresh configuration would
    // have something to write.
    std::remove(saved.c_str());
    {
        CXSettingManager manager;
        manager.LoadSetting();
        EXPECT_EQ(manager.SaveSetting(), 0);  // nothing to write: no file
        // The shell's test answers with a status other than 0 when the file does not exist.
        EXPECT_NE(shelltest::Run("test -e " + saved), 0);
        ASSERT_EQ(manager.SetUserProfile(nullptr, Parse(kProfile)), 1);
        IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
        ASSERT_TRUE(node);
        node->Puttext(L"kept");
        manager.SetSettingNode(L"General", L"Load_Setting", node);
        // SaveSetting is not called after the change: closing alone has to write the file that the
        // checks below read.
        EXPECT_EQ(manager.CloseSetting(), 1);  // modified: saved
    }
    // The shell drops the line break at the end of xmllint's answer before comparing, and Run
    // gives 0 when the two texts are equal.
    EXPECT_EQ(shelltest::Run("test \"$(xmllint --xpath 'string(/viewer_config/General/Load_Setting)' " + saved +
                             ")\" = kept"),
              0);
    {
        CXSettingManager manager;
        manager.LoadSetting();
        IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
        ASSERT_TRUE(node);
        EXPECT_EQ(node->Gettext(), L"kept");
        // A folder in the file's place: the write fails and the configuration stays as it is.
        std::remove(saved.c_str());
        // The file inside keeps the folder from being removed as an empty one, and a folder can be
        // neither opened for writing nor replaced by renaming a file onto it.
        ASSERT_EQ(shelltest::Run("mkdir " + saved + " && touch " + saved + "/x"), 0);
        EXPECT_EQ(manager.SetSettingNode(L"General", L"Load_Setting", nullptr), 1);
        EXPECT_EQ(manager.SaveSetting(), 0);
        // A failed save must leave the mark set, or a later save or close would take the change as
        // already written.
        EXPECT_EQ(manager.IsModified(), 1);
        shelltest::Run("rm -r " + saved);
    }
    // One text breaks off in the middle, one is empty and one is no XML at all. Each has to give
    // an empty configuration and not a half-read one.
    for (const char* damaged : {"<viewer_config><General>", "", "not xml"}) {
        shelltest::WriteFile(saved, damaged);
        CXSettingManager manager;
        manager.LoadSetting();
        EXPECT_EQ(manager.GetSettingNode(L"//viewer_config"), nullptr) << damaged;
    }
    std::remove(saved.c_str());
    // Loading a damaged file keeps a copy of it aside, so that copy has to be cleared away too.
    std::remove(shelltest::Narrow(CXSettingManager::GetDamagedConfigFile()).c_str());
}

// The user's saved options over a profile's: the saved ones win, the profile fills in what the
// saved file never held, lists go whole.
TEST(SettingManager, SavedOptionsAreLaidOverTheProfile)
{
    struct Case {
        const char* name;
        const wchar_t* saved;  // null: no saved file
        // Each answer is compared as text, so counts are written as strings as well.
        std::vector<std::pair<std::string, std::string>> expected;  // xmllint xpath, answer
    };
    // This is the bare configuration, without the user_info and the wrapper of a whole profile,
    // because the merge takes the viewer_config element itself.
    const CString profile = LR"(<viewer_config version="2" mode="medium">)"
                            LR"(<General><GUI_Option><Confirm_before_close>1</Confirm_before_close>)"
                            LR"(<Message_Display_Duration>1 sec</Message_Display_Duration></GUI_Option>)"
                            LR"(<ui_map><key_map key_code="1"/><key_map key_code="2"/></ui_map>)"
                            LR"(<Toolbar_Preset><Simple_Default>A</Simple_Default></Toolbar_Preset></General>)"
                            LR"(<_2D><display><click_or_wheel_sync>1</click_or_wheel_sync></display></_2D>)"
                            LR"(</viewer_config>)";
    const Case cases[] = {
        {"no saved file: the profile's own", nullptr,
         {{"string(//Confirm_before_close)", "1"}, {"count(//key_map)", "2"}, {"string(/viewer_config/@mode)", "medium"}}},
        {"a changed value wins, its neighbours stay the profile's",
         LR"(<viewer_config><General><GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option>)"
         LR"(</General></viewer_config>)",
         {{"string(//Confirm_before_close)", "0"},
          {"count(//Confirm_before_close)", "1"},
          {"string(//Message_Display_Duration)", "1 sec"},
          {"string(//Simple_Default)", "A"},
          {"string(//click_or_wheel_sync)", "1"}}},
        {"groups and values only the user has are added, attributes merge",
         LR"(<viewer_config mode="user" extra="x"><OPTION><Screen VOI="16737380"/></OPTION>)"
         LR"(<General><Load_Setting Type="fast"/></General></viewer_config>)",
         {{"string(//OPTION/Screen/@VOI)", "16737380"},
          {"string(//General/Load_Setting/@Type)", "fast"},
          {"string(/viewer_config/@mode)", "user"},
          {"string(/viewer_config/@version)", "2"},
          {"string(/viewer_config/@extra)", "x"},
          {"string(//Confirm_before_close)", "1"}}},
        {"a saved list replaces the profile's list whole, in its place",
         LR"(<viewer_config><General><ui_map><key_map key_code="9"/></ui_map></General></viewer_config>)",
         {{"count(//key_map)", "1"}, {"string(//key_map/@key_code)", "9"},
          {"name(/viewer_config/General/*[2])", "ui_map"}}},
        {"a value saved empty stays empty",
         LR"(<viewer_config><General><Toolbar_Preset/></General></viewer_config>)",
         {{"count(//Toolbar_Preset/*)", "0"}, {"count(//Toolbar_Preset)", "1"}}},
        {"a saved file of another root is not laid over",
         LR"(<other><General><GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option></General></other>)",
         {{"string(//Confirm_before_close)", "1"}}},
    };
    // The same element serves each case. If a merge wrote into it, the next case would start from
    // the leftovers of the one before, which is what the last check of the loop guards against.
    IXMLDOMNodePtr profileConfig = Parse(profile)->GetdocumentElement();
    for (const Case& c : cases) {
        const IXMLDOMDocumentPtr saved = c.saved != nullptr ? Parse(c.saved) : IXMLDOMDocumentPtr();
        // Without a baseline there is no telling which saved values the user changed, so each of
        // them counts as the user's and wins over the profile.
        const IXMLDOMDocumentPtr merged = MergeSavedOptions(profileConfig, saved);
        ASSERT_TRUE(merged) << c.name;
        for (const auto& [xpath, answer] : c.expected)
            EXPECT_EQ(XPathOfText(merged->Getxml(), xpath), answer) << c.name << ": " << xpath;
        EXPECT_EQ(profileConfig->Getxml(), Parse(profile)->GetdocumentElement()->Getxml()) << c.name;  // untouched
    }
    // Without a profile there is nothing to lay the options over: the result is null, not the
    // saved document.
    EXPECT_FALSE(MergeSavedOptions(nullptr, Parse(profile)));

    // With the baseline the saved file was made from, only what differs from it is the user's:
    // the rest follows the profile, even where it changed since.
    const CString baseline = LR"(<viewer_config mode="medium"><General><GUI_Option>)"
                             LR"(<Confirm_before_close>1</Confirm_before_close><Message_Display_Duration>3 sec)"
                             LR"(</Message_Display_Duration></GUI_Option><ui_map><key_map key_code="5"/></ui_map>)"
                             LR"(</General></viewer_config>)";
    // Against the baseline two things differ here: the confirmation went from 1 to 0, and
    // Load_Setting is new. Just these two may reach the result as the user's.
    const CString saved = LR"(<viewer_config mode="medium"><General><GUI_Option>)"
                          LR"(<Confirm_before_close>0</Confirm_before_close><Message_Display_Duration>3 sec)"
                          LR"(</Message_Display_Duration></GUI_Option><ui_map><key_map key_code="5"/></ui_map>)"
                          LR"(<Load_Setting Type="HOME"/></General></viewer_config>)";
    // The order is profile, saved file, baseline. Swapping the last two would take the user's old
    // values for the changed ones.
    const IXMLDOMDocumentPtr merged = MergeSavedOptions(profileConfig, Parse(saved), Parse(baseline));
    ASSERT_TRUE(merged);
    const std::pair<std::string, std::string> expected[] = {
        {"string(//Confirm_before_close)", "0"},            // changed by the user
        {"string(//Message_Display_Duration)", "1 sec"},    // as the baseline: the profile's
        {"count(//key_map)", "2"},                          // a list as the baseline: the profile's
        {"string(//Load_Setting/@Type)", "HOME"},           // not in the baseline: the user's
        {"string(/viewer_config/@mode)", "medium"},
        {"string(//click_or_wheel_sync)", "1"},
    };
    for (const auto& [xpath, answer] : expected)
        EXPECT_EQ(XPathOfText(merged->Getxml(), xpath), answer) << xpath;
}

// The medium hands its profile over at every start: what the user saved in the run before
// survives it, and the medium's options are the defaults of the rest.
TEST(SettingManager, TheNextStartOnTheSameMediumKeepsTheSavedOptions)
{
    const std::string saved = shelltest::Narrow(CXSettingManager::GetSavedConfigFile());
    std::remove(saved.c_str());
    {
        CXSettingManager manager;
        manager.LoadSetting();
        ASSERT_EQ(manager.SetUserProfile(&manager, Parse(kProfile)), 1);
        IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
        ASSERT_TRUE(node);
        // What the start-up writes of its own belongs to the baseline, not to the user.
        manager.SetSettingNode(L"General", L"Key_Map", Parse(L"<Key_Map>default</Key_Map>")->GetdocumentElement());
        // Writes the baseline from the configuration as it stands now. It must come after the
        // start-up's own entries and before the user's changes: called later, it would take a
        // change for a default, and the next profile would override it.
        manager.ProfileApplied();
        EXPECT_EQ(shelltest::Run("test \"$(xmllint --xpath 'string(//General/Key_Map)' " +
                                 shelltest::Narrow(CXSettingManager::GetBaselineConfigFile()) + ")\" = default"),
                  0);
        node->Puttext(L"saved by the user");
        manager.SetSettingNode(L"General", L"Load_Setting", node);
        // The saved file now differs from the baseline in Load_Setting only, so that is the one
        // value the next starts must keep.
        ASSERT_EQ(manager.SaveSetting(), 1);
        manager.CloseSetting();
    }
    // The second start works on the files that the first one left when it closed, which shows that
    // applying a profile does not use up the user's change.
    for (int start = 0; start < 2; ++start) {
        CXSettingManager manager;
        manager.LoadSetting();
        // The medium's profile, as every start sends it; a later medium brings a new option.
        ASSERT_EQ(manager.SetUserProfile(&manager, Parse(kProfile)), 1);
        EXPECT_EQ(ServerInfo().GetUserKey(), 42);
        // The profile brings "fast" here, yet the value that differs from the baseline wins.
        EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/General/Load_Setting")->Gettext(), L"saved by the user");
        EXPECT_EQ(manager.GetSettingNode(L"//viewer_config/General/Toolbar_Preset")->Gettext(), L"2");
        EXPECT_EQ(XPathOfConfig(manager, "count(//Load_Setting)"), "1");
        // A second profile in the same run is merged anew. Load_Setting differs from the baseline
        // and stays the user's, while Key_Map is "default" in both files and so takes the medium's
        // value.
        ASSERT_EQ(manager.SetUserProfile(&manager, Parse(LR"(<p><user_info><user_key>1</user_key></user_info>)"
                                                         LR"(<viewer_config><General><Load_Setting>medium</Load_Setting>)"
                                                         LR"(<New>n</New><Key_Map>medium's</Key_Map></General>)"
                                                         LR"(</viewer_config></p>)")),
                  1);
        EXPECT_EQ(manager.GetSettingNode(L"//General/Load_Setting")->Gettext(), L"saved by the user");
        EXPECT_EQ(manager.GetSettingNode(L"//General/New")->Gettext(), L"n");
        EXPECT_EQ(manager.GetSettingNode(L"//General/Key_Map")->Gettext(), L"medium's");
        // The baseline's groups that this medium lacks go with it.
        EXPECT_FALSE(manager.GetSettingNode(L"//viewer_config/View2D/Zoom"));
        manager.CloseSetting();
    }
    // The answer contains spaces, so both sides of the comparison are quoted for the shell.
    EXPECT_EQ(shelltest::Run("test \"$(xmllint --xpath 'string(//General/Load_Setting)' " + saved +
                             ")\" = 'saved by the user'"),
              0);
    std::remove(saved.c_str());
    std::remove(shelltest::Narrow(CXSettingManager::GetBaselineConfigFile()).c_str());
}

// Each start applies the medium's profile and saves what it made of it: the user's changes of
// the first run stay over five more starts, and a default the medium changes meanwhile reaches
// the values the user never touched (xmllint reads the files the last start left).
TEST(SettingManager, TheUsersChangesOutlastManyStartsAndNewDefaultsReachTheRest)
{
    const std::string saved = shelltest::Narrow(CXSettingManager::GetSavedConfigFile());
    const std::string baseline = shelltest::Narrow(CXSettingManager::GetBaselineConfigFile());
    // The medium's options with a default it changes from the fourth start on: in the group the
    // user changes, or in a group of its own when it brings no General at all, which the
    // start-up then makes.
    struct Medium {
        // Holds one %s for the duration; any other percent sign in this text would be taken as a
        // format too.
        const wchar_t* config;
        std::string defaultXPath;
    };
    const Medium media[] = {
        {LR"(<General><GUI_Option><Confirm_before_close>1</Confirm_before_close>)"
         LR"(<Message_Display_Duration>%s</Message_Display_Duration></GUI_Option>)"
         LR"(<ui_map><key_map key_code="1"/></ui_map>)"
         LR"(<Layout_Setting><Default_Layout Modality="CT" UseHP="0"/></Layout_Setting></General>)",
         "string(//General/GUI_Option/Message_Display_Duration)"},
        {LR"(<View2D><Message_Display_Duration>%s</Message_Display_Duration></View2D>)",
         "string(//View2D/Message_Display_Duration)"},
    };
    // Both files are removed for each medium, since a baseline left by the first one would make
    // the second one's values look like changes of the user.
    for (const Medium& medium : media) {
        std::remove(saved.c_str());
        std::remove(baseline.c_str());
        const auto profile = [&](const wchar_t* duration) {
            CString config;
            config.Format(medium.config, duration);
            return Parse(LR"(<p><user_info><user_key>1</user_key></user_info><viewer_config>)" + config +
                         LR"(</viewer_config></p>)");
        };
        // Plays one whole start in its fixed order: load, profile, the start-up's own defaults,
        // baseline. A failed ASSERT in here leaves only this lambda, and the test goes on after
        // it.
        const auto start = [&](CXSettingManager& manager, const wchar_t* duration) {
            manager.LoadSetting();
            ASSERT_EQ(manager.SetUserProfile(&manager, profile(duration)), 1);
            // The start-up completes the configuration with defaults of its own, and hands the
            // monitors' entry back, which moves it to the end of its group.
            if (!manager.GetSettingNode(L"//General"))
                manager.SetSettingNode(L"viewer_config", L"General",
                                       Parse(LR"(<General><Setting_Monitor Count="1"/><GUI_Option>)"
                                             LR"(<Confirm_before_close>1</Confirm_before_close></GUI_Option>)"
                                             LR"(<ui_map><key_map key_code="1"/></ui_map><Layout_Setting>)"
                                             LR"(<Default_Layout Modality="CT" UseHP="0"/></Layout_Setting></General>)")
                                           ->GetdocumentElement());
            // Written only when it is absent. The value goes into the baseline as a default, and
            // the later starts expect it to be there still as "OFFICE".
            if (!manager.GetSettingNode(L"//General/Load_Setting"))
                manager.SetSettingNode(L"General", L"Load_Setting",
                                       Parse(LR"(<Load_Setting Type="OFFICE"/>)")->GetdocumentElement());
            // Handing the entry back changes the order of the children but not their content. The
            // merge must not read this as a change or double the entry, hence the count of 1
            // expected later.
            const IXMLDOMNodePtr monitors = manager.GetSettingNode(L"//General/Setting_Monitor");
            manager.SetSettingNode(L"General", L"Setting_Monitor",
                                   monitors ? monitors
                                            : Parse(LR"(<Setting_Monitor Count="1"/>)")->GetdocumentElement());
            manager.ProfileApplied();
        };
        {
            CXSettingManager manager;
            start(manager, L"1 sec");
            // The group is handed in whole, as an option page would do, with the duration repeated
            // unchanged. Only the confirmation may count as the user's, or the medium's later "3
            // sec" would never come through.
            manager.SetSettingNode(L"General", L"GUI_Option",
                                   Parse(LR"(<GUI_Option><Confirm_before_close>0</Confirm_before_close>)"
                                         LR"(<Message_Display_Duration>1 sec</Message_Display_Duration></GUI_Option>)")
                                       ->GetdocumentElement());
            // The list loses entry 1 and gets entry 75. As lists go whole, later starts must show
            // exactly this one entry and not both.
            manager.SetSettingNode(L"General", L"ui_map",
                                   Parse(LR"(<ui_map><key_map key_code="75"/></ui_map>)")->GetdocumentElement());
            manager.SetSettingNode(
                L"General", L"Layout_Setting",
                Parse(LR"(<Layout_Setting><Default_Layout Modality="CT" UseHP="1"/></Layout_Setting>)")
                    ->GetdocumentElement());
            ASSERT_EQ(manager.SaveSetting(), 1);
            manager.CloseSetting();
        }
        // These must hold after each later start. The first four come from the user's changes, the
        // last two from the start-up's own entries.
        const std::pair<std::string, std::string> kept[] = {
            {"string(//Confirm_before_close)", "0"},
            {"string(//key_map/@key_code)", "75"},
            {"count(//key_map)", "1"},
            {"string(//Default_Layout/@UseHP)", "1"},
            {"string(//Load_Setting/@Type)", "OFFICE"},
            {"count(//Setting_Monitor)", "1"},
        };
        // Runs 0 to 2 bring the old duration, runs 3 and 4 the new one. The failure text numbers
        // them run + 2, because the block above was start 1: run 3 reads as start 5.
        for (int run = 0; run < 5; ++run) {
            const wchar_t* duration = run < 3 ? L"1 sec" : L"3 sec";
            const std::string where = "start " + std::to_string(run + 2) + " of " + medium.defaultXPath + ": ";
            CXSettingManager manager;
            start(manager, duration);
            for (const auto& [xpath, answer] : kept)
                EXPECT_EQ(XPathOfConfig(manager, xpath), answer) << where << xpath;
            // This value was never changed by the user, so it has to follow the medium at once, in
            // the first run that brings "3 sec".
            EXPECT_EQ(XPathOfConfig(manager, medium.defaultXPath), shelltest::Narrow(duration)) << where;
            // Closing comes before the file is read: what counts for the next start is the text on
            // disk, so the same answers are asked for again there.
            manager.CloseSetting();
            for (const auto& [xpath, answer] : kept)
                EXPECT_EQ(shelltest::Run("test \"$(xmllint --xpath '" + xpath + "' " + saved + ")\" = '" + answer + "'"),
                          0)
                    << where << xpath;
        }
    }
    std::remove(saved.c_str());
    std::remove(baseline.c_str());
}

// A damaged saved file: the medium's options, the file kept aside and never written over, and
// a trace that says so.
TEST(SettingManager, ADamagedSavedFileGivesTheMediumsOptions)
{
    const std::string saved = shelltest::Narrow(CXSettingManager::GetSavedConfigFile());
    const std::string damaged = shelltest::Narrow(CXSettingManager::GetDamagedConfigFile());
    // The second text is well-formed XML with another root, and it counts as damaged like the one
    // cut short, the one that is no XML and the empty one.
    for (const char* text : {"<viewer_config><General><Load_Setting>mine", "<?xml version=\"1.0\"?>\n<notes/>",
                             "not xml", ""}) {
        // The copy of the round before goes first, so the comparison below can only succeed with a
        // copy made in this round.
        std::remove(damaged.c_str());
        shelltest::WriteFile(saved, text);
        CXSettingManager manager;
        manager.LoadSetting();
        EXPECT_EQ(manager.GetSettingNode(L"//viewer_config"), nullptr) << text;
        ASSERT_EQ(manager.SetUserProfile(nullptr, Parse(kProfile)), 1) << text;
        // The text that breaks off held "mine". Nothing of it is rescued: the value is the
        // profile's "fast".
        EXPECT_EQ(manager.GetSettingNode(L"//General/Load_Setting")->Gettext(), L"fast") << text;
        EXPECT_EQ(shelltest::ReadFile(damaged), text);
        manager.SetSettingNode(L"General", L"Toolbar_Preset", nullptr);
        EXPECT_EQ(manager.SaveSetting(), 1);
        EXPECT_EQ(shelltest::ReadFile(damaged), text);  // the save wrote the good file only
        // With --noout xmllint prints no document and just reports by its status whether the file
        // is well-formed.
        EXPECT_EQ(shelltest::Run("xmllint --noout " + saved), 0);
        manager.CloseSetting();
    }
    std::remove(saved.c_str());
    std::remove(damaged.c_str());
}

TEST(SettingManager, ADamagedSavedFileIsTraced)
{
    // The trace channel is chosen once per process: the case runs again with it open, in this
    // run's folders (the fixture's switch for a run started by a test keeps them).
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const std::string out = shelltest::TmpDir() + "/damaged-trace.txt";
    // The two variables are set for the started process only. The filter names the one case to
    // run, so the new process does not come back to this test and start itself again.
    shelltest::Run("PELIDOR_DEBUG_OUTPUT=1 SPLASH_TEST_XVFB=1 '" + std::string(self, static_cast<size_t>(length)) +
                   "' --gtest_filter=SettingManager.ADamagedSavedFileGivesTheMediumsOptions > " + out + " 2>&1");
    const std::string trace = shelltest::ReadFile(out);
    EXPECT_NE(trace.find("CXSettingManager::LoadSetting: the saved options are damaged and not used (kept as "
                         ".damaged): "),
              std::string::npos)
        << trace;
    // The trace alone would not show that the case went through to its end; this line is printed
    // by the test program when the one chosen test has passed.
    EXPECT_NE(trace.find("[  PASSED  ] 1 test"), std::string::npos) << trace;
}

TEST(SettingManager, StudyListAnswersToProfileRequests)
{
    CXSettingManager manager;
    manager.LoadSetting();
    EXPECT_EQ(manager.ReloadViewerSetting(), 0);  // no study-list module
    EXPECT_EQ(manager.RequestUserProfile(L"3D", L"PRESET", L"xml"), nullptr);  // no owner yet
    manager.SetUserProfile(&manager, Parse(kProfile));

    CVelornaApp* app = GetVelornaApp();
    std::vector<std::string> journal;
    int answer = -1;
    std::string request;
    CString reply;
    // The first factory gives no module, the second gives the fake study list. The fake holds
    // references to the local variables here, so the test steers it by setting answer and reply
    // between calls, and the module must be destroyed before they go.
    app->SetModuleFactories([] { return nullptr; },
                            [&] {
                                auto module = std::make_unique<FakeModule>("worklist", &journal);
                                // The first document of the record is the request and the second
                                // takes the reply. With an empty reply the second stays as the
                                // caller made it.
                                module->onSend = [&](UINT, void* data) {
                                    auto* record = static_cast<ModuleMessageRecord*>(data);
                                    request = shelltest::Narrow(record->first->Getxml());
                                    if (!reply.IsEmpty())
                                        IXMLDOMDocumentPtr(record->second)->loadXML(reply);
                                    return answer;
                                };
                                return module;
                            });
    app->CreateModules();

    // This study list does not handle 1514: no profile part, the configuration kept.
    EXPECT_EQ(manager.RequestUserProfile(L"3D", L"PRESET", L"xml"), nullptr);
    // The request is compared as running text, so the order of its elements counts and not only
    // their values.
    EXPECT_NE(request.find("<request object=\"USER\" action=\"USER_PROFILE\"><section>3D</section><entry>PRESET</entry>"
                           "<type>xml</type><value><component/></value></request>"),
              std::string::npos)
        << request;
    EXPECT_EQ(manager.ReloadViewerSetting(), 0);
    // A reload asks for the whole configuration and, unlike a request for a part, sends no type.
    EXPECT_EQ(request.find("<type>"), std::string::npos) << request;
    EXPECT_TRUE(manager.GetSettingNode(L"//viewer_config/General/Load_Setting"));
    // The reply now holds a configuration, but with the answer 0 it must not be used: only the
    // value 1 further down lets it in.
    answer = 0;
    reply = L"<worklist><viewer_config><Other/></viewer_config></worklist>";
    EXPECT_EQ(manager.ReloadViewerSetting(), 0);
    EXPECT_TRUE(manager.GetSettingNode(L"//viewer_config/General/Load_Setting"));

    // A study list that answers: its configuration replaces the live one.
    answer = 1;
    // Leaves a pending change, so the checks after the reload have something to prove: the mark is
    // cleared and the old group General is gone with the change in it.
    manager.SetSettingNode(L"General", L"Load_Setting", nullptr);
    EXPECT_EQ(manager.ReloadViewerSetting(), 1);
    EXPECT_EQ(manager.IsModified(), 0);
    // The path starts at the root, which shows that viewer_config was lifted out of the worklist
    // element around it.
    EXPECT_TRUE(manager.GetSettingNode(L"/viewer_config/Other"));
    EXPECT_FALSE(manager.GetSettingNode(L"//General"));
    reply = L"<worklist><component><preset>1</preset></component></worklist>";
    IXMLDOMNodePtr part = manager.RequestUserProfile(L"3D", L"PRESET", L"xml");
    ASSERT_TRUE(part);
    EXPECT_TRUE(SelectSingleNode(part, L"//component/preset"));

    // The application and its factories are shared by the whole process. Left in place, the fake
    // would be called by later tests with references to variables that no longer exist.
    app->DestroyModule(corbant::kGlobalStudyListModule);
    app->SetModuleFactories(nullptr, nullptr);
    manager.CloseSetting();
}

// The option sheet left without OK: one request of the user's viewer settings to the study list,
// holding the live configuration with the user's change in it; nothing without a study list.
TEST(SettingManager, CancelledOptionsSendTheUsersSettingsOnce)
{
    CXSettingManager manager;
    manager.LoadSetting();
    manager.SetUserProfile(&manager, Parse(kProfile));
    manager.OnOptionsCancelled();  // no study-list module: nothing to send to, no fault

    CVelornaApp* app = GetVelornaApp();
    std::vector<std::string> journal;
    std::vector<std::string> requests;
    std::vector<UINT> ids;
    std::vector<void*> originators;
    app->SetModuleFactories([] { return nullptr; },
                            [&] {
                                auto module = std::make_unique<FakeModule>("worklist", &journal);
                                module->onSend = [&](UINT id, void* data) {
                                    auto* record = static_cast<ModuleMessageRecord*>(data);
                                    // The three lists grow together, one entry per message, so
                                    // index 0 in each of them belongs to the same message.
                                    ids.push_back(id);
                                    originators.push_back(record->originator);
                                    requests.push_back(shelltest::Narrow(record->first->Getxml()));
                                    return -1;
                                };
                                return module;
                            });
    app->CreateModules();
    IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
    ASSERT_TRUE(node);
    node->Puttext(L"changed by the user");
    // The change is already in the live configuration when the sheet is cancelled. Cancelling does
    // not take it back, so the request has to carry it.
    manager.SetSettingNode(L"General", L"Load_Setting", node);
    manager.OnOptionsCancelled();

    // The call made before the study list existed was not stored up and sent later, and the answer
    // -1 did not lead to a second try.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(ids[0], 1514U);
    EXPECT_EQ(originators[0], &manager);
    const CString request(requests[0].c_str());
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/@object)"), "USER");
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/@action)"), "USER");
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/section)"), "VIEWER");
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/entry)"), "VIEWER_SETTING");
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/value/component/viewer_config/General/Load_Setting)"),
              "changed by the user");
    // A value the user did not touch is there too: the request carries the whole configuration and
    // not just the change.
    EXPECT_EQ(XPathOfText(request, "string(/worklist/request/value/component/viewer_config/View2D/Zoom)"), "1");

    app->DestroyModule(corbant::kGlobalStudyListModule);
    app->SetModuleFactories(nullptr, nullptr);
    manager.CloseSetting();
}

TEST(SettingManager, EightThreadsWhilePagesRegister)
{
    CXSettingManager manager;
    manager.LoadSetting();
    manager.SetUserProfile(nullptr, Parse(kProfile));
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i) {
                // Threads 0 and 4 add pages, 60 each, which gives the 120 expected at the end. The
                // other six read, change and write back the same setting.
                if (t % 4 == 0) {
                    manager.AddPage(new CPropertyPage, i, nullptr, L"P", 0, nullptr, i);
                    // Another thread may add a page between the two calls, but the list only grows
                    // here, so the index stays within it. The result is not used; the point is
                    // reading while the list is being changed.
                    manager.GetPageInfo(manager.GetPageCount() - 1);
                    continue;
                }
                IXMLDOMNodePtr node = manager.GetSettingNode(L"//viewer_config/General/Load_Setting");
                if (!node) {
                    // A null node would mean that a reader saw the moment between the removal of
                    // the old child and the insertion of the new one. The counter is atomic
                    // because six threads may raise it.
                    ++missing;
                    continue;
                }
                CString text;
                text.Format(L"%d-%d", t, i);
                // The text names the thread and the round. Which one is written last depends on
                // the timing, so the end checks only that a single Load_Setting is left, not what
                // it says.
                node->Puttext(text);
                manager.SetSettingNode(L"General", L"Load_Setting", node);
            }
        });
    // The threads use manager and missing by reference, so they must have ended before either is
    // read below or goes away.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(manager.GetPageCount(), 120);
    EXPECT_EQ(XPathOfConfig(manager, "count(//Load_Setting)"), "1");
    manager.CloseSetting();
}

} // namespace
