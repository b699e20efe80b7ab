// One record of the annotation text made into an element, by code.
#include "api/annotation/AnnotateRecordMaking.h"
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include "api/config/OptionIds.h"
#include "api/framework/ZeltoTrace.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vparamannotate2dread {
// True when a count stands between the code and the body; ReadRecord then cuts off eight
// characters for it.
bool HasCountPrefix(const CString& code);
// The gate before parsing: ReadRecord refuses a record whose head does not pass, so the readers
// below do not check its length again. The last argument chooses between the plain and the full
// form.
bool HeadFits(const CString& code, const CString& head, int count, bool plain);
} // namespace vparamannotate2dread

namespace vparamannotate2dreadtext {

// A presentation-state text object: its box corners and its text, in either form.
void ReadTextObject(vparamannotate2drecords::Made& made, const CString& code, const CString& head)
{
    auto* r = vparamannotate2drecords::Make<ANNOTATE_TEXT_OBJECT>(made, annotatekind::kTextObject);
    AnnotatePoint pts[2];
    CString unused;
    // The 4 is a number of coordinates, two for each point in pts. A text object has one text, so
    // the second output is thrown away.
    CVParamAnnotate2D::ParseXYValue2(code, head, 4, pts, r->text, unused);
    r->p0 = pts[0], r->p1 = pts[1], r->hasBox = 1, made.Groups(0, 0, 1, 0);
}

} // namespace vparamannotate2dreadtext

namespace vparamannotate2dreadsteps {

using vparamannotate2drecords::Made;
using namespace vparamannotate2drecords;

// A record read whole is placed: nothing of it is left to draw.
template <typename Record>
void Placed(Record* r)
{
    r->status = 4;
}

// Arrows, profiles, lines, angles, ratios and tables.
bool ReadLineRecord(Made& made, const CString& code, const CString& h)
{
    using namespace annotatekind;
    if (code == L"AR" || code == L"AS") {
        auto* r = Make<ANNOTATE_ANNOTATION_ARROW>(made, code == L"AR" ? kArrow : kStraightArrow);
        // The two forced strings do not act here. ReadFullRecord later writes them over style
        // fields 6 and 7, counted from 0, so an arrow has 1 and 0 there whatever its record says.
        FillFirst(r, ReadInts(h, 4), 2), Placed(r), made.Groups(1, 0, 0, 0), made.forced7 = L"1", made.forced8 = L"0";
        return true;
    }
    if (code == L"HT" || code == L"MP") {
        auto* r = Make<ANNOTATE_MEASURE_PROFILE>(made, kProfile);
        FillFirst(r, ReadInts(h, 4), 2), Placed(r), made.Groups(1, 0, 0, 0);
        return true;
    }
    if (code == L"CP" || code == L"L2" || code == L"LS") {
        auto* r = Make<ANNOTATE_MEASURE_LINE>(made, code == L"LS" ? kMeasureLine2 : kMeasureLine);
        // CP holds whole numbers, L2 and LS decimals, but the three points and their slots are the
        // same. Further pairs follow this pattern: AG with A2, CA with E1, CL with E2, CR with E3
        // and LL with E4.
        FillFirst(r, code == L"CP" ? ReadInts(h, 6) : ReadDecimals(h, 6), 3), Placed(r);
        made.Groups(1, 0, 1, 1), made.forced7 = L"1", made.forced8 = L"1";
        return true;
    }
    if (code == L"AG" || code == L"A2") {
        auto* r = Make<ANNOTATE_MEASURE_ANGLE>(made, kAngle);
        FillFirst(r, code == L"AG" ? ReadInts(h, 8) : ReadDecimals(h, 8), 4), Placed(r);
        made.Groups(1, 0, 1, 1), made.forced7 = L"0", made.forced8 = L"1";
        return true;
    }
    if (code == L"R1") {
        auto* r = Make<ANNOTATE_MEASURE_RATIO>(made, kRatio);
        FillFirst(r, ReadDecimals(h, 10), 5), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"MT") {
        auto* r = Make<ANNOTATE_MEASURE_TABLE>(made, kTable);
        // ReadInts returns a list even for a single point, so 2 coordinates are asked for and the
        // first element is taken.
        r->p0 = ReadInts(h, 2)[0], Placed(r), made.Groups(1, 0, 0, 0);
        return true;
    }
    // False means that the code is not of this group. Nothing has been put into made by then, so
    // ReadFullRecord can offer the record to the next reader.
    return false;
}

// The skeletal measurements: Cobb angles, centre lines, the spine and pelvis angles and the
// ratios of the chest and limbs.
bool ReadSkeletalRecord(Made& made, const CString& code, const CString& h)
{
    using namespace annotatekind;
    if (code == L"CA" || code == L"E1") {
        auto* r = Make<ANNOTATE_MEASURE_COBB_ANGLE>(made, kCobb);
        // Fourteen coordinates make seven points. The list names the slot for each one in turn, so
        // the sixth and seventh go to 6 and 8, and slots 5 and 7 are passed over.
        FillAt(r, code == L"CA" ? ReadInts(h, 14) : ReadDecimals(h, 14), {0, 1, 2, 3, 4, 6, 8}), Placed(r);
        made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"MA") {
        auto* r = Make<ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE>(made, kMultipleCobb);
        // This parser is given the record itself instead of returning points, so there is no
        // separate fill step.
        CVParamAnnotate2D::ParseXYValueforMultipleCobbAngle(h, r), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"SC") {
        auto* r = Make<ANNOTATE_MEASURE_SPINE_COBB_ANGLE>(made, kSpineCobb);
        r->simpleMode = h.Left(1) == L"0" ? 0 : 1;
        // The mode digit is not part of the first number, so the points are read from the second
        // character on.
        FillAt(r, ReadDecimals(h.Mid(1), 14), {0, 1, 2, 3, 4, 6, 8}), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"PR") {
        auto* r = Make<ANNOTATE_MEASURE_PARALLEL_LINE>(made, kParallelLine);
        // Sixteen coordinates make eight points, for slots 0 to 6 and 8; slot 7 is passed over.
        FillAt(r, ReadDecimals(h, 16), {0, 1, 2, 3, 4, 5, 6, 8}), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"AA") {
        auto* r = Make<ANNOTATE_MEASURE_ACETABULAR_ANGLE>(made, kAcetabular);
        FillAt(r, ReadDecimals(h, 20), {0, 1, 2, 3, 4, 5, 6, 8, 10, 12}), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"SB") {
        auto* r = Make<ANNOTATE_MEASURE_SPINE_BALANCE>(made, kSpineBalance);
        FillFirst(r, ReadDecimals(h, 14), 7), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"PA") {
        auto* r = Make<ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE>(made, kPelvicIncidence);
        FillAt(r, ReadDecimals(h, 14), {0, 1, 2, 3, 4, 6, 8}), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"CL" || code == L"E2") {
        auto* r = Make<ANNOTATE_MEASURE_CENTER_LINE>(made, kCenterLine);
        // Nine points: the first seven go to slots 0 to 6, the last two to 8 and 10.
        FillAt(r, code == L"CL" ? ReadInts(h, 18) : ReadDecimals(h, 18), {0, 1, 2, 3, 4, 5, 6, 8, 10}), Placed(r);
        made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"LA") {
        auto* r = Make<ANNOTATE_MEASURE_CENTER_LINE_ANGLE>(made, kCenterLineAngle);
        FillFirst(r, ReadInts(h, 26), 13), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"CR" || code == L"E3") {
        auto* r = Make<ANNOTATE_MEASURE_CT_RATIO>(made, kCTRatio);
        // Seven points are read, and slots 3 and 5 are passed over. Feet is called on the record
        // once the points are in place, so it must stay after FillAt.
        FillAt(r, code == L"CR" ? ReadInts(h, 14) : ReadDecimals(h, 14), {0, 1, 2, 4, 6, 7, 8}), Feet(r), Placed(r);
        made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"CT") {
        auto* r = Make<ANNOTATE_MEASURE_CT_RATIO2>(made, kCTRatio2);
        FillFirst(r, ReadDecimals(h, 22), 11), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    if (code == L"LL" || code == L"E4") {
        auto* r = Make<ANNOTATE_MEASURE_LIMB_LD>(made, kLimbLD);
        // Six points for slots 0, 1, 2, 4, 6 and 8, so 3, 5 and 7 are passed over. As with the
        // chest ratio, Feet follows the fill.
        FillAt(r, code == L"LL" ? ReadInts(h, 12) : ReadDecimals(h, 12), {0, 1, 2, 4, 6, 8}), Feet(r), Placed(r);
        made.Groups(1, 0, 1, 1);
        return true;
    }
    return false;
}

// The graphic shapes, which the option can read as area measurements instead.
bool ReadShapeRecord(Made& made, const CString& code, const CString& h, int count, int extra, bool areaShapes)
{
    using namespace annotatekind;
    if (code == L"FC") {
        auto* r = Make<ANNOTATE_MULTIPLE_CIRCLE>(made, kMultipleCircle);
        FillFirst(r, ReadInts(h, 4), 2), made.Groups(1, 0, 0, 0);
        return true;
    }
    if (code == L"OV" || code == L"RE" || code == L"RT") {
        // With the option on, the same text gives a different kind of element: RT becomes a
        // measured rectangle, OV and RE a measured ellipse. With it off, they stay graphic shapes.
        if (areaShapes) {
            auto* r = code == L"RT" ? Make<ANNOTATE_MEASURE_AREA_RECTANGLE>(made, kAreaRectangle)
                                    : Make<ANNOTATE_MEASURE_AREA_ELLIPSE>(made, kAreaEllipse);
            const Pts read = ReadInts(h, 4);
            // Two points without z are read, so z is 0 and the second corner also serves as p2. MR
            // and ME have a third point of their own for that.
            r->c0 = {read[0].x, read[0].y, 0, 0}, r->c1 = {read[1].x, read[1].y, 0, 0}, r->p2 = read[1], Placed(r);
            made.Groups(1, 1, 1, 1);
        } else if (code == L"RT") {
            auto* shape = new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE;
            FillFirst(shape, ReadInts(h, 4), 2);
            MakeGraphic(made, 6, shape), made.Groups(1, 1, 0, 0);
        } else {
            auto* shape = new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE;
            // RE carries a fifth number, the rotation, so it needs its own parser. OV is two
            // points alone.
            if (code == L"RE")
                CVParamAnnotate2D::ParseXYValueforEllipse(h, 5, shape->p, shape->rotation);
            else
                FillFirst(shape, ReadInts(h, 4), 2);
            MakeGraphic(made, 5, shape), made.Groups(1, 1, 0, 0);
        }
        return true;
    }
    if (code == L"CC") {
        auto* shape = new ANNOTATE_GRAPHIC_OBJECT_CIRCLE;
        FillFirst(shape, ReadInts(h, 4), 2);
        MakeGraphic(made, 4, shape), made.Groups(1, 1, 0, 0);
        return true;
    }
    if (code == L"FH") {
        auto* shape = new ANNOTATE_GRAPHIC_OBJECT_POLYLINE;
        // Here count is a number of segments, and each brings both its ends: 3 segments are 12
        // numbers. PL and FL below count points, at 2 numbers each.
        SegmentsToLine(shape->line, ReadInts(h, 4 * count), count);
        MakeGraphic(made, 2, shape), made.Groups(1, 0, 0, 0);
        return true;
    }
    if (code == L"PL" || code == L"FL") {
        ANNOTATE_GRAPHIC_OBJECT_POLYLINE* shape =
            code == L"PL" ? new ANNOTATE_GRAPHIC_OBJECT_POLYLINE : new ANNOTATE_GRAPHIC_OBJECT_FREEHAND;
        const Pts read = ReadInts(h, 2 * count);
        for (int i = 0; i < count; ++i)
            shape->line.AddPoint(read[static_cast<size_t>(i)]);
        // The flag comes from the fields after the style. A record that ends before them has 0
        // here, which leaves the second property group off.
        shape->fillApplicable = extra;
        MakeGraphic(made, code == L"PL" ? 2 : 7, shape), made.Groups(1, extra != 0 ? 1 : 0, 0, 0);
        return true;
    }
    return false;
}

// Texts, markings, memos and text boxes.
bool ReadTextRecord(Made& made, const CString& code, const CString& h)
{
    using namespace annotatekind;
    CString unused;
    if (code == L"TX") {
        vparamannotate2dreadtext::ReadTextObject(made, code, h);
        return true;
    }
    if (code == L"MK") {
        auto* r = Make<ANNOTATE_MARKING>(made, kMarking);
        CVParamAnnotate2D::ParseXYValue2(code, h, 4, r->p, r->text, unused), Placed(r), made.Groups(0, 1, 1, 0);
        return true;
    }
    if (code == L"MM") {
        auto* r = Make<ANNOTATE_MEMO>(made, kMemo);
        AnnotatePoint pts[2];
        CVParamAnnotate2D::ParseXYValue2(code, h, 4, pts, r->body, r->title);
        // The points were parsed into a local array so that the second one stays out of the
        // record.
        r->p[0] = pts[0], Placed(r), made.Groups(0, 0, 1, 1);
        return true;
    }
    if (code == L"BX") {
        auto* r = Make<ANNOTATE_ANNOTATION>(made, kTextBox);
        CVParamAnnotate2D::ParseXYValue2(code, h, 6, r->p, r->text, unused), Placed(r), made.Groups(1, 0, 1, 1);
        return true;
    }
    return false;
}

// Curves and areas.
bool ReadCurveAreaRecord(Made& made, const CString& code, const CString& h, int count)
{
    using namespace annotatekind;
    CString unused;
    if (code == L"MC" || code == L"C2") {
        auto* r = Make<ANNOTATE_MEASURE_CURVE>(made, kCurve);
        r->curveState = 4, made.Groups(1, 0, 1, 1);
        if (code == L"MC") {
            // MC has two numbers for each point and no labels, so the whole list is the curve. C2
            // has three numbers for each point.
            Curve(r->curve, ReadDecimals(h, 2 * count), count);
        } else {
            Pts read(static_cast<size_t>(count + 1));
            CVAnnotationText::ParseXYValue3for3D(h, 3 * count, read.data());
            // A C2 list holds the points of the curve first and the labels after them: count 7
            // gives 7 / 2 + 1 = 4 points on the curve and 3 labels. For count 0 the formula gives
            // 1, so the smaller of the two values is used for the curve.
            const int onCurve = count / 2 + 1;
            Curve(r->curve, read, std::min(onCurve, count));
            // Each label gets its own shared copy of the point, which outlives the local list.
            // With count 1 or 2 there are no labels and the loop does not run.
            for (int i = onCurve; i < count; ++i)
                r->labels.push_back(std::make_shared<AnnotatePoint>(read[static_cast<size_t>(i)]));
        }
        return true;
    }
    if (code == L"MR" || code == L"ME") {
        auto* r = code == L"MR" ? Make<ANNOTATE_MEASURE_AREA_RECTANGLE>(made, kAreaRectangle)
                                : Make<ANNOTATE_MEASURE_AREA_ELLIPSE>(made, kAreaEllipse);
        AnnotatePoint pts[3];
        CVParamAnnotate2D::ParseXYValue2(code, h, 6, pts, r->text, unused);
        r->c0 = {pts[0].x, pts[0].y, 0, 0}, r->c1 = {pts[1].x, pts[1].y, 0, 0}, r->p2 = pts[2], Placed(r);
        made.Groups(1, 1, 1, 1);
        return true;
    }
    if (code == L"M2") {
        auto* r = Make<ANNOTATE_MEASURE_AREA_CIRCLE>(made, kAreaCircle);
        CVParamAnnotate2D::ParseXYValue2(code, h, 6, r->p, r->text, unused), Placed(r), made.Groups(1, 1, 1, 1);
        return true;
    }
    if (code == L"MF" || code == L"F2") {
        auto* r = Make<ANNOTATE_MEASURE_AREA_FREEHAND>(made, kAreaFreehand);
        Pts read(static_cast<size_t>(count + 1));
        CVParamAnnotate2D::ParseXYValue2(code, h, 2 * count, read.data(), r->text, unused);
        // F2 puts one separate point after the outline. With count 1 the outline is empty and p is
        // that point; with count 0 there is none, the max keeps the outline at 0, and p falls back
        // to (-1, -1, -1) as for MF.
        const int outline = code == L"MF" ? count : std::max(0, count - 1);
        for (int i = 0; i < outline; ++i)
            r->outline.AddPoint(read[static_cast<size_t>(i)]);
        r->p = code == L"MF" || count < 1 ? AnnotatePoint(-1, -1, -1) : read[static_cast<size_t>(count - 1)];
        r->status = 3, made.Groups(1, 1, 1, 1);
        return true;
    }
    if (code == L"AC") {
        auto* r = Make<ANNOTATE_ANNOTATION_CURVE>(made, kAnnotationCurve);
        Pts read(static_cast<size_t>(count + 1));
        // The head style is an output of this parser too, so it needs no step of its own.
        CVParamAnnotate2D::ParseXYValueforAnnotationCurve(h, 2 * count, r->headStyle, read.data());
        Curve(r->curve, read, count), r->curveState = 4, made.Groups(1, 0, 1, 1);
        return true;
    }
    return false;
}

} // namespace vparamannotate2dreadsteps

// Makes an element from a record of the full form, or returns null when no reader knows the code.
// The readers create and fill the record; the style is applied here afterwards, because forced
// fields must go in before it and the corrections for MK and graphics after it.
OwnedAnnotateElement CVParamAnnotate2D::ReadFullRecord(const CString& rawCode, const CLOB_INFO& split, int count,
                                                       int extra)
{
    using namespace vparamannotate2drecords;
    using namespace annotatekind;
    const CString code = CString(rawCode).MakeUpper();
    const CString& h = split.head;
    Made made;
    using namespace vparamannotate2dreadsteps;
    // The option is looked up for these three codes alone, as the && stops earlier for the rest.
    // ReadShapeRecord gets the answer as a simple flag.
    const bool areaShapes =
        (code == L"OV" || code == L"RE" || code == L"RT") && Option(corbant::kOptionShowAreaValues) != 0;
    // The first reader that returns true ends the chain. Their codes do not overlap, so the order
    // does not change the result today; a code added to two readers would go to the earlier one.
    if (!ReadLineRecord(made, code, h) && !ReadSkeletalRecord(made, code, h) &&
        !ReadShapeRecord(made, code, h, count, extra, areaShapes) && !ReadTextRecord(made, code, h) &&
        !ReadCurveAreaRecord(made, code, h, count))
        return nullptr;
    // The split record is const, so the forced values go into a copy.
    CLOB_INFO style = split;
    // The readers set both forced strings or neither, so testing one is enough. L2 ends with 1 and
    // 1 in these fields, A2 with 0 and 1.
    if (made.forced7 != nullptr)
        style.fields[6] = made.forced7, style.fields[7] = made.forced8;
    SetProperties(made.element.get(), style, made.line, made.fill, made.font, made.box);
    if (code == L"MK")
        made.element->property.font.applicable = 3;
    if (made.element->kind == kGraphic) {
        auto* g = static_cast<ANNOTATE_GRAPHIC_OBJECT*>(made.element->record);
        // An FH line is not filled in this form, whatever its style says. The cast below holds
        // because ReadShapeRecord builds FH as a polyline.
        g->filled = code == L"FH" ? 0 : 1 - made.element->property.fill.noFill;
        if (code == L"FH")
            static_cast<ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(g->shape)->fillApplicable = 0;
    }
    return std::move(made.element);
}

// Reads the plain form, where the body has no style fields to cut off and fewer codes are known. A
// null result makes ReadRecord return 0.
OwnedAnnotateElement CVParamAnnotate2D::ReadPlainRecord(const CString& code, const CString& body, int count)
{
    using namespace vparamannotate2drecords;
    using namespace annotatekind;
    Made made;
    CString unused;
    if (code == L"OV" || code == L"RT") {
        // The shape is created empty and its points are written through the returned graphic. The
        // casts below must name the same class that was created for the code.
        auto* g = code == L"OV" ? MakeGraphic(made, 5, new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE)
                                : MakeGraphic(made, 6, new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE);
        const Pts read = ReadInts(body, 4);
        auto* points = code == L"OV" ? static_cast<ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(g->shape)->p
                                     : static_cast<ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(g->shape)->p;
        points[0] = read[0], points[1] = read[1];
    } else if (code == L"FH") {
        auto* shape = new ANNOTATE_GRAPHIC_OBJECT_POLYLINE;
        SegmentsToLine(shape->line, ReadInts(body, 4 * count), count);
        // Set to 1 here, while ReadFullRecord puts 0 for the same code. Nothing after
        // SetProperties changes it in this form.
        shape->fillApplicable = 1;
        MakeGraphic(made, 2, shape), made.Groups(1, 0, 0, 0);
    } else if (code == L"AR" || code == L"AS" || code == L"HT") {
        const Pts read = ReadInts(body, 4);
        if (code == L"HT") {
            auto* r = Make<ANNOTATE_MEASURE_PROFILE>(made, kProfile);
            FillFirst(r, read, 2), r->status = 4;
        } else {
            auto* r = Make<ANNOTATE_ANNOTATION_ARROW>(made, code == L"AR" ? kArrow : kStraightArrow);
            FillFirst(r, read, 2), r->status = 4;
        }
        made.Groups(1, 0, 0, 0);
    } else if (code == L"CP") {
        auto* r = Make<ANNOTATE_MEASURE_LINE>(made, kMeasureLine);
        // The plain line has two points but the record has three, so the third repeats the second:
        // (10, 10) and (50, 10) give p[2] = (50, 10).
        FillFirst(r, ReadInts(body, 4), 2), r->p[2] = r->p[1], r->status = 4, made.Groups(1, 0, 1, 1);
    } else if (code == L"TX") {
        vparamannotate2dreadtext::ReadTextObject(made, code, body);
    } else if (code == L"MM") {
        auto* r = Make<ANNOTATE_MEMO>(made, kMemo);
        AnnotatePoint pts[2];
        ParseXYValue2(code, body, 4, pts, r->body, r->title);
        r->p[0] = pts[0], r->status = 4, made.Groups(0, 0, 1, 1);
    } else if (code == L"AG") {
        auto* r = Make<ANNOTATE_MEASURE_ANGLE>(made, kAngle);
        // Three points are read where the full form has four, so the fourth repeats the third.
        FillFirst(r, ReadInts(body, 6), 3), r->p[3] = r->p[2], r->status = 4, made.Groups(1, 0, 1, 1);
        made.forced7 = L"0", made.forced8 = L"1";
    } else {
        return nullptr;
    }
    // With no style in the text, the fields keep the values a new CLOB_INFO has, apart from the
    // forced pair, which AG alone sets in this form.
    CLOB_INFO style;
    style.head = body;
    if (made.forced7 != nullptr)
        style.fields[6] = made.forced7, style.fields[7] = made.forced8;
    SetProperties(made.element.get(), style, made.line, made.fill, made.font, made.box);
    return std::move(made.element);
}

// Handles one record and returns 1 when an element was added, otherwise 0. The frame table, its
// switch and the number are carried from record to record and changed here, so the records must
// come in text order, starting with position 0.
int CVParamAnnotate2D::ReadRecord(const CString& code, CString body, int count, bool plain, int position,
                                  std::vector<int>& frames, bool& useFrameTable, int& number, const CString& whole)
{
    OwnedAnnotateElement element;
    int frame = 0;
    if (plain) {
        if (GetType(code) == 0 || !vparamannotate2dread::HeadFits(code, body, count, true))
            return 0;
        element = ReadPlainRecord(code, body, count);
    } else {
        CLOB_INFO split;
        // The cuts follow the order of the text: the head, then fields 0 to 13. What is left in
        // body after them decides which layout the record has.
        CVAnnotationText::ParseCommonElement(body, split.head, 0);
        for (int i = 0; i < 14; ++i)
            CVAnnotationText::ParseCommonElement(body, split.fields[i], 0);
        int extra = 0;
        const CString upper = CString(code).MakeUpper();
        if (!body.IsEmpty()) {
            for (int i = 14; i < 20; ++i)
                CVAnnotationText::ParseCommonElement(body, split.fields[i], 0);
            CString field;
            const bool shape = upper == L"PL" || upper == L"FL";
            // PL and FL have a fill flag after the frame index. With fewer than 3 characters left
            // the frame stays 0, and the one field that is read counts as the flag. SD, SL and PS
            // get no frame index either.
            if (shape ? body.GetLength() >= 3
                      : (!body.IsEmpty() && upper != L"SD" && upper != L"SL" && upper != L"PS")) {
                CVAnnotationText::ParseCommonElement(body, field, 0);
                frame = CVAnnotationText::ReadInt(field);
            }
            if (shape) {
                CVAnnotationText::ParseCommonElement(body, field, 0);
                extra = CVAnnotationText::ReadInt(field);
            }
            // A record with its own trailing fields turns the table off for itself and for those
            // after it, since the switch is turned on at position 0 alone.
            useFrameTable = false;
        } else {
            split.fields[14] = L"0", split.fields[15] = L"0", split.fields[17] = L"0", split.fields[19] = L"1";
            // The table is read once, at the first record, with the size the caller gave it. This
            // comes before the HeadFits test, so a first element that is refused still leaves the
            // later ones their frames.
            if (position == 0) {
                frames = FrameTableOf(whole, static_cast<int>(frames.size()));
                useFrameTable = true;
            }
        }
        if (!vparamannotate2dread::HeadFits(code, split.head, count, false))
            return 0;
        element = ReadFullRecord(code, split, count, extra);
    }
    // Leaving before the number is raised keeps the ids without gaps.
    if (element == nullptr)
        return 0;
    element->id = ++number;
    // The position counts refused records as well, which keeps it in line with the table. Past the
    // end of the table the frame is 0.
    element->frameIndex = useFrameTable
                              ? (position < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(position)] : 0)
                              : frame;
    // The pointer is taken from the stored element, because the local owner has been moved from.
    const ANNOTATE_INFO* kept = m_elements.emplace_back(std::move(element)).get();
    const int kind = kept->kind;
    if (kind == annotatekind::kAreaRectangle || kind == annotatekind::kAreaEllipse ||
        kind == annotatekind::kAreaCircle || kind == annotatekind::kAreaFreehand) {
        // The kind alone does not decide: OV, RE and RT also give area kinds when the option is
        // on, and those are not passed to AddTICInfo. So the code is tested as well.
        const CString upper = CString(code).MakeUpper();
        if (upper == L"MR" || upper == L"ME" || upper == L"M2" || upper == L"MF" || upper == L"F2")
            AddTICInfo(kept);
    }
    return 1;
}

std::vector<int> CVParamAnnotate2D::FrameTableOf(const CString& rest, int count)
{
    CString text = rest;
    // A piece is found by its closing backslash, so one is added where it is missing. Otherwise a
    // list at the very end would not be found.
    if (text.IsEmpty() || text[text.GetLength() - 1] != L'\\')
        text += L"\\";
    CString piece;
    // The rest begins with the backslash before the first element; the list is the piece
    // after the counted elements, none when the text holds fewer.
    int at = text.GetLength() > 0 && text[0] == L'\\' ? 1 : 0;
    int cuts = 0;
    // The loop makes one cut more than count. After a full run cuts is count + 1 and piece holds
    // the list.
    for (; cuts <= count; ++cuts) {
        const int next = text.Find(L'\\', at);
        if (next < 0)
            break;
        piece = text.Mid(at, next - at);
        at = next + 1;
    }
    // After an early break piece still holds the last element found, which must not be read as
    // frame numbers.
    if (cuts <= count)
        piece.Empty();
    std::vector<int> table(static_cast<size_t>(count), 0);
    // Each frame takes four characters, padded on the left. A list of 8 characters fills two
    // entries and ends the loop at i = 2; a value of -1 is stored as 0.
    for (int i = 0; i < count && 4 * i < piece.GetLength(); ++i) {
        CString entry = piece.Mid(4 * i, 4);
        const int value = CVAnnotationText::ReadInt(entry.TrimLeft());
        table[static_cast<size_t>(i)] = value == -1 ? 0 : value;
    }
    return table;
}

// Reads the whole annotation text: a count, a backslash, then the records. It returns 2 both when
// there is nothing to read and after a full walk, so the result does not tell the two apart.
int CVParamAnnotate2D::PrepareCLOBDataProcessing(CString text)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    int number = LastNumber();
    SetPseudoColor(text);
    // Trailing blanks go first, because the test for the end mark looks at the last three
    // characters.
    text.TrimRight();
    const int firstSlash = text.Find(L'\\');
    const int count = firstSlash < 0 ? 0 : CVAnnotationText::ReadInt(text.Left(firstSlash));
    // Without a backslash, or with a count below 1, the method ends here and leaves m_prepared as
    // it was.
    if (firstSlash < 0 || count < 1)
        return 2;
    // The plain form: an "\ED" end, or too few "|" for the count.
    bool plain = text.GetLength() >= 3 && text.Right(3).CompareNoCase(L"\\ED") == 0;
    if (!plain) {
        // With count 3 the limit is 13: up to 13 bars mean the plain form, 14 the full one. The
        // wide type keeps 5 * count from overflowing, and the loop stops as soon as the limit is
        // passed.
        const long long limit = 5LL * count - 2;
        long long bars = 0;
        for (int i = 1; i < text.GetLength() && bars <= limit; ++i)
            bars += text[i] == L'|' ? 1 : 0;
        plain = bars <= limit;
    }
    m_prepared = true;
    // The first backslash stays in front, and FrameTableOf steps over it.
    const CString rest = text.Mid(firstSlash);
    // More counted elements than the text could hold do not make a longer frame table.
    std::vector<int> frames(static_cast<size_t>(std::min(count, rest.GetLength())), 0);
    bool useFrameTable = false;
    bool frameListRead = false;
    int position = 0;
    annotaterecordwalk::ForEachRecord(rest, [&](const CString& record) {
        const CString code = record.Left(2);
        CString body = record.Mid(2);
        int n = 0;
        // For codes without a count, n stays 0 and the body is left whole.
        if (vparamannotate2dread::HasCountPrefix(code)) {
            n = CVAnnotationText::ReadInt(body.Left(8));
            body = body.Mid(8);
        }
        const int made = ReadRecord(code, body, n, plain, position, frames, useFrameTable, number, rest);
        // This is remembered separately because a later record can switch useFrameTable off, and
        // the list at the end must still be recognised.
        frameListRead = frameListRead || (position == 0 && useFrameTable);
        // The frame list of the older form is rewritten with the elements; the shutter record
        // is added back from the image's own text.
        const bool frameList = frameListRead && position == count;
        // A record that gave no element is kept word for word with a closing backslash, so its
        // text is not lost.
        if (made == 0 && !frameList && code != L"SD")
            m_keptRecords.push_back(record + L"\\");
        // Goes up for refused records too. With count 3 the elements stand at 0, 1 and 2, so the
        // frame list is at position 3.
        ++position;
    });
    return 2;
}
