#include "CurveMPRFixture.h"

#include "mpr/VUIObliqueMPR.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using curvemprtest::Id;

namespace {

// The oblique tool on the demo scene's view.
struct ObliqueBed {
    explicit ObliqueBed(const std::string& view = "axial") : scene(host, Options(view))
    {
        scene.Relate(nullptr, &toolWindow);
        CRect rect(0, 0, tool3d::DemoScene::kSide, tool3d::DemoScene::kSide);
        scene.GetView()->SetPosition(&rect, 0);
        scene.Start();
        tool = dynamic_cast<CVUIObliqueMPR*>(scene.GetTool());
    }
    static tool3d::SceneOptions Options(const std::string& view)
    {
        tool3d::SceneOptions options;
        options.tool = "oblique";
        options.view = view;
        return options;
    }
    // A cut line drawn from one point to the other.
    void Cut(CPoint from, CPoint to)
    {
        POINT a = from, b = to;
        tool3d::HostView* view = scene.GetView();
        view->Dragging(0, &a);
        view->StartDragging(MK_LBUTTON, &a);
        view->Dragging(MK_LBUTTON, &b);
        view->EndDragging(MK_LBUTTON, &b);
    }
    std::vector<double> Last(std::uint64_t id) const
    {
        const tool3d::UnitWrite* w = host.unit.LastWriteOf(id);
        return w != nullptr ? w->numbers : std::vector<double>();
    }
    bool Wrote(std::uint64_t id) const { return host.unit.LastWriteOf(id) != nullptr; }
    std::vector<double> Plane() const
    {
        const tool3d::UnitWrite* w = host.unit.LastWriteOf(Id(L"MPR", 3, 32040));
        return w != nullptr ? w->numbers : std::vector<double>();
    }
    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::DemoScene scene;
    CVUIObliqueMPR* tool = nullptr;
};

// The four corners of a written plane (origin, ends of both edges, and the opposite corner),
// rounded as the oracle rounds them, sorted.
std::vector<double> Corners(const std::vector<double>& p)
{
    std::vector<std::array<double, 3>> c(4);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            c[k][j] = p[3 * k + j];
    for (int j = 0; j < 3; ++j)
        c[3][j] = c[1][j] + c[2][j] - c[0][j];
    for (auto& corner : c)
        for (double& v : corner)
            v = std::round(v * 1e9) / 1e9;
    std::sort(c.begin(), c.end());
    std::vector<double> flat;
    for (const auto& corner : c)
        flat.insert(flat.end(), corner.begin(), corner.end());
    return flat;
}

// The signed principal axis of a plane's edge k (1 the first, 2 the second).
int EdgeAxis(const std::vector<double>& p, int k)
{
    const double d[3] = {p[3 * k] - p[0], p[3 * k + 1] - p[1], p[3 * k + 2] - p[2]};
    int best = 0;
    for (int j = 1; j < 3; ++j)
        if (std::fabs(d[j]) > std::fabs(d[best]))
            best = j;
    return (best + 1) * (d[best] < 0 ? -1 : 1);
}

} // namespace

TEST(ObliqueMPR, CutLinesOnTheImage)
{
    const struct {
        CPoint from, to;
        bool cut;
        double x0, y0, x1, y1;
    } cases[] = {
        {{100, 200}, {400, 200}, true, 0, 200, 511, 200},   // 180 degrees
        {{300, 100}, {300, 400}, true, 300, 0, 300, 511},   // 90 degrees
        {{100, 100}, {400, 400}, true, 0, 0, 511, 511},     // the diagonal: both corners
        {{-5, 5}, {5, -5}, true, 0, 0, 0, 0},               // through a corner, found twice
    };
    for (const auto& c : cases) {
        ObliqueBed bed;
        bed.Cut(c.from, c.to);
        CVPoint2D<double> ends[2];
        ASSERT_EQ(bed.tool->CalcIntersectPt(ends, bed.tool->GetCentre(), 0.0), c.cut ? 1 : 0) << c.to.x;
        EXPECT_NEAR(ends[0].x, c.x0, 1e-9) << c.to.x;
        EXPECT_NEAR(ends[0].y, c.y0, 1e-9) << c.to.x;
        EXPECT_NEAR(ends[1].x, c.x1, 1e-9) << c.to.x;
        EXPECT_NEAR(ends[1].y, c.y1, 1e-9) << c.to.x;
    }
}

// A line beside the image, or an image of no extent, cuts nothing: no plane is sent and the
// unit keeps its last one (no plane from fallback points).
TEST(ObliqueMPR, ALineThatMissesSendsNoPlane)
{
    {
        ObliqueBed bed;
        bed.Cut({100, 200}, {400, 200});
        ASSERT_FALSE(bed.Plane().empty());
        bed.host.unit.ClearWrites();
        bed.host.unit.SetNumbers(Id(L"", 1, 32006), {300.0, 511.0});
        EXPECT_EQ(bed.tool->MakeSamplePoint(), 0) << "y 200 lies above the image";
        EXPECT_TRUE(bed.Plane().empty());
        EXPECT_FALSE(bed.Wrote(Id(L"", 0, 32059)));
    }
    {
        ObliqueBed bed;
        bed.host.unit.Forget(Id(L"", 1, 32005));
        bed.host.unit.Forget(Id(L"", 1, 32006));
        bed.Cut({100, 100}, {400, 300});
        EXPECT_TRUE(bed.Plane().empty()) << "no extents";
    }
}

// The plane's corners are numpy's (clipped ends, inverse matrix, gantry space), and its edges
// follow the lower axes in their positive directions.
TEST(ObliqueMPR, PlanesMatchNumpyAndTheOrientationRules)
{
    const struct {
        const char* view;
        CPoint from, to;
        double x0, y0, x1, y1;
        int first, second;
    } cases[] = {
        {"coronal", {100, 200}, {400, 200}, 0, 200, 511, 200, 1, -2},    // x-y: +x, -y
        {"coronal", {400, 200}, {100, 200}, 0, 200, 511, 200, 1, -2},
        {"axial", {100, 200}, {400, 200}, 0, 200, 511, 200, 1, 3},       // x-z: +x, +z
        {"axial", {300, 400}, {300, 100}, 300, 0, 300, 511, 2, 3},       // y-z: +y, +z
        {"sagittal", {300, 100}, {300, 400}, 300, 0, 300, 511, 1, 3},    // z and depth x: +x, +z
    };
    std::ostringstream input;
    input.precision(17);
    std::vector<std::vector<double>> planes;
    for (const auto& c : cases) {
        ObliqueBed bed(c.view);
        bed.Cut(c.from, c.to);
        const std::vector<double> plane = bed.Plane();
        ASSERT_EQ(plane.size(), 9u) << c.view;
        const tool3d::UnitWrite* w = bed.host.unit.LastWriteOf(Id(L"MPR", 3, 32040));
        EXPECT_EQ(w->text, "extra 1");
        EXPECT_EQ(bed.Last(Id(L"MPR", 3, 32044)), std::vector<double>{1.0});
        EXPECT_EQ(EdgeAxis(plane, 1), c.first) << c.view << " " << c.to.x;
        EXPECT_EQ(EdgeAxis(plane, 2), c.second) << c.view << " " << c.to.x;
        input << "plane";
        curvemprtest::PutMatrix(input, tool3d::DemoScene::PlaneMatrix(c.view));
        const CVCoordinateConverter& converter = *bed.scene.GetData()->GetVolumeData()->GetCoordinateConverter();
        curvemprtest::PutMatrix(input, converter.GetMatrixNVStoGCS());
        curvemprtest::PutMatrix(input, converter.GetMatrixGCStoRVS());
        input << ' ' << c.x0 << ' ' << c.y0 << ' ' << c.x1 << ' ' << c.y1 << " 0 1\n";
        planes.push_back(Corners(plane));
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i)
        curvemprtest::ExpectNear(planes[i], oracle[i], 1e-6, std::string(cases[i].view) + " corners");
}

// The line is shared by its owner's views; a centre written by another owner resets the tool
// and tells its tool window.
TEST(ObliqueMPR, AForeignCentreResetsTheTool)
{
    ObliqueBed bed;
    bed.Cut({100, 200}, {400, 200});
    ASSERT_TRUE(bed.tool->IsValid());
    const tool3d::UnitWrite* owner = bed.host.unit.LastWriteOf(Id(L"", 0, 32017));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->text, "MPR1");
    bed.host.unit.SetText(Id(L"", 0, 32017), L"MPR2");
    double centre[3] = {0.5, 0.5, 0.5};
    bed.host.unit.SetParam(Id(L"", 1, 32012), centre, nullptr);
    EXPECT_FALSE(bed.tool->IsValid());
    ASSERT_FALSE(bed.toolWindow.messages.empty());
    EXPECT_EQ(bed.toolWindow.messages.back().command, 8310);
}

// The unit's scroll request moves the plane along its normal by that many pixels.
TEST(ObliqueMPR, ScrollingMovesThePlaneAlongItsNormal)
{
    ObliqueBed bed;
    bed.Cut({100, 200}, {400, 200});
    const std::vector<double> before = bed.Plane();
    double distance = 10.0;
    bed.host.unit.SetParam(Id(L"", 1, 32065), &distance, nullptr);
    EXPECT_EQ(bed.tool->GetCentre(), CPoint(250, 190)) << "a horizontal line moves up for a positive distance";
    const std::vector<double> after = bed.Plane();
    ASSERT_EQ(after.size(), 9u);
    EXPECT_NEAR(after[1] - before[1], -10.0 * 511.0 / 512.0, 1e-9) << "the plane's y in voxels";
}

namespace {

// Batch making switched on for the view and entered by a double click on the centre handle.
void EnterObliqueBatch(ObliqueBed& bed)
{
    int on = 1, relation = tool3d::DemoScene::kRelationId;
    bed.host.unit.SetParam(Id(L"", 0, 45009), &on, &relation);
    const CPoint c = bed.tool->GetCentre();
    POINT p{c.x + 5, c.y};
    bed.scene.GetView()->Dragging(0, &p);
    bed.scene.GetView()->DClick(MK_LBUTTON, CPoint(p.x, p.y));
}

// Corners rounded to 6 digits, as the oracle's planes at an angle.
std::vector<double> Rounded(std::vector<double> corners)
{
    for (double& v : corners)
        v = std::round(v * 1e6) / 1e6;
    return corners;
}

} // namespace

// Rotated planes at the cut line's angle plus k times 10 degrees, and parallel ones k intervals
// away, are numpy's planes through the clipped lines; a parallel plane beside the image is
// written as the cleared plane.
TEST(ObliqueMPRBatch, PlanesMatchNumpy)
{
    const struct {
        int number;
        double interval, angle;
    } batches[] = {{7, 0.0, 10.0}, {6, 0.0, 10.0}, {7, 3.0, 0.0}, {5, 300.0, 0.0}};
    // Every batch made and what it wrote kept, then numpy's planes for all of them from one start.
    struct Made {
        int number;
        std::vector<std::optional<tool3d::UnitWrite>> planes;
        std::vector<bool> scouts;
        std::wstring lastLine;
    };
    std::vector<Made> made;
    std::ostringstream input;
    input.precision(17);
    for (const auto& batch : batches) {
        ObliqueBed bed("coronal");
        bed.Cut({100, 220}, {400, 180});
        EnterObliqueBatch(bed);
        ASSERT_EQ(bed.tool->GetBatchState(), 1);
        bed.tool->SetBatchMPRInfo(batch.number, batch.interval, batch.angle);
        ASSERT_EQ(bed.tool->ProcessMake(), 2);
        const CPoint c = bed.tool->GetCentre();
        const double theta = bed.tool->GetAngle();
        const double pixels = batch.interval / 0.7;
        const CVPoint3D<double> o = CVUIBatch::CalcCenterOffset(pixels, theta);
        const CVCoordinateConverter& converter = *bed.scene.GetData()->GetVolumeData()->GetCoordinateConverter();
        Made m{batch.number, {}, {}, bed.host.log.lines.back()};
        for (int i = 0; i < batch.number; ++i) {
            const int k = i - batch.number / 2;
            input << "plane_at";
            curvemprtest::PutMatrix(input, tool3d::DemoScene::PlaneMatrix("coronal"));
            curvemprtest::PutMatrix(input, converter.GetMatrixNVStoGCS());
            curvemprtest::PutMatrix(input, converter.GetMatrixGCStoRVS());
            input << ' ' << std::lround(c.x + k * o.x) << ' ' << std::lround(c.y + k * o.y) << ' '
                  << theta + k * batch.angle << " 0 511 0 511 0 1\n";
            const tool3d::UnitWrite* w = bed.host.unit.LastWriteOf(Id(L"MPR", 1, 32041, i));
            m.planes.push_back(w == nullptr ? std::nullopt : std::optional<tool3d::UnitWrite>(*w));
            m.scouts.push_back(bed.Wrote(Id(L"", 1, 45001, i)));
        }
        made.push_back(std::move(m));
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    size_t line = 0;
    for (const Made& m : made) {
        ASSERT_GE(oracle.size(), line + static_cast<size_t>(m.number));
        for (int i = 0; i < m.number; ++i) {
            const std::vector<double>& want = oracle[line++];
            ASSERT_TRUE(m.planes[static_cast<size_t>(i)].has_value()) << i;
            const tool3d::UnitWrite& w = *m.planes[static_cast<size_t>(i)];
            EXPECT_EQ(w.text, "extra 1");
            if (want.empty()) {
                EXPECT_EQ(w.numbers, std::vector<double>(9, 0.0)) << "plane " << i << " misses: the cleared plane";
                continue;
            }
            curvemprtest::ExpectNear(Rounded(Corners(w.numbers)), want, 2e-6,
                                     "plane " + std::to_string(i) + " of " + std::to_string(m.number));
            EXPECT_TRUE(m.scouts[static_cast<size_t>(i)]) << "scouts under the empty unit name";
        }
        EXPECT_EQ(m.lastLine, L"3/2 CVUIObliqueMPR ProcessMake ProcessMake End.");
    }
    EXPECT_EQ(oracle.size(), line);
}

// Only vertical drags change the interval: millimetres for a parallel batch, degrees for a
// rotated one; the wheel stops at 18 planes of 10 degrees (180 in all).
TEST(ObliqueMPRBatch, VerticalDragsAndTheWheel)
{
    ObliqueBed bed;
    bed.Cut({100, 200}, {400, 200});
    EnterObliqueBatch(bed);
    tool3d::HostView* view = bed.scene.GetView();
    bed.tool->SetBatchMPRInfo(7, 0.0, 10.0);
    POINT a{450, 450}, sideways{480, 450}, up{480, 430};
    view->StartDragging(MK_LBUTTON, &a);
    view->Dragging(MK_LBUTTON, &sideways);
    int n = 0;
    double interval = 0, angle = 0;
    bed.tool->GetBatchMPRInfo(n, interval, angle);
    EXPECT_EQ(angle, 10.0) << "a sideways drag";
    view->Dragging(MK_LBUTTON, &up);
    bed.tool->GetBatchMPRInfo(n, interval, angle);
    EXPECT_EQ(angle, 12.0) << "20 pixels up: 2 degrees";
    view->EndDragging(MK_LBUTTON, &up);
    bed.tool->SetBatchMPRInfo(7, 0.0, 10.0);
    for (int i = 0; i < 30; ++i)
        view->Wheel(0, 120, CPoint(450, 450));
    bed.tool->GetBatchMPRInfo(n, interval, angle);
    EXPECT_EQ(n, 18);
}

// A view of a volume-rendering unit that turns clears the line it owns; a tool change while a
// line is drawn drops it.
TEST(ObliqueMPR, TurningAVRViewClearsItsLine)
{
    tool3d::ToolHost host;
    tool3d::ToolWindow window;
    tool3d::DemoScene scene(host, tool3d::SceneOptions());
    tool3d::HostView vr(CString(L"VR"), 1, 6);
    host.Group(L"VR").action = 10504;
    auto* tool = new CVUIObliqueMPR(&vr);
    vr.AddComponent(tool);
    host.Relate(&vr, nullptr, scene.GetData(), &window);
    tool->Reset();
    host.unit.SetText(Id(L"", 0, 32017), L"VR1");
    host.unit.ClearWrites();
    EXPECT_EQ(tool->Update(nullptr, Id(L"", 1, 10057)), 2);
    const tool3d::UnitWrite* owner = host.unit.LastWriteOf(Id(L"", 0, 32017));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->text, "");
    EXPECT_EQ(host.unit.LastWriteOf(Id(L"MPR", 3, 32040))->numbers, std::vector<double>(9, 0.0));
    EXPECT_TRUE(host.unit.LastWriteOf(Id(L"MPR", 3, 10414)) != nullptr);
    EXPECT_EQ(host.unit.LastWriteOf(Id(L"", 0, 32059))->numbers, std::vector<double>{0.0}) << "not an MPR owner";
    host.Unrelate(&vr);
}
