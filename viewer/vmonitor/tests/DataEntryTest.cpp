// The entry points as one table: what each passes on to CreateData, its busy marks, layout map
// and toolbox refresh; the mammography entry on dump2dcm files; the cell layout of a monitor
// on half a screen.
#include "MonitorDataFixture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "testkit/TestKit.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

namespace {

namespace fs = std::filesystem;

// Returns study, series, dimension, sequence, while GetImageSetKeys fills sequence before
// dimension. The expected lists in this file follow the returned order, so swapping either side
// would compare the wrong keys.
std::vector<std::string> KeysOf(Monitor& monitor)
{
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    return {Narrow(study), Narrow(series), Narrow(dimension), Narrow(sequence)};
}

// A study given nothing but its UID. The mammography test adds the series itself from files on
// disk, and the monitor is then asked for the study by this UID.
class NamedStudy : public CVDataStudyInfo {
public:
    explicit NamedStudy(const CString& uid) { Record().SetStudyUID(uid); }
};


} // namespace

// Runs each row against a monitor of its own that already shows 6.0.1, so the call has an old
// series to leave. The fixture's data manager, log and toolbox are shared by the rows, so each row
// clears the records or compares counts taken before and after the call.
TEST_F(MonitorDataTest, EachEntryPointPassesItsOwnArguments)
{
    AddStudy(L"6.0", {{L"6.0.1", 1}});
    AddStudy(L"6.1", {{L"6.1.1", 2}, {L"6.1.2", 3}});
    data.SetCurrentStudyUID(L"6.1");
    CombinedUnit listed;
    // The manager hands out this stack unit for a list of keys instead of making one, so the
    // key-list row expects no growth in data.made.
    data.forKeys = &listed;
    int active = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    // The blank entry comes first on purpose: the row expects 6.1.2 as the series key, the first
    // entry with text, and 2 as the answer.
    CStringList keys;
    keys.AddTail(L"");
    keys.AddTail(L"6.1.2");
    keys.AddTail(L"6.1.1");
    struct Case {
        const char* what;
        std::function<int(Monitor&)> call;
        std::vector<std::string> keys;
        // -1 is a real value here, passed on by several entries, so "no unit asked for" needs
        // another number.
        int dataParam;       // as the manager was asked, -2: no unit asked for
        bool savesOldState;  // the 2D unit's state under the previous series
        bool refreshesTool;  // SetCurrentTool(0, 0, 1) before the switch
        bool requestsVolume;
        // Whether code 173 reaches the toolbox subject exactly once during the call.
        bool refresh173;
        bool layoutMap;
        // Entries without a return value are wrapped in lambdas that return 0, so their rows say 0
        // here.
        int answer;
    };
    // The distinctive numbers show which argument travels: the 7 given to SetDataByStudyKey and
    // the 3 given to SetDataFromLayoutPS must arrive as the manager's parameter, while other rows
    // expect -1. The last row names study 6.1 without a dimension and must leave the monitor on
    // 6.0 and 6.0.1, with the busy marks and the layout map still set.
    const Case cases[] = {
        {"SetDataByStudyKey", [](Monitor& m) { return m.SetDataByStudyKey(L"6.1", L"6.1.2", L"", L"", 0, 7); },
         {"6.1", "6.1.2", "", ""}, 7, true, false, true, false, false, 1},
        {"SetDataBySequence", [](Monitor& m) { m.SetDataBySequence(L"6.1", L"6.1.2", L"", 1); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, true, false, false, true, true, 0},
        {"SetDataWithLayoutPS", [](Monitor& m) { m.SetDataWithLayoutPS(L"6.1", L"6.1.2", L"", L"", 1, 0); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, false, false, true, true, true, 0},
        {"SetDataWithLayoutPSInCombine",
         [](Monitor& m) { m.SetDataWithLayoutPSInCombine(L"6.1", L"6.1.2", nullptr); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, true, false, true, true, true, 0},
        {"SetDataFromLayoutPS", [](Monitor& m) { return m.SetDataFromLayoutPS(L"6.1", L"6.1.2", L"", L"", 3); },
         {"6.1", "6.1.2", "", ""}, 3, false, true, true, false, true, 1},
        {"SetDataByKeys", [](Monitor& m) { m.SetDataByKeys(L"6.1", L"6.1.2"); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, false, true, true, false, true, 0},
        {"SetDataWithCellLayout", [](Monitor& m) { m.SetDataWithCellLayout(L"6.1", L"6.1.2", L"", nullptr); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, true, false, true, false, true, 0},
        {"SetDataWithCellLayoutEx", [](Monitor& m) { m.SetDataWithCellLayoutEx(L"6.1", L"6.1.2", L"", L""); return 0; },
         {"6.1", "6.1.2", "", ""}, -1, true, false, true, false, true, 0},
        {"SetDataByKeyList", [&keys](Monitor& m) { return m.SetDataByKeyList(L"6.1", &keys, 1); },
         {"6.1", "6.1.2", "", ""}, -2, true, true, true, true, true, 2},
        {"SetDataByDimension without a dimension",
         [](Monitor& m) { return m.SetDataByDimension(L"6.1", L"", L"", L"", 0); }, {"6.0", "6.0.1", "", ""}, -2,
         false, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Monitor monitor(0);
        UnitFake twoD(L"2D", log, 3);
        twoD.ShowFU();
        monitor.AddUnit(&twoD);
        // Opening 6.0.1 first gives the 2D unit a state that the call under test may save. The
        // records are cleared only afterwards, or this opening would be counted as part of the
        // call.
        monitor.CreateData(L"6.0", L"6.0.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
        log.clear();
        monitor.busyMarks.clear();
        monitor.tools.clear();
        toolbox.subject.codes.clear();
        const size_t made = data.made.size();
        CVDataUnit* before = monitor.GetDataUnit();
        const int answer = c.call(monitor);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(KeysOf(monitor), c.keys);
        if (c.dataParam == -2) {
            EXPECT_EQ(data.made.size(), made);
        } else {
            ASSERT_EQ(data.made.size(), made + 1);
            EXPECT_EQ(data.made.back().parameter, c.dataParam);
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "2D save") == 1, c.savesOldState);
        // Other tool calls may surround it; the row only asks whether 0, 0, 1 occurs among them.
        const bool refreshed =
            std::find(monitor.tools.begin(), monitor.tools.end(), std::vector<int>{0, 0, 1}) != monitor.tools.end();
        EXPECT_EQ(refreshed, c.refreshesTool);
        CVDataUnit* after = monitor.GetDataUnit();
        // Volume requests are compared only when the call brought in a different unit that has
        // volume data. If the old unit stays, its views may date from the opening of 6.0.1 and say
        // nothing about the call.
        if (after != nullptr && after != before && after->GetVolumeData() != nullptr) {
            EXPECT_EQ(after->GetVolumeData()->GetRequestViews().empty(), !c.requestsVolume);
        }
        EXPECT_EQ(std::count(toolbox.subject.codes.begin(), toolbox.subject.codes.end(), 173u) == 1, c.refresh173);
        EXPECT_EQ(monitor.Core().GetLayoutPS() != nullptr, c.layoutMap);
        // Exactly one mark on and one off, in that order: a second pair, or a missing 0 that
        // leaves the panes busy, fails the row.
        EXPECT_EQ(monitor.busyMarks, (std::vector<int>{1, 0})) << "panes marked busy around the call";
        // The listed unit belongs to this test and outlives the row, so the monitor is given null
        // in its place before it is torn down. Any other unit is set back as it was.
        monitor.SetDataUnit(monitor.GetDataUnit() == &listed ? nullptr : monitor.GetDataUnit());
        // twoD is declared after the monitor and is therefore destroyed before it, so the monitor
        // must drop its pointer while the unit still exists.
        monitor.ForgetUnits();
        monitor.Destroy();
    }
    EXPECT_EQ(data.GetDataUnitCount(), 0) << "every unit released once";
}

// Covers the calls that end early, with the answer and status they leave, and the two ways
// SetDataWithLayoutPSInCombine can go, depending on whether the kept unit holds the instance.
TEST_F(MonitorDataTest, EntryPointEdgeCases)
{
    AddStudy(L"7.1", {{L"7.1.1", 2}});
    Monitor monitor(0);
    // A null list, an empty list and a list of blanks all answer 0, and they must do so before any
    // pane is marked busy, as the check after them shows.
    EXPECT_EQ(monitor.SetDataByKeyList(L"7.1", nullptr, 1), 0);
    CStringList empty;
    EXPECT_EQ(monitor.SetDataByKeyList(L"7.1", &empty, 1), 0);
    CStringList blanks;
    blanks.AddTail(L"");
    EXPECT_EQ(monitor.SetDataByKeyList(L"7.1", &blanks, 0), 0);
    EXPECT_TRUE(monitor.busyMarks.empty()) << "no pane marked busy for a missing list";

    EXPECT_EQ(monitor.SetDataByDimension(L"7.1", L"", L"", L"", 0), 0);
    EXPECT_EQ(monitor.Core().GetLoadingStatus(), 2002);

    // A known instance of a kept combination only moves the units to its image.
    monitor.CreateData(L"7.1", L"7.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    ASSERT_NE(monitor.GetDataUnit(), nullptr);
    // Taken from study 7.1 so that it can serve at the end as an instance the unit of 7.2 does not
    // hold.
    CVDataInstanceInfo* instance = monitor.GetDataUnit()->GetInstanceInfo(1u);
    ASSERT_NE(instance, nullptr);
    monitor.CreateData(L"7.1", L"7.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    ASSERT_EQ(monitor.Core().GetKeptState(), 0);
    AddStudy(L"7.2", {{L"7.2.1", 1}, {L"7.2.2", 2}});
    // Asking for the study in place of a series combines its two series and gives kept state 1.
    // Study 7.1 has a single series, so it stays at 0 and could not stand in for a combination.
    monitor.CreateData(L"7.2", L"7.2", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    ASSERT_EQ(monitor.Core().GetKeptState(), 1);
    CVDataInstanceInfo* held = monitor.GetDataUnit()->GetInstanceInfo(2u);
    monitor.busyMarks.clear();
    const size_t made = data.made.size();
    monitor.SetDataWithLayoutPSInCombine(L"7.2", L"7.2.2", held);
    EXPECT_TRUE(monitor.busyMarks.empty());
    EXPECT_EQ(data.made.size(), made);
    // The call named series 7.2.2, yet the key stays that of the whole study, because the
    // combination remains on show.
    EXPECT_EQ(KeysOf(monitor)[1], "7.2");
    // One it does not hold opens anew.
    monitor.SetDataWithLayoutPSInCombine(L"7.2", L"7.2.2", instance);
    EXPECT_EQ(data.made.size(), made + 1);
    monitor.Destroy();
}

// Mammography series made with dump2dcm; dcmdump says which laterality each file has.
TEST_F(MonitorDataTest, AMammographyRequestOpensOnlyItsSide)
{
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    CDcmApp application;
    ASSERT_EQ(application.Register(L"VDATA_TEST"), DCM_SUCCESS);
    host.Global(corbant::kGlobalDcmApp, &application);
    // Ends the toolkit on every way out, including a failed ASSERT, which returns from the test at
    // once. It is declared after the application and so runs while that object still exists; the
    // monitor, declared later, is gone by then.
    struct Toolkit {
        CDcmApp& app;
        ~Toolkit()
        {
            app.Release();
            CDcmApp::DcmExit();
        }
    } toolkit{application};
    const fs::path folder = viewertesthost::Scratch("mammo");
    fs::create_directories(folder);
    struct File {
        const char* series;
        const char* uid;
        const char* laterality; // empty: no element
    };
    // The first series is left only. The second has one right image and one without laterality, so
    // a request for right images finds nothing in 8.1.1 but something in the study.
    const File files[] = {{"8.1.1", "8.1.1.1", "L"}, {"8.1.1", "8.1.1.2", "L"}, {"8.1.2", "8.1.2.1", "R"},
                          {"8.1.2", "8.1.2.2", ""}};
    // Index 0 takes the files of 8.1.1, index 1 those of 8.1.2.
    std::vector<CString> paths[2];
    for (const File& f : files) {
        const fs::path dcm = folder / (std::string(f.uid) + ".dcm");
        // The smallest image that is consistent in itself: 2 rows by 2 columns of 16 bits need
        // four words, and the pixel data lists four.
        std::vector<std::string> lines = {
            "(0002,0002) UI =DigitalMammographyXRayImageStorageForPresentation",
            std::string("(0002,0003) UI [") + f.uid + "]",
            "(0002,0010) UI =LittleEndianExplicit",
            "(0008,0016) UI =DigitalMammographyXRayImageStorageForPresentation",
            std::string("(0008,0018) UI [") + f.uid + "]",
            "(0008,0060) CS [MG]",
            "(0010,0020) LO [P8]",
            "(0020,000d) UI [8.1]",
            std::string("(0020,000e) UI [") + f.series + "]",
            "(0020,0013) IS [1]",
            "(0028,0002) US 1",
            "(0028,0004) CS [MONOCHROME2]",
            "(0028,0010) US 2",
            "(0028,0011) US 2",
            "(0028,0100) US 16",
            "(0028,0101) US 12",
            "(0028,0102) US 11",
            "(0028,0103) US 0",
            "(7fe0,0010) OW 0000\\0001\\0002\\0003",
        };
        // The file without a laterality gets no element at all, rather than an empty one; the
        // dcmdump value is then expected to be empty.
        if (*f.laterality != 0)
            lines.push_back(std::string("(0020,0062) CS [") + f.laterality + "]");
        ASSERT_TRUE(testkit::MakeDicom(dcm, lines));
        EXPECT_EQ(testkit::DcmdumpValue(dcm, "0020,0062"), f.laterality) << "dcmdump reads the file's laterality";
        // Character 4 of the series UID is its last digit: "8.1.1" gives '1' and list 0, "8.1.2"
        // gives '2' and list 1.
        paths[f.series[4] == '1' ? 0 : 1].push_back(CString(dcm.string().c_str()));
    }
    auto* study = new NamedStudy(L"8.1");
    // The series are added in list order, and the header loop below relies on it: series s must
    // hold the files of paths[s], or images would get the laterality of another file.
    for (auto& list : paths)
        study->AddSeries(new CVDataSeriesInfo(list.data(), static_cast<int>(list.size()), study), 0);
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    // The loader reads an image's mammography codes from its header; here the test does.
    for (int s = 0; s < study->GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CDcmObject header;
            ASSERT_EQ(header.Open(paths[s][static_cast<size_t>(i)]), DCM_SUCCESS);
            ASSERT_EQ(header.ReadFile(application), DCM_SUCCESS);
            series->GetInstanceInfo(i)->Readers().UpdateMammoInfo(&header);
        }
    }
    ASSERT_EQ(study->GetStudyUID(), L"8.1");
    data.AddLoadedStudy(study);

    Monitor monitor(0);
    // All rows use one monitor, and their order matters: a refused request for right images is
    // followed by one for left images with the same keys, which must still open. Laterality 0 is
    // left, 1 right, 2 both and -1 none.
    const struct {
        const char* what;
        const wchar_t* series;
        int laterality;
        bool opens;
    } cases[] = {
        {"right images of a left series", L"8.1.1", 1, false},
        {"left images right after that empty request", L"8.1.1", 0, true},
        {"right images of the left series again", L"8.1.1", 1, false},
        {"left images of the same series once more", L"8.1.1", 0, true},
        {"right images anywhere in the study", L"8.1", 1, true},
        {"both sides", L"8.1.2", 2, true},
        {"no side", L"8.1.2", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t made = data.made.size();
        monitor.SetMammoData(L"8.1", c.series, L"D", L"S", c.laterality);
        // Both files of 8.1.1 are left, so a request for 1 matches no image. The monitor then
        // remembers study and series but drops the D and S it was given, and the manager is not
        // asked for a unit.
        if (!c.opens) {
            EXPECT_EQ(KeysOf(monitor), (std::vector<std::string>{"8.1", Narrow(c.series), "", ""}));
            EXPECT_EQ(monitor.Core().GetLoadingStatus(), 2002);
            EXPECT_EQ(monitor.GetDataUnit(), nullptr);
            EXPECT_EQ(data.made.size(), made);
            continue;
        }
        ASSERT_EQ(data.made.size(), made + 1) << "a new unit even where the keys were kept";
        EXPECT_EQ(data.made.back().parameter, c.laterality);
        EXPECT_EQ(monitor.Core().GetDataParam(), c.laterality);
        ASSERT_NE(monitor.GetDataUnit(), nullptr);
        // Empties the monitor but leaves its keys, so the next row starts without a unit and
        // cannot pass by showing this one.
        monitor.SetLoadingStatus(2002);
    }
    // No study 8.9 was added, yet its keys are still recorded.
    monitor.SetMammoData(L"8.9", L"8.9.1", L"", L"", 0);
    EXPECT_EQ(KeysOf(monitor), (std::vector<std::string>{"8.9", "8.9.1", "", ""}));
    monitor.Destroy();
}

} // namespace monitordatatest
