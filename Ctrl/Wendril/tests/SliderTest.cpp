// The multi-grip slider: values, clamping, movable ranges and crossing, snapping clicks, drags,
// the wheel, its messages, and value operations without a theme.
#include "ControlTestKit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/RImageMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EXMultiSlider, ValuesAreStoredAndClampedWithoutATheme)
{
    CEXMultiSliderCtrl slider;
    double v = -1;
    EXPECT_EQ(slider.GetPos(v, 0), 0);
    ASSERT_EQ(slider.AddSelGrip(2.5), 1);
    EXPECT_EQ(slider.SetPos(12, 0, FALSE), 1);
    EXPECT_EQ(slider.GetPos(v, 0), 1);
    EXPECT_DOUBLE_EQ(v, 10.0);
    EXPECT_EQ(slider.SetCurGrip(0), 1);
    EXPECT_EQ(slider.GetPos(v, -1), 1);
    EXPECT_DOUBLE_EQ(v, 10.0);
    EXPECT_EQ(slider.MoveFirst(), 1);
    EXPECT_EQ(slider.GetValueOfSelGrip(0, v), 1);
    EXPECT_DOUBLE_EQ(v, 0.0);
    EXPECT_EQ(slider.SetPos(-3, -1, TRUE), 1);
    slider.SetDecimal(7);
    EXPECT_EQ(slider.GetDecimal(), 4);
}

TEST(EXMultiSlider, MissingGripsAndValuesOutsideAreRefused)
{
    CEXMultiSliderCtrl slider;
    double v = 0;
    struct Case {
        const char* what;
        int result;
    };
    const Case cases[] = {
        {"start outside", slider.AddStartGrip(11)},
        {"selection outside", slider.AddSelGrip(-0.5)},
        {"indicator outside", slider.AddIndicator(10.5)},
        {"no start to set", slider.SetValueOfStartGrip(1, TRUE)},
        {"no end to read", slider.GetValueOfEndGrip(v)},
        {"no selection 0", slider.SetValueOfSelGrip(0, 1, FALSE)},
        {"no indicator 3", slider.GetValueOfIndicator(3, v)},
        {"delete no start", slider.DelStartGrip(TRUE)},
        {"delete selection -1", slider.DelSelGrip(-1, FALSE)},
        {"current start missing", slider.SetCurGrip(-2)},
        {"current below -2", slider.SetCurGrip(-3)},
        {"position index -2", slider.SetPos(1, -2, FALSE)},
        {"position no current", slider.SetPos(1, -1, FALSE)},
        {"move no current", slider.MoveNext(1)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(slider.GetCurGrip(), -3);
    EXPECT_EQ(slider.AddStartGrip(1), 1);
    EXPECT_EQ(slider.AddStartGrip(2), 0); // there is one already
    EXPECT_EQ(slider.SetCurGrip(-2), 1);
    EXPECT_EQ(slider.GetCurGrip(), -2);
    EXPECT_EQ(slider.SetCurGrip(5), 0);
    EXPECT_EQ(slider.GetCurGrip(), -2);
    EXPECT_EQ(slider.DelStartGrip(FALSE), 1);
    EXPECT_EQ(slider.GetCurGrip(), -3); // the deleted grip was current
}

TEST(EXMultiSlider, CrossingIsPreventedOnlyWhenTheFlagIsOff)
{
    struct Case {
        BOOL flag;
        double reached;
    };
    for (const Case c : {Case{0, 6.0}, Case{1, 8.0}}) {
        CEXMultiSliderCtrl slider;
        slider.AddSelGrip(3);
        slider.AddSelGrip(6);
        slider.SetPreventCrossing(c.flag);
        ASSERT_EQ(slider.SetCurGrip(0), 1);
        EXPECT_EQ(slider.MoveNext(5), 1);
        double v = 0;
        slider.GetValueOfSelGrip(0, v);
        EXPECT_DOUBLE_EQ(v, c.reached) << c.flag;
    }
    // Start and end grips bound the selection grips, and selection grips the start grip.
    CEXMultiSliderCtrl slider;
    slider.AddStartGrip(2);
    slider.AddEndGrip(7);
    slider.AddSelGrip(5);
    slider.SetPos(9, 0, FALSE);
    double v = 0;
    slider.GetPos(v, 0);
    EXPECT_DOUBLE_EQ(v, 7.0);
    slider.SetCurGrip(-2);
    slider.MoveLast();
    slider.GetValueOfStartGrip(v);
    EXPECT_DOUBLE_EQ(v, 7.0);
    // SetRange clamps every grip but the indicators.
    slider.AddIndicator(9);
    slider.SetRange(3, 6, FALSE);
    slider.GetValueOfEndGrip(v);
    EXPECT_DOUBLE_EQ(v, 6.0);
    slider.GetValueOfIndicator(0, v);
    EXPECT_DOUBLE_EQ(v, 9.0);
}

TEST(EXMultiSlider, WithoutAThemeTheSystemSliderPaints)
{
    CTestHost host;
    CSliderCtrl plain;
    CEXMultiSliderCtrl themed;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &host, 1));
    ASSERT_TRUE(themed.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 80), &host, 2));
    themed.AddSelGrip(4);
    const CScreenShot shot(host);
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
}

class ThemedSliders : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_pImageChannel = m_kit.Face(3);
        m_theme.m_pGripSel = m_kit.Grip();
        m_theme.m_nLabelHeight = 14;
        m_host.watched = {WM_EXMULTISLIDER_MOVED, WM_EXMULTISLIDER_DONE};
        // Client 510 wide: the channel runs from 5 to 505, 500 pixels for the range 0 to 10.
        ASSERT_TRUE(m_slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 510, 60), &m_host, 600));
        m_slider.SetTheme(&m_theme, TRUE);
    }
    int ChannelY() const { return m_theme.GetChannelRect(CRect(0, 0, 510, 60)).CenterPoint().y; }
    CControlKit m_kit;
    CEXMultiSliderCtrlTheme m_theme;
    CTestHost m_host{600, 300};
    CEXMultiSliderCtrl m_slider;
};

TEST_F(ThemedSliders, ClickOnTheChannelSnapsTheCurrentGrip)
{
    m_slider.AddSelGrip(1.0);
    m_slider.SetCurGrip(0);
    m_slider.SetDecimal(1);
    // 213 pixels into the channel is 4.26.
    m_slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(218, ChannelY()));
    m_slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(218, ChannelY()));
    double v = 0;
    m_slider.GetPos(v, 0);
    EXPECT_NEAR(v, 4.3, 1e-9);
    PumpMessages();
    ASSERT_EQ(m_host.Count(WM_EXMULTISLIDER_MOVED), 1);
    EXPECT_EQ(m_host.messages[0].wParam, reinterpret_cast<WPARAM>(&m_slider));
    EXPECT_EQ(reinterpret_cast<SGripInfo*>(m_host.messages[0].lParam)->nID, 0);
    EXPECT_EQ(m_host.Count(WM_EXMULTISLIDER_DONE), 0); // no grip was dragged
}

TEST_F(ThemedSliders, DraggingAGripMovesItAndEndsWithAMessage)
{
    m_slider.AddSelGrip(2.0); // at x 105
    m_slider.AddSelGrip(8.0); // at x 405
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(105, ChannelY()), FaceColor(0, 4)); // the grip's picture
        EXPECT_EQ(shot.At(250, ChannelY()), FaceColor(0, 3)); // the channel
    }
    MouseTo(m_host, CPoint(405, ChannelY()));
    LeftButton(true);
    EXPECT_EQ(m_slider.GetCurGrip(), 1);
    MouseTo(m_host, CPoint(455, ChannelY()));
    LeftButton(false);
    double v = 0;
    m_slider.GetValueOfSelGrip(1, v);
    EXPECT_NEAR(v, 9.0, 1e-9);
    PumpMessages();
    EXPECT_GE(m_host.Count(WM_EXMULTISLIDER_MOVED), 1);
    EXPECT_EQ(m_host.Count(WM_EXMULTISLIDER_DONE), 1);
    // The current grip shows its second picture.
    EXPECT_EQ(CScreenShot(m_host).At(455, ChannelY()), FaceColor(1, 4));
    // The wheel steps the current grip by one and reports.
    m_slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    m_slider.GetValueOfSelGrip(1, v);
    EXPECT_NEAR(v, 8.0, 1e-9);
    PumpMessages();
    EXPECT_EQ(m_host.Count(WM_EXMULTISLIDER_DONE), 2);
}

TEST_F(ThemedSliders, GripsAddedWithoutAThemeArePlacedWhenItComes)
{
    CEXMultiSliderCtrl late;
    ASSERT_TRUE(late.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 510, 160), &m_host, 601));
    late.AddSelGrip(5.0);
    late.SetTheme(static_cast<ITheme*>(&m_theme));
    late.Invalidate();
    EXPECT_EQ(CScreenShot(m_host).At(255, 100 + ChannelY()), FaceColor(0, 4));
}

TEST_F(ThemedSliders, MessageSetsASelectionGripWithinItsRange)
{
    m_slider.AddSelGrip(1);
    m_slider.AddSelGrip(2);
    EXPECT_EQ(m_slider.SendMessage(WM_EXMULTISLIDER_SETPOS, 42, 0x00010001), 1);
    double v = 0;
    m_slider.GetValueOfSelGrip(1, v);
    EXPECT_DOUBLE_EQ(v, 10.0);
    EXPECT_EQ(m_slider.SendMessage(WM_EXMULTISLIDER_SETPOS, 4, 0x00050000), 0); // no grip 5
    EXPECT_EQ(CScreenShot(m_host).At(505, ChannelY()), FaceColor(0, 4));
}

CString Label(SGripInfo grip)
{
    CString text;
    if (grip.dValue > 0 && grip.dValue < 10) text.Format(L"at %d", grip.x);
    return text;
}

TEST_F(ThemedSliders, LabelsBoxTheirValues)
{
    m_theme.m_pFontLabel = m_kit.Font(RGB(0, 0, 0), 9);
    m_slider.TickDrawing(TRUE);
    m_slider.AddSelGrip(5);
    m_slider.Invalidate();
    const CRect band(0, 5, 510, 19);
    {
        const CScreenShot shot(m_host);
        EXPECT_GT(shot.Count(band, m_theme.m_crLabelFill), 20);
        EXPECT_GT(shot.Count(band, m_theme.m_crLabelBorder), 10);
    }
    // A function's empty text draws no box: only the grip's label remains.
    m_slider.SetFunctionToMakeTickText(&Label);
    m_slider.Invalidate();
    const CScreenShot shot(m_host);
    const CRect box = shot.Box(band, m_theme.m_crLabelBorder);
    EXPECT_LT(box.left, 255);
    EXPECT_GT(box.right, 255);
    EXPECT_GT(box.left, 200);
}

CString WideAtTheEnds(SGripInfo grip)
{
    return grip.dValue <= 0 || grip.dValue >= 10 ? CString(L"00000") : CString();
}

TEST_F(ThemedSliders, TheRangesEndLabelsStayWholeInsideTheControl)
{
    m_theme.m_pFontLabel = m_kit.Font(RGB(0, 0, 0), 9);
    m_slider.TickDrawing(TRUE);
    m_slider.SetFunctionToMakeTickText(&WideAtTheEnds);
    m_slider.Invalidate();
    const CScreenShot shot(m_host);
    // Each end's box shows its outer side whole: a border line the label's height tall.
    for (const CRect band : {CRect(0, 5, 100, 19), CRect(410, 5, 510, 19)}) {
        const CRect box = shot.Box(band, m_theme.m_crLabelBorder);
        ASSERT_FALSE(box.IsRectEmpty()) << band.left;
        const int outer = band.left == 0 ? box.left : box.right - 1;
        EXPECT_GE(shot.Count(CRect(outer, box.top, outer + 1, box.bottom), m_theme.m_crLabelBorder),
                  static_cast<int>(m_theme.m_nLabelHeight) - 1)
            << band.left;
    }
}

CString Tenths(SGripInfo grip)
{
    CString text;
    text.Format(L"%d", static_cast<int>(std::lround(grip.dValue * 10)));
    return text;
}

TEST_F(ThemedSliders, AGripsLabelLeavesOutTheEndLabelItWouldCover)
{
    m_theme.m_pFontLabel = m_kit.Font(RGB(0, 0, 0), 9);
    m_slider.TickDrawing(TRUE);
    m_slider.SetFunctionToMakeTickText(&Tenths);
    m_slider.AddSelGrip(5);
    m_slider.Invalidate();
    const CRect middle(100, 5, 410, 19);
    const CRect right(410, 5, 510, 19);
    const int alone = CScreenShot(m_host).Box(middle, m_theme.m_crLabelBorder).Width();
    ASSERT_GT(alone, 0);
    EXPECT_GT(CScreenShot(m_host).Box(right, m_theme.m_crLabelBorder).Width(), 0) << "the end's own label";
    // At 9.8 the grip's "98" would stand over the end's "100": only the grip's label shows there.
    m_slider.SetValueOfSelGrip(0, 9.8, TRUE);
    m_slider.Invalidate();
    EXPECT_EQ(CScreenShot(m_host).Box(right, m_theme.m_crLabelBorder).Width(), alone);
}

} // namespace
