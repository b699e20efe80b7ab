// The 2D parameter's 3D form of the annotation text read back: every point with x, y and z in
// the 11-character decimal form, no plain or older form, no frame list.
#include "api/annotation/AnnotateRecordMaking.h"
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include <mutex>

namespace vparamannotate2dread3d {

using vparamannotate2drecords::Pts;

// The vector gets one slot more than the points asked for, so element 0 exists even when points is
// 0. The parser counts coordinates, not points: 2 points ask for 6 numbers and give a vector of 3,
// so callers go by their own count and not by the size of the result.
Pts ReadPoints3D(const CString& head, int points)
{
    Pts read(static_cast<size_t>(points + 1));
    CVAnnotationText::ParseXYValue3for3D(head, 3 * points, read.data());
    return read;
}

// Points and a counted text from the left.
Pts ReadPointsAndText3D(const CString& code, const CString& head, int points, CString& first, CString& second)
{
    // Keeps the same spare slot as ReadPoints3D. The two strings are outputs; callers whose kind
    // has a single text pass a throwaway for the second.
    Pts read(static_cast<size_t>(points + 1));
    CVAnnotationText::ParseXYValue2for3D(code, head, 3 * points, read.data(), first, second);
    return read;
}

// One row of the table below: a code, its number of points, and whether a text belongs to the head
// as well. A negative number of points means that the record's own count is used.
struct Shape3D {
    const wchar_t* code;
    int points;
    bool texted;
};

// The fixed heads of the form, by code; counted kinds give their count instead.
bool NeedOf3D(const CString& code, int count, Shape3D& need)
{
    // This table and the branches of ReadRecord3D must be kept in step. A code absent here is
    // refused before a branch is tried, and a row without its own branch would fall into the last
    // else and be built as a freehand. AC has no row because ReadRecord3D handles it before the
    // lookup.
    static const Shape3D kShapes[] = {
        {L"AR", 2, false}, {L"AS", 2, false}, {L"L2", 3, false}, {L"LS", 3, false}, {L"A2", 4, false},
        {L"E1", 7, false}, {L"SC", 7, false}, {L"PR", 8, false}, {L"PA", 7, false}, {L"AA", 10, false},
        {L"SB", 7, false}, {L"E2", 9, false}, {L"E3", 9, false}, {L"CT", 11, false}, {L"E4", 8, false},
        {L"OV", 2, false}, {L"RT", 2, false}, {L"TX", 2, true},   {L"MK", 2, true},   {L"MM", 2, true},
        {L"BX", 3, true},  {L"MR", 3, true},  {L"ME", 3, true},  {L"M2", 3, true},  {L"MP", 2, false},
        {L"MT", 1, false}, {L"CC", 2, false}, {L"MC", -1, false}, {L"PL", -1, false}, {L"FL", -1, false},
        {L"MF", -1, true}, {L"F2", -1, true},
    };
    for (const Shape3D& shape : kShapes)
        if (code == shape.code) {
            // The row is copied before the count goes in, since the table is shared by all calls.
            // With count 12, PL turns from -1 into 12 points, while AR stays at 2 whatever the
            // count.
            need = shape;
            if (need.points < 0)
                need.points = count;
            return true;
        }
    return false;
}

} // namespace vparamannotate2dread3d

// Builds one element from a split record, or returns null when the code is unknown or the head
// does not fit it. The code must come in upper case, as the comparisons are exact. A branch makes
// the record, fills its points and state and chooses the property groups; the shared tail then
// applies the style.
OwnedAnnotateElement CVParamAnnotate2D::ReadRecord3D(const CString& code, const CLOB_INFO& split, int count, int extra)
{
    using namespace vparamannotate2drecords;
    using namespace vparamannotate2dread3d;
    using namespace annotatekind;
    const CString& h = split.head;
    Made made;
    CString unused;
    // Each point takes two 11-character numbers and the style three characters more, so 5 points
    // need a head of exactly 113 characters. The bounds on count are tested before the product,
    // which keeps 22 * count well inside an int and limits the allocation.
    if (code == L"AC") {
        // Two-dimensional decimal points and the head style.
        if (count < 0 || count > 1000000 || h.GetLength() != 22 * count + 3)
            return nullptr;
        auto* r = Make<ANNOTATE_ANNOTATION_CURVE>(made, kAnnotationCurve);
        Pts read(static_cast<size_t>(count + 1));
        ParseXYValueforAnnotationCurve(h, 2 * count, r->headStyle, read.data());
        Curve(r->curve, read, count), r->curveState = 4, made.Groups(1, 0, 1, 1);
    } else {
        Shape3D need{nullptr, 0, false};
        // The spine Cobb angle's head begins with its one-digit mode.
        const CString points = code == L"SC" ? h.Mid(1) : h;
        // The checks come before a record is made or a point is read: first the code, then the cap
        // on count, then the head against the points and text it needs.
        if (!NeedOf3D(code, count, need) || count > 1000000 ||
            !annotaterecordwalk::HeadFits3D(code, points, need.points, need.texted))
            return nullptr;
        const int n = need.points;
        if (code == L"AR" || code == L"AS") {
            auto* r = Make<ANNOTATE_ANNOTATION_ARROW>(made, code == L"AR" ? kArrow : kStraightArrow);
            FillFirst(r, ReadPoints3D(h, 2), 2), r->status = 4, made.Groups(1, 0, 0, 0);
        } else if (code == L"L2" || code == L"LS") {
            auto* r = Make<ANNOTATE_MEASURE_LINE>(made, code == L"L2" ? kMeasureLine : kMeasureLine2);
            FillFirst(r, ReadPoints3D(h, 3), 3), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"A2") {
            auto* r = Make<ANNOTATE_MEASURE_ANGLE>(made, kAngle);
            FillFirst(r, ReadPoints3D(h, 4), 4), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"E1" || code == L"PA") {
            if (code == L"E1") {
                auto* r = Make<ANNOTATE_MEASURE_COBB_ANGLE>(made, kCobb);
                // The seven points do not go to neighbouring slots: the first five fill 0 to 4,
                // the sixth goes to 6 and the seventh to 8. Slots 5 and 7 get nothing from the
                // text. PA and SC use the same list.
                FillAt(r, ReadPoints3D(h, 7), {0, 1, 2, 3, 4, 6, 8}), r->status = 4;
            } else {
                auto* r = Make<ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE>(made, kPelvicIncidence);
                FillAt(r, ReadPoints3D(h, 7), {0, 1, 2, 3, 4, 6, 8}), r->status = 4;
            }
            made.Groups(1, 0, 1, 1);
        } else if (code == L"SC") {
            auto* r = Make<ANNOTATE_MEASURE_SPINE_COBB_ANGLE>(made, kSpineCobb);
            // A character other than 0 gives mode 1. The digit is cut off again for the points, as
            // otherwise each 11-character number would be read one character too early.
            r->simpleMode = h.Left(1) == L"0" ? 0 : 1;
            FillAt(r, ReadPoints3D(h.Mid(1), 7), {0, 1, 2, 3, 4, 6, 8}), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"PR") {
            auto* r = Make<ANNOTATE_MEASURE_PARALLEL_LINE>(made, kParallelLine);
            FillAt(r, ReadPoints3D(h, 8), {0, 1, 2, 3, 4, 5, 6, 8}), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"AA") {
            auto* r = Make<ANNOTATE_MEASURE_ACETABULAR_ANGLE>(made, kAcetabular);
            // Ten points with gaps after slot 6: the last three land in 8, 10 and 12.
            FillAt(r, ReadPoints3D(h, 10), {0, 1, 2, 3, 4, 5, 6, 8, 10, 12}), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"SB") {
            auto* r = Make<ANNOTATE_MEASURE_SPINE_BALANCE>(made, kSpineBalance);
            FillFirst(r, ReadPoints3D(h, 7), 7), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"E2") {
            auto* r = Make<ANNOTATE_MEASURE_CENTER_LINE>(made, kCenterLine);
            FillAt(r, ReadPoints3D(h, 9), {0, 1, 2, 3, 4, 5, 6, 8, 10}), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"E3") {
            auto* r = Make<ANNOTATE_MEASURE_CT_RATIO>(made, kCTRatio);
            // All nine points come from the text here, in order, unlike the two-dimensional E3,
            // which carries seven and then calls Feet.
            FillFirst(r, ReadPoints3D(h, 9), 9), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"CT") {
            auto* r = Make<ANNOTATE_MEASURE_CT_RATIO2>(made, kCTRatio2);
            FillFirst(r, ReadPoints3D(h, 11), 11), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"E4") {
            auto* r = Make<ANNOTATE_MEASURE_LIMB_LD>(made, kLimbLD);
            FillAt(r, ReadPoints3D(h, 8), {0, 1, 2, 3, 4, 5, 6, 8}), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"OV" || code == L"RT" || code == L"CC") {
            const Pts read = ReadPoints3D(h, 2);
            if (code == L"OV") {
                auto* shape = new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE;
                FillFirst(shape, read, 2);
                // The number handed to MakeGraphic goes with the class of the shape: 4 circle, 5
                // ellipse, 6 rectangle and, further down, 2 polyline and 7 freehand. Change the
                // two together.
                MakeGraphic(made, 5, shape);
            } else if (code == L"RT") {
                auto* shape = new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE;
                FillFirst(shape, read, 2);
                MakeGraphic(made, 6, shape);
            } else {
                auto* shape = new ANNOTATE_GRAPHIC_OBJECT_CIRCLE;
                FillFirst(shape, read, 2);
                MakeGraphic(made, 4, shape);
            }
            made.Groups(1, 1, 0, 0);
        } else if (code == L"TX") {
            auto* r = Make<ANNOTATE_TEXT_OBJECT>(made, kTextObject);
            const Pts read = ReadPointsAndText3D(code, h, 2, r->text, unused);
            r->p0 = read[0], r->p1 = read[1], r->hasBox = 1, made.Groups(0, 0, 1, 0);
        } else if (code == L"MK") {
            auto* r = Make<ANNOTATE_MARKING>(made, kMarking);
            FillFirst(r, ReadPointsAndText3D(code, h, 2, r->text, unused), 2), r->status = 4, made.Groups(0, 1, 1, 0);
        } else if (code == L"MM") {
            auto* r = Make<ANNOTATE_MEMO>(made, kMemo);
            // A memo's head has two points, but the record takes the first alone.
            r->p[0] = ReadPointsAndText3D(code, h, 2, r->body, r->title)[0], r->status = 4, made.Groups(0, 0, 1, 1);
        } else if (code == L"BX") {
            auto* r = Make<ANNOTATE_ANNOTATION>(made, kTextBox);
            FillFirst(r, ReadPointsAndText3D(code, h, 3, r->text, unused), 3), r->status = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"MC") {
            auto* r = Make<ANNOTATE_MEASURE_CURVE>(made, kCurve);
            Curve(r->curve, ReadPoints3D(h, n), n), r->curveState = 4, made.Groups(1, 0, 1, 1);
        } else if (code == L"MR" || code == L"ME") {
            auto* r = code == L"MR" ? Make<ANNOTATE_MEASURE_AREA_RECTANGLE>(made, kAreaRectangle)
                                    : Make<ANNOTATE_MEASURE_AREA_ELLIPSE>(made, kAreaEllipse);
            const Pts read = ReadPointsAndText3D(code, h, 3, r->text, unused);
            // The corners go into four-part values: x, y and z from the text and 0 as the fourth
            // part. The third point stays apart in p2.
            r->c0 = {read[0].x, read[0].y, read[0].z, 0}, r->c1 = {read[1].x, read[1].y, read[1].z, 0};
            r->p2 = read[2], r->status = 4, made.Groups(1, 1, 1, 1);
        } else if (code == L"M2") {
            auto* r = Make<ANNOTATE_MEASURE_AREA_CIRCLE>(made, kAreaCircle);
            FillFirst(r, ReadPointsAndText3D(code, h, 3, r->text, unused), 3), r->status = 4, made.Groups(1, 1, 1, 1);
        } else if (code == L"MF" || code == L"F2") {
            auto* r = Make<ANNOTATE_MEASURE_AREA_FREEHAND>(made, kAreaFreehand);
            const Pts read = ReadPointsAndText3D(code, h, n, r->text, unused);
            // For F2 the last point is not part of the outline but goes to p. With 5 points, MF
            // gives an outline of 5 and p at (-1, -1, -1), while F2 gives an outline of 4 and
            // takes p from read[4].
            const int outline = code == L"MF" ? n : std::max(0, n - 1);
            for (int i = 0; i < outline; ++i)
                r->outline.AddPoint(read[static_cast<size_t>(i)]);
            r->p = code == L"MF" || n < 1 ? AnnotatePoint(-1, -1, -1) : read[static_cast<size_t>(n - 1)];
            // Freehand areas end in status 3, where the other branches that set a status use 4.
            r->status = 3, made.Groups(1, 1, 1, 1);
        } else if (code == L"MP") {
            auto* r = Make<ANNOTATE_MEASURE_PROFILE>(made, kProfile);
            FillFirst(r, ReadPoints3D(h, 2), 2), r->status = 4, made.Groups(1, 0, 0, 0);
        } else if (code == L"MT") {
            auto* r = Make<ANNOTATE_MEASURE_TABLE>(made, kTable);
            r->p0 = ReadPoints3D(h, 1)[0], r->status = 4, made.Groups(1, 0, 0, 0);
        } else {
            // "PL" and "FL": the points of the line and the fill flag after the style.
            ANNOTATE_GRAPHIC_OBJECT_POLYLINE* shape =
                code == L"PL" ? new ANNOTATE_GRAPHIC_OBJECT_POLYLINE : new ANNOTATE_GRAPHIC_OBJECT_FREEHAND;
            const Pts read = ReadPoints3D(h, n);
            for (int i = 0; i < n; ++i)
                shape->line.AddPoint(read[static_cast<size_t>(i)]);
            // The fill flag is used twice: it is stored on the shape, and a nonzero value switches
            // on the second property group.
            shape->fillApplicable = extra;
            MakeGraphic(made, code == L"PL" ? 2 : 7, shape), made.Groups(1, extra != 0 ? 1 : 0, 0, 0);
        }
    }
    // Runs after the branches, since it takes the line, fill, font and box flags they left in
    // made. The adjustments below must follow it, as they override or read the properties.
    SetProperties(made.element.get(), split, made.line, made.fill, made.font, made.box);
    if (code == L"MK")
        made.element->property.font.applicable = 3;
    if (made.element->kind == kGraphic) {
        // noFill is turned round: 0 gives filled 1, and 1 gives filled 0.
        auto* g = static_cast<ANNOTATE_GRAPHIC_OBJECT*>(made.element->record);
        g->filled = 1 - made.element->property.fill.noFill;
    }
    // A plain return does not move a member out of a local object, so the move is written out to
    // hand over the element.
    return std::move(made.element);
}

int CVParamAnnotate2D::PrepareCLOBDataProcessingfor3D(CString text)
{
    // The object is its own lock. The guard holds it until the return, over both the numbering and
    // the additions to m_elements.
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    int number = LastNumber();
    annotaterecordwalk::ForEachRecord(text, [&](const CString& record) {
        const CString code = record.Left(2);
        CString body = record.Mid(2);
        int count = 0;
        // These kinds carry an eight-character count straight after the code, cut off before the
        // body is split. A body that begins with 00000012 gives count 12. For other codes count
        // stays 0, and the table supplies the number of points.
        if (code == L"MC" || code == L"PL" || code == L"FL" || code == L"FH" || code == L"MF" || code == L"F2" ||
            code == L"AC") {
            count = CVAnnotationText::ReadInt(body.Left(8));
            body = body.Mid(8);
        }
        CLOB_INFO split;
        annotaterecordwalk::SplitBody3D(body, split);
        const CString upper = CString(code).MakeUpper();
        int extra = 0;
        if (upper == L"PL" || upper == L"FL") {
            // The frame index, which this form does not use, then the fill flag.
            CString field;
            // Both calls write to the same string, so the second replaces the frame index and
            // extra comes from the flag.
            CVAnnotationText::ParseCommonElement(body, field, 0);
            CVAnnotationText::ParseCommonElement(body, field, 0);
            extra = CVAnnotationText::ReadInt(field);
        }
        // A null element ends this record, not the walk. The number is raised after the check, so
        // refused records leave no gap in the ids.
        OwnedAnnotateElement element = ReadRecord3D(upper, split, count, extra);
        if (element == nullptr)
            return;
        element->id = ++number;
        m_elements.push_back(std::move(element));
    });
    return 2;
}
