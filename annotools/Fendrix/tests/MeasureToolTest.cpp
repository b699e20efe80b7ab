// Distances and angles drawn with the mouse: their texts from the image's pixel spacing, the
// records they store, editing, the axis lock, copies, group moves and rebuilding.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureAngle.h"
#include "Fendrix/VUIMeasureLine2D.h"
#include "Fendrix/VUIMeasureStraightLine2D.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace measuretooltest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;
using Point = CVPoint3D<double>;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

// A press as the view handles it: the layer first offers it to what is already there, and only a
// result below 2 goes on to create something new. That is how the second and third click of an
// angle continue it instead of starting another.
int Press(CellView& view, unsigned int flags, POINT at)
{
    CVUIWholeAnnotateManager& layer = *view.layer;
    const int result = layer.StartDragging(flags, &at);
    return result < 2 ? layer.CreateAnnotate(flags, &at) : result;
}

// One press, one move and the release, all with the same button. The result is that of the
// release; a test that needs another button at the end makes the calls itself.
int Drag(CellView& view, unsigned int flags, POINT from, POINT to)
{
    Press(view, flags, from);
    view.layer->Dragging(flags, &to);
    return view.layer->EndDragging(flags, &to);
}

// A click: press and release at one point.
int Click(CellView& view, POINT at)
{
    Press(view, kLeft, at);
    return view.layer->EndDragging(kLeft, &at);
}

// A move without a button. With the selection tool it sets the hit code that the next press acts
// on, so it has to come before a drag that edits.
void Hover(CellView& view, POINT at)
{
    view.layer->Dragging(0, &at);
}

// An angle placed as a user does: a click at the vertex, then the mouse to each leg end and a
// click there.
void PlaceAngle(CellView& view, POINT vertex, POINT first, POINT second)
{
    // The hover before each later click moves the open leg end to its place; the click then fixes
    // it.
    Click(view, vertex);
    Hover(view, first);
    Click(view, first);
    Hover(view, second);
    Click(view, second);
}

// window = image * 2 + (10, 20) in the fixture.
POINT Window(double x, double y)
{
    // Image 50,50 becomes window 110,120. The cast cuts off fractions, so the tests use image
    // points that fall on whole pixels.
    return POINT{static_cast<LONG>(x * 2 + 10), static_cast<LONG>(y * 2 + 20)};
}

// Narrows each character on its own, which is enough for the digits, units and signs of these
// texts.
std::string Text(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

std::string Mm(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2fmm", value);
    return buffer;
}

// The angle is followed by the rest of the full circle in brackets: 90 gives @90.00(270.00).
std::string AngleText(double a)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "@%.2f(%.2f)", a, 360.0 - a);
    return buffer;
}

// The angle at v between the legs to a and b, each difference scaled by the spacing.
double ScaledAngle(Point v, Point a, Point b, double sx, double sy)
{
    // The differences are scaled before atan2, since pixels that are not square change the
    // direction of a leg.
    const double a1 = std::atan2((a.y - v.y) * sy, (a.x - v.x) * sx);
    const double a2 = std::atan2((b.y - v.y) * sy, (b.x - v.x) * sx);
    // The two directions can lie on either side of the jump at 180 degrees: 170 and -170 differ by
    // 340, which is really an angle of 20.
    double d = std::fabs(a1 - a2) * 180.0 / M_PI;
    return d > 180.0 ? 360.0 - d : d;
}

// Null when the object is of another kind, so a test also checks the class by asking for it.
template <typename T>
T* ObjectAt(CellView& view, int index)
{
    return dynamic_cast<T*>(view.Manager().GetObjectAt(index));
}

// Looks only at image 0. Null stands for a missing element as well as for a record of another
// type.
template <typename R>
const R* RecordAt(ViewParam& param, int position)
{
    const ANNOTATE_INFO* element = param.Images(0).GetAt(position);
    return element != nullptr ? dynamic_cast<const R*>(element->record) : nullptr;
}

// A view with the distance tool chosen; tests for angles or editing choose their own tool
// afterwards. As the view uses host and param, it is declared last and goes first.
class MeasureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the view is made. Columns are 0.4 apart and rows 0.5, so that exchanged axes
        // would show in the lengths.
        param.spacing = {0.4, 0.5};
        view = host.View(param);
        host.Choose(10200, 10215);
    }
    // The change message for which the tools compute their texts again; other numbers have no
    // effect on them.
    std::uint64_t SpacingChanged() { return CVParamIDGen::GenID(L"2D", 0, 10800, 0); }

    Host host;
    ViewParam param;
    std::unique_ptr<CellView> view;
};

TEST_F(MeasureTest, DistanceStoresImagePointsAndTheLengthFromPixelSpacing)
{
    EXPECT_EQ(Drag(*view, kLeft, Window(50, 50), Window(150, 100)), 2);
    ASSERT_EQ(param.Count(0), 1);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kMeasureLine);
    const auto* line = RecordAt<ANNOTATE_MEASURE_LINE>(param, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->p[0].x, 50.0);
    EXPECT_DOUBLE_EQ(line->p[0].y, 50.0);
    EXPECT_DOUBLE_EQ(line->p[1].x, 150.0);
    EXPECT_DOUBLE_EQ(line->p[1].y, 100.0);
    // 100 columns of 0.4 are 40 and 50 rows of 0.5 are 25, so the length is 47.17mm.
    EXPECT_EQ(Text(line->text), Mm(std::hypot(0.4 * 100, 0.5 * 50)));
    // 4 is the status of a finished line that is not selected; while selected it has 5.
    EXPECT_EQ(line->status, 4);
    EXPECT_EQ(line->furtherValue, 0);
    auto* tool = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetStatus(), 4);
    EXPECT_EQ(tool->GetHitCode(), 0);
    // Without a window the text measures 0 by 0: the box sits 22 + 3 right of the second point.
    const POINT second = Window(150, 100);
    // The second point is at window 310,220, so the box starts at 335,223.
    EXPECT_DOUBLE_EQ(tool->GetBox(0).x, second.x + 25.0);
    EXPECT_DOUBLE_EQ(tool->GetBox(0).y, second.y + 3.0);
}

TEST_F(MeasureTest, TheUnitOptionChoosesTheFormOfTheLength)
{
    struct Case {
        int unit;
        const char* text;
    };
    // hypot(0.4 * 100, 0.5 * 50) = 47.1699... mm
    const Case cases[] = {{0, "47.17mm"}, {1, "47mm"}, {2, "4.72cm"}, {3, "4.7cm"}, {4, "5cm"}, {9, "47.17mm"}};
    // Every pass draws one more line and the earlier ones stay, so the record to look at is always
    // the last.
    for (const Case& c : cases) {
        host.properties.options.values[12035] = c.unit;
        Drag(*view, kLeft, Window(50, 50), Window(150, 100));
        const int last = param.Count(0) - 1;
        // The forms differ in unit and in decimals, rounded from the full length and not from a
        // shorter text. The unknown option 9 falls back to the form of 0.
        EXPECT_EQ(Text(RecordAt<ANNOTATE_MEASURE_LINE>(param, last)->text), c.text) << c.unit;
    }
}

TEST_F(MeasureTest, WithoutUsableSpacingTheLengthIsInPixels)
{
    // One unusable axis is enough, as in the last entry. The length is then the plain pixel
    // distance, hypot(100, 50) = 111.80.
    const CVPoint2D<double> spacings[] = {{0, 0}, {-1, 2}, {0.5, 0}};
    for (const CVPoint2D<double>& s : spacings) {
        param.spacing = s;
        Drag(*view, kLeft, Window(50, 50), Window(150, 100));
        const int last = param.Count(0) - 1;
        EXPECT_EQ(Text(RecordAt<ANNOTATE_MEASURE_LINE>(param, last)->text), "111.80pt") << s.x << " " << s.y;
    }
    // No calculator: no text at all.
    host.withCalculator = false;
    Drag(*view, kLeft, Window(50, 50), Window(150, 100));
    // The line is still stored, just with an empty text.
    EXPECT_EQ(Text(RecordAt<ANNOTATE_MEASURE_LINE>(param, param.Count(0) - 1)->text), "");
}

TEST_F(MeasureTest, AReleaseWithinTwoPixelsOrWithTheRightButtonKeepsNothing)
{
    // The release returns 2 although nothing is kept, so the result alone does not tell whether a
    // line exists; the counts do.
    EXPECT_EQ(Drag(*view, kLeft, {100, 100}, {101, 99}), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    EXPECT_EQ(param.Count(0), 0);
    Drag(*view, kLeft, {100, 100}, {102, 100});
    EXPECT_EQ(view->Manager().GetObjectCount(), 1) << "two pixels away is kept";
    POINT from{200, 200};
    POINT to{260, 230};
    Press(*view, kLeft, from);
    view->layer->Dragging(kLeft, &to);
    // Drawn long enough to be kept, but let go with the right button, so the count stays at the
    // one line from before.
    view->layer->EndDragging(kRight, &to);
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
}

TEST_F(MeasureTest, DraggingAnEndOrTheSegmentWithTheSelectionTool)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 100));
    // Drawing comes first and the tool change second; from here on a press edits the line instead
    // of starting a new one.
    host.Choose(10100, 10101);
    auto* tool = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    // Handles within 5 pixels (strictly), the segment within 5.
    Hover(*view, {Window(150, 100).x + 4, Window(150, 100).y - 4});
    // 4 pixels off in both directions still hits the end, as each direction is compared on its
    // own; the direct distance would be 5.7.
    EXPECT_EQ(tool->GetHitCode(), CVUIMeasureLine2D::kHitSecond);
    EXPECT_EQ(view->layer->IsSelected(), 3);
    // At exactly 5 the end is no longer hit.
    Hover(*view, {Window(150, 100).x + 5, Window(150, 100).y});
    EXPECT_NE(tool->GetHitCode(), CVUIMeasureLine2D::kHitSecond);
    // 5 pixels straight down from the middle of a line with slope 0.5 is 5 / sqrt(1.25) = 4.5 from
    // the line itself.
    Hover(*view, {Window(100, 75).x, Window(100, 75).y + 5});
    EXPECT_EQ(tool->GetHitCode(), CVUIMeasureLine2D::kHitSegment);
    EXPECT_EQ(view->layer->IsSelected(), 4);
    // The second end to image (50, 150): a vertical line of 100 rows.
    Hover(*view, Window(150, 100));
    // The hover just before makes the second end the part that this press takes hold of.
    Drag(*view, kLeft, Window(150, 100), Window(50, 150));
    auto* line = RecordAt<ANNOTATE_MEASURE_LINE>(param, 0);
    EXPECT_DOUBLE_EQ(line->p[1].x, 50.0);
    EXPECT_DOUBLE_EQ(line->p[1].y, 150.0);
    // Both ends are now in column 50, so only the row spacing counts: 100 * 0.5 = 50.00mm.
    EXPECT_EQ(Text(line->text), Mm(0.5 * 100));
    EXPECT_EQ(tool->GetStatus(), 5) << "stays selected";
    // The segment moved by (10, 10) image pixels keeps its length.
    Hover(*view, Window(50, 100));
    // 50,100 is the middle of the line, which now runs from 50,50 to 50,150, and far from both
    // ends, so the whole line moves: to 60,60 and 60,160.
    Drag(*view, kLeft, Window(50, 100), Window(60, 110));
    line = RecordAt<ANNOTATE_MEASURE_LINE>(param, 0);
    EXPECT_DOUBLE_EQ(line->p[0].x, 60.0);
    EXPECT_DOUBLE_EQ(line->p[1].y, 160.0);
    EXPECT_EQ(Text(line->text), Mm(0.5 * 100));
    // Returns 1 because there was a selection to drop, and the status goes from 5 back to 4.
    EXPECT_EQ(tool->UnSelectAll(), 1);
    EXPECT_EQ(tool->GetStatus(), 4);
}

TEST_F(MeasureTest, ATextBoxMovedByHandStaysWhereItWasPut)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 100));
    host.Choose(10100, 10101);
    auto* tool = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    // Kept as a copy, since the box moves later and the checks compare with where it was first
    // put.
    const Point corner = tool->GetBox(0);
    // Without a window the box is a point: grab it exactly.
    const POINT grab{static_cast<LONG>(corner.x), static_cast<LONG>(corner.y)};
    Hover(*view, grab);
    ASSERT_EQ(tool->GetHitCode(), CVUIMeasureLine2D::kHitBox);
    Drag(*view, kLeft, grab, {grab.x - 30, grab.y + 40});
    EXPECT_EQ(tool->GetBoxPlacedByHand(), 1);
    EXPECT_DOUBLE_EQ(tool->GetBox(0).x, corner.x - 30);
    EXPECT_DOUBLE_EQ(tool->GetBox(0).y, corner.y + 40);
    // Moving an end no longer moves the box.
    Hover(*view, Window(150, 100));
    Drag(*view, kLeft, Window(150, 100), Window(160, 120));
    // A box that still followed the line would now be at 330 + 25 = 355; it stays at 335 - 30 =
    // 305.
    EXPECT_DOUBLE_EQ(tool->GetBox(0).x, corner.x - 30);
}

TEST_F(MeasureTest, StraightDistanceLocksItsMovingEndToAnAxis)
{
    struct Case {
        Point to;
        Point expected;
    };
    // All start at 10,10. The larger difference picks the axis: 50,20 is 40 across and 10 down, so
    // it becomes 50,10. At 30,30 both are 20, and the tie goes to the horizontal.
    const Case cases[] = {{{50, 20, 0}, {50, 10, 0}}, {{20, 50, 0}, {10, 50, 0}}, {{30, 30, 0}, {30, 10, 0}}};
    for (const Case& c : cases) {
        // Made directly and not through the layer, so the lock can be tested without a key being
        // held down.
        auto* tool = new CVUIMeasureStraightLine2D(&view->Manager(), 0);
        view->Manager().AddComponent(tool);
        CVUIMeasureStraightLine2D& straight = *tool;
        POINT from{10, 10};
        POINT to{static_cast<LONG>(c.to.x), static_cast<LONG>(c.to.y)};
        straight.StartDragging(kLeft, &from);
        straight.Dragging(kLeft, &to);
        EXPECT_EQ(straight.EndDragging(kLeft, &to), 2);
        EXPECT_EQ(straight.GetPoint(1).x, c.expected.x);
        EXPECT_EQ(straight.GetPoint(1).y, c.expected.y);
        EXPECT_EQ(straight.GetType(), annotatekind::kMeasureLine2);
        // Each tool is taken out again, so the next pass starts without a line in its way.
        view->Manager().RemoveComponent(tool);
    }
}

TEST_F(MeasureTest, ShiftAtTheCreatingPressMakesTheStraightDistance)
{
    keybd_event(VK_SHIFT, 0, 0, 0);
    // Asks whether the simulated key really arrived, as that depends on the machine the test runs
    // on.
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    Drag(*view, kLeft, Window(50, 50), Window(150, 70));
    // Released before the skip and before the checks that can end the test, so that Shift does not
    // stay down for later tests.
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    if (!shift)
        GTEST_SKIP() << "no keyboard state here";
    ASSERT_EQ(param.Count(0), 1);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kMeasureLine2);
    const auto* line = RecordAt<ANNOTATE_MEASURE_LINE>(param, 0);
    // The end was let go in row 70 but is held on the row of the first point, which leaves 100
    // columns of 0.4, or 40.00mm.
    EXPECT_DOUBLE_EQ(line->p[1].y, 50.0);
    EXPECT_EQ(Text(line->text), Mm(0.4 * 100));
}

TEST_F(MeasureTest, ASpacingChangeRecomputesTheTexts)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 100));
    host.Choose(10200, 10217);
    PlaceAngle(*view, Window(50, 50), Window(150, 50), Window(50, 150));
    auto* line = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    auto* angle = ObjectAt<CVUIMeasureAngle>(*view, 1);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(Text(angle->GetText()), AngleText(90.0));
    // Only the source of the spacing changes here; the tools keep their old texts until Update
    // brings them the message.
    param.spacing = {1.0, 3.0};
    EXPECT_EQ(line->Update(nullptr, SpacingChanged()), 2);
    EXPECT_EQ(angle->Update(nullptr, SpacingChanged()), 2);
    // The same points give another length: 100 * 1 and 50 * 3 make 180.28mm.
    EXPECT_EQ(Text(line->GetText()), Mm(std::hypot(100.0, 150.0)));
    EXPECT_EQ(Text(angle->GetText()), AngleText(90.0)) << "a right angle along the axes stays one";
    // A message with another number is not for the line and returns 0 instead of 2.
    EXPECT_EQ(line->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10801, 0)), 0);
}

TEST_F(MeasureTest, AngleByThreeClicksInTheFormOfThePart)
{
    host.Choose(10200, 10217);
    const Point v(100, 100, 0);
    const Point a(160, 70, 0);
    const Point b(130, 160, 0);
    EXPECT_EQ(Click(*view, Window(v.x, v.y)), 2);
    auto* angle = ObjectAt<CVUIMeasureAngle>(*view, 0);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->GetStatus(), CVUIMeasureAngle::kVertexPlaced);
    Hover(*view, Window(a.x, a.y));
    EXPECT_EQ(angle->GetPoint(1).x, Window(a.x, a.y).x) << "the first leg follows the mouse";
    EXPECT_EQ(Click(*view, Window(a.x, a.y)), 2);
    EXPECT_EQ(angle->GetStatus(), CVUIMeasureAngle::kFirstLegPlaced);
    Hover(*view, Window(b.x, b.y));
    // Scaled, the legs are (24, -15) and (12, 30), at -32.0 and 68.2 degrees, which makes 100.20.
    // Without the spacing they would stand at exactly 90, so a missing scale would be noticed.
    const std::string expected = AngleText(ScaledAngle(v, a, b, 0.4, 0.5));
    EXPECT_EQ(Text(angle->GetText()), expected);
    EXPECT_EQ(param.Count(0), 0) << "nothing stored before the last click";
    EXPECT_EQ(Click(*view, Window(b.x, b.y)), 2);
    ASSERT_EQ(param.Count(0), 1);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kAngle);
    // The points are stored in the order of the clicks: the vertex, the end of the first leg, the
    // end of the second.
    const auto* record = RecordAt<ANNOTATE_MEASURE_ANGLE>(param, 0);
    EXPECT_DOUBLE_EQ(record->p[0].x, v.x);
    EXPECT_DOUBLE_EQ(record->p[1].y, a.y);
    EXPECT_DOUBLE_EQ(record->p[2].x, b.x);
    EXPECT_EQ(Text(record->text), expected);
    // Legs pointing right on average: the box ends 5 pixels left of and above the vertex.
    EXPECT_DOUBLE_EQ(angle->GetBox(1).x, Window(v.x, v.y).x - 5.0);
    EXPECT_DOUBLE_EQ(angle->GetBox(1).y, Window(v.x, v.y).y - 5.0);
    EXPECT_EQ(std::string(Text(CVUIMeasureAngle::FormatAngle(35.5))), "@35.50(324.50)");
}

TEST_F(MeasureTest, AngleClicksOnOnePointOrALegOfNoLength)
{
    host.Choose(10200, 10217);
    Click(*view, {100, 100});
    // The click returns 2 as if it had been used for placing, but the angle is dropped, as the
    // count shows.
    EXPECT_EQ(Click(*view, {100, 100}), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0) << "a first leg of no length";
    // The second leg back on the vertex: the calculator fails, so no angle is shown.
    Click(*view, {100, 100});
    Hover(*view, {160, 100});
    Click(*view, {160, 100});
    Hover(*view, {100, 100});
    auto* angle = ObjectAt<CVUIMeasureAngle>(*view, 0);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(Text(angle->GetText()), "");
    // Clicked without a hover before it, so the click itself moves the end of the second leg from
    // the vertex onto the end of the first. Legs with the same end make no angle, and the object
    // goes.
    EXPECT_EQ(Click(*view, {160, 100}), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0) << "the second leg end on the first";
}

TEST_F(MeasureTest, EditingAnAngleLegEndAndTheDoubleClick)
{
    host.Choose(10200, 10217);
    PlaceAngle(*view, Window(100, 100), Window(150, 100), Window(100, 130));
    auto* angle = ObjectAt<CVUIMeasureAngle>(*view, 0);
    // Taken as part of placing and answered with 2. The same call later, on a leg of the finished
    // angle, gives 100.
    EXPECT_EQ(angle->DClick(kLeft, CPoint(Window(100, 130))), 2) << "the double click that ended it";
    host.Choose(10100, 10101);
    Hover(*view, Window(100, 130));
    EXPECT_EQ(angle->GetHitCode(), CVUIMeasureAngle::kHitSecondEnd);
    // The second leg turned onto the first's opposite: 180 degrees.
    Drag(*view, kLeft, Window(100, 130), Window(50, 100));
    // The first leg points to (50, 0) from the vertex and the second now to (-50, 0). Both lie
    // along one axis, so the spacing does not change the 180.
    EXPECT_EQ(Text(RecordAt<ANNOTATE_MEASURE_ANGLE>(param, 0)->text), AngleText(180.0));
    EXPECT_EQ(angle->ChangeStatusWithValue(4), 1);
    EXPECT_EQ(angle->GetStatus(), 4);
    // Halfway along the second leg in its new position, between 100,100 and 50,100, and away from
    // all three points.
    Hover(*view, Window(75, 100));
    EXPECT_EQ(angle->GetHitCode(), CVUIMeasureAngle::kHitLeg);
    EXPECT_EQ(angle->DClick(kLeft, CPoint(Window(75, 100))), 100);
}

TEST_F(MeasureTest, CopiesAndRebuildsKeepPointsAndTexts)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 100));
    auto* line = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    auto* copy = dynamic_cast<CVUIMeasureLine2D*>(line->CopyThis(7));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), 7);
    EXPECT_EQ(copy->GetStatus(), 4);
    EXPECT_EQ(copy->GetPoint(1).x, line->GetPoint(1).x);
    EXPECT_EQ(Text(copy->GetText()), Text(line->GetText()));
    EXPECT_EQ(param.Count(0), 2) << "the copy is stored at once";
    // Takes away the object but not its record, so the rebuild below brings the copy back.
    view->Manager().RemoveComponent(copy);
    // Paging away and back rebuilds both kinds from their records.
    host.Choose(10200, 10217);
    PlaceAngle(*view, Window(100, 100), Window(150, 100), Window(100, 150));
    EXPECT_EQ(view->Manager().SyncAnnotate(), 2);
    // Three records give three objects: the line, its copy and the angle, in the order they were
    // stored. That is why the angle is looked up at index 2.
    ASSERT_EQ(view->Manager().GetObjectCount(), 3);
    // Looked up again, as SyncAnnotate makes new objects and the pointers taken before it must not
    // be used any more.
    auto* rebuilt = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetPoint(1).x, Window(150, 100).x);
    EXPECT_EQ(Text(rebuilt->GetText()), Mm(std::hypot(40.0, 25.0)));
    auto* angle = ObjectAt<CVUIMeasureAngle>(*view, 2);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(Text(angle->GetText()), AngleText(90.0));
    EXPECT_EQ(angle->GetStatus(), 4);
}

TEST_F(MeasureTest, ARecordWithoutTextGetsItsLengthOnLoad)
{
    ANNOTATE_INFO info;
    info.kind = annotatekind::kMeasureLine;
    auto* record = new ANNOTATE_MEASURE_LINE();
    record->p[0] = {0, 0, 0};
    record->p[1] = {30, 40, 0};
    record->status = 4;
    info.record = record;
    EXPECT_EQ(view->Manager().AddNewAnnotateUI(0, &info, 0), 2);
    auto* line = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    ASSERT_NE(line, nullptr);
    // The record came without a text, so it is computed from the points: 30 * 0.4 = 12 and 40 *
    // 0.5 = 20 make 23.32mm.
    EXPECT_EQ(Text(line->GetText()), Mm(std::hypot(12.0, 20.0)));
    // Image 30 is window 30 * 2 + 10 = 70.
    EXPECT_EQ(line->GetPoint(1).x, 70.0);
    // A record of another kind is refused.
    ANNOTATE_INFO wrong;
    wrong.record = new ANNOTATE_MEASURE_ANGLE();
    CVUIMeasureLine2D other(&view->Manager(), 1);
    // The line checks the type of the record itself and returns 0 for an angle record.
    EXPECT_EQ(other.SetAnnotateInfo(&wrong, 0), 0);
    // The test made both records with new and deletes them itself; the pointers are cleared so
    // that neither info is left holding a deleted record.
    delete info.record;
    info.record = nullptr;
    delete wrong.record;
    wrong.record = nullptr;
}

// A group move is stored when the mouse is let go, so that it survives a page change.
TEST_F(MeasureTest, AGroupMoveIsStored)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 50));
    Drag(*view, kLeft, Window(50, 100), Window(150, 100));
    host.Choose(10100, 10101);
    // In window pixels the lines run from 110 to 310 in rows 120 and 220, so the rectangle takes
    // in both completely.
    view->Manager().MultiSelectbyRect(CRect(0, 0, 400, 300));
    ASSERT_EQ(view->Manager().GetMultiSelectedCount(), 2);
    POINT grab = Window(100, 50);
    POINT to = Window(110, 60);
    // The point lies on the first line only. Hitting one member of the group is enough to move all
    // of it.
    EXPECT_EQ(view->layer->HitTest(&grab), 4);
    view->layer->StartDragging(kLeft, &grab);
    view->layer->Dragging(kLeft, &to);
    view->layer->EndDragging(kLeft, &to);
    EXPECT_DOUBLE_EQ(RecordAt<ANNOTATE_MEASURE_LINE>(param, 0)->p[0].x, 60.0);
    // The second line was not touched by the mouse but moved by the same 10 rows, from 100 to 110,
    // and its record was updated too.
    EXPECT_DOUBLE_EQ(RecordAt<ANNOTATE_MEASURE_LINE>(param, 1)->p[1].y, 110.0);
    view->Manager().SyncAnnotate();
    // After the rebuild the position can only come from the record: 60 * 2 + 10 = 130.
    EXPECT_EQ(ObjectAt<CVUIMeasureLine2D>(*view, 1)->GetPoint(0).x, Window(60, 110).x);
}

TEST_F(MeasureTest, ControlPressTogglesTheMultiSelection)
{
    Drag(*view, kLeft, Window(50, 50), Window(150, 50));
    host.Choose(10100, 10101);
    auto* line = ObjectAt<CVUIMeasureLine2D>(*view, 0);
    Hover(*view, Window(100, 50));
    // Goes through the layer, while the second control press below is given to the manager
    // directly. The first adds the line to the selection and the second takes it out.
    Press(*view, kLeft | MK_CONTROL, Window(100, 50));
    EXPECT_EQ(line->GetMultiSelected(), 1);
    EXPECT_EQ(view->Manager().GetMultiSelectedCount(), 1);
    Hover(*view, Window(100, 50));
    POINT at = Window(100, 50);
    view->Manager().StartDragging(kLeft | MK_CONTROL, &at);
    EXPECT_EQ(line->GetMultiSelected(), 0);
    EXPECT_EQ(view->Manager().GetMultiSelectedCount(), 0);
    // Leaving the multiple selection also puts the line back to finished and not selected.
    EXPECT_EQ(line->GetStatus(), 4);
}

TEST(MeasureGeometryTest, TolerancesFollowTheMonitorRatioAndSegmentsAreHitAlongTheirLength)
{
    EXPECT_EQ(CVUIMeasureTool::HandleTolerance(1.0F), 5.0F);
    // The tolerance of 5 grows with the ratio: 5 * 1.6 = 8, for the handles as for the lines.
    EXPECT_EQ(CVUIMeasureTool::HandleTolerance(1.6F), 8.0F);
    EXPECT_EQ(CVUIMeasureTool::LineTolerance(1.6F), 8);
    struct Case {
        POINT point;
        Point p;
        Point q;
        bool hit;
    };
    const Case cases[] = {
        {{105, 150}, {100, 100, 0}, {100, 200, 0}, true},   // a vertical segment, 5 off
        {{106, 150}, {100, 100, 0}, {100, 200, 0}, false},  // 6 off
        {{100, 204}, {100, 100, 0}, {100, 200, 0}, false},  // past its end
        {{150, 125}, {100, 100, 0}, {200, 150, 0}, true},   // on a sloped one
        {{150, 131}, {100, 100, 0}, {200, 150, 0}, false},  // 6 / sqrt(1.25) = 5.4 off
        {{104, 100}, {100, 100, 0}, {103, 100, 0}, true},   // a segment not longer than 5
        {{100, 100}, {100, 100, 0}, {100, 100, 0}, true},   // no length at all
    };
    // The tolerance works across a long segment but not beyond its ends: 4 pixels past the end at
    // 200 is a miss. A segment no longer than the tolerance is hit from nearby instead, so 104
    // counts for one that ends at 103, and one without length needs no direction.
    for (const Case& c : cases)
        EXPECT_EQ(CVUIMeasureTool::OnSegment(c.point, c.p, c.q, 5), c.hit) << c.point.x << "," << c.point.y;
}

TEST(WholeAnnotateManagerTest, WithThe3DFlagBothManagersTakeKeysAndPositions)
{
    Host host;
    ViewParam param;
    auto view = host.View(param);
    // A second layer on the same view, made with the 3D flag; it then holds two managers as
    // components instead of one.
    CVUIWholeAnnotateManager layer(view.get(), 1);
    ASSERT_NE(layer.Get3DManager(), nullptr);
    EXPECT_EQ(layer.GetComponentCount(), 2);
    EXPECT_EQ(layer.Get3DManager()->GetMode(), 1);
    RECT rect{5, 6, 200, 100};
    EXPECT_EQ(layer.SetPosition(&rect), 0);
    EXPECT_EQ(layer.KeyDown(27, 1, 0), 0) << "nothing to unselect";
    // Without a clipboard there is nothing to paste, and the call returns 0.
    host.withClipboard = false;
    EXPECT_EQ(layer.PasteClipBoardAnnotate(), 0);
    POINT at{10, 10};
    // Creating needs one clear button: both together give 0, and so does none.
    EXPECT_EQ(layer.CreateAnnotate(kRight | kLeft, &at), 0);
    EXPECT_EQ(layer.CreateAnnotate(0, &at), 0);
}

} // namespace measuretooltest
