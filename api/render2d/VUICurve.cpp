#include "api/render2d/VUICurve.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "Wendril/EXResMngr.h"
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

double ResourceZoom()
{
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    return resources != nullptr ? resources->GetZoom() : 1.0;
}

bool Within(double ax, double ay, long bx, long by, int size)
{
    return std::fabs(ax - bx) <= size && std::fabs(ay - by) <= size;
}

POINT Truncated(const CVPoint3D<double>& p)
{
    return POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
}

} // namespace vuicurve

CVUICurve::CVUICurve(CVView* view)
    : CVUIComponent(0), m_pView(view), m_curveColour(RGB(0, 255, 0)), m_highlightColour(RGB(255, 80, 255)),
      m_white(RGB(255, 255, 255)), m_zoom(vuicurve::ResourceZoom())
{
    m_visible = 0;
    m_enabled = 0;
    m_lineWidth = static_cast<int>(2.0 * m_zoom);
}

CVUICurve::CVUICurve(const CVUICurve& other)
    : CVUIComponent(const_cast<CVUICurve&>(other).GetComponentID()), m_pView(other.m_pView)
{
    *this = other;
}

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
    m_hitSample = other.m_hitSample;
    m_pressAdded = other.m_pressAdded;
    return *this;
}

CVUICurve::~CVUICurve() = default;

int CVUICurve::GetCentreIndex() const
{
    const int count = m_curve.GetNumPoint();
    return count > 0 ? (count - 1) / 2 : -1;
}

int CVUICurve::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUICurve::Enable(int enable)
{
    m_enabled = enable;
    return enable;
}

int CVUICurve::IsSelected()
{
    return m_enabled != 0 ? m_hitPart : 0;
}

int CVUICurve::UnSelectAll()
{
    if (m_enabled == 0 || m_hitPart == kHitNone)
        return 0;
    m_hitPart = kHitNone;
    return 2;
}

int CVUICurve::Reset()
{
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
        hit = kHitDrawing;
    } else if (m_curveMode >= kModeEditable && m_curveMode <= 4) {
        hit = HitTestPoint(point);
        if (hit == kHitNone)
            hit = HitTestCenter(point);
        if (hit == kHitNone)
            hit = HitTestLine(point);
    }
    m_hitPart = hit;
    return hit;
}

void CVUICurve::StartNewCurve(POINT point)
{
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
        m_curve.AddPoint(point->x, point->y, 0.0);
        m_hitPart = kHitDrawing;
        m_pressAdded = 1;
        return 12;
    }
    if (m_curveMode < kModeEditable || m_curveMode > 4)
        return 0;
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
    const int reach = 3 * HitSize();
    const CVPoint3D<double> first = m_curve.GetPointAt(0);
    if (count > 3 && vuicurve::Within(first.x, first.y, point.x, point.y, reach)) {
        m_curve.ModifyPoint(count - 1, first);
        m_closed = 1;
        return;
    }
    m_closed = 0;
    m_curve.ModifyPoint(count - 1, point.x, point.y, 0.0);
}

int CVUICurve::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (m_curveMode == kModeDrawing) {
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
        m_curve.Move(point->x - m_lastDrag.x, point->y - m_lastDrag.y, 0.0);
        m_lastDrag = *point;
        return 15;
    }
    if (m_hitPart == kHitPoint && m_selected >= 0) {
        m_curve.ModifyPoint(m_selected, point->x, point->y, 0.0);
        m_lastDrag = *point;
        return 14;
    }
    return 0;
}

void CVUICurve::PlaceCurve()
{
    m_curveMode = m_editable != 0 ? kModeEditable : kModePlaced;
    m_hitPart = kHitNone;
    m_curve.MakeSamplePoint(1.0);
}

int CVUICurve::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if ((flags & vuicurve::kLeft) && m_curveMode >= kModeEditable && m_curveMode <= 4) {
        if (m_dragging == 0)
            return 0;
        m_dragging = 0;
        m_curve.MakeSamplePoint(1.0);
        if (m_hitPart == kHitPoint)
            return 14;
        return m_hitPart == kHitCentre && m_curveMode >= kModePlaced ? 15 : 0;
    }
    if ((flags & vuicurve::kRight) && point->x == m_rightPress.x && point->y == m_rightPress.y) {
        if (m_curveMode == kModeDrawing) {
            // The point that followed the pointer is no point of the curve.
            if (m_curve.GetNumPoint() > 1)
                m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
            PlaceCurve();
            return 8;
        }
        if (m_curveMode >= kModeEditable && m_curveMode <= 4)
            return 11;
    }
    return 0;
}

int CVUICurve::FinishDrawing()
{
    if (m_curve.GetNumPoint() <= 2) {
        Reset();
        return 9;
    }
    m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
    PlaceCurve();
    return 7;
}

int CVUICurve::DClick(unsigned int flags, CPoint point)
{
    (void)point;
    if (m_enabled == 0)
        return 0;
    if (m_curveMode >= kModeEditable && m_curveMode <= 4)
        return m_hitPart != kHitNone ? 2 : 0;
    if ((flags & vuicurve::kLeft) && m_curveMode == kModeDrawing)
        return FinishDrawing();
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
        m_curve.DeletePoint(m_curve.GetNumPoint() - 2);
        return 13;
    }
    if (code == vuicurve::kEscape)
        return FinishDrawing();
    return 0;
}

int CVUICurve::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)delta;
    (void)point;
    return 0;
}

void CVUICurve::DrawControlPoints(CDC* dc)
{
    CPen pen(PS_SOLID, 1, m_white);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const POINT p = vuicurve::Truncated(m_curve.GetPointAt(i));
        const COLORREF fill = i == m_selected && m_hitPart == kHitPoint ? m_highlightColour : m_curveColour;
        dc->FillSolidRect(p.x - vuicurve::kControlSquare, p.y - vuicurve::kControlSquare,
                          2 * vuicurve::kControlSquare + 1, 2 * vuicurve::kControlSquare + 1, fill);
    }
}

int CVUICurve::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_curve.GetNumPoint() < 1)
        return 0;
    const int sparse = m_curve.GetSparsePointCount();
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(sparse));
    for (int i = 0; i + 1 < sparse; ++i)
        line.push_back(vuicurve::Truncated(m_curve.GetSparsePointAt(i)));
    if (m_curve.GetNumPoint() >= 2)
        line.push_back(vuicurve::Truncated(m_curve.GetPointAt(m_curve.GetNumPoint() - 1)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    {
        CPen pen(m_penStyle, std::max(1, m_lineWidth), m_curveColour);
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        if (line.size() >= 2)
            dc->Polyline(line.data(), static_cast<int>(line.size()));
    }
    if (m_showControlPoints != 0)
        DrawControlPoints(dc);
    const int centre = GetCentreIndex();
    if (m_showCentre != 0 && m_curveMode != kModeDrawing && centre >= 0) {
        const POINT c = vuicurve::Truncated(m_curve.GetPointAt(centre));
        const int r = CentreRadius();
        CPen ring(PS_SOLID, 1, m_hitPart == kHitCentre ? m_highlightColour : m_curveColour);
        const CSelectedObject penScope(dc->GetSafeHdc(), ring.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        dc->Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    }
    dc->SetBkMode(oldMode);
    return 2;
}
