/*
 * Paints the scroll bars in the frame of plain windows and turns mouse presses on them into
 * WM_HSCROLL and WM_VSCROLL. The geometry is worked out anew from the window's scroll values each
 * time, so painting and hit testing agree. A press records bar, part and cursor in the window's
 * scrollTrack, where a bar below 0 means that none is held; later mouse events and a repeat timer
 * work from that record until the left button is released. The scroll position nPos is only read
 * here: the window has to move it in answer to the messages.
 */
#include "ui/detail/NcScrollBar.h"

#include "ui/Gdi.h"
#include "ui/GdiConst.h"

#include <QTimer>

#include <algorithm>

namespace ui::detail {

namespace {

// In order along the bar. Step uses these values as indexes into its table of scroll codes, so
// both must change together.
enum Part { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

constexpr int kMinThumb = 8;
constexpr int kRepeatDelay = 400;  // ms before a held arrow or track repeats
constexpr int kRepeatRate = 50;

// A bar's extent in window coordinates and its parts along it, from its start.
struct Parts {
    QRect box;
    bool horizontal = false;
    int length = 0;
    int arrow = 0;
    int thumb = 0;
    int thumbLength = 0;  // 0: nothing to scroll or no room, so no thumb
};

// The highest position that still shows a full page: 0 to 99 with a page of 10 gives 90. A page of
// 0 counts like 1, and a page larger than the range gives nMin.
int MaxPos(const SCROLLINFO& s) { return std::max(s.nMin, s.nMax - std::max(0, static_cast<int>(s.nPage) - 1)); }

bool Shown(const WindowObj& w, int bar)
{
    return (w.style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) && w.scrollShown[bar];
}

// The position is passed in because a dragged thumb is painted at nTrackPos while hits are tested
// at nPos. With a track of 100 pixels, a range of 0 to 99 and a page of 10, the thumb is 10 long
// and position 45 puts it 45 pixels after the arrow.
Parts PartsOf(const WindowObj& w, int bar, int pos)
{
    Parts p;
    p.horizontal = bar == SB_HORZ;
    p.box = p.horizontal ? QRect(w.client.left(), w.client.bottom() + 1, w.client.width(), kScrollBarSize)
                         : QRect(w.client.right() + 1, w.client.top(), kScrollBarSize, w.client.height());
    p.length = p.horizontal ? p.box.width() : p.box.height();
    // On a bar too short for two full arrows each gets half, which leaves no room for a thumb.
    p.arrow = std::min(kScrollBarSize, p.length / 2);
    const int track = p.length - 2 * p.arrow;
    const SCROLLINFO& s = w.scroll[bar];
    const long long span = static_cast<long long>(MaxPos(s)) - s.nMin;
    if (span <= 0) return p;
    const long long range = static_cast<long long>(s.nMax) - s.nMin + 1;
    const int length = std::max(kMinThumb, s.nPage ? static_cast<int>(track * static_cast<long long>(s.nPage) / range)
                                                   : kScrollBarSize);
    if (length > track) return p;
    p.thumbLength = length;
    p.thumb = p.arrow + static_cast<int>((track - length) * (std::clamp(pos, s.nMin, MaxPos(s)) - s.nMin) / span);
    return p;
}

int Along(const Parts& p, QPoint at) { return p.horizontal ? at.x() - p.box.left() : at.y() - p.box.top(); }

int PartAt(const Parts& p, QPoint at)
{
    // Without a thumb even the arrows count as no part, so a bar with nothing to scroll does not
    // react.
    if (!p.box.contains(at) || p.thumbLength == 0) return kNone;
    const int along = Along(p, at);
    if (along < p.arrow) return kLineUp;
    if (along >= p.length - p.arrow) return kLineDown;
    if (along < p.thumb) return kPageUp;
    return along >= p.thumb + p.thumbLength ? kPageDown : kThumb;
}

// The stretch from one offset up to, but not including, another, across the bar's full thickness.
// The +1 turns QRect's inclusive edge into RECT's exclusive one.
RECT Span(const Parts& p, int from, int to)
{
    const QRect& b = p.box;
    return p.horizontal ? RECT{b.left() + from, b.top(), b.left() + to, b.bottom() + 1}
                        : RECT{b.left(), b.top() + from, b.right() + 1, b.top() + to};
}

void Button(HDC dc, RECT r, bool pressed)
{
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void PaintBar(HDC dc, const WindowObj& w, int bar)
{
    const WindowObj::ScrollTrack& t = w.scrollTrack;
    const bool tracked = t.bar == bar;
    // A thumb being dragged follows the cursor even if the window has not taken over the new
    // position yet.
    const Parts p = PartsOf(w, bar, tracked && t.part == kThumb ? w.scroll[bar].nTrackPos : w.scroll[bar].nPos);
    const RECT all = Span(p, 0, p.length);
    FillRect(dc, &all, GetSysColorBrush(COLOR_SCROLLBAR));
    const COLORREF arrow = GetSysColor(p.thumbLength ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const RECT first = Span(p, 0, p.arrow), last = Span(p, p.length - p.arrow, p.length);
    Button(dc, first, tracked && t.part == kLineUp);
    DrawArrow(dc, first, p.horizontal, !p.horizontal, arrow);
    Button(dc, last, tracked && t.part == kLineDown);
    DrawArrow(dc, last, p.horizontal, p.horizontal, arrow);
    if (p.thumbLength) Button(dc, Span(p, p.thumb, p.thumb + p.thumbLength), false);
}

void Redraw(WindowObj& w)
{
    w.ncDirty = true;
    if (w.widget) w.widget->update();
}

// The message has only 16 bits for the position: 70000 arrives as 4464, while nTrackPos keeps the
// full value. The handler runs before this returns and may destroy the window.
void Notify(HWND hwnd, int bar, int code, int pos)
{
    SendMessageW(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

// An arrow or the track held: one step while the cursor stays on the part pressed (the page
// steps stop where the thumb reaches the cursor).
void Step(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    // The timer can fire after the window has gone or the hold has ended, so both are looked up
    // afresh.
    if (!w || w->scrollTrack.bar < 0) return;
    const WindowObj::ScrollTrack& t = w->scrollTrack;
    const Parts p = PartsOf(*w, t.bar, w->scroll[t.bar].nPos);
    if (PartAt(p, t.cursor - ScreenRect(*w).topLeft()) != t.part) return;
    // Indexed by Part. The entries for no part and for the thumb are not reached, as neither
    // starts the repeat. Left and right share the codes of up and down.
    static constexpr int kCodes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    Notify(hwnd, t.bar, kCodes[t.part], 0);
}

void Drag(HWND hwnd, WindowObj& w)
{
    WindowObj::ScrollTrack& t = w.scrollTrack;
    SCROLLINFO& s = w.scroll[t.bar];
    const Parts p = PartsOf(w, t.bar, s.nPos);
    const int room = p.length - 2 * p.arrow - p.thumbLength;
    if (p.thumbLength == 0 || room <= 0) return;
    const long long span = static_cast<long long>(MaxPos(s)) - s.nMin;
    const long long along = Along(p, t.cursor - ScreenRect(w).topLeft()) - t.grab - p.arrow;
    // Adding half of room rounds to the nearest position: with 90 pixels of room for 900
    // positions, one pixel gives (900 + 45) / 90 = 10. The clamp holds the thumb at the ends when
    // the cursor goes beyond them.
    const int pos = static_cast<int>(std::clamp<long long>(s.nMin + (along * span + room / 2) / room, s.nMin, MaxPos(s)));
    if (pos == s.nTrackPos) return;
    s.nTrackPos = pos;
    Redraw(w);
    // Comes last, since the handler may destroy the window that w and s belong to.
    Notify(hwnd, t.bar, SB_THUMBTRACK, pos);
}

void End(HWND hwnd, WindowObj& w)
{
    WindowObj::ScrollTrack& t = w.scrollTrack;
    // Copied before the hold is cleared, because releasing the capture and the messages below can
    // run handlers that change this state or destroy the window.
    const int bar = t.bar, part = t.part, pos = w.scroll[bar].nTrackPos;
    t.bar = -1;
    if (t.repeat) t.repeat.release()->deleteLater();  // the release may come within its timeout
    Redraw(w);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (part == kThumb && IsWindow(hwnd)) Notify(hwnd, bar, SB_THUMBPOSITION, pos);
    if (IsWindow(hwnd)) Notify(hwnd, bar, SB_ENDSCROLL, 0);
}

}  // namespace

// For a horizontal bar toUpper points right, towards larger x; for a vertical one it points up,
// towards smaller y. The size is a quarter of the box's shorter side, at least 2: a box of 17
// gives 4.
void DrawArrow(HDC dc, const RECT& box, bool horizontal, bool toUpper, COLORREF color)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const int s = std::max(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
    POINT p[3];
    if (horizontal) {
        const int d = toUpper ? s : -s;
        p[0] = POINT{cx + d, cy};
        p[1] = POINT{cx - d, cy - s};
        p[2] = POINT{cx - d, cy + s};
    } else {
        const int d = toUpper ? -s : s;
        p[0] = POINT{cx, cy + d};
        p[1] = POINT{cx - s, cy - d};
        p[2] = POINT{cx + s, cy - d};
    }
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, p, 3);
    // The old pen and brush go back first, as a brush still selected into a device context must
    // not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void PaintScrollBars(HDC dc, const WindowObj& w)
{
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!Shown(w, bar)) continue;
        if (w.cls && w.cls->kind == WidgetKind::Plain) {
            PaintBar(dc, w, bar);
        } else {
            // Other kinds of window get just the empty strip, and PressScrollBar ignores them
            // likewise.
            const Parts p = PartsOf(w, bar, 0);
            const RECT r = Span(p, 0, p.length);
            FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
        }
    }
}

// TRUE means the press is used up, also on a bar with nothing to scroll; FALSE leaves it to the
// caller.
bool PressScrollBar(HWND hwnd, WPARAM hit, QPoint screen)
{
    WindowObj* w = FindWindowObj(hwnd);
    const int bar = hit == HTHSCROLL ? SB_HORZ : hit == HTVSCROLL ? SB_VERT : -1;
    if (!w || bar < 0 || !Shown(*w, bar) || !w->cls || w->cls->kind != WidgetKind::Plain) return false;
    const Parts p = PartsOf(*w, bar, w->scroll[bar].nPos);
    const QPoint at = screen - ScreenRect(*w).topLeft();
    const int part = PartAt(p, at);
    if (part == kNone) return true;
    WindowObj::ScrollTrack& t = w->scrollTrack;
    t.bar = bar;
    t.part = part;
    t.cursor = screen;
    // Where on the thumb it was taken, so that Drag keeps that point under the cursor instead of
    // jumping to the thumb's start.
    t.grab = Along(p, at) - p.thumb;
    // A thumb released without having moved then reports the current position, not that of an
    // earlier drag.
    w->scroll[bar].nTrackPos = w->scroll[bar].nPos;
    SetCapture(hwnd);
    Redraw(*w);
    if (part == kThumb) return true;
    t.repeat = std::make_unique<QTimer>();
    QTimer* repeat = t.repeat.get();
    repeat->setInterval(kRepeatDelay);
    QObject::connect(repeat, &QTimer::timeout, [hwnd, repeat] {
        // The first wait is 400 ms; from then on a step comes every 50 ms.
        repeat->setInterval(kRepeatRate);
        Step(hwnd);
    });
    repeat->start();
    // The first step comes at once. It follows the timer's start because its handler may end the
    // hold or destroy the window, after which neither timer nor window may be touched.
    Step(hwnd);
    return true;
}

bool TrackScrollBar(HWND hwnd, QEvent::Type type, Qt::MouseButton button, QPoint screen)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->scrollTrack.bar < 0) return false;
    // Kept for held arrows and track too: the next timed step checks whether the cursor is still
    // on the pressed part.
    w->scrollTrack.cursor = screen;
    if (type == QEvent::MouseMove && w->scrollTrack.part == kThumb) Drag(hwnd, *w);
    else if (type == QEvent::MouseButtonRelease && button == Qt::LeftButton) End(hwnd, *w);
    return true;
}

}  // namespace ui::detail
