// The themed label and status bar: rotation, the stored caption, transparent and solid
// backgrounds, pane borders, and the plain controls when no theme is set.
#include "ControlTestKit.h"
#include "Wendril/EXStatic.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBar.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/RFontSet.h"

#include <gtest/gtest.h>

namespace {

HWND PlainStatic(CWnd& parent, LPCWSTR text, DWORD style, int x, int y, int w = 120, int h = 24)
{
    return CreateWindowExW(0, L"Static", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xFFFF)), nullptr, nullptr);
}

TEST(EXStatic, RotationIsKeptInQuarterTurns)
{
    struct Case {
        int angle, quarters;
    };
    CEXStatic label;
    for (const Case c : {Case{900, 1}, Case{449, 0}, Case{450, 1}, Case{-2700, 2}, Case{-449, 0}, Case{1800, 2},
                         Case{2700, 3}}) {
        label.SetRotaionRatio(c.angle);
        EXPECT_EQ(label.GetRotaionRatio(), c.quarters) << c.angle;
    }
}

TEST(EXStatic, CaptionIsStoredAndCopiedOutWithItsLimit)
{
    CTestHost host;
    CEXStatic label;
    ASSERT_TRUE(label.SubclassWindow(PlainStatic(host, L"Patient", SS_LEFT, 10, 10)));
    CString caption;
    label.GetWindowTextW(caption);
    EXPECT_EQ(caption, L"Patient");
    EXPECT_EQ(label.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Study date")), 1);
    wchar_t buffer[6] = {};
    EXPECT_EQ(label.GetWindowTextW(buffer, 6), 5);
    EXPECT_STREQ(buffer, L"Study");
    EXPECT_EQ(label.GetWindowTextW(buffer, 0), 0);
    EXPECT_GT(label.GetTextWidth(), 0);
}

TEST(EXStatic, ThemeGivesColoursAndTheBackground)
{
    CControlKit kit;
    CEXStaticTheme theme;
    theme.m_pFontSet = kit.FontSet(RGB(250, 250, 250), 0, 0, RGB(90, 90, 90));
    theme.m_crBk = RGB(200, 10, 10);
    CTestHost host;
    CEXStatic transparent, solid;
    ASSERT_TRUE(transparent.SubclassWindow(PlainStatic(host, L"Over the parent", SS_LEFT, 10, 10)));
    ASSERT_TRUE(solid.SubclassWindow(PlainStatic(host, L"On its colour", SS_CENTER | SS_CENTERIMAGE, 10, 50)));
    transparent.SetTheme(&theme);
    EXPECT_EQ(transparent.GetNormalTextColor(), RGB(250, 250, 250));
    EXPECT_EQ(transparent.GetDisableTextColor(), RGB(90, 90, 90));
    EXPECT_EQ(transparent.IsTransparentBk(), 1);
    solid.SetTheme(&theme);
    solid.TransparentBk(0);
    transparent.Invalidate();
    solid.Invalidate();
    const CScreenShot shot(host);
    // The transparent label shows the parent's pixels around its caption; the other its colour.
    EXPECT_EQ(shot.At(128, 32), CTestHost::kFill);
    EXPECT_GT(shot.Count(CRect(10, 10, 130, 34), RGB(250, 250, 250)), 5);
    EXPECT_EQ(shot.At(11, 51), RGB(200, 10, 10));
    EXPECT_EQ(shot.At(128, 72), RGB(200, 10, 10));
    EXPECT_GT(shot.Count(CRect(10, 50, 130, 74), RGB(250, 250, 250)), 5);
    // Disabled: the caption takes the disabled colour; without a disabled font, none at all.
    solid.EnableWindow(FALSE);
    solid.Invalidate();
    EXPECT_GT(CScreenShot(host).Count(CRect(10, 50, 130, 74), RGB(90, 90, 90)), 5);
    theme.m_pFontSet->SetFont(3, nullptr);
    solid.Invalidate();
    const CScreenShot none(host);
    EXPECT_EQ(none.Count(CRect(10, 50, 130, 74), RGB(200, 10, 10)), 120 * 24);
}

TEST(EXStatic, WithoutAThemeTheLabelPaintsAsThePlainStatic)
{
    CTestHost host;
    const HWND plain = PlainStatic(host, L"Series", SS_LEFT, 10, 10);
    CEXStatic label;
    ASSERT_TRUE(label.SubclassWindow(PlainStatic(host, L"Series", SS_LEFT, 10, 50)));
    // Setting the text shows on both.
    SetWindowTextW(plain, L"Series 4");
    label.SetWindowText(L"Series 4");
    const CScreenShot shot(host);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
}

class StatusBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_crBk = RGB(10, 200, 10);
        m_theme.m_crPane = RGB(10, 10, 200);
        m_theme.m_pFont = m_kit.Font(RGB(255, 255, 255));
        ASSERT_TRUE(m_bar.Create(&m_host));
        const UINT ids[] = {ID_SEPARATOR, 1, 2};
        m_bar.SetIndicators(ids, 3);
        m_bar.SetPaneInfo(0, 0, SBPS_NORMAL, 80);
        m_bar.SetPaneInfo(1, 1, SBPS_POPOUT, 80);
        m_bar.SetPaneInfo(2, 2, SBPS_NOBORDERS, 80);
        m_bar.SetPaneText(0, L"Ready");
        m_bar.SetTheme(&m_theme);
    }
    CControlKit m_kit;
    CEXStatusBarTheme m_theme;
    CTestHost m_host;
    CEXStatusBar m_bar;
};

TEST_F(StatusBars, PanesHaveTheirEdgesAndTheBarItsBackground)
{
    CRect bar;
    m_bar.GetWindowRect(&bar);
    m_host.ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, 300);
    EXPECT_EQ(bar.Width(), 400);
    CRect pane[3];
    for (int i = 0; i < 3; ++i) {
        m_bar.GetItemRect(i, &pane[i]);
        pane[i].OffsetRect(bar.left, bar.top);
    }
    m_bar.Invalidate();
    const CScreenShot shot(m_host);
    const COLORREF dark = m_theme.m_crDarkEdge, light = m_theme.m_crLightEdge;
    const int mid = (pane[0].top + pane[0].bottom) / 2;
    // Normal pane: dark left and top, light right and bottom, its own colour inside.
    EXPECT_EQ(shot.At(pane[0].left, mid), dark);
    EXPECT_EQ(shot.At(pane[0].left + 10, pane[0].top), dark);
    EXPECT_EQ(shot.At(pane[0].right, mid), light);
    EXPECT_EQ(shot.At(pane[0].left + 10, pane[0].bottom), light);
    EXPECT_EQ(shot.At(pane[0].right - 2, mid), m_theme.m_crPane);
    EXPECT_GT(shot.Count(pane[0], RGB(255, 255, 255)), 5);
    // Pop-out pane: the edges change places.
    EXPECT_EQ(shot.At(pane[1].left, mid), light);
    EXPECT_EQ(shot.At(pane[1].right, mid), dark);
    // A pane without borders shows the bar's background.
    EXPECT_EQ(shot.At(pane[2].left + 40, mid), m_theme.m_crBk);
    EXPECT_EQ(shot.At(bar.left + 1, bar.top), m_theme.m_crBk);
}

TEST_F(StatusBars, WithoutAFontBordersStayAndTextsGo)
{
    m_theme.m_pFont = nullptr;
    m_bar.Invalidate();
    CRect pane;
    m_bar.GetItemRect(0, &pane);
    CRect bar;
    m_bar.GetWindowRect(&bar);
    m_host.ScreenToClient(&bar);
    pane.OffsetRect(bar.left, bar.top);
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.Count(pane, RGB(255, 255, 255)), 0);
    EXPECT_EQ(shot.At(pane.left, pane.top + 3), m_theme.m_crDarkEdge);
}

TEST(EXStatusBar, PaneOperationsRefuseIndexesOutsideTheBar)
{
    CTestHost host;
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&host));
    const UINT ids[] = {ID_SEPARATOR, 7};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    EXPECT_EQ(bar.CommandToIndex(7), 1);
    EXPECT_EQ(bar.CommandToIndex(8), -1);
    EXPECT_FALSE(bar.SetPaneText(2, L"x"));
    EXPECT_FALSE(bar.SetPaneText(-1, L"x"));
    EXPECT_EQ(bar.GetPaneText(5), CString());
    CRect r(1, 2, 3, 4);
    bar.GetItemRect(9, &r);
    EXPECT_TRUE(r.IsRectEmpty());
    // The stretching first pane takes what the second leaves.
    bar.GetItemRect(0, &r);
    EXPECT_GT(r.Width(), 250);
}

} // namespace
