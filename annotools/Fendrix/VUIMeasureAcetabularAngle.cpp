#include "Fendrix/VUIMeasureAcetabularAngle.h"

#include "Fendrix/LabelNeighbours.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>
#include <vector>

namespace vuimeasureacetabularangle {

using Point = CVPoint3D<double>;

Point Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, 0);
}

bool Same(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

void ShadowSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    dc->SelectObject(shadow);
    dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
    dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

bool Positive(const Point& p)
{
    return p.x > 0 && p.y > 0;
}

} // namespace vuimeasureacetabularangle

CVUIMeasureAcetabularAngle::CVUIMeasureAcetabularAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureBoxTexts(manager, id, annotatekind::kAcetabular, 6, corbant::kOptionMeasurementAngle, true)
{
    Reset();
}

CVUIMeasureAcetabularAngle::~CVUIMeasureAcetabularAngle() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureAcetabularAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureAcetabularAngle>(m_manager, id);
}

CVUIMeasureAcetabularAngle::Point CVUIMeasureAcetabularAngle::RotatePoint(const Point& p, const Point& c, double a)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return Point(std::trunc(c.x + dx * std::cos(a) - dy * std::sin(a)),
                 std::trunc(c.y + dx * std::sin(a) + dy * std::cos(a)), 0);
}

// ---- angles and texts ----

bool CVUIMeasureAcetabularAngle::GetAngle2Lines(const Point& q0, const Point& q1, const Point& q2, const Point& q3,
                                                double& angle)
{
    angle = 0.0;
    return MeasureLinesAngle(q0, q1, q2, q3, angle);
}

CString CVUIMeasureAcetabularAngle::FormatAngle(double v) const
{
    CString text;
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != 0)
        text.Format(L"@%.0f", v);
    else
        text.Format(L"@%.2f(%.2f)", v, 360 - v);
    return text;
}

void CVUIMeasureAcetabularAngle::PlaceText(int k, const CString& text, double x, double y, bool leftOf)
{
    const CSize size = GetTextSize(text);
    if (m_status > kSelected)
        m_boxes[k][0] = Point(leftOf ? x - size.cx - 30 : x + 30, y, 0);
    m_boxes[k][1] = vuimeasureacetabularangle::Shifted(m_boxes[k][0], size.cx, size.cy);
    m_workBoxes[k][0] = m_boxes[k][0];
    m_workBoxes[k][1] = m_boxes[k][1];
    m_texts[k] = text;
}

void CVUIMeasureAcetabularAngle::UpdateAngleText(int side)
{
    double e = 0.0;
    // An angle that cannot be measured leaves its texts as they were.
    if ((side == 0 || side == -1) && GetAngle2Lines(m_points[0], m_points[1], m_points[2], m_points[3], e)) {
        PlaceText(0, L"1:" + FormatAngle(e < 90 ? 180 - e : e), m_points[0].x, m_points[0].y, true);
        PlaceText(1, L"2:" + FormatAngle(e > 90 ? 180 - e : e), m_points[0].x, m_points[0].y, false);
    }
    if ((side == 1 || side == -1) && GetAngle2Lines(m_points[0], m_points[1], m_points[4], m_points[5], e)) {
        PlaceText(2, L"3:" + FormatAngle(e > 90 ? 180 - e : e), m_points[1].x, m_points[1].y, true);
        PlaceText(3, L"4:" + FormatAngle(e < 90 ? 180 - e : e), m_points[1].x, m_points[1].y, false);
    }
    if (m_status > kSelected)
        KeepTextsApart();
}

// Kept inside the view a text beside an end near its edge would land on the other text of that
// end: each placed text moves to the nearest place clear of the ones before it.
void CVUIMeasureAcetabularAngle::KeepTextsApart()
{
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    std::vector<CRect> taken;
    for (int k = 0; k < 4; ++k) {
        if (m_texts[k].IsEmpty())
            continue;
        const CRect box(static_cast<int>(m_boxes[k][0].x), static_cast<int>(m_boxes[k][0].y),
                        static_cast<int>(m_boxes[k][1].x), static_cast<int>(m_boxes[k][1].y));
        const CRect placed = labelneighbours::KeptApart(box, view, taken, static_cast<int>(6 * m_ratio) + 1);
        m_boxes[k][0] = m_workBoxes[k][0] = Point(placed.left, placed.top, 0);
        m_boxes[k][1] = m_workBoxes[k][1] = Point(placed.right, placed.bottom, 0);
    }
}

CString CVUIMeasureAcetabularAngle::GetAngleText(int kind)
{
    const std::vector<Point>& w = m_working;
    double e = 0.0;
    const bool left = kind < 2;
    if (!GetAngle2Lines(w[0], w[1], left ? w[2] : w[4], left ? w[3] : w[5], e))
        return CString();
    const bool larger = kind == 0 || kind == 3;
    const double v = larger ? (e < 90 ? 180 - e : e) : (e > 90 ? 180 - e : e);
    CString prefix;
    prefix.Format(L"[%d]:", kind + 1);
    return prefix + FormatAngle(v);
}

// ---- guide marks ----

void CVUIMeasureAcetabularAngle::CalcGuidePoints(int side)
{
    const std::vector<Point>& w = m_working;
    m_theta01 = GetLineAngle(w[0], w[1]);
    const double quarter = M_PI / 2;
    double e = 0.0;
    if (side == 0 || side == -1) {
        const bool rightward = w[1].x > w[0].x;
        const double o = rightward ? w[0].x - 30 : w[0].x + 30;
        const double i = rightward ? w[0].x + 30 : w[0].x - 30;
        m_guides[0] = RotatePoint(Point(o, w[0].y, 0), w[0], m_theta01);
        m_guides[1] = RotatePoint(Point(i, w[0].y, 0), w[0], m_theta01);
        m_theta23 = GetLineAngle(w[2], w[3]);
        GetAngle2Lines(w[0], w[1], w[2], w[3], e);
        const double v = e < 90 ? w[0].y - 30 : w[0].y + 30;
        const double u = e < 90 ? w[0].y + 30 : w[0].y - 30;
        const Point rv = RotatePoint(Point(w[0].x, v, 0), w[0], m_theta23 + quarter);
        const Point ru = RotatePoint(Point(w[0].x, u, 0), w[0], m_theta23 + quarter);
        GetAngle2Lines(w[0], w[1], rv, ru, e);
        m_guides[2] = e < 90 ? rv : ru;
        m_guides[3] = w[0];
    }
    if (side == 1 || side == -1) {
        const bool rightward = w[1].x > w[0].x;
        const double o = rightward ? w[1].x + 30 : w[1].x - 30;
        const double i = rightward ? w[1].x - 30 : w[1].x + 30;
        m_guides[4] = RotatePoint(Point(o, w[1].y, 0), w[1], m_theta01);
        m_guides[5] = RotatePoint(Point(i, w[1].y, 0), w[1], m_theta01);
        const double theta45 = GetLineAngle(w[4], w[5]);
        GetAngle2Lines(w[0], w[1], w[4], w[5], e);
        const double v = e > 90 ? w[1].y - 30 : w[1].y + 30;
        const double u = e > 90 ? w[1].y + 30 : w[1].y - 30;
        const Point rv = RotatePoint(Point(w[1].x, v, 0), w[1], theta45 + quarter);
        const Point ru = RotatePoint(Point(w[1].x, u, 0), w[1], theta45 + quarter);
        GetAngle2Lines(w[0], w[1], rv, ru, e);
        m_guides[6] = e > 90 ? rv : ru;
        m_guides[7] = w[1];
    }
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureAcetabularAngle::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                       const CString& /*text*/, int status)
{
    auto* record = new ANNOTATE_MEASURE_ACETABULAR_ANGLE();
    for (size_t i = 0; i < 6; ++i)
        record->p[i] = points[i];
    for (int k = 0; k < 4; ++k) {
        record->p[6 + 2 * k] = m_imageBoxes[k][0];
        record->p[7 + 2 * k] = m_imageBoxes[k][1];
        record->texts[k] = m_texts[k];
    }
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureAcetabularAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                            CString& /*text*/)
{
    const auto* angle = dynamic_cast<const ANNOTATE_MEASURE_ACETABULAR_ANGLE*>(record);
    if (angle == nullptr)
        return false;
    points.assign(angle->p, angle->p + 6);
    for (int k = 0; k < 4; ++k) {
        m_imageBoxes[k][0] = angle->p[6 + 2 * k];
        m_imageBoxes[k][1] = angle->p[7 + 2 * k];
        if (!angle->texts[k].IsEmpty())
            m_texts[k] = angle->texts[k];
    }
    return true;
}

int CVUIMeasureAcetabularAngle::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Point unused[2];
        CString none;
        if (!ReadRecord(info->record, m_image, unused, none))
            return 0;
        UpdateImgData(1);
        // A stored figure is a placed one, whatever state its record names.
        m_status = kDone;
        SetProperty(&info->property);
    }
    CalcGuidePoints(-1);
    for (const CString& text : m_texts)
        if (text.IsEmpty()) {
            UpdateAngleText(-1);
            break;
        }
    return 2;
}

int CVUIMeasureAcetabularAngle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < 6; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    for (int k = 0; k < 4; ++k) {
        m_boxes[k][0] = m_manager->VP2IP(m_imageBoxes[k][0]);
        m_boxes[k][1] = m_manager->VP2IP(m_imageBoxes[k][1]);
        if (m_texts[k].IsEmpty())
            continue;
        const CSize size = GetTextSize(m_texts[k]);
        m_boxes[k][1] = vuimeasureacetabularangle::Shifted(m_boxes[k][0], size.cx, size.cy);
        m_workBoxes[k][0] = m_boxes[k][0];
        m_workBoxes[k][1] = m_boxes[k][1];
        m_imageBoxes[k][1] = m_manager->IP2VP(m_boxes[k][1]);
    }
    CalcGuidePoints(-1);
    return 2;
}

void CVUIMeasureAcetabularAngle::UpdateAnnotateValue()
{
    UpdateAngleText(-1);
}

void CVUIMeasureAcetabularAngle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line,
                                                 const _ANNOTATE_PROPERTY_FONT* font,
                                                 const _ANNOTATE_PROPERTY_FILL* fill,
                                                 const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    for (int k = 0; k < 4; ++k) {
        if (m_texts[k].IsEmpty())
            continue;
        const CSize size = GetTextSize(m_texts[k]);
        m_boxes[k][1] = vuimeasureacetabularangle::Shifted(m_boxes[k][0], size.cx, size.cy);
        m_workBoxes[k][0] = m_boxes[k][0];
        m_workBoxes[k][1] = m_boxes[k][1];
    }
    SetParamAnnotate(0);
}

int CVUIMeasureAcetabularAngle::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    for (int k = 0; k < 4; ++k) {
        m_boxes[k][0] = m_boxes[k][1] = m_imageBoxes[k][0] = m_imageBoxes[k][1] = Point(0, 0, 0);
        m_workBoxes[k][0] = m_workBoxes[k][1] = Point(0, 0, 0);
        m_texts[k].Empty();
        m_workTexts[k].Empty();
    }
    return 2;
}

// ---- selection and hit test ----

int CVUIMeasureAcetabularAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    for (int k = 0; k < 4; ++k) {
        Point a = m_boxes[k][0];
        Point b = m_boxes[k][1];
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&a, &b);
        if (!m_texts[k].IsEmpty() && a.x <= point->x && point->x <= b.x && a.y <= point->y && point->y <= b.y)
            return kHitBox1 + k;
    }
    const int handle = HandleAt(*point, 0, 6);
    if (handle >= 0)
        return kHitPoint0 + handle;
    for (size_t i = 0; i < 6; i += 2)
        if (HitTestLine(*point, m_points[i], m_points[i + 1]) != 0)
            return kHitLine01 + static_cast<int>(i / 2);
    return 0;
}

int CVUIMeasureAcetabularAngle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    return hit >= kHitLine01 && hit <= kHitBox4 ? 4 : 3;
}

int CVUIMeasureAcetabularAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit >= kHitBox1 && hit <= kHitBox4 ? 4 : 0;
}

int CVUIMeasureAcetabularAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

int CVUIMeasureAcetabularAngle::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_points = m_working;
    for (int k = 0; k < 4; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_texts[k] = m_workTexts[k];
    }
    CalcGuidePoints(-1);
    Commit();
    return 2;
}

void CVUIMeasureAcetabularAngle::LookUpCalibration(const Point& point)
{
    if (m_manager == nullptr)
        return;
    m_caliFlag = m_manager->GetCaliInfo(CPoint(static_cast<int>(point.x), static_cast<int>(point.y)), m_unitX, m_unitY,
                                        m_scaleX, m_scaleY, m_caliRect) != 0
                     ? 1
                     : 0;
}

int CVUIMeasureAcetabularAngle::SelectionPress(unsigned int flags)
{
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    if (m_hitCode >= kHitBox1 && m_hitCode <= kHitBox4 && m_manager != nullptr) {
        const int k = m_hitCode - kHitBox1;
        m_manager->AdjustBBPosition(&m_boxes[k][0], &m_boxes[k][1]);
    }
    TakeWorkingPoints();
    TakeWorkingBoxes();
    m_status = kSelected;
    int result = 0;
    if (m_hitCode != 0)
        result = m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
    if (m_caliFlag != 0)
        LookUpRegion(Point(m_lastX, m_lastY, 0));
    if (m_status == kSelected)
        m_editing = 1;
    return result;
}

// ---- placing ----

void CVUIMeasureAcetabularAngle::SetPoints(int first, const Point& point)
{
    for (size_t i = static_cast<size_t>(first); i < 6; ++i)
        m_points[i] = m_working[i] = point;
}

int CVUIMeasureAcetabularAngle::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    SetPoints(0, at);
    if (m_caliFlag != 0)
        LookUpCalibration(at);
    m_status = kFirstPressed;
    m_hitCode = kHitCreating;
    return 2;
}

int CVUIMeasureAcetabularAngle::PressWhileCreating(const POINT& point)
{
    if (!Placing())
        return 0;
    if (m_status == 8 || m_status == 10) {
        const Point at(point.x, point.y, 0);
        SetPoints(m_status - kFirstPressed, at);
        LookUpCalibration(at);
    }
    return 2;
}

int CVUIMeasureAcetabularAngle::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    if (!Placing())
        return 0;
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    // Without a button the free end of the line being drawn follows the mouse.
    if (held || m_status == 7 || m_status == 9 || m_status == 11)
        SetPoints(m_status - kFirstPressed, Point(point.x, point.y, 0));
    UpdateVolData();
    return 2;
}

int CVUIMeasureAcetabularAngle::ReleaseWhileCreating(const POINT& point)
{
    if (!Placing())
        return 0;
    SetPoints(m_status - kFirstPressed, Point(point.x, point.y, 0));
    if (m_status == 7 && m_points[1].x < m_points[0].x) {
        // Point 0 is the reference line's left end.
        std::swap(m_points[0], m_points[1]);
        std::swap(m_working[0], m_working[1]);
        SetPoints(2, m_points[1]);
    }
    if (m_status == 9)
        CalcGuidePoints(0);
    if (m_status < kLastPlacing) {
        ++m_status;
        UpdateVolData();
        return 2;
    }
    UpdateAngleText(-1);
    m_status = kDone;
    CalcGuidePoints(1);
    return Commit();
}

int CVUIMeasureAcetabularAngle::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        if (Placing())
            return 100;
        m_hitCode = HitTest(point);
        if (m_status == kSelected) {
            TakeWorkingPoints();
            for (int k = 0; k < 4; ++k) {
                m_workBoxes[k][0] = m_boxes[k][0];
                m_workBoxes[k][1] = m_boxes[k][1];
            }
        }
        return 0;
    }
    return CVUIMeasureClinical::EndDragging(flags, point);
}

// ---- editing ----

int CVUIMeasureAcetabularAngle::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveHandle(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureAcetabularAngle::MoveHandle(const POINT& point)
{
    using vuimeasureacetabularangle::Shifted;
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const Point at(point.x, point.y, 0);
    auto moveBox = [&](int k) {
        m_workBoxes[k][0] = Shifted(m_workBoxes[k][0], dx, dy);
        m_workBoxes[k][1] = Shifted(m_workBoxes[k][1], dx, dy);
    };
    auto replace = [&](int k) {
        const CString text = GetAngleText(k);
        if (!text.IsEmpty())
            m_workTexts[k] = text;
    };
    const int hit = m_hitCode;
    if (hit == kHitPoint0 || hit == kHitPoint0 + 1) {
        const int end = hit - kHitPoint0;
        m_working[static_cast<size_t>(end)] = at;
        replace(2 * end);
        replace(2 * end + 1);
        moveBox(2 * end);
        moveBox(2 * end + 1);
    } else if (hit >= kHitPoint0 + 2 && hit <= kHitPoint0 + 5) {
        m_working[static_cast<size_t>(hit - kHitPoint0)] = at;
    } else if (hit == kHitLine01) {
        for (Point& p : m_working)
            p = Shifted(p, dx, dy);
        for (int k = 0; k < 4; ++k)
            moveBox(k);
    } else if (hit == kHitLine01 + 1 || hit == kHitLine45) {
        const size_t first = hit == kHitLine45 ? 4 : 2;
        m_working[first] = Shifted(m_working[first], dx, dy);
        m_working[first + 1] = Shifted(m_working[first + 1], dx, dy);
    } else if (hit >= kHitBox1 && hit <= kHitBox4) {
        moveBox(hit - kHitBox1);
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureAcetabularAngle::CommitEdit()
{
    m_points = m_working;
    for (int k = 0; k < 4; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_workTexts[k].Empty();
    }
    m_editing = 0;
    UpdateAngleText(-1);
    CalcGuidePoints(-1);
}

// ---- drawing ----

void CVUIMeasureAcetabularAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        DrawAngleLines(dc);
        if (m_status == kSelected) {
            if (m_hitCode != 0)
                DrawModifyPoints(dc);
            DrawMovingObject(dc);
        } else {
            if (m_hitCode != 0)
                DrawModifyPoints(dc);
            if (m_status != kDone && m_caliFlag != 0)
                DrawRegionOutline(dc);
        }
        DrawGuideLines(dc);
        DrawAngleArcs(dc);
    }
    ReleaseFont(font);
}

void CVUIMeasureAcetabularAngle::DrawAngleLines(CDC* dc)
{
    static constexpr int kLimits[4] = {0, 7, 9, 11};
    const bool done = m_status == kDone || m_status == kSelected;
    for (int i = 0; i < 3; ++i) {
        const Point& a = m_points[static_cast<size_t>(2 * i)];
        const Point& b = m_points[static_cast<size_t>(2 * i + 1)];
        if (done || m_status > kLimits[i + 1])
            DrawStroke(dc, a, b, Stroke::Solid);
        else if (m_status > kLimits[i])
            DrawStroke(dc, a, b, Stroke::Dotted);
        else
            break;
    }
    if (m_status <= kSelected)
        DrawTexts(dc, m_boxes, m_texts, 0, 4, true);
}

void CVUIMeasureAcetabularAngle::DrawModifyPoints(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    if (m_status == kSelected) {
        DrawHandles(dc, 0, 6);
        return;
    }
    const int radius = static_cast<int>(2 * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const bool done = m_status <= kSelected;
    for (size_t i = 0; i < 6; ++i)
        if (done || (i < 2 && m_status >= 8))
            m_manager->DrawCircle(dc, m_points[i], radius, colour);
}

void CVUIMeasureAcetabularAngle::DrawMovingObject(CDC* dc)
{
    static constexpr int kSegments[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (int k = 0; k < 4; ++k) {
        const MovingBox box{m_workBoxes[k], m_boxes[k], &m_workTexts[k], &m_texts[k]};
        DrawMovingLines(dc, kSegments, k == 0 ? 3 : 0, true, &box);
    }
}

void CVUIMeasureAcetabularAngle::DrawGuideLines(CDC* dc)
{
    using vuimeasureacetabularangle::ShadowSegment;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    CPen main(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    CPen dotted(PS_DOT, 1, colour);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    if (m_status > 9) {
        ShadowSegment(dc, m_guides[0], m_guides[1], &shadow, &main);
        ShadowSegment(dc, m_guides[2], m_guides[3], &shadow, &main);
    } else if (m_status <= kSelected) {
        for (int k = 0; k < 8; k += 2)
            ShadowSegment(dc, m_guides[k], m_guides[k + 1], &dottedShadow, &dotted);
    }
    dc->RestoreDC(saved);
}

void CVUIMeasureAcetabularAngle::DrawAngleArcs(CDC* dc)
{
    using vuimeasureacetabularangle::Positive;
    if (m_editing != 0)
        return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    const float start = static_cast<float>(-m_theta01 * 180 / M_PI);
    const int saved = dc->SaveDC();
    for (int side = 0; side < 2; ++side) {
        const Point* m = &m_guides[4 * side];
        if (!Positive(m[0]) || !Positive(m[1]) || !Positive(m[2]) || !Positive(m[3]))
            continue;
        const int qx = static_cast<int>(m[3].x);
        const int qy = static_cast<int>(m[3].y);
        const float sweep = m[3].y < m[2].y ? -180.0F : 180.0F;
        dc->SelectObject(&black);
        dc->MoveTo(qx + 1, qy + 1);
        dc->AngleArc(qx + 1, qy + 1, 30, start, sweep);
        dc->SelectObject(&white);
        dc->MoveTo(qx, qy);
        dc->AngleArc(qx, qy, 30, start, sweep);
    }
    dc->RestoreDC(saved);
}
