// The themed splitter: its metrics from the theme, the layout of a 2 x 3 grid, hiding and
// showing a row or column, exchanging views, dragging a bar, and the colours it draws.
#include "ControlTestKit.h"
#include "Wendril/EXScrollBar.h"
#include "Wendril/EXSplitterWnd.h"
#include "Wendril/EXSplitterWndTheme.h"
#include "Wendril/ResClassCode.h"
#include "Wendril/ResObject.h"
#include "ui/DC.h"
#include "ui/FrameWnd.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class CPaneView : public CView {
    DECLARE_DYNCREATE(CPaneView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(250, 250, 250));
    }
    void OnInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

class COtherView : public CPaneView {
    DECLARE_DYNCREATE(COtherView)
};
IMPLEMENT_DYNCREATE(COtherView, CPaneView)

// The layout metrics are the splitter's protected members.
class CProbedSplitter : public CEXSplitterWnd {
public:
    std::array<int, 8> Metrics() const
    {
        return {m_cxSplitter, m_cySplitter, m_cxBorderShare, m_cyBorderShare, m_cxBorder, m_cyBorder, m_cxSplitterGap, m_cySplitterGap};
    }
    CRowColInfo RowInfo(int row) const { return m_pRowInfo[static_cast<std::size_t>(row)]; }
};

constexpr COLORREF kBar = RGB(200, 40, 40), kTopLeft = RGB(40, 200, 40), kBottomRight = RGB(40, 40, 200);

class Splitters : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_crSplitter = kBar;
        m_theme.m_crBorderTopLeft = kTopLeft;
        m_theme.m_crBorderBottomRight = kBottomRight;
        m_split.SetTheme(&m_theme);
        ASSERT_TRUE(m_split.CreateStatic(&m_host, 2, 3));
        m_split.MoveWindow(0, 0, 400, 300); // the host's top-right corner stays its own
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) ASSERT_TRUE(m_split.CreateView(r, c, RUNTIME_CLASS(CPaneView), CSize(100, 120), nullptr));
        m_split.RecalcLayout();
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) m_views[static_cast<std::size_t>(r * 3 + c)] = m_split.GetPane(r, c);
    }
    CWnd* View(int r, int c) const { return m_views[static_cast<std::size_t>(r * 3 + c)]; }
    CRect PlaceOf(CWnd* w) const
    {
        CRect r;
        w->GetWindowRect(&r);
        m_split.ScreenToClient(&r);
        return r;
    }
    CTestHost m_host{420, 300};
    CEXSplitterWndTheme m_theme;
    CProbedSplitter m_split;
    std::array<CWnd*, 6> m_views{};
};

TEST(EXSplitterWnd, MetricsFromTheThemeOrTheLibrary)
{
    CProbedSplitter plain;
    EXPECT_EQ(plain.Metrics(), (std::array<int, 8>{5, 5, 0, 0, 2, 2, 5, 5}));
    CEXSplitterWndTheme theme;
    theme.FitToZoom(1.0f);
    EXPECT_EQ(theme.m_cxSplitter, 5);
    theme.FitToZoom(1.5f); // truncated: 7.5 to 7, 3 stays 3
    plain.SetTheme(&theme);
    EXPECT_EQ(plain.Metrics(), (std::array<int, 8>{7, 7, 0, 0, 3, 3, 7, 7}));
    theme.m_cxBorderShare = 1;
    plain.Init();
    EXPECT_EQ(plain.Metrics()[2], 1);
    plain.SetTheme(nullptr);
    EXPECT_EQ(plain.Metrics(), (std::array<int, 8>{5, 5, 0, 0, 2, 2, 5, 5}));
    // The registry makes the theme from its class code.
    const SResObject made = CreateResObject(RES_CLASS_SPLITTERWND_THEME);
    EXPECT_NE(dynamic_cast<CEXSplitterWndTheme*>(made.theme.get()), nullptr);
}

TEST_F(Splitters, PanesByIdAndPlace)
{
    EXPECT_EQ(m_split.IdFromRowCol(1, 2), 0xE900 + 18);
    EXPECT_EQ(View(1, 2)->GetDlgCtrlID(), 0xE912);
    // Borders of 2 inside each cell, gaps of 5 between cells; the last column and row take the rest.
    EXPECT_EQ(PlaceOf(View(0, 0)), CRect(2, 2, 102, 122));
    EXPECT_EQ(PlaceOf(View(0, 1)), CRect(111, 2, 211, 122));
    EXPECT_EQ(PlaceOf(View(1, 2)), CRect(220, 131, 398, 298));
    int cur = 0, min = -1;
    m_split.GetRowInfo(1, cur, min);
    EXPECT_EQ(cur, 167);
    EXPECT_EQ(min, 0);
}

TEST_F(Splitters, HiddenRowIsParkedAndComesBack)
{
    struct Case {
        int row;
        std::array<int, 6> hiddenIds; // of the six views while the row is hidden
        int visibleHeight;
    };
    const Case cases[] = {
        {1, {0xE900, 0xE901, 0xE902, 0xE920, 0xE921, 0xE922}, 296},
        {0, {0xE920, 0xE921, 0xE922, 0xE900, 0xE901, 0xE902}, 296},
    };
    for (const Case& c : cases) {
        const CSplitterWnd::CRowColInfo other = m_split.RowInfo(1 - c.row);
        m_split.HideRow(c.row);
        EXPECT_EQ(m_split.GetRowCount(), 1);
        EXPECT_EQ(m_split.GetHiddenRow(), c.row);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m_views[static_cast<std::size_t>(i)]->GetDlgCtrlID(), c.hiddenIds[static_cast<std::size_t>(i)]) << c.row << " " << i;
            EXPECT_EQ(m_views[static_cast<std::size_t>(i)]->IsWindowVisible() != 0, i / 3 != c.row);
        }
        EXPECT_EQ(m_split.RowInfo(0).nIdealSize, other.nIdealSize);
        EXPECT_EQ(PlaceOf(View(1 - c.row, 0)).Height(), c.visibleHeight);
        // Bad rows and a second hide change nothing.
        for (const int bad : {-1, 5, 0}) m_split.HideRow(bad);
        EXPECT_EQ(m_split.GetRowCount(), 1);
        EXPECT_EQ(m_split.GetHiddenRow(), c.row);
        m_split.ShowRow();
        EXPECT_EQ(m_split.GetRowCount(), 2);
        EXPECT_EQ(m_split.GetHiddenRow(), -1);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m_views[static_cast<std::size_t>(i)]->GetDlgCtrlID(), m_split.IdFromRowCol(i / 3, i % 3));
            EXPECT_TRUE(m_views[static_cast<std::size_t>(i)]->IsWindowVisible());
        }
        EXPECT_EQ(PlaceOf(View(0, 0)), CRect(2, 2, 102, 122));
        EXPECT_EQ(PlaceOf(View(1, 2)), CRect(220, 131, 398, 298));
    }
    m_split.ShowRow(); // nothing hidden: nothing happens
    EXPECT_EQ(m_split.GetRowCount(), 2);
}

TEST_F(Splitters, HiddenColumnIsParkedAndComesBack)
{
    m_split.ShowCol();
    EXPECT_EQ(m_split.GetColumnCount(), 3);
    m_split.HideCol(1);
    EXPECT_EQ(m_split.GetColumnCount(), 2);
    EXPECT_EQ(View(0, 1)->GetDlgCtrlID(), 0xE903);
    EXPECT_EQ(View(1, 1)->GetDlgCtrlID(), 0xE913);
    EXPECT_EQ(View(0, 2)->GetDlgCtrlID(), 0xE901);
    EXPECT_EQ(PlaceOf(View(0, 2)), CRect(111, 2, 398, 122));
    m_split.HideCol(0);
    EXPECT_EQ(m_split.GetColumnCount(), 2);
    m_split.ShowCol();
    EXPECT_EQ(View(0, 1)->GetDlgCtrlID(), 0xE901);
    EXPECT_EQ(View(0, 2)->GetDlgCtrlID(), 0xE902);
    EXPECT_EQ(PlaceOf(View(0, 1)), CRect(111, 2, 211, 122));
}

TEST_F(Splitters, AOneRowSplitterHidesNothing)
{
    CEXSplitterWnd single;
    ASSERT_TRUE(single.CreateStatic(&m_host, 1, 2, WS_CHILD | WS_VISIBLE, 7));
    single.HideRow(0);
    EXPECT_EQ(single.GetRowCount(), 1);
    EXPECT_EQ(single.GetHiddenRow(), -1);
    EXPECT_FALSE(single.CreateView(0, 0, RUNTIME_CLASS(CSplitterWnd), CSize(10, 10), nullptr)); // makes no object
    EXPECT_FALSE(single.CreateStatic(&m_host, 1, 2));
    CEXSplitterWnd none;
    EXPECT_FALSE(none.CreateStatic(&m_host, 0, 2));
    EXPECT_FALSE(none.CreateStatic(&m_host, 2, 17));
}

TEST_F(Splitters, ReplaceAndSwitchViews)
{
    auto* first = dynamic_cast<CView*>(View(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_split.ReplaceView(0, 0, first), nullptr);
    EXPECT_EQ(m_split.ReplaceView(0, 0, RUNTIME_CLASS(CPaneView)), nullptr); // already of the class
    // Classes that make no view: nothing changes.
    EXPECT_EQ(m_split.ReplaceView(0, 0, RUNTIME_CLASS(CEXScrollBar)), nullptr);
    EXPECT_EQ(m_split.ReplaceView(0, 0, RUNTIME_CLASS(CFrameWnd)), nullptr);
    EXPECT_EQ(m_split.ReplaceView(0, 0, RUNTIME_CLASS(CSplitterWnd)), nullptr);
    EXPECT_EQ(m_split.ReplaceView(7, 0, RUNTIME_CLASS(COtherView)), nullptr);
    EXPECT_EQ(m_split.GetPane(0, 0), first);
    const CRect place = PlaceOf(first);
    EXPECT_EQ(m_split.ReplaceView(0, 0, RUNTIME_CLASS(COtherView)), first);
    auto* made = dynamic_cast<COtherView*>(m_split.GetPane(0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->initialUpdates, 1);
    EXPECT_EQ(PlaceOf(made), place);
    EXPECT_EQ(first->GetDlgCtrlID(), 0);
    EXPECT_FALSE(first->IsWindowVisible());
    // The first view back in its pane, then the two exchanged.
    EXPECT_EQ(m_split.ReplaceView(0, 0, first), made);
    EXPECT_EQ(m_split.GetPane(0, 0), first);
    EXPECT_EQ(m_split.SwitchView(0, 0, first), 0);
    auto* other = dynamic_cast<CView*>(View(1, 1));
    EXPECT_EQ(m_split.SwitchView(0, 0, other), 1);
    EXPECT_EQ(m_split.GetPane(0, 0), other);
    EXPECT_EQ(m_split.GetPane(1, 1), first);
    EXPECT_EQ(PlaceOf(other), place);
    made->DestroyWindow();
}

TEST_F(Splitters, DraggingABarSharesTheSpaceAnew)
{
    // The first column's bar spans x 104 to 109; its middle goes where the button comes up.
    m_split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(106, 50));
    m_split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(156, 50));
    m_split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(156, 50));
    EXPECT_EQ(PlaceOf(View(0, 0)), CRect(2, 2, 152, 122));
    EXPECT_EQ(PlaceOf(View(1, 1)).left, 161);
    // A press on a pane's border is no drag.
    m_split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 50));
    m_split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    EXPECT_EQ(PlaceOf(View(0, 0)), CRect(2, 2, 152, 122));
}

TEST_F(Splitters, BarsAndBordersInTheThemesColours)
{
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.At(106, 50), kBar);            // a bar between columns
    EXPECT_EQ(shot.At(50, 126), kBar);            // a bar between rows
    EXPECT_EQ(shot.At(106, 126), kBar);           // where they cross
    EXPECT_EQ(shot.At(0, 50), kTopLeft);          // the pane's border, outer and inner line
    EXPECT_EQ(shot.At(1, 50), kTopLeft);
    EXPECT_EQ(shot.At(103, 50), kBottomRight);
    EXPECT_EQ(shot.At(102, 50), kBottomRight);
    EXPECT_EQ(shot.At(50, 50), RGB(250, 250, 250)); // the view
    // Without a theme: the plain drawing in the system's colours.
    m_split.SetTheme(nullptr);
    m_split.Invalidate();
    m_split.UpdateWindow();
    EXPECT_EQ(CScreenShot(m_host).At(106, 50), ::GetSysColor(COLOR_BTNFACE));
}

} // namespace
