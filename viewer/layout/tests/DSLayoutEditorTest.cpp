// The display-set layout editing window on a real child window: pixel rectangles from layout
// units, grids, splits, merges, border drags and block selections by the mouse steps.
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VDSLayoutWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dslayouteditortest {

// Each test drives a CVDSLayoutWnd on a real parent window and reads its cell list back. A cell
// holds a rectangle in layout units, where 100 is the full width or height, and a pixel rectangle
// worked out from it for the client size. Tests call Make first, fill the list with AddCell, and
// let RecalcCellRects or MakeGrid set the pixels before anything that depends on a point. The
// commands and mouse steps then change the cells or the selection, which Selected reads back.
_DSLAYOUTINFO Cell(LONG l, LONG t, LONG r, LONG b, const wchar_t* name = L"")
{
    _DSLAYOUTINFO cell;
    cell.Unit = RECT{l, t, r, b};
    cell.Name = name;
    return cell;
}

// A plain RECT has no equality operator, so the sides are compared as a vector in the order left,
// top, right, bottom.
std::vector<long> Sides(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

class DSLayoutEditor : public ::testing::Test {
protected:
    // The client size is left to the test because it decides the rounding: 301 by 241 produces
    // half pixels, while 200 by 200 makes one unit exactly two pixels.
    void Make(int width, int height)
    {
        parent = std::make_unique<CWnd>();
        parent->CreateEx(0, AfxRegisterWndClass(0), L"Editor host", WS_POPUP, CRect(0, 0, width + 20, height + 20), nullptr, 0);
        editor = std::make_unique<CVDSLayoutWnd>();
        ASSERT_TRUE(editor->CreateLayoutWnd(parent.get(), CRect(0, 0, width, height), 1000));
    }
    void TearDown() override
    {
        // The editor goes while its parent window still exists, since destroying a parent also
        // destroys its child windows.
        editor.reset();
        // parent is null when a test ends without having called Make.
        if (parent && parent->GetSafeHwnd() != nullptr)
            parent->DestroyWindow();
    }
    // Indices come out ascending, so expectations don't depend on the order in which cells were
    // selected.
    std::vector<int> Selected() const
    {
        std::vector<int> chosen;
        for (int i = 0; i < editor->GetCellCount(); ++i)
            if (editor->GetCell(i).Selected != 0)
                chosen.push_back(i);
        return chosen;
    }
    std::unique_ptr<CWnd> parent;
    std::unique_ptr<CVDSLayoutWnd> editor;
};

TEST_F(DSLayoutEditor, PixelRectanglesRoundHalvesUpAndAHundredReachesTheEdge)
{
    // Both sizes are odd, so 50 % falls on half a pixel each way: 241 gives 120.5, hence the 121
    // below.
    Make(301, 241);
    editor->AddCell(Cell(0, 0, 50, 50));
    editor->AddCell(Cell(50, 50, 100, 100));
    editor->RecalcCellRects();
    // 50 % of 301 is 150.5: up to 151; the right of 100 is the client's right.
    EXPECT_EQ(Sides(editor->GetCell(0).Pixel), (std::vector<long>{0, 0, 151, 121}));
    // The second cell starts on the pixel where the first ends, so rounding leaves neither a gap
    // nor an overlap.
    EXPECT_EQ(Sides(editor->GetCell(1).Pixel), (std::vector<long>{151, 121, 301, 241}));
    EXPECT_EQ(Sides(editor->GetFrame()), (std::vector<long>{0, 0, 100, 100}));

    editor->ClearCells();
    // By its units this cell would be about 30 pixels wide; the result shows that a lone cell
    // ignores them.
    editor->AddCell(Cell(10, 10, 20, 20));
    editor->RecalcCellRects();
    EXPECT_EQ(Sides(editor->GetCell(0).Pixel), (std::vector<long>{0, 0, 301, 241})) << "one cell fills the window";
    // The name comes back as a pointer, so an index past the end (null) differs from a cell with
    // an empty name.
    EXPECT_EQ(editor->GetCellName(5), nullptr);
}

TEST_F(DSLayoutEditor, GridsGiveTheRemainderToTheLastColumnAndRow)
{
    Make(100, 90);
    editor->AddCell(Cell(0, 0, 100, 100));
    // 100 / 3 is 33 in whole units, so columns start at 0, 33 and 66 and the last is 34 wide. The
    // client is 100 pixels wide, so pixel widths equal unit widths.
    ASSERT_TRUE(editor->MakeGrid(3, 2));
    ASSERT_EQ(editor->GetCellCount(), 6);
    const std::vector<long> widths{editor->GetCell(0).Pixel.right - editor->GetCell(0).Pixel.left,
                                   editor->GetCell(1).Pixel.right - editor->GetCell(1).Pixel.left,
                                   editor->GetCell(2).Pixel.right - editor->GetCell(2).Pixel.left};
    EXPECT_EQ(widths, (std::vector<long>{33, 33, 34}));
    // Cells are listed row by row: index 2 ends the first row and index 5 the second.
    EXPECT_EQ(Sides(editor->GetCell(2).Unit), (std::vector<long>{66, 0, 100, 50}));
    EXPECT_EQ(Sides(editor->GetCell(5).Unit), (std::vector<long>{66, 50, 100, 100}));
    EXPECT_EQ(Selected(), std::vector<int>{0});
    for (const auto& [columns, rows] : {std::pair{0, 2}, std::pair{-3, 1}, std::pair{2, 0}})
        EXPECT_FALSE(editor->MakeGrid(columns, rows)) << columns << " x " << rows;
    EXPECT_EQ(editor->GetCellCount(), 6) << "a bad count changes nothing";
}

TEST_F(DSLayoutEditor, SplitsInsertTheirCellsBeforeTheSplitOneInOrder)
{
    Make(200, 200);
    // New cells go in front of the split one, which shrinks to the right, bottom or bottom right
    // part. Quarters therefore list bottom left, top right, top left and then the old cell.
    const struct {
        UINT command;
        std::vector<std::vector<long>> units;  // in list order; the split cell last
    } cases[] = {
        {CVDSLayoutWnd::kSplitColumns, {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {CVDSLayoutWnd::kSplitRows, {{0, 0, 100, 50}, {0, 50, 100, 100}}},
        {CVDSLayoutWnd::kSplitQuarters, {{0, 50, 50, 100}, {50, 0, 100, 50}, {0, 0, 50, 50}, {50, 50, 100, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        editor->ClearCells();
        editor->AddCell(Cell(0, 0, 100, 100, L"MPR"));
        editor->RecalcCellRects();
        editor->SelectCell(0);
        editor->SplitSelectedCell(c.command);
        ASSERT_EQ(editor->GetCellCount(), static_cast<int>(c.units.size()));
        for (size_t i = 0; i < c.units.size(); ++i)
            EXPECT_EQ(Sides(editor->GetCell(static_cast<int>(i)).Unit), c.units[i]) << i;
        EXPECT_EQ(*editor->GetCellName(editor->GetCellCount() - 1), CString(L"MPR")) << "the split cell keeps its name";
        // The old cell is last, so the newest is at count - 2: index 0 after a halving, 2 after
        // quarters.
        EXPECT_EQ(Selected(), std::vector<int>{editor->GetCellCount() - 2}) << "the last new cell is selected";
    }
}

TEST_F(DSLayoutEditor, MergingTwoStackedCellsGivesOneEmptySelectedCellOverBoth)
{
    Make(200, 200);
    // The two stacked cells sit at 0 and 2 with another between them, so merging can't rely on
    // neighbouring indices.
    editor->AddCell(Cell(0, 0, 50, 50, L"2D"));
    editor->AddCell(Cell(50, 0, 100, 100, L"MPR"));
    editor->AddCell(Cell(0, 50, 50, 100, L"VR"));
    editor->RecalcCellRects();
    editor->SelectCell(0);
    // SelectCell adds to the selection; cell 0 stays selected, as the merge needs both.
    editor->SelectCell(2);
    EXPECT_EQ(editor->ContextCommandsAt(CPoint(50, 150)), std::vector<UINT>{CVDSLayoutWnd::kMerge});
    editor->MergeSelectedCells();
    ASSERT_EQ(editor->GetCellCount(), 2);
    // Reordered: the merged cell at the top left comes before the one to its right.
    EXPECT_EQ(Sides(editor->GetCell(0).Unit), (std::vector<long>{0, 0, 50, 100}));
    EXPECT_EQ(*editor->GetCellName(0), CString());
    EXPECT_EQ(*editor->GetCellName(1), CString(L"MPR"));
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_F(DSLayoutEditor, TheContextMenuOpensOnlyOverCellsWiderThanAQuarter)
{
    Make(200, 200);
    editor->AddCell(Cell(0, 0, 25, 100));
    editor->AddCell(Cell(25, 0, 100, 100));
    editor->RecalcCellRects();
    EXPECT_TRUE(editor->ContextCommandsAt(CPoint(20, 100)).empty()) << "50 pixels of 200 is a quarter";
    // Cell 1 is 150 of 200 pixels wide. Asking for the commands also selects the cell under the
    // point, which the last check relies on.
    EXPECT_EQ(editor->ContextCommandsAt(CPoint(120, 100)),
              (std::vector<UINT>{CVDSLayoutWnd::kSplitColumns, CVDSLayoutWnd::kSplitRows, CVDSLayoutWnd::kSplitQuarters}));
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(DSLayoutEditor, DraggingTheMiddleOfAGridMovesEveryCellOnTheLine)
{
    Make(200, 200);
    editor->AddCell(Cell(0, 0, 100, 100));
    editor->MakeGrid(2, 2);
    // The answers add up: 2 on a vertical line, 1 on a horizontal one, 3 where they cross, 0 away
    // from both.
    EXPECT_EQ(editor->HitTestBorder(CPoint(100, 50)), 2);
    EXPECT_EQ(editor->HitTestBorder(CPoint(50, 100)), 1);
    EXPECT_EQ(editor->HitTestBorder(CPoint(100, 100)), 3);
    EXPECT_EQ(editor->HitTestBorder(CPoint(50, 50)), 0);
    EXPECT_EQ(editor->HitTestBorder(CPoint(2, 50)), 0) << "inside the inner margin";

    editor->PressLeft(CPoint(100, 50));
    editor->MoveWithLeft(CPoint(140, 50));
    editor->ReleaseLeft(CPoint(140, 50));
    // The press was in the upper row, yet the lower cells 2 and 3 move too because they share the
    // line.
    EXPECT_EQ(editor->GetCell(0).Pixel.right, 140);
    EXPECT_EQ(editor->GetCell(2).Pixel.right, 140);
    EXPECT_EQ(editor->GetCell(1).Pixel.left, 140);
    EXPECT_EQ(editor->GetCell(3).Pixel.left, 140);
    // The units follow the drag: 140 of 200 pixels is 70.
    EXPECT_EQ(editor->GetCell(0).Unit.right, 70);
    EXPECT_EQ(editor->GetCell(3).Unit.left, 70);

    // The right cells are 60 pixels wide: a move to 186 would leave 14.
    editor->PressLeft(CPoint(140, 50));
    editor->MoveWithLeft(CPoint(186, 50));
    EXPECT_EQ(editor->GetCell(1).Pixel.left, 140) << "no cell may become 14 pixels or thinner";
    // The refused move doesn't end the drag: 185 leaves 200 - 185 = 15 pixels and is taken without
    // a new press.
    editor->MoveWithLeft(CPoint(185, 50));
    EXPECT_EQ(editor->GetCell(1).Pixel.left, 185);
    editor->ReleaseLeft(CPoint(185, 50));
}

TEST_F(DSLayoutEditor, ABlockDragSelectsTheSpannedCellsOrOnlyThePointersWhenNotARectangle)
{
    Make(300, 300);
    editor->AddCell(Cell(0, 0, 100, 100));
    editor->MakeGrid(3, 3);
    editor->PressLeft(CPoint(50, 50));
    editor->MoveWithLeft(CPoint(150, 150));
    editor->ReleaseLeft(CPoint(150, 150));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 3, 4}));
    // This press starts a new block, dropping the earlier one. It runs from cell 8 to cell 1, so
    // it covers columns 1 and 2 of all three rows.
    editor->PressLeft(CPoint(250, 250));
    editor->MoveWithLeft(CPoint(150, 50));
    editor->ReleaseLeft(CPoint(150, 50));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 4, 5, 7, 8})) << "dragging back up and left";

    // Two small cells over one wide one: from the right small cell down to the wide one the
    // spanned cells are no rectangle, so the pointer's cell alone stays selected.
    editor->ClearCells();
    editor->AddCell(Cell(0, 0, 50, 50));
    editor->AddCell(Cell(50, 0, 100, 50));
    editor->AddCell(Cell(0, 50, 100, 100));
    editor->RecalcCellRects();
    editor->PressLeft(CPoint(225, 75));
    editor->MoveWithLeft(CPoint(150, 225));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    editor->ReleaseLeft(CPoint(150, 225));
    editor->PressLeft(CPoint(75, 75));
    editor->ReleaseLeft(CPoint(75, 75));
    EXPECT_EQ(Selected(), std::vector<int>{0}) << "a click selects the cell under it";
}

TEST_F(DSLayoutEditor, NamesGoToTheFirstSelectedCell)
{
    Make(100, 100);
    editor->AddCell(Cell(0, 0, 50, 100));
    editor->AddCell(Cell(50, 0, 100, 100));
    editor->RecalcCellRects();
    EXPECT_FALSE(editor->HasSelectedCell());
    // The point is in pixels: x 75 of 100 lies in the right cell, index 1.
    editor->SelectCellAt(75, 50);
    editor->SetSelectedCellName(L"MIP");
    EXPECT_TRUE(editor->IsNameUsed(L"MIP"));
    EXPECT_FALSE(editor->IsNameUsed(L"mip")) << "letter case counts";
    EXPECT_EQ(*editor->GetCellName(1), CString(L"MIP"));
    editor->SelectCell(0);
    EXPECT_TRUE(editor->HasMultipleSelection());
    // A negative index clears the whole selection instead of adding to it.
    editor->SelectCell(-1);
    EXPECT_FALSE(editor->HasSelectedCell());
}

} // namespace dslayouteditortest
