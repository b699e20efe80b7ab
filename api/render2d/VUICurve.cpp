/*
 * Lets the user draw a curve point by point on a view and then reshape it with the pointer. In
 * drawing mode the last control point is a follower that tracks the pointer, and each new press
 * fixes it by adding another behind it. Finishing goes through PlaceCurve, which leaves drawing
 * mode. From then on HitTest records what lies under the pointer in m_hitPart, m_selected and
 * m_hitSample, and Select, StartDragging, Dragging and EndDragging act on that record, so a hit
 * test must come before a drag. The int results tell the caller what happened.
 */
#include "api/render2d/VUICurve.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Wendril/EXResMngr.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <algorithm>
#include <vector>

namespace vuicurve {

constexpr unsigned int kLeft = 1;
constexpr unsigned int kRight = 2;
constexpr unsigned int kBackspace = 8;
constexpr unsigned int kEscape = 27;
constexpr int kControlSquare = 3;
constexpr int kSelectedSquare = 4;
constexpr COLORREF kControlGrey = RGB(200, 200, 200);

double ResourceZoom()
{
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    return resources != nullptr ? resources->GetZoom() : 1.0;
}

// The test area is a square with its border included: with size 5, a point 5 away on both axes
// still counts.
bool Within(double ax, double ay, long bx, long by, int size)
{
    return std::fabs(ax - bx) <= size && std::fabs(ay - by) <= size;
}

// The casts cut toward zero rather than round, so 10.9 becomes 10 and -0.9 becomes 0.
POINT Truncated(const CVPoint3D<double>& p)
{
    return POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
}

} // namespace vuicurve

CVUICurve::CVUICurve(CVView* view)
    : CVUIPointerTool(view, 0), m_curveColour(RGB(0, 255, 0)), m_highlightColour(RGB(255, 80, 255)),
      m_white(RGB(255, 255, 255)), m_zoom(vuicurve::ResourceZoom()), m_curveFillColour(RGB(255, 255, 255))
{
    // A new curve neither draws nor reacts. Reset turns m_enabled on but leaves m_visible as it
    // is.
    m_visible = 0;
    m_enabled = 0;
    m_lineWidth = static_cast<int>(2.0 * m_zoom);
}

CVUICurve::CVUICurve(const CVUICurve& other)
    : CVUIPointerTool(other.m_pView, const_cast<CVUICurve&>(other).GetComponentID())
{
    *this = other;
}

// Copies member by member and does not call the base assignment, so a new member of this class
// must be added here. The copy constructor relies on this list as well.
CVUICurve& CVUICurve::operator=(const CVUICurve& other)
{
    if (this == &other)
        return *this;
    m_pView = other.m_pView;
    m_curve = other.m_curve;
    m_prevCurve = other.m_prevCurve;
    m_hitPart = other.m_hitPart;
    m_curveMode = other.m_curveMode;
    m_visible = other.m_visible;
    m_enabled = other.m_enabled;
    m_dragging = other.m_dragging;
    m_showCentre = other.m_showCentre;
    m_showControlPoints = other.m_showControlPoints;
    m_curveColour = other.m_curveColour;
    m_highlightColour = other.m_highlightColour;
    m_white = other.m_white;
    m_penStyle = other.m_penStyle;
    m_lineWidth = other.m_lineWidth;
    m_editable = other.m_editable;
    m_lineHit = other.m_lineHit;
    m_selected = other.m_selected;
    m_lastDrag = other.m_lastDrag;
    m_rightPress = other.m_rightPress;
    m_closed = other.m_closed;
    m_zoom = other.m_zoom;
    m_curveFillColour = other.m_curveFillColour;
    m_curveFill = other.m_curveFill;
    m_closable = other.m_closable;
    m_pointsOnly = other.m_pointsOnly;
    m_drawingOffset = other.m_drawingOffset;
    m_hitSample = other.m_hitSample;
    m_pressAdded = other.m_pressAdded;
    return *this;
}

CVUICurve::~CVUICurve() = default;

int CVUICurve::GetCentreIndex() const
{
    // The centre is the middle control point by index, not a geometric centre: 5 points give index
    // 2, 4 give index 1, and an empty curve gives -1.
    const int count = m_curve.GetNumPoint();
    return count > 0 ? (count - 1) / 2 : -1;
}

int CVUICurve::Enable(int enable)
{
    m_enabled = enable;
    return enable;
}

int CVUICurve::Reset()
{
    // Only the shape and the editing state are cleared; colours, line settings and m_prevCurve
    // stay. StartNewCurve depends on that, since it saves the old curve just before calling this.
    m_curve.Reset();
    m_hitPart = kHitNone;
    m_dragging = 0;
    m_closed = 0;
    m_curveMode = kModeEditable;
    m_selected = -1;
    m_enabled = 1;
    m_pressAdded = 0;
    return 2;
}

int CVUICurve::HitTestPoint(POINT* point)
{
    const int size = HitSize();
    // The lowest index wins, so on a closed curve the shared end is found as point 0, not as the
    // last point. A miss also writes m_selected, so even a hover test drops the earlier selection.
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_curve.GetPointAt(i);
        if (vuicurve::Within(p.x, p.y, point->x, point->y, size)) {
            m_selected = i;
            return kHitPoint;
        }
    }
    m_selected = -1;
    return kHitNone;
}

int CVUICurve::HitTestLine(POINT* point)
{
    const int size = HitSize();
    // Compares with the stored sample points, not the segments between them, so the samples must
    // be rebuilt with MakeSamplePoint after a change of shape. The sample found is kept for
    // Select, which derives the insert position from it.
    const int count = m_curve.GetSamplePointCount();
    for (int i = 0; i < count; ++i) {
        const CVPoint3D<double> p = m_curve.GetSamplePointAt(i);
        if (vuicurve::Within(p.x, p.y, point->x, point->y, size)) {
            m_hitSample = p;
            return kHitLine;
        }
    }
    return kHitNone;
}

int CVUICurve::HitTestCenter(POINT* point) const
{
    const int centre = GetCentreIndex();
    if (point == nullptr || centre < 0)
        return kHitNone;
    const CVPoint3D<double> c = m_curve.GetPointAt(centre);
    return std::hypot(c.x - point->x, c.y - point->y) <= CentreRadius() ? kHitCentre : kHitNone;
}

int CVUICurve::HitTest(POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    int hit = kHitNone;
    if (m_curveMode == kModeDrawing) {
        // While drawing, every position is a hit, so presses anywhere on the view belong to the
        // curve.
        hit = kHitDrawing;
    } else if (m_curveMode >= kModeEditable && m_curveMode <= 4) {
        // The order matters because the centre lies on a control point: near the middle the point
        // is taken, and only the rest of the disc grabs the whole curve. The line comes last since
        // it runs through the control points.
        hit = HitTestPoint(point);
        if (hit == kHitNone && m_pointsOnly == 0 && m_showCentre != 0)
            hit = HitTestCenter(point);
        if (hit == kHitNone && m_pointsOnly == 0)
            hit = HitTestLine(point);
    }
    m_hitPart = hit;
    return hit;
}

void CVUICurve::StartNewCurve(POINT point)
{
    // The copy has to precede Reset, which empties m_curve. Reset also clears m_pressAdded, so the
    // StartDragging of this same press adds the follower.
    m_prevCurve = m_curve;
    Reset();
    m_curveMode = kModeDrawing;
    m_hitPart = kHitDrawing;
    m_curve.AddPoint(point.x, point.y, 0.0);
}

int CVUICurve::Select(POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (m_curveMode == kModeDrawing) {
        // The former follower keeps its place as a fixed point, and the point added here becomes
        // the new follower.
        m_curve.AddPoint(point->x, point->y, 0.0);
        m_hitPart = kHitDrawing;
        m_pressAdded = 1;
        return 12;
    }
    if (m_curveMode < kModeEditable || m_curveMode > 4)
        return 0;
    // Tests afresh, so the choice below rests on the pressed position and not on an earlier hover.
    // On a miss, an editable curve is replaced by a new one, while a placed curve is kept and 5 is
    // returned.
    const int hit = HitTest(point);
    if (hit == kHitNone) {
        if (m_curveMode == kModeEditable) {
            StartNewCurve(*point);
            return 4;
        }
        return m_curveMode == kModePlaced ? 5 : 0;
    }
    if (hit == kHitCentre || hit == kHitPoint)
        return 2;
    const int span = m_curve.GetPositionOnLine(m_hitSample);
    if (span < 0)
        return 0;
    // The new point goes between span and its successor: for span 2 it becomes index 3 and the old
    // point 3 becomes 4. It is selected at once, so the same press can drag it on.
    m_curve.InsertPoint(span + 1, point->x, point->y, 0.0);
    m_selected = span + 1;
    m_hitPart = kHitPoint;
    m_curve.MakeSamplePoint(1.0);
    return 12;
}

int CVUICurve::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || m_hitPart == kHitNone)
        return 0;
    if (flags & vuicurve::kLeft) {
        m_lastDrag = *point;
        if (m_dragging != 0)
            return 2;
        if (m_curveMode == kModeDrawing) {
            // One point per press: the press that started the curve adds the point that
            // follows the pointer here; later presses added theirs in Select.
            if (m_pressAdded == 0)
                m_curve.AddPoint(point->x, point->y, 0.0);
            // The flag covers one press only; the next one has to set it again in Select.
            m_pressAdded = 0;
            return 12;
        }
        m_dragging = 1;
        return 2;
    }
    if ((flags & vuicurve::kRight) && m_curveMode == kModeDrawing) {
        m_rightPress = *point;
        return 2;
    }
    return 0;
}

void CVUICurve::FollowPointer(POINT point)
{
    const int count = m_curve.GetNumPoint();
    if (count < 1)
        return;
    // Closing needs at least three fixed points besides the follower, hence more than 3. The limit
    // is exclusive: with a hit size of 5 the reach is 15, so 14 away on both axes snaps and 15
    // does not.
    const int reach = 3 * HitSize();
    const CVPoint3D<double> first = m_curve.GetPointAt(0);
    if (count > 3 && std::fabs(first.x - point.x) < reach && std::fabs(first.y - point.y) < reach) {
        m_curve.ModifyPoint(count - 1, first);
        m_closed = 1;
        return;
    }
    // Moving out of reach opens the curve again, so m_closed always matches the follower's latest
    // position.
    m_closed = 0;
    m_curve.ModifyPoint(count - 1, point.x, point.y, 0.0);
}

int CVUICurve::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (m_curveMode == kModeDrawing) {
        // With the right button held the follower stands still, so a right click finishes the
        // curve at the point where it was pressed. Otherwise it moves with or without the left
        // button.
        if (flags & vuicurve::kRight)
            return 0;
        FollowPointer(*point);
        return 2;
    }
    if (m_curveMode < kModeEditable || m_curveMode > 4)
        return 0;
    if ((flags & vuicurve::kLeft) == 0) {
        const int before = m_hitPart;
        return HitTest(point) != before ? 1 : 0;
    }
    if (m_dragging == 0)
        return 0;
    if (m_hitPart == kHitCentre) {
        // Moves by the step since the previous event, so m_lastDrag must advance each time: from
        // (100, 50) to (104, 48) shifts the curve by (4, -2).
        m_curve.Move(point->x - m_lastDrag.x, point->y - m_lastDrag.y, 0.0);
        m_lastDrag = *point;
        return 15;
    }
    if (m_hitPart == kHitPoint && m_selected >= 0) {
        MoveSelectedPoint(*point);
        m_lastDrag = *point;
        return 14;
    }
    return 0;
}

void CVUICurve::MoveSelectedPoint(POINT point)
{
    const int last = m_curve.GetNumPoint() - 1;
    // The point takes the pointer's position itself, not an offset. On a closed curve of 5 points,
    // moving index 0 also writes index 4, and the reverse.
    m_curve.ModifyPoint(m_selected, point.x, point.y, 0.0);
    // A closed curve's first and last points are one point.
    if (m_closed != 0 && last > 0 && (m_selected == 0 || m_selected == last))
        m_curve.ModifyPoint(m_selected == 0 ? last : 0, point.x, point.y, 0.0);
}

int CVUICurve::PlaceCurve(int result)
{
    m_dragging = 0;
    m_pressAdded = 0;
    m_curveMode = m_editable != 0 ? kModeEditable : kModePlaced;
    m_hitPart = kHitNone;
    // Testing m_closed keeps a curve that is already closed from getting a second closing point.
    // An open A, B, C becomes A, B, C, A.
    if (m_closable != 0 && m_closed == 0 && m_curve.GetNumPoint() > 0) {
        m_curve.AddPoint(m_curve.GetPointAt(0));
        m_closed = 1;
    }
    m_curve.MakeSamplePoint(1.0);
    return result;
}

int CVUICurve::FinishIncludeLastPt()
{
    m_dragging = 0;
    // One fixed point and the follower make no curve, so the attempt is dropped and 9 is returned.
    if (m_curve.GetNumPoint() <= 2) {
        Reset();
        return 9;
    }
    if (m_closed != 0) {
        // The last point sat on the first: both go, and the first closes the curve again.
        m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
        m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
        // For A, B, C, A, A the two deletions leave A, B, C, and this restores A at the end. As
        // m_closed is still 1, PlaceCurve adds nothing more.
        m_curve.AddPoint(m_curve.GetPointAt(0));
    } else {
        m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
    }
    return PlaceCurve(7);
}

int CVUICurve::FinishExcludeLastPt() { return PlaceCurve(8); }

int CVUICurve::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if ((flags & vuicurve::kLeft) && m_curveMode >= kModeEditable && m_curveMode <= 4) {
        if (m_dragging == 0)
            return 0;
        m_dragging = 0;
        // Dragging leaves the samples alone, so they are rebuilt at release for HitTestLine to
        // match the new shape.
        m_curve.MakeSamplePoint(1.0);
        if (m_hitPart == kHitPoint)
            return 14;
        return m_hitPart == kHitCentre && m_curveMode >= kModePlaced ? 15 : 0;
    }
    // The release must be on the very pixel stored in m_rightPress; a right drag of even one pixel
    // is no click.
    if ((flags & vuicurve::kRight) && point->x == m_rightPress.x && point->y == m_rightPress.y) {
        // The point that followed the pointer rests where the right click was: it stays.
        if (m_curveMode == kModeDrawing)
            return FinishExcludeLastPt();
        if (m_curveMode >= kModeEditable && m_curveMode <= 4)
            return 11;
    }
    return 0;
}

int CVUICurve::DClick(unsigned int flags, CPoint point)
{
    (void)point;
    if (m_enabled == 0)
        return 0;
    // Relies on the part found by the last HitTest; the point passed in is not tested.
    if (m_curveMode >= kModeEditable && m_curveMode <= 4)
        return m_hitPart != kHitNone ? 2 : 0;
    if ((flags & vuicurve::kLeft) && m_curveMode == kModeDrawing)
        return FinishIncludeLastPt();
    return 0;
}

int CVUICurve::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    (void)repeat;
    (void)flags;
    if (m_enabled == 0 || m_curveMode != kModeDrawing)
        return 0;
    const unsigned int code = key & 0xFFFF;
    if (code == vuicurve::kBackspace && m_curve.GetNumPoint() > 2) {
        // Removes the newest fixed point and keeps the follower: of 5 points, index 3 goes and
        // index 4 stays. The check for more than 2 protects the first point.
        m_curve.DeletePoint(m_curve.GetNumPoint() - 2);
        return 13;
    }
    // Escape ends the drawing like a double click: the points fixed so far are kept, if there are
    // enough of them.
    if (code == vuicurve::kEscape)
        return FinishIncludeLastPt();
    return 0;
}

void CVUICurve::DrawControlPoints(CDC* dc)
{
    using namespace vuicurve;
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const POINT p = Truncated(m_curve.GetPointAt(i));
        dc->FillSolidRect(p.x - kControlSquare, p.y - kControlSquare, 2 * kControlSquare, 2 * kControlSquare,
                          kControlGrey);
    }
    // Drawn after the grey squares so that the larger one, 8 by 8 over 6 by 6, covers its own. The
    // upper bound guards against an index left from before points were deleted.
    if (m_hitPart == kHitPoint && m_selected >= 0 && m_selected < m_curve.GetNumPoint()) {
        const POINT p = Truncated(m_curve.GetPointAt(m_selected));
        dc->FillSolidRect(p.x - kSelectedSquare, p.y - kSelectedSquare, 2 * kSelectedSquare, 2 * kSelectedSquare,
                          m_highlightColour);
    }
}

void CVUICurve::DrawLine(CDC* dc, const std::vector<POINT>& line)
{
    // The filled form replaces the outline and needs a closed curve, no offset and at least three
    // vertices; in other cases only the line is drawn.
    if (m_curveFill != 0 && m_closed != 0 && m_drawingOffset == 0 && line.size() >= 3) {
        CBrush brush(m_curveFillColour);
        CPen edge(m_penStyle, 1, m_curveFillColour);
        // The scopes are declared after the brush and pen and so end before them; GDI objects must
        // not be deleted while still selected into a device context.
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        const CSelectedObject penScope(dc->GetSafeHdc(), edge.GetSafeHandle());
        const int oldFill = dc->SetPolyFillMode(WINDING);
        dc->Polygon(line.data(), static_cast<int>(line.size()));
        dc->SetPolyFillMode(oldFill);
        return;
    }
    std::vector<POINT> shifted(line);
    for (POINT& p : shifted) {
        p.x += m_drawingOffset;
        p.y += m_drawingOffset;
    }
    CPen pen(m_penStyle, std::max(1, static_cast<int>(m_lineWidth * m_zoom)), m_curveColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    if (shifted.size() >= 2)
        dc->Polyline(shifted.data(), static_cast<int>(shifted.size()));
}

void CVUICurve::DrawCentre(CDC* dc)
{
    const int centre = GetCentreIndex();
    if (centre < 0)
        return;
    POINT c = vuicurve::Truncated(m_curve.GetPointAt(centre));
    c.x += m_drawingOffset;
    c.y += m_drawingOffset;
    const int r = RingRadius();
    const int width = std::max(1, static_cast<int>(2.0 * m_zoom));
    CPen ring(m_penStyle, width, m_hitPart == kHitCentre ? m_highlightColour : m_curveColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), ring.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    // GDI leaves out the right and bottom edges of the bounding box, so the 1 added keeps the ring
    // symmetric: for centre 100 and r 5 it spans 95 to 105.
    dc->Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
}

int CVUICurve::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_curve.GetNumPoint() < 1)
        return 0;
    const int sparse = m_curve.GetSparsePointCount();
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(sparse) + 1);
    // Stops one short of the last sparse point; the last control point takes its place below, so
    // the line ends exactly on it, which while drawing is the follower.
    for (int i = 0; i + 1 < sparse; ++i)
        line.push_back(vuicurve::Truncated(m_curve.GetSparsePointAt(i)));
    if (m_curve.GetNumPoint() >= 2)
        line.push_back(vuicurve::Truncated(m_curve.GetPointAt(m_curve.GetNumPoint() - 1)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawLine(dc, line);
    const bool points = m_curve.GetNumPoint() >= 2;
    if (points && m_showControlPoints != 0 && m_drawingOffset == 0)
        DrawControlPoints(dc);
    if (points && m_showCentre != 0 && m_showControlPoints != 0)
        DrawCentre(dc);
    dc->SetBkMode(oldMode);
    return points ? 2 : 0;
}
