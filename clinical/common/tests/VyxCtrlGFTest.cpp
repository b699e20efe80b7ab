#include "common/VyxCtrlGF.h"
#include "common/VyxDirDialog.h"
#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include "base/CodePage.h"

#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"
#include "ui/Rect.h"
#include "ui/ShellBrowse.h"
#include "ui/TreeCtrl.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    }
    void TearDown() override { host.DestroyWindow(); }
    void MakeList(CListCtrl& list, int columns, UINT id)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 300, 200), &host, id));
        for (int c = 0; c < columns; ++c)
            list.InsertColumn(c, (L"c" + std::to_wstring(c)).c_str());
    }
    CWnd host;
};

std::wstring g_start;
BOOL Choose(LPCWSTR, LPCWSTR start, LPWSTR chosen, void* user)
{
    g_start = start ? start : L"";
    std::wcsncpy(chosen, static_cast<const wchar_t*>(user), MAX_PATH - 1);
    return TRUE;
}
BOOL Cancel(LPCWSTR, LPCWSTR start, LPWSTR, void*)
{
    g_start = start ? start : L"";
    return FALSE;
}

} // namespace

TEST_F(Controls, ComboBoxesAddFindAndSelect)
{
    CComboBox sorted;
    ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 150, 25), &host, 1));
    EXPECT_EQ(VyxCtrlGF::CBO_AddString(sorted, L"pear", 10), 0);
    EXPECT_EQ(VyxCtrlGF::CBO_AddString(sorted, L"apple", 20), 0);
    EXPECT_EQ(VyxCtrlGF::CBO_AddString(sorted, L"fig", 30), 1);
    EXPECT_EQ(sorted.GetItemData(0), 20u);
    EXPECT_EQ(sorted.GetItemData(1), 30u);
    EXPECT_EQ(VyxCtrlGF::CBO_FindString(sorted, L"PEAR", 0), 2);
    EXPECT_EQ(VyxCtrlGF::CBO_FindString(sorted, L"PEAR", 1), -1);
    EXPECT_EQ(VyxCtrlGF::CBO_FindData(sorted, 30), 1);
    const struct {
        DWORD_PTR value;
        int defaultIndex;
        int selected;
    } cases[] = {{10, -1, 2}, {99, -1, -1}, {99, 0, 0}, {99, 3, -1}, {99, 2, 2}};
    for (const auto& c : cases) {
        sorted.SetCurSel(1);
        VyxCtrlGF::CBO_SelectData(sorted, c.value, c.defaultIndex);
        EXPECT_EQ(sorted.GetCurSel(), c.selected) << c.value << " " << c.defaultIndex;
    }
    VyxCtrlGF::CBO_SelectString(sorted, L"FIG", 0, -1);
    EXPECT_EQ(sorted.GetCurSel(), 1);

    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(5, 30, 150, 120), &host, 2));
    box.AddString(L"one");
    box.AddString(L"Two");
    EXPECT_EQ(VyxCtrlGF::LB_FindString(box, L"two", 0), 1);
    EXPECT_EQ(VyxCtrlGF::LB_FindString(box, L"two", 1), -1);
}

TEST_F(Controls, ListViewsSelectCheckFindAndCopy)
{
    CListCtrl three, four, other;
    MakeList(three, 3, 10);
    MakeList(four, 4, 11);
    MakeList(other, 3, 12);
    for (int r = 0; r < 3; ++r) {
        three.InsertItem(r, (L"r" + std::to_wstring(r)).c_str());
        three.SetItemText(r, 1, (L"x" + std::to_wstring(r)).c_str());
        three.SetItemText(r, 2, L"z");
        three.SetItemData(r, 100 + r);
    }
    EXPECT_EQ(three.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(VyxCtrlGF::LST_FindString(three, 1, L"X1", 0), 1);
    EXPECT_EQ(VyxCtrlGF::LST_FindString(three, 1, L"X1", 1), -1);
    EXPECT_EQ(VyxCtrlGF::LST_FindData(three, 102), 2);
    EXPECT_EQ(VyxCtrlGF::LST_GetSelectedIndex(three, 0), -1);
    VyxCtrlGF::LST_SelectItem(three, 0, 1);
    VyxCtrlGF::LST_SelectItem(three, 2, 0);
    EXPECT_EQ(VyxCtrlGF::LST_GetSelectedIndex(three, 0), 0);
    EXPECT_EQ(VyxCtrlGF::LST_GetSelectedIndex(three, 1), 2);
    VyxCtrlGF::LST_SelectItem(three, 1, 1);
    EXPECT_EQ(three.GetSelectedCount(), 1u);

    three.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_EQ(VyxCtrlGF::LST_GetCheckedCount(three), 0);
    three.SetCheck(0);
    three.SetCheck(2);
    EXPECT_EQ(VyxCtrlGF::LST_GetCheckedCount(three), 2);
    three.SetCheck(2, FALSE);
    EXPECT_EQ(VyxCtrlGF::LST_GetCheckedCount(three), 1);

    EXPECT_EQ(VyxCtrlGF::LST_CopyItemAll(three, four, 1), 0);
    EXPECT_EQ(four.GetItemCount(), 0);
    EXPECT_EQ(VyxCtrlGF::LST_CopyItem(three, four, 0, 0), -1);
    other.InsertItem(0, L"keep");
    EXPECT_EQ(VyxCtrlGF::LST_CopyItemAll(three, other, 0), 1);
    EXPECT_EQ(other.GetItemCount(), 4);
    EXPECT_EQ(other.GetItemText(3, 0), CString(L"keep"));
    EXPECT_EQ(other.GetItemText(2, 1), CString(L"x2"));
    EXPECT_EQ(other.GetItemData(1), 101u);
    EXPECT_EQ(VyxCtrlGF::LST_CopyItemAll(three, other, 1), 1);
    EXPECT_EQ(other.GetItemCount(), 3);
    EXPECT_EQ(VyxCtrlGF::LST_CopyItem(three, other, 1, -1), 3);
    EXPECT_EQ(VyxCtrlGF::LST_CopyItem(three, other, 2, 99), 4);
    EXPECT_EQ(VyxCtrlGF::LST_CopyItem(three, other, 0, 1), 1);
    EXPECT_EQ(other.GetItemText(1, 2), CString(L"z"));
    EXPECT_EQ(other.GetItemData(4), 101u);
}

TEST_F(Controls, WindowsEditsAndTrees)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &host, 20));
    VyxCtrlGF::SetWndNum(&host, 20, -42);
    EXPECT_EQ(VyxCtrlGF::GetWndNum(&host, 20), -42);
    EXPECT_EQ(VyxCtrlGF::GetWndNum(&host, 999), 0);
    EXPECT_EQ(VyxCtrlGF::GetWndNum(nullptr), 0);
    VyxCtrlGF::ResizeWnd(&host, 20, 10, 5);
    VyxCtrlGF::MoveWnd(&host, 20, 3, 4);
    RECT r{};
    edit.GetWindowRect(&r);
    host.ScreenToClient(&r);
    EXPECT_EQ(r.left, 13);
    EXPECT_EQ(r.top, 14);
    EXPECT_EQ(r.right - r.left, 110);
    EXPECT_EQ(r.bottom - r.top, 25);
    VyxCtrlGF::EnableWnd(&host, 20, 0);
    EXPECT_FALSE(edit.IsWindowEnabled());
    VyxCtrlGF::EnableWnd(&host, 20, 1);
    EXPECT_EQ(VyxCtrlGF::IsValidWnd(&edit), 1);
    EXPECT_EQ(VyxCtrlGF::GetWnd(nullptr, 20), nullptr);
    edit.SetWindowText(L"select me");
    VyxCtrlGF::EDT_SetFocus(edit, 1);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 9);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(5, 100, 200, 250), &host, 21));
    HTREEITEM a = tree.InsertItem(L"a");
    HTREEITEM b = tree.InsertItem(L"b");
    tree.SelectItem(a);
    TVITEMW mark{TVIF_STATE, a, TVIS_SELECTED, TVIS_SELECTED, nullptr, 0, 0, 0, 0, 0};
    tree.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&mark));
    EXPECT_NE(VyxCtrlGF::TRE_SetSelectedItem(tree, b), 0);
    TVITEMW read{TVIF_STATE, a, 0, TVIS_SELECTED, nullptr, 0, 0, 0, 0, 0};
    tree.SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.state & TVIS_SELECTED, 0u);
    read.hItem = b;
    tree.SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.state & TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(tree.GetSelectedItem(), a);  // the caret stays
}

TEST(VyxDirDialog, TheNextDialogOpensWhereTheLastOneEnded)
{
    const auto dir = brevanttest::Scratch("dirdialog");
    std::filesystem::create_directories(dir / "chosen");
    const std::wstring chosen = base::ToWide((dir / "chosen").string(), CP_UTF8);
    SetBrowseFolderHook(&Choose, const_cast<wchar_t*>(chosen.c_str()));
    VyxDirDialog first(nullptr, L"Pick", L"/tmp", nullptr);
    EXPECT_EQ(first.DoModal(BIF_RETURNONLYFSDIRS), IDOK);
    EXPECT_EQ(g_start, L"/tmp");
    EXPECT_EQ(first.GetPathName(), CString(chosen.c_str()));
    SetBrowseFolderHook(&Cancel, nullptr);
    VyxDirDialog second(nullptr, L"Again", nullptr, nullptr);
    EXPECT_EQ(second.DoModal(0), IDCANCEL);
    EXPECT_EQ(g_start, chosen);
    VyxDirDialog third(nullptr, L"Elsewhere", L"/usr", nullptr);
    EXPECT_EQ(third.DoModal(0), IDCANCEL);
    EXPECT_EQ(g_start, L"/usr");
    SetBrowseFolderHook(nullptr, nullptr);
    EXPECT_EQ(third.DoModal(0), IDCANCEL);  // offscreen: nobody answers
}

TEST(VyxGFWindow, ColoursAndFitting)
{
    EXPECT_EQ(VyxGF::GetColorDark(RGB(10, 200, 255), 20), RGB(0, 180, 235));
    EXPECT_EQ(VyxGF::GetColorLight(RGB(10, 200, 255), 20), RGB(30, 220, 255));
    const auto same = [](RECT a, RECT b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; };
    EXPECT_TRUE(same(VyxGF::GetDrawRect(RECT{0, 0, 200, 100}, SIZE{400, 100}, 0), RECT{0, 25, 200, 75}));
    EXPECT_TRUE(same(VyxGF::GetDrawRect(RECT{0, 0, 200, 100}, SIZE{50, 50}, 1), RECT{75, 25, 125, 75}));
    EXPECT_TRUE(same(VyxGF::GetDrawRect(RECT{0, 0, 200, 100}, SIZE{50, 50}, 0), RECT{50, 0, 150, 100}));
    EXPECT_TRUE(same(VyxGF::GetDrawRect(RECT{0, 0, 0, 100}, SIZE{50, 50}, 0), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(same(VyxGF::GetDrawRect(RECT{0, 0, 10, 10}, SIZE{0, 50}, 0), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(same(VyxGF::CalcFitRect(RECT{0, 0, 200, 100}, RECT{0, 0, 400, 200}), RECT{50, 25, 150, 75}));
    EXPECT_TRUE(same(VyxGF::CalcFitRect(RECT{200, 100, 0, 0}, RECT{0, 0, 20, 10}), RECT{90, 45, 110, 55}));
    int w = 300, h = 150;
    VyxGF::CalcThumbnailSize(100, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    w = 50;
    h = 80;
    VyxGF::CalcThumbnailSize(100, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 80);
    w = 3;
    h = 200;
    VyxGF::CalcThumbnailSize(100, w, h);
    EXPECT_EQ(w, 2);  // 1.5 rounds half up
    MSG message{};
    VyxGF::PeekMsg(message);
    VyxGF::SetForegroundWindowEx(nullptr);
}
