/*
 * Finds a bar's frame through its window parent, reports its size and refreshes its controls. A
 * refresh by the frame walks the child windows and offers each command to the bar before the
 * target.
 */
#include "ui/ControlBar.h"

#include "ui/CmdUI.h"
#include "ui/FrameWnd.h"
#include "ui/FrameworkIds.h"
#include "ui/User.h"

IMPLEMENT_DYNAMIC(CControlBar, CDialog)

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

SIZE CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    // Measured once and kept, so later resizing has no effect here. Without a window the result
    // stays 0 by 0 and a later call measures again.
    if (m_sizeDefault.cx == 0 && m_sizeDefault.cy == 0 && m_hWnd != nullptr) {
        RECT r{};
        GetWindowRect(&r);
        m_sizeDefault = SIZE{r.right - r.left, r.bottom - r.top};
    }
    return m_sizeDefault;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}

void CControlBar::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_hWnd == nullptr)
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id <= 0 || id == IDC_STATIC)
            continue;
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        ui.m_pOther = CWnd::FromHandle(child);
        // The bar's own handlers first, as its controls are its own.
        if (ui.DoUpdate(this, FALSE))
            continue;
        // Only children that report DLGC_BUTTON may be disabled for want of a handler; edits and
        // lists are spared.
        ui.DoUpdate(target, disableIfNoHandler && (::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0);
    }
}
