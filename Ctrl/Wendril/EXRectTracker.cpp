#include "Wendril/EXRectTracker.h"

#include "Wendril/TrackerProc.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/Wnd.h"

namespace ex_rect_tracker {

constexpr UINT kGripCodes[CEXRectTracker::GRIP_COUNT] = {
    CEXRectTracker::HIT_TOPLEFT,  CEXRectTracker::HIT_TOP,        CEXRectTracker::HIT_TOPRIGHT,
    CEXRectTracker::HIT_LEFT,     CEXRectTracker::HIT_RIGHT,      CEXRectTracker::HIT_BOTTOMLEFT,
    CEXRectTracker::HIT_BOTTOM,   CEXRectTracker::HIT_BOTTOMRIGHT,
};

} // namespace ex_rect_tracker

CEXRectTracker::CEXRectTracker() = default;

// A copy describes the same rectangle; the window's procedure stays with the tracker that took it.
CEXRectTracker::CEXRectTracker(const CEXRectTracker& other) { CopyFrom(other); }

CEXRectTracker& CEXRectTracker::operator=(const CEXRectTracker& other)
{
    if (this != &other) CopyFrom(other);
    return *this;
}

void CEXRectTracker::CopyFrom(const CEXRectTracker& other)
{
    m_tracked = other.m_tracked;
    m_rect = other.m_rect;
    m_prevOutline = other.m_prevOutline;
    m_trackRect = other.m_trackRect;
    for (int i = 0; i < GRIP_COUNT; ++i) m_grips[i] = other.m_grips[i];
    m_crLine = other.m_crLine;
    m_crGrip = other.m_crGrip;
    m_nGripWidth = other.m_nGripWidth;
    m_nGripHeight = other.m_nGripHeight;
    m_nWorkMode = other.m_nWorkMode;
    m_nPressX = other.m_nPressX;
    m_nPressY = other.m_nPressY;
}

CEXRectTracker::~CEXRectTracker() { Release(); }

void CEXRectTracker::Release()
{
    m_tracked.Release(this, &MouseWndProc);
    m_nWorkMode = 0;
}

int CEXRectTracker::Track(CWnd* wnd, BOOL invalidate)
{
    if (m_tracked.IsTracking(wnd)) return 1;
    if (!wnd && invalidate && m_tracked.IsAlive()) m_tracked.Window()->Invalidate(TRUE);
    Release();
    m_tracked.Attach(wnd, this, &MouseWndProc);
    return 1;
}

void CEXRectTracker::SetPos(CRect rect, BOOL draw)
{
    if (!m_tracked.Window()) return;
    m_rect = m_prevOutline = m_trackRect = rect;
    RecalcGripPos();
    if (draw) Draw();
}

int CEXRectTracker::GetPos(CRect& rect) const
{
    rect = m_rect;
    return m_tracked.Window() ? 1 : 0;
}

void CEXRectTracker::SetGripSize(int width, int height)
{
    m_nGripWidth = width;
    m_nGripHeight = height;
    RecalcGripPos();
}

CRect CEXRectTracker::GetGripRect(int grip) const { return grip >= 0 && grip < GRIP_COUNT ? m_grips[grip] : CRect(); }

void CEXRectTracker::SetWorkMode(UINT mode, CPoint point)
{
    if (mode == 0) return;
    m_nWorkMode = mode;
    m_prevOutline = m_rect;
    m_nPressX = point.x;
    m_nPressY = point.y;
}

UINT CEXRectTracker::HitTest(CPoint point) const
{
    if (m_rect.PtInRect(point)) return HIT_MOVE;
    for (int i = 0; i < GRIP_COUNT; ++i)
        if (m_grips[i].PtInRect(point)) return ex_rect_tracker::kGripCodes[i];
    return HIT_NOTHING;
}

void CEXRectTracker::RecalcGripPos()
{
    m_rect.NormalizeRect();
    const int a = m_nGripWidth, b = m_nGripHeight;
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, bt = m_rect.bottom;
    const int mx = l + (r - l - a) / 2, my = t + (bt - t - b) / 2;
    m_grips[0] = CRect(l - a, t - b, l, t);
    m_grips[1] = CRect(mx, t - b, mx + a, t);
    m_grips[2] = CRect(r, t - b, r + a, t);
    m_grips[3] = CRect(l - a, my, l, my + b);
    m_grips[4] = CRect(r, my, r + a, my + b);
    m_grips[5] = CRect(l - a, bt, l, bt + b);
    m_grips[6] = CRect(mx, bt, mx + a, bt + b);
    m_grips[7] = CRect(r, bt, r + a, bt + b);
}

void CEXRectTracker::DrawRect(CDC* dc, CRect& rect)
{
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    dc->LineTo(rect.left, rect.bottom);
    dc->LineTo(rect.left, rect.top);
}

void CEXRectTracker::Draw()
{
    const CTrackedWindow::Context context(m_tracked);
    CDC* dc = context.dc();
    if (!dc) return;
    CPen pen(PS_SOLID, 1, m_crLine);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        DrawRect(dc, m_rect);
    }
    CBrush brush(m_crGrip);
    for (const CRect& grip : m_grips) dc->FillRect(&grip, &brush);
}

void CEXRectTracker::DrawTracker()
{
    const CTrackedWindow::Context context(m_tracked);
    CDC* dc = context.dc();
    if (!dc) return;
    const int oldRop = dc->SetROP2(R2_NOT);
    CPen pen(PS_DOT, 1, m_crLine);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        if (m_prevOutline != m_rect) DrawRect(dc, m_prevOutline);
        DrawRect(dc, m_trackRect);
    }
    dc->SetROP2(oldRop);
}

int CEXRectTracker::OnLButtonDown(UINT, LPARAM lParam)
{
    // Points left of or above the window's origin are negative.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    m_nWorkMode = HitTest(point);
    if (m_nWorkMode == HIT_NOTHING) return 0;
    m_prevOutline = m_rect;
    m_nPressX = point.x;
    m_nPressY = point.y;
    return 1;
}

void CEXRectTracker::OnMouseMove(UINT, LPARAM lParam)
{
    if (m_nWorkMode == 0) return;
    const int dx = GET_X_LPARAM(lParam) - m_nPressX, dy = GET_Y_LPARAM(lParam) - m_nPressY;
    m_prevOutline = m_trackRect;
    m_trackRect = m_rect;
    if (m_nWorkMode & HIT_MOVE) m_trackRect.OffsetRect(dx, dy);
    if (m_nWorkMode & 0x20) {
        if (m_nWorkMode & 0x01) m_trackRect.top += dy;
        if (m_nWorkMode & 0x02) m_trackRect.bottom += dy;
        if (m_nWorkMode & 0x04) m_trackRect.left += dx;
        if (m_nWorkMode & 0x08) m_trackRect.right += dx;
    }
    DrawTracker();
}

void CEXRectTracker::OnLButtonUp(UINT, LPARAM)
{
    if (m_nWorkMode == 0) return;
    if (m_tracked.IsAlive()) m_tracked.Window()->Invalidate(TRUE);
    m_rect = m_trackRect;
    RecalcGripPos();
    Draw();
    m_nWorkMode = 0;
}

LRESULT CEXRectTracker::MouseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return wendril::TrackerProc<CEXRectTracker>(hwnd, message, wParam, lParam, true);
}
