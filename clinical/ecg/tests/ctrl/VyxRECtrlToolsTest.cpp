// The report control's tools driven by mouse messages posted to it in an offscreen window and
// read back from the screen: durations, amplitudes and QTc measures, editing them, tick marks;
// compared reports over the report and in panes, dragging the compared one; the magnifier
// glass against a picture of the report at four times the cell size.
#include "../DraskenTestKit.h"
#include "CtrlTestKit.h"

#include "ecg/VyxRECtrl.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREFile.h"

#include "common/VyxLibRes.h"

#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vyx_re_ctrl_tools_test {

namespace fs = std::filesystem;
using ctrltest::GrabClient;
using ctrltest::Pump;
using draskentest::Wide;

void Post(CWnd& window, UINT message, CPoint point)
{
    window.PostMessageW(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

// A left drag in three steps.
void Drag(CWnd& window, CPoint from, CPoint to)
{
    Post(window, WM_LBUTTONDOWN, from);
    Post(window, WM_MOUSEMOVE, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    Post(window, WM_MOUSEMOVE, to);
    Post(window, WM_LBUTTONUP, to);
    Pump();
}

CPoint CentreOf(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class ToolCtrl : public ::testing::Test {
protected:
    CWnd frame;
    VyxRECtrl ctrl;
    fs::path dir;

    void Open(int width, int height)
    {
        ASSERT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 1);
        dir = draskentest::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"Tools", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                   nullptr, nullptr));
        ASSERT_TRUE(ctrl.Create(WS_VISIBLE, CRect(0, 0, width, height), &frame, 1));
        ctrltest::FillLeadII(ctrl);
        ASSERT_TRUE(ctrl.ImportDesign(Wide(ctrltest::WriteDesign(dir, ctrl))));
        Pump();
    }
    void SetUp() override { Open(1200, 900); }
    void TearDown() override
    {
        ctrl.DestroyWindow();
        frame.DestroyWindow();
    }
    void SetSpeedAndGain(VYX_ECG_SPEED speed, VYX_ECG_GAIN gain)
    {
        __VYX_RE_DISPLAY_INFO info = ctrl.GetDocument().GetDisplayInfo();
        info.nSpeed = speed;
        info.nLimbGain = gain;
        ctrl.SetDisplayInfo(info);
        ctrl.UpdateWindow();
        Pump();
    }
    std::string Text(int index)
    {
        const auto* m = ctrl.GetMeasure(index);
        return m ? draskentest::Narrow(m->text) : std::string("(none)");
    }
    // A report of its own written to the folder: twelve flat leads at 0.5 mV.
    fs::path WriteReport(const std::string& name, const wchar_t* patient)
    {
        VyxREFile file;
        draskentest::FillTwelveLeads(file, 4, 100);
        file.m_WaveInfo.nLeadCount = 12;
        file.m_PatientInfo.ID = patient;
        const fs::path path = dir / name;
        EXPECT_EQ(file.SaveAs(Wide(path)), 1);
        return path;
    }
};

// The measure line's half-transparent blue (the darker blue of the value text is left out): its first and last
// column and its middle row.
constexpr const char* kMeasureLine = R"(
r, g, b = a[:,:,0], a[:,:,1], a[:,:,2]
blue = (b > 200) & (b - r > 70) & (b - g > 70)
rows = np.where(blue.sum(axis=1) > 50)[0]
ys, xs = np.nonzero(blue[rows.min():rows.max() + 1] if len(rows) else blue[:0])
out('line', [xs.min(), xs.max() + 1, round(rows.mean())] if len(xs) else [])
)";

// At 25 mm/s, 10 mm/mV, zoom 100 and 4 pixels per millimetre; the page starts at (100, 100).
TEST_F(ToolCtrl, MeasuresTakeTheirValuesFromTheDragAndFollowSpeedAndGain)
{
    ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
    Drag(ctrl, CPoint(300, 400), CPoint(400, 400));
    ASSERT_EQ(ctrl.GetMeasureCount(), 1);
    EXPECT_EQ(Text(0), "25.00 mm / 1.00 sec");
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(0)->x, 50);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(0)->y, 75);
    // The line lies where the mouse drew it.
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 1200, 900), dir / "measure.ppm"), kMeasureLine);
    EXPECT_EQ(m["line"], (std::vector<double>{300, 400, 400}));
    // The value stays; the line is drawn again at the new speed.
    SetSpeedAndGain(VYX_ECG_SPEED_50, VYX_ECG_GAIN_10);
    EXPECT_EQ(Text(0), "50.00 mm / 1.00 sec");
    SetSpeedAndGain(VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
    // Right to left is the same measure.
    Drag(ctrl, CPoint(400, 600), CPoint(300, 600));
    ASSERT_EQ(ctrl.GetMeasureCount(), 2);
    EXPECT_EQ(Text(1), Text(0));
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(1)->x, 50);
    // Amplitudes, downwards or upwards.
    ctrl.SetDragMode(VYX_RE_DRAG_VERT_MEASURE);
    Drag(ctrl, CPoint(700, 300), CPoint(700, 340));
    Drag(ctrl, CPoint(800, 340), CPoint(800, 300));
    ASSERT_EQ(ctrl.GetMeasureCount(), 4);
    EXPECT_EQ(Text(2), "10.00 mm / 1.0 mV");
    EXPECT_EQ(Text(3), Text(2));
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(3)->y, 50);
    // A smart drag makes both.
    ctrl.SetDragMode(VYX_RE_DRAG_SMART_MEASURE);
    Drag(ctrl, CPoint(500, 700), CPoint(600, 660));
    ASSERT_EQ(ctrl.GetMeasureCount(), 6);
    EXPECT_EQ(Text(4), "25.00 mm / 1.00 sec");
    EXPECT_EQ(Text(5), "10.00 mm / 1.0 mV");
    EXPECT_EQ(VyxRECtrl::GetMeasureString(static_cast<VyxRECtrl::MEASURE_TYPE>(7), 1, VYX_ECG_SPEED_25, VYX_ECG_GAIN_10),
              CString(L"n/a"));
    ctrl.ClearMeasure(1);
    EXPECT_EQ(ctrl.GetMeasureCount(), 0);
}

TEST_F(ToolCtrl, QTcFromAQTAndAnRRDragAndAThirdStartsAnew)
{
    ctrl.SetDragMode(VYX_RE_DRAG_QTC);
    EXPECT_EQ(draskentest::Narrow(ctrl.GetQTcText()), "QT = 0, RR = 0, QTc = ?");
    Drag(ctrl, CPoint(300, 400), CPoint(340, 400));
    EXPECT_EQ(draskentest::Narrow(ctrl.GetQTcText()), "QT = 400 msec, RR = 0 msec, QTc = ?");
    Drag(ctrl, CPoint(300, 500), CPoint(400, 500));
    EXPECT_EQ(draskentest::Narrow(ctrl.GetQTcText()), "QT = 400 msec, RR = 1000 msec, QTc = 400 msec");
    ASSERT_EQ(ctrl.GetMeasureCount(), 2);
    EXPECT_EQ(Text(0), "QT 400 msec");
    EXPECT_EQ(Text(1), "RR 1000 msec");
    Drag(ctrl, CPoint(300, 600), CPoint(320, 600));
    ASSERT_EQ(ctrl.GetMeasureCount(), 1);
    EXPECT_EQ(Text(0), "QT 200 msec");
    // Another tool ends QTc measuring and its measures.
    ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
    EXPECT_EQ(ctrl.GetMeasureCount(), 0);
    EXPECT_FLOAT_EQ(VyxRECtrl::CalculateQTc(0.36f, 0.81f), 0.4f);
}

TEST_F(ToolCtrl, EditingMovesAndResizesAMeasureAndAShortOneStays)
{
    ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
    Drag(ctrl, CPoint(300, 400), CPoint(400, 400));
    ctrl.UpdateWindow();
    Pump();
    // The label moves the measure by the drag without changing its value.
    const CPoint label = CentreOf(ctrl.GetMeasure(0)->rcValue);
    Drag(ctrl, label, label + CPoint(40, 20));
    ASSERT_EQ(ctrl.GetMeasureCount(), 1);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(0)->x, 60);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(0)->y, 80);
    EXPECT_EQ(Text(0), "25.00 mm / 1.00 sec");
    EXPECT_EQ(ctrl.GetDragMode(), VYX_RE_DRAG_HORZ_MEASURE);
    // Its right end lengthens it.
    ctrl.UpdateWindow();
    Pump();
    const RECT line = ctrl.GetMeasure(0)->rcLine;
    const CPoint right(line.right - 5, (line.top + line.bottom) / 2);
    Drag(ctrl, right, right + CPoint(100, 30));
    ASSERT_EQ(ctrl.GetMeasureCount(), 1);
    // The right end goes to the mouse, on the measure's row; the left end stays at 340.
    const double resized = (right.x + 100 - 340) / 100.0;
    EXPECT_NEAR(ctrl.GetMeasure(0)->value, resized, 0.001);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(0)->x, 60);
    // A click makes a measure of no length; a click on it keeps it where it was.
    Post(ctrl, WM_LBUTTONDOWN, CPoint(900, 300));
    Post(ctrl, WM_LBUTTONUP, CPoint(900, 300));
    Pump();
    ctrl.UpdateWindow();
    Pump();
    ASSERT_EQ(ctrl.GetMeasureCount(), 2);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(1)->length, 0);
    EXPECT_EQ(ctrl.HitTest_Measure(1, CPoint(900, 300)), -1);
    Post(ctrl, WM_LBUTTONDOWN, CPoint(900, 300));
    Post(ctrl, WM_LBUTTONUP, CPoint(900, 300));
    Pump();
    ASSERT_EQ(ctrl.GetMeasureCount(), 3);
    EXPECT_FLOAT_EQ(ctrl.GetMeasure(1)->x, 200);
    EXPECT_NEAR(ctrl.GetMeasure(0)->value, resized, 0.001);
}

// Columns where most rows are in the tick pen's colour over the page.
constexpr const char* kTickColumns = R"(
r, g, b = a[:,:,0], a[:,:,1], a[:,:,2]
tick = (b - r > 60) & (b > 180) & (np.abs(r - g) < 40)
out('ticks', centres(np.where(tick[100:800].sum(axis=0) > 500)[0]))
)";

TEST_F(ToolCtrl, TickMarksRepeatAHorizontalMeasureAcrossThePage)
{
    ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
    ctrl.ShowTick(1);
    // 20 mm from 30 mm: ticks every 20 mm at 10, 30, 50 ... 230 mm.
    Drag(ctrl, CPoint(100 + 120, 300), CPoint(100 + 200, 300));
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 1200, 900), dir / "ticks.ppm"), kTickColumns);
    ASSERT_EQ(m["ticks"].size(), 12u) << ::testing::PrintToString(m["ticks"]);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(m["ticks"][k], 100 + (10 + 20 * k) * 4, 2) << k;
    // Not with two measures.
    Drag(ctrl, CPoint(300, 500), CPoint(400, 500));
    m = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 1200, 900), dir / "two.ppm"), kTickColumns);
    EXPECT_TRUE(m["ticks"].empty());
}

TEST_F(ToolCtrl, CompareIdsPanesAndTheirSeparators)
{
    UINT id = 99;
    EXPECT_FALSE(ctrl.AddCompare(Wide(dir / "missing.xml"), Gdiplus::Color(255, 255, 0, 0), id));
    std::ofstream(dir / "text.xml") << "not a report";
    EXPECT_FALSE(ctrl.AddCompare(Wide(dir / "text.xml"), Gdiplus::Color(255, 255, 0, 0), id));
    EXPECT_EQ(id, 99u);
    EXPECT_EQ(ctrl.GetCompareCount(), 0);
    const fs::path a = WriteReport("a.xml", L"PID-A"), b = WriteReport("b.xml", L"PID-B");
    ASSERT_TRUE(ctrl.AddCompare(Wide(a), Gdiplus::Color(255, 255, 0, 0), id));
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(ctrl.AddCompare(Wide(b), Gdiplus::Color(255, 0, 0, 255), id));
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(ctrl.GetCurrentCompare()->id, 2u);
    EXPECT_FLOAT_EQ(ctrl.GetCompareItem(0)->offsetX, 1);
    ctrl.RemoveCompare(2);
    EXPECT_EQ(ctrl.GetCurrentCompare(), nullptr);
    ctrl.RemoveCompareAll(1);
    ASSERT_TRUE(ctrl.AddCompare(Wide(a), Gdiplus::Color(255, 255, 0, 0), id));
    EXPECT_EQ(id, 1u);
    ctrl.SetCompareMode(5);
    EXPECT_EQ(ctrl.GetCompareMode(), 0);
    // Side by side in a 900-pixel client: panes at 0, 300 and 600, separated by black lines.
    ASSERT_TRUE(ctrl.AddCompare(Wide(b), Gdiplus::Color(255, 0, 0, 255), id));
    ctrl.MoveWindow(0, 0, 900, 700);
    ctrl.SetCompareMode(2);
    ctrl.SetZoom(25, 1);
    Pump();
    EXPECT_FLOAT_EQ(ctrl.GetPaneWidth(), 300);
    auto m = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 900, 700), dir / "panes.ppm"), R"(
black = (a.sum(axis=2) < 60)
out('separators', centres(np.where(black.sum(axis=0) > 0.9 * a.shape[0])[0]))
)");
    ASSERT_EQ(m["separators"].size(), 2u) << ::testing::PrintToString(m["separators"]);
    EXPECT_NEAR(m["separators"][0], 300, 2);
    EXPECT_NEAR(m["separators"][1], 600, 2);
    EXPECT_EQ(draskentest::Narrow(VyxRECtrl::GetOverlayInfoText(&ctrl)).substr(0, 1), "\n");
}

// The compared trace's pixels: its colour blended over the white page at the alpha.
constexpr const char* kOverlayTrace = R"(
red = (np.abs(a[:,:,0] - 255) < 3) & (np.abs(a[:,:,1] - 51) < 4) & (np.abs(a[:,:,2] - 51) < 4)
ys, xs = np.nonzero(red)
out('red', [len(xs), xs.min() if len(xs) else -1, ys.min() if len(ys) else -1])
dark = a.sum(axis=2) < 100
ys, xs = np.nonzero(dark[150:750, 150:1050])
out('own', [len(xs), xs.min() + 150 if len(xs) else -1, ys.min() + 150 if len(ys) else -1])
)";

TEST_F(ToolCtrl, OverlayBlendsTheComparedTraceAndADragMovesOnlyIt)
{
    // A wide trace has pixels that the compared colour covers once, whole.
    ASSERT_TRUE(ctrl.ImportDesign(Wide(ctrltest::WriteDesign(dir, ctrl, 6))));
    UINT id = 0;
    ctrl.SetCompareMode(0);
    ASSERT_TRUE(ctrl.AddCompare(Wide(WriteReport("a.xml", L"PID-A")), Gdiplus::Color(255, 255, 0, 0), id));
    ctrl.SetCompareOffset(id, 0, 25);
    ctrl.Refresh();
    auto before = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 1200, 900), dir / "over.ppm"), kOverlayTrace);
    ASSERT_GT(before["red"][0], 500);
    ctrl.SetDragMode(VYX_RE_DRAG_MOVE_COMPARE);
    Drag(ctrl, CPoint(600, 500), CPoint(640, 520));
    EXPECT_NEAR(ctrl.GetCurrentCompare()->offsetX, 10, 0.01);
    EXPECT_NEAR(ctrl.GetCurrentCompare()->offsetY, 30, 0.01);
    auto after = draskentest::MeasurePicture(GrabClient(ctrl, CRect(0, 0, 1200, 900), dir / "moved.ppm"), kOverlayTrace);
    EXPECT_NEAR(after["red"][1], before["red"][1] + 40, 2);
    EXPECT_NEAR(after["red"][2], before["red"][2] + 20, 2);
    EXPECT_EQ(after["own"][1], before["own"][1]);
    EXPECT_EQ(after["own"][2], before["own"][2]);
}

// The glass (a 500-pixel circle about (600, 450)) against the report drawn at 16 pixels per
// millimetre, cut about the same point of the page: the correlation of their grey levels.
constexpr const char* kGlassAgainstPicture = R"(
from PIL import Image
ref = np.asarray(Image.open(REF).convert('RGB')).astype(float)[1150:1650, 1750:2250].sum(axis=2)
glass = a.astype(float).sum(axis=2)
yy, xx = np.mgrid[0:500, 0:500]
inside = (yy - 250) ** 2 + (xx - 250) ** 2 < 235 ** 2
out('corr', [np.corrcoef(glass[inside], ref[inside])[0, 1]])
out('dark', [(glass[inside] < 500).sum(), (ref[inside] < 500).sum()])
)";

// Pixels that differ between two pictures of the client outside a rectangle.
std::string OutsideDifferences(int left, int top, int right, int bottom, const fs::path& other)
{
    return "b = np.asarray(Image.open(" + testkit::Quote(other) + ").convert('RGB')).astype(int)\n"
           "keep = np.ones(a.shape[:2], bool)\n"
           "keep[" + std::to_string(top) + ":" + std::to_string(bottom) + ", " + std::to_string(left) + ":" +
           std::to_string(right) + "] = False\n"
           "out('changed', [(np.abs(a - b).sum(axis=2)[keep] > 0).sum()])\n";
}

TEST_F(ToolCtrl, GlassMagnifiesByTheCellSizeAndLeavesNothingBehind)
{
    ctrl.GetGlassOutlinePen().SetPenNull(1);
    ctrl.GetGlassCenterPen().SetPenNull(1);
    const CRect client(0, 0, 1200, 900);
    const fs::path plain = GrabClient(ctrl, client, dir / "plain.ppm");
    ctrl.SetDragMode(VYX_RE_DRAG_GLASS);
    Post(ctrl, WM_LBUTTONDOWN, CPoint(600, 450));
    Pump();
    const fs::path glass = GrabClient(ctrl, CRect(350, 200, 850, 700), dir / "glass.ppm");
    VyxREDocument reference;
    ASSERT_EQ(reference.Copy(&ctrl.GetDocument(), 0), 1);
    reference.SetPixelPerMM(16);
    reference.RefreshData(&ctrl.GetDataSource());
    const fs::path png = dir / "reference.png";
    ASSERT_EQ(reference.MakeImagePage(0, Wide(png), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
    auto m = draskentest::MeasurePicture(glass, "REF = " + testkit::Quote(png) + "\n" + kGlassAgainstPicture);
    ASSERT_EQ(m["corr"].size(), 1u);
    EXPECT_GT(m["corr"][0], 0.9);
    EXPECT_GT(m["dark"][0], 100);
    EXPECT_NEAR(m["dark"][0], m["dark"][1], m["dark"][1] / 4);
    // Moved right by 100: outside the new glass the window is as before.
    Post(ctrl, WM_MOUSEMOVE, CPoint(700, 450));
    Pump();
    m = draskentest::MeasurePicture(GrabClient(ctrl, client, dir / "moved.ppm"), OutsideDifferences(448, 198, 952, 702, plain));
    EXPECT_EQ(m["changed"], std::vector<double>{0});
    Post(ctrl, WM_LBUTTONUP, CPoint(700, 450));
    Pump();
    m = draskentest::MeasurePicture(GrabClient(ctrl, client, dir / "released.ppm"), OutsideDifferences(0, 0, 0, 0, plain));
    EXPECT_EQ(m["changed"], std::vector<double>{0});
    // Shape 2 draws nothing; a glass reaching beyond the window is cut by it.
    ctrl.SetGlassInfo(500, 500, 4, 2, 1);
    Post(ctrl, WM_LBUTTONDOWN, CPoint(600, 450));
    Pump();
    m = draskentest::MeasurePicture(GrabClient(ctrl, client, dir / "shape2.ppm"), OutsideDifferences(0, 0, 0, 0, plain));
    EXPECT_EQ(m["changed"], std::vector<double>{0});
    Post(ctrl, WM_LBUTTONUP, CPoint(600, 450));
    ctrl.SetGlassInfo(500, 500, 4, 0, 0);
    Post(ctrl, WM_LBUTTONDOWN, CPoint(1195, 895));
    Post(ctrl, WM_MOUSEMOVE, CPoint(5000, -300));
    Post(ctrl, WM_LBUTTONUP, CPoint(5000, -300));
    Pump();
    EXPECT_EQ(ctrl.IsDragging(), 0);
}

// Speeds and gains at their ends with measures on the page, and an oddly sized glass.
TEST_F(ToolCtrl, EndsOfSpeedAndGainRedrawTheMeasures)
{
    ctrl.SetDragMode(VYX_RE_DRAG_SMART_MEASURE);
    Drag(ctrl, CPoint(300, 400), CPoint(400, 440));
    for (VYX_ECG_SPEED speed : {VYX_ECG_SPEED_12_5, VYX_ECG_SPEED_50})
        for (VYX_ECG_GAIN gain : {VYX_ECG_GAIN_2_5, VYX_ECG_GAIN_20}) {
            SetSpeedAndGain(speed, gain);
            ASSERT_EQ(ctrl.GetMeasureCount(), 2);
            EXPECT_EQ(Text(0).substr(Text(0).find('/')), "/ 1.00 sec");
            EXPECT_EQ(Text(1).substr(Text(1).find('/')), "/ 1.0 mV");
        }
    ctrl.SetGlassInfo(0, 7, 0, 1, 1);
    ctrl.SetDragMode(VYX_RE_DRAG_GLASS);
    Drag(ctrl, CPoint(600, 450), CPoint(610, 450));
    EXPECT_EQ(ctrl.IsDragging(), 0);
}

}  // namespace vyx_re_ctrl_tools_test
