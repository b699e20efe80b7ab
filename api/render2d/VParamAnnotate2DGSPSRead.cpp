// A presentation state's text and graphic objects read back as elements of kinds 20 and 19,
// and the zoom that scales the heads and ticks written.
#include "api/render2d/VParamAnnotate2D.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParam2D.h"
#include "api/render2d/VView.h"
#include "ui/Point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vparamannotate2dgspsread {

// Beyond this no image reaches: such a coordinate is damage, not a position.
constexpr double kLargestCoordinate = 1 << 24;

// Takes in both ends of the range: 16777216 and -16777216 pass, while a NaN, an infinity or
// anything larger does not. The converters below ask this before a coordinate is used.
bool Sane(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate;
}

bool SanePoint(const GSPSDoublePoint& p)
{
    return Sane(p.x) && Sane(p.y);
}

// The record comes in as a raw pointer and is held by the element from here on, so pass one newly
// made for this element and do not share it between two.
OwnedAnnotateElement NewElement(int kind, int id, ANNOTATE_BASIC* record)
{
    OwnedAnnotateElement element = NewAnnotateElement();
    element->kind = kind;
    element->id = id;
    element->record = record;
    return element;
}

using Points = std::vector<AnnotatePoint>;
using OwnedShape = std::unique_ptr<ANNOTATE_BASIC>;

// Needs at least one point, since front() and back() are undefined on an empty vector; the least
// count in kShapeKinds keeps that from happening when called through ShapeOf.
OwnedShape PolylineOf(const Points& points)
{
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_POLYLINE>();
    shape->line.Reset();
    for (const AnnotatePoint& p : points)
        shape->line.AddPoint(p);
    // The ends have to compare equal, not merely lie near each other. Points given in display
    // units are whole pixels by now, so ends that round to the same pixel count as closed. A
    // single point is its own first and last, and so gives 1.
    shape->fillApplicable = points.front() == points.back() ? 1 : 0;
    shape->shapeParam = 0;
    return shape;
}

OwnedShape CurveOf(const Points& points)
{
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED>();
    shape->curve.Reset();
    for (const AnnotatePoint& p : points)
        shape->curve.AddPoint(p);
    shape->closed = points.front() == points.back() ? 1 : 0;
    return shape;
}

OwnedShape PointOf(const Points& points)
{
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_POINT>();
    shape->p0 = points[0];
    return shape;
}

OwnedShape CircleOf(const Points& points)
{
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_CIRCLE>();
    shape->p[0] = points[0];
    shape->p[1] = points[1];
    return shape;
}

// Kept as the corners of the box around it, found from the ends of its two axes.
OwnedShape EllipseOf(const Points& points)
{
    // The first two points are the ends of one axis, the last two those of the other. With ends
    // (10,50), (90,50), (50,30) and (50,70) the corners come out as (10,30) and (90,70). If the
    // upright axis is listed first they come out as (90,70) and (10,30), so do not count on the
    // first corner being the upper left one.
    const AnnotatePoint &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
    auto shape = std::make_unique<ANNOTATE_GRAPHIC_OBJECT_ELLIPSE>();
    shape->p[0] = AnnotatePoint(p0.x + (p3.x - p2.x) / 2, p1.y + (p2.y - p3.y) / 2, 0.0);
    shape->p[1] = AnnotatePoint(p1.x + (p2.x - p3.x) / 2, p0.y + (p3.y - p2.y) / 2, 0.0);
    shape->rotation = 0.0;
    return shape;
}

// One row ties a graphic type to its record number, its permitted count of points and its maker.
// The makers index points without checking, so the counts in the row are what keeps them within
// the vector; both limits are inclusive.
struct ShapeKind {
    int graphicType; // as read
    int recordType;  // as the record keeps it
    size_t fewest;
    size_t most;
    OwnedShape (*make)(const Points&);
};

constexpr size_t kAny = SIZE_MAX;
constexpr ShapeKind kShapeKinds[] = {
    {GSPS_GRAPHIC_POINT, 1, 1, 1, PointOf},           {GSPS_GRAPHIC_POLYLINE, 2, 1, kAny, PolylineOf},
    {GSPS_GRAPHIC_INTERPOLATED, 3, 1, kAny, CurveOf}, {GSPS_GRAPHIC_CIRCLE, 4, 2, 2, CircleOf},
    {GSPS_GRAPHIC_ELLIPSE, 5, 4, 4, EllipseOf},
};

// The shape of a graphic of the given type and points, with the record's type for it; null for
// an unknown type or a count of points the type cannot have.
OwnedShape ShapeOf(int graphicType, const Points& points, int& recordType)
{
    // recordType is written only once a row matches and its count fits; on a null result the
    // caller's value is as it was.
    for (const ShapeKind& kind : kShapeKinds) {
        if (kind.graphicType != graphicType)
            continue;
        if (points.size() < kind.fewest || points.size() > kind.most)
            return nullptr;
        recordType = kind.recordType;
        return kind.make(points);
    }
    return nullptr;
}

} // namespace vparamannotate2dgspsread

double CVParamAnnotate2D::GetZoomFactor()
{
    CVView* view = ShownView();
    if (view == nullptr)
        return 0.0;
    CString name;
    view->GetFUName(name);
    if (name != L"2D")
        return 0.0;
    double zoom = 0.0;
    if (m_owner->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, m_owner->GetComponentID()), &zoom,
                          nullptr) != 2)
        return 0.0;
    return zoom;
}

// The scale shrinks as the zoom grows, so that heads and ticks do not swell with the image. Upper
// limits belong to their step: a zoom of 1.5 gives 1.5, 1.8 and 2.0 give 1.1, 3.0 gives 0.7 and
// 4.0 gives 0.5. The tests rely on running in rising order.
double CVParamAnnotate2D::CalcZoomFactor()
{
    // Decided before the view is asked, so with a presentation state the zoom plays no part.
    if (m_presentationStateFlag != 0)
        return 2.0;
    const double zoom = GetZoomFactor();
    // At exactly 1 the image is shown unmagnified, as below 1.
    if (zoom <= 1.0)
        return 2.0;
    if (zoom <= 1.5)
        return 1.5;
    if (zoom <= 2.0)
        return 1.1;
    if (zoom <= 3.0)
        return 0.7;
    return 0.5;
}

// Takes x and y as fractions of the displayed area and gives an image pixel. With columns 1 to
// 512, an x of 0.5 becomes trunc(511 * 0.5 + 0.5) + 1 = 257. The flip and then the rotation are
// applied to that result.
CPoint CVParamAnnotate2D::ConvertDisplayPosition(const CXGSPSInfo* record, double x, double y)
{
    // The corners may be stored in either order; sorting them keeps the span from going negative
    // and the offset at the lower edge.
    const double minX = std::min(record->m_nDisplayedTLHCColumn, record->m_nDisplayedBRHCColumn);
    const double maxX = std::max(record->m_nDisplayedTLHCColumn, record->m_nDisplayedBRHCColumn);
    const double minY = std::min(record->m_nDisplayedTLHCRow, record->m_nDisplayedBRHCRow);
    const double maxY = std::max(record->m_nDisplayedTLHCRow, record->m_nDisplayedBRHCRow);
    // Worked in doubles and kept within the largest coordinate, so that a damaged state gives
    // a point far out rather than an overflow.
    const double px = std::trunc((maxX - minX) * x + 0.5) + minX;
    double py = std::trunc((maxY - minY) * y + 0.5) + minY;
    double width = m_imageWidth;
    double height = m_imageHeight;
    // Without a known image size the extent of the displayed area stands in, as the flip and the
    // rotation below need a width and height to mirror about.
    if (width <= 0 || height <= 0) {
        width = static_cast<double>(record->m_nDisplayedBRHCColumn) - record->m_nDisplayedTLHCColumn;
        height = static_cast<double>(record->m_nDisplayedBRHCRow) - record->m_nDisplayedTLHCRow;
    }
    // The flip mirrors the row, not the column. It has to come before the switch, whose cases read
    // py.
    if (record->m_nHorizontalFlip != 0)
        py = height - py;
    double outX = px, outY = py;
    // In a 512 by 512 image the pixel (100,30) goes to (482,100) at 90, to (412,482) at 180 and to
    // (30,412) at 270. Any other angle leaves it where it is.
    switch (record->m_nRotation) {
    case 90:
        outX = width - py, outY = px;
        break;
    case 180:
        outX = width - px, outY = height - py;
        break;
    case 270:
        outX = py, outY = height - px;
        break;
    default:
        break;
    }
    // A NaN would pass through clamp unchanged, and converting it to int is undefined, so what is
    // not finite goes to the positive limit instead.
    const auto whole = [](double v) {
        const double limit = vparamannotate2dgspsread::kLargestCoordinate;
        return static_cast<int>(std::isfinite(v) ? std::clamp(v, -limit, limit) : limit);
    };
    return CPoint(whole(outX), whole(outY));
}

// Answers 2 when the target is filled and 0 when the object is refused. All checks come before the
// first write, so a refused object leaves the target untouched.
int CVParamAnnotate2D::ConvertGSPSTextObjToParam(const _GSPS_TEXT_OBJECT* object, ANNOTATE_TEXT_OBJECT* target,
                                                 const CXGSPSInfo* record)
{
    using vparamannotate2dgspsread::SanePoint;
    if (object == nullptr || target == nullptr || record == nullptr)
        return 0;
    // Only the positions flagged as present are checked; an absent anchor or box may hold any
    // values without the text being refused.
    if ((object->bAnchorPoint != 0 && !SanePoint(object->anchor)) ||
        (object->bBoundingBox != 0 && (!SanePoint(object->boxTopLeft) || !SanePoint(object->boxBottomRight))))
        return 0;
    // Units other than display are taken as image positions already and keep their fractions;
    // display positions come back as whole pixels.
    const auto place = [&](const GSPSDoublePoint& p, int units) {
        if (units != GSPS_UNITS_DISPLAY)
            return AnnotatePoint(p.x, p.y, 0.0);
        const CPoint pixel = ConvertDisplayPosition(record, p.x, p.y);
        return AnnotatePoint(pixel.x, pixel.y, 0.0);
    };
    if (object->bAnchorPoint != 0) {
        target->hasAnchor = 1;
        target->p2 = place(object->anchor, object->nAnchorPointUnits);
        target->anchorVisible = object->bAnchorVisible;
    } else {
        target->hasAnchor = 0;
    }
    if (object->bBoundingBox != 0) {
        target->hasBox = 1;
        target->boxFromPresentationState = 1;
        target->p0 = place(object->boxTopLeft, object->nBoundingBoxUnits);
        target->p1 = place(object->boxBottomRight, object->nBoundingBoxUnits);
    } else {
        target->hasBox = 0;
        target->boxFromPresentationState = 0;
    }
    // Right is kept as 2 and centre as 3; whatever else is read, unknown values included, becomes
    // 1.
    target->justification = object->nJustification == GSPS_JUSTIFY_RIGHT    ? 2
                            : object->nJustification == GSPS_JUSTIFY_CENTER ? 3
                                                                            : 1;
    target->text = object->strText;
    return 2;
}

// Answers 2 or 0 like the text version, but a refusal is not always without effect: a bad
// coordinate leaves the target alone, while an unknown type or a wrong count of points is found
// only after the fill flag has been set and the old shape dropped, which leaves the shape null.
int CVParamAnnotate2D::ConvertGSPSGraphicObjToParam(const _GSPS_GRAPHIC_OBJECT* object, ANNOTATE_GRAPHIC_OBJECT* target,
                                                    const CXGSPSInfo* record)
{
    if (object == nullptr || target == nullptr || record == nullptr)
        return 0;
    // An empty list passes this test, as all_of is true for no points; ShapeOf refuses it later
    // because its kinds need at least one.
    const std::vector<GSPSDoublePoint>& listed = object->points;
    if (!std::all_of(listed.begin(), listed.end(), vparamannotate2dgspsread::SanePoint))
        return 0;
    std::vector<AnnotatePoint> points;
    for (const GSPSDoublePoint& p : listed) {
        if (object->nUnits == GSPS_UNITS_DISPLAY) {
            const CPoint pixel = ConvertDisplayPosition(record, p.x, p.y);
            points.emplace_back(pixel.x, pixel.y, 0.0);
        } else {
            points.emplace_back(p.x, p.y, 0.0);
        }
    }
    target->filled = object->bFilled;
    // The shape read before goes whether or not this object makes a new one.
    const std::unique_ptr<ANNOTATE_BASIC> previous(std::exchange(target->shape, nullptr));
    int type = 0;
    std::unique_ptr<ANNOTATE_BASIC> shape = vparamannotate2dgspsread::ShapeOf(object->nGraphicType, points, type);
    if (shape == nullptr)
        return 0;
    target->graphicType = type;
    // The target holds the shape as a raw pointer and owns it; a later conversion into the same
    // target takes it back and deletes it.
    target->shape = shape.release();
    return 2;
}

// Adds the state's objects behind the elements already present, texts first and graphics after.
// Nothing is cleared here, so a second call with the same state adds them again. A null state
// still stores the image size and answers 2.
int CVParamAnnotate2D::PrepareGSPSProcessing(CXGSPSInfo* record, int width, int height)
{
    using vparamannotate2dgspsread::NewElement;
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    int previous = LastNumber();
    // The size must be stored before the loops, since ConvertDisplayPosition reads it for display
    // units.
    m_imageWidth = width;
    m_imageHeight = height;
    // The state's graphics are shown as they are: nothing is written back until they change.
    m_prepared = false;
    if (record == nullptr)
        return 2;
    for (const GSPS_TEXT_OBJECT* object : record->m_textObjects) {
        // The number goes up even if the object is then refused, so ids may have gaps: after a
        // last number of 5, three texts with the second refused get 6 and 8.
        auto element = NewElement(annotatekind::kTextObject, ++previous, new ANNOTATE_TEXT_OBJECT);
        if (ConvertGSPSTextObjToParam(object, static_cast<ANNOTATE_TEXT_OBJECT*>(element->record), record) == 2)
            m_elements.push_back(std::move(element));
    }
    for (const GSPS_GRAPHIC_OBJECT* object : record->m_graphicObjects) {
        auto element = NewElement(annotatekind::kGraphic, ++previous, new ANNOTATE_GRAPHIC_OBJECT);
        if (ConvertGSPSGraphicObjToParam(object, static_cast<ANNOTATE_GRAPHIC_OBJECT*>(element->record), record) == 2)
            m_elements.push_back(std::move(element));
    }
    return 2;
}

int CVParamAnnotate2D::RemoveGSPSData()
{
    DestoryArray();
    return 2;
}
