#include "Wendril/EXEdit.h"

#include "Wendril/EXEditTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "ui/ClientDC.h"
#include "ui/WindowDC.h"

BEGIN_MESSAGE_MAP(CEXEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CEXEdit::CEXEdit() = default;

CEXEdit::~CEXEdit() { m_brush.DeleteObject(); }

void CEXEdit::SetTheme(CEXEditTheme* theme)
{
    m_pTheme = theme;
    Init();
    // The theme may change the border: have the frame measured again in place.
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CEXEdit::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXEditTheme*>(theme)); }

int CEXEdit::GetState() const
{
    if (!m_hWnd) return 0;
    return (!IsWindowEnabled() || (GetStyle() & ES_READONLY)) ? 3 : 0;
}

void CEXEdit::RecreateBrush()
{
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(StateBkColor());
}

void CEXEdit::Init()
{
    if (m_pTheme) {
        if (m_pTheme->m_pFont && m_hWnd) {
            CClientDC dc(this);
            if (CFont* font = m_pTheme->m_pFont->GetStaticFont(&dc)) SetFont(font, TRUE);
        }
        m_crBk = m_pTheme->m_crBk;
        m_crReadOnlyBk = m_pTheme->m_crReadOnlyBk;
        m_crText = m_pTheme->m_crText;
        m_crBorder = m_pTheme->m_crBorder;
        m_bColorsSet = TRUE;
    }
    RecreateBrush();
}

HBRUSH CEXEdit::CtlColor(CDC* dc, UINT)
{
    // Colours no theme ever gave (magenta placeholders) are not shown: the plain colours apply.
    if (!m_bColorsSet) return nullptr;
    dc->SetTextColor(m_crText);
    RecreateBrush();
    dc->SetBkColor(StateBkColor());
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CEXEdit::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    auto* r = reinterpret_cast<RECT*>(lParam);
    if (m_pTheme && r) {
        // Undo the system's frame, then leave the theme's border around the client area.
        RECT frame{0, 0, 0, 0};
        ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
        r->left += frame.left + m_pTheme->m_nBorderWidth;
        r->top += frame.top + m_pTheme->m_nBorderHeight;
        r->right += frame.right - m_pTheme->m_nBorderWidth;
        r->bottom += frame.bottom - m_pTheme->m_nBorderHeight;
    }
    CEdit::WindowProc(WM_NCCALCSIZE, wParam, lParam);
}

void CEXEdit::DrawNcEdit()
{
    if (!m_pTheme || !m_hWnd || !IsWindowVisible()) return;
    if (CWnd* parent = GetParent(); parent && !parent->IsWindowVisible()) return;
    CRect window;
    GetWindowRect(&window);
    const int w = window.Width(), h = window.Height();
    const int bw = m_pTheme->m_nBorderWidth, bh = m_pTheme->m_nBorderHeight;
    if (w <= 0 || h <= 0) return;
    CWindowDC dc(this);
    CMemoryCanvas canvas(dc, CSize(w, h));
    const CRect rect(0, 0, w, h);
    canvas.dc().FillSolidRect(&rect, m_crBorder);
    if (m_pTheme->m_pImageBorder) m_pTheme->m_pImageBorder->Draw(&canvas.dc(), rect, GetState(), 0);
    dc.BitBlt(0, 0, w, bh, &canvas.dc(), 0, 0, SRCCOPY);
    dc.BitBlt(0, h - bh, w, bh, &canvas.dc(), 0, h - bh, SRCCOPY);
    dc.BitBlt(0, 0, bw, h, &canvas.dc(), 0, 0, SRCCOPY);
    dc.BitBlt(w - bw, 0, bw, h, &canvas.dc(), w - bw, 0, SRCCOPY);
}

LRESULT CEXEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCALCSIZE) {
        OnNcCalcSize(wParam, lParam);
        return 0;
    }
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_ENABLE || message == WM_NCPAINT) DrawNcEdit();
    return result;
}
