// Units bound to real panes: the monitor's lock after a unit that throws, a pane added by a
// layout change, the cell-layout pairs, and the cell layout of a monitor on half a screen.
#include "MonitorDataFixture.h"

#include "api/render2d/VWnd.h"
#include "api/video/VCineTimer.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/VWndFUBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

namespace {

// Runs before main: one 1920 x 1080 screen, read when the platform starts; a run of this
// program under X keeps the platform it was started with.
const bool g_paneScreens = [] {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A prefix test: a platform such as "xcb" is left alone, while "offscreen", with or without
    // options, is replaced below.
    if (platform != nullptr && std::string(platform).rfind("offscreen", 0) != 0)
        return true;
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/vmonitor-screens.json";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the variable names it.
    std::ofstream(file) << R"({"screens": [
        {"name": "Main", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

// The four ratios are shares of the monitor: 0.5, 1, 0, 0.5 is its upper right quarter. The key
// becomes the pane's ID in AddPane, and the unit name picks the unit to bind.
_WINDOWPANE_INFO Record(int key, const CString& unit, double left, double right, double top, double bottom)
{
    _WINDOWPANE_INFO record;
    record.Index = key;
    record.ViewerFrmIndex = 0;
    record.ImageSetIndex = 0;
    record.FUName = unit;
    record.SetRatio(left, right, top, bottom);
    return record;
}

// Adds a real frame window and one monitor of the same size to the data fixture, so that panes can
// be created as windows and get pixel rectangles.
class PaneBindingTest : public MonitorDataTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_paneScreens);
        ASSERT_TRUE(MakeUiThread());
        MonitorDataTest::SetUp();
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE,
                                    RECT{0, 0, 1920, 1080}, nullptr, 0));
        screen = std::make_unique<viewertesthost::MonitorFake>(RECT{0, 0, 1920, 1080}, frame.get(), 1);
        monitors.monitors.push_back(screen.get());
        RECT area{0, 0, 1920, 1080};
        int append = 0;
        // The frame area has the size of the frame window, so a ratio turns into pixels of 1920 x
        // 1080.
        layout->GetParamLayout()->SetParam(CVParamLayout::kFrameArea, &append, &area);
    }
    void TearDown() override
    {
        // The base fixture goes first, while the frame window its objects may refer to still
        // exists.
        MonitorDataTest::TearDown();
        frame->DestroyWindow();
    }
    // Gives back a pane that has its window, its ID and its place but no unit; binding is left to
    // the test. The pointer is borrowed, as the monitor's list owns the pane.
    CVWindowPane* AddPane(Monitor& monitor, const _WINDOWPANE_INFO& record)
    {
        auto* pane = new CVWindowPane(&monitor);
        pane->SetPaneID(record.Index);
        pane->Create(frame.get());
        monitor.PaneList().emplace_back(pane); // the monitor owns it
        // The record goes both into the layout parameter and into the monitor's own info.
        // CalcRects comes last because it has to see the new pane.
        layout->GetParamLayout()->PutPane(0, record, -1);
        monitor.GetInfo().AddPane(record);
        monitor.GetInfo().CalcRects(*layout->GetParamLayout(), 100, 0);
        return pane;
    }

    std::unique_ptr<CWnd> frame;
    std::unique_ptr<viewertesthost::MonitorFake> screen;
};

// Tries the lock from a second thread, because a recursive lock would let the thread that holds it
// in again and a lock left behind would go unnoticed. The thread that takes the lock also gives it
// back.
bool LockIsFree(Monitor& monitor)
{
    bool free = false;
    std::thread other([&] {
        free = monitor.Core().GetLock().TryLock() != FALSE;
        if (free)
            monitor.Core().GetLock().Unlock();
    });
    // The join comes before the read, so the plain bool needs no other protection.
    other.join();
    return free;
}

} // namespace

// The first ChangeFU throws while the unit starts, and the same pane is then used again, which
// shows that the exception released the lock and left the pane usable.
TEST_F(PaneBindingTest, AUnitThatThrowsLeavesTheMonitorsLockFree)
{
    AddStudy(L"9.1", {{L"9.1.1", 2}});
    Monitor monitor(0);
    UnitFake failing(L"2D", log, 31);
    failing.throwOnStart = true;
    UnitFake other(L"VR", log, 32);
    monitor.AddUnit(&failing);
    monitor.AddUnit(&other);
    CVWindowPane* pane = AddPane(monitor, Record(1, L"VR", 0, 1, 0, 1));
    // The monitor needs a data unit here, as otherwise the pane would have nothing to take under
    // the lock.
    monitor.CreateData(L"9.1", L"9.1.1", L"", L"", 1, 0, nullptr, nullptr, -1, 0);
    ASSERT_NE(monitor.GetDataUnit(), nullptr);

    // The view window holds no data unit: the pane takes the monitor's under its lock.
    EXPECT_THROW(pane->ChangeFU(Record(1, L"2D", 0, 1, 0, 1), 0), std::runtime_error);
    EXPECT_TRUE(LockIsFree(monitor));
    // The pane had already stored the unit when the start failed, so it still names the failing
    // one.
    EXPECT_EQ(pane->GetFU(), &failing);

    failing.throwOnStart = false;
    log.clear();
    // Three results in a row: a switch to another unit returns 1, the same unit again returns 0
    // and keeps the binding, and a name that no unit has also returns 0 but leaves the pane
    // without a unit.
    EXPECT_EQ(pane->ChangeFU(Record(1, L"VR", 0, 1, 0, 1), 1), 1);
    EXPECT_TRUE(LockIsFree(monitor));
    EXPECT_EQ(pane->ChangeFU(Record(1, L"VR", 0, 1, 0, 1), 1), 0) << "the unit already bound";
    EXPECT_EQ(pane->ChangeFU(Record(1, L"Nothing", 0, 1, 0, 1), 1), 0);
    ASSERT_NE(pane->GetWnd(), nullptr);
    EXPECT_EQ(pane->GetWnd()->GetUnitState(), 2011) << "a pane without a unit";
    EXPECT_EQ(pane->LoadFUPS(Record(1, L"VR", 0, 1, 0, 1), nullptr), 0);
    // The units are locals declared after the monitor and so are destroyed before it; the monitor
    // has to let go of them while they exist.
    monitor.ForgetUnits();
    monitor.Destroy();
}

TEST_F(PaneBindingTest, APaneAddedByALayoutChangeGetsItsPlaceAndToolWindow)
{
    Monitor monitor(0);
    UnitFake unit(L"2D", log, 41);
    CWnd tool;
    ASSERT_TRUE(tool.CreateEx(0, AfxRegisterWndClass(0), L"Tool", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    unit.toolWindow = &tool;
    monitor.AddUnit(&unit);
    CVWindowPane* first = AddPane(monitor, Record(1, L"", 0, 0.5, 0, 1));
    (void)first;
    const _WINDOWPANE_INFO added = Record(2, L"2D", 0.5, 1, 0, 0.5);
    // Built by hand instead of with AddPane: no ID is set and the layout parameter gets no record,
    // so the ID 2 checked below can only come from AttachFUWithData.
    auto* pane = new CVWindowPane(&monitor);
    pane->Create(frame.get());
    monitor.PaneList().emplace_back(pane); // the monitor owns it
    monitor.GetInfo().AddPane(added);
    monitor.GetInfo().CalcRects(*layout->GetParamLayout(), 100, 0);

    // No data unit anywhere: the binding still happens.
    ASSERT_EQ(monitor.GetDataUnit(), nullptr);
    EXPECT_EQ(pane->AttachFUWithData(added, nullptr), 2);
    EXPECT_EQ(pane->GetPaneID(), 2);
    EXPECT_EQ(pane->GetFU(), &unit);
    EXPECT_EQ(unit.IsShowFU(), 1);
    ASSERT_NE(pane->GetFUBar(), nullptr);
    EXPECT_EQ(pane->GetFUBar()->GetToolWindow(), &tool);
    // The upper right quarter of 1920 x 1080: left is 0.5 * 1920 = 960 and bottom is 0.5 * 1080 =
    // 540.
    const RECT place = pane->GetLayoutRect();
    EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}),
              (std::vector<LONG>{960, 0, 1920, 540}));
    ASSERT_NE(pane->GetWnd(), nullptr);
    // The view window takes over the relation ID the unit was made with.
    EXPECT_EQ(pane->GetWnd()->GetRelationID(), 41);
    EXPECT_TRUE(LockIsFree(monitor));
    EXPECT_EQ(pane->AttachFUWithData(added, nullptr), 0) << "already bound";
    // The pane lets go of the unit before the tool window its bar points to is destroyed.
    pane->DetachFU();
    tool.DestroyWindow();
    monitor.ForgetUnits();
    monitor.Destroy();
}

TEST_F(PaneBindingTest, CellLayoutPairsFollowTheLayoutNameAndTheMonitorsShare)
{
    Monitor monitor(0);
    CVWindowPane* pane = AddPane(monitor, Record(1, L"2D", 0, 1, 0, 1));
    // The name holds one digit for each frame, and a hyphen does not count: "12" gives frame 1 two
    // columns, and "2-4" gives it four. A frame without a digit gets one column, as frame 1 does
    // with "4".
    const struct {
        const wchar_t* name;
        int frame;
        int columns;
    } cases[] = {
        {L"", 0, 1},   {L"", 1, 1},  {L"1", 0, 1},  {L"1", 1, 1}, {L"12", 0, 1},
        {L"12", 1, 2}, {L"21", 0, 2}, {L"21", 1, 1}, {L"4", 0, 4}, {L"2-4", 1, 4},
    };
    for (const auto& c : cases) {
        monitors.mergePattern = c.name;
        _WINDOWPANE_INFO record = Record(1, L"2D", 0, 1, 0, 1);
        record.ViewerFrmIndex = c.frame;
        // Starting from zeros, a call that wrote nothing would fail both checks.
        int pair[2] = {0, 0};
        pane->GetCellLayoutPair(record, pair);
        // The monitor covers its screen: the digit passes unchanged.
        EXPECT_EQ(pair[0], 1) << static_cast<const wchar_t*>(c.name) << " frame " << c.frame;
        EXPECT_EQ(pair[1], c.columns) << static_cast<const wchar_t*>(c.name) << " frame " << c.frame;
    }
    monitor.Destroy();
}

TEST_F(PaneBindingTest, AHalfScreenMonitorGetsHalfTheCellColumns)
{
    AddStudy(L"9.2", {{L"9.2.1", 2}});
    Monitor monitor(0);
    UnitFake unit(L"2D", log, 51);
    monitor.AddUnit(&unit);
    // The pane ends at ratio 0.5, so the monitor has half of the screen's width.
    AddPane(monitor, Record(1, L"2D", 0, 0.5, 0, 1));
    monitors.mergePattern = L"4";
    monitor.SetDataWithCellLayout(L"9.2", L"9.2.1", L"", nullptr);
    ASSERT_EQ(unit.values5540.size(), 1u);
    // Half of the layout's 4 columns are left, so the pair after the bar is 1,2.
    EXPECT_EQ(unit.values5540[0].second, L"0|1,2");
    monitors.mergePattern = L"";
    monitor.SetDataWithCellLayoutEx(L"9.2", L"9.2.1", L"", L"");
    ASSERT_EQ(unit.values5540.size(), 2u);
    // One column cannot be halved, so the pair stays 1,1.
    EXPECT_EQ(unit.values5540[1].second, L"0|1,1");
    monitor.ForgetUnits();
    monitor.Destroy();
}

} // namespace monitordatatest

namespace monitordatatest {

TEST_F(PaneBindingTest, ANearLineStudyPollsWithOneTimer)
{
    // The last argument makes 9.3 the study that has to be polled for; 9.4 goes without it.
    AddStudy(L"9.3", {{L"9.3.1", 1}, {L"9.3.2", 1}}, 1);
    AddStudy(L"9.4", {{L"9.4.1", 1}});
    Monitor monitor(0);
    monitor.CreateData(L"9.4", L"9.4.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.PollTimer(), nullptr) << "no timer without panes or for an available study";
    // With a pane in place, the next check depends on the study alone, whereas the one before also
    // had no pane.
    AddPane(monitor, Record(1, L"", 0, 1, 0, 1));
    monitor.CreateData(L"9.4", L"9.4.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.PollTimer(), nullptr);
    monitor.CreateData(L"9.3", L"9.3.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVCineTimer* timer = monitor.PollTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->IsRunning(9090), 1);
    // Another series of the same study must find the running timer and not start a second one.
    monitor.CreateData(L"9.3", L"9.3.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.PollTimer(), timer) << "made once";
    EXPECT_EQ(timer->IsRunning(9090), 1);
    monitor.Destroy();
    // Destroy takes the timer away, so the pointer kept above must not be used from here on.
    EXPECT_EQ(monitor.PollTimer(), nullptr);
}

TEST_F(PaneBindingTest, ShownUnitsStartSaveAndSwitchSequences)
{
    AddStudy(L"9.5", {{L"9.5.1", 3}});
    Monitor monitor(0);
    // The IDs come from the relation manager, because the test later looks up the bound data there
    // by ID.
    const int shownID = relations.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const int hiddenID = relations.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    UnitFake shown(L"2D", log, shownID);
    UnitFake hidden(L"VR", log, hiddenID);
    shown.ShowFU();
    monitor.AddUnit(&shown);
    monitor.AddUnit(&hidden);
    monitor.StartShowFU();
    EXPECT_EQ(log, (Log{"2D start"})) << "hidden units are not started";

    monitor.SaveFUPS(L"P_");
    // The key is the prefix plus the unit's name, "P_" and "2D"; the hidden unit saves nothing.
    EXPECT_EQ(StoredKeys(monitor), (std::vector<std::string>{"P_2D"}));
    EXPECT_EQ(states.HasPresentation(L"P_2D"), 1);
    EXPECT_EQ(states.HasPresentation(L"P_VR"), 0);

    monitor.CreateData(L"9.5", L"9.5.1", L"", L"", 1, 0, nullptr, nullptr, -1, 0);
    // Cleared so that the comparison below sees the calls of ChangeSequence alone.
    log.clear();
    EXPECT_EQ(monitor.ChangeSequence(L""), 2);
    const std::string bindShown = "bind " + std::to_string(shownID);
    const std::string bindHidden = "bind " + std::to_string(hiddenID);
    // Each unit is stopped and unbound first. The shown one then gets the data, starts and is
    // reset, while the hidden one stays without data.
    EXPECT_EQ(log, (Log{"2D stop", bindShown + " none", bindShown + " data", "2D start", "2D reset", "VR stop",
                        bindHidden + " none"}));
    EXPECT_EQ(monitor.GetDataUnit()->GetNumOfInstance(), 3);
    // The relation holds the monitor's own data unit and not a second one; the cast makes both
    // sides the same pointer type.
    EXPECT_EQ(relations.GetData(shownID, 0), static_cast<IVData*>(monitor.GetDataUnit()));

    // A monitor without data, keys or units goes through every entry cleanly.
    Monitor empty(1);
    empty.CreateData(L"", L"", L"", L"", 0, 1, nullptr, nullptr, -1, 0);
    empty.SetDataFromLayoutPS(L"", L"", L"", L"", -1);
    empty.SetMammoData(L"", L"", L"", L"", 0);
    EXPECT_EQ(empty.ChangeSequence(L"x"), 2);
    empty.StartShowFU();
    empty.SaveFUPS(L"");
    EXPECT_EQ(empty.GetDataUnit(), nullptr);
    empty.Destroy();
    monitor.ForgetUnits();
    monitor.Destroy();
    // Counted after both monitors are destroyed, since a living monitor still holds its data unit.
    EXPECT_EQ(data.GetDataUnitCount(), 0);
}

} // namespace monitordatatest
