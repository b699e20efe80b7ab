/*
 * Checks batch making of the curve tool from entering it to its finished images, mostly through
 * what the tool writes to a recording unit. A CurveBed supplies the view, the tool and the host,
 * and EnterBatch brings them to batch editing by the same parameter and mouse events a user would
 * cause. ProcessMake then writes one set of parameters for each copy, which the tests read back by
 * id. Expected values come from outside the tool where possible: a numpy oracle for the samples
 * and ImageMagick for the scouts, so both must be installed. The states seen are 1 while editing,
 * 2 after making, 3 after a stop and 4 on a MIP view.
 */
#include "CurveMPRFixture.h"

#include "api/framework/VDib.h"
#include "api/framework/VPolylineSampler.h"
#include "api/render3d/VRenderer.h"
#include "base/PtrArray.h"

#include <cmath>
#include <filesystem>

using curvemprtest::CurveBed;
using curvemprtest::Id;

namespace {

constexpr double kPi = 3.14159265358979323846;

// An engine that counts its stops and starts.
class CountingEngine : public CVRenderer {
public:
    CountingEngine() : CVRenderer(1) {}
    int Render() override { return 2; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // The comma operator counts the call and still hands back 2.
    int Start() override { return ++starts, 2; }
    int Stop() override { return ++stops, 2; }
    int starts = 0;
    int stops = 0;
};

// A curve on the view, batch making switched on for it and batch editing entered by a double
// click on the centre handle.
void EnterBatch(CurveBed& bed, const std::vector<CPoint>& points)
{
    // The curve has to come first, since the handle's place is read from its centre point. The
    // pointer is moved there before the double click, 12 pixels to the right of the centre, where
    // the handle is hit.
    bed.DrawCurve(points);
    int on = 1, relation = tool3d::DemoScene::kRelationId;
    bed.host.unit.SetParam(Id(L"", 0, 45009), &on, &relation);
    const CVPoint3D<double> c = bed.tool->GetCurve().GetPointAt(bed.tool->GetCentreIndex());
    bed.Move(static_cast<int>(c.x) + 12, static_cast<int>(c.y));
    bed.view->DClick(MK_LBUTTON, CPoint(static_cast<int>(c.x) + 12, static_cast<int>(c.y)));
}

bool AllFiniteOf(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    // An empty list fails, so a parameter that holds no values cannot pass as finite.
    return !values.empty();
}

} // namespace

// Each copy k of a straight curve: numpy's resample of its ends moved k times the offset across
// the chord (the interval in pixels, turned by the chord's angle), in gantry space, in RVS.
TEST(CurveMPRBatch, CopiesMatchNumpyForOddAndEvenNumbers)
{
    // An odd, an even and a single copy: k runs from -3 to 3, from -3 to 2 and over 0 alone.
    for (int n : {7, 6, 1}) {
        CurveBed bed;
        const CPoint a(100, 200), b(400, 260);
        EnterBatch(bed, {a, b});
        ASSERT_EQ(bed.tool->GetBatchState(), 1) << n;
        bed.tool->SetBatchMPRInfo(n, 3.0, 0.0);
        // Forgets the writes made on entry, so the checks below see those of ProcessMake,
        // including the ones that must be absent.
        bed.host.unit.ClearWrites();
        ASSERT_EQ(bed.tool->ProcessMake(), 2) << n;
        EXPECT_EQ(bed.tool->GetBatchState(), 2);
        ASSERT_EQ(bed.host.unit.batchCalls.size(), 1u);
        EXPECT_EQ(bed.host.unit.batchCalls[0].number, n);
        EXPECT_EQ(bed.host.unit.batchCalls[0].engine, -1) << "an MPR view's batch";
        EXPECT_EQ(bed.host.unit.batchCalls[0].flag, 0);
        ASSERT_FALSE(bed.toolWindow.messages.empty());
        EXPECT_EQ(bed.toolWindow.messages.back().command, 8307);
        EXPECT_EQ(bed.toolWindow.messages.back().value, 2);
        // 3 mm at 0.7 mm a pixel are 4.286 pixels. The chord falls 60 over 300, so theta is -11.3
        // degrees and a step is (-0.84, 4.20), at right angles to the chord; copy 0 of 7, with k =
        // -3, moves by (2.52, -12.61).
        const double pixels = 3.0 / 0.7;
        const double theta = -std::atan(double(b.y - a.y) / (b.x - a.x));
        const double ox = pixels * std::sin(theta), oy = pixels * std::cos(theta);
        std::ostringstream input;
        // 17 digits carry a double through text unchanged, which the tolerance of 1e-9 relies on.
        input.precision(17);
        for (int i = 0; i < n; ++i) {
            const int k = i - n / 2;
            input << "straight";
            curvemprtest::PutMatrix(input, tool3d::DemoScene::PlaneMatrix("axial"));
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixNVStoGCS());
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixGCStoRVS());
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixNVStoRVS());
            input << ' ' << a.x + k * ox << ' ' << a.y + k * oy << ' ' << b.x + k * ox << ' ' << b.y + k * oy
                  << " 0 1 0 0\n";
        }
        const auto oracle = curvemprtest::RunOracle(input.str());
        // The oracle answers each input line with two: samples at 2i, axis at 2i + 1.
        ASSERT_EQ(oracle.size(), 2u * n);
        for (int i = 0; i < n; ++i) {
            const std::string what = "copy " + std::to_string(i) + " of " + std::to_string(n);
            curvemprtest::ExpectNear(bed.Last(Id(L"MPR", 1, 32030, i)), oracle[2 * i], 1e-9, what + " samples");
            curvemprtest::ExpectNear(bed.Last(Id(L"MPR", 1, 32009, i)), oracle[2 * i + 1], 1e-9, what + " axis");
            EXPECT_TRUE(bed.Wrote(Id(L"MPR", 1, 45001, i))) << what << " scout";
        }
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 1, 32030, n))) << "no copy past the number";
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 1, 32047, 0))) << "no slab on entry, no thickness";
        const auto& lines = bed.host.log.lines;
        // Start and end must be the last two lines, so nothing else may be logged between or after
        // them.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], L"3/2 CVUICurveMPR ProcessMake ProcessMake Start.");
        EXPECT_EQ(lines.back(), L"3/2 CVUICurveMPR ProcessMake ProcessMake End.");
    }
}

TEST(CurveMPRBatch, EnteringTakesTheCurvedImagesSlab)
{
    // The three cases are a slab with a readable thickness, no slab, which changes the mode from
    // 10304 to 10302, and a slab whose text is no number, which keeps the mode but gives thickness
    // 0.
    const struct {
        double slab;
        const wchar_t* text;
        int flag;
        int mode;
        double thickness;
    } cases[] = {{4.0, L"2.8", 1, 10304, 2.8}, {0.0, L"", 0, 10302, 0.0}, {2.0, L"thick", 1, 10304, 0.0}};
    for (const auto& c : cases) {
        CurveBed bed;
        // Set before EnterBatch because entering is what copies them; later changes would not test
        // that step.
        bed.host.unit.SetNumbers(Id(L"MPR", 3, 32003), {c.slab});
        bed.host.unit.SetInts(Id(L"MPR", 3, 10300), {10304});
        bed.host.unit.SetText(Id(L"MPR", 3, 32051), c.text);
        EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
        ASSERT_EQ(bed.tool->GetBatchState(), 1);
        int flag = -1, mode = -1;
        bed.tool->GetBatchMPRModeInfo(flag, mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_DOUBLE_EQ(bed.tool->m_dThickness, c.thickness);
        EXPECT_EQ(bed.view->GetBatchMode(), 2);
        EXPECT_EQ(bed.view->IsShowBatchControl(), 1);
        // A thickness above the slice thickness (0 here) makes slabs of the rest.
        bed.tool->m_dThickness = 1.4;
        bed.host.unit.ClearWrites();
        ASSERT_EQ(bed.tool->ProcessMake(), 2);
        // The number was not set, so the default of seven copies is made. 1.4 mm at 0.7 mm a voxel
        // are the 2 voxels expected for each, whatever slab the case began with; only the mode
        // still differs.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(bed.Last(Id(L"MPR", 1, 32047, i)), std::vector<double>({1, 0}));
            EXPECT_EQ(bed.Last(Id(L"MPR", 1, 32003, i)), std::vector<double>({2.0}));
            EXPECT_EQ(bed.Last(Id(L"MPR", 1, 10300, i)), std::vector<double>({double(c.mode), 0}));
        }
    }
}

// The wheel steps the number one at a time, between 1 and 36 at 10 degrees; an upward drag
// widens the interval, and none brings it below 1 mm.
TEST(CurveMPRBatch, WheelAndDragEditNumberAndInterval)
{
    CurveBed bed;
    EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
    // 360 is three notches of 120 but counts as one step. From 7 the number needs 29 turns to
    // reach 36, so the remaining 11 show that it stays there; the 40 turns back need 35 to reach
    // 1.
    for (int i = 0; i < 40; ++i)
        bed.view->Wheel(0, 360, CPoint(50, 450));
    int number = 0;
    double interval = 0, angle = 0;
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_EQ(number, 36);
    for (int i = 0; i < 40; ++i)
        bed.view->Wheel(0, -120, CPoint(50, 450));
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(bed.view->Wheel(0, 60, CPoint(50, 450)), 0) << "less than a notch";

    // The point lies away from the curve, so the drag edits the interval and not the curve.
    bed.Press(50, 450);
    bed.Move(50, 430, MK_LBUTTON);
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_NEAR(interval, 3.0 + 2 * 0.7, 1e-12) << "20 pixels up: 2 pixels of 0.7 mm";
    bed.Move(55, 430, MK_LBUTTON);
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_NEAR(interval, 4.4 + 0.35, 1e-12) << "5 pixels to the right: half a pixel";
    // 100 pixels down would take off 10 times 0.7 mm and leave -2.25. The refused move must not
    // become the new reference point either, which the next step shows.
    bed.Move(50, 530, MK_LBUTTON);
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_NEAR(interval, 4.75, 1e-12) << "below 1 mm is refused";
    // Measured from (55, 430), this is 10 pixels down and 5 to the left, and only the vertical
    // part counts. Measured from the refused point it would be 90 pixels up and widen the
    // interval.
    bed.Move(50, 440, MK_LBUTTON);
    bed.tool->GetBatchMPRInfo(number, interval, angle);
    EXPECT_NEAR(interval, 4.75 - 0.7, 1e-12) << "10 pixels down from the last accepted point";
    bed.Release(50, 440);
}

TEST(CurveMPRBatch, StopBeforeAndAfterTheLastImage)
{
    // Of seven images the last is number 6. Stopping at 2 interrupts the engine and keeps 2 as the
    // last valid image; at 6 or beyond there is nothing left to interrupt, so no engine is needed.
    // At 2 without an engine the stop fails and the state stays 2.
    const struct {
        int reached;
        bool engine;
        int result;
        int restarts;
        int valid;
    } cases[] = {{2, true, 2, 1, 2}, {6, true, 2, 0, -1}, {9, false, 2, 0, -1}, {2, false, 0, 0, -1}};
    for (const auto& c : cases) {
        CurveBed bed;
        CountingEngine engine;
        if (c.engine)
            bed.host.relations.entries[0].engine = &engine;
        EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
        ASSERT_EQ(bed.tool->ProcessMake(), 2);
        // Starting from -1 shows whether StopBatch stored a number at all.
        bed.tool->SetValidBatchNumber(-1);
        bed.host.unit.SetInts(Id(L"MPR", 0, 10419, -1), {c.reached});
        // ProcessMake has already sent a message with the same command, which would spoil the
        // count of one below.
        bed.toolWindow.messages.clear();
        EXPECT_EQ(bed.tool->StopBatch(), c.result) << c.reached;
        EXPECT_EQ(engine.stops, c.restarts);
        EXPECT_EQ(engine.starts, c.restarts);
        EXPECT_EQ(bed.tool->GetValidBatchNumber(), c.valid);
        EXPECT_EQ(bed.tool->GetBatchState(), c.result == 2 ? 3 : 2);
        if (c.result == 2) {
            ASSERT_EQ(bed.toolWindow.messages.size(), 1u);
            EXPECT_EQ(bed.toolWindow.messages[0].command, 8307);
            // The message after making carries the value 2; the one after a stop carries none,
            // which is how the two differ.
            EXPECT_FALSE(bed.toolWindow.messages[0].hasValue);
        }
    }
}

TEST(CurveMPRBatch, AMIPViewGoesToStateFourAndHides)
{
    tool3d::ToolHost host;
    tool3d::ToolWindow window;
    tool3d::DemoScene scene(host, tool3d::SceneOptions());
    tool3d::HostView mip(CString(L"MIP"), 1, 5);
    host.Group(L"MIP").action = 10502;
    auto* tool = new CVUICurveMPR(&mip);
    mip.AddComponent(tool);
    host.Relate(&mip, nullptr, scene.GetData(), &window);
    tool->Reset();
    EXPECT_EQ(tool->IsVisible(), 1);
    // The relation has to be the view's own, 5, for the switch to reach this tool. No method of
    // the tool is called: the change of state comes from the parameter alone.
    int on = 1, relation = 5;
    host.unit.SetParam(Id(L"", 0, 45009), &on, &relation);
    EXPECT_EQ(tool->GetBatchState(), 4);
    // A hidden tool must answer before it reads the point, hence the null pointer.
    EXPECT_EQ(tool->HitTest(nullptr), 0);
    on = 0;
    host.unit.SetParam(Id(L"", 0, 45009), &on, &relation);
    EXPECT_EQ(tool->GetBatchState(), 0);
    // The host is declared before the view and so outlives it; the relation is taken back while
    // the view still exists.
    host.Unrelate(&mip);
}

// Bad input: no zoom, no picture, a batch of one.
TEST(CurveMPRBatch, BadInputMakesNoBogusImages)
{
    {
        CurveBed bed;
        // Zoom is set to 0 under both forms of its id, with and without the trailing index, so
        // that neither lookup finds a usable value.
        bed.host.unit.SetNumbers(Id(L"MPR", 1, 10101), {0.0});
        bed.host.unit.SetNumbers(Id(L"MPR", 1, 10101, 0), {0.0});
        EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
        bed.Press(50, 450);
        bed.Move(50, 300, MK_LBUTTON);
        int number = 0;
        double interval = 0, angle = 0;
        bed.tool->GetBatchMPRInfo(number, interval, angle);
        EXPECT_EQ(interval, 3.0) << "zoom 0: no motion, no division";
        bed.Release(50, 300);
        // Making still succeeds at zoom 0; what matters is that each copy's samples are finite.
        ASSERT_EQ(bed.tool->ProcessMake(), 2);
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(AllFiniteOf(bed.Last(Id(L"MPR", 1, 32030, i))));
    }
    {
        CurveBed bed;
        EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
        // The services are taken away in two steps: first the tool window, which making can do
        // without, then the data unit, which it cannot.
        bed.host.Relate(bed.view, nullptr, bed.scene.GetData(), nullptr);
        EXPECT_EQ(bed.tool->ProcessMake(), 2) << "no tool window to tell";
        bed.host.Relate(bed.view, nullptr, nullptr, nullptr);
        // The successful run just above wrote scouts, which have to be forgotten before their
        // absence can be tested.
        bed.host.unit.ClearWrites();
        EXPECT_EQ(bed.tool->ProcessMake(), 0) << "no data unit";
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 1, 45001, 0)));
    }
    {
        CurveBed bed;
        bed.host.unit.SetDib(Id(L"", 1, 10410), CVDib());
        EnterBatch(bed, {{100, 200}, {250, 300}, {400, 260}});
        EXPECT_EQ(bed.tool->ProcessMake(), 0) << "an empty picture";
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 1, 32030, 0)));
    }
}

// Each scout is the view's picture on black, scaled by 0.3 to the scout rectangle, with its copy
// drawn at that scale: ImageMagick makes the same picture, and they differ in under 1 % of the
// pixels (10 % fuzz).
TEST(CurveMPRBatch, ScoutsMatchImageMagick)
{
    namespace fs = std::filesystem;
    // The process number in the name keeps runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("curve_scouts_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CurveBed bed;
    const CPoint a(100, 200), b(400, 260);
    EnterBatch(bed, {a, b, {250, 330}});
    ASSERT_EQ(bed.tool->ProcessMake(), 2);
    const CRect scout = bed.tool->GetScoutRect();
    EXPECT_EQ(scout.Width() % 4, 0);
    EXPECT_EQ(scout.right, bed.view->GetPosition().right) << "top right";
    EXPECT_EQ(scout.top, bed.view->GetPosition().top);
    const CRect view = bed.view->GetPosition();
    CVDib picture = tool3d::DemoScene::Picture();
    ASSERT_TRUE(picture.Write(CString((folder / "picture.bmp").c_str()), 0));
    // Receives pointers to points, which FreePointArray releases at the end of the test.
    CPtrArray sparse;
    const int count = bed.tool->GetCurve().GetSparsePoint(&sparse);
    const CVPoint3D<double> first = bed.tool->GetCurve().GetPointAt(0);
    const CVPoint3D<double> last = bed.tool->GetCurve().GetPointAt(2);
    const double theta = -std::atan((last.y - first.y) / (last.x - first.x));
    const double pixels = 3.0 / 0.7;
    const double ox = pixels * std::sin(theta), oy = pixels * std::cos(theta);
    for (int i = 0; i < 7; ++i) {
        const int k = i - 3;
        const CVDib* made = bed.host.unit.Dib(Id(L"MPR", 1, 45001, i));
        ASSERT_NE(made, nullptr) << i;
        const fs::path ours = folder / ("scout" + std::to_string(i) + ".bmp");
        CVDib copy(*made);
        ASSERT_TRUE(copy.Write(CString(ours.c_str()), 0));
        std::ostringstream line;
        // The copy's shift is added before scaling, so a step of 4.29 pixels on the view is 1.29
        // on the scout. The cast drops the fraction to give whole pixels.
        for (int j = 0; j < count; ++j) {
            const auto* p = static_cast<CVPoint3D<double>*>(sparse[j]);
            line << (j ? " " : "") << static_cast<int>((p->x + k * ox) * 0.3) << ','
                 << static_cast<int>((p->y + k * oy) * 0.3);
        }
        const fs::path golden = folder / ("golden" + std::to_string(i) + ".png");
        std::string out;
        // The picture is centred on black at the view's size, then resized; the exclamation mark
        // forces the exact scout size. The line is drawn last, so its width of 2 is in scout
        // pixels, and without smoothing, so that its edges stay hard.
        const std::string make = "convert " + testkit::Quote(folder / "picture.bmp") +
                                 " -background black -gravity center -extent " + std::to_string(view.Width()) + "x" +
                                 std::to_string(view.Height()) + " -filter Triangle -resize " +
                                 std::to_string(scout.Width()) + "x" + std::to_string(scout.Height()) +
                                 "! +antialias -fill none -stroke '#00ff00' -strokewidth 2 -draw 'polyline " +
                                 line.str() + "' " + testkit::Quote(golden);
        ASSERT_EQ(testkit::RunTool(make, &out), 0) << out;
        // The fourth byte of a pixel is no alpha: the picture as ImageMagick reads it without.
        const fs::path png = folder / ("scout" + std::to_string(i) + ".png");
        ASSERT_EQ(testkit::RunTool("convert " + testkit::Quote(ours) + " -alpha off " + testkit::Quote(png), &out), 0);
        // The exit status is not tested, because compare also reports differing pictures through
        // it. It prints the number of differing pixels to the error stream, hence the redirection.
        testkit::RunTool("compare -metric AE -fuzz 10% " + testkit::Quote(png) + " " + testkit::Quote(golden) +
                             " null: 2>&1",
                         &out);
        const double differing = std::atof(out.c_str());
        EXPECT_LT(differing, 0.01 * scout.Width() * scout.Height()) << "scout " << i << ": " << out;
    }
    CVPolylineSampler::FreePointArray(&sparse);
    // After a failure the pictures stay on disk, so that ours and the golden ones can be looked at
    // side by side.
    if (!HasFailure())
        fs::remove_all(folder);
}
