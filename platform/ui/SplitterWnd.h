// The class library's static splitter: a fixed grid of panes (views, as a rule) separated by
// bars the user drags to share the space out anew.
#pragma once

#include "ui/FrameworkIds.h"
#include "ui/Rect.h"
#include "ui/UiExport.h"
#include "ui/WinStyles.h"
#include "ui/Wnd.h"

#include <vector>

struct CCreateContext;
struct CRuntimeClass;

class PLATFORM_UI_EXPORT CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    enum { MAX_PANES = 16 };
    // The sizes of one row or column, in pixels.
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    CSplitterWnd();
    ~CSplitterWnd() override;

    // rows x cols panes (1 to 16 each), made afterwards with CreateView.
    virtual BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                              UINT id = AFX_IDW_PANE_FIRST);
    // A window of the class in the pane, with initSize as the ideal width of its column and
    // height of its row; FALSE for a class that makes no window.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initSize, CCreateContext* context);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    void GetRowInfo(int row, int& cur, int& min) const;
    void SetRowInfo(int row, int ideal, int min);
    void GetColumnInfo(int col, int& cur, int& min) const;
    void SetColumnInfo(int col, int ideal, int min);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    // Where the pane of a visible row and column lies, in client coordinates, by the last layout.
    CRect GetPaneRect(int row, int col) const;

    // Places every pane and bar anew from the sizes and metrics.
    virtual void RecalcLayout();
    // One part of the splitter; a null context asks for the part to be repainted.
    virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

protected:
    // Along one direction: the panes' starts and sizes from the row or column information.
    void LayoutAxis(std::vector<CRowColInfo>& info, int count, int clientLength, int border, int gap);
    int PaneStart(const std::vector<CRowColInfo>& info, int index, int border, int gap) const;
    // The bar under a client point: the index of the pane before it, or -1.
    int ColumnBarAt(int x) const;
    int RowBarAt(int y) const;
    void DrawTracker();
    void PaintParts(CDC& dc);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;
    // Layout metrics: the bar's drag width and height, the grab space on either side of a
    // bar, the space between two panes, the border inside each pane's cell.
    int m_cxSplitter = 7;
    int m_cySplitter = 7;
    int m_cxBorderShare = 0;
    int m_cyBorderShare = 0;
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;
    int m_cxBorder = 2;
    int m_cyBorder = 2;

private:
    bool m_bTracking = false;
    bool m_bTrackColumn = false;
    int m_nTrackIndex = -1;
    CRect m_rcTracker;
    bool m_bTrackerShown = false;
};
