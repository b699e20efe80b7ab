// What the standard controls give programs that draw or place them: colours asked of the
// parent, owner-drawn list items, a combo box's parts and notifications, the font families, the
// place of a tab control's tabs.
#include "ui/ClientDC.h"
#include "ui/ComboBox.h"
#include "ui/CommonControls.h"
#include "ui/Edit.h"
#include "ui/Gdi.h"
#include "ui/ListBox.h"
#include "ui/StatusBar.h"
#include "ui/TabCtrl.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for a program's own window: it records what the controls send it and answers their
// requests for colour, height and drawing itself. Other messages go on to CWnd.
class Parent : public CWnd {
public:
    // Notification codes in order of arrival, without the sender's id, so a count is only
    // meaningful while one control is sending or after a clear.
    std::vector<UINT> notifications;
    std::vector<UINT> drawn;
    CBrush brush{RGB(10, 200, 30)};
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND: notifications.push_back(HIWORD(wParam)); return 0;
        // The control paints its background with the returned brush but does not own it. The brush
        // is a member so that it outlives each paint.
        case WM_CTLCOLOREDIT:
            ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(250, 0, 0));
            return reinterpret_cast<LRESULT>(brush.GetSafeHandle());
        // A fixed-height list asks this once, while it is being created, so the parent has to
        // exist and answer before Create returns.
        case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 21; return TRUE;
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawn.push_back(dis->itemID);
            ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(brush.GetSafeHandle()));
            return TRUE;
        }
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// Handling one message may queue another, so several passes are made; the fixed number keeps a
// window that repaints endlessly from hanging the test.
void PumpControlParts()
{
    for (int i = 0; i < 5; ++i) AfxPumpPendingMessages();
}

class ControlParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window must be visible, as the edit test reads its pixels from the screen. A failure
        // here skips the test body.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    Parent parent;
};

TEST_F(ControlParts, EditTakesTheColoursItsParentGives)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, 1));
    edit.UpdateWindow();
    PumpControlParts();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory context, whose initial bitmap is
    // monochrome and would lose the colour.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Inside the edit, which spans 10 to 110 across and 10 to 30 down, and away from its borders,
    // so the pixel shows the background brush.
    POINT p{90, 20};
    parent.ClientToScreen(&p);
    BitBlt(mem, 0, 0, 1, 1, screen, p.x, p.y, SRCCOPY);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(10, 200, 30));
    // The bitmap has to be out of the context before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    edit.SetFocus();
    parent.SetFocus();
    EXPECT_EQ(std::count(parent.notifications.begin(), parent.notifications.end(), EN_SETFOCUS), 1);
    EXPECT_EQ(std::count(parent.notifications.begin(), parent.notifications.end(), EN_KILLFOCUS), 1);
}

TEST_F(ControlParts, OwnerDrawnListItemsAreMeasuredAndDrawnByTheParent)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(10, 40, 150, 200), &parent, 2));
    list.AddString(L"a");
    list.AddString(L"b");
    list.UpdateWindow();
    PumpControlParts();
    EXPECT_EQ(list.GetItemHeight(0), 21);
    CRect second;
    list.GetItemRect(1, &second);
    // Item 1 starts one item height down: 1 x 21.
    EXPECT_EQ(second.top, 21);
    // Only the presence of item 1 is checked, since a repaint may draw it more than once.
    EXPECT_NE(std::find(parent.drawn.begin(), parent.drawn.end(), 1u), parent.drawn.end());
    // Zero is success here; a refusal would be LB_ERR.
    EXPECT_EQ(list.SetItemHeight(0, 30), 0);
    EXPECT_EQ(list.GetItemHeight(0), 30);
}

TEST_F(ControlParts, ComboBoxPartsAndNotifications)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 210, 150, 234), &parent, 3));
    combo.AddString(L"one");
    combo.AddString(L"two");
    COMBOBOXINFO info{};
    EXPECT_FALSE(GetComboBoxInfo(combo.m_hWnd, &info)); // the size must be set
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo.m_hWnd, &info));
    EXPECT_TRUE(IsWindow(info.hwndItem));
    EXPECT_EQ(SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(GetComboBoxInfo(parent.m_hWnd, &info));
    // The box runs from 10 to 150, so a request for 10 gives 140, while 220 below is wide enough
    // to be taken as it is.
    EXPECT_EQ(combo.SendMessage(CB_SETDROPPEDWIDTH, 10), 140); // never narrower than the box
    EXPECT_EQ(combo.SendMessage(CB_SETDROPPEDWIDTH, 220), 220);
    combo.SetCurSel(1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, L"two");
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    RECT list{}, box{};
    ::GetWindowRect(info.hwndList, &list);
    combo.GetWindowRect(&box);
    EXPECT_EQ(list.top, box.bottom);
    EXPECT_EQ(list.right - list.left, 220);
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    const auto& n = parent.notifications;
    EXPECT_EQ(std::count(n.begin(), n.end(), CBN_DROPDOWN), 1);
    EXPECT_EQ(std::count(n.begin(), n.end(), CBN_CLOSEUP), 1);
    // The list goes with its box.
    const HWND listHwnd = info.hwndList;
    combo.DestroyWindow();
    EXPECT_FALSE(IsWindow(listHwnd));
}

// Escape and Return close a dropped list as a click elsewhere does; Escape drops the choice,
// Return keeps it. Other keys, and these keys with the list closed, leave it as it is.
TEST_F(ControlParts, EscapeAndReturnCloseTheDroppedList)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 210, 150, 234), &parent, 3));
    combo.AddString(L"one");
    combo.AddString(L"two");
    const struct {
        UINT key;
        bool closes;
        UINT ending;
    } cases[] = {{VK_ESCAPE, true, CBN_SELENDCANCEL}, {VK_RETURN, true, CBN_SELENDOK}, {VK_DOWN, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        combo.ShowDropDown(TRUE);
        ASSERT_TRUE(combo.GetDroppedState());
        // Drops the CBN_DROPDOWN just sent, leaving only what the key causes.
        parent.notifications.clear();
        combo.SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(combo.GetDroppedState() != FALSE, !c.closes);
        // A reference, so the last count of the turn sees what arrived after the second clear, not
        // a copy from before it.
        const auto& n = parent.notifications;
        EXPECT_EQ(std::count(n.begin(), n.end(), CBN_CLOSEUP), c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_EQ(std::count(n.begin(), n.end(), c.ending), 1);
        }
        // Closes the list that VK_DOWN left open; the clear after it removes the notifications of
        // that closing.
        combo.ShowDropDown(FALSE);
        parent.notifications.clear();
        combo.SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_FALSE(combo.GetDroppedState());
        EXPECT_EQ(std::count(n.begin(), n.end(), CBN_SELENDCANCEL) + std::count(n.begin(), n.end(), CBN_SELENDOK), 0);
    }
}

// Counts through the int whose address comes in the LPARAM; returning nonzero asks for the next
// family.
int CountFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM count)
{
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    EXPECT_NE(font->lfFaceName[0], 0);
    ++*reinterpret_cast<int*>(count);
    return 1;
}

int StopAtOnce(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 0; }

// A tab control spans its strip and its page area, so a strip along the top is mostly taller than
// wide and one down the side wider than tall; with more tabs than fit, the first still starts the
// strip, and the strip keeps the depth of one tab.
TEST_F(ControlParts, TabsStartTheirStripWhateverTheControlsShape)
{
    struct Case {
        DWORD style;
        CRect place;
    };
    // The first control is 180 wide and 280 tall, the second 380 wide and 100 tall, so each runs
    // against the direction of its strip.
    const Case cases[] = {
        {0, CRect(10, 10, 190, 290)},
        {TCS_VERTICAL, CRect(10, 10, 390, 110)},
    };
    for (const Case& c : cases) {
        CTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | c.style, c.place, &parent, 9));
        for (const wchar_t* name : {L"Common", L"2D", L"Annotation", L"Measure", L"Multi-planar", L"Other"})
            tabs.InsertItem(tabs.GetItemCount(), name);
        tabs.SetCurSel(0);
        PumpControlParts();
        CRect first;
        ASSERT_TRUE(tabs.GetItemRect(0, &first));
        // With vertical tabs the strip runs down, so its start is read from top and its depth from
        // right; otherwise from left and bottom.
        const bool side = (c.style & TCS_VERTICAL) != 0;
        EXPECT_EQ(side ? first.top : first.left, 0) << c.style;
        EXPECT_LT(side ? first.right : first.bottom, 40) << c.style;
        // An empty rectangle at the origin would pass both checks above.
        EXPECT_GT(first.Width() * first.Height(), 0) << c.style;
        tabs.DestroyWindow();
    }
}

TEST(FontFamilies, EveryFamilyOnceAndTheNamedOneAlone)
{
    int all = 0, dejavu = 0;
    EnumFontFamiliesW(nullptr, nullptr, &CountFamily, reinterpret_cast<LPARAM>(&all));
    // Lower case on purpose: the name matches whatever its case. The font must be installed for
    // this to find one.
    EnumFontFamiliesW(nullptr, L"dejavu sans", &CountFamily, reinterpret_cast<LPARAM>(&dejavu));
    EXPECT_GT(all, 1);
    EXPECT_EQ(dejavu, 1);
    // The enumeration returns the callback's last value, so stopping at once gives 0.
    EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, &StopAtOnce, 0), 0);
    EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, nullptr, 0), 0);
}

} // namespace
