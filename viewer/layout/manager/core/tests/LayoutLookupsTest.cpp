// The lookups of the display-manager interface: function units, frames of monitors in use,
// the first and last virtual monitors, synchronisation settings and thumbnail modes; the
// monitor cine of a view, the pane of an entity and the reopening of changed data.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace layoutlookupstest {

using namespace layouttest;

// Gives the tests a function unit with no parent. The using-declaration stands in the public
// section, so a test can attach a parameter from outside the class.
class UnitFake : public CVFunctionUnit {
public:
    UnitFake() : CVFunctionUnit(nullptr) {}
    using CVFunctionUnit::AddParameter;
};

// Keeps each thumbnail mode it is given as a pair of mode and monitor, in the order of the calls,
// so a test can compare the whole sequence. The other overrides answer with nothing.
class ToolboxDataFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    void SetTNMode(int mode, int monitor) override { modes.push_back({mode, monitor}); }
    std::vector<std::pair<int, int>> modes;
};

// The steps build on one another: the virtual monitors, the active index and the current index set
// early on are still in force for the later checks.
TEST_F(LayoutTest, FunctionUnitsAndMonitorsOfAnEntity)
{
    // The same call throws while there are no frames and gives an empty key once they exist, so
    // the exception belongs to the missing monitor and not to the unknown study.
    EXPECT_THROW(layout->GetOriginalStudyKey(L"K", L"P"), CInvalidArgException);
    MakeFrames(false);
    EXPECT_EQ(layout->GetOriginalStudyKey(L"K", L"P"), L"");
    UnitFake unit;
    // Just the address of this int counts. It stands for an entity that a virtual monitor can
    // recognise by pointer.
    int entity = 0;
    // The virtual monitor is put on monitor 1, not 0, so the index 1 and frames[1] expected below
    // cannot come from a default of 0.
    VirtualMonitorFake* only = AddMonitor(1);
    only->unit2D = &unit;
    only->entity = &entity;
    EXPECT_TRUE(layout->IsLastMonitor(&entity)) << "a single virtual monitor is the last";
    EXPECT_TRUE(layout->IsFirstMonitor(&entity)) << "and the first";
    EXPECT_FALSE(layout->IsLastMonitor(nullptr));
    EXPECT_EQ(layout->FindFUOfEntity(&entity), &unit);
    EXPECT_EQ(layout->GetMonitorIndexOfView(&entity), 1);
    EXPECT_EQ(layout->Core().FindViewerFrameOfEntity(&entity), frames[1]);
    CString key;
    frames[1]->SetMonitorStudyKey(L"1.2.3");
    layout->GetStudyKeyOfEntity(key, &entity);
    EXPECT_EQ(key, L"1.2.3");
    // The key still holds 1.2.3 from the call before, so the empty text shows that a failed lookup
    // clears the caller's string instead of leaving it.
    int stranger = 0;
    layout->GetStudyKeyOfEntity(key, &stranger);
    EXPECT_EQ(key, L"");

    // The second virtual monitor shares monitor 1 with the first. First and last therefore follow
    // the order of the virtual monitors, not the monitors they lie on.
    VirtualMonitorFake* next = AddMonitor(1);
    int second = 0;
    next->entity = &second;
    next->unit2D = &unit;
    EXPECT_FALSE(layout->IsLastMonitor(&entity));
    EXPECT_TRUE(layout->IsLastMonitor(&second));
    EXPECT_FALSE(layout->IsFirstMonitor(&second));

    EXPECT_EQ(layout->GetActiveFU(L"2D"), nullptr) << "no active virtual monitor";
    // Index 1 makes the second virtual monitor the active one. The unit is then asked for as 2d,
    // which shows that the case of the name does not matter.
    int active = 1;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    EXPECT_EQ(layout->GetActiveFU(L"2d"), &unit);
    EXPECT_EQ(layout->FindFUInCurrentMonitor(L"2D"), nullptr);
    // Index 0 finds the unit although both virtual monitors were added with monitor 1, so this
    // index is not the number given to AddMonitor.
    layout->Core().SetCurrentMonitorIndex(0);
    EXPECT_EQ(layout->FindFUInCurrentMonitor(L"2D"), &unit);
    // Setting the toolbar mode for all also drops the current monitor, so the index chosen just
    // above is back at -1.
    layout->Core().SetToolbarModeAll(5);
    EXPECT_EQ(layout->GetCurrentMonitorIndex(), -1);

    // Values for monitor 1 are kept, while those for monitor 7, which does not exist, are dropped
    // without an error. Reading gives 2 for the kept entry and 0 for monitor 7 and for monitor 0,
    // which was never set. The last argument of the reading call may be null.
    layout->SetMonitorSyncInfo(1, 3, 0, 2.5, 0.0);
    layout->SetMonitorSyncInfo(7, 3, 0, 9.0, 0.0);
    double value = 0.0;
    EXPECT_EQ(layout->GetMonitorSyncInfo(1, 3, &value, nullptr), 2);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(layout->GetMonitorSyncInfo(7, 3, &value, nullptr), 0);
    EXPECT_EQ(layout->GetMonitorSyncInfo(0, 3, &value, nullptr), 0);

    // The argument is the virtual monitor to leave out: with 0 the first one is not started, with
    // -1 it is. The result is 2 both times, so it does not tell how many were started.
    EXPECT_EQ(layout->StartFUs(0), 2);
    EXPECT_EQ(only->starts, 0);
    EXPECT_EQ(layout->StartFUs(-1), 2);
    EXPECT_EQ(only->starts, 1);
    layout->SetUserValue(4);
    layout->SetUserText(L"t");
    EXPECT_EQ(layout->GetUserValue(), 4);
    EXPECT_EQ(layout->GetUserText(), L"t");
}

// A pane matches through the views its unit holds, and the virtual monitors are searched in the
// order they were added.
TEST_F(LayoutTest, ThePaneOfAViewIsTheFirstOverTheVirtualMonitorsWhoseUnitHoldsIt)
{
    PlainView view;
    PlainView stranger;
    UnitFake holder;
    holder.AddView(&view);
    UnitFake other;
    VirtualMonitorFake* first = AddMonitor(1);
    VirtualMonitorFake* second = AddMonitor(1);
    // Both fakes must report their pane, since the search goes through the panes a virtual monitor
    // counts.
    first->countPane = second->countPane = true;
    first->pane.SetFU(&other);
    EXPECT_EQ(layout->FindPaneOf(&view), nullptr) << "no pane's unit holds the view";
    second->pane.SetFU(&holder);
    EXPECT_EQ(layout->FindPaneOf(&view), static_cast<CVDisplay*>(&second->pane));
    first->pane.SetFU(&holder);
    EXPECT_EQ(layout->FindPaneOf(&view), static_cast<CVDisplay*>(&first->pane)) << "the first monitor's pane wins";
    EXPECT_EQ(layout->FindPaneOf(&stranger), nullptr);
    EXPECT_EQ(layout->FindPaneOf(nullptr), nullptr);
    // The units are locals of this test and end with it, while the virtual monitors live on in the
    // fixture. The panes let go of them here so that no pointer to a dead unit remains.
    first->pane.SetFU(nullptr);
    second->pane.SetFU(nullptr);
}

// Two ways of counting are set against each other: FindViewerFrame counts the monitors in use,
// GetViewerFrame counts the frames as they were added.
TEST_F(LayoutTest, FramesAreFoundAmongTheMonitorsInUse)
{
    MakeFrames(false);
    auto* third = layout->AddViewerFrame(std::make_unique<FrameFake>());
    monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3000, 500}, third, 1));
    monitors.monitors.push_back(monitorObjects.back().get());
    // With monitor 0 switched off, monitors 1 and 2 become numbers 0 and 1 among those in use. So
    // FindViewerFrame(1) gives the third frame, GetViewerFrame(1) still gives frames[1], and two
    // of the three monitors are in use.
    monitorObjects[0]->SetEnabled(0);
    EXPECT_EQ(layout->FindViewerFrame(1), third);
    EXPECT_EQ(layout->GetViewerFrame(1), frames[1]);
    EXPECT_EQ(layout->FindViewerFrame(2), nullptr);
    EXPECT_EQ(layout->FindViewerFrame(-1), nullptr);
    EXPECT_EQ(layout->GetViewerFrame(3), nullptr);
    EXPECT_EQ(layout->GetMonitorsInUse(), 2);
}

// The program's own monitor: its frame window holds the viewer frame, whose handle it keeps
// as its viewer window.
class ProgramMonitorFake : public MonitorFake {
public:
    using MonitorFake::MonitorFake;
    void SetViewerWindow(HWND window) override { viewer = window; }
    HWND GetViewerWindow() override { return viewer; }
    HWND viewer = nullptr;
};

TEST_F(LayoutTest, AFrameInsideTheMonitorsOwnWindowIsFoundByItsViewerWindow)
{
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"Monitor", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    auto* frame = layout->AddViewerFrame(std::make_unique<FrameFake>());
    // The frame is a child of the holder, and the monitor is given the holder as its window. The
    // monitor's window is thus not the frame itself, and the frame can be found through the
    // recorded viewer handle alone.
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"Viewer", WS_CHILD, CRect(0, 0, 800, 600), &holder, 0));
    monitorObjects.push_back(std::make_unique<ProgramMonitorFake>(RECT{0, 0, 800, 600}, &holder, 1));
    monitors.monitors.push_back(monitorObjects.back().get());
    EXPECT_EQ(layout->FindViewerFrame(0), nullptr) << "no viewer window recorded yet";
    monitorObjects.back()->SetViewerWindow(frame->GetSafeHwnd());
    EXPECT_EQ(layout->FindViewerFrame(0), frame);
    frame->SetMonitorStudyKey(L"1.2");
    EXPECT_EQ(layout->GetMonitorStudyKey(0), L"1.2");
    // The frame's window goes before its parent: the holder is a local, and its end would take the
    // child window with it.
    frame->DestroyWindow();
}

TEST_F(LayoutTest, ThumbnailModesComeFromTheRuleOfTheCurrentCount)
{
    MakeFrames(false);
    ToolboxDataFake toolbox;
    // The study is not handed to the data manager, so the test frees it itself at the end.
    CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"MG"});
    layout->Protocols().GetTNModeFromDefaultLayout(study, &toolbox);
    EXPECT_TRUE(toolbox.modes.empty()) << "no rules";
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting></General>"
                               L"</viewer_config>"));
    // The empty Default_Layout element is filled with rules by NormalizeDefaultLayout and then
    // stored back, because the thumbnail lookup reads the rules from the settings. Both monitors
    // then get mode 1, monitor 0 first.
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    ASSERT_EQ(layout->Protocols().NormalizeDefaultLayout(rules), 1);
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    layout->Protocols().GetTNModeFromDefaultLayout(study, &toolbox);
    EXPECT_EQ(toolbox.modes, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}})) << "MG's image thumbnails";
    delete study;
}


TEST_F(LayoutTest, TheMonitorCineOfAViewIsReadAndHeldOnTheFrameOfItsVirtualMonitor)
{
    MakeFrames(false);
    PlainView view;
    PlainView paneView;
    PlainView stranger;
    UnitFake unit;
    UnitFake paneUnit;
    paneUnit.AddView(&paneView);
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(1);
    first->unit2D = &unit;
    // The entity is compared as a bare address. The cast fixes which base class the address
    // belongs to, as another base of the same view may lie elsewhere in the object.
    first->entity = static_cast<IVRelationEntity*>(&view);
    second->countPane = true;
    second->pane.SetFU(&paneUnit);
    // Each row gives a view, which of the two frames plays, the expected answer, and the frame
    // that must take the hold. The first view is related through a 2D unit, the second through a
    // pane's unit. A null frame means that neither may be touched.
    const struct {
        CVView* view;
        bool firstPlays;
        bool secondPlays;
        int playing;
        FrameFake* held;
    } cases[] = {
        {&view, true, false, 1, frames[0]},      {&view, false, true, 0, frames[0]},
        {&paneView, false, true, 1, frames[1]},  {&paneView, true, false, 0, frames[1]},
        {&stranger, true, true, 0, nullptr},     {nullptr, true, true, 0, nullptr},
    };
    for (const auto& c : cases) {
        frames[0]->cinePlaying = c.firstPlays;
        frames[1]->cinePlaying = c.secondPlays;
        frames[0]->cineHolds.clear();
        frames[1]->cineHolds.clear();
        // The number printed on a failure is the row of the table, counted from 0.
        EXPECT_EQ(layout->IsMonitorCinePlaying(c.view), c.playing) << (&c - cases);
        layout->SuspendMonitorCine(c.view, 1);
        layout->SuspendMonitorCine(c.view, 0);
        for (FrameFake* frame : frames)
            EXPECT_EQ(frame->cineHolds, frame == c.held ? (std::vector<int>{1, 0}) : (std::vector<int>{}))
                << (&c - cases);
    }
    // A hold is let go on the frame that took it, though no unit relates the view any more.
    frames[0]->cineHolds.clear();
    layout->SuspendMonitorCine(&view, 1);
    // The relation is cut between hold and release, so the release cannot find its frame by
    // looking the view up again.
    first->entity = nullptr;
    layout->SuspendMonitorCine(&view, 0);
    EXPECT_EQ(frames[0]->cineHolds, (std::vector<int>{1, 0}));
    second->pane.SetFU(nullptr);
}

// Views and parameters of a pane's unit both lead to the pane. An address the unit does not hold,
// or null, leads to none.
TEST_F(LayoutTest, TheWindowPaneOfAnEntityIsThePaneWhoseUnitRelatesIt)
{
    PlainView view;
    CVParameter parameter;
    int stray = 0;
    UnitFake unit;
    unit.AddView(&view);
    unit.AddParameter(&parameter);
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(0);
    first->countPane = second->countPane = true;
    second->pane.SetFU(&unit);
    EXPECT_EQ(layout->GetWindowPane(static_cast<IVRelationEntity*>(&view)), &second->pane);
    EXPECT_EQ(layout->GetWindowPane(static_cast<IVRelationEntity*>(&parameter)), &second->pane);
    EXPECT_EQ(layout->GetWindowPane(&stray), nullptr);
    EXPECT_EQ(layout->GetWindowPane(nullptr), nullptr);
    // Without its unit the pane no longer relates the view. This also lets go of the local unit
    // before the test ends.
    second->pane.SetFU(nullptr);
    EXPECT_EQ(layout->GetWindowPane(static_cast<IVRelationEntity*>(&view)), nullptr);
}

TEST_F(LayoutTest, ReopeningChangedDataActsOnlyOnAVirtualMonitorOrAPaneWindowItHolds)
{
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(0);
    first->countPane = second->countPane = true;
    // Only compared: the layout manager must never read through it.
    alignas(CVWnd) unsigned char windowBytes[sizeof(void*)] = {};
    second->pane.viewWindow = reinterpret_cast<CVWnd*>(windowBytes);
    int stray = 0;
    // A virtual monitor may be named by itself, by its pane or by the window in its pane, and just
    // that one is told of the change. An unknown address and null reach neither.
    const struct {
        void* object;
        int firstChanges;
        int secondChanges;
    } cases[] = {{first, 1, 0}, {windowBytes, 0, 1}, {&second->pane, 0, 1}, {&stray, 0, 0}, {nullptr, 0, 0}};
    for (const auto& c : cases) {
        first->dataChanges = second->dataChanges = 0;
        layout->ApplyDataLayout(1033, c.object, nullptr, nullptr);
        EXPECT_EQ(first->dataChanges, c.firstChanges) << (&c - cases);
        EXPECT_EQ(second->dataChanges, c.secondChanges) << (&c - cases);
    }
    // The bytes posing as a window end with this test, so the pane must drop the pointer before
    // the fixture takes the layout down.
    second->pane.viewWindow = nullptr;
}

} // namespace layoutlookupstest
