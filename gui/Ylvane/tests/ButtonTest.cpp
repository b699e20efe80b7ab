/*
 * Tests which picture a bitmap button draws in each state, and how a button group orders, selects
 * and removes its buttons. Most tests open a CButtonBench, create buttons on it with strips of
 * known colours, and let DrawnAt draw one into a memory bitmap and read back a single pixel, whose
 * colour names the cell used. Hover states come from moving the real cursor and pumping messages,
 * so those checks need a desktop where the bench is not covered.
 */
#include "ButtonBench.h"

#include "Ylvane/XButtonBmpToggle.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XButtonTheme.h"
#include "Ylvane/XButtonThemeTB.h"
#include "Ylvane/XButtonThemeToggle.h"
#include "Ylvane/XColorPicker.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

using ylvane_test::CButtonBench;
using ylvane_test::kCellColours;

namespace {

// What the button's theme draws for that item state, at the centre of a w x h item.
std::uint32_t DrawnAt(CXButtonBmp& button, UINT itemState, int x = 10, int y = 10, int w = 20, int h = 20)
{
    // The canvas starts in 0x101010, a colour no strip holds, so a pixel the theme leaves undrawn
    // cannot pass for an expected one.
    CBitmap canvas;
    canvas.Attach(ylvane_test::MakeBitmap(
        ylvane_test::Pixels{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, 0x101010)}));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&canvas);
    DRAWITEMSTRUCT dis{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, itemState, button.GetSafeHwnd(), dc.GetSafeHdc(),
                       RECT{0, 0, w, h}, 0};
    button.DrawItem(&dis);
    const COLORREF c = dc.GetPixel(x, y);
    // The old bitmap goes back before canvas is destroyed, because GDI does not delete a bitmap
    // that is still selected into a device context.
    dc.SelectObject(old);
    // A COLORREF keeps red in its lowest byte; the test colours keep it in the highest of three,
    // so the channels are put in that order.
    return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

// Sets the cursor on the button's centre or off it, then handles the messages this causes; the
// button learns of the move only through them. The parent's lower right corner must be free of
// buttons.
void Hover(CWnd& button, bool over)
{
    CRect r;
    button.GetWindowRect(&r);
    if (over)
        SetCursorPos(r.CenterPoint().x, r.CenterPoint().y);
    else {
        CRect parent;
        button.GetParent()->GetWindowRect(&parent);
        SetCursorPos(parent.right - 3, parent.bottom - 3);  // onto the parent: the button is left
    }
    AfxPumpPendingMessages();
}

// Uses the button given, or else makes one on the heap, as the group test does for the buttons it
// hands to its group. The window must exist before the strip is loaded, and the background goes to
// the theme in use at that time: a theme set later needs its own.
template <typename Button>
Button* MakeButton(CButtonBench& bench, DWORD type, UINT id, UINT strip, UINT flags, int x = 10, Button* b = nullptr)
{
    Button* button = b != nullptr ? b : new Button();
    button->Create(L"", WS_CHILD | WS_VISIBLE | type, CRect(x, 10, x + 20, 30), &bench, id);
    button->LoadBitmaps(bench.Strips(), strip, CSize(20, 20), RGB(255, 0, 255), flags);
    button->GetTheme()->SetBkColor(RGB(255, 255, 255));
    return button;
}

} // namespace

TEST(XButtonBmp, BecomesOwnerDrawnAndKeepsItsButtonType)
{
    CButtonBench bench(0, 0, 200, 100);
    CXButtonBmp radio;
    MakeButton(bench, BS_RADIOBUTTON, 120, ylvane_test::kFiveCellStrip, 31, 10, &radio);
    EXPECT_EQ(radio.GetBtnStyle(), static_cast<DWORD>(BS_RADIOBUTTON));
    EXPECT_EQ(radio.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(radio.GetDlgBtnIDForBmp(), 120);
    // An id given to the constructor wins over the window's id 121.
    CXButtonBmp fixed(44);
    MakeButton(bench, BS_PUSHBUTTON, 121, ylvane_test::kFiveCellStrip, 31, 40, &fixed);
    EXPECT_EQ(fixed.GetDlgBtnIDForBmp(), 44);
    EXPECT_EQ(fixed.GetMask(), RGB(255, 0, 255));
    CXButtonBmp missing;
    missing.Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 5, 5), &bench, 122);
    // No strip is registered under 6999, so loading reports 0 and the button is left without
    // images.
    EXPECT_EQ(missing.LoadBitmaps(bench.Strips(), 6999, CSize(20, 20), 0, 31), 0);
    // Without a strip only the background is drawn, in the button face colour until one is set.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(DrawnAt(missing, 0), static_cast<std::uint32_t>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));
}

TEST(XButtonTheme, StateChoosesTheCellOfTheStrip)
{
    CButtonBench bench(0, 0, 300, 100);
    CXButtonBmp push, check, one, none, stacked;
    MakeButton(bench, BS_PUSHBUTTON, 101, ylvane_test::kFiveCellStrip, 31, 10, &push);
    MakeButton(bench, BS_CHECKBOX, 102, ylvane_test::kFiveCellStrip, 31, 40, &check);
    // The flags tell which images exist: 31 has five bits set for the five cells, 1 only the
    // first, and 0 none, although that button's strip does hold five.
    MakeButton(bench, BS_PUSHBUTTON, 103, ylvane_test::kOneCellStrip, 1, 70, &one);
    MakeButton(bench, BS_PUSHBUTTON, 104, ylvane_test::kFiveCellStrip, 0, 100, &none);
    MakeButton(bench, BS_PUSHBUTTON, 105, ylvane_test::kStackedStrip, 31, 130, &stacked);
    stacked.SetImgOrder(CXButtonBmp::IMG_STACKED);

    // The cells serve, from 0 to 4, the normal, hovered, pressed, selected or checked, and
    // disabled state.
    EXPECT_EQ(DrawnAt(push, 0), kCellColours[0]);
    EXPECT_EQ(DrawnAt(push, ODS_SELECTED), kCellColours[3]);
    EXPECT_EQ(DrawnAt(check, 0), kCellColours[0]);
    check.SetCheck(1, 1);
    EXPECT_EQ(DrawnAt(check, 0), kCellColours[3]);
    EXPECT_EQ(DrawnAt(push, ODS_DISABLED), kCellColours[4]);
    EXPECT_EQ(DrawnAt(stacked, ODS_DISABLED), kCellColours[4]);

    Hover(push, true);
    {
        CRect r;
        push.GetWindowRect(&r);
        // Checks that no other window lies over the button; otherwise the hover below would fail
        // for a reason outside the theme.
        EXPECT_EQ(WindowFromPoint(r.CenterPoint()), push.GetSafeHwnd()) << r.left << "," << r.top;
    }
    ASSERT_EQ(push.GetHilite(), 1);
    EXPECT_EQ(DrawnAt(push, 0), kCellColours[1]);
    push.SetLBtnDown(1);
    EXPECT_EQ(DrawnAt(push, ODS_SELECTED), kCellColours[2]);  // pressed before selected
    EXPECT_EQ(DrawnAt(push, ODS_DISABLED | ODS_SELECTED), kCellColours[4]);  // disabled before all
    // Both the pressed and the hover state must be gone before the normal cell can return.
    push.SetLBtnDown(0);
    Hover(push, false);
    EXPECT_EQ(push.GetHilite(), 0);
    EXPECT_EQ(DrawnAt(push, 0), kCellColours[0]);

    // With a single image the states have no cells of their own and fall back to the first.
    for (const UINT state : {0u, UINT(ODS_SELECTED), UINT(ODS_DISABLED)})
        EXPECT_EQ(DrawnAt(one, state), 0x00FFFFu) << state;
    // No image at all: the background only.
    EXPECT_EQ(DrawnAt(none, 0), 0xFFFFFFu);
    // Another image order draws nothing but the background.
    push.SetImgOrder(5);
    EXPECT_EQ(DrawnAt(push, 0), 0xFFFFFFu);
}

TEST(XButtonTheme, ToolbarIconsKeepTheMaskAtTheirOwnSizeOnly)
{
    CButtonBench bench(0, 0, 200, 100);
    CXButtonBmp icon;
    MakeButton(bench, BS_PUSHBUTTON, 111, ylvane_test::kToolbarStrip, XBTN_IMG_NORMAL | XBTN_IMG_HOVER, 10, &icon);
    // The button gets this theme in place of the one MakeButton coloured, so the background is set
    // again. The pointer is used after SetTheme too, which needs the button to keep this very
    // object.
    auto* theme = new CXButtonThemeTB(0);
    theme->SetBkColor(RGB(255, 255, 255));
    icon.SetTheme(theme);
    // At 24 x 24 the icon is drawn in its own size: the magenta at (2, 2) gives way to the
    // background, and (12, 12) lies in the icon's square from 8 to 15.
    EXPECT_EQ(DrawnAt(icon, 0, 2, 2, 24, 24), 0xFFFFFFu);
    EXPECT_EQ(DrawnAt(icon, 0, 12, 12, 24, 24), ylvane_test::kIconColour);
    // At 30 x 30 the image is stretched and the mask colour stays visible. The point (15, 15)
    // corresponds to 15 * 24 / 30 = 12 in the strip, again inside the square.
    EXPECT_EQ(DrawnAt(icon, 0, 2, 2, 30, 30), ylvane_test::kMagenta);
    EXPECT_EQ(DrawnAt(icon, 0, 15, 15, 30, 30), ylvane_test::kIconColour);
    const CXButtonThemeTB copy(*theme);
    EXPECT_EQ(copy.GetIconSet(), 0);
    EXPECT_EQ(copy.GetBkColor(), RGB(255, 255, 255));
}

TEST(XButtonThemeToggle, OnAndOffImagesByToggleStateAndSelection)
{
    CButtonBench bench(0, 0, 200, 100);
    // The image number is twice the toggle state plus one when selected: toggle 1 with
    // ODS_SELECTED gives image 3. With flags 3 there are only the two off images, and a toggled
    // button falls back to image 0. In the second set image 2 has colour 3 - 2 = 1.
    const struct {
        UINT flags;
        int toggle;
        UINT itemState;
        int imageSet;
        std::uint32_t expected;
    } cases[] = {
        {15, 0, 0, 0, kCellColours[0]},
        {15, 0, ODS_SELECTED, 0, kCellColours[1]},
        {15, 1, 0, 0, kCellColours[2]},
        {15, 1, ODS_SELECTED, 0, kCellColours[3]},
        {3, 1, ODS_SELECTED, 0, kCellColours[0]},  // on without on images
        {15, 1, 0, 1, kCellColours[1]},            // the second image set
    };
    for (const auto& c : cases) {
        CXButtonBmpToggle button(c.imageSet);
        button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 20, 20), &bench, 130);
        // The toggle strip holds four images a row; its flags only say which exist.
        button.LoadBitmaps(bench.Strips(), ylvane_test::kToggleStrip, CSize(20, 20), 0, c.flags);
        button.SetTheme(new CXButtonThemeToggle);
        button.SetToggle(c.toggle);
        const int n = c.flags == 15 ? 4 : 2;
        // With fewer images the cells are wider: probe the left quarter of the first cell.
        const std::uint32_t drawn = DrawnAt(button, c.itemState, n == 4 ? 10 : 4, n == 4 ? 10 : 4);
        EXPECT_EQ(drawn, c.expected) << c.flags << " " << c.toggle << " " << c.itemState;
        // Removes the child window, so that the next case can use id 130 and the same place again.
        button.DestroyWindow();
    }
}

TEST(XButtonGroup, OrderRadioAndCheckAll)
{
    CButtonBench bench(0, 0, 300, 100);
    CXButtonGroup group;
    auto* first = MakeButton<CXButtonBmp>(bench, BS_RADIOBUTTON, 201, ylvane_test::kFiveCellStrip, 31, 10);
    auto* second = MakeButton<CXButtonBmp>(bench, BS_RADIOBUTTON, 202, ylvane_test::kFiveCellStrip, 31, 40);
    auto* push = MakeButton<CXButtonBmp>(bench, BS_PUSHBUTTON, 203, ylvane_test::kFiveCellStrip, 31, 70);
    EXPECT_EQ(group.AddButton(first), 1);
    // Inserting at the position equal to the count is refused with -1; only AddButton appends.
    EXPECT_EQ(group.InsertButton(group.GetCount(), second), -1);
    EXPECT_EQ(group.AddButton(second), 1);
    // The order is now first, push, second, which the positions below rely on.
    EXPECT_EQ(group.InsertButton(1, push), 1);
    ASSERT_EQ(group.GetCount(), 3);
    EXPECT_EQ(group.GetButton(1), push);
    // The suffix u chooses the overload that looks up a control id; a plain int is a position. An
    // unknown id and a position past the end both give null.
    EXPECT_EQ(group.GetButton(202u), second);
    EXPECT_EQ(group.GetButton(999u), nullptr);
    EXPECT_EQ(group.GetButton(3), nullptr);

    // Selecting one radio button also clears the other, so at most one is checked. The same split
    // between id and position applies here.
    EXPECT_EQ(group.SetRadioButton(202u), 1);
    EXPECT_EQ(group.GetRadioButton(), second);
    EXPECT_EQ(first->GetCheck(), 0);
    EXPECT_EQ(group.SetRadioButton(0), 1);
    EXPECT_EQ(group.GetRadioButton(), first);
    EXPECT_EQ(second->GetCheck(), 0);
    // A push button is no radio target: nothing changes.
    EXPECT_EQ(group.SetRadioButton(203u), 1);
    EXPECT_EQ(first->GetCheck(), 1);
    EXPECT_EQ(push->GetCheck(), 0);
    // A position without a button gives 0, unlike the push button above, which gives 1 though
    // nothing changes.
    EXPECT_EQ(group.SetRadioButton(7), 0);

    // The count itself is no valid position, so the swap is refused and the order stays.
    EXPECT_EQ(group.SwapButton(0, group.GetCount()), 0);
    EXPECT_EQ(group.GetButton(0), first);
    EXPECT_EQ(group.SwapButton(0, 2), 1);
    EXPECT_EQ(group.GetButton(0), second);

    // Sets the check on every member whatever its type, both radio buttons included, and so does
    // not keep to a single choice.
    EXPECT_EQ(group.SetCheckAllButton(1), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(group.GetButton(i)->GetCheck(), 1);
    EXPECT_EQ(group.ShowButton(5, 0), 0);
    // The result 0 is no sign of failure here: the buttons are hidden all the same, as the next
    // line shows.
    EXPECT_EQ(group.ShowButtonGroup(0), 0);
    EXPECT_FALSE(push->IsWindowVisible());

    // The handle is read beforehand, since push must not be used once the group has removed it.
    const HWND pushWindow = push->GetSafeHwnd();
    EXPECT_EQ(group.RemoveButton(1), 1);
    EXPECT_FALSE(IsWindow(pushWindow));
    // A position out of range still returns 1, but the count shows that nothing was removed.
    EXPECT_EQ(group.RemoveButton(9), 1);
    EXPECT_EQ(group.GetCount(), 2);
}

TEST(XButtonBase, SameCheckTwiceDoesNotRedraw)
{
    CButtonBench bench(0, 0, 200, 100);
    CXButtonBmp button;
    MakeButton(bench, BS_CHECKBOX, 140, ylvane_test::kFiveCellStrip, 31, 10, &button);
    // Handles the paints left over from creation first, so that they are not counted below.
    AfxPumpPendingMessages();
    // Count the paints through the owner-drawn path.
    struct CountingTheme : CXButtonTheme {
        // The counter lives in the test, because the theme itself is handed over to the button.
        int* draws;
        explicit CountingTheme(int* d) : draws(d) {}
        int DrawItem(DRAWITEMSTRUCT* dis, CXButtonBmp* b) override
        {
            ++*draws;
            return CXButtonTheme::DrawItem(dis, b);
        }
    };
    int draws = 0;
    button.SetTheme(new CountingTheme(&draws));
    button.SetCheck(1, 1);
    const int afterFirst = draws;
    // At least one, as the number of paints for a single change is not fixed; the later checks
    // compare with this count.
    EXPECT_GE(afterFirst, 1);
    button.SetCheck(1, 1);
    EXPECT_EQ(draws, afterFirst);
    // A second argument of 0 changes the state without drawing, so the count must stay although
    // the check is cleared.
    button.SetCheck(0, 0);
    EXPECT_EQ(draws, afterFirst);
    EXPECT_EQ(button.GetCheck(), 0);

    CXColorPicker picker;
    // Three different channel values would reveal a swap of red and blue.
    picker.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(picker.GetColor(), RGB(1, 2, 3));
}
