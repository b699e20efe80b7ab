// The current hanging protocol applied over the monitors: screens merged after its screen
// layout, the study list on its screen, the display-set cells of its boxes, and the book of
// dedicated functions kept against a study list that agrees, refuses or does not answer.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>

namespace applyhptest {

using namespace layouttest;

// The viewer module as far as the protocol's requests go: each request noted, the answer
// written only when the test gives one.
class ModuleFake : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return 0; }
    // The input is read as a CString without a check, so requests sent here must pass one or null.
    // The return value is 1 even when no answer is written, and the caller's output then keeps its
    // starting value; that is how a study list that stays silent is played.
    int Request(UINT id, IXCommonModule*, void* in, void* out) override
    {
        requests.push_back({id, in != nullptr ? *static_cast<CString*>(in) : CString()});
        if (answers && out != nullptr)
            *static_cast<int*>(out) = answer;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    bool answers = true;
    int answer = 1;
    std::vector<std::pair<UINT, CString>> requests;
};

// Records the range of screens for each merge instead of changing any monitor, and reports the
// study list on whichever screen the code under test last gave it, or on the one the test set.
class MergingMonitors : public MonitorManagerFake {
public:
    void MergeMonitors(int first, int last) override { merges.push_back({first, last}); }
    int GetWorklistMonitor() override { return worklistShownOn; }
    std::vector<std::pair<int, int>> merges;
};

// Keeps the order of what reaches the toolbars: protocol names, dedicated function names and
// refreshed buttons. The radio button call is ignored because no test looks at it.
class ContainerFake : public CVTBContainerData {
public:
    void SelectRadioBtn(HINSTANCE, unsigned int) override {}
    void ApplyHP(CString id) override { protocols.push_back(id); }
    void ChangeToolbarToDedicatedFunction(CString name) override { functions.push_back(name); }
    void RefreshButton(unsigned int id, int) override { buttons.push_back(id); }
    std::vector<CString> protocols;
    std::vector<CString> functions;
    std::vector<unsigned int> buttons;
};

// Reports no tools, so code that walks the tool list finds nothing to do. The pointer handed to
// CopyFromHP is kept, which lets a test check that it was the protocol manager.
class ToolboxFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    void CopyFromHP(void* manager) override { copiedFrom = manager; }
    ContainerFake container;
    void* copiedFrom = nullptr;
};

// One box of a protocol. The rectangle is text in percent, in the order left, top, right, bottom.
struct Box {
    int monitor;  // the protocol's virtual monitor
    int screen;
    const wchar_t* rect;
};

// Replaces the monitor manager, viewer module, protocol manager and toolbox with recording fakes
// and opens one study, 1.9, as the current one. Tests describe a protocol through Protocol(),
// apply it and read back the layout and the recorded calls.
class ApplyHPTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        // The base fixture's monitors are entered into the new monitor manager as well, so that
        // the layout finds the same screens behind its frames after the exchange.
        host.Global(corbant::kGlobalMonitorManager, &screens);
        for (auto& monitor : monitorObjects)
            screens.monitors.push_back(monitor.get());
        host.Global(corbant::kGlobalViewerModule, &module);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
        // ApplyHP creates its virtual monitors itself, so the tests can get fakes into the layout
        // only through this factory.
        layout->SetVirtualMonitorFactory([](int position) { return new VirtualMonitorFake(position, -1); });
        CVDataStudyInfo* study = MakeStudy(L"1.9", L"G", {L"CT"});
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(L"1.9");
        data->SetCurrentStudyUID(L"1.9");
        // Taking the journal also empties it. Calls noted during setup would otherwise appear in
        // the exact comparisons of the tests.
        TakeStandInCalls();
    }
    // A protocol with one display set per virtual monitor unless told otherwise.
    CVHP& Protocol(const wchar_t* screenLayout, std::vector<const wchar_t*> screenLayouts, std::vector<Box> boxes,
                   int displaySetsPerMonitor = 1, const wchar_t* preset = L"")
    {
        auto protocol = std::make_unique<CVHP>(L"HP1");
        protocol->SetValue(1106, screenLayout);
        protocol->SetValue(1101, static_cast<int>(screenLayouts.size()));
        for (size_t s = 0; s < screenLayouts.size(); ++s)
            protocol->SetValue(1104, screenLayouts[s], static_cast<int>(s));
        // The number of virtual monitors is the highest index in the boxes plus one. An index left
        // out therefore still gives a virtual monitor, one without boxes.
        int monitors = 0;
        for (const Box& box : boxes)
            monitors = std::max(monitors, box.monitor + 1);
        protocol->SetValue(1211, monitors);
        // Display sets and boxes are numbered through the whole protocol and do not restart for
        // each virtual monitor, so both counters live outside the loop.
        int displaySet = 0;
        int index = 0;
        for (int v = 0; v < monitors; ++v) {
            protocol->SetValue(1204, displaySetsPerMonitor, v);
            std::vector<Box> mine;
            for (const Box& box : boxes)
                if (box.monitor == v)
                    mine.push_back(box);
            // A lone display set takes all boxes of its virtual monitor, while several take one
            // box each. Two boxes thus give a count of 2 for one display set and counts of 1 and 1
            // for two.
            const size_t perSet = displaySetsPerMonitor == 1 ? mine.size() : 1;
            for (int d = 0; d < displaySetsPerMonitor; ++d, ++displaySet) {
                protocol->SetValue(1208, static_cast<int>(perSet), displaySet);
                protocol->SetValue(1215, preset, displaySet);
            }
            // Boxes are written grouped by virtual monitor, whatever order the caller listed them
            // in, so that they line up with the running display set numbers.
            for (const Box& box : mine) {
                protocol->SetValue(1209, box.rect, index);
                protocol->SetValue(1212, box.monitor, index);
                protocol->SetValue(1213, box.screen, index);
                ++index;
            }
        }
        // Moving the pointer into the manager does not move the protocol, so this reference stays
        // good and lets a test change values afterwards. It ends with the next call, which removes
        // the stored protocols first.
        CVHP& kept = *protocol;
        protocols.RemoveAllHP();
        protocols.AddHP(std::move(protocol));
        protocols.SetCurrentHP(L"HP1", 1);
        return kept;
    }
    // Reads back the cells computed for one image set, in the order of its boxes, as a vector that
    // can be compared with the expected rectangles.
    std::vector<CRect> Cells(int imageSet)
    {
        _DSPRESETINFO preset;
        layout->GetParamLayout()->GetParam(1021, 0, &imageSet, &preset);
        return std::vector<CRect>(preset.Cells.begin(), preset.Cells.end());
    }
    // Adds a screen 1024 wide (3328 - 2304) to the monitor manager, but no frame for it. The
    // objects are owned by monitorObjects; the manager's list holds plain pointers.
    void ThirdScreen()
    {
        monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3328, 768}, nullptr, 1));
        screens.monitors.push_back(monitorObjects.back().get());
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    MergingMonitors screens;
    ModuleFake module;
    CVHPManager protocols;
    ToolboxFake toolbox;
};

// Each digit of the screen layout is the size of a group of neighbouring screens. With 21, screens
// 0 and 1 merge and screen 2 stays alone, giving two groups; 3 merges 0 to 2 into one. Empty text,
// or text with something other than digits, leaves each screen on its own.
TEST_F(ApplyHPTest, ScreenLayoutMergesTheScreensOfEachGroup)
{
    struct Case {
        const wchar_t* screenLayout;
        int screens;
        std::vector<std::pair<int, int>> merges;
        int groups;
    };
    ThirdScreen();
    for (const Case& c : {Case{L"21", 3, {{0, 1}}, 2}, Case{L"", 2, {}, 2}, Case{L"111", 3, {}, 3}, Case{L"3", 3, {{0, 2}}, 1},
                          Case{L"x1", 2, {}, 2}}) {
        SCOPED_TRACE(CStringA(c.screenLayout).GetString());
        // The protocol names one layout per physical screen, not per group, so the list is as long
        // as the case's number of screens.
        std::vector<const wchar_t*> names(static_cast<size_t>(c.screens), L"1 X 1");
        Protocol(c.screenLayout, names, {{0, 0, L"0,0,100,100"}});
        screens.merges.clear();
        EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
        EXPECT_EQ(screens.merges, c.merges);
        EXPECT_EQ(layout->GetParamLayout()->GetMonitorCount(), c.groups);
    }
    EXPECT_GE(screens.placed, 5) << "every application first undoes the merges";
}

TEST_F(ApplyHPTest, AWorklistScreenTakesTheStudyListAndWithoutOneAShownListIsHidden)
{
    // The study list is a real popup window created visible, since the second half is about a list
    // that is on display when the protocol is applied.
    CWnd list;
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_POPUP | WS_VISIBLE, RECT{10, 10, 300, 300}, nullptr, 0);
    screens.worklist = list.GetSafeHwnd();
    // A screen layout named Worklist reserves that screen for the study list. Here it is the
    // second one, so the list goes to index 1 and that frame is given the toolbox.
    Protocol(L"", {L"1 X 1", L"Worklist"}, {{0, 0, L"0,0,100,100"}});
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(screens.worklistShownOn, 1);
    EXPECT_EQ(screens.worklistHidden, 0);
    EXPECT_EQ(frames[1]->toolboxCount, 1);

    // The index is set back by hand so that a new placement by the second protocol could not go
    // unnoticed. That protocol has no Worklist screen and must hide the list.
    screens.worklistShownOn = -1;
    Protocol(L"", {L"1 X 1", L"2 X 1"}, {{0, 0, L"0,0,100,100"}});
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(screens.worklistShownOn, -1);
    EXPECT_EQ(screens.worklistHidden, 1);
    list.DestroyWindow();
}

// Without a preset, the boxes of a display set are stretched so that their common outline fills
// the cell from 0 to 100. With a preset, the cells come from it instead.
TEST_F(ApplyHPTest, DisplaySetCellsComeFromThePresetOrFromTheBoxes)
{
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        int displaySets;
        const wchar_t* preset;
        std::vector<CRect> cells;
    };
    // The small boxes span 20 to 60 across, so the edge at 40 becomes (40 - 20) / 40 = 50 percent,
    // and their shared height becomes 0 to 100. A box without width or height cannot be scaled and
    // gets the full cell, in both directions. A preset with too few cells gives the full cell to
    // each display set.
    const Case cases[] = {
        {"two halves", {{0, 0, L"0,0,50,100"}, {0, 0, L"50,0,100,100"}}, 1, L"", {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"small boxes fill the cell", {{0, 0, L"20,20,40,40"}, {0, 0, L"40,20,60,40"}}, 1, L"",
         {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"thirds round to the nearest", {{0, 0, L"0,0,33,100"}, {0, 0, L"33,0,100,100"}}, 1, L"",
         {{0, 0, 33, 100}, {33, 0, 100, 100}}},
        {"a box of no width", {{0, 0, L"30,0,30,100"}}, 1, L"", {{0, 0, 100, 100}}},
        {"a box of no height", {{0, 0, L"0,40,100,40"}, {0, 0, L"10,40,20,40"}}, 1, L"",
         {{0, 0, 100, 100}, {0, 0, 100, 100}}},
        {"one by one with more display sets than cells", {{0, 0, L"0,0,50,100"}, {0, 0, L"50,0,100,100"}}, 2, L"1 X 1",
         {{0, 0, 100, 100}, {0, 0, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Protocol(L"", {L"1 X 1", L"1 X 1"}, c.boxes, c.displaySets, c.preset);
        ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
        EXPECT_EQ(Cells(0), c.cells);
        // The boxes belong to virtual monitor 0 alone, however many display sets it has, so the
        // stored parameters and the layout manager must both report one virtual monitor.
        int count = 0;
        layout->GetParamLayout()->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(layout->GetVirtualMonitorCount(), 1);
    }
}

// A protocol with a dedicated function is applied only when the study list agrees. Otherwise the
// default layout takes over if there are rules for one, with result 2; without rules the call ends
// with -1. In both of those cases the function is not booked for the study.
TEST_F(ApplyHPTest, ADedicatedFunctionNeedsTheStudyListsWord)
{
    struct Case {
        const char* name;
        bool answers;
        int answer;
        const char* rules;  // "with" a default layout that applies, else none
        int result;
        bool booked;
    };
    // Refusals first: once agreed, the study keeps its function and nothing is asked again.
    for (const Case& c : {Case{"refused, no rules", true, 0, "none", -1, false},
                          Case{"no answer, no rules", false, 0, "none", -1, false},
                          Case{"no answer, rules", false, 0, "with", 2, false}, Case{"agreed", true, 1, "with", 2, true}}) {
        SCOPED_TRACE(c.name);
        // Settings loaded here stay for the cases after it, so the two cases without rules have to
        // come first. The normalised rules are written back under the settings, where the
        // application looks for them.
        if (std::string(c.rules) == "with") {
            ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                       L"</General></viewer_config>"));
            IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
            CVLayoutManager::NormalizeDefaultLayout(rules, 2);
            settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
        }
        CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, L"0,0,100,100"}});
        // Value 1027 names the dedicated function, and this name is what request 1548 must carry
        // to the study list.
        protocol.SetValue(1027, L"MAMMO");
        module.answers = c.answers;
        module.answer = c.answer;
        module.requests.clear();
        EXPECT_EQ(layout->ApplyHP(0, nullptr), c.result);
        EXPECT_EQ(module.requests, (std::vector<std::pair<UINT, CString>>{{1548, L"MAMMO"}}));
        EXPECT_EQ(layout->GetDedicatedFunctions().count(L"1.9"), c.booked ? 1u : 0u);
        // The protocol's own data step appears in the journal only after agreement. Taking the
        // journal here also clears it for the next case.
        EXPECT_EQ(Has(TakeStandInCalls(), "CVLayoutManager::ApplyHPData 0 0"), c.booked);
    }
    // Only the agreed protocol reached the toolbars (the default layout has its own steps).
    EXPECT_EQ(toolbox.container.protocols, (std::vector<CString>{L"HP1"}));
    ASSERT_FALSE(toolbox.container.functions.empty());
    EXPECT_EQ(toolbox.container.functions.back(), CString(L"MAMMO"));
    // Only the last two refreshed buttons are compared, as earlier steps may refresh others. The
    // minimum keeps the start of the range inside the vector when fewer than two were recorded.
    const std::vector<unsigned int> last(toolbox.container.buttons.end() - std::min<size_t>(2, toolbox.container.buttons.size()),
                                         toolbox.container.buttons.end());
    EXPECT_EQ(last, (std::vector<unsigned int>{103, 182}));
    EXPECT_EQ(toolbox.copiedFrom, &protocols);

    module.requests.clear();
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_TRUE(module.requests.empty()) << "the study already has the function";
}

// With value 1042 set, a plain application hands over to the mammography preset and builds nothing
// from the protocol. An application with an opened study's values takes the normal path in spite
// of the same setting.
TEST_F(ApplyHPTest, TheMammographyPresetTakesOverAPlainApplicationThatSkipsTheProtocol)
{
    CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, L"0,0,100,100"}});
    protocol.SetValue(1027, L"Mammo");
    protocol.SetValue(1042, 1);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(TakeStandInCalls(), (std::vector<std::string>{"CVLayoutManager::ApplyFirstMammoPreset"}));
    EXPECT_EQ(layout->GetParamLayout()->GetMonitorCount(), 0) << "no layout of its own";

    int opened = 4;
    EXPECT_EQ(layout->ApplyHP(1, &opened), 2) << "an opened study's values lay the protocol out";
    // The journal writes the second argument as p for a pointer and 0 for null, so this entry
    // shows that the opened study's values were passed on.
    EXPECT_TRUE(Has(TakeStandInCalls(), "CVLayoutManager::ApplyHPData 1 p"));
}

// Counts taken from a protocol must be bounded before they drive loops or sizes. A protocol
// without any values still returns 2 and leaves no virtual monitors.
TEST_F(ApplyHPTest, AnEmptyOrAbsurdProtocolEndsWithoutLoopingOrCrashing)
{
    auto empty = std::make_unique<CVHP>(L"E");
    protocols.AddHP(std::move(empty));
    protocols.SetCurrentHP(L"E", 1);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 0);

    // Three virtual monitors with 2000000000 display sets each add up to 6000000000, more than a
    // 32-bit int can hold. The box count is negative, and the rectangle has numbers beyond the int
    // range and only three of its four parts.
    CVHP& absurd = Protocol(L"", {L"1 X 1"}, {{0, 0, L"0,0,100,100"}});
    absurd.SetValue(1101, 2000000000);
    absurd.SetValue(1211, 3);
    for (int v = 0; v < 3; ++v)
        absurd.SetValue(1204, 2000000000, v);
    absurd.SetValue(1208, -5, 0);
    absurd.SetValue(1209, L"999999999999,-99999999999,5", 0);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 3);
    EXPECT_LE(layout->GetParamLayout()->GetMonitorCount(), 1024);
}

// Both conditions are checked before anything is touched: the journal stays empty and placed stays
// 0, so not even the undoing of earlier merges has begun.
TEST_F(ApplyHPTest, WithoutStudyOrProtocolNothingChanges)
{
    EXPECT_EQ(layout->ApplyHP(0, nullptr), -1) << "no protocol";
    Protocol(L"", {L"1 X 1"}, {{0, 0, L"0,0,100,100"}});
    data->SetCurrentStudyUID(L"");
    EXPECT_EQ(layout->ApplyHP(0, nullptr), -1) << "no study";
    EXPECT_TRUE(TakeStandInCalls().empty());
    EXPECT_EQ(screens.placed, 0);
}

// Result 1 means that the study has the function, 0 that it does not. An empty study or function
// name is turned down without asking the study list.
TEST_F(ApplyHPTest, TheBookOfOneMonitorAnswersNoWhenTheStudyListRefuses)
{
    struct Case {
        const wchar_t* study;
        const wchar_t* name;
        bool answers;
        int answer;
        int result;
        int requests;
    };
    // The order matters, because an agreed booking stays. The last case would be refused if the
    // list were asked, yet it returns 1 with no request, since the case before has booked F for
    // study 1.9.
    for (const Case& c : {Case{L"", L"F", true, 1, 0, 0}, Case{L"1.9", L"", true, 1, 0, 0},
                          Case{L"1.9", L"F", true, 0, 0, 1}, Case{L"1.9", L"F", false, 0, 0, 1},
                          Case{L"1.9", L"F", true, 1, 1, 1}, Case{L"1.9", L"F", true, 0, 1, 0}}) {
        module.answers = c.answers;
        module.answer = c.answer;
        module.requests.clear();
        EXPECT_EQ(layout->ApplyHPInMonitorData(c.study, c.name), c.result) << CStringA(c.study).GetString();
        EXPECT_EQ(static_cast<int>(module.requests.size()), c.requests);
    }
    EXPECT_EQ(layout->GetDedicatedFunctions().at(L"1.9"), CString(L"F"));
}

// Studies past the limit lose their dedicated function. The study list has a say only when the
// last study using that function would lose it.
TEST_F(ApplyHPTest, OnlyTheLastStudyOfAFunctionBeyondTheLimitAsksTheStudyList)
{
    // These two are registered after study 1.9 from the setup, which fixes the opening order that
    // the limit goes by.
    for (const wchar_t* uid : {L"1.1", L"1.2"}) {
        data->AddLoadedStudy(MakeStudy(uid, L"G", {L"MG"}));
        data->RegisterOpenedStudy(uid);
    }
    layout->SetAutoCloseExam(1, 0);
    // Opened: 1.9, 1.1, 1.2; with the limit 1 positions 1 (1.1) and 0 (1.9) fall beyond it.
    for (const int answer : {0, 1}) {
        // The book is filled directly for each round, because the round before has removed
        // entries. No requests arise from this, and 1.2 already has G, so the call below need not
        // ask for it.
        layout->SetDedicatedFunction(L"1.9", L"F");
        layout->SetDedicatedFunction(L"1.1", L"F");
        layout->SetDedicatedFunction(L"1.2", L"G");
        module.answer = answer;
        module.requests.clear();
        EXPECT_EQ(layout->ApplyHPInMonitorData(L"1.2", L"G"), 1);
        const auto& book = layout->GetDedicatedFunctions();
        EXPECT_EQ(book.count(L"1.1"), 0u) << "another study still has F: no word needed";
        EXPECT_EQ(book.count(L"1.9"), answer == 1 ? 0u : 1u) << "the last study of F goes only when the list agrees";
        EXPECT_EQ(book.count(L"1.2"), 1u);
        // Study 1.1 goes first while 1.9 still has F, and then 1.9 is the last one. That makes
        // exactly one request, 1549 for F, whether the list agrees or refuses.
        EXPECT_EQ(module.requests, (std::vector<std::pair<UINT, CString>>{{1549, L"F"}}));
    }
}

// A lone display set has its panes snapped to the cells of the screen layout. The box 10 to 45
// percent falls into the first of the 2 x 2 cells and becomes 0 to 0.5. With an unknown layout
// name or a second display set, the box keeps its own edges, 0.1 to 0.45.
TEST_F(ApplyHPTest, ALoneDisplaySetsPanesLieOnTheirScreensCells)
{
    struct Case {
        const char* name;
        const wchar_t* screen;
        int displaySets;
        std::vector<double> ratio;  // left, right, top, bottom of the first pane
    };
    const Case cases[] = {
        {"snapped to the 2 x 2 cells", L"2 X 2", 1, {0.0, 0.5, 0.0, 0.5}},
        {"no preset of that name", L"none", 1, {0.1, 0.45, 0.1, 0.45}},
        {"two display sets keep the box", L"2 X 2", 2, {0.1, 0.45, 0.1, 0.45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Protocol(L"", {c.screen, L"1 X 1"}, {{0, 0, L"10,10,45,45"}, {0, 0, L"55,55,90,90"}}, c.displaySets);
        ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
        CArrayWindowPane panes;
        int monitor = 0;
        layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &monitor);
        ASSERT_GE(panes.GetSize(), 1);
        // The pane stores its edges as left, right, top, bottom, while the box text runs left,
        // top, right, bottom. Mixing the two would go unnoticed here, because the first box lies
        // on the diagonal.
        const _WINDOWPANE_INFO first = panes.GetAt(0);
        const std::vector<double> ratio(first.Ratio, first.Ratio + 4);
        ASSERT_EQ(ratio.size(), c.ratio.size());
        // Values such as 0.45 have no exact binary form, so they are compared with a small
        // tolerance.
        for (size_t k = 0; k < ratio.size(); ++k)
            EXPECT_NEAR(ratio[k], c.ratio[k], 1e-9) << k;
    }
}

// A plain application of a protocol with a dedicated mammography function chooses the sequence
// anew for the study. The later steps check the two situations in which the current sequence must
// stay.
TEST_F(ApplyHPTest, AMammographyProtocolResetsAndChoosesTheSequence)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
                               L"<HP_Seq Name='Any'/><HP_Seq Name='G' Studydesc='G'/>"
                               L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    // The sequences are read from the settings, which therefore have to be loaded first. The
    // layout manager keeps a pointer to this local object.
    CVMammoHPSeqManager sequences;
    ASSERT_EQ(sequences.LoadSequences(), 2);
    layout->SetMammoSequences(&sequences);
    CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, L"0,0,100,100"}});
    protocol.SetValue(1027, L"MAMMO");
    // The study "1.9" has no description: no pattern matches and the first sequence is chosen.
    sequences.SetDefaultSequence(1, 0);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0);

    // The sequence is moved back to 1, because the choice just made would give 0. A value still at
    // 1 afterwards proves that no new choice took place.
    sequences.SetDefaultSequence(1, 0);
    int opened = 4;
    EXPECT_EQ(layout->ApplyHP(1, &opened), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 1) << "an opened study's application leaves the sequence";
    protocol.SetValue(1027, L"");
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 1) << "no dedicated function, no choice";
    // The pointer is withdrawn before the local sequences go out of scope, so that the layout
    // manager is not left holding a dead object during teardown.
    layout->SetMammoSequences(nullptr);
}

} // namespace applyhptest
