// The window functions of the layer, with Windows' names, arguments and results. Windows are
// Qt widgets; handles are checked, so a handle kept after its window died is refused.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

// Classes.
PLATFORM_UI_EXPORT ATOM RegisterClassW(const WNDCLASSW* wc);
PLATFORM_UI_EXPORT BOOL UnregisterClassW(LPCWSTR name, HINSTANCE module);
PLATFORM_UI_EXPORT BOOL GetClassInfoW(HINSTANCE module, LPCWSTR name, WNDCLASSW* out);
PLATFORM_UI_EXPORT int GetClassNameW(HWND hwnd, LPWSTR out, int count);

// Creation and destruction.
PLATFORM_UI_EXPORT HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int w,
                     int h, HWND parent, HMENU menuOrId, HINSTANCE module, LPVOID param);
PLATFORM_UI_EXPORT BOOL DestroyWindow(HWND hwnd);
PLATFORM_UI_EXPORT BOOL IsWindow(HWND hwnd);

// Messages.
PLATFORM_UI_EXPORT LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_UI_EXPORT BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_UI_EXPORT BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_UI_EXPORT void PostQuitMessage(int exitCode);
PLATFORM_UI_EXPORT LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_UI_EXPORT LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
PLATFORM_UI_EXPORT UINT RegisterWindowMessageW(LPCWSTR name);
PLATFORM_UI_EXPORT BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
PLATFORM_UI_EXPORT BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
PLATFORM_UI_EXPORT BOOL TranslateMessage(const MSG* msg);
PLATFORM_UI_EXPORT LRESULT DispatchMessageW(const MSG* msg);
PLATFORM_UI_EXPORT BOOL InSendMessage();
PLATFORM_UI_EXPORT DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
// Runs the user-interface event loop until PostQuitMessage; returns its exit code.
PLATFORM_UI_EXPORT int AfxRunMessageLoop();
// Handles every pending event without waiting (tests and busy loops).
PLATFORM_UI_EXPORT void AfxPumpPendingMessages();

// Properties.
PLATFORM_UI_EXPORT LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
PLATFORM_UI_EXPORT LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
PLATFORM_UI_EXPORT LONG GetWindowLongW(HWND hwnd, int index);
PLATFORM_UI_EXPORT LONG SetWindowLongW(HWND hwnd, int index, LONG value);
PLATFORM_UI_EXPORT BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
PLATFORM_UI_EXPORT int GetWindowTextW(HWND hwnd, LPWSTR out, int count);
PLATFORM_UI_EXPORT int GetWindowTextLengthW(HWND hwnd);
PLATFORM_UI_EXPORT BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value);
PLATFORM_UI_EXPORT HANDLE GetPropW(HWND hwnd, LPCWSTR name);
PLATFORM_UI_EXPORT HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
PLATFORM_UI_EXPORT int GetDlgCtrlID(HWND hwnd);
PLATFORM_UI_EXPORT HWND GetDlgItem(HWND dialog, int id);

// Relations.
PLATFORM_UI_EXPORT HWND GetParent(HWND hwnd);
PLATFORM_UI_EXPORT HWND SetParent(HWND hwnd, HWND parent);
PLATFORM_UI_EXPORT HWND GetAncestor(HWND hwnd, UINT flags);
PLATFORM_UI_EXPORT HWND GetWindow(HWND hwnd, UINT cmd);
PLATFORM_UI_EXPORT HWND GetTopWindow(HWND hwnd);
PLATFORM_UI_EXPORT HWND GetNextWindow(HWND hwnd, UINT cmd);
PLATFORM_UI_EXPORT BOOL IsChild(HWND parent, HWND hwnd);
PLATFORM_UI_EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);
PLATFORM_UI_EXPORT BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);
PLATFORM_UI_EXPORT HWND GetDesktopWindow();
PLATFORM_UI_EXPORT HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
PLATFORM_UI_EXPORT HWND WindowFromPoint(POINT screen);
PLATFORM_UI_EXPORT HWND ChildWindowFromPoint(HWND parent, POINT client);

// Geometry and state.
PLATFORM_UI_EXPORT BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags);
PLATFORM_UI_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
PLATFORM_UI_EXPORT BOOL GetWindowRect(HWND hwnd, RECT* out);
PLATFORM_UI_EXPORT BOOL GetClientRect(HWND hwnd, RECT* out);
PLATFORM_UI_EXPORT BOOL ClientToScreen(HWND hwnd, POINT* p);
PLATFORM_UI_EXPORT BOOL ScreenToClient(HWND hwnd, POINT* p);
PLATFORM_UI_EXPORT int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
PLATFORM_UI_EXPORT BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
PLATFORM_UI_EXPORT BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
PLATFORM_UI_EXPORT BOOL ShowWindow(HWND hwnd, int cmd);
PLATFORM_UI_EXPORT BOOL IsWindowVisible(HWND hwnd);
PLATFORM_UI_EXPORT BOOL IsIconic(HWND hwnd);
PLATFORM_UI_EXPORT BOOL IsZoomed(HWND hwnd);
PLATFORM_UI_EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
PLATFORM_UI_EXPORT BOOL IsWindowEnabled(HWND hwnd);
PLATFORM_UI_EXPORT BOOL BringWindowToTop(HWND hwnd);
PLATFORM_UI_EXPORT BOOL SetForegroundWindow(HWND hwnd);
PLATFORM_UI_EXPORT HWND GetForegroundWindow();
PLATFORM_UI_EXPORT HWND SetActiveWindow(HWND hwnd);
PLATFORM_UI_EXPORT HWND GetActiveWindow();
PLATFORM_UI_EXPORT HWND SetFocus(HWND hwnd);
PLATFORM_UI_EXPORT HWND GetFocus();
PLATFORM_UI_EXPORT HWND SetCapture(HWND hwnd);
PLATFORM_UI_EXPORT BOOL ReleaseCapture();
PLATFORM_UI_EXPORT HWND GetCapture();
PLATFORM_UI_EXPORT BOOL LockWindowUpdate(HWND hwnd);

// Painting.
PLATFORM_UI_EXPORT HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
PLATFORM_UI_EXPORT BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
PLATFORM_UI_EXPORT HDC GetDC(HWND hwnd);
PLATFORM_UI_EXPORT HDC GetWindowDC(HWND hwnd);
PLATFORM_UI_EXPORT HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
PLATFORM_UI_EXPORT int ReleaseDC(HWND hwnd, HDC dc);
PLATFORM_UI_EXPORT BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_UI_EXPORT BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
PLATFORM_UI_EXPORT BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATFORM_UI_EXPORT BOOL ValidateRgn(HWND hwnd, HRGN region);
PLATFORM_UI_EXPORT BOOL UpdateWindow(HWND hwnd);
PLATFORM_UI_EXPORT BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
PLATFORM_UI_EXPORT BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase);
PLATFORM_UI_EXPORT int GetUpdateRgn(HWND hwnd, HRGN out, BOOL erase);
PLATFORM_UI_EXPORT int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
PLATFORM_UI_EXPORT BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// Timers.
PLATFORM_UI_EXPORT UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
PLATFORM_UI_EXPORT BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Mouse, keyboard, cursors.
PLATFORM_UI_EXPORT BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
PLATFORM_UI_EXPORT BOOL GetCursorPos(POINT* out);
PLATFORM_UI_EXPORT BOOL SetCursorPos(int x, int y);
PLATFORM_UI_EXPORT void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra);
PLATFORM_UI_EXPORT void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra);
PLATFORM_UI_EXPORT SHORT GetKeyState(int vk);
PLATFORM_UI_EXPORT SHORT GetAsyncKeyState(int vk);
PLATFORM_UI_EXPORT UINT GetDoubleClickTime();
PLATFORM_UI_EXPORT HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
PLATFORM_UI_EXPORT HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_UI_EXPORT HCURSOR GetCursor();
PLATFORM_UI_EXPORT int ShowCursor(BOOL show);

// Scroll bars of windows (SB_HORZ, SB_VERT) and scroll-bar controls (SB_CTL).
PLATFORM_UI_EXPORT int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw);
PLATFORM_UI_EXPORT BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* si);
PLATFORM_UI_EXPORT int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
PLATFORM_UI_EXPORT int GetScrollPos(HWND hwnd, int bar);
PLATFORM_UI_EXPORT BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
PLATFORM_UI_EXPORT BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
PLATFORM_UI_EXPORT BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
PLATFORM_UI_EXPORT BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// Monitors and metrics.
PLATFORM_UI_EXPORT HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
PLATFORM_UI_EXPORT HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
PLATFORM_UI_EXPORT HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
PLATFORM_UI_EXPORT BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
PLATFORM_UI_EXPORT BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
PLATFORM_UI_EXPORT int GetSystemMetrics(int index);

// Message boxes: shown modally; under a test run (no display) the answer is the default button.
PLATFORM_UI_EXPORT int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
PLATFORM_UI_EXPORT BOOL MessageBeep(UINT type);

// Rectangles.
PLATFORM_UI_EXPORT BOOL SetRect(RECT* r, int l, int t, int rr, int b);
PLATFORM_UI_EXPORT BOOL SetRectEmpty(RECT* r);
PLATFORM_UI_EXPORT BOOL CopyRect(RECT* dst, const RECT* src);
PLATFORM_UI_EXPORT BOOL IsRectEmpty(const RECT* r);
PLATFORM_UI_EXPORT BOOL PtInRect(const RECT* r, POINT p);
PLATFORM_UI_EXPORT BOOL OffsetRect(RECT* r, int dx, int dy);
PLATFORM_UI_EXPORT BOOL InflateRect(RECT* r, int dx, int dy);
PLATFORM_UI_EXPORT BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
PLATFORM_UI_EXPORT BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
PLATFORM_UI_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);
PLATFORM_UI_EXPORT int MulDiv(int number, int numerator, int denominator);

#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define RegisterWindowMessage RegisterWindowMessageW
#define PeekMessage PeekMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
#define CreateWindowEx CreateWindowExW
#define RegisterClass RegisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassName GetClassNameW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define SetProp SetPropW
#define GetProp GetPropW
#define RemoveProp RemovePropW
#define FindWindow FindWindowW
#define GetMonitorInfo GetMonitorInfoW
#define MessageBox MessageBoxW
#define LoadCursor LoadCursorW
