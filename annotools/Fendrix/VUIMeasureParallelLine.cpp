/*
 * Measures a line and its distance to a parallel one. Points 0 and 1 are the first line, 4 and 5
 * the parallel, and 2 and 3 the midpoints joined by the distance segment. Creation takes three
 * releases, from kFirstEnd through kSecondEnd and kPlacingParallel to kDone. Later edits change
 * the working copies: SelectionPress sets the references a drag counts from, and CommitEdit takes
 * the result over. Statuses are compared by size, and those above kSelected mean a tool under
 * construction.
 */
#include "Fendrix/VUIMeasureParallelLine.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasureparallelline {

using Point = CVPoint3D<double>;

constexpr double kDegree = 0.017453292519943295;

// Dividing by the radii reduces the test to a unit circle: in a 20 by 10 box, a point 5 right of
// the centre gives 0.25 and is inside. A box without width or height contains nothing, which
// HitsRotationRing depends on.
bool InEllipse(int left, int top, int right, int bottom, const POINT& p)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    const double dx = (p.x - (left + rx)) / rx;
    const double dy = (p.y - (top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace vuimeasureparallelline

CVUIMeasureParallelLine::CVUIMeasureParallelLine(CVUIAnnotateManager* manager, int id)
    : CVUIMeasurePairedLines(manager, id, annotatekind::kParallelLine, 6, corbant::kOptionMeasurementLine2D, true)
{
    Reset();
}

CVUIMeasureParallelLine::~CVUIMeasureParallelLine() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureParallelLine::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureParallelLine>(m_manager, id);
}

// ---- plane geometry ----

int CVUIMeasureParallelLine::GetSlope(Point p1, Point p2, double& slope)
{
    if (p1.x == p2.x)
        return 0;
    slope = (p2.y - p1.y) / (p2.x - p1.x);
    return 1;
}

// Angle in degrees from a to b as seen from q, clockwise on the screen because y grows downwards.
// The two offsets of 90 cancel out. The result may lie beyond 180, which makes no difference to
// the sine and cosine in RotatePoint.
double CVUIMeasureParallelLine::GetAngleDifference(Point q, Point a, Point b)
{
    const double toB = std::atan2(b.y - q.y, b.x - q.x) * 180.0 / M_PI + 90.0;
    const double toA = std::atan2(a.y - q.y, a.x - q.x) * 180.0 / M_PI + 90.0;
    return toB - toA;
}

CVUIMeasureParallelLine::Point CVUIMeasureParallelLine::RotatePoint(Point q, double theta, Point p)
{
    const double c = std::cos(theta * vuimeasureparallelline::kDegree);
    const double s = std::sin(theta * vuimeasureparallelline::kDegree);
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return Point(q.x + dx * c - dy * s, q.y + dy * c + dx * s, 0);
}

CVUIMeasureParallelLine::Point CVUIMeasureParallelLine::GetParallelMidPoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) / 2, (a.y + b.y) / 2, -1);
}

// Projections go along the first line's direction, not its slope: an upright first line has
// no finite slope and would turn every slid point into NaN.
CVUIMeasureParallelLine::Point CVUIMeasureParallelLine::ProjectOnFirstLine(const Point& p) const
{
    const Point& a = m_points[0];
    const Point& b = m_points[1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Both ends can coincide, and dividing by the length would then give NaN.
    if (length == 0.0)
        return Point(a.x, a.y, -1);
    if (b.x == a.x)
        return Point(a.x, p.y, -1);
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    // Signed distance along the line, not limited to its ends: for a line from (0, 0) to (10, 0)
    // the point (15, 4) gives t = 15 and the foot (15, 0).
    const double t = (p.x - a.x) * ux + (p.y - a.y) * uy;
    return Point(a.x + t * ux, a.y + t * uy, -1);
}

// Slides working point k along the stored direction to the place nearest p, with p cut to whole
// pixels, so its line keeps its angle wherever the pointer strays. Without a direction the point
// stays put.
CVUIMeasureParallelLine::Point CVUIMeasureParallelLine::ProjectAlongSlope(int k, const Point& p) const
{
    const Point& base = m_working[static_cast<size_t>(k)];
    if (m_dirX == 0.0 && m_dirY == 0.0)
        return Point(base.x, base.y, -1);
    const double px = static_cast<int>(p.x);
    const double py = static_cast<int>(p.y);
    const double t = (px - base.x) * m_dirX + (py - base.y) * m_dirY;
    return Point(base.x + t * m_dirX, base.y + t * m_dirY, -1);
}

// On an upright line GetSlope leaves m_slope alone, so the projections use the unit vector
// instead. Coinciding ends give a zero vector, which ProjectAlongSlope reads as no direction.
void CVUIMeasureParallelLine::TakeDirection(const Point& a, const Point& b)
{
    GetSlope(a, b, m_slope);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    m_dirX = length > 0.0 ? (b.x - a.x) / length : 0.0;
    m_dirY = length > 0.0 ? (b.y - a.y) / length : 0.0;
}

// ---- texts ----

CString CVUIMeasureParallelLine::FormatParallelDistance(const Point& a, const Point& b)
{
    if (m_manager == nullptr || GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return CString();
    if (m_caliFlag == 0)
        return LengthText(a, b);
    const Point ia = m_manager->IP2VP(Point(a.x, a.y, 0));
    const Point ib = m_manager->IP2VP(Point(b.x, b.y, 0));
    CString text;
    // With a unit or scale of its own for y, the distance is given as two legs, across and down.
    // From (10, 10) to (40, 50) they end at (40, 10) and (10, 50), and each takes its own scale
    // and unit.
    if (!m_unitY.IsEmpty() || m_scaleY != 0.0F) {
        double across = 0.0;
        double down = 0.0;
        if (MeasureImageLine(ia, Point(ib.x, ia.y, 0), across, m_caliFlag) == 0 ||
            MeasureImageLine(ia, Point(ia.x, ib.y, 0), down, m_caliFlag) == 0)
            return CString();
        text.Format(L"%.2f%s, %.2f%s", across * m_scaleX, m_unitX.GetString(), down * m_scaleY, m_unitY.GetString());
        return text;
    }
    double length = 0.0;
    if (MeasureImageLine(ia, ib, length, m_caliFlag) == 0)
        return CString();
    text.Format(L"%.2f%s", length * m_scaleX, m_unitX.GetString());
    return text;
}

// Text 0 measures the first line and text 1 the distance segment; -1 as which does both. A text
// that cannot be measured keeps its previous value and frame.
void CVUIMeasureParallelLine::ComputeParallelTexts(int which)
{
    if (m_manager == nullptr)
        return;
    for (int k = 0; k < 2; ++k) {
        if (which != -1 && which != k)
            continue;
        const Point& from = m_points[k == 0 ? 0 : 2];
        const Point& to = m_points[k == 0 ? 1 : 3];
        const CPoint at(static_cast<int>(from.x), static_cast<int>(from.y));
        // Calibration depends on the position, so it is looked up at the start of each measured
        // line, before FormatParallelDistance reads the flag and scales.
        m_caliFlag = m_manager->GetCaliInfo(at, m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0 ? 1 : 0;
        const CString text = FormatParallelDistance(from, to);
        if (text.IsEmpty())
            continue;
        const CSize size = GetTextSize(text);
        Point* corners = Corners(k);
        // Frames are placed automatically during construction; later the top left corner stays, as
        // it may have been dragged, and just the size is refitted. With the end at (100, 50) and a
        // text of 40 by 16, the first text starts at (110, 42) and the second at (80, 60).
        if (m_status > kSelected) {
            corners[0] = k == 0 ? Point(to.x + 10, to.y - size.cy / 2, 0) : Point(to.x - size.cx / 2, to.y + 10, 0);
            corners[0] = Point(static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), 0);
        }
        corners[1] = Point(corners[0].x + size.cx, corners[0].y + size.cy, 0);
        WorkCorners(k)[0] = corners[0];
        WorkCorners(k)[1] = corners[1];
        TextRef(k) = text;
    }
}

// ---- record exchange ----

ANNOTATE_POINTS_RECORD<10, 2>* CVUIMeasureParallelLine::NewRecord() const
{
    return new ANNOTATE_MEASURE_PARALLEL_LINE();
}

const ANNOTATE_POINTS_RECORD<10, 2>* CVUIMeasureParallelLine::OwnRecord(const ANNOTATE_BASIC* record) const
{
    return dynamic_cast<const ANNOTATE_MEASURE_PARALLEL_LINE*>(record);
}

int CVUIMeasureParallelLine::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr || !TakeStoredPair(*info))
        return 0;
    TakeDirection(m_points[0], m_points[1]);
    PlaceRotationHandle();
    // Stored texts are kept as they are; if either is missing, both are measured again.
    if (m_text.IsEmpty() || m_text2.IsEmpty())
        ComputeParallelTexts(-1);
    return 2;
}

int CVUIMeasureParallelLine::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (size_t i = 0; i < 6; ++i)
            m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
        TextCornersFromImage();
    }
    // The handle is placed from the working points, so this has to follow the loop.
    PlaceRotationHandle();
    return 2;
}

void CVUIMeasureParallelLine::UpdateAnnotateValue()
{
    ComputeParallelTexts(-1);
}

int CVUIMeasureParallelLine::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVUIMeasureTool::Reset();
    ClearTexts();
    m_slope = m_dirX = m_dirY = 0.0;
    m_lastRefX = m_lastRefY = m_lastEndX = m_lastEndY = 0;
    return 2;
}

// ---- hit testing and selection ----

int CVUIMeasureParallelLine::HitFigure(const POINT& point)
{
    // The ring is asked last: where it overlaps a point, line or text, that part wins.
    const int hit = CVUIMeasurePairedLines::HitFigure(point);
    if (hit != 0)
        return hit;
    return HitTestRotationRing(point) ? kHitRing : 0;
}

bool CVUIMeasureParallelLine::HitTestRotationRing(const POINT& point) const
{
    return HitsRotationRing(m_handle, m_ratio, point);
}

// The band reaches a pixels to both sides of the handle's outline. RotationHandleBeyond makes a
// box 10 wide at ratio 1, where a is 5: the outer ellipse is 20 across and the inner one shrinks
// to nothing, so the whole disc counts as a hit.
bool CVUIMeasureParallelLine::HitsRotationRing(const CRect& h, float ratio, const POINT& point)
{
    const int a = static_cast<int>(5 * ratio);
    return vuimeasureparallelline::InEllipse(h.left - a, h.top - a, h.right + a, h.bottom + a, point) &&
           !vuimeasureparallelline::InEllipse(h.left + a, h.top + a, h.right - a, h.bottom - a, point);
}

int CVUIMeasureParallelLine::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    return hit >= kHitLine ? 4 : 3;
}

int CVUIMeasureParallelLine::SelectionPress(unsigned int flags)
{
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    if ((m_hitCode == kHitText1 || m_hitCode == kHitText2) && m_manager != nullptr) {
        Point* corners = Corners(m_hitCode - kHitText1);
        m_manager->AdjustBBPosition(&corners[0], &corners[1]);
    }
    m_boxHit = -1;
    TakeWorkingTexts();
    TakeDirection(m_points[0], m_points[1]);
    // The text frames are moved by differences, so each drag needs fresh references. The second
    // text has its own, taken from point 3, because it follows that point.
    m_lastRefX = m_lastX;
    m_lastRefY = m_lastY;
    m_lastEndX = static_cast<int>(m_points[3].x);
    m_lastEndY = static_cast<int>(m_points[3].y);
    return CVUIMeasureTool::SelectionPress(flags);
}

// ---- construction ----

void CVUIMeasureParallelLine::PlaceParallel(const Point& p)
{
    // Only the part of the offset across the first line counts, which keeps the copy parallel and
    // equally long. With the line (0, 0) to (10, 0) and p at (3, 7), the foot is (3, 0) and the
    // parallel runs from (0, 7) to (10, 7), its midpoint at (5, 7).
    const Point foot = ProjectOnFirstLine(p);
    const double dx = p.x - foot.x;
    const double dy = p.y - foot.y;
    m_points[4] = Point(m_points[0].x + dx, m_points[0].y + dy, 0);
    m_points[5] = Point(m_points[1].x + dx, m_points[1].y + dy, 0);
    m_points[3] = GetParallelMidPoint(m_points[4], m_points[5]);
    for (size_t i = 3; i < 6; ++i)
        m_working[i] = m_points[i];
}

int CVUIMeasureParallelLine::BeginCreate(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    SetFrom(0, p);
    if (m_caliFlag != 0 && m_manager != nullptr)
        m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect);
    m_status = kFirstEnd;
    m_hitCode = kHitCreating;
    return 2;
}

int CVUIMeasureParallelLine::PressWhileCreating(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    if (m_status == kFirstEnd || m_status == kSecondEnd) {
        // The difference is the index of the first point to move, so kSecondEnd has to stay one
        // above kFirstEnd; otherwise point 0 would not stay where it was put.
        SetFrom(m_status - kFirstEnd, p);
        return 2;
    }
    if (m_status != kPlacingParallel)
        return 0;
    PlaceParallel(p);
    if (m_caliFlag != 0 && m_manager != nullptr)
        m_caliFlag =
            m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0 ? 1
                                                                                                                    : 0;
    return 2;
}

int CVUIMeasureParallelLine::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const Point p(point.x, point.y, 0);
    if ((flags & MK_LBUTTON) != 0) {
        if (m_hitCode == 0)
            return 0;
        if (m_status == kPlacingParallel)
            PlaceParallel(p);
        else if (m_status == kFirstEnd || m_status == kSecondEnd)
            SetFrom(m_status - kFirstEnd, p);
        UpdateVolData();
        return 2;
    }
    if (m_status == kSecondEnd)
        SetFrom(1, p);
    else if (m_status == kPlacingParallel)
        PlaceParallel(p);
    else
        return 0;
    UpdateVolData();
    return 2;
}

int CVUIMeasureParallelLine::ReleaseWhileCreating(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    if (m_status == kFirstEnd) {
        SetFrom(0, p);
        m_status = kSecondEnd;
        return 2;
    }
    if (m_status == kSecondEnd) {
        m_points[1] = m_working[1] = p;
        // The distance segment starts at the middle of the first line, and the remaining points
        // wait there until PlaceParallel spreads them out, so the preview begins at distance zero.
        m_points[2] = m_working[2] = GetParallelMidPoint(m_points[0], m_points[1]);
        for (size_t i = 3; i < 6; ++i)
            m_points[i] = m_working[i] = m_points[2];
        m_status = kPlacingParallel;
        return 2;
    }
    if (m_status != kPlacingParallel)
        return 0;
    PlaceParallel(p);
    TakeDirection(m_points[0], m_points[1]);
    // This has to come before kDone, because ComputeParallelTexts positions the frames itself only
    // while the status is above kSelected.
    ComputeParallelTexts(-1);
    m_status = kDone;
    Commit();
    PlaceRotationHandle();
    return 2;
}

// ---- modification ----

int CVUIMeasureParallelLine::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    DragParallel(point);
    UpdateVolData();
    return 2;
}

// Both ends on one side follow the same pointer position, so the lines stay parallel and level
// with each other. Along (1, 0), ends at (0, 0) and (0, 7) with p at (4, 3) go to (4, 0) and (4,
// 7). The midpoints depend on them and come last.
void CVUIMeasureParallelLine::SlideEnds(int first, int partner, const Point& p)
{
    m_working[static_cast<size_t>(first)] = ProjectAlongSlope(first, p);
    m_working[static_cast<size_t>(partner)] = ProjectAlongSlope(partner, p);
    m_working[2] = GetParallelMidPoint(m_working[0], m_working[1]);
    m_working[3] = GetParallelMidPoint(m_working[4], m_working[5]);
}

void CVUIMeasureParallelLine::RefreshText(int k, int dragged)
{
    const Point& from = m_working[k == 0 ? 0 : 2];
    const Point& to = m_working[k == 0 ? 1 : 3];
    WorkTextRef(k) = FormatParallelDistance(from, to);
    if (WorkTextRef(k).IsEmpty())
        return;
    // The first text moves with the dragged point, the second with point 3. Positions are cut to
    // whole pixels both here and where the references are saved, so the steps add up without
    // drift.
    double dx = 0.0;
    double dy = 0.0;
    if (k == 0) {
        const Point& d = m_working[static_cast<size_t>(dragged)];
        dx = static_cast<int>(d.x) - m_lastRefX;
        dy = static_cast<int>(d.y) - m_lastRefY;
    } else {
        dx = static_cast<int>(m_working[3].x) - m_lastEndX;
        dy = static_cast<int>(m_working[3].y) - m_lastEndY;
    }
    for (int c = 0; c < 2; ++c)
        WorkCorners(k)[c] = Point(WorkCorners(k)[c].x + dx, WorkCorners(k)[c].y + dy, 0);
}

void CVUIMeasureParallelLine::DragParallel(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    int dragged = -1;
    bool text1 = false;
    bool text2 = false;
    switch (m_hitCode) {
    case 5:
    case 9:
        SlideEnds(0, 4, p);
        dragged = m_hitCode - 5;
        text2 = true;
        break;
    case 6:
    case 10:
        SlideEnds(1, 5, p);
        dragged = m_hitCode - 5;
        text1 = text2 = true;
        break;
    // Dragging the first line's midpoint moves that line while the parallel rests. With the
    // parallel from (0, 20) to (10, 20) and the pointer at (4, 5), the foot is (4, 20), the offset
    // (0, -15), and the first line goes to (0, 5) and (10, 5).
    case 7: {
        const Point foot = ProjectAlongSlope(4, p);
        for (int i = 0; i < 2; ++i)
            m_working[static_cast<size_t>(i)] = Point(m_working[4 + static_cast<size_t>(i)].x + p.x - foot.x,
                                                      m_working[4 + static_cast<size_t>(i)].y + p.y - foot.y, 0);
        m_working[2] = GetParallelMidPoint(m_working[0], m_working[1]);
        dragged = 2;
        text1 = true;
        break;
    }
    case 8: {
        const Point foot = ProjectOnFirstLine(p);
        for (int i = 0; i < 2; ++i)
            m_working[4 + static_cast<size_t>(i)] = Point(m_working[static_cast<size_t>(i)].x + p.x - foot.x,
                                                          m_working[static_cast<size_t>(i)].y + p.y - foot.y, 0);
        m_working[3] = GetParallelMidPoint(m_working[4], m_working[5]);
        dragged = 3;
        text2 = true;
        break;
    }
    case kHitLine:
    case kHitText1:
    case kHitText2: {
        const double dx = point.x - m_lastRefX;
        const double dy = point.y - m_lastRefY;
        if (m_hitCode == kHitLine)
            for (Point& w : m_working)
                w = Point(w.x + dx, w.y + dy, 0);
        for (int k = 0; k < 2; ++k)
            if (m_hitCode == kHitLine || m_hitCode == kHitText1 + k)
                for (int c = 0; c < 2; ++c)
                    WorkCorners(k)[c] = Point(WorkCorners(k)[c].x + dx, WorkCorners(k)[c].y + dy, 0);
        // Each move counts from the previous one; without this step the earlier movement would be
        // added again.
        m_lastRefX = point.x;
        m_lastRefY = point.y;
        return;
    }
    case kHitRing:
        RotateParallel(point);
        return;
    default:
        return;
    }
    if (text1)
        RefreshText(0, dragged);
    if (text2)
        RefreshText(1, dragged);
    // RefreshText has used the old references by now; updating them sooner would make its shifts
    // zero.
    m_lastRefX = static_cast<int>(m_working[static_cast<size_t>(dragged)].x);
    m_lastRefY = static_cast<int>(m_working[static_cast<size_t>(dragged)].y);
    m_lastEndX = static_cast<int>(m_working[3].x);
    m_lastEndY = static_cast<int>(m_working[3].y);
}

void CVUIMeasureParallelLine::RotateParallel(const POINT& point)
{
    // Each move rotates the unchanged points, not the last working copy, so rounding does not pile
    // up. The angle is taken against point 2, the end the handle lies beyond: with the centre at
    // (50, 50), point 2 at (50, 40) and the pointer at (70, 50), theta is 90 and point 2 turns to
    // (60, 50).
    const Point centre = GetParallelMidPoint(m_points[2], m_points[3]);
    const double theta = GetAngleDifference(centre, m_points[2], Point(point.x, point.y, 0));
    for (size_t i = 0; i < 6; ++i)
        m_working[i] = RotatePoint(centre, theta, m_points[i]);
    TakeDirection(m_working[0], m_working[1]);
    PlaceRotationHandle();
}

void CVUIMeasureParallelLine::CommitEdit()
{
    // The points have to be taken over first, since the texts are measured from m_points and the
    // direction is read from them.
    CommitWorkingCopies();
    CommitWorkingCorners();
    m_workText.Empty();
    m_workText2.Empty();
    ComputeParallelTexts(-1);
    TakeDirection(m_points[0], m_points[1]);
    PlaceRotationHandle();
}

void CVUIMeasureParallelLine::PlaceRotationHandle()
{
    m_handle = RotationHandleBeyond(m_working[2], m_working[3], m_ratio);
}

// Centres a square box d pixels beyond a, on the side away from b. The step is f along x and f * m
// along y: for a at (100, 100), b at (130, 140) and ratio 1, m is 4/3 and f is -6, which puts the
// centre at (94, 92).
CRect CVUIMeasureParallelLine::RotationHandleBeyond(const Point& a, const Point& b, float ratio)
{
    const int d = static_cast<int>(10 * ratio);
    double m = 0.0;
    double cx = a.x;
    double cy = a.y;
    if (GetSlope(a, b, m) != 0) {
        double f = d / std::sqrt(m * m + 1);
        if (a.x < b.x)
            f = -f;
        cx = a.x + f;
        cy = a.y + f * m;
    } else {
        // An upright line needs a step along y alone; coinciding points also end here and get the
        // box below a.
        cy = a.y + (a.y < b.y ? -d : d);
    }
    const int h = d / 2;
    return CRect(static_cast<int>(cx - h), static_cast<int>(cy - h), static_cast<int>(cx + h),
                 static_cast<int>(cy + h));
}

// ---- drawing ----

void CVUIMeasureParallelLine::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    DrawParallelLines(dc);
    if (m_status == kDone) {
        if (m_hitCode != 0)
            DrawParallelMarks(dc, false);
    } else if (m_status == kSelected) {
        if (m_hitCode != 0)
            DrawParallelMarks(dc, true);
        DrawParallelDragCopy(dc);
    } else {
        if (m_hitCode != 0)
            DrawParallelMarks(dc, false);
        DrawRegionOutline(dc);
    }
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseFont(font);
}

void CVUIMeasureParallelLine::DrawParallelLines(CDC* dc)
{
    const bool placed = m_status == kDone || m_status == kSelected;
    if (placed || m_status > kSecondEnd)
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Solid);
    else if (m_status == kFirstEnd || m_status == kSecondEnd)
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Dotted);
    // The distance segment is dotted while the parallel is being placed. Where neither case
    // applies the function ends here, without the parallel line, frames or texts.
    if (placed || m_status > kPlacingParallel)
        DrawStroke(dc, m_points[2], m_points[3], Stroke::Solid);
    else if (m_status == 8 || m_status == kPlacingParallel)
        DrawStroke(dc, m_points[2], m_points[3], Stroke::Dotted);
    else
        return;
    DrawStroke(dc, m_points[4], m_points[5], Stroke::Solid);
    DrawTextFrames(dc);
    if (m_status <= kSelected)
        DrawShownTexts(dc);
}

void CVUIMeasureParallelLine::DrawParallelDragCopy(CDC* dc)
{
    for (int first : {0, 2, 4})
        DrawStroke(dc, m_working[static_cast<size_t>(first)], m_working[static_cast<size_t>(first) + 1],
                   Stroke::Highlight);
    DrawChangedTexts(dc);
}

void CVUIMeasureParallelLine::DrawParallelMarks(CDC* dc, bool withHandles)
{
    if (m_manager == nullptr)
        return;
    if (withHandles) {
        // The ring goes first so that the point handles stay visible where they overlap it.
        DrawRotationHandle(dc);
        DrawHandles(dc, 0, 6);
        return;
    }
    const int radius = static_cast<int>(2 * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const bool placed = m_status <= kSelected;
    // During construction the first line's ends are marked once both are set, the other points not
    // until the tool is placed.
    if (m_status > kSecondEnd || placed)
        for (int i : {0, 1})
            m_manager->DrawCircle(dc, m_points[static_cast<size_t>(i)], radius, colour);
    if (placed)
        for (int i = 2; i < 6; ++i)
            m_manager->DrawCircle(dc, m_points[static_cast<size_t>(i)], radius, colour);
}

void CVUIMeasureParallelLine::DrawRotationHandle(CDC* dc)
{
    if (m_status > kSelected)
        return;
    DrawRotationRing(dc, m_handle);
}

void CVUIMeasureParallelLine::DrawRotationRing(CDC* dc, const CRect& handle)
{
    if (handle.IsRectNull())
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    dc->SelectStockObject(WHITE_BRUSH);
    dc->Ellipse(&handle);
    // This takes the pen out of the device context before it is destroyed.
    dc->RestoreDC(saved);
}
