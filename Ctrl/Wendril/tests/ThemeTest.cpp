// The control themes: their defaults, what FitToZoom scales and how it rounds.
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXListBoxTheme.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/ResClassCode.h"

#include <gtest/gtest.h>

namespace {

// Each case starts from fresh themes, since FitToZoom overwrites the sizes it scales and a second
// zoom would work on an already truncated result.
TEST(ThemeTest, MarginsAndBordersTruncateTowardZero)
{
    struct Case {
        float zoom;
        int margin; // of the button and combo themes (2 by default)
        int border; // of the edit theme (3 by default)
    };
    // 3 * 1.2 = 3.6 gives 3 and 3 * 0.5 = 1.5 gives 1, where rounding to nearest would give 4 and
    // 2.
    for (const Case c : {Case{1.0f, 2, 3}, Case{1.2f, 2, 3}, Case{1.5f, 3, 4}, Case{2.0f, 4, 6},
                         Case{0.5f, 1, 1}}) {
        SCOPED_TRACE(c.zoom);
        CEXButtonTheme button;
        button.FitToZoom(c.zoom);
        EXPECT_EQ(button.m_nMarginX, c.margin);
        EXPECT_EQ(button.m_nMarginY, c.margin);
        CEXComboBoxTheme combo;
        combo.FitToZoom(c.zoom);
        EXPECT_EQ(combo.m_nMarginX, c.margin);
        EXPECT_EQ(combo.m_nMarginY, c.margin);
        CEXEditTheme edit;
        edit.FitToZoom(c.zoom);
        EXPECT_EQ(edit.m_nBorderWidth, c.border);
        EXPECT_EQ(edit.m_nBorderHeight, c.border);
    }
}

TEST(ThemeTest, ColoursAndElementsNeverScale)
{
    CEXButtonTheme button;
    // An address to compare and nothing more: no font set lives there, so it must not be followed.
    CRFontSet* const fonts = reinterpret_cast<CRFontSet*>(0x10);
    button.m_pFontSetPush = fonts;
    button.FitToZoom(2.0f);
    EXPECT_EQ(button.m_crDarkLine, RGB(60, 60, 75));
    EXPECT_EQ(button.m_pFontSetPush, fonts);
    CEXStaticTheme label;
    label.FitToZoom(3.0f);
    EXPECT_EQ(label.m_crBk, RGB(108, 111, 133));
    EXPECT_EQ(label.m_bTransparent, 1);
    CEXStatusBarTheme bar;
    bar.FitToZoom(3.0f);
    EXPECT_EQ(bar.m_crLightEdge, RGB(209, 211, 231));
    CEXListBoxTheme list;
    list.FitToZoom(3.0f);
    EXPECT_EQ(list.m_crSelBk, RGB(49, 106, 197));
}

TEST(ThemeTest, ProgressThemeRegisteredAtOneAndAHalf)
{
    CEXResMngr mngr;
    mngr.SetZoom(1.5f);
    auto* theme = new CEXProgressCtrlTheme;
    // RegTheme itself applies the zoom set on the manager beforehand; the test never calls
    // FitToZoom.
    ASSERT_GE(mngr.RegTheme(7, RES_CLASS_PROGRESSCTRL_THEME, theme, 1), 0);
    EXPECT_EQ(theme->m_wBlockLength, 30);
    EXPECT_EQ(theme->m_wBlockGap, 3);
    EXPECT_EQ(theme->m_nInsetX, 4);
    EXPECT_EQ(theme->m_nInsetY, 4);
}

TEST(ThemeTest, SliderChannelFollowsMarginsAndLabelBand)
{
    CEXMultiSliderCtrlTheme theme;
    theme.m_nLabelHeight = 12;
    // The side margin of 5 comes off both ends, 0 + 5 and 200 - 5, and the channel is 25 - 22 = 3
    // high.
    EXPECT_EQ(theme.GetChannelRect(CRect(0, 0, 200, 60)), CRect(5, 22, 195, 25));
    theme.FitToZoom(1.5f);
    // Truncated again: 5 * 1.5 = 7.5 gives 7 and 3 * 1.5 = 4.5 gives 4, while 12 becomes exactly
    // 18.
    EXPECT_EQ(theme.m_nSideMargin, 7);
    EXPECT_EQ(theme.m_nLabelHeight, 18u);
    EXPECT_EQ(theme.m_nChannelHeight, 4u);
}

} // namespace
