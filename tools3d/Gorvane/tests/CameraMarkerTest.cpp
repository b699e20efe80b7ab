// The endoscope's camera marker over the pydicom-made CT: ring hits, flips, aiming on the
// sphere and arrow heads against numpy, its colours and mouse handling, and the input that must
// move nothing.
#include "View3DFixture.h"

#include "Gorvane/VUICamera.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

namespace cameramarker {

using namespace view3d;

// Drives the camera marker through its methods and mouse events, over a CT volume and a viewing
// matrix that puts the marker near the middle of a 256 by 256 bitmap. It checks the directions
// written to the parameter under id 34001, the pixels drawn and the values returned. Expected
// numbers come from the oracle, which gets matrices, positions and points as text lines. Flips and
// aims change the camera's direction, so those tests record input and result at each step and ask
// for all the answers afterwards.
constexpr int kSide = 256;

// Replaces two editing steps with counters, so a test sees that the marker asked for them while
// the camera itself stays where it is. placed counts requests to put the camera at a point, missed
// those made when an aim finds no crossing on the sphere.
class CountingCamera : public CVUICamera {
public:
    using CVUICamera::CVUICamera;
    void EditCameraPositionWoPath(CPoint) override { ++placed; }
    void EditCamDirToPtImg(CPoint) override { ++missed; }
    int placed = 0;
    int missed = 0;
};

class CameraMarkerTest : public View3DTest {
protected:
    CameraMarkerTest()
    {
        // 1.8 pixels a GCS unit about the camera at the volume's centre, turned so that the
        // direction has depth on the screen.
        const double c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);
        // Takes GCS to the screen: a turn of 20 degrees about y, a scale of 1.8 and a shift to
        // (128.3, 127.6). The fractions keep the origin off a whole pixel.
        const CVMatrix4D wanted(1.8 * c, 0, 1.8 * s, 128.3, 0, 1.8, 0, 127.6, -1.8 * s, 0, 1.8 * c, 0, 0, 0, 0, 1);
        // The parameter's matrix starts from NVS, so the step from NVS to GCS is put in front of
        // the wanted one. M() takes it off again.
        viewing = wanted * Converter().GetMatrixNVStoGCS();
        parameter.matrix = viewing;
        camera = new CountingCamera(L"Endo", view.get(), 0);
        view->AddComponent(camera);
        camera->Show(1);
        // Lands at about x = 1.8 * (0.940 * 1.5 + 0.342 * 0.5) + 128.3 = 131.1 and y = 1.8 * -2 +
        // 127.6 = 124.0.
        camera->SetCameraPosition(CVPoint3D<double>(1.5, -2.0, 0.5));
        // Not a unit vector: its length is sqrt(0.94), about 0.97. Its depth on the screen, 1.8 *
        // (-0.342 * 0.3 + 0.940 * 0.9), is about 1.3 and not 0, so a flip has a depth to reverse.
        camera->SetCameraDirection(CVVect4D(0.3, 0.2, 0.9, 0));
        camera->SetPositionSet(1);
        group.tool = 10701;
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
        memory.SelectObject(&bitmap);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    // GCS to the screen, the matrix the oracle needs for points and directions of the camera.
    CVMatrix4D M() const { return viewing * Converter3().GetMatrixGCStoNVS(); }
    CVCoordinateConverter& Converter3() const { return *ct->GetVolumeData()->GetCoordinateConverter(); }
    static void WritePoint(std::ostream& out, const CVVect4D& v) { out << v.x << ' ' << v.y << ' ' << v.z << ' '; }
    // w = 1 lets the matrix's shift act on the position; the directions in these tests carry w =
    // 0.
    CVVect4D Position() const
    {
        const CVPoint3D<double> p = camera->GetCameraPosition();
        return CVVect4D(p.x, p.y, p.z, 1.0);
    }
    int Count(COLORREF colour)
    {
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                n += memory.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Clears first, so that Count sees the pixels of this drawing alone.
    void Draw()
    {
        memory.FillSolidRect(0, 0, kSide, kSide, RGB(0, 0, 0));
        EXPECT_EQ(camera->Draw(&memory), 2);
    }

    CVMatrix4D viewing;
    CountingCamera* camera = nullptr;
    CDC memory;
    CBitmap bitmap;
};

TEST_F(CameraMarkerTest, RingHitsAreNumpysAroundTheOuterRing)
{
    // This first question is for the ring itself: the answer holds the centre's x and y, the
    // radius and the distance of the point asked about, here (0, 0), which is not used.
    const std::vector<double> centre = Oracle([&](std::ostream& out) {
        out << "ring ";
        WriteMatrix(out, M());
        WritePoint(out, Position());
        out << "0 0\n";
    });
    ASSERT_EQ(centre.size(), 4u);
    const double x0 = centre[0], y0 = centre[1], ring = centre[2];
    EXPECT_GT(ring, 30.0);
    // Integer points across the ring along the screen's x axis, right and left of the camera.
    std::vector<CPoint> points;
    // Steps across the two pixel tolerance on both sides. Rounding shifts a point by up to half a
    // pixel, so offsets of -1 to 1 surely hit and those of 3 or 4 surely miss.
    for (int k = -4; k <= 4; ++k) {
        points.emplace_back(static_cast<int>(std::lround(x0 + ring)) + k, static_cast<int>(std::lround(y0)));
        points.emplace_back(static_cast<int>(std::lround(x0 - ring)) + k, static_cast<int>(std::lround(y0)) + 1);
    }
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
        for (const CPoint& p : points) {
            out << "ring ";
            WriteMatrix(out, M());
            WritePoint(out, Position());
            out << p.x << ' ' << p.y << '\n';
        }
    });
    ASSERT_EQ(answers.size(), points.size());
    int on = 0, off = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const CPoint& p = points[i];
        const std::vector<double>& got = answers[i];
        ASSERT_EQ(got.size(), 4u);
        const double d = got[3];
        SCOPED_TRACE(d - ring);
        // The same strict tolerance for both sides of the ring. A point one pixel inside is on the
        // circle and within it at once, since the inner test compares with the radius alone.
        const int hit = std::fabs(d - ring) < 2 ? 1 : 0;
        on += hit;
        off += 1 - hit;
        EXPECT_EQ(camera->IsPointOnCameraCircle(p), hit);
        EXPECT_EQ(camera->IsPointWithinCameraCircle(p), ring > d ? 1 : 0);
        POINT q{p.x, p.y};
        EXPECT_EQ(camera->HitTest(&q), hit);
    }
    // Proves that the points held both answers; a ring test that gave one answer throughout could
    // not pass.
    EXPECT_GT(on, 4);
    EXPECT_GT(off, 4);
    // Another unit's name never takes input.
    CVUICamera other(L"VR", view.get(), 0);
    POINT q{points[4].x, points[4].y};
    EXPECT_EQ(other.HitTest(&q), 0);
    EXPECT_EQ(other.IsValidToolAttribute(), 0);
}

TEST_F(CameraMarkerTest, FlipReversesTheDepthOnScreenAsNumpyDoes)
{
    const CVVect4D first = camera->GetCameraDirection();
    Draw();
    const int colour = camera->GetColorFlag();
    // Both flips as the camera wrote them, then numpy's directions for both from one start.
    std::ostringstream lines;
    // Seventeen significant digits carry a double through text unchanged, which the tolerance of
    // 1e-12 below relies on.
    lines.precision(17);
    std::vector<CVVect4D> written;
    for (int flip = 0; flip < 2; ++flip) {
        SCOPED_TRACE(flip);
        // Read before the flip, which replaces it. The second round therefore starts from the
        // direction the first one wrote.
        const CVVect4D before = camera->GetCameraDirection();
        parameter.writes.clear();
        camera->FlipCameraDirByScreen(CPoint(0, 0));
        const auto writes = parameter.Written(34001);
        ASSERT_EQ(writes.size(), 1u);
        written.push_back(writes[0].vector);
        lines << "flip ";
        WriteMatrix(lines, M());
        WritePoint(lines, before);
        lines << '\n';
        EXPECT_EQ(camera->GetColorFlag(), flip == 0 ? 1 - colour : colour);
    }
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) { out << lines.str(); });
    ASSERT_EQ(answers.size(), written.size());
    for (size_t flip = 0; flip < written.size(); ++flip) {
        SCOPED_TRACE(flip);
        const std::vector<double>& want = answers[flip];
        ASSERT_EQ(want.size(), 3u);
        EXPECT_NEAR(written[flip].x, want[0], 1e-12);
        EXPECT_NEAR(written[flip].y, want[1], 1e-12);
        EXPECT_NEAR(written[flip].z, want[2], 1e-12);
    }
    // Twice restores the first direction (made a unit) and the colour.
    const CVVect4D back = camera->GetCameraDirection();
    // The first direction is not a unit vector, while the flipped ones are, so it is divided by
    // its length before the comparison.
    const double length = std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z);
    EXPECT_NEAR(back.x, first.x / length, 1e-12);
    EXPECT_NEAR(back.y, first.y / length, 1e-12);
    EXPECT_NEAR(back.z, first.z / length, 1e-12);
    // Drawn in the colour the depth on the screen gives: pink one way, blue the other.
    Draw();
    const int blue = Count(gorvane::kCameraBlue), pink = Count(gorvane::kCameraPink);
    // Just one of the two colours may appear; both at once, or neither, fails.
    EXPECT_TRUE((blue > 100 && pink == 0) || (pink > 100 && blue == 0)) << blue << " " << pink;
    camera->FlipCameraDirByScreen(CPoint(0, 0));
    Draw();
    // One more flip swaps the colours: blue must appear exactly when there was none in the drawing
    // before.
    EXPECT_EQ(Count(gorvane::kCameraBlue) > 100, blue == 0);
}

TEST_F(CameraMarkerTest, AimingPointsAtNumpysCrossingOnTheSphere)
{
    const std::vector<double> centre = Oracle([&](std::ostream& out) {
        out << "ring ";
        WriteMatrix(out, M());
        WritePoint(out, Position());
        out << "0 0\n";
    });
    ASSERT_EQ(centre.size(), 4u);
    const CPoint c(static_cast<int>(centre[0]), static_cast<int>(centre[1]));
    // Three points near the centre, the second about 23 pixels from it, and one 200 pixels away.
    // The oracle decides which of them cross the sphere.
    const std::vector<CPoint> points = {c + CPoint(10, -5), c + CPoint(-20, 12), c + CPoint(3, 3), c + CPoint(200, 0)};
    // Each aim as the camera took it, then numpy's answers to all of them in one run.
    struct Aim {
        CPoint p;
        int flag;
        std::string line;
        std::vector<UnitParam::Write> written;
        int missedBefore, missedAfter;
    };
    std::vector<Aim> aims;
    for (int flag = 0; flag < 2; ++flag)
        for (const CPoint& p : points) {
            SCOPED_TRACE(::testing::Message() << p.x << "," << p.y << " flag " << flag);
            // The colour flag chooses the ray's way through the screen: set it by flipping.
            if (camera->GetColorFlag() != flag)
                camera->FlipCameraDirByScreen(CPoint(0, 0));
            ASSERT_EQ(camera->GetColorFlag(), flag);
            // Flipping writes 34001 as well, so the writes are emptied after it and before the
            // aim.
            parameter.writes.clear();
            const int missed = camera->missed;
            // Answers 1 whether or not the ray meets the sphere; a miss shows in the missed
            // counter instead.
            EXPECT_EQ(camera->EditCamDirToCrossPtWithSphere(p), 1);
            std::ostringstream out;
            out.precision(17);
            out << "aim ";
            WriteMatrix(out, Converter3().GetMatrixNVStoGCS());
            // The inverse takes the mouse point from the screen to NVS, and the matrix before it
            // goes on to GCS, where the position is given.
            WriteMatrix(out, viewing.Inverse());
            WritePoint(out, Position());
            out << p.x << ' ' << p.y << ' ' << flag << '\n';
            aims.push_back({p, flag, out.str(), parameter.Written(34001), missed, camera->missed});
        }
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
        for (const Aim& a : aims)
            out << a.line;
    });
    ASSERT_EQ(answers.size(), aims.size());
    for (size_t i = 0; i < aims.size(); ++i) {
        const Aim& a = aims[i];
        SCOPED_TRACE(::testing::Message() << a.p.x << "," << a.p.y << " flag " << a.flag);
        const std::vector<double>& want = answers[i];
        ASSERT_FALSE(want.empty());
        const auto& written = a.written;
        // No crossing: nothing may be written, and the marker must have turned once to
        // EditCamDirToPtImg.
        if (want[0] == 0) {
            EXPECT_TRUE(written.empty());
            EXPECT_EQ(a.missedAfter, a.missedBefore + 1);
            continue;
        }
        ASSERT_EQ(written.size(), 1u);
        EXPECT_NEAR(written[0].vector.x, want[1], 1e-9);
        EXPECT_NEAR(written[0].vector.y, want[2], 1e-9);
        EXPECT_NEAR(written[0].vector.z, want[3], 1e-9);
    }
}

TEST_F(CameraMarkerTest, ArrowHeadsAreNumpys)
{
    struct Line {
        CPoint from, tip;
    };
    // Covers short, upright and slanted lines, a tip left of and above its start, and a line of no
    // length.
    const std::vector<Line> lines = {{{10, 10}, {15, 10}},  {{10, 10}, {10, 25}},  {{50, 50}, {22, 78}},
                                     {{60, 60}, {60, 60}},  {{0, 0}, {-7, -3}},    {{100, 40}, {140, 40}}};
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
        for (const Line& line : lines)
            out << "arrow " << line.from.x << ' ' << line.from.y << ' ' << line.tip.x << ' ' << line.tip.y << '\n';
    });
    ASSERT_EQ(answers.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        SCOPED_TRACE(::testing::Message() << line.tip.x << "," << line.tip.y);
        POINT corners[3];
        const bool drawn = CVUICamera::ArrowHead(line.from, line.tip, corners);
        const std::vector<double>& want = answers[i];
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(drawn, want[0] == 1);
        // Without a head the corners are not compared; they were not initialised here.
        if (!drawn)
            continue;
        ASSERT_EQ(want.size(), 7u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(corners[k].x, want[1 + 2 * k]) << k;
            EXPECT_EQ(corners[k].y, want[2 + 2 * k]) << k;
        }
    }
    // A direction along the line of sight: the dot, the rings and no head.
    camera->SetCameraDirection(M().Inverse().TransformVect3D(CVVect4D(0, 0, 1, 0)));
    Draw();
    EXPECT_GT(Count(gorvane::kCameraBlue) + Count(gorvane::kCameraPink), 20);
}

TEST_F(CameraMarkerTest, MouseFlipsOnTheRingAndAimsFromInside)
{
    const std::vector<double> centre = Oracle([&](std::ostream& out) {
        out << "ring ";
        WriteMatrix(out, M());
        WritePoint(out, Position());
        out << "0 0\n";
    });
    ASSERT_EQ(centre.size(), 4u);
    POINT onRing{static_cast<LONG>(std::lround(centre[0] + centre[2])), static_cast<LONG>(std::lround(centre[1]))};
    // Inside the ring, about 6 pixels from its centre, with aim about 11 pixels from it; the
    // radius is over 30.
    POINT away{static_cast<LONG>(centre[0] + 5), static_cast<LONG>(centre[1] - 4)};
    POINT aim{away.x + 6, away.y + 2};
    // Hovering the ring lights it; a left press there flips the camera.
    const int redraws = view->redraws;
    EXPECT_EQ(camera->Dragging(0, &onRing), 0);
    EXPECT_EQ(camera->GetRingHover(), 1);
    EXPECT_EQ(view->redraws, redraws + 1);
    Draw();
    EXPECT_GT(Count(gorvane::kCameraRing), 50);
    parameter.writes.clear();
    EXPECT_EQ(camera->StartDragging(1, &onRing), 2);
    EXPECT_EQ(parameter.Written(34001).size(), 1u);
    EXPECT_EQ(camera->EndDragging(1, &onRing), 0);
    // Away from the ring: the tool 10701 does nothing with a left press, 10702 places the camera.
    camera->Dragging(0, &away);
    EXPECT_EQ(camera->GetRingHover(), 0);
    EXPECT_EQ(camera->StartDragging(1, &away), 0);
    camera->EndDragging(1, &away);
    group.tool = 10702;
    EXPECT_EQ(camera->StartDragging(1, &away), 2);
    EXPECT_EQ(camera->placed, 1);
    // A drag places the camera again at each move, so the press and one move make two.
    EXPECT_EQ(camera->Dragging(1, &aim), 2);
    EXPECT_EQ(camera->placed, 2);
    camera->EndDragging(1, &aim);
    // A right drag from inside the ring points the camera at the mouse.
    parameter.writes.clear();
    EXPECT_EQ(camera->StartDragging(2, &away), 2);
    EXPECT_EQ(camera->Dragging(2, &aim), 2);
    EXPECT_EQ(parameter.Written(34001).size(), 1u);
    camera->EndDragging(2, &aim);
    // A secondary tool turns the flag on and takes no input.
    group.tool = 10706;
    // Must come before GetSecondaryTool: this check is what sets the flag that the next line
    // reads.
    EXPECT_EQ(camera->IsValidToolAttribute(), 0);
    EXPECT_EQ(camera->GetSecondaryTool(), 1);
    EXPECT_EQ(camera->StartDragging(2, &away), 0);
    // 34008 is answered with 1, while 34001, the id under which the marker writes its own
    // direction, is answered with 0.
    EXPECT_EQ(camera->Update(nullptr, 34008), 1);
    EXPECT_EQ(camera->Update(nullptr, 34001), 0);
}

TEST_F(CameraMarkerTest, BadInputDrawsAndWritesNothing)
{
    group.tool = 10702;
    POINT p{130, 128};
    POINT q{134, 120};
    const double n = std::nan("");
    struct Bad {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Bad> cases = {
        {"singular viewing matrix", [&] { parameter.matrix = CVMatrix4D(2, 0, 0, 10, 4, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1); }},
        {"not a number", [&] { parameter.matrix = CVMatrix4D(n, 0, 0, 0, 0, n, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }},
        {"zero direction", [&] { camera->SetCameraDirection(CVVect4D(0, 0, 0, 0)); }},
        {"no parameter", [&] { relations.parameter = nullptr; }},
        {"no volume", [&] { relations.unit = nullptr; }},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Undoes the case before: each case breaks one thing, and matrix, parameter, unit and
        // direction are valid again before make() runs.
        parameter.matrix = viewing;
        relations.parameter = &parameter;
        relations.unit = ct.get();
        camera->SetCameraDirection(CVVect4D(0.3, 0.2, 0.9, 0));
        bad.make();
        parameter.writes.clear();
        memory.FillSolidRect(0, 0, kSide, kSide, RGB(0, 0, 0));
        EXPECT_EQ(camera->Draw(&memory), 0);
        // The whole bitmap must still be black, so a single stray pixel fails.
        EXPECT_EQ(Count(RGB(0, 0, 0)), kSide * kSide);
        camera->FlipCameraDirByScreen(CPoint(p));
        EXPECT_EQ(camera->IsPointOnCameraCircle(CPoint(p)), 0);
        EXPECT_EQ(camera->IsPointWithinCameraCircle(CPoint(p)), 0);
        EXPECT_EQ(camera->EditCamDirToCrossPtWithSphere(CPoint(p)), 0);
        // The answers of the three mouse calls are left open; what counts is that no direction is
        // written.
        camera->StartDragging(2, &p);
        camera->Dragging(2, &q);
        camera->EndDragging(2, &q);
        EXPECT_TRUE(parameter.Written(34001).empty());
    }
    // A ray of no length meets no sphere.
    CVVect4D out(7, 7, 7, 1);
    // out starts at 7 so that the check after this call can tell that a refused ray leaves it
    // alone.
    EXPECT_EQ(CVUICamera::FindCrossPtOfRaySphere(CVVect4D(0, 0, -48, 1), CVVect4D(0, 0, 0, 0), CVVect4D(0, 0, 0, 1), 24,
                                                 out),
              0);
    EXPECT_EQ(out.x, 7);
    // A ray that grazes the sphere touches it once; one that misses, never.
    EXPECT_EQ(CVUICamera::FindCrossPtOfRaySphere(CVVect4D(24, 0, -48, 1), CVVect4D(0, 0, 1, 0), CVVect4D(0, 0, 0, 1), 24,
                                                 out),
              1);
    // At x = 24 the squared distance from the centre is 576 + (t - 48)^2, equal to 24 * 24 at t =
    // 48 alone, so z = -48 + 48 = 0.
    EXPECT_NEAR(out.z, 0.0, 1e-9);
    // At x = 25 it is 625 or more and does not come down to 576, so there is no crossing.
    EXPECT_EQ(CVUICamera::FindCrossPtOfRaySphere(CVVect4D(25, 0, -48, 1), CVVect4D(0, 0, 1, 0), CVVect4D(0, 0, 0, 1), 24,
                                                 out),
              0);
}

} // namespace cameramarker
