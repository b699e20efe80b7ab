// The control themes: their defaults, what FitToZoom scales and how it rounds.
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/ResObject.h"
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

TEST(ThemeTest, MarginsAndBordersTruncateTowardZero)
{
    struct Case {
        float zoom;
        int margin; // of the button and combo themes (2 by default)
        int border; // of the edit theme (3 by default)
    };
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
    EXPECT_EQ(theme.GetChannelRect(CRect(0, 0, 200, 60)), CRect(5, 22, 195, 25));
    theme.FitToZoom(1.5f);
    EXPECT_EQ(theme.m_nSideMargin, 7);
    EXPECT_EQ(theme.m_nLabelHeight, 18u);
    EXPECT_EQ(theme.m_nChannelHeight, 4u);
}

TEST(ThemeTest, FramesScaleTheirBordersCaptionsAndButtonGaps)
{
    CEXDialogTheme dialog;
    dialog.FitToZoom(1.25f);
    EXPECT_EQ(dialog.m_nBorderWidth, 5u);
    EXPECT_EQ(dialog.m_nCaptionHeight, 18u);
    EXPECT_EQ(dialog.m_nSysButtonGap, 2u);
    EXPECT_EQ(dialog.m_nSysButtonRightMargin, 0u);
    CEXFrameWndTheme frame;
    frame.FitToZoom(1.0f);
    EXPECT_EQ(frame.m_nCaptionHeight, 15u);
    frame.FitToZoom(1.25f);
    EXPECT_EQ(frame.m_nBorderWidth, 5u);
    EXPECT_EQ(frame.m_nCaptionHeight, 18u);
    CEXTabCtrlTheme tabs;
    tabs.FitToZoom(1.5f);
    EXPECT_EQ(tabs.m_nTabExtension, 3);
    EXPECT_EQ(tabs.m_nMarginX, 6);
    EXPECT_EQ(tabs.m_nMarginY, 6);
    CEXListCtrlTheme list;
    list.FitToZoom(2.5f);
    EXPECT_EQ(list.m_nCellMargin, 5);
    CEXPropertySheetExTheme sheet;
    sheet.FitToZoom(1.5f);
    EXPECT_EQ(sheet.m_nPageListWidth, 180);
}

TEST(ThemeTest, ReadingFactoryMakesTheThemesOfTheFile)
{
    struct Case {
        UINT code;
        bool made;
    };
    for (const Case c : {Case{RES_CLASS_BUTTON_THEME, true}, Case{RES_CLASS_DIALOG_THEME, true},
                         Case{RES_CLASS_TABCTRL_THEME, true}, Case{RES_CLASS_PROPERTYSHEET_THEME, true},
                         Case{RES_CLASS_STATUSBAR_THEME, true}, Case{RES_CLASS_PROPERTYSHEETEX_THEME, false},
                         Case{RES_CLASS_FRAMEWND_THEME, false}, Case{RES_CLASS_SCROLLBAR_THEME, true}})
        EXPECT_EQ(CreateResObject(c.code).theme != nullptr, c.made) << c.code;
    EXPECT_NE(dynamic_cast<CEXDialogTheme*>(CreateResObject(RES_CLASS_DIALOG_THEME).theme.get()), nullptr);
}

} // namespace
