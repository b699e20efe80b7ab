// The line widgets of the transfer-function graph: trapezoid, segment, curve and freehand lines
// dragged, drawn and deleted through the graph as its view window drives it.
#include "OTFGraphFixture.h"

#include "otf/VUIOTFCurve.h"
#include "otf/VUIOTFFreehand.h"
#include "otf/VUIOTFLineSet.h"
#include "otf/VUIOTFSegment.h"
#include "otf/VUIOTFTrapezoid.h"

#include <cmath>

namespace otflinetest {

using otfgraphtest::GraphBed;

// Each test puts a line of known densities and opacities into a fresh GraphBed, works it with
// mouse and key calls in view pixels, and reads the stored line or the drawn pixels back. The
// stored line is the shared state: a drag counts once bed.Line() shows it. Most tests set the
// range 0 to 1200 over 600 columns, so one pixel is 2 in density. Opacity runs over the plot's 206
// rows, 0 at row 241 and 1 at row 35, so opacity 0.5 lies at 241 - 103 = 138.
constexpr int kPlotTop = 35, kPlotBottom = 241, kH = 206;

// Component 4 of the view has to be the line set. The cast's result is used at once, so a change
// in the order in which the view builds its components must be followed here.
CVUIOTFLineSet& LineSet(GraphBed& bed)
{
    return *dynamic_cast<CVUIOTFLineSet*>(bed.view->GetComponent(4));
}

// Points are given as pairs of density and opacity, and the third coordinate is stored as 0.
// Fields not set here keep what _OTFLINEINFO starts with.
_OTFLINEINFO MakeLine(int type, std::vector<std::pair<double, double>> points)
{
    _OTFLINEINFO line;
    line.LineType = type;
    for (const auto& [d, o] : points)
        line.line.AddPoint(d, o, 0.0);
    return line;
}

// On range 0 to 1200 (s = 2): x 100, 200, 400, 500, top at y 138.
void WriteTrapezoid(GraphBed& bed)
{
    // The densities halve to the columns 100, 200, 400 and 500, and opacity 0.5 gives row 138. The
    // drag and pen tests aim at these pixels, so new numbers here move their press points too.
    _OTFLINEINFO line = MakeLine(3, {{200, 0}, {400, 0.5}, {800, 0.5}, {1000, 0}});
    line.ShadedOpacity = 0.5f;
    // The level lies 300 below the first point (200 - 300 = -100). TrapezoidDrags expects that
    // distance to hold after each drag.
    line.UnShadedWindowingLevel = -100;
    line.UnShadedWindowingWidth = 100;
    bed.WriteLine(0, line);
}

// Press, moves and release go through the bed one after another. With no moves the release falls
// on the press point.
void Drag(GraphBed& bed, POINT from, const std::vector<POINT>& moves)
{
    bed.Press(from.x, from.y);
    POINT last = from;
    for (const POINT& p : moves) {
        bed.Move(p.x, p.y);
        last = p;
    }
    // Releasing at the last move's place adds no further shift, so the expected values follow from
    // the moves alone.
    bed.Release(last.x, last.y);
}

} // namespace otflinetest

// Each case presses one part of the same trapezoid: a corner, a side, the top or the inside. The
// part hit decides which points move and whether opacity changes.
TEST(OTFLines, TrapezoidDrags)
{
    using namespace otflinetest;
    // Expected densities come from the pixels moved, times 2. The left side taken from x 150 to
    // 180 moves 30 pixels, so 200 and 400 become 260 and 460. In the two-move case, x 350 lies 200
    // pixels from the press, which makes them 600 and 800 and puts the top-left point on its
    // neighbour. The corner dragged to x 450 would reach 900, past the neighbour's 800, and stays
    // at 400. The top dragged to row 190 gives (241 - 190) / 206.
    const struct {
        const char* what;
        POINT press;
        std::vector<POINT> moves;
        std::vector<double> densities;
        double opacity;
    } cases[] = {
        {"top-left point", {200, 138}, {{250, 138}}, {200, 500, 800, 1000}, 0.5},
        {"point past its neighbour stays", {200, 138}, {{450, 138}}, {200, 400, 800, 1000}, 0.5},
        {"left side", {150, 189}, {{180, 189}}, {260, 460, 800, 1000}, 0.5},
        {"left side meets the top-right point", {150, 189}, {{400, 189}, {350, 189}}, {600, 800, 800, 1000}, 0.5},
        {"right side", {450, 189}, {{430, 189}}, {200, 400, 760, 960}, 0.5},
        {"top above the plot stops at the top", {300, 138}, {{300, 0}, {300, -20}}, {200, 400, 800, 1000}, 1.0},
        {"top down", {300, 138}, {{300, 190}}, {200, 400, 800, 1000}, 51.0 / kH},
        {"inside", {300, 200}, {{320, 200}}, {240, 440, 840, 1040}, 0.5},
    };
    // A new bed for each case keeps one drag's result from being the next one's start.
    for (const auto& c : cases) {
        GraphBed bed;
        bed.SetRange(0, 1200);
        WriteTrapezoid(bed);
        Drag(bed, c.press, c.moves);
        const _OTFLINEINFO line = bed.Line();
        EXPECT_EQ(bed.LineDensities(), c.densities) << c.what;
        // The point count is asserted first, because the checks below index points 0 to 2.
        ASSERT_EQ(line.line.GetNumPoint(), 4) << c.what;
        EXPECT_NEAR(line.line.GetPointAt(1).y, c.opacity, 1e-9) << c.what;
        EXPECT_NEAR(line.line.GetPointAt(2).y, c.opacity, 1e-9) << c.what;
        EXPECT_EQ(line.line.GetPointAt(0).y, 0.0) << c.what;
        // ShadedOpacity has to follow the top of the line. It was written as a float, hence the
        // wider tolerance than for the points.
        EXPECT_NEAR(line.ShadedOpacity, c.opacity, 1e-6) << c.what;
        EXPECT_EQ(line.Bright, 1.0) << c.what;
        EXPECT_EQ(line.LineType, 3) << c.what;
        // The window level follows the first point.
        EXPECT_EQ(line.UnShadedWindowingLevel, static_cast<int>(c.densities[0]) - 300) << c.what;
        // Parameter 10230 is the index of the selected line, so after the drag the pressed line
        // has to be the selected one.
        EXPECT_EQ(bed.CurrentInt(10230), 0) << c.what;
    }
}

// A segment has two band bounds beside its four points, and what the press hits decides whether a
// bound, a side with the first bound, or everything moves.
TEST(OTFLines, SegmentDragsMoveItsBand)
{
    using namespace otflinetest;
    // The bounds 250 and 900 stand at columns 125 and 450. Dragging the second by 20 pixels adds
    // 40 and gives 940, with the points untouched. Dragging the inside by 10 pixels adds 20 to
    // every point and to both bounds. The left side takes the first bound along, 250 to 270, and
    // leaves the second at 900.
    const struct {
        const char* what;
        POINT press;
        std::vector<POINT> moves;
        std::vector<double> densities;
        std::pair<int, int> band;
    } cases[] = {
        {"second band bound", {450, 200}, {{470, 200}}, {200, 400, 800, 1000}, {250, 940}},
        {"first band bound", {125, 200}, {{135, 200}}, {200, 400, 800, 1000}, {270, 900}},
        {"inside moves line and band", {300, 200}, {{310, 200}}, {220, 420, 820, 1020}, {270, 920}},
        {"left side moves the first bound", {150, 189}, {{160, 189}}, {220, 420, 800, 1000}, {270, 900}},
    };
    for (const auto& c : cases) {
        GraphBed bed;
        bed.SetRange(0, 1200);
        bed.OnlyLine(6);
        // The two top points get different opacities, 0.5 and 0.75, so that a drag which levelled
        // them would show.
        _OTFLINEINFO line = MakeLine(6, {{200, 0}, {400, 0.5}, {800, 0.75}, {1000, 0}});
        line.LandScape[0] = 250;
        line.LandScape[1] = 900;
        bed.WriteLine(0, line);
        auto* segment = dynamic_cast<CVUIOTFSegment*>(LineSet(bed).GetLine(0));
        ASSERT_NE(segment, nullptr);
        // GetBand answers in pixels while LandScape is stored in densities: 250 / 2 = 125 and 900
        // / 2 = 450.
        EXPECT_EQ(segment->GetBand(0), 125);
        EXPECT_EQ(segment->GetBand(1), 450);
        Drag(bed, c.press, c.moves);
        const _OTFLINEINFO after = bed.Line();
        EXPECT_EQ(bed.LineDensities(), c.densities) << c.what;
        EXPECT_EQ(std::make_pair(after.LandScape[0], after.LandScape[1]), c.band) << c.what;
        // Every point keeps its own opacity.
        ASSERT_EQ(after.line.GetNumPoint(), 4);
        EXPECT_NEAR(after.line.GetPointAt(1).y, 0.5, 1e-9) << c.what;
        EXPECT_NEAR(after.line.GetPointAt(2).y, 0.75, 1e-9) << c.what;
        EXPECT_EQ(after.LineType, 6);
    }
    // Drawn: the bounds as green lines down the plot.
    GraphBed bed;
    bed.SetRange(0, 1200);
    bed.OnlyLine(6);
    ASSERT_EQ(bed.DrawGraph(), 2);
    // The bound's column is worked out from the stored band, halved and rounded to the nearest
    // pixel, so the check holds whatever band a new segment starts with.
    const int bound = static_cast<int>(bed.Line().LandScape[1] / 2.0 + 0.5);
    EXPECT_EQ(bed.Pixel(bound, 60), RGB(0, 255, 0));
}

// The Delete key acts on the hovered line, so each step first moves the mouse with no button down.
// The answer 2 means that the key was used.
TEST(OTFLines, DeleteKeyKeepsTheOnlyLine)
{
    using namespace otflinetest;
    GraphBed bed;
    bed.SetRange(0, 1200);
    WriteTrapezoid(bed);
    ASSERT_EQ(bed.LineCount(), 1);
    bed.Move(300, 200, 0);
    ASSERT_EQ(LineSet(bed).GetLine(0)->IsHover(), 1);
    EXPECT_NE(bed.Key(VK_DELETE), 2);
    EXPECT_EQ(bed.LineCount(), 1);
    // With a second line the hovered one goes.
    bed.SetCurrent(10209, 3);
    ASSERT_EQ(bed.LineCount(), 2);
    ASSERT_EQ(LineSet(bed).GetComponentCount(), 2);
    bed.Move(300, 200, 0);
    bed.Move(301, 200, 0);
    EXPECT_EQ(bed.Key(VK_DELETE), 2);
    // The counts are checked, not which line is left, so the test holds whichever of the two lines
    // had the hover.
    EXPECT_EQ(bed.LineCount(), 1);
    // The line set's components must shrink together with the stored lines, or a widget would
    // remain for a line that is gone.
    EXPECT_EQ(LineSet(bed).GetComponentCount(), 1);
    // Nothing hovered: nothing goes.
    bed.SetCurrent(10209, 3);
    bed.Move(300, 200, 0);
    bed.Move(50, 100, 0);
    // The key's answer is left unchecked here; what matters is that both lines remain.
    bed.Key(VK_DELETE);
    EXPECT_EQ(bed.LineCount(), 2);
}

// The states are checked in sequence on one bed, so each step starts from the selection, hover and
// switch left by the one before.
TEST(OTFLines, PensOnScreen)
{
    using namespace otflinetest;
    GraphBed bed;
    bed.SetRange(0, 1200);
    WriteTrapezoid(bed);
    const auto lit = [&](int x, int y) { return bed.Pixel(x, y); };
    // Not selected: grey, 1 pixel; the handles filled dark grey.
    bed.SetCurrent(10230, -1);
    ASSERT_EQ(bed.DrawGraph(), 2);
    EXPECT_EQ(lit(300, 138), RGB(200, 200, 200));
    // Two pixels off a corner is inside its handle but off the handle's centre, so the fill is
    // read. The second probe goes right and up from the corner at (100, 241), to stay inside the
    // plot.
    EXPECT_EQ(lit(200, 138 + 2), RGB(80, 80, 80));
    EXPECT_EQ(lit(100 + 2, 241 - 2), RGB(80, 80, 80));
    // Selected: white.
    bed.SetCurrent(10230, 0);
    ASSERT_EQ(bed.DrawGraph(), 2);
    EXPECT_EQ(lit(300, 138), RGB(255, 255, 255));
    // Nearest to the mouse, nothing of it hit: green.
    bed.Move(300, 200, 0);
    ASSERT_EQ(bed.DrawGraph(), 2);
    EXPECT_EQ(lit(300, 138), RGB(0, 200, 0));
    // Switched off with the right button: dotted and 1 pixel, still edited.
    bed.Press(300, 200, MK_RBUTTON);
    bed.Release(300, 200, MK_RBUTTON);
    EXPECT_NE(bed.Line().Disable, 0);
    ASSERT_EQ(bed.DrawGraph(), 2);
    int on = 0, off = 0;
    // Columns 220 to 379 lie on the top edge, clear of the handles at 200 and 400. A solid line
    // would leave no dark pixels and a missing one no lit pixels, so asking for more than 20 of
    // both proves the dots without fixing their pattern.
    for (int x = 220; x < 380; ++x)
        (bed.Pixel(x, 138) != RGB(0, 0, 0) ? on : off) += 1;
    EXPECT_GT(on, 20);
    EXPECT_GT(off, 20);
    // A dark pixel directly below the edge shows that the pen is one pixel thick.
    EXPECT_EQ(bed.Pixel(300, 139), RGB(0, 0, 0));
    Drag(bed, {300, 200}, {{320, 200}});
    EXPECT_EQ(bed.LineDensities(), (std::vector<double>{240, 440, 840, 1040}));
    // Unshaded: the window of the selected line as two yellow lines from the view's top.
    bed.Press(300, 200, MK_RBUTTON);
    bed.Release(300, 200, MK_RBUTTON);
    bed.SetCurrent(10228, 0);
    bed.SetCurrent(10230, 0);
    _OTFLINEINFO line = bed.Line();
    // The drag took the level to -60, which would put the window left of the range. At level 300
    // and with a width of 100 the bounds are 250 and 350, drawn at columns 125 and 175.
    line.UnShadedWindowingLevel = 300;
    bed.WriteLine(0, line);
    ASSERT_EQ(bed.DrawGraph(), 2);
    const int h = line.UnShadedWindowingWidth / 2;
    // Row 10 is above the plot's top at 35, so a hit there shows that these lines begin higher
    // than the plot.
    for (const int level : {line.UnShadedWindowingLevel - h, line.UnShadedWindowingLevel + h})
        EXPECT_EQ(bed.Pixel(static_cast<int>(level / 2.0), 10), RGB(200, 200, 0)) << level;
}

TEST(OTFLines, PressAwayFromEveryLineSelectsNothing)
{
    using namespace otflinetest;
    GraphBed bed;
    bed.SetRange(0, 1200);
    WriteTrapezoid(bed);
    bed.SetCurrent(10230, -1);
    POINT away{560, 100};
    // The line set is asked directly, so that its own answer can be seen: 1 for a press that no
    // line takes. Column 560 is right of the trapezoid's last point at 500.
    EXPECT_EQ(LineSet(bed).StartDragging(MK_LBUTTON, &away), 1);
    EXPECT_EQ(bed.CurrentInt(10230), -1);
    EXPECT_EQ(LineSet(bed).GetLine(0)->IsPressed(), 0);
}

// The stored line holds samples of the curve, eight steps to each gap between control points: 2 x
// 8 + 1 = 17 for three control points and 3 x 8 + 1 = 25 for four. Control point k is therefore
// stored at index 8k.
TEST(OTFLines, CurveControlPoints)
{
    using namespace otflinetest;
    GraphBed bed;
    bed.SetRange(0, 1200);
    bed.OnlyLine(4);
    ASSERT_EQ(bed.Line().line.GetNumPoint(), 17);
    auto* curve = dynamic_cast<CVUIOTFCurve*>(LineSet(bed).GetLine(0));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetCurve().GetNumPoint(), 3);
    EXPECT_EQ(curve->GetCurve().GetPointAt(1).x, 338);
    EXPECT_EQ(curve->GetCurve().GetPointAt(1).y, kPlotTop);
    // A press on the curve between control points 0 and 1 inserts one there and drags it.
    CVPoint3D<double> on{};
    // Looks for a sample within a pixel of column 220, which lies left of the middle control point
    // at 338.
    for (int i = 0; i < curve->GetCurve().GetSamplePointCount(); ++i)
        if (std::fabs(curve->GetCurve().GetSamplePointAt(i).x - 220) < 1) {
            on = curve->GetCurve().GetSamplePointAt(i);
            break;
        }
    // The point stays at zero when no sample is found, so this stops the test before it presses
    // somewhere meaningless.
    ASSERT_GT(on.x, 200);
    const POINT press{static_cast<int>(on.x), static_cast<int>(on.y)};
    bed.Press(press.x, press.y);
    // The line is fetched again after the press, since the press changed the stored line and the
    // old pointer may not belong to the current widget.
    curve = dynamic_cast<CVUIOTFCurve*>(LineSet(bed).GetLine(0));
    ASSERT_EQ(curve->GetCurve().GetNumPoint(), 4);
    EXPECT_EQ(bed.Line().line.GetNumPoint(), 25);
    EXPECT_EQ(curve->GetHitKind(), CVUIOTFLine::kHitPoint);
    // The new point takes index 1, and the press already holds it, so the moves that follow drag
    // it.
    EXPECT_EQ(curve->GetHitPoint(), 1);
    bed.Move(press.x + 10, 150);
    _OTFLINEINFO line = bed.Line();
    EXPECT_EQ(line.line.GetPointAt(8).x, 2 * (press.x + 10));
    // Row 150 gives (241 - 150) / 206, about 0.44.
    EXPECT_NEAR(line.line.GetPointAt(8).y, (kPlotBottom - 150.0) / kH, 1e-9);
    // Past its right neighbour it stops there; above the plot, at the plot top.
    bed.Move(500, 32);
    bed.Release(500, 32);
    line = bed.Line();
    EXPECT_EQ(line.line.GetPointAt(8).x, line.line.GetPointAt(16).x);
    EXPECT_NEAR(line.line.GetPointAt(8).y, 1.0, 1e-9);
    EXPECT_EQ(line.LineType, 4);
    // Each stored point keeps its own opacity; the second's is the cached one.
    EXPECT_NEAR(line.ShadedOpacity, line.line.GetPointAt(1).y, 1e-6);
}

// First the column-to-entry rule by itself, then the drawing that uses it, for a table longer than
// the view and for a shorter one.
TEST(OTFLines, FreehandTableColumns)
{
    // A table longer than the width is walked in whole steps: 4096 / 600 gives 6, so column 599
    // reads entry 3594 and not the last one. A shorter table is scaled, 599 x 300 / 600 giving
    // 299. An empty table or a width of 0 gives entry 0, with no division by zero.
    const struct {
        int x, length, width, entry;
    } cases[] = {
        {0, 4096, 600, 0}, {1, 4096, 600, 6}, {599, 4096, 600, 3594}, {300, 300, 600, 150},
        {599, 300, 600, 299}, {599, 1, 600, 0}, {5, 0, 600, 0}, {5, 10, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVUIOTFFreehand::EntryForColumn(c.x, c.length, c.width), c.entry)
            << c.x << " " << c.length << " " << c.width;

    using namespace otflinetest;
    for (const int values : {4096, 300}) {
        // The samples run through exactly this many different values, starting at -1000, so the
        // table length reported by 10215 is known.
        std::vector<short> samples;
        for (int i = 0; i < 64 * 64 * 2; ++i)
            samples.push_back(static_cast<short>(i % values - 1000));
        GraphBed bed(samples);
        ASSERT_EQ(bed.Int(10215), values);
        // Both arrays are as long as 10215 says, because the call below passes pointers and no
        // length.
        std::vector<float> ramp(static_cast<std::size_t>(values));
        std::vector<std::uint32_t> colours(static_cast<std::size_t>(values), 0x00FFFFFFu);
        for (int i = 0; i < values; ++i)
            ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(values);
        bed.params->SetParam(CVOTFView::CurrentId(bed.params, 10211), colours.data(), ramp.data());
        ASSERT_EQ(LineSet(bed).GetComponentCount(), 1);
        auto* freehand = dynamic_cast<CVUIOTFFreehand*>(LineSet(bed).GetLine(0));
        ASSERT_NE(freehand, nullptr);
        EXPECT_EQ(freehand->GetTableLength(), values);
        ASSERT_EQ(bed.DrawGraph(), 2);
        for (int x = 1; x < 600; x += 37) {
            const int entry = CVUIOTFFreehand::EntryForColumn(x, values, 600);
            // With 4096 entries, column 38 reads entry 228, whose opacity is about 0.0557. That is
            // 11 rows after cutting the fraction, so the pixel is expected at row 230.
            const int y = kPlotBottom - static_cast<int>(kH * ramp[static_cast<std::size_t>(entry)]);
            EXPECT_EQ(bed.Pixel(x, y), RGB(255, 255, 255)) << values << " column " << x;
        }
        // A press anywhere in the plot selects it; nothing is edited.
        bed.SetCurrent(10230, -1);
        bed.Click(300, 100);
        EXPECT_EQ(bed.CurrentInt(10230), 0);
    }
}

// Lines with unusual point counts go through the same round of mouse and key calls. The checks are
// few, since getting through without a crash is the main result.
TEST(OTFLines, BadLinesNeverBreak)
{
    using namespace otflinetest;
    // One round through drawing, hover, a drag that ends above the plot, a press on the bottom
    // edge, the right button and Delete. The last drawing shows that the state left behind can
    // still be drawn.
    const auto poke = [](GraphBed& bed) {
        bed.DrawGraph();
        bed.Move(300, 200, 0);
        Drag(bed, {300, 200}, {{310, 190}, {100, 0}});
        Drag(bed, {100, 241}, {{110, 241}});
        bed.Press(300, 200, MK_RBUTTON);
        bed.Release(300, 200, MK_RBUTTON);
        bed.Key(VK_DELETE);
        bed.DrawGraph();
    };
    // None, one and five points, where the other tests give the trapezoid and the segment four.
    // Five points run from density 200 to 600, all at opacity 0.5.
    for (const int points : {0, 1, 5}) {
        for (const int type : {3, 4, 6}) {
            GraphBed bed;
            bed.SetRange(0, 1200);
            bed.OnlyLine(type);
            std::vector<std::pair<double, double>> list;
            for (int i = 0; i < points; ++i)
                list.push_back({200.0 + 100 * i, 0.5});
            bed.WriteLine(0, MakeLine(type, list));
            poke(bed);
            EXPECT_EQ(bed.LineCount(), 1);
            // A line that had points keeps some.
            EXPECT_EQ(bed.Line().line.GetNumPoint() > 0, points > 0) << type << " " << points;
        }
    }
    // An empty visible range and a table of one entry.
    {
        GraphBed bed;
        WriteTrapezoid(bed);
        // The range is emptied after the line is written, so a valid line meets a range of width
        // 0, where dividing by the width would fail.
        bed.SetRange(300, 300);
        poke(bed);
        EXPECT_EQ(bed.LineCount(), 1);
    }
    {
        // Samples that are all equal leave one value, so the single colour and opacity passed
        // below are a whole table.
        GraphBed bed(std::vector<short>(64 * 64 * 2, 0));
        float one = 0.5f;
        std::uint32_t colour = 0x00FFFFFF;
        bed.params->SetParam(CVOTFView::CurrentId(bed.params, 10211), &colour, &one);
        poke(bed);
        EXPECT_EQ(bed.LineCount(), 1);
    }
}
