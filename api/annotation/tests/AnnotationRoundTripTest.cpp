// The annotation text of every kind written, read back and written again; the write-back of
// an image's text keeping what the reader made no element of; broken texts read without a
// crash, their good elements kept.
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render3d/VParamAnnotate3D.h"

#include "AnnotationServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace annotationroundtriptest {

using annotationtestservices::Services;

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// Points differ in both coordinates, so one that is dropped or out of order changes the text: 0
// gives (10.25, 20.5) and 3 gives (31.25, 29.5). The depth stays 0.
AnnotatePoint PointAt(int i)
{
    return {10.25 + 7 * i, 20.5 + 3 * i, 0.0};
}

template <typename Record>
Record* WithPoints(Record* record)
{
    int i = 0;
    for (AnnotatePoint& point : record->p)
        point = PointAt(i++);
    return record;
}

template <typename Record>
Record* WithTexts(Record* record)
{
    for (CString& text : record->texts)
        text = L"v";
    return WithPoints(record);
}

ANNOTATE_INFO* Element(int kind, ANNOTATE_BASIC* record, int frame = 2)
{
    auto* element = new ANNOTATE_INFO;
    // The defaults come first, since the lines after it set only some of the properties and must
    // not be overwritten.
    CVParamAnnotate2D::InitPropertyValue(element);
    element->property.valid = 1;
    element->property.line.colour = 0x0000FF;
    element->note1 = L"n1";
    element->kind = kind;
    element->frameIndex = frame;
    element->record = record;
    return element;
}

// A graphic is two records, the shape hanging from the graphic object, and the type number has to
// go with the shape's class: 2 polyline, 4 circle, 5 ellipse, 6 rectangle, 7 freehand. The
// element's kind is kGraphic for them all, so only the code tells them apart.
ANNOTATE_INFO* Graphic(int type, ANNOTATE_BASIC* shape, int filled = 0)
{
    auto* graphic = new ANNOTATE_GRAPHIC_OBJECT;
    graphic->graphicType = type;
    graphic->filled = filled;
    graphic->shape = shape;
    return Element(annotatekind::kGraphic, graphic);
}

template <typename Line>
Line* WithLine(Line* line, int points)
{
    for (int i = 0; i < points; ++i)
        line->AddPoint(PointAt(i));
    return line;
}

struct Kind {
    // The two letters the 2D form must put at the head of the element's text.
    const char* code;
    // A maker and not an element, because a parameter takes over what it is given and each test
    // needs one of its own.
    std::function<ANNOTATE_INFO*()> make;
};

// One entry for each code, not for each kind: MC and C2 are both kCurve, MF and F2 both
// kAreaFreehand, and the graphics share kGraphic. A code added here is covered by both round-trip
// tests that walk the list.
std::vector<Kind> EveryKind()
{
    using namespace annotatekind;
    return {
        {"BX", [] { auto* r = WithPoints(new ANNOTATE_ANNOTATION); r->text = L"boxed"; return Element(kTextBox, r); }},
        {"MM", [] {
             // A memo keeps its first point alone.
             auto* r = new ANNOTATE_MEMO;
             r->p[0] = PointAt(0), r->title = L"title", r->body = L"body";
             return Element(kMemo, r);
         }},
        {"MK", [] { auto* r = WithPoints(new ANNOTATE_MARKING); r->text = L"mark"; return Element(kMarking, r); }},
        {"AR", [] { return Element(kArrow, WithPoints(new ANNOTATE_ANNOTATION_ARROW)); }},
        {"AS", [] { return Element(kStraightArrow, WithPoints(new ANNOTATE_ANNOTATION_ARROW)); }},
        {"L2", [] { return Element(kMeasureLine, WithPoints(new ANNOTATE_MEASURE_LINE)); }},
        {"LS", [] { return Element(kMeasureLine2, WithPoints(new ANNOTATE_MEASURE_LINE)); }},
        {"A2", [] { return Element(kAngle, WithPoints(new ANNOTATE_MEASURE_ANGLE)); }},
        {"MC", [] { auto* r = new ANNOTATE_MEASURE_CURVE; WithLine(&r->curve, 4); return Element(kCurve, r); }},
        {"C2", [] {
             // The same kind and record as MC above, but with two labels where that one has none,
             // and C2 is the code expected.
             auto* r = new ANNOTATE_MEASURE_CURVE;
             WithLine(&r->curve, 3);
             for (int i = 0; i < 2; ++i)
                 r->labels.push_back(std::make_shared<AnnotatePoint>(5.0 + i, 6.0 + i, 12.5));
             return Element(kCurve, r);
         }},
        {"MR", [] {
             auto* r = new ANNOTATE_MEASURE_AREA_RECTANGLE;
             r->c0 = {10, 20, 0, 0}, r->c1 = {30, 40, 0, 0}, r->p2 = {50, 60, 0}, r->text = L"Area : 2";
             return Element(kAreaRectangle, r);
         }},
        {"ME", [] {
             auto* r = new ANNOTATE_MEASURE_AREA_ELLIPSE;
             r->c0 = {11, 21, 0, 0}, r->c1 = {31, 41, 0, 0}, r->text = L"Area : 3";
             return Element(kAreaEllipse, r);
         }},
        {"MF", [] {
             // With p at -1 in all three places the expected code is MF; F2 below has a real p and
             // one point more.
             auto* r = new ANNOTATE_MEASURE_AREA_FREEHAND;
             WithLine(&r->outline, 4), r->p = {-1, -1, -1}, r->text = L"Area : 4";
             return Element(kAreaFreehand, r);
         }},
        {"F2", [] {
             auto* r = new ANNOTATE_MEASURE_AREA_FREEHAND;
             WithLine(&r->outline, 5), r->p = {70, 80, 0}, r->text = L"Area : 5";
             return Element(kAreaFreehand, r);
         }},
        {"CC", [] { return Graphic(4, WithPoints(new ANNOTATE_GRAPHIC_OBJECT_CIRCLE), 1); }},
        {"RE", [] {
             // RE is the one graphic for which the slice view form has no body, so the test of
             // that form must pick it out by its code and not by its kind.
             auto* e = WithPoints(new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE);
             e->rotation = 1.5;
             return Graphic(5, e);
         }},
        {"RT", [] { return Graphic(6, WithPoints(new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE)); }},
        {"PL", [] {
             auto* l = new ANNOTATE_GRAPHIC_OBJECT_POLYLINE;
             WithLine(&l->line, 3);
             l->fillApplicable = 1;
             return Graphic(2, l, 1);
         }},
        {"FL", [] { auto* l = new ANNOTATE_GRAPHIC_OBJECT_FREEHAND;
             WithLine(&l->line, 4);
             return Graphic(7, l); }},
        {"TX", [] {
             auto* r = new ANNOTATE_TEXT_OBJECT;
             r->hasBox = 1, r->p0 = {1, 2, 0}, r->p1 = {30, 40, 0}, r->text = L"text";
             return Element(kTextObject, r);
         }},
        {"E1", [] { return Element(kCobb, WithTexts(new ANNOTATE_MEASURE_COBB_ANGLE)); }},
        {"E2", [] { return Element(kCenterLine, WithTexts(new ANNOTATE_MEASURE_CENTER_LINE)); }},
        {"E3", [] { return Element(kCTRatio, WithTexts(new ANNOTATE_MEASURE_CT_RATIO)); }},
        {"E4", [] { return Element(kLimbLD, WithTexts(new ANNOTATE_MEASURE_LIMB_LD)); }},
        {"MP", [] { return Element(kProfile, WithPoints(new ANNOTATE_MEASURE_PROFILE)); }},
        {"MT", [] { auto* r = new ANNOTATE_MEASURE_TABLE; r->p0 = {3, 4, 0}; return Element(kTable, r); }},
        {"R1", [] { return Element(kRatio, WithTexts(new ANNOTATE_MEASURE_RATIO)); }},
        {"LA", [] { return Element(kCenterLineAngle, WithTexts(new ANNOTATE_MEASURE_CENTER_LINE_ANGLE)); }},
        {"MA", [] {
             auto* r = new ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE;
             // The points are held by shared pointers and can be any number. The text states that
             // number, as the broken texts further down show with their 0 and 99.
             for (int i = 0; i < 6; ++i)
                 r->points.push_back(std::make_shared<AnnotatePoint>(PointAt(i)));
             r->p = {9, 9, 0}, r->flags = {1, 0, 1};
             return Element(kMultipleCobb, r);
         }},
        {"FC", [] { return Element(kMultipleCircle, WithPoints(new ANNOTATE_MULTIPLE_CIRCLE)); }},
        {"AC", [] {
             auto* r = new ANNOTATE_ANNOTATION_CURVE;
             WithLine(&r->curve, 3), r->headStyle = 103;
             return Element(kAnnotationCurve, r);
         }},
        {"M2", [] { auto* r = WithPoints(new ANNOTATE_MEASURE_AREA_CIRCLE); r->text = L"Area : 6"; return Element(kAreaCircle, r); }},
        {"SC", [] { auto* r = WithTexts(new ANNOTATE_MEASURE_SPINE_COBB_ANGLE); r->simpleMode = 1; return Element(kSpineCobb, r); }},
        {"PR", [] { return Element(kParallelLine, WithTexts(new ANNOTATE_MEASURE_PARALLEL_LINE)); }},
        {"AA", [] { return Element(kAcetabular, WithTexts(new ANNOTATE_MEASURE_ACETABULAR_ANGLE)); }},
        {"SB", [] { return Element(kSpineBalance, WithTexts(new ANNOTATE_MEASURE_SPINE_BALANCE)); }},
        {"PA", [] { return Element(kPelvicIncidence, WithTexts(new ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE)); }},
        {"CT", [] { return Element(kCTRatio2, WithTexts(new ANNOTATE_MEASURE_CT_RATIO2)); }},
    };
}

// The reader sets the two carried line settings of arrows, distances and angles whatever the
// text holds; elements drawn by their tools carry the same.
ANNOTATE_INFO* AsDrawn(ANNOTATE_INFO* element)
{
    using namespace annotatekind;
    // Arrows carry 1 and 0, distances 1 and 1, angles 0 and 1; other kinds keep what they were
    // made with. Without this the reader would change the settings and the second text would
    // differ from the first.
    _ANNOTATE_PROPERTY_LINE& line = element->property.line;
    if (element->kind == kArrow || element->kind == kStraightArrow)
        line.lineParam1 = 1, line.lineParam2 = 0;
    else if (element->kind == kMeasureLine || element->kind == kMeasureLine2)
        line.lineParam1 = 1, line.lineParam2 = 1;
    else if (element->kind == kAngle)
        line.lineParam1 = 0, line.lineParam2 = 1;
    return element;
}

CString Written(CVParamAnnotate2D& param)
{
    CString text;
    param.ConvertAnnotation2CLOBData(text, 0);
    return text;
}

// The same parameter class, but the form with depth that the slice views use. It has to be read
// with PrepareCLOBDataProcessingfor3D, not with the plain reader.
CString Written3D(CVParamAnnotate2D& param)
{
    CString text;
    param.ConvertAnnotation2CLOBDatafor3D(text);
    return text;
}

} // namespace annotationroundtriptest

// Text is compared with text, so that a field the reader loses or changes shows in the second
// writing without a comparison of each record's own members.
TEST(AnnotationRoundTripTest, EveryKindWrittenReadBackAndWrittenAgainGivesTheSameText)
{
    using namespace annotationroundtriptest;
    Services services;
    for (const Kind& kind : EveryKind()) {
        SCOPED_TRACE(kind.code);
        CVParamAnnotate2D param(nullptr);
        param.AddElement(AsDrawn(kind.make()));
        // An arrow after it shows that nothing of the element spills into the next one.
        param.AddElement(AsDrawn(Element(annotatekind::kArrow, WithPoints(new ANNOTATE_ANNOTATION_ARROW), 1)));
        const CString text = Written(param);
        // The count 2 and a backslash come first, so the code stands at positions 2 and 3.
        ASSERT_EQ(Narrow(text.Mid(2, 2)), kind.code);
        CVParamAnnotate2D back(nullptr);
        back.PrepareCLOBDataProcessing(text);
        ASSERT_EQ(back.GetCount(), 2) << Narrow(text);
        EXPECT_EQ(back.GetAt(0)->kind, param.GetAt(0)->kind);
        EXPECT_EQ(back.GetAt(0)->frameIndex, 2);
        EXPECT_EQ(back.GetAt(0)->note1, L"n1");
        EXPECT_EQ(back.GetAt(1)->frameIndex, 1);
        EXPECT_EQ(Narrow(Written(back)), Narrow(text));
    }
}

TEST(AnnotationRoundTripTest, TheSliceViewFormWrittenReadBackAndWrittenAgainGivesTheSameText)
{
    using namespace annotationroundtriptest;
    for (const Kind& kind : EveryKind()) {
        SCOPED_TRACE(kind.code);
        CVParamAnnotate2D param(nullptr);
        ANNOTATE_INFO* element = AsDrawn(kind.make());
        // The form reads every element on frame 0.
        element->frameIndex = 0;
        // These six kinds and the graphic RE get no body in this form. The kind is looked at
        // before AddElement takes the element over.
        const bool written = element->kind != annotatekind::kTextObject && element->kind != annotatekind::kRatio &&
                             element->kind != annotatekind::kCenterLineAngle &&
                             element->kind != annotatekind::kMultipleCobb &&
                             element->kind != annotatekind::kMultipleCircle &&
                             element->kind != annotatekind::kAnnotationCurve && std::string(kind.code) != "RE";
        param.AddElement(element);
        param.AddElement(AsDrawn(Element(annotatekind::kArrow, WithPoints(new ANNOTATE_ANNOTATION_ARROW), 0)));
        const CString text = Written3D(param);
        CVParamAnnotate2D back(nullptr);
        back.PrepareCLOBDataProcessingfor3D(text);
        // A kind the form has no body for reads as nothing and writes as an empty body.
        ASSERT_EQ(back.GetCount(), written ? 2 : 1) << Narrow(text);
        EXPECT_EQ(back.GetAt(back.GetCount() - 1)->kind, annotatekind::kArrow);
        // Without a body the element is lost on reading, and a second text would count 1 instead
        // of 2.
        if (written) {
            EXPECT_EQ(Narrow(Written3D(back)), Narrow(text));
        }
    }
}

// The stored text is read and then written back to an instance that holds the same text. What the
// reader passed over must reappear as it stood and in its place, and the count covers it: an arrow
// and three pieces of other writers stay at 4.
TEST(AnnotationRoundTripTest, TheWriteBackKeepsWhatTheReaderMadeNoElementOf)
{
    using namespace annotationroundtriptest;
    Services services;
    const CString arrow = L"AR 100 200 150 250|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|";
    // Read back, an arrow carries its first line setting.
    const CString drawnArrow = L"AR 100 200 150 250|255255 80|||0|0|1|1|0|0||0|1|||0|0||0||0|0|";
    const CString shutter = L"SD  10  20 110 120 1       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||";
    // In the last case the closing "   0   3" lists a frame for each of the two arrows. The result
    // has no such list; each frame stands at the end of its own element, "|0|0|" for the first and
    // "|0|3|" for the second.
    const struct {
        const char* name;
        CString stored;
        CString written;
    } cases[] = {
        {"a refused head and the shutter", L"2\\AR   1   2   3   4 0       0|   0   0   0|\\" + shutter + L"\\",
         L"2\\AR   1   2   3   4 0       0|   0   0   0|\\" + shutter + L"\\"},
        {"other writers' elements after an arrow",
         L"4\\" + arrow + L"\\VM1|2|3\\QQ what|is|this\\SL1,2,3.000000,4.000000,1.2.3\\",
         L"4\\" + drawnArrow + L"\\VM1|2|3\\QQ what|is|this\\SL1,2,3.000000,4.000000,1.2.3\\"},
        {"a palette the view does not write", L"2\\" + arrow + L"\\PS" + CString(L' ', 2304) + L"\\",
         L"2\\" + drawnArrow + L"\\PS" + CString(L' ', 2304) + L"\\"},
        {"the older form's frame list is not kept",
         L"2\\AR 100 200 150 250|  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||\\AR   1   2   3   4|  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||\\   0   3\\",
         L"2\\AR 100 200 150 250|  0255255|||0|0|1|1|0|0||0|0|||0|0||0||0|0|\\AR   1   2   3   4|  0255255|||0|0|1|1|0|0||0|0|||0|0||0||0|3|\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVDataInstanceInfo instance;
        instance.SetOldAnnotation(c.stored);
        CVParamAnnotate2D param(nullptr);
        param.PrepareCLOBDataProcessing(c.stored);
        ASSERT_EQ(param.UpdatePSToData(&instance, nullptr), 2);
        EXPECT_EQ(Narrow(instance.GetAnnotation()), Narrow(c.written));
        // Written back again, nothing doubles.
        ASSERT_EQ(param.UpdatePSToData(&instance, nullptr), 2);
        EXPECT_EQ(Narrow(instance.GetAnnotation()), Narrow(c.written));
    }
}

// The number at the head of a text does not decide: 99 before a single arrow gives 1 element, and
// 1 before three arrows gives 3. The closing backslash does matter, for without it even a good
// arrow is not taken.
TEST(AnnotationRoundTripTest, BrokenTextsKeepTheirGoodElementsAndNeverCrash)
{
    using namespace annotationroundtriptest;
    Services services;
    // Begins with a backslash, so that a text is a count, some of these and a last backslash.
    // Where the piece before already ends in one, Mid(1) leaves this one out.
    const CString arrow = L"\\AR   1   2   3   4|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|";
    CString tenMegabytes = L"150000";
    // Each arrow is 63 characters, so 150000 of them make about 9.5 million. A reader that went
    // back to the start for each element would take far too long.
    for (int i = 0; i < 150000; ++i)
        tenMegabytes += arrow;
    tenMegabytes += L"\\";
    const struct {
        const char* name;
        CString text;
        // What the 2D reader has to find. A multiple Cobb angle of no points still counts as an
        // element, so its text gives 2; with 99 points claimed and too few given it is dropped,
        // and the arrow alone gives 1.
        int elements;
    } cases[] = {
        {"a count that lies high", L"99" + arrow + L"\\", 1},
        {"a count that lies low", L"1" + arrow + arrow + arrow + L"\\", 3},
        {"a count beyond an int", L"99999999999999" + arrow + L"\\", 1},
        {"a cut element after a good one", L"2" + arrow + L"\\AR   1   2|255", 1},
        {"a short head", L"2\\AR   1   2|255255 80|||0|0|1|0|0|0||0|1|||0|0||0||0|0|" + arrow + L"\\", 1},
        {"no backslash at the end", L"1" + arrow, 0},
        {"a multiple Cobb angle of no points", L"2\\MA 0   0   0|255||||||||||||||||||||" + arrow + L"\\", 2},
        {"a multiple Cobb angle of 99 points claimed", L"2\\MA99   1   2|255||||||||||||||||||||" + arrow + L"\\", 1},
        {"a curve count far beyond its points", L"2\\MC99999999   1.000000|0||||||||||||||||||||" + arrow + L"\\", 1},
        {"a negative point count", L"2\\PL      -5   1   2|0|||||||||||||||||||||0|" + arrow + L"\\", 1},
        {"unknown codes", L"3\\ZZ|1|2\\??\\" + arrow.Mid(1) + L"\\", 1},
        {"an older text whose frame list is junk",
         L"1\\AR 100 200 150 250|  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||\\x!y#zz-1\\", 1},
        {"only separators", L"5\\\\\\\\\\\\", 0},
        {"nothing but a count", L"3", 0},
        {"ten megabytes of arrows", tenMegabytes, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVParamAnnotate2D param(nullptr);
        // Broken input is not reported: the answer is 2 for each text, and only the count tells
        // what was read.
        EXPECT_EQ(param.PrepareCLOBDataProcessing(c.text), 2);
        EXPECT_EQ(param.GetCount(), c.elements);
        CVParamAnnotate2D slices(nullptr);
        // The other two readers are given a text that is not in their form; the answer alone is
        // checked, not what they make of it.
        EXPECT_EQ(slices.PrepareCLOBDataProcessingfor3D(c.text), 2);
        CVParamAnnotate3D volume;
        EXPECT_EQ(volume.PrepareCLOBDataProcessingfor3D(c.text), 2);
    }
}

TEST(AnnotationRoundTripTest, TheSliceViewFormOfAnArrowKeepsItsDepth)
{
    using namespace annotationroundtriptest;
    CVParamAnnotate2D param(nullptr);
    auto* arrow = new ANNOTATE_ANNOTATION_ARROW;
    arrow->p[0] = {10, 20, 30}, arrow->p[1] = {40, 50, 60};
    param.AddElement(Element(annotatekind::kArrow, arrow, 0));
    const CString text = Written3D(param);
    EXPECT_EQ(Narrow(text), "1\\AR  10.000000  20.000000  30.000000  40.000000  50.000000  60.000000"
                            "|255  0  0|||0|0|1|0|0|0||0|1|n1||0|0||0||0|0|\\");
    CVParamAnnotate2D back(nullptr);
    back.PrepareCLOBDataProcessingfor3D(text);
    ASSERT_EQ(back.GetCount(), 1);
    const auto* read = static_cast<const ANNOTATE_ANNOTATION_ARROW*>(back.GetAt(0)->record);
    EXPECT_EQ(back.GetAt(0)->kind, annotatekind::kArrow);
    EXPECT_EQ(read->p[0].z, 30);
    EXPECT_EQ(read->p[1].x, 40);
    EXPECT_EQ(read->status, 4);
}

TEST(AnnotationRoundTripTest, TheVolumesOwnFormWrittenReadBackAndWrittenAgainGivesTheSameText)
{
    using namespace annotationroundtriptest;
    using namespace annotatekind;
    CVParamAnnotate3D param;
    auto* text = new ANNOTATE_ANNOTATION;
    // A bar separates fields in this form, so the one in the text comes back as the full-width bar
    // U+FF5C. The text is changed once and then stays the same, which is why the second writing
    // can still match the first.
    text->p[0] = {1, 2, 3}, text->p[1] = {4, 5, 6}, text->p[2] = {7, 8, 9}, text->text = L"a|b";
    param.AddElement(Element(kText3D, text, 0));
    auto* arrow = new ANNOTATE_ANNOTATION_ARROW;
    arrow->p[0] = {10, 20, 30}, arrow->p[1] = {40, 50, 60};
    ANNOTATE_INFO* arrowElement = Element(kArrow3D, arrow, 0);
    // Lowest byte first the parts are 255, 255 and 80, which the form writes in columns of three
    // as "255255 80".
    arrowElement->property.line.colour = 255 | (255 << 8) | (80 << 16);
    param.AddElement(arrowElement);
    auto* distance = new ANNOTATE_MEASURE_LINE;
    for (int i = 0; i < 4; ++i)
        distance->p[i] = {1.5 * i, 2.5 * i, -3.25 * i};
    distance->text = L"12.5 mm";
    param.AddElement(Element(kMeasureLine3D, distance, 0));
    auto* curve = new ANNOTATE_MEASURE_CURVE;
    WithLine(&curve->curve, 3);
    param.AddElement(Element(kCurve3D, curve, 0));
    // AddElement takes a kind that setting by id refuses, so the list can hold an element for
    // which the form has no body.
    param.AddElement(Element(kArrow, new ANNOTATE_ANNOTATION_ARROW, 0));
    CString written;
    ASSERT_EQ(param.ConvertAnnotation2CLOBDatafor3D(written), 1);
    // The arrow's style, as the volume's form writes it.
    EXPECT_NE(written.Find(L"|255255 80|||0|0|1|0|0|0||0|0|||0|0||0||0|\\"), -1) << Narrow(written);
    // A 2D kind has an empty body and still counts.
    EXPECT_EQ(Narrow(written.Left(2)), "5\\");
    // The first of the two backslashes closes the curve, the second closes the empty body behind
    // it.
    EXPECT_EQ(Narrow(written.Right(2)), "\\\\");
    CVParamAnnotate3D back;
    EXPECT_EQ(back.PrepareCLOBDataProcessingfor3D(written), 2);
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.GetAt(0)->kind, kText3D);
    EXPECT_EQ(static_cast<const ANNOTATE_ANNOTATION*>(back.GetAt(0)->record)->text, L"a\uFF5Cb");
    EXPECT_EQ(back.GetAt(2)->kind, kMeasureLine3D);
    EXPECT_EQ(static_cast<const ANNOTATE_MEASURE_LINE*>(back.GetAt(2)->record)->p[3].z, -9.75);
    EXPECT_EQ(static_cast<const ANNOTATE_MEASURE_LINE*>(back.GetAt(2)->record)->text, L"12.5 mm");
    // The reader numbers the elements from 0 in the order it meets them, so the fourth has 3.
    EXPECT_EQ(back.GetAt(3)->id, 3);
    EXPECT_EQ(back.GetAt(1)->property.valid, 1);
    // The empty body of the 2D kind reads as nothing; the rest is written as it was.
    back.AddElement(Element(kArrow, new ANNOTATE_ANNOTATION_ARROW, 0));
    // The added arrow stands last, as in the first list, so the count of 5 and the closing
    // separators can agree again.
    CString again;
    back.ConvertAnnotation2CLOBDatafor3D(again);
    EXPECT_EQ(Narrow(again), Narrow(written));
    // With nothing to write the answer is 0 and the caller's string is left as it was, not
    // emptied.
    CString untouched = L"kept";
    CVParamAnnotate3D empty;
    EXPECT_EQ(empty.ConvertAnnotation2CLOBDatafor3D(untouched), 0);
    EXPECT_EQ(untouched, L"kept");
}
