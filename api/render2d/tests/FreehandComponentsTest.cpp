// The hand-drawn line components at zoom 1.0 and 1.6 (the ordinary monitors' resource manager):
// the freehand point spacing, finishing, discarding and closing, the centre and vertex hits,
// the mixed line's snap onto its start and its double-click finish, and components that answer
// nothing until shown.
#include "StockComponentsFixture.h"

#include "api/render2d/VUIFreehand.h"
#include "api/render2d/VUIFreehandPolyLine.h"

namespace freehand_components_test {

using stock_components::Bed;

// Opens the component's protected members to the tests: the line is read back through a reference,
// so it shows the state after each call, and the closing and vertex-hit flags are set directly.
class Freehand : public CVUIFreehand {
public:
    using CVUIFreehand::CVUIFreehand;
    const CVFreehandLine& Line() const { return m_line; }
    void SetClosed(int closed) { m_closed = closed; }
    void SetVertexHits(int on) { m_pointHitTest = on; }
};

class Mixed : public CVUIFreehandPolyLine {
public:
    using CVUIFreehandPolyLine::CVUIFreehandPolyLine;
    const CVFreehandLine& Line() const { return m_line; }
    int Closed() const { return m_closed; }
};

// Presses at the first point, drags through the others and releases at the last; the result
// of the release.
int Trace(CVUIComponent& line, const std::vector<POINT>& points)
{
    // Each point is copied first because the component takes a pointer to a mutable POINT; the
    // caller's list stays as it was. With one point the loop does not run, and the press and
    // release fall on the same place.
    POINT first = points.front();
    line.Select(&first);
    line.StartDragging(1, &first);
    for (size_t i = 1; i < points.size(); ++i) {
        POINT p = points[i];
        line.Dragging(1, &p);
    }
    POINT last = points.back();
    return line.EndDragging(1, &last);
}

std::vector<POINT> AlongX(int from, const std::vector<int>& xs, int y = 100)
{
    // The start comes first and y stays fixed, so distances along the line are plain differences
    // in x. An empty list gives a press without any movement.
    std::vector<POINT> points{{from, y}};
    for (const int x : xs)
        points.push_back({x, y});
    return points;
}

TEST(FreehandComponents, TracingAddsAPointOnlyPastTheZoomsSpacing)
{
    struct Case {
        float zoom;
        std::vector<int> xs;
        int points;
    };
    // The distance counts from the last point kept, not from the last mouse position. At zoom 1
    // the moves 101 to 106 keep 103 and 106 after the start at 100, three points in all; at zoom
    // 1.6 a step must exceed 3, so 104 and 108 are kept.
    const Case table[] = {
        {1.0F, {101, 102}, 1},                // 2 pixels is not past 2
        {1.0F, {101, 102, 103}, 2},           // 3 is
        {1.0F, {101, 102, 103, 104, 105, 106}, 3},
        {1.6F, {101, 102, 103}, 1},           // int(2 x 1.6) = 3
        {1.6F, {101, 102, 103, 104, 105, 106, 107, 108}, 3},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.zoom << " to " << c.xs.back());
        Bed bed(c.zoom);
        // The 0 keeps short lines. With 1, the cases that end with a single point would be
        // discarded and the release would answer 7 instead of 6.
        Freehand line(&bed.view, 0);
        line.Show(1);
        line.Reset();
        // The release adds no point of its own: the first case ends at 102 and still has only its
        // start.
        EXPECT_EQ(Trace(line, AlongX(100, c.xs)), 6);
        EXPECT_EQ(line.Line().GetNumPoint(), c.points);
    }
}

TEST(FreehandComponents, FinishingKeepsDiscardsOrClosesTheLine)
{
    struct Case {
        const char* name;
        int discard;
        int closed;
        std::vector<int> xs;
        int result;
        int points;
    };
    // The release answers 6 for a line that is kept and 7 for one that is discarded and emptied.
    // Discarding hits lines of fewer than three points. Closing appends a copy of the first point,
    // so five points become six, but a single point is left alone.
    const Case table[] = {
        {"a press kept", 0, 0, {}, 6, 1},
        {"a press discarded", 1, 0, {}, 7, 0},
        {"two points discarded", 1, 0, {130}, 7, 0},
        {"three points kept", 1, 0, {130, 160}, 6, 3},
        {"five points closed to six", 1, 1, {130, 160, 190, 220}, 6, 6},
        {"one point is not closed", 0, 1, {}, 6, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Bed bed;
        Freehand line(&bed.view, c.discard);
        line.Show(1);
        line.Reset();
        // The flag has to be set before the trace, because the release at the trace's end is what
        // finishes the line.
        line.SetClosed(c.closed);
        EXPECT_EQ(Trace(line, AlongX(100, c.xs)), c.result);
        ASSERT_EQ(line.Line().GetNumPoint(), c.points);
        // The one-point case is left out, since nothing was appended there to compare.
        if (c.closed && c.points > 1) {
            const CVPoint3D<double> first = line.Line().GetPointAt(0);
            const CVPoint3D<double> last = line.Line().GetPointAt(c.points - 1);
            EXPECT_EQ(first.x, last.x);
            EXPECT_EQ(first.y, last.y);
        }
    }
}

TEST(FreehandComponents, TheCentreHandleAndVerticesAnswerWithinTheZoomsTolerances)
{
    // A finished line of five vertices 30 pixels apart; its centre is the third, (160, 100).
    struct Case {
        float zoom;
        int vertexHits;
        POINT at;
        int hit;
    };
    // The centre answers 2 up to 15 pixels away at zoom 1 and 24 at 1.6 (15 x 1.6); a vertex
    // answers 4 up to 5 and 8 pixels. The limits hold for each axis separately: (108, 108) is a
    // hit at zoom 1.6 although it lies more than 11 pixels from the vertex on the diagonal.
    const Case table[] = {
        {1.0F, 0, {160, 115}, 2}, {1.0F, 0, {160, 116}, 0}, {1.0F, 0, {100, 100}, 0}, // vertices off
        {1.6F, 0, {160, 124}, 2}, {1.6F, 0, {160, 125}, 0},
        {1.0F, 1, {100, 105}, 4}, {1.0F, 1, {105, 106}, 0}, {1.0F, 1, {220, 95}, 4},
        {1.6F, 1, {108, 108}, 4}, {1.6F, 1, {109, 109}, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.at.x << "," << c.at.y);
        Bed bed(c.zoom);
        Freehand line(&bed.view, 1);
        line.Show(1);
        line.Reset();
        Trace(line, AlongX(100, {130, 160, 190, 220}));
        line.SetVertexHits(c.vertexHits);
        POINT at = c.at;
        EXPECT_EQ(line.HitTest(&at), c.hit);
    }
}

TEST(FreehandComponents, TheMixedLineSnapsShutOnItsStartWithinTheZoomsSnap)
{
    struct Case {
        float zoom;
        POINT hover;
        bool snapped;
    };
    // The start is (100, 100); the snap is int(5 z) x 3: 15 at zoom 1, 24 at zoom 1.6.
    const Case table[] = {
        {1.0F, {114, 114}, true}, {1.0F, {115, 100}, false}, {1.0F, {100, 86}, true},
        {1.6F, {123, 77}, true},  {1.6F, {100, 124}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.hover.x << "," << c.hover.y);
        Bed bed(c.zoom);
        Mixed line(&bed.view);
        line.Show(1);
        line.Reset();
        // Four clicks leave four points. The last, at index 3, is the rubber-band vertex that the
        // hover below moves away from (150, 180).
        POINT clicks[] = {{100, 100}, {200, 100}, {200, 200}, {150, 180}};
        EXPECT_EQ(line.Select(&clicks[0]), 4);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(line.Select(&clicks[i]), 2);
        POINT hover = c.hover;
        // Button state 0 is a plain hover. Inside the snap the vertex takes the start's own
        // coordinates rather than the pointer's, so the line ends exactly where it began.
        EXPECT_EQ(line.Dragging(0, &hover), 2);
        EXPECT_EQ(line.Closed(), c.snapped ? 1 : 0);
        const CVPoint3D<double> rubber = line.Line().GetPointAt(3);
        EXPECT_EQ(rubber.x, c.snapped ? 100 : c.hover.x);
        EXPECT_EQ(rubber.y, c.snapped ? 100 : c.hover.y);
        // The double click's first click adds a vertex; the double click then ends the line.
        line.Select(&hover);
        EXPECT_EQ(line.DClick(1, CPoint(hover)), 5);
        // The vertex added by the click just before does not stay, so the count is still four.
        ASSERT_EQ(line.Line().GetNumPoint(), 4);
        const CVPoint3D<double> last = line.Line().GetPointAt(3);
        EXPECT_EQ(last.x, c.snapped ? 100 : c.hover.x);
        EXPECT_EQ(last.y, c.snapped ? 100 : c.hover.y);
    }
}

TEST(FreehandComponents, MixedLinesOfTooFewVerticesAreDropped)
{
    struct Case {
        int clicks;
        int result;
        int points;
    };
    // A right press ends the line without its rubber-band vertex, the last one.
    for (const Case& c : {Case{1, 7, 0}, Case{3, 7, 0}, Case{4, 6, 3}}) {
        SCOPED_TRACE(c.clicks);
        Bed bed;
        Mixed line(&bed.view);
        line.Show(1);
        line.Reset();
        for (int i = 0; i < c.clicks; ++i) {
            // The points zigzag 40 pixels apart in x, well beyond the snap of 15 around the start,
            // so no click closes the line by chance.
            POINT p{100 + 40 * i, 100 + 30 * (i % 2)};
            line.Select(&p);
        }
        POINT p{300, 300};
        // The right press only answers 2 here; the finishing is a separate call, which the test
        // makes itself.
        EXPECT_EQ(line.StartDragging(2, &p), 2);
        EXPECT_EQ(line.FinishExcludeLastPt(), c.result);
        EXPECT_EQ(line.Line().GetNumPoint(), c.points);
    }
}

TEST(FreehandComponents, NewComponentsAnswerNothingUntilShown)
{
    Bed bed;
    Freehand freehand(&bed.view, 1);
    Mixed mixed(&bed.view);
    POINT p{50, 50};
    // Neither Show nor Reset has been called. Both components go through the base pointer, so each
    // check reaches the component's own override.
    for (CVUIComponent* line : {static_cast<CVUIComponent*>(&freehand), static_cast<CVUIComponent*>(&mixed)}) {
        EXPECT_EQ(line->HitTest(&p), 0);
        EXPECT_EQ(line->Select(&p), 0);
        EXPECT_EQ(line->StartDragging(1, &p), 0);
        EXPECT_EQ(line->Dragging(1, &p), 0);
        EXPECT_EQ(line->EndDragging(1, &p), 0);
        EXPECT_EQ(line->DClick(1, CPoint(p)), 0);
    }
}

} // namespace freehand_components_test
