// What the scout lines ask of the layout manager: the synchronisation between the 2D units of
// the virtual monitors, the image each one shows, the hovered monitor's series and the base
// study of the active one.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/IVScoutManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "viewer/layout/ScoutDataInfo.h"

#include <memory>

namespace layoutscouttest {

using namespace layouttest;

// The view parameters a 2D view reads: the shown image, whether it is multi-frame, its frame.
class ViewParamFake : public CVParameter {
public:
    // Takes the parameter number out of the packed id and answers from the matching field. Another
    // number, a negative field or a null target gives 0 and writes nothing, while a written value
    // gives 2. With image 4, number 10419 writes 4.
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        const int answer = which == 10419 ? image : which == 10404 ? multiFrame : which == 10406 ? frame : -1;
        if (answer < 0 || value == nullptr)
            return 0;
        *static_cast<int*>(value) = answer;
        return 2;
    }
    int image = 0;
    int multiFrame = 0;
    int frame = 0;
};

// A 2D unit whose shown image a test sets through param. Built without a view it gets neither view
// nor parameters, which is how a monitor with nothing to name is made.
class UnitFake : public CVFunctionUnit {
public:
    explicit UnitFake(bool withView) : CVFunctionUnit(nullptr)
    {
        // Units start out shown. The synchronisation skips hidden ones, so without this call no
        // pair would form.
        ShowFU();
        if (withView) {
            AddView(&view);
            AddParameter(&param);
        }
    }
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        // The image number is answered with or without a view, so an empty instance for the
        // viewless unit comes from the missing view and not from a missing number.
        if (id != 5526)
            return CVFunctionUnit::GetValue(id, value, extra);
        *static_cast<int*>(value) = param.image;
        return 2;
    }
    PlainView view;
    ViewParamFake param;
};

// The layout asks this object for the scout state through the host, and a test switches the state
// by setting the field.
class ScoutStateFake : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 1; }
    int GetState() override { return state; }
    int state = 0;
};

// Keeps the toolbar's check states in the order they arrive, so both the values and the number of
// updates can be compared.
class FrameSyncFake : public FrameFake {
public:
    void UpdateMonitorToolbarSync(int checked) override { syncs.push_back(checked); }
    std::vector<int> syncs;
};

// Holds two studies with a data unit on the first series of each. Tests show these units on
// virtual monitors through Showing and then query the layout.
class LayoutScoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        host.Viewer(corbant::kViewerScoutManager, &scouts);
        first.reset(MakeStudy(L"1.2", L"G", {L"CT", L"MR"}));
        second.reset(MakeStudy(L"1.3", L"G", {L"CT"}));
        for (CVDataStudyInfo* study : {first.get(), second.get()}) {
            // Row direction 1, 0, 0 and column direction 0, 1, 0 describe an axial slice, the same
            // for both studies. The main axis is worked out from the orientation, so it has to be
            // filled first.
            CVDataFrameInfo* frame = study->GetSeriesInfo(0)->GetInstanceInfo(0)->GetFrameInfo(0);
            frame->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
            frame->CalcMainAxis();
        }
        unitA = std::make_unique<CVDataUnit>(first.get(), CString(L"1.2.0"), CString(), 1, 1, -1);
        unitB = std::make_unique<CVDataUnit>(second.get(), CString(L"1.3.0"), CString(), 2, 1, -1);
        // The layout owns the frame. The typed pointer is kept in sync because the recorded
        // updates are not reachable through the general frame type.
        auto* frame = layout->AddViewerFrame(std::make_unique<FrameSyncFake>());
        frames.push_back(frame);
        sync = frame;
    }
    // The virtual monitor only borrows both units, and either may be null. All monitors made here
    // sit on frame 0.
    VirtualMonitorFake* Showing(CVDataUnit* unit, UnitFake* twoD)
    {
        VirtualMonitorFake* vm = AddMonitor(0);
        vm->dataUnit = unit;
        vm->unit2D = twoD;
        return vm;
    }
    ScoutStateFake scouts;
    std::unique_ptr<CVDataStudyInfo> first;
    std::unique_ptr<CVDataStudyInfo> second;
    // Declared after the studies and therefore destroyed before them, as the units were built on
    // raw pointers to those studies.
    std::unique_ptr<CVDataUnit> unitA;
    std::unique_ptr<CVDataUnit> unitB;
    FrameSyncFake* sync = nullptr;
};

// Switches the synchronisation on, off and on again with one unit hidden. A pair counts in both
// directions: each unit has to hold the other one's series.
TEST_F(LayoutScoutTest, ScoutSyncPairsTheShownUnitsAndFollowsTheScoutState)
{
    UnitFake twoDA(true);
    UnitFake twoDB(true);
    Showing(unitA.get(), &twoDA);
    Showing(unitB.get(), &twoDB);
    // This monitor has a 2D unit but no data unit, so it has no series to pair and the pass has to
    // step over it.
    VirtualMonitorFake* empty = AddMonitor(0);
    empty->unit2D = &twoDA;
    int on = 1;
    scouts.state = 1;
    EXPECT_EQ(layout->SetScoutSync(&on), 2);
    EXPECT_NE(unitA->GetScoutSyncInfo(L"1.3.0"), nullptr);
    EXPECT_NE(unitB->GetScoutSyncInfo(L"1.2.0"), nullptr);
    EXPECT_EQ(sync->syncs, std::vector<int>{1});
    scouts.state = 0;
    // Called without a value while the scout manager reports 0. Both directions are taken back and
    // the toolbar hears 0.
    EXPECT_EQ(layout->SetScoutSync(nullptr), 2);
    EXPECT_EQ(unitA->GetScoutSyncInfo(L"1.3.0"), nullptr);
    EXPECT_EQ(unitB->GetScoutSyncInfo(L"1.2.0"), nullptr);
    EXPECT_EQ(sync->syncs, (std::vector<int>{1, 0}));

    twoDB.HideFU();
    EXPECT_EQ(layout->SetScoutSync(&on), 2);
    EXPECT_EQ(unitA->GetScoutSyncInfo(L"1.3.0"), nullptr) << "a hidden unit takes no part";
    EXPECT_EQ(layout->DoCommand(8104, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(sync->unchecked, 1);
}

// Each virtual monitor yields one record, in order, even when it has no instance to name.
TEST_F(LayoutScoutTest, ScoutQueryNamesTheShownInstanceAndFrame)
{
    // The pointer starts as a value that is neither null nor usable, so reading null afterwards
    // proves the query wrote it. It must not be dereferenced.
    std::vector<_SCOUT_DATAINFO>* records = reinterpret_cast<std::vector<_SCOUT_DATAINFO>*>(this);
    layout->GetValue(9304, nullptr, &records);
    EXPECT_EQ(records, nullptr) << "no virtual monitors";

    UnitFake shown(true);
    UnitFake viewless(false);
    VirtualMonitorFake* single = Showing(unitA.get(), &shown);
    single->SetImageSetKeys(L"1.2", L"1.2.0", L"a", L"b");
    single->keptKeys.AddTail(L"1.2.0");
    single->keptKeys.AddTail(L"1.2.7");
    Showing(unitB.get(), &viewless);
    // Shares the 2D unit of the first monitor, so its image number changes with each case, but it
    // is looked up in the second study.
    VirtualMonitorFake* beyond = Showing(unitB.get(), &shown);
    (void)beyond;
    // Frame numbers count from 1. A multi-frame image on frame 2 gives 3, while a single-frame
    // image gives 1 even with frame 5 set. Image 4 lies past the end of the series, so the record
    // has no instance and the number 0.
    const struct {
        int image;
        int multiFrame;
        int frame;
        const wchar_t* uid;
        int number;
    } cases[] = {
        {0, 0, 5, L"1.2.0.1", 1},
        {0, 1, 2, L"1.2.0.1", 3},
        {4, 0, 0, L"", 0},
    };
    for (const auto& c : cases) {
        shown.param.image = c.image;
        shown.param.multiFrame = c.multiFrame;
        shown.param.frame = c.frame;
        records = nullptr;
        layout->GetValue(9304, nullptr, &records);
        ASSERT_NE(records, nullptr);
        // The query hands over a new vector that the caller has to delete. The SeriesUIDs pointers
        // inside still belong to the monitors, as the comparison with keptKeys shows.
        std::unique_ptr<std::vector<_SCOUT_DATAINFO>> owned(records);
        ASSERT_EQ(owned->size(), 3u);
        const _SCOUT_DATAINFO& record = (*owned)[0];
        EXPECT_EQ(record.Keys[0], L"1.2");
        EXPECT_EQ(record.Keys[3], L"b");
        EXPECT_EQ(record.SOPInstanceUID, c.uid) << c.image;
        EXPECT_EQ(record.FrameNumber, c.number) << c.image;
        EXPECT_EQ(record.SeriesUIDs, &single->keptKeys) << "the series the image set combines";
        EXPECT_EQ((*owned)[1].SeriesUIDs, nullptr) << "a monitor without a list";
        EXPECT_EQ((*owned)[1].SOPInstanceUID, L"") << "a unit without a view";
        EXPECT_EQ((*owned)[2].SOPInstanceUID, c.image == 0 ? L"1.3.0.1" : L"");
    }
}

// Query 9306 hands out the hovered monitor's own list and fills it from the study when it is
// empty.
TEST_F(LayoutScoutTest, HoveredSeriesListIsFilledOnceFromTheStudy)
{
    CStringList* list = reinterpret_cast<CStringList*>(this);
    layout->GetValue(9306, &list, nullptr);
    // With nothing hovered the caller's pointer is left as it was, unlike query 9304, which writes
    // null when there are no monitors.
    EXPECT_EQ(list, reinterpret_cast<CStringList*>(this)) << "nothing hovered";

    VirtualMonitorFake* vm = Showing(unitA.get(), nullptr);
    vm->ownsKeyList = true;
    // The handle is just a number to match: command 8208 carries a window, and the virtual monitor
    // whose pane has that window becomes the hovered one.
    vm->pane.window = reinterpret_cast<HWND>(0x51);
    HWND window = vm->pane.window;
    layout->DoCommand(8208, &window, nullptr, nullptr);
    ASSERT_EQ(layout->Core().GetHoverIndex(), 0);
    // The second pass has to find the same two series. Filling without looking at the list first
    // would make it four.
    for (int pass = 0; pass < 2; ++pass) {
        list = nullptr;
        layout->GetValue(9306, &list, nullptr);
        ASSERT_EQ(list, &vm->keptKeys);
        ASSERT_EQ(list->GetCount(), 2) << pass;
        EXPECT_EQ(list->GetHead(), L"1.2.0");
        EXPECT_EQ(list->GetTail(), L"1.2.1");
    }
    // A list that already has an entry is handed out unchanged, so the count stays 1 although the
    // study has two series.
    vm->keptKeys.RemoveAll();
    vm->keptKeys.AddTail(L"kept");
    layout->GetValue(9306, &list, nullptr);
    EXPECT_EQ(list->GetCount(), 1);
    vm->ownsKeyList = false;
    vm->keptKeys.RemoveAll();
    list = reinterpret_cast<CStringList*>(this);
    layout->GetValue(9306, &list, nullptr);
    EXPECT_EQ(list, nullptr) << "a monitor without a list";
    layout->GetValue(9306, nullptr, nullptr);
}

// Command 8204 follows a query that got a data unit, once, and goes to that monitor alone. A
// monitor without a unit is not sent it.
TEST_F(LayoutScoutTest, ActiveBaseStudyComesWithCommand8204)
{
    EXPECT_EQ(layout->GetActiveBaseStudy(), nullptr);
    VirtualMonitorFake* plain = AddMonitor(0);
    VirtualMonitorFake* showing = Showing(unitA.get(), nullptr);
    int index = 0;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    EXPECT_EQ(layout->GetActiveBaseStudy(), nullptr) << "the active one holds no data unit";
    EXPECT_EQ(plain->Count(8204), 0u);
    index = 1;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    EXPECT_EQ(layout->GetActiveBaseStudy(), first.get());
    EXPECT_EQ(showing->Count(8204), 1u);
    EXPECT_EQ(plain->Count(8204), 0u);
}

// Hands out its data unit as a real monitor does: under its lock, which command 8204 releases.
class LockingMonitorFake : public VirtualMonitorFake {
public:
    using VirtualMonitorFake::VirtualMonitorFake;
    // Counts a lock under the same conditions under which a unit is handed out: query 9103, a unit
    // present and a target to write to. Everything else goes to the base fake.
    int GetValue(UINT id, void* first, void* second) override
    {
        if (id != 9103 || dataUnit == nullptr || first == nullptr)
            return VirtualMonitorFake::GetValue(id, first, second);
        ++held;
        *static_cast<CVDataUnit**>(first) = dataUnit;
        return 2;
    }
    // Each 8204 lowers the count, so 0 means balanced, 1 a release left out and -1 one too many.
    // The command is still passed on, which keeps Count working.
    int SetValue(UINT id, void* first, void* second) override
    {
        held -= id == 8204 ? 1 : 0;
        return VirtualMonitorFake::SetValue(id, first, second);
    }
    int held = 0;
};

// The layout has to take the unit, read its study and release the unit before it returns. The
// returned study is used after the lock has been given back.
TEST_F(LayoutScoutTest, CurrentViewObjectIsTheActiveUnitsStudyAndTheLockIsGivenBack)
{
    EXPECT_EQ(layout->GetCurrentViewObject(), nullptr) << "no monitor";
    auto* empty = layout->AddVirtualMonitor(std::make_unique<LockingMonitorFake>(0, 0));
    auto* showing = layout->AddVirtualMonitor(std::make_unique<LockingMonitorFake>(1, 0));
    showing->dataUnit = unitB.get();
    int index = 0;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    EXPECT_EQ(layout->GetCurrentViewObject(), nullptr) << "the active one holds no data unit";
    EXPECT_EQ(empty->Count(8204), 0u) << "nothing was locked, nothing is released";
    index = 1;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    // Run twice, so a lock left over from the first call would show in the held count.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(layout->GetCurrentViewObject(), second.get()) << pass;
        EXPECT_EQ(showing->held, 0) << pass;
    }
    EXPECT_EQ(empty->held, 0);
}

} // namespace layoutscouttest
