#include "Wendril/EXFrameWnd.h"

#include "Wendril/EXFrameWndTheme.h"

IMPLEMENT_DYNCREATE(CEXFrameWnd, CFrameWnd)

CEXFrameWnd::CEXFrameWnd() = default;

CEXFrameWnd::~CEXFrameWnd() = default;

SNcFrameLook CEXFrameWnd::Look() const { return NcFrameLookOf(m_pTheme); }

void CEXFrameWnd::DrawNcFrame()
{
    if (m_hWnd && m_pTheme) CNcFramePainter::Draw(*this, Look());
}

void CEXFrameWnd::CalcElementPos()
{
    if (m_pTheme) CNcFramePainter::CalcElements(*this, Look(), m_elements);
}

void CEXFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    if (m_pTheme && params)
        CNcFramePainter::AdjustClient(params->rgrc[0], GetStyle(), GetExStyle(), static_cast<int>(m_pTheme->m_nBorderWidth),
                                      static_cast<int>(m_pTheme->m_nCaptionHeight));
}

LRESULT CEXFrameWnd::OnNcHitTest(CPoint point)
{
    if (m_pTheme) {
        const LRESULT hit = CNcFramePainter::HitTest(m_elements, GetStyle(), point);
        if (hit >= 0) return hit;
    }
    return CFrameWnd::WindowProc(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CEXFrameWnd::OnNcPaint()
{
    if (!IsWindowVisible()) return;
    if (m_pTheme) DrawNcFrame();
    else CFrameWnd::WindowProc(WM_NCPAINT, 1, 0);
}

void CEXFrameWnd::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // The layer's default issues the button's command at the press itself; the frame posts it
    // after the press instead, so the default is left out for the drawn buttons.
    if (m_pTheme && (hitTest == HTMINBUTTON || hitTest == HTMAXBUTTON || hitTest == HTCLOSE)) return;
    CFrameWnd::WindowProc(WM_NCLBUTTONDOWN, hitTest, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CEXFrameWnd::PostButtonCommand(UINT hitTest, CPoint point)
{
    const DWORD style = GetStyle();
    if (hitTest == HTMINBUTTON) {
        if (!m_elements.minimize.PtInRect(point)) return;
        PostMessage(WM_SYSCOMMAND, (style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE, 0);
        CalcElementPos();
    } else if (hitTest == HTMAXBUTTON) {
        if (!m_elements.maximize.PtInRect(point)) return;
        PostMessage(WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
        CalcElementPos();
    } else if (hitTest == HTCLOSE) {
        if (m_elements.close.PtInRect(point)) PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        DrawNcFrame();
    }
}

LRESULT CEXFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pTheme) return CFrameWnd::WindowProc(message, wParam, lParam);
    const HWND self = m_hWnd;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    LRESULT result = 0;
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        CalcElementPos();
        if (m_locked) {
            UnlockWindowUpdate();
            m_locked = false;
        }
        result = CFrameWnd::WindowProc(message, wParam, lParam);
        break;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
        CalcElementPos();
        result = CFrameWnd::WindowProc(message, wParam, lParam);
        break;
    case WM_NCACTIVATE: CalcElementPos(); return 1;
    case WM_NCCALCSIZE:
        OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        result = CFrameWnd::WindowProc(message, wParam, lParam);
        break;
    case WM_NCHITTEST: return OnNcHitTest(point);
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_NCLBUTTONDOWN:
        if (!m_locked) m_locked = LockWindowUpdate() != FALSE;
        OnNcLButtonDown(static_cast<UINT>(wParam), point);
        if (!::IsWindow(self)) return 0;
        // The move or size loop runs after this returns here, so nothing would unlock it.
        if (m_locked) {
            UnlockWindowUpdate();
            m_locked = false;
        }
        PostButtonCommand(static_cast<UINT>(wParam), point);
        return 0;
    default: result = CFrameWnd::WindowProc(message, wParam, lParam); break;
    }
    if (!::IsWindow(self) || m_hWnd != self) return result;
    if (message == WM_SIZE || message == WM_ACTIVATE || message == WM_SETTEXT || message == WM_ACTIVATEAPP) DrawNcFrame();
    return result;
}
