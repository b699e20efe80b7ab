/*
 * Checks that a row of frame pointers keeps their order and count, whether it is filled one at a
 * time, copied, moved, or built from a count or a list. The frames are fake addresses, compared
 * but not dereferenced.
 */
#include "api/study/VDataUnitRow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for frames: only their addresses are kept.
CVDataFrameInfo* Frame(int n)
{
    // Static, so the same n gives the same address on every call; n must stay below 8.
    static char frames[8];
    return reinterpret_cast<CVDataFrameInfo*>(&frames[n]);
}

} // namespace

TEST(DataUnitRowTest, HoldsItsFramesInOrderFromOneToMany)
{
    // The counts cover an empty row, a single frame and growth past it.
    for (int count : {0, 1, 2, 3, 7}) {
        CVDataUnitRow row;
        std::vector<CVDataFrameInfo*> expected;
        for (int n = 0; n < count; ++n) {
            row.push_back(Frame(n));
            expected.push_back(Frame(n));
        }
        EXPECT_EQ(row.size(), static_cast<size_t>(count)) << count;
        EXPECT_EQ(row.empty(), count == 0) << count;
        EXPECT_EQ(std::vector<CVDataFrameInfo*>(row.begin(), row.end()), expected) << count;
        for (int n = 0; n < count; ++n)
            EXPECT_EQ(row[static_cast<size_t>(n)], Frame(n)) << count;
        if (count > 0) {
            EXPECT_EQ(row.front(), Frame(0)) << count;
        }
        // A copy and a moved row keep the frames where they point.
        const CVDataUnitRow copy = row;
        // The copy is made before the move, as row's contents can't be relied on afterwards.
        CVDataUnitRow moved = std::move(row);
        EXPECT_EQ(std::vector<CVDataFrameInfo*>(copy.begin(), copy.end()), expected) << count;
        EXPECT_EQ(std::vector<CVDataFrameInfo*>(moved.begin(), moved.end()), expected) << count;
    }
}

TEST(DataUnitRowTest, BuildsFromACountOrAList)
{
    const CVDataUnitRow repeated(3, Frame(4));
    EXPECT_EQ(std::vector<CVDataFrameInfo*>(repeated.begin(), repeated.end()),
              (std::vector<CVDataFrameInfo*>{Frame(4), Frame(4), Frame(4)}));
    const CVDataUnitRow one{Frame(2)};
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front(), Frame(2));
    // A count of zero gives an empty row even though a frame is passed.
    const CVDataUnitRow none(0, Frame(1));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
}
