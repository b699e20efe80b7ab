// Windows: creation, destruction, relations, geometry and state.
#include "ui/detail/Application.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/Host.h"
#include "ui/detail/HandleTable.h"
#include "ui/detail/TopLevelStack.h"
#include "ui/detail/WindowState.h"
#include "ui/detail/WorkAreaFit.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cwchar>

namespace ui::detail {
namespace {

HandleTable<WindowObj, 4>& Windows()
{
    static HandleTable<WindowObj, 4> table;
    return table;
}

CreationHook g_creationHook = nullptr;
PreTranslateHook g_preTranslate = nullptr;
HWND g_active = nullptr;

TopLevelStack& Stack()
{
    static TopLevelStack stack;
    return stack;
}

} // namespace

WindowObj::~WindowObj() = default;

WindowObj* FindWindowObj(HWND hwnd)
{
    return Windows().Find(hwnd);
}

void NoteActiveWindow(HWND hwnd)
{
    g_active = hwnd;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> out;
    Windows().ForEach([&](void* h, WindowObj* w) {
        if (!w->parent && !w->destroying)
            out.push_back(static_cast<HWND>(h));
    });
    return out;
}

void SetCreationHook(CreationHook hook)
{
    g_creationHook = hook;
}
void SetPreTranslateHook(PreTranslateHook hook)
{
    g_preTranslate = hook;
}
bool PreTranslate(MSG* msg)
{
    return g_preTranslate && g_preTranslate(msg);
}

QPoint ClientOrigin(const WindowObj& w)
{
    return ScreenRect(w).topLeft() + w.client.topLeft();
}

QRect ScreenRect(const WindowObj& w)
{
    if (w.parent)
        if (WindowObj* p = FindWindowObj(w.parent))
            return w.rect.translated(ClientOrigin(*p));
    return w.rect;
}

namespace {

void MakeSurfaceFit(WindowObj& w)
{
    const int width = std::max(1, w.rect.width()), height = std::max(1, w.rect.height());
    if (w.surface && w.surface->width == width && w.surface->height == height)
        return;
    std::unique_ptr<BitmapObj> fresh = MakeBitmap(width, height, 32, false, false);
    if (!fresh)
        return;
    QImage view = fresh->View();
    view.fill(qRgb(255, 255, 255));
    if (w.surface) {
        QPainter p(&view);
        p.drawImage(0, 0, w.surface->View());
    }
    w.surface = std::move(fresh);
}

} // namespace

BitmapObj* EnsureSurface(WindowObj& w)
{
    if (!w.surface)
        MakeSurfaceFit(w);
    return w.surface.get();
}

// A window without a surface yet keeps none: its first drawing makes one at its size then.
void ResizeSurface(WindowObj& w)
{
    if (w.surface)
        MakeSurfaceFit(w);
}

void InvalidateWhole(WindowObj& w, bool erase)
{
    w.update = QRegion(0, 0, w.client.width(), w.client.height());
    w.erase = w.erase || erase;
    w.ncDirty = true;
    if (w.widget)
        w.widget->update();
}

void RecalcClient(WindowObj& w, bool sendMessage)
{
    NCCALCSIZE_PARAMS p{};
    const QRect r = w.rect;
    p.rgrc[0] = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    p.rgrc[1] = p.rgrc[0];
    p.rgrc[2] = p.rgrc[0];
    WINDOWPOS pos{w.hwnd, nullptr, r.left(), r.top(), r.width(), r.height(), 0};
    p.lppos = &pos;
    if (sendMessage)
        SendMessageW(w.hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    else
        DefWindowProcW(w.hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    WindowObj* again = FindWindowObj(w.hwnd);
    if (!again)
        return;
    const RECT c = p.rgrc[0];
    again->client = QRect(c.left - r.left(), c.top - r.top(), std::max(0, static_cast<int>(c.right - c.left)),
                          std::max(0, static_cast<int>(c.bottom - c.top)));
}

} // namespace ui::detail

using namespace ui::detail;

namespace {

QWidget* ParentWidget(HWND parent)
{
    WindowObj* p = FindWindowObj(parent);
    return p ? p->widget.data() : nullptr;
}

// Pushes the record's rectangle to the widget.
void ApplyGeometry(WindowObj& w)
{
    if (!w.widget)
        return;
    ++w.geometryBusy;
    QRect g = w.rect;
    if (w.parent)
        if (WindowObj* p = FindWindowObj(w.parent))
            g.translate(p->client.topLeft());
    if (w.rect.width() <= 0 || w.rect.height() <= 0)
        g.setSize(QSize(std::max(0, w.rect.width()), std::max(0, w.rect.height())));
    w.widget->setGeometry(g);
    // The children of a window that scrolls them are drawn only within its client area: those
    // scrolled past it would lie over its caption and its bars. The mouse keeps to the
    // layer's own routing, by the windows' rectangles.
    if (WindowObj* p = w.parent ? FindWindowObj(w.parent) : nullptr; p && !p->fitContent.isEmpty()) {
        w.widget->setAttribute(Qt::WA_MouseNoMask);
        const QRect visible = QRect(QPoint(0, 0), p->client.size()) & w.rect;
        if (visible == w.rect)
            w.widget->clearMask();
        else if (visible.isEmpty())
            w.widget->setMask(QRegion(-2, -2, 1, 1)); // an empty mask would show it all
        else
            w.widget->setMask(QRegion(visible.translated(-w.rect.topLeft())));
    }
    --w.geometryBusy;
}

// A window owned through a control (a combo box's drop list) stacks with the control's
// top-level window, as on Windows, where only a top-level window can own.
HWND OwnerOf(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w && !w->parent && w->owner ? GetAncestor(w->owner, GA_ROOT) : nullptr;
}

// Top-level windows in their stacking order, topmost first.
std::vector<HWND> TopLevelZOrder()
{
    std::vector<HWND> out;
    for (HWND h : Stack().Order())
        if (WindowObj* w = FindWindowObj(h); w && !w->parent && !w->destroying)
            out.push_back(h);
    return out;
}

// An open menu stays above every window, as Windows keeps it: a window brought to the front
// while one is open (an activation handled inside the menu's loop) would cover it and leave it
// holding the mouse unseen. A submenu stays above the menu it came from.
void KeepPopupsOnTop()
{
    std::vector<QWidget*> chain;
    for (QWidget* popup = QApplication::activePopupWidget(); popup && popup->windowType() == Qt::Popup;
         popup = popup->parentWidget())
        chain.push_back(popup);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->raise();
}

// An owned dialog names its owner's top-level window to the window system (WM_TRANSIENT_FOR on
// X), so that a window manager keeps it with its owner and above it. Told before the window is
// first mapped, which is when the window system reads it.
void TellTransientOwner(WindowObj& w)
{
    // Dialogs only: other owned windows (drag pictures, floating bars) keep their own kind.
    if (w.cls == nullptr || w.cls->name != L"#32770")
        return;
    const HWND owner = OwnerOf(w.hwnd);
    WindowObj* o = owner != nullptr && owner != w.hwnd ? FindWindowObj(owner) : nullptr;
    if (o == nullptr || o->widget == nullptr || w.widget == nullptr)
        return;
    // The window system names the owner of transient kinds of window only: an owned dialog is
    // one there.
    if (w.widget->windowType() == Qt::Window)
        w.widget->setWindowFlags((w.widget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    w.widget->winId();
    o->widget->winId();
    if (QWindow* own = w.widget->windowHandle())
        own->setTransientParent(o->widget->windowHandle());
}

// A top-level window comes up with the windows it owns above it, as on Windows: an owner brought
// to the front (the main frame on a hand-over) never covers what it owns. The screen follows the
// layer's order, which every restacking of the program's windows goes through.
void RaiseTopLevel(HWND hwnd)
{
    for (HWND h : Stack().Raise(hwnd, OwnerOf))
        if (WindowObj* w = FindWindowObj(h); w && w->widget)
            w->widget->raise();
    KeepPopupsOnTop();
}

bool IsGroupBox(const WindowObj& w)
{
    return w.cls != nullptr && w.cls->kind == WidgetKind::Button && ButtonType(w) == BS_GROUPBOX;
}

// Windows never lets a group box cover the controls inside it: it paints only its frame and lets
// the mouse through. Here each window owns its pixels, so a group box is kept under its siblings
// wherever it stands in the record (a template names the box before what it holds).
void KeepGroupBoxesUnder(WindowObj& parent)
{
    for (HWND h : parent.children)
        if (WindowObj* c = FindWindowObj(h); c && c->widget && IsGroupBox(*c))
            c->widget->lower();
}

// Qt stacking follows the record: the first child is on top.
void ApplyZOrder(WindowObj& parent)
{
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it)
        if (WindowObj* c = FindWindowObj(*it); c && c->widget)
            c->widget->raise();
    KeepGroupBoxesUnder(parent);
}

void RemoveFromParent(WindowObj& w)
{
    if (WindowObj* p = FindWindowObj(w.parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), w.hwnd), v.end());
    }
}

// Destroys one window and its descendants the way Windows orders it: WM_DESTROY parent first,
// WM_NCDESTROY children first.
void DestroyTree(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    if (CurrentCapture() == hwnd)
        ReleaseCapture();
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    if ((w = FindWindowObj(hwnd))) {
        const std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            DestroyTree(c);
    }
    if ((w = FindWindowObj(hwnd))) {
        // A timer's own handler may be what destroys the window: stop now, free later.
        for (auto& [id, t] : w->timers) {
            t->stop();
            t.release()->deleteLater();
        }
        w->timers.clear();
        if (w->hoverTimer) {
            w->hoverTimer->stop();
            w->hoverTimer.release()->deleteLater();
        }
    }
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = FindWindowObj(hwnd))) {
        RemoveFromParent(*w);
        if (GetFocus() == hwnd)
            NoteFocus(nullptr);
        if (g_active == hwnd)
            g_active = nullptr;
    }
    Stack().Remove(hwnd);
    std::unique_ptr<WindowObj> gone = Windows().Remove(hwnd);
    if (gone && gone->widget) {
        QWidget* widget = gone->widget.data();
        OrphanWidget(widget);
        widget->hide();
        // The widget may be inside one of its own events: it goes when control is back in the loop.
        widget->deleteLater();
    }
}

// Owned windows go first, as Windows does. Each window is visited once, so an owner loop set
// through GWLP_HWNDPARENT ends.
void DestroyWithOwned(HWND hwnd, std::vector<HWND>& seen)
{
    seen.push_back(hwnd);
    for (HWND top : TopLevelWindows())
        if (WindowObj* t = FindWindowObj(top);
            t && t->owner == hwnd && std::find(seen.begin(), seen.end(), top) == seen.end())
            DestroyWithOwned(top, seen);
    // An owned window's handlers may have destroyed this one already.
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->destroying)
        return;
    if (!w->parent && IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
    DestroyTree(hwnd);
}

// The window system's own resizing keeps to the smallest size the window answers, as the
// layer's does; windows that answer none are left free.
void TellMinimumSize(HWND hwnd)
{
    MINMAXINFO info{};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    WindowObj* w = FindWindowObj(hwnd);
    if (w && w->widget && (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0))
        w->widget->setMinimumSize(std::max<int>(0, info.ptMinTrackSize.x), std::max<int>(0, info.ptMinTrackSize.y));
}

} // namespace

namespace ui::detail {
HWND CreateWindowRecord(std::unique_ptr<WindowObj> w)
{
    return static_cast<HWND>(Windows().Add(std::move(w)));
}
} // namespace ui::detail

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int w, int h,
                     HWND parent, HMENU menuOrId, HINSTANCE module, LPVOID param)
{
    EnsureApplication();
    if (!OnUiThread())
        return nullptr;
    EnsureDispatcher();
    const ClassInfo* cls = FindClass(className);
    if (!cls)
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !FindWindowObj(parent))
        return nullptr;
    if (parent && !FindWindowObj(parent))
        return nullptr;

    auto rec = std::make_unique<WindowObj>();
    rec->cls = cls;
    rec->proc = cls->proc;
    rec->style = style & ~WS_VISIBLE;
    rec->exStyle = exStyle;
    if (child) {
        rec->parent = parent;
        rec->id = static_cast<LONG_PTR>(reinterpret_cast<UINT_PTR>(menuOrId));
    } else {
        rec->owner = parent;
    }
    for (auto& s : rec->scroll)
        s = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    if (x == CW_USEDEFAULT) {
        x = 100;
        y = 100;
    }
    if (w == CW_USEDEFAULT) {
        w = 640;
        h = 480;
    }
    rec->rect = QRect(x, y, std::max(0, w), std::max(0, h));
    WindowObj* raw = rec.get();
    HWND hwnd = CreateWindowRecord(std::move(rec));
    raw->hwnd = hwnd;
    if (!child)
        Stack().Raise(hwnd, OwnerOf);

    QWidget* widget = MakeControlWidget(*raw, child ? ParentWidget(parent) : nullptr);
    raw->widget = widget;
    if (!child) {
        Qt::WindowFlags f = Qt::Window | Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST)
            f |= Qt::WindowStaysOnTopHint;
        if (exStyle & WS_EX_TOOLWINDOW)
            f |= Qt::Tool;
        if (exStyle & WS_EX_NOACTIVATE) {
            f |= Qt::WindowDoesNotAcceptFocus;
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        widget->setWindowFlags(f);
    }
    widget->setAttribute(Qt::WA_OpaquePaintEvent, raw->cls->kind == WidgetKind::Plain);
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::ClickFocus);
    if (child) {
        WindowObj* owner = FindWindowObj(parent);
        owner->children.push_back(hwnd);
        widget->lower();
        KeepGroupBoxesUnder(*owner);
    }
    if (g_creationHook) {
        CreationHook hook = g_creationHook;
        g_creationHook = nullptr;
        hook(hwnd);
    }

    CREATESTRUCTW cs{param, module, menuOrId, parent, h, w, y, x, static_cast<LONG>(style), name, className, exStyle};
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyTree(hwnd);
        return nullptr;
    }
    if (!FindWindowObj(hwnd))
        return nullptr;
    RecalcClient(*raw, true);
    ResizeSurface(*raw);
    ApplyGeometry(*raw);
    ConnectControl(*raw);
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyTree(hwnd);
        return nullptr;
    }
    if (!(raw = FindWindowObj(hwnd)))
        return nullptr;
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(raw->client.width(), raw->client.height()));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(raw->rect.x() + raw->client.x(), raw->rect.y() + raw->client.y()));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return FindWindowObj(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->destroying)
        return FALSE;
    std::vector<HWND> seen;
    DestroyWithOwned(hwnd, seen);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w && !(w->destroying && !w->widget) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_HINSTANCE:
        return 0;
    default: {
        auto it = w->longs.find(index);
        return it == w->longs.end() ? 0 : it->second;
    }
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_STYLE: {
        const DWORD keep = w->style & WS_VISIBLE;
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
        if ((static_cast<DWORD>(value) & WS_DISABLED) != (static_cast<DWORD>(old) & WS_DISABLED))
            EnableWindow(hwnd, !(value & WS_DISABLED));
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    case GWLP_HWNDPARENT:
        if (!w->parent)
            w->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        w->longs[index] = value;
        break;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR out, int count)
{
    if (!IsWindow(hwnd) || !out || count <= 0)
        return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return IsWindow(hwnd) ? static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !name)
        return FALSE;
    w->props[name] = value;
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end())
        return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowObj* d = FindWindowObj(dialog);
    if (!d)
        return nullptr;
    for (HWND c : d->children)
        if (WindowObj* w = FindWindowObj(c); w && static_cast<int>(w->id) == id)
            return c;
    return nullptr;
}

HWND GetParent(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || (parent && !FindWindowObj(parent)) || parent == hwnd)
        return nullptr;
    HWND old = w->parent;
    RemoveFromParent(*w);
    const bool visible = (w->style & WS_VISIBLE) != 0;
    if (parent) {
        w->parent = parent;
        w->style |= WS_CHILD;
        Stack().Remove(hwnd);
        FindWindowObj(parent)->children.insert(FindWindowObj(parent)->children.begin(), hwnd);
        w->widget->setParent(ParentWidget(parent));
    } else {
        // A window that is top-level already keeps its kind (a tool window, one that never activates).
        const bool wasWindow = !w->parent;
        const Qt::WindowFlags kept = w->widget->windowFlags();
        w->parent = nullptr;
        w->style &= ~WS_CHILD;
        w->widget->setParent(nullptr);
        w->widget->setWindowFlags(wasWindow ? kept : Qt::Window | Qt::FramelessWindowHint);
    }
    ApplyGeometry(*w);
    if (visible)
        w->widget->show();
    // A window made top-level gets a new native window, which comes up on top.
    if (!parent)
        RaiseTopLevel(hwnd);
    return old ? old : GetDesktopWindow();
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return nullptr;
    if (flags == GA_PARENT)
        return w->parent ? w->parent : GetDesktopWindow();
    HWND h = hwnd;
    while (WindowObj* x = FindWindowObj(h)) {
        if (!x->parent) {
            if (flags == GA_ROOTOWNER && x->owner) {
                h = x->owner;
                continue;
            }
            return h;
        }
        h = x->parent;
    }
    return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->parent ? nullptr : w->owner;
    std::vector<HWND> siblings;
    if (WindowObj* p = FindWindowObj(w->parent))
        siblings = p->children;
    else
        siblings = TopLevelZOrder();
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    return hwnd ? GetWindow(hwnd, GW_CHILD) : nullptr;
}
HWND GetNextWindow(HWND hwnd, UINT cmd)
{
    return GetWindow(hwnd, cmd);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = FindWindowObj(w->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data)
{
    WindowObj* p = FindWindowObj(parent);
    if (!proc)
        return FALSE;
    const std::vector<HWND> kids = p ? p->children : TopLevelWindows();
    for (HWND c : kids) {
        if (!IsWindow(c))
            continue;
        if (!proc(c, data))
            return FALSE;
        if (p && !EnumChildWindows(c, proc, data))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    for (HWND h : TopLevelWindows())
        if (IsWindow(h) && !proc(h, data))
            return FALSE;
    return TRUE;
}

HWND GetDesktopWindow()
{
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    for (HWND h : TopLevelWindows()) {
        WindowObj* w = FindWindowObj(h);
        if (!w)
            continue;
        if (className && !IS_INTRESOURCE(className) && wcscasecmp(w->cls->name.c_str(), className) != 0)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    WindowObj* p = FindWindowObj(parent);
    if (!p)
        return nullptr;
    if (!QRect(0, 0, p->client.width(), p->client.height()).contains(client.x, client.y))
        return nullptr;
    for (HWND c : p->children)
        if (WindowObj* w = FindWindowObj(c); w && w->rect.contains(client.x, client.y))
            return c;
    return parent;
}

HWND WindowFromPoint(POINT screen)
{
    const QPoint pt(screen.x, screen.y);
    HWND found = nullptr;
    // The stacking order keeps owned windows above their owners (a drop list above its dialog).
    for (HWND h : TopLevelZOrder())
        if (WindowObj* w = FindWindowObj(h); w && IsWindowVisible(h) && w->rect.contains(pt)) {
            found = h;
            break;
        }
    // Descend into visible children.
    while (found) {
        WindowObj* w = FindWindowObj(found);
        HWND next = nullptr;
        // A window that scrolls its children shows none past its client area.
        if (!w->fitContent.isEmpty() && !QRect(ClientOrigin(*w), w->client.size()).contains(pt))
            break;
        for (HWND c : w->children)
            if (WindowObj* cw = FindWindowObj(c); cw && IsWindowVisible(c) && ScreenRect(*cw).contains(pt)) {
                next = c;
                break;
            }
        if (!next)
            break;
        found = next;
    }
    return found;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.x();
        wp.y = w->rect.y();
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.width();
        wp.cy = w->rect.height();
    }
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = FindWindowObj(hwnd)))
        return FALSE;
    const bool moved = QPoint(wp.x, wp.y) != w->rect.topLeft();
    const bool sized = QSize(std::max(0, wp.cx), std::max(0, wp.cy)) != w->rect.size();
    const QRect oldClient = w->client;
    w->rect = QRect(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        RecalcClient(*w, true);
        if (!(w = FindWindowObj(hwnd)))
            return FALSE;
        ResizeSurface(*w);
    }
    ApplyGeometry(*w);
    // Children sit in the client area: a changed client origin moves their widgets, and one
    // that scrolls its children cuts them at its client area's new size.
    if (oldClient.topLeft() != w->client.topLeft() || (!w->fitContent.isEmpty() && oldClient != w->client))
        for (HWND c : w->children)
            if (WindowObj* cw = FindWindowObj(c))
                ApplyGeometry(*cw);
    if (!(wp.flags & SWP_NOZORDER)) {
        if (WindowObj* p = FindWindowObj(w->parent)) {
            auto& v = p->children;
            v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
            if (wp.hwndInsertAfter == HWND_BOTTOM)
                v.push_back(hwnd);
            else if (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST ||
                     wp.hwndInsertAfter == HWND_NOTOPMOST)
                v.insert(v.begin(), hwnd);
            else {
                auto at = std::find(v.begin(), v.end(), wp.hwndInsertAfter);
                v.insert(at == v.end() ? v.begin() : at + 1, hwnd);
            }
            ApplyZOrder(*p);
        } else if (wp.hwndInsertAfter == HWND_BOTTOM) {
            Stack().PutAtBottom(hwnd);
            if (w->widget)
                w->widget->lower();
        } else {
            RaiseTopLevel(hwnd);
            if (!(w = FindWindowObj(hwnd)))
                return FALSE;
        }
    }
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        if (!(wp.flags & SWP_NOREDRAW))
            InvalidateWhole(*w, true);
        else
            w->ncDirty = true;
    }
    if (wp.flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (wp.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (wp.flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!FindWindowObj(hwnd))
        return TRUE;
    if (!moved)
        wp.flags |= SWP_NOMOVE;
    if (!sized)
        wp.flags |= SWP_NOSIZE;
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, RECT* out)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !out)
        return FALSE;
    const QRect r = ScreenRect(*w);
    *out = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* out)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !out)
        return FALSE;
    *out = RECT{0, 0, w->client.width(), w->client.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !p)
        return FALSE;
    const QPoint o = ClientOrigin(*w);
    p->x += o.x();
    p->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !p)
        return FALSE;
    const QPoint o = ClientOrigin(*w);
    p->x -= o.x();
    p->y -= o.y();
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    QPoint a, b;
    if (WindowObj* f = FindWindowObj(from))
        a = ClientOrigin(*f);
    if (WindowObj* t = FindWindowObj(to))
        b = ClientOrigin(*t);
    const QPoint d = a - b;
    for (UINT i = 0; i < count && points; ++i) {
        points[i].x += d.x();
        points[i].y += d.y();
    }
    return MAKELONG(static_cast<WORD>(d.x()), static_cast<WORD>(d.y()));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    const QMargins m = NonClientInsets(style, exStyle, nullptr);
    rect->left -= m.left();
    rect->top -= m.top();
    rect->right += m.right();
    rect->bottom += m.bottom();
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
        w = FindWindowObj(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

namespace {

// As on Windows, the owner of the active window that hides, when shown and enabled, becomes
// active and so takes the focus: keys go on reaching the program when a list or a passing
// message that had them goes away.
void ActivateOwnerOfHidden(const WindowObj& hidden)
{
    g_active = nullptr;
    const HWND owner = hidden.owner ? GetAncestor(hidden.owner, GA_ROOT) : nullptr;
    if (owner && owner != hidden.hwnd && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetActiveWindow(owner);
}

// A hidden window shows nothing, so it keeps no pixels, nor do its children: shown again, each
// is painted whole on a surface made then, as a window shown is anyway.
void DropSurfaces(WindowObj& w)
{
    w.surface.reset();
    w.painted = false;
    for (HWND child : w.children)
        if (WindowObj* c = FindWindowObj(child))
            DropSurfaces(*c);
}

// The toolkit keeps a hidden top-level window's copy for the window system at full size; shown
// again, it makes the copy at the window's size and paints all of it.
void ShrinkBackingStore(QWidget& widget)
{
    if (QBackingStore* store = widget.backingStore(); store && widget.isWindow())
        store->resize(QSize(1, 1));
}

// A dialog or framed window opens wholly on the work area of the monitor it mostly lies on, as
// far as it fits there: its callers place it at the cursor, beside a control or where it stood
// last without asking how much room the monitor has left. One larger than the area (a frame
// spanning monitors) keeps its place along that side.
bool OpensOnWorkArea(const WindowObj& w)
{
    if (w.parent || (w.style & (WS_MAXIMIZE | WS_MINIMIZE)) || w.rect.width() <= 0 || w.rect.height() <= 0)
        return false;
    const bool dialog = w.cls && w.cls->name == L"#32770";
    return dialog || (w.style & (WS_DLGFRAME | WS_THICKFRAME)) || (w.exStyle & WS_EX_DLGMODALFRAME);
}

void KeepOnWorkArea(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !OpensOnWorkArea(*w))
        return;
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi))
        return;
    // One larger than the area (a sheet made for a larger screen) takes the area's size and
    // scrolls what it holds; one placed across monitors (an editor over two screens) and a
    // frame spanning monitors keep their place and size.
    const QRect& r = w->rect;
    const HMONITOR first = MonitorFromPoint(POINT{r.left(), r.top()}, MONITOR_DEFAULTTONULL);
    const HMONITOR last = MonitorFromPoint(POINT{r.right(), r.bottom()}, MONITOR_DEFAULTTONULL);
    const bool acrossMonitors = first != nullptr && last != nullptr && first != last;
    if (w->cls && w->cls->name == L"#32770" && !acrossMonitors) {
        FitIntoWorkArea(hwnd, mi.rcWork);
        if (!(w = FindWindowObj(hwnd)))
            return;
    }
    const auto inside = [](int at, int size, int low, int high) {
        return size > high - low ? at : std::clamp(at, low, high - size);
    };
    const QPoint to(inside(w->rect.x(), w->rect.width(), mi.rcWork.left, mi.rcWork.right),
                    inside(w->rect.y(), w->rect.height(), mi.rcWork.top, mi.rcWork.bottom));
    if (to != w->rect.topLeft())
        SetWindowPos(hwnd, nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

BOOL ShowWindow(HWND hwnd, int cmd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    const BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool show = cmd != SW_HIDE;
    if (show != static_cast<bool>(was)) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = FindWindowObj(hwnd)))
            return was;
    }
    if (!w->parent && (cmd == SW_MAXIMIZE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED ||
                       cmd == SW_SHOWMINNOACTIVE || cmd == SW_RESTORE)) {
        const bool wasSized = (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
        if (!wasSized)
            w->restore = w->rect;
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        QRect target = w->restore;
        if (cmd == SW_MAXIMIZE) {
            w->style |= WS_MAXIMIZE;
            MONITORINFO mi{sizeof(mi), {}, {}, 0};
            GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
            target = QRect(QPoint(mi.rcWork.left, mi.rcWork.top), QPoint(mi.rcWork.right - 1, mi.rcWork.bottom - 1));
        } else if (cmd != SW_RESTORE) {
            w->style |= WS_MINIMIZE;
        }
        if (cmd == SW_MAXIMIZE || cmd == SW_RESTORE)
            SetWindowPos(hwnd, nullptr, target.x(), target.y(), target.width(), target.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (!(w = FindWindowObj(hwnd)))
            return was;
        if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE)
            w->widget->showMinimized();
        SendMessageW(hwnd, WM_SIZE,
                     cmd == SW_MAXIMIZE  ? SIZE_MAXIMIZED
                     : cmd == SW_RESTORE ? SIZE_RESTORED
                                         : SIZE_MINIMIZED,
                     MAKELPARAM(w->client.width(), w->client.height()));
        if (!(w = FindWindowObj(hwnd)))
            return was;
    }
    if (show) {
        if (!was && !w->parent && (w->style & WS_THICKFRAME)) {
            TellMinimumSize(hwnd);
            if (!(w = FindWindowObj(hwnd)))
                return was;
        }
        if (!was) {
            KeepOnWorkArea(hwnd);
            if (!(w = FindWindowObj(hwnd)))
                return was;
        }
        w->style |= WS_VISIBLE;
        if (w->widget && !(w->style & WS_MINIMIZE)) {
            // Shown the first time, the window gets its native window, on top of the others.
            const bool first = !w->parent && !w->widget->testAttribute(Qt::WA_WState_Created);
            if (first)
                TellTransientOwner(*w);
            if (w->widget->isMinimized())
                w->widget->showNormal();
            w->widget->show();
            if (first)
                RaiseTopLevel(hwnd);
            if (!(w = FindWindowObj(hwnd)))
                return was;
        }
        InvalidateWhole(*w, true);
        const bool activate = !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
        if (activate)
            SetActiveWindow(hwnd);
    } else {
        w->style &= ~WS_VISIBLE;
        if (w->widget)
            w->widget->hide();
        if (was) {
            DropSurfaces(*w);
            if (w->widget && !w->parent)
                ShrinkBackingStore(*w->widget);
        }
        MouseHidden(hwnd);
        if (was && !w->parent)
            InvalidateUncovered(hwnd, w->rect);
        if (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))
            NoteFocus(nullptr);
        if (g_active == hwnd)
            ActivateOwnerOfHidden(*w);
    }
    return was;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (static_cast<bool>(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Top-level windows keep their widget enabled: disabling it in Qt would disable owned dialogs.
    if (w->parent && w->widget)
        w->widget->setEnabled(enable != FALSE);
    if (!enable && (GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
        SetFocus(nullptr);
    // A disabled window takes no mouse input, so it cannot keep the capture either: a button
    // hovered when its frame is disabled for a modal dialog would otherwise swallow the first
    // click after the dialog.
    if (!enable) {
        const HWND capture = GetCapture();
        if (capture && (capture == hwnd || IsChild(hwnd, capture)))
            ReleaseCapture();
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return nullptr;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    HWND old = g_active;
    if (old == top)
        return old;
    g_active = top;
    if (old && IsWindow(old)) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    }
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    RaiseTopLevel(top);
    if (WindowObj* t = FindWindowObj(top); t && t->widget)
        t->widget->activateWindow();
    return old;
}

HWND GetActiveWindow()
{
    return IsWindow(g_active) ? g_active : nullptr;
}
BOOL SetForegroundWindow(HWND hwnd)
{
    return SetActiveWindow(hwnd) != nullptr || g_active == hwnd;
}
HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL LockWindowUpdate(HWND hwnd)
{
    static HWND locked = nullptr;
    if (hwnd && locked && locked != hwnd)
        return FALSE;
    if (!hwnd) {
        if (WindowObj* w = FindWindowObj(locked); w && w->widget)
            w->widget->setUpdatesEnabled(true);
        locked = nullptr;
        return TRUE;
    }
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return FALSE;
    locked = hwnd;
    if (w->widget)
        w->widget->setUpdatesEnabled(false);
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR out, int count)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !out || count <= 0)
        return 0;
    const int n = std::min<int>(count - 1, static_cast<int>(w->cls->name.size()));
    std::wmemcpy(out, w->cls->name.c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
    return n;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    if (processId)
        *processId = IsWindow(hwnd) ? static_cast<DWORD>(QCoreApplication::applicationPid()) : 0;
    return IsWindow(hwnd) ? 1 : 0;
}
