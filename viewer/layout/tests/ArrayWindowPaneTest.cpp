// The pane records of one image set moving between its shown and parked panes.
#include "viewer/layout/ArrayWindowPane.h"

#include <gtest/gtest.h>

namespace arraywindowpanetest {

_WINDOWPANE_INFO Pane(int index, const wchar_t* unit, int show = 0)
{
    _WINDOWPANE_INFO pane;
    pane.Index = index;
    pane.FUName = unit;
    pane.Show = show;
    return pane;
}

TEST(ArrayWindowPaneTest, ParkingAnswersThePositionAndKeepsOnePanePerUnitInAnyCase)
{
    CArrayWindowPane set;
    EXPECT_EQ(set.ParkPane(Pane(3, L"2DView")), 0);
    EXPECT_EQ(set.ParkPane(Pane(4, L"3DView")), 1);
    EXPECT_EQ(set.ParkPane(Pane(5, L"MPR")), 2);
    // Stored nothing: the answer is 0 as well.
    EXPECT_EQ(set.ParkPane(Pane(6, L"2dview", 1)), 0);
    ASSERT_EQ(set.GetFurtherSize(), 3);
    EXPECT_EQ(set.GetParkedPane(0).Index, -1);
    EXPECT_EQ(set.GetParkedPane(0).Show, 0);
}

TEST(ArrayWindowPaneTest, AShownPaneReplacedIsParkedWithTheNewShowAndLeavesWhenItsUnitReturns)
{
    CArrayWindowPane set;
    set.Add(Pane(0, L"2DView"));
    set.Add(Pane(1, L"2DView"));
    set.SetPane(Pane(7, L"3DView"));
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.GetAt(2).FUName, CString(L"3DView"));
    set.ReplacePane(0, Pane(0, L"MPR", 1));
    ASSERT_EQ(set.GetFurtherSize(), 1);
    EXPECT_EQ(set.GetParkedPane(0).FUName, CString(L"2DView"));
    EXPECT_EQ(set.GetParkedPane(0).Show, 1);
    set.SetPane(Pane(0, L"2DVIEW"));
    EXPECT_EQ(set.GetFurtherSize(), 0);
    EXPECT_EQ(set.GetAt(0).FUName, CString(L"2DVIEW"));
    // Back and forth in one pane: each unit is parked once, with what it had when it left.
    set.ReplacePane(0, Pane(0, L"MPR"));
    _WINDOWPANE_INFO back = Pane(0, L"2DView");
    back.FUProperty = L"<FU_Property Layout=\"2\"/>";
    set.ReplacePane(0, back);
    ASSERT_EQ(set.GetFurtherSize(), 1);
    EXPECT_EQ(set.GetParkedPane(0).FUName, CString(L"MPR"));
    set.ReplacePane(0, Pane(0, L"MPR"));
    ASSERT_EQ(set.GetFurtherSize(), 1);
    EXPECT_EQ(set.GetParkedPane(0).FUProperty, back.FUProperty);
}

} // namespace arraywindowpanetest
