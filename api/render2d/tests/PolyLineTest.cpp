// The polyline component: tolerances that follow the monitor zoom, snapping shut, discarding a
// line of too few vertices with the previous one restored, edits of a finished line, degenerate
// lines, and the filled closed polygon where its vertices put it (numpy over the pixels).
#include "StockComponentsFixture.h"

#include "api/render2d/VUIPolyLine.h"

namespace polyline_test {

using stock_components::Bed;
using stock_components::BoxCases;
using stock_components::Canvas;

constexpr unsigned int kLeft = 0x1;
constexpr unsigned int kRight = 0x2;

// Clicks each point as a user places vertices: the pointer moves there and clicks. The first
// click starts the line and its press adds the rubber-band vertex, which follows the pointer
// from then on; so k points make k + 1 vertices, the last two equal.
void Place(CVUIPolyLine& line, std::initializer_list<POINT> points)
{
    for (POINT p : points) {
        const bool starting = line.GetMode() != CVUIPolyLine::kModeDrawing;
        line.Dragging(0, &p);
        line.Select(&p);
        if (starting)
            line.StartDragging(kLeft, &p);
    }
}

TEST(PolyLine, TolerancesFollowTheZoom)
{
    struct Case {
        float zoom;
        int vertex, centre, snap, pen;
    };
    for (const Case& c : {Case{1.0F, 5, 15, 15, 2}, Case{1.6F, 8, 24, 24, 4}}) {
        SCOPED_TRACE(c.zoom);
        Bed bed(c.zoom);
        CVUIPolyLine line(&bed.view);
        EXPECT_FLOAT_EQ(line.GetZoomRatio(), c.zoom);
        EXPECT_EQ(line.VertexTolerance(), c.vertex);
        EXPECT_EQ(line.CentreRadius(), c.centre);
        EXPECT_EQ(line.SnapTolerance(), c.snap);
        // base width int(1.6 x 2) = 3, times 1.6 truncated: 4
        EXPECT_EQ(line.PenWidth(), c.pen);
    }
}

TEST(PolyLine, TheRubberBandSnapsShutWithinTheSnapTolerance)
{
    struct Case {
        float zoom;
        POINT pointer;
        bool closed;
    };
    const Case table[] = {
        {1.0F, {114, 114}, true},  {1.0F, {115, 100}, false}, {1.0F, {86, 86}, true},
        {1.6F, {123, 123}, true},  {1.6F, {124, 100}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.pointer.x << "," << c.pointer.y);
        Bed bed(c.zoom);
        CVUIPolyLine line(&bed.view);
        Place(line, {{100, 100}, {200, 100}, {200, 200}});
        POINT p = c.pointer;
        EXPECT_EQ(line.Dragging(0, &p), 2);
        EXPECT_EQ(line.IsClosed(), c.closed ? 1 : 0);
        const CVPoint3D<double> last = line.GetLine().GetPointAt(line.GetLine().GetNumPoint() - 1);
        EXPECT_EQ(last.x, c.closed ? 100 : p.x);
        EXPECT_EQ(last.y, c.closed ? 100 : p.y);
    }
}

TEST(PolyLine, FinishingKeepsOrDiscardsByTheVertexCount)
{
    struct Case {
        const char* name;
        int placed; // clicked points; the line holds one vertex more
        bool doubleClick;
        int result;
        int vertices; // after finishing; -1 the previous line restored
    };
    const Case table[] = {
        {"double click with four vertices", 3, true, 6, 3},
        {"double click with three vertices", 2, true, 6, 2},
        {"double click with two vertices", 1, true, 8, -1},
        {"right click with three vertices", 2, false, 7, 3},
        {"right click with two vertices", 1, false, 8, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Bed bed;
        CVUIPolyLine line(&bed.view);
        Place(line, {{10, 10}, {60, 10}, {60, 60}}); // the previous polyline
        EXPECT_EQ(line.DClick(kLeft, CPoint(60, 60)), 6);
        ASSERT_EQ(line.GetLine().GetNumPoint(), 3);
        const POINT points[] = {{300, 300}, {400, 300}, {400, 400}};
        for (int i = 0; i < c.placed; ++i)
            Place(line, {points[i]});
        ASSERT_EQ(line.GetLine().GetNumPoint(), c.placed + 1);
        POINT end = points[c.placed - 1];
        int result = 0;
        if (c.doubleClick) {
            result = line.DClick(kLeft, CPoint(end.x, end.y));
        } else {
            line.StartDragging(kRight, &end);
            result = line.EndDragging(kRight, &end);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(line.GetMode(), CVUIPolyLine::kModeEditable);
        if (c.vertices < 0) {
            ASSERT_EQ(line.GetLine().GetNumPoint(), 3);
            EXPECT_EQ(line.GetLine().GetPointAt(0).x, 10);
        } else {
            EXPECT_EQ(line.GetLine().GetNumPoint(), c.vertices);
        }
    }
}

TEST(PolyLine, AFinishedLineIsEditedByItsHandlesAndBody)
{
    Bed bed;
    CVUIPolyLine line(&bed.view);
    Place(line, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    EXPECT_EQ(line.DClick(kLeft, CPoint(100, 200)), 6);
    ASSERT_EQ(line.GetLine().GetNumPoint(), 4);
    line.UnSelectAll();
    // a click within 5 pixels of a vertex selects it instead of starting a new line
    POINT nearVertex{204, 96};
    EXPECT_EQ(line.Select(&nearVertex), 0);
    EXPECT_EQ(line.GetHitState(), CVUIPolyLine::kVertex);
    EXPECT_EQ(line.GetSelectedVertex(), 1);
    EXPECT_EQ(line.GetPenStyle(), PS_DOT);
    EXPECT_EQ(line.StartDragging(kLeft, &nearVertex), 2);
    POINT moved{220, 90};
    EXPECT_EQ(line.Dragging(kLeft, &moved), 12);
    EXPECT_EQ(line.GetLine().GetPointAt(1).x, 220);
    EXPECT_EQ(line.EndDragging(kLeft, &moved), 2);
    // the last vertex dropped near the first closes the line
    POINT last{100, 200};
    line.Select(&last);
    line.StartDragging(kLeft, &last);
    POINT onFirst{108, 110};
    EXPECT_EQ(line.Dragging(kLeft, &onFirst), 12);
    EXPECT_EQ(line.GetLine().GetPointAt(3).x, 100);
    EXPECT_EQ(line.GetLine().GetPointAt(3).y, 100);
    line.EndDragging(kLeft, &onFirst);
    EXPECT_EQ(line.IsClosed(), 1);
    // a click on a segment, away from the vertices and the centre, starts a new line...
    POINT onSegment{160, 95};
    CVUIPolyLine copy(line);
    EXPECT_EQ(copy.Select(&onSegment), 4);
    // ...unless the body test is on: then the body moves the line
    line.SetLineHitTest(1);
    EXPECT_EQ(line.Select(&onSegment), 0);
    EXPECT_EQ(line.GetHitState(), CVUIPolyLine::kBody);
    line.StartDragging(kLeft, &onSegment);
    POINT shifted{170, 105};
    EXPECT_EQ(line.Dragging(kLeft, &shifted), 13);
    EXPECT_EQ(line.GetLine().GetPointAt(0).x, 110);
    // not editable after finishing: a click outside answers 5
    CVUIPolyLine fixed(&bed.view);
    fixed.SetEditableAfterFinish(0);
    Place(fixed, {{10, 10}, {50, 10}, {50, 50}});
    EXPECT_EQ(fixed.DClick(kLeft, CPoint(50, 50)), 6);
    EXPECT_EQ(fixed.GetMode(), CVUIPolyLine::kModeFixed);
    POINT far{300, 300};
    EXPECT_EQ(fixed.Select(&far), 5);
}

TEST(PolyLine, DisabledOrDegenerateLinesAnswerWithoutFault)
{
    Bed bed;
    Canvas canvas(64, 64);
    CVUIPolyLine line(&bed.view);
    POINT p{5, 5};
    EXPECT_EQ(line.HitTest(&p), 0); // no vertices
    EXPECT_EQ(line.Draw(&canvas.memory), 0);
    EXPECT_EQ(line.DClick(kLeft, CPoint(5, 5)), 0);
    EXPECT_EQ(line.EndDragging(kLeft, &p), 0);
    EXPECT_EQ(line.Select(&p), 4);
    EXPECT_EQ(line.Draw(&canvas.memory), 0); // one vertex draws nothing
    EXPECT_EQ(line.Dragging(0, &p), 2);
    line.Enable(0);
    for (unsigned int flags : {0u, kLeft, kRight}) {
        EXPECT_EQ(line.Select(&p), 0);
        EXPECT_EQ(line.StartDragging(flags, &p), 0);
        EXPECT_EQ(line.Dragging(flags, &p), 0);
        EXPECT_EQ(line.EndDragging(flags, &p), 0);
        EXPECT_EQ(line.DClick(flags, CPoint(5, 5)), 0);
    }
    EXPECT_EQ(line.HitTest(nullptr), 0);
    line.Enable(1);
    POINT second{40, 40};
    line.StartDragging(kLeft, &second);
    line.Dragging(0, &second);
    ASSERT_EQ(line.GetLine().GetNumPoint(), 2);
    EXPECT_EQ(line.Draw(&canvas.memory), 2); // two vertices, still drawing; drawn while disabled too
    line.Enable(0);
    EXPECT_EQ(line.Draw(&canvas.memory), 2);
    EXPECT_EQ(line.Draw(nullptr), 0);
}

TEST(PolyLine, AClosedFilledLineFillsItsPolygon)
{
    BoxCases cases("polyline");
    Bed bed;
    CVUIPolyLine line(&bed.view);
    line.SetShowCentre(0);
    line.SetFill(1, RGB(255, 255, 0));
    Place(line, {{40, 30}, {160, 30}, {160, 110}, {40, 110}});
    POINT shut{42, 32};
    line.Dragging(0, &shut);
    EXPECT_EQ(line.IsClosed(), 1);
    EXPECT_EQ(line.DClick(kLeft, CPoint(42, 32)), 6);
    line.UnSelectAll();
    Canvas canvas(200, 150);
    EXPECT_EQ(line.Draw(&canvas.memory), 2);
    // the winding fill leaves out the right and bottom edges
    cases.Add("filled", 200, 150, canvas, "polygon 0x00FFFF 40 30 159 109");
    EXPECT_EQ(cases.Run(), "");
}

} // namespace polyline_test
