/*
 * Checks how a 2D view parameter maps points between image, view and bitmap, how it fits and pans
 * a picture, and how it turns a presentation state into zoom, pan, rotation and displayed area. A
 * table of cases goes to a numpy script as text, and the answers come back as one flat list that
 * the first test walks in step with the table. The other tests use small numbers that can be
 * worked out by hand. A test builds a parameter set with a view size, gives its parameter an image
 * and a geometry, calls the conversion or fit, then reads the result back. A zoom of 0 stands for
 * "not fitted yet", so tests reset it to 0 before they expect a new fit.
 */
#include "NumpyOracle.h"
#include "FakeMonitors.h"
#include "Param2DFixture.h"
#include "TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// One row of the numpy comparison. The point (px, py) is used twice, once as an image point sent
// to the view and once as a view point sent to the image, so it need not lie inside either of
// them.
struct GeometryCase {
    int width, height, viewWidth, viewHeight;
    double zoom;
    int panX, panY;
    double aspectX, aspectY;
    int rotation, mirror;
    double px, py;
    // Where the view's cell starts in the view's points: a root view's cell lies inside its
    // 2-pixel border, where the picture is drawn and the mouse is mapped from.
    int viewLeft = 0, viewTop = 0;
};

// The first rows change one thing at a time, and the later ones mix zoom, pan, aspect, rotation
// and mirror. The last two fields may be left out and are then 0, so a row that names them must
// fill in the thirteen before them.
const GeometryCase kGeometryCases[] = {
    {200, 100, 400, 300, 1.0, 0, 0, 1, 1, 0, 0, 0, 0},
    {200, 100, 400, 300, 1.0, 0, 0, 1, 1, 0, 1, 0, 0},
    {200, 100, 400, 300, 1.0, 0, 0, 1, 1, 90, 0, 0, 0},
    {512, 512, 1024, 768, 1.5, 20, -35, 1, 1, 180, 0, 37.25, 400.5},
    {512, 256, 640, 480, 0.75, -12, 9, 1, 1.25, 270, 0, 511, 0},
    {300, 400, 801, 601, 2.25, 7, 3, 1, 0.5, 90, 1, 150.5, 22},
    {640, 480, 333, 777, 0.4, -100, 50, 0, 2, 180, 1, 639, 479},
    {64, 1000, 500, 500, 3.0, 0, -200, 1.5, 1, 270, 1, 12, 987.75},
    {1000, 64, 320, 200, 0.125, 15, 15, 1, 1, 0, 1, 500, 32},
    {17, 23, 90, 70, 4.0, -3, -4, 1, 1, 90, 0, 16.9, 0.1},
    // A 512 x 512 CT fitted (460 / 512) and at 100% in a 536 x 460 cell inside a border, panned:
    // a cell point maps to the image pixel drawn under it, not one two pixels further.
    {512, 512, 536, 460, 0.8984375, 0, 0, 1, 1, 0, 0, 398.5, 202.25, 2, 2},
    {512, 512, 536, 460, 1.0, 0, 0, 1, 1, 0, 0, 398.5, 202.25, 2, 2},
    {512, 512, 537, 461, 1.0, 13, -7, 1, 1, 0, 0, 100, 100, 2, 26},
    {512, 512, 537, 461, 0.8984375, 0, 0, 1, 1, 90, 1, 100, 100, 202, 2},
};

// Writes one line of fifteen numbers per case, in the order the script reads them. A new field has
// to be added here and in the script together, and at the same place.
std::vector<double> OracleAnswers()
{
    std::ostringstream input;
    // Seventeen digits let a double survive the trip through text. With the stream's default of
    // six, a zoom of 0.8984375 would reach the script rounded to 0.898438, and the answers would
    // differ by more than the 1e-9 allowed below.
    input.precision(17);
    for (const auto& c : kGeometryCases)
        input << c.width << ' ' << c.height << ' ' << c.viewWidth << ' ' << c.viewHeight << ' ' << c.zoom
              << ' ' << c.panX << ' ' << c.panY << ' ' << c.aspectX << ' ' << c.aspectY << ' ' << c.rotation
              << ' ' << c.mirror << ' ' << c.px << ' ' << c.py << ' ' << c.viewLeft << ' ' << c.viewTop << '\n';
    return RunNumpyOracle("param2d_oracle.py", input.str());
}

// Applies the image, geometry and aspect of a row. The view origin belongs to the set and not to
// the parameter, so the caller sets it.
TestParam2D& PrepareCase(TestParamSet2D& set, const GeometryCase& c)
{
    TestParam2D& p = set.Param();
    p.SetImage(c.width, c.height);
    p.SetGeometry(c.zoom, c.panX, c.panY, c.rotation, c.mirror);
    p.SetAspect(c.aspectX, c.aspectY);
    return p;
}

// Layout of one case's answers: 0 and 1 are the view point, 2 and 3 the image point, 4 the fitted
// zoom, 5 to 8 the left, top, right and bottom of the displayed area.
constexpr size_t kAnswersPerCase = 9;

} // namespace

TEST(Param2DGeometry, ConversionsFitAndAreaEqualNumpyComposition)
{
    const std::vector<double> expected = OracleAnswers();
    const size_t count = std::size(kGeometryCases);
    // The loop indexes the flat list without further checks, so the size has to be right first: 14
    // cases of 9 answers make 126 numbers. A script that fails ends the test here.
    ASSERT_EQ(expected.size(), count * kAnswersPerCase) << "numpy oracle failed";
    for (size_t i = 0; i < count; ++i) {
        const GeometryCase& c = kGeometryCases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // Case 2, for example, starts at answer 18.
        const double* e = expected.data() + i * kAnswersPerCase;
        TestParamSet2D set(c.viewWidth, c.viewHeight);
        set.SetViewOrigin(c.viewLeft, c.viewTop);
        TestParam2D& p = PrepareCase(set, c);

        const CVPoint3D<double> view = p.ConvertImage2View(CVPoint3D<double>(c.px, c.py, 0));
        EXPECT_NEAR(view.x, e[0], 1e-9);
        EXPECT_NEAR(view.y, e[1], 1e-9);
        EXPECT_EQ(view.z, 0.0);
        // The integer overload is compared with the parameter's own double overload, not with
        // numpy. Its result must be the double result cut toward zero, so both calls get the same
        // truncated point, such as (37, 400) for (37.25, 400.5).
        const CPoint viewInt = p.ConvertImage2View(CPoint(static_cast<int>(c.px), static_cast<int>(c.py)));
        const CVPoint3D<double> viewOfInt =
            p.ConvertImage2View(CVPoint3D<double>(static_cast<int>(c.px), static_cast<int>(c.py), 0));
        EXPECT_EQ(viewInt.x, static_cast<int>(viewOfInt.x));
        EXPECT_EQ(viewInt.y, static_cast<int>(viewOfInt.y));

        const CVPoint3D<double> image = p.ConvertView2Image(CVPoint3D<double>(c.px, c.py, 0));
        EXPECT_NEAR(image.x, e[2], 1e-9);
        EXPECT_NEAR(image.y, e[3], 1e-9);

        // The area is computed from the case's zoom and pan, so it has to be checked before the
        // fit below replaces them. Its edges are whole numbers and are compared exactly.
        p.CalcDisplayArea();
        const RECT area = p.Area();
        EXPECT_EQ(area.left, e[5]);
        EXPECT_EQ(area.top, e[6]);
        EXPECT_EQ(area.right, e[7]);
        EXPECT_EQ(area.bottom, e[8]);

        // DoFit keeps a zoom that is already set, so the zoom goes back to 0 first. Rotation and
        // mirror stay, because a quarter turn changes which side of the image has to fit which
        // side of the view.
        p.SetGeometry(0.0, 0, 0, c.rotation, c.mirror);
        p.DoFit();
        EXPECT_NEAR(p.Zoom(), e[4], 1e-12);
        EXPECT_EQ(p.Pan(), CPoint(0, 0));
    }
}

TEST(Param2DGeometry, IntegerViewToImageRoundsRowsUpInsideTheImage)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    p.SetGeometry(2.0, 0, 0, 0, 0);
    // Zoom 2 shows the image as 400 x 200 from view (0, 50): view (1, 51) is image (0.5, 0.5),
    // and row 0.5 rounds up to 1 as a distance from the bottom edge.
    const CPoint image = p.ConvertView2Image(CPoint(1, 51));
    EXPECT_EQ(image.x, 0);
    EXPECT_EQ(image.y, 1);
    // At zoom 2 whole pixels land on whole view points, so the way back has nothing to round: (37,
    // 80) goes to (74, 210) and returns as (37, 80). The two corners show that the rounding of
    // rows does not push the first or last row out of place.
    for (const CPoint point : {CPoint(0, 0), CPoint(199, 99), CPoint(37, 80)}) {
        const CPoint back = p.ConvertView2Image(p.ConvertImage2View(point));
        EXPECT_EQ(back, point);
    }
}

TEST(Param2DGeometry, PanOffsetsBetweenViewAndImageInvertEachOther)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    for (int mirror = 0; mirror < 2; ++mirror)
        for (int rotation : {0, 90, 180, 270}) {
            // Zoom 1 keeps the offsets whole, so the round trip must give back exactly (13, -7)
            // for all eight pairs of rotation and mirror.
            p.SetGeometry(1.0, 13, -7, rotation, mirror);
            const CPoint offset = p.CalcImagePanOffset();
            EXPECT_EQ(p.ConvertPanOffsetImgToView(offset), CPoint(13, -7)) << rotation << " " << mirror;
        }
    // At zoom 2 the pan is halved and cut toward zero: 13 / 2 gives 6 and -7 / 2 gives -3, not -4.
    p.SetGeometry(2.0, 13, -7, 0, 0);
    // With one aspect at 0 the other one has no part in the result either: -3 is plain -7 / 2,
    // while a y aspect of 5 would have changed it.
    p.SetAspect(0, 5);
    EXPECT_EQ(p.CalcImagePanOffset(), CPoint(6, -3));
}

TEST(Param2DGeometry, FitFollowsTheShutterOnlyWhenItIsUsable)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    p.SetFitToShutter(1);
    p.DoFit();
    // The shutter answers no bounds: the image is fitted and centred.
    EXPECT_DOUBLE_EQ(p.Zoom(), 2.0);
    // The fit takes the smaller of 400 / 200 and 300 / 100, which is 2, and centres the picture.
    EXPECT_EQ(p.Pan(), CPoint(0, 0));
    const RECT bounds = p.ShutterBounds();
    EXPECT_EQ(bounds.right, 200);
    EXPECT_EQ(bounds.bottom, 100);

    // A fitted zoom stays; only the shutter bounds are refreshed.
    p.SetImage(50, 60);
    p.DoFit();
    // A new fit of a 50 x 60 image would give min(400 / 50, 300 / 60) = 5, so 2 shows that the
    // earlier zoom was kept.
    EXPECT_DOUBLE_EQ(p.Zoom(), 2.0);
    EXPECT_EQ(p.ShutterBounds().right, 50);
}

TEST(Param2DGeometry, EmptyImagesAndViewsKeepTheZoomFinite)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(0, 0);
    // An image of no size still answers 2, but the zoom stays at 0, and the conversions below have
    // to cope with that value.
    EXPECT_EQ(p.DoFit(), 2);
    EXPECT_EQ(p.Zoom(), 0.0);
    // Unfitted: conversions answer finite values instead of overflowing.
    const CPoint image = p.ConvertView2Image(CPoint(10, 10));
    EXPECT_EQ(image.x, 0);
    EXPECT_EQ(p.CalcImagePanOffset(), CPoint(0, 0));
    EXPECT_EQ(p.CalcDisplayArea(), 2);

    p.SetImage(100, 100);
    // Now the image has a size and the view has none. The zoom is still 0 from above, so DoFit
    // really computes one here.
    set.SetView(0, 0);
    p.DoFit();
    EXPECT_TRUE(std::isfinite(p.Zoom()));

    // An area whose edges coincide has width and height 0, so dividing the view size by it would
    // give infinity.
    p.SetArea(RECT{5, 5, 5, 5});
    p.SetGeometry(0.0, 0, 0, 0, 0);
    set.SetZoomAnswer(0.0);
    EXPECT_EQ(p.CalcDisplayFactorWithArea(), 2);
    EXPECT_TRUE(std::isfinite(p.Zoom()));
}

// The set's zoom answer is used as it is unless it is practically 0; then the zoom is worked out
// from the area and the view.
TEST(Param2DGeometry, DisplayFactorFromAreaFitsOnlyATinyZoom)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    p.SetArea(RECT{50, 20, 150, 70});
    // The area is 100 x 50, so the fit takes min(400 / 100, 300 / 50) = 4.
    set.SetZoomAnswer(0.0);
    p.CalcDisplayFactorWithArea();
    EXPECT_DOUBLE_EQ(p.Zoom(), 4.0);
    // Pan: ((100 - 100) * 4, (45 - 50) * 4).
    EXPECT_EQ(p.Pan(), CPoint(0, -20));

    // Small but still usable: 0.001 is taken over and not replaced by a fit.
    set.SetZoomAnswer(0.001);
    p.CalcDisplayFactorWithArea();
    EXPECT_DOUBLE_EQ(p.Zoom(), 0.001);

    // After a quarter turn the area's height of 50 lies along the view's width and its width of
    // 100 along the height, so the fit gives min(8, 3) = 3.
    p.SetGeometry(0.0, 0, 0, 90, 0);
    set.SetZoomAnswer(0.0);
    p.CalcDisplayFactorWithArea();
    EXPECT_DOUBLE_EQ(p.Zoom(), std::min(400.0 / 50, 300.0 / 100));
}

TEST(Param2DGeometry, WholeImageVisibleGivesTheWholeArea)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    p.SetGeometry(1.0, 0, 0, 0, 0);
    p.CalcDisplayArea();
    const RECT area = p.Area();
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 200);
    EXPECT_EQ(area.bottom, 100);

    CPoint topLeft, bottomRight;
    // The transform counts pixels from 1 with both ends included, so the area (0, 0, 200, 100)
    // becomes (1, 1) to (200, 100): the first corner gains one and the last keeps its numbers.
    p.ConvertSpatialTransform(topLeft, bottomRight);
    EXPECT_EQ(topLeft, CPoint(1, 1));
    EXPECT_EQ(bottomRight, CPoint(200, 100));
}

// Bitmap rows count from the bottom. Unturned, (10, 20) in a 200 x 100 area becomes (10, 100 -
// 20); a quarter turn gives (100 - 20, 200 - 10), and the mirror changes x alone, to 200 - 10.
TEST(Param2DGeometry, ImageToBitmapTurnsWithinTheArea)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    p.SetArea(RECT{0, 0, 200, 100});
    struct {
        int rotation, mirror;
        CPoint expected;
    } const cases[] = {
        {0, 0, CPoint(10, 80)},  {90, 0, CPoint(80, 190)}, {180, 0, CPoint(190, 20)},
        {270, 0, CPoint(20, 10)}, {0, 1, CPoint(190, 80)},
    };
    for (const auto& c : cases) {
        p.SetGeometry(1.0, 0, 0, c.rotation, c.mirror);
        EXPECT_EQ(p.ConvertImage2DIB(CPoint(10, 20)), c.expected) << c.rotation << " " << c.mirror;
    }
    // The row is flipped first and scaled afterwards: 10 * 2.5 = 25 and (100 - 20) * 2.5 = 200.
    p.SetGeometry(2.5, 0, 0, 0, 0);
    EXPECT_EQ(p.ConvertImage2DIB(CPoint(10, 20)), CPoint(25, 200));
}

// Size modes 0, 1 and 2 choose a zoom. With another mode the rest of the record, such as rotation,
// aspect, magnification and area, is still taken over, while zoom and pan keep what the user had.
TEST(Param2DGeometry, PresentationSizeModesOtherThanTheThreeLeaveZoomAndPan)
{
    for (int mode : {3, 100}) {
        TestParamSet2D set(400, 300);
        TestParam2D& p = set.Param();
        p.SetImage(200, 100);
        p.SetGeometry(1.75, 4, 5, 0, 0);
        auto record = std::make_unique<CXGSPSInfo>();
        record->m_nSizeMode = mode;
        record->m_nRotation = 90;
        record->m_nHorizontalFlip = 1;
        record->m_nDisplayedTLHCColumn = 11;
        record->m_nDisplayedTLHCRow = 21;
        record->m_nDisplayedBRHCColumn = 110;
        record->m_nDisplayedBRHCRow = 80;
        record->m_dColumnSpacing = 0.5;
        record->m_dRowSpacing = 0.25;
        record->m_dMagnification = 3.0;
        p.SetPresentationState(std::move(record));
        EXPECT_EQ(p.UpdateDisplayArea(), 2);
        EXPECT_DOUBLE_EQ(p.Zoom(), 1.75);
        EXPECT_EQ(p.Pan(), CPoint(4, 5));
        // Flipped after a quarter turn in the presentation state is mirrored before the
        // opposite turn in the view.
        EXPECT_EQ(p.Rotation(), 270);
        EXPECT_EQ(p.Mirror(), 1);
        // Row spacing over column spacing: 0.25 / 0.5.
        EXPECT_DOUBLE_EQ(p.AspectY(), 0.5);
        EXPECT_DOUBLE_EQ(p.Magnification(), 3.0);
        const RECT area = p.Area();
        // Displayed corners count from 1. Rows 21 to 80 become 20 to 80, so the first row loses
        // one. With the flip the columns lose it at the other end: 11 stays and 110 becomes 109.
        EXPECT_EQ(area.left, 11);
        EXPECT_EQ(area.right, 109);
        EXPECT_EQ(area.top, 20);
        EXPECT_EQ(area.bottom, 80);
    }
}

TEST(Param2DGeometry, MagnifyTakesTheMagnificationOnlyForAnUnsetZoom)
{
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    auto record = std::make_unique<CXGSPSInfo>();
    record->m_nSizeMode = 2;
    record->m_dMagnification = 0.0;
    p.SetPresentationState(std::move(record));
    p.UpdateDisplayArea();
    // A magnification of 0 leaves the zoom unset, and a second update still answers 2.
    EXPECT_EQ(p.Zoom(), 0.0);
    EXPECT_EQ(p.UpdateDisplayArea(), 2);

    // A fresh set, so nothing of the zero magnification above carries over.
    TestParamSet2D other(400, 300);
    TestParam2D& q = other.Param();
    q.SetImage(200, 100);
    auto magnify = std::make_unique<CXGSPSInfo>();
    magnify->m_nSizeMode = 2;
    magnify->m_dMagnification = 2.0;
    magnify->m_nDisplayedTLHCColumn = 1;
    magnify->m_nDisplayedTLHCRow = 1;
    magnify->m_nDisplayedBRHCColumn = 100;
    magnify->m_nDisplayedBRHCRow = 50;
    q.SetPresentationState(std::move(magnify));
    q.UpdateDisplayArea();
    EXPECT_DOUBLE_EQ(q.Zoom(), 2.0);
    // (200 div 2 - 100 div 2, 100 div 2 - 50 div 2), not zoomed.
    EXPECT_EQ(q.Pan(), CPoint(50, 25));
}

namespace {
class PitchMonitor : public Monitor {
public:
    explicit PitchMonitor(double pitch) : Monitor(100), m_pitch(pitch) {}
    void GetPixelPitch(double* x, double* y) override { *x = *y = m_pitch; }

private:
    double m_pitch;
};

// Answers the same monitor for any point, so the position of the view does not matter to the test.
class OneMonitor : public MonitorManager {
public:
    explicit OneMonitor(double pitch) : m_monitor(pitch) {}
    IXMonitor* GetMonitorAtPoint(int, int) override { return &m_monitor; }

private:
    PitchMonitor m_monitor;
};
} // namespace

TEST(Param2DGeometry, TrueSizeFollowsThePixelPitchOfTheMonitor)
{
    ScopedLookups lookups;
    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    auto record = std::make_unique<CXGSPSInfo>();
    record->m_nSizeMode = 1;
    record->m_dColumnSpacing = 0.5;
    record->m_dRowSpacing = 0.5;
    record->m_nDisplayedTLHCColumn = 1;
    record->m_nDisplayedTLHCRow = 1;
    record->m_nDisplayedBRHCColumn = 100;
    record->m_nDisplayedBRHCRow = 50;
    p.SetPresentationState(std::move(record));
    // Without a monitor manager nothing is known of the screen.
    EXPECT_EQ(p.UpdateDisplayArea(), 0);

    OneMonitor fine(0.25);
    lookups.SetGlobal(corbant::kGlobalMonitorManager, &fine);
    EXPECT_EQ(p.UpdateDisplayArea(), 2);
    // Pixel spacing over monitor pitch: 0.5 / 0.25 = 2. The pan is (100 - 50, 50 - 25), not
    // multiplied by that zoom.
    EXPECT_DOUBLE_EQ(p.Zoom(), 2.0);
    EXPECT_EQ(p.Pan(), CPoint(50, 25));

    // A monitor without a pitch fits the unfitted image instead of dividing by zero.
    OneMonitor unknown(0.0);
    lookups.SetGlobal(corbant::kGlobalMonitorManager, &unknown);
    p.SetGeometry(0.0, 0, 0, 0, 0);
    EXPECT_EQ(p.DoTrueSize(), 2);
    EXPECT_DOUBLE_EQ(p.Zoom(), 2.0);
    // The same monitor with a zoom already set: 1.5 must stay, as the fit is a fallback for an
    // unset zoom.
    p.SetGeometry(1.5, 0, 0, 0, 0);
    p.DoTrueSize();
    EXPECT_DOUBLE_EQ(p.Zoom(), 1.5);
}

TEST(Param2DGeometry, PreparedAreaComesFromTheFrameAndTheHangingProtocol)
{
    CVDataInstanceInfo instance;
    instance.Attributes().SetAspectRatio(1.0, 2.0);
    instance.ViewState().SetOldRotate(90);
    instance.ViewState().SetOldFlip(1);
    CVDataFrameInfo* frame = instance.GetFrameInfo(0);
    frame->SetPixelSpace(CVPoint2D<double>{0.25, 0.5});

    TestParamSet2D set(400, 300);
    TestParam2D& p = set.Param();
    p.SetImage(200, 100);
    // Start from a zoom and pan that preparing must clear. Otherwise the later update would find a
    // zoom already set and keep it.
    p.SetGeometry(3.0, 5, 5, 0, 0);
    const struct {
        int zoomMode, sizeMode;
        double magnification;
    } modes[] = {{0, 0, 0.0}, {-1, 1, 0.0}, {250, 2, 2.5}};
    // The hanging protocol's zoom mode picks the size mode: 0 gives mode 0, -1 gives mode 1, and a
    // positive number is a percentage for mode 2, so 250 becomes a magnification of 2.5.
    for (const auto& m : modes) {
        _HP_2D hp;
        hp.zoomMode = m.zoomMode;
        EXPECT_EQ(p.PrepareDisplayArea(frame, hp), 2);
        EXPECT_EQ(p.Zoom(), 0.0);
        EXPECT_EQ(p.Pan(), CPoint(0, 0));
        const CXGSPSInfo& ps = p.PresentationState();
        EXPECT_EQ(ps.m_nSizeMode, m.sizeMode);
        if (m.sizeMode == 2) {
            EXPECT_DOUBLE_EQ(ps.m_dMagnification, m.magnification);
        }
        // The displayed corner is left at 0 here, since preparing describes the frame and does not
        // yet pick an area.
        EXPECT_EQ(ps.m_nDisplayedBRHCColumn, 0);
        EXPECT_DOUBLE_EQ(ps.m_dColumnSpacing, 0.25);
        EXPECT_DOUBLE_EQ(ps.m_dAspectVertical, 2.0);
    }
    // Applied again, the saved view comes back: mirrored, then a quarter turn.
    _HP_2D magnify;
    // 100 percent is a magnification of 1, which the update turns into a zoom of 1.
    magnify.zoomMode = 100;
    p.PrepareDisplayArea(frame, magnify);
    p.UpdateDisplayArea();
    EXPECT_EQ(p.Rotation(), 90);
    EXPECT_EQ(p.Mirror(), 1);
    EXPECT_DOUBLE_EQ(p.AspectY(), 2.0);
    EXPECT_DOUBLE_EQ(p.Zoom(), 1.0);
    // Without a frame there is nothing to prepare, and the answer is 0 in place of 2.
    EXPECT_EQ(p.PrepareDisplayArea(nullptr, magnify), 0);
}
