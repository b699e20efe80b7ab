#include "Wendril/MonitorRect.h"
#include "Wendril/UCol4ListCtrl.h"
#include "Wendril/UItemData4ListBox.h"
#include "Wendril/UItemData4TabCtrl.h"
#include "Wendril/URow4ListCtrl.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(ListCtrlRow, AddImageGrowsTheRowToTheColumn)
{
    CURow4ListCtrl row;
    row.AddCol();
    EXPECT_EQ(row.AddImage(3, 7), 1);
    EXPECT_EQ(row.GetColCount(), 4);
    EXPECT_EQ(row.GetImage(3, 0), 7);
    EXPECT_EQ(row.GetImage(1, 0), -1);
    EXPECT_EQ(row.AddImage(-1, 7), 0);
    EXPECT_EQ(row.GetColCount(), 4);
}

TEST(ListCtrlRow, OutsideColumnsAndPositions)
{
    CURow4ListCtrl row;
    row.AddImage(0, 5);
    EXPECT_EQ(row.GetColumn(-1), nullptr);
    EXPECT_EQ(row.GetColumn(row.GetColCount()), nullptr);
    EXPECT_EQ(row.SetImage(0, 1, 9), 1); // past the end: nothing changes
    EXPECT_EQ(row.GetColumn(0)->GetImageCount(), 1);
    EXPECT_EQ(row.SetImage(0, 0, 9), 1);
    EXPECT_EQ(row.GetImage(0, 0), 9);
    EXPECT_EQ(row.SetImage(4, 0, 9), 0);
    EXPECT_EQ(row.GetImage(0, 5), -1);
    EXPECT_EQ(row.RemoveImageIndex(2, 0), 0);
    EXPECT_THROW(row.RemoveImageIndex(0, 3), CInvalidArgException);
    EXPECT_THROW(row.RemoveCol(1), CInvalidArgException);
    EXPECT_EQ(row.RemoveImageIndex(0, 0), 1);
    EXPECT_EQ(row.GetColumn(0)->GetImageCount(), 0);
}

TEST(ListCtrlRow, DefaultsAndRemoval)
{
    CURow4ListCtrl row;
    EXPECT_EQ(row.GetParam(), 0);
    EXPECT_EQ(row.GetIndexOfBkCrSet(), -1);
    EXPECT_EQ(row.GetIndexOfFontCrSet(), -1);
    EXPECT_EQ(row.GetColCount(), 0);
    row.AddImage(2, 1);
    row.GetColumn(1)->SetIndent(4);
    row.RemoveCol(0);
    EXPECT_EQ(row.GetColCount(), 2);
    EXPECT_EQ(row.GetColumn(0)->GetIndent(), 4);
    EXPECT_EQ(row.GetImage(1, 0), 1);
    row.Init();
    EXPECT_EQ(row.GetColCount(), 0);
}

TEST(ListBoxItemData, ImageIndexes)
{
    CUItemData4ListBox item;
    EXPECT_EQ(item.GetItemData(), 0u);
    item.AddImageIndex(4);
    item.AddImageIndex(6);
    EXPECT_EQ(item.SetImageIndex(2, 1), 0);
    EXPECT_EQ(item.SetImageIndex(1, 8), 1);
    EXPECT_EQ(item.GetImageIndex(1), 8);
    EXPECT_THROW(item.GetImageIndex(2), CInvalidArgException);
    EXPECT_THROW(item.GetImageIndex(-1), CInvalidArgException);
    item.RemoveImageIndex(0);
    EXPECT_EQ(item.GetImageCount(), 1);
    EXPECT_EQ(item.GetImageIndex(0), 8);
}

TEST(TabCtrlItemData, NewTabIsEnabled)
{
    CUItemData4TabCtrl item;
    EXPECT_EQ(item.GetEnabled(), 1);
    EXPECT_EQ(item.GetItemData(), 0u);
    item.SetEnabled(0);
    EXPECT_EQ(item.GetEnabled(), 0);
    EXPECT_TRUE(item.IsKindOf(RUNTIME_CLASS(CUItemData4TabCtrl)));
    EXPECT_TRUE(item.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(MonitorRect, MonitorUnderAPoint)
{
    CRect rect;
    ASSERT_EQ(GetMonitorRectFromPoint(CPoint(1, 1), rect), 1);
    EXPECT_TRUE(rect.PtInRect(CPoint(1, 1)));
    EXPECT_GT(rect.Width(), 0);
    CSize size;
    ASSERT_EQ(GetMonitorSizeFromPoint(CPoint(1, 1), size), 1);
    EXPECT_EQ(size, rect.Size());
    CRect untouched(1, 2, 3, 4);
    EXPECT_EQ(GetMonitorRectFromPoint(CPoint(-100000, -100000), untouched), 0);
    EXPECT_EQ(untouched, CRect(1, 2, 3, 4));
    EXPECT_EQ(GetMonitorSizeFromPoint(CPoint(-100000, -100000), size), 0);
}

TEST(ListCtrlColumn, Images)
{
    CUCol4ListCtrl col;
    EXPECT_EQ(col.GetIndent(), 0);
    col.AddImage(3);
    EXPECT_EQ(col.GetImage(0), 3);
    EXPECT_EQ(col.GetImage(1), -1);
    EXPECT_EQ(col.SetImage(1, 2), 0);
    EXPECT_THROW(col.RemoveImage(1), CInvalidArgException);
}

} // namespace
