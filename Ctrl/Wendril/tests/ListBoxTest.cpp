// The themed list box: item records beside the caller's words, indexes outside the list, the
// right-click message and owner-drawn items in plain and themed colours.
#include "ControlTestKit.h"
#include "Wendril/EXListBox.h"
#include "Wendril/EXListBoxTheme.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kOwnerDrawn = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;

class ListBoxes : public ::testing::Test {
protected:
    void Fill(int count)
    {
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | kOwnerDrawn, CRect(10, 10, 160, 150), &m_host, 400));
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(L"Item %d", i);
            m_list.AddString(text);
        }
    }
    CTestHost m_host;
    CEXListBox m_list;
};

TEST_F(ListBoxes, RecordsHoldTheWordAndTheImages)
{
    Fill(5);
    EXPECT_EQ(m_list.SetItemData(2, 77), 0);
    EXPECT_EQ(m_list.GetItemData(2), 77u);
    EXPECT_EQ(m_list.GetItemImageCount(2), 0);
    EXPECT_EQ(m_list.GetItemData(3), 0u); // no record yet
    EXPECT_EQ(m_list.AddItemImage(0, 4), 1);
    EXPECT_EQ(m_list.AddItemImage(0, 9), 1);
    EXPECT_EQ(m_list.GetItemImage(0, 1), 9);
    EXPECT_EQ(m_list.SetItemImage(0, 5, 1), 0);
    EXPECT_EQ(m_list.SetItemImage(0, 0, 3), 1);
    EXPECT_EQ(m_list.GetItemImage(0, 0), 3);
    EXPECT_EQ(m_list.RemoveItemImage(0, 7), 1);
    EXPECT_EQ(m_list.GetItemImageCount(0), 2);
    EXPECT_EQ(m_list.RemoveItemImage(3, 0), 0);
    // Deleting an item takes its record; the items after it keep theirs.
    m_list.SetItemData(1, 55);
    m_list.AddItemImage(1, 8);
    EXPECT_EQ(m_list.DeleteString(1), 4);
    EXPECT_EQ(m_list.GetItemData(1), 77u);
    EXPECT_EQ(m_list.GetItemImage(0, 1), 9);
    EXPECT_EQ(m_list.GetItemImageCount(1), 0);
    // Inserting moves the records with their items.
    m_list.InsertString(0, L"First");
    EXPECT_EQ(m_list.GetItemData(2), 77u);
    EXPECT_EQ(m_list.GetItemImage(1, 1), 9);
    m_list.ResetContent();
    EXPECT_EQ(m_list.GetItemData(0), static_cast<DWORD_PTR>(LB_ERR));
}

TEST_F(ListBoxes, IndexesOutsideTheListChangeNothing)
{
    Fill(5);
    struct Case {
        int index;
    };
    for (const Case c : {Case{5}, Case{7}, Case{-1}, Case{-100}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(m_list.GetItemData(c.index), static_cast<DWORD_PTR>(LB_ERR));
        EXPECT_EQ(m_list.SetItemData(c.index, 1), LB_ERR);
        EXPECT_EQ(m_list.AddItemImage(c.index, 1), -1);
        EXPECT_EQ(m_list.SetItemImage(c.index, 0, 1), 0);
        EXPECT_EQ(m_list.GetItemImage(c.index, 0), -1);
        EXPECT_EQ(m_list.GetItemImageCount(c.index), 0);
        EXPECT_EQ(m_list.RemoveItemImage(c.index, 0), 0);
        EXPECT_EQ(m_list.DeleteString(static_cast<UINT>(c.index)), LB_ERR);
    }
    EXPECT_EQ(m_list.GetCount(), 5);
}

TEST_F(ListBoxes, WordsGivenBeforeSubclassingBecomeRecords)
{
    const HWND raw = CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | kOwnerDrawn, 10, 10, 150, 140,
                                     m_host.m_hWnd, nullptr, nullptr, nullptr);
    SendMessageW(raw, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    SendMessageW(raw, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    SendMessageW(raw, LB_SETITEMDATA, 1, 1234);
    ASSERT_TRUE(m_list.SubclassWindow(raw));
    EXPECT_EQ(m_list.GetItemData(1), 1234u);
    EXPECT_EQ(m_list.GetItemData(0), 0u);
    // Subclassing makes the list two pixels taller, as it always did.
    CRect r;
    m_list.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 142);
}

TEST_F(ListBoxes, RightClickOnTheSameSpotTellsTheSelection)
{
    Fill(5);
    m_host.watched.push_back(WM_EXLISTBOX_RCLICK);
    m_list.EnableSelectingNotify(TRUE, m_host.m_hWnd);
    m_list.SetCurSel(2);
    m_list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 5));
    m_list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 5));
    ASSERT_EQ(m_host.Count(WM_EXLISTBOX_RCLICK), 1);
    EXPECT_EQ(m_host.messages.back().wParam, 2u);
    m_list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 5));
    m_list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(21, 5));
    EXPECT_EQ(m_host.Count(WM_EXLISTBOX_RCLICK), 1);
}

TEST_F(ListBoxes, ItemsAreDrawnInTheListsColours)
{
    Fill(4);
    m_list.SetCurSel(1);
    CRect item0, item1;
    m_list.GetItemRect(0, &item0);
    m_list.GetItemRect(1, &item1);
    ASSERT_FALSE(item1.IsRectEmpty());
    item0.OffsetRect(10, 10);
    item1.OffsetRect(10, 10);
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(item0.right - 3, item0.top + 1), RGB(255, 255, 255));
        EXPECT_GT(shot.Count(item0, RGB(0, 0, 0)), 5);
        EXPECT_EQ(shot.At(item1.right - 3, item1.top + 1), RGB(49, 106, 197));
        EXPECT_GT(shot.Count(item1, RGB(255, 255, 255)), 5);
    }
    CEXListBoxTheme theme;
    theme.m_crBk = RGB(20, 20, 20);
    theme.m_crText = RGB(0, 250, 0);
    theme.m_crSelBk = RGB(200, 0, 0);
    m_list.SetTheme(&theme);
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.At(item0.right - 3, item0.top + 1), RGB(20, 20, 20));
    EXPECT_GT(shot.Count(item0, RGB(0, 250, 0)), 5);
    EXPECT_EQ(shot.At(item1.right - 3, item1.top + 1), RGB(200, 0, 0));
}

} // namespace
