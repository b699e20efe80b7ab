// Page arithmetic over the view's images, the page-indicator strip and wheel scrolling.
#include "view2d/V2DView.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VWndCineControl.h"
#include "api/render2d/VWnd.h"
#include "view2d/V2DParamSet.h"
#include "view2d/Wnd2DFUTool.h"
#include "api/host/ViewCommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace v2dviewpaging {

// Turns the parameter set's layout and first image into pages, and pages into places on the
// indicator strip and back. Track, thumb and hit test are worked out afresh on each call from the
// stored view rectangle and the page numbers, so that rectangle has to be current. Going to a page
// and turning the wheel do not move the view directly: they write a signed number of images to the
// set's scroll parameter. The rest passes invalidation down to the child views, shapes drag
// distances and runs the cine bar.
std::uint64_t Id2D(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

} // namespace v2dviewpaging

int CV2DViewGeometry::PerPage(CV2DParamSet* set)
{
    int layout[2] = {0, 0};
    if (set->GetParam(v2dviewpaging::Id2D(corbant::kView2DPages, -1), layout, nullptr) != 2)
        return 0;
    const long long product = static_cast<long long>(layout[0]) * layout[1];
    // Multiplied in 64 bits so that an overflow can be seen. A product below 1 or beyond an int
    // gives 0, which callers take as no usable layout and must test before dividing by it.
    return product < 1 || product > 0x7fffffff ? 0 : static_cast<int>(product);
}

int CV2DViewGeometry::PageStart(CV2DParamSet* set)
{
    int start = 0;
    set->GetParam(v2dviewpaging::Id2D(corbant::kView2DFirstImage, -1), &start, nullptr);
    return std::max(start, 0);
}

int CV2DView::GetPageCount(int* remainder)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return -1;
    const int perPage = Geometry().PerPage(set);
    if (perPage < 1)
        return 0;
    // One image parameter per image of the data unit.
    const int images = set->GetImageCount();
    // The remainder is the place of the last image on the last page, counted from 0. With 4 per
    // page, 8 images make 2 pages and remainder 3, and 9 images make 3 pages and remainder 0. The
    // early returns above leave it unwritten.
    if (remainder != nullptr)
        *remainder = images < 1 ? 0 : (images - 1) % perPage;
    return images < 1 ? 0 : (images - 1) / perPage + 1;
}

int CV2DView::GetCurrentPage(int* remainder)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return -1;
    const int perPage = Geometry().PerPage(set);
    if (perPage < 1)
        return 0;
    const int start = Geometry().PageStart(set);
    if (remainder != nullptr)
        *remainder = start % perPage;
    // The first image need not begin a page: start 6 with 4 per page is page 1, with remainder 2.
    return start / perPage;
}

int CV2DView::GoToPage(int page)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (page < 0 || set == nullptr)
        return 2;
    // The scroll parameter takes a distance, not a target: from first image 5, page 2 at 4 per
    // page is 8 - 5 = 3 images forward, and an earlier page gives a negative number.
    const long long distance = static_cast<long long>(Geometry().PerPage(set)) * page - Geometry().PageStart(set);
    int images = static_cast<int>(std::clamp<long long>(distance, -0x7fffffff, 0x7fffffff));
    // The user's own page, as the wheel's and the keys' are.
    const CV2DParamSet::InputScroll input(set);
    set->SetParam(v2dviewpaging::Id2D(corbant::kView2DScroll, -1), &images, nullptr);
    return 2;
}

CRect CV2DView::GetPageIndicatorRect()
{
    const int width = GetPageIndicatorWidth();
    // The strip begins where the view rectangle ends, in the width that SetPosition took off. With
    // a window it runs the full client height instead of the view's.
    CRect strip(State().m_viewRect.right, State().m_viewRect.top, State().m_viewRect.right + width,
                State().m_viewRect.bottom);
    if (CVWnd* window = Geometry().PaneWindow()) {
        CRect client;
        window->GetClientRect(&client);
        strip.top = 0;
        strip.bottom = client.Height();
    }
    return strip;
}

int CV2DView::GetPageIndicatorUnit()
{
    CVWnd* window = Geometry().PaneWindow();
    if (window == nullptr)
        return 20;
    CRect screen;
    window->GetWindowRect(&screen);
    if (screen.IsRectEmpty())
        return 20;
    const float ratio = GetResRatio(screen.CenterPoint());
    return ratio == 0.0F ? 20 : static_cast<int>(20.0F * ratio);
}

CRect CV2DView::GetPageIndicatorTrack()
{
    const CRect strip = GetPageIndicatorRect();
    const int width = GetPageIndicatorWidth();
    const int unit = GetPageIndicatorUnit();
    const int centre = (strip.left + strip.right) / 2;
    // In a strip 24 wide and 600 high with unit 20, the track is 4 wide, begins 14 below the top
    // and ends at 600 - 20 - 4 = 576, clear of the page count.
    return CRect(centre - width / 12, strip.top + static_cast<int>((width - 4) * 0.7), centre + width / 12,
                 strip.bottom - unit - width / 6);
}

int CV2DView::GetPageThumbCentre()
{
    const CRect track = GetPageIndicatorTrack();
    const int pages = GetPageCount();
    // The clamp also turns the -1 of a missing parameter set into page 0.
    const int page = std::clamp(GetCurrentPage(), 0, std::max(pages - 1, 0));
    if (pages > 1 && page == pages - 1)
        return track.bottom;
    if (page <= 0)
        return track.top;
    // The first and last pages sit at the very ends of the track, the others in the middle of
    // their band. On a track from 100 to 500 with 4 pages, page 1 is at 100 + 100 + 50 = 250 and
    // page 3 at 500.
    const double step = static_cast<double>(track.Height()) / pages;
    return static_cast<int>(track.top + page * step) + static_cast<int>(step / 2);
}

CRect CV2DView::GetPageThumbRect()
{
    const CRect track = GetPageIndicatorTrack();
    const int side = std::max(0, GetPageIndicatorWidth() - 4);
    const int y = GetPageThumbCentre();
    const int centre = (track.left + track.right) / 2;
    // Right and bottom are counted from left and top, so an odd side such as 21 is not cut to 20
    // by the halving.
    return CRect(centre - side / 2, y - side / 2, centre - side / 2 + side, y - side / 2 + side);
}

int CV2DView::IsInPageIndicator(CPoint point)
{
    return GetPageIndicatorRect().PtInRect(point) ? 1 : 0;
}

// Only the height of the point counts; whether it lies on the strip at all is for
// IsInPageIndicator to tell. Points above or below the track give -1.
int CV2DView::GetPageAtPosition(CPoint point)
{
    const CRect track = GetPageIndicatorTrack();
    const int pages = GetPageCount();
    if (pages <= 0)
        return -1;
    const double step = static_cast<double>(track.bottom - track.top) / pages;
    const int y = point.y;
    for (int i = 0; i < pages; ++i) {
        const int band = static_cast<int>(track.top + i * step);
        if (y >= band && y < band + step)
            return i;
    }
    // The bands exclude their lower edge, so a point exactly on the track's bottom leaves the loop
    // without a match and is given to the last page here.
    const int last = static_cast<int>(track.top + (pages - 1) * step);
    if (y < last || y > track.bottom)
        return -1;
    return pages - 1;
}

int CV2DView::WheelScroll(short delta, int mode)
{
    (void)GetParent();
    const CSize layout = GetViewLayout();
    // The sign bit decides: a negative delta goes forward through the images, a positive one or 0
    // goes back.
    const int direction = (static_cast<unsigned short>(delta) & 0x8000) != 0 ? 1 : -1;
    int images = 0;
    // In a layout of 2 rows and 3 columns the modes 0, 1 and 2 move by 1, 3 and 6 images. Mode 3
    // leaves at once and skips the cine refresh; an unknown mode still sends a scroll of 0.
    switch (mode) {
    case 0:
        images = direction;
        break;
    case 1:
        images = direction * static_cast<int>(layout.cy);
        break;
    case 2:
        images = direction * static_cast<int>(layout.cx * layout.cy);
        break;
    case 3:
        return WheelSequence(delta);
    default:
        break;
    }
    if (CV2DParamSet* set = Geometry().GetRelatedParamSet()) {
        const CV2DParamSet::InputScroll input(set);
        set->SetParam(v2dviewpaging::Id2D(corbant::kView2DScroll, -1), &images, nullptr);
    }
    if (IsShowCineControl() != 0)
        RefreshCineControl(1);
    return 2;
}

int CV2DView::WheelSequence(short delta)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    int direction = (static_cast<unsigned short>(delta) & 0x8000) != 0 ? 1 : -1;
    return set->SetParam(v2dviewpaging::Id2D(corbant::kLayoutScrollPane, -1), &direction, nullptr);
}

int CV2DView::SetViewRectAndCellSize(int left, int top, int right, int bottom)
{
    CRect rect(left, top, right, bottom);
    State().m_viewRect = rect;
    State().m_outerRect2D = rect;
    // The position has to be set before the cell is worked out, because a single cell is read back
    // from it further down.
    SetPosition(&rect, 1);
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (set == nullptr)
        return 2;
    const CSize layout = GetViewLayout();
    const int rows = std::max(1, static_cast<int>(layout.cx));
    const int cols = std::max(1, static_cast<int>(layout.cy));
    // A single cell is the one the position placed the image in, inside the border.
    RECT cell = rows * cols == 1 ? RECT(GetCellRect())
                                 : RECT{0, 0, std::max(0, (right - 2 * cols - left - 2) / cols),
                                        std::max(0, (bottom - 2 * rows - top - 2) / rows)};
    // In a layout only the cell's size is sent, with its corner at 0. For a view from 0 to 800
    // with 2 columns the width is (800 - 4 - 0 - 2) / 2 = 397.
    set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewRectChanged, -1), &cell, nullptr);
    return 2;
}

int CV2DView::DampDragDelta(int delta)
{
    if (std::abs(delta) < 3)
        return delta;
    // Larger movements are cut to a third plus 3, with the sign kept: 30 becomes 13 and -30
    // becomes -13, while 2 stays 2.
    return delta < 0 ? delta / 3 - 3 : delta / 3 + 3;
}

int CV2DView::DominantDragDelta(POINT* point)
{
    if (point == nullptr)
        return 0;
    if (std::abs(point->y) >= std::abs(point->x))
        return point->y;
    // The turned sign is also written to the caller's point: (10, -4) answers -10 and leaves (-10,
    // -4). On a tie the vertical distance wins.
    point->x = -point->x;
    return point->x;
}

int CV2DView::InvalidateCells(int index, int keepCine)
{
    const int start = GetSubViewStart();
    if (index != -1) {
        if (start >= 0)
            if (auto* child = dynamic_cast<CV2DView*>(GetComponent(index + start)))
                child->InvalidateCells(-1, keepCine);
        return 2;
    }
    // Index -1 means this view and all below it. The recursion ends at a view with at most one
    // child, which marks its own image invalid and, unless asked to keep it, erases the cine.
    if (start < 0 || GetChildViewCount() <= 1) {
        State().m_imageInvalid = 1;
        if (keepCine == 0 && State().GetCineControl() != nullptr)
            State().GetCineControl()->EraseCine();
        return 2;
    }
    for (int i = start; i < GetComponentCount(); ++i)
        if (auto* child = dynamic_cast<CV2DView*>(GetComponent(i)))
            child->InvalidateCells(-1, keepCine);
    return 2;
}

int CV2DView::SetSavedLayout(int rows, int cols)
{
    State().m_nSavedRows = rows;
    State().m_nSavedCols = cols;
    return 2;
}

void CV2DViewGeometry::GetSavedLayout(int& rows, int& cols) const
{
    rows = m_state.m_nSavedRows;
    cols = m_state.m_nSavedCols;
}

int CV2DView::IsCinePlaying()
{
    return GetCineFlag() != 0 || (State().GetCineControl() != nullptr && State().GetCineControl()->IsPlaying() != 0)
               ? 1
               : 0;
}

int CV2DViewGeometry::PlayCine(int on)
{
    auto* bar = dynamic_cast<CVWndCineControl*>(View().GetWndCineControl());
    // Only playing may bring up a missing bar; stopping without one answers 0.
    if (bar == nullptr && on != 0)
        if (auto* tool = dynamic_cast<CVWnd2DFUTool*>(GetRelatedToolWindow())) {
            // The bar comes as from the pane's own cine button, whose picture shows it on.
            unsigned char cine = 1;
            tool->Process(corbant::kFUToolCine, &cine, nullptr);
            // Asked for again because the tool's command may have made the bar only now.
            bar = dynamic_cast<CVWndCineControl*>(View().GetWndCineControl());
        }
    if (bar == nullptr)
        return 0;
    return on != 0 ? bar->StartPlaying() : bar->StopPlaying();
}
