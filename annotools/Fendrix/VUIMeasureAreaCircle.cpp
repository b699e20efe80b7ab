/*
 * Measures the area of a circle by keeping a centre and radius beside the corner rectangle that
 * the inherited ellipse and rectangle code works on. Each change of the circle therefore has to be
 * followed by BoxOf, or the two descriptions drift apart. Drags alter the working centre and
 * radius, and FinishEdit or ArrangeThis makes them permanent. Records hold the centre and one edge
 * point, which the two Sync methods convert to and from centre and radius.
 */
#include "Fendrix/VUIMeasureAreaCircle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VTextBox.h"

#include <algorithm>
#include <cmath>

CVUIMeasureAreaCircle::CVUIMeasureAreaCircle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureAreaEllipse(manager, id, annotatekind::kAreaCircle)
{
}

std::unique_ptr<CVUIMeasureTool> CVUIMeasureAreaCircle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureAreaCircle>(m_manager, id);
}

// Truncates each side separately: a centre x of 10.5 with radius 5 gives left 5 and right 15.
CRect CVUIMeasureAreaCircle::BoxOf(const Point& centre, double radius)
{
    return CRect(static_cast<int>(centre.x - radius), static_cast<int>(centre.y - radius),
                 static_cast<int>(centre.x + radius), static_cast<int>(centre.y + radius));
}

// Both corners are moved to pixel centres before conversion to image coordinates, and BoundsOf is
// given the pair as it comes out, in whatever order the view leaves them.
CVROIStatistics::Box CVUIMeasureAreaCircle::PixelBox() const
{
    const Point a = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.left, m_corner.top, 0)));
    const Point b = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.right, m_corner.bottom, 0)));
    return CVROIStatistics::RectangleBox(CVROIStatistics::BoundsOf(a, b));
}

// A box with x0 = 10 and x1 = 19 gives an ellipse from 10 to 20.
std::unique_ptr<CVROIRegion> CVUIMeasureAreaCircle::PixelRegion(const CVROIStatistics::Box& box) const
{
    // The box is half-open on the right and bottom: the ellipse spans x0 .. x1 + 1.
    return std::make_unique<CVROIRegion>(CVROIRegion::Ellipse(box.x0, box.y0, box.x1 + 1, box.y1 + 1));
}

// ---- points: centre and edge ----

void CVUIMeasureAreaCircle::SyncPointsFromCorners()
{
    m_points[0] = m_centre;
    m_points[1] = Point(m_centre.x + m_radius, m_centre.y, 0);
    m_working[0] = m_workCentre;
    m_working[1] = Point(m_workCentre.x + m_workRadius, m_workCentre.y, 0);
}

// Only the distance between the two points matters, not the direction: centre (0, 0) and edge (3,
// 4) give radius 5. The working copy is overwritten too, so a pending edit is dropped.
void CVUIMeasureAreaCircle::SyncCornersFromPoints()
{
    m_centre = Point(m_points[0].x, m_points[0].y, 0);
    m_radius = std::hypot(m_points[1].x - m_points[0].x, m_points[1].y - m_points[0].y);
    m_workCentre = m_centre;
    m_workRadius = m_radius;
    m_corner = m_workCorner = BoxOf(m_centre, m_radius);
}

ANNOTATE_BASIC* CVUIMeasureAreaCircle::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                  const CString& text, int status)
{
    auto* record = new ANNOTATE_MEASURE_AREA_CIRCLE();
    record->p[0] = points[0];
    record->p[1] = points[1];
    record->p[2] = box[0];
    // A selected circle is stored as done, so selection does not travel with the record.
    record->status = status == kSelected ? kDone : status;
    record->text = text;
    return record;
}

bool CVUIMeasureAreaCircle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                       CString& text)
{
    const auto* circle = dynamic_cast<const ANNOTATE_MEASURE_AREA_CIRCLE*>(record);
    if (circle == nullptr)
        return false;
    points = {circle->p[0], circle->p[1]};
    // The record holds a single box point, so both corners start there and the box has no size
    // yet.
    box[0] = box[1] = circle->p[2];
    text = circle->text;
    return true;
}

// The pointers lead into the record itself, so writing through them changes it, and they are valid
// only as long as it lives. A record of another type leaves the default fields.
CVUIMeasureAreaRectangle::RecordFields CVUIMeasureAreaCircle::FieldsOf(ANNOTATE_BASIC* record) const
{
    RecordFields fields;
    if (auto* circle = dynamic_cast<ANNOTATE_MEASURE_AREA_CIRCLE*>(record)) {
        fields.text = &circle->text;
        fields.box = &circle->p[2];
        fields.status = &circle->status;
    }
    return fields;
}

int CVUIMeasureAreaCircle::SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView)
{
    const int result = CVUIMeasureAreaEllipse::SetAnnotateInfo(info, fromOtherView);
    // The base call fills the committed circle only as far as this class needs it, so the working
    // copy is matched here; otherwise the next edit could start from an old shape.
    m_workCentre = m_centre;
    m_workRadius = m_radius;
    return result;
}

// ---- selection ----

int CVUIMeasureAreaCircle::IsRemovable()
{
    // A finished circle needs a hit part to be removable, while one in a multiple selection needs
    // none.
    return (m_status >= kDone && m_hitCode != 0) || m_multiSelected != 0 ? 1 : 0;
}

int CVUIMeasureAreaCircle::IsThisInRect(CRect rect)
{
    if (m_status < 1 || m_status > 5)
        return 0;
    // The four extreme points are enough: a rectangle with upright sides that holds them holds the
    // whole circle, even if the corners of its bounding box stick out.
    const double c[4][2] = {{m_centre.x - m_radius, m_centre.y},
                            {m_centre.x + m_radius, m_centre.y},
                            {m_centre.x, m_centre.y - m_radius},
                            {m_centre.x, m_centre.y + m_radius}};
    for (const auto& p : c)
        if (!rect.PtInRect(CPoint(static_cast<int>(p[0]), static_cast<int>(p[1]))))
            return 0;
    return 1;
}

int CVUIMeasureAreaCircle::SetMultiSelected(int flag)
{
    CVUIMeasureAreaEllipse::SetMultiSelected(flag);
    // A group move builds on the working copy, so it must start from the committed circle.
    if (flag != 0) {
        m_workCentre = m_centre;
        m_workRadius = m_radius;
    }
    return 0;
}

int CVUIMeasureAreaCircle::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is the old position minus the new one, hence the subtraction: an offset of -4
    // moves the centre from x = 100 to 104. The committed circle stays put until ArrangeThis.
    m_workCentre = Point(m_workCentre.x - offset.x, m_workCentre.y - offset.y, 0);
    m_workCorner = BoxOf(m_workCentre, m_workRadius);
    if (GetTextBox() != nullptr)
        m_textBoxObject->Move(offset, 0);
    return 2;
}

int CVUIMeasureAreaCircle::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_centre = m_workCentre;
    m_radius = m_workRadius;
    m_corner = m_workCorner = BoxOf(m_centre, m_radius);
    return 2;
}

// Each row holds x, y and the hit code, taken from the committed circle. The rows lie next to each
// other in memory, so one copy of 12 integers fills the output.
void CVUIMeasureAreaCircle::Handles(int out[4][3]) const
{
    const int cx = static_cast<int>(m_centre.x);
    const int cy = static_cast<int>(m_centre.y);
    const int handles[4][3] = {{cx, static_cast<int>(m_centre.y - m_radius), kHitTop},
                               {cx, static_cast<int>(m_centre.y + m_radius), kHitBottom},
                               {static_cast<int>(m_centre.x - m_radius), cy, kHitLeft},
                               {static_cast<int>(m_centre.x + m_radius), cy, kHitRight}};
    std::copy(&handles[0][0], &handles[0][0] + 12, &out[0][0]);
}

// ---- measuring ----

void CVUIMeasureAreaCircle::MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image,
                                         CVVect4D corners[2], int flag, int& areaResult, int& lengthResult)
{
    CVUIMeasureAreaEllipse::MeasureShape(calculator, relation, image, corners, flag, areaResult, lengthResult);
    // The diameter comes from the measured area by d = 2 * sqrt(A / pi), so it is in the units of
    // that measurement: an area of 78.54 gives about 10. It is set after the base call, which
    // supplies the area, and a failed area leaves the manager's value alone.
    if (areaResult != 0 && m_manager != nullptr)
        m_manager->SetMeasureDiameter(2.0 * std::sqrt(m_measuredArea / M_PI));
}

double CVUIMeasureAreaCircle::ConvertRadiusToDiameter(unsigned int relation, int image)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    if (calculator == nullptr || m_manager == nullptr)
        return 0.0;
    // The calculator gets the bounding corners in image coordinates, but the radius in view
    // pixels.
    const Point a = m_manager->IP2VP(Point(static_cast<int>(m_centre.x - m_radius),
                                           static_cast<int>(m_centre.y - m_radius), 0));
    const Point b = m_manager->IP2VP(Point(static_cast<int>(m_centre.x + m_radius),
                                           static_cast<int>(m_centre.y + m_radius), 0));
    CVVect4D corners[2] = {CVVect4D(a.x, a.y, a.z), CVVect4D(b.x, b.y, b.z)};
    return calculator->ConvertRadiusToDiameter(relation, image, corners, m_radius, m_caliFlag);
}

double CVUIMeasureAreaCircle::ConvertDiameterToRadius(unsigned int relation, int image, double diameter)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    if (calculator == nullptr || m_manager == nullptr)
        return 0.0;
    const double d = calculator->ConvertDiameterToRadius(relation, image, diameter, m_caliFlag);
    // Mapping two points and taking their difference removes the view's shift and leaves its
    // scale. A diameter of 50.7 is cut to 50; at a scale of 2 the points lie 100 apart and the
    // radius is 50.
    const Point p0 = m_manager->VP2IP(Point(0, 0, 0));
    const Point p1 = m_manager->VP2IP(Point(static_cast<int>(d), static_cast<int>(d), 0));
    return static_cast<double>((static_cast<int>(p1.x) - static_cast<int>(p0.x)) / 2);
}

// Takes m_workRadius as the requested size and keeps the committed centre. It calls the ellipse's
// FinishEdit directly, because this class's own version skips the circle when the text box was the
// part last hit.
int CVUIMeasureAreaCircle::RedrawWithResizeRadius()
{
    m_radius = std::fabs(m_workRadius);
    m_workRadius = m_radius;
    m_workCentre = m_centre;
    m_workCorner = BoxOf(m_centre, m_radius);
    return CVUIMeasureAreaEllipse::FinishEdit();
}

void CVUIMeasureAreaCircle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                            const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // The font may just have changed, so the text box is resized before anything is drawn again.
    if (m_textBoxObject)
        m_textBoxObject->ResizeTextBox();
    // The working radius differs from the committed one only if a new size is pending; zero or
    // less is ignored.
    if (m_workRadius > 0 && m_workRadius != m_radius)
        RedrawWithResizeRadius();
    SetParamAnnotate(0);
}

// ---- drags ----

void CVUIMeasureAreaCircle::StretchTo(const POINT& point)
{
    m_second = CPoint(point.x, point.y);
    m_centre = Point((m_first.x + m_second.x) / 2, (m_first.y + m_second.y) / 2, 0);
    m_radius = std::hypot(m_first.x - m_centre.x, m_first.y - m_centre.y);
    m_workCentre = m_centre;
    m_workRadius = m_radius;
    m_corner = m_workCorner = BoxOf(m_centre, m_radius);
}

int CVUIMeasureAreaCircle::BeginCreate(const POINT& point)
{
    const int result = CVUIMeasureAreaEllipse::BeginCreate(point);
    // StretchTo measures from m_first, so the start must be set before the call. The circle begins
    // with radius 0.
    m_first = m_second = CPoint(point.x, point.y);
    StretchTo(point);
    UpdateVolData();
    return result;
}

int CVUIMeasureAreaCircle::MoveWhileCreating(unsigned int /*flags*/, const POINT& point)
{
    StretchTo(point);
    UpdateVolData();
    return 2;
}

int CVUIMeasureAreaCircle::ReleaseWhileCreating(const POINT& point)
{
    // The release point counts even outside the view.
    StretchTo(point);
    // A click without a real drag returns 100 and finishes nothing.
    if (m_radius < 1.0 || m_second == m_first)
        return 100;
    // Works out as 3 * m_ratio truncated, so a ratio of 1.5 gives 4. The text is anchored that far
    // outside the lower right corner of the bounding box.
    const int r = -static_cast<int>(-3 * m_ratio);
    const CPoint anchor(static_cast<int>(m_centre.x + m_radius) + r, static_cast<int>(m_centre.y + m_radius) + r);
    return FinishCreateAt(anchor);
}

// Dragging a handle keeps the opposite edge fixed. With centre y 100 and radius 20, pulling the
// top to 60 gives radius 30 and centre 90, so the bottom stays at 120. Each step starts from the
// committed circle, so rounding does not build up.
int CVUIMeasureAreaCircle::EditDrag(const POINT& point)
{
    const double x = point.x;
    const double y = point.y;
    switch (m_hitCode) {
    case kHitTop:
        m_workRadius = (m_centre.y - y + m_radius) / 2;
        m_workCentre.y = y + m_workRadius;
        break;
    case kHitLeft:
        m_workRadius = (m_radius + m_centre.x - x) / 2;
        m_workCentre.x = x + m_workRadius;
        break;
    case kHitBottom:
        m_workRadius = (m_radius + y - m_centre.y) / 2;
        m_workCentre.y = y - m_workRadius;
        break;
    case kHitRight:
        m_workRadius = (m_radius + x - m_centre.x) / 2;
        m_workCentre.x = x - m_workRadius;
        break;
    case kHitBody: {
        const int dx = m_press.x - point.x;
        const int dy = m_press.y - point.y;
        m_workCentre = Point(m_workCentre.x - dx, m_workCentre.y - dy, 0);
        // The body drag adds up steps on the working centre, so the press point has to follow the
        // cursor.
        m_press = CPoint(point.x, point.y);
        break;
    }
    default:
        return CVUIMeasureAreaRectangle::EditDrag(point);
    }
    // Pulling a handle past the opposite edge makes the radius negative: with the same circle, a
    // top at 130 gives -5 and centre 125. The absolute value still yields the right box, from 120
    // to 130.
    m_workCorner = BoxOf(m_workCentre, std::fabs(m_workRadius));
    UpdateVolData();
    return 2;
}

int CVUIMeasureAreaCircle::FinishEdit()
{
    // Moving the text box leaves the circle as it is. For other parts the sign left by a crossed
    // handle is removed before the base class finishes the edit.
    if (m_hitCode != kHitTextBox) {
        m_centre = m_workCentre;
        m_radius = std::fabs(m_workRadius);
        m_workRadius = m_radius;
        m_workCorner = BoxOf(m_centre, m_radius);
    }
    return CVUIMeasureAreaEllipse::FinishEdit();
}
