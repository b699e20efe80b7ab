// What the thumbnail bar asks of its window: paging one thumbnail at a time, the series
// scrolled to the front, the cell under a point, and a click that shows the thumbnail's series
// (or image) in the current pane.
#include "viewer/thumbnail/VThumbnailWnd.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "base/SystemError.h"
#include "ui/ListCtrl.h"
#include "api/host/LayoutQueryIds.h"
#include "viewer/module/ViewerTextIds.h"

namespace thumbnailwndinput {

// Both open commands are followed by kApplyLayout with null arguments: the first names what to
// show, the second has the layout manager apply it.
constexpr UINT kOpenSeries = 1002;
constexpr UINT kOpenInstance = 1007;
constexpr UINT kApplyLayout = 1000;

} // namespace thumbnailwndinput

// A negative count is taken as 0. Only the window's own counters change here; the first index held
// by the parameter set stays as it is.
void CVThumbnailWnd::SetThumbnailCount(int count)
{
    m_count = count < 0 ? 0 : count;
    m_currentIndex = 0;
}

// The scroll position lives in the parameter set, so the paging and index methods ask here instead
// of trusting m_currentIndex. Without a parameter set of the expected type the position counts as
// 0.
int CVThumbnailWnd::GetFirstIndex()
{
    auto* set = dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(this));
    return set != nullptr ? set->GetFirstIndex() : 0;
}

// Paging forward stops once the last page of cells is full, so the last thumbnails still show
// when the grid holds fewer than ten.
int CVThumbnailWnd::PageCells()
{
    // The fallback of 1 covers a missing view and a grid without cells, so that with 5 thumbnails
    // the last first index is 4 and not 5.
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    return view != nullptr && view->GetCellCount() > 0 ? view->GetCellCount() : 1;
}

// With 12 thumbnails and 10 cells, forward is possible from first index 0 or 1 and ends at 2. With
// fewer thumbnails than cells the difference is negative and forward gives 0. Backward only needs
// a first index of at least 1.
int CVThumbnailWnd::CanPage(int forward)
{
    const int first = GetFirstIndex();
    return forward != 0 ? (first < m_count - PageCells() ? 1 : 0) : (first >= 1 ? 1 : 0);
}

// The parameter set is given a relative step, not a target index, so a caller that knows the
// target must subtract GetFirstIndex first. Without a parameter set nothing happens.
void CVThumbnailWnd::ScrollBy(int delta)
{
    if (IVParameter* set = CVThumbnailRelation::ParamSetOf(this))
        set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kScroll, -1), &delta, nullptr);
}

void CVThumbnailWnd::PageBack()
{
    // Read afresh because m_currentIndex may no longer match the position in the parameter set.
    m_currentIndex = GetFirstIndex();
    if (m_currentIndex < 1)
        return;
    --m_currentIndex;
    ScrollBy(-1);
}

void CVThumbnailWnd::PageForward()
{
    m_currentIndex = GetFirstIndex();
    // The same limit as in CanPage(1); the two must change together, or a page button could be
    // enabled for a step that is refused here.
    if (m_currentIndex >= m_count - PageCells())
        return;
    ++m_currentIndex;
    ScrollBy(1);
}

// Walks the instances of the data unit and takes the first one whose parent series has this UID,
// ignoring case. The instance's position serves as the thumbnail index. An unknown UID leaves the
// index and the scroll position alone.
void CVThumbnailWnd::SelectSeries(CString seriesUID)
{
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    if (unit == nullptr)
        return;
    for (int i = 0; i < unit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        if (series == nullptr || series->GetSeriesUID(0, -1).CompareNoCase(seriesUID) != 0)
            continue;
        m_currentIndex = i;
        // For a match at 7 while 3 is the first index, the step is 4; a match before the first
        // index gives a negative step and scrolls back.
        ScrollBy(i - GetFirstIndex());
        return;
    }
}

// The result counts cells on the visible page. It becomes a thumbnail index only after the first
// index is added; -1 stands for no view.
int CVThumbnailWnd::CellAt(CPoint point)
{
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    return view != nullptr ? view->CellAtPoint(point) : -1;
}

int CVThumbnailWnd::GetIndexAtClickPoint()
{
    const int cell = CellAt(m_rightClick);
    // Cell 2 with first index 5 gives 7. A miss has to stay -1, since adding the first index to it
    // would name a real thumbnail, here 4.
    return cell >= 0 ? cell + GetFirstIndex() : -1;
}

CVDataSeriesInfo* CVThumbnailWnd::GetSeriesAtClickPoint()
{
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    const int index = GetIndexAtClickPoint();
    // The index is used as a series position in the base study, while GetInstanceAtClickPoint uses
    // the same index as an instance position in the data unit.
    return study != nullptr && index >= 0 ? study->GetSeriesInfo(index) : nullptr;
}

CVDataInstanceInfo* CVThumbnailWnd::GetInstanceAtClickPoint()
{
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    const int index = GetIndexAtClickPoint();
    return unit != nullptr && index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
}

// The number counts from the first thumbnail shown, so 2 with first index 5 opens instance 7.
// Gives 1 once both layout commands were issued, and 0 without a view, a data unit, a layout
// manager or an instance at that position.
int CVThumbnailWnd::OpenThumbnailInstance(int number)
{
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataInstanceInfo* instance = unit != nullptr && GetView() != nullptr
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(number + GetFirstIndex()))
                                       : nullptr;
    if (instance == nullptr || layout == nullptr)
        return 0;
    // Opens on the monitor of this window, whereas OpenAtPressedCell uses the frame index it asks
    // the layout manager for.
    int monitor = OwnMonitor();
    layout->ApplyDataLayout(thumbnailwndinput::kOpenInstance, instance, nullptr, &monitor);
    layout->ApplyDataLayout(thumbnailwndinput::kApplyLayout, nullptr, nullptr, nullptr);
    return 1;
}

void CVThumbnailWnd::Reset()
{
    // An exception from any step ends the reset at that point and is traced, not passed on to the
    // caller.
    try {
        m_dragImages.reset();
        if (m_dragList && m_dragList->GetSafeHwnd() != nullptr)
            m_dragList->DeleteAllItems();
        // The cells are blanked before the redraw below, so that the redraw already shows them
        // empty.
        if (auto* view = dynamic_cast<CVThumbnailView*>(GetView()))
            for (int cell = 0; cell < view->GetCellCount(); ++cell)
                view->SetCellBlank(cell, 1);
        if (GetSafeHwnd() != nullptr)
            RedrawWnd(-1, CRect());
        m_pressedCell = -1;
        m_count = 0;
        m_currentIndex = 0;
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailWnd::Reset Failed, Error : %d", static_cast<int>(GetLastError()));
    }
}

void CVThumbnailWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on the page strip only starts a page drag. It leaves m_pressed and m_pressedCell
    // untouched and skips the base class; OnLButtonUp ends it through m_pageDrag.
    if (OnPageStrip(point)) {
        m_pageDrag = 1;
        return;
    }
    m_pressed = 1;
    m_pressedCell = CellAt(point);
    CVWnd::OnLButtonDown(flags, point);
}

void CVThumbnailWnd::OnRButtonDown(UINT flags, CPoint point)
{
    // Kept in client coordinates for GetIndexAtClickPoint, which works out the cell only when it
    // is asked.
    m_rightClick = point;
    CVWnd::OnRButtonDown(flags, point);
}

void CVThumbnailWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pageDrag != 0) {
        ShowPageAt(point);
        m_pageDrag = 0;
        return;
    }
    // Released first, so that a drop that fails half way never leaves the mouse captured.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CVWnd::OnLButtonUp(flags, point);
    // In a dialog the press is a drag whose drop the dialog places.
    auto* bar = dynamic_cast<CVThumbnailContainer*>(m_bar);
    // The parent counts as the dialog only while the bar is embedded and has a window; otherwise
    // the release is handled here as a drop or a click.
    CWnd* dialog =
        bar != nullptr && bar->IsEmbedded() != 0 && bar->GetSafeHwnd() != nullptr ? bar->GetParent() : nullptr;
    if (dialog != nullptr && m_pressed != 0) {
        EndDragItem();
        m_pressed = 0;
        CPoint screen = point;
        ClientToScreen(&screen);
        // SendMessage returns only after the dialog has handled the drop. The cell is -1 when the
        // press hit none, and screen coordinates can be negative on a desktop with several
        // monitors, so the receiver has to read the packed halves as signed.
        dialog->SendMessage(kEmbeddedRelease, static_cast<WPARAM>(m_pressedCell), MAKELPARAM(screen.x, screen.y));
        return;
    }
    const CString key = EndDragItem();
    CRect own;
    GetWindowRect(&own);
    CPoint screen = point;
    ClientToScreen(&screen);
    // Only a release outside this window is a drop. A drag let go inside it counts as a click, and
    // it opens the cell that was pressed, not the one under the release point.
    if (!key.IsEmpty() && !own.PtInRect(screen))
        DropAt(screen, key);
    else if (m_pressed != 0 && m_pressedCell >= 0)
        OpenAtPressedCell();
    m_pressed = 0;
}

// A click shows the thumbnail in the current pane unless the monitor is laid out by a
// dimension or a prepared layout.
void CVThumbnailWnd::OpenAtPressedCell()
{
    using namespace thumbnailwndinput;
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    auto* set = dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(this));
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (unit == nullptr || set == nullptr || layout == nullptr)
        return;
    // Pressed cell 3 with first index 10 gives 13, which is refused unless there are at least 14
    // thumbnails; cells behind the last thumbnail open nothing.
    const int index = m_pressedCell + set->GetFirstIndex();
    if (index >= set->GetThumbnailCount())
        return;
    int frame = -1;
    layout->GetValue(corbant::kQueryFrameIndex, &frame, m_bar != nullptr ? m_bar->GetParent() : nullptr);
    CString name;
    CString dimension;
    if (CVParamLayout* parameters = layout->GetParamLayout()) {
        parameters->GetParam(CVParamLayout::kISLayoutName, 0, &frame, &name);
        parameters->GetParam(CVParamLayout::kLayoutExtra, 0, &frame, &dimension);
    }
    if (name == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice) || !dimension.IsEmpty())
        return;
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
    if (instance == nullptr)
        return;
    // Mode 1 opens the single instance, any other mode its whole series. The frame index is the
    // fourth argument for an instance but the third for a series, which is named by a pointer to
    // its UID.
    if (set->GetMode() == 1) {
        layout->ApplyDataLayout(kOpenInstance, instance, nullptr, &frame);
    } else {
        CVDataSeriesInfo* series = instance->GetParentSeries();
        CString uid = series != nullptr ? series->GetSeriesUID(0, -1) : CString();
        layout->ApplyDataLayout(kOpenSeries, &uid, &frame, nullptr);
    }
    layout->ApplyDataLayout(kApplyLayout, nullptr, nullptr, nullptr);
    // The capture list follows the study shown.
    CVDataSeriesInfo* series = instance->GetParentSeries();
    // Capture sets are selected by study UID, so the set has to be stored under that name to be
    // found.
    if (auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
        captures != nullptr && series != nullptr)
        captures->SelectCaptureSet(series->GetStudyUID());
}

BOOL CVThumbnailWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    const BOOL handled = CVWnd::OnMouseWheel(flags, delta, point);
    // Updated after the base class has handled the wheel, so that the buttons reflect the position
    // after the scroll.
    if (auto* bar = dynamic_cast<CVThumbnailContainer*>(m_bar))
        bar->UpdateScrollButtons();
    return handled;
}
