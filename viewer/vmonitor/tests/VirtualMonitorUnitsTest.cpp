// A monitor's units from a Plugin folder made at test time (the 2D plug-in and the scripted
// units), their links and panes; the pane commands against a scripted unit; bad input.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/config/VStateVariablesManager.h"
#include "api/render2d/VWnd.h"
#include "ui/UiThread.h"
#include "viewer/module/VWndFUBar.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

namespace virtualmonitorunitstest {

namespace fs = std::filesystem;
using monitortest::ScriptedUnit;

// Holds the host objects that plug-ins ask for by number. SetObjectLookup takes a plain function,
// which carries no fixture pointer, so Lookup finds the running test's objects through the static
// pointer behind Current.
struct PluginObjects {
    CVStateVariablesManager states;
    CVRelationManager* relations = nullptr;

    // Returns the pointer itself by reference, so SetUp and TearDown can assign through the call.
    // It is null outside a running test, and Lookup then answers null.
    static PluginObjects*& Current()
    {
        static PluginObjects* objects = nullptr;
        return objects;
    }
    static void* Lookup(UINT id)
    {
        PluginObjects* objects = Current();
        if (objects == nullptr)
            return nullptr;
        if (id == 5007)
            return &objects->states;
        // The cast to the interface comes before the loss of type in void*. A receiver that reads
        // the pointer as IVRelationManager* needs the address of that base, which can differ from
        // the address of the whole object.
        if (id == 5002)
            return static_cast<IVRelationManager*>(objects->relations);
        return nullptr;
    }
};

class VirtualMonitorUnitsTest : public monitortest::MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        plugins.relations = &relations;
        PluginObjects::Current() = &plugins;
        host.Viewer(5007, &plugins.states);
    }
    void TearDown() override
    {
        // The base goes down while Current still points at plugins, so a unit that asks for a host
        // object during its own end still gets an answer. Current is cleared afterwards, because
        // plugins dies with the fixture.
        MonitorTest::TearDown();
        PluginObjects::Current() = nullptr;
    }
    // The Plugin folder with the 2D plug-in and the scripted units, loaded.
    void LoadPlugins()
    {
        // The running test's name is part of the path, so two tests never load from the same
        // folder.
        const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "vmonitor" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Plugin";
        // Libraries left by an earlier run must go first: copy_file fails when its target exists,
        // and a stale library would be loaded along with the new ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(PLIMSOR_LIBRARY, folder / "libplimsor.so");
        fs::copy_file(fs::path(VMONITOR_TEST_PLUGINS) / "libtestaxial.so", folder / "libtestaxial.so");
        // The lookup is set before any library is loaded, so a plug-in that asks for host objects
        // while it loads can already be answered.
        units->SetObjectLookup(&PluginObjects::Lookup);
        // A fatal assertion ends this helper alone; the calling test goes on with its next line.
        ASSERT_EQ(units->LoadPlugins(CString(folder.wstring().c_str())), 1);
    }
    // One image set of group CT on one 1280 x 1024 frame.
    void OneMonitorOfGroupCT()
    {
        AddFrame(RECT{0, 0, 1280, 1024}, 100);
        SetImageSets(1);
        _IMAGESETINFO info;
        int append = -1;
        Layout().SetParam(CVParamLayout::kImageSetInfo, &append, &info);
        int set = 0;
        CString group = L"CT";
        Layout().SetParam(CVParamLayout::kDedicatedSOLName, &set, &group);
    }
    // An unchecked cast, valid for the units of the scripted library only. The 2D unit is a
    // different class, so callers choose the index or name with care.
    static ScriptedUnit* Scripted(CVFunctionUnit* unit) { return static_cast<ScriptedUnit*>(unit); }
    // Collecting into a set ignores order but also hides repeats, so a test that cares about a
    // unit linked twice must look at the size of links as well.
    static std::set<CString> Links(CVFunctionUnit* unit)
    {
        const auto& links = Scripted(unit)->links;
        return std::set<CString>(links.begin(), links.end());
    }

    PluginObjects plugins;
};

TEST_F(VirtualMonitorUnitsTest, UnitsComeFromTheFourSourcesOnceEachLinkedAndBoundToTheirPanes)
{
    LoadPlugins();
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0.0, 0.3, 0, 1, L"2D");
    // The record spells the unit in lower case while the unit calls itself TestAxial. Binding must
    // ignore case for pane 1 to get its unit below.
    AddRecord(0, 0, 0.3, 0.6, 0, 1, L"testaxial").FUProperty = L"<FU_Property Cell=\"1\"/>";
    AddRecord(0, 0, 0.6, 1.0, 0, 1, L"None");
    CommitRecords();

    // The layout owns the monitor from here on and the returned pointer only borrows it. That is
    // why the end of this test can take everything down through layout->UnInitialize.
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);

    // Start-up units of the main table, then the group's, then the records' (none new here).
    ASSERT_EQ(monitor->Core().GetFUCount(), 3);
    EXPECT_EQ(monitor->Units().GetFU(0)->GetFUName(), L"2D");
    EXPECT_EQ(monitor->Units().GetFU(1)->GetFUName(), L"TestStart");
    EXPECT_EQ(monitor->Units().GetFU(2)->GetFUName(), L"TestAxial");
    EXPECT_EQ(monitor->FindFUByName(L"TESTAXIAL"), monitor->Units().GetFU(2));
    EXPECT_EQ(monitor->FindFUByName(L"None"), nullptr);
    const std::set<CString> all{L"2D", L"TestStart", L"TestAxial"};
    EXPECT_EQ(Links(monitor->Units().GetFU(1)), all);
    EXPECT_EQ(Links(monitor->Units().GetFU(2)), all);
    EXPECT_EQ(Scripted(monitor->Units().GetFU(2))->links.size(), 3u) << "each once";
    EXPECT_EQ(monitor->GetDSRefCount(), 3 + 3) << "three units and three panes use the monitor";

    ASSERT_EQ(monitor->GetPaneCount(), 3);
    EXPECT_EQ(monitor->GetPane(0)->GetFU(), monitor->Units().GetFU(0));
    EXPECT_EQ(monitor->GetPane(1)->GetFU(), monitor->Units().GetFU(2));
    EXPECT_EQ(monitor->GetPane(2)->GetFU(), nullptr);
    // The loop stops before pane 2, whose record says None and which has no unit to ask. Each
    // bound unit must give back the Index of the record its pane was made from.
    for (int k = 0; k < 2; ++k) {
        int key = -1;
        EXPECT_EQ(monitor->GetPane(k)->GetFU()->GetValue(5727, &key, nullptr), 2);
        EXPECT_EQ(key, records[static_cast<size_t>(k)].Index);
        EXPECT_TRUE(monitor->GetPane(k)->GetFU()->IsShowFU());
    }
    EXPECT_EQ(Scripted(monitor->Units().GetFU(2))->property, L"<FU_Property Cell=\"1\"/>");
    EXPECT_EQ(Scripted(monitor->Units().GetFU(2))->received[5520], (std::vector<int>{1, 1}));
    CString name;
    monitor->GetPane(1)->GetValue(9200, &name, nullptr);
    EXPECT_EQ(name, L"TestAxial");
    // This search tells upper from lower case, unlike FindFUByName, which found the same unit as
    // TESTAXIAL above.
    EXPECT_EQ(monitor->FindPaneByFUName(L"TestAxial"), monitor->GetPane(1));
    EXPECT_EQ(monitor->FindPaneByFUName(L"testaxial"), nullptr) << "exact comparison";
    EXPECT_EQ(monitor->GetPane(1)->GetFUBar()->GetName(), L"") << "the scripted unit has no tool window";
    CWnd* tool = monitor->GetPane(0)->GetFUBar()->GetToolWindow();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetParent(), monitor->GetPane(0)->GetFUBar());
    EXPECT_EQ(monitor->GetPane(0)->GetFUBar()->GetName(), L"2D");

    monitor->RebuildPanes();
    ASSERT_EQ(monitor->GetPaneCount(), 3);
    EXPECT_EQ(monitor->Core().GetFUCount(), 3) << "no start-up unit again";
    ASSERT_NE(monitor->GetPane(2)->GetWnd(), nullptr);
    // 2011 marks a view without a unit and 2010 one with a unit bound, so the rebuilt panes must
    // have taken up the same units as before.
    EXPECT_EQ(monitor->GetPane(2)->GetWnd()->GetUnitState(), 2011);
    EXPECT_EQ(monitor->GetPane(1)->GetWnd()->GetUnitState(), 2010);

    // A stopped unit hands its shared objects to every unit; the fusion and reference units
    // keep their second one.
    int first = 0;
    int second = 0;
    ScriptedUnit* start = Scripted(monitor->Units().GetFU(1));
    ScriptedUnit* axial = Scripted(monitor->Units().GetFU(2));
    // The addresses of two local ints serve as shared objects. They are compared as pointers and
    // nothing is read through them here.
    start->shared[0] = &first;
    start->shared[1] = &second;
    // The name is matched without regard to case. Both objects reach every scripted unit with
    // their slot number, 0 or 1, and the stopped unit is itself among the receivers.
    EXPECT_EQ(monitor->Units().StopFU(L"teststart"), 2);
    using Taken = std::vector<std::pair<void*, int>>;
    EXPECT_EQ(axial->taken, (Taken{{&first, 0}, {&second, 1}}));
    EXPECT_EQ(start->taken, (Taken{{&first, 0}, {&second, 1}}));
    // Renaming the same unit is enough to make it a fusion unit, since the rule goes by the name
    // at the time of the stop. Of the two objects only the first, slot 0, is then handed on.
    start->SetFUName(L"Fusion Axial");
    axial->taken.clear();
    EXPECT_EQ(monitor->Units().StopFU(L"fusion axial"), 2);
    EXPECT_EQ(axial->taken, (Taken{{&first, 0}}));
    // The old name returns because the next StopFU finds the unit by it.
    start->SetFUName(L"TestStart");
    start->shared[0] = start->shared[1] = nullptr;
    // Without this the entry from the fusion stop would still be there and the check for emptiness
    // would fail.
    axial->taken.clear();
    monitor->Units().StopFU(L"TestStart");
    EXPECT_TRUE(axial->taken.empty()) << "null objects are not handed on";

    // The units write here until they are deleted, so the layout is taken down inside the test,
    // while this vector is still alive.
    std::vector<std::string> journal;
    Scripted(monitor->Units().GetFU(1))->journal = &journal;
    Scripted(monitor->Units().GetFU(2))->journal = &journal;
    layout->UnInitialize();
    // TestStart is bound to no pane, so it lacks the extra stop and hide that TestAxial gets when
    // its pane lets go. The 2D unit is absent because it was given no journal. Deletion starts
    // only after every scripted unit has had its last stop.
    EXPECT_EQ(journal, (std::vector<std::string>{"stop TestStart", "hide TestStart", "stop TestAxial",
                                                 "hide TestAxial",     // every unit stopped and hidden
                                                 "stop TestAxial", "hide TestAxial", // its pane lets it go
                                                 "stop TestStart", "stop TestAxial", // each unit's stop
                                                 "delete TestStart", "delete TestAxial"}));
}

TEST_F(VirtualMonitorUnitsTest, PaneLoadingProgressFollowsTheUnitsVolumeAnswer)
{
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 1, 0, 1);
    CommitRecords();
    CVVirtualMonitor monitor(0);
    monitor.Create(nullptr);
    monitor.RecalcLayout(0);
    CVWindowPane* pane = monitor.GetPane(0);
    ASSERT_NE(pane, nullptr);
    CVWnd* view = pane->GetWnd();
    CVWndFUBar* bar = pane->GetFUBar();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(bar, nullptr);

    // What the bound unit replies to 5511: kUses answers 1, kDoesNotUse answers 0, and kSilent is
    // a bound unit with no scripted reply. With kNoUnit nothing is bound at all.
    enum Volume { kNoUnit, kUses, kDoesNotUse, kSilent };
    struct Case {
        UINT id;
        int value;
        Volume volume;
        int status;  // view's loading status after, starting from -1
        int viewEnabled;
        int barEnabled;
        int buttons;  // the bar's buttons, starting enabled
    };
    // Two rows traced: 8200 with 0 and a unit that uses the volume sets the view's status to 0 and
    // disables view and bar, but leaves the buttons on. The same call without a unit keeps status
    // -1 and the view enabled, and turns off bar and buttons. 8201 sets the status even though the
    // bound unit gives no reply to 5511.
    const Case cases[] = {
        {8200, -1, kNoUnit, -1, 1, 1, 1},   {8200, 0, kNoUnit, -1, 1, 0, 0},
        {8200, 50, kNoUnit, -1, 1, 0, 0},   {8200, 1000, kNoUnit, -1, 1, 1, 1},
        {8200, 0, kUses, 0, 0, 0, 1},       {8200, -1, kUses, -1, 1, 1, 1},
        {8200, 50, kUses, 50, 1, 1, 1},     {8200, 1000, kUses, 1000, 1, 1, 1},
        {8200, 0, kDoesNotUse, -1, 1, 1, 0}, {8200, -1, kDoesNotUse, -1, 1, 1, 1},
        {8200, 50, kDoesNotUse, -1, 1, 1, 1}, {8200, 1000, kDoesNotUse, -1, 1, 1, 1},
        {8201, 0, kSilent, 0, 0, 0, 1},     {8201, 50, kSilent, 50, 1, 1, 1},
        {8201, 1000, kSilent, 1000, 1, 1, 1}, {8201, -1, kNoUnit, -1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // A new unit for each case, so no scripted answer carries over from the case before.
        ScriptedUnit unit(L"Scripted");
        if (c.volume == kUses)
            unit.answers[5511] = 1;
        if (c.volume == kDoesNotUse)
            unit.answers[5511] = 0;
        if (c.volume != kNoUnit)
            pane->SetFU(&unit);
        // Pane, view and bar are shared by all cases, so status, both windows and the buttons go
        // back to their starting values here. Otherwise a row would pass or fail on what the
        // previous one left.
        view->SetLoadingStatus(-1, 0);
        view->EnableWindow(TRUE);
        bar->EnableWindow(TRUE);
        int on = 1;
        bar->SetValue(1007, &on, nullptr);
        int value = c.value;
        EXPECT_EQ(pane->SetValue(c.id, &value, nullptr), 2);
        const std::string what = std::to_string(c.id) + " " + std::to_string(c.value) + " " +
                                 std::to_string(static_cast<int>(c.volume));
        EXPECT_EQ(view->GetLoadingStatus(), c.status) << what;
        EXPECT_EQ(view->IsWindowEnabled() ? 1 : 0, c.viewEnabled) << what;
        EXPECT_EQ(bar->IsWindowEnabled() ? 1 : 0, c.barEnabled) << what;
        EXPECT_EQ(bar->IsButtonsEnabled(), c.buttons) << what;
        // The unit lives on the stack of this loop, so the pane must let go of it before the round
        // ends.
        pane->DetachFU();
    }

    // While 40 percent is loaded the pane stays disabled, whatever the enable flag.
    view->SetLoadingStatus(40, 0);
    int enable = 1;
    pane->SetValue(8300, nullptr, &enable);
    EXPECT_FALSE(view->IsWindowEnabled());
    EXPECT_FALSE(bar->IsWindowEnabled());
    // Status 1000 counts as loaded, so the same 8300 call that was refused at 40 now enables the
    // view.
    view->SetLoadingStatus(1000, 0);
    pane->SetValue(8300, nullptr, &enable);
    EXPECT_TRUE(view->IsWindowEnabled());
    EXPECT_EQ(pane->SetValue(8304, nullptr, nullptr), 2);
    // The pane answers 2 for a number it knows, even with null arguments, and 0 for 4711. A
    // monitor differs: it answers 2 to 4711, as the bad-input test checks.
    EXPECT_EQ(pane->SetValue(4711, nullptr, nullptr), 0);

    // Values passed on only while a unit is bound.
    ScriptedUnit unit(L"Scripted");
    int number = 7;
    pane->SetValue(8203, &number, nullptr);
    pane->SetFU(&unit);
    // The pane translates its own number into the unit's: 8203 with 7 arrives as 5521, and below
    // 8207 with 3 and 4 arrives as 5524.
    pane->SetValue(8203, &number, nullptr);
    EXPECT_EQ(unit.received[5521], (std::vector<int>{7, 1}));
    int pair[2] = {3, 4};
    pane->SetValue(8207, &pair[0], &pair[1]);
    EXPECT_EQ(unit.received[5524], (std::vector<int>{3, 4}));
    CVFunctionUnit* bound = nullptr;
    EXPECT_EQ(pane->GetValue(1018, &bound, nullptr), 2);
    EXPECT_EQ(bound, &unit);
    EXPECT_EQ(pane->GetFUName(), L"Scripted");
    view->SetLoadingStatus(40, 0);
    EXPECT_EQ(pane->GetLoadingProgress(), 40);
    const RECT place{10, 20, 300, 220};
    pane->MoveTo(&place, 1);
    EXPECT_EQ(monitortest::Text(pane->GetLayoutRect()), "10,20,300,220");
    // The layout rectangle is the pane's whole place, while the view begins 24 lower: 20 + 24 =
    // 44. The other three edges are the same.
    EXPECT_EQ(monitortest::WindowText(view), "10,44,300,220");
    // The unit is declared after the monitor and so is destroyed before it; the pane must not hold
    // it by then.
    pane->DetachFU();
    EXPECT_EQ(pane->GetFUName(), L"");
}

TEST_F(VirtualMonitorUnitsTest, ShowingAUnitOfAnotherPaneSwapsTheTwoAndTheKeepDataFormThenDoesNothing)
{
    LoadPlugins();
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 0.5, 0, 1, L"TestAxial");
    AddRecord(0, 0, 0.5, 1, 0, 1, L"TestStart");
    CommitRecords();
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    CVFunctionUnit* axial = monitor->FindFUByName(L"TestAxial");
    CVFunctionUnit* start = monitor->FindFUByName(L"TestStart");
    ASSERT_EQ(monitor->GetPane(0)->GetFU(), axial);
    ASSERT_EQ(monitor->GetPane(1)->GetFU(), start);

    CString name = L"teststart";
    // The wanted unit is already shown by pane 1, so the two panes trade units and neither is left
    // empty.
    EXPECT_EQ(monitor->GetPane(0)->SetValue(8301, &name, nullptr), 2);
    EXPECT_EQ(monitor->GetPane(0)->GetFU(), start);
    EXPECT_EQ(monitor->GetPane(1)->GetFU(), axial);
    _WINDOWPANE_INFO record;
    int key = 0;
    ASSERT_EQ(Layout().GetParam(CVParamLayout::kPaneRecord, &record, &key), 2);
    // The records trade names as well. The spelling is that of the record, TestStart, and not the
    // teststart passed in the call.
    EXPECT_EQ(record.FUName, L"TestStart");
    key = 1;
    ASSERT_EQ(Layout().GetParam(CVParamLayout::kPaneRecord, &record, &key), 2);
    EXPECT_EQ(record.FUName, L"TestAxial");

    CString property = L"<FU_Property Other=\"1\"/>";
    name = L"TestAxial";
    // The answer is 2 although no pane and no record changes, so a caller can't tell from the
    // return value whether the unit was shown.
    EXPECT_EQ(monitor->GetPane(0)->SetValue(8314, &name, &property), 2);
    EXPECT_EQ(monitor->GetPane(0)->GetFU(), start);
    EXPECT_EQ(monitor->GetPane(1)->GetFU(), axial);
    key = 0;
    Layout().GetParam(CVParamLayout::kPaneRecord, &record, &key);
    EXPECT_EQ(record.FUName, L"TestStart");

    // A name no record of the monitor has and no unit answers: the pane is left without one.
    name = L"Nobody";
    EXPECT_EQ(monitor->GetPane(1)->SetValue(8301, &name, nullptr), 2);
    EXPECT_EQ(monitor->GetPane(1)->GetFU(), nullptr);
    EXPECT_EQ(monitor->GetPane(1)->GetWnd()->GetUnitState(), 2011);
    key = 1;
    Layout().GetParam(CVParamLayout::kPaneRecord, &record, &key);
    EXPECT_EQ(record.FUName, L"Nobody");
    // The record takes the unknown name together with an empty property element, so settings of
    // the unit that left are not filed under the new name.
    EXPECT_EQ(record.FUProperty, L"<FU_Property/>");
}

TEST_F(VirtualMonitorUnitsTest, AUnitThePaneShowedBeforeComesBackToItWithItsSettings)
{
    LoadPlugins();
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 1, 0, 1, L"TestAxial").FUProperty = L"<FU_Property Cell=\"2\"/>";
    CommitRecords();
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    CVFunctionUnit* axial = monitor->FindFUByName(L"TestAxial");
    CVFunctionUnit* start = monitor->FindFUByName(L"TestStart");
    ASSERT_EQ(monitor->GetPane(0)->GetFU(), axial);

    // Away and back twice: the pane shows the unit chosen each time, its record names it, and
    // the unit that comes back has the settings it left with.
    for (int round = 0; round < 2; ++round) {
        CString name = L"TestStart";
        EXPECT_EQ(monitor->GetPane(0)->SetValue(8301, &name, nullptr), 2);
        EXPECT_EQ(monitor->GetPane(0)->GetFU(), start) << round;
        // Here no other pane is involved, and the record keeps the name as passed, in lower case,
        // while the lookup still finds TestAxial. The second round shows that the settings survive
        // being stored and restored more than once.
        name = L"testaxial";
        EXPECT_EQ(monitor->GetPane(0)->SetValue(8301, &name, nullptr), 2);
        EXPECT_EQ(monitor->GetPane(0)->GetFU(), axial) << round;
        _WINDOWPANE_INFO record;
        int key = 0;
        ASSERT_EQ(Layout().GetParam(CVParamLayout::kPaneRecord, &record, &key), 2);
        EXPECT_EQ(record.FUName, L"testaxial");
        EXPECT_EQ(record.FUProperty, L"<FU_Property Cell=\"2\"/>");
        EXPECT_EQ(Scripted(axial)->property, L"<FU_Property Cell=\"2\"/>");
    }
}

TEST_F(VirtualMonitorUnitsTest, ExpandingTogglesOnlyAMonitorOfSeveralPanes)
{
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 1, 0, 1);
    CommitRecords();
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    monitor->GetPane(0)->ToggleExpanded();
    // A value GetParam would not give by chance, so the -1 below must have been written by the
    // call.
    int expanded = 5;
    int set = 0;
    Layout().GetParam(CVParamLayout::kExpandedPane, &expanded, &set);
    EXPECT_EQ(expanded, -1) << "a single pane that is not expanded stays as it is";
    EXPECT_EQ(monitor->GetPane(0)->IsExpanded(), 0);

    Reset();
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 0.5, 0, 1);
    AddRecord(0, 0, 0.5, 1, 0, 1);
    CommitRecords();
    // The earlier pointer belonged to the layout as it was before Reset, so it is assigned anew
    // along with frame, records and monitor.
    monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    const RECT before = monitor->GetPane(1)->GetViewRect();
    struct Hit {
        int x, y, frame, hit;
    };
    // The frame is 1280 wide and its right edge is outside: x = 1280 misses, as does -1. A point
    // in the top 24 rows, such as (10, 10), still counts as the monitor's. The same point on frame
    // 1 misses, since the monitor has no pane there.
    for (const Hit& h : {Hit{10, 10, 0, 1}, Hit{700, 30, 0, 1}, Hit{700, 600, 0, 1}, Hit{10, 10, 1, 0},
                         Hit{1280, 10, 0, 0}, Hit{-1, 10, 0, 0}})
        EXPECT_EQ(monitor->HitTest(h.x, h.y, h.frame), h.hit) << h.x << "," << h.y << " on " << h.frame;
    monitor->GetPane(1)->ToggleExpanded();
    Layout().GetParam(CVParamLayout::kExpandedPane, &expanded, &set);
    EXPECT_EQ(expanded, 1);
    // The expanded pane takes the whole width below the toolbar's 24 rows, and the other pane
    // shrinks to an empty rectangle until the next toggle.
    EXPECT_EQ(monitortest::Text(monitor->GetPane(1)->GetLayoutRect()), "0,24,1280,1024");
    EXPECT_EQ(monitortest::Text(monitor->GetPane(0)->GetViewRect()), "0,0,0,0");
    monitor->GetPane(1)->ToggleExpanded();
    Layout().GetParam(CVParamLayout::kExpandedPane, &expanded, &set);
    EXPECT_EQ(expanded, -1);
    EXPECT_EQ(monitortest::Text(monitor->GetPane(1)->GetViewRect()), monitortest::Text(before));
    EXPECT_EQ(monitortest::Text(monitor->GetPane(0)->GetLayoutRect()), "0,24,640,1024");

    // Without toolbars the expanded pane starts where its monitor's area starts, not at the
    // top of the frame: a monitor of the lower half.
    Reset();
    OneMonitorOfGroupCT();
    SetInt(CVParamLayout::kVMTitlebars, 0);
    AddRecord(0, 0, 0, 0.5, 0.5, 1);
    AddRecord(0, 0, 0.5, 1, 0.5, 1);
    CommitRecords();
    monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    monitor->GetPane(0)->ToggleExpanded();
    // The records start at half the frame's height, 0.5 * 1024 = 512, and no 24 rows are added
    // since the titlebars are off.
    EXPECT_EQ(monitortest::Text(monitor->GetPane(0)->GetLayoutRect()), "0,512,1280,1024");
    // Laying out again must keep the expansion. From its record alone pane 0 would end at x = 640,
    // not 1280.
    monitor->RecalcLayout(0);
    EXPECT_EQ(monitortest::Text(monitor->GetPane(0)->GetLayoutRect()), "0,512,1280,1024");
    EXPECT_EQ(monitortest::Text(monitor->GetPane(1)->GetLayoutRect()), "0,0,0,0");
}

TEST_F(VirtualMonitorUnitsTest, CombinedDisplayGridsEvenWhenTheCombinationKeyIsSharedBeyondItsSize)
{
    OneMonitorOfGroupCT();
    SetImageSets(4);
    // Four image sets of one pane each form a two by two combination; the size field says 2.
    const double cells[4][4] = {{0, 0.5, 0, 0.5}, {0.5, 1, 0, 0.5}, {0, 0.5, 0.5, 1}, {0.5, 1, 0.5, 1}};
    for (int i = 0; i < 4; ++i) {
        _WINDOWPANE_INFO& record = AddRecord(i, 0, cells[i][0], cells[i][1], cells[i][2], cells[i][3]);
        record.DisplaySetIndex = 7;
        record.CombinedNum = 4;
    }
    CommitRecords();
    struct Case {
        int monitor;
        int size;  // the combination size the records give
        POINT position;
        SIZE grid;
    };
    // Rows and columns are swapped against the usual reading: position.x and grid.cx count rows,
    // position.y and grid.cy count columns. Monitor 2, lower left, is therefore at (1, 0). With
    // size 2 all four records still share key 7, yet monitor 2 gets position (0, 0) in a grid of
    // one row and two columns.
    const Case cases[] = {{2, 4, {1, 0}, {2, 2}}, {3, 4, {1, 1}, {2, 2}}, {0, 4, {0, 0}, {2, 2}},
                          {2, 2, {0, 0}, {1, 2}}, {1, 1, {0, 0}, {1, 1}}};
    for (const Case& c : cases) {
        // The new size goes into all four records before the monitor is created, so that the whole
        // combination agrees on it.
        for (int i = 0; i < 4; ++i) {
            records[static_cast<size_t>(i)].CombinedNum = c.size;
            int key = i;
            Layout().SetParam(CVParamLayout::kPaneRecord, &records[static_cast<size_t>(i)], &key);
        }
        CVVirtualMonitor monitor(c.monitor);
        monitor.Create(nullptr);
        // Starts away from zero, so an expected (0, 0) has to be written by the call.
        POINT position{9, 9};
        SIZE grid{1, 1};
        monitor.GetPane(0)->GetCombineMatrix(position, grid);
        EXPECT_EQ(position.x, c.position.x) << c.monitor << " " << c.size;
        EXPECT_EQ(position.y, c.position.y) << c.monitor << " " << c.size;
        EXPECT_EQ(grid.cx, c.grid.cx) << c.monitor << " " << c.size;
        EXPECT_EQ(grid.cy, c.grid.cy) << c.monitor << " " << c.size;
        // The bound unit learns the grid and the combined area of views as large as its own.
        ScriptedUnit unit(L"Scripted");
        monitor.GetPane(0)->SetFU(&unit);
        monitor.GetPane(0)->Move(RECT{0, 0, 200, 124}, 1);
        EXPECT_EQ(unit.received[5512], (std::vector<int>{c.grid.cx, c.grid.cy}));
        // A pane of 200 by 124 leaves a view of 200 by 100. Width is multiplied by the columns and
        // height by the rows: two by two gives 400 by 200, one row of two gives 400 by 100.
        EXPECT_EQ(unit.received[5502], (std::vector<int>{0, 0, 200 * c.grid.cy, 100 * c.grid.cx}));
        monitor.GetPane(0)->DetachFU();
        monitor.Destroy();
    }
    // A pane key the layout does not know: position (0, 0), the caller's grid.
    CVWindowPane stray(nullptr);
    stray.SetPaneID(99);
    POINT position{5, 5};
    SIZE grid{3, 4};
    stray.GetCombineMatrix(position, grid);
    EXPECT_EQ(position.x + position.y, 0);
    // Packs both fields into one check: 3 * 10 + 4 = 34.
    EXPECT_EQ(grid.cx * 10 + grid.cy, 34);
}

TEST_F(VirtualMonitorUnitsTest, BadInputLeavesMonitorsWhole)
{
    // Records on a frame without a window, on a frame that does not exist, and none at all.
    AddFrame(RECT{0, 0, 800, 600}, 100, false);
    SetImageSets(3);
    AddRecord(0, 0, 0, 1, 0, 1, L"2D");
    AddRecord(1, 5, 0, 1, 0, 1);
    CommitRecords();
    // Set 0 has its record on the frame without a window, set 1 on frame 5, which was never added,
    // and set 2 has no record. The same calls must get through for all three, and the destructor
    // then runs after Destroy.
    for (int set = 0; set < 3; ++set) {
        CVVirtualMonitor monitor(set);
        monitor.Create(nullptr);
        monitor.RecalcLayout(1);
        monitor.RedrawPanes();
        monitor.RedrawToolbars();
        monitor.SetLoadingStatus(2002);
        EXPECT_EQ(monitor.IsLoadingFinished(), 1) << "panes without windows hold no state";
        EXPECT_EQ(monitor.GetToolbarName(0), L"");
        EXPECT_EQ(monitor.GetToolbarName(-1), L"");
        EXPECT_EQ(monitor.GetPane(monitor.GetPaneCount()), nullptr);
        EXPECT_EQ(monitor.HitTest(10, 10, 0), 0);
        EXPECT_EQ(monitor.StartFUs(-1), 0);
        EXPECT_EQ(monitor.StartFUs(0), 0);
        // Odd starting values show that the outputs stay untouched when there is no image to
        // report.
        int first = -7;
        int second = -8;
        monitor.GetFirstImageIndex(first, second);
        EXPECT_EQ(first, -7);
        EXPECT_EQ(monitor.SetValue(4711, nullptr, nullptr), 2);
        monitor.Destroy();
        EXPECT_EQ(monitor.GetPaneCount(), 0);
    }
    // A monitor whose owner deletes it without Destroy, while its panes hold scripted units.
    ScriptedUnit unit(L"Scripted");
    auto* dropped = new CVVirtualMonitor(0);
    dropped->Create(nullptr);
    ASSERT_EQ(dropped->GetPaneCount(), 1);
    dropped->GetPane(0)->SetFU(&unit);
    // Counted after binding, so the comparison below sees only what the delete does.
    const int stops = unit.stops;
    delete dropped;
    EXPECT_EQ(unit.stops, stops) << "a unit the monitor does not own is only forgotten";
}

TEST_F(VirtualMonitorUnitsTest, PaneStatesSetTheViewWindowAndLetAUnitGoOnlyForNoUnit)
{
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 1, 0, 1);
    CommitRecords();
    CVVirtualMonitor monitor(0);
    monitor.Create(nullptr);
    monitor.RecalcLayout(0);
    CVWindowPane* pane = monitor.GetPane(0);
    CVWnd* view = pane->GetWnd();
    ASSERT_NE(view, nullptr);
    struct Case {
        int state;
        int matching;  // display state after, from 2001
        int unitState;  // from 2010
        int busy;       // from 1
        int enabled;    // view window, from enabled
        bool keepsUnit;
    };
    // 2002, 2003 and 2012 end the busy state and disable the view but keep the unit. 2011 alone
    // releases it, and leaves the display state at 2001. 2010 and the unknown 1234 change nothing
    // here, yet SetPaneState returns the number it was given in each case.
    const Case cases[] = {{2000, 2000, 2010, 1, 1, true},  {2001, 2001, 2010, 1, 1, true},
                          {2002, 2002, 2010, 0, 0, true},  {2003, 2003, 2010, 0, 0, true},
                          {2012, 2012, 2010, 0, 0, true},  {2010, 2001, 2010, 1, 1, true},
                          {2011, 2001, 2011, 0, 0, false}, {1234, 2001, 2010, 1, 1, true}};
    for (const Case& c : cases) {
        ScriptedUnit unit(L"Scripted");
        pane->SetFU(&unit);
        view->SetSeriesMatchingStatus(CVWnd::kDataShown);
        view->SetUnitState(CVWnd::kUnitBound);
        view->SetBusy(1);
        view->EnableWindow(TRUE);
        EXPECT_EQ(pane->SetPaneState(c.state), c.state);
        EXPECT_EQ(view->GetSeriesMatchingStatus(), c.matching) << c.state;
        EXPECT_EQ(view->GetUnitState(), c.unitState) << c.state;
        EXPECT_EQ(view->IsBusy(), c.busy) << c.state;
        EXPECT_EQ(view->IsWindowEnabled() ? 1 : 0, c.enabled) << c.state;
        EXPECT_EQ(pane->GetFU() == &unit, c.keepsUnit) << c.state;
        pane->DetachFU();
    }
    // The monitor's loading is over once no pane shows 2002, 2003 or 2012.
    for (const auto& [state, finished] : {std::pair{2002, 0}, std::pair{2001, 1}, std::pair{2012, 0}})
        {
            // There is a single pane, so its state decides the result. Having 2001 between two
            // loading states shows that a finished monitor can become unfinished again.
            monitor.SetLoadingStatus(state);
            EXPECT_EQ(monitor.IsLoadingFinished(), finished) << state;
        }
    ScriptedUnit unit(L"Scripted");
    pane->SetFU(&unit);
    view->SetLoadingStatus(30, 0);
    // Reset stops the unit once and lets it go, unlike deleting the monitor in the bad-input test,
    // which adds no stop. The unit can therefore leave scope without DetachFU.
    pane->Reset();
    EXPECT_EQ(pane->GetFU(), nullptr);
    EXPECT_EQ(view->GetLoadingStatus(), -1);
    EXPECT_EQ(view->GetSeriesMatchingStatus(), 2000);
    EXPECT_EQ(unit.stops, 1);
}

TEST_F(VirtualMonitorUnitsTest, MonitorsWithBoundUnitsGoInAnyOrder)
{
    LoadPlugins();
    OneMonitorOfGroupCT();
    AddFrame(RECT{1280, 0, 1280, 0}, 100);  // an empty frame
    SetImageSets(3);
    AddRecord(0, 0, 0, 1, 0, 1, L"TestAxial");
    AddRecord(1, 0, 0, 1, 0, 1, L"2D");
    AddRecord(2, 1, 0, 1, 0, 1, L"TestAxial");
    CommitRecords();
    // Order 0 destroys the monitors first to last, order 1 last to first. Two of them show a unit
    // named TestAxial, so a monitor that released something another still uses would show up in
    // one of the rounds.
    for (const int order : {0, 1, 2}) {
        std::vector<std::unique_ptr<CVVirtualMonitor>> shown;
        for (int set = 0; set < 3; ++set) {
            shown.push_back(std::make_unique<CVVirtualMonitor>(set));
            shown.back()->Create(nullptr);
            shown.back()->RecalcLayout(1);
            // A unit is bound even for set 2, whose frame has no area; only its rectangles stay
            // empty.
            ASSERT_NE(shown.back()->GetPane(0)->GetFU(), nullptr) << set;
        }
        EXPECT_EQ(monitortest::Text(shown[2]->GetPane(0)->GetLayoutRect()), "0,0,0,0") << "nothing to place on";
        EXPECT_EQ(monitortest::Text(shown[2]->GetInfo().GetToolbarRect(0)), "0,0,0,0");
        if (order == 0)
            for (auto& monitor : shown)
                monitor->Destroy();
        if (order == 1)
            for (auto it = shown.rbegin(); it != shown.rend(); ++it)
                (*it)->Destroy();
        // order 2: the owner drops them without Destroy.
        shown.clear();
    }
}

TEST_F(VirtualMonitorUnitsTest, ProgressFromALoadingThreadChangesTheWindowsOnTheUserInterfaceThread)
{
    OneMonitorOfGroupCT();
    AddRecord(0, 0, 0, 1, 0, 1);
    CommitRecords();
    auto monitor = std::make_unique<CVVirtualMonitor>(0);
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    CWnd* strip = monitor->Panes().GetToolbar(0);
    ASSERT_NE(strip, nullptr);
    int load = 1;
    int progress = 0;
    // Joining at once proves that the call does not wait for the user-interface thread, which is
    // blocked here and could never serve it.
    std::thread([&] { EXPECT_EQ(monitor->SetValue(8200, &load, &progress), 2); }).join();
    EXPECT_TRUE(strip->IsWindowEnabled()) << "queued, not done on the loading thread";
    RunQueuedUiWork();
    EXPECT_FALSE(strip->IsWindowEnabled());
    // The assignment yields progress itself, so this passes its address with the new value already
    // in it.
    monitor->SetValue(8201, &load, &(progress = -1));
    EXPECT_TRUE(strip->IsWindowEnabled()) << "at once on the user-interface thread";

    // The loader may answer before the request returns: its end is queued before the start
    // told here, runs after it, and the strip takes clicks again.
    progress = -1;
    std::thread([&] { monitor->SetValue(8200, &load, &progress); }).join();
    // Overwrites progress with 0 before the queued work runs. The strip can only be enabled at the
    // end if the earlier call copied its -1 and did not keep the pointer.
    monitor->SetValue(8200, &load, &(progress = 0));
    EXPECT_FALSE(strip->IsWindowEnabled());
    RunQueuedUiWork();
    EXPECT_TRUE(strip->IsWindowEnabled()) << "the loader's end must not be lost behind a later start";

    // Progress queued for a monitor that is gone when the queue runs changes nothing.
    progress = 0;
    std::thread([&] { monitor->SetValue(8200, &load, &progress); }).join();
    monitor->Destroy();
    monitor.reset();
    // The strip went with the monitor, so nothing can be checked through it; the test is that the
    // queued work runs without touching the destroyed monitor.
    RunQueuedUiWork();
}

TEST(VirtualMonitorValuesTest, KeysSyncInfoKeptKeysAndNames)
{
    // Needs no fixture: this monitor is never given a layout, a window or a unit, and Create is
    // not called.
    CVVirtualMonitor monitor(3);
    monitor.SetImageSetKeys(L"a", L"b", L"c", L"d");
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    EXPECT_EQ(study + series + sequence + dimension, L"abcd");

    double value = 9.0;
    int values[2] = {9, 9};
    EXPECT_EQ(monitor.GetSyncInfo(1, &value, values), 0);
    monitor.SetSyncInfo(1, 0, 4.5, 0);
    EXPECT_EQ(monitor.GetSyncInfo(1, &value, values), 0);
    EXPECT_EQ(value, 0.0) << "mode 0 stores no value";
    monitor.SetSyncInfo(1, 1, 4.5, 0);
    EXPECT_EQ(monitor.GetSyncInfo(1, &value, values), 1);
    EXPECT_EQ(value, 4.5);
    // Kind 1 hands back a double in value, kind 2 two whole numbers in values: 3 and 8 are checked
    // as 3 * 10 + 8 = 38. Kind 7 is not known and stores nothing.
    monitor.SetSyncInfo(2, 1, 3, 8);
    EXPECT_EQ(monitor.GetSyncInfo(2, &value, values), 1);
    EXPECT_EQ(values[0] * 10 + values[1], 38);
    monitor.SetSyncInfo(7, 1, 1, 1);
    EXPECT_EQ(monitor.GetSyncInfo(7, &value, values), 0);
    monitor.ClearSyncInfo();
    EXPECT_EQ(monitor.GetSyncInfo(2, &value, values), 0);

    // While no data is kept, every key passes, the empty one included.
    EXPECT_EQ(monitor.CheckKeptKey(L""), 1);
    EXPECT_EQ(monitor.CheckKeptKey(L"x"), 1);
    EXPECT_EQ(monitor.IsDataKept(), 0);

    struct Laterality {
        LPCWSTR text;
        int side;
    };
    // Case and trailing blanks are ignored, so "r  " is side 1, but a leading blank makes the text
    // unknown, -1.
    for (const Laterality& c : {Laterality{L"L", 0}, Laterality{L"r  ", 1}, Laterality{L"B", 2},
                                Laterality{L"X", -1}, Laterality{L"", -1}, Laterality{L" L", -1}})
        EXPECT_EQ(CVVirtualMonitor::LateralityFromText(c.text), c.side) << c.text;

    struct Name {
        LPCWSTR name;
        bool twoD;
        bool threeD;
    };
    // These names are compared with case, so 2d is neither kind. Both answers can be false, so a
    // name that is not 2D must not be taken for 3D.
    for (const Name& c : {Name{L"2D", true, false}, Name{L"Mammo", true, false}, Name{L"FMX", true, false},
                          Name{L"Fusion Axial", false, true}, Name{L"3DMPR", false, true},
                          Name{L"Reference Sagittal", false, true}, Name{L"Endo", false, true},
                          Name{L"2d", false, false}, Name{L"VRX", false, false}, Name{L"", false, false}}) {
        EXPECT_EQ(CVVirtualMonitor::Is2DFUName(c.name), c.twoD) << c.name;
        EXPECT_EQ(CVVirtualMonitor::Is3DFUName(c.name), c.threeD) << c.name;
    }
    EXPECT_EQ(monitor.FindFUByName(L"2D"), nullptr);
    // StopFU tells a missing unit by 0, while DeleteFUs answers 2 even when there is nothing to
    // delete.
    EXPECT_EQ(monitor.Units().StopFU(L"2D"), 0);
    EXPECT_EQ(monitor.DeleteFUs(), 2);
    monitor.Destroy();
}

} // namespace virtualmonitorunitstest
