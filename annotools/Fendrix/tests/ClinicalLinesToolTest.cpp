// Multiple Cobb angles, limb length discrepancy and parallel lines drawn with the mouse on a
// cell: construction statuses, texts against numpy, handle drags, records and copies, and the
// degenerate figures (coincident ends, upright lines, odd records).
#include "AnnotateFixture.h"

#include "Fendrix/VDlgMeasureMultipleCobbAngleText.h"
#include "Fendrix/VUIMeasureLimbLD.h"
#include "Fendrix/VUIMeasureMultipleCobbAngle.h"
#include "Fendrix/VUIMeasureParallelLine.h"
#include "api/framework/tests/TestLookups.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VTextBox.h"
#include "testkit/PythonEach.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace clinicallinestooltest {

using annotatetest::CellView;
using annotatetest::Host;
using Point = CVPoint3D<double>;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

// Keeps the low byte of each character, so it suits plain ASCII texts such as "50.00pt". Other
// characters would come out changed and fail the comparison.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Runs a numpy script and gives its printed lines.
std::vector<std::string> Numpy(const std::string& body)
{
    // What RunPython returns is not looked at. A script that failed or printed nothing shows up as
    // too few lines, which is why callers assert the size before they index the answer.
    std::string output;
    testkit::RunPython("-c " + testkit::Quote("import numpy as np\n" + body), &output);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs each numpy script, all in one start, and gives each one's printed lines.
std::vector<std::vector<std::string>> NumpyEach(const std::vector<std::string>& bodies)
{
    // The import line is shared by the scripts, so each body starts right after it. Callers match
    // answers to their cases by index.
    std::vector<std::vector<std::string>> lines;
    for (const std::string& answer : testkit::PythonEach("import numpy as np\n", bodies))
        lines.push_back(testkit::AnswerLines(answer));
    return lines;
}

// A NaN or an infinity in one coordinate is enough to fail. The degenerate figures use this where
// a division by a zero length could slip through.
bool Finite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A cell of another view kind with its own function name, used to show that the limb tool is
// refused there.
class EndoView : public CellView {
public:
    EndoView() : CellView(3) { m_fuName = L"Endo"; }
};

// Drives the tools through the layer's mouse calls, as a user would, and then reads the figure
// from the view's manager and the stored record from param. The tests share the host's chosen
// tool, so each one chooses before it draws or drags.
class ClinicalLines : public ::testing::Test {
protected:
    ClinicalLines()
    {
        host.curves = &curves;
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
        // Option 12034 picks the form of the Cobb text: 0 gives two numbers with two decimals, as
        // in @45.00(315.00), and 1 gives one whole number, as in @30. The numpy test for the Cobb
        // texts switches it.
        host.properties.options.values[12034] = 0;
        host.properties.options.values[12035] = 0;
    }

    int Press(CellView& view, unsigned int flags, POINT at)
    {
        // A result of 2 or more means the press was used up, so nothing new is created. Below that
        // a left press goes on to CreateAnnotate, while a right press just hands the result back.
        const int taken = view.layer->StartDragging(flags, &at);
        return taken < 2 && (flags & kLeft) != 0 ? view.layer->CreateAnnotate(flags, &at) : taken;
    }
    int Release(CellView& view, unsigned int flags, POINT at) { return view.layer->EndDragging(flags, &at); }
    void Hover(CellView& view, POINT at) { view.layer->Dragging(0, &at); }
    void Click(CellView& view, POINT at)
    {
        // The move without a button comes first, so an unfinished figure follows the pointer to
        // the place before the press fixes it there.
        Hover(view, at);
        Press(view, kLeft, at);
        Release(view, kLeft, at);
    }
    int Drag(CellView& view, POINT from, POINT to)
    {
        Hover(view, from);
        Press(view, kLeft, from);
        // The whole drag is one jump with the left button held. The expected positions therefore
        // depend on the start and end points, not on steps between them.
        view.layer->Dragging(kLeft, &to);
        return Release(view, kLeft, to);
    }
    template <typename T>
    T* Last(CellView& view)
    {
        // Gives null for an empty manager and also when the last object is of another type, so
        // tests check the pointer before using it.
        CVUIAnnotateManager& manager = view.Manager();
        return manager.GetObjectCount() > 0 ? dynamic_cast<T*>(manager.GetObjectAt(manager.GetObjectCount() - 1))
                                            : nullptr;
    }
    template <typename T>
    const T* StoredRecord(int image = 0)
    {
        // Reads the last stored element of the image, not the live figure. This shows whether a
        // change on screen also reached the record.
        const int count = param.Count(image);
        return count > 0 ? dynamic_cast<const T*>(param.Images(image).GetAt(count - 1)->record) : nullptr;
    }
    // A parallel pair: the first line a-b, the parallel through c.
    CVUIMeasureParallelLine* PlaceParallel(CellView& view, POINT a, POINT b, POINT c)
    {
        // Three clicks make the figure: two fix the first line, the third sets how far away the
        // parallel lies. The hovers between them let the loose end follow the pointer.
        host.Choose(10200, corbant::kToolParallelLine);
        Click(view, a);
        Hover(view, b);
        Click(view, b);
        Hover(view, c);
        Click(view, c);
        return Last<CVUIMeasureParallelLine>(view);
    }
    CVUIMeasureLimbLD* PlaceLimb(CellView& view, POINT a, POINT b, POINT c, POINT d)
    {
        host.Choose(10200, corbant::kToolLimbLength);
        for (POINT p : {a, b, c, d}) {
            Hover(view, p);
            Click(view, p);
        }
        return Last<CVUIMeasureLimbLD>(view);
    }
    // Needs at least one line, because the closing right click is placed at the end of the last
    // one. The number of lines is open, so it is this right press and release that finish the
    // figure, not a last point.
    CVUIMeasureMultipleCobbAngle* PlaceCobbLines(CellView& view, const std::vector<std::pair<POINT, POINT>>& lines)
    {
        host.Choose(10200, corbant::kToolMultipleCobbAngle);
        for (const auto& line : lines) {
            Click(view, line.first);
            Hover(view, line.second);
            Click(view, line.second);
        }
        POINT end = lines.back().second;
        Press(view, kRight, end);
        Release(view, kRight, end);
        return Last<CVUIMeasureMultipleCobbAngle>(view);
    }

    // Declaration order matters: lookups comes after host and is destroyed before it, while the
    // relations and properties it was given still exist.
    Host host;
    ScopedLookups lookups;
    CVTICManager curves;
    annotatetest::ViewParam param;
};


// ---- plane geometry ----

TEST(ClinicalGeometry, SlopeAngleDifferenceRotationAndFeet)
{
    // The 7.0 is a marker. An upright line has no slope, so GetSlope returns 0 and must leave the
    // output as it was; for (0,0) to (2,1) it returns 1 and writes 0.5.
    double slope = 7.0;
    EXPECT_EQ(CVUIMeasureParallelLine::GetSlope(Point(3, 1, 0), Point(3, 9, 0), slope), 0);
    EXPECT_EQ(slope, 7.0);
    EXPECT_EQ(CVUIMeasureParallelLine::GetSlope(Point(0, 0, 0), Point(2, 1, 0), slope), 1);
    EXPECT_DOUBLE_EQ(slope, 0.5);
    // The difference is the direction of b minus that of a, both seen from q, and is not folded
    // into a half turn. In the last row a lies at 135 degrees and b at -135, which gives -270 and
    // not 90.
    struct Turn {
        Point q, a, b;
        double degrees;
    } turns[] = {{Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), 90},
                 {Point(5, 5, 0), Point(6, 5, 0), Point(4, 5, 0), 180},
                 {Point(0, 0, 0), Point(-1, 1, 0), Point(-1, -1, 0), -270}};
    for (const Turn& t : turns)
        EXPECT_NEAR(CVUIMeasureParallelLine::GetAngleDifference(t.q, t.a, t.b), t.degrees, 1e-9);
    // The arguments are centre, degrees, point. The cosine of 90 degrees is not exactly zero in
    // floating point, hence the tolerance instead of an exact comparison.
    const Point r = CVUIMeasureParallelLine::RotatePoint(Point(0, 0, 0), 90, Point(1, 0, 0));
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);
    // On an upright line the foot takes x from the line and y from the point. This case has no
    // slope to work with, so it is tested apart from the sloped one.
    const Point foot = CVUIMeasureClinical::GetPerpendicularFoot(Point(7, 3, 0), Point(2, 0, 0), Point(2, 10, 0));
    EXPECT_EQ(foot.x, 2);
    EXPECT_EQ(foot.y, 3);
    // By hand: b-a is (8,4) and p-a is (3,6), so the share along the line is 48/80 = 0.6 and the
    // foot is (1+4.8, 2+2.4) = (5.8, 4.4).
    const auto oracle = Numpy("a=np.array([1.,2.]);b=np.array([9.,6.]);p=np.array([4.,8.])\n"
                              "u=(b-a)/np.linalg.norm(b-a);f=a+np.dot(p-a,u)*u\nprint('%.9f %.9f'%tuple(f))");
    ASSERT_EQ(oracle.size(), 1U);
    const Point sloped = CVUIMeasureClinical::GetPerpendicularFoot(Point(4, 8, 0), Point(1, 2, 0), Point(9, 6, 0));
    double fx = 0;
    double fy = 0;
    std::sscanf(oracle[0].c_str(), "%lf %lf", &fx, &fy);
    EXPECT_NEAR(sloped.x, fx, 1e-9);
    EXPECT_NEAR(sloped.y, fy, 1e-9);
}

// ---- parallel lines ----

TEST_F(ClinicalLines, ParallelConstructionStatusesTextsAndRecord)
{
    host.Choose(10200, corbant::kToolParallelLine);
    auto view = host.View(param);
    POINT a{100, 100};
    POINT b{200, 100};
    POINT c{150, 160};
    Press(*view, kLeft, a);
    auto* tool = Last<CVUIMeasureParallelLine>(*view);
    ASSERT_NE(tool, nullptr);
    // The status tells the stages apart: 6 while the first press is held, 7 once it is released, 9
    // when the first line is complete, and 4 for a finished figure.
    EXPECT_EQ(tool->GetStatus(), 6);
    Release(*view, kLeft, a);
    EXPECT_EQ(tool->GetStatus(), 7);
    Hover(*view, b);
    Press(*view, kLeft, b);
    Release(*view, kLeft, b);
    EXPECT_EQ(tool->GetStatus(), 9);
    Hover(*view, c);
    // The parallel already follows the pointer before the third press, so point 4 is on the
    // pointer's height here.
    EXPECT_EQ(tool->GetPoint(4).y, 160);
    Press(*view, kLeft, c);
    Release(*view, kLeft, c);
    EXPECT_EQ(tool->GetStatus(), 4);
    // The order is used throughout these tests: 0 and 1 are the ends of the first line, 2 its
    // midpoint, 3 the midpoint of the parallel, 4 the partner of 0 and 5 the partner of 1.
    const Point expected[6] = {Point(100, 100, 0), Point(200, 100, 0), Point(150, 100, 0),
                               Point(150, 160, 0), Point(100, 160, 0), Point(200, 160, 0)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(tool->GetPoint(i).x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(tool->GetPoint(i).y, expected[i].y) << i;
    }
    // Window pixels are twice image pixels in the fixture; no spacing: pixel texts.
    EXPECT_EQ(Narrow(tool->GetTextAt(0)), "50.00pt");
    // The lines are 60 window pixels apart, which is 30 image pixels; the 100 pixels of the first
    // line likewise gave 50.
    EXPECT_EQ(Narrow(tool->GetTextAt(1)), "30.00pt");
    // Without a window the texts measure (0, 0): their corners are the anchors themselves.
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(0, 0).x, 210);
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(0, 0).y, 100);
    // The distance text hangs 10 below the second midpoint (150,160), while the length text stands
    // 10 to the right of the end (200,100).
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(1, 0).x, 150);
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(1, 0).y, 170);
    // The ring sits 10 pixels beyond the first midpoint, away from the parallel.
    EXPECT_EQ(tool->GetRotationHandle(), CRect(145, 85, 155, 95));

    const auto* record = StoredRecord<ANNOTATE_MEASURE_PARALLEL_LINE>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status, 4);
    // The record holds image coordinates. The fixture's window shift is (10,20) and its scale 2,
    // so window (100,160) becomes ((100-10)/2, (160-20)/2) = (45,70).
    EXPECT_DOUBLE_EQ(record->p[4].x, 45);
    EXPECT_DOUBLE_EQ(record->p[4].y, 70);
    EXPECT_EQ(record->texts[1], CString(L"30.00pt"));

    // The copy comes back from the record with the same figure and texts.
    auto* copy = dynamic_cast<CVUIMeasureParallelLine*>(tool->CopyThis(7));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStatus(), 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(copy->GetPoint(i).y, expected[i].y);
    EXPECT_EQ(copy->GetTextAt(0), tool->GetTextAt(0));
    EXPECT_EQ(copy->GetRotationHandle(), tool->GetRotationHandle());

    // A right release while constructing removes the unfinished pair.
    auto other = host.View(param, 1);
    // One click leaves a figure that waits for its second point. It already counts as an object,
    // so the right release has something to remove.
    Click(*other, {20, 20});
    ASSERT_EQ(other->Manager().GetObjectCount(), 1);
    EXPECT_EQ(Release(*other, kRight, {30, 30}), 2);
    EXPECT_EQ(other->Manager().GetObjectCount(), 0);
}

TEST_F(ClinicalLines, ParallelHandlesSlideMoveAndTurnTheFigure)
{
    auto view = host.View(param);
    auto* tool = PlaceParallel(*view, {100, 100}, {200, 100}, {150, 160});
    ASSERT_NE(tool, nullptr);
    // Leaves the drawing tool, so that the presses below take hold of the existing figure instead
    // of starting another one.
    host.Choose(10100, 10101);
    // An end slides along its line with its partner.
    EXPECT_EQ(Drag(*view, {100, 100}, {80, 130}), 2);
    // The pointer ends at (80,130), but only its projection on the line y = 100 counts, giving
    // (80,100). Partner 4 takes the same x, the midpoint becomes (80+200)/2 = 140, and the length
    // 120/2 = 60.
    EXPECT_DOUBLE_EQ(tool->GetPoint(0).x, 80);
    EXPECT_DOUBLE_EQ(tool->GetPoint(0).y, 100);
    EXPECT_DOUBLE_EQ(tool->GetPoint(4).x, 80);
    EXPECT_DOUBLE_EQ(tool->GetPoint(4).y, 160);
    EXPECT_DOUBLE_EQ(tool->GetPoint(2).x, 140);
    EXPECT_EQ(Narrow(tool->GetTextAt(0)), "60.00pt");
    // The second midpoint moves the parallel: the distance follows.
    Drag(*view, {140, 160}, {140, 200});
    // The lines are now 100 window pixels apart, from y = 100 to y = 200, so the distance text
    // reads 50.
    EXPECT_DOUBLE_EQ(tool->GetPoint(5).y, 200);
    EXPECT_EQ(Narrow(tool->GetTextAt(1)), "50.00pt");
    // The ring turns the figure about the connector's middle; the texts stay.
    const Point textBefore = tool->GetTextCorner(0, 0);
    const CRect ring = tool->GetRotationHandle();
    const POINT grab{ring.CenterPoint().x, ring.CenterPoint().y};
    // Centre (140, 150); the ring is straight above: a pointer straight right turns by 90.
    EXPECT_EQ(Drag(*view, grab, {200, 150}), 2);
    // Window y grows downwards, so turning from straight above to straight right is +90 with this
    // matrix. For example (80,100) is (-60,-50) from the centre, turns to (50,-60) and lands on
    // (190,90).
    const auto oracle = Numpy("q=np.array([140.,150.]);t=np.radians(90)\n"
                              "R=np.array([[np.cos(t),-np.sin(t)],[np.sin(t),np.cos(t)]])\n"
                              "for p in [(80,100),(200,100),(80,200),(200,200)]:\n"
                              "  print('%.6f %.6f'%tuple(q+R.dot(np.array(p,float)-q)))");
    ASSERT_EQ(oracle.size(), 4U);
    const int indices[4] = {0, 1, 4, 5};
    for (int k = 0; k < 4; ++k) {
        double x = 0;
        double y = 0;
        std::sscanf(oracle[static_cast<size_t>(k)].c_str(), "%lf %lf", &x, &y);
        EXPECT_NEAR(tool->GetPoint(indices[k]).x, x, 1e-6) << k;
        EXPECT_NEAR(tool->GetPoint(indices[k]).y, y, 1e-6) << k;
    }
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(0, 0).x, textBefore.x);
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(0, 0).y, textBefore.y);
}

TEST_F(ClinicalLines, ParallelOnAnUprightOrPointLikeFirstLineStaysFinite)
{
    auto view = host.View(param);
    auto* upright = PlaceParallel(*view, {100, 100}, {100, 200}, {160, 150});
    ASSERT_NE(upright, nullptr);
    // With the first line at x = 100, the click at (160,150) sets only the parallel's x. Its ends
    // take their heights from the first line, 100 and 200.
    EXPECT_DOUBLE_EQ(upright->GetPoint(4).x, 160);
    EXPECT_DOUBLE_EQ(upright->GetPoint(4).y, 100);
    EXPECT_DOUBLE_EQ(upright->GetPoint(5).y, 200);
    // The ring of an upright connector... here a level one: beyond the first midpoint.
    EXPECT_EQ(upright->GetRotationHandle(), CRect(85, 145, 95, 155));
    host.Choose(10100, 10101);
    // The end slides along x = 100, so the pointer's x of 130 is dropped and its y of 80 kept. The
    // first midpoint moves to (80+200)/2 = 140, which is where the next drag takes hold.
    Drag(*view, {100, 100}, {130, 80});
    EXPECT_DOUBLE_EQ(upright->GetPoint(0).x, 100);
    EXPECT_DOUBLE_EQ(upright->GetPoint(0).y, 80);
    EXPECT_DOUBLE_EQ(upright->GetPoint(4).x, 160);
    EXPECT_DOUBLE_EQ(upright->GetPoint(4).y, 80);
    Drag(*view, {100, 140}, {120, 140});
    EXPECT_DOUBLE_EQ(upright->GetPoint(1).x, 120);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Finite(upright->GetPoint(i))) << i;

    // Coincident ends: the parallel goes through the click, nothing slides, all finite.
    auto other = host.View(param, 1);
    // Two equal ends give no direction, so neither a slope nor a normal can be worked out from
    // them. The figure must still finish with status 4 and stay usable.
    auto* point = PlaceParallel(*other, {50, 50}, {50, 50}, {90, 70});
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetStatus(), 4);
    host.Choose(10100, 10101);
    Drag(*other, {90, 70}, {120, 10});
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Finite(point->GetPoint(i))) << i;
    // The rectangle holds whole numbers and cannot be tested with Finite, so a loose lower bound
    // catches a ring thrown far away by a bad conversion.
    EXPECT_TRUE(point->GetRotationHandle().left > -1000);
}

// ---- limb length discrepancy ----

TEST_F(ClinicalLines, LimbConstructionStatusesFeetAndTexts)
{
    // The rows cover no spacing, spacing that differs by axis on a level line, the same on a
    // sloping line, and an upright line. Unequal spacing matters because a length scaled by one
    // axis alone would then be wrong.
    struct Case {
        double spacing[2];
        POINT pts[4];
    } cases[] = {
        {{0.0, 0.0}, {{100, 100}, {300, 100}, {150, 300}, {250, 280}}},
        {{0.2, 0.25}, {{100, 100}, {300, 100}, {150, 300}, {250, 280}}},
        {{0.2, 0.25}, {{120, 80}, {300, 140}, {150, 300}, {260, 240}}},
        {{0.0, 0.0}, {{100, 60}, {100, 260}, {180, 120}, {240, 200}}},
    };
    // The feet and texts of every case, checked against one numpy run after the last.
    struct Ours {
        // Kept by value, since each round's view is gone by the time numpy runs.
        Point feet[2];
        std::string texts[2];
    };
    std::vector<Ours> ours;
    std::vector<std::string> scripts;
    for (const Case& c : cases) {
        // Set before the figure is drawn, because the texts are made from the spacing while the
        // points are placed.
        param.spacing = CVPoint2D<double>{c.spacing[0], c.spacing[1]};
        host.Choose(10200, corbant::kToolLimbLength);
        auto view = host.View(param);
        std::vector<int> statuses;
        for (POINT p : c.pts) {
            Hover(*view, p);
            Press(*view, kLeft, p);
            if (auto* tool = Last<CVUIMeasureLimbLD>(*view))
                statuses.push_back(tool->GetStatus());
            Release(*view, kLeft, p);
            if (auto* tool = Last<CVUIMeasureLimbLD>(*view))
                statuses.push_back(tool->GetStatus());
        }
        // Two entries per point, after the press and after the release. From the second point on
        // the press changes nothing and the release moves the status on, until the fourth release
        // finishes the figure with 4.
        EXPECT_EQ(statuses, (std::vector<int>{6, 7, 7, 8, 8, 10, 10, 4}));
        auto* tool = Last<CVUIMeasureLimbLD>(*view);
        ASSERT_NE(tool, nullptr);
        std::ostringstream script;
        // Each picked point is dropped onto the reference line, and the text gives that length and
        // its difference from the other. In the second row the drops are 200 and 180 window
        // pixels, so 100*0.25 = 25 and 90*0.25 = 22.5, giving 25.00mm(2.50mm) and
        // 22.50mm(-2.50mm).
        script << "w=np.array([" << c.pts[0].x << "," << c.pts[0].y << "," << c.pts[1].x << "," << c.pts[1].y << ","
               << c.pts[2].x << "," << c.pts[2].y << "," << c.pts[3].x << "," << c.pts[3].y << "],float).reshape(4,2)\n"
               << "s=np.array([" << c.spacing[0] << "," << c.spacing[1] << "])\n"
               << "a,b=w[0],w[1];u=(b-a)/np.linalg.norm(b-a)\n"
               << "feet=[a+np.dot(p-a,u)*u for p in (w[2],w[3])]\n"
               << "L=[]\n"
               << "for p,f in zip((w[2],w[3]),feet):\n"
               << "  d=(p-f)/2.0\n"
               << "  L.append(np.linalg.norm(d*s) if s[0]>0 else np.linalg.norm(d))\n"
               << "for f in feet: print('%.6f %.6f'%tuple(f))\n"
               << "fmt=(lambda v,d:'%.2fmm(%.2fmm)'%(v,d)) if s[0]>0 else (lambda v,d:'%.2fpt(%.2f)'%(v,d))\n"
               << "print(fmt(L[0],L[0]-L[1]));print(fmt(L[1],L[1]-L[0]))\n";
        scripts.push_back(script.str());
        // Points 2 and 4 are the picked ones, 3 and 5 their feet.
        ours.push_back({tool->GetPoint(3), tool->GetPoint(5), Narrow(tool->GetTextAt(0)), Narrow(tool->GetTextAt(1))});
        const auto* record = StoredRecord<ANNOTATE_MEASURE_LIMB_LD>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->texts[0], tool->GetTextAt(0));
        EXPECT_DOUBLE_EQ(record->p[2].x, (c.pts[2].x - 10) / 2.0);
        // The records live in param, which outlasts the view. Without this the next case would
        // start with this figure still stored.
        param.images.clear();
    }
    const std::vector<std::vector<std::string>> oracles = NumpyEach(scripts);
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& oracle = oracles[i];
        ASSERT_EQ(oracle.size(), 4U);
        for (int k = 0; k < 2; ++k) {
            double x = 0;
            double y = 0;
            std::sscanf(oracle[static_cast<size_t>(k)].c_str(), "%lf %lf", &x, &y);
            EXPECT_NEAR(ours[i].feet[k].x, x, 1e-6);
            EXPECT_NEAR(ours[i].feet[k].y, y, 1e-6);
            EXPECT_EQ(ours[i].texts[k], oracle[2 + static_cast<size_t>(k)]);
        }
    }
    param.spacing = CVPoint2D<double>{0.0, 0.0};
}

TEST_F(ClinicalLines, LimbDragsRecordAndRemoval)
{
    auto view = host.View(param);
    auto* tool = PlaceLimb(*view, {100, 100}, {300, 100}, {150, 300}, {250, 280});
    ASSERT_NE(tool, nullptr);
    host.Choose(10100, 10101);
    // A reference end moved: both feet follow the line (their projections on it).
    Drag(*view, {300, 100}, {300, 140});
    for (int k = 0; k < 2; ++k) {
        const Point& picked = tool->GetPoint(2 + 2 * k);
        // This is the share along the moved line, whose direction is (200,40). For the point
        // (150,300) it is (50*200 + 200*40)/41600, about 0.433, so the foot lies near (186.5,
        // 117.3).
        const double t = ((picked.x - 100) * 200 + (picked.y - 100) * 40) / (200.0 * 200 + 40 * 40);
        EXPECT_NEAR(tool->GetPoint(3 + 2 * k).x, 100 + 200 * t, 1e-9);
        EXPECT_NEAR(tool->GetPoint(3 + 2 * k).y, 100 + 40 * t, 1e-9);
    }
    // A picked point: its foot moves, the text rectangles stay.
    const Point corner = tool->GetTextCorner(0, 0);
    Drag(*view, {150, 300}, {170, 320});
    EXPECT_DOUBLE_EQ(tool->GetPoint(2).x, 170);
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(0, 0).x, corner.x);
    // A line moves everything.
    const Point first = tool->GetPoint(0);
    // (200,120) is halfway between the ends (100,100) and (300,140), so the press takes the line
    // itself and not one of its ends.
    Drag(*view, {200, 120}, {210, 130});
    EXPECT_DOUBLE_EQ(tool->GetPoint(0).x, first.x + 10);
    EXPECT_DOUBLE_EQ(tool->GetPoint(0).y, first.y + 10);
    EXPECT_DOUBLE_EQ(tool->GetTextCorner(1, 0).x, tool->GetWorkingTextCorner(1, 0).x);
    // A double click on a part asks for removal.
    EXPECT_EQ(tool->DClick(0, CPoint(210, 130)), 100);
    EXPECT_EQ(tool->DClick(0, CPoint(5, 5)), 0);

    // The record round trip through a copy.
    auto* copy = dynamic_cast<CVUIMeasureLimbLD*>(tool->CopyThis(9));
    ASSERT_NE(copy, nullptr);
    // The copy's points went from window to image coordinates and back, so they are compared with
    // a small tolerance.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(copy->GetPoint(i).x, tool->GetPoint(i).x, 1e-9);
        EXPECT_NEAR(copy->GetPoint(i).y, tool->GetPoint(i).y, 1e-9);
    }
    EXPECT_EQ(copy->GetTextAt(1), tool->GetTextAt(1));

    // Limb tools are made on 2D and MPR views only.
    EndoView endo;
    endo.SetRelationID(77);
    // The view must be known to the relations under its id before its manager is reset. Then a
    // count of zero speaks for the refusal and not for a view that could not be found.
    host.relations.params[&endo] = &param;
    host.relations.byId[77] = {&endo, &param};
    endo.Manager().Reset();
    host.Choose(10200, corbant::kToolLimbLength);
    Click(endo, {50, 50});
    EXPECT_EQ(endo.Manager().GetObjectCount(), 0);
    // endo is a local and ends before host does, so its address is taken out of both tables here.
    host.relations.params.erase(&endo);
    host.relations.byId.erase(77);
}

// ---- multiple Cobb angles ----

TEST_F(ClinicalLines, MultipleCobbStatusesPairsTextAndBox)
{
    host.Choose(10200, corbant::kToolMultipleCobbAngle);
    auto view = host.View(param);
    const std::pair<POINT, POINT> lines[3] = {
        {{100, 100}, {200, 110}}, {{110, 180}, {210, 160}}, {{90, 260}, {220, 300}}};
    std::vector<int> statuses;
    CVUIMeasureMultipleCobbAngle* tool = nullptr;
    for (const auto& line : lines) {
        for (POINT p : {line.first, line.second}) {
            Hover(*view, p);
            Press(*view, kLeft, p);
            tool = Last<CVUIMeasureMultipleCobbAngle>(*view);
            ASSERT_NE(tool, nullptr);
            statuses.push_back(tool->GetStatus());
            Release(*view, kLeft, p);
            statuses.push_back(tool->GetStatus());
        }
    }
    // A press after the first leaves the status alone and each release adds one. Six points
    // therefore lead from 6 to 12, and a fourth line could still follow.
    EXPECT_EQ(statuses, (std::vector<int>{6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12}));
    EXPECT_EQ(tool->GetPointCount(), 6);
    EXPECT_EQ(Press(*view, kRight, {220, 300}), 1);
    EXPECT_EQ(Release(*view, kRight, {220, 300}), 2);
    EXPECT_EQ(tool->GetStatus(), 4);
    EXPECT_EQ(tool->GetPairCount(), 3);
    // The pairs are ordered 1-2, 1-3, 2-3. Neighbouring lines are shown from the start and 1-3 is
    // not, so the text below uses angle texts 0 and 2.
    EXPECT_EQ(tool->GetPairFlags(), (std::vector<int>{1, 0, 1}));
    // 50 right of the rightmost point, a third of the height below the top.
    EXPECT_EQ(tool->GetTextPosition(), CPoint(270, 100 + 200 / 3));
    ASSERT_EQ(tool->GetAngleTexts().size(), 3U);
    const CString expected = CString(L"1 - 2 : ") + tool->GetAngleTexts()[0] + L"\n2 - 3 : " + tool->GetAngleTexts()[2];
    EXPECT_EQ(tool->GetText(), expected);
    ASSERT_NE(tool->GetTextBox(), nullptr);
    EXPECT_EQ(tool->GetTextBox()->GetTextValue(), expected);

    const auto* record = StoredRecord<ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE>();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->points.size(), 6U);
    // The last click at window y 300 is (300-20)/2 = 140 in the image.
    EXPECT_DOUBLE_EQ(record->points[5]->y, 140);
    EXPECT_EQ(record->flags, tool->GetPairFlags());

    // The box goes back to its place after every coordinate update, even after a group move
    // took it elsewhere; the lines' ends move with the group.
    tool->SetMultiSelected(1);
    // The offset is subtracted: (-30,-34) moves the figure by +30 and +34. The rightmost point is
    // then 250 and the top 134, so the box belongs at (250+50, 134+66) = (300,200).
    EXPECT_EQ(tool->MoveThis(CPoint(-30, -34)), 2);
    EXPECT_EQ(tool->ArrangeThis(), 2);
    EXPECT_EQ(tool->GetTextPosition(), CPoint(300, 200));
    EXPECT_DOUBLE_EQ(tool->GetPoint(0).x, 130);
    tool->UpdateVolData();
    tool->UpdateImgData(1);
    EXPECT_EQ(tool->GetTextPosition(), CPoint(300, 200));
    tool->MoveThis(CPoint(30, 34));
    tool->UpdateVolData();
    tool->UpdateImgData(1);
    EXPECT_EQ(tool->GetTextPosition(), CPoint(270, 166));
    EXPECT_EQ(tool->UnSelectAll(), 1);

    // Copies come back from the record with their flags and texts.
    auto* copy = dynamic_cast<CVUIMeasureMultipleCobbAngle*>(tool->CopyThis(11));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPairFlags(), tool->GetPairFlags());
    EXPECT_EQ(copy->GetText(), tool->GetText());
    EXPECT_EQ(copy->GetStatus(), 4);
}

TEST_F(ClinicalLines, MultipleCobbAngleTextsAgainstNumpy)
{
    // Line 1 level; line 2 turned so that the calculator's angle at line 1's end is 150 or 60.
    struct Case {
        double theta;
        int simple;
    } cases[] = {{150, 1}, {60, 1}, {150, 0}, {60, 0}};
    std::vector<std::string> texts;
    std::vector<std::string> scripts;
    for (const Case& c : cases) {
        host.properties.options.values[12034] = c.simple;
        auto view = host.View(param);
        const double t = c.theta * M_PI / 180;
        const POINT b1{150, 200};
        // Rounding to whole pixels bends the angle a little: for 150 the end is (237,250), which
        // gives about 150.11. The script therefore starts from the rounded points and not from
        // theta.
        const POINT b2{static_cast<LONG>(std::lround(150 + 100 * std::cos(M_PI - t))),
                       static_cast<LONG>(std::lround(200 + 100 * std::sin(M_PI - t)))};
        auto* tool = PlaceCobbLines(*view, {{{100, 100}, {200, 100}}, {b1, b2}});
        ASSERT_NE(tool, nullptr);
        std::ostringstream script;
        script << "w=np.array([100,100,200,100," << b1.x << "," << b1.y << "," << b2.x << "," << b2.y
               << "],float).reshape(4,2)\n"
               << "p=(w-np.array([10.,20.]))/2.0\nu=p[0]-p[1];v=p[3]-p[2]\n"
               << "a=np.degrees(np.arccos(np.clip(u.dot(v)/np.linalg.norm(u)/np.linalg.norm(v),-1,1)))\n"
               << "x=180-a\nx=180-x if x>90 else x\n"
               << "print(('@%.0f'%x) if " << c.simple << " else ('@%.2f(%.2f)'%(180-a,a+180)))\n";
        scripts.push_back(script.str());
        texts.push_back(Narrow(tool->GetText()));
    }
    const std::vector<std::vector<std::string>> oracles = NumpyEach(scripts);
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(oracles[i].size(), 1U) << cases[i].theta << " " << cases[i].simple;
        EXPECT_EQ(texts[i], "1 - 2 : " + oracles[i][0]) << cases[i].theta << " " << cases[i].simple;
    }
    EXPECT_EQ(Narrow(CString(L"@30")), "@30");
}

TEST(ClinicalAngleDialog, KeepsFlagsAsZeroOrOneAndIgnoresFewerThanTwoLines)
{
    CVDlgMeasureMultipleCobbAngleText dialog(nullptr, nullptr);
    // One line makes no pair, so the call is ignored as a whole and the flag passed with it is not
    // kept.
    dialog.SetAngleInfo({1}, 1, {L"@10"});
    EXPECT_EQ(dialog.GetLineCount(), 0);
    EXPECT_TRUE(dialog.GetFlags().empty());
    // Three lines make three pairs. A flag other than 0 counts as chosen, so 2 and -1 both become
    // 1, and an index past the last pair gives an empty text.
    dialog.SetAngleInfo({2, 0, -1}, 3, {L"@1", L"@2", L"@3"});
    EXPECT_EQ(dialog.GetFlags(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(dialog.PairText(0), CString(L"1 - 2 : @1"));
    EXPECT_EQ(dialog.PairText(1), CString(L"1 - 3 : @2"));
    EXPECT_EQ(dialog.PairText(2), CString(L"2 - 3 : @3"));
    EXPECT_TRUE(dialog.PairText(3).IsEmpty());
}

TEST_F(ClinicalLines, MultipleCobbDialogChoosesNoPairAndEmptiesTheBox)
{
    auto view = host.View(param);
    auto* tool = PlaceCobbLines(*view, {{{100, 100}, {200, 110}}, {{110, 180}, {210, 160}}, {{90, 260}, {220, 300}}});
    ASSERT_NE(tool, nullptr);
    int shownItems = -1;
    CString firstItem;
    // The hook stands in for the modal run. It creates the window so that the list is filled,
    // clears the checks and confirms, so no one has to click.
    CVDlgMeasureMultipleCobbAngleText::SetRunHook([&](CVDlgMeasureMultipleCobbAngleText& dialog) -> INT_PTR {
        if (!dialog.CreateIndirect(&CVDlgMeasureMultipleCobbAngleText::Template(), nullptr))
            return IDCANCEL;
        shownItems = dialog.List().GetItemCount();
        firstItem = dialog.List().GetItemText(0, 0);
        for (int k = 0; k < shownItems; ++k)
            dialog.List().SetCheck(k, FALSE);
        // OnOK comes before DestroyWindow, while the list with its check marks still exists. The
        // IDOK returned afterwards stands for a confirmed dialog.
        dialog.OnOK();
        dialog.DestroyWindow();
        return IDOK;
    });
    tool->SetPopupMenuOwner();
    POINT onLine{150, 105};
    // The right press on the first line, halfway between its ends, sets the hit code. The test
    // makes sure of it before sending the menu command.
    tool->StartDragging(kRight, &onLine);
    ASSERT_NE(tool->GetHitCode(), 0);
    EXPECT_EQ(tool->Update(nullptr, CVParamIDGen::GenID(L"", 0, 11116, 0)), 2);
    CVDlgMeasureMultipleCobbAngleText::SetRunHook(nullptr);
    EXPECT_EQ(shownItems, 3);
    EXPECT_EQ(firstItem, CString(L"1 - 2 : ") + tool->GetAngleTexts()[0]);
    // No chosen pair is a valid state: the angles stay known, the text is empty, the box remains
    // with nothing in it, and the record takes over the zeros.
    EXPECT_EQ(tool->GetPairFlags(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(tool->GetText().IsEmpty());
    EXPECT_TRUE(tool->GetTextBox()->GetTextValue().IsEmpty());
    const auto* record = StoredRecord<ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flags, (std::vector<int>{0, 0, 0}));
}

TEST_F(ClinicalLines, MultipleCobbDegenerateLinesAndOddRecords)
{
    auto view = host.View(param);
    // A first line of no length is measured against the horizontal, as a second one is.
    auto* tool = PlaceCobbLines(*view, {{{100, 100}, {100, 100}}, {{100, 200}, {200, 300}}});
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(Narrow(tool->GetText()), "1 - 2 : @45.00(315.00)");
    // The point-like line is hit only near its point, not everywhere.
    host.Choose(10100, 10101);
    POINT far{300, 40};
    EXPECT_EQ(tool->HitTest(&far), 0);
    // About 3.6 pixels from the point, within the tolerance of 5.
    POINT near{102, 103};
    EXPECT_EQ(tool->HitTest(&near), 5);
    // Halfway along the second line and far from its ends, so the answer is 10 and not the 5 given
    // near the first point.
    POINT body{150, 250};
    EXPECT_EQ(tool->HitTest(&body), 4 + 5 + 1);

    // A record with half a line and too few flags loads without reading past its lists.
    OwnedAnnotateElement info = NewAnnotateElement();
    info->kind = annotatekind::kMultipleCobb;
    auto* record = new ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE();
    // Five points are two whole lines and one left over, and the flags list stays empty. Loading
    // drops the odd point, and the missing flag counts as 0: the angle is still worked out but not
    // shown.
    for (Point p : {Point(10, 10, 0), Point(60, 10, 0), Point(10, 50, 0), Point(60, 70, 0), Point(30, 90, 0)})
        record->points.push_back(std::make_shared<AnnotatePoint>(p));
    info->record = record;
    auto other = host.View(param, 1);
    other->Manager().AddNewAnnotateUI(0, info.get(), 0);
    auto* loaded = Last<CVUIMeasureMultipleCobbAngle>(*other);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPointCount(), 4);
    EXPECT_EQ(loaded->GetPairFlags(), (std::vector<int>{0}));
    EXPECT_TRUE(loaded->GetText().IsEmpty());
    EXPECT_EQ(loaded->GetAngleTexts().size(), 1U);
}

// The line test of the hit test: within the tolerance (5 at a monitor ratio of 1) of the line
// and, along each axis the line spans by more than that, between its ends.
TEST_F(ClinicalLines, MultipleCobbLineTestTakesPointsNearTheSegmentOnly)
{
    auto view = host.View(param);
    auto* tool = PlaceCobbLines(*view, {{{100, 100}, {200, 100}}, {{100, 200}, {200, 300}}});
    ASSERT_NE(tool, nullptr);
    const Point slantA(100, 200, 0), slantB(200, 300, 0);
    // This line spans only 2 pixels in x, less than the tolerance, so its x range is not checked;
    // otherwise a line this steep could hardly be hit.
    const Point uprightA(300, 100, 0), uprightB(302, 200, 0);
    // On the slant a point d below the line is d/1.414 away, so 4 gives 2.8 and hits while 8 gives
    // 5.7 and misses. The check between the ends has no margin: y 201 misses a line that stops at
    // 200.
    const struct {
        const char* what;
        Point a, b, p;
        int hit;
    } cases[] = {
        {"on the slant", slantA, slantB, Point(150, 250, 0), 6},
        {"2.8 off the slant", slantA, slantB, Point(150, 254, 0), 6},
        {"5.7 off the slant", slantA, slantB, Point(150, 258, 0), 0},
        {"an end of the slant", slantA, slantB, Point(200, 300, 0), 6},
        {"past an end of the slant", slantA, slantB, Point(210, 310, 0), 0},
        {"beside a nearly upright line, outside its x span", uprightA, uprightB, Point(299, 150, 0), 6},
        {"past an end of a nearly upright line", uprightA, uprightB, Point(302, 201, 0), 0},
        {"the ends given the other way round", slantB, slantA, Point(150, 250, 0), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tool->HitTestMultiCobbLine(c.p, c.a, c.b), c.hit) << c.what;
}

} // namespace clinicallinestooltest
