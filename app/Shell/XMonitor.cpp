/*
 * Wraps one display's record around the two popup windows laid over it, a frame and a lock window.
 * The manager fills the fields first and calls CreateFrames afterwards, which takes position, size
 * and DPI class from them. The window pointers are not owned, because the windows free themselves,
 * so they must be cleared when a window goes.
 */
#include "Shell/XMonitor.h"

#include "Shell/XLockFrm.h"
#include "Shell/XMonitorSetFrm.h"
#include "Ylvane/XMonitorSetFrmTheme.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <memory>

CXMonitor::CXMonitor()
{
    // The system reads both size fields before it fills these structures, so they are set before
    // any measuring. The larger MONITORINFOEXW size is what asks for the device name too.
    m_monitorInfo.cbSize = sizeof(MONITORINFOEXW);
    m_displaySettings.dmSize = 220;
}

CWnd* CXMonitor::GetFrame() { return m_pFrame; }

// A ratio of 119 falls in class 100, 120 to 159 in class 120, and 160 upwards in class 160.
int CXMonitor::GetDpiClass() { return m_nDpiRatio < 120 ? 100 : m_nDpiRatio < 160 ? 120 : 160; }

_devicemodeW* CXMonitor::GetDisplaySettings(_devicemodeW* settings)
{
    if (settings != nullptr)
        *settings = m_displaySettings;
    return settings;
}

RECT* CXMonitor::GetMonitorRect(RECT* rect)
{
    if (rect != nullptr)
        *rect = m_monitorInfo.rcMonitor;
    return rect;
}

void CXMonitor::SetMonitorRect(int left, int top, int right, int bottom)
{
    m_monitorInfo.rcMonitor = RECT{left, top, right, bottom};
    m_displaySettings.dmPelsWidth = static_cast<DWORD>(right - left);
    m_displaySettings.dmPelsHeight = static_cast<DWORD>(bottom - top);
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->MoveWindow(left, top, right - left, bottom - top, TRUE);
}

void CXMonitor::GetPixelPitch(double* x, double* y)
{
    if (x != nullptr)
        *x = m_dPitchX;
    if (y != nullptr)
        *y = m_dPitchY;
}

int CXMonitor::CreateFrames(CWnd* parent, int show)
{
    const RECT& r = m_monitorInfo.rcMonitor;
    m_pFrame = new CXMonitorSetFrm; // frees itself when its window goes (PostNcDestroy)
    m_pFrame->SetTheme(std::make_unique<CXMonitorSetFrmTheme>(GetDpiClass()));
    LPCWSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr);
    m_pFrame->Create(cls, L"Tessarin PACS", WS_POPUP, r, parent);
    m_pFrame->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    m_pFrame->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    m_pFrame->UpdateWindow();
    // Without a parent the frame starts hidden, whatever show says.
    const bool visible = parent != nullptr && parent->IsWindowVisible() && show;
    m_pFrame->ShowWindow(visible ? SW_SHOW : SW_HIDE);

    m_pLockFrm = new CXLockFrm; // frees itself when its window goes (PostNcDestroy)
    m_pLockFrm->Create(cls, L"Lock", WS_POPUP, r, AfxGetMainWnd());
    m_pLockFrm->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    m_pLockFrm->UpdateWindow();
    m_creationRect = r;
    return 1;
}

HWND CXMonitor::GetLockWindow() const
{
    if (m_pLockFrm == nullptr)
        return nullptr;
    // The handle is checked as well as the pointer, so callers get null once the window itself is
    // gone.
    const HWND hwnd = m_pLockFrm->GetSafeHwnd();
    return ::IsWindow(hwnd) ? hwnd : nullptr;
}

int CXMonitor::EnableFrame(int enable)
{
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->EnableWindow(enable);
    return 1;
}
