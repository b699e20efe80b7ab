// A horizontal splitter bar: dragged up or down, it shares height between the panes above
// and below it and tells its parent (message 2024, the splitter and the distance moved).
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Wnd.h"

#include <vector>

constexpr UINT XSPLITTER_MSG_MOVED = 2024;

class YLVANE_EXPORT CXSplitterEx : public CWnd {
public:
    CXSplitterEx() = default;

    BOOL Create(CWnd* parent, const CRect& rect, DWORD style, UINT id);
    int AttachAbovePane(CWnd* pane);
    int AttachBelowPane(CWnd* pane);
    // Where the cursor may go while the bar is dragged, in screen coordinates.
    int GetMouseClipRect(CRect& rect, CPoint point);
    void RecalcLayout(int dy);

    void SetMinimum(int minimum) { m_nMin = minimum; }
    void SetMargin(int margin) { m_nMargin = margin; }
    bool IsDragging() const { return m_dragging; }

protected:
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnCaptureChanged(CWnd* window);
    DECLARE_MESSAGE_MAP()

private:
    // The bar's rectangle in its parent's client coordinates.
    CRect BarInParent() const;
    void EndDrag();

    int m_nMin = 15;
    std::vector<CWnd*> m_above;
    std::vector<CWnd*> m_below;
    int m_nMargin = 0;

    // The drag in progress: it runs while the bar holds the capture.
    bool m_dragging = false;
    int m_downY = 0;
    int m_dy = 0;
    CRect m_lastDrawn;
    CDC* m_dragDC = nullptr;
    HWND m_previousFocus = nullptr;
};
