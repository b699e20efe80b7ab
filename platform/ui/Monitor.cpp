// Monitors from Qt's screens, system metrics, message boxes and rectangle helpers.
#include "ui/detail/Application.h"
#include "ui/detail/WindowState.h"
#include "ui/DisplaySettings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cmath>
#include <cwchar>

using namespace ui::detail;

namespace {

// The primary screen taken while no screen is known.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;

// Makes sure the Qt application exists before its screens are asked for. Primary calls this before
// it asks for the primary screen for the same reason.
QList<QScreen*> Screens()
{
    EnsureApplication();
    return QGuiApplication::screens();
}

// A handle is a place in Qt's screen list, not a pointer: the index plus one, shifted past a low
// digit of 5. Index 0 gives 0x15 and index 1 gives 0x25, so a handle is never null and IndexOf can
// tell it from other values.
HMONITOR MonitorHandleOf(int index)
{
    return reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(index + 1) << 4 | 5);
}

// Undoes MonitorHandleOf: 0x25 gives 1. Answers -1 for a value without the low digit 5 and for an
// index beyond the screens present now, so callers must test the result before indexing.
int IndexOf(HMONITOR m)
{
    const auto v = reinterpret_cast<ULONG_PTR>(m);
    if ((v & 0xF) != 5)
        return -1;
    const int i = static_cast<int>(v >> 4) - 1;
    return i >= 0 && i < Screens().size() ? i : -1;
}

// Answers 0 also when there is no screen at all, so a caller that indexes the list must first know
// that it is not empty.
int Primary()
{
    const QList<QScreen*> s = Screens();
    const int i = static_cast<int>(s.indexOf(QGuiApplication::primaryScreen()));
    return i < 0 ? 0 : i;
}

// The answer when no screen is hit. The test for an empty list matters because Primary and
// NearestTo both answer 0 then, which would become a handle to a screen that does not exist.
HMONITOR Fallback(DWORD flags, int nearest)
{
    if (flags == MONITOR_DEFAULTTONULL || Screens().isEmpty())
        return nullptr;
    return MonitorHandleOf(flags == MONITOR_DEFAULTTOPRIMARY ? Primary() : nearest);
}

// Compares squared distances to each screen's rectangle, 0 along an axis where the point lies
// within it. QRect's right edge is inclusive: for a screen from 0 to 1919, x = 2000 is 81 away.
// The strict comparison keeps the earlier screen on a tie.
int NearestTo(const QPoint& p)
{
    const QList<QScreen*> s = Screens();
    int best = 0;
    long long bestD = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QRect g = s[i]->geometry();
        const int dx = p.x() < g.left() ? g.left() - p.x() : p.x() > g.right() ? p.x() - g.right() : 0;
        const int dy = p.y() < g.top() ? g.top() - p.y() : p.y() > g.bottom() ? p.y() - g.bottom() : 0;
        // Multiplied as 64-bit values, since the square of a far coordinate does not fit an int.
        const long long d = 1LL * dx * dx + 1LL * dy * dy;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

} // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    const QList<QScreen*> s = Screens();
    for (int i = 0; i < s.size(); ++i)
        if (s[i]->geometry().contains(pt.x, pt.y))
            return MonitorHandleOf(i);
    return Fallback(flags, NearestTo(QPoint(pt.x, pt.y)));
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    // RECT excludes its right and bottom edges while QRect includes them, hence the -1: {0, 0,
    // 100, 50} becomes 0..99 by 0..49.
    const QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const QList<QScreen*> s = Screens();
    int best = -1;
    long long area = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QRect x = s[i]->geometry() & r;
        const long long a = x.isEmpty() ? 0 : 1LL * x.width() * x.height();
        // Starting from 0, this passes over screens that are merely touched, and of equal shares
        // the earlier screen wins. A rectangle without area therefore goes on to the nearest
        // screen.
        if (a > area) {
            area = a;
            best = i;
        }
    }
    if (best >= 0)
        return MonitorHandleOf(best);
    return Fallback(flags, NearestTo(r.center()));
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r{};
    // Without a rectangle there is nothing to be near to, so the primary screen also stands in as
    // the nearest one.
    if (!GetWindowRect(hwnd, &r))
        return Fallback(flags, Primary());
    return MonitorFromRect(&r, flags);
}

// The caller must set cbSize beforehand; it decides how much of the structure is written.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info)
{
    const int i = IndexOf(monitor);
    if (i < 0 || !info || info->cbSize < sizeof(MONITORINFO))
        return FALSE;
    QScreen* s = Screens()[i];
    const QRect g = s->geometry(), a = s->availableGeometry();
    // Right and bottom are built from left plus width and top plus height, because QRect::right()
    // would fall one pixel short of RECT's exclusive edge.
    info->rcMonitor = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    info->rcWork = RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    info->dwFlags = i == Primary() ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize >= sizeof(MONITORINFOEXW)) {
        auto* ex = static_cast<MONITORINFOEXW*>(info);
        // The number in the name is the index plus one, and EnumDisplaySettingsW reads it back:
        // index 0 is DISPLAY1.
        swprintf(ex->szDevice, 32, L"\\\\.\\DISPLAY%d", i + 1);
    }
    return TRUE;
}

// With a clip, screens outside it are skipped and the callback gets just the overlapping part. A
// callback that answers FALSE ends the walk and makes the result FALSE; the device context passed
// on is null.
BOOL EnumDisplayMonitors(HDC, const RECT* clip, MONITORENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    const QList<QScreen*> s = Screens();
    for (int i = 0; i < s.size(); ++i) {
        const QRect g = s[i]->geometry();
        RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        if (clip) {
            RECT x{};
            if (!IntersectRect(&x, &r, clip))
                continue;
            r = x;
        }
        if (!proc(MonitorHandleOf(i), nullptr, &r, data))
            return FALSE;
    }
    return TRUE;
}

int GetSystemMetrics(int index)
{
    const QList<QScreen*> s = Screens();
    const QRect primary =
        s.isEmpty() ? QRect(0, 0, kFallbackScreenWidth, kFallbackScreenHeight) : s[Primary()]->geometry();
    // The union of all screens. With one 1920 wide at 0 and one 1280 wide at -1280, the left edge
    // is -1280 and the width 3200. Without screens it stays empty, so its width is 0 although the
    // primary width is then the fallback.
    QRect virt;
    for (QScreen* x : s)
        virt |= x->geometry();
    switch (index) {
    case SM_CXSCREEN:
        return primary.width();
    case SM_CYSCREEN:
        return primary.height();
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return primary.width();
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
        return primary.height();
    // The sizes of bars, frames and icons are constants; neither screen nor scale factor goes into
    // them.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CYSMCAPTION:
        return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_XVIRTUALSCREEN:
        return virt.left();
    case SM_YVIRTUALSCREEN:
        return virt.top();
    case SM_CXVIRTUALSCREEN:
        return virt.width();
    case SM_CYVIRTUALSCREEN:
        return virt.height();
    case SM_CMONITORS:
        return static_cast<int>(s.size());
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    default:
        return 0;
    }
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}

BOOL SetRect(RECT* r, int l, int t, int rr, int b)
{
    if (!r)
        return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r)
{
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r)
{
    return !r || r->left >= r->right || r->top >= r->bottom;
}
// Left and top belong to the rectangle, right and bottom do not: {0, 0, 10, 10} holds (9, 9) but
// not (10, 10).
BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Negative amounts shrink, and nothing stops the edges from crossing: {0, 0, 10, 10} by -6 becomes
// {6, 6, 4, 4}, which IsRectEmpty counts as empty.
BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // Worked out in a local first, so dst may be the same rectangle as a or b. Rectangles that
    // only share an edge do not intersect.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // An empty rectangle adds nothing, wherever its coordinates lie; otherwise {0, 0, 0, 0} would
    // pull the union to the origin.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
        return !IsRectEmpty(dst);
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}
// Compares coordinates alone, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Halves round away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. The -1 for a zero
// denominator or a result beyond int looks the same as a true result of -1.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long double v = static_cast<long double>(number) * numerator / denominator;
    const long long r = std::llround(v);
    if (r > 0x7FFFFFFF || r < -0x7FFFFFFFLL - 1)
        return -1;
    return static_cast<int>(r);
}

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD mode, DEVMODEW* settings)
{
    if (!deviceName || !settings || mode != ENUM_CURRENT_SETTINGS)
        return FALSE;
    int number = 0;
    if (swscanf(deviceName, L"\\\\.\\DISPLAY%d", &number) != 1)
        return FALSE;
    const QList<QScreen*> s = Screens();
    if (number < 1 || number > s.size())
        return FALSE;
    QScreen* screen = s[number - 1];
    const QRect g = screen->geometry();
    *settings = DEVMODEW{};
    // The structure was just cleared, so copying at most 31 characters leaves the terminating zero
    // in place.
    wcsncpy(settings->dmDeviceName, deviceName, 31);
    settings->dmSize = 220;
    settings->dmBitsPerPel = static_cast<DWORD>(screen->depth());
    settings->dmPelsWidth = static_cast<DWORD>(g.width());
    settings->dmPelsHeight = static_cast<DWORD>(g.height());
    const double rate = screen->refreshRate();
    // A rate below 1 is taken as unknown and reported as 60; 59.94 rounds to 60.
    settings->dmDisplayFrequency = rate >= 1.0 ? static_cast<DWORD>(std::lround(rate)) : 60;
    settings->dmPosition = POINT{g.left(), g.top()};
    return TRUE;
}

BOOL GetMonitorPhysicalSize(HMONITOR monitor, SIZE* millimetres)
{
    const int i = IndexOf(monitor);
    if (i < 0 || !millimetres)
        return FALSE;
    const QSizeF size = Screens()[i]->physicalSize();
    millimetres->cx = static_cast<LONG>(std::lround(size.width()));
    millimetres->cy = static_cast<LONG>(std::lround(size.height()));
    return TRUE;
}
