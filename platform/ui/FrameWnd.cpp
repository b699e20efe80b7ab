/*
 * Creates a top-level frame window and ties its end to the program's. LoadFrame finds a title and
 * calls Create, and PreCreateWindow supplies a window class when none was named. When the window
 * is destroyed, WindowProc ends the message loop if this was the main frame, and PostNcDestroy
 * deletes the object, so frames must come from new.
 */
#include "ui/FrameWnd.h"

#include "ui/ResourceModule.h"
#include "ui/StringTable.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCWSTR, DWORD exStyle, void*)
{
    const int x = rect.left;
    const int y = rect.top;
    // CW_USEDEFAULT is a marker, not a coordinate, so it is passed on rather than subtracted.
    const int w = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    const int h = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(exStyle, className, windowName, style & ~WS_CHILD, x, y, w, h,
                    parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void* context)
{
    wchar_t title[256] = {};
    if (LoadStringW(AfxGetResourceHandle(), resourceId, title, 256) <= 0 && AfxGetApp() != nullptr)
        wcsncpy(title, AfxGetApp()->m_strAppName.GetString(), 255);
    return Create(nullptr, title, style, rectDefault, parent, nullptr, 0, context);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::PreCreateWindow(cs);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // PostNcDestroy deletes the frame, so the lines after this compare only its address and read
    // no member.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
    }
    return result;
}

void CFrameWnd::PostNcDestroy() { delete this; }
