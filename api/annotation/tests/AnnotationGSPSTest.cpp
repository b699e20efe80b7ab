// Annotation elements as presentation-state objects: the geometry of heads, ticks and angles
// at every zoom, the conversion mark, a state of every stored kind accepted by dciodvfy,
// dcmpschk and dcmp2pgm with the objects numpy expects, DISPLAY states read back at the pixels
// numpy predicts, and damaged objects refused.
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"
#include "api/annotation/AnnotationGSPSParts.h"
#include "api/framework/tests/DcmTestSession.h"
#include "testkit/TestKit.h"

#include "AnnotationViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace annotationgspstest {

using namespace annotationviewfixture;

// The directory is created on each call, and create_directories accepts one that is already there,
// so any test can run alone or in any order. Tests that write files must give them different
// names, since they all share this folder.
std::filesystem::path Folder()
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "annotation_gsps";
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs one command of the Python script and returns what it printed without trailing line ends, so
// that a one-line answer compares equal to "OK" and a longer one can be read line by line.
std::string Tools(const std::string& arguments)
{
    std::string output;
    const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "gsps_tools.py";
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a string. A failed run therefore marks the test as failed,
    // but the caller goes on with whatever was printed.
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + arguments, &output), 0) << output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// Keeps just the lines holding "Error" or "error", so warnings from a checking tool do not fail a
// test. An empty result means no such line was found, and the tests compare against that.
std::string ErrorLines(const std::string& report)
{
    std::istringstream lines(report);
    std::string errors;
    for (std::string line; std::getline(lines, line);)
        if (line.find("Error") != std::string::npos || line.find("error") != std::string::npos)
            errors += line + "\n";
    return errors;
}

// Frees the objects the record lists.
struct Objects {
    CXGSPSInfo info;
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the
    // objects made so far are freed on that path too.
    ~Objects() { info.DeleteAnnotations(); }
};

// The first point is where the head sits: for an arrow from (100,100) to (200,100) the zoom test
// finds the tip at x = 100 and the head's base at greater x.
ANNOTATE_INFO* ArrowFrom(double x0, double y0, double x1, double y1)
{
    return NewElement(annotatekind::kArrow, At(new ANNOTATE_ANNOTATION_ARROW, {{x0, y0, 0}, {x1, y1, 0}}), 0);
}

// Records, each with the line the oracle reads: its kind and coordinates.
struct Records {
    // Plain pointers that this struct does not delete. Whoever fills a Records has to pass the
    // elements on, as the test does with AddElement.
    std::vector<ANNOTATE_INFO*> elements;
    // One line per element, in the order of the elements. The stream keeps its default of six
    // significant digits, so a coordinate with more digits would reach the script rounded.
    std::ostringstream lines;

    // The values are given by hand beside the record instead of being read out of it, so the
    // script's expectation does not depend on the code under test. An arrow gives its kind
    // followed by "100 100 160 180".
    void Add(ANNOTATE_INFO* element, const std::vector<double>& values)
    {
        elements.push_back(element);
        lines << element->kind;
        for (double v : values)
            lines << ' ' << v;
        lines << '\n';
    }
    // For records whose points lie in an array p. The count is both how many points are set and
    // how many pairs go into the line, so it must not exceed the size of p.
    template <typename Record>
    void AddPoints(int kind, Record* record, int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            // The points step by (13, 7), and the odd ones lie 5 lower: (30,60), (43,72), (56,74),
            // (69,86). Without that shift all of them would fall on one straight line, and
            // segments joining different points could not be told apart by direction.
            record->p[i] = {30.0 + 13 * i, 60.0 + 7 * i + (i % 2) * 5, 0};
            values.push_back(record->p[i].x);
            values.push_back(record->p[i].y);
        }
        // Some of these record types have a texts array and some do not. The requires test drops
        // the loop for those without it, which would otherwise not compile.
        if constexpr (requires { record->texts; })
            for (CString& text : record->texts)
                text = L"12.5";
        Add(NewElement(kind, record), values);
    }
    // Wraps a shape in the record that all drawn shapes share. The type must fit the class of the
    // shape passed in, because readers cast the shape pointer by it.
    void AddGraphic(int type, ANNOTATE_BASIC* shape, const std::vector<double>& points, int filled = 0)
    {
        auto* graphic = new ANNOTATE_GRAPHIC_OBJECT;
        graphic->graphicType = type;
        graphic->filled = filled;
        graphic->shape = shape;
        // Type and fill flag come before the coordinates. As whole doubles they print without a
        // decimal point, so a filled polyline's line goes on as "2 1 60 470" after its kind.
        std::vector<double> values = {static_cast<double>(type), static_cast<double>(filled)};
        values.insert(values.end(), points.begin(), points.end());
        Add(NewElement(annotatekind::kGraphic, graphic), values);
    }
};

// Every coordinate given here lies inside the 512 by 512 picture that the test makes. A kind added
// here needs both its record and its values in the order the script reads them, as the two are not
// compared on this side.
void EveryStoredKind(Records& r)
{
    using namespace annotatekind;
    // The leader points at (50,60), and the box runs from (60,40) to (120,55). The first two
    // points differ, which is what makes the text keep its anchor when converted.
    auto* box = At(new ANNOTATE_ANNOTATION, {{50, 60, 0}, {60, 40, 0}, {120, 55, 0}});
    box->text = L"Note";
    r.Add(NewElement(kTextBox, box), {50, 60, 60, 40, 120, 55});
    r.Add(ArrowFrom(100, 100, 160, 180), {100, 100, 160, 180});
    r.Add(NewElement(kStraightArrow, At(new ANNOTATE_ANNOTATION_ARROW, {{300, 100, 0}, {300, 40, 0}})),
          {300, 100, 300, 40});
    for (int kind : {kMeasureLine, kMeasureLine2}) {
        // A new record for each kind, since each element holds its own even though both kinds use
        // the same type.
        auto* distance = At(new ANNOTATE_MEASURE_LINE, {{200, 300, 0}, {260, 380, 0}, {270, 330, 0}, {330, 345, 0}});
        distance->text = L"40.00mm";
        r.Add(NewElement(kind, distance), {200, 300, 260, 380, 270, 330, 330, 345});
    }
    // The first point is the vertex and the next two are the ends of the arms, here at a right
    // angle to match the text.
    auto* angle = At(new ANNOTATE_MEASURE_ANGLE, {{400, 400, 0}, {450, 400, 0}, {400, 350, 0}, {410, 410, 0},
                                                  {460, 425, 0}});
    angle->text = L"90.0";
    r.Add(NewElement(kAngle, angle), {400, 400, 450, 400, 400, 350, 410, 410, 460, 425});
    auto* curve = new ANNOTATE_MEASURE_CURVE;
    curve->curve.AddPoint(10, 10, 0);
    curve->curve.AddPoint(20, 30, 0);
    curve->curve.AddPoint(40, 35, 0);
    // One label for three points. A curve with as many labels as points is not stored, as the
    // conversion mark test shows, so the label count has to stay below the point count here. The
    // label's value 37.5 is not part of the script's line.
    curve->labels.push_back(std::make_shared<AnnotatePoint>(45, 35, 37.5));
    r.Add(NewElement(kCurve, curve), {1, 10, 10, 20, 30, 40, 35, 45, 35});
    auto* rectangle = new ANNOTATE_MEASURE_AREA_RECTANGLE;
    rectangle->c0 = {100, 200, 0, 0}, rectangle->c1 = {150, 260, 0, 0}, rectangle->p2 = {155, 205, 0};
    rectangle->text = L"A 12";
    r.Add(NewElement(kAreaRectangle, rectangle), {100, 200, 150, 260, 155, 205});
    auto* ellipse = new ANNOTATE_MEASURE_AREA_ELLIPSE;
    ellipse->c0 = {10, 20, 0, 0}, ellipse->c1 = {50, 40, 0, 0}, ellipse->p2 = {55, 25, 0};
    ellipse->text = L"E 3";
    r.Add(NewElement(kAreaEllipse, ellipse), {10, 20, 50, 40, 55, 25});
    auto* point = new ANNOTATE_GRAPHIC_OBJECT_POINT;
    point->p0 = {5, 5, 0};
    r.AddGraphic(1, point, {5, 5});
    auto* polyline = new ANNOTATE_GRAPHIC_OBJECT_POLYLINE;
    for (const auto& [x, y] : {std::pair{60.0, 470.0}, {90.0, 480.0}, {70.0, 500.0}})
        polyline->line.AddPoint(x, y, 0);
    // The one shape passed as filled. The others take the default 0, so both values of the flag
    // reach the file.
    r.AddGraphic(2, polyline, {60, 470, 90, 480, 70, 500}, 1);
    auto* interpolated = new ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED;
    for (const auto& [x, y] : {std::pair{160.0, 470.0}, {190.0, 480.0}, {170.0, 500.0}})
        interpolated->curve.AddPoint(x, y, 0);
    r.AddGraphic(3, interpolated, {160, 470, 190, 480, 170, 500});
    r.AddGraphic(4, At(new ANNOTATE_GRAPHIC_OBJECT_CIRCLE, {{250, 250, 0}, {260, 250, 0}}), {250, 250, 260, 250});
    r.AddGraphic(5, At(new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE, {{300, 300, 0}, {340, 320, 0}}), {300, 300, 340, 320});
    r.AddGraphic(6, At(new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE, {{350, 50, 0}, {400, 90, 0}}), {350, 50, 400, 90});
    auto* text = new ANNOTATE_TEXT_OBJECT;
    // The flags go into the line in the order anchor, anchor visible, justification, box, followed
    // by p0, p1 and p2. The anchor at (5,470) lies outside the box, so it cannot be mistaken for a
    // corner.
    text->hasAnchor = 1, text->anchorVisible = 1, text->justification = 3, text->hasBox = 1;
    text->p0 = {10, 480, 0}, text->p1 = {100, 500, 0}, text->p2 = {5, 470, 0};
    text->text = L"Centre";
    r.Add(NewElement(kTextObject, text), {1, 1, 3, 1, 10, 480, 100, 500, 5, 470});
    r.AddPoints(kCobb, new ANNOTATE_MEASURE_COBB_ANGLE, 10);
    r.AddPoints(kSpineCobb, new ANNOTATE_MEASURE_SPINE_COBB_ANGLE, 10);
    r.AddPoints(kCenterLine, new ANNOTATE_MEASURE_CENTER_LINE, 12);
    r.AddPoints(kCTRatio, new ANNOTATE_MEASURE_CT_RATIO, 10);
    r.AddPoints(kLimbLD, new ANNOTATE_MEASURE_LIMB_LD, 10);
    r.AddPoints(kParallelLine, new ANNOTATE_MEASURE_PARALLEL_LINE, 10);
    r.AddPoints(kCenterLineAngle, new ANNOTATE_MEASURE_CENTER_LINE_ANGLE, 14);
    r.AddPoints(kAcetabular, new ANNOTATE_MEASURE_ACETABULAR_ANGLE, 14);
    r.AddPoints(kCTRatio2, new ANNOTATE_MEASURE_CT_RATIO2, 12);
    r.Add(NewElement(kMultipleCircle, At(new ANNOTATE_MULTIPLE_CIRCLE, {{200, 450, 0}, {240, 450, 0}})),
          {200, 450, 240, 450});
    auto* annotationCurve = new ANNOTATE_ANNOTATION_CURVE;
    for (const auto& [x, y] : {std::pair{420.0, 20.0}, {440.0, 60.0}, {480.0, 70.0}})
        annotationCurve->curve.AddPoint(x, y, 0);
    r.Add(NewElement(kAnnotationCurve, annotationCurve), {420, 20, 440, 60, 480, 70});
    // The centre has fractions that binary numbers hold exactly, so rounding to whole pixels on
    // the way to the file would show as a difference and not be lost in tolerance.
    auto* circle = At(new ANNOTATE_MEASURE_AREA_CIRCLE, {{450.5, 200.25, 0}, {470, 205, 0}, {480, 190, 0}});
    circle->text = L"C 1";
    r.Add(NewElement(kAreaCircle, circle), {450.5, 200.25, 470, 205, 480, 190});
}

// A tag is group and element in one number: 0x0020000E is (0020,000E), the Series Instance UID.
// The file must have been read before this is called.
CString SourceText(CDcmObject& source, unsigned long tag)
{
    CString value;
    source.GetValue(tag, value);
    return value;
}

} // namespace annotationgspstest

// One view is reused, so each case sets zoom, unit and flag anew; a value left from the case
// before would change the result. The converters are called directly, without the saving step
// around them.
TEST(AnnotationGSPSTest, HeadsTicksAndAnglesFollowTheZoom)
{
    using namespace annotationgspstest;
    ViewFixture view;
    struct Case {
        double zoom;
        const wchar_t* unit;
        int flag;
        int length;
    };
    // The lengths agree with 12 divided by the zoom and cut to a whole number: 12 / 1.75 = 6.86
    // gives 6, and 12 / 2.5 = 4.8 gives 4. Below zoom 1 the length stays at 12 instead of growing
    // to 24. The last two cases show that the 3D unit or a set flag switches the scaling off.
    const Case cases[] = {{0.5, L"2D", 0, 12}, {1.0, L"2D", 0, 12}, {1.25, L"2D", 0, 9}, {1.75, L"2D", 0, 6},
                          {2.5, L"2D", 0, 4},  {3.5, L"2D", 0, 3},  {2.5, L"3D", 0, 12}, {2.5, L"2D", 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view.image.zoom = c.zoom;
        view.view.fuName = c.unit;
        view.param.SetPresentationStateFlag(c.flag);
        CVAnnotationGSPSParts parts;
        auto* arrow = At(new ANNOTATE_ANNOTATION_ARROW, {{100, 100, 0}, {200, 100, 0}});
        ASSERT_EQ(view.param.ConvertAnnotationArrowParamToGSPS(arrow, parts), 2);
        // The record is deleted before the parts are looked at, so the parts must hold copies of
        // its points and no pointers into it.
        delete arrow;
        ASSERT_EQ(parts.Graphics().size(), 2U);
        // The shaft is graphic 0 and the head graphic 1. For length 12 the base corners are
        // (112,106) and (112,94), so the head is as wide as it is long.
        const GSPS_GRAPHIC_OBJECT& head = *parts.Graphics()[1];
        EXPECT_EQ(head.bFilled, 1);
        ASSERT_EQ(head.points.size(), 4U);
        const double l = c.length;
        EXPECT_DOUBLE_EQ(head.points[1].x, 100 + l);
        EXPECT_DOUBLE_EQ(head.points[1].y, 100 + l / 2);
        EXPECT_DOUBLE_EQ(head.points[2].y, 100 - l / 2);
        // The fourth point is back at the tip, which closes the triangle so that it can be filled.
        EXPECT_DOUBLE_EQ(head.points[3].x, 100);
        // The ticks' half-length scales the same way (the monitor ratio is 1).
        auto* distance = At(new ANNOTATE_MEASURE_LINE, {{10, 20, 0}, {40, 60, 0}});
        // From (10,20) to (40,60) the line runs 30 across and 40 down, so its length is exactly 50
        // and the expected tick ends below come out in simple numbers.
        CVAnnotationGSPSParts ticks;
        ASSERT_EQ(view.param.ConvertMeasureLineParamToGSPS(distance, ticks), 2);
        delete distance;
        ASSERT_EQ(ticks.Graphics().size(), 4U);
        // Taken from the view's own factor, so these checks cover the ticks' proportions. The
        // absolute effect of the zoom is pinned by the arrow lengths in the table.
        const double half = 6 * view.param.CalcZoomFactor();
        const GSPS_GRAPHIC_OBJECT& first = *ticks.Graphics()[1];
        EXPECT_NEAR(std::hypot(first.points[1].x - first.points[0].x, first.points[1].y - first.points[0].y), 2 * half,
                    1e-9);
        // The tick stands at right angles to the line: direction (30,40) turned gives (-40,30),
        // divided by the length 50. With a half-length of 6 the end is at 10 - 4.8 = 5.2 and 20 +
        // 3.6 = 23.6.
        EXPECT_NEAR(first.points[0].x, 10 - half / 50 * 40, 1e-9);
        EXPECT_NEAR(first.points[0].y, 20 + half / 50 * 30, 1e-9);
        // The middle tick, half as long, across the line's middle as the distance is drawn.
        const GSPS_GRAPHIC_OBJECT& middle = *ticks.Graphics()[3];
        EXPECT_NEAR((middle.points[0].x + middle.points[1].x) / 2, 25, 1e-9);
        EXPECT_NEAR((middle.points[0].y + middle.points[1].y) / 2, 40, 1e-9);
        EXPECT_NEAR(std::hypot(middle.points[1].x - middle.points[0].x, middle.points[1].y - middle.points[0].y), half,
                    1e-9);
        // The text is tied to the middle of the line, but no leader is to be drawn to it.
        EXPECT_FALSE(ticks.Texts()[0]->bAnchorVisible);
        EXPECT_DOUBLE_EQ(ticks.Texts()[0]->anchor.x, 25);
    }

    // An angle: the polyline P0 P1 P0 P2 and two heads toward the vertex.
    CVAnnotationGSPSParts angleParts;
    auto* angle = At(new ANNOTATE_MEASURE_ANGLE, {{50, 50, 0}, {90, 50, 0}, {50, 10, 0}, {1, 2, 0}, {3, 4, 0}});
    ASSERT_EQ(view.param.ConvertMeasureAngleParamToGSPS(angle, angleParts), 2);
    delete angle;
    ASSERT_EQ(angleParts.Graphics().size(), 3U);
    const auto& path = angleParts.Graphics()[0]->points;
    ASSERT_EQ(path.size(), 4U);
    // The last point is checked by y because the second arm is vertical: P2 has the same x as the
    // vertex, and only y = 10 tells them apart.
    EXPECT_EQ(std::vector<double>({path[0].x, path[1].x, path[2].x, path[3].y}), std::vector<double>({50, 90, 50, 10}));
    EXPECT_EQ(angleParts.Graphics()[1]->points[0].x, 90);
    EXPECT_EQ(angleParts.Graphics()[2]->points[0].y, 10);
    EXPECT_EQ(angleParts.Texts()[0]->bAnchorVisible, 1);

    // A distance without length: its line and text, no ticks.
    CVAnnotationGSPSParts still;
    // The ticks' direction comes from dividing by the line's length, which is zero here. The
    // conversion still has to succeed, so that the text is not lost.
    auto* zero = At(new ANNOTATE_MEASURE_LINE, {{10, 20, 0}, {10, 20, 0}});
    ASSERT_EQ(view.param.ConvertMeasureLineParamToGSPS(zero, still), 2);
    delete zero;
    EXPECT_EQ(still.Graphics().size(), 1U);
    EXPECT_EQ(still.Texts().size(), 1U);
}

// Each case saves a single element, so the mark, the list of kinds and the counts speak of that
// element alone. Mark 1 means nothing was left out, 0 that something was.
TEST(AnnotationGSPSTest, TheConversionMarkSaysWhetherEverythingWasStored)
{
    using namespace annotationgspstest;
    using namespace annotatekind;
    struct Case {
        const char* name;
        // A function instead of a ready record: nothing is allocated until its case runs, and the
        // freehand region can be made a second time further down.
        std::function<ANNOTATE_INFO*()> make;
        int mark;
        size_t graphics;
    };
    // Records with no geometry count as not stored. At half a pixel the two line kinds differ: the
    // arrow is refused whole, shaft included, while the profile keeps its line and drops just the
    // two heads, giving one graphic instead of three.
    const Case cases[] = {
        {"arrow half a pixel long", [] { return ArrowFrom(10, 10, 10.5, 10); }, 0, 0},
        {"arrow a pixel long", [] { return ArrowFrom(10, 10, 11, 10); }, 1, 2},
        {"memo", [] { return NewElement(kMemo, new ANNOTATE_MEMO); }, 0, 0},
        {"marking", [] { return NewElement(kMarking, new ANNOTATE_MARKING); }, 0, 0},
        {"freehand area", [] { return NewElement(kAreaFreehand, new ANNOTATE_MEASURE_AREA_FREEHAND); }, 0, 0},
        {"ratio", [] { return NewElement(kRatio, new ANNOTATE_MEASURE_RATIO); }, 0, 0},
        {"spine balance", [] { return NewElement(kSpineBalance, new ANNOTATE_MEASURE_SPINE_BALANCE); }, 0, 0},
        {"pelvic incidence",
         [] { return NewElement(kPelvicIncidence, new ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE); }, 0, 0},
        {"profile", [] { return NewElement(kProfile, new ANNOTATE_MEASURE_PROFILE); }, 0, 0},
        {"profile with a length",
         [] { return NewElement(kProfile, At(new ANNOTATE_MEASURE_PROFILE, {{10, 20, 0}, {90, 60, 0}})); }, 1, 3},
        {"profile too short for its heads",
         [] { return NewElement(kProfile, At(new ANNOTATE_MEASURE_PROFILE, {{10, 20, 0}, {10.5, 20, 0}})); }, 1, 1},
        {"freehand region",
         [] {
             auto* region = new ANNOTATE_MEASURE_AREA_FREEHAND;
             for (const auto& [x, y] : {std::pair{10.0, 10.0}, {40.0, 12.0}, {30.0, 45.0}})
                 region->outline.AddPoint(x, y, 0);
             region->text = L"Mean 12.3";
             region->p = {50, 50, 0};
             return NewElement(kAreaFreehand, region);
         },
         1, 1},
        {"multiple Cobb angle", [] { return NewElement(kMultipleCobb, new ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE); }, 0, 0},
        {"curve length with as many labels as points",
         [] {
             auto* curve = new ANNOTATE_MEASURE_CURVE;
             curve->curve.AddPoint(1, 1, 0);
             curve->labels.push_back(std::make_shared<AnnotatePoint>(1, 1, 1));
             return NewElement(kCurve, curve);
         },
         0, 0},
        {"rotated ellipse shape",
         [] {
             auto* graphic = new ANNOTATE_GRAPHIC_OBJECT;
             graphic->graphicType = 5;
             auto* shape = new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE;
             // The same shape type without rotation is among the stored kinds, so it is the angle
             // of 30 alone that makes this one refused.
             shape->rotation = 30;
             graphic->shape = shape;
             return NewElement(kGraphic, graphic);
         },
         0, 0},
        {"freehand shape",
         [] {
             auto* graphic = new ANNOTATE_GRAPHIC_OBJECT;
             graphic->graphicType = 7;
             graphic->shape = new ANNOTATE_GRAPHIC_OBJECT_FREEHAND;
             return NewElement(kGraphic, graphic);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without a view, so saving has to manage without asking one for zoom or unit.
        CVParamAnnotate2D param(nullptr);
        param.AddElement(c.make());
        Objects objects;
        // The return value is 2 even when the element could not be stored. A caller learns of the
        // loss from the mark and the list of kinds, not from this result.
        EXPECT_EQ(param.SaveAsGSPS(&objects.info), 2);
        EXPECT_EQ(objects.info.m_nConversionMark, c.mark);
        EXPECT_EQ(objects.info.m_graphicObjects.size(), c.graphics);
        // What was not stored is named by its kind, for the user to be told.
        EXPECT_EQ(objects.info.m_unsavedKinds.size(), c.mark == 0 ? 1U : 0U);
        // With no graphics and no texts left behind, a refused element is left out as a whole and
        // never stored in part.
        if (c.mark == 0) {
            EXPECT_TRUE(objects.info.m_textObjects.empty());
        }
    }
    // The region's outline comes back closed, its value where its text stood.
    {
        CVParamAnnotate2D param(nullptr);
        // The case is found by its name, so this string and the one in the table must be changed
        // together; with no match, find_if returns the end of the table, which holds no case to
        // call.
        param.AddElement(std::find_if(std::begin(cases), std::end(cases), [](const Case& c) {
                             return std::string(c.name) == "freehand region";
                         })->make());
        Objects objects;
        ASSERT_EQ(param.SaveAsGSPS(&objects.info), 2);
        ASSERT_EQ(objects.info.m_graphicObjects.size(), 1U);
        // Three points went in and four come out, the last repeating the first.
        const auto& outline = objects.info.m_graphicObjects[0]->points;
        ASSERT_EQ(outline.size(), 4U);
        EXPECT_EQ(outline.back().x, outline.front().x);
        EXPECT_EQ(outline.back().y, outline.front().y);
        ASSERT_EQ(objects.info.m_textObjects.size(), 1U);
        EXPECT_EQ(objects.info.m_textObjects[0]->strText, L"Mean 12.3");
        EXPECT_EQ(objects.info.m_textObjects[0]->boxTopLeft.x, 50);
    }
    CVParamAnnotate2D empty(nullptr);
    Objects untouched;
    // With no elements nothing can be left out, so the mark says that everything was stored.
    EXPECT_EQ(empty.SaveAsGSPS(&untouched.info), 2);
    EXPECT_EQ(untouched.info.m_nConversionMark, 1);
}

// A state shows each measurement as it was drawn: the profile with a filled head at each end
// pointing out along the line, a region's value text in a box of the size it was drawn in (or,
// for a region never drawn, of the size its lines take), never a box of no size.
TEST(AnnotationGSPSTest, ProfileHeadsAndRegionBoxesAreKeptAsDrawn)
{
    using namespace annotationgspstest;
    ViewFixture view;
    view.image.zoom = 1.0;
    CVAnnotationGSPSParts profile;
    auto* line = At(new ANNOTATE_MEASURE_PROFILE, {{10, 20, 0}, {90, 20, 0}});
    ASSERT_EQ(view.param.ConvertMeasureProfileParamToGSPS(line, profile), 2);
    delete line;
    ASSERT_EQ(profile.Graphics().size(), 3U);
    // The factor times 6 is cut to a whole number before use, and the expected value has to be cut
    // the same way to compare equal.
    const double length = static_cast<int>(view.param.CalcZoomFactor() * 6.0);
    // The heads point away from each other: the first has its tip at x = 10 and its base to the
    // right, the second its tip at 90 and its base to the left. With a length of 6 the bases would
    // stand at 16 and 84.
    for (const auto& [index, tip, inward] : {std::tuple{1, 10.0, 1.0}, std::tuple{2, 90.0, -1.0}}) {
        const GSPS_GRAPHIC_OBJECT& head = *profile.Graphics()[static_cast<size_t>(index)];
        EXPECT_EQ(head.bFilled, 1);
        ASSERT_EQ(head.points.size(), 4U);
        EXPECT_DOUBLE_EQ(head.points[0].x, tip);
        EXPECT_DOUBLE_EQ(head.points[1].x, tip + inward * length);
        EXPECT_DOUBLE_EQ(std::fabs(head.points[1].y - head.points[2].y), length);
    }

    struct Case {
        const char* name;
        // The box's far corner as it was last drawn. It counts only when it lies beyond the corner
        // at (50,50); otherwise the size is worked out from the text.
        AnnotatePoint boxEnd;
        const wchar_t* text;
        double right;
        double bottom;
    };
    // A box sized from text takes 7 for each character of the longest line and 14 for each line:
    // 50 + 12 * 7 = 134 and 50 + 2 * 14 = 78. The first case's text would give those same numbers,
    // so 132 and 91 prove that the drawn corner was used.
    const Case cases[] = {
        {"drawn box", {132, 91, 0}, L"Mean 12.3\nArea 4.5 cm2", 132, 91},
        {"never drawn: two lines of 12 and 9 characters", {-1, -1, -1}, L"Mean 12.3 HU\nArea 4.5", 50 + 12 * 7, 50 + 2 * 14},
        {"box end before its corner: sized from the text", {40, 40, 0}, L"SD 1", 50 + 4 * 7, 50 + 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto region = std::make_unique<ANNOTATE_MEASURE_AREA_FREEHAND>();
        for (const auto& [x, y] : {std::pair{10.0, 10.0}, {40.0, 12.0}, {30.0, 45.0}})
            region->outline.AddPoint(x, y, 0);
        region->text = c.text;
        region->p = {50, 50, 0};
        region->boxEnd = c.boxEnd;
        CVAnnotationGSPSParts parts;
        ASSERT_EQ(view.param.ConvertMeasureFreehandParamToGSPS(region.get(), parts), 2);
        ASSERT_EQ(parts.Texts().size(), 1U);
        const GSPS_TEXT_OBJECT& text = *parts.Texts()[0];
        EXPECT_EQ(text.bBoundingBox, 1);
        EXPECT_DOUBLE_EQ(text.boxTopLeft.x, 50);
        EXPECT_DOUBLE_EQ(text.boxTopLeft.y, 50);
        EXPECT_DOUBLE_EQ(text.boxBottomRight.x, c.right);
        EXPECT_DOUBLE_EQ(text.boxBottomRight.y, c.bottom);
    }
}

// The steps build on each other: the script makes an image, the elements are converted into the
// record, the writer joins record and image into a state, and the file is then judged by outside
// programs. ASSERT is used up to the writing because later steps need the file.
TEST(AnnotationGSPSTest, EveryStoredKindMakesAStateOtherProgramsAccept)
{
    using namespace annotationgspstest;
    ViewFixture view;
    DcmTestSession session(L"GSPS_TEST");
    ASSERT_TRUE(session.Started());
    view.RegisterIn(session.Lookups());
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    const std::filesystem::path image = Folder() / "ct.dcm";
    Tools("image " + testkit::Quote(image) + " 512 512");
    CDcmObject source;
    ASSERT_EQ(source.Open(CString(image.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(source.ReadFile(*app), DCM_SUCCESS);

    Records records;
    EveryStoredKind(records);
    for (ANNOTATE_INFO* element : records.elements)
        view.param.AddElement(element);
    Objects objects;
    CXGSPSInfo& info = objects.info;
    info.m_nObjectKind = 1;
    info.m_strSeriesNumber = L"4";
    info.m_strInstanceNumber = L"100";
    info.m_strContentDescription = L"Zelto_GSPS_FILE";
    info.m_strContentCreatorName = L"7";
    // The references are read from the image itself, so the state names exactly the picture that
    // the script and the renderer are given with it.
    info.m_strReferencedSeriesInstanceUID = SourceText(source, 0x0020000E);
    info.m_strReferencedSOPClassUID = SourceText(source, 0x00080016);
    info.m_strReferencedSOPInstanceUID = SourceText(source, 0x00080018);
    info.m_nReferencedFrame = -1;
    info.m_nWindowCenter = 40;
    info.m_nWindowWidth = 400;
    // The displayed area is the whole picture. Its corners count from 1 and include the last
    // pixel, hence 1 and 512.
    info.m_nDisplayedTLHCColumn = info.m_nDisplayedTLHCRow = 1;
    info.m_nDisplayedBRHCColumn = info.m_nDisplayedBRHCRow = 512;
    // Row and column spacing differ, so exchanging them would change the file.
    info.m_dRowSpacing = 0.5;
    info.m_dColumnSpacing = 0.4;
    ASSERT_EQ(view.param.SaveAsGSPS(&info), 2);
    // Mark 1 confirms that no kind was dropped; otherwise the checks below would run on a state
    // with elements missing.
    EXPECT_EQ(info.m_nConversionMark, 1);

    CXGSPSInfo* list[] = {&info};
    CDcmObject* made = nullptr;
    CXGSPSObject writer;
    // Success is 1 here, while the conversion methods answer 2 and the file methods DCM_SUCCESS,
    // so the checks cannot be copied from one to another.
    ASSERT_EQ(writer.MakeGSPSObject(&source, list, 1, made), 1);
    // The new object is handed over through a plain pointer, so it is put under a unique_ptr at
    // once and freed on every later exit.
    std::unique_ptr<CDcmObject> state(made);
    const std::filesystem::path file = Folder() / "every_kind.pr.dcm";
    ASSERT_EQ(state->RenameFile(CString(file.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(state->WriteFile(*app), DCM_SUCCESS);

    std::string report;
    // The exit status of dciodvfy is not used; its verdict is taken from the report's lines. For
    // dcmpschk both the status and the lines must be good.
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(ErrorLines(report), "") << report;
    std::string check;
    EXPECT_EQ(testkit::RunTool("dcmpschk " + testkit::Quote(file), &check), 0) << check;
    EXPECT_EQ(ErrorLines(check), "") << check;
    const std::filesystem::path expected = Folder() / "records.txt";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(expected) << records.lines.str();
    EXPECT_EQ(Tools("check " + testkit::Quote(file) + " " + testkit::Quote(image) + " " + testkit::Quote(expected) + " 12"),
              "OK");
    const std::filesystem::path picture = Folder() / "every_kind.pgm";
    EXPECT_EQ(testkit::RunTool("dcmp2pgm --pstate " + testkit::Quote(file) + " " + testkit::Quote(image) + " " +
                               testkit::Quote(picture)),
              0);
    // At one byte a pixel the picture alone takes 512 * 512 = 262144 bytes, and the header makes
    // the file larger than that. A missing file counts as 0, because file_size would throw.
    EXPECT_GT(std::filesystem::exists(picture) ? std::filesystem::file_size(picture) : 0, 512U * 512U);
}

// Display units are fractions of the displayed area, so rotation and flip have to be undone to
// reach image pixels. The picture is twice as wide as high, which makes an exchange of width and
// height visible at 90 and 270 degrees.
TEST(AnnotationGSPSTest, DisplayUnitsAreReadBackAtTheImagePixels)
{
    using namespace annotationgspstest;
    DcmTestSession session(L"GSPS_READ_TEST");
    ASSERT_TRUE(session.Started());
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    const std::filesystem::path image = Folder() / "wide.dcm";
    Tools("image " + testkit::Quote(image) + " 512 256");
    CDcmObject source;
    ASSERT_EQ(source.Open(CString(image.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(source.ReadFile(*app), DCM_SUCCESS);
    const CString uid = SourceText(source, 0x00080018);
    const std::pair<int, int> displays[] = {{0, 0}, {90, 0}, {270, 0}, {90, 1}, {270, 1}, {180, 1}};
    // Used both for the script's arguments and for opening the files, so the names cannot drift
    // apart. Rotation 90 with a flip gives "display90-1.pr.dcm".
    const auto stateFile = [](int rotation, int flip) {
        return Folder() / ("display" + std::to_string(rotation) + "-" + std::to_string(flip) + ".pr.dcm");
    };
    // Every state written and its pixels computed by one pydicom start: a line each.
    std::string groups;
    for (const auto& [rotation, flip] : displays)
        groups += " " + testkit::Quote(stateFile(rotation, flip)) + " " + std::to_string(rotation) + " " + std::to_string(flip);
    // The answers come in the order of the displays, one line each, and the loop below must take
    // exactly one line per turn to stay in step.
    std::istringstream answers(Tools("display " + testkit::Quote(image) + groups));
    for (const auto& [rotation, flip] : displays) {
        SCOPED_TRACE(std::to_string(rotation) + (flip != 0 ? " flipped" : ""));
        const std::filesystem::path file = stateFile(rotation, flip);
        std::string answer;
        ASSERT_TRUE(std::getline(answers, answer));
        std::istringstream want(answer);
        CDcmObject state;
        ASSERT_EQ(state.Open(CString(file.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(state.ReadFile(*app), DCM_SUCCESS);
        Objects objects;
        CXGSPSObject reader;
        ASSERT_EQ(reader.GSPSApplier(&state, &objects.info, uid, 0), 1);
        ASSERT_EQ(objects.info.m_nRotation, rotation);
        CVParamAnnotate2D param(nullptr);
        ASSERT_EQ(param.PrepareGSPSProcessing(&objects.info, 512, 256), 2);
        ASSERT_EQ(param.GetCount(), 5);
        // Points are gathered in the order in which the script prints them: text anchor, polyline,
        // point, then two points each for circle and ellipse. Another order would compare
        // unrelated points.
        std::vector<AnnotatePoint> got;
        got.push_back(static_cast<ANNOTATE_TEXT_OBJECT*>(param.GetAt(0)->record)->p2);
        const auto shape = [&](int i) { return static_cast<ANNOTATE_GRAPHIC_OBJECT*>(param.GetAt(i)->record)->shape; };
        const auto& line = static_cast<ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(shape(1))->line;
        for (int i = 0; i < line.GetNumPoint(); ++i)
            got.push_back(line.GetPointAt(i));
        EXPECT_EQ(static_cast<ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(shape(1))->fillApplicable, 1);
        got.push_back(static_cast<ANNOTATE_GRAPHIC_OBJECT_POINT*>(shape(2))->p0);
        got.push_back(static_cast<ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(shape(3))->p[0]);
        got.push_back(static_cast<ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(shape(3))->p[1]);
        got.push_back(static_cast<ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(shape(4))->p[0]);
        got.push_back(static_cast<ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(shape(4))->p[1]);
        for (const AnnotatePoint& point : got) {
            double x = 0, y = 0;
            ASSERT_TRUE(want >> x >> y);
            // Compared exactly, without tolerance, so the reader must arrive at the very number
            // the script computed.
            EXPECT_EQ(point.x, x);
            EXPECT_EQ(point.y, y);
        }
        // Ids start at 0, so the fifth element has 4.
        EXPECT_EQ(param.GetAt(4)->id, 4);
        // Read again, the elements follow those held.
        param.PrepareGSPSProcessing(&objects.info, 512, 256);
        EXPECT_EQ(param.GetAt(9)->id, 9);
        // One call removes both batches, the five elements first read and the five appended after
        // them.
        EXPECT_EQ(param.RemoveGSPSData(), 2);
        EXPECT_EQ(param.GetCount(), 0);
    }
}

// All the objects go through one call, so this also shows that a damaged object does not stop the
// ones after it from being read.
TEST(AnnotationGSPSTest, DamagedObjectsYieldNoElement)
{
    using namespace annotationgspstest;
    Objects objects;
    CXGSPSInfo& info = objects.info;
    info.m_nDisplayedBRHCColumn = info.m_nDisplayedBRHCRow = 511;
    const auto graphic = [&](int type, int units, std::vector<GSPSDoublePoint> points) {
        auto object = std::make_unique<GSPS_GRAPHIC_OBJECT>();
        object->nGraphicType = type;
        object->nUnits = units;
        // The stated number of points disagrees with the list in every object, including the good
        // one, so the reader has to go by the list and not by this number.
        object->nPoints = 99;
        object->points = std::move(points);
        info.TakeGraphicObject(std::move(object));
    };
    // No points at all, in both units: there is no first point to start a line from.
    graphic(GSPS_GRAPHIC_POLYLINE, GSPS_UNITS_PIXEL, {});
    graphic(GSPS_GRAPHIC_INTERPOLATED, GSPS_UNITS_DISPLAY, {});
    // Next come wrong point counts: three for an ellipse and a circle, two for a single point.
    graphic(GSPS_GRAPHIC_ELLIPSE, GSPS_UNITS_PIXEL, {{1, 1}, {2, 2}, {3, 3}});
    graphic(GSPS_GRAPHIC_CIRCLE, GSPS_UNITS_PIXEL, {{1, 1}, {2, 2}, {3, 3}});
    graphic(GSPS_GRAPHIC_POINT, GSPS_UNITS_PIXEL, {{1, 1}, {2, 2}});
    // Coordinates far outside the picture, in either unit, spoil the whole line even though its
    // second point is ordinary.
    graphic(GSPS_GRAPHIC_POLYLINE, GSPS_UNITS_PIXEL, {{1e9, 1}, {2, 2}});
    graphic(GSPS_GRAPHIC_POLYLINE, GSPS_UNITS_DISPLAY, {{1e9, 1e9}, {2, 2}});
    // NaN compares false with every number, so a range check has to be written in a way that does
    // not let it through.
    graphic(GSPS_GRAPHIC_POINT, GSPS_UNITS_DISPLAY, {{NAN, 0.5}});
    graphic(9, GSPS_UNITS_PIXEL, {{1, 1}});
    graphic(GSPS_GRAPHIC_POINT, GSPS_UNITS_DISPLAY, {{0.5, 0.5}});
    auto text = std::make_unique<GSPS_TEXT_OBJECT>();
    text->bAnchorPoint = 1;
    text->nAnchorPointUnits = GSPS_UNITS_DISPLAY;
    text->anchor = {1e9, -1e9};
    info.TakeTextObject(std::move(text));
    CVParamAnnotate2D param(nullptr);
    ASSERT_EQ(param.PrepareGSPSProcessing(&info, 512, 512), 2);
    // Eleven objects went in, one text and ten graphics. The text is numbered first, so the
    // graphics take ids 1 to 10.
    ASSERT_EQ(param.GetCount(), 1);
    // The good point is the last object; every object used up an id.
    EXPECT_EQ(param.GetAt(0)->id, 10);
    const auto* point = static_cast<ANNOTATE_GRAPHIC_OBJECT_POINT*>(
        static_cast<ANNOTATE_GRAPHIC_OBJECT*>(param.GetAt(0)->record)->shape);
    // Half of the 512 pixels is 256, in both directions.
    EXPECT_EQ(point->p0.x, 256);
    EXPECT_EQ(point->p0.y, 256);
    ANNOTATE_GRAPHIC_OBJECT target;
    // Entry 2 is the ellipse with three points. Called directly, the converter answers 0 and
    // leaves the target without a shape, so the caller is not left with a half-built one.
    EXPECT_EQ(param.ConvertGSPSGraphicObjToParam(info.m_graphicObjects[2], &target, &info), 0);
    EXPECT_EQ(target.shape, nullptr);
}

TEST(AnnotationGSPSTest, ATextWithoutALeaderIsWrittenWithoutAnAnchor)
{
    using namespace annotationgspstest;
    ViewFixture view;
    // With a leader the anchor is where it points, shown; without one (the anchor on the box's
    // corner, as the text tool stores it) the state holds the box alone.
    auto* leader = At(new ANNOTATE_ANNOTATION, {{50, 60, 0}, {60, 40, 0}, {120, 55, 0}});
    // The first two points are equal, which is how a text without a leader is recognised. The box
    // is the same as in the other record, so just the anchor can differ between the two results.
    auto* plain = At(new ANNOTATE_ANNOTATION, {{60, 40, 0}, {60, 40, 0}, {120, 55, 0}});
    leader->text = L"leader";
    plain->text = L"plain";
    CVAnnotationGSPSParts withLeader, without;
    ASSERT_EQ(view.param.ConvertAnnotationParamToGSPS(leader, withLeader), 2);
    ASSERT_EQ(view.param.ConvertAnnotationParamToGSPS(plain, without), 2);
    delete leader;
    delete plain;
    ASSERT_EQ(withLeader.Texts().size(), 1U);
    ASSERT_EQ(without.Texts().size(), 1U);
    EXPECT_EQ(withLeader.Texts()[0]->bAnchorPoint, 1);
    EXPECT_EQ(withLeader.Texts()[0]->bAnchorVisible, 1);
    EXPECT_DOUBLE_EQ(withLeader.Texts()[0]->anchor.x, 50);
    EXPECT_EQ(without.Texts()[0]->bAnchorPoint, 0);
    EXPECT_EQ(without.Texts()[0]->bAnchorVisible, 0);
    // Dropping the anchor must not drop the box as well, since it is then the only thing that
    // gives the text its place.
    EXPECT_EQ(without.Texts()[0]->bBoundingBox, 1);
    EXPECT_DOUBLE_EQ(without.Texts()[0]->boxTopLeft.x, 60);
    EXPECT_DOUBLE_EQ(without.Texts()[0]->boxBottomRight.y, 55);
    EXPECT_EQ(without.Texts()[0]->strText, L"plain");
}
