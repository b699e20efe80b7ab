// The scout manager: the planes of axial, coronal, sagittal and oblique series written by
// pydicom against numpy's cross products, the class of a normal, the scout mode's
// notifications, frame selections, the localizer point and the scout settings in a fresh
// configuration (checked with xmllint).
#include "Ambrel/DcmApp.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "testkit/TestKit.h"
#include "viewer/layout/ScoutDataInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/viewmodel/VScoutManager.h"

#include "viewer/workflow/VDlgSimpleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace scoutmanagertest {

using viewertesthost::Scratch;

// A study with nothing but its UID set, which is what DataFake compares; the test adds the series
// itself.
class OneStudy : public CVDataStudyInfo {
public:
    explicit OneStudy(const CString& uid) { Record().SetStudyUID(uid); }
};

// Knows at most one open study, through a plain pointer it does not own. Whoever sets study must
// clear it before deleting the object.
class DataFake : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return study; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        // With no study, or with another UID such as 9.9, the answer is null, which is how a
        // record of an unknown study is played.
        return study != nullptr && study->GetStudyUID() == uid ? study : nullptr;
    }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    CVDataStudyInfo* study = nullptr;
};

// The layout's answers the scout manager asks for: its scout data, the active unit, and the
// commands it receives.
class LayoutFake : public CVLayoutManager {
public:
    int GetValue(UINT id, void* p1, void* p2) override
    {
        // Each query hands out a new heap copy and keeps no pointer to it, so the receiver has to
        // free it and can change it without touching records.
        if (id == corbant::kQueryScoutData && p2 != nullptr)
            *static_cast<std::vector<_SCOUT_DATAINFO>**>(p2) = new std::vector<_SCOUT_DATAINFO>(records);
        // The active query is answered whatever hovers says, the hovered one only while hovers is
        // true. Both give the same unit, and a null active is written out as null, which plays a
        // pointer over no unit.
        if ((id == corbant::kQueryActiveDataUnitValue || (id == corbant::kQueryHoveredDataUnit && hovers)) &&
            p1 != nullptr)
            *static_cast<CVDataUnit**>(p1) = active;
        // The result is 0 whether or not the query was answered, so a caller learns the answer
        // from the pointers it passed in.
        return 0;
    }
    int DoCommand(UINT id, void*, void*, void*) override
    {
        // Only the command's id is kept; its arguments are dropped, so tests can count commands
        // but not see what they carried.
        commands.push_back(id);
        return 0;
    }
    std::vector<_SCOUT_DATAINFO> records;
    CVDataUnit* active = nullptr;
    // Whether the pointer rests on a monitor, whose unit then answers the hovered query.
    bool hovers = true;
    std::vector<UINT> commands;
};

// Stands in for the state variables and remembers which parameters were announced, so that a test
// can count notifications.
class StatesFake : public CVStateVariablesManager {
public:
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        // Under id 2 the value is read as a 64-bit parameter id and recorded. Calls with other
        // ids, or with a null value, are accepted with 1 but leave no trace in the counts.
        if (id == 2 && value != nullptr)
            ids.push_back(*static_cast<std::uint64_t*>(value));
        return 1;
    }
    int Count(unsigned parameter) const
    {
        // Tests name a parameter by its short number, such as 10135; it has to pass through GenID
        // because the recorded ids are the full 64-bit ones.
        return static_cast<int>(std::count(ids.begin(), ids.end(), CVParamIDGen::GenID(L"BASIC", parameter)));
    }
    std::vector<std::uint64_t> ids;
};

// Fixed profile answers, except for compared, which is read at each call so that a test can switch
// it halfway through.
class ProfileFake : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return compared; }
    int compared = 1;
};

// Fills the two keys alone: the study first, then the series. A test that wants a series list sets
// SeriesUIDs on the record afterwards.
_SCOUT_DATAINFO Record(const wchar_t* study, const wchar_t* series)
{
    _SCOUT_DATAINFO record;
    record.Keys[0] = study;
    record.Keys[1] = series;
    return record;
}

// Connects a real scout manager to fakes of everything it asks. The fakes are registered in SetUp,
// which runs after all members are built, so the manager's constructor runs before they are in
// place.
class ScoutManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Global(corbant::kGlobalInfoFromServer, &profile);
        host.Global(corbant::kGlobalSettingManager, &settings);
        host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        host.Viewer(corbant::kViewerStateVariablesManager, &states);
        host.Viewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
    }

    // Members are destroyed in reverse order: scouts goes first, while the fakes and the host it
    // was using still exist. Keep host at the top and scouts at the bottom.
    viewertesthost::ScopedHost host;
    ProfileFake profile;
    viewertesthost::SettingManagerFake settings{Scratch("scout-config.xml")};
    LayoutFake layout;
    StatesFake states;
    DataFake data;
    CVScoutManager scouts;
};

TEST(ScoutNormalTest, ClassesOfNormals)
{
    struct Case {
        double x, y, z;
        int orientation;
    };
    // The class is not simply the axis of the largest component: (0.6, 0.8, 0) and (0.5, 0.5, 0.7)
    // both give 0. The sign can matter too, since (0.6, -0.8, 0) gives 1, while turning a pure
    // axis round keeps its class. The zero vector falls to 2.
    const Case cases[] = {{0, 0, 1, 2},     {1, 0, 0, 0},      {0, 1, 0, 1},       {0, 0, -1, 2}, {-1, 0, 0, 0},
                          {0.6, 0.8, 0, 0}, {0.6, -0.8, 0, 1}, {0.5, 0.5, 0.7, 0}, {0, 0, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CVScoutManager::ClassifyNormal(CVVect4D(c.x, c.y, c.z, 0)), c.orientation)
            << c.x << " " << c.y << " " << c.z;
}

// pydicom writes series of two images each; numpy gives each image's normal.
constexpr const char* kSeriesScript = R"(
import sys, numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
folder = sys.argv[1]
planes = [("axial", "7", [1, 0, 0, 0, 1, 0]), ("coronal", "0", [1, 0, 0, 0, 0, -1]),
          ("sagittal", "-1", [0, 1, 0, 0, 0, -1]), ("oblique", "3", [0.8, 0.6, 0, -0.48, 0.64, -0.6]),
          ("zero", "4", [0, 0, 0, 0, 0, 0])]
for s, (name, number, iop) in enumerate(planes):
    for i in range(2):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = "2.25.9.%d.%d" % (s, i)
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset(); ds.file_meta = meta
        ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
        ds.Modality, ds.PatientID = "CT", "P1"
        ds.StudyInstanceUID, ds.SeriesInstanceUID = "2.25.9", "2.25.9.%d" % s
        ds.FrameOfReferenceUID = "2.25.9.100"
        ds.SeriesNumber, ds.InstanceNumber = number, i + 1
        ds.ImagePositionPatient = [10.5 * s, -3.25 + i, 7.0 * i - 20]
        ds.ImageOrientationPatient = iop
        ds.PixelSpacing = [1, 1]
        ds.Rows = ds.Columns = 2
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
        ds.PixelData = bytes(8)
        path = "%s/%s-%d.dcm" % (folder, name, i)
        ds.save_as(path, write_like_original=False)
        row, column = np.array(iop[:3], float), np.array(iop[3:], float)
        n = np.cross(row, column)
        print(path, *ds.ImagePositionPatient, *n)
)";

// One line of the script's output: the file's path, then the position in values 0 to 2 and the
// normal in values 3 to 5.
struct Expected {
    std::string path;
    double values[6];
};

// Runs the whole path: the script writes ten files and prints the expected geometry, the files
// become five series of one study, and the layout's records ask for sets of them. The sets are
// then compared with the printed numbers, so the expected values come from numpy rather than from
// the code under test.
TEST_F(ScoutManagerTest, PlanesAreThePositionsAndCrossProductsOfTheImages)
{
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    CDcmApp application;
    ASSERT_EQ(application.Register(L"SCOUT_TEST"), DCM_SUCCESS);
    host.Global(corbant::kGlobalDcmApp, &application);
    const std::filesystem::path folder = Scratch("scout-series");
    // Files left by an earlier run are removed first, so the folder holds just what this script
    // writes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "make.py";
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // completely on disk before python reads it.
    std::ofstream(script) << kSeriesScript;
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(folder), &output), 0)
        << output;
    std::vector<Expected> expected;
    std::istringstream lines(output);
    // The loop's condition does the reading and ends at the first line that does not give a path
    // and six numbers. Fields are split at white space, so the folder's path must contain none;
    // the count of ten below catches an early end.
    for (Expected e;
         lines >> e.path >> e.values[0] >> e.values[1] >> e.values[2] >> e.values[3] >> e.values[4] >> e.values[5];)
        expected.push_back(e);
    ASSERT_EQ(expected.size(), 10u);

    auto* study = new OneStudy(L"2.25.9");
    for (size_t s = 0; s < expected.size(); s += 2) {
        CString paths[2] = {CString(expected[s].path.c_str()), CString(expected[s + 1].path.c_str())};
        study->AddSeries(new CVDataSeriesInfo(paths, 2, study), 0);
    }
    data.study = study;
    ASSERT_EQ(study->GetNumOfSeries(), 5);
    // Image sets that combine the series their monitor lists: in list order, or left out when
    // one of them is unknown; a list of one leaves the series key in charge.
    CStringList combinedList, unknownInList, oneListed;
    // Series 3 is listed before series 1, against the study's order, so a set built in study order
    // instead of list order would be noticed.
    combinedList.AddTail(L"2.25.9.3");
    combinedList.AddTail(L"2.25.9.1");
    unknownInList.AddTail(L"2.25.9.1");
    unknownInList.AddTail(L"2.25.9.77");
    oneListed.AddTail(L"2.25.9.4");
    // Records 2, 3 and 7 name something unknown: a series, a study and one series of a list. The
    // other six, at 0, 1, 4, 5, 6 and 8, become the sets in that order. Record 5 gives the study's
    // UID as its series key, which asks for the whole study.
    layout.records = {
        Record(L"2.25.9", L"2.25.9.0"),   Record(L"2.25.9", L"2.25.9.2"),    Record(L"2.25.9", L"2.25.9.77"),
        Record(L"9.9", L"9.9"),           Record(L"2.25.9", L"2.25.9.3"),    Record(L"2.25.9", L"2.25.9"),
        Record(L"2.25.9", L"2.25.9.3+1"), Record(L"2.25.9", L"2.25.9.1+77"), Record(L"2.25.9", L"2.25.9.0")};
    // The records hold bare pointers to lists local to this test, so the lists have to be filled
    // and attached before the update and outlive it.
    layout.records[6].SeriesUIDs = &combinedList;
    layout.records[7].SeriesUIDs = &unknownInList;
    layout.records[8].SeriesUIDs = &oneListed;
    scouts.UpdateScoutInfo();
    // The reference is kept for the rest of the test, so later checks see what the manager changes
    // in its sets. After the study's sets are removed, no element may be read through it.
    const IVScoutManager::ScoutInfoArray& sets = *scouts.GetScoutGroups();
    ASSERT_EQ(sets.size(), 6u) << "an unknown series or study leaves out its set only";
    EXPECT_EQ(sets[0]->monitorIndex, 0);
    // The monitor index is the record's place in the layout's list, not the set's place among the
    // sets: the third set comes from record 4.
    EXPECT_EQ(sets[2]->monitorIndex, 4) << "the sets after the unknown series are still built";
    const auto check = [&](const _SCOUT_INFO& info, const Expected& e) {
        SCOPED_TRACE(e.path);
        const double got[6] = {info.position.x, info.position.y, info.position.z,
                               info.normal.x,   info.normal.y,   info.normal.z};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[k], e.values[k], 1e-6);
        // The zero series has an all-zero orientation, so its cross product is the zero vector;
        // dividing that by its length would give NaN. The expected normal there is plain zero.
        for (double v : got)
            EXPECT_FALSE(std::isnan(v));
        EXPECT_EQ(info.frameOfReferenceUID, L"2.25.9.100");
    };
    // Sets 0, 1 and 2 hold series 0, 2 and 3, whose first lines are 0, 4 and 6. The oblique normal
    // is (-0.36, 0.48, 0.8) and is classed 1, although z is its largest component. Series numbers
    // 7 and 3 both give a seriesValue of 0 and -1 gives -1, so the field is not the series number
    // itself.
    const struct {
        size_t set;
        size_t first;
        int orientation;
        int seriesValue;
    } singles[] = {{0, 0, 2, 0}, {1, 4, 0, -1}, {2, 6, 1, 0}};
    for (const auto& single : singles) {
        const _SCOUT_INFO_ARR& set = *sets[single.set];
        ASSERT_EQ(set.infos.size(), 2u);
        EXPECT_EQ(set.combined, 0);
        for (size_t i = 0; i < 2; ++i) {
            check(set.infos[i], expected[single.first + i]);
            EXPECT_EQ(set.infos[i].orientation, single.orientation);
            EXPECT_EQ(set.infos[i].seriesValue, single.seriesValue);
            EXPECT_EQ(set.infos[i].instanceNo, static_cast<int>(i) + 1);
        }
    }
    // The record's key was the study's UID, but the set carries the UID of its first series.
    const _SCOUT_INFO_ARR& whole = *sets[3];
    EXPECT_EQ(whole.combined, 1);
    EXPECT_EQ(whole.seriesUID, L"2.25.9.0");
    EXPECT_EQ(whole.monitorIndex, 5);
    ASSERT_EQ(whole.infos.size(), 10u) << "every series of the study, series after series";
    for (size_t i = 0; i < expected.size(); ++i)
        check(whole.infos[i], expected[i]);
    // Entry 2 is the first image of the second series, the coronal one, because each series adds
    // two entries.
    EXPECT_EQ(whole.infos[2].seriesValue, 0) << "series number 0";
    const _SCOUT_INFO_ARR& listed = *sets[4];
    EXPECT_EQ(listed.combined, 1);
    EXPECT_EQ(listed.seriesUID, L"2.25.9.3");
    EXPECT_EQ(listed.monitorIndex, 6);
    ASSERT_EQ(listed.infos.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        check(listed.infos[i], expected[6 + i]);
        check(listed.infos[2 + i], expected[2 + i]);
    }
    EXPECT_EQ(sets[5]->combined, 0);
    EXPECT_EQ(sets[5]->seriesUID, L"2.25.9.0");
    EXPECT_EQ(sets[5]->monitorIndex, 8);

    scouts.SetGroupCurrentIndex(0, L"2.25.9.0", 4);
    // The series UID does not match the one in set 1, so its imageValue keeps the starting value
    // of -1.
    scouts.SetGroupCurrentIndex(1, L"other", 4);
    EXPECT_EQ(sets[0]->imageValue, 4);
    EXPECT_EQ(sets[1]->imageValue, -1);
    scouts.RemoveStudyScouts(L"2.25.9");
    EXPECT_TRUE(scouts.GetScoutGroups()->empty());
    // The pointer is cleared before the study is deleted, because the fake and the manager live on
    // until the fixture is torn down and could otherwise reach a deleted object.
    data.study = nullptr;
    delete study;
    CDcmApp::DcmExit();
}

// The steps build on one another: the counts are running totals since the start of the test, so a
// new step that notifies shifts the expectations after it.
TEST_F(ScoutManagerTest, TheScoutModeTurnsOnAndOffWithItsNotifications)
{
    EXPECT_EQ(scouts.GetScoutState(), 0);
    EXPECT_EQ(scouts.SetSourceUnit(nullptr), 2);
    scouts.SetScoutMode(1);
    EXPECT_EQ(scouts.GetScoutLineMode(), 1);
    EXPECT_EQ(scouts.GetScoutState(), 1);
    EXPECT_TRUE(layout.commands.empty()) << "no active unit: no 8204";
    scouts.SetScoutMode(0);
    EXPECT_EQ(scouts.GetScoutState(), 0);
    // A total of 1 here also shows that turning the mode on sent no such notification.
    EXPECT_EQ(states.Count(10135), 1) << "turning off tells the views";
    EXPECT_EQ(scouts.GetState(), 0);

    scouts.SetCrossLink(1);
    EXPECT_EQ(scouts.GetScoutLineMode(), 1) << "the layout's crosslink switch";
    EXPECT_EQ(scouts.SetSourceImage(3, L"1.2", 1), 2);
    EXPECT_EQ(states.Count(10136), 1);
    // A different UID and a different last argument are passed on purpose: the index alone decides
    // whether anything changed. The call returns 2 either way, so the notification count is what
    // tells the cases apart.
    EXPECT_EQ(scouts.SetSourceImage(3, L"other", 9), 2);
    EXPECT_EQ(states.Count(10136), 1) << "the same index does nothing";
    _SCOUT_CURRENT_INSTANCE instance{L"1.3", 2};
    EXPECT_EQ(scouts.SetSourceSelection(&instance, 1), 1);
    // Unlike SetSourceImage, this call shows in its result whether the selection changed: 1 for a
    // new one, 0 for the same one again.
    EXPECT_EQ(scouts.SetSourceSelection(&instance, 1), 0);
    EXPECT_EQ(states.Count(10153), 1);

    _VM_SCOUT_FRAME_SEL_INFO selection{7, L"1.4", 1};
    scouts.SetMonitorSelection(&selection, 1);
    EXPECT_EQ(states.Count(10154), 0) << "a monitor without an entry gets none";
    _VM_SCOUT_FRAME_SEL_INFO out;
    // Monitor 7 was never entered, so the selection given for it was dropped and there is nothing
    // to read back.
    EXPECT_EQ(scouts.GetMonitorSelection(7, &out), 0);
    selection.monitorIndex = -1;
    scouts.SetMonitorSelection(&selection, 1);
    EXPECT_EQ(states.Count(10154), 1) << "the current monitor (-1) got its entry from SetSourceImage";
    EXPECT_EQ(scouts.GetNotifyingMonitor(), -1);

    // The navigator keeps the manager active once the mode is off.
    CVDlgSimpleView navigator(0);
    // The dialog is local to this test and dies before the fixture's manager, so it must be
    // detached before the test ends.
    scouts.SetNavigatorDialog(&navigator);
    scouts.SetScoutMode(0);
    EXPECT_NE(scouts.GetScoutState(), 0);
    scouts.SetNavigatorDialog(nullptr);
    EXPECT_EQ(scouts.GetScoutState(), 0);
}

// The point is stored once, with an empty second key, and then asked for under changing
// conditions; the result is 1 when found and 0 when not.
TEST_F(ScoutManagerTest, TheLocalizerPointNeedsItsKeys)
{
    CVPoint3D<double> out;
    scouts.SetLocalizerPoint(CVPoint3D<double>(1, 2, 3), L"FOR", L"");
    EXPECT_EQ(scouts.GetLocalizerPoint(&out, L"FOR", L""), 0) << "frames of reference compared: the second key counts";
    // The point is not stored again after the switch, so the comparison rule is applied when the
    // point is asked for. From here the first key alone decides.
    profile.compared = 0;
    EXPECT_EQ(scouts.GetLocalizerPoint(&out, L"FOR", L""), 1);
    EXPECT_EQ(out.z, 3);
    EXPECT_EQ(scouts.GetLocalizerPoint(&out, L"OTHER", L""), 0);
    // A null target gives 0 even though the key matches.
    EXPECT_EQ(scouts.GetLocalizerPoint(nullptr, L"FOR", L""), 0);
}

// The monitor toolbar's boxes are clicked where no pane is hovered: the lines keep following the
// unit they followed and are drawn again; a hovered monitor's unit is followed as before.
TEST_F(ScoutManagerTest, ASettingChangedAwayFromThePanesKeepsTheFollowedUnit)
{
    CVDataUnit followed;
    CVDataUnit hovered;
    scouts.SetScoutMode(1);
    // No unit is set in the layout, so its hovered and active queries both give null, as when the
    // pointer is over the toolbar.
    ASSERT_EQ(scouts.SetSourceUnit(&followed), 2);
    ASSERT_EQ(scouts.GetSourceUnit(), &followed);
    // The count so far is taken as a base, because turning the mode on and following a unit may
    // already have notified.
    const int told = states.Count(10135);
    // Going to 1 and back to 0 makes each call a real change, hence the two further notifications
    // expected below.
    for (int value : {1, 0}) {
        EXPECT_EQ(scouts.SetAllLines(value), 2);
        EXPECT_EQ(scouts.GetAllLines(), value);
        EXPECT_EQ(scouts.GetSourceUnit(), &followed) << value;
    }
    EXPECT_EQ(states.Count(10135), told + 2) << "the views hear of every change";
    // From now on the hovered query has a unit to give, so the next setting change moves the lines
    // to it.
    layout.active = &hovered;
    EXPECT_EQ(scouts.SetFocusImage(0), 2);
    EXPECT_EQ(scouts.GetSourceUnit(), &hovered);
    // Both units are local and die before the fixture's manager, so it is reset while they still
    // exist.
    scouts.ResetCurrentDataUnit();
    scouts.SetScoutMode(0);
}

// The simple-view dialog attached is fed each unit the scout lines follow, for its preview's
// lines, and the current image after each unit and each image change, for its highlighted line;
// detached, it hears nothing more.
TEST_F(ScoutManagerTest, TheAttachedNavigatorIsFedTheFollowedUnit)
{
    // Records what it is fed instead of showing it: fed holds the units, current the image index
    // with its UID. Both lists keep arrival order, which the checks rely on.
    struct Navigator : CVDlgSimpleView {
        Navigator() : CVDlgSimpleView(0) {}
        int SetDataUnit(CVDataUnit* unit) override
        {
            fed.push_back(unit);
            return 2;
        }
        int SetDataUnitEx(int value, const CString& text) override
        {
            current.emplace_back(value, text);
            return 2;
        }
        std::vector<CVDataUnit*> fed;
        std::vector<std::pair<int, CString>> current;
    } navigator;
    CVDataUnit first;
    CVDataUnit second;
    // The layout has no active unit here, so attaching feeds nothing and fed starts with the first
    // unit set below.
    scouts.SetNavigatorDialog(&navigator);
    ASSERT_EQ(scouts.SetSourceUnit(&first), 2);
    ASSERT_EQ(scouts.SetSourceUnit(&second), 2);
    EXPECT_EQ(navigator.fed, (std::vector<CVDataUnit*>{&first, &second}));
    ASSERT_EQ(navigator.current.size(), 2u);
    // No 2D view shows the units here: no first image.
    EXPECT_EQ(navigator.current.back().first, -1);
    ASSERT_EQ(scouts.SetSourceImage(4, L"1.2.3.4", 1), 2);
    // The same index again changes nothing.
    ASSERT_EQ(scouts.SetSourceImage(4, L"1.2.3.4", 1), 2);
    const _SCOUT_CURRENT_INSTANCE instance{L"1.2.3.5", 2};
    ASSERT_EQ(scouts.SetSourceSelection(&instance, 0), 1);
    // Two entries came from the units, one from the new image and one from the selection; the
    // repeated image index added none.
    ASSERT_EQ(navigator.current.size(), 4u);
    EXPECT_EQ(navigator.current[2], (std::pair<int, CString>{4, L"1.2.3.4"}));
    // A selection replaces the UID but keeps the image index: 4 stays from the image set before,
    // and the 2 in the instance is not passed on.
    EXPECT_EQ(navigator.current[3], (std::pair<int, CString>{4, L"1.2.3.5"}));
    scouts.SetNavigatorDialog(nullptr);
    // Both calls are real changes, a different unit and a different index, so the unchanged sizes
    // below prove the detachment and not a skipped repeat.
    scouts.SetSourceUnit(&first);
    scouts.SetSourceImage(6, L"1.2.3.6", 1);
    EXPECT_EQ(navigator.fed.size(), 2u);
    EXPECT_EQ(navigator.current.size(), 4u);
    scouts.ResetCurrentDataUnit();
}

// With the pointer on no monitor, the navigator takes the active monitor's unit and gives back
// the hold its query took on that monitor.
TEST_F(ScoutManagerTest, TheNavigatorOffAnyMonitorTakesTheActiveUnitAndClosesItsQuery)
{
    struct Navigator : CVDlgSimpleView {
        Navigator() : CVDlgSimpleView(0) {}
        int SetDataUnit(CVDataUnit* unit) override
        {
            fed.push_back(unit);
            return 2;
        }
        std::vector<CVDataUnit*> fed;
    } navigator;
    CVDataUnit unit;
    // The hovered query now leaves the caller's pointer untouched, so the unit can only come from
    // the active query.
    layout.hovers = false;
    layout.active = &unit;
    scouts.SetNavigatorDialog(&navigator);
    // Attaching is enough to feed the dialog; no source unit was set beforehand.
    EXPECT_EQ(navigator.fed, std::vector<CVDataUnit*>{&unit});
    // Exactly one command is expected: none would leave the hold in place, and a second would have
    // no hold to match.
    EXPECT_EQ(std::count(layout.commands.begin(), layout.commands.end(), corbant::kLayoutVirtualMonitorValue), 1);
    scouts.SetNavigatorDialog(nullptr);
    scouts.ResetCurrentDataUnit();
}

TEST_F(ScoutManagerTest, AFreshConfigurationGetsTheScoutSettings)
{
    // The section for the scout settings is absent, so loading has to create it with its defaults
    // and save once.
    ASSERT_TRUE(settings.Load(L"<viewer_config><General/></viewer_config>"));
    scouts.LoadSettings();
    EXPECT_EQ(settings.saves, 1);
    const std::filesystem::path file = settings.File();
    std::string output;
    ASSERT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file), &output), 0) << output;
    // The two arrays run in parallel: all_lines is the one setting that starts off.
    const char* const keys[] = {"auto_sync", "scout_line", "all_lines", "focus_image"};
    const char* const values[] = {"1", "1", "0", "1"};
    for (int k = 0; k < 4; ++k) {
        // For a missing attribute, string() gives empty text and no error, so the comparison
        // below, not the exit code, catches a setting that was not written.
        ASSERT_EQ(testkit::RunTool("xmllint --xpath 'string(//viewer_config/General/Scout_Setting/Properties/@" +
                                       std::string(keys[k]) + ")' " + testkit::Quote(file),
                                   &output),
                  0);
        // Cuts the trailing newline. If the output is empty or nothing but newlines, the search
        // gives npos, and adding 1 wraps to 0, which leaves an empty string to compare.
        EXPECT_EQ(output.substr(0, output.find_last_not_of('\n') + 1), values[k]) << keys[k];
    }
    // A stored value that is no number reads as 0; a complete section is not saved again.
    ASSERT_TRUE(settings.Load(L"<viewer_config><General><Scout_Setting><Properties auto_sync=\"x\" scout_line=\"0\" "
                              L"all_lines=\"1\" focus_image=\"1\"/></Scout_Setting></General></viewer_config>"));
    scouts.LoadSettings();
    EXPECT_EQ(scouts.GetAutoSync(), 0);
    EXPECT_EQ(scouts.GetScoutLine(), 0);
    EXPECT_EQ(scouts.GetAllLines(), 1);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(scouts.SetAllLines(0), 2);
    // The change is looked for in the document held in memory, not in the file, so this does not
    // depend on a save.
    EXPECT_NE(settings.Document()->Getxml().Find(L"all_lines=\"0\""), -1);
}

} // namespace scoutmanagertest
