// The annotation text of an image as the 2D annotation parameter writes it.
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VParam2D.h"

#include <initializer_list>
#include <vector>

namespace vparamannotate2dwrite {

CString ColourText(int colour)
{
    CString text;
    CVAnnotationText::ConvertColor2strValue(colour, text);
    return text;
}

// The record's points at the listed indices.
template <typename Record>
std::vector<AnnotatePoint> PointsAt(const Record* record, std::initializer_list<int> indices)
{
    // The indices pick and order the points; nothing here checks them, so each one must exist in
    // the record's p array. The list {0, 1, 2, 4} would yield four points and leave out p[3].
    std::vector<AnnotatePoint> points;
    for (int index : indices)
        points.push_back(record->p[index]);
    return points;
}

// Copies count points starting at the given pointer, so the array behind it must hold at least
// that many.
std::vector<AnnotatePoint> FirstPoints(const AnnotatePoint* points, int count)
{
    return std::vector<AnnotatePoint>(points, points + count);
}

// Heads made here go through ConvertPoint2strValue and those of DecimalHead through
// ConvertPoint2strValue2. Which one an element uses is part of its stored format, so a kind cannot
// move from one to the other without changing its text.
CString IntegerHead(const std::vector<AnnotatePoint>& points)
{
    CString head;
    CVAnnotationText::ConvertPoint2strValue(points.data(), static_cast<int>(points.size()), head);
    return head;
}

CString DecimalHead(const std::vector<AnnotatePoint>& points)
{
    CString head;
    CVAnnotationText::ConvertPoint2strValue2(points.data(), static_cast<int>(points.size()), head);
    return head;
}

// Right-aligns the number in eight characters, so 12 becomes six spaces followed by "12". The
// width is a minimum: a number of nine digits would widen the field.
CString Count(int count)
{
    CString text;
    text.Format(L"%8ld", static_cast<long>(count));
    return text;
}

std::vector<AnnotatePoint> LinePoints(const CVFreehandLine& line)
{
    std::vector<AnnotatePoint> points;
    for (int i = 0; i < line.GetNumPoint(); ++i)
        points.push_back(line.GetPointAt(i));
    return points;
}

std::vector<AnnotatePoint> CurvePoints(const CVCurve& curve)
{
    std::vector<AnnotatePoint> points;
    for (int i = 0; i < curve.GetNumPoint(); ++i)
        points.push_back(curve.GetPointAt(i));
    return points;
}

// The groups an element of its code writes: line, fill, font, text box.
struct Groups {
    // Each member is a 0 or 1 switch handed to GetProperties in this same order. A group switched
    // off still occupies its fields in the style, only with empty or zero values.
    int line, fill, font, box;
};
// The letters after the k name the groups switched on: L line, F fill, T font, B text box. kFT,
// for example, is {0, 1, 1, 0} and writes fill and font values only.
constexpr Groups kL{1, 0, 0, 0}, kLF{1, 1, 0, 0}, kLTB{1, 0, 1, 1}, kLFTB{1, 1, 1, 1}, kTB{0, 0, 1, 1}, kFT{0, 1, 1, 0},
    kT{0, 0, 1, 0};

} // namespace vparamannotate2dwrite

// Builds the style as 21 fields in a fixed order, each closed by a bar. The switches blank fields
// but never remove them, so a field keeps its position for every kind of element.
void CVParamAnnotate2D::GetProperties(const ANNOTATE_INFO* element, CString& out, int line, int fill, int font, int box)
{
    using vparamannotate2dwrite::ColourText;
    const _ANNOTATE_PROPERTY& p = element->property;
    CString fields[21];
    // A colour of a group that is off becomes an empty field, while a number of such a group
    // becomes 0.
    fields[0] = line != 0 ? ColourText(p.line.colour) : CString();
    fields[1] = fill != 0 ? ColourText(p.fill.colour) : CString();
    fields[2] = font != 0 ? ColourText(p.font.colour) : CString();
    fields[3].Format(L"%d", line != 0 ? p.line.style : 0);
    fields[4] = L"0";
    fields[5].Format(L"%d", line != 0 ? p.line.width : 0);
    fields[6].Format(L"%d", line != 0 ? p.line.lineParam1 : 0);
    fields[7].Format(L"%d", line != 0 ? p.line.lineParam2 : 0);
    // The sense is turned round here: the field is 1 when the fill group is on and noFill is 0.
    // Field 19 writes the text box's noFill as it stands, so the two must not be read alike.
    fields[8].Format(L"%d", fill != 0 && p.fill.noFill == 0 ? 1 : 0);
    fields[9] = font != 0 ? CVAnnotationText::Escape(p.font.faceName) : CString();
    fields[10].Format(L"%d", font != 0 ? p.font.size : 0);
    // The valid flag, both notes and the frame index are written whatever the switches say.
    fields[11].Format(L"%d", p.valid);
    fields[12] = CVAnnotationText::Escape(element->note1);
    fields[13] = CVAnnotationText::Escape(element->note2);
    fields[14].Format(L"%d", font != 0 ? p.font.bold : 0);
    fields[15].Format(L"%d", font != 0 ? p.font.italic : 0);
    fields[16] = box != 0 ? ColourText(p.textBox.borderColour) : CString();
    fields[17].Format(L"%d", box != 0 ? p.textBox.boxShown : 0);
    fields[18] = box != 0 ? ColourText(p.textBox.backgroundColour) : CString();
    fields[19].Format(L"%d", box != 0 ? p.textBox.noFill : 0);
    fields[20].Format(L"%d", element->frameIndex);
    // The result replaces what out held, unlike the point converters below, which append to it.
    out.Empty();
    for (const CString& field : fields)
        out += field + L"|";
}

// Writes a memo as an eight-character length, a title field of 20 and the body. The length covers
// title field and body together: a title "Note" with a body that is "abc" after escaping gives 23,
// then "Note" with 16 spaces, then "abc".
int CVParamAnnotate2D::ConvertMemoToString(CString& out, int byteMode, const ANNOTATE_MEMO* memo)
{
    // Escaping comes before any measuring or cutting, so the length describes the text as it is
    // stored and the title is cut in its escaped form.
    const CString body = CVAnnotationText::Escape(memo->body);
    CString title = CVAnnotationText::Escape(memo->title);
    if (byteMode == 0) {
        // Twenty blanks are appended before the cut, so a short title is padded and a long one
        // trimmed by the same statement.
        title = (title + CString(L' ', 20)).Left(20);
        out.Format(L"%8ld%s%s", static_cast<long>(body.GetLength() + 20), title.GetString(), body.GetString());
        return body.GetLength();
    }
    // In byte mode the title field is 20 bytes of the narrow text instead of 20 characters. A
    // character that takes two bytes in the code page uses up two of them.
    CStringA narrowTitle(title);
    narrowTitle = (narrowTitle + CStringA(' ', 20)).Left(20);
    // The body is measured in narrow bytes too, so the length can exceed the number of wide
    // characters that follow it in out.
    const int length = 20 + CStringA(body).GetLength();
    out.Format(L"%8ld%s%s", static_cast<long>(length), CString(narrowTitle).GetString(), body.GetString());
    return length;
}

// Puts the rotation directly in front of the points, with no separator between them.
void CVParamAnnotate2D::ConvertPoint2strValueforEllipse(const AnnotatePoint* points, double rotation, int count,
                                                        CString& out)
{
    CString angle;
    // The precision fixes four decimals but the 3 is only a minimum width, so the field varies in
    // length: 0 gives "0.0000" and 12.5 gives "12.5000".
    angle.Format(L"%3.4f", rotation);
    out += angle;
    CVAnnotationText::ConvertPoint2strValue(points, count, out);
}

// Appends the points and then the head style as a bare number. No point count is written here, so
// AnnotationBody puts one in front to mark where the points end.
void CVParamAnnotate2D::ConvertPoint2strValueforAnnotationCurve(const AnnotatePoint* points, int count, int headStyle,
                                                                CString& out)
{
    CVAnnotationText::ConvertPoint2strValue2(points, count, out);
    out.AppendFormat(L"%d", headStyle);
}

// Appends, in this order, the two-character count, the counted points, the single point p and one
// digit for each pair of lines.
void CVParamAnnotate2D::ConvertPoint2strValueforMultipleCobbAngle(const ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE* record,
                                                                  CString& out)
{
    // "%2d" holds at most 99 points: further points are not written.
    const int count = std::min(static_cast<int>(record->points.size()), 99);
    out.AppendFormat(L"%2d", count);
    for (int i = 0; i < count; ++i)
        CVAnnotationText::ConvertPoint2strValue(record->points[static_cast<size_t>(i)].get(), 1, out);
    CVAnnotationText::ConvertPoint2strValue(&record->p, 1, out);
    // Two points make a line, and an odd last point makes none. Six points give 3 lines and 3 * 2
    // / 2 = 3 pairs, hence three digits; with fewer than four points there are no pairs and no
    // digits.
    const int lines = count / 2;
    const size_t pairs = static_cast<size_t>(lines * (lines - 1) / 2);
    // A pair without an entry in flags is written as 0, so the number of digits follows from the
    // point count alone and not from the size of flags.
    for (size_t i = 0; i < pairs; ++i)
        out += i < record->flags.size() && record->flags[i] == 1 ? L"1" : L"0";
}

// What an element's record gives its body: the head, the code, the style groups written
// and what follows the style.
struct CVParamAnnotate2D::BodyParts {
    // The point text and any counted text that stand before the bar which opens the style.
    CString head;
    // Follows the 21 style fields and brings its own closing bar; only polylines and freehand
    // lines fill it.
    CString extra;
    // Left empty, it tells ElementBody that nothing was produced for the element, with the
    // annotation curve as the one exception.
    CString code;
    vparamannotate2dwrite::Groups groups{0, 0, 0, 0};
};

// The annotations: texts, memos, markings, arrows, graphics and annotation curves.
bool CVParamAnnotate2D::AnnotationBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts)
{
    using namespace vparamannotate2dwrite;
    using namespace annotatekind;
    // The kind decides which record type the pointer is cast to below, without a check at run
    // time, so kind and record must agree.
    const ANNOTATE_BASIC* r = element->record;
    auto counted = [&](const CString& text) { return CVAnnotationText::CountedText(text, byteMode); };
    switch (element->kind) {
    case kTextBox: {
        const auto* a = static_cast<const ANNOTATE_ANNOTATION*>(r);
        parts.code = L"BX", parts.head = IntegerHead(FirstPoints(a->p, 3)) + counted(a->text), parts.groups = kLTB;
        break;
    }
    case kMemo: {
        const auto* m = static_cast<const ANNOTATE_MEMO*>(r);
        CString memo;
        // The memo text carries its own length, so it is joined as it is instead of passing
        // through counted.
        ConvertMemoToString(memo, byteMode, m);
        parts.code = L"MM", parts.head = IntegerHead(FirstPoints(m->p, 2)) + memo, parts.groups = kTB;
        break;
    }
    case kMarking: {
        const auto* m = static_cast<const ANNOTATE_MARKING*>(r);
        parts.code = L"MK", parts.head = IntegerHead(FirstPoints(m->p, 2)) + counted(m->text), parts.groups = kFT;
        break;
    }
    case kArrow:
    case kStraightArrow:
        parts.code = element->kind == kArrow ? L"AR" : L"AS";
        parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(r)->p, 2));
        parts.groups = kL;
        break;
    case kGraphic: {
        const auto* g = static_cast<const ANNOTATE_GRAPHIC_OBJECT*>(r);
        const ANNOTATE_BASIC* shape = g->shape;
        // The break leaves code empty but still ends in return true: the kind belongs to this
        // method, and the other body methods need not be asked.
        if (shape == nullptr)
            break;
        // The graphic type selects the type that shape is cast to, so these two must agree just as
        // kind and record do.
        switch (g->graphicType) {
        case 4:
            parts.code = L"CC";
            parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(shape)->p, 2));
            parts.groups = kLF;
            break;
        case 5: {
            const auto* e = static_cast<const ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(shape);
            parts.code = L"RE", parts.groups = kLF;
            // The converter appends to parts.head, which is still empty here, so the rotation
            // becomes the first thing in the body.
            ConvertPoint2strValueforEllipse(e->p, e->rotation, 2, parts.head);
            break;
        }
        case 6:
            parts.code = L"RT", parts.groups = kLF;
            parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(shape)->p, 2));
            break;
        case 2:
        case 7: {
            const auto* l = static_cast<const ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(shape);
            const std::vector<AnnotatePoint> points = LinePoints(l->line);
            parts.code = g->graphicType == 2 ? L"PL" : L"FL";
            parts.head = Count(static_cast<int>(points.size())) + IntegerHead(points);
            // The fill group is on only if the line can be filled, but font and text box values
            // are written for both line types.
            parts.groups = {1, l->fillApplicable != 0 ? 1 : 0, 1, 1};
            // The raw value goes out as one more field after the style, so these two codes carry
            // 22 fields where others carry 21.
            parts.extra.Format(L"%d|", l->fillApplicable);
            break;
        }
        default:
            break;
        }
        break;
    }
    case kTextObject: {
        const auto* t = static_cast<const ANNOTATE_TEXT_OBJECT*>(r);
        parts.code = L"TX", parts.head = IntegerHead({t->p0, t->p1}) + counted(t->text), parts.groups = kT;
        break;
    }
    case kMultipleCircle:
        parts.code = L"FC";
        parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_MULTIPLE_CIRCLE*>(r)->p, 2)), parts.groups = kL;
        break;
    case kAnnotationCurve: {
        const auto* c = static_cast<const ANNOTATE_ANNOTATION_CURVE*>(r);
        const std::vector<AnnotatePoint> points = CurvePoints(c->curve);
        // The groups are set before the test for points because ElementBody writes the style even
        // for a curve that has none.
        parts.groups = kLTB;
        // A curve without points is written as its style alone.
        if (!points.empty()) {
            parts.code = L"AC", parts.head = Count(static_cast<int>(points.size()));
            ConvertPoint2strValueforAnnotationCurve(points.data(), static_cast<int>(points.size()), c->headStyle,
                                                    parts.head);
        }
        break;
    }
    // False means the kind is not one of this method's, and ElementBody goes on to MeasureBody.
    default:
        return false;
    }
    return true;
}

// The plain measurements: lines, angles, curves, areas, profiles, tables and ratios.
bool CVParamAnnotate2D::MeasureBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts)
{
    using namespace vparamannotate2dwrite;
    using namespace annotatekind;
    const ANNOTATE_BASIC* r = element->record;
    auto counted = [&](const CString& text) { return CVAnnotationText::CountedText(text, byteMode); };
    switch (element->kind) {
    case kMeasureLine:
    case kMeasureLine2:
        parts.code = element->kind == kMeasureLine ? L"L2" : L"LS";
        parts.head = DecimalHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_LINE*>(r)->p, 3)), parts.groups = kLTB;
        break;
    case kAngle:
        parts.code = L"A2", parts.head = DecimalHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_ANGLE*>(r)->p, 4));
        parts.groups = kLTB;
        break;
    case kCurve: {
        const auto* c = static_cast<const ANNOTATE_MEASURE_CURVE*>(r);
        const std::vector<AnnotatePoint> points = CurvePoints(c->curve);
        const int n = static_cast<int>(points.size());
        parts.groups = kLTB;
        // Without labels or without points only the curve is written; an empty curve then yields a
        // count of 0 and no points.
        if (c->labels.empty() || n < 1) {
            parts.code = L"MC", parts.head = Count(n) + DecimalHead(points);
            break;
        }
        // The label points of every segment are written; an element short of them writes
        // the curve alone.
        if (static_cast<int>(c->labels.size()) < n - 1) {
            parts.code = L"MC", parts.head = Count(n) + DecimalHead(points);
            break;
        }
        // The labels follow after all curve points and are not interleaved with them. A curve of n
        // points has n - 1 segments, and labels beyond that number are left out.
        std::vector<AnnotatePoint> all = points;
        for (int i = 0; i < n - 1; ++i)
            all.push_back(*c->labels[static_cast<size_t>(i)]);
        // The count covers both sorts of point: 4 curve points and 3 labels give 2 * 4 - 1 = 7,
        // from which a reader can work back to 4.
        parts.code = L"C2", parts.head = Count(2 * n - 1);
        CVAnnotationText::ConvertPoint2strValue2for3D(all.data(), static_cast<int>(all.size()), parts.head);
        break;
    }
    case kAreaRectangle:
    case kAreaEllipse: {
        // Both kinds are read through the rectangle record, so an ellipse's record must be of that
        // type as well.
        const auto* a = static_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(r);
        // The two corners supply only x and y and get 0 as their third coordinate, while p2 is
        // written whole.
        const std::vector<AnnotatePoint> points = {{a->c0.x, a->c0.y, 0}, {a->c1.x, a->c1.y, 0}, a->p2};
        parts.code = element->kind == kAreaRectangle ? L"MR" : L"ME";
        parts.head = IntegerHead(points) + counted(a->text), parts.groups = kLFTB;
        break;
    }
    case kAreaFreehand: {
        const auto* a = static_cast<const ANNOTATE_MEASURE_AREA_FREEHAND*>(r);
        std::vector<AnnotatePoint> points = LinePoints(a->outline);
        // Only -1 in all three coordinates means that there is no position; (-1, -1, 0) would
        // still be written as one.
        const bool withPosition = !(a->p.x == -1 && a->p.y == -1 && a->p.z == -1);
        if (withPosition)
            points.push_back(a->p);
        // The code tells a reader whether the last point is the position. An outline of 10 points
        // with a position is written as F2 with a count of 11, without one as MF with 10.
        parts.code = withPosition ? L"F2" : L"MF";
        parts.head = Count(static_cast<int>(points.size())) + IntegerHead(points) + counted(a->text);
        parts.groups = kLFTB;
        break;
    }
    case kProfile:
        parts.code = L"MP";
        parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_PROFILE*>(r)->p, 2)), parts.groups = kL;
        break;
    case kTable:
        // The braces build a list holding the single point p0, so the table's head is one point.
        parts.code = L"MT", parts.head = IntegerHead({static_cast<const ANNOTATE_MEASURE_TABLE*>(r)->p0});
        parts.groups = kL;
        break;
    case kRatio:
        parts.code = L"R1", parts.head = DecimalHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_RATIO*>(r)->p, 5));
        parts.groups = kLTB;
        break;
    case kAreaCircle: {
        const auto* a = static_cast<const ANNOTATE_MEASURE_AREA_CIRCLE*>(r);
        parts.code = L"M2", parts.head = IntegerHead(FirstPoints(a->p, 3)) + counted(a->text), parts.groups = kLFTB;
        break;
    }
    // ElementBody tries SkeletalBody next when this returns false.
    default:
        return false;
    }
    return true;
}

// The skeletal measurements: the Cobb angles, centre lines, ratios and the spine and pelvis angles.
bool CVParamAnnotate2D::SkeletalBody(const ANNOTATE_INFO* element, int byteMode, BodyParts& parts)
{
    using namespace vparamannotate2dwrite;
    using namespace annotatekind;
    const ANNOTATE_BASIC* r = element->record;
    switch (element->kind) {
    case kCobb:
        parts.code = L"E1";
        // Only the listed points are stored: seven here, with p[5] and p[7] passed over. The lists
        // differ from kind to kind, and their order is the order in the text.
        parts.head = DecimalHead(PointsAt(static_cast<const ANNOTATE_MEASURE_COBB_ANGLE*>(r), {0, 1, 2, 3, 4, 6, 8}));
        parts.groups = kLTB;
        break;
    case kCenterLine:
        parts.code = L"E2";
        parts.head =
            DecimalHead(PointsAt(static_cast<const ANNOTATE_MEASURE_CENTER_LINE*>(r), {0, 1, 2, 3, 4, 5, 6, 8, 10}));
        parts.groups = kLTB;
        break;
    case kCTRatio:
        parts.code = L"E3";
        parts.head = DecimalHead(PointsAt(static_cast<const ANNOTATE_MEASURE_CT_RATIO*>(r), {0, 1, 2, 4, 6, 7, 8}));
        parts.groups = kLTB;
        break;
    case kLimbLD:
        parts.code = L"E4";
        parts.head = DecimalHead(PointsAt(static_cast<const ANNOTATE_MEASURE_LIMB_LD*>(r), {0, 1, 2, 4, 6, 8}));
        parts.groups = kLTB;
        break;
    case kCenterLineAngle:
        parts.code = L"LA";
        parts.head = IntegerHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_CENTER_LINE_ANGLE*>(r)->p, 13));
        parts.groups = kLTB;
        break;
    case kMultipleCobb:
        parts.code = L"MA", parts.groups = kLTB;
        ConvertPoint2strValueforMultipleCobbAngle(static_cast<const ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE*>(r),
                                                  parts.head);
        break;
    case kSpineCobb: {
        const auto* s = static_cast<const ANNOTATE_MEASURE_SPINE_COBB_ANGLE*>(r);
        parts.code = L"SC";
        // One mode digit stands in front of the seven points; a simpleMode other than 1 is written
        // as 0.
        parts.head = CString(s->simpleMode == 1 ? L"1" : L"0") + DecimalHead(PointsAt(s, {0, 1, 2, 3, 4, 6, 8}));
        parts.groups = kLTB;
        break;
    }
    case kParallelLine:
        parts.code = L"PR";
        parts.head =
            DecimalHead(PointsAt(static_cast<const ANNOTATE_MEASURE_PARALLEL_LINE*>(r), {0, 1, 2, 3, 4, 5, 6, 8}));
        parts.groups = kLTB;
        break;
    case kAcetabular:
        parts.code = L"AA", parts.groups = kLTB;
        parts.head = DecimalHead(
            PointsAt(static_cast<const ANNOTATE_MEASURE_ACETABULAR_ANGLE*>(r), {0, 1, 2, 3, 4, 5, 6, 8, 10, 12}));
        break;
    case kSpineBalance:
        parts.code = L"SB";
        parts.head = DecimalHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_SPINE_BALANCE*>(r)->p, 7));
        parts.groups = kLTB;
        break;
    case kPelvicIncidence:
        parts.code = L"PA", parts.groups = kLTB;
        parts.head = DecimalHead(
            PointsAt(static_cast<const ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE*>(r), {0, 1, 2, 3, 4, 6, 8}));
        break;
    case kCTRatio2:
        parts.code = L"CT";
        parts.head = DecimalHead(FirstPoints(static_cast<const ANNOTATE_MEASURE_CT_RATIO2*>(r)->p, 11));
        parts.groups = kLTB;
        break;
    default:
        return false;
    }
    return true;
}

// Returns the text that follows the element's code and hands the code back separately, so that the
// caller can put it in front. Both are empty when there is no record or the kind yields no code.
CString CVParamAnnotate2D::ElementBody(const ANNOTATE_INFO* element, int byteMode, CString& code)
{
    BodyParts parts;
    code.Empty();
    // The chain stops at the first method that accepts the kind. A null record skips all three,
    // since each of them reads through it.
    if (element->record != nullptr && !AnnotationBody(element, byteMode, parts) &&
        !MeasureBody(element, byteMode, parts))
        SkeletalBody(element, byteMode, parts);
    code = parts.code;
    // An annotation curve without points has no code either, but its style must still be written,
    // so it is let through as long as it has a record.
    if (code.IsEmpty() && !(element->kind == annotatekind::kAnnotationCurve && element->record != nullptr))
        return CString();
    CString style;
    GetProperties(element, style, parts.groups.line, parts.groups.fill, parts.groups.font, parts.groups.box);
    // The bar ends the head and opens the style; it is present even when the head is empty.
    return parts.head + L"|" + style + parts.extra;
}

// Yields 0 if the property manager or its OPTION set is absent, so callers cannot tell a missing
// set from a stored 0.
int CVParamAnnotate2D::Option(UINT id)
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    int value = 0;
    if (option != nullptr)
        option->GetProperty(id, &value, nullptr);
    return value;
}

int CVParamAnnotate2D::GetMultiFrameIndex()
{
    return OwnerInt(corbant::kImage2DFrameIndex, 0);
}

int CVParamAnnotate2D::IsPseudoMode()
{
    return OwnerInt(corbant::kImage2DColourTableOn, 0);
}

// Answers 1 when only the annotations of the current frame are wanted: the image has more than one
// frame and the option to show them all is 0. A single-frame image gives 0 whatever the option
// says.
int CVParamAnnotate2D::IsMultiAnnoMode(CVDataInstanceInfo* instance)
{
    if (instance == nullptr)
        return 0;
    return instance->GetFrameCount() > 1 && Option(corbant::kOptionShowAllAnnotations) == 0 ? 1 : 0;
}

CString CVParamAnnotate2D::ConvertPseudoColor2String()
{
    // Starts out zeroed, so without an owner the text still has its full length, with every value
    // written as 0.
    unsigned char palette[256 * 4] = {};
    if (m_owner != nullptr)
        m_owner->GetParam(CVParamIDGen::GenID(L"2D", corbant::kImage2DColourTable), palette, nullptr);
    CString text;
    // Each entry takes four bytes, of which the first three are written. A byte fits in three
    // characters, so the text is always 256 * 9 = 2304 characters long.
    for (int i = 0; i < 256; ++i)
        text.AppendFormat(L"%3d%3d%3d", palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2]);
    return text;
}

// Appends the element count, the elements, each led by a backslash, and a closing backslash. It
// returns 0 when a manager is missing or there is nothing to store, and 1 otherwise, even if the
// frame filter then leaves nothing to append.
int CVParamAnnotate2D::ConvertAnnotation2CLOBData(CString& out, int byteMode)
{
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    if (GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager) == nullptr || scouts == nullptr)
        return 0;
    // Scout lines are kept by their own element of the old text (see UpdatePSToData).
    const int pseudo = byteMode != 0 ? 0 : (IsPseudoMode() != 0 ? 1 : 0);
    CVDataInstanceInfo* instance = ShownInstance();
    const int frame = GetMultiFrameIndex();
    const int perFrame = IsMultiAnnoMode(instance);
    if (m_elements.empty() && pseudo == 0)
        return 0;
    CString text;
    int written = 0;
    for (const OwnedAnnotateElement& element : m_elements) {
        // With frame 3 shown in this mode, only elements whose frameIndex is 3 pass. Without an
        // instance there is no filtering.
        if (instance != nullptr && perFrame != 0 && element->frameIndex != frame)
            continue;
        CString code;
        const CString body = ElementBody(element.get(), byteMode, code);
        // An element with neither code nor body still leaves its backslash and is counted below,
        // so the count agrees with the number of leading backslashes.
        text += L"\\" + code + body;
        ++written;
    }
    if (pseudo != 0)
        text += L"\\PS" + ConvertPseudoColor2String();
    // Reached with 0 when all elements belong to other frames; out is left as it was, without a
    // count of 0.
    if (written + pseudo == 0)
        return 1;
    CString count;
    // Two elements and a colour table give "3" in front. The count is known only after the loop,
    // which is why the elements are gathered in text first.
    count.Format(L"%d", written + pseudo);
    out += count + text + L"\\";
    return 1;
}
