/*
 * Keeps each cell as a unit rectangle (percent of the display-set area) and a pixel rectangle in
 * client coordinates. WM_SIZE rebuilds the pixels from the units, while splitting, merging and
 * dragging a border change both together. WindowProc feeds the mouse steps: PressLeft stores an
 * anchor, MoveWithLeft uses it to choose between moving a border and selecting a block, and
 * ReleaseLeft settles the selection. The selection lives in the cells' Selected flags, which the
 * context commands, split and merge read. m_frame, the box around the units of added cells, scales
 * new grids and turns dragged pixels back into units.
 */
#include "viewer/layout/VDSLayoutWnd.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/Menu.h"
#include "ui/PaintDC.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"

#include <algorithm>
#include <cstdlib>

namespace vdslayoutwnd {

constexpr COLORREF kBackground = RGB(160, 160, 160);
constexpr COLORREF kCell = RGB(130, 130, 130);
constexpr COLORREF kSelectedCell = RGB(140, 140, 140);
constexpr COLORREF kFrame = RGB(50, 50, 70);
// Equal to kInnerMargin, so the painted band covers the same strip in which HitTestBorder refuses
// to grab a border.
constexpr int kFrameWidth = 4;
constexpr UINT kMergeText = 1085;

// The cast truncates toward zero, so this rounds correctly for non-negative values: 2.4 gives 2
// and 2.5 gives 3, but -1.7 would give -1.
int RoundHalfUp(double value)
{
    return static_cast<int>(value + 0.5);
}

// Inclusive on both sides: with the tolerance of 2, a side at 100 is hit from 98 to 102.
bool Near(LONG a, LONG b)
{
    return std::abs(a - b) <= CVDSLayoutWnd::kBorderTolerance;
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The sides are widened before the multiplication, so the product does not overflow 32 bits.
long long Area(const RECT& r)
{
    return static_cast<long long>(r.right - r.left) * static_cast<long long>(r.bottom - r.top);
}

// The box must already hold a real rectangle. Growing 0,0,0,0 would stretch the result to the
// origin, which is why callers first copy a rectangle into it.
void Grow(RECT& box, const RECT& r)
{
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
}

// Left and top are inside, right and bottom are not, so a point on the side shared by two
// neighbours belongs to just one of them, the right or lower one.
bool Contains(const RECT& r, CPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Whether the cell lies between the D cell and the P cell along one axis.
bool Between(LONG start, LONG end, LONG dStart, LONG pStart, LONG pEnd)
{
    // The drag went right or down. With D at 0..100 and P at 200..300, a cell at 100..200 passes
    // (100 >= 0, 200 <= 300) and one at 300..400 fails on its end.
    if (pStart >= dStart)
        return start >= dStart && end <= pEnd;
    // The drag went left or up, so the limits swap. With D at 200..300 and P at 0..100, a cell at
    // 100..200 passes (100 <= 200, 200 >= 100) and one at 300..400 fails on its start.
    return start <= dStart && end >= pEnd;
}

} // namespace vdslayoutwnd

CVDSLayoutWnd::CVDSLayoutWnd() = default;

CVDSLayoutWnd::~CVDSLayoutWnd()
{
    // The window has to go while this class's part of the object still exists: after this body,
    // WM_DESTROY would no longer reach the WindowProc override and the members would be gone.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVDSLayoutWnd::CreateLayoutWnd(CWnd* parent, const RECT& rect, UINT id)
{
    return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// Empty while there is no window, so cells can be added and a grid made before the window is
// created.
CRect CVDSLayoutWnd::ClientArea() const
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    return client;
}

void CVDSLayoutWnd::Repaint()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

// Records the units and widens the frame, but leaves Pixel as passed in. RecalcCellRects has to
// run before hit tests or painting can find the cell.
BOOL CVDSLayoutWnd::AddCell(_DSLAYOUTINFO cell)
{
    if (vdslayoutwnd::IsEmpty(m_frame))
        m_frame = cell.Unit;
    else
        vdslayoutwnd::Grow(m_frame, cell.Unit);
    m_cells.push_back(std::make_unique<_DSLAYOUTINFO>(std::move(cell)));
    return TRUE;
}

// The frame is emptied too, so the next AddCell starts a new one. MakeGrid clears just the cells
// and thereby keeps the frame.
void CVDSLayoutWnd::ClearCells()
{
    m_cells.clear();
    m_frame = RECT{0, 0, 0, 0};
    m_buttonDown = m_dragAnchor = m_rightDown = CPoint(0, 0);
}

BOOL CVDSLayoutWnd::RecalcCellRects()
{
    using vdslayoutwnd::RoundHalfUp;
    const CRect client = ClientArea();
    // A lone cell fills the client area whatever its units say.
    if (m_cells.size() == 1) {
        m_cells.front()->Pixel = client;
        return TRUE;
    }
    const double w = client.Width();
    const double h = client.Height();
    for (auto& cell : m_cells) {
        const RECT& u = cell->Unit;
        // Each side is rounded on its own from its unit value, not from a rounded width, so
        // neighbours that share a unit value share the pixel as well. In a client 301 wide, unit
        // 50 gives 150.5 and then 151 for both the right side of one cell and the left side of the
        // next.
        cell->Pixel.left = client.left + RoundHalfUp(u.left * w / 100.0);
        cell->Pixel.top = client.top + RoundHalfUp(u.top * h / 100.0);
        cell->Pixel.right = u.right == 100 ? client.right : client.left + RoundHalfUp(u.right * w / 100.0);
        cell->Pixel.bottom = u.bottom == 100 ? client.bottom : client.top + RoundHalfUp(u.bottom * h / 100.0);
    }
    return TRUE;
}

// The pointer leads into the cell object, which does not move when other cells are inserted, but
// it dies with the cell on a merge, a new grid or ClearCells.
const CString* CVDSLayoutWnd::GetCellName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size())
        return nullptr;
    return &m_cells[static_cast<size_t>(index)]->Name;
}

BOOL CVDSLayoutWnd::SetSelectedCellName(const CString& name)
{
    // With several cells selected, the first in list order gets the name and the others keep
    // theirs.
    for (auto& cell : m_cells)
        if (cell->Selected != 0) {
            cell->Name = name;
            break;
        }
    Repaint();
    return TRUE;
}

BOOL CVDSLayoutWnd::IsNameUsed(const CString& name) const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [&](const auto& cell) { return cell->Name == name; }) ? TRUE : FALSE;
}

BOOL CVDSLayoutWnd::HasSelectedCell() const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [](const auto& cell) { return cell->Selected != 0; }) ? TRUE : FALSE;
}

BOOL CVDSLayoutWnd::HasMultipleSelection() const
{
    return std::count_if(m_cells.begin(), m_cells.end(), [](const auto& cell) { return cell->Selected != 0; }) > 1 ? TRUE
                                                                                                                  : FALSE;
}

int CVDSLayoutWnd::CellAt(CPoint point) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (vdslayoutwnd::Contains(m_cells[i]->Pixel, point))
            return static_cast<int>(i);
    return -1;
}

BOOL CVDSLayoutWnd::SelectCellAt(int x, int y)
{
    m_buttonDown = CPoint(x, y);
    m_dragAnchor = CPoint(0, 0);
    for (auto& cell : m_cells)
        cell->Selected = vdslayoutwnd::Contains(cell->Pixel, CPoint(x, y)) ? 1 : 0;
    Repaint();
    return TRUE;
}

// A valid index adds that cell to the selection without clearing the others; an index out of
// range, such as -1, clears the whole selection.
BOOL CVDSLayoutWnd::SelectCell(int index)
{
    m_buttonDown = m_dragAnchor = m_rightDown = CPoint(0, 0);
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size()) {
        for (auto& cell : m_cells)
            cell->Selected = 0;
    } else {
        m_cells[static_cast<size_t>(index)]->Selected = 1;
    }
    Repaint();
    return TRUE;
}

// Replaces the cells with unnamed ones that divide the current frame, or 0..100 when no cell has
// set a frame yet. A count below 1 changes nothing and returns FALSE.
BOOL CVDSLayoutWnd::MakeGrid(int columns, int rows)
{
    if (columns < 1 || rows < 1)
        return FALSE;
    m_cells.clear();
    if (vdslayoutwnd::IsEmpty(m_frame))
        m_frame = RECT{0, 0, 100, 100};
    const CRect client = ClientArea();
    const int pw = client.Width() / columns;
    const int ph = client.Height() / rows;
    const int uw = (m_frame.right - m_frame.left) / columns;
    const int uh = (m_frame.bottom - m_frame.top) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_unique<_DSLAYOUTINFO>();
            // Integer division leaves a remainder, which the last column and row absorb: a frame
            // of 0..100 in three columns gives 0..33, 33..66 and 66..100.
            const bool lastColumn = c == columns - 1;
            const bool lastRow = r == rows - 1;
            cell->Pixel = RECT{client.left + c * pw, client.top + r * ph, lastColumn ? client.right : client.left + (c + 1) * pw,
                               lastRow ? client.bottom : client.top + (r + 1) * ph};
            cell->Unit = RECT{m_frame.left + c * uw, m_frame.top + r * uh, lastColumn ? m_frame.right : m_frame.left + (c + 1) * uw,
                              lastRow ? m_frame.bottom : m_frame.top + (r + 1) * uh};
            cell->Selected = m_cells.empty() ? 1 : 0;
            m_cells.push_back(std::move(cell));
        }
    Repaint();
    return TRUE;
}

int CVDSLayoutWnd::HitTestBorder(CPoint point) const
{
    using vdslayoutwnd::Near;
    CRect inner = ClientArea();
    inner.DeflateRect(kInnerMargin, kInnerMargin);
    // The outer margin reports no border, so the outer edges of the area cannot be dragged. It
    // also makes the anchor 0,0 mean that no border is held.
    if (!vdslayoutwnd::Contains(inner, point))
        return 0;
    bool vertical = false;
    bool horizontal = false;
    for (const auto& cell : m_cells) {
        CRect inside(cell->Pixel);
        inside.DeflateRect(kBorderTolerance, kBorderTolerance);
        // Being well inside one cell outranks any side matched on the cells before it, as a side
        // elsewhere may lie on the same line.
        if (vdslayoutwnd::Contains(inside, point))
            return 0;
        vertical = vertical || Near(point.x, cell->Pixel.left) || Near(point.x, cell->Pixel.right);
        horizontal = horizontal || Near(point.y, cell->Pixel.top) || Near(point.y, cell->Pixel.bottom);
    }
    if (vertical && horizontal)
        return 3;
    return vertical ? 2 : horizontal ? 1 : -1;
}

// Moves every cell side that lies on the anchor's line, so neighbours stay joined. Sides are
// matched by coordinate alone, which means that cells further along the same line move too.
void CVDSLayoutWnd::DragBorder(CPoint to)
{
    using vdslayoutwnd::Near;
    const CPoint a = m_dragAnchor;
    for (const auto& cell : m_cells) {
        const RECT& p = cell->Pixel;
        // The whole drag is checked before anything moves, so a refused step leaves no cell half
        // changed, and the anchor stays on the border for the next step. With cells at 0..100 and
        // 100..200, moving the border to 186 is refused (186 >= 200 - 14) while 185 is accepted.
        if ((Near(a.x, p.left) && to.x >= p.right - kMinimumExtent) || (Near(a.x, p.right) && to.x <= p.left + kMinimumExtent) ||
            (Near(a.y, p.top) && to.y >= p.bottom - kMinimumExtent) || (Near(a.y, p.bottom) && to.y <= p.top + kMinimumExtent))
            return;
    }
    const CRect client = ClientArea();
    const LONG fw = m_frame.right - m_frame.left;
    const LONG fh = m_frame.bottom - m_frame.top;
    // Truncates to whole units: in a frame of 0..100 and a client 300 wide, x = 100 becomes 33. An
    // empty client yields the frame's start instead of dividing by zero.
    auto unitX = [&](LONG x) { return client.Width() > 0 ? m_frame.left + static_cast<LONG>(fw * static_cast<double>(x) / client.Width()) : m_frame.left; };
    auto unitY = [&](LONG y) { return client.Height() > 0 ? m_frame.top + static_cast<LONG>(fh * static_cast<double>(y) / client.Height()) : m_frame.top; };
    for (auto& cell : m_cells) {
        RECT& p = cell->Pixel;
        RECT& u = cell->Unit;
        const bool left = Near(a.x, p.left);
        const bool right = Near(a.x, p.right);
        const bool top = Near(a.y, p.top);
        const bool bottom = Near(a.y, p.bottom);
        if (left) {
            p.left = to.x;
            u.left = unitX(to.x);
        }
        if (right) {
            p.right = to.x;
            u.right = unitX(to.x);
        }
        if (top) {
            p.top = to.y;
            u.top = unitY(to.y);
        }
        if (bottom) {
            p.bottom = to.y;
            u.bottom = unitY(to.y);
        }
    }
    // The anchor follows the border, otherwise the next mouse move would no longer find a side
    // near it.
    m_dragAnchor = to;
    Repaint();
}

void CVDSLayoutWnd::SelectCellRange(CPoint at)
{
    using vdslayoutwnd::Between;
    const int pi = CellAt(at);
    if (pi < 0)
        return;
    m_cells[static_cast<size_t>(pi)]->Selected = 1;
    // The block starts at the cell of the button press; if that point is in no cell, the cell
    // under the pointer serves as both ends.
    const int found = CellAt(m_buttonDown);
    const RECT pc = m_cells[static_cast<size_t>(pi)]->Pixel;
    const RECT dc = m_cells[static_cast<size_t>(found >= 0 ? found : pi)]->Pixel;
    long long sum = 0;
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (auto& cell : m_cells) {
        const RECT& r = cell->Pixel;
        const bool chosen = Between(r.left, r.right, dc.left, pc.left, pc.right) && Between(r.top, r.bottom, dc.top, pc.top, pc.bottom);
        cell->Selected = chosen ? 1 : 0;
        if (!chosen)
            continue;
        sum += vdslayoutwnd::Area(r);
        if (!any)
            box = r;
        vdslayoutwnd::Grow(box, r);
        any = true;
    }
    // Cells that do not overlap fill a rectangle exactly when their areas add up to their bounding
    // box. A 100 x 100 cell above a 150 x 100 one gives 25000 against 30000, so the block is
    // dropped for the cell under the pointer, and the next block starts there.
    if (any && vdslayoutwnd::Area(box) != sum) {
        for (auto& cell : m_cells) {
            const RECT& r = cell->Pixel;
            cell->Selected = r.left == pc.left && r.top == pc.top && r.right == pc.right && r.bottom == pc.bottom ? 1 : 0;
        }
        m_buttonDown = at;
    }
    Repaint();
}

void CVDSLayoutWnd::PressLeft(CPoint point)
{
    m_buttonDown = point;
    const int hit = HitTestBorder(point);
    if (hit >= 1 && hit <= 3) {
        ::SetCursor(::LoadCursorW(nullptr, hit == 1 ? IDC_SIZENS : hit == 2 ? IDC_SIZEWE : IDC_CROSS));
        m_dragAnchor = point;
    } else {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }
}

void CVDSLayoutWnd::MoveWithLeft(CPoint point)
{
    // Off a border the anchor is still 0,0, which lies in the inner margin and tests as 0, so the
    // move selects cells instead.
    const int hit = HitTestBorder(m_dragAnchor);
    if (hit >= 1 && hit <= 3)
        DragBorder(point);
    else
        SelectCellRange(point);
}

void CVDSLayoutWnd::ReleaseLeft(CPoint point)
{
    m_dragAnchor = CPoint(0, 0);
    const int down = CellAt(m_buttonDown);
    const int up = CellAt(point);
    // When press and release fall in two different cells, the selection left by the drag stands.
    // Otherwise the cell under the release is selected alone, or none if the release is outside
    // the cells.
    if (down == up || down < 0 || up < 0) {
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_cells[i]->Selected = static_cast<int>(i) == up ? 1 : 0;
    }
    Repaint();
}

std::vector<UINT> CVDSLayoutWnd::ContextCommandsAt(CPoint point)
{
    const CRect client = ClientArea();
    // A selected block survives the right click so that it can be merged; with one cell or none
    // selected, the click first moves the selection to the cell under it.
    if (HasMultipleSelection() == FALSE) {
        const int at = CellAt(point);
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_cells[i]->Selected = static_cast<int>(i) == at ? 1 : 0;
        Repaint();
        if (at < 0)
            return {};
        const RECT& r = m_cells[static_cast<size_t>(at)]->Pixel;
        // A cell at or below a quarter of the client in either direction offers no split: in a
        // client 400 wide, a 100 wide cell gets no menu.
        if (r.right - r.left <= 0.25 * client.Width() || r.bottom - r.top <= 0.25 * client.Height())
            return {};
    }
    const int at = CellAt(point);
    if (HasMultipleSelection() != FALSE && at >= 0 && m_cells[static_cast<size_t>(at)]->Selected != 0)
        return {kMerge};
    return {kSplitColumns, kSplitRows, kSplitQuarters};
}

// Splits the last selected cell in list order. The existing cell keeps its name and shrinks to the
// right, lower or lower right part; the new parts are unnamed and go in front of it. Both halves
// use the same midpoint, so units 0..25 become 0..12 and 12..25 without a gap.
void CVDSLayoutWnd::SplitSelectedCell(UINT command)
{
    int last = -1;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->Selected != 0)
            last = static_cast<int>(i);
    if (last < 0 || command < kSplitColumns || command > kSplitQuarters)
        return;
    _DSLAYOUTINFO& s = *m_cells[static_cast<size_t>(last)];
    const LONG pmx = s.Pixel.left + (s.Pixel.right - s.Pixel.left) / 2;
    const LONG pmy = s.Pixel.top + (s.Pixel.bottom - s.Pixel.top) / 2;
    const LONG umx = s.Unit.left + (s.Unit.right - s.Unit.left) / 2;
    const LONG umy = s.Unit.top + (s.Unit.bottom - s.Unit.top) / 2;
    struct Part {
        RECT pixel;
        RECT unit;
    };
    std::vector<Part> parts;
    const RECT p = s.Pixel;
    const RECT u = s.Unit;
    if (command == kSplitColumns) {
        parts.push_back({{p.left, p.top, pmx, p.bottom}, {u.left, u.top, umx, u.bottom}});
        s.Pixel.left = pmx;
        s.Unit.left = umx;
    } else if (command == kSplitRows) {
        parts.push_back({{p.left, p.top, p.right, pmy}, {u.left, u.top, u.right, umy}});
        s.Pixel.top = pmy;
        s.Unit.top = umy;
    } else {
        parts.push_back({{p.left, pmy, pmx, p.bottom}, {u.left, umy, umx, u.bottom}});
        parts.push_back({{pmx, p.top, p.right, pmy}, {umx, u.top, u.right, umy}});
        parts.push_back({{p.left, p.top, pmx, pmy}, {u.left, u.top, umx, umy}});
        s.Pixel = RECT{pmx, pmy, p.right, p.bottom};
        s.Unit = RECT{umx, umy, u.right, u.bottom};
    }
    s.Selected = 0;
    auto at = m_cells.begin() + last;
    for (size_t k = 0; k < parts.size(); ++k) {
        auto cell = std::make_unique<_DSLAYOUTINFO>();
        cell->Pixel = parts[k].pixel;
        cell->Unit = parts[k].unit;
        // The last part inserted takes the selection: the left half, the upper half or the upper
        // left quarter.
        cell->Selected = k + 1 == parts.size() ? 1 : 0;
        at = m_cells.insert(at, std::move(cell)) + 1;
    }
    Repaint();
}

// Replaces the selected cells with one unnamed cell spanning them, in pixels and in units. With
// nothing selected, the list is left as it was.
void CVDSLayoutWnd::MergeSelectedCells()
{
    auto merged = std::make_unique<_DSLAYOUTINFO>();
    bool any = false;
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if ((*it)->Selected == 0) {
            ++it;
            continue;
        }
        if (!any) {
            merged->Pixel = (*it)->Pixel;
            merged->Unit = (*it)->Unit;
        }
        vdslayoutwnd::Grow(merged->Pixel, (*it)->Pixel);
        vdslayoutwnd::Grow(merged->Unit, (*it)->Unit);
        any = true;
        it = m_cells.erase(it);
    }
    if (!any)
        return;
    merged->Selected = 1;
    m_cells.push_back(std::move(merged));
    std::vector<std::unique_ptr<_DSLAYOUTINFO>> ordered;
    for (auto& cell : m_cells) {
        const RECT& c = cell->Unit;
        // Places each cell before the first one that is to its right in the same row or below it
        // in the same column. In a 2 x 2 grid, merging the top two leaves the merged cell at the
        // end of the list, and this moves it ahead of the lower left cell.
        auto place = std::find_if(ordered.begin(), ordered.end(), [&](const auto& placed) {
            const RECT& p = placed->Unit;
            return (p.top == c.top && p.left > c.left) || (p.left == c.left && p.top > c.top);
        });
        ordered.insert(place, std::move(cell));
    }
    m_cells = std::move(ordered);
    Repaint();
}

void CVDSLayoutWnd::Paint()
{
    using namespace vdslayoutwnd;
    // Built before any early return, because beginning the paint validates the update region;
    // without that, WM_PAINT would keep coming.
    CPaintDC paint(this);
    const CRect client = ClientArea();
    CDC memory;
    CBitmap buffer;
    if (!memory.CreateCompatibleDC(&paint) || !buffer.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
        return;
    CBitmap* old = memory.SelectObject(&buffer);
    memory.FillSolidRect(&client, kBackground);
    memory.SetBkMode(TRANSPARENT);
    for (const auto& cell : m_cells) {
        CRect inner(cell->Pixel);
        // Leaving 2 pixels free on each side shows a 4 pixel strip of background between
        // neighbours, which marks where a border can be grabbed.
        inner.DeflateRect(kBorderTolerance, kBorderTolerance);
        memory.FillSolidRect(&inner, cell->Selected != 0 ? kSelectedCell : kCell);
        memory.DrawText(cell->Name, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    memory.FillSolidRect(client.left, client.top, client.Width(), kFrameWidth, kFrame);
    memory.FillSolidRect(client.left, client.bottom - kFrameWidth, client.Width(), kFrameWidth, kFrame);
    memory.FillSolidRect(client.left, client.top, kFrameWidth, client.Height(), kFrame);
    memory.FillSolidRect(client.right - kFrameWidth, client.top, kFrameWidth, client.Height(), kFrame);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, and buffer is
    // destroyed before memory, so the old bitmap goes back first.
    memory.SelectObject(old);
}

LRESULT CVDSLayoutWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint covers the whole client area from its buffer, so erasing first would just cause
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: m_cells.clear(); break;
    case WM_SIZE:
        // A size with no width or height is skipped, which keeps the last usable pixel rectangles.
        if (LOWORD(lParam) != 0 && HIWORD(lParam) != 0)
            RecalcCellRects();
        break;
    case WM_LBUTTONDOWN:
        // Capture brings the moves and the release here even when the pointer leaves the window;
        // the coordinates can then be negative.
        SetCapture();
        PressLeft(point);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == this)
            ReleaseCapture();
        ReleaseLeft(point);
        // The dialog clears the other editing windows' selections.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return 0;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) != 0) {
            MoveWithLeft(point);
        } else {
            const int hit = HitTestBorder(point);
            ::SetCursor(::LoadCursorW(nullptr, hit == 1 ? IDC_SIZENS : hit == 2 ? IDC_SIZEWE : hit == 3 ? IDC_CROSS : IDC_ARROW));
        }
        return 0;
    case WM_RBUTTONDOWN: m_rightDown = point; return 0;
    case WM_RBUTTONUP: {
        // The menu opens only if the right button is released on the very pixel where it was
        // pressed.
        if (point != m_rightDown)
            return 0;
        const std::vector<UINT> commands = ContextCommandsAt(point);
        CMenu menu;
        if (commands.empty() || !menu.CreatePopupMenu())
            return 0;
        for (UINT command : commands)
            menu.AppendMenu(MF_STRING, command,
                            command == kMerge ? CVViewerMLSupport::GetString(vdslayoutwnd::kMergeText)
                            : command == kSplitColumns ? CString(L"2 X 1")
                            : command == kSplitRows    ? CString(L"1 X 2")
                                                       : CString(L"2 X 2"));
        CPoint screen = point;
        ClientToScreen(&screen);
        // The menu wants screen coordinates and sends the chosen command back to this window as
        // WM_COMMAND, handled below.
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kMerge) {
            MergeSelectedCells();
            return 0;
        }
        if (LOWORD(wParam) >= kSplitColumns && LOWORD(wParam) <= kSplitQuarters) {
            SplitSelectedCell(LOWORD(wParam));
            return 0;
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
