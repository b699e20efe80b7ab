/*
 * Answers a frame window's non-client messages from its theme and hands the rest to the base
 * procedure, which also gets everything when there is no theme. Position and activation messages
 * refresh the caption rectangles that the hit test reads later, so they must keep doing so.
 */
#include "Res/UtilNcFrame.h"

#include "Wendril/EXFrameWndTheme.h"
#include "ui/Wnd.h"

namespace utilncframe {

constexpr int kBandExtra = 10;

} // namespace utilncframe

SNcFrameLook CUtilNcFrame::Look() const
{
    // Client area, hit rectangles and painting all take their sizes from here, which keeps them in
    // step: a caption height of 30 counts as 40 in each.
    SNcFrameLook look = NcFrameLookOf(m_pTheme);
    look.captionHeight += utilncframe::kBandExtra;
    return look;
}

void CUtilNcFrame::UpdateCaptionRects(CWnd& wnd)
{
    if (m_pTheme)
        CNcFramePainter::CalcElements(wnd, Look(), m_elements);
}

void CUtilNcFrame::DrawNonClient(CWnd& wnd)
{
    if (!m_pTheme || !wnd.m_hWnd || !wnd.IsWindowVisible())
        return;
    CNcFramePainter::Draw(wnd, Look());
    if (m_invalidateClient)
        wnd.Invalidate(FALSE);
}

void CUtilNcFrame::Unlock(CWnd& wnd)
{
    // The flag limits the release to a lock this object took itself.
    if (m_locked) {
        wnd.UnlockWindowUpdate();
        m_locked = false;
    }
}

LRESULT CUtilNcFrame::WindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 const DefaultProc& defaultProc)
{
    if (!m_pTheme)
        return defaultProc(message, wParam, lParam);
    // The base procedure may destroy the window, so the handle is kept for comparison afterwards.
    const HWND self = wnd.m_hWnd;
    switch (message) {
    case WM_NCCALCSIZE:
        if (lParam != 0) {
            // rgrc[0] is the structure's first member, so the cast also reaches the plain RECT
            // sent when wParam is FALSE.
            RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            const SNcFrameLook look = Look();
            CNcFramePainter::AdjustClient(proposed, wnd.GetStyle(), wnd.GetExStyle(), look.border, look.captionHeight);
        }
        return defaultProc(message, wParam, lParam);
    case WM_NCHITTEST: {
        const LRESULT hit = CNcFramePainter::HitTest(m_elements, wnd.GetStyle(),
                                                     CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // A negative hit means the painter has no answer, and the base decides.
        return hit >= 0 ? hit : defaultProc(message, wParam, lParam);
    }
    case WM_NCPAINT:
        DrawNonClient(wnd);
        return 0;
    case WM_NCACTIVATE:
        UpdateCaptionRects(wnd);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        UpdateCaptionRects(wnd);
        // Unlocked before the move takes place, so that its result can be painted.
        Unlock(wnd);
        return defaultProc(message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
        UpdateCaptionRects(wnd);
        return defaultProc(message, wParam, lParam);
    case WM_NCLBUTTONDOWN: {
        if (!m_locked)
            m_locked = wnd.LockWindowUpdate() != FALSE;
        const LRESULT result = defaultProc(message, wParam, lParam);
        // A press that moves nothing brings no position change, which would leave the frame
        // locked and unpainted.
        if (::IsWindow(self) && wnd.m_hWnd == self)
            Unlock(wnd);
        return result;
    }
    default:
        break;
    }
    const LRESULT result = defaultProc(message, wParam, lParam);
    if (!::IsWindow(self) || wnd.m_hWnd != self)
        return result;
    // The base may have drawn its own caption for these messages, so the themed one is painted
    // over it.
    if (message == WM_SIZE || message == WM_ACTIVATE || message == WM_SETTEXT || message == WM_ACTIVATEAPP)
        DrawNonClient(wnd);
    return result;
}
