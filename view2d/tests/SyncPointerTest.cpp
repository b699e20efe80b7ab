// The pointer tool's clicks and drags deciding which 2D views are synchronised: the monitor
// under the point, the other views taken out by a click, a view added by a drag or a Ctrl click,
// and the monitor activated or updated.
#include "TestHost.h"

#include "api/framework/IVScoutManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/render2d/VFunctionUnit.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace syncpointertest {

// A pane's unit keeping its synchronisation value (5530).
class SyncUnit : public CVFunctionUnit {
public:
    explicit SyncUnit(CVDisplay* display) : CVFunctionUnit(display) {}
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 5530 || value == nullptr)
            return CVFunctionUnit::GetValue(id, value, extra);
        *static_cast<int*>(value) = synced;
        return 2;
    }
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 5530 || value == nullptr)
            return CVFunctionUnit::SetValue(id, value, extra);
        synced = *static_cast<int*>(value);
        return 2;
    }
    int synced = 0;
};

// A parameter set noting the ids set on it.
class RecordingSet : public CV2DParamSet {
public:
    RecordingSet() : CV2DParamSet(0) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        ids.push_back(CVParamIDGen::FetchID(id));
        return CV2DParamSet::SetParam(id, value, extra);
    }
    std::vector<unsigned int> ids;
};

// The scout manager's crosslink switches.
class Scouts : public IVScoutManager {
public:
    int GetScoutState() override { return active; }
    int GetScoutLineMode() override { return mode; }
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int active = 0;
    int mode = 0;
};

// Monitors side by side, 100 pixels wide each, with their 2D units; the active one, and the
// commands asked of the layout.
class Monitors : public IVLayoutManager {
public:
    int DoCommand(UINT id, void* p1, void*, void*) override
    {
        commands.push_back({id, id == 8203 && p1 != nullptr ? *static_cast<int*>(p1) : -1});
        return 1;
    }
    int GetValue(UINT id, void* p1, void* p2) override
    {
        if (id == 9100 && p1 != nullptr && p2 != nullptr)
            *static_cast<int*>(p2) = static_cast<const POINT*>(p1)->x / 100;
        if (id == 9300 && p1 != nullptr && p2 != nullptr) {
            const int index = *static_cast<int*>(p1);
            *static_cast<CVFunctionUnit**>(p2) =
                index >= 0 && index < static_cast<int>(units.size()) ? units[index] : nullptr;
        }
        return 0;
    }
    CVFunctionUnit* GetActiveFU(CString name) override { return name == L"2D" ? active : nullptr; }
    struct Command {
        UINT id;
        int monitor;
        bool operator==(const Command& other) const { return id == other.id && monitor == other.monitor; }
    };
    std::vector<CVFunctionUnit*> units;
    CVFunctionUnit* active = nullptr;
    std::vector<Command> commands;
};

class SyncPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&monitors);
        for (int i = 0; i < 3; ++i) {
            units.push_back(std::make_unique<SyncUnit>(&display));
            sets.push_back(std::make_unique<RecordingSet>());
            sets[i]->SetParentFU(units[i].get());
            sync.AddParamSet(10 + i, sets[i].get());
            monitors.units.push_back(units[i].get());
        }
        monitors.active = units[0].get();
    }
    void TearDown() override
    {
        for (auto& set : sets) {
            sync.RemoveParamSet(set.get());
            set->SetParentFU(nullptr);
        }
        if (sync.IsSyncOn())
            sync.ToggleSync();
    }
    std::vector<int> Synced() const
    {
        std::vector<int> flags;
        for (const auto& unit : units)
            flags.push_back(unit->synced);
        return flags;
    }
    int At(int x, int kind) { return sync.OnPointerToolEvent(POINT{x, 10}, kind); }

    plimsortest::Host host;
    hostfakes::Display display;
    Monitors monitors;
    std::vector<std::unique_ptr<SyncUnit>> units;
    std::vector<std::unique_ptr<RecordingSet>> sets;
    CV2DSyncManager& sync = CV2DSyncManager::Instance();
};

} // namespace syncpointertest

using syncpointertest::SyncPointer;
using Command = syncpointertest::Monitors::Command;

TEST_F(SyncPointer, ADragGathersViewsAndAClickInPlaceKeepsOnlyItsOwn)
{
    // A drag from the active monitor over the second: each view passed is added, nothing is
    // activated until the release.
    EXPECT_EQ(At(50, 1), 0);
    EXPECT_EQ(At(150, 1), 0);
    EXPECT_EQ(Synced(), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(monitors.commands.empty());
    // The release after the drag activates the monitor under it.
    EXPECT_EQ(At(150, 2), 1);
    EXPECT_EQ(monitors.commands, (std::vector<Command>{{8203, 1}}));
    EXPECT_EQ(sync.HasSyncedPair(), 1);

    // A Ctrl click in place adds the third; on the active monitor it updates it instead.
    monitors.commands.clear();
    EXPECT_EQ(At(250, 4), 1);
    EXPECT_EQ(At(20, 4), 1);
    EXPECT_EQ(Synced(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(monitors.commands, (std::vector<Command>{{8203, 2}, {8209, -1}}));

    // A click in place on the active monitor takes every other view out.
    monitors.commands.clear();
    EXPECT_EQ(At(60, 3), 0);
    EXPECT_EQ(Synced(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(monitors.commands, (std::vector<Command>{{8209, -1}}));
}

TEST_F(SyncPointer, AReleaseAfterAClickAndTheCommonScaleModeChangeNothing)
{
    // A release after a move counts only after a drag; after a click it is only remembered.
    EXPECT_EQ(At(150, 3), 0);
    EXPECT_EQ(At(150, 2), 0);
    EXPECT_EQ(Synced(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(monitors.commands.empty());
    // No unit under the point, or a unit the manager does not hold, is left alone.
    EXPECT_EQ(At(450, 4), 0);
    hostfakes::Display display2;
    syncpointertest::SyncUnit stranger(&display2);
    monitors.units.push_back(&stranger);
    EXPECT_EQ(At(350, 4), 0);
    EXPECT_EQ(stranger.synced, 0);
    EXPECT_TRUE(monitors.commands.empty());

    // While the views show a common scale the pointer does not change their synchronisation.
    units[0]->synced = units[1]->synced = 1;
    ASSERT_EQ(sync.ToggleSync(), 1);
    EXPECT_EQ(At(250, 4), 0);
    EXPECT_EQ(At(50, 3), 0);
    EXPECT_EQ(Synced(), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(monitors.commands.empty());
}

TEST_F(SyncPointer, ActionsReachTheOtherSynchronisedViewsUnlessCrosslinkTakesTheScroll)
{
    const std::uint64_t change = CVParamIDGen::GenID(CString(), 0, 10020, 0);
    const std::uint64_t scroll = CVParamIDGen::GenID(L"2D", 0, 10021, -1);
    int distance = 3;
    // Without the scout manager nothing is passed on.
    units[0]->synced = units[1]->synced = 1;
    host.withScouts = false;
    EXPECT_EQ(sync.SyncAction(change, 10106, &distance, sets[0].get()), -1);
    host.withScouts = true;
    syncpointertest::Scouts scouts;
    host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
    for (auto& set : sets)
        set->ids.clear();

    // A change goes to the other synchronised set only; a scroll is posted to their windows,
    // never set on their parameter sets.
    EXPECT_EQ(sync.SyncAction(change, 10106, &distance, sets[0].get()), 2);
    EXPECT_EQ(sets[1]->ids, (std::vector<unsigned int>{10020}));
    EXPECT_TRUE(sets[0]->ids.empty());
    EXPECT_TRUE(sets[2]->ids.empty());
    sets[1]->ids.clear();
    EXPECT_EQ(sync.SyncAction(scroll, 0, &distance, sets[0].get()), 2);
    EXPECT_TRUE(sets[1]->ids.empty());
    // A view outside the synchronisation passes nothing on.
    EXPECT_EQ(sync.SyncAction(change, 10106, &distance, sets[2].get()), 0);
    EXPECT_TRUE(sets[0]->ids.empty() && sets[1]->ids.empty());

    // With crosslink on, scrolls are the scout manager's; other changes still pass.
    scouts.active = scouts.mode = 1;
    EXPECT_EQ(sync.SyncAction(scroll, 0, &distance, sets[0].get()), 0);
    EXPECT_EQ(sync.SyncAction(CVParamIDGen::GenID(L"2D", 0, 10002, -1), 0, &distance, sets[0].get()), 0);
    EXPECT_TRUE(sets[1]->ids.empty());
    EXPECT_EQ(sync.SyncAction(change, 10106, &distance, sets[0].get()), 2);
    EXPECT_EQ(sets[1]->ids, (std::vector<unsigned int>{10020}));
    host.objects.erase(corbant::kViewerScoutManager);
}
