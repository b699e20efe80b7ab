/*
 * Draws curves with simulated mouse and key input and checks what the tool writes to the scripted
 * unit. A CurveBed holds the scene, the view and the tool; the unit keeps its writes, and a test
 * reads the last one of an ID through Last or Wrote. Since earlier writes stay visible there, a
 * test about one action calls ClearWrites just before it. The sample geometry is compared with
 * numpy through RunOracle, and the other expectations are literal values, case tables or a second
 * undisturbed bed.
 */
#include "CurveMPRFixture.h"

#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VPolylineSampler.h"
#include "api/framework/VVect4D.h"
#include "base/PtrArray.h"

#include <cmath>
#include <memory>

using curvemprtest::CurveBed;
using curvemprtest::Id;

namespace {

// An empty list counts as finite, so checks on samples also ask that the list is not empty.
bool AllFinite(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// A straight curve on each plane, drawn both ways, for each unit index: the samples are numpy's
// resample of the same ends in gantry space (in the order the flip rules give), in RVS.
TEST(CurveMPR, StraightCurvesMatchNumpyAndTheFlipTables)
{
    // One drawing and the flips it should cause. The two flips are handed to the oracle, so a
    // wrong table entry shows up as samples or a depth axis that differ from the tool's.
    struct Case {
        const char* view;
        bool leftToRight;
        double tilt;
        int flipCurve;
        int flipDepth;
    };
    // Two tilts, two directions and three views give 12 cases, and three unit indexes make 36
    // beds. Drawing right to left flips the curve on axial and coronal but left to right does so
    // on sagittal; the depth flips on coronal alone.
    std::vector<Case> cases;
    for (double tilt : {0.0, 15.0})
        for (bool ltr : {true, false}) {
            cases.push_back({"axial", ltr, tilt, ltr ? 0 : 1, 0});
            cases.push_back({"coronal", ltr, tilt, ltr ? 0 : 1, 1});
            cases.push_back({"sagittal", ltr, tilt, ltr ? 1 : 0, 0});
        }
    std::ostringstream input;
    // 17 significant digits carry a double through text unchanged; the stream's default of 6 would
    // swamp the 1e-9 tolerance used below.
    input.precision(17);
    std::vector<std::vector<double>> samples, axes;
    std::vector<std::string> names;
    for (const Case& c : cases)
        for (int u : {1, 2, 3}) {
            tool3d::SceneOptions options;
            options.view = c.view;
            options.tilt = c.tilt;
            options.fuIndex = u;
            CurveBed bed(options);
            const CPoint a(100, 200), b(400, 260);
            const CPoint first = c.leftToRight ? a : b, last = c.leftToRight ? b : a;
            bed.DrawCurve({first, last});
            const std::string name = std::string(c.view) + (c.leftToRight ? " left to right" : " right to left") +
                                     " tilt " + std::to_string(c.tilt) + " unit " + std::to_string(u);
            EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), 2) << name;
            const tool3d::UnitWrite* axis = bed.host.unit.LastWriteOf(Id(L"MPR", 3, 32009));
            ASSERT_NE(axis, nullptr) << name;
            EXPECT_EQ(axis->text, "extra 2") << name;
            // The code follows the unit index here, not the view or direction: index 2 expects 1,
            // indexes 1 and 3 expect 0.
            EXPECT_EQ(bed.Last(Id(L"", u, 32053)), std::vector<double>{u == 2 ? 1.0 : 0.0}) << name;
            EXPECT_EQ(bed.Last(Id(L"", 0, 32059)), std::vector<double>{1.0}) << name;
            CVMatrix4D m = tool3d::DemoScene::PlaneMatrix(c.view);
            // One input line per bed: the keyword, four matrices of 16 numbers row by row, the two
            // ends in the order drawn, two constants and the two flips. The oracle reads by
            // position, so the order must match its script.
            input << "straight";
            curvemprtest::PutMatrix(input, m);
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixNVStoGCS());
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixGCStoRVS());
            curvemprtest::PutMatrix(input, bed.Converter().GetMatrixNVStoRVS());
            input << ' ' << first.x << ' ' << first.y << ' ' << last.x << ' ' << last.y << " 0 1 " << c.flipCurve << ' '
                  << c.flipDepth << '\n';
            samples.push_back(bed.Last(Id(L"MPR", 3, 32008)));
            // The numbers are copied out because the bed, and the unit record that axis points to,
            // end with this iteration.
            axes.push_back(axis->numbers);
            names.push_back(name);
        }
    // All 36 lines go to the oracle in one run, so Python starts once rather than once per bed.
    const auto oracle = curvemprtest::RunOracle(input.str());
    // Each input line is answered by two lines, the samples at 2 * i and the depth axis at 2 * i +
    // 1. A wrong count must stop the test here, before the loop indexes past the end.
    ASSERT_EQ(oracle.size(), 2 * names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three numbers make a sample, so this asks for more than 300 of them on a line about 306
        // pixels long (300 across, 60 down). It also rules out two empty lists, which ExpectNear
        // would accept.
        EXPECT_GT(samples[i].size(), 3u * 300) << names[i];
        curvemprtest::ExpectNear(samples[i], oracle[2 * i], 1e-9, names[i] + " samples");
        curvemprtest::ExpectNear(axes[i], oracle[2 * i + 1], 1e-9, names[i] + " depth axis");
    }
}

// A curve of six control points: its gantry-space spline passes through the control points
// every 32 sparse points, and its samples are numpy's arc-length resample of that polyline.
TEST(CurveMPR, SplineSamplesFollowThePolylineOneApart)
{
    CurveBed bed;
    const std::vector<CPoint> points = {{60, 300}, {140, 120}, {230, 380}, {310, 160}, {390, 330}, {460, 210}};
    bed.DrawCurve(points);
    ASSERT_EQ(bed.tool->GetCurve().GetNumPoint(), 6);
    // PlaneMatrix goes from NVS to view pixels, so its inverse brings the clicked pixels back. The
    // gantry curve is built from the clicks this way, without asking the tool for its points.
    const CVMatrix4D toNvs = tool3d::DemoScene::PlaneMatrix("axial").Inverse();
    CVCurve gantry;
    for (const CPoint& p : points) {
        const CVVect4D g = bed.Converter().ConvertNVStoGCS(toNvs * CVVect4D(p.x, p.y, 0.0, 1.0));
        gantry.AddPoint(g.x, g.y, g.z);
    }
    CPtrArray sparse;
    const int count = gantry.GetSparsePoint(&sparse);
    // Six control points span five segments of 32 steps, and the closing end point adds one: 161
    // points.
    ASSERT_EQ(count, 5 * 32 + 1);
    std::ostringstream input;
    input.precision(17);
    input << "polyline";
    curvemprtest::PutMatrix(input, bed.Converter().GetMatrixGCStoRVS());
    input << ' ' << count;
    for (int k = 0; k < count; ++k) {
        const auto* p = static_cast<CVPoint3D<double>*>(sparse[k]);
        input << ' ' << p->x << ' ' << p->y << ' ' << p->z;
        // Every 32nd sparse point falls on a control point: k = 64 is compared with control point
        // 2, and k = 160 with the last, 5.
        if (k % 32 == 0) {
            const CVPoint3D<double> c = gantry.GetPointAt(k / 32);
            EXPECT_NEAR(p->x, c.x, 1e-9) << k;
            EXPECT_NEAR(p->y, c.y, 1e-9) << k;
        }
    }
    input << '\n';
    // The array holds bare pointers that the loop above reads, so they are freed only once the
    // input line is complete.
    CVPolylineSampler::FreePointArray(&sparse);
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), 1u);
    curvemprtest::ExpectNear(bed.Last(Id(L"MPR", 3, 32008)), oracle[0], 1e-9, "samples");
}

// The point under the pointer counts towards the three that sampling needs: after one click a move
// makes two points and writes no samples, after two clicks it makes three and does.
TEST(CurveMPR, SamplesFollowThePointerFromTheThirdPoint)
{
    CurveBed bed;
    bed.Click(100, 100);
    bed.host.unit.ClearWrites();
    bed.Move(150, 150);
    EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008))) << "one point and the one that follows the pointer";
    bed.Click(200, 120);
    bed.host.unit.ClearWrites();
    bed.Move(260, 200);
    EXPECT_TRUE(bed.Wrote(Id(L"MPR", 3, 32008)));
    EXPECT_FALSE(bed.Wrote(Id(L"", 1, 32010))) << "the curve itself is not sent while it follows the pointer";
}

// A unit that, told of the depth axis, has the curve changed and sampled again before the first
// sampling has handed over its samples: each sampling hands over its own.
TEST(CurveMPR, ASamplingTheUnitStartsMidWriteLeavesTheFirstItsOwnSamples)
{
    const std::vector<CPoint> points = {{60, 300}, {230, 380}, {460, 210}};
    // The undisturbed run supplies the samples that the interrupted one must still hand over at
    // its end.
    CurveBed plain;
    plain.DrawCurve(points);
    ASSERT_EQ(plain.tool->MakeSamplePoint(), 2);
    const std::vector<double> expected = plain.Last(Id(L"MPR", 3, 32008));
    CurveBed bed;
    bed.DrawCurve(points);
    bool inner = false;
    std::vector<double> innerSamples;
    // The nested MakeSamplePoint writes the depth axis again and so re-enters this hook. The flag
    // is set before that call; otherwise the sampling would recurse without end.
    bed.host.unit.onWrite = [&](const tool3d::UnitWrite& w) {
        if (w.param != 32009 || inner)
            return;
        inner = true;
        // Moves the middle point from y 380 to y 100, so that the inner samples cannot equal the
        // expected ones.
        bed.tool->GetCurve().ModifyPoint(1, 230, 100, 0);
        bed.tool->MakeSamplePoint();
        // Read at once, because the outer sampling writes the same ID when it resumes and then
        // becomes the last write.
        innerSamples = bed.Last(Id(L"MPR", 3, 32008));
    };
    ASSERT_EQ(bed.tool->MakeSamplePoint(), 2);
    // The hook refers to locals that are destroyed before the bed, so it is detached as soon as it
    // has served.
    bed.host.unit.onWrite = nullptr;
    ASSERT_TRUE(inner);
    EXPECT_FALSE(innerSamples.empty());
    EXPECT_NE(innerSamples, expected);
    EXPECT_EQ(bed.Last(Id(L"MPR", 3, 32008)), expected);
}

TEST(CurveMPR, ADoubleClickThatFinishesSendsTheLastPointsLocationThenZero)
{
    CurveBed bed;
    bed.DrawCurve({{100, 100}, {200, 300}, {300, 150}});
    std::vector<std::vector<double>> locations;
    // Recorded writes carry normalized IDs, so the packed ID goes through Normalize before it is
    // compared.
    for (const tool3d::UnitWrite& w : bed.host.unit.Writes())
        if (w.id == tool3d::ScriptedUnit::Normalize(Id(L"", 1, 32052)))
            locations.push_back(w.numbers);
    // The last point's location is read from the entry before the final one, so two entries must
    // exist.
    ASSERT_GE(locations.size(), 2u);
    EXPECT_EQ(locations.back(), (std::vector<double>{0, 0}));
    const std::vector<double>& last = locations[locations.size() - 2];
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1], 1.0);
    // Three numbers per sample: 900 numbers would be 300 samples, the last at index 299.
    const int samples = static_cast<int>(bed.Last(Id(L"MPR", 3, 32008)).size() / 3);
    // Axial, drawn left to right, seen along -z, unit 1 (code 0): mirrored for the unflipped depth
    // and back again for the view along z, the last point keeps the last sample.
    EXPECT_EQ(static_cast<int>(last[0]), samples - 1);
}

// One curve per component ID: the views of its owner show it, others reset, and a curve that
// another owner writes empties the tools of this one.
TEST(CurveMPR, TheOwnerSharesTheCurveAndOthersLetItGo)
{
    CurveBed bed;
    // The second view shares unit index 1 with the bed's own, while the other has index 2 and so
    // stands for a different owner.
    auto second = std::make_unique<tool3d::HostView>(CString(L"MPR"), 1, 2);
    auto other = std::make_unique<tool3d::HostView>(CString(L"MPR"), 2, 3);
    auto* secondTool = new CVUICurveMPR(second.get());
    auto* otherTool = new CVUICurveMPR(other.get());
    second->AddComponent(secondTool);
    other->AddComponent(otherTool);
    tool3d::ToolWindow secondWindow, otherWindow;
    bed.host.Relate(second.get(), nullptr, bed.scene.GetData(), &secondWindow);
    bed.host.Relate(other.get(), nullptr, bed.scene.GetData(), &otherWindow);
    secondTool->Reset();
    otherTool->Reset();
    // A leftover point, so that the count of zero checked later proves the tool was emptied rather
    // than never filled.
    otherTool->GetCurve().AddPoint(5, 5, 0);
    bed.DrawCurve({{100, 100}, {200, 300}, {300, 150}, {400, 250}});
    CRect rect(0, 0, 512, 512);
    secondTool->SetPosition(&rect);
    otherTool->SetPosition(&rect);
    // This tool received no mouse input; its four points can only have come from the curve shared
    // through the unit.
    ASSERT_EQ(secondTool->GetCurve().GetNumPoint(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(secondTool->GetCurve().GetPointAt(i).x, bed.tool->GetCurve().GetPointAt(i).x, 1e-9);
        EXPECT_NEAR(secondTool->GetCurve().GetPointAt(i).y, bed.tool->GetCurve().GetPointAt(i).y, 1e-9);
    }
    EXPECT_EQ(otherTool->GetCurve().GetNumPoint(), 0) << "a curve of MPR1 is not shown on MPR2";
    ASSERT_FALSE(otherWindow.messages.empty()) << "MPR1's curve told MPR2's tool window";
    EXPECT_EQ(otherWindow.messages.back().command, 8310);
    otherWindow.messages.clear();

    // The owner's name is set before the curve is written, so that tools reacting to the write
    // find MPR2 there. The curve's ID still has index 1: the name decides whose curve it is.
    bed.host.unit.SetText(Id(L"", 0, 32015), L"MPR2");
    CVCurve foreign;
    foreign.AddPoint(0.1, 0.1, 0.0);
    foreign.AddPoint(0.9, 0.9, 0.0);
    bed.host.unit.SetParam(Id(L"", 1, 32010), &foreign, nullptr);
    EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), 0);
    EXPECT_EQ(secondTool->GetCurve().GetNumPoint(), 0);
    ASSERT_FALSE(bed.toolWindow.messages.empty());
    EXPECT_EQ(bed.toolWindow.messages.back().command, 8310);
    EXPECT_FALSE(bed.toolWindow.messages.back().hasValue);
    EXPECT_TRUE(otherWindow.messages.empty()) << "the curve is MPR2's own";
    // Both views and their windows are destroyed before the bed's host, so the host has to let go
    // of them first.
    bed.host.Unrelate(second.get());
    bed.host.Unrelate(other.get());
}

// Delete on a control point asks first; a two-point curve goes and the unit is cleared too.
TEST(CurveMPR, DeleteAsksAndAShortCurveIsClearedAtTheUnit)
{
    // Answer 1 confirms and 2 declines. Deleting one of three points leaves two, but deleting one
    // of two would leave a single point, which is no curve, so none are left and the unit is
    // cleared.
    const struct {
        int points;
        int answer;
        int left;
        bool cleared;
    } cases[] = {{3, 1, 2, false}, {3, 2, 3, false}, {2, 1, 0, true}, {2, 2, 2, false}};
    for (const auto& c : cases) {
        CurveBed bed;
        std::vector<CPoint> points = {{100, 100}, {300, 300}, {420, 120}};
        points.resize(static_cast<std::size_t>(c.points));
        bed.DrawCurve(points);
        ASSERT_EQ(bed.tool->GetCurve().GetNumPoint(), c.points);
        std::vector<std::pair<CString, int>> asked;
        CXMsgBox::SetAnswerHook([&](const CString& text, int type) {
            asked.emplace_back(text, type);
            return c.answer;
        });
        bed.Move(100, 100);
        // Cleared after the move, so that the writes seen below come from the key alone.
        bed.host.unit.ClearWrites();
        bed.view->KeyDown(46, 1, 0, CPoint(100, 100));
        // The hook is static and refers to locals of this iteration. It is removed before the
        // assertions, since a failing ASSERT leaves the function at once.
        CXMsgBox::SetAnswerHook({});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, CVGorvaneMLSupport::GetString(4));
        EXPECT_FALSE(asked[0].first.IsEmpty());
        EXPECT_EQ(asked[0].second, 1);
        EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), c.left) << c.points << " answer " << c.answer;
        if (c.answer == 2) {
            EXPECT_TRUE(bed.host.unit.Writes().empty()) << "No changes nothing";
            continue;
        }
        if (c.cleared) {
            const tool3d::UnitWrite* owner = bed.host.unit.LastWriteOf(Id(L"", 0, 32015));
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->text, "");
            // Last is empty both for an empty write and for no write at all, so Wrote is needed to
            // show that an empty sample list was really sent.
            ASSERT_TRUE(bed.Wrote(Id(L"MPR", 3, 32008)));
            EXPECT_TRUE(bed.Last(Id(L"MPR", 3, 32008)).empty());
            EXPECT_TRUE(bed.Wrote(Id(L"MPR", 3, 10414)));
        } else {
            EXPECT_EQ(bed.Last(Id(L"", 1, 32010)).size(), 3u * c.left) << "the shorter curve is sent";
        }
    }
}

// Wheel notches on the centre handle change the slab in millimetres of a 0.7 mm volume.
TEST(CurveMPR, WheelOnTheCentreHandleChangesTheSlab)
{
    // A notch is 120 and worth 1 mm, or 1 / 0.7 of the stored unit: 240 from 0 gives about 2.857.
    // Half a notch, 60, changes nothing, and three notches down from 1.0 would give about -3.29,
    // which stops at 0.
    const struct {
        double before;
        short delta;
        double after;
    } cases[] = {{0.0, 240, 2.0 / 0.7}, {0.0, 120, 1.0 / 0.7}, {10.0, 60, 10.0}, {1.0, -360, 0.0}, {0.0, -120, 0.0}};
    for (const auto& c : cases) {
        CurveBed bed;
        bed.host.unit.SetNumbers(Id(L"MPR", 3, 32003), {c.before});
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        const CVPoint3D<double> centre = bed.tool->GetCurve().GetPointAt(bed.tool->GetCentreIndex());
        // Aims 12 pixels right of the centre point; the hit part is asserted before the wheel
        // turns, so a miss is not mistaken for a wrong slab.
        const int x = static_cast<int>(centre.x) + 12, y = static_cast<int>(centre.y);
        bed.Move(x, y);
        ASSERT_EQ(bed.tool->GetHitPart(), CVUICurve::kHitCentre);
        bed.host.unit.ClearWrites();
        bed.view->Wheel(0, c.delta, CPoint(x, y));
        const std::vector<double> slab = bed.Last(Id(L"MPR", 3, 32003));
        ASSERT_EQ(slab.size(), 1u) << "written back even when unchanged";
        EXPECT_NEAR(slab[0], c.after, 1e-12) << c.before << " " << c.delta;
        if (c.delta >= 120 || c.after == 0.0) {
            EXPECT_NEAR(bed.tool->GetSlabThicknessPixels(), c.after * 1.0, 1e-12);
        }
    }
}

// What the tool must survive: nothing, or only finite values, is written.
TEST(CurveMPR, BadInputWritesNothingOrFiniteValues)
{
    {
        CurveBed bed;
        // All zero but the last element, so the matrix has no inverse and pixels cannot be mapped
        // back through it.
        bed.host.unit.SetMatrix(Id(L"", 1, 10051), CVMatrix4D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008))) << "singular matrix";
        EXPECT_FALSE(bed.Wrote(Id(L"", 1, 32010))) << "singular matrix";
    }
    {
        CurveBed bed;
        bed.host.unit.Forget(Id(L"", 1, 32007));
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        const std::vector<double> samples = bed.Last(Id(L"MPR", 3, 32008));
        EXPECT_FALSE(samples.empty()) << "no depth: the samples are still sent";
        EXPECT_TRUE(AllFinite(samples));
        EXPECT_TRUE(AllFinite(bed.Last(Id(L"MPR", 3, 32009))));
        EXPECT_EQ(bed.Last(Id(L"", 1, 32053)), std::vector<double>{0.0}) << "no depth direction: code 0";
    }
    {
        CurveBed bed;
        bed.host.Relate(bed.view, nullptr, nullptr, &bed.toolWindow);
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008))) << "no data unit";
        EXPECT_EQ(bed.tool->CalculateLocOfCtrlPt(CVPoint3D<double>(), 0), -1);
    }
    {
        tool3d::SceneOptions options;
        options.slices = 0;
        CurveBed bed(options);
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008))) << "no volume";
    }
    // The curve is put into the unit directly, under the owner name the tool answers to, and
    // Update is called by hand. The tool takes over the zero or one point but has too few to
    // sample.
    for (int points : {0, 1}) {
        CurveBed bed;
        CVCurve curve;
        for (int i = 0; i < points; ++i)
            curve.AddPoint(0.5, 0.5, 0.0);
        bed.host.unit.SetText(Id(L"", 0, 32015), L"MPR1");
        bed.host.unit.SetCurve(Id(L"", 1, 32010), curve);
        bed.tool->Update(nullptr, Id(L"", 1, 11));
        EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), points);
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008))) << points << " points";
    }
    {
        CurveBed bed;
        // Closed onto its first point: the chord has no direction.
        bed.DrawCurve({{100, 100}, {300, 120}, {320, 320}, {120, 300}, {101, 101}, {101, 101}});
        // The last clicks land one pixel from the first point in x and y, yet the ends are
        // compared for exact equality: the curve must close onto the first point itself.
        // Normalizing the zero chord would divide by zero, hence the check for finite samples.
        ASSERT_GE(bed.tool->GetCurve().GetNumPoint(), 4);
        const CVPoint3D<double> first = bed.tool->GetCurve().GetPointAt(0);
        const CVPoint3D<double> last = bed.tool->GetCurve().GetPointAt(bed.tool->GetCurve().GetNumPoint() - 1);
        EXPECT_EQ(first.x, last.x);
        EXPECT_EQ(first.y, last.y);
        const std::vector<double> samples = bed.Last(Id(L"MPR", 3, 32008));
        EXPECT_FALSE(samples.empty());
        EXPECT_TRUE(AllFinite(samples));
        EXPECT_EQ(bed.Last(Id(L"", 1, 32053)), std::vector<double>{0.0});
    }
}

// In the first three states a click that would otherwise start a curve must leave it with no
// points.
TEST(CurveMPR, StatesThatKeepTheToolFromDrawing)
{
    {
        CurveBed bed;
        bed.host.unit.SetInts(Id(L"", 0, 45009), {1, tool3d::DemoScene::kRelationId});
        bed.Click(200, 200);
        EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), 0) << "batch making on: no new curve";
        EXPECT_EQ(bed.tool->GetCurveMode(), CVUICurve::kModeEditable);
    }
    {
        CurveBed bed;
        bed.host.layout.mpr3d.HideFU();
        bed.Click(200, 200);
        EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), 0) << "no shown 3D MPR unit";
    }
    {
        CurveBed bed;
        bed.host.Group(L"MPR").action = 10301;
        // The action was changed on the group directly; visibility is checked after Reset has let
        // the tool take it up.
        bed.tool->Reset();
        EXPECT_EQ(bed.tool->IsVisible(), 0) << "another tool's action hides it";
        bed.Click(200, 200);
        EXPECT_EQ(bed.tool->GetCurve().GetNumPoint(), 0);
    }
    {
        CurveBed bed;
        bed.DrawCurve({{100, 100}, {250, 300}, {400, 120}});
        // The two IDs differ in the unit index alone, so the differing results show that the tool
        // tells its own unit's zoom from another's.
        EXPECT_EQ(bed.tool->Update(nullptr, Id(L"", 2, 10101)), 0) << "zoom of another MPR unit";
        EXPECT_EQ(bed.tool->Update(nullptr, Id(L"", 1, 10101)), 2);
    }
}
