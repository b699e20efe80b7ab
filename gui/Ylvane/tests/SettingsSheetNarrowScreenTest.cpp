// The settings sheet on a screen narrower than it: it gives up its spare room between the tree
// and the pages and right of the pages (down to 12 pixels each; the tree stays) and so fits the
// work area's width with room for its vertical bar; one that still does not fit scrolls sideways
// too; one that fits keeps its own layout.
#include "Ylvane/XPropertyPage.h"
#include "Ylvane/XPropertySheet.h"
#include "ui/DialogTemplate.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace settings_sheet_narrow_test {

// Taller than any screen, so that the sheet scrolls down and its vertical bar takes room.
constexpr short kTallPage = 1200;

UINT RegisterPage(short width)
{
    const UINT id = 9500u + static_cast<UINT>(width);
    CDialogTemplate t(L"Page", WS_CHILD, 0, 0, width, kTallPage);
    t.LText(L"Label", 2101, 10, 10, 60, 10);
    AfxRegisterDialogTemplate(id, t);
    return id;
}

struct Sheet {
    explicit Sheet(short pageWidth) : page(RegisterPage(pageWidth)), sheet(L"Settings", nullptr, 0)
    {
        sheet.AddPage(&page, L"General", 0, nullptr);
        EXPECT_TRUE(sheet.Create());
        sheet.ShowWindow(SW_SHOW);
        AfxPumpPendingMessages();
    }
    ~Sheet() { sheet.DestroyWindow(); }
    CRect ClientRect(HWND child) const
    {
        CRect r;
        ::GetWindowRect(child, &r);
        ::ScreenToClient(sheet.m_hWnd, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(sheet.m_hWnd, reinterpret_cast<POINT*>(&r.right));
        return r;
    }
    CRect Tree() const { return ClientRect(::GetDlgItem(sheet.m_hWnd, CXPropertySheet::IDC_PAGE_TREE)); }
    CRect Page() const { return ClientRect(page.m_hWnd); }
    int Width() const
    {
        CRect r;
        ::GetWindowRect(sheet.m_hWnd, &r);
        return r.Width();
    }
    bool Scrolls(DWORD bar) const { return (::GetWindowLongW(sheet.m_hWnd, GWL_STYLE) & bar) != 0; }
    CXPropertyPage page;
    CXPropertySheet sheet;
};

CRect WorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return CRect(monitor.rcWork);
}

} // namespace settings_sheet_narrow_test

TEST(XPropertySheetNarrowScreen, ASheetALittleWiderThanTheScreenFitsItsWidthAndScrollsOnlyDown)
{
    using namespace settings_sheet_narrow_test;
    const CRect work = WorkArea();
    ASSERT_GT(work.Width(), 0);
    // Two pages wider than the sheet's row of buttons give the sheet's width beside the page and a
    // dialog unit.
    int narrow = 0, wider = 0;
    CRect narrowTree, narrowPage;
    {
        Sheet a(250);
        narrow = a.Width();
        narrowTree = a.Tree();
        narrowPage = a.Page();
        EXPECT_FALSE(a.Scrolls(WS_HSCROLL));
    }
    {
        Sheet b(300);
        wider = b.Width();
    }
    // The sheet that fits stands as laid out: the tree 15 pixels in, the pages beyond it.
    EXPECT_EQ(narrowTree.left, 15);
    EXPECT_GT(narrowPage.left - narrowTree.right, 12);
    const double perUnit = (wider - narrow) / 50.0;
    ASSERT_GT(perUnit, 0.5);
    // Too wide by 14 pixels with its vertical bar (the widths read include it): less than the
    // room it can give up.
    const int target = work.Width() + 14;
    const auto width = static_cast<short>(250 + (target - narrow) / perUnit);
    Sheet s(width);
    EXPECT_TRUE(s.Scrolls(WS_VSCROLL));
    EXPECT_FALSE(s.Scrolls(WS_HSCROLL)) << "sheet " << s.Width() << " on " << work.Width();
    EXPECT_LE(s.Width(), work.Width());
    EXPECT_EQ(s.Tree(), narrowTree);
    EXPECT_LT(s.Page().left - s.Tree().right, narrowPage.left - narrowTree.right);
    EXPECT_GE(s.Page().left - s.Tree().right, 12);
}

TEST(XPropertySheetNarrowScreen, ASheetFarWiderThanTheScreenGivesUpAllItsRoomAndScrollsSideways)
{
    using namespace settings_sheet_narrow_test;
    const CRect work = WorkArea();
    Sheet s(static_cast<short>(work.Width()));
    EXPECT_TRUE(s.Scrolls(WS_HSCROLL));
    EXPECT_EQ(s.Tree().left, 15);
    EXPECT_EQ(s.Page().left - s.Tree().right, 12);
    EXPECT_LE(s.Width(), work.Width());
}
