#include "Ylvane/XButtonBase.h"

BEGIN_MESSAGE_MAP(CXButtonBase, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CXButtonBase::RedrawNow()
{
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CXButtonBase::SetCheck(int check, int redraw)
{
    if (check == m_nCheck)
        return;
    m_nCheck = check;
    if (redraw != 0)
        RedrawNow();
}

void CXButtonBase::SetLBtnDown(int down)
{
    m_bLBtnDown = down;
    RedrawNow();
}

void CXButtonBase::OnMouseMove(UINT, CPoint)
{
    if (m_bHilite == 0) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 100};
        m_bHilite = 1;
        ::TrackMouseEvent(&track);
        Invalidate();
    }
    Default();
}

void CXButtonBase::OnMouseLeave()
{
    m_bHilite = 0;
    Invalidate();
    Default();
}

void CXButtonBase::OnLButtonDown(UINT, CPoint)
{
    if (!(m_dwBtnStyle == BS_RADIOBUTTON && GetCheck() == 1))
        SetLBtnDown(1);
    Default();
}

void CXButtonBase::OnLButtonUp(UINT, CPoint)
{
    SetLBtnDown(0);
    Default();
}

void CXButtonBase::OnKillFocus(CWnd*)
{
    m_bHilite = 0;
    Invalidate();
    Default();
}

void CXButtonBase::OnSetFocus(CWnd*)
{
    Default();
}

void CXButtonBase::OnCaptureChanged(CWnd*)
{
    if (m_bHilite == 1) {
        ::ReleaseCapture();
        Invalidate();
    }
    Default();
}

void CXButtonBase::OnRButtonUp(UINT, CPoint)
{
    CWnd* target = GetOwner();
    if (target == nullptr)
        target = GetParent();
    if (target != nullptr) {
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), XBTN_NOTIFY_RCLICK};
        target->SendMessage(WM_NOTIFY, static_cast<WPARAM>(header.idFrom), reinterpret_cast<LPARAM>(&header));
    }
    Default();
}
