/*
 * Turns pointer events into a two-corner outline, keeps that outline anchored in volume space and
 * rebuilds the division of the view from it. A left press starts the outline, dragging moves its
 * second corner, and the release stores the volume corners before dividing. After that, hovering
 * records what lies under the pointer, and the next left press uses that record to choose between
 * changing the outline and starting a new one. View notices go the other way: the stored corners
 * are projected back to pixels and the view is divided again. The state decides which of these
 * steps an event may take.
 */
#include "sculpt/VUISculptRegionShape.h"

#include "api/render2d/VView.h"
#include "api/render3d/IVSculptManager.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kOutline = RGB(0, 255, 0);
constexpr COLORREF kHandle = RGB(200, 200, 200);
// Larger than the drawn half side of 3, so a handle can be grabbed from slightly outside: the
// reach is an 11 by 11 pixel square around a 6 by 6 mark.
constexpr int kHandleReach = 5;
constexpr int kHandleSide = 3;
constexpr int kBand = 3;
constexpr int kHitBand = 7;
constexpr unsigned short kDrawEllipse = 343; // not in the library's cursors: the arrow shows
constexpr unsigned short kDrawRectangle = 345;

bool Near(POINT p, int x, int y) { return std::abs(p.x - x) <= kHandleReach && std::abs(p.y - y) <= kHandleReach; }

} // namespace

// Starts hidden but enabled, so input then depends only on the tool attribute being valid.
CVUISculptRegionShape::CVUISculptRegionShape(CVView* view, unsigned int attribute, Shape shape)
    : CVUIComponent(0), m_view(view), m_frame(view, this, attribute), m_shape(shape), m_colour(kOutline)
{
    m_visible = 0;
    Enable(1);
    Reset();
}

CVUISculptRegionShape::~CVUISculptRegionShape() = default;

int CVUISculptRegionShape::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUISculptRegionShape::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

// Leaves m_hit, m_cutSent and the volume corners as they are. A reset between a right press and
// its release therefore still lets EndDragging consume that release.
int CVUISculptRegionShape::Reset()
{
    m_left = m_top = m_right = m_bottom = 0;
    m_division.Clear();
    m_state = kNone;
    return 0;
}

// Returns the hit code itself, 3 to 7, not just 0 or 1.
int CVUISculptRegionShape::IsSelected() { return Active() ? m_hit : 0; }

int CVUISculptRegionShape::UnSelectAll()
{
    m_hit = 0;
    return 2;
}

std::unique_ptr<CRgn> CVUISculptRegionShape::MakeShape(int grow) const
{
    // The corners may be in either order, so they are sorted before growing; otherwise a shape
    // dragged leftwards would shrink. With left 50, right 20 and grow 3 the region spans 17 to 53.
    const int l = std::min(m_left, m_right) - grow, r = std::max(m_left, m_right) + grow;
    const int t = std::min(m_top, m_bottom) - grow, b = std::max(m_top, m_bottom) + grow;
    auto region = std::make_unique<CRgn>();
    if (m_shape == Shape::Ellipse)
        region->CreateEllipticRgn(l, t, r, b);
    else
        region->CreateRectRgn(l, t, r, b);
    return region;
}

// The order of each table fixes the codes 3 to 6 that ChangeOutline decodes, so both must change
// together. On a tiny shape where handles overlap, the first in the table wins.
int CVUISculptRegionShape::HandleAt(POINT p) const
{
    if (m_shape == Shape::Ellipse) {
        const int mx = (m_left + m_right) / 2, my = (m_top + m_bottom) / 2;
        const int handles[4][2] = {{mx, m_top}, {m_left, my}, {mx, m_bottom}, {m_right, my}};
        for (int i = 0; i < 4; ++i)
            if (Near(p, handles[i][0], handles[i][1]))
                return 3 + i;
        return 0;
    }
    const int handles[4][2] = {{m_left, m_top}, {m_left, m_bottom}, {m_right, m_top}, {m_right, m_bottom}};
    for (int i = 0; i < 4; ++i)
        if (Near(p, handles[i][0], handles[i][1]))
            return 3 + i;
    return 0;
}

int CVUISculptRegionShape::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    // Handles come before the band because they sit on it; testing the band first would hide them.
    if (const int handle = HandleAt(*point))
        return handle;
    std::unique_ptr<CRgn> band;
    // Shrinking by 3 on both sides needs more than 6 pixels: a width of 7 leaves 1, a width of 6
    // leaves nothing. Smaller shapes have no separate inside, so their whole area counts as the
    // band.
    if (std::abs(m_left - m_right) > 6 && std::abs(m_top - m_bottom) > 6) {
        band = MakeShape(kBand);
        const std::unique_ptr<CRgn> inner = MakeShape(-kBand);
        band->CombineRgn(band.get(), inner.get(), RGN_DIFF);
    } else {
        band = MakeShape(0);
    }
    return band->PtInRegion(*point) ? kHitBand : 0;
}

void CVUISculptRegionShape::DrawHandles(CDC* dc) const
{
    const int mx = (m_left + m_right) / 2, my = (m_top + m_bottom) / 2;
    const bool ellipse = m_shape == Shape::Ellipse;
    const POINT handles[4] = {ellipse ? POINT{mx, m_top} : POINT{m_left, m_top},
                              ellipse ? POINT{m_left, my} : POINT{m_left, m_bottom},
                              ellipse ? POINT{mx, m_bottom} : POINT{m_right, m_top},
                              ellipse ? POINT{m_right, my} : POINT{m_right, m_bottom}};
    for (const POINT& h : handles)
        dc->FillSolidRect(h.x - kHandleSide, h.y - kHandleSide, 2 * kHandleSide, 2 * kHandleSide, kHandle);
}

int CVUISculptRegionShape::Draw(CDC* dc)
{
    if (!m_visible || dc == nullptr || (m_state != kDraggingOut && m_state != kDivided))
        return 0;
    // The hatching goes first so that the outline and handles stay visible on top of it.
    if (m_state == kDivided)
        DrawSlantingLine(dc);
    CPen pen(PS_SOLID, m_penWidth, m_colour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    // The null brush leaves the interior unpainted, so the hatching and the image show through.
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    if (m_shape == Shape::Ellipse)
        dc->Ellipse(m_left, m_top, m_right, m_bottom);
    else
        dc->Rectangle(m_left, m_top, m_right, m_bottom);
    DrawHandles(dc);
    return 2;
}

// In the states kNone and kCut the cursor is left unchanged.
void CVUISculptRegionShape::UpdateMouseCursor()
{
    const unsigned short drawing = m_shape == Shape::Ellipse ? kDrawEllipse : kDrawRectangle;
    if (m_state == kDraggingOut)
        m_frame.ChangeCursor(drawing);
    else if (m_state == kDivided && m_hit == kHitBand)
        m_frame.ChangeCursor(sculpt::kCursorOver);
    else if (m_state == kDivided && m_hit >= 3 && m_hit <= 6)
        m_frame.ChangeCursor(sculpt::kCursorPoint);
    else if (m_state == kDivided)
        m_frame.ChangeCursor(m_left != m_right || m_top != m_bottom ? sculpt::kCursorInside : drawing);
}

int CVUISculptRegionShape::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    // A volume-of-interest batch tool on the view owns its rectangles.
    if (m_shape == Shape::Rectangle) {
        const CVView* root = m_frame.RootView();
        if (root != nullptr && root->GetBatchMode() != 0)
            return 0;
    }
    // Tested before the left button, so with both flags set the press counts as a right press.
    if (flags & sculpt::kRight) {
        if (m_state != kDivided)
            return 0;
        // Set before the attempt, so the outline is spent even when no cut follows: Draw skips it,
        // Dragging ignores it, and the next left press starts a new one.
        m_state = kCut;
        if (!StartSculpt(*point))
            return 2;
        if (CVSculptFrame::SculptManager() == nullptr)
            return 0;
        m_cutSent = 1;
        m_division.SendCut(m_frame);
        return 2;
    }
    if (!(flags & sculpt::kLeft))
        return 0;
    // The hit comes from the last hover, not from this press. m_last becomes the base for the
    // first step of a band move.
    if (m_state == kDivided && m_hit != 0) {
        m_last = *point;
        return 2;
    }
    Reset();
    m_left = m_right = point->x;
    m_top = m_bottom = point->y;
    m_state = kDraggingOut;
    return 2;
}

// Needs m_hit from 3 to 7, which Dragging checks, because the code indexes the edge table. The
// band moves by the step since m_last: from (40, 40) to (43, 38) shifts every edge by 3 and -2. A
// handle takes the pointer position directly.
void CVUISculptRegionShape::ChangeOutline(POINT p)
{
    if (m_hit == kHitBand) {
        const int dx = p.x - m_last.x, dy = p.y - m_last.y;
        m_left += dx, m_right += dx, m_top += dy, m_bottom += dy;
        return;
    }
    if (m_shape == Shape::Ellipse) {
        // Handles 3 to 6 are the middles of the top, left, bottom and right edges.
        int* edges[4] = {&m_top, &m_left, &m_bottom, &m_right};
        *edges[m_hit - 3] = m_hit % 2 == 1 ? p.y : p.x;
        return;
    }
    // Handles 3 to 6 are the corners top left, bottom left, top right, bottom right.
    (m_hit <= 4 ? m_left : m_right) = p.x;
    (m_hit == 3 || m_hit == 5 ? m_top : m_bottom) = p.y;
}

int CVUISculptRegionShape::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active() || m_state == kNone || m_state == kCut)
        return 0;
    // Only a move without the left button updates m_hit, so a drag keeps its handle even when the
    // pointer runs ahead of it.
    if (!(flags & sculpt::kLeft)) {
        if (m_state != kDivided) {
            UpdateMouseCursor();
            return 0;
        }
        m_hit = HitTest(point);
        UpdateMouseCursor();
        ChangeMaskPlane(*point);
        return 2;
    }
    UpdateMouseCursor();
    if (m_state == kDraggingOut) {
        m_right = point->x;
        m_bottom = point->y;
        return 2;
    }
    if (m_state != kDivided || m_hit < 3 || m_hit > kHitBand)
        return 0;
    // The outline must change first, since the volume corners and the division are both derived
    // from it. m_last is updated last because the band move still needs the previous position.
    ChangeOutline(*point);
    UpdateVolPt();
    DivideTwoRegion();
    m_last = *point;
    return 2;
}

int CVUISculptRegionShape::EndDragging(unsigned int, POINT* point)
{
    if (!Active())
        return 0;
    // Consumes the one release that belongs to a sent cut, whatever the state is by then.
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    if (m_state != kDraggingOut || point == nullptr)
        return 0;
    const CRect view = m_view != nullptr ? m_view->GetPosition() : CRect();
    // A release outside the view keeps the last corner that was inside.
    if (point->x >= view.left && point->x <= view.right && point->y >= view.top && point->y <= view.bottom) {
        m_right = point->x;
        m_bottom = point->y;
    }
    // Only a release on the exact starting pixel is discarded; a difference in one direction is
    // enough to keep the outline.
    if (m_left == m_right && m_top == m_bottom) {
        m_state = kNone;
        return 0;
    }
    UpdateVolPt();
    DivideTwoRegion();
    m_state = kDivided;
    return 2;
}

int CVUISculptRegionShape::KeyDown(unsigned int key, unsigned int, unsigned int)
{
    if (key != sculpt::kEscape || !Active() || (m_left == m_right && m_top == m_bottom))
        return 0;
    Reset();
    return 2;
}

// Both corners are converted before either is stored, so a failure keeps the previous pair intact.
int CVUISculptRegionShape::UpdateVolPt()
{
    CVVect4D first, second;
    if (!m_frame.ToVolume(m_left, m_top, 0, first) || !m_frame.ToVolume(m_right, m_bottom, 0, second))
        return 0;
    m_corners[0] = first;
    m_corners[1] = second;
    return 1;
}

// Only the two corners are projected, so the shape stays aligned with the view axes after a turn,
// and left and right may swap. The casts cut towards zero: 107.9 becomes 107.
int CVUISculptRegionShape::UpdateImgPt()
{
    CVVect4D first, second;
    if (!m_frame.ToView(m_corners[0], first) || !m_frame.ToView(m_corners[1], second))
        return 0;
    m_left = static_cast<int>(first.x);
    m_top = static_cast<int>(first.y);
    m_right = static_cast<int>(second.x);
    m_bottom = static_cast<int>(second.y);
    return 1;
}

int CVUISculptRegionShape::DivideTwoRegion()
{
    auto outline = std::make_unique<CRgn>();
    if (m_shape == Shape::Ellipse)
        outline->CreateEllipticRgn(m_left, m_top, m_right, m_bottom);
    else
        outline->CreateRectRgn(m_left, m_top, m_right, m_bottom);
    return m_division.Divide(m_frame, std::move(outline));
}

int CVUISculptRegionShape::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    // Divides only when both corners could be projected, so a failed projection does not rebuild
    // the division from old pixels.
    actions.reproject = [this] { return UpdateImgPt() && DivideTwoRegion() ? 1 : 0; };
    actions.elevenFollowsAttribute = true;
    actions.reprojectWhenHidden = m_shape == Shape::Ellipse;
    return m_frame.Update(packedId, actions);
}
