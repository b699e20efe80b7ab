#include "Wendril/EXScrollBar.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/EXScrollBarTheme.h"
#include "Wendril/ExMemDC.h"
#include "Wendril/IImage.h"
#include "ui/PaintDC.h"

#include <algorithm>

namespace ex_scroll_bar {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

} // namespace ex_scroll_bar

IMPLEMENT_DYNCREATE(CEXScrollBar, CScrollBar)

BEGIN_MESSAGE_MAP(CEXScrollBar, CScrollBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMsgMouseLeave)
    ON_WM_TIMER()
    ON_WM_ENABLE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CEXScrollBar::CEXScrollBar() = default;

CEXScrollBar::~CEXScrollBar() = default;

void CEXScrollBar::SetTheme(CEXScrollBarTheme* theme)
{
    m_pTheme = theme;
    if (theme && theme->m_pImageChannelV) {
        if (CEXResMngr* registry = theme->m_pImageChannelV->GetResMngr()) {
            m_moduleName = registry->GetResModuleNm();
            m_fZoom = registry->GetZoom();
        }
    }
    // A theme given to a live bar takes effect at once.
    if (m_hWnd && !m_bInit) {
        _init();
        Invalidate(FALSE);
    }
}

void CEXScrollBar::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXScrollBarTheme*>(theme)); }

bool CEXScrollBar::IsVertical() const { return m_hWnd && (GetStyle() & SBS_VERT) != 0; }

CRect CEXScrollBar::Span(int a, int b, const CRect& across) const
{
    return IsVertical() ? CRect(across.left, a, across.right, b) : CRect(a, across.top, b, across.bottom);
}

CRect* CEXScrollBar::Part(int hitCode)
{
    switch (hitCode) {
    case SB_HIT_PREV: return &m_rcPrev;
    case SB_HIT_NEXT: return &m_rcNext;
    case SB_HIT_THUMB: return &m_rcThumb;
    case SB_HIT_PAGEPREV: return &m_rcPagePrev;
    case SB_HIT_PAGENEXT: return &m_rcPageNext;
    default: return nullptr;
    }
}

CRect CEXScrollBar::GetPartRect(int hitCode) const
{
    const CRect* r = const_cast<CEXScrollBar*>(this)->Part(hitCode);
    return r ? *r : CRect();
}

int CEXScrollBar::HitTest(CPoint point) const
{
    for (int code = SB_HIT_PREV; code <= SB_HIT_PAGENEXT; ++code)
        if (GetPartRect(code).PtInRect(point)) return code;
    return SB_HIT_NONE;
}

int CEXScrollBar::GetButtonGapSize() const
{
    return m_imgButtons.GetBitmap() ? static_cast<int>(m_fZoom * 4 + 0.5f) : 0;
}

// The plain bar keeps the page within the range; a larger one would push the thumb out of its
// track.
CEXScrollBar::ScrollState CEXScrollBar::ReadScroll() const
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ScrollState s;
    if (!m_hWnd || !::GetScrollInfo(m_hWnd, SB_CTL, &si)) return s;
    s.min = si.nMin;
    s.max = si.nMax;
    s.pos = si.nPos;
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    s.page = static_cast<int>(range > 0 ? std::min<long long>(si.nPage, range) : static_cast<long long>(si.nPage));
    return s;
}

int CEXScrollBar::ButtonLength() const
{
    if (IsVertical()) return m_imgButtons.GetRows() > 0 ? m_imgButtons.GetHeight() / m_imgButtons.GetRows() : 0;
    return m_imgButtons.GetColumns() > 0 ? m_imgButtons.GetWidth() / m_imgButtons.GetColumns() : 0;
}

int CEXScrollBar::ThumbPictureLength() const
{
    if (IsVertical()) return m_imgThumb.GetRows() > 0 ? m_imgThumb.GetHeight() / m_imgThumb.GetRows() : 0;
    return m_imgThumb.GetColumns() > 0 ? m_imgThumb.GetWidth() / m_imgThumb.GetColumns() : 0;
}

int CEXScrollBar::Track() const { return (Start(m_rcNext) - End(m_rcPrev)) + 2 * GetButtonGapSize(); }

int CEXScrollBar::Movable() const { return std::max(0, Track() - m_nThumbSize); }

void CEXScrollBar::_init()
{
    if (m_bInit || !m_pTheme) return;
    const bool vertical = IsVertical();
    CEXResourceImage* holders[] = {&m_imgChannel, &m_imgButtons, &m_imgThumb, &m_imgGrip};
    struct Grid {
        UINT id;
        int cols, rows;
    };
    const Grid horizontal[] = {{IDB_CHANNEL_H, 4, 2}, {IDB_BUTTONS_H, 4, 4}, {IDB_THUMB_H, 12, 2}, {IDB_GRIP_H, 4, 2}};
    const Grid upright[] = {{IDB_CHANNEL_V, 4, 2}, {IDB_BUTTONS_V, 4, 4}, {IDB_THUMB_V, 4, 6}, {IDB_GRIP_V, 4, 2}};
    bool loaded = true;
    for (int i = 0; i < 4; ++i) {
        const Grid& g = vertical ? upright[i] : horizontal[i];
        holders[i]->SetModuleName(m_moduleName);
        loaded = holders[i]->LoadBitmapResource(g.id, g.cols, g.rows) && loaded;
    }
    m_crBk = kBackground;
    // Without its pictures the bar has no parts to show or press: it stays background only.
    m_bInit = loaded;
    _initDimensions();
}

void CEXScrollBar::_initDimensions()
{
    if (!m_bInit) return;
    CRect client;
    GetClientRect(&client);
    const int length = End(client) - Start(client);
    const int b = ButtonLength(), t = ThumbPictureLength(), g = GetButtonGapSize();
    m_rcPagePrev.SetRectEmpty();
    if (t + 2 * b < length) {
        m_nThumbSize = (length - 2 * b) / 3;
        m_rcPrev = Span(Start(client), Start(client) + b - g, client);
        m_rcNext = Span(End(client) + g - b, End(client), client);
        m_rcThumb = Span(Start(client) + b, Start(client) + b + m_nThumbSize, client);
        m_rcPageNext = Span(End(m_rcThumb), Start(m_rcNext), client);
        return;
    }
    // Too short for both buttons and a thumb: two half-length buttons.
    m_nThumbSize = 0;
    m_rcPrev = Span(Start(client), Start(client) + length / 2, client);
    m_rcNext = Span(End(client) - length / 2, End(client), client);
    m_rcThumb.SetRectEmpty();
    m_rcPageNext.SetRectEmpty();
}

void CEXScrollBar::_updateThumbSize()
{
    const ScrollState s = ReadScroll();
    const int track = Track();
    if (s.page == 0) {
        m_nThumbSize = track / 3;
    } else if (s.max < s.min) {
        m_nThumbSize = 0;
    } else {
        const double share = static_cast<double>(s.page) / (static_cast<double>(s.max) - s.min + 1);
        m_nThumbSize = std::max(static_cast<int>(share * track + 0.5), 3 * ThumbPictureLength());
    }
}

void CEXScrollBar::_calcThumbPosFromScrollPos()
{
    const ScrollState s = ReadScroll();
    const long long span = static_cast<long long>(s.max) - s.page - s.min + 1;
    if (s.max < s.min || span == 0) {
        m_nThumbPos = 0;
        return;
    }
    const double share = (static_cast<double>(s.pos) - s.min) / static_cast<double>(span);
    m_nThumbPos = std::clamp(static_cast<int>(share * Movable() + 0.5), 0, Movable());
}

int CEXScrollBar::_calcScrollPosFromThumbPos() const
{
    const ScrollState s = ReadScroll();
    if (s.max < s.min) return 0;
    const int movable = Movable();
    if (movable == 0) return s.min;
    const double span = static_cast<double>(s.max) - s.page - s.min + 1;
    return s.min + static_cast<int>(span * (static_cast<double>(m_nThumbPos) / movable) + 0.5);
}

int CEXScrollBar::_calcThumbPosFromScreenPos(CPoint client) const
{
    return std::clamp(m_nDragOffset + Along(client) - End(m_rcPrev), 0, Movable());
}

void CEXScrollBar::_updateRects()
{
    const int prevEnd = End(m_rcPrev), nextStart = Start(m_rcNext);
    if (3 * ThumbPictureLength() < nextStart - prevEnd) {
        m_rcPagePrev = Span(prevEnd, prevEnd + m_nThumbPos, m_rcPrev);
        m_rcThumb = Span(prevEnd + m_nThumbPos, prevEnd + m_nThumbPos + m_nThumbSize, m_rcPrev);
        m_rcPageNext = Span(End(m_rcThumb), nextStart, m_rcPrev);
        return;
    }
    m_rcPagePrev.SetRectEmpty();
    m_rcThumb.SetRectEmpty();
    m_rcPageNext.SetRectEmpty();
}

void CEXScrollBar::_send(int code, int position)
{
    CWnd* target = m_pBuddy ? m_pBuddy : GetParent();
    if (!target || !target->m_hWnd) return;
    const UINT message = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    target->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CEXScrollBar::_sendPressedMessage(bool released)
{
    const ScrollState s = ReadScroll();
    const int last = std::max(s.min, s.max - s.page + 1);
    int code = SB_LINEUP, position = s.pos, high = 0;
    if (released) {
        code = SB_ENDSCROLL;
        // Only a dragged thumb moves the position at the end; a button keeps what it set.
        if (m_nPressed == SB_HIT_THUMB) position = _calcScrollPosFromThumbPos();
    } else {
        switch (m_nPressed) {
        case SB_HIT_PREV: code = SB_LINEUP; position = std::max(s.pos - 1, s.min); break;
        case SB_HIT_NEXT: code = SB_LINEDOWN; position = std::min(s.pos + 1, last); break;
        case SB_HIT_THUMB: code = SB_THUMBTRACK; position = high = _calcScrollPosFromThumbPos(); break;
        case SB_HIT_PAGEPREV: code = SB_PAGEUP; position = std::max(s.pos - s.page, s.min); break;
        case SB_HIT_PAGENEXT: code = SB_PAGEDOWN; position = std::min(s.pos + s.page, last); break;
        default: break;
        }
    }
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = position;
    ::SetScrollInfo(m_hWnd, SB_CTL, &si, FALSE);
    _send(code, high);
}

void CEXScrollBar::_sendTrackingMessage(bool released)
{
    if (m_nPressed != SB_HIT_THUMB) return;
    _send(released ? SB_THUMBPOSITION : SB_THUMBTRACK, _calcScrollPosFromThumbPos());
}

int CEXScrollBar::_getCurState(int part) const
{
    if (!IsWindowEnabled()) return STATE_DISABLED;
    if (part == m_nPressed) return STATE_PRESSED;
    if (part == m_nHover) return STATE_HOVER;
    return STATE_NORMAL;
}

void CEXScrollBar::Invalidate(BOOL erase)
{
    if (!m_hWnd) return;
    CWnd::Invalidate(erase);
    UpdateWindow();
}

void CEXScrollBar::InvalidateRect(LPCRECT rect, BOOL erase)
{
    if (!m_hWnd) return;
    CWnd::InvalidateRect(rect, erase);
    UpdateWindow();
}

void CEXScrollBar::PreSubclassWindow()
{
    CScrollBar::PreSubclassWindow();
    _init();
}

int CEXScrollBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CScrollBar::OnCreate(cs) == -1) return -1;
    _init();
    return 0;
}

void CEXScrollBar::OnSize(UINT type, int cx, int cy)
{
    CScrollBar::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0 || !m_bInit) return;
    _initDimensions();
    // A shorter track must not leave the thumb beyond its end.
    m_nThumbPos = std::clamp(m_nThumbPos, 0, Movable());
    _updateRects();
    Invalidate(FALSE);
}

void CEXScrollBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CExMemDC memory(&dc, client.Width(), client.Height());
    if (!memory.IsReady()) return;
    _drawSelf(memory);
    memory.CopyTo(&dc);
}

void CEXScrollBar::_drawSelf(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBk);
    if (!m_bInit) return;
    _drawChannel(dc);
    _drawPrevButton(dc);
    _drawNextButton(dc);
    for (const int part : {SB_HIT_PAGEPREV, SB_HIT_PAGENEXT}) {
        const CRect r = GetPartRect(part);
        if (!r.IsRectEmpty())
            m_imgChannel.DrawUnitImage(dc, r.left, r.top, r.Width(), r.Height(), _getCurState(part), 0, ex_scroll_bar::kMagenta);
    }
    if (m_rcThumb.IsRectEmpty())
        _drawDisabledThumbButton(dc);
    else
        _drawThumbButton(dc, _getCurState(SB_HIT_THUMB));
}

void CEXScrollBar::_drawChannel(CDC& dc)
{
    const CRect track = Span(End(m_rcPrev), Start(m_rcNext), m_rcPrev);
    if (track.IsRectEmpty()) return;
    m_imgChannel.DrawUnitImage(dc, track.left, track.top, track.Width(), track.Height(), 0, 0, ex_scroll_bar::kMagenta);
}

void CEXScrollBar::_drawPrevButton(CDC& dc)
{
    if (m_rcPrev.IsRectEmpty()) return;
    m_imgButtons.DrawUnitImage(dc, m_rcPrev.left, m_rcPrev.top, m_rcPrev.Width(), m_rcPrev.Height(), _getCurState(SB_HIT_PREV), 0,
                               ex_scroll_bar::kMagenta);
}

void CEXScrollBar::_drawNextButton(CDC& dc)
{
    if (m_rcNext.IsRectEmpty()) return;
    m_imgButtons.DrawUnitImage(dc, m_rcNext.left, m_rcNext.top, m_rcNext.Width(), m_rcNext.Height(), _getCurState(SB_HIT_NEXT), 1,
                               ex_scroll_bar::kMagenta);
}

void CEXScrollBar::_drawThumbButton(CDC& dc, int state)
{
    const int g = GetButtonGapSize();
    CRect r = m_rcThumb;
    if (IsVertical()) r.OffsetRect(0, -g);
    else r.OffsetRect(-g, 0);
    const COLORREF key = ex_scroll_bar::kMagenta;
    if (IsVertical()) {
        const int p = std::min(ThumbPictureLength(), r.Height() / 2);
        m_imgThumb.DrawUnitImage(dc, r.left, r.top, r.Width(), p, state, 0, key);
        m_imgThumb.DrawUnitImage(dc, r.left, r.top + p, r.Width(), r.Height() - 2 * p, state, 1, key);
        m_imgThumb.DrawUnitImage(dc, r.left, r.bottom - p, r.Width(), p, state, 2, key);
    } else {
        const int p = std::min(ThumbPictureLength(), r.Width() / 2);
        m_imgThumb.DrawUnitImage(dc, r.left, r.top, p, r.Height(), 3 * state, 0, key);
        m_imgThumb.DrawUnitImage(dc, r.left + p, r.top, r.Width() - 2 * p, r.Height(), 3 * state + 1, 0, key);
        m_imgThumb.DrawUnitImage(dc, r.right - p, r.top, p, r.Height(), 3 * state + 2, 0, key);
    }
    if (m_imgGrip.GetColumns() <= 0 || m_imgGrip.GetRows() <= 0) return;
    const int gw = m_imgGrip.GetWidth() / m_imgGrip.GetColumns(), gh = m_imgGrip.GetHeight() / m_imgGrip.GetRows();
    if (r.Width() >= gw && r.Height() >= gh)
        m_imgGrip.DrawUnitImage(dc, r.left + (r.Width() - gw) / 2, r.top + (r.Height() - gh) / 2, gw, gh, state, 0, key);
}

void CEXScrollBar::_drawDisabledThumbButton(CDC& dc)
{
    if (m_imgThumb.GetColumns() <= 0 || m_imgThumb.GetRows() <= 0) return;
    const int x = (m_rcPrev.right + m_rcNext.left) / 2, y = (m_rcNext.top + m_rcPrev.bottom) / 2;
    const int p = m_imgThumb.GetWidth() / m_imgThumb.GetColumns(), q = m_imgThumb.GetHeight() / m_imgThumb.GetRows();
    const COLORREF key = ex_scroll_bar::kMagenta;
    if (IsVertical()) {
        m_imgThumb.DrawUnitImage(dc, x - p / 2, y - q, p, q, STATE_DISABLED, 0, key);
        m_imgThumb.DrawUnitImage(dc, x - p / 2, y, p, q, STATE_DISABLED, 2, key);
    } else {
        m_imgThumb.DrawUnitImage(dc, x - p, y - q / 2, p, q, 9, 0, key);
        m_imgThumb.DrawUnitImage(dc, x, y - q / 2, p, q, 10, 0, key);
    }
    if (m_imgGrip.GetColumns() <= 0) return;
    const int side = m_imgGrip.GetWidth() / m_imgGrip.GetColumns();
    m_imgGrip.DrawUnitImage(dc, x - side / 2, y - side / 2, side, side, STATE_DISABLED, 0, key);
}

void CEXScrollBar::OnLButtonDown(UINT, CPoint point)
{
    KillTimer(TIMER_DELAY);
    KillTimer(TIMER_REPEAT);
    m_nPressed = HitTest(point);
    if (m_nPressed == SB_HIT_NONE) return;
    m_nDragOffset = m_nThumbPos - (Along(point) - End(m_rcPrev));
    Invalidate(FALSE);
    _sendPressedMessage(false);
    SetCapture();
    if (m_nPressed != SB_HIT_THUMB) SetTimer(TIMER_DELAY, DELAY_MS);
}

void CEXScrollBar::OnLButtonUp(UINT, CPoint)
{
    if (m_nPressed == SB_HIT_NONE) return;
    KillTimer(TIMER_DELAY);
    KillTimer(TIMER_REPEAT);
    if (GetCapture() == this) ::ReleaseCapture();
    _sendTrackingMessage(true);
    _sendPressedMessage(true);
    m_nPressed = SB_HIT_NONE;
    Invalidate(FALSE);
}

void CEXScrollBar::OnMouseMove(UINT, CPoint point)
{
    if (m_nPressed == SB_HIT_THUMB) {
        const int old = _calcScrollPosFromThumbPos();
        m_nThumbPos = _calcThumbPosFromScreenPos(point);
        _updateRects();
        Invalidate(FALSE);
        if (_calcScrollPosFromThumbPos() != old) _sendTrackingMessage(false);
        return;
    }
    const int hover = HitTest(point);
    if (hover != m_nHover) {
        m_nHover = hover;
        Invalidate(FALSE);
    }
    TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&leave);
}

LRESULT CEXScrollBar::OnMsgMouseLeave(WPARAM, LPARAM)
{
    m_nHover = SB_HIT_NONE;
    Invalidate(FALSE);
    return 0;
}

void CEXScrollBar::OnTimer(UINT_PTR id)
{
    if (id != TIMER_DELAY && id != TIMER_REPEAT) {
        CScrollBar::OnTimer(id);
        return;
    }
    // The cursor counts by its place along the bar, wherever it is across.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (IsVertical()) cursor.x = client.CenterPoint().x;
    else cursor.y = client.CenterPoint().y;
    if (m_nPressed != SB_HIT_NONE && HitTest(cursor) == m_nPressed) {
        Invalidate(FALSE);
        _sendPressedMessage(false);
    }
    if (id == TIMER_DELAY) {
        KillTimer(TIMER_DELAY);
        SetTimer(TIMER_REPEAT, REPEAT_MS);
    }
}

void CEXScrollBar::OnEnable(BOOL) { Invalidate(FALSE); }

void CEXScrollBar::OnDestroy()
{
    KillTimer(TIMER_REPEAT);
    KillTimer(TIMER_DELAY);
    CScrollBar::OnDestroy();
}

void CEXScrollBar::RepaintAfterScrollChange(UINT message)
{
    if (!m_bInit) return;
    // A range or page changes the thumb's length as well as its place.
    if (message != SBM_SETPOS) _updateThumbSize();
    _calcThumbPosFromScrollPos();
    _updateRects();
    Invalidate(FALSE);
}

LRESULT CEXScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
    case SBM_ENABLE_ARROWS:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO: {
        const bool redraw = message != SBM_SETSCROLLINFO || wParam != 0;
        if (redraw) SetRedraw(FALSE);
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        if (redraw) {
            SetRedraw(TRUE);
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        }
        if (message != SBM_ENABLE_ARROWS) RepaintAfterScrollChange(message);
        return result;
    }
    case SBM_SETRANGE: {
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        RepaintAfterScrollChange(message);
        return result;
    }
    default: break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}
