// The 2D parameter's 3D form of the annotation text, for the slice views of volume data:
// every point with x, y and z in the 11-character decimal form.
#include "api/annotation/AnnotateRecordMaking.h"
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include <memory>
#include <vector>

namespace vparamannotate2d3d {

// Kinds the 3D form writes with the same head as the 2D text but decimal 3D points; the
// others are rewritten here or have empty bodies.
bool Writes3D(const ANNOTATE_INFO* e)
{
    using namespace annotatekind;
    // A kind missing from these cases passes the filter, and is then stopped by the default of the
    // switch in ElementBody3D. Leaving a new kind out here therefore writes nothing until it gets
    // a case there too.
    switch (e->kind) {
    case kTextObject: case kRatio: case kCenterLineAngle: case kMultipleCobb: case kMultipleCircle:
    case kAnnotationCurve:
        return false;
    // Graphic types 1, 3 and 5 (point, interpolated curve, ellipse) have no 3D form. The record is
    // read without a null test, so the caller has to make that test first.
    case kGraphic: {
        const auto* g = static_cast<const ANNOTATE_GRAPHIC_OBJECT*>(e->record);
        return g->graphicType == 2 || g->graphicType == 4 || g->graphicType == 6 || g->graphicType == 7;
    }
    default:
        return true;
    }
}

} // namespace vparamannotate2d3d

// The 2D body rewritten: integer and decimal 2D points become decimal 3D points. The head is
// rebuilt from the record, so the 2D writer's head widths do not matter here.
CString CVParamAnnotate2D::ElementBody3D(const ANNOTATE_INFO* element, CString& code)
{
    using namespace annotatekind;
    // Cleared before the first return, so an element that is refused here leaves no code behind
    // from an earlier one.
    code.Empty();
    if (element->record == nullptr || !vparamannotate2d3d::Writes3D(element))
        return CString();
    // The 2D writer is run for two things, the element's code and its style fields. The points and
    // texts in its head are dropped and taken again from the record below.
    CString body2D = ElementBody(element, 0, code);
    if (code.IsEmpty())
        return CString();
    const int bar = body2D.Find(L'|');
    // The bar stays at the front of the style part, so the final join adds no separator of its
    // own.
    const CString style = body2D.Mid(bar);
    std::vector<AnnotatePoint> points;
    CString prefix;
    CString suffix;
    const ANNOTATE_BASIC* r = element->record;
    // Picks points by index, in the order the head needs them. For value labels the lists name
    // just the first corner of the box: a Cobb angle has its boxes at p[4]-p[5], p[6]-p[7] and
    // p[8]-p[9], so its list ends with 4, 6, 8.
    auto add = [&](const AnnotatePoint* p, std::initializer_list<int> at) {
        for (int i : at)
            points.push_back(p[i]);
    };
    auto counted = [](const CString& text) { return CVAnnotationText::CountedText(text, 0); };
    switch (element->kind) {
    case kTextBox: add(static_cast<const ANNOTATE_ANNOTATION*>(r)->p, {0, 1, 2}), suffix = counted(static_cast<const ANNOTATE_ANNOTATION*>(r)->text); break;
    case kMemo: {
        const auto* m = static_cast<const ANNOTATE_MEMO*>(r);
        add(m->p, {0, 1}), ConvertMemoToString(suffix, 0, m);
        break;
    }
    case kMarking: add(static_cast<const ANNOTATE_MARKING*>(r)->p, {0, 1}), suffix = counted(static_cast<const ANNOTATE_MARKING*>(r)->text); break;
    case kArrow: case kStraightArrow: add(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(r)->p, {0, 1}); break;
    case kMeasureLine: case kMeasureLine2: add(static_cast<const ANNOTATE_MEASURE_LINE*>(r)->p, {0, 1, 2}); break;
    case kAngle: add(static_cast<const ANNOTATE_MEASURE_ANGLE*>(r)->p, {0, 1, 2, 3}); break;
    case kCurve: {
        const auto* c = static_cast<const ANNOTATE_MEASURE_CURVE*>(r);
        // Replaces the code the 2D writer gave, because the head below holds the curve's full run
        // of points. Their number goes in front, right-aligned in eight characters: 12 points give
        // six blanks and "12".
        code = L"MC";
        for (int i = 0; i < c->curve.GetNumPoint(); ++i)
            points.push_back(c->curve.GetPointAt(i));
        prefix.Format(L"%8ld", static_cast<long>(points.size()));
        break;
    }
    case kAreaRectangle: case kAreaEllipse: {
        // An ellipse is read through the rectangle's record type too, so c0, c1, p2 and text of
        // the two records have to stay interchangeable.
        const auto* a = static_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(r);
        points = {{a->c0.x, a->c0.y, a->c0.z}, {a->c1.x, a->c1.y, a->c1.z}, a->p2}, suffix = counted(a->text);
        break;
    }
    case kAreaFreehand: {
        const auto* a = static_cast<const ANNOTATE_MEASURE_AREA_FREEHAND*>(r);
        // As with the curve, the code is set here to match a head that starts with a point count.
        code = L"F2";
        for (int i = 0; i < a->outline.GetNumPoint(); ++i)
            points.push_back(a->outline.GetPointAt(i));
        // The place of the value text goes in as the last point and is included in the count: an
        // outline of 20 points is written with 21. Taking the count before this line would shift
        // what follows the points.
        points.push_back(a->p);
        prefix.Format(L"%8ld", static_cast<long>(points.size())), suffix = counted(a->text);
        break;
    }
    case kGraphic: {
        const auto* g = static_cast<const ANNOTATE_GRAPHIC_OBJECT*>(r);
        if (g->graphicType == 4)
            add(static_cast<const ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(g->shape)->p, {0, 1});
        else if (g->graphicType == 6)
            add(static_cast<const ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(g->shape)->p, {0, 1});
        else {
            // Types 2 and 7 arrive here, both with a polyline as their shape; Writes3D has already
            // refused the types that are not handled above. The number of points varies, so it is
            // written in front.
            const auto* l = static_cast<const ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(g->shape);
            for (int i = 0; i < l->line.GetNumPoint(); ++i)
                points.push_back(l->line.GetPointAt(i));
            prefix.Format(L"%8ld", static_cast<long>(points.size()));
        }
        break;
    }
    case kCobb: add(static_cast<const ANNOTATE_MEASURE_COBB_ANGLE*>(r)->p, {0, 1, 2, 3, 4, 6, 8}); break;
    case kCenterLine: add(static_cast<const ANNOTATE_MEASURE_CENTER_LINE*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 8, 10}); break;
    case kCTRatio: add(static_cast<const ANNOTATE_MEASURE_CT_RATIO*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 7, 8}); break;
    case kLimbLD: add(static_cast<const ANNOTATE_MEASURE_LIMB_LD*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 8}); break;
    case kProfile: add(static_cast<const ANNOTATE_MEASURE_PROFILE*>(r)->p, {0, 1}); break;
    case kTable: points.push_back(static_cast<const ANNOTATE_MEASURE_TABLE*>(r)->p0); break;
    case kAreaCircle: add(static_cast<const ANNOTATE_MEASURE_AREA_CIRCLE*>(r)->p, {0, 1, 2}), suffix = counted(static_cast<const ANNOTATE_MEASURE_AREA_CIRCLE*>(r)->text); break;
    case kSpineCobb: {
        const auto* s = static_cast<const ANNOTATE_MEASURE_SPINE_COBB_ANGLE*>(r);
        // The mode takes one character before the points. A simpleMode other than 1 is written as
        // 0.
        prefix = s->simpleMode == 1 ? L"1" : L"0", add(s->p, {0, 1, 2, 3, 4, 6, 8});
        break;
    }
    case kParallelLine: add(static_cast<const ANNOTATE_MEASURE_PARALLEL_LINE*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 8}); break;
    case kAcetabular: add(static_cast<const ANNOTATE_MEASURE_ACETABULAR_ANGLE*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 8, 10, 12}); break;
    case kSpineBalance: add(static_cast<const ANNOTATE_MEASURE_SPINE_BALANCE*>(r)->p, {0, 1, 2, 3, 4, 5, 6}); break;
    case kPelvicIncidence: add(static_cast<const ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE*>(r)->p, {0, 1, 2, 3, 4, 6, 8}); break;
    case kCTRatio2: add(static_cast<const ANNOTATE_MEASURE_CT_RATIO2*>(r)->p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); break;
    default: return CString();
    }
    // The order is fixed: prefix, points, text, then style with its bar. The point writer is
    // handed the prefix in head and has to append to it, otherwise the counts and the mode
    // character would be lost.
    CString head = prefix;
    CVAnnotationText::ConvertPoint2strValue2for3D(points.data(), static_cast<int>(points.size()), head);
    return head + suffix + style;
}

int CVParamAnnotate2D::ConvertAnnotation2CLOBDatafor3D(CString& out)
{
    if (m_elements.empty())
        return 0;
    // The walk over the elements is shared; the lambda supplies the body and code of one element.
    // WriteForm comes here with the parameter's lock already held by SaveParam.
    out = annotaterecordwalk::JoinedText(
        m_elements, [this](const ANNOTATE_INFO* element, CString& code) { return ElementBody3D(element, code); });
    // The answer is 1 as soon as there are elements, even when none of them has a 3D body.
    return 1;
}
