// The themed scroll bar: keeps the standard scroll-bar messages and scroll information but
// paints itself from four bitmaps of the resource module (channel, buttons, thumb, grip) and
// handles the mouse itself: repeating arrow buttons, page areas, a draggable thumb, hover,
// pressed and disabled looks. It tells its buddy (or its parent) what the user did with the
// standard scroll notifications.
#pragma once

#include "Wendril/EXResourceImage.h"
#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/ScrollBar.h"

class CDC;
class CEXScrollBarTheme;
class ITheme;

class WENDRIL_EXPORT CEXScrollBar : public CScrollBar {
    DECLARE_DYNCREATE(CEXScrollBar)
public:
    enum E_SBHitCode { SB_HIT_NONE = 0, SB_HIT_PREV = 1, SB_HIT_NEXT = 2, SB_HIT_THUMB = 3, SB_HIT_PAGEPREV = 4, SB_HIT_PAGENEXT = 5 };
    enum E_CurState { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };
    enum : UINT_PTR { TIMER_DELAY = 1, TIMER_REPEAT = 2 };
    enum : UINT { DELAY_MS = 300, REPEAT_MS = 50 };
    // Resource ids of the pictures, horizontal bar first.
    enum : UINT {
        IDB_CHANNEL_H = 19285, IDB_BUTTONS_H = 19286, IDB_THUMB_H = 19287, IDB_GRIP_H = 19288,
        IDB_CHANNEL_V = 19289, IDB_BUTTONS_V = 19290, IDB_THUMB_V = 19291, IDB_GRIP_V = 19292,
    };
    static constexpr COLORREF kBackground = 0xDCC8C6;

    CEXScrollBar();
    ~CEXScrollBar() override;

    // Before the window is created or subclassed: the bar takes its module and zoom from the
    // registry of the theme's first image.
    void SetTheme(CEXScrollBarTheme* theme);
    void SetTheme(ITheme* theme);
    void SetBuddy(CWnd* buddy) { m_pBuddy = buddy; }
    int HitTest(CPoint point) const;

    // What the bar shows, for its owner and the tests: the rectangle of a hit code, the thumb.
    CRect GetPartRect(int hitCode) const;
    int GetThumbPos() const { return m_nThumbPos; }
    int GetThumbSize() const { return m_nThumbSize; }
    int GetPressedPart() const { return m_nPressed; }
    int GetHoverPart() const { return m_nHover; }
    float GetZoom() const { return m_fZoom; }
    CString GetModuleName() const { return m_moduleName; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    int GetButtonGapSize() const;
    // Both paint before they return.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMsgMouseLeave(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct ScrollState {
        int min = 0, max = 0, page = 0, pos = 0;
    };
    bool IsVertical() const;
    int Along(CPoint point) const { return IsVertical() ? point.y : point.x; }
    int Start(const CRect& r) const { return IsVertical() ? r.top : r.left; }
    int End(const CRect& r) const { return IsVertical() ? r.bottom : r.right; }
    // The rectangle from along a to b, across `across`.
    CRect Span(int a, int b, const CRect& across) const;
    ScrollState ReadScroll() const;
    int Track() const;
    int Movable() const;
    int ButtonLength() const;
    int ThumbPictureLength() const;
    CRect* Part(int hitCode);

    void _init();
    void _initDimensions();
    void _updateThumbSize();
    void _updateRects();
    void _calcThumbPosFromScrollPos();
    int _calcScrollPosFromThumbPos() const;
    int _calcThumbPosFromScreenPos(CPoint client) const;
    void _sendPressedMessage(bool released);
    void _sendTrackingMessage(bool released);
    void _send(int code, int position);
    int _getCurState(int part) const;
    void _drawSelf(CDC& dc);
    void _drawChannel(CDC& dc);
    void _drawPrevButton(CDC& dc);
    void _drawNextButton(CDC& dc);
    void _drawThumbButton(CDC& dc, int state);
    void _drawDisabledThumbButton(CDC& dc);
    void RepaintAfterScrollChange(UINT message);

    CEXScrollBarTheme* m_pTheme = nullptr;
    CWnd* m_pBuddy = nullptr;
    CString m_moduleName;
    float m_fZoom = 1.0f;
    COLORREF m_crBk = kBackground;
    CRect m_rcPrev, m_rcNext, m_rcThumb, m_rcPagePrev, m_rcPageNext;
    int m_nPressed = SB_HIT_NONE;
    int m_nHover = SB_HIT_NONE;
    int m_nThumbPos = 0;
    int m_nThumbSize = 0;
    int m_nDragOffset = 0;
    CEXResourceImage m_imgChannel, m_imgButtons, m_imgThumb, m_imgGrip;
    bool m_bInit = false;
};
