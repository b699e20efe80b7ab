#include "Ylvane/XDlgPropertyPage.h"

#include "Ylvane/XBufferDC.h"
#include "ui/PaintDC.h"
#include "ui/ResourceModule.h"

IMPLEMENT_DYNAMIC(CXDlgPropertyPage, CDialog)

CXDlgPropertyPage::CXDlgPropertyPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nWndID(templateId) {}

CXDlgPropertyPage::~CXDlgPropertyPage() = default;

BOOL CXDlgPropertyPage::Create(UINT templateId, CWnd* parent)
{
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hModule);
    const BOOL made = CDialog::Create(templateId, parent);
    AfxSetResourceHandle(previous);
    return made;
}

BOOL CXDlgPropertyPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitProperties();
    return TRUE;
}

LRESULT CXDlgPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        m_crBack = RGB(108, 111, 133);
        m_crText = RGB(223, 225, 240);
        m_brush.DeleteObject();
        m_brush.CreateSolidBrush(m_crBack);
        return r;
    }
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CXBufferDC buffer(dc.GetSafeHdc(), client);
        buffer.FillSolidRect(&client, m_crBack);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORSTATIC: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        dc->SetTextColor(m_crText);
        dc->SetBkMode(TRANSPARENT);
        if (!m_brush.m_hObject) m_brush.CreateSolidBrush(m_crBack);
        return reinterpret_cast<LRESULT>(m_brush.m_hObject);
    }
    case WM_DESTROY: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        m_brush.DeleteObject();
        return r;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
