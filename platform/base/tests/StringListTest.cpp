/*
 * Checks that CStringList keeps its order, walks by position and copies independently of its
 * source.
 */
#include "base/StringList.h"

#include <gtest/gtest.h>

TEST(StringList, KeepsOrderAndWalksWithPositions)
{
    CStringList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(L"b");
    list.AddTail(L"c");
    list.AddHead(L"a");
    ASSERT_EQ(list.GetCount(), 3);
    CString joined;
    // GetNext returns the text and moves pos on; null ends the walk.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        joined += list.GetNext(pos);
    EXPECT_EQ(joined, CString(L"abc"));
    CStringList copy(list);
    list.RemoveAll();
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetTail(), CString(L"c"));
}
