/*
 * Ties C++ window objects to native windows and carries each message from the window procedure to
 * a handler. AfxWndProc finds the object attached to a handle, records the message on a per-thread
 * stack and calls WindowProc, which tries the message map and the control concerned before default
 * processing. The stack is what lets Default and ReflectLastMsg work without arguments. Objects
 * are either attached to their window, and then destroy it with themselves, or temporary wrappers
 * kept in a per-thread map until AfxDeleteTempWnds. Creation goes through a hook that attaches the
 * object while the native call is still running. The rest covers dialog navigation, dialog data,
 * geometry and modal loops.
 */
#include "ui/Wnd.h"
#include "base/ComError.h"

#include "ui/DataExchange.h"
#include "ui/Font.h"
#include "ui/MessageStack.h"
#include "ui/WinApp.h"
#include "ui/detail/WindowState.h"

#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>
#include <memory>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Temporary wrappers of one thread, keyed by handle; the map owns them. The destructor body runs
// before the map is destroyed, so each wrapper has lost its handle by the time its own destructor
// looks at it.
struct WndMaps {
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    ~WndMaps()
    {
        for (auto& [h, w] : temporary) w->m_hWnd = nullptr;
    }
};

WndMaps& WndWrapperMaps()
{
    // One map per thread, so a wrapper obtained on one thread is not found or freed by another.
    thread_local WndMaps maps;
    return maps;
}

// Messages being handled on this thread, innermost last. A handler that sends another message
// makes the stack deeper until that call returns.
thread_local std::vector<MSG> t_messages;
// The object whose CreateEx is under way; set just before the native call and taken by the
// creation hook.
thread_local CWnd* t_creating = nullptr;

void AttachCreating(HWND hwnd)
{
    CWnd* w = t_creating;
    // Cleared before anything else runs, so that a further window made during this creation is not
    // attached to the same object.
    t_creating = nullptr;
    if (!w) return;
    w->Attach(hwnd);
    // As the class library's creation hook does: the object sees its window before WM_CREATE.
    w->PreSubclassWindow();
    w->SubclassWindow(nullptr);
}

// Pre-translation walks from the target window up to its top-level window.
bool PreTranslateChain(MSG* msg)
{
    // Only attached objects are asked. The walk ends after the first window without WS_CHILD,
    // because GetParent of a popup gives its owner, which must not see the popup's keys.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return true;
        if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return false;
}

// The program object sees every message first, as the class library's thread does.
bool PreTranslateThroughApp(MSG* msg)
{
    // With a program object its answer is final; the walk below is the path for a thread without
    // one.
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg) != FALSE;
    return PreTranslateChain(msg);
}

// The colour messages have consecutive numbers, so one range test covers them.
bool IsCtlColor(UINT m) { return m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC; }

// The comma expression installs the hook during static initialisation, before CreateEx has been
// called for the first time.
const bool g_hooked = (ui::detail::SetPreTranslateHook(&PreTranslateThroughApp), true);

// What a window procedure let escape, said on standard error: past here it would cross the
// toolkit's event loop, which ends the program (a modal loop's state left behind as well).
void ReportEscapedException(UINT message)
{
    // Must be called from inside a catch block: the bare throw raises the current exception again
    // so that its type can be sorted out here, and with no exception active it would end the
    // program.
    try {
        throw;
    } catch (const _com_error& error) {
        std::fprintf(stderr, "pelidor: message 0x%04x failed: %ls (0x%08lx)\n", message,
                     error.ErrorMessage().GetString(), static_cast<unsigned long>(error.Error()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pelidor: message 0x%04x failed: %s\n", message, error.what());
    } catch (...) {
        std::fprintf(stderr, "pelidor: message 0x%04x failed\n", message);
    }
}

}  // namespace

// Runs a message through the object attached to the window. Without one the message gets plain
// default processing. An escaped exception leaves the result at 0.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    if (!w) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Pushed before dispatch and popped after the catch, so the stack stays balanced even when a
    // handler throws.
    t_messages.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    LRESULT r = 0;
    try {
        r = w->WindowProc(message, wParam, lParam);
    } catch (...) {
        // As the class library's window procedure does: the message ends here, unanswered.
        ReportEscapedException(message);
    }
    t_messages.pop_back();
    // The object is looked up again because a handler may have detached or deleted it; w is
    // followed only if it is still the window's object.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == w) {
        // A modal window destroyed from outside (with the window that owns it) ends its loop:
        // left running, it would wait for an answer from a window that is gone.
        if (w->m_modalRunning) w->EndModalLoop(IDABORT);
        w->m_pfnSuper = nullptr;
        // Detach precedes PostNcDestroy, and PostNcDestroy comes last because an override may
        // delete the object. Nothing may touch w after it.
        w->Detach();
        w->PostNcDestroy();
    }
    return r;
}

// Pointers that FromHandle returned for unattached windows are dead after this, so callers must
// not store them beyond the current message.
void AfxDeleteTempWnds()
{
    auto& temp = WndWrapperMaps().temporary;
    for (auto& [h, w] : temp) w->m_hWnd = nullptr;
    temp.clear();
}

// The name is built from style, cursor and background, so it serves as the key: a second call with
// the same three values finds the stored name and registers nothing. Style 3 gives a name that
// starts with "Afx:3:".
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON)
{
    static std::vector<std::wstring> names;
    wchar_t name[96];
    std::swprintf(name, 96, L"Afx:%x:%p:%p", classStyle, static_cast<void*>(cursor), static_cast<void*>(background));
    for (const std::wstring& n : names)
        if (n == name) return n.c_str();
    WNDCLASSW wc{classStyle, ::DefWindowProcW, 0, 0, nullptr, nullptr, cursor, background, nullptr, name};
    ::RegisterClassW(&wc);
    names.emplace_back(name);
    return names.back().c_str();
}

CWnd::~CWnd()
{
    // True only for the attached object; a temporary wrapper fails the test and leaves the window
    // alone. Derived parts are already gone here, so messages sent during the destruction reach
    // CWnd's own virtual methods, not overrides.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes before its window: the window goes with it.
        ::DestroyWindow(m_hWnd);
        // WM_NCDESTROY through AfxWndProc has normally detached the object by now; this covers a
        // window whose messages did not pass there.
        if (m_hWnd) Detach();
    }
}

// Finds the attached object only and never makes a wrapper; null for an unknown handle or a window
// without an object.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    return w ? static_cast<CWnd*>(w->object) : nullptr;
}

namespace {

// A function-local static is built on first use, so classes can register from static initialisers
// of other source files in whatever order those run.
std::vector<std::pair<std::wstring, CWnd* (*)()>>& TempFactories()
{
    static std::vector<std::pair<std::wstring, CWnd* (*)()>> f;
    return f;
}

}  // namespace

void AfxRegisterTempWndClass(LPCWSTR className, CWnd* (*make)())
{
    if (className && make) TempFactories().emplace_back(className, make);
}

// Returns the attached object if there is one, otherwise this thread's wrapper for the handle,
// made on first request. The map owns the wrapper: callers must not delete it.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    // The reference stays valid if the map grows, since unordered_map does not move its elements.
    auto& slot = WndWrapperMaps().temporary[hwnd];
    if (!slot) {
        // A standard control gets a temporary object of its own class, so that the usual cast
        // of GetDlgItem's result to the control class is a cast to what the object is.
        wchar_t name[64] = {};
        ::GetClassNameW(hwnd, name, 64);
        CWnd* made = nullptr;
        // Class names are compared without regard to case, as Windows treats them.
        for (auto& [cls, make] : TempFactories())
            if (wcscasecmp(cls.c_str(), name) == 0) made = make();
        slot.reset(made ? made : new CWnd);
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

// Links object and window in both directions without touching the window procedure. Attaching the
// same object again succeeds; a window that belongs to another object is refused.
BOOL CWnd::Attach(HWND hwnd)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    if (!w || (w->object && w->object != this)) return FALSE;
    w->object = this;
    m_hWnd = hwnd;
    // The temporary wrapper goes, so FromHandle now yields this object; pointers to the old
    // wrapper end here.
    WndWrapperMaps().temporary.erase(hwnd);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    // The window's link is cut only if it leads to this object, so detaching a mere wrapper does
    // not disconnect the real one.
    if (ui::detail::WindowObj* w = ui::detail::FindWindowObj(h); w && w->object == this) w->object = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // With a null handle the window is already attached (creation path).
    if (hwnd && !Attach(hwnd)) return FALSE;
    if (!m_hWnd) return FALSE;
    // On the creation path AttachCreating has already made this call, so it is skipped for a null
    // handle.
    if (hwnd) PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc was already installed, the saved procedure is kept. Storing AfxWndProc here
    // would make default processing call back into this object without end.
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent) return FALSE;
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    // A null parent or an id without a control gives FALSE, and nothing is attached.
    return h && SubclassWindow(h);
}

// Puts the saved procedure back while m_hWnd is still known; Detach clears it and hands the handle
// to the caller. The window itself lives on.
HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd) return nullptr;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// An override may change the creation values or return FALSE to stop before a native window
// exists. The base only supplies a class name when none was given.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = L"AfxWnd";
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*)
{
    // Goes through the virtual CreateEx, so an override of that also sees windows made with
    // Create.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    // Turns edges into a size: {10, 20, 110, 70} becomes position 10, 20 and size 100 by 50. The
    // control id travels in the menu argument, as the Windows API has it for child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int w, int h,
                    HWND parent, HMENU idOrMenu, LPVOID param)
{
    // One object holds one window; a second creation is refused until the first is gone or
    // detached.
    if (m_hWnd) return FALSE;
    // The structure lists height before width and y before x. The native call below reads each
    // value from cs, so changes made by PreCreateWindow take effect.
    CREATESTRUCT cs{param, nullptr, idOrMenu, parent, h, w, y, x, static_cast<LONG>(style), windowName, className, exStyle};
    if (!PreCreateWindow(cs)) return FALSE;
    // Object and hook must be in place before the native call, because messages such as WM_CREATE
    // arrive before it returns.
    t_creating = this;
    ui::detail::SetCreationHook(&AttachCreating);
    ui::detail::SetPreTranslateHook(&PreTranslateThroughApp);
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    // Clears the object in case creation failed before the hook could take it; otherwise the next
    // window would be attached to it.
    t_creating = nullptr;
    ui::detail::SetCreationHook(nullptr);
    // Success also requires that the object is still attached to the new window, not only that a
    // handle came back.
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // When this returns, PostNcDestroy may have deleted the object, so a caller must not rely on
    // it unless its class keeps it.
    return ::DestroyWindow(m_hWnd);
}

// Points into the message stack, so a nested message may move it; copy what is needed before
// sending anything.
const MSG* CWnd::GetCurrentMessage() { return t_messages.empty() ? nullptr : &t_messages.back(); }

BOOL IsInsideOtherWindowsMessage(HWND hwnd)
{
    // Looks through the whole stack, not just its top: with A's message below B's, asking for B
    // gives TRUE. With only B's messages, or none, it gives FALSE.
    return std::any_of(t_messages.begin(), t_messages.end(), [hwnd](const MSG& m) { return m.hwnd != hwnd; })
               ? TRUE
               : FALSE;
}

// Replays the recorded message with its original parameters. A handler that wants changed values
// must call DefWindowProc itself. Outside a message it does nothing and returns 0.
LRESULT CWnd::Default()
{
    const MSG* m = GetCurrentMessage();
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window falls back to the procedure it had before; one without a saved procedure
    // gets the system default.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Default processing runs only if the message was not handled, and its answer then replaces
    // the result.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Sorts a message to its kind of handler: commands, notifications, colour requests, then plain map
// entries. FALSE means nobody took it and the result is not to be used.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The header is checked here because OnNotify reads it without a test of its own.
        if (!hdr || !OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    const AFX_MSGMAP* map = GetMessageMap();
    if (IsCtlColor(message)) {
        // One map entry, number 0x0019, serves the whole range of colour messages.
        if (const AFX_MSGMAP_ENTRY* e = FindEntry(map, 0x0019, 0, 0)) {
            // The entry is copied because the table is shared; the copy's nID tells the handler
            // which kind of control asks. WM_CTLCOLORSTATIC gives 6, WM_CTLCOLOREDIT gives 1.
            AFX_MSGMAP_ENTRY kind = *e;
            kind.nID = message - WM_CTLCOLORMSGBOX;
            *result = e->pfn(this, wParam, lParam, &kind);
            return TRUE;
        }
        return ReflectCurrent(message, wParam, lParam, result);
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(map, message, 0, 0);
    // With no handler in this window, the control that the message is about gets a chance before
    // default processing.
    if (!e) return ReflectCurrent(message, wParam, lParam, result);
    *result = e->pfn(this, wParam, lParam, e);
    return TRUE;
}

BOOL CWnd::ReflectCurrent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Messages a control sends about itself go back to the control when the parent has no
    // handler of its own (or its handler passes them on).
    HWND child = nullptr;
    // Each message names its control differently: a handle in lParam, a handle in the draw
    // structure, or only an id in the measure structure. A scroll message with a null lParam comes
    // from the window's own bar, so there is no control to ask.
    if (IsCtlColor(message)) child = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM && lParam) child = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
    else if (message == WM_MEASUREITEM && lParam) child = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID));
    else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) child = reinterpret_cast<HWND>(lParam);
    LRESULT r = 0;
    // A window is not asked about itself, and the result is written only when the control took the
    // message.
    if (!child || child == m_hWnd || !ReflectChildNotify(child, message, wParam, lParam, &r)) return FALSE;
    *result = r;
    return TRUE;
}

BOOL CWnd::ReflectLastMsg(LRESULT* result)
{
    const MSG* m = GetCurrentMessage();
    LRESULT local = 0;
    // Outside a message there is nothing to reflect and the answer is FALSE; a caller without
    // interest in the result may pass null.
    return m && ReflectCurrent(m->message, m->wParam, m->lParam, result ? result : &local);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the id and the high word the code: 0x03000065 is id 101 with code 0x0300,
    // EN_CHANGE.
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // Menus (code 0) and accelerators (code 1) name no control: both are plain commands.
    const int code = control == nullptr ? 0 : HIWORD(wParam);
    // The control is asked first; if it takes the command, this window's own handlers do not run.
    if (control && control != m_hWnd && ReflectChildNotify(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Offers the notification to the control that sent it, then to this window's entry for the same
// code and id. lParam must point to a valid header.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->hwndFrom && hdr->hwndFrom != m_hWnd &&
        ReflectChildNotify(hdr->hwndFrom, WM_NOTIFY, hdr->idFrom, lParam, result))
        return TRUE;
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom));
    if (!e) return FALSE;
    LRESULT local = 0;
    // The handler gets the header in the first slot and a place for its result in the second. Its
    // return value is not looked at: finding the entry counts as handled.
    e->pfn(this, reinterpret_cast<WPARAM>(hdr), reinterpret_cast<LPARAM>(result ? result : &local), e);
    return TRUE;
}

BOOL CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Only attached objects can take a reflected message; for other windows the parent carries on.
    CWnd* c = FromHandlePermanent(child);
    if (!c) return FALSE;
    LRESULT local = 0;
    return c->OnChildNotify(message, wParam, lParam, result ? result : &local);
}

// Runs on the control itself. Reflected entries are stored under WM_REFLECT_BASE plus the message
// number, which keeps them apart from the entries for the control's ordinary messages.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const AFX_MSGMAP* map = GetMessageMap();
    const AFX_MSGMAP_ENTRY* e = nullptr;
    if (message == WM_COMMAND) {
        e = FindEntry(map, WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e) return FALSE;
        // The handler's return value decides: zero lets the parent handle the command too.
        return e->pfn(this, wParam, lParam, e) != 0;
    }
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        e = FindEntry(map, WM_REFLECT_BASE + WM_NOTIFY, hdr->code, 0);
        if (!e) return FALSE;
        *result = 0;
        // As for commands, zero passes the notification on to the parent; the result itself goes
        // through the pointer.
        return e->pfn(this, reinterpret_cast<WPARAM>(hdr), reinterpret_cast<LPARAM>(result), e) != 0;
    }
    if (IsCtlColor(message)) {
        e = FindEntry(map, WM_REFLECT_BASE + 0x0019, 0, 0);
        if (!e) return FALSE;
        // The kind of control goes in lParam, counted from WM_CTLCOLORMSGBOX. A null brush means
        // the control has no opinion, and the parent goes on looking.
        const LRESULT brush = e->pfn(this, wParam, message - WM_CTLCOLORMSGBOX, e);
        if (!brush) return FALSE;
        *result = brush;
        return TRUE;
    }
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        e = FindEntry(map, WM_REFLECT_BASE + message, 0, 0);
        if (!e) return FALSE;
        *result = e->pfn(this, wParam, lParam, e);
        return TRUE;
    }
    // For the remaining messages, having an entry is enough to count as handled, whatever it
    // returns.
    e = FindEntry(map, WM_REFLECT_BASE + message, 0, 0);
    if (!e) return FALSE;
    *result = e->pfn(this, wParam, lParam, e);
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(MSG* msg) { return msg != nullptr && PreTranslateChain(msg) ? TRUE : FALSE; }

void CWnd::SendMessageToDescendants(UINT m, WPARAM w, LPARAM l, BOOL deep)
{
    // Each child gets the message before its own descendants do.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ::SendMessageW(c, m, w, l);
        // The recursion needs an object, so children without one get a temporary wrapper.
        if (deep)
            if (CWnd* cw = FromHandle(c)) cw->SendMessageToDescendants(m, w, l, TRUE);
    }
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(reinterpret_cast<HWND>(::GetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT)));
}

// Depth-first search in sibling order: a match below the first child is found before a match on
// the second child itself.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == id) {
            CWnd* w = onlyPermanent ? FromHandlePermanent(c) : FromHandle(c);
            // With onlyPermanent a matching window that has no attached object is passed over, and
            // the search goes on below it.
            if (w) return w;
        }
        if (CWnd* cw = FromHandle(c))
            if (CWnd* found = cw->GetDescendantWindow(id, onlyPermanent)) return found;
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    std::vector<HWND> stops;
    // Only direct children count, in sibling order, and only those that are visible, enabled and
    // have WS_TABSTOP.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if ((::GetWindowLongW(c, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && ::IsWindowEnabled(c))
            stops.push_back(c);
    if (stops.empty()) return nullptr;
    // The size itself means "not found". A missing control then starts at the first stop, or at
    // the last when going backwards.
    std::size_t at = stops.size();
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (control && stops[i] == control->m_hWnd) at = i;
    if (at == stops.size()) return FromHandle(previous ? stops.back() : stops.front());
    const std::size_t n = stops.size();
    // Wraps at both ends: with three stops, back from 0 is (0 + 3 - 1) % 3 = 2, and on from 2 is
    // 0. Adding n first keeps the unsigned index from going below zero.
    return FromHandle(stops[previous ? (at + n - 1) % n : (at + 1) % n]);
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    if (!control) return nullptr;
    std::vector<HWND> group;
    HWND start = control->m_hWnd;
    // Goes back to the control that opens the group, the nearest one with WS_GROUP, or to the
    // first sibling if none has it.
    while (start && !(::GetWindowLongW(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = ::GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND c = start; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // The next WS_GROUP control opens another group. With A and D marked in A B C D, the group
        // of C is A B C, and the control after C is A.
        if (c != start && (::GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
        group.push_back(c);
    }
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i] == control->m_hWnd) {
            const std::size_t n = group.size();
            return FromHandle(group[previous ? (i + n - 1) % n : (i + 1) % n]);
        }
    return control;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Removal comes first, so a bit named in both masks ends up set.
    const DWORD next = (style & ~remove) | add;
    // FALSE here means that nothing changed, not that something failed.
    if (next == style) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
    // The extra flags, such as SWP_FRAMECHANGED, are the point of this call; the others keep
    // position, size and order as they are.
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD next = (style & ~remove) | add;
    // As in ModifyStyle, an unchanged value is neither written nor followed by a repositioning.
    if (next == style) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int w, int h, UINT flags)
{
    HWND a = nullptr;
    // These special values are small numbers dressed up as pointers. They must be recognised
    // before after->m_hWnd is read, since there is no object behind them.
    if (after == reinterpret_cast<const CWnd*>(HWND_BOTTOM)) a = HWND_BOTTOM;
    else if (after == reinterpret_cast<const CWnd*>(HWND_TOPMOST)) a = HWND_TOPMOST;
    else if (after == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST)) a = HWND_NOTOPMOST;
    else if (after) a = after->m_hWnd;
    return ::SetWindowPos(m_hWnd, a, x, y, w, h, flags);
}

void CWnd::ClientToScreen(LPRECT r) const
{
    // Finds where the client origin lies on the screen and shifts the rectangle by it, so its size
    // is kept: with the origin at 200, 100 the rectangle {0, 0, 50, 20} becomes {200, 100, 250,
    // 120}.
    POINT p{0, 0};
    ::ClientToScreen(m_hWnd, &p);
    ::OffsetRect(r, p.x, p.y);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    // The same origin with its sign turned, which undoes ClientToScreen.
    POINT p{0, 0};
    ::ClientToScreen(m_hWnd, &p);
    ::OffsetRect(r, -p.x, -p.y);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    RECT me{}, area{};
    GetWindowRect(&me);
    HWND ref = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
    // A child is positioned in its parent's client coordinates, so both rectangles are brought
    // there; a top-level window stays in screen coordinates.
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(ref, &area);
        ::MapWindowPoints(nullptr, ref, reinterpret_cast<POINT*>(&me), 2);
    } else if (ref && ::IsWindowVisible(ref)) {
        ::GetWindowRect(ref, &area);
    } else {
        // With no visible window to centre on, the work area of the nearest monitor is used.
        MONITORINFO mi{sizeof(mi), {}, {}, 0};
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        area = mi.rcWork;
    }
    const int w = me.right - me.left, h = me.bottom - me.top;
    // Half of the free space goes on each side: 1000 wide with a window of 300 gives an offset of
    // 350.
    int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // Over a small owner near the screen's edge the middle lies partly off the screen: the
        // window is kept within the work area of the monitor it centres on.
        const POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        MONITORINFO mi{sizeof(mi), {}, {}, 0};
        if (::GetMonitorInfoW(::MonitorFromPoint(middle, MONITOR_DEFAULTTONEAREST), &mi)) {
            // The left and top limits are applied last and therefore win: a window 2000 wide in a
            // work area from 0 to 1920 starts at 0, not at -80, so its title stays in reach.
            x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - w));
            y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - h));
        }
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& out) const
{
    const int n = GetWindowTextLength();
    // One more element than the text needs, for the terminator; the zeroed buffer gives an empty
    // string when there is no text.
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    ::GetWindowTextW(m_hWnd, buf.data(), n + 1);
    out = CString(buf.data());
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends a null handle, which asks the control for its default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

int CWnd::GetDlgItemText(int id, CString& out) const
{
    if (CWnd* w = GetDlgItem(id)) {
        w->GetWindowText(out);
        return out.GetLength();
    }
    // A missing control clears the output, so no earlier text is left; the result 0 looks the same
    // as for an empty control.
    out = CString();
    return 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    wchar_t buf[32];
    // The same bits read two ways: 0xFFFFFFFF is written as -1 or as 4294967295.
    if (isSigned) std::swprintf(buf, 32, L"%d", static_cast<int>(value));
    else std::swprintf(buf, 32, L"%u", value);
    SetDlgItemText(id, buf);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL isSigned) const
{
    CString s;
    GetDlgItemText(id, s);
    wchar_t* end = nullptr;
    const wchar_t* p = s.GetString();
    const long long v = isSigned ? std::wcstoll(p, &end, 10) : static_cast<long long>(std::wcstoull(p, &end, 10));
    // The whole text must be a number: "12" passes, while "12a" leaves the end at "a" and an empty
    // text leaves it at the start.
    const bool good = end != p && (!end || *end == 0);
    if (ok) *ok = good ? TRUE : FALSE;
    // Failure also gives 0, so a caller who must tell it from a real zero needs ok.
    return good ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckRadioButton(int first, int last, int check)
{
    // Both ends belong to the range. An id outside it clears every button in the range.
    for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    // Zero stands for no checked button, so it should not be used as the id of one.
    return 0;
}

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc) return 0;
    HDC h = dc->m_hDC;
    // Gives back the device context only; the CDC object is not deleted here.
    return ::ReleaseDC(m_hWnd, h);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO si, UINT mask)
{
    if (!si) return FALSE;
    // Size and mask are filled in here, so the caller need only provide the structure.
    si->cbSize = sizeof(SCROLLINFO);
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, si);
}

// Runs the class's exchange in one direction. A CUserException ends it early and turns into FALSE,
// with fields already exchanged keeping their new values; other exceptions pass through.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

int CWnd::RunModalLoop(DWORD flags)
{
    QEventLoop loop;
    // A dialog that was ended while it was being made never enters its loop.
    if (!(flags & kModalPrepared)) m_modalRunning = true;
    m_modalLoop = &loop;
    // The handle is remembered because the window may be destroyed while the loop runs.
    const HWND self = m_hWnd;
    // However the loop ends, no pointer to it stays behind for a later EndModalLoop.
    struct LoopLeft {
        CWnd* window;
        HWND self;
        ~LoopLeft()
        {
            if (::IsWindow(self) && FromHandlePermanent(self) == window) window->m_modalLoop = nullptr;
            window->m_modalRunning = false;
        }
    } left{this, self};
    // If the dialog was ended while being prepared, the loop is skipped and the stored answer is
    // returned at once.
    if (ContinueModal()) ui::detail::RunNestedLoop(loop);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_modalRunning ? TRUE : FALSE; }

void CWnd::EndModalLoop(int result)
{
    // Stored before the test, so an answer given before the loop has started is not lost.
    m_nModalResult = result;
    if (m_modalRunning) {
        // Clearing the flag first means a second call replaces the answer but does not exit the
        // loop again.
        m_modalRunning = false;
        if (m_modalLoop) static_cast<QEventLoop*>(m_modalLoop)->exit(result);
    }
}

namespace {

// The dialog that Escape cancels: a dialog nested as a page (a property page, a tab's page)
// hands it to the top-level dialog it lies in, as Windows does for its nested dialogs, so that
// Escape closes the sheet; one in another kind of window keeps it.
HWND KeysDialog(HWND dialog)
{
    // A dialog that is not a child handles Escape itself.
    if (!(::GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD)) return dialog;
    const HWND root = ::GetAncestor(dialog, GA_ROOT);
    wchar_t name[16] = {};
    // "#32770" is the class name Windows gives to dialogs. A longer name is cut to fit the buffer
    // and does not match.
    if (!root || root == dialog || ::GetClassNameW(root, name, 16) == 0 || std::wcscmp(name, L"#32770") != 0) return dialog;
    return root;
}

}  // namespace

// Handles Tab, Return and Escape for the dialog and returns TRUE when the message is used up and
// must not be dispatched.
BOOL CWnd::IsDialogMessage(LPMSG msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    // Asks the focused control which keys it wants for itself, for instance an edit box that takes
    // Return.
    const LRESULT code = msg->hwnd ? ::SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (msg->message == WM_CHAR) {
        // Keys handled on their WM_KEYDOWN produce no character for the control.
        return (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) ||
               ((msg->wParam == '\r' || msg->wParam == 27) && !(code & DLGC_WANTALLKEYS));
    }
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return FALSE;
        const bool back = ::GetKeyState(VK_SHIFT) < 0;
        if (CWnd* next = GetNextDlgTabItem(FromHandle(msg->hwnd), back ? TRUE : FALSE)) {
            next->SetFocus();
            // A control that reports a text selection gets all of its text selected, so typing
            // replaces it.
            if (::SendMessageW(next->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessageW(next->m_hWnd, EM_SETSEL, 0, -1);
        }
        // Tab is used up even when there is no control to move to.
        return TRUE;
    }
    case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) return FALSE;
        LRESULT def = ::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0);
        // The low word is a default id only if the high word is 0x534B: 0x534B0065 means button
        // 101, another answer falls back to IDOK.
        const int id = HIWORD(def) == 0x534B ? LOWORD(def) : IDOK;
        HWND button = ::GetDlgItem(m_hWnd, id);
        // With the default button disabled, Return is swallowed and no command is sent.
        if (button && !::IsWindowEnabled(button)) return TRUE;
        ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) return FALSE;
        const HWND dialog = KeysDialog(m_hWnd);
        // The button may be missing; the command then goes out with a null control, which
        // OnCommand treats like a menu command.
        HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return TRUE;
    }
    default: return FALSE;
    }
}
