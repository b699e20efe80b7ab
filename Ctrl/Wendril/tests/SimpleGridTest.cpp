// The simple grid: cell storage and its refusals, the integer cell geometry with its leftover
// strip, clicks that pick the current cell, and the drawn cells and separating lines.
#include "ControlTestKit.h"
#include "Wendril/EXSimpleGrid.h"
#include "Wendril/RFont.h"

#include <gtest/gtest.h>

namespace {

// Three clearly different colours, so that one pixel tells a line, a plain cell and the current
// cell apart.
constexpr COLORREF kGridLine = RGB(200, 0, 0);
constexpr COLORREF kGridBk = RGB(240, 240, 240);
constexpr COLORREF kGridCurBk = RGB(0, 0, 200);

// Puts a grid window inside a host window. The host is declared first, so it outlives the grid
// that is its child.
class SimpleGrid : public ::testing::Test {
protected:
    // The grid stands at (10, 10) in the host, so a grid point (x, y) is found at (10 + x, 10 + y)
    // in a screen shot of the host.
    void Make(int width, int height, unsigned rows, unsigned cols)
    {
        ASSERT_TRUE(m_grid.CreateEx(0, L"AfxWnd", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height),
                                    &m_host, 300));
        ASSERT_EQ(m_grid.SetCountOfCell(rows, cols, 0), 1);
        m_grid.SetLineColor(kGridLine);
        m_grid.SetBkColorOfCell(kGridBk, 0);
        m_grid.SetCurBkColorOfCell(kGridCurBk, 0);
        // The repaint is only requested here; pumping the messages lets it happen before a test
        // reads pixels.
        m_grid.Invalidate();
        PumpMessages();
    }
    void Click(CPoint at)
    {
        // The button calls take no position, so the pointer has to be moved first.
        MouseTo(m_grid, at);
        LeftButton(true);
        LeftButton(false);
    }
    CTestHost m_host;
    CEXSimpleGrid m_grid;
};

// No window is created: the defaults come from the constructor alone. The current cell is -1, -1
// because 0, 0 would be a real cell.
TEST(EXSimpleGrid, ConstructedEmptyWithItsDefaults)
{
    const CEXSimpleGrid grid;
    EXPECT_EQ(grid.GetCountOfRow(), 0);
    EXPECT_EQ(grid.GetCountOfCol(), 0);
    EXPECT_EQ(grid.GetCurRow(), -1);
    EXPECT_EQ(grid.GetCurCol(), -1);
    EXPECT_EQ(grid.GetLineColor(), 0u);
    EXPECT_EQ(grid.GetTextColor(), 0u);
    EXPECT_EQ(grid.GetBkColorOfCell(), RGB(255, 255, 255));
    EXPECT_EQ(grid.GetCurTextColor(), RGB(255, 255, 255));
    EXPECT_EQ(grid.GetCurBkColorOfCell(), RGB(0, 0, 255));
    EXPECT_EQ(grid.GetMargin(), 2);
    CString text = L"kept";
    // A refused read returns 0 and leaves the caller's text untouched.
    EXPECT_EQ(grid.GetTextOfCell(0, 0, text), 0);
    EXPECT_EQ(text, L"kept");
}

// Storage works without a window too. Valid cells here are rows 0 to 8 and columns 0 to 2.
TEST(EXSimpleGrid, CellsStoreTextAndDataAndRefuseOutsideCells)
{
    CEXSimpleGrid grid;
    ASSERT_EQ(grid.SetCountOfCell(9, 3, 0), 1);
    EXPECT_EQ(grid.SetTextOfCell(8, 2, L"Patient Name", 0), 1);
    EXPECT_EQ(grid.SetDataOfCell(8, 2, 0x00100010u, 0), 1);
    SCellData4SimpleGrid record;
    record.strText = L"Study Date";
    record.dwData = 0xFFFFFFFFu;
    EXPECT_EQ(grid.SetCellData(0, 1, record, 0), 1);
    CString text;
    unsigned long data = 0;
    EXPECT_EQ(grid.GetTextOfCell(8, 2, text), 1);
    EXPECT_EQ(text, L"Patient Name");
    EXPECT_EQ(grid.GetDataOfCell(8, 2, data), 1);
    EXPECT_EQ(data, 0x00100010u);
    ASSERT_NE(grid.GetCellData(0, 1), nullptr);
    EXPECT_EQ(grid.GetCellData(0, 1)->strText, L"Study Date");
    EXPECT_EQ(grid.GetCellData(0, 1)->dwData, 0xFFFFFFFFu);

    struct Cell {
        int row, col;
    };
    // Each pair is just outside an edge: -1 below the first, 9 and 3 equal to the counts. One bad
    // coordinate is enough for a refusal.
    for (const Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{9, 0}, Cell{0, 3}, Cell{9, 3}}) {
        // Both outputs are reset on each pass, so a value written by a refused read can't go
        // unnoticed.
        text = L"kept";
        data = 7;
        EXPECT_EQ(grid.IsValidCell(c.row, c.col), 0) << c.row << "," << c.col;
        EXPECT_EQ(grid.GetTextOfCell(c.row, c.col, text), 0);
        EXPECT_EQ(text, L"kept");
        EXPECT_EQ(grid.GetDataOfCell(c.row, c.col, data), 0);
        EXPECT_EQ(data, 7u);
        EXPECT_EQ(grid.SetTextOfCell(c.row, c.col, L"x", 1), 0);
        EXPECT_EQ(grid.SetDataOfCell(c.row, c.col, 1, 1), 0);
        EXPECT_EQ(grid.SetCellData(c.row, c.col, record, 1), 0);
        EXPECT_EQ(grid.GetCellData(c.row, c.col), nullptr);
        CRect rect(1, 2, 3, 4);
        EXPECT_EQ(grid.GetCellRect(c.row, c.col, rect), 0);
    }

    // A zero count changes nothing; a new size empties every cell.
    EXPECT_EQ(grid.SetCountOfCell(0, 3, 1), 0);
    EXPECT_EQ(grid.SetCountOfCell(3, 0, 1), 0);
    EXPECT_EQ(grid.GetCountOfRow(), 9);
    EXPECT_EQ(grid.GetTextOfCell(8, 2, text), 1);
    EXPECT_EQ(text, L"Patient Name");
    // Going from 9 x 3 to 2 x 4 keeps nothing, not even cell (0, 1), which exists in both sizes
    // and held a record.
    ASSERT_EQ(grid.SetCountOfCell(2, 4, 1), 1);
    EXPECT_EQ(grid.GetCountOfRow(), 2);
    EXPECT_EQ(grid.GetCountOfCol(), 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(grid.GetTextOfCell(r, c, text), 1);
            EXPECT_TRUE(text.IsEmpty());
            EXPECT_EQ(grid.GetDataOfCell(r, c, data), 1);
            EXPECT_EQ(data, 0u);
        }
    EXPECT_EQ(grid.GetCellData(8, 2), nullptr);
}

// Cell sizes are integer quotients: 100 / 3 = 33 and 90 / 3 = 30. The columns cover x 0 to 98,
// which leaves one pixel column over, while the rows fill the height exactly.
TEST_F(SimpleGrid, CellsDivideTheClientAreaAndTheLinesStandBetweenThem)
{
    Make(100, 90, 3, 3);
    CRect rect;
    ASSERT_EQ(m_grid.GetCellRect(0, 0, rect), 1);
    EXPECT_EQ(rect, CRect(0, 0, 33, 30));
    ASSERT_EQ(m_grid.GetCellRect(2, 2, rect), 1);
    EXPECT_EQ(rect, CRect(66, 60, 99, 90));
    const CScreenShot shot(m_host);
    // Host coordinates: the grid stands at (10, 10).
    for (const int x : {33, 66}) {
        // A line is drawn on the first pixel of the cell after it: x 33 and 66, y 30 and 60.
        EXPECT_EQ(shot.At(10 + x, 10 + 5), kGridLine) << x;
        EXPECT_EQ(shot.At(10 + x, 10 + 85), kGridLine) << x;
    }
    for (const int y : {30, 60}) EXPECT_EQ(shot.At(10 + 5, 10 + y), kGridLine) << y;
    EXPECT_EQ(shot.At(10 + 16, 10 + 15), kGridBk);
    // No outer frame, and the leftover column (x = 99) belongs to no cell.
    EXPECT_EQ(shot.At(10 + 0, 10 + 15), kGridBk);
    // The test only rules out the cell and line colours here; it does not fix what the strip
    // shows.
    EXPECT_NE(shot.At(10 + 99, 10 + 15), kGridBk);
    EXPECT_NE(shot.At(10 + 99, 10 + 15), kGridLine);
}

TEST_F(SimpleGrid, AClickMakesTheCellCurrentButNotInTheLeftoverStrip)
{
    Make(100, 90, 3, 3);
    // Column 70 / 33 = 2, row 35 / 30 = 1.
    Click(CPoint(70, 35));
    EXPECT_EQ(m_grid.GetCurRow(), 1);
    EXPECT_EQ(m_grid.GetCurCol(), 2);
    {
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(10 + 80, 10 + 45), kGridCurBk);
        // Cell (1, 0) is in the same row and stays plain: the highlight covers one cell, not the
        // row.
        EXPECT_EQ(shot.At(10 + 16, 10 + 45), kGridBk);
    }
    // 99 / 33 = 3 is past the last column, so the click is ignored and the current cell stays as
    // it was.
    Click(CPoint(99, 5));
    EXPECT_EQ(m_grid.GetCurRow(), 1);
    EXPECT_EQ(m_grid.GetCurCol(), 2);
    Click(CPoint(5, 5));
    EXPECT_EQ(m_grid.GetCurRow(), 0);
    EXPECT_EQ(m_grid.GetCurCol(), 0);
    // The cell that was current must be repainted as well as the new one.
    EXPECT_EQ(CScreenShot(m_host).At(10 + 80, 10 + 45), kGridBk);
    // A new size clears the current cell.
    ASSERT_EQ(m_grid.SetCountOfCell(9, 3, 1), 1);
    EXPECT_EQ(m_grid.GetCurRow(), -1);
    EXPECT_EQ(m_grid.GetCurCol(), -1);
}

// 2 / 3 columns gives a cell width of 0. The rectangle is still reported, only empty, but a click
// must be turned away before its x is divided by that width.
TEST_F(SimpleGrid, AGridNarrowerThanItsColumnsTakesNoClick)
{
    Make(2, 40, 2, 3);
    CRect rect;
    ASSERT_EQ(m_grid.GetCellRect(0, 2, rect), 1);
    EXPECT_EQ(rect.Width(), 0);
    Click(CPoint(1, 5));
    EXPECT_EQ(m_grid.GetCurRow(), -1);
    EXPECT_EQ(m_grid.GetCurCol(), -1);
}

TEST_F(SimpleGrid, TextIsDrawnInTheCurrentOrPlainColourInsideTheMargin)
{
    Make(240, 60, 2, 2);
    CRFont font;
    font.SetSize(16);
    m_grid.SetFont(font, 0);
    m_grid.SetTextColor(RGB(0, 120, 0), 0);
    m_grid.SetCurTextColor(RGB(255, 255, 0), 0);
    m_grid.SetMargin(4, 0);
    EXPECT_EQ(m_grid.GetMargin(), 4);
    m_grid.SetTextOfCell(0, 0, L"WWWW", 0);
    m_grid.SetTextOfCell(1, 1, L"WWWW", 1);
    // Host coordinates of two cells of 120 x 30 (240 / 2 and 60 / 2), moved by the grid's offset
    // of 10.
    const CRect cell00(10, 10, 130, 40), cell11(130, 40, 250, 70);
    {
        const CScreenShot shot(m_host);
        // A lower limit instead of an exact count, since the number of pixels depends on how the
        // font is drawn.
        EXPECT_GT(shot.Count(cell00, RGB(0, 120, 0)), 10);
        EXPECT_GT(shot.Count(cell11, RGB(0, 120, 0)), 10);
        EXPECT_EQ(shot.Count(cell11, RGB(255, 255, 0)), 0);
    }
    // 150 / 120 = 1 and 45 / 30 = 1, so cell (1, 1) becomes current and its text must change
    // colour completely.
    Click(CPoint(150, 45));
    const CScreenShot shot(m_host);
    EXPECT_GT(shot.Count(cell11, RGB(255, 255, 0)), 10);
    EXPECT_EQ(shot.Count(cell11, RGB(0, 120, 0)), 0);
    EXPECT_GT(shot.Count(cell00, RGB(0, 120, 0)), 10);
    // Nothing of the text within the margin of the current cell's edges.
    EXPECT_EQ(shot.Count(CRect(130, 41, 250, 44), RGB(255, 255, 0)), 0);
    // The cell starts at x = 130, where the separating line stands; with a margin of 4 the text
    // may begin at 134, so columns 131 to 133 must be free of it.
    EXPECT_EQ(shot.Count(CRect(131, 41, 134, 70), RGB(255, 255, 0)), 0);
}

} // namespace
