// Giving data up: a monitor's release, the forgetting of its stored states, the layout manager's
// deletion of every exam, and the commands that re-open or re-sequence what a monitor shows.
#include "MonitorDataFixture.h"

#include "api/render2d/VTICManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/host/IXCommonModule.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "api/framework/StandInJournal.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <iterator>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

namespace {

// Logs the first-image and sync values the re-open commands send.
class ReopenUnit : public UnitFake {
public:
    using UnitFake::UnitFake;
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id == 5526) {
            log.push_back("5526 " + std::to_string(*static_cast<int*>(value)) + (extra != nullptr ? " asks" : ""));
            if (extra != nullptr)
                *static_cast<int*>(extra) = first;
            first = *static_cast<int*>(value);
        } else if (id == 5532) {
            log.push_back("5532 " + std::to_string(*static_cast<int*>(value)));
        }
        return UnitFake::SetValue(id, value, extra);
    }
    Log log;
    int first = 7;
};

class ModuleRecorder : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return 0; }
    int Request(UINT id, IXCommonModule*, void* in, void* out) override
    {
        requests.push_back({id, in != nullptr ? *static_cast<CString*>(in) : CString()});
        if (out != nullptr)
            *static_cast<int*>(out) = 1;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<std::pair<UINT, CString>> requests;
};

// Notes, as it is freed, how many units its monitor still lists.
class NotingUnit : public UnitFake {
public:
    NotingUnit(const CString& name, Log& log, const CVVirtualMonitor& monitor)
        : UnitFake(name, log, -1), m_notes(log), m_monitor(monitor)
    {
    }
    ~NotingUnit() override
    {
        m_notes.push_back(Narrow(GetFUName()) + " freed, " + std::to_string(m_monitor.Core().GetFUCount()) + " listed");
    }

private:
    Log& m_notes;
    const CVVirtualMonitor& m_monitor;
};

// A monitor of the layout manager showing the series through a shown 2D unit of the view id.
Monitor* ShowOnNewMonitor(CVLayoutManager& layout, Log& log, int index, const CString& study, const CString& series,
                          int viewID)
{
    Monitor* monitor = layout.AddVirtualMonitor(std::make_unique<Monitor>(index));
    auto* unit = new UnitFake(L"2D", log, viewID);
    unit->ShowFU();
    monitor->AddUnit(unit);
    monitor->SetDataFromLayoutPS(study, series, L"", L"", -1);
    return monitor;
}

long Released(const DataFake& data, const CVDataUnit* unit)
{
    return std::count(data.released.begin(), data.released.end(), unit);
}

} // namespace

TEST_F(MonitorDataTest, ReleaseHandsTheUnitBackOnceAndLeavesAnEmptyMonitor)
{
    AddStudy(L"5.1", {{L"5.1.1", 3}});
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<Monitor>(0));
    auto* twoD = new UnitFake(L"2D", log, 21);
    twoD->ShowFU();
    monitor->AddUnit(twoD);
    monitor->CreateData(L"5.1", L"5.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVDataUnit* shown = monitor->GetDataUnit();
    ASSERT_NE(shown, nullptr);
    monitor->Core().SetSeriesIndex(2);
    log.clear();

    EXPECT_EQ(monitor->ReleaseData(), 1);
    EXPECT_EQ(monitor->GetDataUnit(), nullptr);
    EXPECT_EQ(Released(data, shown), 1);
    EXPECT_EQ(data.GetDataUnitCount(), 0);
    EXPECT_EQ(monitor->Core().GetFUCount(), 0) << "the units go with the data";
    EXPECT_EQ(monitor->Core().GetSeriesIndex(), -1);
    EXPECT_NE(std::find(log.begin(), log.end(), "2D stop"), log.end());

    // A second release, a deletion and the data manager's own clean-up find nothing left.
    EXPECT_EQ(monitor->ReleaseData(), 1);
    monitor->DeleteData();
    EXPECT_EQ(Released(data, shown), 1);
    data.ReleaseAll();
}

TEST_F(MonitorDataTest, DeleteDataForgetsStatesAndKeepsOnlyAMapTheManagerDoesNotHold)
{
    AddStudy(L"6.1", {{L"6.1.1", 2}, {L"6.1.2", 2}});
    Monitor monitor(1);
    auto* twoD = new UnitFake(L"2D", log, 31);
    twoD->ShowFU();
    monitor.AddUnit(twoD);
    // Two series one after the other leave the first one's states stored.
    monitor.SetDataFromLayoutPS(L"6.1", L"6.1.1", L"", L"", -1);
    monitor.SetDataFromLayoutPS(L"6.1", L"6.1.2", L"", L"", -1);
    const std::vector<CString> keys = monitor.Core().GetFUPSKeys();
    ASSERT_FALSE(keys.empty());
    for (const CString& key : keys)
        ASSERT_NE(states.HasPresentation(key), 0) << Narrow(key);
    CVPresentationMap* map = monitor.Core().GetLayoutPS();
    ASSERT_NE(map, nullptr);
    CVDataUnit* shown = monitor.GetDataUnit();

    const bool registered = states.HoldsLayoutPresentation(map);
    monitor.DeleteData();
    for (const CString& key : keys)
        EXPECT_EQ(states.HasPresentation(key), 0) << Narrow(key);
    EXPECT_TRUE(monitor.Core().GetFUPSKeys().empty());
    EXPECT_EQ(monitor.GetDataUnit(), shown) << "the data unit stays";
    EXPECT_EQ(monitor.Core().GetFUCount(), 1) << "and so do the units";
    if (registered)
        EXPECT_EQ(monitor.Core().GetLayoutPS(), nullptr) << "a registered map is the manager's";
    else
        EXPECT_EQ(monitor.Core().GetLayoutPS(), map) << "an own map is emptied and kept";

    // A map of the monitor's own, never registered: emptied, kept, and freed by the release.
    monitor.DeleteData();
    monitor.ReleaseData();
    EXPECT_EQ(monitor.Core().GetLayoutPS(), nullptr);
    EXPECT_EQ(Released(data, shown), 1);
    monitor.Destroy();
}

TEST_F(MonitorDataTest, TheLayoutMapIsTheMonitorsOwnUntilTheManagerHoldsIt)
{
    AddStudy(L"6.3", {{L"6.3.1", 2}});
    data.SetCurrentStudyUID(L"6.3");
    states.NewStudyPresentation(L"6.3");
    Monitor monitor(0);
    auto* twoD = new UnitFake(L"2D", log, 33);
    twoD->ShowFU();
    monitor.AddUnit(twoD);
    monitor.SetDataFromLayoutPS(L"6.3", L"6.3.1", L"", L"", -1);
    CVPresentationMap* own = monitor.Core().GetLayoutPS();
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(states.HoldsLayoutPresentation(own));

    // Registered, the map is the manager's: the monitor's release lets it go unfreed.
    monitor.SavePS(nullptr);
    EXPECT_EQ(states.LoadLayoutPresentation(L"6.3", 0), own);
    monitor.ReleaseData();
    EXPECT_EQ(monitor.Core().GetLayoutPS(), nullptr);
    ASSERT_EQ(states.LoadLayoutPresentation(L"6.3", 0), own);
    EXPECT_EQ(own->GetFileCount(), 0) << "still the manager's, and alive";

    // A map of its own that the registered one of its place replaces is freed on the way (the
    // leak check of the sanitizer build sees it otherwise).
    monitor.SetDataFromLayoutPS(L"6.3", L"6.3.1", L"", L"", -1);
    ASSERT_NE(monitor.Core().GetLayoutPS(), nullptr);
    ASSERT_FALSE(states.HoldsLayoutPresentation(monitor.Core().GetLayoutPS()));
    CVPresentationMap* registered = states.CreatePresentationMap();
    states.AddLayoutPresentation(0, registered);
    monitor.LoadIS(nullptr);
    EXPECT_EQ(monitor.Core().GetLayoutPS(), registered);

    // The manager frees a map it names after every monitor forgot it.
    monitor.CleanUpLayoutPS(registered);
    EXPECT_EQ(monitor.Core().GetLayoutPS(), nullptr);
    monitor.Destroy();
}

TEST_F(MonitorDataTest, AMapTheManagerFreesIsFirstForgottenByTheMonitorsShowingIt)
{
    AddStudy(L"6.4", {{L"6.4.1", 2}});
    data.SetCurrentStudyUID(L"6.4");
    Monitor* shown[2] = {};
    for (int m = 0; m < 2; ++m)
        shown[m] = ShowOnNewMonitor(*layout, log, m, L"6.4", L"6.4.1", 70 + m);
    // Saved while the study stays: both monitors go on with the maps the manager now holds.
    states.NewStudyPresentation(L"6.4");
    for (Monitor* monitor : shown)
        monitor->SavePS(nullptr);
    CVPresentationMap* second = shown[1]->Core().GetLayoutPS();
    ASSERT_TRUE(states.HoldsLayoutPresentation(second));

    // Leaving the study saves them again: the first save starts the study's list anew, freeing
    // the second monitor's map, which that monitor forgets first rather than use it freed.
    states.NewStudyPresentation(L"6.4");
    shown[0]->SavePS(nullptr);
    EXPECT_FALSE(states.HoldsLayoutPresentation(second));
    EXPECT_EQ(shown[1]->Core().GetLayoutPS(), nullptr);
    shown[1]->SavePS(nullptr);
    EXPECT_EQ(states.LoadLayoutPresentation(L"6.4", 1), nullptr);
    EXPECT_EQ(states.LoadLayoutPresentation(L"6.4", 0), shown[0]->Core().GetLayoutPS());

    // Dropping every presentation leaves no monitor a map.
    states.RemoveAllPresentations();
    for (Monitor* monitor : shown) {
        EXPECT_EQ(monitor->Core().GetLayoutPS(), nullptr);
        monitor->Destroy();
    }
}

TEST_F(MonitorDataTest, UnitsAreFreedInTheirOrderOnceOutOfTheList)
{
    const struct {
        const char* what;
        bool monitorEnds; // else DeleteFUs
    } cases[] = {{"deleting the units", false}, {"the monitor's end", true}};
    for (const auto& c : cases) {
        log.clear();
        auto monitor = std::make_unique<Monitor>(2);
        for (const wchar_t* name : {L"A", L"B", L"C"})
            monitor->AddUnit(new NotingUnit(name, log, *monitor));
        if (c.monitorEnds) {
            monitor->Destroy();
            monitor.reset();
        } else {
            EXPECT_EQ(monitor->DeleteFUs(), 2);
            EXPECT_EQ(monitor->Core().GetFUCount(), 0);
        }
        Log freed;
        std::copy_if(log.begin(), log.end(), std::back_inserter(freed),
                     [](const std::string& line) { return line.find(" freed") != std::string::npos; });
        EXPECT_EQ(freed, (Log{"A freed, 0 listed", "B freed, 0 listed", "C freed, 0 listed"})) << c.what;
        if (monitor != nullptr)
            monitor->Destroy();
    }
}

TEST_F(MonitorDataTest, DeletingEveryExamReleasesEachMonitorsUnitOnceBeforeTheRecordsGo)
{
    AddStudy(L"7.1", {{L"7.1.1", 3}, {L"7.1.2", 4}});
    CVVolumeMeasureManager measures;
    CVTICManager curves;
    ModuleRecorder module;
    host.Viewer(5027, &measures);
    host.Viewer(5030, &curves);
    host.Global(corbant::kGlobalViewerModule, static_cast<IXCommonModule*>(&module));
    Monitor* monitors[2] = {};
    CVDataUnit* shown[2] = {};
    for (int m = 0; m < 2; ++m) {
        monitors[m] = ShowOnNewMonitor(*layout, log, m, L"7.1", m == 0 ? L"7.1.1" : L"7.1.2", 40 + m);
        shown[m] = monitors[m]->GetDataUnit();
        ASSERT_NE(shown[m], nullptr);
    }
    EXPECT_NE(shown[0], shown[1]);
    int active = 1;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    layout->Core().SetDedicatedFunction(L"7.1", L"MAMMO");
    layout->Core().SetDedicatedFunction(L"7.2", L"MAMMO");
    layout->Core().SetDedicatedFunction(L"7.3", L"CARDIO");
    toolbox.subject.codes.clear();
    TakeStandInCalls();

    layout->DeleteData();
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(monitors[m]->GetDataUnit(), nullptr) << m;
        EXPECT_EQ(Released(data, shown[m]), 1) << m;
        EXPECT_EQ(monitors[m]->Core().GetFUCount(), 0) << m;
    }
    EXPECT_EQ(data.GetDataUnitCount(), 0);
    EXPECT_EQ(layout->GetActiveIndex(), 0);
    EXPECT_TRUE(layout->Core().GetDedicatedFunctions().empty());
    // One word per distinct function, in the book's order (by study UID).
    const std::vector<std::pair<UINT, CString>> ends = {{1549, L"MAMMO"}, {1549, L"CARDIO"}};
    EXPECT_EQ(module.requests, ends);
    EXPECT_NE(std::find(toolbox.subject.codes.begin(), toolbox.subject.codes.end(), 112u), toolbox.subject.codes.end());
    EXPECT_NE(std::find(toolbox.subject.codes.begin(), toolbox.subject.codes.end(), 188u), toolbox.subject.codes.end());
    EXPECT_EQ(scouts.GetSourceUnit(), nullptr);
    // The records go now, with no unit left pointing into them.
    data.ReleaseAll();
    for (int m = 0; m < 2; ++m)
        EXPECT_EQ(Released(data, shown[m]), 1) << m;
}

TEST_F(MonitorDataTest, WithoutTheMeasurementManagersTheDataIsReleasedAllTheSame)
{
    AddStudy(L"8.1", {{L"8.1.1", 2}});
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<Monitor>(0));
    monitor->SetDataFromLayoutPS(L"8.1", L"8.1.1", L"", L"", -1);
    CVDataUnit* shown = monitor->GetDataUnit();
    ASSERT_NE(shown, nullptr);
    layout->DeleteData();
    EXPECT_EQ(monitor->GetDataUnit(), nullptr) << "only the managers' clean-up is skipped";
    EXPECT_EQ(Released(data, shown), 1);
}

TEST_F(MonitorDataTest, ReopeningForAKeyAndChangingTheSequenceKeepTheFirstImage)
{
    AddStudy(L"9.1", {{L"9.1.1", 4}});
    auto* twoD = new ReopenUnit(L"2D", log, 51);
    twoD->ShowFU();
    Monitor monitor(0);
    monitor.AddUnit(twoD);
    monitor.CreateData(L"9.1", L"9.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVDataUnit* before = monitor.GetDataUnit();
    ASSERT_NE(before, nullptr);

    const struct {
        const char* what;
        UINT id;
        const wchar_t* key; // null: no key given
        int index;          // -1: no index given
        Log values;
        std::vector<int> busy;
    } cases[] = {
        {"8211 with a key and an index", 8211, L"S1", 3, {"5526 3 asks", "5532 1", "5532 0", "5526 7"}, {1, 0}},
        {"8211 without a key", 8211, nullptr, 2, {"5526 -1 asks", "5532 1", "5532 0", "5526 7"}, {1, 0}},
        {"8213 with a sequence", 8213, L"S2", 1, {"5526 1 asks", "5526 7"}, {1, 0}},
        {"8213 without an index", 8213, L"", -1, {"5526 -1 asks", "5526 7"}, {1, 0}},
    };
    for (const auto& c : cases) {
        twoD->log.clear();
        twoD->first = 7;
        monitor.busyMarks.clear();
        CString key = c.key != nullptr ? CString(c.key) : CString();
        int index = c.index;
        EXPECT_EQ(monitor.SetValue(c.id, c.key != nullptr ? &key : nullptr, c.index >= 0 ? &index : nullptr), 2);
        EXPECT_EQ(twoD->log, c.values) << c.what;
        EXPECT_EQ(monitor.busyMarks, c.busy) << c.what;
        EXPECT_NE(monitor.GetDataUnit(), nullptr) << c.what;
    }
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    EXPECT_EQ(Narrow(series), "9.1.1");

    // Without a "2D" unit both commands do nothing.
    Monitor bare(1);
    CString key = L"S";
    EXPECT_EQ(bare.SetValue(8211, &key, nullptr), 2);
    EXPECT_EQ(bare.SetValue(8213, &key, nullptr), 2);
    EXPECT_TRUE(bare.busyMarks.empty());
    monitor.ReleaseData();
}

} // namespace monitordatatest
