// Multi-patient mode on three monitors: each opened study on a monitor of its own, the study
// list's monitor kept for it (showing the current study under it) or the list hidden as the
// rule says, a monitor whose study finished loading kept, and rules that do not say.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/Wnd.h"

namespace multipatientlayouttest {

using namespace layouttest;

// The monitor manager's monitors in use, as the multi-patient layout counts them.
class UsedMonitors : public MonitorManagerFake {
public:
    int GetEnabledMonitorCount() override
    {
        int count = 0;
        for (MonitorFake* monitor : monitors)
            count += monitor->IsEnabled() != 0 ? 1 : 0;
        return count;
    }
    IXMonitor* GetEnabledMonitor(int n) override
    {
        for (MonitorFake* monitor : monitors)
            if (monitor->IsEnabled() != 0 && n-- == 0)
                return monitor;
        return nullptr;
    }
    int GetPlacementFlag() override { return 1; }
    void PlaceMonitorFrames() override { ++restored; }
    int restored = 0;
};

// The system information's timer value as the layout sets it.
class TimerInfo : public IXSystemInfo {
public:
    int GetInfo(UINT, void*, void*) override { return 0; }
    int SetInfo(UINT key, void* on, void* seconds) override
    {
        if (key == 10079)
            timers.push_back({*static_cast<int*>(on), seconds != nullptr ? *static_cast<int*>(seconds) : -1});
        return 1;
    }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0; }
    int IsShiftDelayEnabled() override { return 0; }
    std::vector<std::pair<int, int>> timers;
};

class MultiPatientLayoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        auto* third = layout->AddViewerFrame(std::make_unique<FrameFake>());
        frames.push_back(third);
        monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3328, 768}, third, 1));
        monitors.monitors.push_back(monitorObjects.back().get());
        used.monitors = monitors.monitors;
        host.Global(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&used));
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        for (const wchar_t* uid : {L"1.1", L"2.1"}) {
            data->AddLoadedStudy(MakeStudy(uid, uid, {L"CT"}));
            data->RegisterOpenedStudy(uid);
        }
        data->SetCurrentStudyUID(L"2.1");
    }
    void TearDown() override
    {
        if (list.GetSafeHwnd() != nullptr)
            list.DestroyWindow();
        LayoutTest::TearDown();
    }
    // The rule D with its monitor sequence's attributes (none: no monitor sequence).
    void Rule(const wchar_t* defaultLayout, const wchar_t* sequence)
    {
        CString text;
        text.Format(L"<viewer_config><General><Layout_Setting><Default_Layout %s><Modality_sequence Name='D'>%s"
                    L"</Modality_sequence></Default_Layout></Layout_Setting></General></viewer_config>",
                    defaultLayout, sequence);
        ASSERT_TRUE(settings->Load(text));
    }
    void ShowList()
    {
        list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_POPUP | WS_VISIBLE, RECT{0, 0, 500, 500}, nullptr, 0);
        used.worklist = list.GetSafeHwnd();
    }
    std::vector<CString> Shown()
    {
        std::vector<CString> shown;
        for (int m = 0; m < 3; ++m)
            shown.push_back(layout->GetMonitorStudyKey(m));
        return shown;
    }

    UsedMonitors used;
    CWnd list;
};

TEST_F(MultiPatientLayoutTest, TheStudyListKeepsItsMonitorOrIsHiddenAsTheRuleSays)
{
    struct Case {
        const char* name;
        const wchar_t* hide;
        std::vector<CString> shown;
        int hidden;
    };
    const Case cases[] = {
        {"the list keeps monitor 0", L"0", {L"2.1", L"1.1", L"2.1"}, 0},
        {"the list is hidden", L"1", {L"1.1", L"2.1", L"2.1"}, 1},
        {"a value that is no number keeps it", L"x", {L"2.1", L"1.1", L"2.1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int m = 0; m < 3; ++m)
            frames[static_cast<size_t>(m)]->SetMonitorStudyKey(CString());
        used.worklistHidden = 0;
        CString sequence;
        sequence.Format(L"<Monitor_sequence Monitor_Count='multi_patient' Hide_worklist='%s'/>", c.hide);
        Rule(L"Default_layout='D'", sequence);
        layout->SetDisplayMode(1);
        ShowList();
        EXPECT_EQ(layout->ApplyMultiPatientLayout(), 2);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(used.worklistHidden, c.hidden);
        list.DestroyWindow();
    }
}

// The change of display mode spreads the studies the same way.
TEST_F(MultiPatientLayoutTest, TheSwitchOfDisplayModeGivesTheSamePlacement)
{
    Rule(L"Default_layout='D'", L"<Monitor_sequence Monitor_Count='3' Hide_worklist='1'/>");
    layout->SetDisplayMode(1);
    ShowList();
    EXPECT_EQ(layout->Monitors().SwitchToMultiPatientLayout(0), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>{L"1.1", L"2.1", L"2.1"}));
    EXPECT_EQ(used.worklistHidden, 1);
}

// A monitor whose study finished loading keeps it; one still loading is given a study.
TEST_F(MultiPatientLayoutTest, AFinishedMonitorKeepsItsStudy)
{
    Rule(L"Default_layout='D'", L"<Monitor_sequence Monitor_Count='multi_patient' Hide_worklist='1'/>");
    layout->SetDisplayMode(1);
    auto* onSecond =
        layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(layout->GetVirtualMonitorCount(), 1));
    for (int finished : {1, 0}) {
        SCOPED_TRACE(finished);
        for (int m = 0; m < 3; ++m)
            frames[static_cast<size_t>(m)]->SetMonitorStudyKey(CString());
        frames[1]->SetMonitorStudyKey(L"3.1");
        onSecond->finished = finished;
        EXPECT_EQ(layout->ApplyMultiPatientLayout(), 2);
        EXPECT_EQ(Shown(), finished != 0 ? (std::vector<CString>{L"1.1", L"3.1", L"2.1"})
                                         : (std::vector<CString>{L"1.1", L"2.1", L"2.1"}));
    }
}

TEST_F(MultiPatientLayoutTest, RulesThatDoNotSayChangeNothing)
{
    struct Case {
        const char* name;
        const wchar_t* defaultLayout;
        int mode;
    };
    const Case cases[] = {
        {"display mode 0", L"Default_layout='D'", 0},
        {"no Default_layout", L"", 1},
        {"a missing Modality_sequence", L"Default_layout='E'", 1},
        {"a quote in the name", L"Default_layout=\"D' or '1'='1\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rule(c.defaultLayout, L"<Monitor_sequence Monitor_Count='multi_patient' Hide_worklist='1'/>");
        layout->SetDisplayMode(c.mode);
        ShowList();
        EXPECT_EQ(layout->ApplyMultiPatientLayout(), 0);
        EXPECT_EQ(layout->Monitors().SwitchToMultiPatientLayout(1), 0);
        EXPECT_EQ(Shown(), (std::vector<CString>(3, CString())));
        EXPECT_EQ(used.worklistHidden, 0);
        list.DestroyWindow();
    }
    // No opened study: only the list is hidden as the rule says.
    Rule(L"Default_layout='D'", L"<Monitor_sequence Monitor_Count='multi_patient' Hide_worklist='1'/>");
    layout->SetDisplayMode(1);
    data->ReleaseAll();
    ShowList();
    EXPECT_EQ(layout->ApplyMultiPatientLayout(), 0);
    EXPECT_EQ(used.worklistHidden, 1);
}

// The automatic-loading timer runs with the interval only when on; merged monitors are split
// again (the frames placed anew) only when no study is open and monitors were left out.
TEST_F(MultiPatientLayoutTest, TheTimerAndTheMergedMonitorsFollowTheOpenedStudies)
{
    TimerInfo info;
    host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    layout->SetAutoLoadingTimer(1);
    layout->SetAutoLoadingTimer(0);
    EXPECT_EQ(info.timers, (std::vector<std::pair<int, int>>{{1, 60}, {0, -1}}));
    EXPECT_EQ(layout->IsAutoLoadingInAnyMonitor(), 0) << "no protocol manager";

    // The split lays the three monitors out by the rule's sequence for them.
    Rule(L"Default_layout='D'", L"<Monitor_sequence Monitor_Count='3'/>");
    monitorObjects[2]->SetEnabled(0);
    layout->RollbackMergedMonitor();
    EXPECT_EQ(used.restored, 0) << "studies are open";
    data->ReleaseAll();
    layout->RollbackMergedMonitor();
    EXPECT_EQ(used.restored, 1);
    monitorObjects[2]->SetEnabled(1);
    layout->RollbackMergedMonitor();
    EXPECT_EQ(used.restored, 1) << "every monitor in use";
}

} // namespace multipatientlayouttest
