/*
 * Converts a view's logical extent to device pixels in SetScrollSizes and from then on scrolls in
 * pixels. The window's own scroll bars hold the current position; no member copies it. Bar
 * messages and the wheel meet in ScrollBy, a resize goes through UpdateBars, and both clamp the
 * position to the total less the client size. OnPrepareDC turns the position into a viewport
 * origin for painting. Totals start at zero, so nothing scrolls until SetScrollSizes has run.
 */
#include "ui/ScrollView.h"

#include "ui/ClientDC.h"
#include "ui/GdiConst.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace scroll_view {

// Logical units per inch of the metric modes.
double UnitsPerInch(int mapMode)
{
    // MM_LOMETRIC counts tenths of a millimetre and an inch is 25.4 mm, hence 254; MM_HIMETRIC
    // counts hundredths. Zero marks a mode without a metric scale, and callers must test for it
    // before they divide.
    switch (mapMode) {
    case MM_LOMETRIC: return 254.0;
    case MM_HIMETRIC: return 2540.0;
    default: return 0.0;
    }
}

// Rounds to the nearest pixel: 1000 MM_LOMETRIC units at 96 dpi are 1000 * 96 / 254 = 377.95,
// which gives 378.
int ToDevice(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

} // namespace scroll_view

// LOGPIXELSX serves both axes, so the horizontal resolution scales heights too. At 96 dpi
// MM_LOMETRIC gives 96 / 254, about 0.378.
double CScrollView::DeviceScale(CDC* dc, int mapMode)
{
    const double perInch = scroll_view::UnitsPerInch(mapMode);
    if (perInch == 0.0 || dc == nullptr)
        return 1.0;
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    return (dpi > 0 ? dpi : 96) / perInch;
}

// The pixel sizes are worked out here and nowhere else, so a change of resolution needs a new
// call.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line)
{
    m_nMapMode = mapMode;
    m_totalLog = total;
    double scale = 1.0;
    if (m_hWnd != nullptr) {
        CClientDC dc(this);
        scale = DeviceScale(&dc, mapMode);
    } else {
        // Without a window there is no context to ask, so 96 dpi is assumed.
        scale = scroll_view::UnitsPerInch(mapMode) > 0 ? 96.0 / scroll_view::UnitsPerInch(mapMode) : 1.0;
    }
    m_totalDev = SIZE{scroll_view::ToDevice(total.cx, scale), scroll_view::ToDevice(total.cy, scale)};
    m_pageDev = SIZE{page.cx > 0 ? scroll_view::ToDevice(page.cx, scale) : m_totalDev.cx / 10,
                     page.cy > 0 ? scroll_view::ToDevice(page.cy, scale) : m_totalDev.cy / 10};
    // The lower bound of 1 keeps the line buttons moving when the total is under 100 pixels and
    // its hundredth truncates to 0.
    m_lineDev = SIZE{std::max(1, line.cx > 0 ? scroll_view::ToDevice(line.cx, scale) : m_totalDev.cx / 100),
                     std::max(1, line.cy > 0 ? scroll_view::ToDevice(line.cy, scale) : m_totalDev.cy / 100)};
    UpdateBars();
}

void CScrollView::UpdateBars()
{
    if (m_hWnd == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    const SIZE view{client.right - client.left, client.bottom - client.top};
    const int bars[2] = {SB_HORZ, SB_VERT};
    const int totals[2] = {m_totalDev.cx, m_totalDev.cy};
    const int pages[2] = {view.cx, view.cy};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // nMax is inclusive: a total of 1000 pixels has the range 0 to 999. With a page of 300 the
        // thumb stops at 999 - 300 + 1 = 700, which equals maxPos.
        si.nMax = std::max(0, totals[i] - 1);
        si.nPage = static_cast<UINT>(std::max(0, pages[i]));
        const int maxPos = std::max(0, totals[i] - pages[i]);
        // A growing window pulls the position back: at 700 of 1000, a client that grows from 300
        // to 400 moves it to 600.
        si.nPos = std::clamp(GetScrollPos(bars[i]), 0, maxPos);
        SetScrollInfo(bars[i], &si, TRUE);
        ShowScrollBar(static_cast<UINT>(bars[i]), totals[i] > pages[i]);
    }
}

CPoint CScrollView::GetScrollPosition() const
{
    if (m_hWnd == nullptr)
        return CPoint(0, 0);
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::ScrollToPosition(POINT p)
{
    if (m_hWnd == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    // The inner max keeps the upper bound from going below 0 when the client is larger than the
    // total, as std::clamp requires.
    const int x = std::clamp(static_cast<int>(p.x), 0, std::max(0, m_totalDev.cx - (client.right - client.left)));
    const int y = std::clamp(static_cast<int>(p.y), 0, std::max(0, m_totalDev.cy - (client.bottom - client.top)));
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    Invalidate(FALSE);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr)
        return;
    dc->SetMapMode(m_nMapMode != 0 ? m_nMapMode : MM_TEXT);
    // Printing keeps its own origin, so a page does not depend on how far the screen view is
    // scrolled.
    if (info == nullptr && !IsPrinting(dc)) {
        const CPoint pos = GetScrollPosition();
        dc->SetViewportOrg(-pos.x, -pos.y);
    }
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

void CScrollView::ScrollBy(int bar, UINT code, UINT position)
{
    const bool horz = bar == SB_HORZ;
    const int line = horz ? m_lineDev.cx : m_lineDev.cy;
    RECT client{};
    GetClientRect(&client);
    const int page = horz ? client.right - client.left : client.bottom - client.top;
    const int total = horz ? m_totalDev.cx : m_totalDev.cy;
    int pos = GetScrollPos(bar);
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // The total lies past the last valid position; the clamp below brings it to total - page.
    case SB_BOTTOM: pos = total; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(position); break;
    default: return;
    }
    pos = std::clamp(pos, 0, std::max(0, total - page));
    // At either end of the range a further step changes nothing, and returning here saves the
    // repaint.
    if (pos == GetScrollPos(bar))
        return;
    SetScrollPos(bar, pos);
    Invalidate(FALSE);
}

void CScrollView::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // A non-null bar is a separate scroll bar control, not the window's own bar, so its message
    // goes to the base class.
    if (bar != nullptr)
        return CView::OnHScroll(code, position, bar);
    ScrollBy(SB_HORZ, code, position);
}

void CScrollView::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (bar != nullptr)
        return CView::OnVScroll(code, position, bar);
    ScrollBy(SB_VERT, code, position);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    // One wheel notch is 120, so a delta of -240 makes two line-down steps, each clamped by
    // ScrollBy.
    const int steps = delta / 120;
    for (int i = 0; i < std::abs(steps); ++i)
        ScrollBy(SB_VERT, steps > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}
