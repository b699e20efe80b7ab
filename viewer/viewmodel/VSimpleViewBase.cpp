/*
 * Draws one image cell or a grid of child views and turns mouse input into changes of a parameter
 * set. The set is looked up through the root view on each use, so the cells of a grid share it and
 * find their own parameter by index. Bitmaps go through SetDibInfo to the cell that shows them,
 * and Draw paints them over black. Derived constructors must call AddMarks, because Draw reaches
 * the marks only as components. Drags send steps relative to the last mouse point, which
 * StartDragging sets and Dragging moves on.
 */
#include "viewer/viewmodel/VSimpleViewBase.h"

#include "Fendrix/VUIConfidentialImage.h"
#include "Fendrix/VUIErrorImage.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"
#include "ui/SelectedObject.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/viewmodel/SimpleViewIds.h"

#include <cstdlib>

namespace simpleviewbase {

// Width and height of the source area that DrawMovie stretches over the view.
constexpr int kMovieSymbol = 74;
// Colour key of the movie symbol: pixels of this colour are not copied.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr UINT kCursorGroup = 10100;
// The tool cursors of the group.
constexpr UINT kPointerCursor = 10101;
constexpr UINT kZoomCursor = 10102;
constexpr UINT kPanCursor = 10103;
constexpr UINT kWindowingCursor = 10104;

} // namespace simpleviewbase

CVSimpleViewBase::CVSimpleViewBase(int index)
    : CVView(index), m_display(new CV2DUIDisplayImage(-1)), m_error(new CVUIErrorImage(1)),
      m_confidential(new CVUIConfidentialImage(1))
{
}

CVSimpleViewBase::~CVSimpleViewBase() = default;

void CVSimpleViewBase::AddMarks(CVUIComponent* const* topFirst, int count)
{
    for (int k = 0; k < count; ++k) {
        topFirst[k]->SetPriority(0);
        AddComponent(topFirst[k]);
    }
}

// Steps under 3 pixels pass unchanged; longer ones count a third plus 3, so fast drags are damped.
// 2 gives 2, 3 gives 4, 30 gives 13 and -10 gives -6.
int CVSimpleViewBase::ZoomStep(int v)
{
    if (std::abs(v) < 3)
        return v;
    return v < 0 ? v / 3 - 3 : v / 3 + 3;
}

IVParameter* CVSimpleViewBase::ParamSet()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

// With a start index of 4, the cell with component ID 2 works on parameter 6. Without a set the
// start stays 0.
int CVSimpleViewBase::ParamIndex()
{
    int start = 0;
    if (IVParameter* set = ParamSet())
        set->GetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kStartIndex, -1), &start, nullptr);
    return GetComponentID() + start;
}

// Returns 0 without a set. The callers here pass addresses of locals, which are valid only during
// the call.
int CVSimpleViewBase::SendToSet(unsigned int id, void* data, void* extra)
{
    IVParameter* set = ParamSet();
    return set != nullptr ? set->SetParam(CVParamIDGen::GenID(CString(L"2D"), id, ParamIndex()), data, extra) : 0;
}

CVSimpleViewBase* CVSimpleViewBase::GetCellView(int cell)
{
    return CellCount() > 1 ? dynamic_cast<CVSimpleViewBase*>(GetSubView(cell)) : nullptr;
}

// Stores the new grid only when the base class accepts it with 2, and then creates one child per
// cell; a single cell needs none, as this view shows the image itself. The position, the set's
// layout and the redraw follow in either case.
int CVSimpleViewBase::SetViewLayout(int rows, int columns, int /*flag*/)
{
    if (rows * columns < 1)
        return -1;
    IVParameter* set = ParamSet();
    if (CVView::SetViewLayout(rows, columns, 1) == 2) {
        m_rowsShown = rows;
        m_columnsShown = columns;
        if (rows * columns > 1)
            for (int k = 0; k < rows * columns; ++k)
                AddComponent(MakeCell(k));
    }
    // Applying the current rectangle again gives the new children their size and sends the set the
    // new cell rectangle.
    RECT own = m_position;
    SetPosition(&own);
    if (set != nullptr) {
        int layout[2] = {rows, columns};
        set->SetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kLayout, -1), layout, nullptr);
    }
    if (rows * columns != 1)
        ReDrawView(-1);
    // Comes last, so the set resets with the new layout and view rectangle already in place.
    if (set != nullptr)
        set->Reset(1);
    return 2;
}

int CVSimpleViewBase::SetPosition(RECT* rect, int /*flag*/)
{
    return SetPosition(rect);
}

int CVSimpleViewBase::SetPosition(RECT* rect)
{
    if (rect == nullptr)
        return 0;
    m_position = *rect;
    // Only the root reports a rectangle; for a child, set stays null, so resizing a grid sends it
    // once instead of once per cell.
    IVParameter* set = IsRoot() ? ParamSet() : nullptr;
    const int width = m_position.Width();
    const int height = m_position.Height();
    if (CellCount() > 1) {
        // Leaves 2 pixels before, between and after the cells. A width of 1000 with 2 columns
        // gives (1000 - 6) / 2 = 497, and DrawCells puts the cells at 2 and 501.
        m_cells = CRect(0, 0, (width - (2 * m_columnsShown + 2)) / m_columnsShown,
                        (height - (2 * m_rowsShown + 2)) / m_rowsShown);
        const int first = GetSubViewStart();
        for (int k = first; first >= 0 && k < GetComponentCount(); ++k)
            if (auto* cell = dynamic_cast<CVSimpleViewBase*>(GetComponent(k))) {
                // Each child gets a rectangle starting at (0, 0); DrawCells moves the viewport
                // origin to put it in place.
                RECT place = m_cells;
                cell->SetPosition(&place);
            }
        if (set != nullptr) {
            RECT cellRect = m_cells;
            set->SetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kViewRect, -1), &cellRect, nullptr);
        }
        SetCellRect(m_cells);
        return 2;
    }
    m_cells = m_position;
    SetCellRect(m_cells);
    if (GetComponentID() == 0 && set != nullptr) {
        RECT whole = m_cells;
        set->SetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kViewRect, -1), &whole, nullptr);
    }
    // With one cell, the components all cover the whole view.
    for (int k = 0; k < GetComponentCount(); ++k)
        if (CVUIComponent* child = GetUIComponent(k)) {
            RECT whole = m_position;
            child->SetPosition(&whole);
        }
    return 2;
}

int CVSimpleViewBase::SetDibInfo(int cell, const _DISPLAY_INFO& info)
{
    // A negative cell means this view itself, which is how the grid hands the bitmap to a child.
    // In a grid the number wraps: cell 5 of a 2 by 2 layout goes to child 1.
    if (cell < 0 || CellCount() <= 1) {
        m_blank = 0;
        m_display->SetDibInfo(info);
        m_error->SetDibInfo(info);
        return 2;
    }
    if (CVSimpleViewBase* view = GetCellView(cell % CellCount()))
        view->SetDibInfo(-1, info);
    return 2;
}

// Only sets the blank flag, here or in the children; the caller has to redraw. The next SetDibInfo
// clears the flag again.
int CVSimpleViewBase::ClearImage(int cell)
{
    if (cell == -1 && CellCount() <= 1) {
        m_blank = 1;
        return 2;
    }
    if (cell == -1) {
        for (int k = 0; k < CellCount(); ++k)
            if (CVSimpleViewBase* view = GetCellView(k))
                view->ClearImage(-1);
        return 2;
    }
    if (CVSimpleViewBase* view = GetCellView(cell))
        view->ClearImage(-1);
    return 2;
}

void CVSimpleViewBase::DrawMovie(CDC* dc)
{
    CBitmap mark;
    if (!CVThumbnailView::MakeMarkBitmap(dc, 1, mark))
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    // Declared after the bitmap and the DC, so it is destroyed before either of them.
    const CSelectedObject markScope(memory.GetSafeHdc(), mark.GetSafeHandle());
    dc->TransparentBlt(m_position.left, m_position.top, m_position.Width(), m_position.Height(), &memory, 0, 0,
                       simpleviewbase::kMovieSymbol, simpleviewbase::kMovieSymbol, simpleviewbase::kTransparent);
}

int CVSimpleViewBase::DrawCells(CDC* dc)
{
    const CPoint origin = dc->GetViewportOrg();
    const int first = GetSubViewStart();
    for (int k = first; first >= 0 && k < GetComponentCount(); ++k) {
        auto* cell = dynamic_cast<CVSimpleViewBase*>(GetComponent(k));
        if (cell == nullptr)
            continue;
        const int n = k - first;
        const int x = (n % m_columnsShown) * (m_cells.Width() + 2) + m_cells.left + 2;
        const int y = (n / m_columnsShown) * (m_cells.Height() + 2) + m_cells.top + GetCineSpace() + 2;
        // Origin and clip are restored after each cell. Otherwise the next clip would be
        // intersected with this one and come out empty.
        const int saved = dc->SaveDC();
        dc->SetViewportOrg(origin.x + m_position.left + x, origin.y + m_position.top + y);
        // The clip is in logical coordinates, so it has to follow the origin change.
        dc->IntersectClipRect(0, 0, m_cells.Width(), m_cells.Height());
        cell->Draw(dc);
        dc->RestoreDC(saved);
    }
    dc->SetViewportOrg(origin);
    return 2;
}

int CVSimpleViewBase::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    if (m_movie == 1) {
        DrawMovie(dc);
        return 2;
    }
    dc->FillSolidRect(&m_position, RGB(0, 0, 0));
    if (CellCount() < 1)
        return -1;
    if (CellCount() > 1)
        return DrawCells(dc);
    // The black fill is already done, so a blank view shows plain black.
    if (m_blank == 1)
        return 0;
    const int cine = IsShowCineControl() != 0 || IsShowBatchControl() != 0 ? GetCineSpace() : 0;
    const CPoint origin = dc->GetViewportOrg();
    dc->SetViewportOrg(origin.x, origin.y + cine);
    const int first = GetSubViewStart();
    // Child views start at first; only the components before it are drawn here. Running down to 0
    // leaves the lowest index on top.
    const int end = first >= 0 ? first : GetComponentCount();
    for (int k = end - 1; k >= 0; --k)
        if (CVUIComponent* child = GetUIComponent(k))
            child->Draw(dc);
    dc->SetViewportOrg(origin);
    return 2;
}

int CVSimpleViewBase::StartDragging(unsigned int flags, POINT* point)
{
    m_dragging = 1;
    CVView::StartDragging(flags, point);
    if (point != nullptr)
        m_last = *point;
    return 2;
}

void CVSimpleViewBase::SendWindowChange(int dx, int dy)
{
    // The larger movement wins and a tie goes to the level: (-8, 3) sends width step 8, (5, 5)
    // sends level step 5.
    if (std::abs(dx) > std::abs(dy)) {
        int step = -dx;
        SendToSet(simpleview::kWindowWidth, &step, nullptr);
    } else {
        int step = dy;
        SendToSet(simpleview::kWindowLevel, &step, nullptr);
    }
}

int CVSimpleViewBase::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    const int result = CVView::Dragging(flags, point);
    const int dx = point->x - m_last.x;
    const int dy = point->y - m_last.y;
    if (CellCount() == 1 && GetCursorFlag() == 0) {
        // The right button changes the window in whatever mode is set; the left button follows the
        // mode.
        if ((flags & MK_RBUTTON) != 0) {
            ChangeCursor(simpleviewbase::kCursorGroup, simpleviewbase::kWindowingCursor);
            SendWindowChange(dx, dy);
        } else {
            using namespace simpleviewbase;
            static constexpr UINT kCursors[] = {kPointerCursor, kZoomCursor, kPanCursor, kWindowingCursor};
            // A mode outside zoom, pan and window falls back to the pointer, which also keeps the
            // table index in range.
            const UINT cursor = m_mode >= kModeZoom && m_mode <= kModeWindow ? kCursors[m_mode] : kPointerCursor;
            if (m_mode != kModeWindow || ShowsWindowCursor())
                ChangeCursor(simpleviewbase::kCursorGroup, cursor);
            if ((flags & MK_LBUTTON) != 0) {
                if (m_mode == kModeZoom) {
                    // Screen y grows downwards, so dragging up 10 pixels gives dy = -10 and a zoom
                    // step of 6.
                    int step = ZoomStep(-dy);
                    SendToSet(simpleview::kZoom, &step, nullptr);
                } else if (m_mode == kModePan) {
                    int delta[2] = {dx, dy};
                    SendToSet(simpleview::kPan, delta, nullptr);
                } else if (m_mode == kModeWindow) {
                    SendWindowChange(dx, dy);
                }
            }
        }
    }
    // Updated even when no step was sent, so a later step covers just the movement since the last
    // call.
    m_last = *point;
    return result;
}

int CVSimpleViewBase::Wheel(unsigned int flags, short delta, CPoint point)
{
    const int handled = CVUIComponent::Wheel(flags, delta, point);
    if (IsSelected() != 0)
        return handled;
    if (IVParameter* set = ParamSet()) {
        // Pages by a full grid: with 2 by 2 cells, a negative delta moves by 4 and any other by
        // -4.
        int step = delta < 0 ? CellCount() : -CellCount();
        set->SetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kWheelPage), &step, nullptr);
    }
    return handled;
}

int CVSimpleViewBase::SetViewOption(int mode)
{
    m_mode = mode;
    return 2;
}
