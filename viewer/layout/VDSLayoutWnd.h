// The editing window of a display-set layout: rectangular cells over the display-set area, each
// naming the function unit it shows. Borders move with the mouse, a drag selects a block of
// cells, the context menu splits a cell in two or four or merges a selected block, and a uniform
// grid replaces everything. Cells are kept in layout units (percent of the area) and in pixels.
#pragma once

#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

struct _DSLAYOUTINFO {
    CString Name;
    RECT Unit{0, 0, 0, 0};
    RECT Pixel{0, 0, 0, 0};
    int Selected = 0;
};

class HALVEX_EXPORT CVDSLayoutWnd : public CWnd {
public:
    static constexpr int kBorderTolerance = 2;
    static constexpr int kInnerMargin = 4;
    static constexpr int kMinimumExtent = 14;
    enum : UINT { kMerge = 1000, kSplitColumns = 1001, kSplitRows = 1002, kSplitQuarters = 1003 };

    CVDSLayoutWnd();
    ~CVDSLayoutWnd() override;

    BOOL CreateLayoutWnd(CWnd* parent, const RECT& rect, UINT id);

    BOOL AddCell(_DSLAYOUTINFO cell);
    void ClearCells();
    BOOL RecalcCellRects();
    // Null for a bad index.
    const CString* GetCellName(int index) const;
    BOOL SetSelectedCellName(const CString& name);
    BOOL IsNameUsed(const CString& name) const;
    BOOL HasSelectedCell() const;
    BOOL HasMultipleSelection() const;
    BOOL SelectCellAt(int x, int y);
    BOOL SelectCell(int index);
    BOOL MakeGrid(int columns, int rows);
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const _DSLAYOUTINFO& GetCell(int index) const { return *m_cells[static_cast<size_t>(index)]; }
    RECT GetFrame() const { return m_frame; }

    // 0 inside a cell or the inner margin, 1 a horizontal border, 2 a vertical one, 3 a
    // crossing, -1 near no cell side.
    int HitTestBorder(CPoint point) const;
    // The single context-menu entry set for a right click released at the point: the merge
    // command, the three split commands, or none (empty) when the cell is too small.
    std::vector<UINT> ContextCommandsAt(CPoint point);
    void SplitSelectedCell(UINT command);
    void MergeSelectedCells();

    // The mouse steps, open to the test host; client pixels.
    void PressLeft(CPoint point);
    void MoveWithLeft(CPoint point);
    void ReleaseLeft(CPoint point);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void DragBorder(CPoint to);
    void SelectCellRange(CPoint at);
    int CellAt(CPoint point) const;
    CRect ClientArea() const;
    void Repaint();

    std::vector<std::unique_ptr<_DSLAYOUTINFO>> m_cells;
    RECT m_frame{0, 0, 0, 0};
    CPoint m_buttonDown{0, 0};
    CPoint m_dragAnchor{0, 0};
    CPoint m_rightDown{0, 0};
};
