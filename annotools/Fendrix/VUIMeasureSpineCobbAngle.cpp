/*
 * Signs a Cobb angle by the side on which the spine's back lies and marks that side with a small
 * circle beside the two lines. The side belongs to the manager and is read through Side(); the
 * circle is derived from the four view points in PlaceBackMarker, which drawing and hit testing
 * run before they use it. Releasing a drag of the circle compares the pointer with the lines' mean
 * x, may switch the manager's side, and then remakes the texts and commits.
 */
#include "Fendrix/VUIMeasureSpineCobbAngle.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasurespinecobbangle {

using Point = CVPoint3D<double>;

// The end of a line with the smaller x; for an upright line its second point.
Point LeftEnd(const Point& a, const Point& b)
{
    return a.x < b.x ? a : b;
}

// For an upright line this gives the first point where LeftEnd gives the second, so the two still
// return different ends.
Point RightEnd(const Point& a, const Point& b)
{
    return a.x < b.x ? b : a;
}

// Whether p lies inside the ellipse inscribed in the rectangle.
bool InEllipse(const POINT& p, double left, double top, double right, double bottom)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    // A rectangle without width or height contains nothing. This keeps zero out of the divisions
    // below, and HitsBackMarker relies on it when its inner rectangle shrinks away.
    if (rx <= 0 || ry <= 0)
        return false;
    const double dx = (p.x - (left + rx)) / rx;
    const double dy = (p.y - (top + ry)) / ry;
    return dx * dx + dy * dy < 1.0;
}

} // namespace vuimeasurespinecobbangle

CVUIMeasureSpineCobbAngle::CVUIMeasureSpineCobbAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureCobbAngle(manager, id, annotatekind::kSpineCobb)
{
}

std::unique_ptr<CVUIMeasureTool> CVUIMeasureSpineCobbAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureSpineCobbAngle>(m_manager, id);
}

int CVUIMeasureSpineCobbAngle::Side() const
{
    return m_manager != nullptr ? m_manager->GetSpineBackIsRight() : 1;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureSpineCobbAngle::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                      const CString& /*text*/, int status)
{
    auto* record = new ANNOTATE_MEASURE_SPINE_COBB_ANGLE();
    for (int i = 0; i < 4; ++i)
        record->p[i] = points[static_cast<size_t>(i)];
    // The label boxes follow the four line ends as pairs of corners: box 0 fills p[4] and p[5],
    // box 2 fills p[8] and p[9]. ReadRecord expects the same layout, so both must change together.
    for (int k = 0; k < 3; ++k) {
        record->p[4 + 2 * k] = m_imageBoxes[k][0];
        record->p[5 + 2 * k] = m_imageBoxes[k][1];
        record->texts[k] = m_texts[k];
    }
    // Being selected is not kept in the record; a selected figure is stored as done.
    record->status = status == kSelected ? kDone : status;
    // Which form the stored angle text has, so that a reader under the other option remakes it.
    record->simpleMode = m_manager != nullptr ? m_manager->GetShowSimpleCobbangle() : 0;
    return record;
}

bool CVUIMeasureSpineCobbAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                           CString& /*text*/)
{
    const auto* spine = dynamic_cast<const ANNOTATE_MEASURE_SPINE_COBB_ANGLE*>(record);
    if (spine == nullptr)
        return false;
    points.assign(spine->p, spine->p + 4);
    for (int k = 0; k < 3; ++k) {
        m_imageBoxes[k][0] = spine->p[4 + 2 * k];
        m_imageBoxes[k][1] = spine->p[5 + 2 * k];
        if (!spine->texts[k].IsEmpty())
            m_texts[k] = spine->texts[k];
    }
    // Until a record has been read this is -1, and SetAnnotateInfo then has no stored form to
    // compare.
    m_storedSimple = spine->simpleMode;
    return true;
}

int CVUIMeasureSpineCobbAngle::SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView)
{
    const int result = CVUIMeasureCobbAngle::SetAnnotateInfo(info, fromOtherView);
    if (result == 0)
        return 0;
    // The angle's sign follows the side as it is now; a text of the other form is made anew.
    if (m_manager != nullptr && m_storedSimple >= 0 && m_storedSimple != m_manager->GetShowSimpleCobbangle())
        UpdateText(2);
    PlaceBackMarker();
    return result;
}

int CVUIMeasureSpineCobbAngle::UpdateImgData(int force)
{
    const int result = CVUIMeasureCobbAngle::UpdateImgData(force);
    PlaceBackMarker();
    return result;
}

void CVUIMeasureSpineCobbAngle::UpdateAnnotateValue()
{
    PlaceBackMarker();
    UpdateText(-1);
    SetParamAnnotate(0);
}

// ---- the back side ----

void CVUIMeasureSpineCobbAngle::PlaceBackMarker()
{
    using namespace vuimeasurespinecobbangle;
    const bool right = Side() == 1;
    const Point e1 = right ? RightEnd(m_points[0], m_points[1]) : LeftEnd(m_points[0], m_points[1]);
    const Point e2 = right ? RightEnd(m_points[2], m_points[3]) : LeftEnd(m_points[2], m_points[3]);
    // On the perpendicular bisector of the two ends, 15 pixels outside them.
    const double step = right ? 15.0 : -15.0;
    const double cx = (e1.x + e2.x) / 2 + step;
    double cy = (e1.y + e2.y) / 2;
    // A step s in x along the bisector needs -s * dx / dy in y. With ends (100, 50) and (120, 150)
    // and the back on the right, cx is 125 and cy is 100 - 15 * (-20) / (-100) = 97. Ends at equal
    // height would divide by zero, so the circle then stays at that height.
    if (e1.y != e2.y)
        cy -= step * (e1.x - e2.x) / (e1.y - e2.y);
    const int h = static_cast<int>(m_ratio * 10) / 2;
    m_backMarker =
        CRect(static_cast<int>(cx - h), static_cast<int>(cy - h), static_cast<int>(cx + h), static_cast<int>(cy + h));
}

bool CVUIMeasureSpineCobbAngle::HitsBackMarker(const POINT& point) const
{
    const double t = LineTolerance(m_ratio);
    const CRect& r = m_backMarker;
    if (r.IsRectEmpty())
        return false;
    // The rim takes the hit: the pointer must be inside the ellipse grown by t and outside the one
    // shrunk by t. Once t reaches the radius the inner ellipse is empty and the whole disc counts.
    return vuimeasurespinecobbangle::InEllipse(point, r.left - t, r.top - t, r.right + t, r.bottom + t) &&
           !vuimeasurespinecobbangle::InEllipse(point, r.left + t, r.top + t, r.right - t, r.bottom - t);
}

void CVUIMeasureSpineCobbAngle::MoveSpineBackMarker(const POINT& point)
{
    if (m_manager == nullptr)
        return;
    double mean = 0;
    for (size_t i = 0; i < 4; ++i)
        mean += m_points[i].x / 4;
    // The manager is called just when the side changes. With end points at x 100, 140, 110 and 150
    // the mean is 125; a release at 125 counts as right, one at 124 as left.
    if (mean <= point.x && Side() == 0)
        m_manager->ChangeSpineBackPosition(1);
    else if (mean > point.x && Side() == 1)
        m_manager->ChangeSpineBackPosition(0);
}

double CVUIMeasureSpineCobbAngle::SignBySide(double v, int side, const Point p[4])
{
    using namespace vuimeasurespinecobbangle;
    // The angle keeps its sign when the lines' ends are further apart in height on the back's
    // side, and changes it otherwise. With left ends at y 100 and 160 and right ends at 110 and
    // 130, dl is 60 and dr is 20: side 0 gives v, side 1 gives -v. Equal distances give v for both
    // sides.
    const double dl = std::fabs(LeftEnd(p[0], p[1]).y - LeftEnd(p[2], p[3]).y);
    const double dr = std::fabs(RightEnd(p[0], p[1]).y - RightEnd(p[2], p[3]).y);
    if (side == 1)
        return dr >= dl ? v : -v;
    return dr > dl ? -v : v;
}

CString CVUIMeasureSpineCobbAngle::FormatAngle(double a)
{
    const Point ends[4] = {m_points[0], m_points[1], m_points[2], m_points[3]};
    CString text;
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != 0) {
        // For a from 0 to 180 the simple form stays within 90 before it is signed: 150 gives 30,
        // and 40 gives 140, which is folded back to 40.
        double v = 180 - a;
        if (v > 90)
            v = 180 - v;
        text.Format(L"@%.0f", SignBySide(v, Side(), ends));
    } else {
        // This form is not folded, and the sign applies to the first number alone: 150 reads
        // @30.00(330.00) when positive.
        text.Format(L"@%.2f(%.2f)", SignBySide(180 - a, Side(), ends), a + 180);
    }
    return text;
}

CString CVUIMeasureSpineCobbAngle::MakeAngleText(const Point& q0, const Point& q1, const Point& q2, const Point& q3)
{
    return GetAngleText(q0, q1, q2, q3);
}

// ---- mouse ----

int CVUIMeasureSpineCobbAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    PlaceBackMarker();
    for (int k = 0; k < 3; ++k) {
        Point first = m_boxes[k][0];
        Point second = m_boxes[k][1];
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&first, &second);
        if (m_texts[k].IsEmpty() ||
            !(first.x <= point->x && point->x <= second.x && first.y <= point->y && point->y <= second.y))
            continue;
        // The length labels only count while they are shown.
        if (k < 2 && (m_manager == nullptr || m_manager->GetShowCobbangleValue() == 0))
            return 0;
        return HitsBackMarker(*point) ? kHitBackMarker : kHitBox0 + k;
    }
    const float t = HandleTolerance(m_ratio);
    for (int i = 0; i < 4; ++i) {
        const Point& p = m_points[static_cast<size_t>(i)];
        if (std::fabs(static_cast<float>(static_cast<int>(p.x) - point->x)) < t &&
            std::fabs(static_cast<float>(static_cast<int>(p.y) - point->y)) < t)
            return kHitP0 + i;
    }
    // A finished figure draws just the ends of its lines, yet the lines between them still take a
    // hit.
    if (HitTestLine(*point, m_points[0], m_points[1]) != 0 || HitTestLine(*point, m_points[2], m_points[3]) != 0)
        return kHitLine;
    return HitsBackMarker(*point) ? kHitBackMarker : 0;
}

int CVUIMeasureSpineCobbAngle::EndDragging(unsigned int flags, POINT* point)
{
    // Decided before the base call, so that it rests on the status and hit code of the drag
    // whatever that call does to them.
    const bool movesBack =
        point != nullptr && (flags & MK_RBUTTON) == 0 && m_status == kSelected && m_hitCode == kHitBackMarker;
    const int result = CVUIMeasureCobbAngle::EndDragging(flags, point);
    if (movesBack) {
        MoveSpineBackMarker(*point);
        UpdateText(1);
        UpdateText(2);
        Commit();
    }
    PlaceBackMarker();
    return result;
}

// ---- drawing ----

void CVUIMeasureSpineCobbAngle::DrawLines(CDC* dc)
{
    if (m_status < 1 || m_status > kSelected) {
        CVUIMeasureCobbAngle::DrawLines(dc);
        return;
    }
    // A finished angle shows its end points and the back's side, not the lines.
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    DrawEndPoints(dc, m_points[0], m_points[1], colour);
    DrawEndPoints(dc, m_points[2], m_points[3], colour);
    DrawBackMarker(dc);
}

void CVUIMeasureSpineCobbAngle::DrawBackMarker(CDC* dc)
{
    PlaceBackMarker();
    if (m_backMarker.IsRectEmpty())
        return;
    CPen shadow(PS_SOLID, 1, RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(m_line.colour));
    const int saved = dc->SaveDC();
    dc->SelectStockObject(NULL_BRUSH);
    dc->SelectObject(&shadow);
    CRect r = m_backMarker;
    dc->Ellipse(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
    dc->SelectObject(&pen);
    dc->Ellipse(r.left, r.top, r.right, r.bottom);
    // Puts the former pen back before the two local pens are destroyed.
    dc->RestoreDC(saved);
}
