// The themed button: alignment taken at subclassing, states painted from the theme's strips,
// the check mark, group-box lines, and the plain button when no theme is set.
#include "ControlTestKit.h"
#include "TestSupport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/RImageMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates the button through the API alone, so the handle has no framework object yet and
// SubclassWindow can attach one. For a child window the menu argument carries the control id,
// which comes back in the low word of WM_COMMAND.
HWND PlainButton(CWnd& parent, DWORD style, int x, int y, int w = 80, int h = 24, UINT id = 100)
{
    return CreateWindowExW(0, L"Button", L"Go", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

TEST(EXButton, SubclassingTakesTheAlignmentFromTheStyle)
{
    // The expected words are bit values: 1, 2 and 4 for left, centre and right, 16, 32 and 64 for
    // top, middle and bottom.
    struct Case {
        DWORD style;
        UINT hAlign, vAlign, type;
    };
    // Without alignment bits a push button is centred (2) and a check box or radio button starts
    // at the left (1), all in the middle vertically (32). An explicit bit wins: BS_RIGHT gives 4
    // for both kinds. Both push styles turn into BS_OWNERDRAW, while the other kinds keep their
    // type.
    const Case cases[] = {
        {BS_PUSHBUTTON, 2, 32, BS_OWNERDRAW},          {BS_DEFPUSHBUTTON, 2, 32, BS_OWNERDRAW},
        {BS_AUTOCHECKBOX, 1, 32, BS_AUTOCHECKBOX},     {BS_PUSHBUTTON | BS_RIGHT, 4, 32, BS_OWNERDRAW},
        {BS_AUTOCHECKBOX | BS_RIGHT, 4, 32, BS_AUTOCHECKBOX}, {BS_RADIOBUTTON | BS_TOP, 1, 16, BS_RADIOBUTTON},
        {BS_PUSHBUTTON | BS_BOTTOM | BS_LEFT, 1, 64, BS_OWNERDRAW}, {BS_GROUPBOX | BS_CENTER | BS_VCENTER, 2, 32, BS_GROUPBOX},
    };
    CTestHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CEXButton button;
        ASSERT_TRUE(button.SubclassWindow(PlainButton(host, c.style, 10, 10)));
        EXPECT_EQ(button.GetHAlign(), c.hAlign);
        EXPECT_EQ(button.GetVAlign(), c.vAlign);
        EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, c.type);
        // The alignment bits survive the change to owner drawing.
        EXPECT_EQ(button.GetStyle() & 0xF00u, c.style & 0xF00u);
        // Destroyed before the next case, which puts its button in the same place.
        button.DestroyWindow();
    }
}

TEST(EXButton, StateWordAndOperationsKeepTheirBits)
{
    CEXButton button;
    EXPECT_EQ(button.GetHAlign(), 2u);
    EXPECT_EQ(button.GetVAlign(), 32u);
    // 0x1234 consists of 0x1000, 0x200, 0x30 and 0x4. Only 0x30 belongs to the state, so the
    // others must be dropped and not leak into arrangement or alignment.
    button.SetState(0x1234);
    EXPECT_EQ(button.GetState(), 0x30u);
    // The reverse check: the 0x30 passed along is not part of the arrangement, so 512 alone is
    // stored and the state set before stays.
    button.SetArrange(CEXButton::ARRANGE_ICON_TOP | 0x30);
    EXPECT_EQ(button.GetArrange(), 512u);
    EXPECT_EQ(button.GetState(), 0x30u);
    button.SetAlign(4, 64);
    EXPECT_EQ(button.GetHAlign(), 4u);
    EXPECT_EQ(button.GetVAlign(), 64u);
    EXPECT_EQ(button.GetMargin(), CSize(2, 2));
    EXPECT_EQ(button.GetBkColor(), RGB(123, 123, 123));
    CEXButtonTheme theme;
    // Only the horizontal margin differs from the default, so the expected size becomes 5 by 2.
    theme.m_nMarginX = 5;
    button.SetTheme(&theme);
    // Applying a theme to a button without a window: its colour and margins, and disabled.
    EXPECT_EQ(button.GetMargin(), CSize(5, 2));
    EXPECT_EQ(button.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(button.GetState(), 64u);
    EXPECT_EQ(button.GetTextWidth(), -1);
    EXPECT_EQ(button.GetTextSize(), CSize(0, 0));
}

// Gives each test a theme whose push background is row 0 of the test faces and whose check
// background is row 5, so a pixel's colour tells which strip and column were painted. The theme
// points at objects obtained from the kit; members go in reverse order, so the host window goes
// first and the kit last.
class ThemedButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_pImagePushBk = m_kit.Face(0);
        m_theme.m_pImageCheckBk = m_kit.Face(5);
        m_theme.m_pImageCheckMark = m_kit.Mark();
        m_theme.m_pFontSetPush = m_kit.FontSet(RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(128, 128, 128));
    }
    CControlKit m_kit;
    CEXButtonTheme m_theme;
    CTestHost m_host;
};

TEST_F(ThemedButtons, PushButtonPaintsEachStateColumn)
{
    CEXButton button;
    ASSERT_TRUE(button.SubclassWindow(PlainButton(m_host, BS_PUSHBUTTON, 20, 20, 80, 24)));
    button.SetTheme(&m_theme);
    button.Invalidate();
    // A probe near the edge, clear of the caption.
    auto face = [&] { return CScreenShot(m_host).At(24, 23); };
    // FaceColor takes the column, then the row. The columns follow the state: 0 normal, 1 under
    // the pointer, 2 pressed, 3 disabled.
    EXPECT_EQ(face(), FaceColor(0, 0));
    // The centre of the button, which spans 20 to 100 across and 20 to 44 down.
    MouseTo(m_host, CPoint(60, 32));
    EXPECT_EQ(button.GetState(), 16u);
    EXPECT_EQ(face(), FaceColor(1, 0));
    LeftButton(true);
    EXPECT_EQ(button.GetState(), 32u);
    EXPECT_EQ(face(), FaceColor(2, 0));
    // The pointer is still over the button after the release, so the state falls back to 16 and
    // not to 0.
    LeftButton(false);
    EXPECT_EQ(button.GetState(), 16u);
    EXPECT_EQ(face(), FaceColor(1, 0));
    EXPECT_EQ(m_host.CountCommands(MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd)), 1);
    MouseTo(m_host, CPoint(300, 200));
    EXPECT_EQ(button.GetState(), 0u);
    EXPECT_EQ(face(), FaceColor(0, 0));
    button.EnableWindow(FALSE);
    EXPECT_EQ(button.GetState(), 64u);
    EXPECT_EQ(face(), FaceColor(3, 0));
    button.EnableWindow(TRUE);
    EXPECT_EQ(face(), FaceColor(0, 0));
    // The caption in the state's font colour, nothing of the magenta key.
    const CScreenShot shot(m_host);
    // The caption's pixel count depends on the font, so a lower bound is tested instead of an
    // exact number.
    EXPECT_GT(shot.Count(CRect(20, 20, 100, 44), RGB(255, 255, 255)), 5);
    EXPECT_EQ(shot.Count(CRect(0, 0, 400, 300), RGB(255, 0, 255)), 0);
}

TEST_F(ThemedButtons, CheckBoxDrawsItsMarkCellAtTheLeftMargin)
{
    CEXButton box;
    ASSERT_TRUE(box.SubclassWindow(PlainButton(m_host, BS_AUTOCHECKBOX, 20, 60, 100, 20, 101)));
    box.SetTheme(&m_theme);
    struct Case {
        int check;
        int row;
    };
    for (const Case c : {Case{BST_UNCHECKED, 0}, Case{BST_CHECKED, 1}}) {
        // The cell's place follows from the box at 20, 60 with a height of 20: left is 20 + 2
        // margin = 22, top is 60 + (20 - 10) / 2 = 65. Checking moves only the row, from 0 to 1.
        box.SetCheck(c.check);
        const CScreenShot shot(m_host);
        // The mark's 10 x 10 cell, vertically centred, starting at the margin.
        EXPECT_EQ(shot.Box(CRect(20, 60, 120, 80), FaceColor(0, c.row)), CRect(22, 65, 32, 75)) << c.check;
        EXPECT_EQ(shot.At(40, 62), FaceColor(0, 5)); // the check background, row 5 of the faces
    }
}

TEST_F(ThemedButtons, RadioMarkUsesTheLowerRowsAndStateThreeWhenDisabled)
{
    CEXButton radio;
    ASSERT_TRUE(radio.SubclassWindow(PlainButton(m_host, BS_AUTORADIOBUTTON, 20, 60, 100, 20, 101)));
    radio.SetTheme(&m_theme);
    // A checked radio button takes row 4 of the marks where a checked check box takes row 1;
    // disabling it then selects column 3.
    radio.SetCheck(BST_CHECKED);
    radio.EnableWindow(FALSE);
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.Box(CRect(20, 60, 120, 80), FaceColor(3, 4)), CRect(22, 65, 32, 75));
}

TEST_F(ThemedButtons, GroupBoxLinesLieOnTheirPixels)
{
    m_theme.m_pFontSetPush = nullptr; // no title: a closed frame
    CEXButton group;
    ASSERT_TRUE(group.SubclassWindow(PlainButton(m_host, BS_GROUPBOX, 100, 100, 100, 60, 102)));
    group.SetTheme(&m_theme);
    group.Invalidate();
    const CScreenShot shot(m_host);
    const COLORREF dark = m_theme.m_crDarkLine, light = m_theme.m_crLightLine;
    struct Probe {
        int x, y;
        COLORREF color;
    };
    // Offsets are from the group's corner, for a size of 100 by 60. Each side is a pair of lines,
    // dark then light going right or down: 0 and 1 at the left and top, 98 and 99 at the right, 58
    // and 59 at the bottom. The probe at 5, 0 shows that the top line has no gap near its left
    // end.
    for (const Probe p : {Probe{0, 30, dark}, Probe{1, 30, light}, Probe{50, 0, dark}, Probe{5, 0, dark},
                          Probe{50, 1, light}, Probe{98, 30, dark}, Probe{99, 30, light}, Probe{50, 58, dark},
                          Probe{50, 59, light}})
        EXPECT_EQ(shot.At(100 + p.x, 100 + p.y), p.color) << p.x << "," << p.y;
}

TEST(EXButton, WithoutAThemeEveryKindPaintsAsThePlainButton)
{
    CTestHost host;
    for (const DWORD style : {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX}) {
        SCOPED_TRACE(style);
        // The reference button stands 40 pixels above the themed one, with the same style, caption
        // and size, so each pixel is compared with the one 40 rows below it.
        const HWND plain = PlainButton(host, style, 10, 10, 90, 26, 1);
        CEXButton themed;
        ASSERT_TRUE(themed.SubclassWindow(PlainButton(host, style, 10, 50, 90, 26, 2)));
        themed.Invalidate();
        const CScreenShot shot(host);
        int differ = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 90; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
        EXPECT_EQ(differ, 0);
        themed.DestroyWindow();
        // The reference has no framework object to destroy it, and it must be gone before the next
        // style is drawn in its place.
        DestroyWindow(plain);
    }
}

} // namespace
