#include "Wendril/EXPropertyPage.h"

#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/MemoryCanvas.h"
#include "ui/PaintDC.h"

IMPLEMENT_DYNCREATE(CEXPropertyPage, CPropertyPage)

CEXPropertyPage::CEXPropertyPage() = default;

CEXPropertyPage::CEXPropertyPage(LPCWSTR templateName, UINT captionId) : CPropertyPage(templateName, captionId) {}

CEXPropertyPage::CEXPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

CEXPropertyPage::~CEXPropertyPage() { m_childInfo.Empty(); }

void CEXPropertyPage::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXPropertyPageTheme*>(theme)); }

void CEXPropertyPage::SetTheme(CEXPropertyPageTheme* theme)
{
    m_pTheme = theme;
    m_bChildThemed = 0;
}

void CEXPropertyPage::SubClassChild()
{
    m_children.UnsubClass();
    if (!m_pTheme || !m_hWnd || !::GetWindow(m_hWnd, GW_CHILD)) return;
    m_children.SubClass(m_hWnd, m_pTheme->m_pStaticTheme, m_pTheme->m_pButtonTheme);
    m_bChildThemed = 1;
}

void CEXPropertyPage::SubClassStatic(CWnd* wnd) { m_children.SubClassStatic(wnd, m_pTheme ? m_pTheme->m_pStaticTheme : nullptr); }

void CEXPropertyPage::SubClassButton(CWnd* wnd) { m_children.SubClassButton(wnd, m_pTheme ? m_pTheme->m_pButtonTheme : nullptr); }

void CEXPropertyPage::RegChildInfo()
{
    if (m_pTheme && m_hWnd && ::GetWindow(m_hWnd, GW_CHILD)) m_childInfo.Register(m_hWnd);
}

void CEXPropertyPage::MoveChildByChildInfo(float zoom) { m_childInfo.Move(zoom, false); }

BOOL CEXPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    RegChildInfo();
    MoveChildByChildInfo(m_fZoom);
    return TRUE;
}

void CEXPropertyPage::DrawPropertyPage(CPaintDC* dc)
{
    if (!dc || !m_pTheme || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    canvas.dc().FillSolidRect(&client, m_pTheme->m_crBk);
    canvas.CopyTo(*dc, 0, 0);
}

void CEXPropertyPage::DrawPropertyPage()
{
    if (!m_hWnd) return;
    CPaintDC dc(this);
    DrawPropertyPage(&dc);
}

LRESULT CEXPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!m_pTheme) break;
        DrawPropertyPage();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const LRESULT brush = CPropertyPage::WindowProc(message, wParam, lParam);
        if (!m_bChildThemed) SubClassChild();
        return brush;
    }
    case WM_ERASEBKGND:
        // A themed page paints its whole background; a plain one is erased as any dialog.
        if (m_pTheme && m_bChildThemed) return 1;
        break;
    case WM_DESTROY: {
        m_childInfo.Empty();
        const LRESULT r = CPropertyPage::WindowProc(message, wParam, lParam);
        UnsubClassChild();
        return r;
    }
    default: break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
