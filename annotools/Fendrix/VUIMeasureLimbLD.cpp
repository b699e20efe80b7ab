/*
 * Measures the distances of two picked points from a common axis and shows each one with its
 * difference from the other. Points 0 and 1 are the axis, 2 and 4 the picked points, and 3 and 5
 * their perpendicular feet on the axis. The presses, moves and releases of construction step
 * m_status along until the second limb is released, which computes the texts, places them and
 * commits. Later edits change only m_working, and CommitEdit carries them over into m_points. A
 * foot is derived from the other points and has to be computed again whenever the axis or its
 * picked point moves.
 */
#include "Fendrix/VUIMeasureLimbLD.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/LabelNeighbours.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/User.h"

#include <vector>

CVUIMeasureLimbLD::CVUIMeasureLimbLD(CVUIAnnotateManager* manager, int id)
    : CVUIMeasurePairedLines(manager, id, annotatekind::kLimbLD, 6, corbant::kOptionMeasurementLine2D, true)
{
    // A virtual call inside a constructor runs this class's own Reset, so m_lastHovered is set
    // here as well.
    Reset();
}

CVUIMeasureLimbLD::~CVUIMeasureLimbLD() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureLimbLD::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureLimbLD>(m_manager, id);
}

// ---- texts ----

int CVUIMeasureLimbLD::MeasureLimbLine(const Point& a, const Point& b, double& length)
{
    // Zeroed first, so that a caller gets 0 and no old length when there is no manager.
    length = 0.0;
    if (m_manager == nullptr)
        return 0;
    // The ends are turned into volume coordinates before measuring, since screen distances change
    // with the zoom. ComputeLimbTexts reads a return value of 1 as a calibrated length.
    const Point ia = m_manager->IP2VP(Point(a.x, a.y, 0));
    const Point ib = m_manager->IP2VP(Point(b.x, b.y, 0));
    return MeasureImageLine(ia, ib, length, m_caliFlag);
}

// Without the calculator nothing is measured and the texts stay as they were.
// Kept inside the view a text beside a foot near its edge would land on the other one.
void CVUIMeasureLimbLD::KeepTextsApart()
{
    if (m_manager == nullptr)
        return;
    // The list lives across both rounds, so the second text can be held against what the first one
    // occupies.
    std::vector<CRect> taken;
    for (int k = 0; k < 2; ++k) {
        if (TextRef(k).IsEmpty())
            continue;
        Point* corners = Corners(k);
        const CRect box(static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[1].x),
                        static_cast<int>(corners[1].y));
        // The gap grows with the drawing ratio: at 1 it is 7 pixels, at 1.5 it is 10.
        const CRect placed =
            labelneighbours::KeptApart(box, m_manager->GetParentView(), taken, static_cast<int>(6 * m_ratio) + 1);
        // Both sets of corners are written, or the next edit would start from the place before the
        // move.
        corners[0] = WorkCorners(k)[0] = Point(placed.left, placed.top, 0);
        corners[1] = WorkCorners(k)[1] = Point(placed.right, placed.bottom, 0);
    }
}

// With moving set, the lengths come from m_working and the texts go to the working copies, so the
// committed texts last until CommitEdit.
void CVUIMeasureLimbLD::ComputeLimbTexts(bool moving)
{
    if (m_manager == nullptr || GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return;
    const std::vector<Point>& pts = moving ? m_working : m_points;
    double lengths[2] = {0.0, 0.0};
    int calibrated[2] = {0, 0};
    // Both lengths must be known before the first text is made, because each text also holds the
    // difference. Limb 0 uses points 2 and 3, limb 1 points 4 and 5.
    for (int k = 0; k < 2; ++k) {
        calibrated[k] =
            MeasureLimbLine(pts[2 + 2 * static_cast<size_t>(k)], pts[3 + 2 * static_cast<size_t>(k)], lengths[k]);
        // The magnification factor is applied only when no calibrated region supplies the scale.
        if (m_caliFlag == 0)
            m_manager->ApplyMagFactor(&lengths[k]);
    }
    for (int k = 0; k < 2; ++k) {
        const double own = lengths[k];
        // The sign tells which limb is longer: lengths of 42 and 40 give 2 for the first and -2
        // for the second.
        const double diff = own - lengths[1 - k];
        CString text;
        if (m_caliFlag != 0) {
            // Region units other than plain "Cm" leave the text empty, and an empty text is
            // skipped below with its corners unchanged.
            if (m_unitX == L"Cm" && m_unitY.IsEmpty())
                text.Format(L"%.2f%s(%.2f)", own * m_scaleX, m_unitX.GetString(), diff * m_scaleX);
        } else if (calibrated[k] == 1) {
            text.Format(L"%s(%s)", m_manager->GetCobbangleMeasureUnit(own, 1).GetString(),
                        m_manager->GetCobbangleMeasureUnit(diff, 1).GetString());
        } else {
            // Without calibration the length is shown in points, for example 42.00pt(2.00).
            text.Format(L"%.2fpt(%.2f)", own, diff);
        }
        (moving ? WorkTextRef(k) : TextRef(k)) = text;
        if (text.IsEmpty())
            continue;
        const CSize size = GetTextSize(text);
        Point* corners = Corners(k);
        // During construction the text follows the foot, 3 pixels to its right and centred on its
        // height: a foot at (200, 100) and a text 14 high give the corner (203, 93). Once placed,
        // the corner stays and only the size is fitted.
        if (m_status > kSelected) {
            const Point& foot = m_working[3 + 2 * static_cast<size_t>(k)];
            corners[0] = Point(static_cast<int>(foot.x) + 3, static_cast<int>(foot.y) - size.cy / 2, 0);
        }
        corners[1] = Point(corners[0].x + size.cx, corners[0].y + size.cy, 0);
        WorkCorners(k)[0] = corners[0];
        WorkCorners(k)[1] = corners[1];
    }
}

// ---- record exchange ----

ANNOTATE_POINTS_RECORD<10, 2>* CVUIMeasureLimbLD::NewRecord() const
{
    return new ANNOTATE_MEASURE_LIMB_LD();
}

const ANNOTATE_POINTS_RECORD<10, 2>* CVUIMeasureLimbLD::OwnRecord(const ANNOTATE_BASIC* record) const
{
    // The cast gives null for a record of another kind, so only this tool's own records are
    // accepted.
    return dynamic_cast<const ANNOTATE_MEASURE_LIMB_LD*>(record);
}

int CVUIMeasureLimbLD::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr || !TakeStoredPair(*info))
        return 0;
    if (m_caliFlag != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The region is not taken from the record but looked up again under the first axis point,
        // as the texts need its unit and scale.
        LookUpRegion(Point(static_cast<int>(m_points[0].x), static_cast<int>(m_points[0].y), 0));
    }
    // Stored texts are kept as they are; if either is empty, both are computed, since each depends
    // on both lengths.
    if (m_text.IsEmpty() || m_text2.IsEmpty())
        ComputeLimbTexts(false);
    return 2;
}

int CVUIMeasureLimbLD::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The view points are derived from m_image, so a zoom or pan adds no rounding error over time.
    // The working copies are overwritten too, which drops moves not yet committed.
    for (size_t i = 0; i < 6; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    TextCornersFromImage();
    return 2;
}

void CVUIMeasureLimbLD::UpdateAnnotateValue()
{
    ComputeLimbTexts(false);
}

int CVUIMeasureLimbLD::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVUIMeasureTool::Reset();
    ClearTexts();
    m_lastHovered = 0;
    return 2;
}

int CVUIMeasureLimbLD::Show(int show)
{
    m_visible = show;
    return 2;
}

// ---- hit testing and selection ----

int CVUIMeasureLimbLD::SelectionCode(int hit) const
{
    // A point's hit code is its index plus 5. The axis ends (5, 6) and picked points (7, 9) can be
    // moved singly and give 3; the feet (8, 10), the line and the texts give 4.
    switch (hit) {
    case 8:
    case 10:
    case kHitLine:
    case kHitText1:
    case kHitText2:
        return 4;
    case 5:
    case 6:
    case 7:
    case 9:
        return 3;
    default:
        return 0;
    }
}

int CVUIMeasureLimbLD::IsSelected()
{
    // Nothing counts as selected before or during construction, even with a hit code set.
    if (m_status == kNew || m_status > kSelected || m_hitCode == 0)
        return 0;
    return SelectionCode(m_hitCode);
}

int CVUIMeasureLimbLD::SelectionPress(unsigned int flags)
{
    // A press on empty space ends the selection, unless the tool is part of a multiple selection.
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
    return CVUIMeasureTool::SelectionPress(flags);
}

// ---- construction ----

void CVUIMeasureLimbLD::PlaceLimb(int k, const Point& p)
{
    // Here k is the index of the picked point, 2 or 4, and not the limb number used for the texts;
    // the foot goes into the next slot.
    const size_t picked = static_cast<size_t>(k);
    m_points[picked] = m_working[picked] = p;
    // The axis must be set by now. With an axis from (0, 0) to (100, 0), a pick at (30, 40) gets
    // its foot at (30, 0) and so a length of 40.
    m_points[picked + 1] = m_working[picked + 1] = GetPerpendicularFoot(p, m_points[0], m_points[1]);
}

int CVUIMeasureLimbLD::BeginCreate(const POINT& point)
{
    SetFrom(0, Point(point.x, point.y, 0));
    if (m_caliFlag != 0 && m_manager != nullptr)
        m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect);
    m_status = kFirstEnd;
    // The code must not be 0, or MoveWhileCreating would ignore moves with the button held.
    m_hitCode = kHitCreating;
    return 2;
}

int CVUIMeasureLimbLD::PressWhileCreating(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    if (m_status == kFirstEnd || m_status == kSecondEnd) {
        SetFrom(m_status - kFirstEnd, p);
        return 2;
    }
    if (m_status != kFirstLimb && m_status != kSecondLimb)
        return 0;
    // The subtraction has to give 2 for kFirstLimb and 4 for kSecondLimb, the indexes PlaceLimb
    // expects, so it depends on the values of the status constants.
    PlaceLimb(m_status - 6, p);
    // The region is asked for again under each limb press. Once a pick lies outside a region the
    // flag becomes 0 and stays so for the later presses, and the texts fall back to the forms
    // without a region scale.
    if (m_caliFlag != 0 && m_manager != nullptr)
        m_caliFlag =
            m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0 ? 1
                                                                                                                    : 0;
    return 2;
}

int CVUIMeasureLimbLD::Dragging(unsigned int flags, POINT* point)
{
    if (point != nullptr && (flags & (MK_LBUTTON | MK_RBUTTON)) == 0 && (m_status == kDone || m_status == kSelected)) {
        m_hitCode = SelectStatus() != 0 ? HitTest(point) : 0;
        // The last part hit is remembered after the mouse has left it, because CommitEdit and
        // DrawLimbMarks go by it.
        if (m_hitCode != 0)
            m_lastHovered = m_hitCode;
        return 0;
    }
    return CVUIMeasureTool::Dragging(flags, point);
}

int CVUIMeasureLimbLD::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const Point p(point.x, point.y, 0);
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    // The first end moves only with the button held, while the later points also follow a free
    // mouse.
    if (m_status == kFirstEnd) {
        if (!held)
            return 0;
        SetFrom(0, p);
    } else if (m_status == kSecondEnd) {
        SetFrom(1, p);
    } else if (m_status == kFirstLimb || m_status == kSecondLimb) {
        PlaceLimb(m_status - 6, p);
    } else {
        return 0;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureLimbLD::ReleaseWhileCreating(const POINT& point)
{
    const Point p(point.x, point.y, 0);
    if (m_status == kFirstEnd || m_status == kSecondEnd) {
        SetFrom(m_status - kFirstEnd, p);
        // The second end's release must lead on to kFirstLimb, so these three status values have
        // to be consecutive.
        ++m_status;
        return 2;
    }
    if (m_status == kFirstLimb) {
        PlaceLimb(2, p);
        m_status = kSecondLimb;
        return 2;
    }
    if (m_status != kSecondLimb)
        return 0;
    PlaceLimb(4, p);
    // Must run before the loop below, which takes the box sizes from the texts.
    ComputeLimbTexts(false);
    for (int k = 0; k < 2; ++k) {
        const CSize size = GetTextSize(TextRef(k));
        const Point& picked = m_points[2 + 2 * static_cast<size_t>(k)];
        // The finished text moves from the foot, where it was during construction, to the right of
        // the picked point.
        Corners(k)[0] = Point(static_cast<int>(picked.x) + 3, static_cast<int>(picked.y) - size.cy / 2, 0);
        Corners(k)[1] = Point(Corners(k)[0].x + size.cx, Corners(k)[0].y + size.cy, 0);
        WorkCorners(k)[0] = Corners(k)[0];
        WorkCorners(k)[1] = Corners(k)[1];
    }
    // Runs while the boxes have their final sizes and before Commit, so the separated places are
    // the ones kept.
    KeepTextsApart();
    m_status = kDone;
    return Commit();
}

// ---- modification ----

int CVUIMeasureLimbLD::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    DragLimb(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureLimbLD::DragLimb(const POINT& point)
{
    // The step is counted from the last mouse event and not from the press, so the last place has
    // to be updated at the end even if nothing was moved.
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    auto shift = [dx, dy](Point& p) { p = Point(p.x + dx, p.y + dy, 0); };
    switch (m_hitCode) {
    case 5:
    case 6:
        // Moving an axis end turns the axis, so both feet and both texts change although the
        // picked points stay.
        shift(m_working[static_cast<size_t>(m_hitCode - 5)]);
        m_working[3] = GetPerpendicularFoot(m_working[2], m_working[0], m_working[1]);
        m_working[5] = GetPerpendicularFoot(m_working[4], m_working[0], m_working[1]);
        ComputeLimbTexts(true);
        break;
    case 7:
    case 9: {
        // Codes 7 and 9 give the indexes 2 and 4. Only this limb's foot moves, but both texts are
        // computed again because of the difference.
        const size_t picked = static_cast<size_t>(m_hitCode - 5);
        shift(m_working[picked]);
        m_working[picked + 1] = GetPerpendicularFoot(m_working[picked], m_working[0], m_working[1]);
        ComputeLimbTexts(true);
        break;
    }
    case kHitText1:
    case kHitText2:
        // Only the box is shifted; the points and the text itself stay as they are.
        for (int c = 0; c < 2; ++c)
            shift(WorkCorners(m_hitCode - kHitText1)[c]);
        break;
    case 8:
    case 10:
    case kHitLine:
        // A shift of all six points keeps the feet perpendicular and the lengths equal, so nothing
        // is computed again, but the text boxes have to go along.
        for (Point& p : m_working)
            shift(p);
        for (int k = 0; k < 2; ++k)
            for (int c = 0; c < 2; ++c)
                shift(WorkCorners(k)[c]);
        break;
    default:
        break;
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureLimbLD::CommitEdit()
{
    CommitWorkingCopies();
    CommitWorkingCorners();
    // Only these four parts change the lengths. After a text or whole drag the committed texts are
    // still right and are not replaced.
    if (m_lastHovered == 5 || m_lastHovered == 6 || m_lastHovered == 7 || m_lastHovered == 9) {
        for (int k = 0; k < 2; ++k) {
            if (WorkTextRef(k).IsEmpty())
                continue;
            TextRef(k) = WorkTextRef(k);
            const CSize size = GetTextSize(TextRef(k));
            // The left edge stays and the right one follows the new width, so a longer number
            // still fits its box.
            Corners(k)[1].x = WorkCorners(k)[1].x = Corners(k)[0].x + size.cx;
        }
    }
}

// ---- drawing ----

void CVUIMeasureLimbLD::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    DrawLimbLines(dc);
    if (m_status == kDone) {
        if (m_hitCode != 0)
            DrawLimbMarks(dc, false);
    } else if (m_status == kSelected) {
        if (m_hitCode != 0) {
            // The marks are drawn first and the copy being dragged over them.
            DrawLimbMarks(dc, true);
            DrawLimbDragCopy(dc);
        }
    } else {
        if (m_hitCode != 0)
            DrawLimbMarks(dc, false);
        DrawRegionOutline(dc);
    }
    // The old font goes back before ReleaseFont, since GDI cannot delete a font that is still
    // selected.
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseFont(font);
}

void CVUIMeasureLimbLD::DrawLimbLines(CDC* dc)
{
    const bool placed = m_status == kDone || m_status == kSelected;
    // Each pair holds the status above which a line is dotted and the one above which it is solid.
    // At status 8 the axis is solid, the first limb dotted and the second not drawn; at 10 the
    // first limb is solid and the second dotted.
    static constexpr int kThresholds[3][2] = {{0, 7}, {7, 9}, {9, 11}};
    for (int k = 0; k < 3; ++k) {
        const Point& a = m_points[2 * static_cast<size_t>(k)];
        const Point& b = m_points[2 * static_cast<size_t>(k) + 1];
        if (placed || m_status > kThresholds[k][1])
            DrawStroke(dc, a, b, Stroke::Solid);
        else if (m_status > kThresholds[k][0])
            DrawStroke(dc, a, b, Stroke::Dotted);
        else
            break;
    }
    if (placed || m_status > kSecondEnd) {
        const Point& p0 = m_points[0];
        const Point& p1 = m_points[1];
        // The axis is extended at both ends by its own length, so feet beyond its ends still meet
        // a line. Ends at (10, 10) and (30, 10) give a line from (-10, 10) to (50, 10).
        DrawStroke(dc, Point(2 * p0.x - p1.x, 2 * p0.y - p1.y, 0), p0, Stroke::Solid);
        DrawStroke(dc, Point(2 * p1.x - p0.x, 2 * p1.y - p0.y, 0), p1, Stroke::Solid);
    }
    DrawTextFrames(dc);
    // The texts wait until the measurement is placed.
    if (m_status <= kSelected)
        DrawShownTexts(dc);
}

void CVUIMeasureLimbLD::DrawLimbDragCopy(CDC* dc)
{
    for (size_t first : {0U, 2U, 4U}) {
        // Lines that are equal in both copies are skipped, so only what the drag changes is
        // highlighted.
        const bool moved = m_working[first].x != m_points[first].x || m_working[first].y != m_points[first].y ||
                           m_working[first + 1].x != m_points[first + 1].x ||
                           m_working[first + 1].y != m_points[first + 1].y;
        if (moved)
            DrawStroke(dc, m_working[first], m_working[first + 1], Stroke::Highlight);
    }
    DrawChangedTexts(dc);
}

void CVUIMeasureLimbLD::DrawLimbMarks(CDC* dc, bool withHandles)
{
    if (m_manager == nullptr)
        return;
    const int radius = static_cast<int>(2 * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const bool placed = m_status == kDone || m_status == kSelected;
    if (placed || m_status > kSecondEnd)
        for (size_t i : {0U, 1U})
            m_manager->DrawCircle(dc, m_points[i], radius, colour);
    // A picked point is marked once its limb is done: the first when the second limb is under way,
    // the second when the tool is placed. The feet get no circle.
    if (placed || m_status > 9)
        m_manager->DrawCircle(dc, m_points[2], radius, colour);
    if (m_status <= kSelected)
        m_manager->DrawCircle(dc, m_points[4], radius, colour);
    if (!withHandles)
        return;
    // Only the ends of the hovered line get handles; a foot, the line or a text moves more than
    // one line or none, and all six points are shown.
    switch (m_lastHovered) {
    case 5:
    case 6:
        DrawHandles(dc, 0, 2);
        break;
    case 7:
        DrawHandles(dc, 2, 2);
        break;
    case 9:
        DrawHandles(dc, 4, 2);
        break;
    default:
        DrawHandles(dc, 0, 6);
        break;
    }
}
