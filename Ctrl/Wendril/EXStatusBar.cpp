#include "Wendril/EXStatusBar.h"

#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

CEXStatusBar::CEXStatusBar() = default;

CEXStatusBar::~CEXStatusBar() = default;

void CEXStatusBar::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXStatusBarTheme*>(theme)); }

void CEXStatusBar::DrawStatusBar()
{
    if (!m_pTheme || !m_hWnd || !IsWindowVisible()) return;
    CClientDC dc(this);
    DrawStatusBar(&dc);
}

void CEXStatusBar::DrawStatusBar(CDC* dc)
{
    if (!dc || !m_hWnd || !IsWindowVisible()) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    CRect rect(0, 0, client.Width(), client.Height());
    DrawBk(&canvas.dc(), rect);
    for (int i = 0; i < GetCount(); ++i) DrawPane(&canvas.dc(), i);
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXStatusBar::DrawBk(CDC* dc, CRect& rect)
{
    dc->FillSolidRect(&rect, m_pTheme->m_crBk);
    if (m_pTheme->m_pImageBk) m_pTheme->m_pImageBk->Draw(dc, rect, 0, 0);
}

void CEXStatusBar::DrawPaneBorder(CDC* dc, CRect& rect, UINT style)
{
    if (style & SBPS_NOBORDERS) return;
    dc->FillSolidRect(&rect, m_pTheme->m_crPane);
    const bool popOut = (style & SBPS_POPOUT) != 0;
    CPen first(PS_SOLID, 1, popOut ? m_pTheme->m_crLightEdge : m_pTheme->m_crDarkEdge);
    CPen second(PS_SOLID, 1, popOut ? m_pTheme->m_crDarkEdge : m_pTheme->m_crLightEdge);
    {
        const CSelectedObject firstScope(dc->GetSafeHdc(), first.GetSafeHandle());
        dc->MoveTo(rect.left, rect.bottom - 1);
        dc->LineTo(rect.left, rect.top);
        dc->LineTo(rect.right, rect.top);
        dc->SelectObject(&second);
        dc->MoveTo(rect.right, rect.top + 1);
        dc->LineTo(rect.right, rect.bottom);
        dc->LineTo(rect.left, rect.bottom);
    }
    rect.DeflateRect(1, 1);
}

void CEXStatusBar::DrawPane(CDC* dc, int pane)
{
    if (!m_pTheme) return;
    CRect rect;
    GetItemRect(pane, &rect);
    if (rect.IsRectEmpty()) return;
    DrawPaneBorder(dc, rect, GetPaneStyle(pane));
    if (m_pTheme->m_pImagePane) m_pTheme->m_pImagePane->Draw(dc, rect, 0, 0);
    if (CRFont* font = m_pTheme->m_pFont) {
        const COLORREF color = font->GetTextColor();
        font->Draw(dc, rect, GetPaneText(pane), 0, 1, 0, 0, 1);
        font->SetTextColor(color);
    }
}

LRESULT CEXStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!m_pTheme) break;
        {
            CPaintDC dc(this);
            DrawStatusBar(&dc);
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DRAWITEM: return 0;
    default: break;
    }
    return CStatusBar::WindowProc(message, wParam, lParam);
}
