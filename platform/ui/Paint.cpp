// Device contexts of windows, invalidation and painting, window scroll bars.
#include "ui/PaintBatch.h"
#include "ui/detail/PaintUnderWay.h"
#include "ui/detail/WorkAreaFit.h"
#include "ui/detail/WindowState.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <QWindow>

using namespace ui::detail;

namespace {

// A side of the square that holds every coordinate a device takes (below 2^15).
constexpr int kWholeDeviceSide = 32767;

// A device context on a window's surface; client-area contexts start at the client origin.
HDC MakeWindowDc(HWND hwnd, bool whole, const std::optional<QRegion>& bounds)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return nullptr;
    auto dc = std::make_unique<DcObj>();
    dc->kind = DcObj::Kind::Window;
    dc->hwnd = hwnd;
    dc->wholeWindow = whole;
    dc->a.pen = GetStockObject(BLACK_PEN);
    dc->a.brush = GetStockObject(WHITE_BRUSH);
    dc->a.font = w->font ? static_cast<HGDIOBJ>(w->font) : GetStockObject(SYSTEM_FONT);
    dc->a.bitmap = nullptr;
    for (HGDIOBJ h : {dc->a.pen, dc->a.brush, dc->a.font})
        if (GdiObj* o = FindGdi(h))
            ++o->selections;
    dc->windowTarget = [hwnd, whole, bounds]() {
        DcTarget t;
        WindowObj* win = FindWindowObj(hwnd);
        if (!win || !EnsureSurface(*win))
            return t;
        t.bitmap = win->surface.get();
        if (whole) {
            t.origin = QPoint(0, 0);
            t.bounds = QRegion(0, 0, win->rect.width(), win->rect.height());
        } else {
            t.origin = win->client.topLeft();
            t.bounds = QRegion(0, 0, win->client.width(), win->client.height());
        }
        if (bounds)
            t.bounds &= *bounds;
        return t;
    };
    dc->changed = [hwnd](const QRect& r) {
        WindowObj* win = FindWindowObj(hwnd);
        if (win && win->widget && !win->inPaint) {
            win->unshown = true;
            win->widget->update(r);
        }
    };
    return AddDc(std::move(dc));
}

QRect ClientBox(const WindowObj& w)
{
    return QRect(0, 0, w.client.width(), w.client.height());
}

bool HasFrame(const WindowObj& w)
{
    return w.client != QRect(QPoint(0, 0), w.rect.size());
}

// Nothing of the window waits to be shown: no invalid part, no frame to draw (a window without
// one keeps its frame flag), nothing drawn outside a paint, and no pixels but its own (a control
// that Qt draws may have a change of its own pending).
bool NothingToShow(const WindowObj& w)
{
    return w.update.isEmpty() && !(w.ncDirty && HasFrame(w)) && !w.unshown &&
           w.widget->testAttribute(Qt::WA_OpaquePaintEvent);
}

QRect FromRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Scrolling controls paint their items in a viewport of their own, which has to hear of it too.
void UpdateViewport(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->update();
}

// The part of the screen rectangle that lies on the window and its shown children is
// invalidated in each of them, client and frame.
void InvalidateScreenPart(HWND hwnd, const QRect& screen)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return;
    const QRect onScreen = ScreenRect(*w);
    const QRect part = screen & onScreen;
    if (part.isEmpty())
        return;
    const QRect client = part.translated(-ClientOrigin(*w)) & ClientBox(*w);
    if (!client.isEmpty()) {
        const RECT r{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
        InvalidateRect(hwnd, &r, TRUE);
    }
    if ((w = FindWindowObj(hwnd)) &&
        !client.translated(w->client.topLeft()).contains(part.translated(-onScreen.topLeft()))) {
        w->ncDirty = true;
        if (w->widget)
            w->widget->update(part.translated(-onScreen.topLeft()));
    }
    if ((w = FindWindowObj(hwnd)))
        for (HWND c : std::vector<HWND>(w->children))
            InvalidateScreenPart(c, screen);
}

} // namespace

namespace ui::detail {

// As on Windows, what a window hidden or destroyed uncovers is painted again by the windows
// beneath: the window system's own exposure of that part is not always acted on.
void InvalidateUncovered(HWND gone, const QRect& screen)
{
    for (HWND top : TopLevelWindows())
        if (top != gone)
            InvalidateScreenPart(top, screen);
}

} // namespace ui::detail

HDC GetDC(HWND hwnd)
{
    if (!hwnd) {
        // The screen: measurement works, drawing lands nowhere.
        HDC dc = CreateCompatibleDC(nullptr);
        if (DcObj* d = FindDc(dc)) {
            d->kind = DcObj::Kind::Info;
            d->screen = true;
        }
        return dc;
    }
    return MakeWindowDc(hwnd, false, std::nullopt);
}

HDC GetWindowDC(HWND hwnd)
{
    return hwnd ? MakeWindowDc(hwnd, true, std::nullopt) : GetDC(nullptr);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags)
{
    std::optional<QRegion> bounds;
    if (RgnObj* r = FindRgn(clip); r && (flags & DCX_INTERSECTRGN))
        bounds = r->region;
    HDC dc = (flags & DCX_WINDOW) ? MakeWindowDc(hwnd, true, bounds) : MakeWindowDc(hwnd, false, bounds);
    if (RgnObj* r = FindRgn(clip); r && (flags & DCX_EXCLUDERGN))
        if (DcObj* d = FindDc(dc))
            d->a.clip = QRegion(0, 0, kWholeDeviceSide, kWholeDeviceSide) - r->region;
    return dc;
}

int ReleaseDC(HWND, HDC dc)
{
    return DeleteDC(dc);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !ps)
        return nullptr;
    const QRegion region = w->update & ClientBox(*w);
    const bool erase = w->erase;
    w->update = QRegion();
    w->erase = false;
    *ps = PAINTSTRUCT{};
    ps->hdc = MakeWindowDc(hwnd, false, region);
    const QRect b = region.boundingRect();
    ps->rcPaint = region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    ps->fErase = TRUE;
    if (erase)
        ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    DeleteDC(ps->hdc);
    if (WindowObj* w = FindWindowObj(hwnd); w && w->widget && !w->inPaint) {
        w->unshown = true;
        w->widget->update();
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    const QRect r = rect ? FromRect(*rect) & ClientBox(*w) : ClientBox(*w);
    w->update |= r;
    w->erase = w->erase || erase;
    if (w->widget) {
        w->widget->update(r.translated(w->client.topLeft()));
        UpdateViewport(w->widget);
    }
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    RgnObj* r = FindRgn(region);
    const QRegion add = r ? (r->region & ClientBox(*w)) : QRegion(ClientBox(*w));
    w->update |= add;
    w->erase = w->erase || erase;
    if (w->widget) {
        w->widget->update(add.translated(w->client.topLeft()));
        UpdateViewport(w->widget);
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update -= FromRect(*rect);
    else
        w->update = QRegion();
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    if (RgnObj* r = FindRgn(region))
        w->update -= r->region;
    else
        w->update = QRegion();
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    if ((w->update.isEmpty() && !w->ncDirty) || !IsWindowVisible(hwnd) || !w->widget)
        return TRUE;
    if (!w->widget->updatesEnabled() || NothingToShow(*w))
        return TRUE;
    QWindow* shown = w->widget->window()->windowHandle();
    if (shown && shown->isExposed()) {
        // Its own paint under way shows it; within a batch, the batch's end paints and shows it.
        if (w->inPaint)
            return TRUE;
        if (CPaintBatch::IsOpen()) {
            w->widget->update();
            AwaitBatchEnd(w->widget->window());
            return TRUE;
        }
        if (!PaintUnderWay::In(w->widget->window())) {
            w->widget->repaint();
            return TRUE;
        }
    }
    // Not on the screen yet, or within a paint of its top-level window, which Qt cannot repaint
    // inside itself: the window paints into its pixels now, and they are shown when the window
    // system exposes it or by Qt's next paint.
    w->painted = true;
    if (w->ncDirty && HasFrame(*w)) {
        w->ncDirty = false;
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
        PaintFittedBars(hwnd);
    }
    if ((w = FindWindowObj(hwnd)) && !w->update.isEmpty())
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    if ((w = FindWindowObj(hwnd))) {
        w->update = QRegion();
        if (w->widget)
            w->widget->update();
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (region)
            InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    }
    if (flags & RDW_VALIDATE) {
        if (region)
            ValidateRgn(hwnd, region);
        else
            ValidateRect(hwnd, rect);
    }
    if ((w = FindWindowObj(hwnd)) && (flags & RDW_FRAME)) {
        w->ncDirty = true;
        if (w->widget)
            w->widget->update();
    }
    if (flags & RDW_ALLCHILDREN)
        if ((w = FindWindowObj(hwnd)))
            for (HWND c : std::vector<HWND>(w->children))
                RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hwnd);
        if ((flags & RDW_ALLCHILDREN) && (w = FindWindowObj(hwnd)))
            for (HWND c : std::vector<HWND>(w->children))
                UpdateWindow(c);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    const QRect b = w->update.boundingRect();
    if (out)
        *out = w->update.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN out, BOOL)
{
    WindowObj* w = FindWindowObj(hwnd);
    RgnObj* r = FindRgn(out);
    if (!w || !r)
        return ERROR;
    r->region = w->update;
    if (w->update.isEmpty())
        return NULLREGION;
    return w->update.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget)
        return 0;
    if (RgnObj* r = FindRgn(region)) {
        w->widget->setMask(r->region);
        DeleteObject(region); // the system owns the region from here
    } else {
        w->widget->clearMask();
    }
    if (redraw)
        InvalidateWhole(*w, true);
    return 1;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT*, const RECT*)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    for (HWND c : w->children)
        if (WindowObj* cw = FindWindowObj(c))
            SetWindowPos(c, nullptr, cw->rect.x() + dx, cw->rect.y() + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return InvalidateRect(hwnd, nullptr, TRUE);
}

// Scroll information: kept per window for SB_HORZ and SB_VERT, handed to the control for SB_CTL.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw)
{
    if (!si)
        return 0;
    if (bar == SB_CTL) {
        SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si));
        return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
    }
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    SCROLLINFO& s = w->scroll[bar];
    if (si->fMask & SIF_RANGE) {
        s.nMin = si->nMin;
        s.nMax = si->nMax;
    }
    if (si->fMask & SIF_PAGE)
        s.nPage = si->nPage;
    if (si->fMask & SIF_POS)
        s.nPos = si->nPos;
    const int maxPos = std::max(s.nMin, s.nMax - std::max(0, static_cast<int>(s.nPage) - 1));
    s.nPos = std::clamp(s.nPos, s.nMin, maxPos);
    if (redraw) {
        w->ncDirty = true;
        if (w->widget)
            w->widget->update();
    }
    return s.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* si)
{
    if (!si)
        return FALSE;
    if (bar == SB_CTL)
        return SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)) ? TRUE : FALSE;
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    const SCROLLINFO& s = w->scroll[bar];
    if (si->fMask & SIF_RANGE) {
        si->nMin = s.nMin;
        si->nMax = s.nMax;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = s.nPage;
    if (si->fMask & SIF_POS)
        si->nPos = s.nPos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = s.nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO old{sizeof(old), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si{sizeof(si), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &si))
        return FALSE;
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (bar == SB_HORZ || bar == SB_BOTH)
        w->scrollShown[SB_HORZ] = show != FALSE;
    if (bar == SB_VERT || bar == SB_BOTH)
        w->scrollShown[SB_VERT] = show != FALSE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return SendMessageW(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    return IsWindow(hwnd);
}
