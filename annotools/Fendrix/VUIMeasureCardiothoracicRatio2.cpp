/*
 * Builds a cardiothoracic ratio figure from four clicks, measures it, and lets it be dragged and
 * turned. Placing counts m_status up from the first border to the fourth; the last release goes to
 * Finish, which adds the midline, the text and its box. Edits change only the working copies
 * (m_working, m_workBox) until CommitEdit takes them over, and m_points serves as the fixed
 * reference during a drag. The text is measured on m_image, so UpdateVolData has to run after the
 * view points change and before MakeMeasureText. The slope and the rotation ring are derived from
 * the points and must be renewed when these change.
 */
#include "Fendrix/VUIMeasureCardiothoracicRatio2.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIMeasureParallelLine.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "ui/DC.h"

#include <algorithm>
#include <cmath>

namespace vuimeasurecardiothoracicratio2 {

using Point = CVPoint3D<double>;

Point Moved(const Point& p, double dx, double dy)
{
    // The result lies in the view plane: z becomes 0 whatever p held.
    return Point(p.x + dx, p.y + dy, 0);
}

// A site percentage replaces the default only inside 0..100.
double SitePercent(int value, double fallback)
{
    // Both ends count as valid, so a site value of 0 or 100 is taken, while -1 or 101 keeps the
    // fallback.
    return value >= 0 && value <= 100 ? value : fallback;
}

// The part a hit code grabs: the first of its two points, or -1 for the codes that move more.
int PartOf(int hit)
{
    // Point and line codes meet here: 7 and 8 (points 2 and 3) and 16 (their line) all give 2. The
    // midline's ends, 13 and 14, fall to -1 on purpose of the drag code, which moves the whole
    // figure for them; only its line, 19, gives 8.
    switch (hit) {
    case 5:
    case 6:
    case 15:
        return 0;
    case 7:
    case 8:
    case 16:
        return 2;
    case 9:
    case 10:
    case 17:
        return 4;
    case 11:
    case 12:
    case 18:
        return 6;
    case 19:
        return 8;
    default:
        return -1;
    }
}

} // namespace vuimeasurecardiothoracicratio2

CVUIMeasureCardiothoracicRatio2::CVUIMeasureCardiothoracicRatio2(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureCardiothoracicRatio(manager, id, annotatekind::kCTRatio2, 10)
{
    // This tool needs a box code of its own: the parent's 14 is point 9 here.
    m_boxHit = kHitBox2;
    if (auto* server = static_cast<IXInfoFromServer*>(GetGlobalObjectUI1(corbant::kGlobalInfoFromServer))) {
        m_linePercent = vuimeasurecardiothoracicratio2::SitePercent(server->GetRatioPercent1(), m_linePercent);
        m_midPercent = vuimeasurecardiothoracicratio2::SitePercent(server->GetRatioPercent2(), m_midPercent);
    }
    // The percentages must be settled before this step, and the half length is set nowhere else,
    // so it stays fixed for the object's life. With a view 1000 high and the default 30 percent it
    // is 1000 * 30 / 100 * 0.5 = 150, which makes each border 300 long.
    const CRect view = ViewRect();
    m_half = view.Height() * m_linePercent / 100 * 0.5;
}

CVUIMeasureCardiothoracicRatio2::~CVUIMeasureCardiothoracicRatio2() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureCardiothoracicRatio2::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureCardiothoracicRatio2>(m_manager, id);
}

int CVUIMeasureCardiothoracicRatio2::Reset()
{
    // The parent's result is dropped; the slope goes back to that of an upright figure.
    CVUIMeasureCardiothoracicRatio::Reset();
    m_slope = 0.0;
    return 2;
}

void CVUIMeasureCardiothoracicRatio2::TakeSlope(const Point& a, const Point& b)
{
    // Upright lines keep 0: the slope is read only while the midline leans.
    m_slope = 0.0;
    // One border is enough to give the slope of all, because the lines are placed upright and
    // turned together. ProjectOnParallel uses the value as the change of y per step of x.
    CVUIMeasureParallelLine::GetSlope(a, b, m_slope);
}

// ---- the text ----

CString CVUIMeasureCardiothoracicRatio2::MakeMeasureText()
{
    // Without a manager or the calculator the text is empty, and an empty text also keeps HitTest
    // from offering the box.
    if (m_manager == nullptr || GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return CString();
    // Each distance runs level from a border's upper end to this x, the midline's upper end; the
    // lower ends have no part in the values.
    const double midX = m_image[8].x;
    double d[4] = {};
    // The heart borders come first, so that d[0] + d[1] is C and d[2] + d[3] is T.
    static constexpr size_t kFrom[4] = {2, 4, 0, 6};
    int first = 0;
    for (int k = 0; k < 4; ++k) {
        const Point& p = m_image[kFrom[k]];
        // The result for the first heart border alone decides below whether all four values count
        // as physical lengths.
        const int result = MeasureImageLine(p, Point(midX, p.y, 0), d[k], m_caliFlag);
        if (k == 0)
            first = result;
        m_manager->ApplyMagFactor(&d[k]);
    }
    const double c = d[0] + d[1];
    const double t = d[2] + d[3];
    const bool separate = m_manager->GetCTR2DisplaySeparatedDiameter() != 0;
    // The unit is chosen once for the whole text: calibrated centimetres with no separate y unit,
    // physical lengths without calibration, or pt for the rest. A calibration in another unit
    // therefore also ends up as pt.
    const bool cm = m_caliFlag != 0 && m_unitX == L"Cm" && m_unitY.IsEmpty();
    const bool physical = m_caliFlag == 0 && first == 1;
    const double f = m_scaleX;
    // This points into m_unitX, which must stay unchanged until the text is formatted.
    const wchar_t* unit = m_unitX.GetString();
    // The lambda returns its string by value. These temporaries live to the end of the Format
    // statement, so the GetString pointers passed there stay valid for the call.
    auto u = [this](double v) { return m_manager->GetCobbangleMeasureUnit(v, 1); };
    CString text;
    if (cm && !separate)
        text.Format(L"C: %.2f%s\nT: %.2f%s", c * f, unit, t * f, unit);
    else if (cm)
        text.Format(L"C: %.2f%s, %.2f%s\nT: %.2f%s, %.2f%s", d[0] * f, unit, d[1] * f, unit, d[2] * f, unit, d[3] * f,
                    unit);
    else if (physical && !separate)
        text.Format(L"C: %s\nT: %s", u(c).GetString(), u(t).GetString());
    else if (physical)
        text.Format(L"C: %s, %s\nT: %s, %s", u(d[0]).GetString(), u(d[1]).GetString(), u(d[2]).GetString(),
                    u(d[3]).GetString());
    else if (!separate)
        text.Format(L"C: %.2fpt\nT: %.2fpt", c, t);
    else
        text.Format(L"C: %.2fpt, %.2fpt\nT: %.2fpt, %.2fpt", d[0], d[1], d[2], d[3]);
    // Borders that meet the midline leave no thoracic width to divide by.
    if (t > 0.0) {
        CString ratio;
        // The unscaled sums are divided, as the factor f would cancel out. Heart distances 40 and
        // 50 with thoracic distances 90 and 90 give 90 / 180 * 100, shown as 50.00%.
        ratio.Format(L"\nC/T: %.2f%%", c / t * 100);
        text += ratio;
    }
    return text;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureCardiothoracicRatio2::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                            const CString& text, int status)
{
    // The caller receives the new record and has to own it; points must hold at least ten entries.
    // The figure fills p[0] to p[9] and the box corners follow in p[10] and p[11], the layout
    // ReadRecord expects.
    auto* record = new ANNOTATE_MEASURE_CT_RATIO2();
    for (size_t i = 0; i < 10; ++i)
        record->p[i] = points[i];
    record->p[10] = box[0];
    record->p[11] = box[1];
    record->texts[0] = text;
    // Being selected is not stored: such a figure is written as done, while other statuses, those
    // of placing included, pass through.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureCardiothoracicRatio2::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                                 CString& text)
{
    // The cast gives null for a null record as well as for another kind, and the outputs are then
    // left untouched.
    const auto* ratio = dynamic_cast<const ANNOTATE_MEASURE_CT_RATIO2*>(record);
    if (ratio == nullptr)
        return false;
    points.assign(ratio->p, ratio->p + 10);
    box[0] = ratio->p[10];
    box[1] = ratio->p[11];
    text = ratio->texts[0];
    return true;
}

int CVUIMeasureCardiothoracicRatio2::SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView)
{
    const int result = CVUIMeasureCardiothoracicRatio::SetAnnotateInfo(info, fromOtherView);
    if (result == 0)
        return 0;
    // The record carries neither slope nor ring, so both are worked out again after the parent has
    // accepted the info; a result of 0 leaves them as they were.
    TakeSlope(m_points[0], m_points[1]);
    PlaceRotateHandle();
    return result;
}

int CVUIMeasureCardiothoracicRatio2::UpdateImgData(int force)
{
    const int result = CVUIMeasureCardiothoracicRatio::UpdateImgData(force);
    // The ring depends on the view points and m_ratio, so it is placed anew after an update that
    // succeeded.
    if (result != 0)
        PlaceRotateHandle();
    return result;
}

void CVUIMeasureCardiothoracicRatio2::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line,
                                                      const _ANNOTATE_PROPERTY_FONT* font,
                                                      const _ANNOTATE_PROPERTY_FILL* fill,
                                                      const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // This goes straight to CVUIAnnotate, past the parent's override, because the box is refitted
    // here.
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    m_box[0] = m_working[0];
    // FitBox sets the bottom-right corner from the text's size, so the top-left corner must be set
    // before it. A new font can change that size.
    FitBox();
    SetParamAnnotate(0);
}

// ---- hit test and selection ----

int CVUIMeasureCardiothoracicRatio2::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // The placing statuses (6 to 9) lie above kSelected, so an unfinished figure takes the point
    // wherever it is.
    if (m_status > kSelected)
        return kHitCreating;
    if (!m_text.IsEmpty() && HitsTextBox(*point))
        return kHitBox2;
    // Points are tried before lines, since a line's ends also lie on the line and would otherwise
    // be reported as the line.
    const int handle = HandleAt(*point, 0, 10);
    if (handle >= 0)
        return kHitPoint0 + handle;
    const int t = LineTolerance(m_ratio);
    // Line k joins points 2k and 2k + 1, so k = 4 is the midline, reported as 15 + 4 = 19.
    for (int k = 0; k < 5; ++k)
        if (OnSegment(*point, m_points[static_cast<size_t>(2 * k)], m_points[static_cast<size_t>(2 * k + 1)], t))
            return kHitLine0 + k;
    return CVUIMeasureParallelLine::HitsRotationRing(m_handle, m_ratio, *point) ? kHitRing : 0;
}

int CVUIMeasureCardiothoracicRatio2::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // Code 4 covers the box, the ring and the hits that shift the whole figure, the midline's ends
    // 13 and 14 among them; grabbing a single line gives 3.
    return hit == 13 || hit == 14 || hit == kHitWhole || hit == kHitBox2 || hit == kHitRing ? 4 : 3;
}

int CVUIMeasureCardiothoracicRatio2::HitTestThis(CPoint point)
{
    // Only a figure in a multiple selection answers here, and only through its text box.
    if (m_multiSelected == 0)
        return 0;
    return HitTest(&point) == kHitBox2 ? 4 : 0;
}

int CVUIMeasureCardiothoracicRatio2::SetMultiSelected(int flag)
{
    // The parent's override is passed over. Setting the last hit to the whole figure makes
    // DrawMarks show all handles; clearing the flag leaves the last hit alone.
    CVUIMeasureClinical::SetMultiSelected(flag);
    if (flag != 0)
        m_lastHit = kHitWhole;
    return 0;
}

// ---- placing ----

void CVUIMeasureCardiothoracicRatio2::PlaceBorder(int first, const Point& at)
{
    // With m_half at 150, a click at y 400 gives ends at 250 and 550. Current points and working
    // copies are written together, so no stale copy survives into a later edit.
    const size_t i = static_cast<size_t>(first);
    m_points[i] = m_working[i] = Point(at.x, at.y - m_half, 0);
    m_points[i + 1] = m_working[i + 1] = Point(at.x, at.y + m_half, 0);
    // The points still to come, the midline's included, collapse onto the lower end, which gives
    // the unplaced lines no length until their turn.
    for (size_t k = i + 2; k < 10; ++k)
        m_points[k] = m_working[k] = m_points[i + 1];
}

int CVUIMeasureCardiothoracicRatio2::BeginCreate(const POINT& point)
{
    // The press places nothing yet; the first border drops at the release. The hit code must be
    // nonzero here, or MoveWhileCreating would ignore moves with the button held.
    m_status = kFirstThorax;
    m_hitCode = kHitCreating;
    if (m_caliFlag != 0)
        LookUpRegion(Point(point.x, point.y, 0));
    return 2;
}

int CVUIMeasureCardiothoracicRatio2::PressWhileCreating(const POINT& /*point*/)
{
    // A line drops where the button goes up; the press only starts the click.
    return m_status <= kSecondThorax ? 2 : 0;
}

int CVUIMeasureCardiothoracicRatio2::MoveWhileCreating(unsigned int flags, const POINT& /*point*/)
{
    // A move with the button held counts only if a hit code is set; a move without the button
    // passes at any hit code.
    if (m_status > kSecondThorax || ((flags & MK_LBUTTON) != 0 && m_hitCode == 0))
        return 0;
    UpdateVolData();
    return 2;
}

int CVUIMeasureCardiothoracicRatio2::ReleaseWhileCreating(const POINT& point)
{
    if (m_status > kSecondThorax)
        return 0;
    const Point at(point.x, point.y, 0);
    // The status gives the border's first point: at kSecondHeart it is 2 * (8 - 6) = 4, so points
    // 4 and 5 are set.
    PlaceBorder(2 * (m_status - kFirstThorax), at);
    if (m_status < kSecondThorax) {
        ++m_status;
        return 2;
    }
    Finish();
    return 2;
}

void CVUIMeasureCardiothoracicRatio2::Finish()
{
    // The percentage is counted from the first heart border: with x 200 and 300 and the default
    // 50, the midline stands at 250.
    const double midX = m_points[2].x + (m_points[4].x - m_points[2].x) * m_midPercent / 100;
    // Even points are upper ends and odd points lower ends, so the midline reaches from the
    // highest to the lowest border end.
    const double top = std::min({m_points[0].y, m_points[2].y, m_points[4].y, m_points[6].y});
    const double bottom = std::max({m_points[1].y, m_points[3].y, m_points[5].y, m_points[7].y});
    m_points[8] = m_working[8] = Point(midX, top, 0);
    m_points[9] = m_working[9] = Point(midX, bottom, 0);
    TakeSlope(m_points[0], m_points[1]);
    // The midline was just set in view coordinates, and the text below reads image points, so this
    // update comes first.
    UpdateVolData();
    m_text = MakeMeasureText();
    const CSize size = GetMultiLineTextSize(m_text);
    // The anchor lies half the text's width left of the midline's lower end: a text 120 wide
    // starts 60 to the left, which centres it under the line.
    const Point anchor(m_points[9].x - static_cast<int>(size.cx) / 2, m_points[9].y, 0);
    m_manager->CalcBBPosition(anchor, static_cast<int>(size.cx), static_cast<int>(size.cy), &m_box[0], &m_box[1], 0);
    TakeWorkingBox();
    m_status = kDone;
    UpdateVolData();
    SetParamAnnotate(0);
    PlaceRotateHandle();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    // The view goes back to the pointer once a figure is finished. SetParam takes the value by
    // address, hence the local variable.
    unsigned int select = corbant::kViewToolPointer;
    if (states != nullptr)
        states->SetParam(corbant::kActionGroupView, &select, nullptr);
}

// ---- editing ----

int CVUIMeasureCardiothoracicRatio2::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    // The committed midline decides, not the working one, so a drag keeps the same way of moving
    // until it is committed. Ends at most one pixel apart in x count as upright.
    if (std::fabs(m_points[8].x - m_points[9].x) <= 1)
        MoveSelectedPartUpright(point);
    else
        MoveSelectedPartTilted(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureCardiothoracicRatio2::MoveWorking(int first, int count, double dx, double dy)
{
    for (int i = first; i < first + count; ++i)
        m_working[static_cast<size_t>(i)] =
            vuimeasurecardiothoracicratio2::Moved(m_working[static_cast<size_t>(i)], dx, dy);
}

void CVUIMeasureCardiothoracicRatio2::MoveWorkingBox(double dx, double dy)
{
    m_workBox[0] = vuimeasurecardiothoracicratio2::Moved(m_workBox[0], dx, dy);
    m_workBox[1] = vuimeasurecardiothoracicratio2::Moved(m_workBox[1], dx, dy);
}

void CVUIMeasureCardiothoracicRatio2::SpanMidline()
{
    // Only y changes, which is right just for an upright midline; the tilted drag does not call
    // this.
    m_working[8].y = std::min({m_working[0].y, m_working[2].y, m_working[4].y, m_working[6].y});
    m_working[9].y = std::max({m_working[1].y, m_working[3].y, m_working[5].y, m_working[7].y});
}

void CVUIMeasureCardiothoracicRatio2::MoveSelectedPartUpright(const POINT& point)
{
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const int part = vuimeasurecardiothoracicratio2::PartOf(m_hitCode);
    if (part >= 0) {
        const CRect view = ViewRect();
        // Each line stays strictly between its neighbours (the view's edges for the outer ones).
        const double lower[5] = {static_cast<double>(view.left), m_points[0].x, m_points[8].x, m_points[4].x,
                                 m_points[2].x};
        const double upper[5] = {m_points[2].x, m_points[8].x, m_points[6].x, static_cast<double>(view.right),
                                 m_points[4].x};
        // Index k runs over the borders from left to right (0 to 3), then the midline (4), which
        // is held between the heart lines at points 2 and 4. The bounds rely on that order.
        const int k = part / 2;
        MoveWorking(part, 2, dx, dy);
        for (int i = part; i < part + 2; ++i) {
            // The limits themselves are excluded: with bounds 200 and 300, an x of 195 becomes 201
            // and an x of 300 becomes 299.
            double& x = m_working[static_cast<size_t>(i)].x;
            if (x <= lower[k])
                x = lower[k] + 1;
            else if (x >= upper[k])
                x = upper[k] - 1;
        }
        // A moved border may have become the highest or lowest, so the midline is stretched again.
        // Dragging the midline itself keeps its length.
        if (part != 8)
            SpanMidline();
    } else if (m_hitCode == 13 || m_hitCode == 14 || m_hitCode == kHitWhole) {
        MoveWorking(0, 10, dx, dy);
        MoveWorkingBox(dx, dy);
    } else if (m_hitCode == kHitBox2) {
        MoveWorkingBox(dx, dy);
    } else if (m_hitCode == kHitRing) {
        RotateBy(point);
    }
    // The steps are differences from the last mouse position, so it has to be renewed on each
    // move, even when no part followed.
    m_lastX = point.x;
    m_lastY = point.y;
}

CVUIMeasureCardiothoracicRatio2::Point CVUIMeasureCardiothoracicRatio2::ProjectOnParallel(int k,
                                                                                          const Point& point) const
{
    const Point& c = m_working[static_cast<size_t>(k)];
    const double s = m_slope;
    // This is the perpendicular foot in closed form; the divisor is at least 1, so an even slope
    // of 0 is no special case. For c (0, 0), slope 1 and point (10, 0), x is 10 / 2 = 5 and the
    // foot is (5, 5).
    const double x = (s * s * c.x + point.x - s * (c.y - point.y)) / (s * s + 1);
    return Point(x, c.y + s * (x - c.x), -1);
}

int CVUIMeasureCardiothoracicRatio2::SideOf(int k, const POINT& point) const
{
    const Point mouse(point.x, point.y, 0);
    const Point foot = ProjectOnParallel(k, mouse);
    // The perpendicular distance sets the one pixel margin, while the side comes from the
    // horizontal offset alone: a mouse at (10, 0) with its foot at (5, 5) is to the right.
    if (std::hypot(mouse.x - foot.x, mouse.y - foot.y) <= 1)
        return 0;
    return mouse.x - foot.x < 0 ? -1 : (mouse.x - foot.x > 0 ? 1 : 0);
}

void CVUIMeasureCardiothoracicRatio2::MoveSelectedPartTilted(const POINT& point)
{
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const int part = vuimeasurecardiothoracicratio2::PartOf(m_hitCode);
    const CRect view = ViewRect();
    if (part == 0 || part == 6) {
        // An outer line near the view's edge creeps inward instead of following the mouse.
        const bool left = part == 0;
        for (int i = part; i < part + 2; ++i) {
            const double a = m_working[static_cast<size_t>(part)].x;
            const double b = m_working[static_cast<size_t>(part + 1)].x;
            // The end nearest the edge decides for the line: in a view from 0 to 1000, a smallest
            // x of 10 or less, or a largest x of 990 or more, counts as at the edge.
            const bool atEdge = left ? static_cast<int>(std::min(a, b)) <= view.left + 10
                                     : static_cast<int>(std::max(a, b)) >= view.right - 10;
            if (atEdge)
                MoveWorking(i, 1, left ? 1 : -1, left ? 1 : -1);
            else if (SideOf(left ? 2 : 4, point) == (left ? -1 : 1))
                MoveWorking(i, 1, dx, dy);
        }
    } else if (part >= 0) {
        static constexpr int kBetween[9][2] = {{}, {}, {0, 8}, {}, {8, 6}, {}, {}, {}, {2, 4}};
        if (SideOf(kBetween[part][0], point) == 1 && SideOf(kBetween[part][1], point) == -1)
            MoveWorking(part, 2, dx, dy);
    } else if (m_hitCode == 13 || m_hitCode == 14 || m_hitCode == kHitWhole) {
        MoveWorking(0, 10, dx, dy);
        MoveWorkingBox(dx, dy);
    } else if (m_hitCode == kHitBox2) {
        MoveWorkingBox(dx, dy);
    } else if (m_hitCode == kHitRing) {
        RotateBy(point);
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureCardiothoracicRatio2::RotateBy(const POINT& point)
{
    // The angle is measured from the committed midline and applied to the committed points, so
    // each move gives the full turn and rounding does not pile up. The text box stays where it is.
    const Point centre((m_points[8].x + m_points[9].x) / 2, (m_points[8].y + m_points[9].y) / 2, 0);
    const double angle = CVUIMeasureParallelLine::GetAngleDifference(centre, m_points[8], Point(point.x, point.y, 0));
    for (size_t i = 0; i < 10; ++i)
        m_working[i] = CVUIMeasureParallelLine::RotatePoint(centre, angle, m_points[i]);
    // The slope must come from the turned copies, since m_points still hold the position before
    // the drag.
    TakeSlope(m_working[0], m_working[1]);
    PlaceRotateHandle();
}

void CVUIMeasureCardiothoracicRatio2::PlaceRotateHandle()
{
    // The working midline is read, so the copies must be up to date before the call.
    m_handle = CVUIMeasureParallelLine::RotationHandleBeyond(m_working[8], m_working[9], m_ratio);
}

void CVUIMeasureCardiothoracicRatio2::CommitEdit()
{
    // The order matters: the copies become the current points, the other coordinates follow from
    // them, and only then can the text be measured.
    CommitWorkingCopies();
    UpdateVolData();
    // A dragged line or a turn changes the horizontal distances and needs a new text. That
    // includes the midline's own line, 19, as every distance ends at it.
    const int hit = m_hitCode;
    // Moving the whole figure, the midline's ends or the box keeps every length.
    if (hit != 0 && hit != 13 && hit != 14 && hit != kHitWhole && hit != kHitBox2)
        m_text = MakeMeasureText();
    PlaceRotateHandle();
}

// ---- drawing ----

void CVUIMeasureCardiothoracicRatio2::DrawByStatus(CDC* dc)
{
    // The current points are drawn in any status; in a selected figure the working copies are
    // drawn as well, which shows the drag before it is committed.
    DrawLines(dc);
    DrawMultiLineText(dc);
    if (m_status == kDone) {
        if (m_hitCode != 0)
            DrawMarks(dc, false);
    } else if (m_status == kSelected) {
        static constexpr int kSegments[5][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
        DrawMarks(dc, true);
        const MovingBox box{m_workBox, m_box, &m_workText, &m_text};
        DrawMovingLines(dc, kSegments, 5, false, &box);
    } else {
        if (m_hitCode != 0)
            DrawMarks(dc, false);
        if (m_caliFlag != 0)
            DrawRegionOutline(dc);
    }
}

void CVUIMeasureCardiothoracicRatio2::DrawLines(CDC* dc)
{
    // While placing, each placed line is solid and the next one (its ends still together) dotted.
    static constexpr int kSolidAbove[4] = {6, 7, 8, 9};
    static constexpr int kDottedAbove[4] = {0, 6, 7, 8};
    const bool done = m_status == kDone || m_status == kSelected;
    for (int k = 0; k < 4; ++k) {
        const Point& a = m_points[static_cast<size_t>(2 * k)];
        const Point& b = m_points[static_cast<size_t>(2 * k + 1)];
        if (done || m_status > kSolidAbove[k])
            DrawStroke(dc, a, b, Stroke::Solid);
        else if (m_status > kDottedAbove[k])
            DrawStroke(dc, a, b, Stroke::Dotted);
        else
            break;
    }
    // The midline has real ends only after Finish; until then points 8 and 9 sit on the last
    // placed border's lower end.
    if (done)
        DrawStroke(dc, m_points[8], m_points[9], Stroke::Solid);
}

void CVUIMeasureCardiothoracicRatio2::DrawMarks(CDC* dc, bool handles)
{
    if (m_manager == nullptr || m_status > kSelected)
        return;
    const int radius = static_cast<int>(2 * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    for (const Point& p : m_points)
        m_manager->DrawCircle(dc, p, radius, colour);
    if (!handles)
        return;
    // The last hit is used rather than the current one, and a grabbed line shows only its own two
    // handles.
    const int part = vuimeasurecardiothoracicratio2::PartOf(m_lastHit);
    if (part >= 0) {
        DrawHandles(dc, part, 2);
        return;
    }
    if (m_lastHit == kHitBox2) {
        // Copies are passed because the call can change the corners, and drawing must not move the
        // box.
        Point tl = m_box[0];
        Point br = m_box[1];
        m_manager->AdjustBBPosition(&tl, &br);
        // The margin is cut to whole pixels: a ratio of 1.5 gives 4.
        const double m = static_cast<int>(3 * m_ratio);
        for (const Point& c : {Point(tl.x - m, tl.y - m, 0), Point(br.x + m, br.y + m, 0), Point(tl.x - m, br.y + m, 0),
                               Point(br.x + m, tl.y - m, 0)})
            m_manager->DrawModifyPoint(dc, c);
    }
    // A hit on the box arrives here too, so it shows its corner marks together with all ten
    // handles and the ring.
    DrawHandles(dc, 0, 10);
    CVUIMeasureParallelLine::DrawRotationRing(dc, m_handle);
}
