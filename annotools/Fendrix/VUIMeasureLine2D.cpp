/*
 * Creates, edits and draws a two-point distance line whose text box sits by its second end. A
 * press puts both ends on one spot, moves with the left button held stretch the second, and the
 * release either commits the line or reports a plain click. Later drags change the working copies,
 * while the current ends stay put until CommitEdit, except for an axis-locked end. MeasureText
 * reads the working ends, so they must be set before the text is computed.
 */
#include "Fendrix/VUIMeasureLine2D.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "ui/User.h"

#include <cmath>
#include <cstdlib>

namespace vuimeasureline2d {

using Point = CVPoint3D<double>;

// GetKeyState reports a held key in the sign bit, so down reads as negative; the toggle bit does
// not disturb the test.
bool ShiftHeld()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}

// p turned about c by the angle from p's direction to the mouse's, keeping its distance.
Point TurnedTowards(const Point& p, const Point& c, const POINT& mouse)
{
    const double from = std::atan2(p.y - c.y, p.x - c.x);
    const double to = std::atan2(mouse.y - c.y, mouse.x - c.x);
    // With c at (0, 0), p at (10, 0) and the mouse at (0, 5), the turn is 90 degrees and the
    // result is (0, 10): the mouse's direction counts, its distance does not.
    const double turn = to - from;
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return Point(dx * std::cos(turn) - dy * std::sin(turn) + c.x, c.y + dx * std::sin(turn) + dy * std::cos(turn), 0);
}

bool Differs(const Point& a, const Point& b)
{
    return a.x != b.x || a.y != b.y;
}

} // namespace vuimeasureline2d

CVUIMeasureLine2D::CVUIMeasureLine2D(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureLine2D(manager, id, annotatekind::kMeasureLine)
{
}

CVUIMeasureLine2D::CVUIMeasureLine2D(CVUIAnnotateManager* manager, int id, int kind)
    : CVUIMeasureTool(manager, id, kind, 2, corbant::kOptionMeasurementLine2D, true)
{
    m_boxHit = kHitBox;
}

CVUIMeasureLine2D::~CVUIMeasureLine2D() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureLine2D::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureLine2D>(m_manager, id);
}

// Slots 0-1 hold the ends and 2-3 the box corners, the layout ReadRecord expects. The record is
// allocated here and passes to the caller.
ANNOTATE_BASIC* CVUIMeasureLine2D::MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                                              int status)
{
    auto* record = new ANNOTATE_MEASURE_LINE();
    record->p[0] = points[0];
    record->p[1] = points[1];
    record->p[2] = box[0];
    record->p[3] = box[1];
    record->text = text;
    record->status = status;
    record->furtherValue = 0;
    return record;
}

bool CVUIMeasureLine2D::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                   CString& text)
{
    const auto* line = dynamic_cast<const ANNOTATE_MEASURE_LINE*>(record);
    // A null record or one of another type fails the cast; the outputs are then left untouched.
    if (line == nullptr)
        return false;
    points = {line->p[0], line->p[1]};
    box[0] = line->p[2];
    box[1] = line->p[3];
    text = line->text;
    return true;
}

int CVUIMeasureLine2D::SelectionCode(int hit) const
{
    if (hit == kHitFirst || hit == kHitSecond)
        return 3;
    return hit == kHitSegment || hit == kHitBox ? 4 : 0;
}

CString CVUIMeasureLine2D::MeasureText()
{
    return LengthText(m_working[0], m_working[1]);
}

CVPoint3D<double> CVUIMeasureLine2D::LockedEnd(const Point& m, const Point& /*f*/) const
{
    return m;
}

int CVUIMeasureLine2D::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status == kCreating)
        return kHitCreating;
    // The ends are tested first because they lie on the segment, which would otherwise hide them.
    // The box likewise wins where it covers the line.
    const int handle = HandleAt(*point, 0, 2);
    if (handle >= 0)
        return handle == 0 ? kHitFirst : kHitSecond;
    if (HitsTextBox(*point))
        return kHitBox;
    return OnSegment(*point, m_points[0], m_points[1], LineTolerance(m_ratio)) ? kHitSegment : 0;
}

// ---- creation ----

int CVUIMeasureLine2D::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    m_points = m_working = {at, at};
    m_text.Empty();
    m_workText.Empty();
    PlaceTextBox(m_points[0], m_points[1], false);
    TakeWorkingBox();
    m_hitCode = kHitCreating;
    m_status = kCreating;
    LookUpRegion(at);
    return 2;
}

int CVUIMeasureLine2D::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    // Without the left button this is a hover: just the hit code changes, and it is cleared while
    // selection is off.
    if ((flags & MK_LBUTTON) == 0) {
        POINT at = point;
        m_hitCode = SelectStatus() != 0 ? HitTest(&at) : 0;
        return 0;
    }
    m_working[1] = LockedEnd(Point(point.x, point.y, 0), m_points[0]);
    m_points[1] = m_working[1];
    ClampToRegion(m_points[1]);
    m_text = m_workText = MeasureText();
    PlaceTextBox(m_points[0], m_points[1], false);
    UpdateVolData();
    return 2;
}

int CVUIMeasureLine2D::ReleaseWhileCreating(const POINT& point)
{
    // Under 2 pixels on both axes counts as a click: an offset of (1, 1) returns 100 and leaves
    // the status at kCreating, while (2, 0) goes on to commit.
    if (std::fabs(m_points[0].x - point.x) < 2 && std::fabs(m_points[0].y - point.y) < 2)
        return 100;
    m_points[1] = LockedEnd(Point(point.x, point.y, 0), m_points[0]);
    m_working[1] = m_points[1];
    m_text = m_workText = MeasureText();
    ClampToRegion(m_points[1]);
    PlaceTextBox(m_points[0], m_points[1], false);
    TakeWorkingBox();
    m_hitCode = 0;
    m_status = kDone;
    return Commit();
}

// ---- editing ----

void CVUIMeasureLine2D::DragEnd(int end, const POINT& point)
{
    const size_t moving = static_cast<size_t>(end);
    const size_t fixed = 1 - moving;
    // An axis lock passes the mouse through LockedEnd and moves the current end along. Shift keeps
    // the old length; its turn starts from m_points, which stays put during the drag, so rounding
    // does not build up from move to move. Otherwise the end simply follows the mouse.
    if (IsAxisLocked()) {
        m_working[moving] = LockedEnd(Point(point.x, point.y, 0), m_points[fixed]);
        m_points[moving] = m_working[moving];
    } else if (vuimeasureline2d::ShiftHeld()) {
        m_working[moving] = vuimeasureline2d::TurnedTowards(m_points[moving], m_points[fixed], point);
    } else {
        m_working[moving] = Point(point.x, point.y, 0);
    }
    ClampToRegion(m_working[moving]);
    m_text = MeasureText();
    if (end == 0)
        m_workText = m_text;
    // The box follows the end being dragged, not the committed one.
    PlaceTextBox(m_working[0], m_working[1], true);
}

void CVUIMeasureLine2D::DragBody(const POINT& point)
{
    // Offsets are old minus new and get subtracted: from 100 to 110 dx is -10 and x grows by 10.
    // Each call handles one step, so the last position must be updated at the end.
    const double dx = m_lastX - point.x;
    const double dy = m_lastY - point.y;
    if (m_hitCode == kHitSegment) {
        for (Point& p : m_working)
            p = Point(p.x - dx, p.y - dy, p.z);
        ClampToRegion(m_working[0]);
        if (!ClampToRegion(m_working[1]))
            for (Point& c : m_workBox)
                c = Point(c.x - dx, c.y - dy, c.z);
    } else {
        for (Point& c : m_workBox)
            c = Point(c.x - dx, c.y - dy, c.z);
        // A real shift marks the box as placed by hand; a drag call without movement must not.
        if (dx != 0 || dy != 0)
            m_boxByHand = 1;
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

int CVUIMeasureLine2D::EditDrag(const POINT& point)
{
    switch (m_hitCode) {
    case kHitFirst:
        DragEnd(0, point);
        break;
    case kHitSecond:
        DragEnd(1, point);
        break;
    case kHitSegment:
    case kHitBox:
        DragBody(point);
        break;
    default:
        return 0;
    }
    m_regionOutline = 1;
    UpdateVolData();
    return 2;
}

// The text was recomputed into the shown text while dragging.
void CVUIMeasureLine2D::CommitEdit()
{
    CommitWorkingCopies();
    m_workText = m_text;
}

// ---- drawing ----

void CVUIMeasureLine2D::DrawByStatus(CDC* dc)
{
    if (m_status == kCreating) {
        if (m_caliFlag != 0)
            DrawRegionOutline(dc);
        DrawMeasureLine(dc, m_points[0], m_points[1], true);
        DrawTextBox(dc);
        return;
    }
    if (m_status != kDone && m_status != kSelected)
        return;
    DrawMeasureLine(dc, m_points[0], m_points[1], false);
    DrawTextBox(dc);
    if (m_status == kSelected &&
        (vuimeasureline2d::Differs(m_working[0], m_points[0]) || vuimeasureline2d::Differs(m_working[1], m_points[1])))
        DrawMovingLine(dc, m_working[0], m_working[1]);
    if (m_hitCode != 0)
        DrawHandles(dc, 0, 2);
    if (m_status == kSelected && m_regionOutline != 0 && m_caliFlag != 0)
        DrawRegionOutline(dc);
}
