// Internal model of windows: one record per handle, owning the window's Qt widget.
#pragma once

#include "ui/User.h"
#include "ui/detail/GdiState.h"

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QEvent;
class QEventLoop;

namespace ui::detail {

enum class WidgetKind { Plain, Button, Static, Edit, ListBox, ComboBox, ScrollBar, Slider, Progress, Tab, ListView, TreeView, HtmlView };

struct ClassInfo {
    std::wstring name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    int wndExtra = 0;
    WidgetKind kind = WidgetKind::Plain;
};

// State a standard control keeps beside its widget.
struct ControlState {
    virtual ~ControlState() = default;
};

struct WindowObj {
    ~WindowObj();
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;
    const ClassInfo* cls = nullptr;
    WNDPROC proc = nullptr;
    void* object = nullptr;  // the CWnd attached to the window
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> longs;
    std::map<std::wstring, HANDLE> props;
    HWND parent = nullptr;  // of a child window
    HWND owner = nullptr;   // of a top-level window
    std::vector<HWND> children;  // z-order, top first
    std::wstring text;
    QRect rect;    // window rectangle: parent's client coordinates for a child, screen otherwise
    QRect client;  // client rectangle in window coordinates
    // The window's pixels, non-client area included: made when first drawn on or painted, so a
    // window that is never shown holds none (see EnsureSurface).
    std::unique_ptr<BitmapObj> surface;
    QRegion update;  // invalid part of the client area, client coordinates
    bool erase = false;
    bool ncDirty = true;
    bool closePressed = false;  // a press on the close box, which closes at its release
    bool painted = false;  // the surface has been painted once
    bool paintedByQt = false;  // a control whose paint went on to Qt's own drawing at least once
    bool unshown = false;  // drawn on outside a paint since Qt last showed the surface
    bool inPaint = false;
    int geometryBusy = 0;  // set while the layer itself moves the widget
    bool destroying = false;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    DWORD track = 0;
    DWORD hoverTime = 400;
    std::unique_ptr<QTimer> hoverTimer;
    HFONT font = nullptr;
    SCROLLINFO scroll[2]{};
    bool scrollShown[2] = {true, true};
    // A press held on one of the window's own scroll bars.
    struct ScrollTrack {
        int bar = -1;  // SB_HORZ or SB_VERT while tracked
        int part = 0;
        int grab = 0;  // the press's distance from the thumb's start
        QPoint cursor;  // on the screen
        std::unique_ptr<QTimer> repeat;
    } scrollTrack;
    QRect restore;  // rectangle before maximise or minimise
    // A window opened larger than its monitor's work area, made to fit it: the client size its
    // content takes, which its scroll bars bring into view; empty for every other window.
    QSize fitContent;
    std::unique_ptr<ControlState> control;
};

WindowObj* FindWindowObj(HWND hwnd);
// The name a registered message was first registered with.
bool RegisteredMessageName(UINT id, std::wstring& name);
// The virtual-key code of a Qt key, 0 when it has none.
UINT VirtualKey(int key);
std::vector<HWND> TopLevelWindows();

// Where a window lies on the screen, and its client origin on the screen.
QRect ScreenRect(const WindowObj& w);
QPoint ClientOrigin(const WindowObj& w);

// Window default processing hooks for the native widget behaviour.
struct NativeFrame {
    HWND hwnd = nullptr;
    UINT msg = 0;
    std::function<bool()> native;
    bool done = false;
    bool result = false;
};
void PushNativeFrame(NativeFrame* f);
void PopNativeFrame();
// Runs a nested event loop (modal dialogs) until it is exited.
int RunNestedLoop(QEventLoop& loop);
// Runs the widget's own handling of the Qt event behind (hwnd, msg) when one is in flight.
bool RunNativeDefault(HWND hwnd, UINT msg, bool* result);

// Qt event translation, called from every window's widget.
bool DispatchQtEvent(HWND hwnd, QWidget* widget, QEvent* e, const std::function<bool()>& base, bool* result);

// Windows' metrics of the non-client area.
QMargins NonClientInsets(DWORD style, DWORD exStyle, const WindowObj* w);
void RecalcClient(WindowObj& w, bool sendMessage);
// The surface at the window's size, white where nothing was drawn yet; null if it cannot be had.
BitmapObj* EnsureSurface(WindowObj& w);
// Brings a surface already made to the window's size, keeping its pixels.
void ResizeSurface(WindowObj& w);
LRESULT DefaultNcHitTest(WindowObj& w, QPoint screen);
void DefaultNcPaint(WindowObj& w);
void InvalidateWhole(WindowObj& w, bool erase);
// Invalidates, in every shown top-level window but the one gone and in their children, the
// part of the screen that the window gone uncovered.
void InvalidateUncovered(HWND gone, const QRect& screen);

// Class registry and standard controls.
const ClassInfo* FindClass(LPCWSTR name);
QWidget* MakeControlWidget(WindowObj& w, QWidget* parent);
void ConnectControl(WindowObj& w);

// Hooks of the class library above: attaching the object being created, and the
// pre-translation of input messages (dialog keys).
using CreationHook = void (*)(HWND);
using PreTranslateHook = bool (*)(MSG*);
void SetCreationHook(CreationHook hook);
void SetPreTranslateHook(PreTranslateHook hook);
bool PreTranslate(MSG* msg);

// The object that carries messages posted from any thread to the user-interface thread.
QObject* Dispatcher();
void EnsureDispatcher();

// The active window as the layer records it, the window system left as it is.
void NoteActiveWindow(HWND hwnd);
// Focus bookkeeping (a widget took focus from the window system).
void NoteFocus(HWND hwnd);
HWND CurrentFocus();
HWND CurrentCapture();
void MouseLeft(HWND hwnd);
// The window, or the one of its children the pointer is over, has been hidden.
void MouseHidden(HWND hwnd);
void MouseMovedOver(HWND hwnd, QPoint client);

// Sends notification code to the parent as WM_COMMAND.
void NotifyParent(WindowObj& w, UINT code);
LRESULT NotifyParentNm(WindowObj& w, NMHDR* hdr);

}  // namespace ui::detail
