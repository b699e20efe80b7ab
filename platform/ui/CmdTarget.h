// Message maps: tables that route window messages, commands and notifications to handlers.
#pragma once

#include "base/Object.h"
#include "ui/UiExport.h"
#include "ui/User.h"

class CCmdTarget;

struct AFX_MSGMAP_ENTRY;
using AFX_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, const AFX_MSGMAP_ENTRY* entry);

struct PLATFORM_UI_EXPORT AFX_MSGMAP_ENTRY {
    UINT nMessage;        // message, or WM_COMMAND / WM_NOTIFY / a reflected message
    UINT nCode;           // notification code
    UINT nID;             // control id, first of a range
    UINT nLastID;         // last of a range
    const UINT* pnRegMsg;  // registered message: the variable holding its number
    AFX_THUNK pfn;
};

struct PLATFORM_UI_EXPORT AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class PLATFORM_UI_EXPORT CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    // Routes a command (WM_COMMAND notification code and id) to its handler; TRUE when handled.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry of the map chain for the message, code and id.
    static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
};

#define DECLARE_MESSAGE_MAP()                       \
protected:                                          \
    static const AFX_MSGMAP* GetThisMessageMap();   \
    const AFX_MSGMAP* GetMessageMap() const override;

// ThisClass may go unused: an empty map names no handler.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        using ThisClass [[maybe_unused]] = theClass;                                \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                              \
    {0, 0, 0, 0, nullptr, nullptr}};                                                 \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};     \
    return &map;                                                                       \
    }

#define UI_THUNK(body)                                                                                  \
    [](CCmdTarget* target_, WPARAM wParam, LPARAM lParam, const AFX_MSGMAP_ENTRY* entry_) -> LRESULT {  \
        auto* self = static_cast<ThisClass*>(target_);                                                  \
        (void)wParam; (void)lParam; (void)entry_; (void)self;                                           \
        body                                                                                            \
    }

#define UI_ENTRY(msg, body) {msg, 0, 0, 0, nullptr, UI_THUNK(body)},

// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) UI_ENTRY(msg, return self->fn(wParam, lParam);)
#define ON_REGISTERED_MESSAGE(var, fn) \
    {0xC000, 0, 0, 0, &var, UI_THUNK(return self->fn(wParam, lParam);)},
#define ON_THREAD_MESSAGE(msg, fn) UI_ENTRY(msg, self->fn(wParam, lParam); return 0;)

// Commands and control notifications sent to the parent.
#define ON_COMMAND(id, fn) {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, UI_THUNK(self->fn(); return 1;)},
#define ON_COMMAND_RANGE(id, last, fn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(last), nullptr, UI_THUNK(self->fn(static_cast<UINT>(wParam)); return 1;)},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, UI_THUNK(self->fn(); return 1;)},
#define ON_CONTROL_RANGE(code, id, last, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(last), nullptr, UI_THUNK(self->fn(static_cast<UINT>(wParam)); return 1;)},
#define ON_NOTIFY(code, id, fn)                                                                           \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,           \
     UI_THUNK(self->fn(reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)); return 1;)},
#define ON_NOTIFY_RANGE(code, id, last, fn)                                                               \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(last), nullptr,         \
     UI_THUNK(self->fn(static_cast<UINT>(reinterpret_cast<NMHDR*>(wParam)->idFrom), reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)); return 1;)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

// Notifications reflected back to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, UI_THUNK(self->fn(); return 1;)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, UI_THUNK(return self->fn() ? 1 : 0;)},
#define ON_NOTIFY_REFLECT(code, fn)                                                                       \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr,                                 \
     UI_THUNK(self->fn(reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)); return 1;)},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                    \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr,                                 \
     UI_THUNK(return self->fn(reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)) ? 1 : 0;)},
#define ON_BN_CLICKED_REFLECT(fn) ON_CONTROL_REFLECT(BN_CLICKED, fn)
#define ON_WM_CTLCOLOR_REFLECT()                                                                          \
    {WM_REFLECT_BASE + 0x0019, 0, 0, 0, nullptr,                                                         \
     UI_THUNK(return reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam)));)},
#define ON_WM_HSCROLL_REFLECT()                                                                           \
    {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, nullptr, UI_THUNK(self->HScroll(LOWORD(wParam), HIWORD(wParam)); return 1;)},
#define ON_WM_VSCROLL_REFLECT()                                                                           \
    {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, nullptr, UI_THUNK(self->VScroll(LOWORD(wParam), HIWORD(wParam)); return 1;)},

// Standard window messages to On... handlers.
#define UI_PT CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))
#define ON_WM_CREATE() UI_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() UI_ENTRY(WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() UI_ENTRY(WM_NCDESTROY, self->OnNcDestroy(); return 0;)
#define ON_WM_PAINT() UI_ENTRY(WM_PAINT, self->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND() UI_ENTRY(WM_ERASEBKGND, return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
#define ON_WM_SIZE() UI_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_SIZING() UI_ENTRY(WM_SIZING, self->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); return 1;)
#define ON_WM_MOVE() UI_ENTRY(WM_MOVE, self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;)
#define ON_WM_SHOWWINDOW() UI_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;)
#define ON_WM_ENABLE() UI_ENTRY(WM_ENABLE, self->OnEnable(static_cast<BOOL>(wParam)); return 0;)
#define ON_WM_CLOSE() UI_ENTRY(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_TIMER() UI_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
#define ON_WM_SETFOCUS() UI_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_KILLFOCUS() UI_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_MOUSEMOVE() UI_ENTRY(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_LBUTTONDOWN() UI_ENTRY(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_LBUTTONUP() UI_ENTRY(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_LBUTTONDBLCLK() UI_ENTRY(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_RBUTTONDOWN() UI_ENTRY(WM_RBUTTONDOWN, self->OnRButtonDown(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_RBUTTONUP() UI_ENTRY(WM_RBUTTONUP, self->OnRButtonUp(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_RBUTTONDBLCLK() UI_ENTRY(WM_RBUTTONDBLCLK, self->OnRButtonDblClk(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_MBUTTONDOWN() UI_ENTRY(WM_MBUTTONDOWN, self->OnMButtonDown(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_MBUTTONUP() UI_ENTRY(WM_MBUTTONUP, self->OnMButtonUp(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_MOUSEWHEEL() \
    UI_ENTRY(WM_MOUSEWHEEL, return self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), UI_PT);)
#define ON_WM_MOUSELEAVE() UI_ENTRY(WM_MOUSELEAVE, self->OnMouseLeave(); return 0;)
#define ON_WM_MOUSEHOVER() UI_ENTRY(WM_MOUSEHOVER, self->OnMouseHover(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_CAPTURECHANGED() UI_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))); return 0;)
#define ON_WM_KEYDOWN() UI_ENTRY(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_KEYUP() UI_ENTRY(WM_KEYUP, self->OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_CHAR() UI_ENTRY(WM_CHAR, self->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_SYSKEYDOWN() UI_ENTRY(WM_SYSKEYDOWN, self->OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_NCCALCSIZE() \
    UI_ENTRY(WM_NCCALCSIZE, self->OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)); return 0;)
#define ON_WM_NCPAINT() UI_ENTRY(WM_NCPAINT, self->OnNcPaint(); return 0;)
#define ON_WM_NCHITTEST() UI_ENTRY(WM_NCHITTEST, return self->OnNcHitTest(UI_PT);)
#define ON_WM_NCACTIVATE() UI_ENTRY(WM_NCACTIVATE, return self->OnNcActivate(static_cast<BOOL>(wParam));)
#define ON_WM_NCMOUSEMOVE() UI_ENTRY(WM_NCMOUSEMOVE, self->OnNcMouseMove(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_NCLBUTTONDOWN() UI_ENTRY(WM_NCLBUTTONDOWN, self->OnNcLButtonDown(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_NCLBUTTONUP() UI_ENTRY(WM_NCLBUTTONUP, self->OnNcLButtonUp(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_NCLBUTTONDBLCLK() UI_ENTRY(WM_NCLBUTTONDBLCLK, self->OnNcLButtonDblClk(static_cast<UINT>(wParam), UI_PT); return 0;)
#define ON_WM_ACTIVATE() \
    UI_ENTRY(WM_ACTIVATE, self->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)); return 0;)
#define ON_WM_ACTIVATEAPP() UI_ENTRY(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); return 0;)
#define ON_WM_SETCURSOR()                                                                                 \
    UI_ENTRY(WM_SETCURSOR, return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_WINDOWPOSCHANGING() UI_ENTRY(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
#define ON_WM_WINDOWPOSCHANGED() UI_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
#define ON_WM_GETMINMAXINFO() UI_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
#define ON_WM_ENTERSIZEMOVE() UI_ENTRY(WM_ENTERSIZEMOVE, self->OnEnterSizeMove(); return 0;)
#define ON_WM_EXITSIZEMOVE() UI_ENTRY(WM_EXITSIZEMOVE, self->OnExitSizeMove(); return 0;)
#define ON_WM_SYSCOMMAND() UI_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
#define ON_WM_CONTEXTMENU() UI_ENTRY(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), UI_PT); return 0;)
#define ON_WM_GETDLGCODE() UI_ENTRY(WM_GETDLGCODE, return self->OnGetDlgCode();)
#define ON_WM_SETTINGCHANGE() UI_ENTRY(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam)); return 0;)
#define ON_WM_CANCELMODE() UI_ENTRY(WM_CANCELMODE, self->OnCancelMode(); return 0;)
#define ON_WM_HSCROLL()                                                                                   \
    UI_ENTRY(WM_HSCROLL, self->OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); return 0;)
#define ON_WM_VSCROLL()                                                                                   \
    UI_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); return 0;)
#define ON_WM_DRAWITEM() \
    UI_ENTRY(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return 1;)
#define ON_WM_MEASUREITEM() \
    UI_ENTRY(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return 1;)
// One handler for every WM_CTLCOLOR... message; the kind is CTLCOLOR_ plus the message offset.
#define ON_WM_CTLCOLOR() {0x0019, 0, 0, 0, nullptr, UI_THUNK(return reinterpret_cast<LRESULT>(self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), static_cast<UINT>(entry_->nID)));)},

constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;
