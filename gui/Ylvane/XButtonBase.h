// The check, pressed and hover state of the library's owner-drawn push buttons, check boxes
// and radio buttons.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Button.h"

// Images a bitmap strip holds, one bit each; in the strip they stand in the order normal,
// hover, pressed, selected, disabled.
constexpr UINT XBTN_IMG_NORMAL = 1;
constexpr UINT XBTN_IMG_SELECTED = 2;
constexpr UINT XBTN_IMG_HOVER = 4;
constexpr UINT XBTN_IMG_DISABLED = 8;
constexpr UINT XBTN_IMG_PRESSED = 16;

// The code of the WM_NOTIFY a right click sends to the button's owner.
constexpr UINT XBTN_NOTIFY_RCLICK = 2;

class YLVANE_EXPORT CXButtonBase : public CButton {
public:
    CXButtonBase() = default;

    // Stores the check; redraw non-zero redraws at once when it changed.
    virtual void SetCheck(int check, int redraw);
    virtual int GetCheck() const { return m_nCheck; }

    DWORD GetBtnStyle() const { return m_dwBtnStyle; }
    void SetBtnState(UINT state) { m_nBtnState = state; }
    UINT GetBtnState() const { return m_nBtnState; }
    int GetLBtnDown() const { return m_bLBtnDown; }
    // Stores the flag and redraws at once.
    void SetLBtnDown(int down);
    int GetHilite() const { return m_bHilite; }
    void SetHInstance(HINSTANCE instance) { m_hInstance = instance; }
    HINSTANCE GetHInstance() const { return m_hInstance; }

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newWindow);
    afx_msg void OnSetFocus(CWnd* oldWindow);
    afx_msg void OnCaptureChanged(CWnd* window);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void RedrawNow();

    DWORD m_dwBtnStyle = 0;
    UINT m_nBtnState = 0;
    int m_nCheck = 0;
    int m_bLBtnDown = 0;
    int m_bHilite = 0;
    HINSTANCE m_hInstance = nullptr;
};
