// Which protocol an exam gets and in which order the list keeps protocols: the text tests, the
// station and catch-all fallbacks, related-exam protocols, aliases, priorities and rights.
// Protocols are made with the protocol model and listed as the server search lists them.
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hpmatchingtest {

using protocoltest::Narrow;
using protocoltest::ProfileFake;

// One protocol with its list record.
struct Made {
    // The key is the only field a test has to give. The rest describes a site protocol for CT on
    // one screen with no conditions, which acts as a catch-all. The tests fill the fields by
    // position, so a new field belongs at the end.
    int key;
    const wchar_t* userType = L"SITE";
    int userKey = 1;
    const wchar_t* bodyPart = L"";
    const wchar_t* description = L"";
    const wchar_t* request = L"";
    // -1 means no particular station; 5 is the key that SetUp gives the station CTSCAN.
    int station = -1;
    int related = 0;
    int priority = 0;
    const wchar_t* modality = L"CT";
    const wchar_t* layout = L"1";
    const wchar_t* alias = L"";
};

class HPMatchingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        host.Global(corbant::kGlobalInfoFromServer, &profile);
        // The protocol keys of the monitors must exist before Match resets and reads them.
        manager.CreateHPKey();
        manager.SetAETitles({{5, L"CTSCAN"}});
    }
    // A protocol is stored twice under one key: as the definition that matching tests against an
    // exam, and as the list record that the order, the rights and the name check work with. Both
    // get the same modality and priority so that they agree.
    void Add(const Made& m)
    {
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(m.key);
        // An empty definition item is placed at index 0 first, because the modality and body part
        // below are written into item 0. Those two calls pass the item index before the text; the
        // other values belong to the whole protocol and pass the value first.
        protocol->GetDefinitionModule()->SetDefinitionItem(0, _HPDEFINITION());
        int item = 0;
        CString text = m.modality;
        protocol->SetValue(1002, &item, &text);
        text = m.bodyPart;
        protocol->SetValue(1003, &item, &text);
        Set(*protocol, 1004, m.description);
        Set(*protocol, 1013, m.request);
        Set(*protocol, 1034, m.alias);
        int number = m.station;
        protocol->SetValue(1019, &number, nullptr);
        number = m.related;
        protocol->SetValue(1033, &number, nullptr);
        number = m.priority;
        protocol->SetValue(1009, &number, nullptr);
        text = m.layout;
        protocol->SetValue(1106, &text, nullptr);
        manager.AddHP(std::move(protocol));
        auto record = std::make_unique<_HPRESPONSEINFO>();
        record->HPKey = m.key;
        record->UserType = m.userType;
        record->UserKey = m.userKey;
        // Manufacturer and user group protocols both get 0 here, so only UserType tells them
        // apart.
        record->GroupKey = CString(m.userType) == L"SITE" ? 1 : CString(m.userType) == L"SINGLE_USER" ? 3 : 0;
        record->Priority = m.priority;
        record->MonitorCount = 1;
        record->Modality = m.modality;
        // The name follows from the key, "HP 3" for key 3, and the name clash test relies on that.
        record->Name.Format(L"HP %d", m.key);
        manager.AddHPResInfo(std::move(record));
    }
    static void Set(CVHP& protocol, int code, const wchar_t* value)
    {
        CString text = value;
        protocol.SetValue(code, &text, nullptr);
    }
    // The key the exam gets on monitor 0, -1 when nothing was applied.
    int Match(const wchar_t* bodyPart, const wchar_t* description = L"", const wchar_t* request = L"",
              const wchar_t* aeTitle = L"CTSCAN", const wchar_t* modality = L"CT|")
    {
        // The key left by an earlier match is cleared first, so that it can't be read back as the
        // result of this one.
        manager.SetHPKey(-1, -1);
        if (manager.FindBestMatchingHP(1, 0, modality, aeTitle, bodyPart, description, request) == 0)
            return -1;
        return manager.GetHPKey(0);
    }
    std::vector<int> Order() const
    {
        std::vector<int> keys;
        for (int i = 0; i < manager.GetHPResInfoCount(); ++i)
            keys.push_back(manager.GetHPResInfo(i)->HPKey);
        return keys;
    }

    viewertesthost::ScopedHost host;
    ProfileFake profile;
    CVHPManager manager;
};

TEST(HPTextTest, ConditionsAgainstExamTexts)
{
    struct Case {
        const wchar_t* condition;
        const wchar_t* value;
        int match;
    };
    // A leading "=" asks for a whole piece of the exam text, split at "|" and trimmed, so "=CHEST"
    // fits "ABDOMEN | chest" but not "CHEST WALL". Without it the condition only has to occur
    // somewhere. "+" needs each piece, in any order, and "," needs one of them. Letter case is
    // ignored, and an empty text on either side doesn't match.
    const Case cases[] = {
        {L"=CHEST", L"ABDOMEN | chest", 1}, {L"=CHEST", L"CHEST WALL", 0}, {L"==CHEST", L"CHEST", 1},
        {L"CHEST+PA", L"PA CHEST", 1},      {L"CHEST+PA", L"CHEST AP", 0},  {L"CHEST,KNEE", L"LEFT KNEE", 1},
        {L"chest", L"CHEST PA", 1},         {L"CHEST", L"", 0},             {L"", L"CHEST", 0},
        // "+" splits first: "B,C" is one piece that must occur.
        {L"A+B,C", L"A B,C", 1},            {L"A+B,C", L"A B", 0},
        // Conditions of nothing but separators stand for nothing.
        {L"=", L"=", 0},                    {L"+", L"X", 0},                {L",,", L"X", 0},
        {L"|", L"A|B", 1},                  {L"=A", L"|||", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(CString(c.condition) + L" / " + c.value));
        EXPECT_EQ(CVHPManager::FindBestMatchingHPStep3(c.condition, c.value), c.match);
    }
    // The second text is added to the comma list unless it is empty or already there, so repeated
    // calls don't pile up duplicates.
    EXPECT_EQ(Narrow(CVHPManager::ParsingBodyPart(L"CHEST", L"")), "CHEST");
    EXPECT_EQ(Narrow(CVHPManager::ParsingBodyPart(L"CHEST,HEAD", L"HEAD")), "CHEST,HEAD");
    EXPECT_EQ(Narrow(CVHPManager::ParsingBodyPart(L"", L"HEAD")), "HEAD");
    EXPECT_EQ(Narrow(CVHPManager::ParsingBodyPart(L"CHEST", L"HEAD")), "CHEST,HEAD");
}

TEST_F(HPMatchingTest, TheBestProtocolForAnExam)
{
    struct Case {
        const char* name;
        std::vector<Made> protocols;
        const wchar_t* bodyPart;
        const wchar_t* description;
        const wchar_t* aeTitle;
        int key;
    };
    // Matching tries the exam's own station before station -1, and a catch-all at that station
    // wins over a fitting protocol at -1. For an equal fit the user's own protocol, user key 77,
    // beats the site's, and the site's beats another user's. A station name that isn't in the
    // list, such as OTHER, goes straight to station -1.
    const Case cases[] = {
        {"own single-user over site",
         {{1, L"SITE", 1, L"CHEST"}, {2, L"SINGLE_USER", 77, L"CHEST"}}, L"CHEST", L"", L"CTSCAN", 2},
        {"another user's single-user protocol comes after the site's",
         {{1, L"SITE", 1, L"CHEST"}, {2, L"SINGLE_USER", 12, L"CHEST"}}, L"CHEST", L"", L"CTSCAN", 1},
        {"the exam's station first", {{3, L"SITE", 1, L"HEAD", L"", L"", -1}, {4, L"SITE", 1, L"HEAD", L"", L"", 5}},
         L"HEAD", L"", L"CTSCAN", 4},
        {"station -1 when the station has none that fits",
         {{3, L"SITE", 1, L"HEAD", L"", L"", -1}, {4, L"SITE", 1, L"KNEE", L"", L"", 5}}, L"HEAD", L"", L"CTSCAN", 3},
        {"station -1 for another station", {{3, L"SITE", 1, L"HEAD", L"", L"", -1}, {4, L"SITE", 1, L"HEAD", L"", L"", 5}},
         L"HEAD", L"", L"OTHER", 3},
        {"the station's catch-all before station -1's fitting one",
         {{3, L"SITE", 1, L"HEAD", L"", L"", -1}, {4, L"SITE", 1, L"", L"", L"", 5}}, L"HEAD", L"", L"CTSCAN", 4},
        {"study description", {{5, L"SITE", 1, L"KNEE"}, {6, L"SITE", 1, L"", L"CHEST"}}, L"", L"CT CHEST ABDOMEN", L"", 6},
        {"an exam without texts gets only a catch-all", {{7, L"SITE", 1, L"CHEST"}, {8, L"SITE", 1}}, L"", L"", L"", 8},
        {"no catch-all for an exam without texts", {{7, L"SITE", 1, L"CHEST"}}, L"", L"", L"", -1},
        {"related-exam protocols never", {{9, L"SITE", 1, L"CHEST", L"", L"", -1, 1}}, L"CHEST", L"", L"", -1},
        {"another modality", {{10, L"SITE", 1, L"CHEST", L"", L"", -1, 0, 0, L"MR"}}, L"CHEST", L"", L"", -1},
        {"a two-screen protocol on one monitor",
         {{11, L"SITE", 1, L"CHEST", L"", L"", -1, 0, 0, L"CT", L"11"}}, L"CHEST", L"", L"", -1},
        {"a protocol not read is passed over", {}, L"CHEST", L"", L"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys such as 3 and 4 come back in several cases, so the list and the store are emptied
        // before each one.
        manager.RemoveAllHP();
        for (const Made& m : c.protocols)
            Add(m);
        EXPECT_EQ(Match(c.bodyPart, c.description, L"", c.aeTitle), c.key);
    }
    // This record enters the list without a protocol behind it. Its modality and layout would suit
    // the exam, so only the absent definition keeps it from being chosen.
    auto unread = std::make_unique<_HPRESPONSEINFO>();
    unread->HPKey = 40;
    unread->Modality = L"CT";
    unread->UserType = L"SITE";
    unread->ScreenLayout = L"1";
    manager.AddHPResInfo(std::move(unread));
    EXPECT_EQ(Match(L"CHEST"), -1) << "listed but never read";
}

TEST_F(HPMatchingTest, AliasesStandForTheirConditions)
{
    // The type names the exam text that the descriptions are compared with; S_DESC is tested
    // against the study description. The protocol below writes the name as "lungs", so the lookup
    // ignores letter case.
    auto alias = std::make_unique<_HPALIASINFO>();
    alias->Type = L"S_DESC";
    alias->Modalities.Add(L"CT");
    alias->Descriptions.Add(L"THORAX");
    manager.SetHPAliasInfo(L"LUNGS", std::move(alias));
    auto odd = std::make_unique<_HPALIASINFO>();
    odd->Type = L"X_ODD";
    odd->Descriptions.Add(L"CHEST");
    manager.SetHPAliasInfo(L"ODD", std::move(odd));
    Add({1, L"SITE", 1, L"KNEE", L"", L"", -1, 0, 0, L"CT", L"1", L"lungs"});
    EXPECT_EQ(Match(L"KNEE", L"CT THORAX"), 1) << "the alias replaces the protocol's own conditions";
    // The body part KNEE still fits the protocol's own condition, but with an alias set that
    // condition no longer counts, and the alias finds no THORAX.
    EXPECT_EQ(Match(L"KNEE", L"CT HEAD"), -1);
    manager.RemoveAllHP();
    Add({2, L"SITE", 1, L"", L"", L"", -1, 0, 0, L"CT", L"1", L"ODD"});
    EXPECT_EQ(Match(L"CHEST", L"CHEST"), -1) << "an unknown alias type compares against nothing";

    CStringArray names;
    // ODD is left out because it lists no modality, not because of its odd type.
    manager.GetAlias(L"CT", names, 0);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(Narrow(names.GetAt(0)), "LUNGS");
    names.RemoveAll();
    manager.GetAlias(L"CT", names, 1);
    EXPECT_EQ(names.GetSize(), 0) << "mode 1 takes exam aliases only";
    names.RemoveAll();
    // Text 1086 is the entry "All", which lifts the test for one modality but still needs the
    // alias to have one.
    manager.GetAlias(CVViewerMLSupport::GetString(1086), names, 0);
    EXPECT_EQ(names.GetSize(), 1) << "every alias with a modality applies to all modalities; ODD has none";
}

TEST_F(HPMatchingTest, RelatedExamsChooseByPriority)
{
    const int priorities[] = {5, 3, 4};
    // The keys 20, 21 and 22 get priorities 5, 3 and 4, so the right choice is neither the first
    // nor the last one added.
    for (int i = 0; i < 3; ++i)
        Add({20 + i, L"SITE", 1, L"CHEST", L"", L"", -1, 1, priorities[i]});
    CVHPManager::ProtocolList candidates;
    // The related-exam path has three steps: collect the protocols that fit the current exam,
    // narrow them by the related exam, then apply one to a monitor. Each step takes the list
    // filled by the step before.
    EXPECT_EQ(manager.AddBestMatchingHPStep(1, L"CT|", L"", L"CHEST", L"", L"", candidates), 1);
    ASSERT_EQ(candidates.size(), 3u);
    CVHPManager::ProtocolList narrowed;
    EXPECT_EQ(manager.FindBestMatchingHPWithRelatedExam(1, L"MR", L"CHEST", L"", L"", candidates, narrowed), 1);
    EXPECT_EQ(narrowed.size(), 3u) << "related conditions all empty: every kept candidate";
    EXPECT_EQ(manager.DoBestMatchingHPWithRelatedExam(0, narrowed), 1);
    EXPECT_EQ(manager.GetHPKey(0), 21) << "priorities 5, 3, 4 choose 3";
    EXPECT_EQ(manager.DoBestMatchingHPWithRelatedExam(0, {}), 0);
    // The ordinary search passes over related-exam protocols even when the body part fits. Match
    // has also cleared key 21 by then, so the -1 isn't a leftover.
    EXPECT_EQ(Match(L"CHEST"), -1);
}

TEST_F(HPMatchingTest, TheListKeepsLevelsOwnersModalitiesAndPriorities)
{
    struct Case {
        const char* name;
        std::vector<Made> added;
        std::vector<int> order;
    };
    // The user's own protocols come first, then user group, manufacturer and site, then other
    // users by user key. Within one owner, modality decides and then priority. A new record goes
    // before its equals: 5 and 7 both belong to user 30, and 7, added later, ends up ahead of 5.
    const Case cases[] = {
        {"site after manufacturer", {{1, L"SINGLE_USER", 77}, {2, L"MANUFACTURER"}, {3, L"SITE"}}, {1, 2, 3}},
        {"manufacturer before site", {{1, L"SINGLE_USER", 77}, {3, L"SITE"}, {2, L"MANUFACTURER"}}, {1, 2, 3}},
        {"user group first among the shared", {{3, L"SITE"}, {2, L"MANUFACTURER"}, {4, L"USER_GROUP"}}, {4, 2, 3}},
        {"other users by user key after the site",
         {{5, L"SINGLE_USER", 30}, {3, L"SITE"}, {6, L"SINGLE_USER", 20}, {1, L"SINGLE_USER", 77}, {7, L"SINGLE_USER", 30}},
         {1, 3, 6, 7, 5}},
        {"modality, then priority; ties go before",
         {{1, L"SITE", 1, L"", L"", L"", -1, 0, 2, L"MR"}, {2, L"SITE", 1, L"", L"", L"", -1, 0, 2, L"CT"},
          {3, L"SITE", 1, L"", L"", L"", -1, 0, 1, L"CT"}, {4, L"SITE", 1, L"", L"", L"", -1, 0, 2, L"CT"}},
         {3, 4, 2, 1}},
        {"own protocols by modality and priority",
         {{1, L"SINGLE_USER", 77, L"", L"", L"", -1, 0, 3}, {2, L"SINGLE_USER", 77, L"", L"", L"", -1, 0, 1}, {3, L"SITE"}},
         {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.RemoveAllHP();
        for (const Made& m : c.added)
            Add(m);
        EXPECT_EQ(Order(), c.order);
    }
}

TEST_F(HPMatchingTest, PrioritiesAreNumberedSwappedSavedAndRolledBack)
{
    EXPECT_EQ(manager.GetLastPriority(L"SITE", 1, L"CT"), 0);
    Add({1, L"SITE", 1, L"", L"", L"", -1, 0, 0});
    Add({2, L"SITE", 1, L"", L"", L"", -1, 0, 4});
    Add({3, L"SITE", 1, L"", L"", L"", -1, 0, 9, L"MR"});
    // The result is the next free number and not the highest in use: priorities 0 and 4 give 5,
    // and an empty group gives 0. A group is user type, user key and modality, with letter case
    // ignored, so the 9 of the MR protocol doesn't count.
    EXPECT_EQ(manager.GetLastPriority(L"site", 1, L"ct"), 5);
    EXPECT_EQ(manager.GetLastPriority(L"SITE", 2, L"CT"), 0);
    EXPECT_EQ(manager.GetPriority(2), 4);
    EXPECT_EQ(manager.GetPriority(99), -1);

    // The return value is 2 whether or not anything is restored, so the order of the list has to
    // be checked as well.
    EXPECT_EQ(manager.RollbackPriority(), 2);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3})) << "nothing saved: the list stays";

    // The two records trade both their places and their priorities: key 2 takes the 0 that key 1
    // had. An unknown key also returns 1 but changes nothing.
    EXPECT_EQ(manager.SwapPriority(1, 2), 1);
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(manager.GetPriority(2), 0);
    EXPECT_EQ(manager.SwapPriority(1, 99), 1);
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));

    // Saving works on the group of the selected protocol and numbers it from 0 in list order. Key
    // 2 keeps 0 and key 1 goes to 1, which closes the gap the swap had left.
    manager.SelectCurrentHP(1);
    EXPECT_EQ(manager.SavePriority(), 1);
    EXPECT_EQ(manager.GetPriority(2), 0);
    EXPECT_EQ(manager.GetPriority(1), 1);
    EXPECT_EQ(manager.GetPriority(3), 9) << "another modality is another group";
    // The new number is also written into the protocol's own definition, so the definition and the
    // list record stay in step.
    int stored = -1;
    manager.FindHP(1)->GetValue(1009, &stored, nullptr);
    EXPECT_EQ(stored, 1);

    // This swap isn't saved, so the rollback returns to the order stored by SavePriority and not
    // to the order of insertion.
    manager.SwapPriority(2, 1);
    EXPECT_EQ(manager.RollbackPriority(), 2);
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));

    Add({4, L"SITE"});
    const std::vector<int> grown = Order();
    EXPECT_EQ(manager.RollbackPriority(), 2);
    EXPECT_EQ(Order(), grown) << "a record the saved order lacks: nothing changes";
    manager.InitHP();
    EXPECT_EQ(manager.RollbackPriority(), 2);
    EXPECT_EQ(manager.GetHPResInfoCount(), 0);
}

TEST_F(HPMatchingTest, RightsAndNameClashes)
{
    // Three of the protocols belong to user 12 and only key 3 to user 77, the current user, so the
    // rights checked below come from ownership or from the administrator flag.
    Add({1, L"SITE", 12});
    Add({2, L"MANUFACTURER", 12});
    Add({3, L"SINGLE_USER", 77});
    Add({4, L"USER_GROUP", 12});
    EXPECT_EQ(manager.IsCanModify(3), 1);
    EXPECT_EQ(manager.IsCanModify(1), 0);
    EXPECT_EQ(manager.IsCanModify(99), 0);
    profile.admin = 1;
    EXPECT_EQ(manager.IsCanModify(1), 1);
    EXPECT_EQ(manager.IsCanModify(2), 0) << "not even an administrator changes a manufacturer's protocol";
    // A name clashes only with site protocols and the user's own, in any letter case. Manufacturer
    // and user group names may be used again, and a protocol doesn't clash with itself.
    EXPECT_EQ(manager.CheckSameHPName(9, L"hp 1"), 1);
    EXPECT_EQ(manager.CheckSameHPName(1, L"HP 1"), 0) << "its own name";
    EXPECT_EQ(manager.CheckSameHPName(9, L"HP 2"), 0);
    EXPECT_EQ(manager.CheckSameHPName(9, L"HP 3"), 1);
    EXPECT_EQ(manager.CheckSameHPName(9, L"HP 4"), 0);
}

TEST_F(HPMatchingTest, TheStoreAndTheCurrentProtocols)
{
    CVHPManager fresh;
    EXPECT_EQ(fresh.GetCurrentHP(), nullptr);
    // Without a call to CreateHPKey there are no monitor keys, and setting the default layout
    // doesn't make any.
    fresh.SetDefaultLayout();
    EXPECT_EQ(fresh.GetHPKeyCount(), 0);

    Add({1});
    manager.CreateHPKey();
    EXPECT_EQ(manager.SetCurrentHP(99, 1), 0);
    EXPECT_EQ(manager.GetSelectedKey(), -1);
    EXPECT_EQ(manager.GetHPKey(1), -1);
    EXPECT_EQ(manager.SetCurrentHP(1, 1), 1) << "no protocol file: its toolbars load with success";
    // Each monitor holds either 1 or -1 here, so the sum is 2 only if the protocol was set on both
    // of them.
    EXPECT_EQ(manager.GetHPKey(0) + manager.GetHPKey(1), 2);
    // The call returns 0 but still takes effect: key -1 puts monitor 1 back on the default layout
    // and leaves monitor 0 alone.
    EXPECT_EQ(manager.SetCurrentHPinMonitor(1, -1, 1), 0);
    EXPECT_EQ(manager.GetHPKey(1), -1);
    EXPECT_EQ(manager.GetCurrentHPinMonitor(1), nullptr);
    EXPECT_EQ(manager.GetCurrentHPinMonitor(7), nullptr);

    int screen = 0;
    int mammo = 5;
    EXPECT_EQ(manager.GetHP(0, 1108, &screen, &mammo), 1);
    EXPECT_EQ(mammo, 5) << "not forwarded for a monitor";
    // The form without a monitor index does fill the second output, so the marker 5 is replaced.
    EXPECT_EQ(manager.GetHP(1108, &screen, &mammo), 1);
    EXPECT_EQ(mammo, 0);
    int count = 42;
    EXPECT_EQ(manager.SetHP(1015, &count, nullptr), 1);
    EXPECT_EQ(manager.GetHP(1, 1001, &count, nullptr), 0) << "monitor 1 is on the default layout";

    EXPECT_EQ(manager.InitHP(), 1);
    std::vector<std::string> combinations;
    POSITION position = nullptr;
    int more = 1;
    // The answer says whether more combinations follow the one just delivered. The last text
    // arrives together with 0, so it has to be stored before the loop tests the flag.
    while (more != 0) {
        int key = -1;
        CString text;
        more = manager.GetMultiModality(position, &key, &text);
        combinations.push_back(Narrow(text));
    }
    EXPECT_EQ(combinations, (std::vector<std::string>{"CT, MR", "US, EC", "MG, CR, DX", "CR, DX", "DX, BD"}));
    EXPECT_EQ(manager.NewHP(new CVHP), 1);
    EXPECT_NE(manager.GetNewHP(), nullptr);
    // Passing null takes the pending new protocol away, and GetNewHP then has nothing to return.
    EXPECT_EQ(manager.NewHP(nullptr), 1);
    EXPECT_EQ(manager.GetNewHP(), nullptr);
    EXPECT_EQ(manager.UnInitialize(), 1);
    EXPECT_EQ(manager.GetHPCount() + manager.GetHPKeyCount(), 0);
}

} // namespace hpmatchingtest
