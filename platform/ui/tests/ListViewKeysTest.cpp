// The keys of a report list: focus, selection and the notices each change gives the parent; the
// keys a dialog keeps for itself (Tab, Enter, Escape) while a list has the keyboard.
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Drives list views with synthetic keyboard and mouse input and compares the resulting selection,
// focus and scroll position, and the notices the parent received. The ListKeys fixture builds a
// parent that logs item changes and a list of kRows rows; a table of key cases and several longer
// scenarios run on it. Input goes to whatever holds the keyboard focus, so the list must have it
// before a key is pressed. The last test puts a list into a dialog instead, to see which keys the
// dialog takes.
constexpr int kRows = 30;
constexpr UINT S = LVIS_SELECTED, F = LVIS_FOCUSED;

struct Notice {
    UINT code;
    int item;
    UINT oldState, newState;
    LPARAM param;
    bool operator==(const Notice&) const = default;
};

// States are printed as decimal sums of flags: LVIS_FOCUSED is 1 and LVIS_SELECTED is 2, so row 4
// gaining both reads "changed 4 0->3; ". Any code but LVN_ITEMCHANGING prints as "changed", which
// is enough because NoticeLog stores just the two.
std::string Describe(const std::vector<Notice>& notices)
{
    std::string out;
    for (const Notice& n : notices)
        out += (n.code == LVN_ITEMCHANGING ? "changing " : "changed ") + std::to_string(n.item) + " " +
               std::to_string(n.oldState) + "->" + std::to_string(n.newState) + "; ";
    return out;
}

class NoticeLog : public CWnd {
public:
    std::vector<Notice> notices;
    // The default of -1 matches no row, so nothing is refused.
    int refuse = -1; // the row whose changes LVN_ITEMCHANGING refuses
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if (nm->hdr.code == LVN_ITEMCHANGING || nm->hdr.code == LVN_ITEMCHANGED) {
                notices.push_back({nm->hdr.code, nm->iItem, nm->uOldState, nm->uNewState, nm->lParam});
                // A nonzero answer to LVN_ITEMCHANGING forbids the change. LVN_ITEMCHANGED comes
                // after the fact, so it is answered with 0 even for the refused row.
                return nm->hdr.code == LVN_ITEMCHANGING && nm->iItem == refuse;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A key as the keyboard gives it: with Shift and Ctrl held by the letters of `mods`.
void PressListKey(UINT vk, const std::string& mods = "")
{
    // Modifiers go down before the key and come up after it. One left down would alter the next
    // key pressed, in this test or a later one.
    std::vector<BYTE> held;
    if (mods.find('s') != std::string::npos) held.push_back(VK_SHIFT);
    if (mods.find('c') != std::string::npos) held.push_back(VK_CONTROL);
    for (BYTE m : held) keybd_event(m, 0, 0, 0);
    keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
    keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
    for (BYTE m : held) keybd_event(m, 0, KEYEVENTF_KEYUP, 0);
}

class ListKeys : public ::testing::Test {
protected:
    // Can run several times in one test, provided the caller destroys the list and then the parent
    // in between, since both are members of the fixture.
    void Make(DWORD extraStyle)
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | extraStyle, CRect(10, 10, 300, 200),
                                &parent, 7));
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
        // The columns are 520 wide together and the list 290, so Left and Right have something to
        // scroll.
        list.InsertColumn(1, L"More", LVCFMT_LEFT, 400);
        for (int row = 0; row < kRows; ++row) {
            list.InsertItem(row, L"row");
            // The item data comes back as lParam in the notices: row 4 is told with 104, which
            // shows that a notice carries its own row's data.
            list.SetItemData(row, static_cast<DWORD_PTR>(100 + row));
        }
        list.SetFocus();
        for (int i = 0; i < 3; ++i) AfxPumpPendingMessages();
    }
    std::set<int> Selected() const
    {
        std::set<int> rows;
        // The search starts after the row it is given, so -1 begins at the top and passing the
        // last hit moves on; a negative result ends the loop.
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) rows.insert(row);
        return rows;
    }
    int Focused() const
    {
        for (int row = 0; row < kRows; ++row)
            if (list.GetItemState(row, LVIS_FOCUSED)) return row;
        return -1;
    }
    // GetCountPerPage counts whole rows, so a row cut off at the bottom edge is not visible here.
    // With top row 5 and a page of 10, rows 5 to 14 count.
    bool Visible(int row) const { return row >= list.GetTopIndex() && row < list.GetTopIndex() + list.GetCountPerPage(); }

    NoticeLog parent;
    CListCtrl list;
};

struct Step {
    UINT vk;
    std::string mods;
};

struct KeyCase {
    const char* name;
    DWORD style;
    std::vector<Step> before; // keys pressed first, their notices not checked
    Step key;
    std::set<int> selected;
    int focus;
    // May be left empty for two reasons: no change is expected, or the change covers a whole range
    // and is checked by its notice count alone.
    std::vector<std::vector<UINT>> changes; // {row, old, new} of each change, in order
};

std::set<int> AllRows()
{
    std::set<int> rows;
    for (int row = 0; row < kRows; ++row) rows.insert(row);
    return rows;
}

const std::vector<KeyCase>& KeyCases()
{
    // Where two rows change, the one losing state is listed first. For "turns the range", Down,
    // Down, Shift+Down leave the anchor at 1 and the focus at 2; Shift+Up then takes everything
    // from row 2 and gives row 1 the focus beside its selection. In "ctrl+space again", the
    // setup's Ctrl+Space has already cleared row 0, so the checked press selects it once more,
    // from F to S | F.
    static const std::vector<KeyCase> cases = {
        {"down without a focused row takes the first", 0, {}, {VK_DOWN}, {0}, 0, {{0, 0, S | F}}},
        {"down moves focus and selection", 0, {{VK_DOWN}}, {VK_DOWN}, {1}, 1, {{0, S | F, 0}, {1, 0, S | F}}},
        {"up from the second row", 0, {{VK_DOWN}, {VK_DOWN}}, {VK_UP}, {0}, 0, {{1, S | F, 0}, {0, 0, S | F}}},
        {"up on the first row stays", 0, {{VK_DOWN}}, {VK_UP}, {0}, 0, {}},
        {"shift+down extends from the anchor", 0, {{VK_DOWN}, {VK_DOWN, "s"}}, {VK_DOWN, "s"}, {0, 1, 2}, 2,
         {{1, S | F, S}, {2, 0, S | F}}},
        {"shift+up past the anchor turns the range", 0, {{VK_DOWN}, {VK_DOWN}, {VK_DOWN, "s"}}, {VK_UP, "s"}, {1}, 1,
         {{2, S | F, 0}, {1, S, S | F}}},
        {"shift+up above the anchor", 0, {{VK_DOWN}, {VK_DOWN}}, {VK_UP, "s"}, {0, 1}, 0, {{1, S | F, S}, {0, 0, S | F}}},
        {"ctrl+down moves the focus alone", 0, {{VK_DOWN}}, {VK_DOWN, "c"}, {0}, 1, {{0, S | F, S}, {1, 0, F}}},
        {"ctrl+space selects the focused row too", 0, {{VK_DOWN}, {VK_DOWN, "c"}, {VK_DOWN, "c"}}, {VK_SPACE, "c"},
         {0, 2}, 2, {{2, F, S | F}}},
        {"ctrl+space again clears it", 0, {{VK_DOWN}, {VK_SPACE, "c"}}, {VK_SPACE, "c"}, {0}, 0, {{0, F, S | F}}},
        {"space selects the focused row alone", 0, {{VK_DOWN}, {VK_DOWN, "c"}}, {VK_SPACE}, {1}, 1,
         {{0, S, 0}, {1, F, S | F}}},
        {"shift+end selects to the last row", 0, {{VK_DOWN}}, {VK_END, "s"}, AllRows(), kRows - 1, {}},
        {"end takes the last row", 0, {{VK_DOWN}}, {VK_END}, {kRows - 1}, kRows - 1,
         {{0, S | F, 0}, {kRows - 1, 0, S | F}}},
        {"home takes the first row", 0, {{VK_END}}, {VK_HOME}, {0}, 0, {{kRows - 1, S | F, 0}, {0, 0, S | F}}},
        {"ctrl+a selects every row", 0, {{VK_DOWN}}, {'A', "c"}, AllRows(), 0, {}},
        {"ctrl+a in a single-selection list does nothing", LVS_SINGLESEL, {{VK_DOWN}}, {'A', "c"}, {0}, 0, {}},
        {"shift+down in a single-selection list moves", LVS_SINGLESEL, {{VK_DOWN}}, {VK_DOWN, "s"}, {1}, 1,
         {{0, S | F, 0}, {1, 0, S | F}}},
        {"ctrl+space in a single-selection list keeps one", LVS_SINGLESEL, {{VK_DOWN}, {VK_DOWN, "c"}}, {VK_SPACE, "c"},
         {1}, 1, {{0, S, 0}, {1, F, S | F}}},
        {"left and right scroll, the rows stay", 0, {{VK_DOWN}}, {VK_RIGHT}, {0}, 0, {}},
    };
    return cases;
}

TEST_F(ListKeys, EachKeyGivesItsSelectionFocusAndNotices)
{
    for (const KeyCase& c : KeyCases()) {
        SCOPED_TRACE(c.name);
        Make(c.style);
        for (const Step& s : c.before) PressListKey(s.vk, s.mods);
        // Drops the notices of the setup keys, so that only the checked key is measured.
        parent.notices.clear();
        PressListKey(c.key.vk, c.key.mods);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Focused(), c.focus);
        EXPECT_TRUE(Visible(c.focus));
        std::vector<Notice> expected;
        for (const auto& change : c.changes) {
            const int row = static_cast<int>(change[0]);
            // Each change becomes a pair with equal states, the question before the report: {1, 0,
            // S | F} expects both codes for row 1 with param 101.
            for (UINT code : {LVN_ITEMCHANGING, LVN_ITEMCHANGED})
                expected.push_back({code, row, change[1], change[2], static_cast<LPARAM>(100 + row)});
        }
        // An empty list of changes with fewer than two selected rows claims that no notice came,
        // as for Up on the first row. With more rows selected, as after Ctrl+A, the exact
        // comparison is skipped.
        if (!c.changes.empty() || c.selected.size() < 2) EXPECT_EQ(parent.notices, expected) << Describe(parent.notices);
        // Every notice of a range or of "all": one pair per row that changed, nothing else.
        std::set<int> changed;
        // The set counts a row once however often it was told, so a row changed twice would give
        // four notices against an expected two.
        for (const Notice& n : parent.notices) changed.insert(n.item);
        EXPECT_EQ(parent.notices.size(), 2 * changed.size()) << Describe(parent.notices);
        // The child goes before its parent, and both must be gone before the next case creates
        // them again.
        list.DestroyWindow();
        parent.DestroyWindow();
    }
}

TEST_F(ListKeys, PageKeysGoToThePageEdgeThenAPageOnAndKeepTheFocusInSight)
{
    Make(0);
    const int page = list.GetCountPerPage();
    ASSERT_GE(page, 3);
    // With a page below 15, two page steps end at row 26 at most, so the second Page Down is not
    // cut short by the end of the list.
    ASSERT_LT(page, kRows / 2);
    PressListKey(VK_NEXT);
    EXPECT_EQ(Focused(), page - 1);  // the last whole row in sight
    EXPECT_EQ(list.GetTopIndex(), 0);
    PressListKey(VK_NEXT);
    // With a page of 10, the first press reaches row 9 without scrolling; the second reaches row
    // 18 and scrolls until row 9 is on top.
    EXPECT_EQ(Focused(), 2 * (page - 1));  // the old row is now the first in sight
    EXPECT_EQ(list.GetTopIndex(), page - 1);
    EXPECT_EQ(Selected(), std::set<int>{2 * (page - 1)});
    // Going up mirrors this: the first press stops at the top row in sight, the next one scrolls a
    // page back to row 0.
    PressListKey(VK_PRIOR);
    EXPECT_EQ(Focused(), page - 1);
    PressListKey(VK_PRIOR);
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    PressListKey(VK_END);
    EXPECT_GT(list.GetTopIndex(), 0);
    EXPECT_TRUE(Visible(kRows - 1));
    PressListKey(VK_NEXT);  // nothing further down
    EXPECT_EQ(Focused(), kRows - 1);
    PressListKey(VK_PRIOR, "s");
    EXPECT_EQ(Focused(), list.GetTopIndex());
    // End left the anchor on the last row, so the range runs from there up to the new focus: with
    // row 20 on top, rows 20 to 29 make 10.
    EXPECT_EQ(Selected().size(), static_cast<std::size_t>(kRows - list.GetTopIndex()));
}

TEST_F(ListKeys, RefusedChangeStaysUndoneForKeysAndTheMouseAlike)
{
    Make(0);
    PressListKey(VK_DOWN);
    parent.refuse = 1;
    PressListKey(VK_DOWN);
    EXPECT_EQ(list.GetItemState(1, S | F), 0u);
    // The refused question is the last notice, so no LVN_ITEMCHANGED followed it.
    EXPECT_EQ(parent.notices.back(), (Notice{LVN_ITEMCHANGING, 1, 0, S | F, 101}));

    // A click on the third row: the rows it changes are told as the keys tell them.
    parent.refuse = -1;
    parent.notices.clear();
    CRect r;
    ASSERT_TRUE(list.GetItemRect(2, &r, LVIR_BOUNDS));
    list.ClientToScreen(&r);
    // SetCursorPos takes screen coordinates, hence the conversion above. An offset of 40 lands
    // inside the first column, which is 120 wide.
    SetCursorPos(r.left + 40, r.CenterPoint().y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(Selected(), std::set<int>{2});
    EXPECT_EQ(Focused(), 2);
    // Row 2 alone is told. Row 0 gave up its state during the refused Down, so the click finds no
    // other row to clear.
    const std::vector<Notice> clicked = {{LVN_ITEMCHANGING, 2, 0, S | F, 102}, {LVN_ITEMCHANGED, 2, 0, S | F, 102}};
    EXPECT_EQ(parent.notices, clicked) << Describe(parent.notices);

    // Shift+Down extends from the clicked row.
    PressListKey(VK_DOWN, "s");
    PressListKey(VK_DOWN, "s");
    EXPECT_EQ(Selected(), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Focused(), 4);
}

TEST_F(ListKeys, ProgramChangesAreToldAsKeysAreAndEmptyListsIgnoreKeys)
{
    Make(0);
    list.SetItemState(4, S | F, S | F);
    const std::vector<Notice> set = {{LVN_ITEMCHANGING, 4, 0, S | F, 104}, {LVN_ITEMCHANGED, 4, 0, S | F, 104}};
    // The log was not cleared after Make, so this also checks that filling the list and giving it
    // the keyboard changed no row's state.
    EXPECT_EQ(parent.notices, set) << Describe(parent.notices);
    PressListKey(VK_DOWN, "s");  // the program's row is no anchor: the range starts at the focus
    EXPECT_EQ(Selected(), (std::set<int>{4, 5}));
    parent.notices.clear();
    // Index -1 addresses every row, and the mask holds only the selection bit. Rows 4 and 5 lose
    // their selection, which makes two pairs, while the focus stays on row 5.
    list.SetItemState(-1, 0, S);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(parent.notices.size(), 4u) << Describe(parent.notices);
    EXPECT_EQ(Focused(), 5);
    list.DeleteAllItems();
    // Cleared after the deletion, so that only notices caused by keys on the empty list would
    // count.
    parent.notices.clear();
    for (UINT vk : {VK_DOWN, VK_END, VK_NEXT, VK_SPACE}) PressListKey(vk);
    PressListKey('A', "c");
    EXPECT_TRUE(parent.notices.empty());
    list.InsertItem(0, L"again");
    list.InsertItem(1, L"and again");
    parent.SetFocus();
    list.SetFocus();  // an emptied list gives no row the focus when it gets the keyboard back
    EXPECT_EQ(Focused(), -1);
    PressListKey(VK_DOWN);
    EXPECT_EQ(Focused(), 0);
}

// A dialog with a list among its controls: the list takes the arrows, the dialog Tab, Enter and
// Escape.
constexpr UINT kListDialog = 9102;
constexpr int kIdName = 101, kIdList = 102, kIdView = 103;

// The constructor of the global object registers the template during static initialisation, before
// a test can create the dialog. The order of the controls is the Tab order: name, list, View,
// Close.
struct ListDialogTemplate {
    ListDialogTemplate()
    {
        CDialogTemplate t(L"Lists", WS_POPUP | WS_CAPTION, 0, 0, 260, 160);
        t.EditText(kIdName, 7, 7, 100, 14, ES_AUTOHSCROLL)
            .Control(L"", kIdList, L"SysListView32", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 25, 240, 100)
            .PushButton(L"View", kIdView, 7, 135, 50, 14)
            .PushButton(L"Close", IDCANCEL, 200, 135, 50, 14);
        AfxRegisterDialogTemplate(kListDialog, t);
    }
} listDialogTemplate;

// Records commands without passing them to CDialog, so IDOK and IDCANCEL do not close the dialog
// and the test can go on using it.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kListDialog) {}
    std::vector<int> commands;
    int changes = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        if (reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED) ++changes;
        return FALSE;
    }
};

TEST(ListKeysInDialog, TabLeavesTheListEnterAndEscapeGoToTheDialog)
{
    ListDialog dlg;
    ASSERT_TRUE(dlg.Create(kListDialog));
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(kIdList));
    list->InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    for (int row = 0; row < 3; ++row) list->InsertItem(row, L"row");
    dlg.ShowWindow(SW_SHOW);
    list->SetFocus();
    PressListKey(VK_DOWN);
    PressListKey(VK_DOWN);
    EXPECT_EQ(CWnd::GetFocus(), list);  // the arrows stay with the list
    EXPECT_EQ(list->GetItemState(1, S | F), S | F);
    // The first Down gives row 0 its state; the second takes it from row 0 and gives it to row 1:
    // one change and then two.
    EXPECT_EQ(dlg.changes, 3);
    PressListKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kIdView));
    PressListKey(VK_TAB, "s");
    EXPECT_EQ(CWnd::GetFocus(), list);
    PressListKey(VK_TAB, "s");
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kIdName));
    PressListKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), list);
    // Moving the focus through the edit control can itself produce commands, since edit controls
    // report focus changes through WM_COMMAND.
    dlg.commands.clear();
    PressListKey(VK_RETURN);
    PressListKey(VK_ESCAPE);
    // Enter arrives as IDOK although no control in the template has that id; Escape arrives as
    // IDCANCEL, the id of Close.
    EXPECT_EQ(dlg.commands, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(list->GetItemState(1, S | F), S | F);  // neither key moved the list
    dlg.DestroyWindow();
}

}  // namespace
