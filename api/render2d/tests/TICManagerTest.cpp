// The time-intensity-curve store: one entry per instance and region, lookups by series,
// curve key and study, deletions by every key, and the curve colours.
#include "api/render2d/VTICManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace ticmanagertest {

// Builds curve entries by hand, gives them to a CVTICManager and reads the store back through its
// counts, lookups and positions. Region makes an entry whose ownership passes to the manager in
// AddTICInfo, and Count reduces a series lookup to its size. An entry is known by its instance key
// and region number, so the tests vary these two to get separate entries and repeat them to meet a
// held one. Each test has a manager of its own, and the deletion test one for each case, so no
// entry carries over.
std::unique_ptr<_TIME_INTENSITY_CURVE> Region(int number, const wchar_t* instance, const wchar_t* series,
                                              const wchar_t* study = L"S1", const wchar_t* curveKey = L"")
{
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = 16;
    entry->regionNumber = number;
    entry->instanceKey = instance;
    entry->seriesKey = series;
    entry->studyKey = study;
    entry->ticKey = curveKey;
    return entry;
}

int Count(CVTICManager& manager, const wchar_t* series)
{
    return static_cast<int>(manager.GetTICArrayforSeriesKey(series).size());
}

} // namespace ticmanagertest

TEST(TICManagerTest, TheSameRegionAddedTwiceKeepsOneEntryWithTheNewShape)
{
    using ticmanagertest::Region;
    CVTICManager manager;
    auto first = Region(3, L"i1", L"se1");
    first->firstCorner = {1, 2, 0, 0};
    first->colour = 0x123456;
    manager.AddTICInfo(std::move(first), 1);
    // Repeats region 3 of i1 but names another series and sets no colour. The checks below show
    // what an existing entry takes over, its corner and outline, and what it keeps, its series and
    // colour.
    auto moved = Region(3, L"i1", L"other");
    moved->firstCorner = {7, 8, 0, 0};
    moved->outline = {{1.5, 2.5}};
    manager.AddTICInfo(std::move(moved), 1);
    ASSERT_EQ(ticmanagertest::Count(manager, L"se1"), 1);
    EXPECT_EQ(ticmanagertest::Count(manager, L"other"), 0);
    const _TIME_INTENSITY_CURVE* held = manager.GetTICInfo(3, L"se1", L"i1");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->firstCorner[0], 7);
    EXPECT_EQ(held->outline.size(), 1u);
    EXPECT_EQ(held->colour, 0x123456u);
    // Found by instance and region, but its keys differ from the one asked.
    EXPECT_EQ(manager.GetTICInfo(3, L"se9", L"i1"), nullptr);
    // A null entry is answered with 0.
    EXPECT_EQ(manager.AddTICInfo(nullptr, 1), 0);
}

TEST(TICManagerTest, LookupsFollowTheirKeysAndPositions)
{
    using ticmanagertest::Region;
    CVTICManager manager;
    manager.AddTICInfo(Region(0, L"i1", L"se1", L"S1", L"T"), 1);
    manager.AddTICInfo(Region(1, L"i2", L"se1", L"S1", L"T"), 1);
    manager.AddTICInfo(Region(2, L"i3", L"se2", L"S2", L"T"), 1);
    // The study S1 covers two of the entries, while the curve key T is shared by all three across
    // both series and studies.
    EXPECT_EQ(manager.GetNumofTICwSameStudy(L"S1"), 2);
    EXPECT_EQ(manager.GetTICArrayforTICKey(L"T").size(), 3u);
    // An empty curve key searches the series' entries; an entry not there answers 0.
    EXPECT_EQ(manager.GetCurIndexforTICInfo(1, L"", L"se1", L"i2"), 1);
    EXPECT_EQ(manager.GetCurIndexforTICInfo(2, L"T", L"", L"i3"), 2);
    // Positions count from 0, so this answer is the same as for an entry that stands first.
    EXPECT_EQ(manager.GetCurIndexforTICInfo(9, L"T", L"", L"i3"), 0);
    // The number tells which kind of key is set: with 1, T selects three entries by curve key, and
    // with 0, se2 selects one by series. GetCurKeyInfo returns that number and hands the key back
    // through its argument.
    manager.SetCurKeyInfo(L"T", 1);
    EXPECT_EQ(manager.GetTICArray().size(), 3u);
    manager.SetCurKeyInfo(L"se2", 0);
    EXPECT_EQ(manager.GetTICArray().size(), 1u);
    CString key;
    EXPECT_EQ(manager.GetCurKeyInfo(key), 0);
    EXPECT_EQ(key, CString(L"se2"));
}

TEST(TICManagerTest, DeletionsTakeEveryEntryOfTheirKeyOrTheFirstOfARegion)
{
    using ticmanagertest::Region;
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a case reaches the
        // manager through its argument alone.
        void (*remove)(CVTICManager&);
        int leftInSe1;
        int leftInSe2;
    };
    const Case cases[] = {
        {"image", [](CVTICManager& m) { m.DeleteTICInfoforKeyinImage(L"i1"); }, 1, 1},
        {"region", [](CVTICManager& m) { m.DeleteTICInfoforInstKey(L"i1", 5); }, 2, 1},
        {"series", [](CVTICManager& m) { m.DeleteTICInfoforSeriesKey(L"se1"); }, 0, 1},
        {"study", [](CVTICManager& m) { m.DeleteTICInfoforStudyKey(L"S2"); }, 3, 0},
        {"all", [](CVTICManager& m) { m.DeleteAllTICInfo(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVTICManager manager;
        // Region 5 occurs in three instances on purpose. Deleting region 5 of i1 must leave 2 in
        // se1; if the instance were ignored, i2's would go too and leave 1. Deleting the image i1
        // takes both its regions and leaves 1.
        manager.AddTICInfo(Region(5, L"i1", L"se1"), 1);
        manager.AddTICInfo(Region(6, L"i1", L"se1"), 1);
        manager.AddTICInfo(Region(5, L"i2", L"se1"), 1);
        manager.AddTICInfo(Region(5, L"i3", L"se2", L"S2"), 1);
        c.remove(manager);
        EXPECT_EQ(ticmanagertest::Count(manager, L"se1"), c.leftInSe1);
        EXPECT_EQ(ticmanagertest::Count(manager, L"se2"), c.leftInSe2);
    }
}

TEST(TICManagerTest, CurveColoursWrapOnceAndTheGraphOperationsNeedAGraph)
{
    CVTICManager manager;
    IVTICManager& curves = manager;
    EXPECT_EQ(curves.GetColormap(0), 0x0000FFu);
    EXPECT_EQ(curves.GetColormap(25), 0x00E1E1u);
    // Index 47 is the last one with a colour; 48 and -1 lie just outside the range on either side
    // and give 0.
    EXPECT_EQ(curves.GetColormap(47), 0x000087u);
    EXPECT_EQ(curves.GetColormap(48), 0u);
    EXPECT_EQ(curves.GetColormap(-1), 0u);
    // No graph has been opened, so the three calls after this one must return without needing it,
    // and the mode must still be 1 afterwards.
    curves.SetTICMode(1);
    curves.CloseUIGraph();
    curves.ReDrawafterDeletion();
    curves.CalculateTICCursor(POINT{1, 1}, nullptr, nullptr);
    EXPECT_EQ(curves.IsTICMode(), 1);
}

TEST(TICManagerTest, AClosedStudyTakesItsEntriesAlong)
{
    CVTICManager manager;
    manager.AddTICInfo(ticmanagertest::Region(1, L"i1", L"se1", L"S1"), 1);
    manager.AddTICInfo(ticmanagertest::Region(2, L"i2", L"se2", L"S2"), 1);
    manager.AddTICInfo(ticmanagertest::Region(3, L"i3", L"se1", L"S1"), 1);
    // The entries of S1 were added first and last with S2's between them, so stopping at the first
    // match would leave one behind. The answer is 1 although two entries go: it is not the number
    // removed.
    EXPECT_EQ(manager.RemoveStudy(L"S1"), 1);
    EXPECT_EQ(manager.GetNumofTICwSameStudy(L"S1"), 0);
    EXPECT_EQ(manager.GetNumofTICwSameStudy(L"S2"), 1);
}
