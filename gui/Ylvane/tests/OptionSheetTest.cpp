// The option sheet with tree navigation: pages by level under the group item, the group's
// folder images on demand, pages chosen from the tree, and OK and Apply acting on all pages.
#include "Ylvane/XDlgPropertySheet.h"
#include "ui/DialogTemplate.h"
#include "ui/TreeViewConst.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

namespace option_sheet_test {

constexpr UINT kPage = 9501;

class CCountingPage : public CXDlgPropertyPage {
public:
    CCountingPage() : CXDlgPropertyPage(kPage, nullptr) {}
    int updates = 0, options = 0, inits = 0;
    void UpdateProperties() override { ++updates; }
    void UpdateOption() override { ++options; }
    void InitOption() override { ++inits; }
};

void RegisterPage()
{
    CDialogTemplate t(L"", WS_CHILD, 0, 0, 300, 200);
    t.LText(L"Option", -1, 10, 10, 80, 10);
    AfxRegisterDialogTemplate(kPage, t);
}

struct Sheet {
    Sheet() : sheet(L"Options", nullptr) { RegisterPage(); }
    CXDlgPropertySheet sheet;
    CCountingPage pages[4];
    CString Text(HTREEITEM item) { return sheet.GetTree().GetItemText(item); }
};

TEST(XDlgPropertySheet, PagesOfLevelsZeroOneOneZero)
{
    Sheet s;
    const wchar_t* names[] = {L"View", L"Colour", L"Zoom", L"Network"};
    const int levels[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.sheet.AddPropertyPage(&s.pages[i], kPage, names[i], levels[i]), 1);
    EXPECT_EQ(s.sheet.AddPropertyPage(nullptr, kPage, L"None", 0), 0);
    s.sheet.SetCaption(L"Settings");
    ASSERT_TRUE(s.sheet.Create(IDD_XDLG_PROPERTY_SHEET, nullptr));
    CTreeCtrl& tree = s.sheet.GetTree();
    const HTREEITEM group = s.sheet.GetGroupItem();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(s.Text(group), CString(L"Options"));
    const HTREEITEM view = tree.GetChildItem(group);
    EXPECT_EQ(s.Text(view), CString(L"View"));
    EXPECT_EQ(s.Text(tree.GetChildItem(view)), CString(L"Colour"));
    EXPECT_EQ(s.Text(tree.GetNextSiblingItem(tree.GetChildItem(view))), CString(L"Zoom"));
    EXPECT_EQ(s.Text(tree.GetNextSiblingItem(view)), CString(L"Network"));
    for (const CCountingPage& p : s.pages) EXPECT_EQ(p.inits, 1);
    EXPECT_EQ(s.sheet.GetCurrentPage(), &s.pages[0]);
    CString title;
    s.sheet.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Settings"));
    // Choosing an item shows its page and hides the one before.
    tree.SelectItem(tree.GetNextSiblingItem(view));
    EXPECT_EQ(s.sheet.GetCurrentPage(), &s.pages[3]);
    EXPECT_TRUE((s.pages[3].GetStyle() & WS_VISIBLE) != 0);
    EXPECT_FALSE((s.pages[0].GetStyle() & WS_VISIBLE) != 0);
    // Apply stays disabled until a page asks for it, and enabled after it was pressed.
    HWND apply = ::GetDlgItem(s.sheet, IDC_XDLG_APPLY);
    EXPECT_FALSE(::IsWindowEnabled(apply));
    s.sheet.EnableApplyBtn();
    EXPECT_TRUE(::IsWindowEnabled(apply));
    s.sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XDLG_APPLY, BN_CLICKED), reinterpret_cast<LPARAM>(apply));
    EXPECT_TRUE(::IsWindowEnabled(apply));
    for (const CCountingPage& p : s.pages) EXPECT_EQ(p.updates + p.options, 2);
    // The group's folder: closed, open while expanded.
    NMTVDISPINFOW info{};
    info.hdr.idFrom = IDC_XDLG_OPTIONS_TREE;
    info.hdr.code = TVN_GETDISPINFOW;
    info.item.hItem = group;
    s.sheet.SendMessage(WM_NOTIFY, IDC_XDLG_OPTIONS_TREE, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.item.iImage, 2);
    info.item.state = TVIS_EXPANDED;
    s.sheet.SendMessage(WM_NOTIFY, IDC_XDLG_OPTIONS_TREE, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.item.iImage, 3);
    s.sheet.DestroyWindow();
}

TEST(XDlgPropertySheet, NoPagesLeavesTheGroupAloneAndAFirstPageAboveLevelZeroAtTheRoot)
{
    {
        Sheet empty;
        ASSERT_TRUE(empty.sheet.Create(IDD_XDLG_PROPERTY_SHEET, nullptr));
        EXPECT_EQ(empty.sheet.GetTree().GetCount(), 1u);
        EXPECT_EQ(empty.sheet.GetCurrentPage(), nullptr);
        empty.sheet.DestroyWindow();
    }
    Sheet s;
    s.sheet.AddPropertyPage(&s.pages[0], kPage, L"Deep", 2);
    ASSERT_TRUE(s.sheet.Create(IDD_XDLG_PROPERTY_SHEET, nullptr));
    CTreeCtrl& tree = s.sheet.GetTree();
    EXPECT_EQ(s.Text(tree.GetNextSiblingItem(s.sheet.GetGroupItem())), CString(L"Deep"));
    s.sheet.DestroyWindow();
}

} // namespace option_sheet_test
