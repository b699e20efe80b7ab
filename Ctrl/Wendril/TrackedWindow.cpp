/*
 * Puts a caller's procedure and owner pointer on a window and keeps the old pair, so that Release
 * can restore it and CallSaved can still reach it. OwnerOf leads from a handle back to the owner
 * through the user data. Context borrows the window's DC for one scope.
 */
#include "Wendril/TrackedWindow.h"

#include "ui/DC.h"
#include "ui/Wnd.h"

bool CTrackedWindow::Attach(CWnd* wnd, const void* owner, Procedure procedure)
{
    if (!wnd || !wnd->m_hWnd) return false;
    m_pWnd = wnd;
    m_hWnd = wnd->m_hWnd;
    // The user data goes in first, so the new procedure finds its owner from its first message on.
    m_oldUserData = ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    m_oldProc = ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return true;
}

void CTrackedWindow::Release(const void* owner, Procedure procedure)
{
    // If another subclass has come on top, restoring the old procedure here would cut it out of
    // the chain.
    if (m_hWnd && ::IsWindow(m_hWnd) &&
        ::GetWindowLongPtrW(m_hWnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(owner) &&
        ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(procedure)) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, m_oldProc);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, m_oldUserData);
    }
    m_pWnd = nullptr;
    m_hWnd = nullptr;
    m_oldProc = m_oldUserData = 0;
}

bool CTrackedWindow::IsTracking(const CWnd* wnd) const
{
    return wnd == m_pWnd && (!wnd || wnd->m_hWnd == m_hWnd);
}

bool CTrackedWindow::IsAlive() const { return m_pWnd && m_hWnd && ::IsWindow(m_hWnd); }

LRESULT CTrackedWindow::CallSaved(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::CallWindowProcW(reinterpret_cast<WNDPROC>(m_oldProc), hwnd, message, wParam, lParam);
}

void* CTrackedWindow::OwnerOf(HWND hwnd)
{
    if (!CWnd::FromHandlePermanent(hwnd)) return nullptr;
    return reinterpret_cast<void*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

CTrackedWindow::Context::Context(const CTrackedWindow& tracked)
    : m_wnd(tracked.IsAlive() ? tracked.Window() : nullptr), m_dc(m_wnd ? m_wnd->GetDC() : nullptr)
{
}

CTrackedWindow::Context::~Context()
{
    if (m_dc) m_wnd->ReleaseDC(m_dc);
}
