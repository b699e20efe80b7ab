/*
 * Shows a grid of thumbnail cells in one window and fills the cells under a dropped instance.
 * SetLayout discards the old cells, builds new ones through CreateCell and places them;
 * DropInstance finds cells by screen position, empties each with ResetCell and loads it with
 * FillCell. A cell's window, view, renderer and parameter set are tied together by a relation in
 * the relation manager, which is also handed the cell's data unit. Teardown therefore has a fixed
 * order, kept in FreeCell.
 */
#include "viewer/thumbnail/VAdvTNMonitor.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/SystemError.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRenderer.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>

namespace advtnmonitor {

// Pixels left between neighbouring cells and along the client edge.
constexpr int kGap = 2;
constexpr int kSizeFactor = 4;

} // namespace advtnmonitor

BEGIN_MESSAGE_MAP(CVAdvTNMonitor, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVAdvTNMonitor::Cell::Cell() = default;
// Defined here, where the cell's classes are included: the header only forward-declares them, and
// unique_ptr needs the complete type to delete its object.
CVAdvTNMonitor::Cell::~Cell() = default;

CVAdvTNMonitor::CVAdvTNMonitor(int monitorIndex) : m_monitorIndex(monitorIndex) {}

CVAdvTNMonitor::~CVAdvTNMonitor()
{
    // After OnDestroy the list is already empty and this does nothing; it matters for a monitor
    // whose window was not destroyed first.
    ClearCells();
}

const CVAdvTNMonitor::Cell* CVAdvTNMonitor::GetCell(int index) const
{
    return index >= 0 && index < GetCellCount() ? m_cells[static_cast<size_t>(index)].get() : nullptr;
}

void CVAdvTNMonitor::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(230, 230, 230));
}

BOOL CVAdvTNMonitor::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows that the background is done, since OnPaint fills the whole client area
    // itself; erasing first would only add flicker.
    return TRUE;
}

void CVAdvTNMonitor::OnDestroy()
{
    CWnd::OnDestroy();
    // Emptying the list here frees the cells while the monitor object is still whole, and leaves
    // nothing for the destructor to free twice.
    ClearCells();
}

void CVAdvTNMonitor::SetLayout(int columns, int rows)
{
    // An unchanged layout returns early, so the cells keep the series dropped on them; a changed
    // one starts with empty cells.
    if (columns == m_columns && rows == m_rows)
        return;
    m_columns = columns;
    m_rows = rows;
    ClearCells();
    // The monitor's window must exist by now, because CreateCell gives null without it. A cell
    // that cannot be made is skipped, so GetCellCount can be below columns times rows, and later
    // cells move up one index.
    for (int i = 0; i < columns * rows; ++i)
        if (std::unique_ptr<Cell> cell = CreateCell())
            m_cells.push_back(std::move(cell));
    PlaceCells();
}

void CVAdvTNMonitor::PlaceCells()
{
    if (m_columns <= 0 || m_rows <= 0 || GetSafeHwnd() == nullptr)
        return;
    using advtnmonitor::kGap;
    CRect client;
    GetClientRect(&client);
    // Gaps are not taken off the width first; the clipping below makes up for them. With 3 columns
    // in 300 pixels the width is 100, the cells start at 2, 104 and 206, and the last one ends at
    // 298 instead of 306.
    const int width = client.Width() / m_columns;
    const int height = client.Height() / m_rows;
    for (int i = 0; i < GetCellCount(); ++i) {
        // Cells run row by row: with 3 columns, index 4 lands in column 1 of row 1.
        const int column = i % m_columns;
        const int row = i / m_columns;
        CRect cell(client.left + kGap + column * (width + kGap), client.top + kGap + row * (height + kGap), 0, 0);
        cell.right = std::min(cell.left + width, client.right - kGap);
        cell.bottom = std::min(cell.top + height, client.bottom - kGap);
        if (CVThumbnailWnd* wnd = m_cells[static_cast<size_t>(i)]->wnd.get(); wnd != nullptr && wnd->GetSafeHwnd())
            wnd->MoveWindow(&cell, TRUE);
    }
}

std::unique_ptr<CVAdvTNMonitor::Cell> CVAdvTNMonitor::CreateCell()
{
    try {
        auto cell = std::make_unique<Cell>();
        cell->wnd = std::make_unique<CVThumbnailWnd>();
        // The child window needs this window as its parent. It starts with an empty rectangle and
        // gets its size from PlaceCells; all cells share one child id, so they are told apart by
        // index, not by id.
        if (GetSafeHwnd() == nullptr ||
            !cell->wnd->Create(nullptr, L"Thumnail", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), this, kCellId))
            return nullptr;
        cell->renderer = std::make_unique<CVThumbnailRenderer>();
        cell->view = std::make_unique<CVThumbnailView>();
        cell->paramSet = std::make_unique<CVThumbnailParamSet>();
        cell->paramSet->SetSizeFactor(advtnmonitor::kSizeFactor);
        // Without a relation manager the cell is still made, but relation stays 0, and FillCell
        // then refuses to load it.
        if (CVRelationManager* relations = vmonitorlookups::RelationManager())
            cell->relation = relations->CreateRelation(cell->wnd.get(), cell->view.get(), cell->renderer.get(),
                                                       cell->paramSet.get(), nullptr, nullptr);
        // FreeCell undoes these two attachments before the view and the renderer are deleted.
        cell->paramSet->Attach(cell->view.get());
        cell->paramSet->Attach(cell->renderer.get());
        return cell;
    } catch (...) {
        ZeltoTraceEx(L"\rCVAdvancedTNMonitor::CreateCell, Error : %d", static_cast<int>(GetLastError()));
        return nullptr;
    }
}

void CVAdvTNMonitor::FreeCell(Cell& cell)
{
    // The renderer stops first, so that it is not working on objects about to go. Then the links
    // are cut, the parameter set's and the relation's, and only after that are the linked objects
    // deleted. The data unit goes last, when nothing in the cell can still point to it.
    if (cell.renderer)
        cell.renderer->Stop();
    if (cell.paramSet) {
        cell.paramSet->Detach(cell.view.get());
        cell.paramSet->Detach(cell.renderer.get());
    }
    if (CVRelationManager* relations = vmonitorlookups::RelationManager(); relations != nullptr && cell.relation != 0)
        relations->DeleteRelation(cell.relation);
    cell.relation = 0;
    cell.renderer.reset();
    cell.view.reset();
    cell.paramSet.reset();
    if (cell.wnd && cell.wnd->GetSafeHwnd() != nullptr)
        cell.wnd->DestroyWindow();
    cell.wnd.reset();
    cell.dataUnit.reset();
}

void CVAdvTNMonitor::ClearCells()
{
    for (std::unique_ptr<Cell>& cell : m_cells)
        FreeCell(*cell);
    m_cells.clear();
}

void CVAdvTNMonitor::RedrawCells()
{
    // RDW_UPDATENOW paints before the call returns instead of leaving the paint message in the
    // queue.
    for (std::unique_ptr<Cell>& cell : m_cells)
        if (cell->wnd && cell->wnd->GetSafeHwnd() != nullptr)
            cell->wnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CVAdvTNMonitor::ResetCell(int index)
{
    if (index < 0 || index >= GetCellCount())
        return;
    Cell& cell = *m_cells[static_cast<size_t>(index)];
    cell.renderer->Stop();
    cell.view->ReDrawView(-1);
    cell.paramSet->Reset(-1);
    // The relation must let go of the data before dataUnit is reset at the end; the other way
    // round it would hold a pointer to a deleted unit, even during the redraw.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager(); relations != nullptr && cell.relation != 0)
        relations->SetData(cell.relation, nullptr, 0);
    if (cell.wnd->GetSafeHwnd() != nullptr)
        cell.wnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    cell.dataUnit.reset();
}

void CVAdvTNMonitor::DropInstance(CVDataInstanceInfo* instance, int x, int y)
{
    if (instance == nullptr)
        return;
    for (int i = 0; i < GetCellCount(); ++i) {
        Cell& cell = *m_cells[static_cast<size_t>(i)];
        CRect rect;
        if (cell.wnd->GetSafeHwnd() == nullptr)
            continue;
        // GetWindowRect gives screen coordinates, so x and y must be screen coordinates too.
        // PtInRect leaves out the right and bottom edges.
        cell.wnd->GetWindowRect(&rect);
        if (!rect.PtInRect(CPoint(x, y)))
            continue;
        ResetCell(i);
        if (!FillCell(cell, instance))
            ZeltoTraceEx(L"\rCVAdvancedTNMonitor::CreateData, Error : %d", static_cast<int>(GetLastError()));
    }
}

bool CVAdvTNMonitor::FillCell(Cell& cell, CVDataInstanceInfo* instance)
{
    try {
        cell.dataUnit = std::make_unique<CVDataUnit>(instance);
        CVRelationManager* relations = vmonitorlookups::RelationManager();
        if (relations == nullptr || cell.relation == 0)
            return false;
        // The relation gets a plain pointer while the cell keeps ownership, so the unit has to
        // outlive this link; ResetCell and FreeCell cut it first.
        relations->SetData(cell.relation, cell.dataUnit.get(), 0);
        cell.paramSet->Reset(-1);
        cell.renderer->Start();
        CRect client;
        cell.wnd->GetClientRect(&client);
        cell.wnd->SetPositionInfo(client, client);
        RECT position = client;
        cell.view->SetPosition(&position, 0);
        cell.view->SetViewLayout(1, 1, 1);
        cell.wnd->SetThumbnailCount(cell.dataUnit->GetNumOfInstance());
        // The first instance stands for the whole unit: its series decides the key object flag set
        // on thumbnail 0.
        CVDataInstanceInfo* first = cell.dataUnit->GetInstanceInfo(0);
        CVDataSeriesInfo* series = first != nullptr ? first->GetParentSeries() : nullptr;
        if (series == nullptr)
            return false;
        if (CVThumbnailParameter* thumbnail = cell.paramSet->GetThumbnail(0)) {
            int keyObject = series->IsKOSeries();
            thumbnail->SetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kKeyObject, 0), &keyObject,
                                nullptr);
        }
        _CALLERID caller;
        // The relation id tells the image request which cell it is made for. The request comes
        // last, once layout, count and parameters are set.
        caller.relationId = cell.relation;
        cell.dataUnit->GetRawImage(0, caller, 1, true, true);
        return true;
    } catch (...) {
        return false;
    }
}
