// The view: cell geometry and numbering, layout changes, routing into the cell under the
// point, selection by clicks, drawing with gaps, redraw requests and the key guard.
#include "ViewFixture.h"

#include "ui/Bitmap.h"
#include "ui/User.h"

#include <gtest/gtest.h>

namespace view_test {

using view_fixture::Event;
using view_fixture::GridView;
using view_fixture::Services;

// A window that records the redraw requests instead of drawing.
class RecordingWnd : public CVWnd {
public:
    std::vector<std::pair<int, CRect>> redraws;
    int DrawWindow(int index, CRect rect) override
    {
        redraws.emplace_back(index, rect);
        return 2;
    }
};

struct Grid {
    Services services;
    GridView view;
    RecordingWnd window;
    Grid(int rows, int columns, CRect rect = CRect(0, 0, 606, 406))
    {
        services.relations.view = &view;
        services.relations.windows.push_back(&window);
        view.SetViewLayout(rows, columns, 0);
        view.SetPosition(&rect, 0);
    }
};

TEST(View, CellsOfA2x3ViewIn606x406)
{
    Grid grid(2, 3);
    EXPECT_EQ(grid.view.GetChildViewCount(), 6);
    EXPECT_EQ(grid.view.GetCellRect(), CRect(0, 0, 199, 200));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(grid.view.CellAt(k)->GetPosition(), CRect(0, 0, 199, 200));

    // Cell 4 (row 1, column 1) starts at (203, 204); the 2-pixel gaps stay black.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 608, 440);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 608, 440, RGB(0, 0, 0));
    EXPECT_EQ(static_cast<IVUI&>(grid.view).Draw(&memory), 2);
    EXPECT_EQ(memory.GetPixel(203, 204), GridView::ColourOf(4));
    EXPECT_EQ(memory.GetPixel(202, 204), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(203, 203), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(203 + 198, 204 + 199), GridView::ColourOf(4));
    EXPECT_EQ(memory.GetPixel(203 + 199, 204), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(2, 2), GridView::ColourOf(0));
    EXPECT_EQ(memory.GetPixel(404, 2), GridView::ColourOf(2));

    // A shown cine bar moves every cell down by its strip.
    grid.view.ShowBar(1);
    memory.FillSolidRect(0, 0, 608, 440, RGB(0, 0, 0));
    static_cast<IVUI&>(grid.view).Draw(&memory);
    EXPECT_EQ(memory.GetPixel(203, 204 + 24), GridView::ColourOf(4));
    EXPECT_EQ(memory.GetPixel(203, 204 + 23), RGB(0, 0, 0));
    memory.SelectObject(old);
    ::ReleaseDC(nullptr, screen.Detach());
}

TEST(View, CellNumberingOverMonitorGroups)
{
    struct Case {
        int monitors, rows, columns;
        std::vector<std::pair<int, int>> rowColumnOfIndex;
    };
    const Case cases[] = {
        {1, 2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {2, 2, 4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}},
        // Fewer columns than monitors: numbered as on one monitor instead of dividing by zero.
        {2, 2, 1, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Grid grid(c.rows, c.columns);
        grid.view.SetMonitorCount(c.monitors);
        for (size_t index = 0; index < c.rowColumnOfIndex.size(); ++index) {
            const CSize pos = grid.view.GetLayoutPos(static_cast<int>(index));
            EXPECT_EQ(pos.cx, c.rowColumnOfIndex[index].first) << c.monitors << " " << index;
            EXPECT_EQ(pos.cy, c.rowColumnOfIndex[index].second) << c.monitors << " " << index;
            EXPECT_EQ(grid.view.GetComponentIDFromLayout(pos.cy, pos.cx), static_cast<int>(index));
            EXPECT_EQ(grid.view.GetComponentIDFromLayout(pos), static_cast<int>(index));
        }
    }
    Grid none(1, 1);
    none.view.SetViewLayout(0, 0, 0);
    POINT p{10, 10};
    EXPECT_EQ(none.view.GetComponentIDFromPoint(&p), -1);
    EXPECT_EQ(none.view.HitTest(&p), -1);
}

TEST(View, AnUnchangedLayoutKeepsItsSubViews)
{
    Grid grid(2, 3);
    auto* own = new CVUIComponent(0);
    own->SetPriority(0);
    grid.view.AddComponent(own);
    EXPECT_EQ(own->IsEnabled(), 1);
    CVView* first = grid.view.CellAt(0);
    EXPECT_EQ(grid.view.SetViewLayout(2, 3, 0), -1);
    EXPECT_EQ(grid.view.CellAt(0), first);
    EXPECT_EQ(grid.view.SetViewLayout(2, 2, 0), 2);
    EXPECT_EQ(grid.view.GetComponentCount(), 5); // own component and four new cells
    EXPECT_EQ(own->IsEnabled(), 0);              // disabled while several cells show
    EXPECT_EQ(grid.view.SetViewLayout(1, 1, 0), 2);
    EXPECT_EQ(grid.view.GetComponentCount(), 1);
    EXPECT_EQ(own->IsEnabled(), 1);
}

TEST(View, EventsReachTheCellUnderThePointTranslated)
{
    Grid grid(2, 3);
    struct Case {
        POINT point;
        int cell;
        POINT inCell;
    };
    // Cells of 199 x 200 drawn 2 pixels apart from (2, 2): cell 4 at (203, 204), cell 5 at
    // (404, 204); a point is translated by the place its cell is drawn at, and the border and
    // gaps belong to the cell before them.
    const Case cases[] = {{{10, 10}, 0, {8, 8}}, {{210, 250}, 4, {7, 46}}, {{605, 405}, 5, {201, 201}},
                          {{1, 0}, 0, {-1, -2}}, {{202, 10}, 0, {200, 8}}, {{203, 10}, 1, {0, 8}}};
    for (const Case& c : cases) {
        grid.view.journal.clear();
        grid.window.redraws.clear();
        POINT p = c.point;
        EXPECT_EQ(grid.view.HitTest(&p), 2);
        EXPECT_EQ(grid.view.Wheel(0, -120, CPoint(c.point)), 2);
        EXPECT_EQ(grid.view.DClick(MK_LBUTTON, CPoint(c.point)), 2);
        ASSERT_EQ(grid.view.journal.size(), 3u);
        for (const Event& e : grid.view.journal) {
            EXPECT_EQ(e.cell, c.cell) << e.what;
            EXPECT_EQ(e.point.x, c.inCell.x) << e.what;
            EXPECT_EQ(e.point.y, c.inCell.y) << e.what;
        }
        EXPECT_EQ(grid.view.journal[1].extra, -120);
        // HitTest never redraws; the wheel and the double click redraw their cell.
        ASSERT_EQ(grid.window.redraws.size(), 2u);
        EXPECT_EQ(grid.window.redraws[0].first, c.cell);
    }
    // The middle button passes the point unchanged.
    grid.view.journal.clear();
    EXPECT_EQ(grid.view.WheelDown(0, CPoint(210, 250)), 2);
    EXPECT_EQ(grid.view.journal.at(0).cell, 4);
    EXPECT_EQ(grid.view.journal.at(0).point.x, 210);

    // Beyond the last column a point has no cell rather than one of the next row.
    grid.view.journal.clear();
    POINT beyond{700, 10};
    EXPECT_EQ(grid.view.GetComponentIDFromPoint(&beyond), -1);
    EXPECT_EQ(grid.view.HitTest(&beyond), 0);
    EXPECT_EQ(grid.view.WheelDown(0, CPoint(700, 10)), -1);
    EXPECT_TRUE(grid.view.journal.empty());
}

TEST(View, RedrawRectanglesAndRange)
{
    Grid grid(2, 3);
    EXPECT_EQ(grid.view.ReDrawView(4), 2);
    ASSERT_EQ(grid.window.redraws.size(), 1u);
    EXPECT_EQ(grid.window.redraws[0].second, CRect(203, 204, 402, 404));
    EXPECT_EQ(grid.view.ReDrawView(6), 0);
    EXPECT_EQ(grid.view.ReDrawView(-1), 2);
    EXPECT_EQ(grid.window.redraws.back().first, -1);
}

TEST(View, ClicksSelectClearAndToggleImages)
{
    Grid grid(2, 3);
    auto& params = grid.services.params;
    params.values[{10419, -1}] = 10; // image offset: cell k shows image 10 + k
    params.values[{10401, 11}] = 1;
    params.values[{10401, 13}] = 1;
    params.values[{10006, -1}] = 7;

    // A plain click on an unselected cell clears every other selection.
    POINT p{210, 250}; // cell 4, image 14
    EXPECT_EQ(grid.view.StartDragging(MK_LBUTTON, &p), 2);
    EXPECT_EQ(params.Value(10401, 11), 0);
    EXPECT_EQ(params.Value(10401, 13), 0);
    EXPECT_EQ(params.Value(10006), 0);
    EXPECT_EQ(grid.view.journal.back().what, "start");
    EXPECT_EQ(grid.view.journal.back().cell, 4);
    EXPECT_EQ(grid.view.GetCapturedCell(), 4);
    grid.view.EndDragging(MK_LBUTTON, &p);
    EXPECT_EQ(grid.view.GetCapturedCell(), -1);

    // A Ctrl-click clears nothing.
    params.values[{10401, 11}] = 1;
    params.values[{10006, -1}] = 7;
    POINT q{10, 10};
    grid.view.StartDragging(MK_LBUTTON | MK_CONTROL, &q);
    EXPECT_EQ(params.Value(10401, 11), 1);
    EXPECT_EQ(params.Value(10006), 7);
    grid.view.EndDragging(MK_LBUTTON, &q);

    // Inside one cell: Ctrl toggles its image, Shift names it and redraws the whole view.
    view_fixture::PlainView single(1);
    CVView* cell = &single;
    grid.services.relations.view = cell;
    params.values[{10419, -1}] = 0;
    params.values[{10401, 1}] = 1;
    POINT r{5, 5};
    cell->StartDragging(MK_LBUTTON | MK_CONTROL, &r);
    EXPECT_EQ(params.Value(10401, 1), 0);
    cell->StartDragging(MK_LBUTTON | MK_CONTROL, &r);
    EXPECT_EQ(params.Value(10401, 1), 1);
    grid.window.redraws.clear();
    cell->StartDragging(MK_LBUTTON | MK_SHIFT, &r);
    EXPECT_EQ(params.Value(10015), 1);
    ASSERT_FALSE(grid.window.redraws.empty());
    EXPECT_EQ(grid.window.redraws[0].first, -1);

    // A failed read of the selected flag ends the click.
    params.failingId = 10401;
    EXPECT_EQ(grid.view.StartDragging(MK_LBUTTON, &p), -1);
}

TEST(View, DraggingFollowsTheCapturedCell)
{
    Grid grid(2, 3);
    POINT none{10, 10};
    EXPECT_EQ(grid.view.EndDragging(MK_LBUTTON, &none), 0); // no drag started
    EXPECT_TRUE(grid.view.journal.empty());

    POINT start{210, 250};
    grid.view.StartDragging(MK_LBUTTON, &start);
    // Out of the cell the point stays relative to the captured cell's origin (203, 204).
    POINT move{500, 300};
    grid.view.Dragging(MK_LBUTTON, &move);
    EXPECT_EQ(grid.view.journal.back().cell, 4);
    EXPECT_EQ(grid.view.journal.back().point.x, 297);
    EXPECT_EQ(grid.view.journal.back().point.y, 96);
    grid.view.EndDragging(MK_LBUTTON, &move);
    EXPECT_EQ(grid.view.journal.back().what, "end");
    EXPECT_EQ(grid.view.journal.back().cell, 4);

    // Without a capture, moves go to the cell under the pointer.
    POINT hover{10, 300};
    grid.view.Dragging(0, &hover);
    EXPECT_EQ(grid.view.journal.back().cell, 3);

    // With the pointer tool and the button down, a drag selects the cells it passes.
    grid.services.tools.tool = CVView::kPointerTool;
    grid.view.StartDragging(MK_LBUTTON, &start);
    POINT over{10, 10};
    EXPECT_EQ(grid.view.Dragging(MK_LBUTTON, &over), 2);
    EXPECT_EQ(grid.services.params.Value(10401, 0), 1);
}

TEST(View, AThrowingKeyHandlerIsLoggedAndAnswersMinusOne)
{
    Grid grid(2, 3);
    EXPECT_EQ(grid.view.KeyDown(65, 1, 0, CPoint(210, 250)), 2);
    EXPECT_EQ(grid.view.journal.back().cell, 4);
    EXPECT_EQ(grid.view.KeyDown(65, 1, 0, CPoint(10, 500)), -1); // no cell there
    grid.view.CellAt(4)->throwOnKey = true;
    EXPECT_EQ(grid.view.KeyDown(65, 1, 0, CPoint(210, 250)), -1);
    ASSERT_EQ(grid.services.log.lines.size(), 1u);
    EXPECT_EQ(grid.services.log.lines[0], L"2/2 Velorna_API CVViewer HotKey Exception !");
}

TEST(View, TheToolComesFromTheRootsStateGroup)
{
    Grid grid(2, 3);
    grid.services.tools.tool = 10141;
    DWORD group = 0;
    EXPECT_EQ(grid.view.CellAt(2)->GetToolAttribute(&group), 10141u);
    EXPECT_EQ(group, 10100u);
    grid.view.SetStateName(L"none");
    EXPECT_EQ(grid.view.GetToolAttribute(), 0u);
}

} // namespace view_test
