// The 2D annotation elements written as the text and graphic objects of a grayscale softcopy
// presentation state: measurements become plain geometry and fixed texts.
#include "api/render2d/VParamAnnotate2D.h"

#include "api/annotation/AnnotationGSPSParts.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParam2D.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vparamannotate2dgsps {

using Parts = CVAnnotationGSPSParts;

// Takes the curve's full run of points, not its sparse ones, and drops z, which presentation-state
// graphics do not have.
std::vector<GSPSDoublePoint> CurvePointsOf(const CVCurve& curve)
{
    std::vector<GSPSDoublePoint> points;
    for (int i = 0; i < curve.GetNumPoint(); ++i) {
        const AnnotatePoint point = curve.GetPointAt(i);
        points.push_back({point.x, point.y});
    }
    return points;
}

// The four ends of the axes of the ellipse in the box of the two corners.
std::vector<GSPSDoublePoint> EllipseAxes(double x0, double y0, double x1, double y1)
{
    // The ends of the horizontal axis come first, then those of the vertical one, whichever is
    // longer. Corners (10, 20) and (50, 40) give (10, 30), (50, 30), (30, 20) and (30, 40).
    const double xm = (x0 + x1) / 2;
    const double ym = (y0 + y1) / 2;
    return {{x0, ym}, {x1, ym}, {xm, y0}, {xm, y1}};
}

// Lines p0-p1, p2-p3, ... and value labels with the boxes p[box]-p[box + 1], ... in order.
template <typename Record>
int LinesAndLabels(const Record* r, int lines, int box, int labels, Parts& out)
{
    // The record needs at least 2 * lines points for the lines, box + 2 * labels points for the
    // boxes, and as many texts as labels. With 3, 6, 3 the lines are p[0]-p[1], p[2]-p[3],
    // p[4]-p[5] and the boxes p[6]-p[7], p[8]-p[9], p[10]-p[11]. The callers here pass twice the
    // line count as box, so the boxes start right after the lines.
    for (int i = 0; i < labels; ++i)
        out.AddValueLabel(r->p[box + 2 * i], r->p[box + 2 * i + 1], r->texts[i]);
    for (int i = 0; i < lines; ++i)
        out.AddLine(r->p[2 * i], r->p[2 * i + 1]);
    return 2;
}

// The far corner of a freehand region's value box: where it was drawn, else the size its
// lines take in the measurement font (about 7 x 14 screen pixels a character) at the zoom.
AnnotatePoint FreehandBoxEnd(const ANNOTATE_MEASURE_AREA_FREEHAND& r, const AnnotatePoint& topLeft, float zoomRatio)
{
    // The stored corner counts only when it lies both right of and below the top left one;
    // otherwise the size is estimated from the text.
    if (r.boxEnd.x > topLeft.x && r.boxEnd.y > topLeft.y)
        return r.boxEnd;
    // At zoom 2 the text "Area 12", line break, "Max 40" has 2 lines and a longest line of 7
    // characters, which makes a box of 7 * 7 / 2 = 24.5 by 2 * 14 / 2 = 14 image pixels.
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (int i = 0; i < r.text.GetLength(); ++i) {
        if (r.text[i] == L'\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Updated at each character rather than at the line break, so a last line without a break
        // is counted as well.
        longest = std::max(longest, ++current);
    }
    // A ratio of zero or less falls back to 1, which keeps the divisions below defined.
    const double zoom = zoomRatio > 0.0F ? zoomRatio : 1.0;
    return AnnotatePoint(topLeft.x + longest * 7.0 / zoom, topLeft.y + lines * 14.0 / zoom, 0.0);
}

} // namespace vparamannotate2dgsps

namespace vparamannotate2dgspshead {

// A filled head at the tip toward the reference point; false when the two are less than a
// pixel apart.
bool AddHead(CVAnnotationGSPSParts& out, const AnnotatePoint& tip, const AnnotatePoint& toward, double factor,
             float zoomRatio)
{
    const double dx = toward.x - tip.x;
    const double dy = toward.y - tip.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length >= 1.0))
        return false;
    const double ux = dx / length;
    const double uy = dy / length;
    // The size is divided by the zoom to look the same on the screen, then cut to whole image
    // pixels: factor 1 at zoom 0.5 gives 12.
    const int head = static_cast<int>(factor * 6.0 / zoomRatio);
    const double bx = tip.x + head * ux;
    const double by = tip.y + head * uy;
    const double half = head / 2.0;
    // The base lies head pixels from the tip toward the reference point, with its corners half
    // that far to either side. For the tip (10, 10), a reference (20, 10) and a head of 6, the
    // corners are (16, 13) and (16, 7). The tip is repeated to close the outline, and the last
    // argument asks for it to be filled.
    out.AddGraphic(GSPS_GRAPHIC_POLYLINE,
                   {{tip.x, tip.y}, {bx - half * uy, by + half * ux}, {bx + half * uy, by - half * ux}, {tip.x, tip.y}},
                   1);
    return true;
}

// A stroke across the line from p to q at its end e; none for a line without length.
void AddTick(CVAnnotationGSPSParts& out, const AnnotatePoint& e, const AnnotatePoint& p, const AnnotatePoint& q,
             double halfLength)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0))
        return;
    // Scales the line's direction to the half length; swapping the components and changing one
    // sign turns it by a right angle. For a line from (0, 0) to (10, 0) and a half length of 6, k
    // is 0.6 and the tick at the origin runs from (0, 6) to (0, -6). The direction comes from p
    // and q alone, so e may be any point of the line.
    const double k = halfLength / length;
    out.AddGraphic(GSPS_GRAPHIC_POLYLINE, {{e.x - k * dy, e.y + k * dx}, {e.x + k * dy, e.y - k * dx}});
}

} // namespace vparamannotate2dgspshead

using vparamannotate2dgspshead::AddHead;

int CVParamAnnotate2D::ConvertAnnotationParamToGSPS(const ANNOTATE_ANNOTATION* r, CVAnnotationGSPSParts& out)
{
    // AddText returns a reference, so the lines below fill in the object held by out and nothing
    // has to be handed back.
    GSPS_TEXT_OBJECT& text = out.AddText(r->text);
    // A text drawn without a leader keeps its anchor on the box's corner: written as a visible
    // anchor it would come back with a pointer it did not have.
    if (r->p[0].x != r->p[1].x || r->p[0].y != r->p[1].y) {
        text.bAnchorPoint = 1;
        text.anchor = {r->p[0].x, r->p[0].y};
        text.bAnchorVisible = 1;
    }
    text.bBoundingBox = 1;
    text.boxTopLeft = {r->p[1].x, r->p[1].y};
    text.boxBottomRight = {r->p[2].x, r->p[2].y};
    return 2;
}

int CVParamAnnotate2D::ConvertAnnotationArrowParamToGSPS(const ANNOTATE_ANNOTATION_ARROW* r, CVAnnotationGSPSParts& out)
{
    // The line is added before it is known whether a head fits. If the ends are less than a pixel
    // apart the answer is 0, and ConvertElementToGSPS then drops the line with the rest of the
    // parts.
    out.AddLine(r->p[0], r->p[1]);
    return AddHead(out, r->p[0], r->p[1], CalcZoomFactor(), m_zoomRatio) ? 2 : 0;
}

int CVParamAnnotate2D::ConvertMeasureLineParamToGSPS(const ANNOTATE_MEASURE_LINE* r, CVAnnotationGSPSParts& out)
{
    GSPS_TEXT_OBJECT& text = out.AddText(r->text);
    text.bAnchorPoint = 1;
    text.anchor = {(r->p[0].x + r->p[1].x) / 2, (r->p[0].y + r->p[1].y) / 2};
    // The anchor ties the text to the middle of the line but is marked invisible, so no leader is
    // asked for between the two.
    text.bAnchorVisible = 0;
    text.bBoundingBox = 1;
    text.boxTopLeft = {r->p[2].x, r->p[2].y};
    text.boxBottomRight = {r->p[3].x, r->p[3].y};
    out.AddLine(r->p[0], r->p[1]);
    const double halfLength = 6.0 * CalcZoomFactor() * m_zoomRatio;
    vparamannotate2dgspshead::AddTick(out, r->p[0], r->p[0], r->p[1], halfLength);
    vparamannotate2dgspshead::AddTick(out, r->p[1], r->p[0], r->p[1], halfLength);
    // The distance is drawn with a tick of half that length across its middle too.
    const AnnotatePoint middle((r->p[0].x + r->p[1].x) / 2, (r->p[0].y + r->p[1].y) / 2, 0.0);
    vparamannotate2dgspshead::AddTick(out, middle, r->p[0], r->p[1], halfLength / 2);
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureAngleParamToGSPS(const ANNOTATE_MEASURE_ANGLE* r, CVAnnotationGSPSParts& out)
{
    GSPS_TEXT_OBJECT& text = out.AddText(r->text);
    text.bAnchorPoint = 1;
    text.anchor = {r->p[0].x, r->p[0].y};
    text.bAnchorVisible = 1;
    text.bBoundingBox = 1;
    text.boxTopLeft = {r->p[3].x, r->p[3].y};
    text.boxBottomRight = {r->p[4].x, r->p[4].y};
    // p[0] is the apex. The path returns to it between the arms, so one polyline draws both
    // without joining p[1] to p[2].
    out.AddGraphic(GSPS_GRAPHIC_POLYLINE,
                   {{r->p[0].x, r->p[0].y}, {r->p[1].x, r->p[1].y}, {r->p[0].x, r->p[0].y}, {r->p[2].x, r->p[2].y}});
    const double factor = CalcZoomFactor();
    // The heads sit at the outer ends of the arms. One arm shorter than a pixel is enough to
    // refuse the whole angle.
    return AddHead(out, r->p[1], r->p[0], factor, m_zoomRatio) && AddHead(out, r->p[2], r->p[0], factor, m_zoomRatio)
               ? 2
               : 0;
}

int CVParamAnnotate2D::ConvertMeasureCurveParamToGSPS(const ANNOTATE_MEASURE_CURVE* r, CVAnnotationGSPSParts& out)
{
    const int curvePoints = r->curve.GetNumPoint();
    const int labels = static_cast<int>(r->labels.size());
    // Labels belong to the last points of the curve, and the first point has none, so there must
    // be fewer labels than points. This also refuses a curve without points.
    if (labels >= curvePoints)
        return 0;
    for (int i = 0; i < labels; ++i) {
        // A label is kept as a point whose x and y are the corner of its box and whose z is the
        // value to print, in millimetres.
        const AnnotatePoint& label = *r->labels[static_cast<size_t>(i)];
        CString value;
        value.Format(L"%.2fmm", label.z);
        GSPS_TEXT_OBJECT& text = out.AddText(value);
        // Counts back from the end: with 10 points and 3 labels the anchors are points 7, 8 and 9.
        const AnnotatePoint anchor = r->curve.GetPointAt(curvePoints - labels + i);
        text.bAnchorPoint = 1;
        text.anchor = {anchor.x, anchor.y};
        text.bAnchorVisible = 1;
        text.bBoundingBox = 1;
        // No size is kept with the label, so the box gets a fixed 30 by 30 image pixels.
        text.boxTopLeft = {label.x, label.y};
        text.boxBottomRight = {label.x + 30, label.y + 30};
    }
    out.AddGraphic(GSPS_GRAPHIC_INTERPOLATED, vparamannotate2dgsps::CurvePointsOf(r->curve));
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureRectParamToGSPS(const ANNOTATE_MEASURE_AREA_RECTANGLE* r,
                                                     CVAnnotationGSPSParts& out)
{
    // The same point is given for both corners: just the place of the value is passed on, without
    // a size for its box.
    out.AddValueLabel(r->p2, r->p2, r->text);
    const AnnotatePoint corners[] = {
        {r->c0.x, r->c0.y, 0}, {r->c1.x, r->c0.y, 0}, {r->c1.x, r->c1.y, 0}, {r->c0.x, r->c1.y, 0}};
    // Four separate lines; the remainder leads the last corner back to the first. The corners may
    // be stored in any order, since the outline is the same.
    for (int i = 0; i < 4; ++i)
        out.AddLine(corners[i], corners[(i + 1) % 4]);
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureEllipseParamToGSPS(const ANNOTATE_MEASURE_AREA_ELLIPSE* r,
                                                        CVAnnotationGSPSParts& out)
{
    out.AddValueLabel(r->p2, r->p2, r->text);
    out.AddGraphic(GSPS_GRAPHIC_ELLIPSE, vparamannotate2dgsps::EllipseAxes(r->c0.x, r->c0.y, r->c1.x, r->c1.y));
    return 2;
}

// The outline closed, with its value where the region's text stands (at its first point when
// it has no place of its own).
int CVParamAnnotate2D::ConvertMeasureFreehandParamToGSPS(const ANNOTATE_MEASURE_AREA_FREEHAND* r,
                                                         CVAnnotationGSPSParts& out)
{
    const CVFreehandLine& line = r->outline;
    // One point makes no outline. The refusal comes before anything is added to out.
    if (line.GetNumPoint() < 2)
        return 0;
    std::vector<GSPSDoublePoint> points;
    for (int i = 0; i < line.GetNumPoint(); ++i)
        points.push_back({line.GetPointAt(i).x, line.GetPointAt(i).y});
    // The first point is repeated only when the outline is still open, so a region stored closed
    // does not end in a doubled point.
    if (points.front().x != points.back().x || points.front().y != points.back().y)
        points.push_back(points.front());
    // A negative x or y in p marks a text without a place of its own.
    const AnnotatePoint label = r->p.x >= 0 && r->p.y >= 0 ? r->p : line.GetPointAt(0);
    // A region without a value is still stored, as its outline alone.
    if (!r->text.IsEmpty())
        out.AddValueLabel(label, vparamannotate2dgsps::FreehandBoxEnd(*r, label, m_zoomRatio), r->text);
    out.AddGraphic(GSPS_GRAPHIC_POLYLINE, points);
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureProfileParamToGSPS(const ANNOTATE_MEASURE_PROFILE* r, CVAnnotationGSPSParts& out)
{
    // Equal ends are the one case refused here; unlike an arrow, a profile shorter than a pixel is
    // kept.
    if (r->p[0].x == r->p[1].x && r->p[0].y == r->p[1].y)
        return 0;
    out.AddLine(r->p[0], r->p[1]);
    // Drawn with a head at each end pointing out along the line; a line too short for heads
    // is drawn, and kept, without them.
    const double factor = CalcZoomFactor();
    // The length is the same from either end, so when the first head fits the second does too, and
    // neither answer affects the result.
    if (AddHead(out, r->p[0], r->p[1], factor, m_zoomRatio))
        AddHead(out, r->p[1], r->p[0], factor, m_zoomRatio);
    return 2;
}

int CVParamAnnotate2D::ConvertGraphicObjParamToGSPS(const ANNOTATE_GRAPHIC_OBJECT* r, CVAnnotationGSPSParts& out)
{
    const ANNOTATE_BASIC* shape = r->shape;
    // A graphic without its shape cannot be drawn; answering 0 gets its kind listed as unsaved.
    if (shape == nullptr)
        return 0;
    std::vector<GSPSDoublePoint> points;
    // The polyline is the starting value because types 2 and 6 both end up as one; the other cases
    // set their own type.
    int type = GSPS_GRAPHIC_POLYLINE;
    switch (r->graphicType) {
    case 1: {
        const AnnotatePoint& p = static_cast<const ANNOTATE_GRAPHIC_OBJECT_POINT*>(shape)->p0;
        type = GSPS_GRAPHIC_POINT, points = {{p.x, p.y}};
        break;
    }
    case 2: {
        const CVFreehandLine& line = static_cast<const ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(shape)->line;
        for (int i = 0; i < line.GetNumPoint(); ++i)
            points.push_back({line.GetPointAt(i).x, line.GetPointAt(i).y});
        break;
    }
    case 3:
        type = GSPS_GRAPHIC_INTERPOLATED;
        points =
            vparamannotate2dgsps::CurvePointsOf(static_cast<const ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED*>(shape)->curve);
        break;
    case 4: {
        const auto* circle = static_cast<const ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(shape);
        type = GSPS_GRAPHIC_CIRCLE, points = {{circle->p[0].x, circle->p[0].y}, {circle->p[1].x, circle->p[1].y}};
        break;
    }
    case 5: {
        const auto* ellipse = static_cast<const ANNOTATE_GRAPHIC_OBJECT_ELLIPSE*>(shape);
        // EllipseAxes can only describe upright axes, so a turned ellipse is refused rather than
        // stored in the wrong position.
        if (ellipse->rotation != 0.0)
            return 0;
        type = GSPS_GRAPHIC_ELLIPSE;
        points = vparamannotate2dgsps::EllipseAxes(ellipse->p[0].x, ellipse->p[0].y, ellipse->p[1].x, ellipse->p[1].y);
        break;
    }
    case 6: {
        const auto* box = static_cast<const ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(shape);
        const double x0 = box->p[0].x, y0 = box->p[0].y, x1 = box->p[1].x, y1 = box->p[1].y;
        // A rectangle is written as a polyline of five points, the first repeated at the end to
        // close it.
        points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        break;
    }
    default:
        // Type 7 lands here as well, although the 3D text form does write it.
        return 0;
    }
    out.AddGraphic(type, points, r->filled);
    return 2;
}

int CVParamAnnotate2D::ConvertTextObjParamToGSPS(const ANNOTATE_TEXT_OBJECT* r, CVAnnotationGSPSParts& out)
{
    GSPS_TEXT_OBJECT& text = out.AddText(r->text);
    // Anchor and box are independent: a text may have either, both or neither, and the fields of
    // an absent one are left as AddText made them.
    if (r->hasAnchor != 0) {
        text.bAnchorPoint = 1;
        text.anchor = {r->p2.x, r->p2.y};
        text.bAnchorVisible = r->anchorVisible;
    }
    if (r->hasBox != 0) {
        text.bBoundingBox = 1;
        text.boxTopLeft = {r->p0.x, r->p0.y};
        text.boxBottomRight = {r->p1.x, r->p1.y};
    }
    // 2 is right and 3 is centred; any other value, known or not, becomes left.
    text.nJustification = r->justification == 2   ? GSPS_JUSTIFY_RIGHT
                          : r->justification == 3 ? GSPS_JUSTIFY_CENTER
                                                  : GSPS_JUSTIFY_LEFT;
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureCobbAnlgeParamToGSPS(const ANNOTATE_POINTS_RECORD<10, 3>* r,
                                                          CVAnnotationGSPSParts& out)
{
    // Two lines on p[0] to p[3] and three boxes on p[4] to p[9] use up the ten points of the
    // record.
    vparamannotate2dgsps::LinesAndLabels(r, 2, 4, 3, out);
    const double factor = CalcZoomFactor();
    // The heads stand at the second point of each line and point away from the first. If either
    // line is under a pixel long, the labels and lines added above are dropped with it.
    return AddHead(out, r->p[1], r->p[0], factor, m_zoomRatio) && AddHead(out, r->p[3], r->p[2], factor, m_zoomRatio)
               ? 2
               : 0;
}

int CVParamAnnotate2D::ConvertMeasureCenterLineParamToGSPS(const ANNOTATE_MEASURE_CENTER_LINE* r,
                                                           CVAnnotationGSPSParts& out)
{
    return vparamannotate2dgsps::LinesAndLabels(r, 3, 6, 3, out);
}

int CVParamAnnotate2D::ConvertMeasureCTRatioParamToGSPS(const ANNOTATE_MEASURE_CT_RATIO* r, CVAnnotationGSPSParts& out)
{
    return vparamannotate2dgsps::LinesAndLabels(r, 4, 8, 1, out);
}

int CVParamAnnotate2D::ConvertMeasureLimbLDParamToGSPS(const ANNOTATE_POINTS_RECORD<10, 2>* r,
                                                       CVAnnotationGSPSParts& out)
{
    return vparamannotate2dgsps::LinesAndLabels(r, 3, 6, 2, out);
}

int CVParamAnnotate2D::ConvertMeasureCenterLineAngleParamToGSPS(const ANNOTATE_MEASURE_CENTER_LINE_ANGLE* r,
                                                                CVAnnotationGSPSParts& out)
{
    return vparamannotate2dgsps::LinesAndLabels(r, 6, 12, 1, out);
}

int CVParamAnnotate2D::ConvertMeasureAcetabularAngleParamToGSPS(const ANNOTATE_MEASURE_ACETABULAR_ANGLE* r,
                                                                CVAnnotationGSPSParts& out)
{
    // Four labels after three lines read p[6] to p[13], so this record needs 14 points.
    return vparamannotate2dgsps::LinesAndLabels(r, 3, 6, 4, out);
}

int CVParamAnnotate2D::ConvertMeasureCTRatio2ParamToGSPS(const ANNOTATE_MEASURE_CT_RATIO2* r,
                                                         CVAnnotationGSPSParts& out)
{
    return vparamannotate2dgsps::LinesAndLabels(r, 5, 10, 1, out);
}

int CVParamAnnotate2D::ConvertAnnotationMultipleCircleParamToGSPS(const ANNOTATE_MULTIPLE_CIRCLE* r,
                                                                  CVAnnotationGSPSParts& out)
{
    // p[1] lies on the outermost circle. The four circles share the centre p[0] and divide the
    // radius evenly: a radius of 40 gives 10, 20, 30 and 40. A circle is passed as its centre and
    // a point on it, here the one straight to the right.
    const double radius = std::hypot(r->p[1].x - r->p[0].x, r->p[1].y - r->p[0].y);
    for (int i = 1; i <= 4; ++i)
        out.AddGraphic(GSPS_GRAPHIC_CIRCLE, {{r->p[0].x, r->p[0].y}, {r->p[0].x + i * radius / 4, r->p[0].y}});
    return 2;
}

int CVParamAnnotate2D::ConvertAnnotationCurveParamToGSPS(ANNOTATE_ANNOTATION_CURVE* r, CVAnnotationGSPSParts& out)
{
    const int count = r->curve.GetNumPoint();
    if (count == 0)
        return 0;
    out.AddGraphic(GSPS_GRAPHIC_INTERPOLATED, vparamannotate2dgsps::CurvePointsOf(r->curve));
    const double factor = CalcZoomFactor();
    // Head style 101 puts a head at the start, 102 at the end and 103 at both; other values draw
    // the bare curve.
    const bool start = r->headStyle == 101 || r->headStyle == 103;
    const bool end = r->headStyle == 102 || r->headStyle == 103;
    // The head takes its direction from the third sparse point, because the next point of the full
    // run may be less than a pixel away. The end head uses the third from last in the same way, so
    // a curve with heads needs at least three sparse points.
    if (start && !AddHead(out, r->curve.GetPointAt(0), r->curve.GetSparsePointAt(2), factor, m_zoomRatio))
        return 0;
    if (end && !AddHead(out, r->curve.GetPointAt(count - 1),
                        r->curve.GetSparsePointAt(r->curve.GetSparsePointCount() - 3), factor, m_zoomRatio))
        return 0;
    return 2;
}

int CVParamAnnotate2D::ConvertMeasureCircleParamToGSPS(const ANNOTATE_MEASURE_AREA_CIRCLE* r,
                                                       CVAnnotationGSPSParts& out)
{
    out.AddValueLabel(r->p[2], r->p[2], r->text);
    const double radius = std::hypot(r->p[1].x - r->p[0].x, r->p[1].y - r->p[0].y);
    // The circle is round as shown, in millimetres: on pixels of another height than width its
    // radius down is another count of pixels than its radius across.
    double aspect[2] = {1.0, 1.0};
    if (m_owner != nullptr)
        m_owner->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DAspect, m_owner->GetComponentID()), aspect,
                          nullptr);
    // Only the vertical radius is corrected: a radius of 30 with an aspect of 2 to 1 reaches 60
    // pixels down. An aspect that is not positive in both parts leaves it at 30, which also avoids
    // dividing by zero.
    const double down = aspect[0] > 0.0 && aspect[1] > 0.0 ? radius * aspect[0] / aspect[1] : radius;
    // Cuts toward zero rather than rounding: 10.7 becomes 10 and -3.4 becomes -3.
    const auto whole = [](double v) { return std::trunc(v); };
    const double cx = r->p[0].x, cy = r->p[0].y;
    // Ends of the horizontal axis first, then of the vertical one, the same order EllipseAxes
    // gives.
    out.AddGraphic(GSPS_GRAPHIC_ELLIPSE, {{whole(cx - radius), whole(cy)},
                                          {whole(cx + radius), whole(cy)},
                                          {whole(cx), whole(cy - down)},
                                          {whole(cx), whole(cy + down)}});
    return 2;
}

void CVParamAnnotate2D::ConvertElementToGSPS(ANNOTATE_INFO* element, CXGSPSInfo* record)
{
    using namespace annotatekind;
    // The converters write into this local collection, not into the record, so one that adds a
    // line and then fails leaves nothing behind.
    CVAnnotationGSPSParts parts;
    ANNOTATE_BASIC* r = element->record;
    int converted = 0;
    // Without a record the switch runs on 0 instead of the kind, so that no case reads through the
    // null pointer; 0 must stay without a case here.
    switch (r != nullptr ? element->kind : 0) {
    case kTextBox:
        converted = ConvertAnnotationParamToGSPS(static_cast<ANNOTATE_ANNOTATION*>(r), parts);
        break;
    case kArrow:
    case kStraightArrow:
        converted = ConvertAnnotationArrowParamToGSPS(static_cast<ANNOTATE_ANNOTATION_ARROW*>(r), parts);
        break;
    case kMeasureLine:
    case kMeasureLine2:
        converted = ConvertMeasureLineParamToGSPS(static_cast<ANNOTATE_MEASURE_LINE*>(r), parts);
        break;
    case kAngle:
        converted = ConvertMeasureAngleParamToGSPS(static_cast<ANNOTATE_MEASURE_ANGLE*>(r), parts);
        break;
    case kCurve:
        converted = ConvertMeasureCurveParamToGSPS(static_cast<ANNOTATE_MEASURE_CURVE*>(r), parts);
        break;
    case kAreaRectangle:
        converted = ConvertMeasureRectParamToGSPS(static_cast<ANNOTATE_MEASURE_AREA_RECTANGLE*>(r), parts);
        break;
    case kAreaEllipse:
        converted = ConvertMeasureEllipseParamToGSPS(static_cast<ANNOTATE_MEASURE_AREA_ELLIPSE*>(r), parts);
        break;
    case kGraphic:
        converted = ConvertGraphicObjParamToGSPS(static_cast<ANNOTATE_GRAPHIC_OBJECT*>(r), parts);
        break;
    case kTextObject:
        converted = ConvertTextObjParamToGSPS(static_cast<ANNOTATE_TEXT_OBJECT*>(r), parts);
        break;
    case kCobb:
    case kSpineCobb:
        // Both kinds go through the common base of ten points and three texts. A further kind may
        // share this case only if its record derives from that same base.
        converted = ConvertMeasureCobbAnlgeParamToGSPS(static_cast<ANNOTATE_POINTS_RECORD<10, 3>*>(r), parts);
        break;
    case kCenterLine:
        converted = ConvertMeasureCenterLineParamToGSPS(static_cast<ANNOTATE_MEASURE_CENTER_LINE*>(r), parts);
        break;
    case kCTRatio:
        converted = ConvertMeasureCTRatioParamToGSPS(static_cast<ANNOTATE_MEASURE_CT_RATIO*>(r), parts);
        break;
    case kLimbLD:
    case kParallelLine:
        converted = ConvertMeasureLimbLDParamToGSPS(static_cast<ANNOTATE_POINTS_RECORD<10, 2>*>(r), parts);
        break;
    case kCenterLineAngle:
        converted =
            ConvertMeasureCenterLineAngleParamToGSPS(static_cast<ANNOTATE_MEASURE_CENTER_LINE_ANGLE*>(r), parts);
        break;
    case kMultipleCircle:
        converted = ConvertAnnotationMultipleCircleParamToGSPS(static_cast<ANNOTATE_MULTIPLE_CIRCLE*>(r), parts);
        break;
    case kAnnotationCurve:
        converted = ConvertAnnotationCurveParamToGSPS(static_cast<ANNOTATE_ANNOTATION_CURVE*>(r), parts);
        break;
    case kAreaCircle:
        converted = ConvertMeasureCircleParamToGSPS(static_cast<ANNOTATE_MEASURE_AREA_CIRCLE*>(r), parts);
        break;
    case kAcetabular:
        converted = ConvertMeasureAcetabularAngleParamToGSPS(static_cast<ANNOTATE_MEASURE_ACETABULAR_ANGLE*>(r), parts);
        break;
    case kCTRatio2:
        converted = ConvertMeasureCTRatio2ParamToGSPS(static_cast<ANNOTATE_MEASURE_CT_RATIO2*>(r), parts);
        break;
    case kAreaFreehand:
        converted = ConvertMeasureFreehandParamToGSPS(static_cast<ANNOTATE_MEASURE_AREA_FREEHAND*>(r), parts);
        break;
    case kProfile:
        converted = ConvertMeasureProfileParamToGSPS(static_cast<ANNOTATE_MEASURE_PROFILE*>(r), parts);
        break;
    default:
        // Memos, markings, ratios and the rest have no form here: the state made without them is
        // incomplete, and the save names them.
        break;
    }
    if (converted == 2) {
        // Reached for the answer 2 alone; this is the one place where geometry enters the record.
        parts.MoveTo(*record);
    } else {
        // The mark is only ever cleared here, so one element that fails marks the whole record,
        // whatever follows it. The kind is added once per failed element and may therefore appear
        // several times.
        record->m_nConversionMark = 0;
        record->m_unsavedKinds.push_back(element->kind);
    }
}

int CVParamAnnotate2D::SaveAsGSPS(CXGSPSInfo* record)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    if (record == nullptr)
        return 2;
    // A failed element does not stop the loop; the rest are still stored. The elements are lent to
    // the converter and stay in the list.
    for (const OwnedAnnotateElement& element : m_elements)
        ConvertElementToGSPS(element.get(), record);
    // The answer says nothing about success: the caller has to look at the conversion mark and the
    // unsaved kinds in the record.
    return 2;
}
