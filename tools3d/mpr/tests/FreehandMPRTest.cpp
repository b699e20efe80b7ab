// The freehand and polyline MPR tools on the demo scene's view, driven by event scripts as the
// view window drives them, with numpy's resample of the drawn path as the oracle.
#include "CurveMPRFixture.h"

#include "mpr/VUIDefinePathMPR.h"
#include "mpr/VUIFreehandMPR.h"
#include "mpr/VUIFreehandPolylineMPR.h"

#include "api/framework/VFreehandLine.h"
#include "ui/DC.h"

#include <cmath>
#include <limits>
#include <utility>

using curvemprtest::CurveBed;
using curvemprtest::Id;

namespace freehandmprtest {

tool3d::SceneOptions Options(const char* tool, const char* view = "axial")
{
    tool3d::SceneOptions options;
    options.tool = tool;
    options.view = view;
    return options;
}

CVUIFreehandMPR* Freehand(CurveBed& bed)
{
    return dynamic_cast<CVUIFreehandMPR*>(bed.scene.GetTool());
}

CVUIFreehandPolylineMPR* Polyline(CurveBed& bed)
{
    return dynamic_cast<CVUIFreehandPolylineMPR*>(bed.scene.GetTool());
}

// A wavy stroke from a to b, one point every 6 pixels in x.
std::vector<CPoint> Stroke(CPoint a, CPoint b)
{
    std::vector<CPoint> points;
    const int steps = std::abs(b.x - a.x) / 6;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        points.emplace_back(static_cast<int>(a.x + t * (b.x - a.x)),
                            static_cast<int>(a.y + t * (b.y - a.y) + 30.0 * std::sin(6.0 * t)));
    }
    return points;
}

void Draw(CurveBed& bed, const std::vector<CPoint>& stroke)
{
    bed.Move(stroke[0].x, stroke[0].y);
    bed.Press(stroke[0].x, stroke[0].y);
    for (std::size_t i = 1; i < stroke.size(); ++i)
        bed.Move(stroke[i].x, stroke[i].y, MK_LBUTTON);
    bed.Release(stroke.back().x, stroke.back().y);
}

// Presses on the point, drags by (dx, dy) and lets go.
void Drag(CurveBed& bed, CPoint from, int dx, int dy)
{
    bed.Move(from.x, from.y);
    bed.Press(from.x, from.y);
    bed.Move(from.x + dx / 2, from.y + dy / 2, MK_LBUTTON);
    bed.Move(from.x + dx, from.y + dy, MK_LBUTTON);
    bed.Release(from.x + dx, from.y + dy);
}

std::vector<double> PathNumbers(const CVFreehandLine& line)
{
    std::vector<double> numbers;
    for (int i = 0; i < line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = line.GetPointAt(i);
        numbers.insert(numbers.end(), {p.x, p.y, p.z});
    }
    return numbers;
}

std::vector<double> ToNvs(const CVFreehandLine& line, const CVMatrix4D& toView)
{
    const CVMatrix4D inverse = toView.Inverse();
    std::vector<double> numbers;
    for (int i = 0; i < line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = line.GetPointAt(i);
        const CVVect4D q = inverse * CVVect4D(p.x, p.y, p.z, 1.0);
        numbers.insert(numbers.end(), {q.x, q.y, q.z});
    }
    return numbers;
}

bool AllFinite(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

CPoint Centre(const CVFreehandLine& line)
{
    const CVPoint3D<double> c = line.GetPointAt((line.GetNumPoint() - 1) / 2);
    return CPoint(static_cast<int>(c.x), static_cast<int>(c.y));
}

void PutFreehand(std::ostream& input, CurveBed& bed, const char* view, int flip, double z, const CVFreehandLine& path)
{
    input << "freehand";
    curvemprtest::PutMatrix(input, tool3d::DemoScene::PlaneMatrix(view));
    curvemprtest::PutMatrix(input, bed.Converter().GetMatrixNVStoGCS());
    curvemprtest::PutMatrix(input, bed.Converter().GetMatrixGCStoRVS());
    input << ' ' << z << ' ' << flip << ' ' << path.GetNumPoint();
    for (int i = 0; i < path.GetNumPoint(); ++i)
        input << ' ' << path.GetPointAt(i).x << ' ' << path.GetPointAt(i).y;
    input << '\n';
}

} // namespace freehandmprtest

using namespace freehandmprtest;

// A stroke on each plane, both ways: the path goes to the unit in NVS once at 3 points and once
// at the end, and its samples are numpy's arc-length resample of the path in gantry space.
TEST(FreehandMPR, StrokeSamplesMatchNumpyOnEveryPlane)
{
    struct Case {
        const char* view;
        bool leftToRight;
        int flipPath;
        int flipDepth;
    };
    const Case cases[] = {
        {"axial", true, 0, 0},    {"axial", false, 1, 0},   {"coronal", true, 0, 1},
        {"coronal", false, 1, 1}, {"sagittal", true, 1, 0}, {"sagittal", false, 0, 0},
    };
    std::ostringstream input;
    input.precision(17);
    std::vector<std::vector<double>> samples;
    std::vector<std::string> names;
    for (const Case& c : cases) {
        CurveBed bed(Options("freehand", c.view));
        CVUIFreehandMPR* tool = Freehand(bed);
        ASSERT_NE(tool, nullptr);
        const CPoint a(100, 200), b(400, 260);
        const auto stroke = c.leftToRight ? Stroke(a, b) : Stroke(b, a);
        Draw(bed, stroke);
        const std::string name = std::string(c.view) + (c.leftToRight ? " left to right" : " right to left");
        ASSERT_EQ(tool->GetPath().GetNumPoint(), static_cast<int>(stroke.size())) << name;
        EXPECT_EQ(tool->GetLineMode(), 2) << name;
        EXPECT_EQ(bed.host.unit.CountWrites(32011), 2) << name;
        curvemprtest::ExpectNear(bed.Last(Id(L"", 1, 32011)),
                                 ToNvs(tool->GetPath(), tool3d::DemoScene::PlaneMatrix(c.view)), 1e-12, name + " path");
        const tool3d::UnitWrite* owner = bed.host.unit.LastWriteOf(Id(L"", 0, 32016));
        ASSERT_NE(owner, nullptr) << name;
        EXPECT_EQ(owner->text, "MPR1") << name;
        const tool3d::UnitWrite* axis = bed.host.unit.LastWriteOf(Id(L"MPR", 3, 32009));
        ASSERT_NE(axis, nullptr) << name;
        EXPECT_EQ(axis->text, "extra 3") << name;
        EXPECT_FALSE(bed.Wrote(Id(L"", 1, 32053))) << name << ": no orientation code";
        PutFreehand(input, bed, c.view, c.flipPath, c.flipDepth, tool->GetPath());
        samples.push_back(bed.Last(Id(L"MPR", 3, 32008)));
        names.push_back(name);
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_GT(samples[i].size(), 3u * 200) << names[i];
        curvemprtest::ExpectNear(samples[i], oracle[i], 1e-9, names[i] + " samples");
    }
}

// While drawing, 32011 is written once, at exactly 3 points; later points only remake samples.
TEST(FreehandMPR, DrawingStoresThePathAtThreePoints)
{
    CurveBed bed(Options("freehand"));
    const auto stroke = Stroke(CPoint(100, 200), CPoint(300, 200));
    bed.Move(stroke[0].x, stroke[0].y);
    bed.Press(stroke[0].x, stroke[0].y);
    for (std::size_t i = 1; i < 6; ++i) {
        bed.Move(stroke[i].x, stroke[i].y, MK_LBUTTON);
        EXPECT_EQ(bed.host.unit.CountWrites(32011), i >= 2 ? 1 : 0) << "after point " << i + 1;
        EXPECT_EQ(bed.Wrote(Id(L"MPR", 3, 32008)), i >= 2) << "after point " << i + 1;
    }
    // A move of 2 pixels or less adds nothing.
    const int before = Freehand(bed)->GetPath().GetNumPoint();
    bed.Move(stroke[5].x + 2, stroke[5].y, MK_LBUTTON);
    EXPECT_EQ(Freehand(bed)->GetPath().GetNumPoint(), before);
}

// The event scripts of the placed path: what each leaves on the view and what it stores.
TEST(FreehandMPR, PlacedPathEventScripts)
{
    const auto stroke = Stroke(CPoint(100, 200), CPoint(400, 260));
    {
        SCOPED_TRACE("a click on empty ground empties the view only; a reload brings the path back");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        const auto stored = bed.Last(Id(L"", 1, 32011));
        bed.host.unit.ClearWrites();
        bed.Click(60, 450);
        EXPECT_EQ(Freehand(bed)->GetPath().GetNumPoint(), 0);
        EXPECT_EQ(bed.host.unit.CountWrites(32011), 0);
        EXPECT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 1, 11)), 2);
        EXPECT_EQ(PathNumbers(Freehand(bed)->GetPath()).size(), stored.size());
    }
    {
        SCOPED_TRACE("a double click on empty ground gives back the path before and stores it");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        const auto path = PathNumbers(Freehand(bed)->GetPath());
        bed.host.unit.ClearWrites();
        bed.DoubleClick(60, 450);
        EXPECT_EQ(PathNumbers(Freehand(bed)->GetPath()), path);
        EXPECT_EQ(bed.host.unit.CountWrites(32011), 1);
    }
    {
        SCOPED_TRACE("a move of the centre is stored, so a zoom step's reload shows the moved path");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        const auto before = PathNumbers(Freehand(bed)->GetPath());
        Drag(bed, Centre(Freehand(bed)->GetPath()), 20, 30);
        auto moved = PathNumbers(Freehand(bed)->GetPath());
        ASSERT_EQ(moved.size(), before.size());
        EXPECT_DOUBLE_EQ(moved[0] - before[0], 20.0);
        EXPECT_DOUBLE_EQ(moved[1] - before[1], 30.0);
        EXPECT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 1, 10101)), 2);
        curvemprtest::ExpectNear(PathNumbers(Freehand(bed)->GetPath()), moved, 1e-9, "reloaded");
    }
    {
        SCOPED_TRACE("a dragged point is stored too");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        const CVPoint3D<double> p = Freehand(bed)->GetPath().GetPointAt(5);
        Drag(bed, CPoint(static_cast<int>(p.x), static_cast<int>(p.y)), 0, 25);
        const auto moved = PathNumbers(Freehand(bed)->GetPath());
        EXPECT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 1, 11)), 2);
        curvemprtest::ExpectNear(PathNumbers(Freehand(bed)->GetPath()), moved, 1e-9, "reloaded");
    }
    {
        SCOPED_TRACE("a click on the line inserts a point there, and it is stored");
        CurveBed bed(Options("freehand"));
        Draw(bed, {{100, 200}, {200, 200}, {300, 260}, {400, 200}});
        ASSERT_EQ(Freehand(bed)->GetPath().GetNumPoint(), 4);
        // The line is hit on its samples, which a reload makes.
        ASSERT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 1, 11)), 2);
        bed.host.unit.ClearWrites();
        bed.Click(150, 200);
        ASSERT_EQ(Freehand(bed)->GetPath().GetNumPoint(), 5);
        EXPECT_EQ(Freehand(bed)->GetPath().GetPointAt(1).x, 150.0);
        EXPECT_EQ(bed.Last(Id(L"", 1, 32011)).size(), 3u * 5);
    }
    {
        SCOPED_TRACE("batch only: a click on the centre handle is refused, no new path begins");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        tool3d::ToolGroup& group = bed.host.Group(L"MPR");
        group.group = 10100;
        group.action = 10101;
        POINT c = Centre(Freehand(bed)->GetPath());
        bed.Move(c.x, c.y);
        EXPECT_EQ(Freehand(bed)->Select(&c), 0);
        EXPECT_EQ(Freehand(bed)->GetBatchOnlyFlag(), 1);
        POINT empty{60, 450};
        bed.Move(empty.x, empty.y);
        EXPECT_EQ(Freehand(bed)->Select(&empty), 0);
        EXPECT_EQ(Freehand(bed)->GetPath().GetNumPoint(), static_cast<int>(stroke.size()));
    }
    {
        SCOPED_TRACE("a double click on the centre without batch making does nothing");
        CurveBed bed(Options("freehand"));
        Draw(bed, stroke);
        const CPoint c = Centre(Freehand(bed)->GetPath());
        EXPECT_EQ(Freehand(bed)->DClick(MK_LBUTTON, c), 2);
        EXPECT_EQ(Freehand(bed)->GetBatchState(), 0);
    }
}

// Batch making switched on for a VR view puts the tool in state 4: hidden from every event.
TEST(FreehandMPR, BatchSwitchOnAVolumeRenderingViewSilencesTheTool)
{
    tool3d::SceneOptions options = Options("freehand");
    options.unit = L"VR";
    CurveBed bed(options);
    Draw(bed, Stroke(CPoint(100, 200), CPoint(400, 260)));
    ASSERT_GT(Freehand(bed)->GetPath().GetNumPoint(), 3);
    bed.host.unit.SetInts(Id(L"", 0, 45009), {1, tool3d::DemoScene::kRelationId});
    EXPECT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 0, 45009)), 2);
    EXPECT_EQ(Freehand(bed)->GetBatchState(), 4);
    POINT p{250, 250};
    EXPECT_EQ(Freehand(bed)->StartDragging(MK_LBUTTON, &p), 0);
    EXPECT_EQ(Freehand(bed)->DClick(MK_LBUTTON, CPoint(250, 250)), 0);
    CDC dc;
    EXPECT_EQ(Freehand(bed)->Draw(&dc), 0);
    bed.host.unit.SetInts(Id(L"", 0, 45009), {0, tool3d::DemoScene::kRelationId});
    Freehand(bed)->Update(nullptr, Id(L"", 0, 45009));
    EXPECT_EQ(Freehand(bed)->GetBatchState(), 0);
}

// Records and views that cannot give a path: nothing that is not finite reaches the unit.
TEST(FreehandMPR, BadInputWritesNothingThatIsNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        SCOPED_TRACE("a stored record with a NaN point loads as no path");
        CurveBed bed(Options("freehand"));
        bed.host.unit.SetText(Id(L"", 0, 32016), CString(L"MPR1"));
        bed.host.unit.SetFreehand(Id(L"", 1, 32011), {{0.1, 0.2, 0.0}, {nan, 0.3, 0.0}, {0.5, 0.5, 0.0}});
        EXPECT_EQ(Freehand(bed)->Update(nullptr, Id(L"", 1, 11)), 2);
        EXPECT_EQ(Freehand(bed)->GetPath().GetNumPoint(), 0);
        EXPECT_EQ(Freehand(bed)->MakeSamplePoint(), 0);
        EXPECT_EQ(Freehand(bed)->SetFreehandToParam(), 0);
    }
    {
        SCOPED_TRACE("a singular view matrix");
        CurveBed bed(Options("freehand"));
        bed.host.unit.SetMatrix(Id(L"", 1, 10051), CVMatrix4D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
        Draw(bed, Stroke(CPoint(100, 200), CPoint(400, 260)));
        EXPECT_FALSE(bed.Wrote(Id(L"", 1, 32011)));
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008)));
    }
    {
        SCOPED_TRACE("no volume");
        tool3d::SceneOptions options = Options("freehand");
        options.slices = 0;
        CurveBed bed(options);
        Draw(bed, Stroke(CPoint(100, 200), CPoint(400, 260)));
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008)));
    }
    {
        SCOPED_TRACE("a depth extent that is not finite");
        CurveBed bed(Options("freehand"));
        bed.host.unit.SetNumbers(Id(L"", 1, 32007), {nan, 1.0});
        Draw(bed, Stroke(CPoint(100, 200), CPoint(400, 260)));
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008)));
    }
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE("a path of " + std::to_string(n) + " points");
        CurveBed bed(Options("freehand"));
        Draw(bed, Stroke(CPoint(100, 200), CPoint(400, 260)));
        bed.host.unit.ClearWrites();
        std::vector<CVPoint3D<double>> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(0.2 + 0.1 * i, 0.3, 0.0);
        bed.host.unit.SetFreehand(Id(L"", 1, 32011), points);
        Freehand(bed)->Update(nullptr, Id(L"", 1, 11));
        EXPECT_EQ(Freehand(bed)->GetPath().GetNumPoint(), n);
        for (const tool3d::UnitWrite& w : bed.host.unit.Writes())
            EXPECT_TRUE(freehandmprtest::AllFinite(w.numbers)) << w.param;
        EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008)) && n < 2);
    }
}

// The polyline laid vertex by vertex: each move with 3 vertices or more stores the path and its
// samples marked as being laid; the double click places it, and its samples are numpy's.
TEST(FreehandPolylineMPR, LayingStoresEveryMoveAndEndsOnADoubleClick)
{
    CurveBed bed(Options("polyline"));
    CVUIFreehandPolylineMPR* tool = Polyline(bed);
    ASSERT_NE(tool, nullptr);
    bed.Click(100, 200);
    EXPECT_EQ(tool->GetLineMode(), 1);
    EXPECT_EQ(tool->GetPath().GetNumPoint(), 2) << "the first vertex and the rubber-band end";
    bed.Move(200, 300);
    EXPECT_FALSE(bed.Wrote(Id(L"MPR", 3, 32008)));
    bed.Click(200, 300);
    bed.Move(320, 180);
    EXPECT_EQ(tool->GetPath().GetNumPoint(), 3);
    EXPECT_EQ(bed.host.unit.CountWrites(32011), 1);
    EXPECT_EQ(bed.Last(Id(L"MPR", 3, 32047)), std::vector<double>{1.0});
    EXPECT_EQ(bed.Last(Id(L"", 0, 32059)), std::vector<double>{1.0});
    bed.Move(330, 190);
    EXPECT_EQ(bed.host.unit.CountWrites(32011), 2);
    bed.DoubleClick(330, 190);
    EXPECT_EQ(tool->GetLineMode(), 2);
    ASSERT_EQ(tool->GetPath().GetNumPoint(), 3);
    EXPECT_EQ(bed.Last(Id(L"MPR", 3, 32047)), std::vector<double>{0.0});
    curvemprtest::ExpectNear(bed.Last(Id(L"", 1, 32011)), ToNvs(tool->GetPath(), tool3d::DemoScene::PlaneMatrix("axial")),
                             1e-12, "path");
    std::ostringstream input;
    input.precision(17);
    PutFreehand(input, bed, "axial", 0, 0.0, tool->GetPath());
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), 1u);
    curvemprtest::ExpectNear(bed.Last(Id(L"MPR", 3, 32008)), oracle[0], 1e-9, "samples");
}

// Near the first vertex (within 3 x 5 pixels in x and y) the rubber band snaps on it, and the
// double click closes the path there; Ctrl with a button is left to the view.
TEST(FreehandPolylineMPR, SnapsShutAndIgnoresCtrl)
{
    CurveBed bed(Options("polyline"));
    CVUIFreehandPolylineMPR* tool = Polyline(bed);
    bed.Click(100, 100);
    bed.Click(300, 100);
    bed.Click(300, 300);
    const struct {
        int x, y;
        int closed;
    } moves[] = {{114, 114, 1}, {115, 100, 0}, {100, 115, 0}, {86, 90, 1}};
    for (const auto& m : moves) {
        bed.Move(m.x, m.y);
        EXPECT_EQ(tool->GetClosed(), m.closed) << m.x << ", " << m.y;
    }
    POINT p{200, 200};
    EXPECT_EQ(tool->StartDragging(MK_LBUTTON | MK_CONTROL, &p), 0);
    EXPECT_EQ(tool->Dragging(MK_LBUTTON | MK_CONTROL, &p), 0);
    EXPECT_EQ(tool->EndDragging(MK_LBUTTON | MK_CONTROL, &p), 0);
    bed.DoubleClick(86, 90);
    ASSERT_EQ(tool->GetPath().GetNumPoint(), 4);
    const CVPoint3D<double> last = tool->GetPath().GetPointAt(3);
    EXPECT_EQ(last.x, 100.0);
    EXPECT_EQ(last.y, 100.0);
}

// A path of 2 vertices or fewer is not placed: the right button empties it, the double click
// gives back the path before; a moved path is stored.
TEST(FreehandPolylineMPR, ShortPathsAndMoves)
{
    CurveBed bed(Options("polyline"));
    CVUIFreehandPolylineMPR* tool = Polyline(bed);
    bed.Click(100, 100);
    bed.Click(300, 100);
    bed.Click(300, 300);
    bed.DoubleClick(200, 350);
    ASSERT_EQ(tool->GetPath().GetNumPoint(), 4);
    const auto placed = PathNumbers(tool->GetPath());
    bed.Move(60, 450);
    bed.DoubleClick(60, 450);
    EXPECT_EQ(PathNumbers(tool->GetPath()), placed) << "the double click on one vertex gives back the path";
    Drag(bed, Centre(tool->GetPath()), 10, -20);
    const auto moved = PathNumbers(tool->GetPath());
    EXPECT_DOUBLE_EQ(moved[0] - placed[0], 10.0);
    EXPECT_EQ(tool->Update(nullptr, Id(L"", 1, 11)), 2);
    curvemprtest::ExpectNear(PathNumbers(tool->GetPath()), moved, 1e-9, "reloaded");
    bed.Click(60, 450);
    POINT p{70, 450};
    tool->StartDragging(MK_RBUTTON, &p);
    EXPECT_EQ(tool->EndDragging(MK_RBUTTON, &p), 7);
    EXPECT_EQ(tool->GetPath().GetNumPoint(), 0);
}

namespace freehandmprtest {

// The curved image's geometry as the unit holds it: samples and depth axis (RVS), the picture.
void PutCurvedImage(CurveBed& bed, const std::vector<CVPoint3D<double>>& samples, CVPoint3D<double> a0,
                    CVPoint3D<double> a1, CSize picture)
{
    bed.host.unit.SetFreehand(Id(L"MPR", 3, 32008), samples);
    bed.host.unit.SetFreehand(Id(L"MPR", 3, 32009), {a0, a1});
    bed.host.unit.SetDib(Id(L"MPR", 3, 10410), CVDib(picture, 32));
    bed.host.unit.SetInts(Id(L"", 1, 32045), {1});
}

} // namespace freehandmprtest

// Image points to volume points on a curved image along x (depth along z) and on one along z
// with the depth along x, which is transposed, on square pixels and on rows 0.5 and 0.9 mm
// apart to columns 0.7 mm: numpy's mapping (a row one column spacing deep in millimetres),
// off-image clicks give none.
TEST(DefinePathMPR, ImagePointsMapToVolumePointsAsNumpy)
{
    struct Case {
        const char* name;
        CVPoint3D<double> step;
        CVPoint3D<double> a0, a1;
        int transposed;
        double rowSpacing;
    };
    const Case cases[] = {
        {"along x, depth along z", {1.0, 0.1, 0.0}, {0, 0, 0}, {0, 0, 40}, 0, 0.0},
        {"along z, depth along x", {0.0, 0.2, 1.0}, {10, 20, 5}, {90, 20, 5}, 1, 0.0},
        {"along y, depth along z", {0.0, 1.0, 0.0}, {0, 0, 0}, {0, 0, 40}, 0, 0.0},
        {"along x, depth along y, rows 0.5 mm", {1.0, 0.0, 0.1}, {0, 0, 0}, {0, 40, 0}, 0, 0.5},
        {"along x, depth oblique in y and z, rows 0.9 mm", {1.0, 0.0, 0.0}, {0, 0, 0}, {0, 30, 40}, 0, 0.9},
    };
    const std::vector<CPoint> clicks = {{206, 226}, {250, 260}, {305, 285}, {306, 300}, {205, 240},
                                        {240, 225}, {380, 330}, {220, 400}, {211, 270}};
    std::ostringstream input;
    input.precision(17);
    std::vector<std::vector<double>> ours;
    for (const Case& c : cases) {
        tool3d::SceneOptions options = Options("define-path");
        options.rowSpacing = c.rowSpacing;
        CurveBed bed(options);
        auto* tool = dynamic_cast<CVUIDefinePathMPR*>(bed.scene.GetTool());
        ASSERT_NE(tool, nullptr);
        std::vector<CVPoint3D<double>> samples;
        for (int k = 0; k < 100; ++k)
            samples.emplace_back(50 + k * c.step.x, 60 + k * c.step.y, 8 + k * c.step.z);
        const CSize picture = c.transposed != 0 ? CSize(60, 100) : CSize(100, 60);
        PutCurvedImage(bed, samples, c.a0, c.a1, picture);
        EXPECT_EQ(tool->Update(nullptr, Id(L"", 1, 32045)), 2) << c.name;
        EXPECT_EQ(tool->GetTransposed(), c.transposed) << c.name;
        const CVVolumeData* volume = bed.scene.GetData()->GetVolumeData();
        input << "ip2vp " << picture.cx << ' ' << picture.cy << " 512 512 " << volume->GetRatioY() << ' '
              << volume->GetRatioZ() << ' ' << c.transposed << ' '
              << samples.size();
        for (const auto& s : samples)
            input << ' ' << s.x << ' ' << s.y << ' ' << s.z;
        input << ' ' << c.a0.x << ' ' << c.a0.y << ' ' << c.a0.z << ' ' << c.a1.x << ' ' << c.a1.y << ' ' << c.a1.z
              << ' ' << clicks.size();
        std::vector<double> mapped;
        for (const CPoint& click : clicks) {
            input << ' ' << click.x << ' ' << click.y;
            const CVPoint3D<double> p = tool->IP2VP(click);
            mapped.insert(mapped.end(), {p.x, p.y, p.z});
        }
        input << '\n';
        ours.push_back(mapped);
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        curvemprtest::ExpectNear(ours[i], oracle[i], 1e-9, cases[i].name);
}

// The path keeps one volume point per control point: laid, moved and inserted on the line.
TEST(DefinePathMPR, PathKeepsOnePointPerControlPoint)
{
    CurveBed bed(Options("define-path"));
    auto* tool = dynamic_cast<CVUIDefinePathMPR*>(bed.scene.GetTool());
    std::vector<CVPoint3D<double>> samples;
    for (int k = 0; k < 300; ++k)
        samples.emplace_back(20 + k, 60, 8);
    PutCurvedImage(bed, samples, {0, 0, 0}, {0, 0, 40}, CSize(300, 60));
    ASSERT_EQ(tool->Update(nullptr, Id(L"", 1, 32045)), 2);
    const auto expectInStep = [&](const char* when) {
        ASSERT_EQ(tool->GetPath().GetNumPoint(), tool->GetCurve().GetNumPoint()) << when;
        for (int i = 0; i < tool->GetCurve().GetNumPoint(); ++i) {
            const CVPoint3D<double> c = tool->GetCurve().GetPointAt(i);
            const CVPoint3D<double> want = tool->IP2VP(CPoint(static_cast<int>(c.x), static_cast<int>(c.y)));
            const CVPoint3D<double> got = tool->GetPath().GetPointAt(i);
            EXPECT_NEAR(got.x, want.x, 1e-9) << when << " point " << i;
            EXPECT_NEAR(got.z, want.z, 1e-9) << when << " point " << i;
        }
    };
    for (const CPoint& p : {CPoint(120, 240), CPoint(250, 250), CPoint(380, 270)})
        bed.Click(p.x, p.y);
    bed.Move(420, 300);
    // The right button ends the curve on the point that followed the pointer to its place.
    bed.Press(420, 300, MK_RBUTTON);
    bed.Release(420, 300, MK_RBUTTON);
    ASSERT_EQ(tool->GetCurve().GetNumPoint(), 4);
    EXPECT_EQ(tool->GetCurve().GetPointAt(3).x, 420.0);
    EXPECT_EQ(tool->GetCurve().GetPointAt(3).y, 300.0);
    expectInStep("laid");
    // A press on the line between the first two control points inserts one there.
    const int samplesOnLine = tool->GetCurve().GetSamplePointCount();
    ASSERT_GT(samplesOnLine, 40);
    const CVPoint3D<double> on = tool->GetCurve().GetSamplePointAt(samplesOnLine / 4);
    bed.Click(static_cast<int>(on.x), static_cast<int>(on.y));
    EXPECT_EQ(tool->GetCurve().GetNumPoint(), 5);
    expectInStep("a point inserted on the line");
    Drag(bed, CPoint(250, 250), 0, 12);
    expectInStep("a point moved");
    EXPECT_EQ(tool->MakeSamplePoint(), 2);
    const tool3d::UnitWrite* axis = bed.host.unit.LastWriteOf(Id(L"MPR", 3, 32009));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->text, "extra 2");
    EXPECT_TRUE(freehandmprtest::AllFinite(bed.Last(Id(L"MPR", 3, 32008))));
    EXPECT_GT(bed.Last(Id(L"MPR", 3, 32008)).size(), 3u * 100);
}

// The path sent as a new curved image's samples, on rows 0.5 mm apart to columns 0.7 mm and on
// square pixels: RVS points one gantry unit (a column spacing) apart, the path's ends its first
// and last, all on the view's plane at the depth axis's start.
TEST(DefinePathMPR, SentSamplesAreOneColumnSpacingApartInMillimetres)
{
    for (const double rowSpacing : {0.0, 0.5}) {
        SCOPED_TRACE(rowSpacing);
        tool3d::SceneOptions options = Options("define-path");
        options.rowSpacing = rowSpacing;
        CurveBed bed(options);
        auto* tool = dynamic_cast<CVUIDefinePathMPR*>(bed.scene.GetTool());
        ASSERT_NE(tool, nullptr);
        std::vector<CVPoint3D<double>> samples;
        for (int k = 0; k < 300; ++k)
            samples.emplace_back(100 + k * 0.2, 60 + k, 8);
        PutCurvedImage(bed, samples, {0, 0, 0}, {0, 0, 40}, CSize(300, 60));
        ASSERT_EQ(tool->Update(nullptr, Id(L"", 1, 32045)), 2);
        // On the picture, centred in the view: 106 to 406 across, 226 to 286 down.
        for (const CPoint& p : {CPoint(130, 230), CPoint(230, 270), CPoint(330, 240)})
            bed.Click(p.x, p.y);
        bed.Move(390, 280);
        bed.Press(390, 280, MK_RBUTTON);
        bed.Release(390, 280, MK_RBUTTON);
        ASSERT_EQ(tool->GetPath().GetNumPoint(), 4);
        ASSERT_EQ(tool->MakeSamplePoint(), 2);
        const std::vector<double> sent = bed.Last(Id(L"MPR", 3, 32008));
        ASSERT_GT(sent.size(), 3u * 10);
        const CVCoordinateConverter* converter = bed.scene.GetData()->GetVolumeData()->GetCoordinateConverter();
        const CVMatrix4D toGantry = converter->GetMatrixRVStoGCS();
        const auto gantry = [&](std::size_t k) {
            return toGantry * CVVect4D(sent[3 * k], sent[3 * k + 1], sent[3 * k + 2], 1.0);
        };
        const std::size_t n = sent.size() / 3;
        for (std::size_t k = 1; k + 1 < n; ++k) {
            CVVect4D step = gantry(k) - gantry(k - 1);
            step.w = 0.0;
            // Chords of the spline through the points: a hair short of 1 at its bends.
            EXPECT_NEAR(step.Magnitude(), 1.0, 1e-3) << "sample " << k;
        }
        // The view is axial: the path lies in one slice.
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_NEAR(sent[3 * k + 2], sent[2], 1e-6) << "sample " << k;
        // The path's ends, in either order (the path may run against the view's axis).
        CVPoint3D<double> first = tool->GetPath().GetPointAt(0), last = tool->GetPath().GetPointAt(3);
        if (std::fabs(sent[0] - first.x) > std::fabs(sent[0] - last.x))
            std::swap(first, last);
        EXPECT_NEAR(sent[0], first.x, 1e-6);
        EXPECT_NEAR(sent[1], first.y, 1e-6);
        // The last sample within a step of the end: one column across, a column's millimetres down.
        EXPECT_NEAR(sent[3 * n - 3], last.x, 1.0);
        EXPECT_NEAR(sent[3 * n - 2], last.y, rowSpacing > 0.0 ? 0.7 / rowSpacing : 1.0);
    }
}
