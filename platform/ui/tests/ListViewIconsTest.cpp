// The icon mode of list views: with a normal image list an LVS_ICON list lays its items out as
// cells of the picture's size with the name under it, left to right and wrapping at the list's
// width; the same list without the image list, a report list with one and a list that paints
// itself keep their rows; a double click on a cell tells the parent as a row's does.
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/ImageList.h"
#include "ui/ListCtrl.h"
#include "ui/ListViewConst.h"
#include "ui/WinApp.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class IconParent : public CWnd {
public:
    std::vector<UINT> codes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
            codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A list whose window paints its rows itself, as the viewer's capture list does.
class SelfPaintedList : public CListCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(GetSafeHwnd(), &ps);
            ::EndPaint(GetSafeHwnd(), &ps);
            return 0;
        }
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

class ListIcons : public ::testing::Test {
protected:
    void Make(DWORD type, bool images, int width = 300, bool selfPainted = false)
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Icons", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr));
        shown = selfPainted ? static_cast<CListCtrl*>(&own) : &list;
        ASSERT_TRUE(shown->Create(WS_CHILD | WS_VISIBLE | type, CRect(0, 0, width, 300), &parent, 9));
        if (images) {
            ASSERT_TRUE(pictures.Create(48, 48, ILC_COLOR32 | ILC_MASK, 0, 4));
            CDC screen;
            screen.Attach(::GetDC(nullptr));
            for (int i = 0; i < 5; ++i) {
                CBitmap b;
                b.CreateCompatibleBitmap(&screen, 48, 48);
                pictures.Add(&b, RGB(0, 0, 0));
            }
            ::ReleaseDC(nullptr, screen.Detach());
            shown->SetImageList(&pictures, LVSIL_NORMAL);
        }
        for (int i = 0; i < 5; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = i;
            item.pszText = const_cast<LPWSTR>(L"name");
            item.iImage = i;
            shown->InsertItem(&item);
        }
        // The cells come with the list's first paint of the widget's own rows.
        shown->UpdateWindow();
        const bool cells = (type & LVS_TYPEMASK) == LVS_ICON && images && !selfPainted;
        if (cells) {
            EXPECT_TRUE(testkit::PumpUntil([this] { return Cell(0).Height() > 48; }));
        }
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
    }
    CRect Cell(int i) const
    {
        CRect r;
        EXPECT_TRUE(shown->GetItemRect(i, &r, LVIR_BOUNDS));
        return r;
    }

    IconParent parent;
    CListCtrl list;
    SelfPaintedList own;
    CListCtrl* shown = &list;
    CImageList pictures;
};

TEST_F(ListIcons, CellsOfThePictureSizeFlowAndWrap)
{
    Make(LVS_ICON | LVS_SINGLESEL, true, 170);
    const CRect first = Cell(0);
    EXPECT_GE(first.Width(), 48);
    EXPECT_LT(first.Width(), 70);
    EXPECT_GT(first.Height(), 48); // the name under the picture
    EXPECT_EQ(Cell(1).top, first.top);
    EXPECT_GE(Cell(1).left, first.right - 1);
    // Two cells fit into 170 pixels beside each other, the third starts the next row.
    EXPECT_EQ(Cell(2).left, first.left);
    EXPECT_GE(Cell(2).top, first.bottom - 1);
}

TEST_F(ListIcons, ListsWithoutTheirPicturesKeepTheirRows)
{
    struct Case {
        DWORD type;
        bool images;
        bool selfPainted;
    } cases[] = {{LVS_ICON, false, false}, {LVS_REPORT, true, false}, {LVS_ICON, true, true}};
    for (const Case& c : cases) {
        Make(c.type, c.images, 300, c.selfPainted);
        // Rows lie one under the other from the list's left.
        EXPECT_EQ(Cell(1).left, Cell(0).left) << c.type;
        EXPECT_GT(Cell(1).top, Cell(0).top) << c.type;
        EXPECT_LT(Cell(0).Height(), 40) << c.type;
        shown->DestroyWindow();
        parent.DestroyWindow();
        pictures.DeleteImageList();
    }
}

TEST_F(ListIcons, ADoubleClickOnACellIsToldAndSelectsIt)
{
    Make(LVS_ICON | LVS_SINGLESEL, true);
    const CRect second = Cell(1);
    CPoint at = second.CenterPoint();
    shown->ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    for (int i = 0; i < 2; ++i) {
        ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
    for (int i = 0; i < 5; ++i)
        AfxPumpPendingMessages();
    EXPECT_EQ(shown->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), NM_DBLCLK), parent.codes.end());
}

} // namespace
