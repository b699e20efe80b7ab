/*
 * Places, edits, measures and draws an angle held as three points, index 0 being the vertex and 1
 * and 2 the leg ends. The placing handlers step m_status from the pressed vertex through the first
 * leg to the second, and the last release commits. Drags on a finished angle change only the
 * working points, box and text, so the drawing code can show the committed figure and the pending
 * one together. Hit tests and drawing use view coordinates, while the measurement converts the
 * working points to image coordinates first.
 */
#include "Fendrix/VUIMeasureAngle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasureangle {

using Point = CVPoint3D<double>;

// Has the layout of the longest FormatAngle result, 15 characters as in @180.00(180.00). Each
// TextSize call in this class passes it next to the text to be measured.
constexpr LPCWSTR kAngleSample = L"@000.00(000.00)";

// Compares x and y exactly and ignores z, so even a shift of a fraction of a pixel counts as a
// difference.
bool Differs(const Point& a, const Point& b)
{
    return a.x != b.x || a.y != b.y;
}

Point Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, p.z);
}

// The offset is added on both axes before truncation: callers pass 1 for the black shadow and 0
// for the line itself. GDI's LineTo leaves out the last pixel, which the end discs cover where
// DrawAngle draws them afterwards.
void AngleLine(CDC* dc, const Point& from, const Point& to, CPen* pen, int offset)
{
    const CSelectedObject penScope(dc->GetSafeHdc(), pen != nullptr ? pen->GetSafeHandle() : nullptr);
    dc->MoveTo(static_cast<int>(from.x + offset), static_cast<int>(from.y + offset));
    dc->LineTo(static_cast<int>(to.x + offset), static_cast<int>(to.y + offset));
}

// Truncates the corners before widening the rectangle: a top left of (10.8, 20.2) with an inflate
// of 3 gives left 7 and top 17.
CRect BoxRect(const Point& tl, const Point& br, int inflate)
{
    CRect rect(static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y));
    rect.InflateRect(inflate, inflate);
    return rect;
}

} // namespace vuimeasureangle

CVUIMeasureAngle::CVUIMeasureAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureTool(manager, id, annotatekind::kAngle, 3, corbant::kOptionMeasurementAngle, false)
{
    // This must stay equal to the code HitTest returns for the text box, since the base class
    // holds its box code in this field.
    m_boxHit = kHitBox;
    m_creating = 0;
}

CVUIMeasureAngle::~CVUIMeasureAngle() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureAngle>(m_manager, id);
}

// The bracketed value is the rest of the full turn: 45 gives @45.00(315.00).
CString CVUIMeasureAngle::FormatAngle(double degrees)
{
    CString text;
    text.Format(L"@%.2f(%.2f)", degrees, 360.0 - degrees);
    return text;
}

// Slots 0 to 2 take the vertex and the two leg ends, slots 3 and 4 the corners of the text box.
// ReadRecord relies on the same order, so the two must change together. The record is a bare new
// object that passes to the caller.
ANNOTATE_BASIC* CVUIMeasureAngle::MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                                             int status)
{
    auto* record = new ANNOTATE_MEASURE_ANGLE();
    for (int i = 0; i < 3; ++i)
        record->p[i] = points[static_cast<size_t>(i)];
    record->p[3] = box[0];
    record->p[4] = box[1];
    record->text = text;
    record->status = status;
    return record;
}

// A null record or one of another type fails the cast and returns false before any output is
// written.
bool CVUIMeasureAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text)
{
    const auto* angle = dynamic_cast<const ANNOTATE_MEASURE_ANGLE*>(record);
    if (angle == nullptr)
        return false;
    points = {angle->p[0], angle->p[1], angle->p[2]};
    box[0] = angle->p[3];
    box[1] = angle->p[4];
    text = angle->text;
    return true;
}

// The three point codes are consecutive (5 to 7), which makes the range test valid. They give 3,
// the parts that move as a whole give 4, and any other hit gives 0.
int CVUIMeasureAngle::SelectionCode(int hit) const
{
    if (hit >= kHitVertex && hit <= kHitSecondEnd)
        return 3;
    return hit == kHitLeg || hit == kHitBox ? 4 : 0;
}

// Empty until both legs exist, without a calculator, and when the calculator fails (a leg of
// no length): a failed angle is never shown as 0.
CString CVUIMeasureAngle::MeasureText()
{
    if (m_status == kNew || m_status == kVertexPressed || m_status == kVertexPlaced || m_manager == nullptr)
        return CString();
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* view = RootView();
    if (calculator == nullptr || view == nullptr || GetParent() == nullptr)
        return CString();
    // The calculator gets the vertex in the middle, between the two leg ends, although it is
    // stored first. Using the working points makes the text follow a drag before it is committed.
    CVPoint3D<double> points[3] = {m_manager->IP2VP(m_working[1]), m_manager->IP2VP(m_working[0]),
                                   m_manager->IP2VP(m_working[2])};
    double degrees = 0.0;
    if (calculator->MeasureAngle(static_cast<unsigned int>(view->GetRelationID()), GetParent()->GetComponentID(),
                                 points, &degrees, 0) == 0)
        return CString();
    return FormatAngle(degrees);
}

// The order of the tests decides overlaps: the text box wins over a handle beneath it, and a
// handle wins over the leg it sits on. Statuses above kSelected are the placing ones, where the
// whole view counts as one hit.
int CVUIMeasureAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    if (HitsTextBox(*point))
        return kHitBox;
    // A negative result means no handle was hit; otherwise the index 0 to 2 maps straight onto the
    // codes kHitVertex to kHitSecondEnd.
    const int handle = HandleAt(*point, 0, 3);
    if (handle >= 0)
        return kHitVertex + handle;
    const int t = LineTolerance(m_ratio);
    if (OnSegment(*point, m_points[0], m_points[1], t) || OnSegment(*point, m_points[0], m_points[2], t))
        return kHitLeg;
    return 0;
}

// Answers only while the angle is part of a multiple selection. A hit on a single point gives 0,
// because a group is moved by a leg or the box.
int CVUIMeasureAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit == kHitLeg || hit == kHitBox ? 4 : 0;
}

// m_creating stays 1 after the last placing click until SelectionPress clears it. Until then a
// double click yields 2 on the second end and 0 elsewhere; afterwards any hit yields 100.
int CVUIMeasureAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    if (hit != 0 && m_creating == 0)
        return 100;
    return hit == kHitSecondEnd && m_creating != 0 ? 2 : 0;
}

int CVUIMeasureAngle::ChangeStatusWithValue(int status)
{
    if (status == m_status)
        return 0;
    // Leaving the selected state is what makes an edit permanent. The commit runs while m_status
    // is still kSelected, and the hit code is cleared only after it.
    if (m_status == kSelected && status == kDone) {
        CommitEdit();
        Commit();
        m_hitCode = 0;
    }
    m_status = status;
    return 1;
}

// Rebuilds the view points from the image points after the view has changed. The text does not
// scale with the image, so the lower right box corner is recomputed from the text size and then
// stored back in image coordinates.
int CVUIMeasureAngle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PointsFromImage();
    const CSize size = TextSize(m_text, vuimeasureangle::kAngleSample);
    m_box[1] = vuimeasureangle::Shifted(m_box[0], size.cx, size.cy);
    m_imageBox[1] = m_manager->IP2VP(m_box[1]);
    return 2;
}

// ---- placing ----

int CVUIMeasureAngle::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    // The third point starts beside the vertex, offset by m_ratio truncated to whole pixels, so
    // the second leg does not begin with zero length when m_ratio is 1 or more.
    const Point beside(point.x + static_cast<int>(m_ratio), point.y, 0);
    m_points = m_working = {at, at, beside};
    m_status = kVertexPressed;
    m_hitCode = kHitCreating;
    m_creating = 1;
    return 2;
}

// Points are fixed on release, so a press between clicks changes nothing.
int CVUIMeasureAngle::PressWhileCreating(const POINT& /*point*/)
{
    return 2;
}

// Puts the box on the side of the vertex facing away from the legs. The sum of the two leg vectors
// gives their common direction: with legs of (40, 10) and (20, 30) it is (60, 40), so the box ends
// 5 pixels left of and above the vertex.
void CVUIMeasureAngle::PlaceAngleTextBox()
{
    const Point& v = m_points[0];
    const double dx = (m_points[1].x - v.x) + (m_points[2].x - v.x);
    const double dy = (m_points[1].y - v.y) + (m_points[2].y - v.y);
    const CSize size = TextSize(m_text, vuimeasureangle::kAngleSample);
    if (dx >= 0) {
        m_box[1] = Point(v.x - 5, v.y - 5, 0);
        m_box[0] = vuimeasureangle::Shifted(m_box[1], -size.cx, -size.cy);
    } else {
        // With the legs pointing left, the box starts 5 pixels right of the vertex. Its top lies 5
        // pixels higher when the legs run downwards or level, and at the vertex's own height when
        // they run upwards.
        m_box[0] = Point(v.x + 5, dy >= 0 ? v.y - 5 : v.y, 0);
        m_box[1] = vuimeasureangle::Shifted(m_box[0], size.cx, size.cy);
    }
    // The placement above sets the committed box, so the working box has to be brought in line
    // before it is drawn or dragged.
    TakeWorkingBox();
}

int CVUIMeasureAngle::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const Point at(point.x, point.y, 0);
    // A move with the button held goes through MoveHandle, and only when the press began as a
    // placing one. The status switch below handles moves with the button up.
    if ((flags & MK_LBUTTON) != 0) {
        if (m_hitCode != kHitCreating)
            return 0;
        MoveHandle(point);
        UpdateVolData();
        return 2;
    }
    switch (m_status) {
    case kVertexPressed:
        m_points[0] = m_working[0] = at;
        // No angle exists yet, so both texts are emptied to keep a value from an earlier state off
        // the screen.
        m_text.Empty();
        m_workText.Empty();
        return 2;
    case kVertexPlaced:
        m_points[1] = m_working[1] = at;
        m_text.Empty();
        m_workText.Empty();
        break;
    case kFirstLegPlaced:
        m_points[2] = m_working[2] = at;
        // The text must be measured before the box is placed, because the box size depends on it.
        m_text = m_workText = MeasureText();
        PlaceAngleTextBox();
        break;
    default:
        return 0;
    }
    UpdateVolData();
    return 2;
}

// Fixes the point belonging to the current status and steps to the next. A second or third click
// on the pixel of the point placed before it returns 100 and leaves the status as it was, which
// prevents a leg of no length.
int CVUIMeasureAngle::ReleaseWhileCreating(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    // The tolerance of under one pixel on each axis is needed because the view points can be
    // rebuilt from image coordinates and then hold fractions.
    auto near = [&at](const Point& p) { return std::fabs(p.x - at.x) < 1 && std::fabs(p.y - at.y) < 1; };
    switch (m_status) {
    case kVertexPressed:
        m_points[0] = m_working[0] = at;
        m_image[0] = m_manager->IP2VP(at);
        // Both leg ends collapse onto the vertex, so nothing stretches to an old position before
        // the next move sets the first end.
        m_points[1] = m_points[2] = at;
        m_status = kVertexPlaced;
        return 2;
    case kVertexPlaced:
        if (near(m_points[0]))
            return 100;
        m_points[1] = m_working[1] = at;
        m_image[1] = m_manager->IP2VP(at);
        m_status = kFirstLegPlaced;
        return 2;
    case kFirstLegPlaced:
        if (near(m_points[1]))
            return 100;
        m_points[2] = m_working[2] = at;
        m_status = kDone;
        m_hitCode = 0;
        return Commit();
    default:
        return 0;
    }
}

// ---- editing ----

int CVUIMeasureAngle::SelectionPress(unsigned int flags)
{
    // From here on a double click is answered as one on a finished angle.
    m_creating = 0;
    return CVUIMeasureTool::SelectionPress(flags);
}

// A point handle jumps to the cursor and the angle is measured again. A leg shifts all three
// points and the box by the step since the last call, which leaves the angle and so the text
// unchanged.
void CVUIMeasureAngle::MoveHandle(const POINT& point)
{
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    if (m_hitCode >= kHitVertex && m_hitCode <= kHitSecondEnd) {
        m_working[static_cast<size_t>(m_hitCode - kHitVertex)] = Point(point.x, point.y, 0);
        m_workText = MeasureText();
    } else if (m_hitCode == kHitLeg) {
        for (Point& p : m_working)
            p = vuimeasureangle::Shifted(p, dx, dy);
        for (Point& c : m_workBox)
            c = vuimeasureangle::Shifted(c, dx, dy);
    }
    // The last position must advance on each call; otherwise a leg drag would add the whole
    // distance again at every step.
    m_lastX = point.x;
    m_lastY = point.y;
}

int CVUIMeasureAngle::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    // Moving the box leaves the points alone, so this path neither measures nor calls
    // UpdateVolData.
    if (m_hitCode == kHitBox) {
        for (Point& c : m_workBox)
            c = vuimeasureangle::Shifted(c, point.x - m_lastX, point.y - m_lastY);
        m_lastX = point.x;
        m_lastY = point.y;
        return 2;
    }
    MoveHandle(point);
    UpdateVolData();
    return 2;
}

// ---- drawing ----

void CVUIMeasureAngle::DrawByStatus(CDC* dc)
{
    DrawAngle(dc);
    switch (m_status) {
    case kDone:
        DrawAngleTextBox(dc);
        if (m_hitCode != 0)
            DrawHandles(dc, 0, 3);
        break;
    case kSelected:
        DrawMovingLines(dc);
        if (m_hitCode != 0)
            DrawHandles(dc, 0, 3);
        DrawAngleTextBox(dc);
        break;
    case kFirstLegPlaced:
        DrawAngleTextBox(dc);
        break;
    default:
        break;
    }
}

// Fills two discs of the same size, the black one shifted by one pixel: for x = 100 the shadow
// spans 98 to 104 and the mark 97 to 103.
void CVUIMeasureAngle::DrawEndPoint(CDC* dc, const Point& point, COLORREF colour)
{
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    CRgn shadow;
    shadow.CreateEllipticRgn(x - 2, y - 2, x + 4, y + 4);
    CBrush black(RGB(0, 0, 0));
    dc->FillRgn(&shadow, &black);
    CRgn mark;
    mark.CreateEllipticRgn(x - 3, y - 3, x + 3, y + 3);
    CBrush fill(colour);
    dc->FillRgn(&mark, &fill);
}

void CVUIMeasureAngle::DrawLeg(CDC* dc, const Point& end, CPen* shadow, CPen* pen)
{
    vuimeasureangle::AngleLine(dc, m_points[0], end, shadow, 1);
    vuimeasureangle::AngleLine(dc, m_points[0], end, pen, 0);
}

void CVUIMeasureAngle::DrawAngle(CDC* dc)
{
    const auto lineColour = static_cast<COLORREF>(m_line.colour);
    const auto auxColour = static_cast<COLORREF>(m_drawingPen.colour);
    CPen main(m_line.style, static_cast<int>(m_line.width * m_ratio), lineColour);
    // GDI draws a cosmetic dotted pen as dots only at width 1, so this pen does not scale with
    // m_ratio.
    CPen dotted(PS_DOT, 1, auxColour);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    switch (m_status) {
    case kDone:
    case kSelected:
        // Both shadows come before both lines, so the shadow of the second leg cannot cover the
        // first leg near the vertex.
        vuimeasureangle::AngleLine(dc, m_points[0], m_points[1], &shadow, 1);
        vuimeasureangle::AngleLine(dc, m_points[0], m_points[2], &shadow, 1);
        vuimeasureangle::AngleLine(dc, m_points[0], m_points[1], &main, 0);
        vuimeasureangle::AngleLine(dc, m_points[0], m_points[2], &main, 0);
        DrawEndPoint(dc, m_points[1], lineColour);
        DrawEndPoint(dc, m_points[2], lineColour);
        break;
    // The leg already placed is solid, and the one still following the cursor is dotted in the
    // auxiliary colour.
    case kFirstLegPlaced:
        DrawLeg(dc, m_points[1], &shadow, &main);
        DrawLeg(dc, m_points[2], &dottedShadow, &dotted);
        DrawEndPoint(dc, m_points[1], lineColour);
        DrawEndPoint(dc, m_points[2], auxColour);
        break;
    case kVertexPlaced:
        DrawLeg(dc, m_points[1], &dottedShadow, &dotted);
        DrawEndPoint(dc, m_points[1], auxColour);
        break;
    default:
        break;
    }
    dc->SetBkMode(oldMode);
}

void CVUIMeasureAngle::DrawMovingLines(CDC* dc)
{
    CPen pen(m_drawingPen.style, static_cast<int>(m_drawingPen.width * m_ratio),
             static_cast<COLORREF>(m_drawingPen.colour));
    CPen black(m_drawingPen.style, static_cast<int>(m_ratio), RGB(0, 0, 0));
    // A moved vertex changes both legs. Otherwise a handle drag moves just one end, so only the
    // leg to that end is drawn again.
    const bool vertex = vuimeasureangle::Differs(m_working[0], m_points[0]);
    const bool first = vertex || vuimeasureangle::Differs(m_working[1], m_points[1]);
    const bool second = vertex || (!first && vuimeasureangle::Differs(m_working[2], m_points[2]));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int leg = 1; leg <= 2; ++leg) {
        if ((leg == 1 && !first) || (leg == 2 && !second))
            continue;
        vuimeasureangle::AngleLine(dc, m_working[0], m_working[static_cast<size_t>(leg)], &black, 1);
        vuimeasureangle::AngleLine(dc, m_working[0], m_working[static_cast<size_t>(leg)], &pen, 0);
    }
    dc->SetBkMode(oldMode);
}

// Lets the preview box appear only after a real change, not on a mere press. A shifted box counts
// only while the box itself is being dragged.
bool CVUIMeasureAngle::EditMovedSomething() const
{
    for (size_t i = 0; i < m_points.size(); ++i)
        if (vuimeasureangle::Differs(m_working[i], m_points[i]))
            return true;
    return m_hitCode == kHitBox && vuimeasureangle::Differs(m_workBox[0], m_box[0]);
}

void CVUIMeasureAngle::DrawAngleTextBox(CDC* dc)
{
    if (m_text.IsEmpty() || m_manager == nullptr)
        return;
    using vuimeasureangle::Shifted;
    const CSize size = TextSize(m_text, vuimeasureangle::kAngleSample);
    const CSize workSize = TextSize(m_workText, vuimeasureangle::kAngleSample);
    Point tl = m_box[0];
    Point br = Shifted(tl, size.cx, size.cy);
    Point wtl = m_workBox[0];
    Point wbr = Shifted(wtl, workSize.cx, workSize.cy);
    // AdjustBBPosition receives local copies of the corners, so the stored box keeps its own
    // position.
    m_manager->AdjustBBPosition(&tl, &br);
    m_manager->AdjustBBPosition(&wtl, &wbr);
    const int inflate = static_cast<int>(3 * m_ratio);
    DrawBoxFrame(dc, tl, br, inflate);
    CRect viewRect = ViewRect();
    CFont* font = GetFont(&viewRect);
    CPen frame(PS_SOLID, static_cast<int>(m_ratio), RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // The black copy, offset by m_ratio, must go first so that the coloured text lies on top of
    // its shadow.
    dc->TextOut(static_cast<int>(tl.x + m_ratio), static_cast<int>(tl.y + m_ratio), m_text);
    dc->SetTextColor(static_cast<COLORREF>(m_font.colour));
    dc->TextOut(static_cast<int>(tl.x), static_cast<int>(tl.y), m_text);
    // Shows the pending text on a black box during a point or box drag. A leg drag is left out, as
    // its text does not change, and so is a multiple selection.
    if (m_status == kSelected && m_multiSelected == 0 && m_hitCode != 0 && m_hitCode != kHitLeg &&
        EditMovedSomething()) {
        dc->SelectObject(&frame);
        dc->SelectStockObject(BLACK_BRUSH);
        const CRect preview = vuimeasureangle::BoxRect(wtl, wbr, inflate);
        dc->Rectangle(&preview);
        dc->TextOut(static_cast<int>(wtl.x), static_cast<int>(wtl.y), m_workText);
    }
    // The saved state must come back before the font is released and the frame pen is destroyed,
    // as GDI objects should not be deleted while selected.
    dc->RestoreDC(saved);
    ReleaseFont(font);
}
