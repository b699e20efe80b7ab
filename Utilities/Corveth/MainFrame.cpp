/*
 * Shapes the main window in stages: the constructor looks up its frame theme, PreCreateWindow
 * trims the styles before the window exists, and OnCreate then stretches it over the monitor's
 * work area. From then on OnGetMinMaxInfo holds the lower size limit while the user drags an edge.
 */
#include "Corveth/MainFrame.h"

#include "Corveth/KestrinApp.h"

#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXResMngr.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

IMPLEMENT_DYNCREATE(CMainFrame, CEXFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CEXFrameWnd)
    ON_WM_CREATE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace corveth_main_frame {

constexpr UINT kFrameThemeId = 917000022;

} // namespace corveth_main_frame

CMainFrame::CMainFrame()
{
    // Absent until the control themes are registered: the frame then stays plain.
    if (CEXResMngr* manager = CKestrinApp::ResourceManager(1))
        m_pTheme = dynamic_cast<CEXFrameWndTheme*>(manager->GetTheme(corveth_main_frame::kFrameThemeId));
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CEXFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The base class has filled in its styles by now, so clearing the bit earlier could be undone.
    cs.style &= ~static_cast<LONG>(WS_MAXIMIZEBOX);
    cs.hMenu = nullptr;
    cs.dwExStyle = 0;
    cs.cx = kMinWidth;
    cs.cy = kMinHeight;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CEXFrameWnd::OnCreate(cs) == -1)
        return -1;
    // The structure's size must be set first, or GetMonitorInfoW fails.
    MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // rcWork holds edges, not sizes: a work area from 100 to 1700 gives a width of 1600.
    MoveWindow(work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (info != nullptr) {
        info->ptMinTrackSize.x = kMinWidth;
        info->ptMinTrackSize.y = kMinHeight;
    }
    CEXFrameWnd::OnGetMinMaxInfo(info);
}
