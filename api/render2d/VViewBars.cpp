// The view's operations that reach outside its cells: the cursor of the current tool and the
// cine and batch bars in the strip at the top of the view.
#include "api/render2d/VView.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/BatchBarCommands.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndBatchControl.h"
#include "api/render2d/VWndCineControl.h"
#include "ui/WinStyles.h"
#include "ui/Wnd.h"

#include <memory>

namespace vviewbars {

constexpr unsigned int kCellRect = 10115;

struct CursorEntry {
    UINT group;
    UINT tool;
    WORD cursor;
};

// Tool 0 stands for every tool of its group.
constexpr CursorEntry kCursors[] = {
    {10100, 10101, 30019}, {10100, 10102, 303},   {10100, 10103, 304},   {10100, 10104, 307},
    {10100, 10111, 305},   {10100, 10114, 306},   {10100, 10115, 30058}, {10100, 10117, 30054},
    {10100, 10125, 350},   {10100, 10141, 30072}, {10100, 10142, 30073}, {10100, 10143, 30071},
    {10100, 10156, 30102}, {10100, 10199, 336},   {10300, 10301, 342},   {10300, 10309, 342},
    {10300, 10302, 344},   {10300, 10308, 344},   {10300, 10310, 344},   {10300, 10303, 345},
    {10300, 10306, 345},   {10300, 10304, 343},   {10300, 10307, 343},   {10500, 10501, 349},
    {10500, 10505, 349},   {10500, 10502, 326},   {10500, 10503, 327},   {10500, 10504, 16125},
    {10500, 10506, 325},   {10500, 10507, 325},   {10700, 10701, 334},   {10700, 10702, 335},
    {10700, 10704, 325},   {10700, 10705, 325},   {11200, 0, 383},       {12300, 12301, 30086},
    {12900, 12901, 334},   {12900, 12902, 335},
};

// Scans the table in order and takes the first match. Group 11200 has one row with tool 0, so
// (11200, 7) gives 383, while (10100, 9) matches no row and gives 0, which ChangeCursor reads as
// no cursor.
WORD CursorOf(UINT group, UINT tool)
{
    for (const CursorEntry& entry : kCursors)
        if (entry.group == group && (entry.tool == tool || entry.tool == 0))
            return entry.cursor;
    return 0;
}

// Finds the window of the root view rather than of this cell, because the bars are created as its
// children and the cursor is set on it. The result is null when the relation manager or the root
// view is missing, so callers must test it.
CVWnd* RootWindow(CVView* view)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* root = dynamic_cast<CVView*>(view->GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

// Takes the owner by reference so that the member itself ends up null and a second call does
// nothing.
void DestroyBar(std::unique_ptr<CWnd>& bar)
{
    if (bar == nullptr)
        return;
    // The handle may already be gone, for instance with its parent window, or may never have
    // existed because Create failed; then just the object is freed.
    if (::IsWindow(bar->GetSafeHwnd()))
        bar->DestroyWindow();
    bar.reset();
}

} // namespace vviewbars

int CVView::ChangeCursor(UINT group, UINT tool)
{
    CVWnd* window = vviewbars::RootWindow(this);
    if (window == nullptr)
        return 0;
    const WORD cursor = vviewbars::CursorOf(group, tool);
    // In groups 10300 and 12300 a tool without a cursor still counts as handled: (10300, 10305)
    // returns 1 and leaves the pointer as it was, whereas (10500, 10508) returns 0.
    if (cursor == 0)
        return group == 10300 || group == 12300 ? 1 : 0;
    window->ChangeMouseCursor(cursor, GetLibraryInstance());
    return 1;
}

int CVView::PrepareCineControl(int show, int mode)
{
    // The old state is kept because the height changes below depend on whether the batch bar held
    // the strip before this call.
    const int batchWasShown = m_batchShown;
    m_batchShown = 0;
    if (m_batchBar != nullptr && ::IsWindow(m_batchBar->GetSafeHwnd()))
        m_batchBar->ShowWindow(SW_HIDE);
    vviewbars::DestroyBar(m_cineBar);
    // Reduced to 0 or 1 so that the comparison with m_cineShown sees real changes: a show of 5
    // while the bar is up is no change.
    const int shown = show != 0 ? 1 : 0;
    CString name;
    GetFUName(name);
    if (shown != m_cineShown) {
        m_cineShown = shown;
        m_cinePlayStatus = 0;
        CRect rect = CalRealViewRect(CRect());
        // A cine bar that replaces a visible batch bar reuses its strip, so no further height is
        // taken. Otherwise, with a strip of 30, showing moves a bottom of 500 to 470.
        if (batchWasShown == 0)
            rect.bottom += shown != 0 ? -m_cineSpace : m_cineSpace;
        SetPosition(&rect, 1);
        auto* root = dynamic_cast<CVView*>(GetRoot());
        // The cell rectangle goes into the root view's parameter set, and just when the bar
        // changes between shown and hidden.
        if (IVParameter* params = root != nullptr ? root->GetParameterSet() : nullptr) {
            RECT cell = GetCellRect();
            params->SetParam(CVParamIDGen::GenID(CString(), 0, vviewbars::kCellRect, -1), &cell, nullptr);
        }
    } else if (batchWasShown != 0 && name == L"MPR") {
        // The cine state stays the same here, but the batch bar has just been hidden, so its strip
        // is given back.
        CRect rect = CalRealViewRect(CRect());
        rect.bottom += m_cineSpace;
        SetPosition(&rect, 1);
    }
    if (shown != 0)
        ShowCineControl(mode);
    return 2;
}

int CVView::ShowCineControl(int mode)
{
    CVWnd* window = vviewbars::RootWindow(this);
    if (window == nullptr)
        return 0;
    vviewbars::DestroyBar(m_cineBar);
    // The batch is the one last passed to PrepareBatchControl; without one the bar starts with 0
    // frames.
    const int frames = m_uiBatch != nullptr ? m_uiBatch->GetValidBatchNumber() : 0;
    auto owned = std::make_unique<CVWndCineControl>(this, mode, frames);
    CVWndCineControl* bar = owned.get();
    // The member owns the bar before Create runs, and the raw pointer stays valid because the move
    // hands over the same object. A failed Create can then be undone through DestroyBar.
    m_cineBar = std::move(owned);
    const CRect strip(m_position.left, m_position.top, m_position.right, m_position.top + m_cineSpace);
    if (!bar->Create(nullptr, L"Cine Control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, strip, window,
                     CVWndCineControl::kControlId))
        vviewbars::DestroyBar(m_cineBar);
    // Leaves keyboard input with the root window instead of the new bar.
    window->SetFocus();
    return 2;
}

int CVView::RefreshCineControl(int mode)
{
    // A view with several cells passes the call down and leaves its own bar alone; each
    // single-cell view below refreshes its own. Missing sub views are skipped.
    if (m_cellCount > 1) {
        for (int cell = 0; cell < m_cellCount; ++cell)
            if (CVView* sub = GetSubView(cell))
                sub->RefreshCineControl(mode);
        return 2;
    }
    if (m_cineShown != 0)
        if (auto* bar = dynamic_cast<CVWndCineControl*>(m_cineBar.get()))
            bar->Refresh(1);
    return 2;
}

// Walks the component tree depth first and returns how many cines were playing or had a recording
// pending, nested views included.
int CVView::StopCellCines()
{
    int stopped = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVComposite* child = GetComponent(i);
        if (auto* cine = dynamic_cast<CVUICineControl*>(child)) {
            // The state is read before StopCine, since a stopped cine could no longer be counted.
            stopped += cine->IsPlaying() != 0 || cine->IsRecordPending() != 0 ? 1 : 0;
            cine->StopCine();
        } else if (auto* cell = dynamic_cast<CVView*>(child)) {
            stopped += cell->StopCellCines();
        }
    }
    return stopped;
}

int CVView::SaveCineImage()
{
    auto* bar = dynamic_cast<CVWndCineControl*>(m_cineBar.get());
    return m_cineShown != 0 && bar != nullptr ? bar->CineDICOMSave() : 0;
}

int CVView::PrepareBatchControl(CVUIBatch* batch, UINT command)
{
    // Stored before the early return below, so even a hide command for a hidden bar changes the
    // batch ShowCineControl counts.
    m_uiBatch = batch;
    const int before = m_batchShown;
    switch (command) {
    case corbant::kBatchBarShow1: case corbant::kBatchBarShow2: case corbant::kBatchBarShow3:
    case corbant::kBatchBarShow4: case corbant::kBatchBarShow5: case corbant::kBatchBarShow6:
        m_batchShown = 1;
        break;
    case corbant::kBatchBarHide1: case corbant::kBatchBarHide2: case corbant::kBatchBarHide3:
    case corbant::kBatchBarHide4: case corbant::kBatchBarHide5: case corbant::kBatchBarHide6:
        if (m_batchShown == 0)
            return 2;
        m_batchShown = 0;
        break;
    // Any other command keeps the shown state and goes on to rebuild the bar for the given batch.
    default:
        break;
    }
    vviewbars::DestroyBar(m_batchBar);
    CRect rect = CalRealViewRect(CRect());
    // The height changes just when the bar appears or disappears, so a repeated show command takes
    // nothing more. On hiding, the strip is kept if the cine bar still uses it.
    if (m_batchShown != 0 && before == 0)
        rect.bottom -= m_cineSpace;
    else if (m_batchShown == 0 && before != 0 && m_cineShown == 0)
        rect.bottom += m_cineSpace;
    SetPosition(&rect, 0);
    CVWnd* window = vviewbars::RootWindow(this);
    if (m_batchShown != 0 && window != nullptr) {
        auto owned = std::make_unique<CVWndBatchControl>();
        CVWndBatchControl* bar = owned.get();
        m_batchBar = std::move(owned);
        const CRect strip(m_position.left, m_position.top, m_position.right, m_position.top + m_batchSpace);
        if (bar->Create(nullptr, L"Batch Control", WS_CHILD | WS_VISIBLE, strip, window, CVWndBatchControl::kControlId))
            bar->SetBatchUI(batch);
        else
            vviewbars::DestroyBar(m_batchBar);
        ReDrawView(-1);
    }
    return 2;
}

int CVView::UpdateBatchValue()
{
    auto* bar = dynamic_cast<CVWndBatchControl*>(m_batchBar.get());
    if (m_batchShown != 0 && bar != nullptr)
        bar->UpdateValue();
    return 2;
}
