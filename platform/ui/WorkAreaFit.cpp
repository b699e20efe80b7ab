/*
 * Shrinks a window larger than the work area to fit it, adds the scroll bars it then needs, and
 * scrolls its contents for it. FitIntoWorkArea records the full client size in fitContent, and a
 * non-empty fitContent is what marks a window as fitted for painting and scrolling. Bar and wheel
 * messages become a clamped position, which MoveFitted stores in the bar and carries out by
 * shifting the contents.
 */
#include "ui/detail/WorkAreaFit.h"

#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/detail/NcScrollBar.h"
#include "ui/detail/WindowState.h"

#include <algorithm>

namespace ui::detail {

namespace {

// A line of the arrows and of a wheel notch, in pixels.
constexpr int kFitLine = 40;

// The range ends at the last content pixel: content 1000 with page 600 gives 0 to 999, of which
// positions 0 to 400 are reachable.
void SetFitRange(HWND hwnd, int bar, int content, int page)
{
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, content - 1),
                  static_cast<UINT>(std::max(1, page)),
                  0,
                  0};
    SetScrollInfo(hwnd, bar, &si, TRUE);
}

int FitPosition(HWND hwnd, int bar, int code, int thumb)
{
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    const int page = static_cast<int>(si.nPage);
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP:
        pos -= kFitLine;
        break;
    case SB_LINEDOWN:
        pos += kFitLine;
        break;
    case SB_PAGEUP:
        // A page step keeps one line of the old view in sight: page 600 moves 560. The lower bound
        // keeps a very small page from stepping by zero or backwards.
        pos -= std::max(kFitLine, page - kFitLine);
        break;
    case SB_PAGEDOWN:
        pos += std::max(kFitLine, page - kFitLine);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = thumb;
        break;
    case SB_TOP:
        pos = si.nMin;
        break;
    case SB_BOTTOM:
        pos = si.nMax;
        break;
    default:
        return si.nPos;
    }
    // SB_BOTTOM arrives as nMax and is cut to the last full page, 999 - 600 + 1 = 400. The inner
    // max keeps the bounds in order when the page exceeds the range.
    return std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - page + 1));
}

void MoveFitted(HWND hwnd, int bar, int to)
{
    const int from = GetScrollPos(hwnd, bar);
    if (to == from)
        return;
    SetScrollPos(hwnd, bar, to, TRUE);
    // Contents move against the position: going from 0 to 40 shifts them by -40.
    if (bar == SB_VERT)
        ScrollWindow(hwnd, 0, from - to, nullptr, nullptr);
    else
        ScrollWindow(hwnd, from - to, 0, nullptr, nullptr);
    UpdateWindow(hwnd);
}

} // namespace

void FitIntoWorkArea(HWND hwnd, const RECT& work)
{
    WindowObj* w = FindWindowObj(hwnd);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    if (!w || workWidth <= 0 || workHeight <= 0 || (w->style & (WS_VSCROLL | WS_HSCROLL)))
        return;
    const QRect r = w->rect;
    if (r.width() <= workWidth && r.height() <= workHeight)
        return;
    const QSize content = w->client.size();
    const QSize frame = r.size() - content;
    // Each bar takes room from the other direction.
    bool tall = content.height() > workHeight - frame.height();
    // One bar can force the other. With no frame, a 16 pixel bar and an 800 x 600 work area,
    // content of 790 x 700 is too tall, and the 784 pixels left are then too narrow. Height is
    // tested again because a horizontal bar takes room too.
    const bool wide = content.width() > workWidth - frame.width() - (tall ? kScrollBarSize : 0);
    tall = tall || content.height() > workHeight - frame.height() - (wide ? kScrollBarSize : 0);
    DWORD style = w->style;
    if (tall)
        style |= WS_VSCROLL;
    if (wide)
        style |= WS_HSCROLL;
    w->scrollShown[SB_VERT] = tall;
    w->scrollShown[SB_HORZ] = wide;
    w->fitContent = content;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
    const int width = std::min(r.width() + (tall ? kScrollBarSize : 0), workWidth);
    const int height = std::min(r.height() + (wide ? kScrollBarSize : 0), workHeight);
    // Width and height are already capped to the work area, so the upper bound cannot fall below
    // the lower one.
    const int x = std::clamp(r.x(), static_cast<int>(work.left), static_cast<int>(work.right) - width);
    const int y = std::clamp(r.y(), static_cast<int>(work.top), static_cast<int>(work.bottom) - height);
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Moving the window sends messages whose handlers may destroy it, so it is looked up again;
    // the page sizes need the client area left after the bars.
    if (!(w = FindWindowObj(hwnd)))
        return;
    if (tall)
        SetFitRange(hwnd, SB_VERT, content.height(), w->client.height());
    if (wide)
        SetFitRange(hwnd, SB_HORZ, content.width(), w->client.width());
}

void PaintFittedBars(HWND hwnd)
{
    const WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->fitContent.isEmpty())
        return;
    if (HDC dc = GetWindowDC(hwnd)) {
        PaintScrollBars(dc, *w);
        ReleaseDC(hwnd, dc);
    }
}

bool ScrollFittedWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->fitContent.isEmpty())
        return false;
    if (message == WM_MOUSEWHEEL) {
        const int bar = (w->style & WS_VSCROLL) ? SB_VERT : (w->style & WS_HSCROLL) ? SB_HORZ : -1;
        if (bar < 0)
            return false;
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        const int from = GetScrollPos(hwnd, bar);
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &si);
        const int to =
            std::clamp(from - notches * kFitLine, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
        MoveFitted(hwnd, bar, to);
        return true;
    }
    // A non-zero lParam names a scroll bar control, whose messages are not about the window's own
    // bars.
    if ((message != WM_VSCROLL && message != WM_HSCROLL) || lParam != 0)
        return false;
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    MoveFitted(hwnd, bar, FitPosition(hwnd, bar, LOWORD(wParam), static_cast<int>(HIWORD(wParam))));
    return true;
}

} // namespace ui::detail
