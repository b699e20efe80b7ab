/*
 * Draws several lines on an image and lists the angles between chosen pairs of them in one text
 * box. m_points holds the line ends in window coordinates, two per line, and m_image the same ends
 * in image coordinates; UpdateVolData fills the second from the first and UpdateImgData goes back.
 * Left clicks add lines until a right release finishes the drawing; after that the pointer
 * handlers edit one end, one line or the box. BuildMultiCobbText, the record and the dialog share
 * one pair order, (1,2), (1,3), ... (2,3), ..., so a flag and an angle text with the same index
 * belong to the same pair.
 */
#include "Fendrix/VUIMeasureMultipleCobbAngle.h"

#include "Fendrix/VDlgMeasureMultipleCobbAngleText.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "Fendrix/LabelNeighbours.h"
#include "api/render2d/VTextBox.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/User.h"
#include "api/config/OptionIds.h"

#include <algorithm>
#include <cmath>

namespace vuimeasuremultiplecobbangle {

using Point = CVPoint3D<double>;

// The comparison is exact on purpose of use: AppendLine stores one point twice, so a line not yet
// drawn out has identical ends, while a very short line still counts as having a direction.
bool SameXYZ(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace vuimeasuremultiplecobbangle

CVUIMeasureMultipleCobbAngle::CVUIMeasureMultipleCobbAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureClinical(manager, id, annotatekind::kMultipleCobb, 0, corbant::kOptionMeasurementAngle, true)
{
    Reset();
    // The display mode is remembered so that Update can notice when the manager's setting changes.
    m_simple = m_manager != nullptr ? m_manager->GetShowSimpleCobbangle() : 0;
}

CVUIMeasureMultipleCobbAngle::~CVUIMeasureMultipleCobbAngle() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureMultipleCobbAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureMultipleCobbAngle>(m_manager, id);
}

// ---- angles and texts ----

CString CVUIMeasureMultipleCobbAngle::FormatMultiCobbPair(const Point& a1, const Point& a2, const Point& b1,
                                                          const Point& b2)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* view = RootView();
    if (calculator == nullptr || m_manager == nullptr || view == nullptr || GetParent() == nullptr)
        return CString();
    // Turns a window point into an image point with z forced to 0, so the measurement stays in the
    // image plane.
    auto image = [this](const Point& p) { return m_manager->IP2VP(Point(p.x, p.y, 0)); };
    // A line of no length stands for the view's horizontal, the first as the second: its
    // direction is otherwise undefined and the calculator could only fail on it.
    const bool flatFirst = vuimeasuremultiplecobbangle::SameXYZ(a1, a2);
    const bool flatSecond = vuimeasuremultiplecobbangle::SameXYZ(b1, b2);
    CVPoint3D<double> points[4] = {
        flatFirst ? image(Point(0, 0, 0)) : image(a1), flatFirst ? image(Point(10, 0, 0)) : image(a2),
        flatSecond ? image(Point(0, 0, 0)) : image(b1), flatSecond ? image(Point(10, 0, 0)) : image(b2)};
    double theta = 0.0;
    // A failed measurement has no angle to show rather than a made-up one.
    if (calculator->MeasureAngle2Lines(static_cast<unsigned int>(view->GetRelationID()), GetParent()->GetComponentID(),
                                       points, &theta, m_caliFlag) == 0)
        return CString();
    CString text;
    if (m_manager->GetShowSimpleCobbangle() != 0) {
        // Folds the angle to at most 90 degrees: theta 150 gives x = 30 and shows 30, theta 30
        // gives x = 150 and also shows 30.
        const double x = 180 - theta;
        text.Format(L"@%.0f", x > 90 ? 180 - x : x);
    } else {
        // The two numbers add up to 360: theta 150 gives "@30.00(330.00)".
        text.Format(L"@%.2f(%.2f)", 180 - theta, theta + 180);
    }
    return text;
}

// Rebuilds both results from the window points: m_angleTexts gets an entry for every pair, because
// the dialog offers them all, while m_text joins only the pairs whose flag is 1. It reads m_points
// and m_pairFlags, so both must be current before the call.
void CVUIMeasureMultipleCobbAngle::BuildMultiCobbText()
{
    m_angleTexts.clear();
    const int lines = GetLineCount();
    CString joined;
    int pair = 0;
    // The pair counter advances in the loop header, so it keeps step even when an unflagged pair
    // is skipped. With 3 lines the pairs 0, 1, 2 are (1,2), (1,3), (2,3).
    for (int a = 0; a < lines; ++a)
        for (int b = a + 1; b < lines; ++b, ++pair) {
            const size_t pa = 2 * static_cast<size_t>(a);
            const size_t pb = 2 * static_cast<size_t>(b);
            const CString angle = FormatMultiCobbPair(m_points[pa], m_points[pa + 1], m_points[pb], m_points[pb + 1]);
            m_angleTexts.push_back(angle);
            // A pair beyond the end of the flags counts as not chosen, which keeps the index in
            // range while the flags are shorter than the pair list.
            if (static_cast<size_t>(pair) >= m_pairFlags.size() || m_pairFlags[static_cast<size_t>(pair)] != 1)
                continue;
            CString line;
            line.Format(L"%d - %d : ", a + 1, b + 1);
            if (!joined.IsEmpty())
                joined += L"\n";
            joined += line + angle;
        }
    m_text = joined;
}

// ---- construction ----

void CVUIMeasureMultipleCobbAngle::AppendLine(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    for (int i = 0; i < 2; ++i) {
        m_points.push_back(p);
        m_working.push_back(p);
        m_image.push_back(Point());
    }
}

// Puts the text 50 pixels right of the rightmost end and a third of the way down the lines'
// height. Ends reaching x = 500 and spanning y = 100 to 400 give (550, 200). The maxima start at
// 0, so lines wholly left of the window still get x = 50.
void CVUIMeasureMultipleCobbAngle::PlaceTextByPoints()
{
    double maxX = 0;
    double maxY = 0;
    double minY = 100000;
    for (const Point& p : m_points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minY = std::min(minY, p.y);
    }
    m_textX = static_cast<int>(maxX + 50);
    m_textY = static_cast<int>(minY + std::fabs(maxY - minY) / 3);
}

// Ends the drawing with only neighbouring lines paired in the list. The flags are set before the
// text is built, since the text takes its pairs from them, and the points are converted before the
// record is stored. The caller creates the text box afterwards from the finished m_text.
void CVUIMeasureMultipleCobbAngle::FinishMultiCobb()
{
    PlaceTextByPoints();
    m_anchorX = m_textX;
    m_anchorY = m_textY;
    m_status = kDone;
    const int lines = GetLineCount();
    m_pairCount = lines * (lines - 1) / 2;
    m_pairFlags.assign(static_cast<size_t>(m_pairCount), 0);
    // Pair (a, a + 1) sits at a * lines - a * (a + 1) / 2 in pair order.
    for (int a = 0; a + 1 < lines; ++a)
        m_pairFlags[static_cast<size_t>(a * lines - a * (a + 1) / 2)] = 1;
    BuildMultiCobbText();
    UpdateVolData();
    SetParamAnnotate(0);
}

// Replaces the box with a new one at the text position, then takes over the place it was moved to,
// if any, so that m_textX, the anchor and m_imageTextPos agree with what is drawn. An empty text
// still gets a box, but it is not moved apart.
void CVUIMeasureMultipleCobbAngle::CreateMultiCobbTextBox()
{
    m_angleBox.reset();
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    const int image = GetParent() != nullptr ? GetParent()->GetComponentID() : 0;
    m_angleBox = std::make_unique<CVTextBox>(view, image, this);
    m_angleBox->SetValue(CPoint(m_textX, m_textY), m_text);
    // The list keeps clear of the other annotations' texts, a Cobb angle's beside it included.
    if (m_text.IsEmpty() || m_angleBox->PlaceApart(labelneighbours::TakenBy(GetParent(), this)) == 0)
        return;
    const CPoint at = m_angleBox->GetPosition().TopLeft();
    // The anchor keeps its distance from the text, so it must be computed before m_textX and
    // m_textY are overwritten.
    m_anchorX = m_anchorX - m_textX + at.x;
    m_anchorY = m_anchorY - m_textY + at.y;
    m_textX = at.x;
    m_textY = at.y;
    if (m_manager != nullptr) {
        const Point image = m_manager->IP2VP(Point(m_textX, m_textY, 0));
        m_imageTextPos = Point(static_cast<int>(image.x), static_cast<int>(image.y), 0);
    }
}

int CVUIMeasureMultipleCobbAngle::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // The press position is kept so that EndDragging can tell a right click, released on the
        // same pixel, from a right drag.
        m_rightX = point->x;
        m_rightY = point->y;
        m_hitCode = HitTest(point);
        return 1;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kDone || m_status == kSelected)
        return PressPlaced(flags, *point);
    m_lastX = point->x;
    m_lastY = point->y;
    m_rightX = m_rightY = -1;
    // The count is taken before AppendLine adds two points, since the status is compared with the
    // number of ends already present.
    const int n = Count();
    // A status of n + 6 means the last line is complete. After the first line it is 8 with n = 2;
    // this press makes n = 4 and leaves the status at 8, which now reads as n + 4, a line whose
    // first end is still to be fixed by the release.
    if (m_status == kNew || m_status == n + 6) {
        AppendLine(*point);
        if (m_status == kNew)
            m_status = kCreating;
        m_constructing = 1;
        m_hitCode = kHitCreating;
        UpdateVolData();
        return 2;
    }
    if (m_status == kCreating || m_status == n + 5) {
        UpdateVolData();
        return 2;
    }
    return 0;
}

int CVUIMeasureMultipleCobbAngle::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew || (flags & MK_RBUTTON) != 0)
        return 0;
    if ((flags & MK_LBUTTON) != 0) {
        if (m_hitCode == 0)
            return 0;
        // While drawing, this only updates the last pointer position; the ends are set by the
        // releases and by moves without a button.
        DragMultiCobbPart(*point);
        UpdateVolData();
        return 2;
    }
    if (m_status == kDone || m_status == kSelected) {
        // The hit found while hovering is what a following left press acts on, as PressPlaced does
        // no hit test of its own.
        m_hitCode = SelectStatus() != 0 ? HitTest(point) : 0;
        return 0;
    }
    const int n = Count();
    if (m_status == kCreating || m_status == n + 6) {
        UpdateVolData();
        return 2;
    }
    // The first end is fixed and the second follows the pointer with no button held, until the
    // next left release fixes it.
    if (m_status == n + 5 && n > 0) {
        m_points[static_cast<size_t>(n - 1)] = m_working[static_cast<size_t>(n - 1)] = Point(point->x, point->y, 0);
        UpdateVolData();
        return 2;
    }
    return 0;
}

int CVUIMeasureMultipleCobbAngle::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // A status above kSelected means lines are still being drawn, so the right release
        // finishes the tool instead of opening the menu.
        if (m_status > kSelected) {
            FinishMultiCobb();
            CreateMultiCobbTextBox();
            return 2;
        }
        const bool onPart = m_status == kSelected || (m_status == kDone && m_hitCode != 0);
        if (point->x == m_rightX && point->y == m_rightY && onPart)
            return ShowContextMenu();
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected)
        return ReleasePlaced();
    if (m_status == kDone)
        return 0;
    const int n = Count();
    const Point p(point->x, point->y, 0);
    // Each left release fixes one end and advances the status. For the second line, n = 4: the
    // release at 8 (n + 4) places point 2, the one at 9 (n + 5) places point 3, and 10 (n + 6)
    // waits for the press that starts a third line. The end lands where the button is released,
    // not where it was pressed.
    if (n >= 2 && (m_status == kCreating || m_status == n + 4)) {
        ++m_status;
        m_points[static_cast<size_t>(n - 2)] = m_working[static_cast<size_t>(n - 2)] = p;
        return 2;
    }
    if (n >= 2 && (m_status == 7 || m_status == n + 5)) {
        ++m_status;
        m_points[static_cast<size_t>(n - 1)] = m_working[static_cast<size_t>(n - 1)] = p;
        return 2;
    }
    return 0;
}

// The shared drag protocol's steps are not used: the pointer handlers above are the tool's own.
int CVUIMeasureMultipleCobbAngle::BeginCreate(const POINT& /*point*/)
{
    return 0;
}

int CVUIMeasureMultipleCobbAngle::MoveWhileCreating(unsigned int /*flags*/, const POINT& /*point*/)
{
    return 0;
}

int CVUIMeasureMultipleCobbAngle::ReleaseWhileCreating(const POINT& /*point*/)
{
    return 0;
}

int CVUIMeasureMultipleCobbAngle::EditDrag(const POINT& point)
{
    DragMultiCobbPart(point);
    return 2;
}

// ---- modification ----

int CVUIMeasureMultipleCobbAngle::LineOfHit(int hit) const
{
    const int n = Count();
    if (hit >= 5 && hit < 5 + n)
        return (hit - 5) / 2;
    if (hit >= n + 5 && hit < n + 5 + n / 2)
        return hit - n - 5;
    return -1;
}

int CVUIMeasureMultipleCobbAngle::PressPlaced(unsigned int flags, const POINT& point)
{
    // With selection turned off, the hover hit is dropped, and the press then counts as one beside
    // the tool.
    if (m_hitCode != 0 && SelectStatus() == 0)
        m_hitCode = 0;
    m_lastX = point.x;
    m_lastY = point.y;
    m_rightX = m_rightY = -1;
    m_constructing = 0;
    // A press on nothing deselects, unless the tool belongs to a group selection, which has to
    // outlast it.
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    const int line = LineOfHit(m_hitCode);
    if (line >= 0) {
        // Editing works on copies of the line's two ends; m_points keeps the old line until
        // ReleasePlaced writes the copies back.
        m_dragMoving[0] = m_points[2 * static_cast<size_t>(line)];
        m_dragMoving[1] = m_points[2 * static_cast<size_t>(line) + 1];
    }
    m_status = kSelected;
    if (m_hitCode != 0)
        m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
    UpdateVolData();
    return m_hitCode != 0 ? 2 : 0;
}

// Applies one pointer step to the part that was hit. An end jumps to the pointer, while a line and
// the box shift by the distance since the last call, so the last position must be updated on every
// call or that distance would be added again.
void CVUIMeasureMultipleCobbAngle::DragMultiCobbPart(const POINT& point)
{
    const int dx = point.x - m_lastX;
    const int dy = point.y - m_lastY;
    if (m_status <= kSelected) {
        const int n = Count();
        if (m_hitCode >= 5 && m_hitCode < 5 + n) {
            // An even offset from 5 is the first end of its line and an odd one the second,
            // matching the order in which PressPlaced copied them.
            m_dragMoving[(m_hitCode - 5) % 2] = Point(point.x, point.y, 0);
        } else if (LineOfHit(m_hitCode) >= 0) {
            for (int s = 0; s < 2; ++s)
                m_dragMoving[s] = Point(m_dragMoving[s].x + dx, m_dragMoving[s].y + dy, 0);
        } else if (m_hitCode == kHitTextBox && m_angleBox) {
            // The box is given last minus current, the opposite sign of dx and dy; MoveThis takes
            // its offset the same way round.
            m_angleBox->Move(CPoint(m_lastX - point.x, m_lastY - point.y), 0);
            m_anchorX += dx;
            m_anchorY += dy;
            m_textX = m_anchorX;
            m_textY = m_anchorY;
        }
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

int CVUIMeasureMultipleCobbAngle::ReleasePlaced()
{
    for (int s = 0; s < 4; ++s)
        m_drag[s] = m_dragMoving[s];
    const int n = Count();
    if (m_hitCode >= 5 && m_hitCode < 5 + n) {
        const int i = m_hitCode - 5;
        m_points[static_cast<size_t>(i)] = m_working[static_cast<size_t>(i)] = m_dragMoving[i % 2];
        // Moving one end turns the line, so every angle is worked out again; shifting a whole line
        // keeps its direction, and the text can stay.
        BuildMultiCobbText();
        if (m_angleBox)
            m_angleBox->SetText(m_text);
    } else if (LineOfHit(m_hitCode) >= 0) {
        const size_t first = 2 * static_cast<size_t>(LineOfHit(m_hitCode));
        m_points[first] = m_working[first] = m_dragMoving[0];
        m_points[first + 1] = m_working[first + 1] = m_dragMoving[1];
    }
    // The conversion comes before the storing, because a record takes its text place from
    // m_imageTextPos, which is refreshed here.
    UpdateVolData();
    SetParamAnnotate(0);
    return 2;
}

// ---- hit testing and selection ----

int CVUIMeasureMultipleCobbAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    if (m_angleBox && m_angleBox->HitTest(CPoint(point->x, point->y)) != 0)
        return kHitTextBox;
    const int n = Count();
    const int handle = HandleAt(*point, 0, n);
    if (handle >= 0)
        return 5 + handle;
    const Point p(point->x, point->y, 0);
    for (int k = 0; 2 * k + 1 < n; ++k)
        if (HitTestMultiCobbLine(p, m_points[2 * static_cast<size_t>(k)], m_points[2 * static_cast<size_t>(k) + 1]) !=
            0)
            return n + 5 + k;
    return 0;
}

int CVUIMeasureMultipleCobbAngle::HitTestMultiCobbLine(const Point& point, const Point& a, const Point& b) const
{
    // Pointer positions are whole window pixels.
    const POINT at{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
    // The 6 only says that the line was hit; HitTest compares it with 0 and forms the real code
    // from the line's index.
    return OnSegment(at, a, b, LineTolerance(m_ratio)) ? 6 : 0;
}

int CVUIMeasureMultipleCobbAngle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // Gives 4 for the box or a whole line and 3 for a single end.
    return hit == kHitTextBox || hit >= Count() + 5 ? 4 : 3;
}

int CVUIMeasureMultipleCobbAngle::IsSelected()
{
    if (m_status == kNew || m_status > kSelected || m_hitCode == 0)
        return 0;
    return SelectionCode(m_hitCode);
}

// The tool counts as inside only when every line end is; the text box is not looked at. PtInRect
// leaves out the right and bottom edges.
int CVUIMeasureMultipleCobbAngle::IsThisInRect(CRect rect)
{
    if (m_status == kNew || m_status > kSelected)
        return 0;
    for (const Point& p : m_points)
        if (!::PtInRect(&rect, POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)}))
            return 0;
    return 1;
}

int CVUIMeasureMultipleCobbAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // Within a group selection only the box and whole lines respond, not the single ends.
    return hit == kHitTextBox || (hit >= Count() + 5 && LineOfHit(hit) >= 0) ? 4 : 0;
}

int CVUIMeasureMultipleCobbAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    if (hit != 0 && m_constructing == 0)
        return 100;
    return hit == 8 && m_constructing != 0 ? 2 : 0;
}

int CVUIMeasureMultipleCobbAngle::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    // Clearing the flag leaves the status as it is; a later press on nothing sets it back to
    // kDone.
    if (flag != 0)
        m_status = kSelected;
    return 0;
}

// A group move shifts the window points themselves.
int CVUIMeasureMultipleCobbAngle::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    for (Point& p : m_points)
        p = Point(p.x - offset.x, p.y - offset.y, 0);
    m_working = m_points;
    m_anchorX -= offset.x;
    m_anchorY -= offset.y;
    return 2;
}

int CVUIMeasureMultipleCobbAngle::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_textX = m_anchorX;
    m_textY = m_anchorY;
    return 2;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureMultipleCobbAngle::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                         const CString& /*text*/, int status)
{
    auto* record = new ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE();
    for (const Point& p : points)
        record->points.push_back(std::make_shared<AnnotatePoint>(p));
    record->p = Point(m_imageTextPos.x, m_imageTextPos.y, 0);
    record->flags = m_pairFlags;
    // A selected tool is stored as done, so the selection does not become part of the record.
    record->status = status == kSelected ? kDone : status;
    return record;
}

// An odd last point (half a line) is left out and the flags are fitted to the pairs, so that
// no list is read past its end.
bool CVUIMeasureMultipleCobbAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                              CString& /*text*/)
{
    const auto* cobb = dynamic_cast<const ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE*>(record);
    if (cobb == nullptr)
        return false;
    points.clear();
    // A null entry becomes a default point instead of being skipped, since dropping it would shift
    // all later ends into the wrong lines.
    for (const auto& p : cobb->points)
        points.push_back(p ? *p : Point());
    if (points.size() % 2 != 0)
        points.pop_back();
    const int lines = static_cast<int>(points.size() / 2);
    // Pair count and flags go straight into the members, while the points are handed back to the
    // caller. Five points leave 2 lines and 1 pair; missing flags are filled with 0 and surplus
    // ones cut off. A record of another type returns false before any member is changed.
    m_pairCount = lines * (lines - 1) / 2;
    m_pairFlags = cobb->flags;
    m_pairFlags.resize(static_cast<size_t>(m_pairCount), 0);
    return true;
}

int CVUIMeasureMultipleCobbAngle::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        // UpdateImgData takes the same lock again inside this block, which works only because the
        // mutex is recursive.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        std::vector<Point> points;
        Point unused[2];
        CString none;
        if (!ReadRecord(info->record, points, unused, none))
            return 0;
        m_image = points;
        // The window points must exist before the angles can be built from them below.
        UpdateImgData(1);
        m_status = kDone;
        SetProperty(&info->property);
    }
    BuildMultiCobbText();
    // The second call is needed for the box: the first one made it before the text was rebuilt
    // from the loaded points.
    UpdateImgData(1);
    m_anchorX = m_textX;
    m_anchorY = m_textY;
    const Point at = m_manager->IP2VP(Point(m_textX, m_textY, 0));
    m_imageTextPos = Point(static_cast<int>(at.x), static_cast<int>(at.y), 0);
    CreateMultiCobbTextBox();
    return 2;
}

// Derives the image points and the image position of the text from the window ones; call it after
// any change to m_points or the text position. The text position is cut to whole pixels.
int CVUIMeasureMultipleCobbAngle::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_image.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        m_image[i] = m_manager->IP2VP(Point(m_points[i].x, m_points[i].y, 0));
    const Point at = m_manager->IP2VP(Point(m_textX, m_textY, 0));
    m_imageTextPos = Point(static_cast<int>(at.x), static_cast<int>(at.y), 0);
    return 2;
}

// Derives the window points from the image ones, as after a change of the view. The text is placed
// anew beside the lines and its box rebuilt with the current m_text, so a changed text has to be
// built first.
int CVUIMeasureMultipleCobbAngle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_points.clear();
    for (const Point& p : m_image)
        m_points.push_back(m_manager->VP2IP(Point(p.x, p.y, 0)));
    m_working = m_points;
    PlaceTextByPoints();
    CreateMultiCobbTextBox();
    return 2;
}

void CVUIMeasureMultipleCobbAngle::UpdateAnnotateValue()
{
    BuildMultiCobbText();
}

void CVUIMeasureMultipleCobbAngle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line,
                                                   const _ANNOTATE_PROPERTY_FONT* font,
                                                   const _ANNOTATE_PROPERTY_FILL* fill,
                                                   const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    if (!m_text.IsEmpty()) {
        const CSize size = GetTextSize(m_text);
        m_anchorX = m_textX + size.cx;
        m_anchorY = m_textY + size.cy;
    }
    SetParamAnnotate(0);
}

int CVUIMeasureMultipleCobbAngle::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_status = kNew;
    for (Point& p : m_drag)
        p = Point(0, 0, 0);
    m_angleBox.reset();
    m_lastX = m_lastY = 0;
    m_hitCode = 0;
    return 0;
}

int CVUIMeasureMultipleCobbAngle::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10800) {
        BuildMultiCobbText();
        return 2;
    }
    if (id == 11116) {
        if (m_status <= kSelected && m_popupMenuOwner != 0) {
            // Cleared before the dialog opens: DoModal handles messages while it runs, and a
            // repeated notification would otherwise open a second dialog.
            m_popupMenuOwner = 0;
            if (m_hitCode != 0)
                ShowAngleInfoDialog();
        }
        return 2;
    }
    // Other notifications matter only if the display mode has changed. The text is rebuilt before
    // UpdateImgData so that the new box gets it. Without a manager the old mode is kept and
    // nothing happens.
    const int simple = m_manager != nullptr ? m_manager->GetShowSimpleCobbangle() : m_simple;
    if (simple != m_simple) {
        BuildMultiCobbText();
        UpdateImgData(1);
        m_simple = simple;
    }
    return 0;
}

// Lets the user choose which pairs are listed, which takes at least two lines. Cancelling leaves
// the flags as they were; the text is rebuilt and stored in either case.
void CVUIMeasureMultipleCobbAngle::ShowAngleInfoDialog()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* view = RootView();
    CWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    const int lines = GetLineCount();
    if (lines >= 2) {
        CVDlgMeasureMultipleCobbAngleText dialog(this, window);
        dialog.SetAngleInfo(m_pairFlags, lines, m_angleTexts);
        if (dialog.DoModal() == IDOK) {
            const std::vector<int>& chosen = dialog.GetFlags();
            // Flags are reduced to 1 or 0, as BuildMultiCobbText lists a pair only for exactly 1;
            // pairs the dialog returned no flag for are switched off.
            for (size_t k = 0; k < m_pairFlags.size(); ++k)
                m_pairFlags[k] = k < chosen.size() && chosen[k] == 1 ? 1 : 0;
            // With the hit cleared, IsSelected reports nothing until the pointer finds a part
            // again.
            m_hitCode = 0;
        }
    }
    BuildMultiCobbText();
    SetParamAnnotate(0);
    if (m_angleBox)
        m_angleBox->SetText(m_text);
}
