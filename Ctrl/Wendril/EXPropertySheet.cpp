#include "Wendril/EXPropertySheet.h"

#include "Wendril/EXPropertySheetTheme.h"

IMPLEMENT_DYNAMIC(CEXPropertySheet, CPropertySheet)

CEXPropertySheet::CEXPropertySheet(float zoom) : m_fZoom(zoom) {}

CEXPropertySheet::CEXPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, float zoom)
    : CPropertySheet(captionId, parent, selectPage), m_fZoom(zoom)
{
}

CEXPropertySheet::CEXPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage, float zoom)
    : CPropertySheet(caption, parent, selectPage), m_fZoom(zoom)
{
}

CEXPropertySheet::~CEXPropertySheet()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CEXPropertySheet::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXPropertySheetTheme*>(theme)); }

CEXDialogTheme* CEXPropertySheet::DialogTheme() const { return m_pTheme ? m_pTheme->m_pDialogTheme : nullptr; }

void CEXPropertySheet::GetDlgItem(int id, HWND* out) const
{
    if (!out) return;
    CWnd* wnd = GetDlgItem(id);
    *out = wnd ? wnd->m_hWnd : nullptr;
}

BOOL CEXPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    if (!CPropertySheet::Create(parent, style, exStyle)) return FALSE;
    SubClassChild();
    return TRUE;
}

int CEXPropertySheet::SubClassTab() { return m_chrome.SubClassTab(*this, m_pTheme ? m_pTheme->m_pTabTheme : nullptr); }

void CEXPropertySheet::SubClassChildButton(CEXButton* button, UINT id, CString text)
{
    m_chrome.SubClassChildButton(*this, button, id, text, m_pTheme ? m_pTheme->m_pButtonTheme : nullptr);
}

void CEXPropertySheet::SubClassChild()
{
    if (!m_pTheme || !m_hWnd) return;
    SubClassTab();
    if (m_pTheme->m_pButtonTheme) m_chrome.SubClassButtons(*this, m_pTheme->m_pButtonTheme);
}

void CEXPropertySheet::CalcElementPos() { m_chrome.CalcElementPos(*this, DialogTheme()); }

void CEXPropertySheet::DrawNcPropertySheet() { m_chrome.DrawNc(*this, DialogTheme()); }

void CEXPropertySheet::DrawPropertySheet() { m_chrome.DrawClient(*this, DialogTheme()); }

BOOL CEXPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    RegChildInfo();
    MoveChildByChildInfo(m_fZoom);
    return result;
}

LRESULT CEXPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const LRESULT brush = CPropertySheet::WindowProc(message, wParam, lParam);
        SubClassChild();
        return brush;
    }
    case WM_SHOWWINDOW: {
        const LRESULT r = CPropertySheet::WindowProc(message, wParam, lParam);
        CalcElementPos();
        return r;
    }
    case WM_DESTROY: EmptyChildInfo(); break;
    default: break;
    }
    if (m_pTheme)
        if (const auto answered = m_chrome.FrameMessage(*this, DialogTheme(), message, wParam, lParam)) return *answered;
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
