/*
 * Wraps a scroll-bar control by passing each call on to the Win32-style function for m_hWnd.
 * SB_CTL addresses the control itself, not a window's built-in bars, and no position or range is
 * kept here.
 */
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"ScrollBar", L"", style, r, parent, id); }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void GetScrollRange(LPINT min, LPINT max) const { ::GetScrollRange(m_hWnd, SB_CTL, min, max); }
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw); }
    /* Reports TRUE whatever happens; the underlying result is the position, not a success flag. */
    BOOL SetScrollInfo(LPSCROLLINFO si, BOOL redraw = TRUE) { ::SetScrollInfo(m_hWnd, SB_CTL, si, redraw); return TRUE; }
    BOOL GetScrollInfo(LPSCROLLINFO si, UINT mask = SIF_ALL)
    {
        /* Size and mask are set here, overwriting the caller's; SetScrollInfo needs them filled in
           beforehand. */
        si->cbSize = sizeof(SCROLLINFO);
        si->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, si);
    }
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};
