// The themed combo box: its parts found and subclassed, the drop list's place and size on the
// monitor, the dropped width, callers' words beside the list's records, the "*any " edit and
// the font-name box against fc-list.
#include "ControlTestKit.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/MonitorRect.h"
#include "Wendril/RImageMap.h"
#include "ui/ClientDC.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr UINT kComboId = 700;

// A host window and one combo box on it. The box is declared last so that it is destroyed before
// its parent. The host's height of 560 enters the arithmetic of the test at the monitor's bottom.
class Combos : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The items read
    // "Item 0", "Item 1" and so on.
    void Make(DWORD type, CRect rect, int items = 0)
    {
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | type, rect, &m_host, kComboId));
        for (int i = 0; i < items; ++i) {
            CString text;
            text.Format(L"Item %d", i);
            m_combo.AddString(text);
        }
    }
    // Screen coordinates, as in BoxRect, so the two rectangles can be compared directly.
    CRect ListRect()
    {
        CRect r;
        m_combo.GetDropList().GetWindowRect(&r);
        return r;
    }
    CRect BoxRect()
    {
        CRect r;
        m_combo.GetWindowRect(&r);
        return r;
    }
    CTestHost m_host{400, 560};
    CEXComboBox m_combo;
};

TEST_F(Combos, PartsAreWindowsOfTheirOwn)
{
    Make(CBS_DROPDOWN, CRect(10, 10, 150, 34), 2);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(m_combo.m_hWnd, &info));
    EXPECT_NE(info.hwndItem, m_combo.m_hWnd);
    EXPECT_TRUE(IsWindow(info.hwndList));
    EXPECT_EQ(SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 2);
    // The objects must end up on the very windows the system reported above, not on new ones.
    m_combo.SubClassChild();
    EXPECT_EQ(m_combo.GetEdit().m_hWnd, info.hwndItem);
    EXPECT_EQ(m_combo.GetDropList().m_hWnd, info.hwndList);
    EXPECT_EQ(m_combo.IsDropdown(), 1);
    // ChangeType answers 1 for success. The box then no longer counts as a drop-down, yet its edit
    // window remains and still carries the text, as the lines below show.
    EXPECT_EQ(m_combo.ChangeType(0), 1);
    EXPECT_EQ(m_combo.IsDropdown(), 0);
    // The box's text is the edit's.
    m_combo.SetWindowText(L"typed");
    CString text;
    m_combo.GetEdit().GetWindowText(text);
    EXPECT_EQ(text, L"typed");
}

TEST_F(Combos, DropListHasNoEditAndSimpleBoxesCannotChangeType)
{
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 150, 34));
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(m_combo.m_hWnd, &info));
    // Without an edit the system names the combo box itself as the item window, so there is
    // nothing for the edit object to attach to and its handle stays null.
    EXPECT_EQ(info.hwndItem, m_combo.m_hWnd);
    m_combo.SubClassChild();
    EXPECT_EQ(m_combo.GetEdit().m_hWnd, nullptr);
    EXPECT_EQ(m_combo.IsDropdown(), 0);
    CEXComboBox simple;
    ASSERT_TRUE(simple.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE, CRect(10, 50, 150, 74), &m_host, 701));
    // A refused change is reported as 0.
    EXPECT_EQ(simple.ChangeType(1), 0);
}

TEST_F(Combos, FullSizeListOpensTwoPixelsBelowAsHighAsItsItems)
{
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 150, 34), 5);
    m_host.watched = {};
    EXPECT_EQ(m_combo.SetListItemHeight(0, 16), 0);
    EXPECT_EQ(m_combo.GetListItemHeight(0), 16);
    m_combo.ShowDropDown(TRUE);
    PumpMessages();
    const CRect box = BoxRect(), list = ListRect();
    EXPECT_EQ(list.top, box.bottom + 2);
    // Five items of 16 pixels make 80, and the list window is 2 pixels higher than its items.
    EXPECT_EQ(list.Height(), 82);
    EXPECT_EQ(list.left, box.left);
    EXPECT_TRUE(m_combo.GetDropList().IsWindowVisible());
    EXPECT_EQ(m_host.CountCommands(MAKEWPARAM(kComboId, CBN_DROPDOWN), reinterpret_cast<LPARAM>(m_combo.m_hWnd)), 1);
    m_combo.ShowDropDown(FALSE);
    EXPECT_FALSE(m_combo.GetDropList().IsWindowVisible());
    EXPECT_EQ(m_host.CountCommands(MAKEWPARAM(kComboId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(m_combo.m_hWnd)), 1);
}

TEST_F(Combos, NearTheMonitorsBottomTheListOpensUpward)
{
    // The box's bottom is 36 pixels above the monitor's; the first list height is 100.
    CRect monitor;
    ASSERT_TRUE(GetMonitorRectFromPoint(CPoint(50, 50), monitor));
    // Places the host so that its bottom meets the monitor's. The box ends at 524 of 560, and the
    // 36 pixels left cannot take a list of 82.
    m_host.SetWindowPos(nullptr, 40, monitor.bottom - 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Make(CBS_DROPDOWNLIST, CRect(10, 500, 150, 524), 5);
    m_combo.SetListItemHeight(0, 16);
    m_combo.ShowDropDown(TRUE);
    const CRect box = BoxRect(), list = ListRect();
    // Opening upward, the list overlaps the box's top by 2 pixels, whereas downward it leaves a
    // gap of 2.
    EXPECT_EQ(list.bottom, box.top + 2);
    EXPECT_EQ(list.Height(), 82);
    // Asked to, it opens upward anywhere.
    m_combo.ShowDropDown(FALSE);
    m_combo.MoveWindow(10, 10, 140, 24, TRUE);
    // Neither form of MoveWindow may leave drawing locked, whether or not it asks for a repaint.
    EXPECT_FALSE(m_combo.IsLockedDraw());
    m_combo.MoveWindow(CRect(10, 10, 150, 34), FALSE);
    EXPECT_FALSE(m_combo.IsLockedDraw());
    // There is room below the box now, so only this setting can turn the list upward.
    m_combo.SetExpandDirToUp(TRUE);
    m_combo.ShowDropDown(TRUE);
    EXPECT_EQ(ListRect().bottom, BoxRect().top + 2);
    EXPECT_EQ(ListRect().Height(), 82);
    // Near the top of the screen the list is cut at the top and keeps its bottom.
    m_combo.ShowDropDown(FALSE);
    // With the host at the top, the box starts at 10 and the list must end at 12. At its full 82
    // pixels it would start at -70, so it is cut to start at 0.
    m_host.SetWindowPos(nullptr, 40, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_combo.ShowDropDown(TRUE);
    EXPECT_EQ(ListRect().top, 0);
    EXPECT_EQ(ListRect().bottom, BoxRect().top + 2);
}

TEST_F(Combos, DroppedWidthFitsTheWidestItemUpToTheMaximum)
{
    // The box is only 60 pixels wide, so the long item needs a list wider than the box.
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 70, 34));
    const wchar_t* texts[] = {L"Short", L"A considerably longer item", L"Medium item"};
    for (const wchar_t* t : texts) m_combo.AddString(t);
    m_combo.SubClassChild();
    int widest = 0;
    {
        CClientDC dc(&m_combo.GetDropList());
        for (const wchar_t* t : texts) widest = std::max<int>(widest, dc.GetTextExtent(t, static_cast<int>(wcslen(t))).cx);
    }
    // The list leaves room for the scroll bar it may show.
    const int room = widest + 6 + ::GetSystemMetrics(SM_CXVSCROLL);
    m_combo.ShowDropDown(TRUE);
    EXPECT_EQ(m_combo.SendMessage(CB_GETDROPPEDWIDTH), room);
    EXPECT_EQ(ListRect().Width(), room);
    m_combo.ShowDropDown(FALSE);
    // A maximum caps it once the width is back under the maximum.
    m_combo.SendMessage(CB_SETDROPPEDWIDTH, 60);
    // The cap lies 20 pixels below the widest text, so this width can come only from the maximum
    // and not from fitting the items.
    m_combo.SetMaxWidthToDrop(widest - 20);
    m_combo.ShowDropDown(TRUE);
    EXPECT_EQ(m_combo.SendMessage(CB_GETDROPPEDWIDTH), widest - 20);
}

TEST_F(Combos, RightAlignedListStaysInsideTheVirtualScreen)
{
    // The host's client starts 40 pixels from the screen's left edge.
    Make(CBS_DROPDOWNLIST, CRect(0, 10, 60, 34), 3);
    // Automatic fitting is turned off so that the width of 200 set next is still in force when the
    // list drops.
    m_combo.SetAutoDroppedWidth(FALSE);
    m_combo.SendMessage(CB_SETDROPPEDWIDTH, 200);
    // Lines up the right edges instead of the left ones. The box covers 40 to 100 on the screen,
    // so a list of 200 would start at -100; it keeps its right edge at 100 and is cut at 0.
    m_combo.SetBaseToDrop(FALSE);
    m_combo.ShowDropDown(TRUE);
    const CRect box = BoxRect(), list = ListRect();
    EXPECT_EQ(list.right, box.right);
    EXPECT_EQ(list.left, 0);
}

TEST_F(Combos, CallersWordsStayApartFromTheListsRecords)
{
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 150, 34), 3);
    // Stored before the list is subclassed, to see that a word already there is carried over.
    m_combo.SetItemData(1, 0xBEEF);
    EXPECT_EQ(m_combo.AddItemImage(1, 4), 1); // subclasses the list, which takes the word along
    EXPECT_EQ(m_combo.GetItemData(1), 0xBEEFu);
    // A new word must replace only the caller's value: image 4 has to survive it, and the box and
    // the list must report the same word.
    m_combo.SetItemData(1, 0xCAFE);
    EXPECT_EQ(m_combo.GetItemImage(1, 0), 4);
    EXPECT_EQ(m_combo.GetItemData(1), 0xCAFEu);
    EXPECT_EQ(m_combo.GetDropList().GetItemData(1), 0xCAFEu);
    // Only three items exist. A missing item gives CB_ERR as its word but 0 as its image count.
    EXPECT_EQ(m_combo.GetItemData(5), static_cast<DWORD_PTR>(CB_ERR));
    EXPECT_EQ(m_combo.GetItemImageCount(9), 0);
    // Item 1 moves up to index 0 and has to bring both its word and its image with it.
    m_combo.DeleteString(0);
    EXPECT_EQ(m_combo.GetItemData(0), 0xCAFEu);
    EXPECT_EQ(m_combo.GetItemImage(0, 0), 4);
}

TEST_F(Combos, ClickOnAListItemChoosesItAndCloses)
{
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 150, 34), 4);
    m_combo.SetListItemHeight(0, 16);
    m_combo.ShowDropDown(TRUE);
    CRect item;
    m_combo.GetDropList().GetItemRect(2, &item);
    // The item's rectangle is in the list's client coordinates, so the list and not the box is the
    // window the pointer is placed in.
    MouseTo(m_combo.GetDropList(), item.CenterPoint());
    LeftButton(true);
    LeftButton(false);
    EXPECT_EQ(m_combo.GetCurSel(), 2);
    EXPECT_FALSE(m_combo.GetDropList().IsWindowVisible());
    const LPARAM box = reinterpret_cast<LPARAM>(m_combo.m_hWnd);
    // One click must give one selection change and one close, even though it is made of a press
    // and a release.
    EXPECT_EQ(m_host.CountCommands(MAKEWPARAM(kComboId, CBN_SELCHANGE), box), 1);
    EXPECT_EQ(m_host.CountCommands(MAKEWPARAM(kComboId, CBN_CLOSEUP), box), 1);
}

TEST_F(Combos, AnyItemIsClearedOnEntryAndComesBackWhenLeftEmpty)
{
    Make(CBS_DROPDOWN, CRect(10, 10, 150, 34));
    m_combo.AddString(L"*ANY modality");
    m_combo.AddString(L"CT");
    m_combo.SubClassChild();
    CEXComboEdit& edit = m_combo.GetEdit();
    // The case differs from the list's "*ANY modality" on purpose: the entry must be recognised in
    // either spelling, and the text that comes back is the list's, not the one set here.
    edit.SetWindowText(L"*Any modality");
    // The focus messages are sent directly, so the outcome does not depend on which window really
    // has the focus.
    edit.SendMessage(WM_SETFOCUS);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"");
    edit.SendMessage(WM_KILLFOCUS);
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"*ANY modality");
    // Text the user typed stays.
    edit.SetWindowText(L"MR");
    edit.SendMessage(WM_KILLFOCUS);
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"MR");
}

TEST_F(Combos, ThemedFaceShowsItsStateAndArrow)
{
    CControlKit kit;
    CEXComboBoxTheme theme;
    theme.m_pImageBk = kit.Face(0);
    theme.m_pImageArrow = kit.Mark();
    // The two middle colours are for states this test never enters; only the normal white and the
    // disabled grey are looked for.
    theme.m_pFontSet = kit.FontSet(RGB(255, 255, 255), 0, 0, RGB(90, 90, 90));
    Make(CBS_DROPDOWNLIST, CRect(10, 10, 150, 34), 2);
    m_combo.SetTheme(&theme);
    // Selecting an item puts text on the face, which the count of white pixels needs.
    m_combo.SetCurSel(1);
    m_combo.Invalidate();
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(12, 12), FaceColor(0, 0));
        // The arrow cell is 10 pixels wide and ends 2 before the right edge, so 150 - 2 - 5 = 143
        // is its middle; 22 is halfway between 10 and 34.
        EXPECT_EQ(shot.At(150 - 2 - 5, 22), FaceColor(0, 0)); // the arrow's cell, normal state
        EXPECT_GT(shot.Count(CRect(10, 10, 150, 34), RGB(255, 255, 255)), 5);
        EXPECT_EQ(shot.Count(CRect(0, 0, 400, 300), RGB(255, 0, 255)), 0);
    }
    // Disabling must switch both the face, to column 3, and the text, to the fourth colour of the
    // font set.
    m_combo.EnableWindow(FALSE);
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.At(12, 12), FaceColor(3, 0));
    EXPECT_GT(shot.Count(CRect(10, 10, 150, 34), RGB(90, 90, 90)), 5);
}

TEST(EXComboBox, WithoutAThemeTheFaceIsThePlainComboBox)
{
    CTestHost host;
    CComboBox plain;
    CEXComboBox themed;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 34), &host, 1));
    ASSERT_TRUE(themed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 150, 74), &host, 2));
    // Both boxes are filled through the base class, so they hold the same text and selection and
    // can differ only in how they paint.
    for (CComboBox* c : {static_cast<CComboBox*>(&plain), static_cast<CComboBox*>(&themed)}) {
        c->AddString(L"Axial");
        c->AddString(L"Coronal");
        c->SetCurSel(1);
    }
    const CScreenShot shot(host);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 140; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
}

// Asks fontconfig's own tool for the families, as a source independent of the combo box. The set
// is empty when the tool cannot be run, which the callers take as a reason to skip.
std::set<std::string> FcListFamilies()
{
    std::set<std::string> families;
    FILE* p = popen("fc-list : family 2>/dev/null", "r");
    if (!p) return families;
    char line[1024];
    while (std::fgets(line, sizeof(line), p)) {
        std::string s(line);
        // A line may carry several names for one family. "Foo Sans,Foo Sans Light" is cut at the
        // comma to "Foo Sans"; with a single name the cut is at the newline.
        s = s.substr(0, s.find_first_of(",\n"));
        if (!s.empty()) families.insert(s);
    }
    pclose(p);
    return families;
}

TEST(EXComboBox4Font, ListsTheFamiliesFcListShows)
{
    const std::set<std::string> expected = FcListFamilies();
    if (expected.empty()) GTEST_SKIP() << "fc-list is not installed";
    CTestHost host;
    // Constructed with 1, the box stays empty after creation until RegFonts fills it and clears
    // the deferral.
    CEXComboBox4Font deferred(1);
    ASSERT_TRUE(deferred.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host, 1));
    EXPECT_EQ(deferred.GetCount(), 0);
    deferred.RegFonts();
    EXPECT_EQ(deferred.IsFillDeferred(), 0);
    std::set<std::string> listed;
    for (int i = 0; i < deferred.GetCount(); ++i) {
        CString name;
        deferred.GetLBText(i, name);
        std::string narrow;
        for (int k = 0; k < name.GetLength(); ++k) narrow += static_cast<char>(name[k]);
        listed.insert(narrow);
    }
    // A family whose name begins another's is listed once under the shorter name.
    for (const std::string& family : expected) {
        bool found = listed.count(family) != 0;
        // The rfind from position 0 tests whether the family begins with the listed name: "Foo
        // Sans Mono" counts as found when "Foo Sans" is listed.
        for (const std::string& l : listed) found = found || family.rfind(l, 0) == 0;
        EXPECT_TRUE(found) << family;
    }
    // The other direction is strict: a listed name must be a family of its own in fc-list, not
    // just the beginning of one.
    for (const std::string& l : listed) EXPECT_TRUE(expected.count(l)) << l;
    // By default the box fills itself on creation and must reach the same count as the deferred
    // one.
    CEXComboBox4Font filled;
    ASSERT_TRUE(filled.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 200, 74), &host, 2));
    EXPECT_EQ(filled.GetCount(), deferred.GetCount());
}

// A stored face is found as listed, or as the family fontconfig draws it in when this system has
// no face of that name (the settings' default Tahoma among them).
TEST(EXComboBox4Font, FindsAStoredFaceAsListedOrAsTheFamilyItIsDrawnIn)
{
    const std::set<std::string> installed = FcListFamilies();
    if (installed.empty())
        GTEST_SKIP() << "fc-list is not installed";
    CTestHost host;
    CEXComboBox4Font box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host, 1));
    ASSERT_GT(box.GetCount(), 0);
    CString first;
    box.GetLBText(0, first);
    EXPECT_EQ(box.FindFace(first), 0);
    EXPECT_EQ(box.FindFace(CString()), CB_ERR);
    // The last name is made up to match no installed face, so finding it has to go through
    // fontconfig's substitution.
    for (const char* face : {"Tahoma", "Arial", "No Such Face 0417"}) {
        std::string drawn;
        // Asks fc-match for the first family name of the face it would use. The quotes keep a name
        // with spaces in one argument.
        testkit::RunTool(std::string("fc-match -f '%{family[0]}' '") + face + "'", &drawn);
        const int index = box.FindFace(CString(face));
        ASSERT_NE(index, CB_ERR) << face << " drawn in " << drawn;
        CString name;
        box.GetLBText(index, name);
        std::string narrow;
        for (int k = 0; k < name.GetLength(); ++k)
            narrow += static_cast<char>(name[k]);
        // The listed name only has to begin the drawn one, because a longer family may be listed
        // under a shorter name.
        EXPECT_EQ(drawn.rfind(narrow, 0), 0u) << face << ": " << narrow << " listed, fc-match draws " << drawn;
    }
}

} // namespace
