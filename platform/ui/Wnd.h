// A window object of the class library: owns one window, routes its messages through the
// message map and falls back to the window's own procedure.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/DC.h"
#include "ui/Rect.h"
#include "ui/UiExport.h"

#define afx_msg

class CScrollBar;
class CDataExchange;
class CFont;

// While attached, the object and the window's stored state point at each other, and a window has
// at most one attached object. Messages reach it only once AfxWndProc is installed as well, by
// creation or by subclassing.
class PLATFORM_UI_EXPORT CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    // Starts without a window; CreateEx, Attach or SubclassWindow supplies one.
    CWnd() = default;
    ~CWnd() override;
    // Not copyable: a window records a single object, so a copy would hold a handle that does not
    // lead back to it.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while no window is attached. Set it through Attach and Detach rather than directly, or
    // the link from the window back to the object goes wrong.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Lets an object be passed where a handle is expected; a null pointer to an object has to be
    // tested by the caller first.
    operator HWND() const { return m_hWnd; }

    // Handles and objects.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Links only. The window keeps its procedure, so no messages arrive until SubclassWindow is
    // used.
    BOOL Attach(HWND hwnd);
    // Does not restore the earlier procedure. With AfxWndProc still installed, later messages get
    // plain default processing; UnsubclassWindow is the call that undoes subclassing.
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // Called with m_hWnd already set but before AfxWndProc is installed, for created and for
    // subclassed windows. Messages sent from an override therefore do not reach this object's
    // message map.
    virtual void PreSubclassWindow() {}

    // Creation and destruction.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    // The other creation calls end here. It is not virtual, and an override of the one above hides
    // it by name in the derived class.
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int w, int h,
                  HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    // The destructor calls the API directly, so clean-up placed in an override of this does not
    // run when the object is simply deleted.
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The last call the window procedure makes on the object, with m_hWnd already null. An object
    // that manages its own lifetime may delete itself here.
    virtual void PostNcDestroy() {}

    // Messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means handled, with the answer in result; on FALSE WindowProc goes on to default
    // processing.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Call this instead of Default when the parameters were changed on the way.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Nonzero ends the command here; zero leads to default processing.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called on the control, not on the parent. An override can answer its own notifications, and
    // returning FALSE leaves them to the parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // TRUE uses up the message before it is dispatched and ends the walk towards the top-level
    // window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to the target window and its parents up to the top-level window.
    static BOOL WalkPreTranslateTree(MSG* msg);
    // Takes a null result as well; it then supplies a place for the answer that is thrown away.
    static BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Hands the message being handled back to the control it is about (owner drawing, colours,
    // scrolling); TRUE when the control took it.
    BOOL ReflectLastMsg(LRESULT* result = nullptr);
    // Takes the message as arguments, where ReflectLastMsg takes it from the stack of messages in
    // progress.
    BOOL ReflectCurrent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Default processing of the message being handled now.
    LRESULT Default();
    // The message this thread is handling now.
    static const MSG* GetCurrentMessage();
    // Waits for the answer, and the receiver may run handlers that destroy this window before it
    // returns.
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, m, w, l); }
    // Only queues the message, so anything lParam points to must still exist when it is handled
    // later.
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageW(m_hWnd, m, w, l); }
    // With deep FALSE only the direct children get the message.
    void SendMessageToDescendants(UINT m, WPARAM w = 0, LPARAM l = 0, BOOL deep = TRUE);

    // Relations.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // A null parent is passed on as a null handle. The returned object is for the previous parent
    // and may be a temporary wrapper.
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    CWnd* GetOwner() const;
    // Writes the same window slot that GetOwner reads.
    void SetOwner(CWnd* owner) { ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->m_hWnd : nullptr)); }
    // Follows parents and not owners, so a dialog gives itself and not the window it was opened
    // from.
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetNextWindow(UINT cmd = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    // Null for an id without a control, so test the result before use. It may be a temporary
    // wrapper: use it at once and do not keep it.
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    // Gives the bare handle and makes no wrapper, which suits callers that want to store it.
    void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the id the window had before.
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
    BOOL IsChild(const CWnd* w) const { return w && ::IsChild(m_hWnd, w->m_hWnd); }
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
    static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
    // These static lookups give null when there is no such window, for instance when the focus
    // lies nowhere in this thread.
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;

    // State and geometry.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    // The leading :: reaches the API function; without it the name would find this member. The
    // same holds for the other thin wrappers here.
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    // Takes edges and passes on a size: {5, 5, 25, 15} is 20 by 10. The pointer must not be null.
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
    // Besides an object, after may be one of the HWND_ constants cast to a CWnd pointer; null
    // means the top.
    BOOL SetWindowPos(const CWnd* after, int x, int y, int w, int h, UINT flags);
    void GetWindowRect(LPRECT out) const { ::GetWindowRect(m_hWnd, out); }
    void GetClientRect(LPRECT out) const { ::GetClientRect(m_hWnd, out); }
    // Changes the point in place, like the rectangle versions.
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    // A null target stands for the screen.
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const { ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count); }
    // Treats the rectangle as two points, top left and bottom right, which its four fields match
    // in order.
    void MapWindowPoints(CWnd* to, LPRECT r) const { ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(r), 2); }
    void CenterWindow(CWnd* alternate = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    // Returns the window that had the focus before, which may be null; that is not a sign of
    // failure.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }

    // Text and font.
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    // The count includes the terminator: a buffer of 10 holds at most 9 characters.
    int GetWindowText(LPWSTR out, int count) const { return ::GetWindowTextW(m_hWnd, out, count); }
    void GetWindowText(CString& out) const;
    // The length leaves out the terminator, so a buffer needs one element more.
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void SetDlgItemText(int id, LPCWSTR text) { ::SetWindowTextW(::GetDlgItem(m_hWnd, id), text); }
    int GetDlgItemText(int id, CString& out) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check) { ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, check, 0); }
    UINT IsDlgButtonChecked(int id) const { return static_cast<UINT>(::SendMessageW(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0)); }
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;

    // Painting.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    // A null rectangle stands for the whole client area.
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void InvalidateRgn(CRgn* r, BOOL erase = TRUE) { ::InvalidateRgn(m_hWnd, r ? static_cast<HRGN>(r->m_hObject) : nullptr, erase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // The default flags repaint before the call returns, unlike Invalidate, which leaves painting
    // to a later WM_PAINT.
    BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, r, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, flags);
    }
    BOOL GetUpdateRect(LPRECT r, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, r, erase); }
    // Pair each call with ReleaseDC on the same window; the same goes for the two calls below.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    CDC* GetDCEx(CRgn* clip, DWORD flags) { return CDC::FromHandle(::GetDCEx(m_hWnd, clip ? static_cast<HRGN>(clip->m_hObject) : nullptr, flags)); }
    int ReleaseDC(CDC* dc);
    // Needs a matching EndPaint with the same structure, and belongs in the handling of WM_PAINT
    // only.
    CDC* BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
    void EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
    // Switching drawing on again does not repaint what changed meanwhile; follow it with
    // Invalidate.
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
    // A null handle is how the API is told to unlock.
    void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }

    // Timers and scroll bars.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // The API returns the scroll position, which could be 0; it is dropped and the result here is
    // TRUE.
    BOOL SetScrollInfo(int bar, LPSCROLLINFO si, BOOL redraw = TRUE) { ::SetScrollInfo(m_hWnd, bar, si, redraw); return TRUE; }
    // Only the fields chosen by mask are asked for; the structure's own size and mask are
    // overwritten.
    BOOL GetScrollInfo(int bar, LPSCROLLINFO si, UINT mask = SIF_ALL);
    // Returns the position before the change.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, min, max, redraw); }
    void GetScrollRange(int bar, LPINT min, LPINT max) const { ::GetScrollRange(m_hWnd, bar, min, max); }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

    // Dialog data and modal loops.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Called by UpdateData for both directions, so one override describes loading and saving
    // alike. Throwing a CUserException stops the exchange.
    virtual void DoDataExchange(CDataExchange* dx) {}
    // Returns once EndModalLoop has been called, with the value given there. Destroying the window
    // through AfxWndProc ends the loop too, with IDABORT.
    int RunModalLoop(DWORD flags = 0);
    // Asked once before the loop is entered; it is not consulted again for each message.
    virtual BOOL ContinueModal();
    // Does not destroy or hide the window; it records the answer and lets RunModalLoop return.
    virtual void EndModalLoop(int result);
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) { return ::MessageBoxW(m_hWnd, text, caption, type); }
    BOOL IsDialogMessage(LPMSG msg);

    // Default handlers: each passes its message on to default processing.
    afx_msg int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    afx_msg void OnDestroy() { Default(); }
    // AfxWndProc detaches the object after this handler has returned, so m_hWnd is still valid in
    // here.
    afx_msg void OnNcDestroy() { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    afx_msg void OnSize(UINT, int, int) { Default(); }
    afx_msg void OnSizing(UINT, LPRECT) { Default(); }
    afx_msg void OnMove(int, int) { Default(); }
    afx_msg void OnShowWindow(BOOL, UINT) { Default(); }
    afx_msg void OnEnable(BOOL) { Default(); }
    afx_msg void OnClose() { Default(); }
    afx_msg void OnTimer(UINT_PTR) { Default(); }
    afx_msg void OnSetFocus(CWnd*) { Default(); }
    afx_msg void OnKillFocus(CWnd*) { Default(); }
    // The parameters have no names because Default uses the recorded message. Passing a changed
    // point or flags to this version has no effect.
    afx_msg void OnMouseMove(UINT, CPoint) { Default(); }
    afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnLButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnMButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnMButtonUp(UINT, CPoint) { Default(); }
    afx_msg BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
    afx_msg void OnMouseLeave() { Default(); }
    afx_msg void OnMouseHover(UINT, CPoint) { Default(); }
    afx_msg void OnCaptureChanged(CWnd*) { Default(); }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
    afx_msg void OnKeyUp(UINT, UINT, UINT) { Default(); }
    afx_msg void OnChar(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
    afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
    afx_msg void OnNcPaint() { Default(); }
    afx_msg LRESULT OnNcHitTest(CPoint) { return Default(); }
    afx_msg BOOL OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
    afx_msg void OnNcMouseMove(UINT, CPoint) { Default(); }
    afx_msg void OnNcLButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnNcLButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnNcLButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    afx_msg void OnActivateApp(BOOL, DWORD) { Default(); }
    afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    afx_msg void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    afx_msg void OnEnterSizeMove() { Default(); }
    afx_msg void OnExitSizeMove() { Default(); }
    afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
    afx_msg void OnContextMenu(CWnd*, CPoint) { Default(); }
    afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    afx_msg void OnSettingChange(UINT, LPCWSTR) { Default(); }
    afx_msg void OnCancelMode() { Default(); }
    // The scroll bar control is asked first. For the window's own bars there is no control, so the
    // message goes straight to default processing.
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) { if (!ReflectLastMsg()) Default(); }
    afx_msg void OnVScroll(UINT, UINT, CScrollBar*) { if (!ReflectLastMsg()) Default(); }
    // The control can draw itself; only if it does not is the message passed to default
    // processing.
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT) { if (!ReflectLastMsg()) Default(); }
    afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { if (!ReflectLastMsg()) Default(); }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT)
    {
        LRESULT r = 0;
        // A brush from the control wins. ReflectLastMsg returns FALSE when the control gives none,
        // and the default brush is used.
        return reinterpret_cast<HBRUSH>(ReflectLastMsg(&r) ? r : Default());
    }

    DECLARE_MESSAGE_MAP()

protected:
    // Tells RunModalLoop that the caller has set m_modalRunning already. Setting it again there
    // would undo an EndModalLoop that came during preparation.
    static constexpr DWORD kModalPrepared = 0x8000;
    // The window's procedure from before subclassing, used for default processing; null means the
    // system default. It is never AfxWndProc itself.
    WNDPROC m_pfnSuper = nullptr;
    // The latest value given to EndModalLoop, kept after the loop has ended.
    int m_nModalResult = 0;
    // True from the start of a modal run until EndModalLoop; the loop's pointer may still be null
    // during that time.
    bool m_modalRunning = false;
    // Points to the QEventLoop on RunModalLoop's stack and does not own it. The plain pointer type
    // keeps Qt out of this header.
    void* m_modalLoop = nullptr;
    // The window procedure needs the protected modal state and saved procedure when the window
    // goes.
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};


// The window procedure of windows that a CWnd owns.
PLATFORM_UI_EXPORT LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Frees the temporary window objects made by FromHandle (the loop does it when idle).
PLATFORM_UI_EXPORT void AfxDeleteTempWnds();
// The class of temporary objects FromHandle makes for windows of a window class.
PLATFORM_UI_EXPORT void AfxRegisterTempWndClass(LPCWSTR className, CWnd* (*make)());
// A registered window class name for the given class style, cursor, background and icon.
PLATFORM_UI_EXPORT LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);
