/*
 * Lets the user drag out a box, reshape or move it, and hands it on as a segmentation request.
 * Both corner pairs are in raw coordinates: m_base1 and m_base2 are the committed box, m_live1 and
 * m_live2 the one following the mouse. The state goes from empty through drawing to finished; a
 * left press on a part switches to editing until the release, when the live pair is committed,
 * sorted and saved. HitTest yields the code kept in m_hit, and ApplyHit acts on it; a derived
 * shape can replace both, along with the drawing hooks.
 */
#include "api/render2d/VUIBasicSegRect.h"

#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/segmentation/VSegmentInfo.h"
#include "base/PtrArray.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr unsigned int kRectLeftButton = 0x0001;
constexpr unsigned int kRectRightButton = 0x0002;
constexpr int kRectNear = 5;
constexpr int kRectDropDistance = 2;
constexpr int kRectHandle = 7;
constexpr COLORREF kRectHandleColour = 0xC8C8C8;

bool RectNear(long a, long b) { return std::labs(a - b) < kRectNear; }
} // namespace

CVUIBasicSegRect::CVUIBasicSegRect(CVUIBasicSegmentManager* component) : CVUIComponent(0), m_component(component)
{
    SetDrawType(SEG_TOOL_RECTANGLE);
}

CVPoint3D<double> CVUIBasicSegRect::ToRaw(const POINT* point) const
{
    const CVPoint3D<double> view(point->x, point->y, 0);
    // Without a component, this and ToView return the point unchanged, so raw and view coordinates
    // are then the same.
    return m_component != nullptr ? m_component->IP2VP(view) : view;
}

CVPoint3D<double> CVUIBasicSegRect::ToView(const CVPoint3D<double>& raw) const
{
    return m_component != nullptr ? m_component->VP2IP(raw) : raw;
}

void CVUIBasicSegRect::ViewCorners(POINT& a, POINT& b) const
{
    // The casts cut the fraction off: 10.9 becomes 10. The corners are not sorted after
    // conversion, so callers use absolute distances or min and max instead of taking a to lie left
    // of or above b.
    const CVPoint3D<double> c1 = ToView(m_base1), c2 = ToView(m_base2);
    a = POINT{static_cast<LONG>(c1.x), static_cast<LONG>(c1.y)};
    b = POINT{static_cast<LONG>(c2.x), static_cast<LONG>(c2.y)};
}

// Hovering counts as well: Dragging without a button refreshes m_hit, so a finished box reports 1
// while the pointer is on one of its parts.
int CVUIBasicSegRect::IsDrawSelected() { return m_state == kEditing || (m_state == kFinished && m_hit != 0) ? 1 : 0; }

int CVUIBasicSegRect::SaveToParam(int isNew)
{
    if (m_component == nullptr)
        return 0;
    CPtrArray points;
    // The base corners are already raw, so no conversion is needed. Callers commit and sort them
    // first.
    points.Add(new CVPoint3D<double>(m_base1));
    points.Add(new CVPoint3D<double>(m_base2));
    m_component->SavePoint2Param(isNew, 1, m_erase, GetID(), GetCommand(), GetDrawType(), &points, nullptr, 0, nullptr);
    SegFreePoints(points);
    return 2;
}

int CVUIBasicSegRect::RestoreFromPoints(CPtrArray* points)
{
    if (points == nullptr || points->GetSize() < 2 || points->GetAt(0) == nullptr || points->GetAt(1) == nullptr)
        return 0;
    // The two points are copied, so the caller keeps its array; further points are ignored.
    m_base1 = *static_cast<const CVPoint3D<double>*>(points->GetAt(0));
    m_base2 = *static_cast<const CVPoint3D<double>*>(points->GetAt(1));
    Normalise();
    m_state = kFinished;
    return 2;
}

void CVUIBasicSegRect::Normalise()
{
    // Both corners are read before either is written. Corners (80, 20) and (50, 60) become (50,
    // 20) and (80, 60), and the live pair is set to match.
    const CVPoint3D<double> a = m_base1, b = m_base2;
    m_base1 = CVPoint3D<double>(std::min(a.x, b.x), std::min(a.y, b.y), 0);
    m_base2 = CVPoint3D<double>(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    m_live1 = m_base1;
    m_live2 = m_base2;
}

int CVUIBasicSegRect::HitTest(POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    if (m_state == kDrawing)
        return 3;
    POINT a, b;
    ViewCorners(a, b);
    const POINT p = *point;
    // Corners are tested before edges, because a point near a corner can also be near an edge. For
    // a box from (10, 10) to (110, 60), (12, 13) gives 5 and (60, 13) gives 4, while (60, 35) in
    // the middle gives 0: the inside is not a grip.
    if (RectNear(p.x, a.x) && RectNear(p.y, a.y))
        return 5;
    if (RectNear(p.x, b.x) && RectNear(p.y, b.y))
        return 6;
    if (RectNear(p.x, b.x) && RectNear(p.y, a.y))
        return 8;
    if (RectNear(p.x, a.x) && RectNear(p.y, b.y))
        return 7;
    const long left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const long top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const bool betweenX = p.x > left && p.x < right, betweenY = p.y > top && p.y < bottom;
    if ((betweenX && (RectNear(p.y, a.y) || RectNear(p.y, b.y))) || (betweenY && (RectNear(p.x, a.x) || RectNear(p.x, b.x))))
        return 4;
    return 0;
}

int CVUIBasicSegRect::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if (m_state == kEmpty) {
        const CVPoint3D<double> p = ToRaw(point);
        // The button that starts the box decides for good: later edits need the left button and
        // leave m_erase as it is.
        m_erase = (flags & kRectLeftButton) == 0 ? 1 : 0;
        m_base1 = m_base2 = m_live1 = m_live2 = p;
        m_hit = 3;
        m_state = kDrawing;
    } else if (m_state == kEditing || m_state == kFinished) {
        if ((flags & kRectLeftButton) == 0)
            return 0;
        // HitTest is virtual, so a derived shape's own grips are found here. m_hit is set before
        // the cursor update.
        m_hit = HitTest(point);
        if (m_component != nullptr)
            m_component->UpdateMouseCursor(0);
        if (m_hit >= 4 && m_hit <= 8) {
            m_state = kEditing;
            // An edit starts from the committed box, which drops whatever an abandoned edit left
            // in the live pair.
            m_live1 = m_base1;
            m_live2 = m_base2;
        } else {
            m_state = kFinished;
        }
    }
    m_lastMouse[0] = point->x;
    m_lastMouse[1] = point->y;
    m_dragging = 1;
    return m_hit;
}

bool CVUIBasicSegRect::ApplyHit(const CVPoint3D<double>& p)
{
    const POINT last{m_lastMouse[0], m_lastMouse[1]};
    const CVPoint3D<double> previous = ToRaw(&last);
    switch (m_hit) {
    case 4: {
        // The move adds up small steps: from a last position of 10 to 13, both corners shift by 3
        // and the size stays the same. Measuring from the last mouse position means that
        // m_lastMouse may change only after this call.
        const double dx = p.x - previous.x, dy = p.y - previous.y;
        m_live1 = CVPoint3D<double>(m_live1.x + dx, m_live1.y + dy, 0);
        m_live2 = CVPoint3D<double>(m_live2.x + dx, m_live2.y + dy, 0);
        return true;
    }
    case 5: m_live1 = p; return true;
    case 6: m_live2 = p; return true;
    // Codes 7 and 8 are the mixed corners, which take x from one live point and y from the other,
    // so the drag changes one coordinate of each.
    case 7:
        m_live1.x = p.x;
        m_live2.y = p.y;
        return true;
    case 8:
        m_live2.x = p.x;
        m_live1.y = p.y;
        return true;
    default: return false;
    }
}

int CVUIBasicSegRect::Dragging(unsigned int flags, POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    if ((flags & (kRectLeftButton | kRectRightButton)) == 0) {
        // Without a button this is hovering: only the hit code is refreshed, and 0 is returned.
        if (m_state == kEditing || m_state == kFinished)
            m_hit = HitTest(point);
        return 0;
    }
    const CVPoint3D<double> p = ToRaw(point);
    if (m_state == kDrawing) {
        m_base2 = m_live2 = p;
    } else if (m_state != kEditing || (flags & kRectLeftButton) == 0 || !ApplyHit(p)) {
        return 0;
    }
    // Stored only once the step has been applied, so that the next one starts where this one
    // ended.
    m_lastMouse[0] = point->x;
    m_lastMouse[1] = point->y;
    return 2;
}

int CVUIBasicSegRect::EndDragging(unsigned int flags, POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    m_dragging = 0;
    int isNew = 0;
    if (m_state == kDrawing) {
        const CVPoint3D<double> first = ToView(m_base1);
        // A box whose release lies under two view pixels from its start in both directions is
        // dropped unsaved. From (50, 50), a release at (51, 51) drops it, while (51, 53) keeps it.
        if (std::fabs(first.x - point->x) < kRectDropDistance && std::fabs(first.y - point->y) < kRectDropDistance) {
            m_state = kEmpty;
            return 2;
        }
        m_base2 = ToRaw(point);
        Normalise();
        isNew = 1;
    } else if (m_state == kEditing && (flags & kRectLeftButton) != 0) {
        // The last step is applied before the commit. A corner dragged past its opposite leaves
        // the live pair out of order, which Normalise then repairs.
        ApplyHit(ToRaw(point));
        m_base1 = m_live1;
        m_base2 = m_live2;
        Normalise();
        m_hit = 0;
    } else if (m_state == kFinished && (flags & kRectLeftButton) != 0) {
        // The press hit no grip, so the box is unchanged and no request is made.
        return m_hit;
    } else {
        return 0;
    }
    m_state = kFinished;
    SaveToParam(isNew);
    return 2;
}

int CVUIBasicSegRect::IsSelected() { return m_state != kEmpty && m_state != kDrawing && m_hit != 0 ? 2 : 0; }

int CVUIBasicSegRect::UnSelectAll()
{
    m_hit = 0;
    // Leaving an edit this way does not commit the live pair; the box stays where it was before
    // the press.
    if (m_state == kEditing)
        m_state = kFinished;
    return 0;
}

int CVUIBasicSegRect::Show(int show)
{
    m_show = show;
    return 0;
}

int CVUIBasicSegRect::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIBasicSegRect::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Both pairs, the state and the flags go back to their starting values, so the next press
    // draws a new box. The enabled flag, the draw type and the component stay.
    m_base1 = m_base2 = m_live1 = m_live2 = CVPoint3D<double>(0, 0, 0);
    m_state = kEmpty;
    m_lastMouse[0] = 0;
    m_lastMouse[1] = 0;
    m_dragging = 0;
    m_hit = 0;
    m_erase = 0;
    m_show = 1;
    return 0;
}

void CVUIBasicSegRect::DrawShape(CDC* dc, const POINT& a, const POINT& b) { dc->Rectangle(a.x, a.y, b.x, b.y); }

void CVUIBasicSegRect::HandleCentres(const POINT& a, const POINT& b, POINT out[4]) const
{
    // The corners go round the box, which is not the order of the hit codes: out[2] is the corner
    // of code 6, out[1] that of code 8.
    out[0] = a;
    out[1] = POINT{b.x, a.y};
    out[2] = b;
    out[3] = POINT{a.x, b.y};
}

void CVUIBasicSegRect::DrawPass(CDC* dc, const CVPoint3D<double>& c1, const CVPoint3D<double>& c2, COLORREF colour,
                                int style, bool shadow)
{
    const CVPoint3D<double> v1 = ToView(c1), v2 = ToView(c2);
    POINT a{static_cast<LONG>(v1.x), static_cast<LONG>(v1.y)};
    POINT b{static_cast<LONG>(v2.x), static_cast<LONG>(v2.y)};
    // A black shadow one pixel right and down, then the shape in its colour.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const LONG d = pass == 0 ? 1 : 0;
        CPen pen(style, 1, pass == 0 ? RGB(0, 0, 0) : colour);
        CPen* old = dc->SelectObject(&pen);
        DrawShape(dc, POINT{a.x + d, a.y + d}, POINT{b.x + d, b.y + d});
        // The pen has to leave the DC before it is destroyed at the end of each pass.
        dc->SelectObject(old);
    }
}

int CVUIBasicSegRect::Draw(CDC* dc)
{
    if (dc == nullptr || m_state == kEmpty || m_show == 0)
        return 0;
    // The transparent mode keeps the gaps of dotted lines clear, and the null brush leaves the
    // inside unfilled so that the image shows through. Both old settings are put back at the end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
    // During an edit the dotted box marks the committed place and the solid one the live place.
    // While drawing, base and live are the same box, so the dotted one is enough.
    if (m_state == kDrawing || m_state == kEditing)
        DrawPass(dc, m_base1, m_base2, m_selectedColour, PS_DOT, true);
    if (m_state == kEditing)
        DrawPass(dc, m_live1, m_live2, m_hit != 0 ? m_selectedColour : m_normalColour, PS_SOLID, true);
    if (m_state == kFinished) {
        DrawPass(dc, m_base1, m_base2, m_normalColour, PS_SOLID, true);
        POINT a, b, handles[4];
        ViewCorners(a, b);
        HandleCentres(a, b, handles);
        // Integer division gives 7 / 2 = 3, so a handle at 50 covers 47 to 53 and is centred on
        // its point. Handles come after the outline and lie on top of it.
        for (const POINT& h : handles)
            dc->FillSolidRect(h.x - kRectHandle / 2, h.y - kRectHandle / 2, kRectHandle, kRectHandle, kRectHandleColour);
    }
    dc->SelectObject(oldBrush);
    dc->SetBkMode(oldMode);
    return 2;
}
