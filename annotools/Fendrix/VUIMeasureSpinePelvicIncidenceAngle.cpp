/*
 * Measures three linked angles, labelled PT, SS and PI, from four points: points 0 and 1 have the
 * midpoint H, points 2 and 3 form a plate with the midpoint M. UpdateGeometry derives the helper
 * lines and the angles from the working points, and MakePIText and UpdateText turn the angles into
 * labels. A drag changes the working points, boxes and texts, which DrawPIPreview shows beside the
 * figure drawn from m_points and m_boxes. The helper lines exist once, in m_geometry, so they
 * follow the drag at once.
 */
#include "Fendrix/VUIMeasureSpinePelvicIncidenceAngle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>

namespace vuimeasurespinepelvic {

using Point = CVPoint3D<double>;

constexpr double kPi = 3.14159265358979323846;

// The origin stands for a point that has not been set; UpdateText clears the labels when it meets
// one.
bool IsUnset(const Point& p)
{
    return p.x == 0 && p.y == 0 && p.z == 0;
}

bool Positive(const Point& p)
{
    return p.x > 0 && p.y > 0;
}

Point Mid(const Point& a, const Point& b)
{
    return Point((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
}

// An arc of radius r about c from the direction (ux, uy) to (vx, vy) the shorter way, after a
// line from the centre to its start, offset by (off, off).
void DrawArcBetween(CDC* dc, const Point& c, double ux, double uy, double vx, double vy, int r, int off)
{
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    // A direction of zero length has no angle, so nothing is drawn, not even the line from the
    // centre.
    if (r <= 0 || lu == 0 || lv == 0)
        return;
    const double start = std::atan2(uy, ux);
    double sweep = std::atan2(vy, vx) - start;
    // The difference of two atan2 results can exceed half a turn. From 170 to -170 degrees it is
    // -340, which becomes 20, the shorter way round.
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep < -kPi)
        sweep += 2 * kPi;
    const int cx = static_cast<int>(c.x) + off;
    const int cy = static_cast<int>(c.y) + off;
    dc->MoveTo(cx, cy);
    // About one chord for two pixels of arc, and at least two chords: a quarter turn at radius 40
    // is 62.8 pixels long and gets 32 steps.
    const int steps = std::max(2, static_cast<int>(std::fabs(sweep) * r / 2) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = start + sweep * i / steps;
        dc->LineTo(cx + static_cast<int>(std::lround(r * std::cos(a))), cy + static_cast<int>(std::lround(r * std::sin(a))));
    }
}

bool InBox(const Point& a, const Point& b, const POINT& p)
{
    return a.x <= p.x && p.x <= b.x && a.y <= p.y && p.y <= b.y;
}

} // namespace vuimeasurespinepelvic

CVUIMeasureSpinePelvicIncidenceAngle::CVUIMeasureSpinePelvicIncidenceAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureCobbAngle(manager, id, annotatekind::kPelvicIncidence)
{
    for (Point& g : m_geometry)
        g = Point(0, 0, 0);
}

std::unique_ptr<CVUIMeasureTool> CVUIMeasureSpinePelvicIncidenceAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureSpinePelvicIncidenceAngle>(m_manager, id);
}

// The line's inclination in radians, taken from its lower end to its upper one, so for ends at
// different heights their order does not matter. From (0, 0) to (10, 10) atan2 gives -3/4 pi,
// which is turned by pi to pi/4; from (10, 0) to (0, 10) it gives -pi/4, which stays.
double CVUIMeasureSpinePelvicIncidenceAngle::LineInclination(Point a, Point b)
{
    const Point& u = a.y <= b.y ? a : b;
    const Point& w = a.y <= b.y ? b : a;
    double angle = std::atan2(u.y - w.y, u.x - w.x);
    if (u.x < w.x)
        angle += vuimeasurespinepelvic::kPi;
    return angle;
}

// SS is the plate's slope against the horizontal, PI the angle between the plate's normal and the
// line from M to H, and PT their difference, so PI = PT + SS holds and PT can be negative. For a
// plate from (0, 0) to (10, 10) and H at (15, 25), M is (5, 5), SS is 45, PI is 71.57 and PT is
// 26.57.
bool CVUIMeasureSpinePelvicIncidenceAngle::PelvicAngles(const Point& h0, const Point& h1, const Point& s0,
                                                        const Point& s1, double& pt, double& ss, double& pi)
{
    using namespace vuimeasurespinepelvic;
    const double ex = s1.x - s0.x;
    const double ey = s1.y - s0.y;
    const Point h = Mid(h0, h1);
    const Point m = Mid(s0, s1);
    const double dx = h.x - m.x;
    const double dy = h.y - m.y;
    // The plate's normal, turned toward the hip axis.
    double nx = -ey;
    double ny = ex;
    double dot = nx * dx + ny * dy;
    const double ln = std::hypot(nx, ny);
    const double ld = std::hypot(dx, dy);
    // A plate without length, H on M, or H on the plate's own line gives no usable normal toward
    // H. The results are then left unwritten.
    if (ln == 0 || ld == 0 || dot == 0)
        return false;
    if (dot < 0) {
        nx = -nx;
        ny = -ny;
        dot = -dot;
    }
    ss = std::atan2(std::fabs(ey), std::fabs(ex)) * 180 / kPi;
    // Rounding can lift the quotient slightly above 1, where acos would return NaN.
    pi = std::acos(std::min(1.0, dot / (ln * ld))) * 180 / kPi;
    pt = pi - ss;
    return true;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureSpinePelvicIncidenceAngle::MakeRecord(const std::vector<Point>& points,
                                                                 const Point* /*box*/, const CString& /*text*/,
                                                                 int status)
{
    auto* record = new ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE();
    for (int i = 0; i < 4; ++i)
        record->p[i] = points[static_cast<size_t>(i)];
    // Box k takes p[4 + 2k] and p[5 + 2k], so the last one ends at p[9]. ReadRecord reads the same
    // layout. The angles are not stored as numbers, just as label texts.
    for (int k = 0; k < 3; ++k) {
        record->p[4 + 2 * k] = m_imageBoxes[k][0];
        record->p[5 + 2 * k] = m_imageBoxes[k][1];
        record->texts[k] = m_texts[k];
    }
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureSpinePelvicIncidenceAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points,
                                                      Point* /*box*/, CString& /*text*/)
{
    const auto* pelvic = dynamic_cast<const ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE*>(record);
    if (pelvic == nullptr)
        return false;
    points.assign(pelvic->p, pelvic->p + 4);
    for (int k = 0; k < 3; ++k) {
        m_imageBoxes[k][0] = pelvic->p[4 + 2 * k];
        m_imageBoxes[k][1] = pelvic->p[5 + 2 * k];
        if (!pelvic->texts[k].IsEmpty())
            m_texts[k] = pelvic->texts[k];
    }
    return true;
}

int CVUIMeasureSpinePelvicIncidenceAngle::UpdateImgData(int force)
{
    const int result = CVUIMeasureCobbAngle::UpdateImgData(force);
    // The helper points and the angles are not part of the record, so they are derived again after
    // the base call.
    UpdateGeometry();
    return result;
}

// ---- geometry, angles and labels ----

void CVUIMeasureSpinePelvicIncidenceAngle::UpdateGeometry()
{
    using namespace vuimeasurespinepelvic;
    const CRect view = ViewRect();
    const int l = std::min(view.Width(), view.Height()) / 3;
    const Point h = Mid(m_working[0], m_working[1]);
    const Point m = Mid(m_working[2], m_working[3]);
    // The points form four pairs, each a line that DrawPIBody draws: 0 and 1 the vertical up from
    // H, 2 and 3 from H to M, 4 and 5 the horizontal to the left of plate point 3, 6 and 7 the
    // normal at M. In a view of 900 by 600 l is 200, and the normal is drawn 100 long.
    m_geometry[0] = m_geometry[2] = h;
    m_geometry[1] = Point(h.x, h.y - l, 0);
    m_geometry[3] = m_geometry[6] = m;
    m_geometry[4] = m_working[3];
    m_geometry[5] = Point(m_working[3].x - l, m_working[3].y, 0);
    // The angles are those of the image points; without the calculator they stay.
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) != nullptr && m_manager != nullptr) {
        double pt = 0;
        double ss = 0;
        double pi = 0;
        // The results go through locals, so a figure that PelvicAngles refuses keeps its last
        // angles instead of dropping to zero.
        if (PelvicAngles(m_manager->IP2VP(m_working[0]), m_manager->IP2VP(m_working[1]),
                         m_manager->IP2VP(m_working[2]), m_manager->IP2VP(m_working[3]), pt, ss, pi)) {
            m_pt = pt;
            m_ss = ss;
            m_pi = pi;
        }
    }
    // The incidence line: the plate's normal at M, toward H.
    double nx = -(m_working[3].y - m_working[2].y);
    double ny = m_working[3].x - m_working[2].x;
    if (nx * (h.x - m.x) + ny * (h.y - m.y) < 0) {
        nx = -nx;
        ny = -ny;
    }
    const double ln = std::hypot(nx, ny);
    // With both plate points in one place there is no normal; the line then shrinks to M and the
    // division by zero is avoided.
    m_geometry[7] = ln > 0 ? Point(static_cast<int>(m.x + nx / ln * (l / 2)), static_cast<int>(m.y + ny / ln * (l / 2)), 0)
                           : m;
}

CString CVUIMeasureSpinePelvicIncidenceAngle::MakePIText(int k) const
{
    // The order PT, SS, PI is also that of the texts, the boxes and the hit codes from kHitPT on.
    // An angle of 26.57 reads PT:@27 in the simple form and PT:@26.57(206.57) in the other.
    static const wchar_t* const kPrefixes[] = {L"PT:", L"SS:", L"PI:"};
    const double angle = k == 0 ? m_pt : k == 1 ? m_ss : m_pi;
    CString value;
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != 0)
        value.Format(L"@%.0f", angle);
    else
        value.Format(L"@%.2f(%.2f)", angle, angle + 180);
    return CString(kPrefixes[k]) + value;
}

// Remakes all three labels whatever the argument, since one moved point can change more than one
// angle.
void CVUIMeasureSpinePelvicIncidenceAngle::UpdateText(int /*which*/)
{
    UpdateGeometry();
    for (const Point& g : m_geometry) {
        // One helper point at the origin is enough to empty all the texts, and the boxes then keep
        // their places.
        if (vuimeasurespinepelvic::IsUnset(g)) {
            for (int k = 0; k < 3; ++k) {
                m_texts[k].Empty();
                m_workTexts[k].Empty();
            }
            return;
        }
    }
    const bool creating = m_status > kSelected;
    for (int k = 0; k < 3; ++k) {
        const CString text = MakePIText(k);
        const CSize size = GetTextSize(text);
        if (creating) {
            const Point& h = m_geometry[0];
            // Labels get their places just while the figure is being created: PT ends at H's x, SS
            // sits with its lower edge 10 pixels above the left end of the horizontal, and PI
            // starts at the end of the normal. Later their top left corners stay where the user
            // has put them.
            if (k == 0)
                m_boxes[0][0] = Point(h.x - size.cx, h.y - 10, 0);
            else if (k == 1)
                m_boxes[1][0] = Point(m_geometry[5].x, m_geometry[5].y - size.cy - 10, 0);
            else
                m_boxes[2][0] = m_geometry[7];
        }
        // The lower right corner follows the new text's size, and the working box is set equal so
        // that DrawPIPreview sees no moved label.
        m_boxes[k][1] = Point(m_boxes[k][0].x + size.cx, m_boxes[k][0].y + size.cy, 0);
        m_workBoxes[k][0] = m_boxes[k][0];
        m_workBoxes[k][1] = m_boxes[k][1];
        m_texts[k] = text;
    }
}

// ---- mouse ----

int CVUIMeasureSpinePelvicIncidenceAngle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    return hit >= kHitHeads && hit <= kHitPI ? 4 : 3;
}

int CVUIMeasureSpinePelvicIncidenceAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit >= kHitPT && hit <= kHitPI ? 4 : 0;
}

int CVUIMeasureSpinePelvicIncidenceAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

int CVUIMeasureSpinePelvicIncidenceAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    // Labels are tested before the points and the points before the lines, so a label lying over a
    // point takes the hit, and an end point wins over its own line.
    for (int k = 0; k < 3; ++k) {
        Point first = m_boxes[k][0];
        Point second = m_boxes[k][1];
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&first, &second);
        if (!m_texts[k].IsEmpty() && vuimeasurespinepelvic::InBox(first, second, *point))
            return kHitPT + k;
    }
    const float t = HandleTolerance(m_ratio);
    for (int i = 0; i < 4; ++i) {
        const Point& p = m_points[static_cast<size_t>(i)];
        if (std::fabs(static_cast<float>(static_cast<int>(p.x) - point->x)) < t &&
            std::fabs(static_cast<float>(static_cast<int>(p.y) - point->y)) < t)
            return kHitP0 + i;
    }
    if (HitTestLine(*point, m_points[0], m_points[1]) != 0)
        return kHitHeads;
    if (HitTestLine(*point, m_points[2], m_points[3]) != 0)
        return kHitPlate;
    return 0;
}

int CVUIMeasureSpinePelvicIncidenceAngle::ReleaseWhileCreating(const POINT& point)
{
    // The labels take their places from the last point before the figure is finished.
    if (m_status == kPlacingP3) {
        m_points[3] = m_working[3] = Point(point.x, point.y, 0);
        // This must come before the base call, because UpdateText places the labels only while the
        // status is above kSelected. Point 3 is set in m_working as well, since UpdateGeometry
        // reads the working points.
        UpdateText(-1);
    }
    return CVUIMeasureCobbAngle::ReleaseWhileCreating(point);
}

int CVUIMeasureSpinePelvicIncidenceAngle::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    DragPIPart(point);
    UpdateVolData();
    return 2;
}

// Applies one mouse step to the working copies and leaves m_points, m_boxes and m_texts alone. A
// dragged end point jumps to the pointer, while a dragged line or label is shifted by the step
// since the last call.
void CVUIMeasureSpinePelvicIncidenceAngle::DragPIPart(const POINT& point)
{
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const Point at(point.x, point.y, 0);
    auto shift = [&](Point& p) { p = Point(p.x + dx, p.y + dy, p.z); };
    auto moveBox = [&](int k) {
        if (!m_texts[k].IsEmpty()) {
            shift(m_workBoxes[k][0]);
            shift(m_workBoxes[k][1]);
        }
    };
    auto renewTexts = [&] {
        // The geometry comes first because MakePIText reads the angles that it sets.
        UpdateGeometry();
        for (int k = 0; k < 3; ++k) {
            const CString text = MakePIText(k);
            if (!text.IsEmpty())
                m_workTexts[k] = text;
        }
    };
    switch (m_hitCode) {
    // A label travels with the points its helper line hangs on: PT with points 0 and 1, PI with
    // points 2 and 3, and SS with point 3, where the horizontal starts.
    case kHitP0:
    case kHitP0 + 1:
    case kHitHeads:
        if (m_hitCode == kHitHeads) {
            shift(m_working[0]);
            shift(m_working[1]);
        } else {
            m_working[static_cast<size_t>(m_hitCode - kHitP0)] = at;
        }
        renewTexts();
        moveBox(0);
        break;
    case kHitP0 + 2:
        m_working[2] = at;
        renewTexts();
        moveBox(2);
        break;
    case kHitP3:
        m_working[3] = at;
        renewTexts();
        moveBox(1);
        moveBox(2);
        break;
    case kHitPlate:
        shift(m_working[2]);
        shift(m_working[3]);
        renewTexts();
        moveBox(1);
        moveBox(2);
        break;
    case kHitPT:
    case kHitSS:
    case kHitPI:
        shift(m_workBoxes[m_hitCode - kHitPT][0]);
        shift(m_workBoxes[m_hitCode - kHitPT][1]);
        break;
    default:
        break;
    }
    // The next step is measured from here. Moving from x 100 to 104 and on to 107 shifts by 4 and
    // then by 3; with the old value kept it would shift by 4 and then by 7.
    m_lastX = point.x;
    m_lastY = point.y;
}

int CVUIMeasureSpinePelvicIncidenceAngle::EndDragging(unsigned int flags, POINT* point)
{
    // Read before the base call, so that its effect on the status or hit code cannot change the
    // answer.
    const bool movedLine = point != nullptr && (flags & MK_RBUTTON) == 0 && m_status == kSelected &&
                           (m_hitCode == kHitHeads || m_hitCode == kHitPlate);
    const int result = CVUIMeasureCobbAngle::EndDragging(flags, point);
    if (movedLine) {
        UpdateText(-1);
        Commit();
    }
    return result;
}

// ---- drawing ----

void CVUIMeasureSpinePelvicIncidenceAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        // The inner block ends the font's selection before ReleaseFont is called on it.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        m_handlesDrawn = 0;
        DrawPIBody(dc);
        DrawPILabels(dc);
        if (m_status == kDone && m_hitCode != 0 && m_manager != nullptr) {
            const int r = static_cast<int>(m_ratio * 2);
            m_manager->DrawCircle(dc, m_points[2], r, static_cast<COLORREF>(m_line.colour));
            m_manager->DrawCircle(dc, m_points[3], r, static_cast<COLORREF>(m_line.colour));
        } else if (m_status == kSelected) {
            if (m_hitCode != 0)
                DrawHandles(dc);
            DrawPIPreview(dc);
        } else if (m_status > kSelected && m_caliFlag != 0) {
            DrawRegionOutline(dc);
        }
    }
    ReleaseFont(font);
}

void CVUIMeasureSpinePelvicIncidenceAngle::DrawPIBody(CDC* dc)
{
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const COLORREF helper = static_cast<COLORREF>(m_drawingPen.colour);
    CPen line(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    CPen dotted(PS_DOT, 1, helper);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const bool creating = m_status > kSelected;
    CPen* lineShadow = creating ? &dottedShadow : &shadow;
    CPen* linePen = creating ? &dotted : &line;
    // The line between points 0 and 1 is drawn during creation; a finished figure shows just its
    // two ends, while the plate stays visible as a line.
    if (creating)
        DrawSegment(dc, m_points[0], m_points[1], lineShadow, linePen);
    DrawEndPoints(dc, m_points[0], m_points[1], creating ? helper : colour);
    DrawSegment(dc, m_points[2], m_points[3], lineShadow, linePen);
    // The helper lines need all four points, so during creation they appear only while the last
    // one is being placed.
    if (!creating || m_status == kPlacingP3) {
        for (int g = 0; g < 8; g += 2)
            DrawSegment(dc, m_geometry[g], m_geometry[g + 1], lineShadow, linePen);
        DrawPIArcs(dc);
    }
    dc->RestoreDC(saved);
}

void CVUIMeasureSpinePelvicIncidenceAngle::DrawPIArcs(CDC* dc)
{
    using namespace vuimeasurespinepelvic;
    // A quarter of the vertical helper line, so the arcs scale with the view: a line of 200 gives
    // a radius of 50.
    const int r = static_cast<int>(std::fabs(m_geometry[0].y - m_geometry[1].y) / 4);
    const Point& h = m_geometry[0];
    const Point& m = m_geometry[6];
    const Point& s3 = m_geometry[4];
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    for (int pass = 0; pass < 2; ++pass) {
        const int off = pass == 0 ? 1 : 0;
        dc->SelectObject(pass == 0 ? &black : &white);
        // Tilt: the vertical at H against H -> M; slope: the horizontal at the plate's point 3
        // against the plate; incidence: the normal at M against M -> H.
        if (Positive(m_geometry[0]) && Positive(m_geometry[1]))
            DrawArcBetween(dc, h, 0, -1, m.x - h.x, m.y - h.y, r, off);
        if (Positive(m_geometry[2]) && Positive(m_geometry[3]))
            DrawArcBetween(dc, s3, -1, 0, m_working[2].x - s3.x, m_working[2].y - s3.y, r, off);
        if (Positive(m_geometry[4]) && Positive(m_geometry[5]))
            DrawArcBetween(dc, m, m_geometry[7].x - m.x, m_geometry[7].y - m.y, h.x - m.x, h.y - m.y, r, off);
    }
}

void CVUIMeasureSpinePelvicIncidenceAngle::DrawPILabels(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const int grow = static_cast<int>(m_ratio * 3);
    CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
    CPen frame(m_line.style, static_cast<int>(m_line.width), static_cast<COLORREF>(m_textBox.borderColour));
    const bool finished = m_status >= 1 && m_status <= kSelected;
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    for (int k = 0; k < 3; ++k) {
        if (m_texts[k].IsEmpty())
            continue;
        Point a = m_boxes[k][0];
        Point b = m_boxes[k][1];
        m_manager->AdjustBBPosition(&a, &b);
        if (m_textBox.boxShown == 1) {
            if (m_textBox.noFill == 1)
                dc->SelectStockObject(NULL_BRUSH);
            else
                dc->SelectObject(&fill);
            dc->SelectObject(&frame);
            dc->Rectangle(static_cast<int>(a.x) - grow, static_cast<int>(a.y) - grow, static_cast<int>(b.x) + grow,
                          static_cast<int>(b.y) + grow);
        }
        // During creation the frame alone is drawn, without its text.
        if (!finished)
            continue;
        dc->SetTextColor(colour == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc->TextOut(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1, m_texts[k]);
        dc->SetTextColor(colour);
        dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), m_texts[k]);
    }
    dc->RestoreDC(saved);
}

void CVUIMeasureSpinePelvicIncidenceAngle::DrawPIPreview(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    CPen pen(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
    CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectStockObject(BLACK_BRUSH);
    dc->SetBkMode(TRANSPARENT);
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    for (int k = 0; k < 3; ++k) {
        Point a = m_workBoxes[k][0];
        Point b = m_workBoxes[k][1];
        Point c = m_boxes[k][0];
        Point d = m_boxes[k][1];
        m_manager->AdjustBBPosition(&a, &b);
        m_manager->AdjustBBPosition(&c, &d);
        // A label is previewed when its text differs or its corner has moved. Both boxes go
        // through AdjustBBPosition first, so that their corners are compared in the same terms.
        const bool changed = (!m_workTexts[k].IsEmpty() && m_workTexts[k] != m_texts[k]) || a.x != c.x || a.y != c.y;
        if (!changed || m_workTexts[k].IsEmpty())
            continue;
        dc->SelectObject(&shadow);
        dc->Rectangle(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
        // The preview box is filled black, so black text is shown in white.
        dc->SetTextColor(colour == 0 ? RGB(255, 255, 255) : colour);
        dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), m_workTexts[k]);
    }
    // The working lines are drawn even when no label has changed.
    DrawSegment(dc, m_working[0], m_working[1], &shadow, &pen);
    DrawSegment(dc, m_working[2], m_working[3], &shadow, &pen);
    dc->RestoreDC(saved);
}
