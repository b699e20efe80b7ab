/*
 * Keeps a window's content in a bitmap of the client's size and repaints from that copy, so a
 * moving drag does not need the content drawn again. RecalcLayout asks the derived window for its
 * scroll size, settles the bars and marks the copy stale; EnsureCache redraws a stale copy on the
 * next paint or capture. Mouse messages become either pans, which move the scroll position, or
 * drags, which move an end point over the copy. Content and drag points are in scrolled pixels,
 * the copy and the window in client pixels, and the scroll position converts between them.
 */
#include "pennard/VyxBaseCtrl.h"

#include "ui/BitmapDC.h"
#include "ui/ClientDC.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>
#include <set>
#include <string>

BEGIN_MESSAGE_MAP(VyxBaseCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace pennard_base {

constexpr int kScrollLine = 20;

// Registers a window class of the name once per process.
void RegisterCtrlClass(const CString& name)
{
    static std::set<std::wstring> registered;
    // The insert reports false for a name already in the set, which makes later windows of the
    // same class skip the registration.
    if (!registered.insert(name.GetString()).second)
        return;
    // The class has no background brush, since the paint phases fill the background themselves.
    WNDCLASSW wc{CS_DBLCLKS, ::DefWindowProcW, 0, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW), nullptr,
                 nullptr, name.GetString()};
    ::RegisterClassW(&wc);
}

// Accepts the two points in any order. The 1 is added because a rectangle's right and bottom edges
// lie outside it. Points (10, 40) and (30, 20) with margin 12 give (10, 20, 31, 41), widened to
// (-2, 8, 43, 53).
CRect NormalisedSpan(CPoint a, CPoint b, int margin)
{
    CRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    r.InflateRect(margin, margin);
    return r;
}

} // namespace pennard_base

VyxBaseCtrl::VyxBaseCtrl(const wchar_t* className) : m_strClassName(className ? className : L"VyxBaseCtrl") {}

VyxBaseCtrl::~VyxBaseCtrl() = default;

BOOL VyxBaseCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    pennard_base::RegisterCtrlClass(m_strClassName);
    style |= WS_HSCROLL | WS_VSCROLL;
    if (parent)
        style |= WS_CHILD;
    if (!CreateEx(0, m_strClassName.GetString(), m_strClassName.GetString(), style, rect, parent, id))
        return FALSE;
    // Bars show only when the content needs them.
    ShowScrollBar(SB_BOTH, FALSE);
    // The flags must match the hidden bars before the layout runs, because GetMyClientRect adds a
    // bar's size for each flag that is set.
    m_bHorzShown = m_bVertShown = false;
    RecalcLayout(1);
    return TRUE;
}

void VyxBaseCtrl::Refresh()
{
    // Set even without a window, so the first paint after Create draws the current content.
    m_bCacheStale = true;
    if (m_hWnd)
        Invalidate(FALSE);
}

int VyxBaseCtrl::GetHScrollBarHeight() const { return ::GetSystemMetrics(SM_CYHSCROLL); }

int VyxBaseCtrl::GetVScrollBarWidth() const { return ::GetSystemMetrics(SM_CXVSCROLL); }

void VyxBaseCtrl::SetPaneGrid(int columns, int rows)
{
    // At least 1, because PaneSize and ApplyScrollBars divide by both numbers. The bars follow at
    // the next RecalcLayout.
    m_nPaneColumns = std::max(1, columns);
    m_nPaneRows = std::max(1, rows);
}

void VyxBaseCtrl::SetBackColor(COLORREF color)
{
    m_crBack = color;
    Refresh();
}

CRect VyxBaseCtrl::GetMyClientRect()
{
    CRect client(0, 0, 0, 0);
    if (!m_hWnd)
        return client;
    GetClientRect(&client);
    // The bars' room belongs to the client as the layout sees it.
    if (m_bVertShown)
        client.right += GetVScrollBarWidth();
    if (m_bHorzShown)
        client.bottom += GetHScrollBarHeight();
    return client;
}

void VyxBaseCtrl::RecalcLayout(int redraw)
{
    // Showing or hiding a bar resizes the client, and the resulting WM_SIZE comes back here
    // through OnSize; the flag stops that nested call.
    if (!redraw || !m_hWnd || m_bInLayout)
        return;
    m_bInLayout = true;
    const CRect client = GetMyClientRect();
    m_sizeScroll = OnRecalcLayout(client.Width(), client.Height());
    // Starts as the whole client without bars; ApplyScrollBars then takes off the room of the bars
    // it shows.
    m_sizeView = CSize(client.Width(), client.Height());
    ApplyScrollBars();
    m_bInLayout = false;
    Refresh();
}

CSize VyxBaseCtrl::OnRecalcLayout(int cx, int cy) { return CSize(cx, cy); }

CSize VyxBaseCtrl::PaneSize() const
{
    return CSize(m_sizeView.cx / m_nPaneColumns, m_sizeView.cy / m_nPaneRows);
}

void VyxBaseCtrl::ApplyScrollBars()
{
    bool horz = false, vert = false;
    if (!m_bNoScrollBar) {
        // A shown bar narrows the other direction, which may then need its bar too.
        const CSize client = m_sizeView;
        // Example with one pane, a client of 300 x 200, bars of 17 and content of 290 x 250: the
        // width fits at first, the height does not, and the vertical bar leaves 283. As 290 no
        // longer fits, the horizontal bar appears too and the view is 283 x 183. This second test
        // can only succeed when the vertical bar is already on, so that one needs no second look.
        horz = m_sizeScroll.cx > client.cx / m_nPaneColumns;
        int height = client.cy - (horz ? GetHScrollBarHeight() : 0);
        vert = m_sizeScroll.cy > height / m_nPaneRows;
        const int width = client.cx - (vert ? GetVScrollBarWidth() : 0);
        if (!horz && m_sizeScroll.cx > width / m_nPaneColumns) {
            horz = true;
            height -= GetHScrollBarHeight();
        }
        m_sizeView = CSize(width, height);
    }
    const CSize pane = PaneSize();
    const int totals[2] = {m_sizeScroll.cx, m_sizeScroll.cy};
    const int pages[2] = {pane.cx, pane.cy};
    const bool shown[2] = {horz, vert};
    const int bars[2] = {SB_HORZ, SB_VERT};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range includes its last value, hence the - 1. For a total of 500 and a page of 200
        // the bar's furthest position is 499 - 200 + 1 = 300, the same limit that SetScrollPosEx
        // applies.
        si.nMax = std::max(0, totals[i] - 1);
        si.nPage = static_cast<UINT>(std::max(0, pages[i]));
        si.nPos = i == 0 ? m_ptScroll.x : m_ptScroll.y;
        SetScrollInfo(bars[i], &si, TRUE);
        // SetScrollInfo may change a bar's visibility by itself, so the decision made above is
        // applied after it.
        ShowScrollBar(static_cast<UINT>(bars[i]), shown[i]);
    }
    m_bHorzShown = horz;
    m_bVertShown = vert;
    // The content may have shrunk or the pane grown, so the old position is clamped again to the
    // new limits.
    SetScrollPosEx(m_ptScroll);
}

void VyxBaseCtrl::SetScrollPosEx(CPoint position)
{
    const CSize pane = PaneSize();
    // The inner max keeps the upper limit at 0 when the content is smaller than the pane, as
    // std::clamp needs a lower limit not above the upper one.
    const CPoint clamped(std::clamp(static_cast<int>(position.x), 0, std::max(0, m_sizeScroll.cx - pane.cx)),
                         std::clamp(static_cast<int>(position.y), 0, std::max(0, m_sizeScroll.cy - pane.cy)));
    const bool moved = clamped != m_ptScroll;
    m_ptScroll = clamped;
    if (!m_hWnd)
        return;
    SetScrollPos(SB_HORZ, m_ptScroll.x);
    SetScrollPos(SB_VERT, m_ptScroll.y);
    // The content is the same, only drawn from elsewhere.
    if (moved) {
        // The bitmap holds only the part shown, so a new position has to be drawn again.
        m_bCacheStale = true;
        Invalidate(FALSE);
    }
}

void VyxBaseCtrl::SetDragMode(int mode)
{
    // A running drag is ended at its last point before the mode changes, so its final adjustment
    // still goes by the old mode.
    if (m_bDragging)
        UpdateDrag(m_ptDragEnd, 1);
    m_nDragMode = mode;
    if (m_hWnd)
        OnResetCursor();
}

void VyxBaseCtrl::SetCurrentCursor(HCURSOR cursor)
{
    m_bCursorHidden = false;
    m_hCursor = cursor;
    if (m_hWnd)
        OnResetCursor();
}

void VyxBaseCtrl::SetCurrentCursorType(int type)
{
    // Hiding needs a flag of its own because a null m_hCursor already stands for the arrow.
    m_bCursorHidden = type == VYX_CURSOR_HIDDEN;
    const wchar_t* shape = IDC_ARROW;
    switch (type) {
    case VYX_CURSOR_CROSS: shape = IDC_CROSS; break;
    case VYX_CURSOR_SIZE_WE: shape = IDC_SIZEWE; break;
    case VYX_CURSOR_SIZE_NS: shape = IDC_SIZENS; break;
    case VYX_CURSOR_SIZE_ALL: shape = IDC_SIZEALL; break;
    default: break;
    }
    m_hCursor = ::LoadCursorW(nullptr, shape);
    if (m_hWnd)
        OnResetCursor();
}

void VyxBaseCtrl::OnResetCursor()
{
    if (m_bCursorHidden) {
        ::SetCursor(nullptr);
        return;
    }
    ::SetCursor(m_hCursor ? m_hCursor : ::LoadCursorW(nullptr, IDC_ARROW));
}

void VyxBaseCtrl::OnUpdatePan(POINT, int, int) {}

int VyxBaseCtrl::HitTest(CPoint) { return -1; }

bool VyxBaseCtrl::EnsureCache(CDC* reference, CSize size)
{
    // An empty client, as in a minimised window, has no bitmap to make.
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    // A bitmap is kept until the client's size changes; a new one has no content yet and is
    // therefore marked stale.
    if (!m_bmpCache.GetSafeHandle() || m_sizeCache != size) {
        m_bmpCache.DeleteObject();
        if (!m_bmpCache.CreateCompatibleBitmap(reference, size.cx, size.cy))
            return false;
        m_sizeCache = size;
        m_bCacheStale = true;
    }
    if (!m_bCacheStale)
        return true;
    CBitmapDC cache(*reference, m_bmpCache);
    if (!cache.IsReady())
        return false;
    const CRect shown(m_ptScroll, size);
    // Moves the origin so that the content point at the scroll position lands on pixel (0, 0):
    // with a vertical scroll of 120, content at y = 130 is drawn at y = 10.
    cache.dc().SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    RenderContent(&cache.dc(), shown);
    cache.dc().SetViewportOrg(0, 0);
    // Cleared after the drawing, so a Refresh called from within the paint phases does not leave
    // the copy stale.
    m_bCacheStale = false;
    return true;
}

void VyxBaseCtrl::RenderContent(CDC* dc, CRect rect)
{
    if (OnDrawPrepare(dc, rect)) {
        OnDrawBackground(dc, rect);
        OnDraw(dc, rect);
    } else {
        OnDrawNothing(dc, rect);
    }
}

void VyxBaseCtrl::RenderDrag(CDC* dc, CRect rect)
{
    // The copy has to go down first, since it covers whatever the frame held, the drag included.
    OnDragErase(dc, rect, m_ptScroll);
    if (m_bDragging)
        OnDragDraw(m_nDragShape, dc, rect, m_ptDragStart, m_ptDragEnd);
}

BOOL VyxBaseCtrl::OnDrawPrepare(CDC*, CRect) { return TRUE; }

void VyxBaseCtrl::OnDrawBackground(CDC* dc, CRect rect) { dc->FillSolidRect(&rect, m_crBack); }

void VyxBaseCtrl::OnDraw(CDC*, CRect) {}

void VyxBaseCtrl::OnDrawNothing(CDC* dc, CRect rect) { dc->FillSolidRect(&rect, m_crBack); }

void VyxBaseCtrl::OnDrawNoneCaptured(CDC* dc, CRect rect)
{
    dc->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    RenderContent(dc, rect);
    dc->SetViewportOrg(0, 0);
}

void VyxBaseCtrl::OnPaint()
{
    // Constructed before any return, because it validates the update region; without that Windows
    // would keep sending WM_PAINT.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (!EnsureCache(&paint, client.Size())) {
        // This path draws the content alone, without a running drag.
        OnDrawNoneCaptured(&paint, CRect(m_ptScroll, client.Size()));
        return;
    }
    // The frame shown is the cached content with the drag over it.
    CBitmapDC frame(paint, client.Width(), client.Height());
    if (!frame.IsReady())
        return;
    RenderDrag(&frame.dc(), CRect(m_ptScroll, client.Size()));
    // The finished frame reaches the window in a single copy, so the state between erasing and
    // drawing the drag is never visible.
    paint.BitBlt(0, 0, client.Width(), client.Height(), &frame.dc(), 0, 0, SRCCOPY);
}

void VyxBaseCtrl::OnDragErase(CDC* dc, CRect rect, CPoint scroll)
{
    CClientDC reference(this);
    CBitmapDC cache(reference, m_bmpCache);
    if (!cache.IsReady())
        return;
    // The copy and the frame both use client pixels, so one rectangle serves as source and target.
    const CRect local = rect - scroll;
    dc->BitBlt(local.left, local.top, local.Width(), local.Height(), &cache.dc(), local.left, local.top, SRCCOPY);
}

void VyxBaseCtrl::OnDragDraw(int shape, CDC* dc, CRect rect, CPoint start, CPoint end)
{
    if (shape == VYX_DRAG_SHAPE_NONE)
        return;
    // Shapes above FRAME, the corner among them, go to the custom hook, whose points are still in
    // scrolled pixels.
    if (shape > VYX_DRAG_SHAPE_FRAME) {
        OnDragDrawCustom(shape, dc, rect, start, end);
        return;
    }
    CPen pen(PS_SOLID, m_nDragPenWidth, RGB(255, 0, 0));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    // The frame's context is not moved, so the scroll position is taken off here.
    const CPoint a(start.x - m_ptScroll.x, start.y - m_ptScroll.y), b(end.x - m_ptScroll.x, end.y - m_ptScroll.y);
    if (shape == VYX_DRAG_SHAPE_LINE) {
        dc->MoveTo(a);
        dc->LineTo(b);
    } else {
        // The hollow brush leaves the content inside the frame visible.
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        dc->Rectangle(CRect(a, b));
    }
}

void VyxBaseCtrl::OnDragDrawCustom(int, CDC*, CRect, CPoint, CPoint) {}

BOOL VyxBaseCtrl::OnDragAccept(int mode, int, CPoint, CPoint, int) { return mode != 0; }

void VyxBaseCtrl::OnDragStarted(CPoint) {}

void VyxBaseCtrl::OnDragAdjust(int mode, int finishing, CPoint start, CPoint& end, int&)
{
    if (mode != 1)
        return;
    // From start (50, 80) and end (120, 95), 1 gives (120, 80) and 2 gives (50, 95). Mouse moves
    // pass 0, so the end follows the mouse freely until the drag finishes.
    if (finishing == 1)
        end.y = start.y;
    else if (finishing == 2)
        end.x = start.x;
}

void VyxBaseCtrl::OnDragPrepare(CPoint oldStart, CPoint oldEnd, CPoint start, CPoint end, CRect& erase,
                                CRect& draw)
{
    // Wide enough for the pen and an arrow head at the end.
    const int margin = m_nDragPenWidth * 8 + 4;
    // A pen of width 3 gives a margin of 28. An override that draws further out than this has to
    // widen the rectangles too, or parts of its shape stay behind or are missing.
    erase = pennard_base::NormalisedSpan(oldStart, oldEnd, margin);
    draw = pennard_base::NormalisedSpan(start, end, margin);
}

void VyxBaseCtrl::OnDragFinished(CPoint, CPoint) {}

void VyxBaseCtrl::InvalidateScrolled(const CRect& scrolled)
{
    const CRect local = scrolled - m_ptScroll;
    InvalidateRect(&local, FALSE);
}

void VyxBaseCtrl::UpdateDrag(CPoint point, int finish)
{
    CPoint end = point;
    int shape = m_nDragShape;
    OnDragAdjust(m_nDragMode, finish, m_ptDragStart, end, shape);
    CRect erase, draw;
    // Called while m_ptDragEnd still holds the previous end, the only record of where the old
    // shape lies.
    OnDragPrepare(m_ptDragStart, m_ptDragEnd, m_ptDragStart, end, erase, draw);
    m_ptDragEnd = end;
    m_nDragShape = shape;
    if (finish) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged
        // would otherwise finish the same drag a second time.
        m_bDragging = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (m_hWnd) {
        InvalidateScrolled(erase);
        InvalidateScrolled(draw);
    }
    // Called last, so the hook finds the drag over and the final points stored.
    if (finish)
        OnDragFinished(m_ptDragStart, m_ptDragEnd);
}

void VyxBaseCtrl::UpdatePan(CPoint point)
{
    const CPoint before = m_ptScroll;
    // Works from the values saved at the button press, so no rounding or clamping adds up over
    // many moves. With the press at y = 100, a scroll of 50 and the mouse now at 80, the new
    // scroll is 50 - (80 - 100) = 70.
    SetScrollPosEx(m_ptPanScroll - (point - m_ptPanStart));
    // Reports the distance really moved after clamping, and nothing when the content is already at
    // its edge.
    if (m_ptScroll != before)
        OnUpdatePan(m_ptScroll, m_ptScroll.x - before.x, m_ptScroll.y - before.y);
}

int VyxBaseCtrl::DrawCapturedBitmapEx(CDC* dc, int x, int y, int width, int height, int srcX, int srcY)
{
    if (!m_hWnd || !dc || width <= 0 || height <= 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    CClientDC reference(this);
    if (!EnsureCache(&reference, client.Size()))
        return 0;
    CBitmapDC cache(reference, m_bmpCache);
    if (!cache.IsReady())
        return 0;
    // Copies from the cached content, so a running drag is not part of the result.
    return dc->BitBlt(x, y, width, height, &cache.dc(), srcX, srcY, SRCCOPY) ? 1 : 0;
}

int VyxBaseCtrl::Capture(CBitmap& bitmap, int x, int y, int width, int height)
{
    return OnCaptureScreen(bitmap, x, y, width, height);
}

int VyxBaseCtrl::CaptureAll(CBitmap& bitmap)
{
    if (!m_hWnd)
        return 0;
    CRect client;
    GetClientRect(&client);
    return Capture(bitmap, 0, 0, client.Width(), client.Height());
}

int VyxBaseCtrl::OnCaptureScreen(CBitmap& bitmap, int x, int y, int width, int height)
{
    if (!m_hWnd || width <= 0 || height <= 0 || x < 0 || y < 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    // The rectangle must lie wholly inside the client and is not trimmed: with a width of 300, x =
    // 250 and width = 60 end at 310 and give 0.
    if (x + width > client.Width() || y + height > client.Height())
        return 0;
    CClientDC reference(this);
    if (!EnsureCache(&reference, client.Size()))
        return 0;
    // The caller's bitmap is replaced from here on; the refusals above leave it as it was.
    bitmap.DeleteObject();
    if (!bitmap.CreateCompatibleBitmap(&reference, width, height))
        return 0;
    CBitmapDC cache(reference, m_bmpCache);
    CBitmapDC target(reference, bitmap);
    if (!cache.IsReady() || !target.IsReady())
        return 0;
    return target.dc().BitBlt(0, 0, width, height, &cache.dc(), x, y, SRCCOPY) ? 1 : 0;
}

void VyxBaseCtrl::OnPopup(UINT, CPoint) {}

// Claims the erasing as done, since OnPaint covers the whole client and a separate erase would
// flicker.
BOOL VyxBaseCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void VyxBaseCtrl::OnSize(UINT, int, int) { RecalcLayout(1); }

void VyxBaseCtrl::ScrollByCode(int bar, UINT code, UINT position)
{
    const bool horz = bar == SB_HORZ;
    const CSize pane = PaneSize();
    const int page = horz ? pane.cx : pane.cy;
    int pos = horz ? m_ptScroll.x : m_ptScroll.y;
    switch (code) {
    // The horizontal codes have the same values as these vertical ones, so one switch serves both
    // bars. No case checks limits, as SetScrollPosEx clamps the result; that is also why SB_BOTTOM
    // can pass the full content size.
    case SB_LINEUP: pos -= pennard_base::kScrollLine; break;
    case SB_LINEDOWN: pos += pennard_base::kScrollLine; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = horz ? m_sizeScroll.cx : m_sizeScroll.cy; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(position); break;
    default: return;
    }
    SetScrollPosEx(horz ? CPoint(pos, m_ptScroll.y) : CPoint(m_ptScroll.x, pos));
}

void VyxBaseCtrl::OnHScroll(UINT code, UINT position, CScrollBar*) { ScrollByCode(SB_HORZ, code, position); }

void VyxBaseCtrl::OnVScroll(UINT code, UINT position, CScrollBar*) { ScrollByCode(SB_VERT, code, position); }

BOOL VyxBaseCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // One notch is 120 units and moves three lines of 20 pixels. A delta of -240 gives -2 * 3 * 20
    // = -120, so the content scrolls down by 120.
    SetScrollPosEx(CPoint(m_ptScroll.x, m_ptScroll.y - delta / WHEEL_DELTA * 3 * pennard_base::kScrollLine));
    return TRUE;
}

void VyxBaseCtrl::OnLButtonDown(UINT, CPoint point)
{
    const CPoint scrolled = point + m_ptScroll;
    if (m_nDragMode == 0) {
        m_bPanning = true;
        // Kept in client pixels, unlike drag points: panning changes the scroll position, so a
        // scrolled point would shift under a mouse at rest.
        m_ptPanStart = point;
        m_ptPanScroll = m_ptScroll;
        SetCapture();
        return;
    }
    if (!OnDragAccept(m_nDragMode, m_nDragShape, scrolled, scrolled, HitTest(scrolled)))
        return;
    m_bDragging = true;
    m_ptDragStart = m_ptDragEnd = scrolled;
    // With the capture, moves and the release arrive here even when the mouse leaves the window.
    SetCapture();
    OnDragStarted(scrolled);
}

void VyxBaseCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging)
        UpdateDrag(point + m_ptScroll, 0);
    else if (m_bPanning)
        UpdatePan(point);
}

void VyxBaseCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (m_bDragging) {
        UpdateDrag(point + m_ptScroll, 1);
    } else if (m_bPanning) {
        UpdatePan(point);
        // Cleared before the capture is released, as UpdateDrag does with its own flag.
        m_bPanning = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void VyxBaseCtrl::OnCaptureChanged(CWnd* wnd)
{
    // Losing the mouse to another window ends what the button began.
    if (wnd != this) {
        // No mouse point comes with this message, so the drag finishes at the last end it had.
        if (m_bDragging)
            UpdateDrag(m_ptDragEnd, 1);
        m_bPanning = false;
    }
}

void VyxBaseCtrl::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_bPopup)
        OnPopup(flags, point);
}

BOOL VyxBaseCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Borders and scroll bars keep the system's cursors; only the client takes the one chosen
    // here.
    if (hitTest != HTCLIENT)
        return static_cast<BOOL>(Default());
    OnResetCursor();
    return TRUE;
}
