// The caption window inside a tree tab: draws the caption text and carries a child tab's drag.
// Used inside the library, and by its tests.
#pragma once

#include "Ylvane/YlvaneExport.h"

#include "ui/ImageList.h"
#include "ui/Wnd.h"

class YLVANE_EXPORT CXTreeTabMain : public CWnd {
public:
    CXTreeTabMain() = default;
    ~CXTreeTabMain() override;

    CString m_strKey;
    float m_fRatio = 1.0f;
    COLORREF m_expand[5] = {0, 0xFFFFFF, 0, 0x7A7A7A, 0xFF0000};    // expand colours 4 to 8
    COLORREF m_collapse[5] = {0, 0xFFFFFF, 0, 0x7A7A7A, 0xFF0000};  // collapse colours 2 to 6
    COLORREF m_crBk = 0;
    int m_nFontSize = 14;
    int m_bItalic = 0;
    int m_bExpand = 0;
    int m_bLeaf = 0;
    bool m_bLButtonDown = false;
    bool m_bDragging = false;
    // The picture that follows the cursor while a child tab is dragged.
    CImageList m_dragImage;

    // A line of the caption fitted into width pixels: cut and ended with ".." when too wide.
    static CString FitLine(CDC& dc, const CString& line, int width);
    // The width the caption's widest line takes in the bold face, with the margins it is drawn in.
    int TextWidth() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT kDragListId = 1000;
    void EndDragImage();

    void DrawText(CDC& dc, const CRect& client, COLORREF colour);
};
