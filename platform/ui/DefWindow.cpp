// Default window processing, window classes and the default non-client area.
#include "ui/ResourceModule.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"
#include "ui/detail/NcScrollBar.h"
#include "ui/detail/WindowState.h"
#include "ui/detail/WorkAreaFit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cwchar>
#include <list>
#include <mutex>

namespace ui::detail {

namespace {

// Both caption heights include one row below the coloured bar, which Caption makes one pixel
// shorter.
constexpr int kCaption = 20;
constexpr int kToolCaption = 17;
constexpr int kScrollBar = kScrollBarSize;
constexpr UINT kCaptionButtonsBitmap = 32001;

// Classes are added but not removed, and list nodes don't move when it grows. FindClass relies on
// both when it hands out pointers that are used after the lock is gone.
struct ClassTable {
    std::mutex mutex;
    std::list<ClassInfo> classes;  // stable addresses
    ClassTable()
    {
        auto add = [&](const wchar_t* name, WidgetKind kind, UINT style, int sysBrush, WNDPROC proc) {
            ClassInfo c;
            c.name = name;
            c.kind = kind;
            c.style = style;
            c.proc = proc;
            // A system colour is stored in place of a brush handle as its index plus one, the
            // Win32 convention, so that index 0 stays distinct from no brush. COLOR_BTNFACE, 15,
            // is stored as 16.
            c.background = sysBrush >= 0 ? reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(sysBrush + 1)) : nullptr;
            classes.push_back(c);
        };
        add(L"AfxWnd", WidgetKind::Plain, CS_DBLCLKS, -1, DefWindowProcW);
        add(L"#32770", WidgetKind::Plain, CS_DBLCLKS | CS_SAVEBITS, COLOR_BTNFACE, DefWindowProcW);
        add(L"Button", WidgetKind::Button, CS_DBLCLKS, -1, ButtonProc);
        add(L"Static", WidgetKind::Static, CS_DBLCLKS, -1, StaticProc);
        add(L"Edit", WidgetKind::Edit, CS_DBLCLKS, -1, EditProc);
        add(L"RichEdit20W", WidgetKind::Edit, CS_DBLCLKS, -1, RichEditProc);
        add(L"ListBox", WidgetKind::ListBox, CS_DBLCLKS, -1, ListBoxProc);
        add(L"ComboBox", WidgetKind::ComboBox, CS_DBLCLKS, -1, ComboBoxProc);
        add(L"ComboLBox", WidgetKind::ListBox, CS_DBLCLKS | CS_SAVEBITS, -1, ListBoxProc);
        add(L"ScrollBar", WidgetKind::ScrollBar, CS_DBLCLKS, -1, ScrollBarProc);
        add(L"msctls_trackbar32", WidgetKind::Slider, 0, -1, TrackBarProc);
        add(L"msctls_progress32", WidgetKind::Progress, 0, -1, ProgressProc);
        add(L"SysTabControl32", WidgetKind::Tab, CS_DBLCLKS, -1, TabProc);
        add(L"SysListView32", WidgetKind::ListView, CS_DBLCLKS, -1, ListViewProc);
        add(L"SysTreeView32", WidgetKind::TreeView, CS_DBLCLKS, -1, TreeViewProc);
        add(L"SysHeader32", WidgetKind::Plain, CS_DBLCLKS, -1, HeaderProc);
        add(L"PelidorHtmlView", WidgetKind::HtmlView, CS_DBLCLKS, -1, HtmlViewProc);
    }
};

// The table is built at the first call, so it is complete even for code that registers classes
// during static initialisation.
ClassTable& Classes()
{
    static ClassTable t;
    return t;
}

// The frame styles exclude one another, widest first; the sunken edge adds to whichever applies.
// WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so it must be compared whole. A
// captioned window with WS_THICKFRAME and WS_EX_CLIENTEDGE gets 4 + 2 = 6 at the sides and bottom
// and 6 + 20 = 26 at the top.
QMargins Insets(DWORD style, DWORD exStyle)
{
    int b = 0;
    if (style & WS_THICKFRAME) b = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = 3;
    else if (style & WS_BORDER) b = 1;
    const int e = (exStyle & WS_EX_CLIENTEDGE) ? 2 : (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    const int cap = (style & WS_CAPTION) == WS_CAPTION ? ((exStyle & WS_EX_TOOLWINDOW) ? kToolCaption : kCaption) : 0;
    return QMargins(b + e, b + e + cap, b + e, b + e);
}

// With the edge styles masked out, the left inset is the outer frame alone; the caption adds only
// to the top.
int FrameWidth(DWORD style, DWORD exStyle)
{
    return Insets(style, exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)).left();
}

// Positions are relative to the window's top-left corner, not the client area. A part the window
// lacks stays an empty rectangle, which contains no point and is skipped when drawing.
struct CaptionParts {
    QRect caption, close, maximize, minimize;
};

CaptionParts Caption(const WindowObj& w)
{
    CaptionParts p;
    if ((w.style & WS_CAPTION) != WS_CAPTION) return p;
    const int b = FrameWidth(w.style, w.exStyle);
    const int cap = (w.exStyle & WS_EX_TOOLWINDOW) ? kToolCaption : kCaption;
    p.caption = QRect(b, b, w.rect.width() - 2 * b, cap - 1);
    if (w.style & WS_SYSMENU) {
        const int bw = 16, bh = 14;
        const int top = p.caption.top() + (p.caption.height() - bh) / 2;
        // QRect's right() is the last pixel inside, hence the plus one. In a window 200 wide with
        // a frame of 4, the caption spans 4 to 195 and the close box starts at 178, leaving two
        // pixels free on its right.
        int x = p.caption.right() - 2 - bw + 1;
        p.close = QRect(x, top, bw, bh);
        if (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            // A gap of two pixels sets the close box apart; the other two touch each other. With
            // close at 178, maximise is at 160 and minimise at 144.
            x -= bw + 2;
            if (w.style & WS_MAXIMIZEBOX) p.maximize = QRect(x, top, bw, bh);
            // The step is taken even without a maximise box, so the minimise box keeps its place
            // and leaves a hole.
            x -= bw;
            if (w.style & WS_MINIMIZEBOX) p.minimize = QRect(x, top, bw, bh);
        }
    }
    return p;
}

void DrawCaptionButton(HDC dc, HDC src, const QRect& r, int cell)
{
    if (r.isEmpty()) return;
    // The buttons lie side by side in one bitmap as cells of 16 by 14, and magenta marks the
    // pixels to leave out.
    TransparentBlt(dc, r.x(), r.y(), r.width(), r.height(), src, cell * 16, 0, 16, 14, RGB(255, 0, 255));
}

}  // namespace

// The lookup ignores case. Names given as integer atoms find nothing. The mutex is taken here, so
// a caller must not already hold it.
const ClassInfo* FindClass(LPCWSTR name)
{
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    auto& t = Classes();
    std::lock_guard lock(t.mutex);
    for (const ClassInfo& c : t.classes)
        if (wcscasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

// Without a window only the styles count, and no scroll bar is included. With one, a bar takes
// space only while its style is set and it is currently shown.
QMargins NonClientInsets(DWORD style, DWORD exStyle, const WindowObj* w)
{
    QMargins m = Insets(style, exStyle);
    // A combo box's scroll styles are its drop list's.
    if (w && !(w->cls && w->cls->kind == WidgetKind::ComboBox)) {
        if ((style & WS_VSCROLL) && w->scrollShown[SB_VERT]) m.setRight(m.right() + kScrollBar);
        if ((style & WS_HSCROLL) && w->scrollShown[SB_HORZ]) m.setBottom(m.bottom() + kScrollBar);
    }
    return m;
}

LRESULT DefaultNcHitTest(WindowObj& w, QPoint screen)
{
    const QRect win = ScreenRect(w);
    if (!win.contains(screen)) return HTNOWHERE;
    // From here the point is relative to the window's corner, as are the client rectangle and the
    // caption parts.
    const QPoint p = screen - win.topLeft();
    if (w.client.contains(p)) return HTCLIENT;
    const CaptionParts c = Caption(w);
    // The boxes lie inside the caption rectangle, so they must be tested before it or they could
    // never be hit.
    if (c.close.contains(p)) return HTCLOSE;
    if (c.maximize.contains(p)) return HTMAXBUTTON;
    if (c.minimize.contains(p)) return HTMINBUTTON;
    if (c.caption.contains(p)) return HTCAPTION;
    const QMargins m = Insets(w.style, w.exStyle);
    if ((w.style & WS_VSCROLL) && p.x() >= w.client.right() && p.y() >= w.client.top() && p.y() <= w.client.bottom())
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && p.y() >= w.client.bottom() && p.x() >= w.client.left() && p.x() <= w.client.right())
        return HTHSCROLL;
    if (w.style & WS_THICKFRAME) {
        // Corners reach 12 pixels beyond the frame along both edges, to make them easier to catch.
        // With a frame of 4, the point (10, 2) lies on the top edge within 16 of the left and
        // counts as top-left.
        const int b = FrameWidth(w.style, w.exStyle), corner = b + 12;
        const bool left = p.x() < b, right = p.x() >= win.width() - b;
        const bool top = p.y() < b, bottom = p.y() >= win.height() - b;
        const bool nearLeft = p.x() < corner, nearRight = p.x() >= win.width() - corner;
        const bool nearTop = p.y() < corner, nearBottom = p.y() >= win.height() - corner;
        // Corners go before the plain edges, since every corner point also lies on an edge.
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    (void)m;
    // A frame that can't be resized ends here, and NcButtonDown does nothing for this code.
    return HTBORDER;
}

// Painting runs from the outside in: frame, caption with title and boxes, sunken edge, scroll
// bars. It uses the same geometry helpers as the hit test, so what is drawn and what reacts to the
// mouse stay in step.
void DefaultNcPaint(WindowObj& w)
{
    // The window DC has its origin at the window's corner, which the caption rectangles are
    // relative to.
    HDC dc = GetWindowDC(w.hwnd);
    if (!dc) return;
    const int width = w.rect.width(), height = w.rect.height();
    const int b = FrameWidth(w.style, w.exStyle);
    RECT all{0, 0, width, height};
    if (b >= 3) {
        HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
        // Four bands are filled instead of the whole rectangle, so the client area isn't painted
        // over.
        RECT bands[] = {{0, 0, width, b}, {0, height - b, width, height}, {0, 0, b, height}, {width - b, 0, width, height}};
        for (const RECT& r : bands) FillRect(dc, &r, face);
        DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    } else if (b == 1) {
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    const CaptionParts c = Caption(w);
    if (!c.caption.isEmpty()) {
        const bool active = GetActiveWindow() == w.hwnd;
        // RECT leaves out its right and bottom edges while QRect includes them, so one is added to
        // each.
        RECT cap{c.caption.left(), c.caption.top(), c.caption.right() + 1, c.caption.bottom() + 1};
        FillRect(dc, &cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text = cap;
        text.left += 4;
        // The title ends before the leftmost box present. Minimise lies furthest left, then
        // maximise, then close.
        const QRect firstButton = !c.minimize.isEmpty() ? c.minimize : !c.maximize.isEmpty() ? c.maximize : c.close;
        if (!firstButton.isEmpty()) text.right = firstButton.left() - 2;
        DrawTextW(dc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        HBITMAP buttons = LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kCaptionButtonsBitmap));
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, buttons);
        DrawCaptionButton(dc, src, c.minimize, 0);
        // Cell 3 replaces cell 1 while the window is maximised.
        DrawCaptionButton(dc, src, c.maximize, (w.style & WS_MAXIMIZE) ? 3 : 1);
        DrawCaptionButton(dc, src, c.close, 2);
        // GDI doesn't delete a bitmap that is selected into a DC, so the old one goes back first.
        SelectObject(src, old);
        DeleteDC(src);
        DeleteObject(buttons);
    }
    if (w.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        const QMargins m = Insets(w.style, w.exStyle);
        const int e = (w.exStyle & WS_EX_CLIENTEDGE) ? 2 : 1;
        // The insets include the sunken edge, so stepping back by its width gives the ring
        // directly around the client area. With a frame of 4 and a client edge of 2, the left
        // inset is 6 and the ring starts at 4.
        RECT edge{m.left() - e, m.top() - e, width - m.right() + e, height - m.bottom() + e};
        DrawEdge(dc, &edge, (w.exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    PaintScrollBars(dc, w);
    ReleaseDC(w.hwnd, dc);
}

}  // namespace ui::detail

using namespace ui::detail;

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    // FindClass locks the same non-recursive mutex, so the duplicate check has to come before the
    // lock below; the other way round the thread would block itself. A name already taken, in any
    // case, gives 0.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || FindClass(wc->lpszClassName)) return 0;
    auto& t = Classes();
    std::lock_guard lock(t.mutex);
    ClassInfo c;
    c.name = wc->lpszClassName;
    c.proc = wc->lpfnWndProc;
    c.style = wc->style;
    c.background = wc->hbrBackground;
    c.cursor = wc->hCursor;
    c.wndExtra = wc->cbWndExtra;
    t.classes.push_back(c);
    return static_cast<ATOM>(0xC000 + t.classes.size());
}

// Refusing keeps every class pointer handed out by FindClass or held by a window valid.
BOOL UnregisterClassW(LPCWSTR, HINSTANCE) { return FALSE; }

BOOL GetClassInfoW(HINSTANCE, LPCWSTR name, WNDCLASSW* out)
{
    const ClassInfo* c = FindClass(name);
    // The name pointer written below refers to the table's own string, so the caller must not free
    // it.
    if (!c || !out) return FALSE;
    *out = WNDCLASSW{c->style, c->proc, 0, c->wndExtra, nullptr, nullptr, c->cursor, c->background, nullptr, c->name.c_str()};
    return TRUE;
}

namespace def_window {

// The sizes a resizable top-level window asks for: its maximised size, then its tracking
// limits. The layer's defaults limit nothing, so that a window that does not answer keeps
// every size it is given.
void ClampToMinMaxInfo(HWND hwnd, const WindowObj& w, WINDOWPOS* wp)
{
    // Child windows, windows without a sizing frame and pure moves keep the size they were given.
    if (wp == nullptr || (wp->flags & SWP_NOSIZE) || w.parent || !(w.style & WS_THICKFRAME))
        return;
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    // The structure is filled before it is sent, so a window need only change the fields it cares
    // about.
    MINMAXINFO info{};
    info.ptMaxSize = POINT{mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
    info.ptMaxPosition = POINT{mi.rcWork.left, mi.rcWork.top};
    info.ptMinTrackSize = POINT{0, 0};
    info.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The maximised size is applied first, so a minimum tracking size larger than it still wins
    // below.
    if (w.style & WS_MAXIMIZE) {
        wp->cx = std::min<int>(wp->cx, info.ptMaxSize.x);
        wp->cy = std::min<int>(wp->cy, info.ptMaxSize.y);
    }
    // std::clamp requires its lower bound not to exceed the upper one, so the maximum is raised
    // where needed: a minimum of 300 with a maximum of 200 gives 300.
    wp->cx = std::clamp<int>(wp->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    wp->cy = std::clamp<int>(wp->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

void SysCommand(HWND hwnd, WPARAM command)
{
    // The low four bits of a system command are reserved for the system's own use and must be
    // masked out: 0xF063 is still SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
    // Closing goes through WM_CLOSE, so the window's own procedure can ask the user or refuse.
    case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
    }
}

// Without a window manager that moves windows for their clients (a bare X server), the caption
// moves its window itself: the pointer is held by the window until the button goes up. The
// drag is the window's child, so a press whose release never comes goes with the window. The
// window follows the pointer's way from where the press was, not from where the pointer is when
// the press is taken: a busy program takes it late, after the pointer has moved on, and the
// window would fall behind the pointer by that much.
class CaptionDrag : public QObject {
public:
    CaptionDrag(HWND hwnd, QWidget* widget, QPoint press)
        : QObject(widget), m_hwnd(hwnd), m_widget(widget), m_press(press)
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        // The window's position at the start is kept, and each move is worked out from it rather
        // than from the previous step, so no error builds up.
        m_origin = QPoint(r.left, r.top);
        widget->installEventFilter(this);
        widget->grabMouse();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            const auto* me = static_cast<QMouseEvent*>(e);
            // A move without the left button means that the release went unseen; the drag ends
            // instead of following a free pointer.
            if ((me->buttons() & Qt::LeftButton) == 0) return Stop();
            // With the window at (100, 100) and the press at (150, 110), a pointer at (170, 130)
            // puts the window at (120, 120).
            const QPoint to = m_origin + me->globalPosition().toPoint() - m_press;
            SetWindowPos(m_hwnd, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) return Stop();
        return false;
    }

private:
    bool Stop()
    {
        // The pointer clears itself when the widget is destroyed, so a drag that outlives it
        // touches nothing.
        if (m_widget) {
            m_widget->releaseMouse();
            m_widget->removeEventFilter(this);
        }
        // This runs inside the object's own event filter, so deletion has to wait until control is
        // back in the event loop.
        deleteLater();
        return true;
    }

    HWND m_hwnd;
    QPointer<QWidget> m_widget;
    QPoint m_press;
    QPoint m_origin;
};

// A press on the frame: the caption moves the window, the borders resize it, the boxes post
// their system commands.
void NcButtonDown(HWND hwnd, WindowObj& w, WPARAM hit, LPARAM lParam)
{
    // Only a top-level window has a native window to hand to the window system; for a child this
    // stays null, and its caption and borders do nothing.
    QWindow* qw = w.widget && !w.parent ? w.widget->windowHandle() : nullptr;
    // The close box acts at the release, as on Windows: a window gone at the press would leave
    // the release to the window below it, which takes it for a click of its own.
    w.closePressed = hit == HTCLOSE;
    switch (hit) {
    case HTCAPTION:
        // A false result means the platform can't move the window itself, and the drag object
        // takes over. It belongs to the widget and deletes itself when done.
        if (qw && !qw->startSystemMove())
            new CaptionDrag(hwnd, w.widget.data(), QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    // Posting lets the press finish before the window changes its state.
    case HTMINBUTTON: PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); break;
    case HTMAXBUTTON: PostMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam); break;
    case HTLEFT: if (qw) qw->startSystemResize(Qt::LeftEdge); break;
    case HTRIGHT: if (qw) qw->startSystemResize(Qt::RightEdge); break;
    case HTTOP: if (qw) qw->startSystemResize(Qt::TopEdge); break;
    case HTBOTTOM: if (qw) qw->startSystemResize(Qt::BottomEdge); break;
    case HTTOPLEFT: if (qw) qw->startSystemResize(Qt::TopEdge | Qt::LeftEdge); break;
    case HTTOPRIGHT: if (qw) qw->startSystemResize(Qt::TopEdge | Qt::RightEdge); break;
    case HTBOTTOMLEFT: if (qw) qw->startSystemResize(Qt::BottomEdge | Qt::LeftEdge); break;
    case HTBOTTOMRIGHT: if (qw) qw->startSystemResize(Qt::BottomEdge | Qt::RightEdge); break;
    default: break;
    }
}

void SetText(WindowObj& w, LPCWSTR text)
{
    w.text = text;
    // The title is part of the painted frame, so the frame is marked for repainting along with the
    // widget.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        w.ncDirty = true;
        if (w.widget) w.widget->update();
    }
    if (!w.parent && w.widget) w.widget->setWindowTitle(QString::fromStdWString(w.text));
}

LRESULT GetText(const WindowObj& w, LPWSTR out, int cap)
{
    if (!out || cap <= 0) return 0;
    // The capacity counts the terminator and the result doesn't: "Hello" with a capacity of 4 is
    // copied as "Hel" and returns 3.
    const int n = std::min<int>(cap - 1, static_cast<int>(w.text.size()));
    std::wmemcpy(out, w.text.c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
    return n;
}

// Controls and dialogs paint in the system's window or face colours.
LRESULT ControlColours(UINT msg, HDC dc)
{
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    // The brush belongs to the system; the caller fills with it and must not delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

} // namespace def_window

// Handlers may send messages that destroy the window, so the object found here must not be used
// after such a call without a new lookup. RunNativeDefault returns whether it took the message and
// puts the answer in nativeResult; the two are not the same.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w) return 0;
    bool nativeResult = false;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The creation name may be a resource number in place of a pointer and must not be read as
        // text then.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        // Top-level windows carry their name to the window system from the start.
        if (!w->parent && w->widget && !w->text.empty()) w->widget->setWindowTitle(QString::fromStdWString(w->text));
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        // Passing the window lets the scroll bars that are shown take their share of the space.
        const QMargins m = NonClientInsets(w->style, w->exStyle, w);
        r->left += m.left();
        r->top += m.top();
        // A window smaller than its frame gets an empty client area, not an inverted one: with a
        // width of 5 and insets of 4, both edges end at 4.
        r->right = std::max(r->left, r->right - m.right());
        r->bottom = std::max(r->top, r->bottom - m.bottom());
        return 0;
    }
    case WM_NCHITTEST: return DefaultNcHitTest(*w, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCPAINT: DefaultNcPaint(*w); return 0;
    case WM_NCACTIVATE:
        // The caption's colour depends on whether the window is active, so the frame is redrawn on
        // each change.
        w->ncDirty = true;
        if (w->widget) w->widget->update();
        return TRUE;
    case WM_PAINT: {
        // The native default is tried for every kind, but only a control may stop here. A plain
        // window still goes through BeginPaint and EndPaint, which mark its area as painted;
        // without them, paint messages would keep coming.
        if (RunNativeDefault(hwnd, WM_PAINT, &nativeResult) && w->cls->kind != WidgetKind::Plain) return 0;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // Zero tells the sender that the background wasn't erased.
        if (!w->cls->background) return 0;
        RECT r{0, 0, w->client.width(), w->client.height()};
        FillRect(reinterpret_cast<HDC>(wParam), &r, w->cls->background);
        return 1;
    }
    case WM_SETTEXT: def_window::SetText(*w, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); return TRUE;
    case WM_GETTEXT: return def_window::GetText(*w, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // The low word says whether to redraw at once; without it the new font shows at the next
        // paint.
        if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_WINDOWPOSCHANGING: def_window::ClampToMinMaxInfo(hwnd, *w, reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, as the system menu's Close does.
        if (wParam == VK_F1 + 3) {
            HWND root = GetAncestor(hwnd, GA_ROOT);
            // The command is posted to the top-level window, since the key usually arrives at a
            // child that has the focus.
            PostMessageW(root ? root : hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND: def_window::SysCommand(hwnd, wParam); return 0;
    case WM_NCLBUTTONDOWN:
        // Scroll bars lie in the frame too, so they get the press first; only one they don't take
        // can move, resize or close the window.
        if (!PressScrollBar(hwnd, wParam, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            def_window::NcButtonDown(hwnd, *w, wParam, lParam);
        return 0;
    case WM_NCLBUTTONUP:
        // Both press and release must fall on the close box, so sliding off it cancels. The flag
        // is cleared at any release, so an old press can't count later.
        if (wParam == HTCLOSE && w->closePressed) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        w->closePressed = false;
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A second quick press on a bar is one more press, as on the system's bars.
        if (PressScrollBar(hwnd, wParam, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) return 0;
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            PostMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp) return 0;
        // Size is reported before position, and each only if it changed.
        if (!(wp->flags & SWP_NOSIZE))
            SendMessageW(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                         MAKELPARAM(w->client.width(), w->client.height()));
        // The WM_SIZE handler may have destroyed the window, so it is looked up again before being
        // used. The position reported is that of the client area, not of the frame.
        if ((w = FindWindowObj(hwnd)) && !(wp->flags & SWP_NOMOVE))
            SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.x() + w->client.x(), w->rect.y() + w->client.y()));
        return 0;
    }
    case WM_SETCURSOR:
        // The class cursor applies to the client area only; anything else is offered to the parent
        // first.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        if (w->parent) return SendMessageW(w->parent, WM_SETCURSOR, wParam, lParam);
        return FALSE;
    case WM_MOUSEACTIVATE: return 1;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND f = GetFocus();
            // Focus already inside the window stays where it is, so activation doesn't take it
            // from a child control.
            if (f != hwnd && !IsChild(hwnd, f)) SetFocus(hwnd);
        }
        return 0;
    case WM_SETREDRAW:
        if (w->widget) w->widget->setUpdatesEnabled(wParam != 0);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A window fitted to the work area gets the first chance to scroll; the native control is
        // asked only if it declines.
        if (ScrollFittedWindow(hwnd, msg, wParam, lParam))
            return 0;
        if (RunNativeDefault(hwnd, msg, &nativeResult))
            return nativeResult ? 1 : 0;
        return 0;
    case WM_MOUSEWHEEL:
        if (ScrollFittedWindow(hwnd, msg, wParam, lParam))
            return 0;
        if (RunNativeDefault(hwnd, msg, &nativeResult)) return 0;
        // A wheel turn that isn't used climbs from parent to parent until one scrolls.
        if (w->parent) return SendMessageW(w->parent, msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        // A right click that nobody took asks for the window's context menu, at the screen point.
        RunNativeDefault(hwnd, msg, &nativeResult);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &at);
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        // Children pass the request upwards, so a single handler in the top-level window can serve
        // all of them.
        if (w->parent && (w->style & WS_CHILD)) return SendMessageW(w->parent, msg, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return def_window::ControlColours(msg, reinterpret_cast<HDC>(wParam));
    default:
        if (RunNativeDefault(hwnd, msg, &nativeResult)) return nativeResult ? 1 : 0;
        return 0;
    }
}
