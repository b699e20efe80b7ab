#include "Wendril/EXSimpleGrid.h"

#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

BEGIN_MESSAGE_MAP(CEXSimpleGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CEXSimpleGrid::CEXSimpleGrid() = default;

CEXSimpleGrid::~CEXSimpleGrid() { EmptyCellDatas(); }

void CEXSimpleGrid::EmptyCellDatas() { m_cells.reset(); }

int CEXSimpleGrid::SetCountOfCell(unsigned rows, unsigned cols, int redraw)
{
    if (rows == 0 || cols == 0) return 0;
    EmptyCellDatas();
    m_cells = std::make_unique<SCellData4SimpleGrid[]>(static_cast<std::size_t>(rows) * cols);
    m_nRows = static_cast<int>(rows);
    m_nCols = static_cast<int>(cols);
    m_nCurRow = -1;
    m_nCurCol = -1;
    RedrawIf(redraw);
    return 1;
}

int CEXSimpleGrid::IsValidCell(int row, int col) const
{
    return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols ? 1 : 0;
}

CSize CEXSimpleGrid::CellSize() const
{
    if (m_nRows <= 0 || m_nCols <= 0) return CSize(0, 0);
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    return CSize(client.Width() / m_nCols, client.Height() / m_nRows);
}

int CEXSimpleGrid::GetCellRect(int row, int col, CRect& rect) const
{
    if (m_nRows <= 0 || m_nCols <= 0 || !IsValidCell(row, col)) return 0;
    const CSize cell = CellSize();
    rect.SetRect(col * cell.cx, row * cell.cy, col * cell.cx + cell.cx, row * cell.cy + cell.cy);
    return 1;
}

const SCellData4SimpleGrid* CEXSimpleGrid::CellAt(int row, int col) const
{
    if (!m_cells || !IsValidCell(row, col)) return nullptr;
    return &m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nCols) + static_cast<std::size_t>(col)];
}

SCellData4SimpleGrid* CEXSimpleGrid::GetCellData(int row, int col)
{
    return const_cast<SCellData4SimpleGrid*>(CellAt(row, col));
}

int CEXSimpleGrid::GetTextOfCell(int row, int col, CString& text) const
{
    const SCellData4SimpleGrid* cell = CellAt(row, col);
    if (!cell) return 0;
    text = cell->strText;
    return 1;
}

int CEXSimpleGrid::GetDataOfCell(int row, int col, unsigned long& data) const
{
    const SCellData4SimpleGrid* cell = CellAt(row, col);
    if (!cell) return 0;
    data = cell->dwData;
    return 1;
}

int CEXSimpleGrid::SetTextOfCell(int row, int col, CString text, int redraw)
{
    SCellData4SimpleGrid* cell = GetCellData(row, col);
    if (!cell) return 0;
    cell->strText = text;
    RedrawIf(redraw);
    return 1;
}

int CEXSimpleGrid::SetDataOfCell(int row, int col, unsigned long data, int redraw)
{
    SCellData4SimpleGrid* cell = GetCellData(row, col);
    if (!cell) return 0;
    cell->dwData = data;
    RedrawIf(redraw);
    return 1;
}

int CEXSimpleGrid::SetCellData(int row, int col, SCellData4SimpleGrid data, int redraw)
{
    SCellData4SimpleGrid* cell = GetCellData(row, col);
    if (!cell) return 0;
    *cell = data;
    RedrawIf(redraw);
    return 1;
}

void CEXSimpleGrid::SetTextColor(COLORREF color, int redraw)
{
    m_crText = color;
    RedrawIf(redraw);
}

void CEXSimpleGrid::SetBkColorOfCell(COLORREF color, int redraw)
{
    m_crBk = color;
    RedrawIf(redraw);
}

void CEXSimpleGrid::SetCurTextColor(COLORREF color, int redraw)
{
    m_crCurText = color;
    RedrawIf(redraw);
}

void CEXSimpleGrid::SetCurBkColorOfCell(COLORREF color, int redraw)
{
    m_crCurBk = color;
    RedrawIf(redraw);
}

void CEXSimpleGrid::SetFont(CRFont font, int redraw)
{
    m_font = font;
    RedrawIf(redraw);
}

void CEXSimpleGrid::SetMargin(int margin, int redraw)
{
    m_nMargin = margin;
    RedrawIf(redraw);
}

void CEXSimpleGrid::RedrawIf(int redraw)
{
    if (redraw) Draw();
}

int CEXSimpleGrid::SetCurCell(CPoint point)
{
    if (!m_hWnd || m_nRows <= 0 || m_nCols <= 0) return 0;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return 0;
    const CSize cell = CellSize();
    if (cell.cx == 0 || cell.cy == 0) return 0;
    const int col = point.x / cell.cx;
    const int row = point.y / cell.cy;
    // The strip the integer divisions leave at the right and bottom belongs to no cell.
    if (col >= m_nCols || row >= m_nRows) return 0;
    m_nCurCol = col;
    m_nCurRow = row;
    Draw();
    return 1;
}

void CEXSimpleGrid::Draw()
{
    if (!m_hWnd) return;
    CDC* dc = GetDC();
    Draw(dc);
    if (dc) ReleaseDC(dc);
}

void CEXSimpleGrid::Draw(CDC* dc)
{
    if (!dc) return;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) DrawCell(dc, row, col);
    CRect first, last;
    if (!GetCellRect(0, 0, first) || !GetCellRect(m_nRows - 1, m_nCols - 1, last)) return;
    DrawLine(dc, CRect(first.left, first.top, last.right, last.bottom));
}

void CEXSimpleGrid::DrawCell(CDC* dc, int row, int col)
{
    const SCellData4SimpleGrid* data = CellAt(row, col);
    CRect rect;
    if (!dc || !data || !GetCellRect(row, col, rect)) return;
    const bool current = row == m_nCurRow && col == m_nCurCol;
    dc->FillSolidRect(&rect, current ? m_crCurBk : m_crBk);
    m_font.SetTextColor(current ? m_crCurText : m_crText);
    rect.DeflateRect(m_nMargin, m_nMargin);
    m_font.Draw(dc, rect, data->strText, 0, 1, 0, 0, 1);
}

void CEXSimpleGrid::DrawLine(CDC* dc, CRect area)
{
    if (!dc) return;
    CPen pen(PS_SOLID, 1, m_crLine);
    const CSelectedObject selected(dc->GetSafeHdc(), pen);
    CRect cell;
    for (int i = 0; i + 1 < m_nRows; ++i) {
        if (!GetCellRect(i, 0, cell)) continue;
        dc->MoveTo(area.left, cell.bottom);
        dc->LineTo(area.right, cell.bottom);
    }
    for (int j = 0; j + 1 < m_nCols; ++j) {
        if (!GetCellRect(0, j, cell)) continue;
        dc->MoveTo(cell.right, area.top);
        dc->LineTo(cell.right, area.bottom);
    }
}

void CEXSimpleGrid::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CEXSimpleGrid::OnLButtonDown(UINT flags, CPoint point)
{
    SetCurCell(point);
    CWnd::OnLButtonDown(flags, point);
}
