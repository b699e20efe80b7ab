/*
 * Turns mouse input on a tracked window into changes of a line's two end points. Track attaches
 * MouseWndProc to the window and has to come before SetPos, which does nothing without a window. A
 * press picks the work mode from the grip that was hit, a move derives m_rubber from the committed
 * points and the press point, and the release commits m_rubber. The grips are derived from the end
 * points, so RecalcGripPos has to follow a change of those.
 */
#include "Wendril/EXLineTracker.h"

#include "Wendril/TrackerProc.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/Wnd.h"

CEXLineTracker::CEXLineTracker() = default;

// A copy describes the same line; the window's procedure stays with the tracker that took it.
CEXLineTracker::CEXLineTracker(const CEXLineTracker& other) { CopyFrom(other); }

CEXLineTracker& CEXLineTracker::operator=(const CEXLineTracker& other)
{
    if (this != &other) CopyFrom(other);
    return *this;
}

// The grip rectangles are copied, not recalculated; they fit because the points and grip sizes
// they came from are copied with them. A drag in progress is copied too, with its mode and press
// point.
void CEXLineTracker::CopyFrom(const CEXLineTracker& other)
{
    m_tracked = other.m_tracked;
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_prevRubber = other.m_prevRubber;
    m_rubber = other.m_rubber;
    m_rcStartGrip = other.m_rcStartGrip;
    m_rcMiddleGrip = other.m_rcMiddleGrip;
    m_rcEndGrip = other.m_rcEndGrip;
    m_crLine = other.m_crLine;
    m_crGrip = other.m_crGrip;
    m_nGripWidth = other.m_nGripWidth;
    m_nGripHeight = other.m_nGripHeight;
    m_nWorkMode = other.m_nWorkMode;
    m_ptPress = other.m_ptPress;
}

// The window must not keep a procedure that leads to a destroyed tracker.
CEXLineTracker::~CEXLineTracker() { Release(); }

void CEXLineTracker::Release()
{
    m_tracked.Release(this, &MouseWndProc);
    m_nWorkMode = MODE_IDLE;
}

// The repaint that removes the line is requested before Release, while m_tracked still refers to
// the old window. Release also resets the mode, so a drag under way is dropped when the tracker
// goes to another window.
BOOL CEXLineTracker::Track(CWnd* wnd, BOOL redraw)
{
    if (m_tracked.IsTracking(wnd)) return TRUE;
    if (!wnd && redraw && m_tracked.IsAlive()) m_tracked.Window()->Invalidate(TRUE);
    Release();
    m_tracked.Attach(wnd, this, &MouseWndProc);
    return TRUE;
}

void CEXLineTracker::SetPos(CPoint start, CPoint end, BOOL redraw)
{
    if (!m_tracked.Window()) return;
    m_ptStart = start;
    m_ptEnd = end;
    // Both rubber lines follow the new line, so the next move finds no old rubber line to take
    // away.
    m_rubber = m_prevRubber = Committed();
    RecalcGripPos();
    if (redraw) Draw();
}

BOOL CEXLineTracker::GetPos(CPoint& start, CPoint& end) const
{
    start = m_ptStart;
    end = m_ptEnd;
    return m_tracked.Window() ? TRUE : FALSE;
}

void CEXLineTracker::SetWorkMode(UINT mode, CPoint pressPoint)
{
    if (mode == MODE_IDLE) return;
    m_nWorkMode = mode;
    m_prevRubber = Committed();
    m_ptPress = pressPoint;
}

// Where grips overlap, as on a very short line, the order is start, middle, end. The results are
// not work modes: HIT_MIDDLE has the value of MODE_END, so OnLButtonDown translates them.
UINT CEXLineTracker::HitTest(CPoint point) const
{
    if (m_rcStartGrip.PtInRect(point)) return HIT_START;
    if (m_rcMiddleGrip.PtInRect(point)) return HIT_MIDDLE;
    if (m_rcEndGrip.PtInRect(point)) return HIT_END;
    return HIT_NOTHING;
}

// With 5 by 5 grips and a line from (10, 10) to (50, 30), the start grip becomes (5, 5, 10, 10)
// and the end grip (50, 30, 55, 35). The middle grip is (27, 17, 32, 22), its corner coming from
// (60 - 5) / 2 and (40 - 5) / 2.
void CEXLineTracker::RecalcGripPos()
{
    const int sx = m_ptStart.x, sy = m_ptStart.y, ex = m_ptEnd.x, ey = m_ptEnd.y;
    const int w = m_nGripWidth, h = m_nGripHeight;
    m_rcStartGrip = CRect(sx, sy, sx + w, sy + h);
    m_rcEndGrip = CRect(ex, ey, ex + w, ey + h);
    // Each grip lies on the side of its point away from the other end.
    if (sx > ex) {
        m_rcEndGrip.OffsetRect(-w, 0);
    } else if (sx < ex) {
        m_rcStartGrip.OffsetRect(-w, 0);
    } else {
        m_rcStartGrip.OffsetRect(-w / 2, 0);
        m_rcEndGrip.OffsetRect(-w / 2, 0);
    }
    if (sy > ey) m_rcEndGrip.OffsetRect(0, -h);
    if (sy == ey) {
        m_rcStartGrip.OffsetRect(0, -h / 2);
        m_rcEndGrip.OffsetRect(0, -h / 2);
    } else {
        m_rcStartGrip.OffsetRect(0, -h);
    }
    const int mx = (sx + ex - w) / 2, my = (sy + ey - h) / 2;
    m_rcMiddleGrip = CRect(mx, my, mx + w, my + h);
}

void CEXLineTracker::DrawLine(CDC* dc, CPoint from, CPoint to)
{
    if (!dc) return;
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
}

void CEXLineTracker::Draw()
{
    const CTrackedWindow::Context context(m_tracked);
    CDC* dc = context.dc();
    if (!dc) return;
    CPen pen(PS_SOLID, 1, m_crLine);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        DrawLine(dc, m_ptStart, m_ptEnd);
    }
    CBrush brush(m_crGrip);
    for (const CRect* grip : {&m_rcStartGrip, &m_rcMiddleGrip, &m_rcEndGrip}) dc->FillRect(grip, &brush);
}

void CEXLineTracker::DrawTracker()
{
    const CTrackedWindow::Context context(m_tracked);
    CDC* dc = context.dc();
    if (!dc) return;
    // R2_NOT inverts the pixels under the pen, so the pen's colour has no effect here.
    const int oldRop = dc->SetROP2(R2_NOT);
    CPen pen(PS_DOT, 1, m_crLine);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        // Drawing inverts: the last rubber line drawn again goes away.
        if (m_prevRubber != Committed()) DrawLine(dc, m_prevRubber.start, m_prevRubber.end);
        DrawLine(dc, m_rubber.start, m_rubber.end);
    }
    dc->SetROP2(oldRop);
}

UINT CEXLineTracker::OnLButtonDown(UINT, LPARAM point)
{
    // Points left of or above the window's origin are negative.
    const CPoint at(GET_X_LPARAM(point), GET_Y_LPARAM(point));
    switch (HitTest(at)) {
    case HIT_START: m_nWorkMode = MODE_START; break;
    case HIT_MIDDLE: m_nWorkMode = MODE_MOVE; break;
    case HIT_END: m_nWorkMode = MODE_END; break;
    default: m_nWorkMode = MODE_IDLE; return MODE_IDLE;
    }
    m_prevRubber = Committed();
    m_ptPress = at;
    return m_nWorkMode;
}

UINT CEXLineTracker::OnMouseMove(UINT, LPARAM point)
{
    if (m_nWorkMode == MODE_IDLE) return 0;
    m_prevRubber = m_rubber;
    // Starts again from the committed line, because d is the whole way from the press point; added
    // to the last rubber line it would count earlier moves twice.
    m_rubber = Committed();
    const CPoint d(GET_X_LPARAM(point) - m_ptPress.x, GET_Y_LPARAM(point) - m_ptPress.y);
    if (m_nWorkMode & MODE_MOVE) {
        m_rubber.start += d;
        m_rubber.end += d;
    }
    // MODE_START (0x21) and MODE_END (0x22) share the bit 0x20, so each is compared in full; a
    // plain bit test would move both ends.
    if ((m_nWorkMode & MODE_START) == MODE_START) m_rubber.start += d;
    if ((m_nWorkMode & MODE_END) == MODE_END) m_rubber.end += d;
    DrawTracker();
    return m_nWorkMode;
}

UINT CEXLineTracker::OnLButtonUp(UINT, LPARAM)
{
    if (m_nWorkMode == MODE_IDLE) return 0;
    if (m_tracked.IsAlive()) m_tracked.Window()->Invalidate(TRUE);
    // The last move counts, not the release point.
    m_ptStart = m_rubber.start;
    m_ptEnd = m_rubber.end;
    RecalcGripPos();
    Draw();
    m_nWorkMode = MODE_IDLE;
    return 0;
}

LRESULT CEXLineTracker::MouseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return wendril::TrackerProc<CEXLineTracker>(hwnd, message, wParam, lParam, false);
}
