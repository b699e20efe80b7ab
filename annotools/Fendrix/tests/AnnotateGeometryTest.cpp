// The manager's services to its objects: point conversions, the line hit test, keeping boxes
// inside the cell, the units of lengths and areas, and the drawing of arrows on a bitmap.
#include "AnnotateFixture.h"

#include "Fendrix/VUIAnnotateArrow.h"

#include <gtest/gtest.h>

namespace annotategeometrytest {

using annotatetest::Host;
using annotatetest::ViewParam;
using Point = CVPoint3D<double>;

// The members are destroyed in reverse order, param before host, and a view made inside a test
// goes before both. That order is needed because the host's tables and the views keep plain
// pointers to param.
class GeometryTest : public ::testing::Test {
protected:
    Host host;
    ViewParam param;
};

TEST_F(GeometryTest, WindowAndImagePointsRoundTripThroughTheViewParameter)
{
    auto view = host.View(param, 2);
    CVUIAnnotateManager& manager = view->Manager();
    // The second point gives image x (123.5 - 10) / 2 = 56.75 and returns to 123.5. The third lies
    // outside the 400 by 300 cell and shows that conversions do not clamp.
    const Point cases[] = {{0, 0, 0}, {123.5, 77.25, 0}, {-4, 900, 0}};
    for (const Point& window : cases) {
        const Point image = manager.IP2VP(window);
        EXPECT_DOUBLE_EQ(image.x, (window.x - 10) / 2);
        const Point back = manager.VP2IP(image);
        EXPECT_DOUBLE_EQ(back.x, window.x);
        EXPECT_DOUBLE_EQ(back.y, window.y);
    }
    param.base = 5;
    EXPECT_EQ(manager.ImageIndex(), 7);
    // With its parameter gone the view can't convert, and the answer is the origin, not the point
    // that was passed in.
    host.relations.params.clear();
    const Point none = manager.IP2VP(Point(3, 4, 0));
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
}

TEST_F(GeometryTest, LineHitTestTolerance)
{
    auto view = host.View(param);
    const Point ends[2] = {{10, 50, 0}, {110, 50, 0}};
    struct Case {
        POINT mouse;
        int expected;
    };
    // The tolerance is 5 pixels inclusive: (60, 55) is 5 below the line and hits, (60, 56) is 6
    // below and misses. It does not stretch the line as far as (120, 50), 10 pixels past the end.
    const Case cases[] = {{{60, 55}, 2}, {{60, 56}, 0}, {{120, 50}, 0}, {{10, 50}, 2}, {{110, 45}, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(view->Manager().HitTestLine(c.mouse, ends), c.expected) << c.mouse.x << "," << c.mouse.y;
    const Point dot[2] = {{5, 5, 0}, {5, 5, 0}};
    EXPECT_EQ(view->Manager().HitTestLine(POINT{5, 5}, dot), 2);
    EXPECT_EQ(view->Manager().HitTestLine(POINT{6, 5}, dot), 0) << "a segment of length 0 is hit on its point only";
}

TEST_F(GeometryTest, BoxesStayInsideTheCell)
{
    auto view = host.View(param);
    Point first;
    Point second;
    // The box starts 3 pixels from its anchor and keeps 3 pixels from the cell's edge. From x 400
    // it would leave the cell, so its right side moves to 400 - 3 = 397 and its left to 397 - 20 =
    // 377, while y is just 100 + 3. The result 2 reports that it had to move, 0 that it fitted.
    EXPECT_EQ(view->Manager().CalcBBPosition(Point(400, 100, 0), 20, 10, &first, &second, 1), 2);
    EXPECT_EQ(second.x, 397.0);
    EXPECT_EQ(first.x, 377.0);
    EXPECT_EQ(first.y, 103.0);
    EXPECT_EQ(view->Manager().CalcBBPosition(Point(50, 50, 0), 20, 10, &first, &second, 1), 0);
    // Each coordinate is clamped by itself: -5 rises to 3 and 500 falls to 300 - 3 = 297.
    Point p(-5, 500, 0);
    EXPECT_EQ(view->Manager().AdjustPosition(&p), 2);
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.y, 297.0);
    // The factor stays 1 although the view parameter's zoom is 2, so it must not be taken for that
    // zoom.
    EXPECT_EQ(view->Manager().CalcZoomFactor(), 1.0);
}

TEST_F(GeometryTest, UnitsOfLengthsAndAreas)
{
    auto view = host.View(param);
    struct Case {
        int option;
        double value;
        int length;
        const wchar_t* text;
    };
    // Lengths divide by 10 for centimetres and areas by 100: 1234 gives 123.40cm as a length and
    // 12.3cm2 as an area. Rounding is to the nearest, with 12.5 going up to 13. Option 9 is
    // outside the handled ones and falls back to two decimals and plain mm, even with the length
    // flag at 0.
    const Case cases[] = {{0, 12.345, 1, L"12.35mm"}, {1, 12.5, 0, L"13mm2"},    {2, 1234.0, 1, L"123.40cm"},
                          {3, 1234.0, 0, L"12.3cm2"}, {4, 1234.0, 0, L"12cm2"},  {4, 1234.0, 1, L"123cm"},
                          {9, 2.0, 0, L"2.00mm"}};
    for (const Case& c : cases) {
        host.properties.options.values[12035] = c.option;
        EXPECT_EQ(CString(view->Manager().GetCobbangleMeasureUnit(c.value, c.length)), CString(c.text)) << c.option;
    }
}

TEST_F(GeometryTest, ToolCursorsByUnit)
{
    EXPECT_EQ(CVUIAnnotateManager::ToolCursor(10201, L"2D"), 300);
    EXPECT_EQ(CVUIAnnotateManager::ToolCursor(10224, L"FMX"), 336);
    EXPECT_EQ(CVUIAnnotateManager::ToolCursor(10227, L"fmx"), 1012);
    // A tool that has no cursor of its own in the unit gives 0, as the next two do.
    EXPECT_EQ(CVUIAnnotateManager::ToolCursor(10205, L"2D"), 0);
    EXPECT_EQ(CVUIAnnotateManager::ToolCursor(10101, L"2D"), 0);
}

TEST_F(GeometryTest, ArrowHeadIsAnIsoscelesTriangleWithItsApexOnTheStart)
{
    POINT corners[3];
    // The head is 11 long and 11 wide. The shaft runs to the right from x 100, so both rear
    // corners are at 111 and their y values differ by 11.
    ASSERT_TRUE(CVUIAnnotateArrow::HeadCorners(Point(100, 100, 0), Point(200, 100, 0), 11, corners));
    EXPECT_EQ(corners[0].x, 100);
    EXPECT_EQ(corners[1].x, 111);
    EXPECT_EQ(corners[2].x, 111);
    EXPECT_EQ(corners[1].y - corners[2].y, 11);
    // A shaft of half a pixel gives no usable direction, so there is no head and the result is
    // false.
    EXPECT_FALSE(CVUIAnnotateArrow::HeadCorners(Point(5, 5, 0), Point(5.5, 5, 0), 11, corners));
}

} // namespace annotategeometrytest
