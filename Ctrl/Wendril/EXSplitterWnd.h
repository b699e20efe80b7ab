// The themed splitter: the static splitter with its bar sizes and colours from a theme, and
// with one row or one column of panes that can be hidden and shown again and panes whose view
// can be exchanged.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/SplitterWnd.h"

class CEXSplitterWndTheme;
class CView;
struct CRuntimeClass;

class WENDRIL_EXPORT CEXSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CEXSplitterWnd)
public:
    CEXSplitterWnd();
    ~CEXSplitterWnd() override;

    void SetTheme(CEXSplitterWndTheme* theme);
    // The layout metrics from the theme, or the library's own without one.
    void Init();

    // One row (or column) at a time: its panes stay alive, parked under the ids of the row
    // (column) past the last, until shown again.
    void HideRow(int row);
    void ShowRow();
    void HideCol(int col);
    void ShowCol();
    int GetHiddenRow() const { return m_nHidedRow; }
    int GetHiddenCol() const { return m_nHidedCol; }

    // Puts an existing view into the pane; the old view is hidden and returned, not destroyed.
    CView* ReplaceView(int row, int col, CView* view);
    // Makes a view of the class for the pane's document; null when the pane has one of the
    // class already or the class makes no view.
    CView* ReplaceView(int row, int col, const CRuntimeClass* viewClass);
    // The pane's view and the given one exchange their places.
    int SwitchView(int row, int col, CView* view);

    void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    int m_nHidedRow = -1;
    int m_nHidedCol = -1;
    CEXSplitterWndTheme* m_pTheme = nullptr;
};
