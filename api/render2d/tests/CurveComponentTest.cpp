// The curve component at zooms 1.0 and 1.5: hit tolerances, the snap that closes a curve,
// finishing by Escape, double click, Backspace and right click (which keeps every point), a
// closed curve's shared end point, the closable, points-only and fill options, and what it
// draws into a bitmap.
#include "api/render2d/VUICurve.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace curve_component_test {

constexpr unsigned int kLeft = 1;
constexpr unsigned int kRight = 2;

class Curve : public CVUICurve {
public:
    explicit Curve(double zoom) : CVUICurve(nullptr)
    {
        m_zoom = zoom;
        m_lineWidth = static_cast<int>(2.0 * zoom);
        Reset();
        Show(1);
    }
    const CVCurve& Previous() const { return m_prevCurve; }
    // A press as the views give it: to Select, then to StartDragging.
    int Press(int x, int y)
    {
        POINT p{x, y};
        const int selected = Select(&p);
        StartDragging(kLeft, &p);
        return selected;
    }
    void Move(int x, int y, unsigned int flags = 0)
    {
        POINT p{x, y};
        Dragging(flags, &p);
    }
    int RightClick(int x, int y)
    {
        POINT p{x, y};
        StartDragging(kRight, &p);
        return EndDragging(kRight, &p);
    }
    // The pointer moved to each point and clicked there, as a user lays a curve: the point
    // that follows the pointer then rests on the last one.
    void Lay(std::initializer_list<POINT> points)
    {
        for (const POINT& p : points) {
            Move(p.x, p.y);
            Press(p.x, p.y);
        }
    }
    int Hit(int x, int y)
    {
        POINT p{x, y};
        return HitTest(&p);
    }
};

struct Zoomed {
    double zoom;
    int pointReach;   // trunc(5 x zoom)
    int centreReach;  // 3 + trunc(15 x zoom)
    int snap;         // 3 x trunc(5 x zoom): closing needs less
};
const Zoomed kZooms[] = {{1.0, 5, 18, 15}, {1.5, 7, 25, 21}};

TEST(CurveComponent, HitTolerancesFollowTheZoom)
{
    for (const Zoomed& z : kZooms) {
        SCOPED_TRACE(z.zoom);
        Curve curve(z.zoom);
        curve.Lay({{100, 100}, {200, 100}, {300, 100}});
        ASSERT_EQ(curve.KeyDown(27, 1, 0), 7);
        ASSERT_EQ(curve.GetCurve().GetNumPoint(), 3);
        EXPECT_EQ(curve.Hit(300 + z.pointReach, 100 + z.pointReach), CVUICurve::kHitPoint);
        EXPECT_EQ(curve.GetSelectedPoint(), 2);
        EXPECT_EQ(curve.Hit(300 + z.pointReach + 1, 100 + z.pointReach + 1), CVUICurve::kHitNone);
        // The centre handle stands on the middle point; beyond the point's square.
        EXPECT_EQ(curve.Hit(200, 100 + z.centreReach), CVUICurve::kHitCentre);
        EXPECT_EQ(curve.Hit(200, 100 + z.centreReach + 1), CVUICurve::kHitNone);
        EXPECT_EQ(curve.Hit(150, 100 + z.pointReach), CVUICurve::kHitLine);
        curve.SetDisplayCenter(0);
        EXPECT_EQ(curve.Hit(200, 100 + z.centreReach), CVUICurve::kHitNone);
        curve.SetPointsOnly(1);
        EXPECT_EQ(curve.Hit(150, 100), CVUICurve::kHitNone) << "points only: the line does not answer";
        EXPECT_EQ(curve.Hit(100, 100), CVUICurve::kHitPoint);
    }
}

TEST(CurveComponent, TheLastPointSnapsOntoTheFirstJustInsideTheReach)
{
    for (const Zoomed& z : kZooms) {
        for (const int away : {z.snap - 1, z.snap}) {
            SCOPED_TRACE(testing::Message() << z.zoom << " " << away);
            Curve curve(z.zoom);
            curve.Lay({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
            curve.Move(100 + away, 100 + away);
            const bool closes = away < z.snap;
            EXPECT_EQ(curve.IsClosed(), closes ? 1 : 0);
            // The closing click, then Escape: a closed curve ends on a copy of its first point.
            curve.Press(100 + away, 100 + away);
            EXPECT_EQ(curve.KeyDown(27, 1, 0), 7);
            const CVCurve& c = curve.GetCurve();
            ASSERT_EQ(c.GetNumPoint(), 5);
            const CVPoint3D<double> last = c.GetPointAt(4);
            EXPECT_EQ(last.x, closes ? 100 : 100 + away);
            EXPECT_EQ(last.y, closes ? 100 : 100 + away);
        }
    }
}

TEST(CurveComponent, AClosedCurvesEndsMoveTogether)
{
    Curve curve(1.0);
    curve.Lay({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    curve.Move(103, 103);
    curve.Press(103, 103);
    ASSERT_EQ(curve.KeyDown(27, 1, 0), 7);
    ASSERT_EQ(curve.GetCurve().GetNumPoint(), 5);
    ASSERT_EQ(curve.Press(100, 100), 2);
    curve.Move(90, 80, kLeft);
    POINT up{90, 80};
    EXPECT_EQ(curve.EndDragging(kLeft, &up), 14);
    for (const int i : {0, 4}) {
        EXPECT_EQ(curve.GetCurve().GetPointAt(i).x, 90) << i;
        EXPECT_EQ(curve.GetCurve().GetPointAt(i).y, 80) << i;
    }
}

TEST(CurveComponent, FinishingAndItsResultCodes)
{
    Curve one(1.0);
    one.Press(50, 50);
    EXPECT_EQ(one.GetCurve().GetNumPoint(), 2) << "the click and the point that follows the pointer";
    EXPECT_EQ(one.KeyDown(8, 1, 0), 0) << "Backspace needs more than two points";
    EXPECT_EQ(one.KeyDown(27, 1, 0), 9);
    EXPECT_EQ(one.GetCurve().GetNumPoint(), 0);

    Curve curve(1.0);
    curve.Lay({{100, 100}, {200, 100}, {300, 150}});
    EXPECT_EQ(curve.KeyDown(8, 1, 0), 13);
    EXPECT_EQ(curve.GetCurve().GetNumPoint(), 3);
    // A right button that moved between press and release finishes nothing.
    POINT press{300, 150};
    POINT release{310, 150};
    curve.StartDragging(kRight, &press);
    EXPECT_EQ(curve.EndDragging(kRight, &release), 0);
    EXPECT_EQ(curve.GetCurveMode(), CVUICurve::kModeDrawing);
    curve.Move(320, 180);
    EXPECT_EQ(curve.RightClick(320, 180), 8);
    EXPECT_EQ(curve.GetCurveMode(), CVUICurve::kModeEditable);
    ASSERT_EQ(curve.GetCurve().GetNumPoint(), 3) << "a right click keeps every point";
    EXPECT_EQ(curve.GetCurve().GetPointAt(2).x, 320) << "the curve ends where the right click was";
    EXPECT_EQ(curve.GetCurve().GetPointAt(2).y, 180);
    EXPECT_EQ(curve.RightClick(320, 180), 11) << "a right click on a placed curve";

    // A click on empty space starts a new curve and keeps the old one.
    const int before = curve.GetCurve().GetNumPoint();
    EXPECT_EQ(curve.Press(400, 400), 4);
    EXPECT_EQ(curve.Previous().GetNumPoint(), before);

    Curve closable(1.0);
    closable.SetClosable(1);
    closable.Lay({{100, 100}, {200, 100}, {200, 200}});
    closable.Move(150, 250);
    EXPECT_EQ(closable.KeyDown(27, 1, 0), 7);
    EXPECT_EQ(closable.IsClosed(), 1);
    EXPECT_EQ(closable.GetCurve().GetNumPoint(), 4) << "finishing closed it on its first point";
}

// What the curve draws on black: the line, the grey control squares, the selected square, the
// centre ring, and a closed curve's white fill.
TEST(CurveComponent, ItDrawsItsPartsInTheirColours)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 400, 400);
    memory.SelectObject(&bitmap);
    ::ReleaseDC(nullptr, screen.Detach());

    Curve curve(1.0);
    curve.Lay({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    curve.Move(101, 101);
    curve.Press(101, 101);
    ASSERT_EQ(curve.KeyDown(27, 1, 0), 7);
    ASSERT_EQ(curve.Hit(200, 200), CVUICurve::kHitPoint);
    const auto near = [&memory](int x, int y, COLORREF colour) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (memory.GetPixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    memory.FillSolidRect(0, 0, 400, 400, RGB(0, 0, 0));
    EXPECT_EQ(curve.Draw(&memory), 2);
    // Probes on the side of each point away from the spline, which bows out between them.
    EXPECT_EQ(memory.GetPixel(200 - 3, 100 + 2), RGB(200, 200, 200)) << "a control point's square";
    EXPECT_EQ(memory.GetPixel(200 - 4, 100 + 2), RGB(0, 0, 0)) << "6 x 6, from x - 3 to x + 2";
    EXPECT_EQ(memory.GetPixel(200 - 4, 200 - 4), RGB(255, 80, 255)) << "the selected point's 8 x 8";
    EXPECT_TRUE(near(162, 85, RGB(0, 255, 0))) << "the line";
    EXPECT_EQ(memory.GetPixel(150, 150), RGB(0, 0, 0)) << "an outline only";
    // The centre ring of radius 15 round the middle point (index 2 of five).
    EXPECT_TRUE(near(200, 200 + 15, RGB(0, 255, 0)));
    EXPECT_FALSE(near(200, 200 + 21, RGB(0, 255, 0)));

    curve.SetFill(1);
    memory.FillSolidRect(0, 0, 400, 400, RGB(0, 0, 0));
    curve.Draw(&memory);
    EXPECT_EQ(memory.GetPixel(150, 150), RGB(255, 255, 255)) << "a closed curve filled white";
    curve.SetDrawingOffset(3);
    memory.FillSolidRect(0, 0, 400, 400, RGB(0, 0, 0));
    curve.Draw(&memory);
    EXPECT_EQ(memory.GetPixel(150, 150), RGB(0, 0, 0)) << "no fill with an offset";
    EXPECT_TRUE(near(165, 88, RGB(0, 255, 0))) << "the line shifted by the offset";
    EXPECT_EQ(memory.GetPixel(200 - 3, 100 + 2), RGB(0, 0, 0)) << "no control points with an offset";
}


// Each way of finishing, at both zooms: what stays of a curve of one, two and four clicks and
// of a closed one. Escape and the double click drop the point that follows the pointer (and
// give 9 with two points or fewer), the right click keeps every point whatever their number.
TEST(CurveComponent, FinishingWaysKeepOrDropThePointThatFollows)
{
    enum Way { kEscape, kDoubleClick, kRightClick };
    struct Case {
        const char* what;
        std::vector<POINT> clicks;
        POINT pointer;
        Way way;
        int result;
        int points;  // kept control points
        int closed;
    };
    const Case cases[] = {
        {"one click, Escape", {{50, 50}}, {80, 60}, kEscape, 9, 0, 0},
        {"one click, right click", {{50, 50}}, {80, 60}, kRightClick, 8, 2, 0},
        {"two clicks, double click", {{50, 50}, {120, 50}}, {120, 50}, kDoubleClick, 7, 2, 0},
        {"two clicks, right click", {{50, 50}, {120, 50}}, {150, 90}, kRightClick, 8, 3, 0},
        {"four clicks, Escape", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, {60, 260}, kEscape, 7, 4, 0},
        {"four clicks, right click", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, {60, 260}, kRightClick, 8, 5, 0},
        // The pointer on the first point closes; a right click keeps the point sitting on it.
        {"closed, right click", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, {102, 102}, kRightClick, 8, 5, 1},
        {"closed, Escape", {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {102, 102}}, {102, 102}, kEscape, 7, 5, 1},
    };
    for (const Zoomed& z : kZooms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << z.zoom << ": " << c.what);
            Curve curve(z.zoom);
            for (const POINT& p : c.clicks) {
                curve.Move(p.x, p.y);
                curve.Press(p.x, p.y);
            }
            curve.Move(c.pointer.x, c.pointer.y);
            int result = 0;
            if (c.way == kEscape)
                result = curve.KeyDown(27, 1, 0);
            else if (c.way == kDoubleClick)
                result = curve.DClick(kLeft, CPoint(c.pointer.x, c.pointer.y));
            else
                result = curve.RightClick(c.pointer.x, c.pointer.y);
            EXPECT_EQ(result, c.result);
            const CVCurve& kept = curve.GetCurve();
            ASSERT_EQ(kept.GetNumPoint(), c.points);
            EXPECT_EQ(curve.IsClosed(), c.closed);
            EXPECT_EQ(curve.GetCurveMode(), CVUICurve::kModeEditable);
            if (c.points == 0)
                continue;
            const CVPoint3D<double> last = kept.GetPointAt(c.points - 1);
            const CVPoint3D<double> first = kept.GetPointAt(0);
            if (c.closed != 0) {
                EXPECT_EQ(last.x, first.x) << "a closed curve ends on its first point";
                EXPECT_EQ(last.y, first.y);
            } else if (c.way == kRightClick) {
                EXPECT_EQ(last.x, c.pointer.x) << "the right click's place is the last point";
                EXPECT_EQ(last.y, c.pointer.y);
            } else {
                EXPECT_EQ(last.x, c.clicks.back().x) << "the last click is the last point";
                EXPECT_EQ(last.y, c.clicks.back().y);
            }
            EXPECT_GT(curve.GetCurve().GetSamplePointCount(), 0) << "resampled";
        }
    }
}

} // namespace curve_component_test
