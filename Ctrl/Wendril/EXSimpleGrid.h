// A small owner-drawn table of equally sized text cells filling the client area. A click makes
// a cell current; it is drawn in its own colours. The grid takes no theme: colours, margin and
// font are set on it directly, and it tells its parent nothing.
#pragma once

#include "Wendril/RFont.h"
#include "Wendril/SCellData4SimpleGrid.h"
#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/Wnd.h"

#include <memory>

class CDC;

class WENDRIL_EXPORT CEXSimpleGrid : public CWnd {
public:
    CEXSimpleGrid();
    ~CEXSimpleGrid() override;

    int GetCountOfRow() const { return m_nRows; }
    int GetCountOfCol() const { return m_nCols; }
    // Replaces every cell by an empty one; 0 and nothing changed when a count is 0.
    int SetCountOfCell(unsigned rows, unsigned cols, int redraw);
    int IsValidCell(int row, int col) const;
    int GetCellRect(int row, int col, CRect& rect) const;
    SCellData4SimpleGrid* GetCellData(int row, int col);
    int GetTextOfCell(int row, int col, CString& text) const;
    int GetDataOfCell(int row, int col, unsigned long& data) const;
    int SetTextOfCell(int row, int col, CString text, int redraw);
    int SetDataOfCell(int row, int col, unsigned long data, int redraw);
    int SetCellData(int row, int col, SCellData4SimpleGrid data, int redraw);

    void SetTextColor(COLORREF color, int redraw);
    void SetBkColorOfCell(COLORREF color, int redraw);
    void SetCurTextColor(COLORREF color, int redraw);
    void SetCurBkColorOfCell(COLORREF color, int redraw);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBkColorOfCell() const { return m_crBk; }
    COLORREF GetCurTextColor() const { return m_crCurText; }
    COLORREF GetCurBkColorOfCell() const { return m_crCurBk; }
    void SetLineColor(COLORREF color) { m_crLine = color; }
    COLORREF GetLineColor() const { return m_crLine; }
    void SetFont(CRFont font, int redraw);
    void SetMargin(int margin, int redraw);
    int GetMargin() const { return m_nMargin; }
    int GetCurRow() const { return m_nCurRow; }
    int GetCurCol() const { return m_nCurCol; }

    void Draw();

protected:
    int SetCurCell(CPoint point);
    void Draw(CDC* dc);
    void DrawCell(CDC* dc, int row, int col);
    void DrawLine(CDC* dc, CRect area);
    void EmptyCellDatas();

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawIf(int redraw);
    const SCellData4SimpleGrid* CellAt(int row, int col) const;
    CSize CellSize() const;

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nCurCol = -1;
    int m_nCurRow = -1;
    COLORREF m_crLine = 0;
    COLORREF m_crText = 0;
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crCurText = RGB(255, 255, 255);
    COLORREF m_crCurBk = RGB(0, 0, 255);
    CRFont m_font;
    std::unique_ptr<SCellData4SimpleGrid[]> m_cells;
    int m_nMargin = 2;
};
