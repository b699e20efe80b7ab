// Qt events become window messages: painting, mouse, keys, focus, geometry; capture, mouse
// tracking and synthesised input.
#include "ui/detail/Application.h"
#include "ui/detail/Host.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/PaintUnderWay.h"
#include "ui/detail/NcScrollBar.h"
#include "ui/detail/WorkAreaFit.h"
#include "ui/detail/WindowState.h"
#include "ui/WinUserConst.h"

#include <QApplication>
#include <QCursor>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace ui::detail {
namespace {

HWND g_focus = nullptr;
HWND g_capture = nullptr;
HWND g_mouseOver = nullptr;
QPoint g_cursor;
std::array<bool, 256> g_keys{};
// The modifiers of the key event being handled: a keymap may report a held Alt under another
// name (Shift and Alt give Meta on many), so the event's own word is what counts meanwhile.
Qt::KeyboardModifiers g_eventModifiers;
// Until something sets one, the current cursor is the arrow, as on Windows.
HCURSOR g_currentCursor = reinterpret_cast<HCURSOR>(reinterpret_cast<ULONG_PTR>(IDC_ARROW));

struct FrameGuard {
    NativeFrame f;
    FrameGuard(HWND h, UINT m, std::function<bool()> native) : f{h, m, std::move(native)} { PushNativeFrame(&f); }
    ~FrameGuard() { PopNativeFrame(); }
};

WPARAM MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    WPARAM k = 0;
    if (b & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (b & Qt::RightButton)
        k |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

UINT ButtonMessage(QEvent::Type t, Qt::MouseButton b, bool dblClicks)
{
    int base = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    switch (t) {
    case QEvent::MouseButtonPress:
        return static_cast<UINT>(base);
    case QEvent::MouseButtonRelease:
        return static_cast<UINT>(base + 1);
    case QEvent::MouseButtonDblClick:
        return static_cast<UINT>(dblClicks ? base + 2 : base);
    default:
        return WM_MOUSEMOVE;
    }
}

bool InputBlocked(HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (!IsWindowEnabled(h))
            return true;
        WindowObj* w = FindWindowObj(h);
        if (!w || !w->parent)
            break;
    }
    return false;
}

// Where the mouse over a window goes, as on Windows: past a disabled child window to its
// parent, the first window up the chain with nothing disabled above it (a click on a disabled
// pane still reaches the frame that holds it); nowhere when the top-level window is disabled.
HWND MouseTarget(HWND hwnd)
{
    HWND target = hwnd;
    for (HWND h = hwnd; h; h = GetParent(h)) {
        WindowObj* w = FindWindowObj(h);
        if (!w)
            break;
        if (!IsWindowEnabled(h)) {
            if (!w->parent)
                return nullptr;
            target = GetParent(h);
        }
        if (!w->parent)
            break;
    }
    return target;
}

bool Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const std::function<bool()>& native, bool* result)
{
    MSG m{hwnd, msg, wParam, lParam, 0, POINT{g_cursor.x(), g_cursor.y()}};
    if (PreTranslate(&m)) {
        *result = true;
        return true;
    }
    FrameGuard guard(hwnd, msg, native);
    SendMessageW(hwnd, msg, wParam, lParam);
    *result = guard.f.done ? guard.f.result : true;
    return true;
}

void StartHover(WindowObj& w)
{
    if (!(w.track & TME_HOVER))
        return;
    if (!w.hoverTimer) {
        w.hoverTimer = std::make_unique<QTimer>();
        w.hoverTimer->setSingleShot(true);
        HWND hwnd = w.hwnd;
        QObject::connect(w.hoverTimer.get(), &QTimer::timeout, [hwnd] {
            WindowObj* x = FindWindowObj(hwnd);
            if (!x || !(x->track & TME_HOVER))
                return;
            x->track &= ~TME_HOVER;
            POINT p{g_cursor.x(), g_cursor.y()};
            ScreenToClient(hwnd, &p);
            PostMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        });
    }
    w.hoverTimer->start(static_cast<int>(w.hoverTime));
}

// The widget that got a press the X server had routed elsewhere; its release follows it.
QPointer<QWidget> g_reroutedPress;

void SendMouseTo(QWidget* widget, QMouseEvent* me)
{
    QMouseEvent moved(me->type(), widget->mapFromGlobal(me->globalPosition()), me->globalPosition(), me->button(),
                      me->buttons(), me->modifiers());
    QCoreApplication::sendEvent(widget, &moved);
}

// A press that the X server routed to a window for a grab it has since given up (the capture
// was released while the press waited in the queue), or that Qt gave to the window it last
// saw the pointer in when another window has just been opened over that spot, belongs, as on
// Windows, to the window under the pointer, and so does its release: sends them there and
// says whether it did.
bool RoutedByStaleGrab(HWND hwnd, QMouseEvent* me, const QPoint& screen)
{
    const QEvent::Type type = me->type();
    if (type == QEvent::MouseButtonRelease && g_reroutedPress) {
        QWidget* widget = g_reroutedPress.data();
        g_reroutedPress.clear();
        SendMouseTo(widget, me);
        return true;
    }
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || g_capture != nullptr)
        return false;
    RECT own{};
    const POINT at{screen.x(), screen.y()};
    const HWND under = WindowFromPoint(at);
    const bool inOwn = GetWindowRect(hwnd, &own) && PtInRect(&own, at);
    if (inOwn && (!under || GetAncestor(under, GA_ROOT) == GetAncestor(hwnd, GA_ROOT)))
        return false;
    WindowObj* target = under && under != hwnd ? FindWindowObj(under) : nullptr;
    if (!target || !target->widget)
        return false;
    g_reroutedPress = target->widget.data();
    SendMouseTo(g_reroutedPress.data(), me);
    return true;
}

// A dialog keeps the control that last had the focus, and the focus given to the dialog goes
// to that control while it is there, shown and enabled, as with Windows' dialogs.
constexpr wchar_t kDialogFocus[] = L"PelidorDialogFocus";

bool IsDialogWindow(const WindowObj& w)
{
    return !w.parent && w.cls && w.cls->name == L"#32770";
}

HWND DialogFocus(HWND dialog)
{
    const HWND saved = static_cast<HWND>(GetPropW(dialog, kDialogFocus));
    return saved && IsWindow(saved) && IsChild(dialog, saved) && IsWindowVisible(saved) && IsWindowEnabled(saved)
               ? saved
               : nullptr;
}

void NoteDialogFocus(HWND focus)
{
    const HWND root = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
    const WindowObj* dialog = root && root != focus ? FindWindowObj(root) : nullptr;
    if (dialog && IsDialogWindow(*dialog))
        SetPropW(root, kDialogFocus, focus);
}

// The focus moved by the user to hwnd: the layer's focus follows, with the messages of the move.
void FollowUserFocus(HWND hwnd)
{
    if (g_focus == hwnd)
        return;
    HWND old = CurrentFocus();
    g_focus = hwnd;
    NoteDialogFocus(hwnd);
    if (old)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (FindWindowObj(hwnd))
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// A click gives the clicked control the focus, as on Windows. Qt tells at once only in the
// active window; in one the window system has not yet reported active again (a dialog just
// closed) it sends the focus-in on the late activation, which would be taken for Qt's own
// move and turned back: a button losing the focus between its press and release never clicks.
void FocusTakenByPress(HWND hwnd, const WindowObj& w, const QMouseEvent* me)
{
    if (me->type() != QEvent::MouseButtonPress && me->type() != QEvent::MouseButtonDblClick)
        return;
    QWidget* widget = w.widget.data();
    if (!widget || widget->isActiveWindow() || widget->window()->focusWidget() != widget)
        return;
    FollowUserFocus(hwnd);
}

bool MouseEvent(HWND hwnd, WindowObj& w, QMouseEvent* me, const std::function<bool()>& base, bool* result)
{
    const QPoint screen = me->globalPosition().toPoint();
    g_cursor = screen;
    // Before the disabled test: the window Qt chose may be a disabled one under the press's own.
    if (RoutedByStaleGrab(hwnd, me, screen))
        return *result = true;
    if (InputBlocked(hwnd)) {
        const HWND target = MouseTarget(hwnd);
        WindowObj* enabled = target != nullptr && target != hwnd ? FindWindowObj(target) : nullptr;
        if (enabled != nullptr && enabled->widget)
            SendMouseTo(enabled->widget.data(), me);
        *result = true;
        return true;
    }
    FocusTakenByPress(hwnd, w, me);
    if (!FindWindowObj(hwnd))
        return *result = true;
    // A press held on the window's own scroll bar takes the mouse until its release.
    if (TrackScrollBar(hwnd, me->type(), me->button(), screen))
        return *result = true;
    const QPoint local = me->position().toPoint();
    const bool captured = g_capture == hwnd;
    LRESULT hit = HTCLIENT;
    if (!captured)
        hit = SendMessageW(hwnd, WM_NCHITTEST, 0,
                           MAKELPARAM(static_cast<WORD>(screen.x()), static_cast<WORD>(screen.y())));
    if (!FindWindowObj(hwnd))
        return *result = true;
    UINT msg = ButtonMessage(me->type(), me->button(), (w.cls->style & CS_DBLCLKS) != 0);
    if (me->type() == QEvent::MouseMove) {
        SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
        if (!FindWindowObj(hwnd))
            return *result = true;
    }
    if (hit == HTCLIENT || captured) {
        const QPoint c = local - w.client.topLeft();
        if (me->type() == QEvent::MouseMove)
            MouseMovedOver(hwnd, c);
        return Deliver(hwnd, msg, MouseKeys(me->buttons(), me->modifiers()),
                       MAKELPARAM(static_cast<WORD>(c.x()), static_cast<WORD>(c.y())), base, result);
    }
    const UINT nc = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    return Deliver(hwnd, nc, static_cast<WPARAM>(hit),
                   MAKELPARAM(static_cast<WORD>(screen.x()), static_cast<WORD>(screen.y())), base, result);
}

} // namespace

UINT VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return VK_OEM_MINUS;
    case Qt::Key_Comma:
        return VK_OEM_COMMA;
    case Qt::Key_Period:
        return VK_OEM_PERIOD;
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Slash:
        return VK_OEM_2;
    default:
        return 0;
    }
}

namespace {

int QtKey(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (int k : {Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Shift,    Qt::Key_Control, Qt::Key_Alt,
                  Qt::Key_Escape,    Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,     Qt::Key_Home,
                  Qt::Key_Left,      Qt::Key_Up,    Qt::Key_Right,  Qt::Key_Down,     Qt::Key_Insert,  Qt::Key_Delete,
                  Qt::Key_Plus,      Qt::Key_Minus, Qt::Key_Comma,  Qt::Key_Period})
        if (VirtualKey(k) == vk)
            return k;
    return 0;
}

// The keypad's plus and minus have keys of their own, as on Windows.
UINT KeypadVirtualKey(const QKeyEvent* ke)
{
    if ((ke->modifiers() & Qt::KeypadModifier) != 0) {
        if (ke->key() == Qt::Key_Plus)
            return VK_ADD;
        if (ke->key() == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    return VirtualKey(ke->key());
}

bool KeyEvent(HWND hwnd, QKeyEvent* ke, const std::function<bool()>& base, bool* result)
{
    if (InputBlocked(hwnd))
        return *result = true;
    const UINT vk = KeypadVirtualKey(ke);
    const bool down = ke->type() == QEvent::KeyPress;
    const bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
    if (vk < 256)
        g_keys[vk] = down;
    LPARAM lp = 1 | (static_cast<LPARAM>(ke->nativeScanCode() & 0xFF) << 16);
    if (alt)
        lp |= 1 << 29;
    if (!down)
        lp |= static_cast<LPARAM>(0xC0000000u);
    QString text = ke->text();
    if (text.isEmpty() && down) {
        if (vk == VK_RETURN)
            text = QStringLiteral("\r");
        else if (vk == VK_ESCAPE)
            text = QString(QChar(27));
        else if (vk == VK_BACK)
            text = QString(QChar(8));
        else if (vk == VK_TAB)
            text = QStringLiteral("\t");
    }
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        text = QStringLiteral("\r");
    struct EventModifiers {
        Qt::KeyboardModifiers saved = g_eventModifiers;
        ~EventModifiers() { g_eventModifiers = saved; }
    } scope;
    g_eventModifiers = ke->modifiers();
    const UINT keyMsg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    if (!down || text.isEmpty())
        return Deliver(hwnd, keyMsg, vk, lp, base, result);
    // A key that types: the widget sees it only when WM_CHAR reaches default processing.
    MSG m{hwnd, keyMsg, vk, lp, 0, POINT{g_cursor.x(), g_cursor.y()}};
    if (PreTranslate(&m))
        return *result = true;
    SendMessageW(hwnd, keyMsg, vk, lp);
    if (!FindWindowObj(hwnd))
        return *result = true;
    bool typed = true;
    for (QChar c : text) {
        if (!FindWindowObj(hwnd))
            break;
        Deliver(hwnd, alt ? WM_SYSCHAR : WM_CHAR, c.unicode(), lp, base, &typed);
    }
    *result = true;
    return true;
}

} // namespace

void OrphanWidget(QWidget* w)
{
    if (auto* link = dynamic_cast<HostLink*>(w))
        link->Orphan();
}

HWND CurrentFocus()
{
    return IsWindow(g_focus) ? g_focus : nullptr;
}
HWND CurrentCapture()
{
    return IsWindow(g_capture) ? g_capture : nullptr;
}

void NoteFocus(HWND hwnd)
{
    g_focus = hwnd;
}

void MouseLeft(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w)
        return;
    if (w->hoverTimer)
        w->hoverTimer->stop();
    if (w->track & TME_LEAVE) {
        w->track &= ~(TME_LEAVE | TME_HOVER);
        PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    }
}

void MouseHidden(HWND hwnd)
{
    // As on Windows, a window hidden under the pointer is left: without it a button that closed
    // its palette stays hovered, and its tip does not come again when the palette opens.
    if (g_mouseOver == nullptr || (g_mouseOver != hwnd && !IsChild(hwnd, g_mouseOver)))
        return;
    const HWND old = g_mouseOver;
    g_mouseOver = nullptr;
    MouseLeft(old);
}

void MouseMovedOver(HWND hwnd, QPoint)
{
    if (g_mouseOver != hwnd) {
        HWND old = g_mouseOver;
        g_mouseOver = hwnd;
        if (old)
            MouseLeft(old);
    }
    if (WindowObj* w = FindWindowObj(hwnd))
        StartHover(*w);
}

bool DispatchQtEvent(HWND hwnd, QWidget* widget, QEvent* e, const std::function<bool()>& base, bool* result)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || w->destroying)
        return false;
    switch (e->type()) {
    case QEvent::Paint: {
        const PaintUnderWay painting(widget);
        const bool native = w->cls->kind != WidgetKind::Plain;
        if (!w->painted) {
            w->painted = true;
            InvalidateWhole(*w, true);
        }
        if (native)
            w->update |= static_cast<QPaintEvent*>(e)->region().translated(-w->client.topLeft()) &
                         QRect(0, 0, w->client.width(), w->client.height());
        const QMargins nc = NonClientInsets(w->style, w->exStyle, w);
        const bool hasNc = !nc.isNull() || w->client.size() != w->rect.size();
        w->inPaint = true;
        if (w->ncDirty && hasNc) {
            w->ncDirty = false;
            SendMessageW(hwnd, WM_NCPAINT, 1, 0);
            PaintFittedBars(hwnd);
        }
        bool nativePainted = false;
        if ((w = FindWindowObj(hwnd)) && native && !w->update.isEmpty())
            ApplyParentColors(*w);
        if ((w = FindWindowObj(hwnd)) && !w->update.isEmpty()) {
            FrameGuard guard(hwnd, WM_PAINT, [&] {
                nativePainted = native;
                return native ? base() : true;
            });
            SendMessageW(hwnd, WM_PAINT, 0, 0);
            if ((w = FindWindowObj(hwnd)))
                w->update = QRegion();
        }
        if (!(w = FindWindowObj(hwnd)))
            return *result = true;
        w->inPaint = false;
        w->paintedByQt = w->paintedByQt || nativePainted;
        if ((!nativePainted || hasNc) && EnsureSurface(*w)) {
            QPainter p(widget);
            if (nativePainted)
                p.setClipRegion(QRegion(widget->rect()) - w->client);
            p.drawImage(0, 0, w->surface->View());
        }
        // A control that drew itself has covered its whole widget with its pixels: told so, Qt
        // neither paints the parent beneath it nor paints it twice when its parent is dirty too.
        if (native)
            widget->setAttribute(Qt::WA_OpaquePaintEvent, !nativePainted && w->surface);
        w->unshown = false;
        *result = true;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const bool handled = MouseEvent(hwnd, *w, static_cast<QMouseEvent*>(e), base, result);
        // A mouse message goes to the window under the cursor only: Qt would hand an event
        // that a control's own handling ignored on to the control's parent.
        e->accept();
        return handled;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        if (InputBlocked(hwnd))
            return *result = true;
        const QPoint s = we->globalPosition().toPoint();
        const int delta = we->angleDelta().y();
        return Deliver(
            hwnd, WM_MOUSEWHEEL,
            MAKEWPARAM(static_cast<WORD>(MouseKeys(we->buttons(), we->modifiers())), static_cast<WORD>(delta)),
            MAKELPARAM(static_cast<WORD>(s.x()), static_cast<WORD>(s.y())), base, result);
    }
    case QEvent::Leave:
        if (g_mouseOver == hwnd)
            g_mouseOver = nullptr;
        MouseLeft(hwnd);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(hwnd, static_cast<QKeyEvent*>(e), base, result);
    case QEvent::ShortcutOverride:
        return false;
    case QEvent::FocusIn: {
        // Only a person moving the focus moves it; Qt's own focus moves (window activation,
        // our SetFocus) follow the focus the layer keeps.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        if (!byUser) {
            WindowObj* f = FindWindowObj(CurrentFocus());
            if (f && f->hwnd != hwnd && f->widget && f->widget->window() == widget->window())
                f->widget->setFocus(Qt::OtherFocusReason);
            return false;
        }
        FollowUserFocus(hwnd);
        return false;
    }
    case QEvent::Resize:
    case QEvent::Move:
        // The window system moved or sized a top-level window: follow it.
        if (!w->parent && !w->geometryBusy && widget->isVisible()) {
            const QRect g = widget->geometry();
            if (g != w->rect) {
                ++w->geometryBusy;
                SetWindowPos(hwnd, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
                if ((w = FindWindowObj(hwnd)))
                    --w->geometryBusy;
            }
        }
        return false;
    case QEvent::Close:
        // The window system's close button is the system menu's Close.
        e->ignore();
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        *result = true;
        return true;
    default:
        return false;
    }
}

} // namespace ui::detail

using namespace ui::detail;

HWND SetFocus(HWND hwnd)
{
    if (WindowObj* d = FindWindowObj(hwnd); d && IsDialogWindow(*d))
        if (const HWND control = DialogFocus(hwnd))
            hwnd = control;
    HWND old = CurrentFocus();
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    if (hwnd == old)
        return old;
    g_focus = hwnd;
    NoteDialogFocus(hwnd);
    if (old)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && IsWindow(hwnd)) {
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (WindowObj* w = FindWindowObj(hwnd); w && w->widget) {
            w->widget->setFocus(Qt::OtherFocusReason);
            g_focus = hwnd;
        }
    }
    return old;
}

HWND GetFocus()
{
    return CurrentFocus();
}

namespace {

// Another program's window taking the activation takes the mouse from ours, as on Windows: the
// window that held it is told.
void WatchActivationLoss()
{
    static bool watching = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (watching || !app)
        return;
    watching = true;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && CurrentCapture())
            ReleaseCapture();
    });
}

} // namespace

HWND SetCapture(HWND hwnd)
{
    WindowObj* w = FindWindowObj(hwnd);
    HWND old = CurrentCapture();
    if (!w)
        return old;
    if (old == hwnd)
        return old;
    WatchActivationLoss();
    g_capture = hwnd;
    if (old)
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    if (w->widget && w->widget->isVisible())
        w->widget->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = CurrentCapture();
    g_capture = nullptr;
    if (old) {
        if (WindowObj* w = FindWindowObj(old); w && w->widget)
            w->widget->releaseMouse();
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture()
{
    return CurrentCapture();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme)
{
    if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT))
        return FALSE;
    WindowObj* w = FindWindowObj(tme->hwndTrack);
    if (tme->dwFlags & TME_QUERY) {
        tme->dwFlags = w ? w->track : 0;
        return TRUE;
    }
    if (!w)
        return FALSE;
    const DWORD kinds = tme->dwFlags & (TME_HOVER | TME_LEAVE);
    if (tme->dwFlags & TME_CANCEL) {
        w->track &= ~kinds;
        return TRUE;
    }
    w->track |= kinds;
    if (kinds & TME_HOVER) {
        w->hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
        StartHover(*w);
    }
    // Asking for a leave while the mouse is elsewhere gets the leave at once.
    if ((kinds & TME_LEAVE) && !ScreenRect(*w).contains(g_cursor))
        MouseLeft(w->hwnd);
    return TRUE;
}

BOOL GetCursorPos(POINT* out)
{
    if (!out)
        return FALSE;
    *out = POINT{g_cursor.x(), g_cursor.y()};
    return TRUE;
}

namespace {

QWidget* TargetWidget(HWND* hwnd)
{
    HWND h = CurrentCapture();
    if (!h)
        h = WindowFromPoint(POINT{g_cursor.x(), g_cursor.y()});
    *hwnd = h;
    WindowObj* w = FindWindowObj(h);
    return w ? w->widget.data() : nullptr;
}

Qt::MouseButtons g_buttons;

void SendMouse(QEvent::Type type, Qt::MouseButton button)
{
    HWND hwnd = nullptr;
    QWidget* target = TargetWidget(&hwnd);
    if (!target)
        return;
    if (type == QEvent::MouseButtonPress)
        g_buttons |= button;
    if (type == QEvent::MouseButtonRelease)
        g_buttons &= ~button;
    const QPointF local = target->mapFromGlobal(QPointF(g_cursor));
    WindowObj* w = FindWindowObj(hwnd);
    QPointF pos = w ? QPointF(g_cursor - ScreenRect(*w).topLeft()) : local;
    // A list view in icon mode shows its cells over its rows: they take its mouse, as on screen.
    if (auto* cells = target->findChild<QAbstractScrollArea*>(QStringLiteral("pelidorIconCells"));
        cells != nullptr && cells->isVisible()) {
        target = cells->viewport();
        pos = target->mapFromGlobal(QPointF(g_cursor));
    }
    QMouseEvent me(type, pos, pos, QPointF(g_cursor), button, g_buttons, QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(target, &me);
}

} // namespace

namespace input_clip {

// The rectangle ClipCursor confines the layer's cursor to; empty: no confinement.
QRect g_clip;

} // namespace input_clip

BOOL ClipCursor(const RECT* rect)
{
    input_clip::g_clip =
        rect != nullptr ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : QRect();
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    const QRect& c = input_clip::g_clip;
    *rect =
        c.isValid() ? RECT{c.left(), c.top(), c.right() + 1, c.bottom() + 1} : RECT{-0x8000, -0x8000, 0x7FFF, 0x7FFF};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // The layer's cursor: the moves it makes reach the windows as if the mouse moved there.
    // The pointer of the window system is left alone, so that its own events do not double ours.
    if (input_clip::g_clip.isValid()) {
        x = std::clamp(x, input_clip::g_clip.left(), input_clip::g_clip.right());
        y = std::clamp(y, input_clip::g_clip.top(), input_clip::g_clip.bottom());
    }
    g_cursor = QPoint(x, y);
    SendMouse(QEvent::MouseMove, Qt::NoButton);
    return TRUE;
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR)
{
    if ((flags & MOUSEEVENTF_MOVE) && !(flags & MOUSEEVENTF_ABSOLUTE))
        SetCursorPos(g_cursor.x() + static_cast<int>(dx), g_cursor.y() + static_cast<int>(dy));
    static QElapsedTimer lastDown;
    static QPoint lastDownAt;
    static HWND lastDownWindow = nullptr;
    auto press = [&](Qt::MouseButton b) {
        HWND h = nullptr;
        TargetWidget(&h);
        const bool dbl = lastDown.isValid() && lastDown.elapsed() < static_cast<qint64>(GetDoubleClickTime()) &&
                         (g_cursor - lastDownAt).manhattanLength() <= 4 && h == lastDownWindow;
        SendMouse(dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, b);
        if (dbl)
            lastDown.invalidate();
        else
            lastDown.start();
        lastDownAt = g_cursor;
        lastDownWindow = h;
    };
    if (flags & MOUSEEVENTF_LEFTDOWN)
        press(Qt::LeftButton);
    if (flags & MOUSEEVENTF_LEFTUP)
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    if (flags & MOUSEEVENTF_RIGHTDOWN)
        press(Qt::RightButton);
    if (flags & MOUSEEVENTF_RIGHTUP)
        SendMouse(QEvent::MouseButtonRelease, Qt::RightButton);
    if (flags & MOUSEEVENTF_MIDDLEDOWN)
        press(Qt::MiddleButton);
    if (flags & MOUSEEVENTF_MIDDLEUP)
        SendMouse(QEvent::MouseButtonRelease, Qt::MiddleButton);
    if (flags & MOUSEEVENTF_WHEEL) {
        HWND hwnd = nullptr;
        QWidget* target = TargetWidget(&hwnd);
        if (!target)
            return;
        const QPointF local = target->mapFromGlobal(QPointF(g_cursor));
        QWheelEvent we(local, QPointF(g_cursor), QPoint(), QPoint(0, static_cast<int>(static_cast<SHORT>(data))),
                       g_buttons, QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &we);
    }
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR)
{
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    g_keys[vk] = !up;
    WindowObj* w = FindWindowObj(CurrentFocus());
    if (!w || !w->widget)
        return;
    Qt::KeyboardModifiers mods;
    if (g_keys[VK_SHIFT])
        mods |= Qt::ShiftModifier;
    if (g_keys[VK_CONTROL])
        mods |= Qt::ControlModifier;
    if (g_keys[VK_MENU])
        mods |= Qt::AltModifier;
    QString text;
    if (!up && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (vk >= 'A' && vk <= 'Z')
            text = QChar(g_keys[VK_SHIFT] ? vk : vk + 32);
        else if (vk >= '0' && vk <= '9')
            text = QChar(vk);
        else if (vk == VK_SPACE)
            text = QStringLiteral(" ");
        else if (vk == VK_OEM_PERIOD || vk == VK_DECIMAL)
            text = QStringLiteral(".");
        else if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)
            text = QStringLiteral("-");
        else if (vk == VK_OEM_COMMA)
            text = QStringLiteral(",");
    }
    QKeyEvent ke(up ? QEvent::KeyRelease : QEvent::KeyPress, QtKey(vk), mods, scan, vk, 0, text);
    QApplication::sendEvent(w->widget, &ke);
}

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    bool down = g_keys[static_cast<std::size_t>(vk)];
    EnsureApplication();
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers() | g_eventModifiers;
    if (vk == VK_SHIFT)
        down = down || (m & Qt::ShiftModifier);
    if (vk == VK_CONTROL)
        down = down || (m & Qt::ControlModifier);
    if (vk == VK_MENU)
        down = down || (m & Qt::AltModifier);
    // The window system names no side for a held modifier: it counts as the left key.
    if (vk == VK_LSHIFT)
        down = down || g_keys[VK_SHIFT] || (m & Qt::ShiftModifier);
    if (vk == VK_LCONTROL)
        down = down || g_keys[VK_CONTROL] || (m & Qt::ControlModifier);
    if (vk == VK_LMENU)
        down = down || g_keys[VK_MENU] || (m & Qt::AltModifier);
    if (vk == VK_LBUTTON)
        down = down || (g_buttons & Qt::LeftButton) || (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (vk == VK_RBUTTON)
        down = down || (g_buttons & Qt::RightButton) || (QGuiApplication::mouseButtons() & Qt::RightButton);
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk)
{
    return GetKeyState(vk);
}
UINT GetDoubleClickTime()
{
    return 500;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name)
{
    // Standard cursors are their resource numbers; Qt's shapes stand in for them.
    return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name)) : nullptr;
}

namespace input_cursor {

// Standard cursors are their resource numbers; Qt's shapes stand in for them.
Qt::CursorShape ShapeOf(HCURSOR cursor)
{
    static const std::pair<LPCWSTR, Qt::CursorShape> kShapes[] = {
        {IDC_IBEAM, Qt::IBeamCursor},     {IDC_WAIT, Qt::WaitCursor},          {IDC_CROSS, Qt::CrossCursor},
        {IDC_UPARROW, Qt::UpArrowCursor}, {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor},  {IDC_SIZENS, Qt::SizeVerCursor},     {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_NO, Qt::ForbiddenCursor},    {IDC_HAND, Qt::PointingHandCursor},  {IDC_APPSTARTING, Qt::BusyCursor},
    };
    for (const auto& [standard, shape] : kShapes)
        if (reinterpret_cast<LPCWSTR>(cursor) == standard)
            return shape;
    return Qt::ArrowCursor;
}

} // namespace input_cursor

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_currentCursor;
    g_currentCursor = cursor;
    const Qt::CursorShape shape = input_cursor::ShapeOf(cursor);
    if (WindowObj* w = FindWindowObj(g_mouseOver); w && w->widget)
        w->widget->setCursor(cursor ? QCursor(shape) : QCursor(Qt::BlankCursor));
    return old;
}

void AfxPushOverrideCursor(HCURSOR cursor)
{
    EnsureApplication();
    if (!OnUiThread())
        return; // Qt's cursors belong to the user-interface thread
    // Qt hands the change to the window system at once, so that it shows while the
    // user-interface thread stays busy.
    QApplication::setOverrideCursor(cursor ? QCursor(input_cursor::ShapeOf(cursor)) : QCursor(Qt::BlankCursor));
}

void AfxPopOverrideCursor()
{
    if (OnUiThread() && QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

HCURSOR GetCursor()
{
    return g_currentCursor;
}

int ShowCursor(BOOL show)
{
    static int counter = 0;
    counter += show ? 1 : -1;
    return counter;
}
