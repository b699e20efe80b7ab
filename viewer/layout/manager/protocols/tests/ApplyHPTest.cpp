// The current hanging protocol applied over the monitors: screens merged after its screen
// layout, the study list on its screen, the display-set cells of its boxes, and the book of
// dedicated functions kept against a study list that agrees, refuses or does not answer.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXSystemInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <filesystem>

namespace applyhptest {

using namespace layouttest;

// The viewer module as far as the protocol's requests go: each request noted, the answer
// written only when the test gives one.
class ModuleFake : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return 0; }
    // The input is read as a CString without any check, so this fake suits only requests that pass
    // a string or null; a null is noted as an empty name.
    int Request(UINT id, IXCommonModule*, void* in, void* out) override
    {
        requests.push_back({id, in != nullptr ? *static_cast<CString*>(in) : CString()});
        // With answers off the output keeps whatever the caller put there, which is how a study
        // list that does not reply is played. The call itself still returns 1.
        if (answers && out != nullptr)
            *static_cast<int*>(out) = answer;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    bool answers = true;
    int answer = 1;
    std::vector<std::pair<UINT, CString>> requests;
};

// Notes the merges instead of carrying them out, as first and last screen inclusive: {0, 1} is one
// merge of two screens. The study list's monitor is the value that the tests set and read back.
class MergingMonitors : public MonitorManagerFake {
public:
    void MergeMonitors(int first, int last) override { merges.push_back({first, last}); }
    int GetWorklistMonitor() override { return worklistShownOn; }
    std::vector<std::pair<int, int>> merges;
};

// Keeps what reached the toolbars in one list per kind of call. The order within a list can be
// tested, the order between the lists cannot.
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

// A toolbox without tools, so code walking the tool list has nothing to do, while the container
// notes the toolbar changes. Only the last manager copied from is kept.
class ToolboxFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    void CopyFromHP(void* manager) override { copiedFrom = manager; }
    ContainerFake container;
    void* copiedFrom = nullptr;
};

struct Box {
    int monitor;  // the protocol's virtual monitor
    int screen;
    RECT rect;    // per cent of the display environment
};

// Puts fakes in place of the monitor manager, viewer module and toolbox, but uses a real protocol
// manager and the real layout. Every test starts with study "1.9" current, no protocol current and
// an agreeing study list.
class ApplyHPTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Global(corbant::kGlobalMonitorManager, &screens);
        // The manager holds plain pointers; the monitor objects stay owned by the fixture's own
        // list.
        for (auto& monitor : monitorObjects)
            screens.monitors.push_back(monitor.get());
        host.Global(corbant::kGlobalViewerModule, &module);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // One protocol entry per monitor, as the frames' creation makes them.
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
        // Virtual monitors made during a test come from this factory, so applying a protocol
        // creates fakes at the asked positions.
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        CVDataStudyInfo* study = MakeStudy(L"1.9", L"G", {L"CT"});
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(L"1.9");
        data->SetCurrentStudyUID(L"1.9");
        // Empties the journal of calls made while setting up, so that a test reading it sees only
        // its own.
        TakeStandInCalls();
    }
    // A protocol with one display set per virtual monitor unless told otherwise; every screen
    // covers the whole display environment, so that the boxes keep their per cent.
    CVHP& Protocol(const wchar_t* screenLayout, std::vector<const wchar_t*> screenLayouts, std::vector<Box> boxes,
                   int displaySetsPerMonitor = 1, const wchar_t* preset = L"")
    {
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(1);
        CVHPEnvironmentModule& environment = *protocol->GetEnvironmentModule();
        environment.SetScreenLayout(screenLayout);
        environment.SetNumberOfScreens(static_cast<int>(screenLayouts.size()));
        for (size_t s = 0; s < screenLayouts.size(); ++s) {
            _HPSCREENDEFINITION screen;
            screen.SpatialPosition = RECT{0, 0, 100, 100};
            screen.VirtualMonitorLayout = screenLayouts[s];
            environment.SetScreenDefinition(static_cast<int>(s), screen);
        }
        int monitors = 0;
        // The highest number used decides how many virtual monitors there are; a number left out
        // below it still gets display sets, without boxes.
        for (const Box& box : boxes)
            monitors = std::max(monitors, box.monitor + 1);
        // Numbered on across the monitors: two monitors with two display sets each give 0, 1 and
        // 2, 3.
        int displaySet = 0;
        for (int v = 0; v < monitors; ++v) {
            std::vector<Box> mine;
            for (const Box& box : boxes)
                if (box.monitor == v)
                    mine.push_back(box);
            for (int d = 0; d < displaySetsPerMonitor; ++d, ++displaySet) {
                _HPDISPLAYSET set;
                set.DisplaySetNumber = displaySet;
                set.ImageSetNumber = v;
                set.VirtualMonitor = v;
                set.PresetLayout = preset;
                for (size_t k = 0; k < mine.size(); ++k) {
                    // A single display set takes all boxes of its monitor. With several, box k
                    // goes to set k alone, so two boxes over two sets give one each, and boxes
                    // beyond the number of sets are dropped.
                    if (displaySetsPerMonitor > 1 && static_cast<int>(k) != d)
                        continue;
                    RECT at = mine[k].rect;
                    // The key is the size before the insertion, so the boxes are numbered from 0
                    // within their own set even when k is not 0.
                    _HPIMAGEBOX& box = set.ImageBoxes[static_cast<int>(set.ImageBoxes.size())];
                    box.Left = at.left;
                    box.Top = at.top;
                    box.Right = at.right;
                    box.Bottom = at.bottom;
                }
                protocol->GetDisplayModule()->SetDisplaySet(displaySet, set);
            }
        }
        // Taken before the pointer is moved away. The protocol manager then owns the object, and
        // the reference holds until the next call of this helper removes all protocols.
        CVHP& kept = *protocol;
        protocols.RemoveAllHP();
        protocols.AddHP(std::move(protocol));
        // The first argument is the key given above; without this call ApplyHP would find no
        // current protocol.
        protocols.SetCurrentHP(1, 1);
        return kept;
    }
    // The setter takes a writable pointer, hence the local copy of the literal.
    static void SetText(CVHP& protocol, int code, const wchar_t* text)
    {
        CString value(text);
        protocol.SetValue(code, &value, nullptr);
    }
    static void SetNumber(CVHP& protocol, int code, int number) { protocol.SetValue(code, &number, nullptr); }
    // The cells of the image set's display sets as the layout parameter keeps them after an
    // application. They are returned as CRect so that whole lists can be compared with ==.
    std::vector<CRect> Cells(int imageSet)
    {
        _DSPRESETINFO preset;
        layout->GetParamLayout()->GetParam(1021, 0, &imageSet, &preset);
        return std::vector<CRect>(preset.Cells.begin(), preset.Cells.end());
    }
    // The object goes into the owning list and its pointer into the manager's. No frame or
    // protocol entry is added for it.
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

// Each digit of the screen layout says how many screens form one group. "21" over three screens
// joins 0 and 1 and leaves 2 alone: one merge, two groups. Empty text and the unreadable "x1"
// leave every screen by itself.
TEST_F(ApplyHPTest, ScreenLayoutMergesTheScreensOfEachGroup)
{
    struct Case {
        const wchar_t* screenLayout;
        int screens;
        std::vector<std::pair<int, int>> merges;
        int groups;
    };
    // Needed before the loop, since three of the cases describe three screens.
    ThirdScreen();
    for (const Case& c : {Case{L"21", 3, {{0, 1}}, 2}, Case{L"", 2, {}, 2}, Case{L"111", 3, {}, 3}, Case{L"3", 3, {{0, 2}}, 1},
                          Case{L"x1", 2, {}, 2}}) {
        SCOPED_TRACE(CStringA(c.screenLayout).GetString());
        std::vector<const wchar_t*> names(static_cast<size_t>(c.screens), L"1 X 1");
        Protocol(c.screenLayout, names, {{0, 0, {0, 0, 100, 100}}});
        // The fake gathers merges over its whole life, so each case starts from an empty list.
        screens.merges.clear();
        EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
        EXPECT_EQ(screens.merges, c.merges);
        EXPECT_EQ(layout->GetParamLayout()->GetMonitorCount(), c.groups);
    }
    EXPECT_GE(screens.placed, 5) << "every application first undoes the merges";
}

// With two monitors, "3" and "9" are both cut to the merge {0, 1}. In "12" the second group starts
// at screen 1 and asks for two, but only one is left, so nothing is merged.
TEST_F(ApplyHPTest, AScreenSpansOnlyTheMonitorsThatExist)
{
    struct Case {
        const wchar_t* screenLayout;
        std::vector<std::pair<int, int>> merges;
    };
    for (const Case& c : {Case{L"3", {{0, 1}}}, Case{L"9", {{0, 1}}}, Case{L"12", {}}, Case{L"1", {}}}) {
        SCOPED_TRACE(CStringA(c.screenLayout).GetString());
        Protocol(c.screenLayout, {L"1 X 1", L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
        screens.merges.clear();
        CVLayoutManipulator manipulator;
        // Enters through the manipulator instead of ApplyHP, so the cut is tested on that path
        // too.
        EXPECT_EQ(manipulator.ApplyHPToMonitorForMG(2), 2);
        EXPECT_EQ(screens.merges, c.merges);
    }
}

// Two applications in a row: the first has a study-list screen and must show the list there
// without hiding it, the second has none and must hide it once.
TEST_F(ApplyHPTest, AWorklistScreenTakesTheStudyListAndWithoutOneAShownListIsHidden)
{
    CWnd list;
    // A real and visible window, because the monitor manager hands out a window handle and the
    // second half expects a shown list to be hidden.
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_POPUP | WS_VISIBLE, RECT{10, 10, 300, 300}, nullptr, 0);
    screens.worklist = list.GetSafeHwnd();
    Protocol(L"", {L"1 X 1", L"Worklist"}, {{0, 0, {0, 0, 100, 100}}});
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(screens.worklistShownOn, 1);
    EXPECT_EQ(screens.worklistHidden, 0);
    EXPECT_EQ(frames[1]->toolboxCount, 1);

    // Put back by hand, since otherwise the 1 of the first half would still stand; the second
    // check then proves that nobody placed the list again.
    screens.worklistShownOn = -1;
    Protocol(L"", {L"1 X 1", L"2 X 1"}, {{0, 0, {0, 0, 100, 100}}});
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(screens.worklistShownOn, -1);
    EXPECT_EQ(screens.worklistHidden, 1);
    list.DestroyWindow();
}

// Cells are measured against the rectangle around all boxes of the virtual monitor, not against
// the screen. In "small boxes" that rectangle is 20 to 60 by 20 to 40, so the box from 20 to 40
// takes (40 - 20) / 40, the left half, at full height.
TEST_F(ApplyHPTest, DisplaySetCellsComeFromThePresetOrFromTheBoxes)
{
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        int displaySets;
        const wchar_t* preset;
        std::vector<CRect> cells;
    };
    // The two flat cases check the division by a zero extent: when the surrounding rectangle has
    // no width or no height, each box gets the whole cell. In the last case a "1 X 1" preset has
    // one cell for two display sets, and both get all of it.
    const Case cases[] = {
        {"two halves", {{0, 0, {0, 0, 50, 100}}, {0, 0, {50, 0, 100, 100}}}, 1, L"", {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"small boxes fill the cell", {{0, 0, {20, 20, 40, 40}}, {0, 0, {40, 20, 60, 40}}}, 1, L"",
         {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"thirds round to the nearest", {{0, 0, {0, 0, 33, 100}}, {0, 0, {33, 0, 100, 100}}}, 1, L"",
         {{0, 0, 33, 100}, {33, 0, 100, 100}}},
        {"a box of no width", {{0, 0, {30, 0, 30, 100}}}, 1, L"", {{0, 0, 100, 100}}},
        {"a box of no height", {{0, 0, {0, 40, 100, 40}}, {0, 0, {10, 40, 20, 40}}}, 1, L"",
         {{0, 0, 100, 100}, {0, 0, 100, 100}}},
        {"one by one with more display sets than cells", {{0, 0, {0, 0, 50, 100}}, {0, 0, {50, 0, 100, 100}}}, 2, L"1 X 1",
         {{0, 0, 100, 100}, {0, 0, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Protocol(L"", {L"1 X 1", L"1 X 1"}, c.boxes, c.displaySets, c.preset);
        // Stops the case on failure, since the cells read next would be left over from the case
        // before.
        ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
        EXPECT_EQ(Cells(0), c.cells);
        int count = 0;
        layout->GetParamLayout()->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        // Both screens exist, but all boxes name virtual monitor 0, so only one is made; the
        // parameter and the manager have to agree on that.
        EXPECT_EQ(count, 1);
        EXPECT_EQ(layout->GetVirtualMonitorCount(), 1);
    }
}

// A protocol with a dedicated function is applied only when the study list agrees. Otherwise the
// default layout steps in if there are rules for it, giving 2, and without rules the result is -1.
// The study enters the book only in the agreed case.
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
        // Loaded settings stay for the cases that follow, so the ones without rules have to come
        // before those with them.
        if (std::string(c.rules) == "with") {
            ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                       L"</General></viewer_config>"));
            IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
            CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
            // The rules are normalised for two monitors on the node taken out, then set back, so
            // the layout finds them in their normalised form.
            settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
        }
        CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
        SetText(protocol, 1027, L"MAMMO");
        module.answers = c.answers;
        module.answer = c.answer;
        module.requests.clear();
        EXPECT_EQ(layout->ApplyHP(0, nullptr), c.result);
        // One request with the function's name is expected in every case, the unanswered ones
        // included: there is no second try.
        EXPECT_EQ(module.requests, (std::vector<std::pair<UINT, CString>>{{1548, L"MAMMO"}}));
        EXPECT_EQ(layout->Core().GetDedicatedFunctions().count(L"1.9"), c.booked ? 1u : 0u);
    }
    // Only the agreed protocol reached the toolbars (the default layout has its own steps).
    EXPECT_EQ(toolbox.container.protocols, (std::vector<CString>{L"1"})) << "named by the protocol key";
    // Guards the call of back() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(toolbox.container.functions.empty());
    EXPECT_EQ(toolbox.container.functions.back(), CString(L"MAMMO"));
    // Only the last two buttons matter. Taking the smaller of 2 and the size keeps the start
    // inside the list when fewer were refreshed, so the comparison fails in an orderly way.
    const std::vector<unsigned int> last(toolbox.container.buttons.end() - std::min<size_t>(2, toolbox.container.buttons.size()),
                                         toolbox.container.buttons.end());
    EXPECT_EQ(last, (std::vector<unsigned int>{103, 182}));
    EXPECT_EQ(toolbox.copiedFrom, &protocols);

    // The second application finds "1.9" booked with the same function and must not ask again.
    module.requests.clear();
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_TRUE(module.requests.empty()) << "the study already has the function";
}

// The same protocol is applied by the plain call and by a call with an opened study's value. Both
// have to give 2 and two monitors, so this checks that each path lays out all screens, not which
// path was taken.
TEST_F(ApplyHPTest, TheMammographyPresetTakesOverAPlainApplicationThatSkipsTheProtocol)
{
    CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
    SetText(protocol, 1027, L"Mammo");
    SetNumber(protocol, 1042, 1);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(layout->GetParamLayout()->GetMonitorCount(), 2) << "the preset lays out the protocol's screens";

    // Passed as an untyped pointer and only together with the first argument 1; it has to be an
    // int that lives through the call.
    int opened = 4;
    EXPECT_EQ(layout->ApplyHP(1, &opened), 2) << "an opened study's values lay the protocol out";
    EXPECT_EQ(layout->GetParamLayout()->GetMonitorCount(), 2) << "the protocol's own screens";
}

// The first mammography preset moves the study list to the screen of the protocol's
// study-list image set, or hides it when the protocol has none.
TEST_F(ApplyHPTest, TheMammographyPresetPlacesTheStudyList)
{
    // Has to come first, because the protocols made further down stay current.
    EXPECT_EQ(layout->Protocols().ApplyFirstMammoPreset(), -1) << "no current protocol";
    CWnd list;
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_POPUP | WS_VISIBLE, RECT{1100, 10, 1200, 110}, nullptr, 0);
    screens.worklist = list.GetSafeHwnd();
    const struct {
        const wchar_t* second;
        int shownOn;
        bool hidden;
    } cases[] = {{L"Worklist", 1, false}, {L"1 X 1", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.second).GetString());
        Protocol(L"", {L"1 X 1", c.second}, {{0, 0, {0, 0, 100, 100}}});
        // Both marks are set back for each case; the second would otherwise still see the list on
        // screen 1 from the first.
        screens.worklistShownOn = -1;
        screens.worklistHidden = 0;
        EXPECT_EQ(layout->Protocols().ApplyFirstMammoPreset(), 2);
        EXPECT_EQ(screens.worklistShownOn, c.shownOn);
        // Only whether the list was hidden is tested, not how often.
        EXPECT_EQ(screens.worklistHidden > 0, c.hidden);
    }
    // The handle is withdrawn before the window is destroyed, so the monitor manager does not hand
    // out a dead one.
    screens.worklist = nullptr;
    list.DestroyWindow();
}

// Two extremes must still end with 2: a protocol without any screen or display set, and one with a
// reversed, huge box and a screen count of two thousand million.
TEST_F(ApplyHPTest, AnEmptyOrAbsurdProtocolEndsWithoutLoopingOrCrashing)
{
    // Built by hand because the helper always adds screens and display sets as told; key 7 keeps
    // it apart from the helper's key 1.
    auto empty = std::make_unique<CVHP>();
    empty->SetHPKey(7);
    protocols.AddHP(std::move(empty));
    protocols.SetCurrentHP(7, 1);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 0);

    CVHP& absurd = Protocol(L"", {L"1 X 1"}, {{0, 0, {999999999, -999999999, 5, 0}}, {1, 0, {0, 0, 100, 100}},
                                              {2, 0, {0, 0, 100, 100}}});
    // Set only after the helper has run, so a single screen definition stands against the huge
    // count. The monitor count must stay within 1024, while the three virtual monitors still come
    // from the boxes.
    absurd.GetEnvironmentModule()->SetNumberOfScreens(2000000000);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 3);
    EXPECT_LE(layout->GetParamLayout()->GetMonitorCount(), 1024);
}

// Each missing part alone gives -1. The protocol is missing first, then a protocol is made and the
// current study is taken away.
TEST_F(ApplyHPTest, WithoutStudyOrProtocolNothingChanges)
{
    EXPECT_EQ(layout->ApplyHP(0, nullptr), -1) << "no protocol";
    Protocol(L"", {L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
    data->SetCurrentStudyUID(L"");
    EXPECT_EQ(layout->ApplyHP(0, nullptr), -1) << "no study";
    EXPECT_TRUE(TakeStandInCalls().empty());
    // Even the undoing of earlier merges, which every real application begins with, must not have
    // happened.
    EXPECT_EQ(screens.placed, 0);
}

// The cases share one book, so their order counts. An empty study or name gives 0 without a
// request; a refusal and a missing answer give 0 after one request. The fifth case books the
// function, and the sixth gets 1 without asking, although the list would now refuse.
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
    for (const Case& c : {Case{L"", L"F", true, 1, 0, 0}, Case{L"1.9", L"", true, 1, 0, 0},
                          Case{L"1.9", L"F", true, 0, 0, 1}, Case{L"1.9", L"F", false, 0, 0, 1},
                          Case{L"1.9", L"F", true, 1, 1, 1}, Case{L"1.9", L"F", true, 0, 1, 0}}) {
        module.answers = c.answers;
        module.answer = c.answer;
        module.requests.clear();
        EXPECT_EQ(layout->Protocols().ApplyHPInMonitorData(c.study, c.name), c.result) << CStringA(c.study).GetString();
        EXPECT_EQ(static_cast<int>(module.requests.size()), c.requests);
    }
    // The refusals before it left no entry, and the last case did not disturb the one that was
    // made.
    EXPECT_EQ(layout->Core().GetDedicatedFunctions().at(L"1.9"), CString(L"F"));
}

// Studies beyond the limit lose their function. 1.1 goes first and silently, as 1.9 still has F;
// then 1.9 is the last one with F, and its entry goes only if the study list agrees to request
// 1549.
TEST_F(ApplyHPTest, OnlyTheLastStudyOfAFunctionBeyondTheLimitAsksTheStudyList)
{
    for (const wchar_t* uid : {L"1.1", L"1.2"}) {
        data->AddLoadedStudy(MakeStudy(uid, L"G", {L"MG"}));
        data->RegisterOpenedStudy(uid);
    }
    layout->Studies().SetAutoCloseExam(1, 0);
    // Opened: 1.9, 1.1, 1.2; with the limit 1 positions 1 (1.1) and 0 (1.9) fall beyond it.
    for (const int answer : {0, 1}) {
        // The book is filled anew for both answers, since the call below takes entries out of it.
        layout->Core().SetDedicatedFunction(L"1.9", L"F");
        layout->Core().SetDedicatedFunction(L"1.1", L"F");
        layout->Core().SetDedicatedFunction(L"1.2", L"G");
        module.answer = answer;
        module.requests.clear();
        // "1.2" already has G, so the result is 1 and no request for G is made; the only request
        // seen is the one for F.
        EXPECT_EQ(layout->Protocols().ApplyHPInMonitorData(L"1.2", L"G"), 1);
        const auto& book = layout->Core().GetDedicatedFunctions();
        EXPECT_EQ(book.count(L"1.1"), 0u) << "another study still has F: no word needed";
        EXPECT_EQ(book.count(L"1.9"), answer == 1 ? 0u : 1u) << "the last study of F goes only when the list agrees";
        EXPECT_EQ(book.count(L"1.2"), 1u);
        EXPECT_EQ(module.requests, (std::vector<std::pair<UINT, CString>>{{1549, L"F"}}));
    }
}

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
        Protocol(L"", {c.screen, L"1 X 1"}, {{0, 0, {10, 10, 45, 45}}, {0, 0, {55, 55, 90, 90}}}, c.displaySets);
        ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
        CArrayWindowPane panes;
        int monitor = 0;
        // One call fills both outputs: the panes and, through the last pointer, a number that this
        // test does not look at.
        layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &monitor);
        ASSERT_GE(panes.GetSize(), 1);
        const _WINDOWPANE_INFO first = panes.GetAt(0);
        // Copies the pane's four ratios into a vector so that they can be held against the case by
        // index.
        const std::vector<double> ratio(first.Ratio, first.Ratio + 4);
        ASSERT_EQ(ratio.size(), c.ratio.size());
        // Compared with a tolerance because the ratios come from divisions in floating point.
        for (size_t k = 0; k < ratio.size(); ++k)
            EXPECT_NEAR(ratio[k], c.ratio[k], 1e-9) << k;
    }
}

// Setting the default sequence to 1 before a step makes the outcome visible: 0 afterwards means
// that the application chose anew, 1 that it left the sequence alone. Only the plain call with a
// dedicated function may choose.
TEST_F(ApplyHPTest, AMammographyProtocolResetsAndChoosesTheSequence)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
                               L"<HP_Seq Name='Any'/><HP_Seq Name='G' Studydesc='G'/>"
                               L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    CVMammoHPSeqManager sequences;
    ASSERT_EQ(sequences.LoadSequences(), 2);
    // The layout keeps a pointer to this local object, which is why the test ends by setting it
    // back to null.
    layout->SetMammoSequences(&sequences);
    CVHP& protocol = Protocol(L"", {L"1 X 1", L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
    SetText(protocol, 1027, L"MAMMO");
    // The study "1.9" has no description: no pattern matches and the first sequence is chosen.
    sequences.SetDefaultSequence(1, 0);
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0);

    sequences.SetDefaultSequence(1, 0);
    int opened = 4;
    EXPECT_EQ(layout->ApplyHP(1, &opened), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 1) << "an opened study's application leaves the sequence";
    // Clearing the function name on the same protocol leaves everything else equal, so the name
    // alone explains the different outcome.
    SetText(protocol, 1027, L"");
    EXPECT_EQ(layout->ApplyHP(0, nullptr), 2);
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 1) << "no dedicated function, no choice";
    layout->SetMammoSequences(nullptr);
}

// The protocol as its file holds it: two screens side by side, two boxes over the left one
// and one over the top half of the right one.
std::filesystem::path WriteTwoScreenProtocol()
{
    CVHP protocol;
    CVHPEnvironmentModule& environment = *protocol.GetEnvironmentModule();
    environment.SetNumberOfScreens(2);
    for (int s = 0; s < 2; ++s) {
        _HPSCREENDEFINITION screen;
        // Screen 0 covers 0 to 50 per cent of the environment's width and screen 1 covers 50 to
        // 100.
        screen.SpatialPosition = RECT{50 * s, 0, 50 * s + 50, 100};
        screen.VirtualMonitorLayout = L"2 X 2";
        environment.SetScreenDefinition(s, screen);
    }
    // The second entry of the second row only fills the array; the loop below takes 2 - v boxes,
    // so two for monitor 0 and one for monitor 1.
    const RECT boxes[][2] = {{{0, 0, 25, 100}, {25, 0, 50, 100}}, {{50, 0, 100, 50}, {0, 0, 0, 0}}};
    for (int v = 0; v < 2; ++v) {
        _HPDISPLAYSET set;
        set.DisplaySetNumber = v;
        set.ImageSetNumber = v;
        set.VirtualMonitor = v;
        for (int k = 0; k < 2 - v; ++k) {
            const RECT& at = boxes[v][k];
            set.ImageBoxes[k] = _HPIMAGEBOX{k, k, at.left, at.top, at.right, at.bottom, L"2D"};
        }
        protocol.GetDisplayModule()->SetDisplaySet(v, set);
    }
    IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", TRUE);
    // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
    // function that returns the path.
    EXPECT_EQ(protocol.WriteXML(root), 1);
    const std::filesystem::path file = Scratch("two-screens-hp.xml");
    EXPECT_TRUE(SaveOwnerDocument(root, CString(file.c_str())));
    return file;
}

// Writes a protocol, reads it back, applies it and compares each virtual monitor's area in pixels
// with the area worked out from the protocol's own boxes.
TEST_F(ApplyHPTest, AProtocolReadFromItsFileLaysTheVirtualMonitorsOnItsBoxes)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(LoadXMLFile(document, CString(WriteTwoScreenProtocol().c_str())));
    auto read = std::make_unique<CVHP>();
    ASSERT_EQ(read->ReadXML(SelectSingleNode(document, L"Hanging_Protocol")), 1);
    // Given after reading and before the protocol is handed over, since SetCurrentHP picks it by
    // this key.
    read->SetHPKey(9);
    // Kept for the reads below, as the owning pointer is moved away in the next step.
    CVHP* protocol = read.get();
    protocols.AddHP(std::move(read));
    ASSERT_EQ(protocols.SetCurrentHP(9, 1), 1);
    ASSERT_EQ(layout->ApplyHP(0, nullptr), 2);
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 2);
    // Runs on over both monitors because the protocol numbers its boxes throughout: monitor 0 has
    // boxes 0 and 1, monitor 1 has box 2.
    int box = 0;
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        // The union of the virtual monitor's boxes on its screen, in per cent.
        int boxes = 0;
        protocol->GetValue(1207, &v, &boxes);
        // An inside-out start value that is never used as such: for the first box the union is
        // taken of the box with itself.
        RECT share{100, 100, 0, 0};
        int screen = -1;
        for (int k = 0; k < boxes; ++k, ++box) {
            RECT at{};
            protocol->GetValue(1209, &box, &at);
            protocol->GetValue(1213, &box, &screen);
            ::UnionRect(&share, k == 0 ? &at : &share, &at);
        }
        // Virtual monitor v has to lie on screen v, since the frame below is fetched by this
        // screen number.
        ASSERT_EQ(screen, v);
        CVVirtualMonitor* monitor = layout->GetVirtualMonitor(v);
        // The pane and toolbar rectangles read below are filled by this call.
        ASSERT_EQ(monitor->BuildPaneLayout(nullptr), 1);
        RECT frame{};
        layout->GetParamLayout()->GetParam(CVParamLayout::kMonitorRect, &frame, &screen);
        ASSERT_GT(frame.right, frame.left);
        const LONG width = frame.right - frame.left;
        const LONG height = frame.bottom - frame.top;
        // Per cent of the frame in whole pixels: a share of 0 to 100 by 0 to 50 gives the full
        // width and the upper half.
        const CRect expected(frame.left + width * share.left / 100, frame.top + height * share.top / 100,
                             frame.left + width * share.right / 100, frame.top + height * share.bottom / 100);
        RECT shown = monitor->GetInfo().GetPaneRect(0);
        const RECT toolbar = monitor->GetInfo().GetToolbarRect(0);
        // The pane's rectangle leaves out its toolbar, while the box covers both, so the two are
        // joined before comparing. A toolbar without height adds nothing.
        if (toolbar.bottom > toolbar.top)
            ::UnionRect(&shown, &shown, &toolbar);
        EXPECT_EQ(CRect(shown), expected);
    }
}

// The host's automatic-loading key follows the current protocol unless the scout mode is on.
class StateInfo : public IXSystemInfo {
public:
    int GetInfo(UINT, void*, void*) override { return 1; }
    int SetInfo(UINT key, void* value, void*) override
    {
        // Other keys are accepted and ignored, so only the protocol state is gathered.
        if (key == 10079 && value != nullptr)
            states.push_back(*static_cast<int*>(value));
        return 1;
    }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    std::vector<int> states;
};

// The state sent is 1 only when the protocol's value 1041 is non-zero and the scout flag is 0; the
// value 7 checks that the host gets a plain 1 and not the number itself.
TEST_F(ApplyHPTest, TheHostsProtocolStateFollowsTheProtocolUnlessTheScoutModeIsOn)
{
    StateInfo info;
    host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    CVHP& protocol = Protocol(L"", {L"1 X 1"}, {{0, 0, {0, 0, 100, 100}}});
    const struct {
        int automatic;
        int scoutFlag;
        int state;
    } cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {7, 0, 1}};
    for (const auto& c : cases) {
        SetNumber(protocol, 1041, c.automatic);
        // Emptied before each call, so the comparison also proves that exactly one state is sent
        // each time.
        info.states.clear();
        layout->NotifyHostHPState(c.scoutFlag);
        EXPECT_EQ(info.states, (std::vector<int>{c.state})) << c.automatic << " " << c.scoutFlag;
    }
    // Without a current protocol, and below without a protocol manager, a 0 must still be sent;
    // silence would leave the host with the earlier state.
    protocols.RemoveAllHP();
    info.states.clear();
    layout->NotifyHostHPState(0);
    EXPECT_EQ(info.states, (std::vector<int>{0})) << "no current protocol";
    host.Viewer(corbant::kViewerHPManager, nullptr);
    info.states.clear();
    layout->NotifyHostHPState(0);
    EXPECT_EQ(info.states, (std::vector<int>{0})) << "no protocol manager";
}

} // namespace applyhptest
