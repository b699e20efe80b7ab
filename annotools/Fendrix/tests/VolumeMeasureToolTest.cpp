// The volume measure drawn click by click against the keeper of measurements: lengths of each
// line's image points and the volume by each formula, the redrawn width, a dragged marker, the
// box hit where it is drawn, a measurement removed by another view in the middle of a drag,
// and the inputs that must not measure or crash.
#include "AnnotateFixture.h"

#include "Fendrix/VRegionCalManager.h"
#include "Fendrix/VUIVolumeMeasure.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/instance/VDataInstanceInfo.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace volumemeasuretooltest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

// The keeper with its panel taken as shown and the values it was handed kept.
class VolumeKeeper : public CVVolumeMeasureManager {
public:
    // A test sets shown to 0 to see that presses place nothing while the panel is hidden.
    int IsShowVolumeMeasureDlg() override { return shown; }
    // The part is used directly as an index, so it must be 0 to 3; part 3 is the volume.
    int SetVolumeValueToDlg(double value, int part) override
    {
        panel[part] = value;
        return 0;
    }
    void ReDrawView() override {}
    void SetStateVariable() override {}
    int shown = 1;
    double panel[4] = {0, 0, 0, 0};
};

// The lookup below is passed as a plain function pointer and can carry no state, so the current
// keeper is reached through this static. The reference lets the bench set and clear it.
VolumeKeeper*& CurrentVolumeKeeper()
{
    static VolumeKeeper* keeper = nullptr;
    return keeper;
}

// Answers the volume manager's id with the current keeper, which may be nullptr, and leaves other
// ids to the host.
void* WithVolumeKeeper(int id)
{
    return id == corbant::kViewerVolumeMeasureManager ? CurrentVolumeKeeper() : Host::Lookup(id);
}

// The tool with the view's keys given by the test: the shown image is `instance`.
class VolumeProbe : public CVUIVolumeMeasure {
public:
    VolumeProbe() : CVUIVolumeMeasure(nullptr) {}
    // Study and series are the same for every probe, so the tools of two views work on one list of
    // measurements; only the instance key tells images apart.
    CString GetStudyKey() override { return L"ST1"; }
    CString GetSeriesKey() override { return L"SE1"; }
    CString GetInstanceKey() override { return instance; }
    // A fixed size makes the box's rectangle computable in the tests without any font. Empty text
    // takes no room.
    CSize GetTextSize(const CString& text) override { return text.IsEmpty() ? CSize(0, 0) : CSize(60, 40); }
    void ShowContextMenu() override { ++menus; }
    // An ultrasound image of one region in centimetres when `region` is set.
    int InitializeUSCalibration() override
    {
        // Returning 0 without setting regions leaves the tool on the image's pixel spacing.
        if (!region)
            return 0;
        // The conversion captures this probe. The regions are moved into the same probe below, so
        // they must not be handed to anything that outlives it.
        auto regions = std::make_unique<CVRegionCalManager>(
            [this](const CVPoint3D<double>& point) { return VP2IP(point); });
        _REGION_CALIBRATION record;
        record.left = 0;
        record.top = 0;
        record.right = 60;
        record.bottom = 60;
        // One image pixel is 0.05 in both directions, unlike the bench's spacing of 0.04 and 0.05
        // cm, so a test can tell which scale was used.
        record.xUnits = record.yUnits = 3;
        record.xDelta = record.yDelta = 0.05;
        record.regionKind = 1;
        regions->Add(record);
        SetRegions(std::move(regions));
        return 1;
    }
    CString instance = L"I1";
    int menus = 0;
    bool region = false;
};

// Two views of one study, each with its volume tool, over one keeper.
struct VolumeBench {
    // The members already exist when this body runs. The window system is set before the UI thread
    // is made, and the keeper is registered before the lookup that returns it is installed, so no
    // lookup from here on finds an empty place.
    VolumeBench()
    {
        previousWindows = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
        // In millimetres per pixel across and down; the tool's lengths are in centimetres, hence
        // 0.04 and 0.05 in Expected.
        param.spacing = CVPoint2D<double>{0.4, 0.5};
        keeper.InitProfile();
        CurrentVolumeKeeper() = &keeper;
        SetViewerObjectInterfaceUI1(&WithVolumeKeeper);
        // Both views share one parameter, and their tools find the same keeper through the lookup,
        // so a change made from one is seen by the other.
        for (int i = 0; i < 2; ++i) {
            views[i] = host.View(param);
            tools[i] = new VolumeProbe();
            tools[i]->SetPriority(0);
            views[i]->AddComponent(tools[i]);
        }
        // The tool is chosen and the panel activated before the status is set to 0, from which the
        // first click starts L.
        host.Choose(10200, CVUIVolumeMeasure::kVolumeTool);
        keeper.ActivateVolumeMeasure(1, nullptr);
        keeper.SetStatus(0);
    }
    // Runs before the members are destroyed. Clearing the pointer first means that views going
    // away find no keeper instead of one about to be destroyed.
    ~VolumeBench()
    {
        CurrentVolumeKeeper() = nullptr;
        corbant::SetWindowSystem(previousWindows);
    }
    VolumeProbe& Tool(int i = 0) { return *tools[i]; }
    // Without a current measurement the returned value is simply the default one, as the call's
    // result is not passed on.
    _VOLUME_MEASURE Current()
    {
        _VOLUME_MEASURE m;
        keeper.GetCurrentVolumeMeasure(L"ST1", L"", keeper.GetCurID(), m);
        return m;
    }
    // The image point of a window point: window = image * 2 + (10, 20).
    static CVPoint3D<double> Image(POINT p) { return CVPoint3D<double>((p.x - 10) / 2.0, (p.y - 20) / 2.0, 0); }
    // numpy's hypot(0.04 dx, 0.05 dy) of the image points, in cm.
    static double Expected(POINT a, POINT b)
    {
        // For kL: (40, 60) is image (15, 20) and (200, 130) is (95, 55), so the sides are 80 *
        // 0.04 = 3.2 and 35 * 0.05 = 1.75, and the length is about 3.65 cm.
        const CVPoint3D<double> p = Image(a);
        const CVPoint3D<double> q = Image(b);
        return std::hypot(0.04 * (q.x - p.x), 0.05 * (q.y - p.y));
    }

    corbant::IWindowSystem* previousWindows = nullptr;
    // Members are destroyed in reverse order, so the views go before the keeper, the parameter and
    // the host they use.
    Host host;
    ViewParam param;
    VolumeKeeper keeper;
    std::unique_ptr<CellView> views[2];
    // Plain pointers to the tools added to the views; the bench does not delete them.
    VolumeProbe* tools[2] = {nullptr, nullptr};
};

// Button 1 is the left and 2 the right one. The press and release share a point, so no drag comes
// between them.
void Click(CVUIVolumeMeasure& tool, POINT p, unsigned int button = 1)
{
    tool.StartDragging(button, &p);
    tool.EndDragging(button, &p);
}

// A line as the reader draws it: a click at its start, the mouse over, a click at its end.
void DrawLine(CVUIVolumeMeasure& tool, POINT a, POINT b)
{
    // The button is up between the clicks: both moves pass 0, and the line's end follows the
    // pointer until the second click fixes it.
    Click(tool, a);
    POINT over{(a.x + b.x) / 2, (a.y + b.y) / 2};
    tool.Dragging(0, &over);
    tool.Dragging(0, &b);
    Click(tool, b);
}

// Window points, not image points; Image converts them for the expected values.
constexpr POINT kL[2] = {{40, 60}, {200, 130}};
constexpr POINT kH[2] = {{90, 210}, {120, 330}};
constexpr POINT kW[2] = {{150, 220}, {290, 250}};

double Volume(int mode, double l, double h, double w)
{
    // Mode 1 leaves H out and uses W twice. With L = 2, H = 3, W = 4 the modes give 12.48, 16.64
    // and 17.04.
    return mode == 0 ? 0.52 * l * h * w : (mode == 1 ? 0.52 * l * w * w : 0.71 * l * h * w);
}


TEST(VolumeMeasureTool, EachFormulaMeasuresItsLinesOnTheirImagesAndTheVolume)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        VolumeBench bench;
        VolumeProbe& tool = bench.Tool();
        // Set before the first line, because the formula decides whether H is asked for after L.
        bench.keeper.SetFomulaMode(mode);
        DrawLine(tool, kL[0], kL[1]);
        // The status tells what the next click does: 6 waits for L's start, 7 for its end, 8 for
        // H's start, 10 for W's start, and 4 is a complete measurement. Mode 1 has no H and goes
        // from L straight to 10.
        EXPECT_EQ(bench.keeper.GetStatus(), mode == 1 ? 10 : 8);
        // The image changes after L, so the keys below show which image each line was drawn on.
        tool.instance = L"I2";
        // In mode 1 a line drawn here would be taken as W.
        if (mode != 1) {
            DrawLine(tool, kH[0], kH[1]);
            EXPECT_EQ(bench.keeper.GetStatus(), 10);
        }
        DrawLine(tool, kW[0], kW[1]);
        EXPECT_EQ(bench.keeper.GetStatus(), 4);

        const _VOLUME_MEASURE m = bench.Current();
        const double l = VolumeBench::Expected(kL[0], kL[1]);
        const double h = mode == 1 ? 0.0 : VolumeBench::Expected(kH[0], kH[1]);
        const double w = VolumeBench::Expected(kW[0], kW[1]);
        EXPECT_NEAR(m.length.value, l, 1e-9);
        EXPECT_NEAR(m.height.value, h, 1e-9);
        EXPECT_NEAR(m.width.value, w, 1e-9);
        EXPECT_NEAR(m.volume.value, Volume(mode, l, h, w), 1e-9);
        EXPECT_NEAR(bench.keeper.panel[3], Volume(mode, l, h, w), 1e-9);
        EXPECT_EQ(m.mode, mode);
        EXPECT_EQ(std::wstring(m.length.instanceKey.GetString()), L"I1");
        // An H that was not drawn keeps an empty key and the value 0.
        EXPECT_EQ(std::wstring(m.height.instanceKey.GetString()), mode == 1 ? L"" : L"I2");
        EXPECT_EQ(std::wstring(m.width.instanceKey.GetString()), L"I2");
        // The volume belongs to the image of W, where its label stands, and not to that of L.
        EXPECT_EQ(std::wstring(m.volume.instanceKey.GetString()), L"I2");
        EXPECT_EQ(m.length.points[0].x, VolumeBench::Image(kL[0]).x);
        EXPECT_EQ(m.width.points[1].y, VolumeBench::Image(kW[1]).y);
        // The label stands at W's end.
        EXPECT_EQ(m.volume.points[0].x, VolumeBench::Image(kW[1]).x);
        EXPECT_EQ(m.volume.points[0].y, VolumeBench::Image(kW[1]).y);
    }
}

TEST(VolumeMeasureTool, ARedrawnWidthChangesTheVolumeAndARedrawnLengthKeepsTheLabel)
{
    VolumeBench bench;
    VolumeProbe& tool = bench.Tool();
    DrawLine(tool, kL[0], kL[1]);
    DrawLine(tool, kH[0], kH[1]);
    DrawLine(tool, kW[0], kW[1]);
    // The panel's "Reset Width".
    bench.keeper.SetStatus(17);
    const POINT w2[2] = {{60, 100}, {100, 300}};
    DrawLine(tool, w2[0], w2[1]);
    // A reset of one line asks for that line only: L and H are kept and the measurement is
    // complete again at once.
    EXPECT_EQ(bench.keeper.GetStatus(), 4);
    _VOLUME_MEASURE m = bench.Current();
    const double l = VolumeBench::Expected(kL[0], kL[1]);
    const double h = VolumeBench::Expected(kH[0], kH[1]);
    const double w = VolumeBench::Expected(w2[0], w2[1]);
    EXPECT_NEAR(m.width.value, w, 1e-9);
    EXPECT_NEAR(m.volume.value, Volume(0, l, h, w), 1e-9);
    // The label moves with the new W to its end, image (45, 140).
    EXPECT_EQ(m.volume.points[0].x, VolumeBench::Image(w2[1]).x);

    // "Reset Length" on another image: the label stays where W left it, on W's image.
    tool.instance = L"I3";
    bench.keeper.SetStatus(12);
    const POINT l2[2] = {{20, 30}, {60, 50}};
    DrawLine(tool, l2[0], l2[1]);
    m = bench.Current();
    EXPECT_EQ(std::wstring(m.length.instanceKey.GetString()), L"I3");
    // W was redrawn while I1 was shown, so the label keeps I1 although L now lies on I3.
    EXPECT_EQ(std::wstring(m.volume.instanceKey.GetString()), L"I1");
    // The new L is combined with the kept H and the redrawn W.
    EXPECT_NEAR(m.volume.value, Volume(0, VolumeBench::Expected(l2[0], l2[1]), h, w), 1e-9);
    EXPECT_EQ(m.volume.points[0].x, VolumeBench::Image(w2[1]).x);
}

TEST(VolumeMeasureTool, ADraggedMarkerMeasuresAgainWithTheRecordsOwnFormula)
{
    VolumeBench bench;
    VolumeProbe& tool = bench.Tool();
    bench.keeper.SetFomulaMode(2);
    DrawLine(tool, kL[0], kL[1]);
    DrawLine(tool, kH[0], kH[1]);
    DrawLine(tool, kW[0], kW[1]);
    bench.keeper.SetVolumeTitle(L"Cyst");
    // The panel now offers the ellipsoid; the record keeps Lambert's.
    bench.keeper.SetFomulaMode(0);
    // Leaves the volume tool, so that the press below takes hold of a marker and does not begin
    // another line.
    bench.host.Choose(10100, 10101);

    // Two pixels right of the marker's centre and three above it, to show that a marker need not
    // be hit exactly.
    POINT grab{kL[1].x + 2, kL[1].y - 3};
    // The ends are numbered in drawing order from kHitFirstEnd: L's start is + 0, L's end + 1, H's
    // start + 2.
    EXPECT_EQ(tool.HitTest(&grab), CVUIVolumeMeasure::kHitFirstEnd + 1);
    EXPECT_EQ(tool.StartDragging(1, &grab), 2);
    POINT to{kL[1].x + 42, kL[1].y + 17};
    EXPECT_EQ(tool.Dragging(1, &to), 2);
    EXPECT_EQ(tool.EndDragging(1, &to), 2);

    const _VOLUME_MEASURE m = bench.Current();
    // The pointer went from (202, 127) to (242, 147), that is by (40, 20). The marker moves by the
    // same amount, from (200, 130) to (240, 150), and does not jump to the pointer.
    const POINT moved{kL[1].x + 40, kL[1].y + 20};
    const double l = VolumeBench::Expected(kL[0], moved);
    const double h = VolumeBench::Expected(kH[0], kH[1]);
    const double w = VolumeBench::Expected(kW[0], kW[1]);
    EXPECT_NEAR(m.length.value, l, 1e-9);
    // The formula is the record's mode 2; the mode 0 now set in the keeper would give a smaller
    // volume.
    EXPECT_NEAR(m.volume.value, Volume(2, l, h, w), 1e-9);
    // The text must be rebuilt with the new values and not kept from before the drag.
    EXPECT_EQ(m.valueText, bench.keeper.MakeVolumeValue(&m));
    EXPECT_NE(m.valueText.Find(L"Cyst\nL : "), -1);
}

TEST(VolumeMeasureTool, TheBoxIsHitWhereItIsDrawnAndOnlyOnItsImage)
{
    VolumeBench bench;
    VolumeProbe& tool = bench.Tool();
    DrawLine(tool, kL[0], kL[1]);
    DrawLine(tool, kH[0], kH[1]);
    DrawLine(tool, kW[0], kW[1]);
    bench.keeper.SetVolumeTitle(L"");
    // Box: W's end + (15, 15), 60 x 40 in the probe's font.
    const int left = kW[1].x + 15;
    // The box spans (305, 265) to (365, 305).
    const int top = kW[1].y + 15;
    // The box's borders count as hits, and so do 4 pixels from a marker's centre, while 5 do not.
    const std::tuple<POINT, int> cases[] = {
        {POINT{left + 30, top + 20}, CVUIVolumeMeasure::kHitBox},
        {POINT{left, top}, CVUIVolumeMeasure::kHitBox},
        {POINT{left + 60, top + 40}, CVUIVolumeMeasure::kHitBox},
        {POINT{left - 2, top + 20}, 0},
        {POINT{kW[1].x + 5, kW[1].y + 8}, 0}, // above and left of the drawn box
        {POINT{kH[0].x + 4, kH[0].y - 4}, CVUIVolumeMeasure::kHitFirstEnd + 2},
        {POINT{kH[0].x + 5, kH[0].y}, 0},
    };
    for (const auto& [point, code] : cases) {
        // HitTest takes a pointer to a point that is not const, so the constant case is copied.
        POINT p = point;
        EXPECT_EQ(tool.HitTest(&p), code) << p.x << "," << p.y;
    }
    // The lines were drawn on I1; with another image shown the same point hits nothing.
    tool.instance = L"I2";
    POINT inBox{left + 30, top + 20};
    EXPECT_EQ(tool.HitTest(&inBox), 0);
}

TEST(VolumeMeasureTool, AMeasurementRemovedByAnotherViewDuringADragIsLeftAlone)
{
    VolumeBench bench;
    VolumeProbe& a = bench.Tool(0);
    DrawLine(a, kL[0], kL[1]);
    DrawLine(a, kH[0], kH[1]);
    DrawLine(a, kW[0], kW[1]);
    bench.keeper.SetVolumeTitle(L"");
    bench.host.Choose(10100, 10101);
    // The exact start of W, so the drag changes a line on which the volume depends.
    POINT grab = kW[0];
    ASSERT_EQ(a.StartDragging(1, &grab), 2);
    POINT step{grab.x + 10, grab.y + 10};
    a.Dragging(1, &step);

    // "Delete All" in the other view, between two drag events.
    bench.keeper.DeleteVolumeMeasureArr(bench.Tool(1).GetStudyKey());

    // The screen's device context only serves to create a compatible one. Drawing goes to a bitmap
    // in memory, and the attached handle has to be detached and released at the end.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 400, 300);
    {
        // The bitmap is selected for this block only, so it is out of the device context before
        // either is destroyed.
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        step.x += 10;
        // The drag still belongs to the tool and returns 2, while drawing finds no measurement and
        // returns 0.
        EXPECT_EQ(a.Dragging(1, &step), 2);
        EXPECT_EQ(a.Draw(&memory), 0);
        EXPECT_EQ(a.EndDragging(1, &step), 2);
        EXPECT_EQ(a.Draw(&memory), 0);
    }
    ::ReleaseDC(nullptr, screen.Detach());
    std::vector<_VOLUME_MEASURE> left;
    bench.keeper.GetVolumeMeasureArr(L"ST1", L"", left);
    // Neither the move nor the release may write the removed measurement back.
    EXPECT_TRUE(left.empty());
    // The release ends the move even though there is nothing left to store.
    EXPECT_EQ(a.IsMoving(), 0);
}

TEST(VolumeMeasureTool, LinesThatCannotBeMeasuredAreNotStoredAndBadInputDoesNothing)
{
    {
        // No calculator: the line is drawn again from its start, nothing is stored.
        VolumeBench bench;
        bench.host.withCalculator = false;
        VolumeProbe& tool = bench.Tool();
        DrawLine(tool, kL[0], kL[1]);
        // A line that gives no length puts the status back from L's end to L's start, so the
        // reader can try again.
        EXPECT_EQ(bench.keeper.GetStatus(), 6);
        _VOLUME_MEASURE m;
        EXPECT_EQ(bench.keeper.GetCurrentVolumeMeasure(L"ST1", L"", bench.keeper.GetCurID(), m), 0);
    }
    {
        VolumeBench bench;
        VolumeProbe& tool = bench.Tool();
        // A right click while L is drawn starts again at L.
        Click(tool, kL[0]);
        EXPECT_EQ(bench.keeper.GetStatus(), 7);
        Click(tool, kL[1], 2);
        EXPECT_EQ(bench.keeper.GetStatus(), 6);
        // -1 marks a point that is not placed.
        EXPECT_EQ(tool.GetViewPoint(CVUIVolumeMeasure::kLStart).x, -1);
        // A line of no length measures 0 cm and is kept.
        DrawLine(tool, kL[0], kL[0]);
        EXPECT_EQ(bench.keeper.GetStatus(), 8);
        // Zero is a valid result here, unlike the failure without a calculator, so the status went
        // on to 8.
        EXPECT_EQ(bench.Current().length.value, 0.0);
        // The panel hidden or another tool: presses place nothing.
        bench.keeper.shown = 0;
        // H is due next, so only the hidden panel or the other tool keeps these presses from
        // starting it.
        POINT p = kH[0];
        EXPECT_EQ(tool.StartDragging(1, &p), 0);
        bench.keeper.shown = 1;
        bench.host.Choose(10200, 10215);
        EXPECT_EQ(tool.EndDragging(1, &p), 0);
        EXPECT_EQ(tool.StartDragging(1, nullptr), 0);
        // With H still to be drawn the answer is kPlacing even without a point.
        EXPECT_EQ(tool.HitTest(nullptr), CVUIVolumeMeasure::kPlacing);
        // A right click on a complete measurement opens its menu.
        bench.host.Choose(10200, CVUIVolumeMeasure::kVolumeTool);
        // The refused presses left the status at 8, so drawing goes on with H.
        DrawLine(tool, kH[0], kH[1]);
        DrawLine(tool, kW[0], kW[1]);
        bench.keeper.SetVolumeTitle(L"");
        POINT end = kW[1];
        // Only the release is sent; the probe counts the menu and opens none.
        EXPECT_EQ(tool.EndDragging(2, &end), 2);
        EXPECT_EQ(tool.menus, 1);
        // Delete removes the selected one.
        EXPECT_EQ(tool.KeyDown(46, 1, 0), 2);
        std::vector<_VOLUME_MEASURE> left;
        bench.keeper.GetVolumeMeasureArr(L"ST1", L"", left);
        EXPECT_TRUE(left.empty());
    }
    // No keeper at all.
    Host host;
    ViewParam param;
    std::unique_ptr<CellView> view = host.View(param);
    auto* tool = new VolumeProbe();
    // The tool is in a view as usual, only no bench has registered a keeper. Each entry point must
    // then return 0 before using one, and drawing also before touching its null device context.
    view->AddComponent(tool);
    POINT p{10, 10};
    EXPECT_EQ(tool->StartDragging(1, &p), 0);
    EXPECT_EQ(tool->Dragging(1, &p), 0);
    EXPECT_EQ(tool->EndDragging(1, &p), 0);
    EXPECT_EQ(tool->KeyDown(46, 1, 0), 0);
    EXPECT_EQ(tool->DClick(1, CPoint(10, 10)), 0);
    EXPECT_EQ(tool->Draw(nullptr), 0);
}

TEST(VolumeMeasureTool, OnAnUltrasoundRegionLinesTakeItsScaleAndOutsideEveryRegionThePixelSpacing)
{
    VolumeBench bench;
    VolumeProbe& tool = bench.Tool();
    tool.region = true;
    // The region covers image pixels 0 ... 60: window 10 ... 130 across, 20 ... 140 down.
    const POINT inside[2] = {{20, 30}, {100, 90}};
    // From image (5, 5) to (45, 35): 50 pixels of 0.05 cm are 2.5 cm. The pixel spacing would give
    // about 2.19 cm, so the two scales cannot be confused.
    DrawLine(tool, inside[0], inside[1]);
    EXPECT_EQ(tool.IsCalibrated(), 1);
    const CVPoint3D<double> a = VolumeBench::Image(inside[0]);
    const CVPoint3D<double> b = VolumeBench::Image(inside[1]);
    EXPECT_NEAR(bench.Current().length.value, std::hypot(b.x - a.x, b.y - a.y) * 0.05, 1e-6);
    // A press outside every region measures by the image's spacing, not as 0 cm.
    const POINT outside[2] = {{200, 200}, {260, 280}};
    // From image (95, 90) to (125, 130), past the region's edge at 60: 30 * 0.04 = 1.2 and 40 *
    // 0.05 = 2 give about 2.33 cm.
    DrawLine(tool, outside[0], outside[1]);
    // The answer is that of the line drawn last, not of the image as a whole.
    EXPECT_EQ(tool.IsCalibrated(), 0);
    EXPECT_NEAR(bench.Current().height.value, VolumeBench::Expected(outside[0], outside[1]), 1e-9);
    EXPECT_GT(bench.Current().height.value, 0.0);
}

TEST(VolumeMeasureTool, SizesFollowTheViewWidthAndTheSavedFormsAreTheConfigurations)
{
    // Width, half marker size, and the height of a font of 15. The heights fit 15 * width / 600
    // cut to a whole number, as 540 gives 13.5 and so 13. Width 0 means not yet known and keeps
    // the plain sizes 4 and 15.
    const std::tuple<int, int, int> sizes[] = {{0, 4, 15}, {540, 4, 13}, {1200, 10, 30}, {100, 0, 2}};
    for (const auto& [width, half, font] : sizes) {
        EXPECT_EQ(CVUIVolumeMeasure::MarkerHalfSize(width), half) << width;
        EXPECT_EQ(CVUIVolumeMeasure::FontHeight(15, width), font) << width;
    }
    _ANNOTATE_PROPERTY_LINE line;
    line.colour = 16777215;
    line.style = 2;
    line.width = 10;
    EXPECT_EQ(std::wstring(CVUIVolumeMeasure::FormatLineSetting(line).GetString()), L"16777215/2/10");
    _ANNOTATE_PROPERTY_FONT font;
    font.colour = 255;
    font.size = 18;
    font.faceName = L"DejaVu Sans";
    font.bold = 1;
    // The order is colour, size, face name and bold; the last 0 is a setting that the test leaves
    // at its default.
    EXPECT_EQ(std::wstring(CVUIVolumeMeasure::FormatFontSetting(font).GetString()), L"255/18/DejaVu Sans/1/0");
    _ANNOTATE_PROPERTY_TEXTBOX box;
    box.boxShown = 1;
    box.noFill = 0;
    box.backgroundColour = 65280;
    box.backgroundColourSet = 1;
    box.borderColour = 255;
    box.borderColourSet = 1;
    // Each colour is followed by the flag that says whether it is set. The order of the parts is
    // fixed, since the form has no names in it.
    EXPECT_EQ(std::wstring(CVUIVolumeMeasure::FormatBoxSetting(box).GetString()), L"1/0/65280/1/255/1");
}

} // namespace volumemeasuretooltest
