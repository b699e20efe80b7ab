/*
 * Lays out and paints a grid of thumbnails, with one class serving both as the grid and as its
 * cells. A view without a parent is the root: it holds the grid, the cell size and the child
 * views, and finds each child by its component ID. A view with a parent is a cell, which paints
 * its own picture, texts and marks and reaches the shared parameters, data unit and window through
 * the root. SetViewLayout must create the cells before drawing or SetDibInfo can reach them.
 * Bitmaps come in through SetDibInfo, and ReDrawView asks the window to paint them.
 */
#include "viewer/thumbnail/VThumbnailView.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "Gorvane/VUIDisplayImage2.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "viewer/thumbnail/VThumbnailErrorImage.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailUIKO.h"
#include "viewer/thumbnail/VThumbnailUIOpen.h"

#include <algorithm>

namespace thumbnailview {

// The movie mark is drawn with this colour as transparent, so the mark's own shapes must not use
// it.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kMovieMark = 74;
constexpr int kPdfMarkWidth = 59;
constexpr int kPdfMarkHeight = 60;

// The movie mark (a film frame, 74 x 74) and the PDF mark (a page, 59 x 60) on magenta,
// the transparent colour.
void PaintMark(CDC* dc, int movie)
{
    const int width = movie != 0 ? kMovieMark : kPdfMarkWidth;
    const int height = movie != 0 ? kMovieMark : kPdfMarkHeight;
    dc->FillSolidRect(0, 0, width, height, kMagenta);
    if (movie != 0) {
        dc->FillSolidRect(8, 14, 58, 46, RGB(64, 64, 64));
        // Five pairs of film holes, at x = 12, 22, 32, 42 and 52, along the upper and lower edge
        // of the strip.
        for (int x = 12; x < 62; x += 10) {
            dc->FillSolidRect(x, 17, 5, 5, RGB(220, 220, 220));
            dc->FillSolidRect(x, 52, 5, 5, RGB(220, 220, 220));
        }
        dc->FillSolidRect(14, 25, 46, 24, RGB(150, 150, 170));
        return;
    }
    dc->FillSolidRect(6, 2, 47, 56, RGB(235, 235, 235));
    dc->FillSolidRect(6, 38, 47, 14, RGB(190, 32, 32));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    CRect label(6, 38, 53, 52);
    dc->DrawText(CString(L"PDF"), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace thumbnailview

// The root and the cells run the same constructor, so each view owns its set of four components,
// and m_picture and the other pointers can be used without a null check.
CVThumbnailView::CVThumbnailView(int cell, int pageIndicatorBase) : CVView(cell)
{
    // The toolbox's scroll-bar option is not kept yet: it reads as off.
    m_pageBase = pageIndicatorBase >= 0 ? pageIndicatorBase : 0;
    SetStateName(L"Thumnail");
    m_errorImage = new CVThumbnailErrorImage;
    m_state = new CVThumbnailUIOpen(0);
    m_text = new CVThumbnailUIKO(0);
    m_picture = new CVUIDisplayImage2(-1);
    for (CVUIComponent* component : {static_cast<CVUIComponent*>(m_errorImage), static_cast<CVUIComponent*>(m_state),
                                     static_cast<CVUIComponent*>(m_text), static_cast<CVUIComponent*>(m_picture)}) {
        component->SetPriority(0);
        AddComponent(component);
    }
}

CVThumbnailView::~CVThumbnailView() = default;

CVThumbnailView* CVThumbnailView::RootView()
{
    // The result is null when the topmost view is of another class, so callers have to allow for
    // that.
    return dynamic_cast<CVThumbnailView*>(GetRoot());
}

CVThumbnailView* CVThumbnailView::GetCellView(int cell)
{
    // Only the root has cells to look up: called on a cell, this gives null whatever the number.
    if (GetParent() != nullptr || cell < 0)
        return nullptr;
    for (int i = 0; i < GetComponentCount(); ++i) {
        // The component list mixes cell views with texts and marks. The cast sorts out the latter,
        // whose IDs could otherwise match a cell number.
        auto* view = dynamic_cast<CVThumbnailView*>(GetComponent(i));
        if (view != nullptr && view->GetComponentID() == cell)
            return view;
    }
    return nullptr;
}

int CVThumbnailView::FirstIndex()
{
    // Without a parameter set the page starts at thumbnail 0.
    int first = 0;
    if (IVParameter* set = CVThumbnailRelation::ParamSetOf(RootView()))
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamSet::kFirstIndex, -1), &first, nullptr);
    return first;
}

int CVThumbnailView::ThumbnailIndex()
{
    // The cell number counts from the first thumbnail on the page: with a first index of 20, cell
    // 3 shows thumbnail 23.
    return FirstIndex() + GetComponentID();
}

float CVThumbnailView::WindowRatio()
{
    CVWnd* window = CVThumbnailRelation::WndOf(RootView());
    return window != nullptr ? window->GetResRatioOfWnd() : 1.0F;
}

// Returns -1 for a grid without rows or columns, 0 when the grid is unchanged and 2 when it was
// applied. The viewport is reported last because SetPosition works out the cell size it carries.
int CVThumbnailView::SetViewLayout(int rows, int columns, int flag)
{
    ZeltoTraceEx(L"SetViewLayout Start in thumbnail view %d X %d\r\n", m_rows, m_columns);
    const int cells = rows * columns;
    if (rows < 1 || columns < 1)
        return -1;
    IVParameter* set = CVThumbnailRelation::ParamSetOf(this);
    // A grid of one cell never takes this short way and is laid out again each time. For an
    // unchanged larger grid, flag 1 still sends the cell size to the parameter set.
    if (cells != 1 && rows == m_rows && columns == m_columns) {
        if (flag == 1 && set != nullptr) {
            int one = 1;
            RECT cell = m_cellSize;
            set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kViewport, -1), &cell, &one);
        }
        return 0;
    }
    ZeltoTraceEx(L"SetViewLayout in thumbnail view\r\n");
    ZeltoTraceEx(L"SetParam New layout in thumbnail view\r\n");
    m_rows = rows;
    m_columns = columns;
    if (set != nullptr) {
        int grid[2] = {rows, columns};
        set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kGrid, -1), grid, nullptr);
    }
    // Cells are added but not removed when the grid shrinks. Going from 16 cells to 4 and then to
    // 9 tries numbers 4 to 8 and finds them all present, which is why each is looked up first.
    // With another flag no cells are made.
    if (flag == 1)
        for (int i = m_cells < 2 ? 0 : m_cells; i < cells; ++i)
            if (GetCellView(i) == nullptr)
                AddComponent(new CVThumbnailView(i, 0));
    m_cells = cells;
    ZeltoTraceEx(L"Setposition\r\n");
    // SetPosition assigns to m_position, so it is given a copy. It must run after the new cells
    // exist and m_cells is set, or they would get no size.
    RECT position = m_position;
    SetPosition(&position, 0);
    ZeltoTraceEx(L"Setparam viewportsize\r\n");
    if (set != nullptr) {
        int one = 1;
        RECT cell = m_cellSize;
        set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kViewport, -1), &cell, &one);
    }
    return 2;
}

int CVThumbnailView::SetPosition(RECT* rect, int /*flag*/)
{
    if (rect == nullptr)
        return 0;
    m_position = *rect;
    CRect own(0, 0, m_position.Width(), m_position.Height());
    // A cell, or a root with at most one cell, uses its whole area as the cell size, without gaps
    // or margin.
    if (GetParent() != nullptr || m_cells <= 1) {
        m_cellSize = own;
    } else {
        const int top = m_topMarginFlag[0] != 0 || m_topMarginFlag[1] != 0 ? m_topMargin : 0;
        // Two pixels per column and two more are kept free. A width of 1000 with 4 columns leaves
        // 990, so each cell is 247 wide; a height of 800 with 3 rows and no margin leaves 792, or
        // 264 each. An area too small for the gaps gives size 0, not a negative one.
        const int width = m_position.Width() - (2 * m_columns + 2);
        const int height = m_position.Height() - top - (2 * m_rows + 2);
        m_cellSize = CRect(0, 0, std::max(0, width / m_columns), std::max(0, height / m_rows));
    }
    for (int i = 0; i < GetComponentCount(); ++i) {
        // Child views get the cell size, while the view's own texts, marks and picture get its
        // full area.
        if (auto* cell = dynamic_cast<CVThumbnailView*>(GetComponent(i))) {
            RECT size = m_cellSize;
            cell->SetPosition(&size, 0);
        } else if (CVUIComponent* component = GetUIComponent(i)) {
            RECT size = own;
            component->SetPosition(&size);
        }
    }
    return 2;
}

// Cells are numbered row by row, with a step of the cell size plus 2. With 4 columns of 247 x 264
// cells, no margin and the view at (0, 0), cell 5 is in column 1, row 1 and starts at (251, 268).
CRect CVThumbnailView::GetCellRectInView(int cell) const
{
    const int column = cell % std::max(m_columns, 1);
    const int row = cell / std::max(m_columns, 1);
    const int top = m_topMarginFlag[0] != 0 || m_topMarginFlag[1] != 0 ? m_topMargin : 0;
    const int x = column * (m_cellSize.Width() + 2) + m_cellSize.left + 2 + m_position.left;
    const int y = row * (m_cellSize.Height() + 2) + m_cellSize.top + 2 + top + m_position.top;
    return CRect(x, y, x + m_cellSize.Width(), y + m_cellSize.Height());
}

void CVThumbnailView::SetCellBlank(int cell, int blank)
{
    // Called on a cell, this changes the cell itself and ignores the number passed.
    if (GetParent() != nullptr) {
        m_blank = blank;
        return;
    }
    if (CVThumbnailView* view = GetCellView(cell))
        view->m_blank = blank;
}

int CVThumbnailView::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    if (GetParent() != nullptr)
        return DrawCell(dc);
    const CPoint origin = dc->GetViewportOrg();
    // The loop ends at m_cells, so cells left over from a larger grid are not painted.
    for (int i = 0; i < m_cells; ++i) {
        CVThumbnailView* cell = GetCellView(i);
        if (cell == nullptr)
            continue;
        const CRect place = GetCellRectInView(i);
        // The origin has to move before clipping, as the clip rectangle is given in the cell's
        // coordinates. Restoring the context drops the clip, which would otherwise shrink with
        // each further cell until nothing is visible.
        const int saved = dc->SaveDC();
        dc->SetViewportOrg(origin.x + place.left, origin.y + place.top);
        dc->IntersectClipRect(0, 0, place.Width(), place.Height());
        cell->DrawCell(dc);
        dc->RestoreDC(saved);
    }
    dc->SetViewportOrg(origin);
    return 2;
}

int CVThumbnailView::DrawComponent(int index, CDC* dc)
{
    CVThumbnailView* cell = GetCellView(index);
    if (cell == nullptr || dc == nullptr)
        return 0;
    // Unlike Draw, this does not move the origin: the caller's device context must already start
    // at the cell's corner.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(0, 0, m_cellSize.Width(), m_cellSize.Height());
    cell->DrawCell(dc);
    dc->RestoreDC(saved);
    return 2;
}

bool CVThumbnailView::MakeMarkBitmap(CDC* dc, int movie, CBitmap& mark)
{
    using namespace thumbnailview;
    const int width = movie != 0 ? kMovieMark : kPdfMarkWidth;
    const int height = movie != 0 ? kMovieMark : kPdfMarkHeight;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc) || !mark.CreateCompatibleBitmap(dc, width, height))
        return false;
    // The bitmap must be deselected before it is used again, since Windows lets a bitmap be
    // selected into just one device context at a time. This scope ends with the function, ahead of
    // the memory context declared before it.
    const CSelectedObject markScope(memory.GetSafeHdc(), mark.GetSafeHandle());
    PaintMark(&memory, movie);
    return true;
}

void CVThumbnailView::DrawInstanceMark(CDC* dc, int movie)
{
    using namespace thumbnailview;
    const int width = movie != 0 ? kMovieMark : kPdfMarkWidth;
    const int height = movie != 0 ? kMovieMark : kPdfMarkHeight;
    CBitmap mark;
    if (!MakeMarkBitmap(dc, movie, mark))
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const CSelectedObject markScope(memory.GetSafeHdc(), mark.GetSafeHandle());
    const CRect cell = m_position;
    // The movie mark is stretched over the whole cell, leaving out the magenta. The PDF mark keeps
    // its size and is centred: in a 200 x 200 cell it starts at (70, 70).
    if (movie != 0)
        dc->TransparentBlt(0, 0, cell.Width(), cell.Height(), &memory, 0, 0, width, height, kMagenta);
    else
        dc->BitBlt(cell.Width() / 2 - 30, cell.Height() / 2 - 30, width, height, &memory, 0, 0, SRCCOPY);
}

int CVThumbnailView::DrawCell(CDC* dc)
{
    // Blank wins over everything else, so neither picture nor marks show even if the cell still
    // holds a bitmap.
    if (m_blank != 0) {
        dc->FillSolidRect(&m_position, RGB(0, 0, 0));
        return 2;
    }
    const CPoint origin = dc->GetViewportOrg();
    // The shift for the top margin applies to everything painted below and is undone at the end,
    // because DrawComponent's callers go on using the same context.
    if (m_topMarginFlag[0] != 0 || m_topMarginFlag[1] != 0)
        dc->SetViewportOrg(origin.x, origin.y + m_topMargin);
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(RootView());
    CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(ThumbnailIndex())) : nullptr;
    const int movie = instance != nullptr && instance->IsMPEG2DICOM() != 0 ? 1 : 0;
    // A movie is never also treated as a PDF, so at most one of the two marks is chosen.
    const int pdf = instance != nullptr && movie == 0 && instance->IsEncapsulatedPDF() != 0 ? 1 : 0;
    if (movie != 0 || pdf != 0) {
        dc->FillSolidRect(&m_position, RGB(0, 0, 0));
        DrawInstanceMark(dc, movie);
        // A movie or PDF cell shows its mark and the state marks, but neither the picture nor the
        // text component is drawn.
        m_state->Draw(dc);
    } else {
        // The picture is drawn at its own size: the rest of the cell stays black.
        dc->FillSolidRect(&m_position, RGB(0, 0, 0));
        // Walking backwards paints the component listed last first, so earlier ones lie on top.
        // Nested views are skipped here, as the root paints its cells itself with their own origin
        // and clip.
        for (int i = GetComponentCount() - 1; i >= 0; --i)
            if (CVUIComponent* component = GetUIComponent(i); component != nullptr && dynamic_cast<CVView*>(component) == nullptr)
                component->Draw(dc);
    }
    dc->SetViewportOrg(origin);
    return 2;
}

// The root takes a thumbnail index and folds it into the grid: index 23 with 20 cells goes to cell
// 3. A blank cell answers null even while its picture still holds a bitmap.
CVDib* CVThumbnailView::GetDib(int index)
{
    if (GetParent() != nullptr)
        return m_blank != 0 ? nullptr : m_picture->GetDib();
    CVThumbnailView* cell = GetCellView(index % std::max(m_cells, 1));
    return cell != nullptr ? cell->GetDib(index) : nullptr;
}

int CVThumbnailView::SetDibInfo(int cell, const _DISPLAY_INFO& info)
{
    // The root only passes the call on; a number without a cell view returns 0 and the info is
    // dropped.
    if (GetParent() == nullptr) {
        CVThumbnailView* view = GetCellView(cell);
        return view != nullptr ? view->SetDibInfo(cell, info) : 0;
    }
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(RootView());
    CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(ThumbnailIndex())) : nullptr;
    const bool mark = instance != nullptr && (instance->IsMPEG2DICOM() != 0 || instance->IsEncapsulatedPDF() != 0);
    const bool empty = info.dib == nullptr || info.dib->GetDimensions().cx <= 0;
    CVDib* held = m_picture->GetDib();
    // An empty result does not wipe out a picture that is already shown, and the call still
    // returns 2. Movies and PDFs are exempt, since their cell shows a mark instead of the picture.
    if (!mark && empty && held != nullptr && held->GetDimensions().cx > 0)
        return 2;
    // Accepting new info ends the blank state, otherwise DrawCell would go on painting black.
    m_blank = 0;
    m_picture->SetDibInfo(info);
    m_errorImage->SetDibInfo(info);
    return 2;
}

int CVThumbnailView::ReDrawView(int index)
{
    CVThumbnailView* root = RootView();
    CVWnd* window = CVThumbnailRelation::WndOf(root);
    if (window == nullptr || root == nullptr)
        return 2;
    // A negative index or a grid of one cell repaints the whole window, passing -1 and an empty
    // rectangle. Otherwise the index is a cell number, and one past the grid returns 0 without
    // painting.
    if (index < 0 || root->m_cells <= 1)
        window->DrawWindow(-1, CRect());
    else if (index < root->m_cells)
        window->DrawWindow(index, root->GetCellRectInView(index));
    else
        return 0;
    return 2;
}
