// The loading page made offscreen over configurations written here: what it shows of a stored
// Load_Setting, the table its steps give on OK (read back by xmllint and by the loader), the
// level choice, the other network type, the modality list edits, "Set as Default", and stored
// settings edited by hand into shapes the page must survive.
#include "api/config/tests/ConfigTestHost.h"
#include "base/StringArray.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/loading/VLoader.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/options/VLoadOptionPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loadoptionpagetest {

using Page = CVLoadOptionPage;

// The two types differ on purpose, so a value taken from the wrong one shows up. OFFICE is in use
// and on a high speed network, has three modalities and gives CT two steps; HOME has two
// modalities and gives CT five. In each entry Level equals the number of pieces in its table.
// Tests choose by position: HOME is type 0, and MR is modality 2 under OFFICE. Timeout is 45 so
// that it can't be mistaken for the 30 shown when none is stored.
const char* const kStored = R"(<Load_Setting Type="OFFICE" Modality="CT" Timeout="45" Pipelined_download="0">
  <Type Name="HOME" IS_High_Speed_Network="0">
    <Modality Name="DEFAULT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="1"/>
    <Modality Name="CT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="1"/>
  </Type>
  <Type Name="OFFICE" IS_High_Speed_Network="1">
    <Modality Name="DEFAULT" ProgressTable="0.10/0.50/1.00/" Level="3" On_Off="1"/>
    <Modality Name="CT" ProgressTable="0.10/1.00/" Level="2" On_Off="1"/>
    <Modality Name="MR" ProgressTable="0.25/1.00/" Level="2" On_Off="0"/>
  </Type></Load_Setting>)";

// LoaderLookup::Find receives only an id, so this global is its way to the settings of the current
// test. LoadHost sets it and its destructor clears it, which means two LoadHost objects must not
// be alive together: the first to go would clear it for the other.
configtest::Settings* g_settings = nullptr;

// The loader asks the viewer facade's own lookup for the setting manager.
struct LoaderLookup : CXQuenrrAdarov {
    // Static, so that its address fits the plain function pointer handed over by Install.
    static void* Find(UINT id)
    {
        // The cast to the interface comes before the pointer turns into void*, where its type is
        // lost and no base adjustment could follow. Any other id answers null.
        return id == corbant::kGlobalSettingManager ? static_cast<IXSettingManager*>(g_settings) : nullptr;
    }
    // Passing null withdraws the lookup again, so that it does not stay installed once the host's
    // settings are gone.
    static void Install(bool on) { SetGlobalObjectToAPI(on ? &Find : nullptr); }
};

// Everything the page needs around it: loaded settings, both lookups, the string table and a
// parent window. A test makes it before the page and destroys the page's window before it goes.
struct LoadHost {
    explicit LoadHost(const std::string& general)
    {
        // The Other element stands next to the load setting so that tests can tell that storing
        // leaves the rest of General alone. EXPECT is used because gtest's ASSERT macros can't
        // return from a constructor.
        EXPECT_TRUE(settings.Load("<viewer_config><General>" + general + "<Other>kept</Other></General></viewer_config>"));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        // Set before Install, so that the lookup finds the settings from its first call on.
        g_settings = &settings;
        LoaderLookup::Install(true);
        CVViewerMLSupport::LoadStringTable();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
    }
    ~LoadHost()
    {
        // The window goes while the settings and lookups still exist. The loader's lookup is then
        // withdrawn before g_settings is cleared, the reverse of the constructor's order.
        parent.DestroyWindow();
        LoaderLookup::Install(false);
        g_settings = nullptr;
    }
    // Writes the settings out anew on each call, so the answer is their state at that moment.
    // XPath results come back as text, which is why counts are compared with "0" or "2".
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("load_page.xml"), xpath); }
    std::vector<double> LoaderSteps(const wchar_t* modality)
    {
        int progressive = -1;
        // Asks the loader itself, so a table counts as stored properly only if its consumer also
        // reads the same steps from it. The progressive flag is a required output that is not
        // looked at here.
        std::vector<double> steps = Loader().GetProgressTable(modality, L"1.2.840.10008.1.2.4.90", &progressive);
        steps.pop_back(); // the end mark
        return steps;
    }

    // Members are destroyed in reverse order: the parent window, then the lookups, then the
    // settings that the lookups point to. Keep settings declared first.
    configtest::Settings settings;
    configtest::Lookups lookups;
    // The viewer's own loader, as the page finds it.
    static CVLoader& Loader() { return *GetViewerObject<CVLoader>(corbant::kViewerLoader); }
    CWnd parent;
};

HWND Item(CWnd& page, UINT id)
{
    return ::GetDlgItem(page.m_hWnd, static_cast<int>(id));
}

std::wstring Text(CWnd& page, UINT id)
{
    wchar_t text[64] = L"";
    ::GetWindowTextW(Item(page, id), text, 64);
    return text;
}

std::wstring Selected(CWnd& page, UINT id)
{
    // With nothing selected the combo box answers CB_ERR, which is -1. That becomes "(none)", so a
    // test can expect an empty choice like any other text.
    const LRESULT index = ::SendMessageW(Item(page, id), CB_GETCURSEL, 0, 0);
    if (index < 0)
        return L"(none)";
    // CB_GETLBTEXT takes no buffer size, so entries have to stay shorter than 128 characters.
    wchar_t text[128] = L"";
    ::SendMessageW(Item(page, id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the page
// would not react to the new choice. The index counts from 0, so 3 in the level list is "Level 4".
void Select(CWnd& page, UINT id, int index)
{
    ::SendMessageW(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}

// The steps' edit boxes and whether each is enabled.
std::vector<std::wstring> Steps(CWnd& page)
{
    // A trailing "-" marks a disabled box: "100" is an open step at 100 percent, "100-" the same
    // value greyed out, and "0-" a closed step beyond the level.
    std::vector<std::wstring> steps;
    for (const UINT id : Page::kEdits)
        steps.push_back(Text(page, id) + (::IsWindowEnabled(Item(page, id)) ? L"" : L"-"));
    return steps;
}

// Typed into a step's box, as the user does: the slider follows.
void TypeStep(CWnd& page, int step, const wchar_t* text)
{
    // The step counts from 0. EN_CHANGE is sent explicitly and synchronously, so the page has
    // handled the new text by the time this returns.
    const HWND edit = Item(page, Page::kEdits[step]);
    ::SetWindowTextW(edit, text);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(Page::kEdits[step], EN_CHANGE), reinterpret_cast<LPARAM>(edit));
}

bool Ok(Page& page)
{
    // The order a property sheet uses on OK: the page is first asked whether it may be left, and
    // OnApply runs only if it agrees.
    return page.OnKillActive() && page.OnApply();
}

// The cases live in the namespace too: the unity batch holds other pages' helpers.

TEST(LoadOptionPage, TablePiecesGivePercentages)
{
    // Percentages are whole numbers, so 0.125 gives 12. Blanks around a piece and a missing last
    // slash are accepted. One bad piece, a value below 0 or above 1, or more than five pieces
    // makes the whole table empty; there is no partial result.
    const struct {
        const wchar_t* table;
        std::vector<int> percents;
    } cases[] = {
        {L"0.10/1.00/", {10, 100}},
        {L"0.5/", {50}},
        {L"0.125/", {12}},
        {L" 0.05 / 0.2 /1/", {5, 20, 100}},
        {L"0.05/0.10/0.20/0.50/1.00/", {5, 10, 20, 50, 100}},
        {L"0.30/1.00", {30, 100}},
        // Not tables: shown as their type's defaults.
        {L"abc/", {}},
        {L"9.99/", {}},
        {L"-0.5/", {}},
        {L"0.1/0.2/0.3/0.4/0.5/0.6/", {}},
        {L"", {}},
        {L"/", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page::TableToPercents(c.table), c.percents) << CString(c.table).GetString();
    // Forty valid pieces, 200 characters in all, must be refused as a whole and not cut to the
    // first five.
    std::wstring forty;
    for (int i = 0; i < 40; ++i)
        forty += L"0.02/";
    EXPECT_TRUE(Page::TableToPercents(forty.c_str()).empty());
}

TEST(LoadOptionPage, ShowsTheStoredTypeAndModality)
{
    // Comes first, because LoadHost already makes a window in its constructor.
    ASSERT_TRUE(MakeUiThread());
    LoadHost host(kStored);
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    // The type list shows a text from the string table, not the stored name "OFFICE", so the
    // expected text is fetched from the same table.
    EXPECT_EQ(Selected(page, Page::kTypeList), std::wstring(CVViewerMLSupport::GetString(Page::kOfficeText)));
    EXPECT_EQ(Selected(page, Page::kModalityList), L"CT");
    // Three is OFFICE's own count; HOME has only two modalities.
    EXPECT_EQ(::SendMessageW(Item(page, Page::kModalityList), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Selected(page, Page::kLevels), L"Level 2");
    // CT's table "0.10/1.00/" fills the first two boxes. The three beyond level 2 show 0 and are
    // disabled.
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"10", L"100", L"0-", L"0-", L"0-"}));
    EXPECT_EQ(::SendMessageW(Item(page, Page::kHighSpeed), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(Item(page, Page::kProgressive), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(Item(page, Page::kPipelined), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Text(page, Page::kTimeout), L"45");
    // MR is off: its levels and steps are disabled.
    Select(page, Page::kModalityList, 2);
    // On_Off is 0 for MR, so the progressive box is unchecked. Its table is still shown as 25 and
    // 100, only disabled, so the stored steps remain visible.
    EXPECT_EQ(::SendMessageW(Item(page, Page::kProgressive), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"25-", L"100-", L"0-", L"0-", L"0-"}));
    EXPECT_FALSE(::IsWindowEnabled(Item(page, Page::kLevels)));
    EXPECT_EQ(host.settings.stores, 0) << "showing stores nothing";
    // Destroyed by hand while the host's parent window and settings still exist.
    page.DestroyWindow();
}

TEST(LoadOptionPage, OkStoresTheStepsUpToTheFirstWholeFrame)
{
    ASSERT_TRUE(MakeUiThread());
    // Each case chooses a level, types the steps in order and expects the table up to and
    // including the first 100. With level 3 and 20, 100, 60 the 60 is dropped, leaving
    // "0.20/1.00/". Where no step reaches 100, as with 30 and 80, all steps of the level are
    // stored as they are.
    const struct {
        int level;
        std::vector<const wchar_t*> typed;
        const char* table;
        const char* count;
        std::vector<double> loaderSteps;
    } cases[] = {
        {3, {L"20", L"100", L"60"}, "0.20/1.00/", "2", {0.2, 1.0}},
        {3, {L"100", L"40", L"60"}, "1.00/", "1", {1.0}},
        {5, {L"5", L"15", L"35", L"70", L"100"}, "0.05/0.15/0.35/0.70/1.00/", "5", {0.05, 0.15, 0.35, 0.7, 1.0}},
        {2, {L"30", L"80"}, "0.30/0.80/", "2", {0.3, 0.8}},
        // A box typed beyond the range keeps its slider at the end.
        {1, {L"250"}, "1.00/", "1", {1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // A new host and page for each case, so that no edit carries over to the next one.
        LoadHost host(kStored);
        Page page;
        ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
        // Levels count from 1 and list positions from 0. The level is chosen before typing because
        // that choice itself changes the last step and opens or closes boxes.
        Select(page, Page::kLevels, c.level - 1);
        for (size_t k = 0; k < c.typed.size(); ++k)
            TypeStep(page, static_cast<int>(k), c.typed[k]);
        ASSERT_TRUE(Ok(page));
        EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='CT']/@ProgressTable)"), c.table);
        // The stored Level is the number of pieces written, not the level chosen: the first case
        // chooses 3 and stores 2.
        EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='CT']/@Level)"), c.count);
        EXPECT_EQ(host.Stored("string(//Load_Setting/@Type)"), "OFFICE");
        EXPECT_EQ(host.Stored("string(//Load_Setting/@Modality)"), "CT");
        EXPECT_EQ(host.Stored("string(//Load_Setting/@Timeout)"), "45");
        EXPECT_EQ(host.Stored("string(//General/Other)"), "kept");
        const std::vector<double> steps = host.LoaderSteps(L"CT");
        // Checked with ASSERT because the loop below indexes both vectors by the same position.
        ASSERT_EQ(steps.size(), c.loaderSteps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.loaderSteps[i], 1e-6);
        page.DestroyWindow();
    }
}

TEST(LoadOptionPage, ChoosingALevelEndsTheTableThere)
{
    ASSERT_TRUE(MakeUiThread());
    LoadHost host(kStored);
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    // The second step goes from 100 to 40, which leaves 10 and 40 with no whole frame until a
    // level is chosen.
    TypeStep(page, 1, L"40");
    Select(page, Page::kLevels, 3);
    // Level 4 opens two more boxes and sets its last step to 100. The steps before it keep their
    // values: 10, the typed 40, and the 0 that the third box already held.
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"10", L"40", L"0", L"100", L"0-"}));
    Select(page, Page::kLevels, 0);
    // Going down to level 1 sets the first step to 100 and puts the closed ones back to 0, so the
    // earlier 10 and 40 are gone.
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"100", L"0-", L"0-", L"0-", L"0-"}));
    // Progressive off disables every step; on again gives back those of the level.
    ::SendMessageW(Item(page, Page::kProgressive), BM_CLICK, 0, 0);
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"100-", L"0-", L"0-", L"0-", L"0-"}));
    ::SendMessageW(Item(page, Page::kProgressive), BM_CLICK, 0, 0);
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"100", L"0-", L"0-", L"0-", L"0-"}));
    page.DestroyWindow();
}

TEST(LoadOptionPage, TheOtherTypeIsEditedWithoutChangingTheTypeInUse)
{
    ASSERT_TRUE(MakeUiThread());
    LoadHost host(kStored);
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    // Position 0 is HOME. The modality stays CT, which is why the edits below are expected in
    // HOME's CT entry.
    Select(page, Page::kTypeList, 0);
    EXPECT_EQ(::SendMessageW(Item(page, Page::kHighSpeed), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"5", L"10", L"20", L"50", L"100"}));
    ::SendMessageW(Item(page, Page::kHighSpeed), BM_CLICK, 0, 0);
    // Level 2 makes the second step 100, so typing 25 into the first gives "0.25/1.00/".
    Select(page, Page::kLevels, 1);
    TypeStep(page, 0, L"25");
    ASSERT_TRUE(Ok(page));
    // Choosing a type in the list only decides what is edited; the type in use stays OFFICE. Both
    // types are held by the page, and OFFICE's table must come out as it went in.
    EXPECT_EQ(host.Stored("string(//Load_Setting/@Type)"), "OFFICE");
    EXPECT_EQ(host.Stored("string(//Type[@Name='HOME']/@IS_High_Speed_Network)"), "1");
    EXPECT_EQ(host.Stored("string(//Type[@Name='HOME']/Modality[@Name='CT']/@ProgressTable)"), "0.25/1.00/");
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='CT']/@ProgressTable)"), "0.10/1.00/");
    page.DestroyWindow();
}

TEST(LoadOptionPage, TheModalityListGainsAndLosesEntriesUnderBothTypes)
{
    ASSERT_TRUE(MakeUiThread());
    LoadHost host(kStored);
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    CStringArray names;
    for (const wchar_t* name : {L"CT", L"MG", L"mg", L"DEFAULT"})
        names.Add(name);
    // The list is a full replacement: names missing from it, here MR, are removed. "mg" matches
    // "MG" without regard to case and adds nothing, so DEFAULT, CT and MG remain.
    page.ApplyModalityList(names);
    // The choice moves to DEFAULT although CT was chosen and is still listed, and OK then stores
    // DEFAULT as the modality.
    EXPECT_EQ(Selected(page, Page::kModalityList), L"DEFAULT");
    EXPECT_EQ(::SendMessageW(Item(page, Page::kModalityList), CB_GETCOUNT, 0, 0), 3) << "MR gone, MG once";
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Stored("count(//Modality[@Name='MR'])"), "0");
    // Two means one entry under each type, in whichever spelling.
    EXPECT_EQ(host.Stored("count(//Modality[@Name='MG' or @Name='mg'])"), "2");
    EXPECT_EQ(host.Stored("string(//Type[@Name='HOME']/Modality[@Name='MG']/@ProgressTable)"),
              "0.05/0.10/0.20/0.50/1.00/");
    EXPECT_EQ(host.Stored("string(//Type[@Name='HOME']/Modality[@Name='MG']/@Level)"), "5");
    // The new entry equals OFFICE's CT entry, not its DEFAULT entry, which has three steps and
    // level 3. Under HOME both have the same table, so only OFFICE tells them apart.
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='MG']/@ProgressTable)"), "0.10/1.00/");
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='MG']/@Level)"), "2");
    // New entries go to the end, after DEFAULT and CT.
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[3]/@Name)"), "MG");
    EXPECT_EQ(host.Stored("string(//Load_Setting/@Modality)"), "DEFAULT");
    page.DestroyWindow();
}

TEST(LoadOptionPage, SetAsDefaultKeepsWhatThePageShowedAndStoresAtOnce)
{
    ASSERT_TRUE(MakeUiThread());
    LoadHost host(kStored);
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    ::SendMessageW(Item(page, Page::kHighSpeed), BM_CLICK, 0, 0);
    ::SetWindowTextW(Item(page, Page::kTimeout), L"60");
    ::SendMessageW(Item(page, Page::kSetDefault), BM_CLICK, 0, 0);
    // The button stores by itself, exactly once; this test never calls Ok.
    EXPECT_EQ(host.settings.stores, 1);
    // CT takes over the table and level of OFFICE's DEFAULT entry: three steps in place of its own
    // "0.10/1.00/".
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='CT']/@ProgressTable)"), "0.10/0.50/1.00/");
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/Modality[@Name='CT']/@Level)"), "3");
    // The edits made before were not dropped.
    EXPECT_EQ(host.Stored("string(//Type[@Name='OFFICE']/@IS_High_Speed_Network)"), "0");
    EXPECT_EQ(host.Stored("string(//Load_Setting/@Timeout)"), "60");
    EXPECT_EQ(Steps(page), (std::vector<std::wstring>{L"10", L"50", L"100", L"0-", L"0-"}));
    // The stored setting started at 1, so the 0 shows that the loader answers with the newly
    // stored value.
    EXPECT_EQ(host.Loader().IsHighSpeedNetwork(), 0);
    page.DestroyWindow();
}

TEST(LoadOptionPage, MissingAndBadStoredValues)
{
    ASSERT_TRUE(MakeUiThread());
    // A table that can't be read gives the type's default steps and their level, whatever Level
    // says: HOME shows level 5 although 2 or 1 is stored. With a readable table, a Level of 0 or
    // 99 is replaced by the number of pieces, here 2. Of two entries with the same name the first
    // counts, so 30 is shown and not 40.
    const struct {
        std::string stored;
        std::vector<std::wstring> steps;
        const wchar_t* level;
        const char* timeout;
    } cases[] = {
        {R"(<Load_Setting Type="HOME" Modality="CT"><Type Name="HOME"><Modality Name="CT" ProgressTable="abc/" Level="2"/></Type></Load_Setting>)",
         {L"5", L"10", L"20", L"50", L"100"}, L"Level 5", "30"},
        {R"(<Load_Setting Type="HOME" Modality="CT"><Type Name="HOME"><Modality Name="CT" ProgressTable="9.99/" Level="1"/></Type></Load_Setting>)",
         {L"5", L"10", L"20", L"50", L"100"}, L"Level 5", "30"},
        {R"(<Load_Setting Type="OFFICE" Modality="CT"><Type Name="OFFICE"><Modality Name="CT" ProgressTable="0.20/1.00/" Level="0"/></Type></Load_Setting>)",
         {L"20", L"100", L"0-", L"0-", L"0-"}, L"Level 2", "30"},
        {R"(<Load_Setting Type="OFFICE" Modality="CT"><Type Name="OFFICE"><Modality Name="CT" ProgressTable="0.20/1.00/" Level="99"/></Type></Load_Setting>)",
         {L"20", L"100", L"0-", L"0-", L"0-"}, L"Level 2", "30"},
        // Level missing: no choice, every step closed.
        {R"(<Load_Setting Type="OFFICE" Modality="CT"><Type Name="OFFICE"><Modality Name="CT" ProgressTable="0.20/1.00/"/></Type></Load_Setting>)",
         {L"20-", L"100-", L"0-", L"0-", L"0-"}, L"(none)", "30"},
        // A type without modalities and a name listed twice.
        {R"(<Load_Setting Type="OFFICE" Modality="CT" Timeout="abc"><Type Name="OFFICE"/></Load_Setting>)",
         {L"", L"", L"", L"", L""}, L"(none)", "abc"},
        {R"(<Load_Setting Type="OFFICE" Modality="CT"><Type Name="OFFICE"><Modality Name="CT" ProgressTable="0.30/1.00/" Level="2"/><Modality Name="CT" ProgressTable="0.40/1.00/" Level="2"/></Type></Load_Setting>)",
         {L"30", L"100", L"0-", L"0-", L"0-"}, L"Level 2", "30"},
        // A stored type with no element of its own.
        {R"(<Load_Setting Type="WORK" Modality="CT"><Type Name="OFFICE"/></Load_Setting>)",
         {L"", L"", L"", L"", L""}, L"(none)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LoadHost host(c.stored);
        Page page;
        ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
        // Where the type has no modalities the boxes are empty yet still enabled, hence "" and not
        // "-".
        EXPECT_EQ(Steps(page), c.steps);
        EXPECT_EQ(Selected(page, Page::kLevels), c.level);
        page.OnOK();
        EXPECT_EQ(host.Stored("string(//General/Other)"), "kept");
        // XPath gives "" for a missing attribute. So "30" means the default was written, "abc"
        // that the stored text was left as it was, and "" that no timeout was written for the type
        // without an element.
        EXPECT_EQ(host.Stored("string(//Load_Setting/@Timeout)"), c.timeout);
        page.DestroyWindow();
    }
    // No Load_Setting at all: empty controls, and OK writes nothing.
    LoadHost host("");
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    EXPECT_EQ(Selected(page, Page::kTypeList), L"(none)");
    // The timeout default is shown even with no setting to read, but OK must not create a
    // Load_Setting just to hold it.
    EXPECT_EQ(Text(page, Page::kTimeout), L"30");
    page.OnOK();
    EXPECT_EQ(host.settings.stores, 0);
    EXPECT_EQ(host.Stored("count(//Load_Setting)"), "0");
    page.DestroyWindow();
}

} // namespace loadoptionpagetest
