// CreateData against recording managers and units: which data unit a monitor keeps, makes or
// releases, the states it stores and restores, and how its function units are switched.
#include "MonitorDataFixture.h"

#include "api/framework/VParameter.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/video/VCineTimer.h"

#include <algorithm>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

namespace {

int Count(const Log& log, const std::string& line)
{
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

std::vector<std::string> Keys(Monitor& monitor)
{
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    return {Narrow(study), Narrow(series), Narrow(dimension), Narrow(sequence)};
}


} // namespace

TEST_F(MonitorDataTest, KeptStatesAndTheSeriesKeyOfAStudy)
{
    AddStudy(L"1.1", {{L"1.1.1", 3}});
    AddStudy(L"1.2", {{L"1.2.1", 2}, {L"1.2.2", 4}});
    CombinedUnit combined;
    const struct {
        const char* what;
        const wchar_t* study;
        const wchar_t* series;
        CVDataUnit* handed;
        int keptState;
        const char* seriesKey;
        int made; // units the data manager was asked for
    } cases[] = {
        {"one series asked as the study", L"1.1", L"1.1", nullptr, 0, "1.1.1", 1},
        {"the same study again keeps its unit", L"1.1", L"1.1", nullptr, 0, "1.1.1", 0},
        {"two series combined", L"1.2", L"1.2", nullptr, 1, "1.2", 1},
        {"a handed-in combination", L"1.2", L"1.2.1", &combined, 2, "1.2.1", 0},
        {"the same keys after a combination", L"1.2", L"1.2.1", nullptr, 0, "1.2.1", 1},
        {"an unknown study", L"9.9", L"9.9.1", nullptr, 0, "9.9.1", 1},
    };
    Monitor monitor(0);
    for (const auto& c : cases) {
        const size_t before = data.made.size();
        monitor.CreateData(c.study, c.series, L"", L"", 0, 0, nullptr, c.handed, -1, 0);
        EXPECT_EQ(monitor.Core().GetKeptState(), c.keptState) << c.what;
        EXPECT_EQ(Keys(monitor)[1], c.seriesKey) << c.what;
        EXPECT_EQ(Keys(monitor)[0], Narrow(c.study)) << c.what;
        EXPECT_EQ(static_cast<int>(data.made.size() - before), c.made) << c.what;
    }
    EXPECT_EQ(monitor.GetDataUnit(), nullptr) << "the unknown study has no unit";
    // The handed-in unit is the caller's: it went back to the manager, which does not hold it.
    EXPECT_EQ(std::count(data.released.begin(), data.released.end(), &combined), 1);
    EXPECT_EQ(data.GetDataUnitCount(), 0) << "every unit made was released once";
}

TEST_F(MonitorDataTest, TheSameKeysKeepTheUnitWhileOneIsHeld)
{
    AddStudy(L"2.1", {{L"2.1.1", 3}, {L"2.1.2", 2}});
    Monitor monitor(0);
    UnitFake unit(L"2D", log, 5);
    unit.ShowFU();
    monitor.AddUnit(&unit);
    monitor.CreateData(L"2.1", L"2.1.1", L"", L"", 0, 0, nullptr, nullptr, 4, 0);
    CVDataUnit* first = monitor.GetDataUnit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(data.made.back().parameter, 4) << "the data parameter reaches the manager";
    EXPECT_EQ(monitor.Core().GetDataParam(), 4);

    log.clear();
    monitor.CreateData(L"2.1", L"2.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.GetDataUnit(), first);
    EXPECT_EQ(data.made.size(), 1u);
    EXPECT_EQ(log, (Log{"2D stop", "2D start", "2D reset"})) << "stopped, started and reset on the kept unit";
    ASSERT_NE(first->GetVolumeData(), nullptr);
    EXPECT_EQ(first->GetVolumeData()->GetRequestViews(), (std::vector<int>{5, 5})) << "on opening and on keeping";

    // With a dimension only the dimension changes.
    monitor.CreateData(L"2.1", L"2.1.1", L"D7", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.GetDataUnit(), first);
    EXPECT_EQ(Keys(monitor)[2], "D7");
    EXPECT_EQ(first->GetNumOfInstance(), 0) << "a dimension the study lacks shows no rows";

    // A release that keeps the keys (an empty monitor) makes the same keys build anew.
    monitor.SetLoadingStatus(2002);
    EXPECT_EQ(monitor.GetDataUnit(), nullptr);
    monitor.CreateData(L"2.1", L"2.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    ASSERT_NE(monitor.GetDataUnit(), nullptr);
    EXPECT_EQ(data.made.size(), 2u);
    EXPECT_EQ(monitor.GetDataUnit()->GetNumOfInstance(), 3);
    monitor.ForgetUnits();
}

TEST_F(MonitorDataTest, AReplacedSeriesLeavesItsStatesForItsReturn)
{
    AddStudy(L"3.1", {{L"3.1.1", 3}, {L"3.1.2", 2}});
    Monitor monitor(2);
    UnitFake twoD(L"2D", log, 11);
    UnitFake mammo(L"Mammo", log, 12);
    UnitFake volume(L"VR", log, 13);
    UnitFake reformat(L"XMPR", log, 14);
    for (UnitFake* unit : {&twoD, &mammo, &volume, &reformat})
        monitor.AddUnit(unit);
    twoD.ShowFU();
    volume.ShowFU();
    reformat.ShowFU();
    twoD.usesVolume = 0;

    monitor.CreateData(L"3.1", L"3.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVDataUnit* first = monitor.GetDataUnit();
    ASSERT_NE(first, nullptr);
    first->ChangeSortingOrder(3);
    log.clear();
    monitor.CreateData(L"3.1", L"3.1.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    // Only the shown 2D-type unit's state is kept, under the old series; the old unit's own state
    // under the monitor, the series and "DataUnit".
    EXPECT_EQ(StoredKeys(monitor), (std::vector<std::string>{"2_3.1.1_DataUnit", "3.1.12D"}));
    EXPECT_EQ(Count(log, "2D save"), 1);
    EXPECT_EQ(Count(log, "VR save") + Count(log, "XMPR save") + Count(log, "Mammo save"), 0);
    EXPECT_EQ(Count(log, "Mammo start"), 0) << "hidden units are not started";
    EXPECT_EQ(Count(log, "XMPR reset"), 1);
    EXPECT_EQ(std::count(data.released.begin(), data.released.end(), first), 1);
    CVDataUnit* second = monitor.GetDataUnit();
    ASSERT_NE(second, nullptr);
    // The first unit that uses the volume decides; the last unit's view asks for it once.
    EXPECT_EQ(second->GetVolumeData()->GetRequestViews(), (std::vector<int>{14}));

    log.clear();
    monitor.CreateData(L"3.1", L"3.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(Count(log, "2D load 2D"), 1) << "the state saved for the series comes back";
    EXPECT_EQ(monitor.GetDataUnit()->GetDataSortType(), 3) << "and the data unit's own";

    // Without unit states nothing is written or read, and every shown unit is reset.
    log.clear();
    const size_t stored = monitor.Core().GetFUPSKeys().size();
    monitor.CreateData(L"3.1", L"3.1.2", L"", L"", 1, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(Count(log, "2D save"), 0);
    EXPECT_EQ(Count(log, "2D reset") + Count(log, "VR reset") + Count(log, "XMPR reset"), 3);
    EXPECT_EQ(monitor.Core().GetFUPSKeys().size(), stored + 1) << "only the data unit's state";

    // All units hidden: nothing shows the volume, so it is not asked for (a load would start
    // at every opening of a series).
    twoD.HideFU();
    volume.HideFU();
    reformat.HideFU();
    monitor.CreateData(L"3.1", L"3.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_TRUE(monitor.GetDataUnit()->GetVolumeData()->GetRequestViews().empty()) << "no unit shown";
    // Only the 2D unit shown, which answers that it does not use the volume: none asked either.
    twoD.ShowFU();
    monitor.CreateData(L"3.1", L"3.1.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_TRUE(monitor.GetDataUnit()->GetVolumeData()->GetRequestViews().empty()) << "the 2D unit alone";
    twoD.HideFU();
    monitor.CreateData(L"3.1", L"3.1.2", L"", L"", 0, 0, nullptr, nullptr, -1, 1);
    EXPECT_TRUE(monitor.GetDataUnit()->GetVolumeData()->GetRequestViews().empty()) << "no volume asked";
    monitor.ForgetUnits();
}

TEST_F(MonitorDataTest, BookmarkedThreeDUnitsShareTheVolumeParameters)
{
    AddStudy(L"4.1", {{L"4.1.1", 3}, {L"4.1.2", 3}});
    CVDisplay::SetEnableBookMark3DFU(1);
    Monitor monitor(0);
    UnitFake twoD(L"2D", log, 21);
    UnitFake volume(L"VR", log, 22);
    UnitFake reformat(L"3DMPR", log, 23);
    for (UnitFake* unit : {&twoD, &volume, &reformat})
        monitor.AddUnit(unit);
    twoD.ShowFU();
    volume.ShowFU();
    // The hidden reformat unit owns a parameter that the volume unit takes as an add-on.
    CVParameter volumeRoot;
    auto* component = new CVParameter;
    volumeRoot.AddComponent(component);
    CVParameter reformatRoot;
    reformatRoot.SetParentFU(&reformat);
    component->AddOnParam(&reformatRoot);
    volume.SetFirstParameter(&volumeRoot);

    monitor.CreateData(L"4.1", L"4.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    log.clear();
    monitor.CreateData(L"4.1", L"4.1.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVDisplay::SetEnableBookMark3DFU(0);
    // 2D under the old series; the 3D units under the old volume series, with the volume's own
    // parameters once.
    EXPECT_EQ(StoredKeys(monitor), (std::vector<std::string>{"0_4.1.1_DataUnit", "4.1.12D", "0_4.1.1_VolumeData",
                                                             "4.1.1VR", "4.1.13DMPR"}));
    EXPECT_EQ(Count(log, "VR reload"), 1);
    EXPECT_EQ(Count(log, "3DMPR reload"), 0) << "only shown units are reloaded";
    EXPECT_EQ(monitor.GetDataUnit()->GetVolumeData()->GetRequestViews(), (std::vector<int>{23}));

    log.clear();
    CVDisplay::SetEnableBookMark3DFU(1);
    monitor.CreateData(L"4.1", L"4.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    CVDisplay::SetEnableBookMark3DFU(0);
    EXPECT_EQ(Count(log, "2D load 2D"), 1);
    EXPECT_EQ(Count(log, "VR load VR"), 1);
    monitor.ForgetUnits();
}

TEST_F(MonitorDataTest, ModesStudiesWithoutImagesAndNearLineStudies)
{
    AddStudy(L"5.1", {{L"5.1.1", 2}, {L"5.1.2", 1}});
    AddStudy(L"5.2", {});
    Monitor monitor(0);
    UnitFake hidden(L"2D", log, 1);
    hidden.dataMode = 7;
    UnitFake shown(L"VR", log, 2);
    shown.ShowFU();
    shown.dataMode = 0;
    monitor.AddUnit(&hidden);
    monitor.AddUnit(&shown);
    monitor.CreateData(L"5.1", L"5.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(data.made.back().mode, 1) << "no shown unit answers 1 or more";
    shown.dataMode = 9;
    monitor.CreateData(L"5.1", L"5.1.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(data.made.back().mode, 9) << "kept state 0 leaves the mode";

    monitor.CreateData(L"5.2", L"x", L"D", L"q", 0, 0, nullptr, nullptr, -1, 0);
    EXPECT_EQ(monitor.Core().GetLoadingStatus(), 2003);
    EXPECT_EQ(monitor.GetDataUnit(), nullptr);
    EXPECT_EQ(Keys(monitor), (std::vector<std::string>{"5.2", "", "", ""}));
    monitor.ForgetUnits();
}

} // namespace monitordatatest
