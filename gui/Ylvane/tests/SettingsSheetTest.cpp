// The settings sheet: the tree of pages in place of the tabs, the ratio that scales the tree
// font, the controls and the sheet, the default item, and pages chosen from the tree.
#include "Ylvane/XPropertyPage.h"
#include "Ylvane/XPropertySheet.h"
#include "ui/ClientDC.h"
#include "ui/DialogTemplate.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

namespace settings_sheet_test {

// The pages made from this id share one template, so differences between two sheets or pages come
// from the ratio or zoom alone.
constexpr UINT kTemplate = 9401;

void RegisterTemplate()
{
    CDialogTemplate t(L"Page", WS_CHILD, 0, 0, 160, 90);
    t.LText(L"Label", 2101, 10, 10, 60, 10);
    AfxRegisterDialogTemplate(kTemplate, t);
}

// A sheet with four pages, not yet created: each test calls Create itself, after the ratio and the
// pages are in place.
struct Sheet {
    // The page members are constructed with the template id before this body registers the
    // template, so the registration has to come ahead of Create, not of the pages.
    explicit Sheet(int ratio) : sheet(L"Settings", nullptr, 0)
    {
        RegisterTemplate();
        sheet.ChangeResRatio(ratio);
        sheet.AddPage(&general, L"General", 0, nullptr);
        sheet.AddPage(&display, L"Display", 0, &general);
        sheet.AddPage(&orphan, L"Orphan", 0, &never);
        sheet.AddPage(&network, L"Network", 0, nullptr);
    }
    // Gives the control's rectangle in the sheet's client coordinates, so that two sheets can be
    // compared wherever they stand on the screen.
    CRect ChildRect(int id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(sheet, id), &r);
        sheet.ScreenToClient(&r);
        return r;
    }
    // Declared before the sheet, so they are destroyed after it: the sheet holds pointers to them.
    // The page never is only named as a parent and is not added itself.
    CXPropertyPage general{kTemplate}, display{kTemplate}, orphan{kTemplate}, network{kTemplate}, never{kTemplate};
    CXPropertySheet sheet;
};

TEST(XPropertySheet, TheTreeListsThePagesAndChoosesThem)
{
    Sheet s(100);
    ASSERT_TRUE(s.sheet.Create());
    CTreeCtrl& tree = s.sheet.GetTree();
    ASSERT_TRUE(::IsWindow(tree.m_hWnd));
    // General, Display, Orphan and Network; being named as a parent does not list a page.
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_FALSE(s.sheet.GetTabControl()->IsWindowVisible());
    EXPECT_EQ(::GetDlgItem(s.sheet, ID_APPLY_NOW), nullptr); // no Apply button
    HTREEITEM general = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(general), CString(L"General"));
    HTREEITEM child = tree.GetChildItem(general);
    EXPECT_EQ(tree.GetItemText(child), CString(L"Display"));
    // A page whose parent page was never added goes under the first item.
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(child)), CString(L"Orphan"));
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(general)), CString(L"Network"));
    tree.SelectItem(tree.GetNextSiblingItem(general));
    AfxPumpPendingMessages();
    // Indexes follow the order of the AddPage calls from 0, so Network, added fourth, is 3.
    EXPECT_EQ(s.sheet.GetActiveIndex(), 3);
    // The name is matched without regard to case: "display" finds Display at index 1. An unknown
    // name, as below, leaves the active page as it was.
    s.sheet.SetDefaultItem(L"display");
    EXPECT_EQ(s.sheet.GetActiveIndex(), 1);
    s.sheet.SetDefaultItem(L"nothing");
    EXPECT_EQ(s.sheet.GetActiveIndex(), 1);
    s.sheet.DestroyWindow();
}

TEST(XPropertySheet, Ratio150ScalesTheTreeFontTheControlsAndTheSheet)
{
    Sheet plain(100), large(150);
    ASSERT_TRUE(plain.sheet.Create());
    ASSERT_TRUE(large.sheet.Create());
    LOGFONTW lf{};
    large.sheet.GetTreeFont().GetLogFont(&lf);
    CClientDC screen(nullptr);
    // A negative lfHeight gives the character height. At 96 dots per inch, 96 * 13 / 72 is 17.33,
    // which MulDiv rounds to 17, so -17 is expected.
    EXPECT_EQ(lf.lfHeight, -MulDiv(::GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSY), 13, 72));
    EXPECT_EQ(CString(lf.lfFaceName), CString(L"Tahoma"));
    const CRect ok100 = plain.ChildRect(IDOK), ok150 = large.ChildRect(IDOK);
    const CRect tab100 = plain.ChildRect(AFX_IDC_TAB_CONTROL), tab150 = large.ChildRect(AFX_IDC_TAB_CONTROL);
    const CRect tree100 = plain.ChildRect(CXPropertySheet::IDC_PAGE_TREE);
    const CRect tree150 = large.ChildRect(CXPropertySheet::IDC_PAGE_TREE);
    EXPECT_EQ(ok150.top, ok100.top * 150 / 100);
    // Each edge is scaled and truncated by itself and the width is their difference, which can be
    // a pixel off the scaled width. With edges 15 and 166, 22 and 249 give 227, while 151 * 150 /
    // 100 gives 226.
    EXPECT_EQ(tree150.Width(), tree100.right * 150 / 100 - tree100.left * 150 / 100);
    CRect w100, w150;
    plain.sheet.GetWindowRect(&w100);
    large.sheet.GetWindowRect(&w150);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(large.sheet.m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_EQ(tree150.left, 15 * 150 / 100);
    // Only a sheet narrower than the work area is sure to have kept its spare room, so only then
    // do the buttons stand at exactly the scaled distance from the sheet's left edge.
    if (w150.Width() < monitor.rcWork.right - monitor.rcWork.left) {
        EXPECT_EQ(ok150.left, ok100.left * 150 / 100);
    } else {
        // Wider than the screen (the test's is 800 pixels), the large sheet gives up the room
        // between its tree and pages: the buttons keep their scaled places beside the pages.
        EXPECT_EQ(ok150.left - tab150.left, ok100.left * 150 / 100 - tab100.left * 150 / 100);
        EXPECT_LT(tab150.left, tab100.left * 150 / 100);
    }
    EXPECT_GT(w150.Width(), w100.Width());
    EXPECT_GT(w150.Height(), w100.Height());
    plain.sheet.DestroyWindow();
    large.sheet.DestroyWindow();
}

TEST(XPropertyPage, ZoomScalesItsControls)
{
    RegisterTemplate();
    CXPropertyPage page(kTemplate);
    // Set before the sheet creates the page. The second page below keeps its default zoom and
    // gives the unscaled measure.
    page.SetZoomPercent(200);
    CPropertySheet sheet(L"Zoom");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    CRect label;
    ::GetWindowRect(::GetDlgItem(page, 2101), &label);
    page.ScreenToClient(&label);
    CXPropertyPage same(kTemplate);
    CPropertySheet other(L"Plain");
    other.AddPage(&same);
    ASSERT_TRUE(other.Create());
    CRect plain;
    ::GetWindowRect(::GetDlgItem(same, 2101), &plain);
    same.ScreenToClient(&plain);
    // Both rectangles are relative to their own page, so the places of the two sheets cancel out.
    // Position and size both double, since all four edges do.
    EXPECT_EQ(label, CRect(plain.left * 2, plain.top * 2, plain.right * 2, plain.bottom * 2));
    sheet.DestroyWindow();
    other.DestroyWindow();
}

} // namespace settings_sheet_test
