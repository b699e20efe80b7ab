// The themed tab strip: records kept apart from callers' values whatever the flag does later,
// disabled tabs, the page frame and the tab pictures with the selected one drawn last.
#include "ControlTestKit.h"
#include "Wendril/EXTabCtrl.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/RImageMap.h"

#include <gtest/gtest.h>

namespace {

// A refused GetItem gives -1, so the tests can tell a missing tab from one whose value is 0; they
// store no -1 of their own.
LPARAM ParamOf(const CEXTabCtrl& tabs, int tab)
{
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    return tabs.GetItem(tab, &item) ? item.lParam : -1;
}

class Tabs : public ::testing::Test {
protected:
    // The strip sits at (10, 10) in the host, so a screenshot point is a tab rectangle's
    // coordinate plus 10. The fatal assertion keeps a test body from running without a window.
    void SetUp() override { ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &m_host, 800)); }
    // Declared before the strip and so destroyed after it: the parent object outlives its child.
    CTestHost m_host;
    CEXTabCtrl m_tabs;
};

TEST_F(Tabs, CallersValuesComeBackThroughTheRecords)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(L"Series");
    item.lParam = 42;
    EXPECT_EQ(m_tabs.InsertItem(0, &item), 0);
    EXPECT_EQ(ParamOf(m_tabs, 0), 42);
    // The mask lacks TCIF_PARAM, yet the 7 passed along has to be kept.
    EXPECT_EQ(m_tabs.InsertItem(TCIF_TEXT, 1, L"Images", -1, 7), 1);
    EXPECT_EQ(ParamOf(m_tabs, 1), 7);
    TCITEMW change{};
    change.mask = TCIF_PARAM;
    change.lParam = 99;
    EXPECT_TRUE(m_tabs.SetItem(1, &change));
    EXPECT_EQ(ParamOf(m_tabs, 1), 99);
    // Turning records off later does not turn a record into a caller's value.
    m_tabs.UseItemEnable(0);
    EXPECT_EQ(ParamOf(m_tabs, 0), 42);
    m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, L"Plain", -1, 0x1234);
    // ...nor, turned on again, a caller's value into a record.
    m_tabs.UseItemEnable(1);
    // Tab 2 went in while records were off, so its lParam is the bare 0x1234 and must not be read
    // as a record.
    EXPECT_EQ(ParamOf(m_tabs, 2), 0x1234);
    EXPECT_EQ(m_tabs.IsItemEnabled(2), 1);
    EXPECT_EQ(m_tabs.EnableItem(2, 0), 1); // gets a record now, with the caller's value in it
    EXPECT_EQ(m_tabs.IsItemEnabled(2), 0);
    EXPECT_EQ(ParamOf(m_tabs, 2), 0x1234);
    EXPECT_TRUE(m_tabs.DeleteItem(0));
    EXPECT_EQ(ParamOf(m_tabs, 0), 99);
    EXPECT_EQ(ParamOf(m_tabs, 5), -1);
    // No such tab: the value above reads as a failure, but the enabled query still answers 1.
    EXPECT_EQ(m_tabs.IsItemEnabled(5), 1);
}

TEST_F(Tabs, WithoutRecordsEveryTabIsEnabled)
{
    m_tabs.UseItemEnable(0);
    m_tabs.InsertItem(0, L"One");
    m_tabs.InsertItem(1, L"Two");
    // The 1 returned here is no sign that the tab was disabled; the next line finds it still
    // enabled.
    EXPECT_EQ(m_tabs.EnableItem(1, 0), 1);
    EXPECT_EQ(m_tabs.IsItemEnabled(1), 1);
    EXPECT_EQ(ParamOf(m_tabs, 1), 0);
}

TEST_F(Tabs, ADisabledTabIgnoresClicks)
{
    for (const wchar_t* t : {L"One", L"Two", L"Three"}) m_tabs.InsertItem(m_tabs.GetItemCount(), t);
    m_tabs.SetCurSel(0);
    m_tabs.EnableItem(1, 0);
    CRect second, third;
    m_tabs.GetItemRect(1, &second);
    m_tabs.GetItemRect(2, &third);
    MouseTo(m_tabs, second.CenterPoint());
    LeftButton(true);
    LeftButton(false);
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    // The same click on an enabled tab does select, which shows that input reaches the strip and
    // that the first click was ignored because of the tab's state.
    MouseTo(m_tabs, third.CenterPoint());
    LeftButton(true);
    LeftButton(false);
    EXPECT_EQ(m_tabs.GetCurSel(), 2);
}

TEST_F(Tabs, PageFrameLiesBelowTheSelectedTab)
{
    CRect frame = m_tabs.GetFrameRect();
    EXPECT_EQ(frame, CRect(10, 10, 310, 110)); // no tabs: the whole control
    m_tabs.InsertItem(0, L"One");
    CRect tab;
    m_tabs.GetItemRect(0, &tab);
    frame = m_tabs.GetFrameRect();
    // Tab rectangles are relative to the strip, the frame to its parent: a tab bottom of 20 would
    // put the frame's top at 30.
    EXPECT_EQ(frame, CRect(10, 10 + tab.bottom, 310, 110));
}

TEST_F(Tabs, PicturesByStateWithTheSelectedTabOnTop)
{
    CControlKit kit;
    CEXTabCtrlTheme theme;
    theme.m_pImageTab = kit.Face(0); // column: position, row: state
    theme.m_crBk = RGB(1, 2, 3);
    for (const wchar_t* t : {L"One", L"Two", L"Three"}) m_tabs.InsertItem(m_tabs.GetItemCount(), t);
    m_tabs.EnableItem(2, 0);
    m_tabs.SetCurSel(0);
    m_tabs.SetTheme(&theme);
    m_tabs.Invalidate();
    CRect t0, t1, t2;
    m_tabs.GetItemRect(0, &t0);
    m_tabs.GetItemRect(1, &t1);
    m_tabs.GetItemRect(2, &t2);
    const CScreenShot shot(m_host);
    const int y = 10 + (t1.top + t1.bottom) / 2;
    // Column 0 keeps red at 40 and green tells the row: 20 + 1 * 30 = 50 for normal, 110 for
    // disabled, 20 for selected.
    EXPECT_EQ(shot.At(10 + t1.CenterPoint().x, 10 + t1.top + 1), FaceColor(0, 1));  // normal
    EXPECT_EQ(shot.At(10 + t2.CenterPoint().x, 10 + t2.top + 1), FaceColor(0, 3));  // disabled
    EXPECT_EQ(shot.At(10 + t0.CenterPoint().x, 10 + t0.top + 1), FaceColor(0, 0));  // selected
    // The selected tab reaches 2 pixels over its neighbour.
    EXPECT_EQ(shot.At(10 + t1.left + 1, y), FaceColor(0, 0));
    // Offset 3 is past the overlap, so a selected tab drawn too wide fails here, and one drawn
    // before its neighbour fails above.
    EXPECT_EQ(shot.At(10 + t1.left + 3, y), FaceColor(0, 1));
    // Below the tabs but still inside the strip, which ends at (310, 110): the theme's background
    // colour fills it.
    EXPECT_EQ(shot.At(300, 100), RGB(1, 2, 3));
    EXPECT_EQ(shot.Count(CRect(0, 0, 400, 300), RGB(255, 0, 255)), 0);
}

TEST(EXTabCtrl, WithoutAThemeItIsThePlainTabControl)
{
    CTestHost host;
    CTabCtrl plain;
    CEXTabCtrl themed;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &host, 1));
    ASSERT_TRUE(themed.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 80), &host, 2));
    plain.InsertItem(0, L"One");
    plain.InsertItem(1, L"Two");
    themed.InsertItem(0, L"One");
    themed.InsertItem(1, L"Two");
    const CScreenShot shot(host);
    // Counting gives one failure with the number of differing pixels, out of 200 * 30 = 6000,
    // instead of one failure per pixel.
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
}

} // namespace
