// The small operations of a virtual monitor over its panes and toolbars.
#include "viewer/vmonitor/monitor/VMonitorPanes.h"

#include "api/render2d/VFunctionUnit.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutQueryIds.h"

#include <algorithm>
#include <cwchar>

namespace vvirtualmonitorpanes {

// Answers questions about a monitor's panes and toolbars and passes commands on to them, mostly by
// walking m_arrPane or m_arrToolBar in order. Lookups return the first match or null, and the
// walks that touch a toolbar's window directly skip toolbars without one. SetLoadingStatus goes
// further: it also unbinds the views and gives up the data unit in m_core. FitCellColumns works
// from the saved pane records instead of the live panes, and SetCurrentTool reaches each pane's
// state variables through its window's relation ID.
CString UnitNameOfPane(CVWindowPane* pane)
{
    CString name;
    pane->GetValue(corbant::kQueryUnitNameOfWindow, &name, nullptr);
    return name;
}

// The right and bottom edges lie outside: with left 0 and right 100, x = 99 is in and x = 100 is
// not. Two rectangles that share an edge therefore never both claim a point.
bool ContainsPoint(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace vvirtualmonitorpanes

// An index below 0 or at or above the pane count gives null, so callers have to test the result.
CVWindowPane* CVMonitorPanes::GetPane(int index)
{
    return index >= 0 && index < m_monitor.GetPaneCount() ? m_core.m_arrPane[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

CVWindowPane* CVMonitorPanes::FindPaneOf(int paneKey)
{
    for (const auto& pane : m_core.m_arrPane)
        if (pane->GetPaneID() == paneKey)
            return pane.get();
    return nullptr;
}

// Compares the name each pane reports for its unit. A pane that fills in no name counts as having
// an empty one, so searching for an empty name finds the first such pane.
CVWindowPane* CVMonitorPanes::FindPaneByFUName(CString name)
{
    for (const auto& pane : m_core.m_arrPane)
        if (vvirtualmonitorpanes::UnitNameOfPane(pane.get()) == name)
            return pane.get();
    return nullptr;
}

// Returns 1 for a hit and 0 otherwise. The frame number is checked first, because the same x and y
// can occur on a frame this monitor has no entry for.
int CVMonitorPanes::HitTest(int x, int y, int frame)
{
    bool onFrame = false;
    for (int entry = 0; entry < m_monitor.GetInfo().GetCount(); ++entry)
        onFrame = onFrame || m_monitor.GetInfo().GetPaneID(entry) == frame;
    if (!onFrame)
        return 0;
    for (const auto& pane : m_core.m_arrPane)
        if (pane->HitTest(POINT{x, y}) != 0)
            return 1;
    for (const auto& toolbar : m_core.m_arrToolBar) {
        if (toolbar->GetSafeHwnd() == nullptr)
            continue;
        RECT rect{0, 0, 0, 0};
        toolbar->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while x and y are compared as client coordinates
        // of the toolbar's parent, so the rectangle is converted first.
        if (CWnd* parent = toolbar->GetParent())
            parent->ScreenToClient(&rect);
        if (vvirtualmonitorpanes::ContainsPoint(rect, x, y))
            return 1;
    }
    return 0;
}

void CVMonitorPanes::MovePanes(const RECT* rect)
{
    // A null rectangle moves the panes to an empty one at the origin.
    const RECT target = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    for (const auto& pane : m_core.m_arrPane)
        pane->Move(target, 0);
}

void CVMonitorPanes::ResetPanes()
{
    for (const auto& pane : m_core.m_arrPane)
        pane->ApplyLayoutInfo();
}

int CVMonitorPanes::RedrawPanes()
{
    for (const auto& pane : m_core.m_arrPane)
        pane->Redraw();
    return 1;
}

int CVMonitorPanes::SetPanesBusy(int busy)
{
    for (const auto& pane : m_core.m_arrPane)
        if (CVWnd* view = pane->GetWnd())
            view->SetBusy(busy);
    return 1;
}

// One pane in any of the three states tested below is enough for 0. Panes without a window are
// passed over, so a monitor with no panes answers 1.
int CVMonitorPanes::IsLoadingFinished()
{
    for (const auto& pane : m_core.m_arrPane)
        if (CVWnd* view = pane->GetWnd()) {
            const int state = view->GetSeriesMatchingStatus();
            if (state == CVWnd::kNoImage || state == CVWnd::kNoMatchingSeries || state == CVWnd::kAutoLayoutPicker)
                return 0;
        }
    return 1;
}

// Gives the status to the toolbars and panes first, then lets go of the data unit. Without a data
// unit it ends after the panes, leaving the tool, the display parameters and the relations as they
// were.
void CVMonitorPanes::SetLoadingStatus(int status)
{
    m_core.m_nLoadingStatus = status;
    for (const auto& toolbar : m_core.m_arrToolBar) {
        toolbar->UpdateStudyItem(7, CString(), CString());
        // Only this status disables the toolbars, and no other status enables them again here;
        // EnableToolbars does that.
        if (status == CVWnd::kAutoLayoutPicker && toolbar->GetSafeHwnd() != nullptr)
            toolbar->EnableWindow(FALSE);
    }
    for (const auto& pane : m_core.m_arrPane)
        pane->SetPaneState(status);
    if (m_core.m_pDataUnit == nullptr)
        return;
    m_monitor.SetCurrentTool(0, 0, 0);
    m_monitor.ResetDisplayParams();
    // The views are unbound before the data unit is removed, so that no relation still refers to
    // it afterwards.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        for (const auto& unit : m_core.m_arrFU)
            if (CVView* view = unit->GetView(0))
                relations->SetData(view->GetRelationID(), nullptr, 0);
    if (IVDataManager* data = vmonitorlookups::DataManager())
        data->RemoveDataUnit(m_core.m_pDataUnit);
    m_core.m_pDataUnit = nullptr;
}

void CVMonitorPanes::SetActive(int active)
{
    for (const auto& toolbar : m_core.m_arrToolBar)
        toolbar->SetActiveLook(active);
}

void CVMonitorPanes::EnableToolbars(int enable)
{
    for (const auto& toolbar : m_core.m_arrToolBar)
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->EnableWindow(enable != 0 ? TRUE : FALSE);
}

int CVMonitorPanes::RedrawToolbars()
{
    // Toolbars without a window are skipped, since Win32 takes a null handle in RedrawWindow to
    // mean the desktop. RDW_UPDATENOW makes the painting happen before the call returns.
    for (const auto& toolbar : m_core.m_arrToolBar)
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 1;
}

void CVMonitorPanes::UpdateToolbars()
{
    for (const auto& toolbar : m_core.m_arrToolBar)
        toolbar->RefreshLayout();
}

void CVMonitorPanes::UpdateSequenceList(CString sequenceUID)
{
    for (const auto& toolbar : m_core.m_arrToolBar)
        toolbar->UpdateSequenceList(sequenceUID);
}

CString CVMonitorPanes::GetToolbarName(int index)
{
    // The layout manager asks for toolbar 0 of monitors that may have none.
    // The title without the padding it is drawn with.
    const CVWndVMToolBar* toolbar = GetToolbar(index);
    CString name = toolbar != nullptr ? toolbar->GetTitle() : CString();
    name.TrimLeft();
    return name;
}

CVWndVMToolBar* CVMonitorPanes::GetToolbar(int index) const
{
    return index >= 0 && index < m_core.GetToolbarCount() ? m_core.m_arrToolBar[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

int CVMonitorPanes::Has3DFU()
{
    for (const auto& pane : m_core.m_arrPane)
        if (m_monitor.Is3DFUName(vvirtualmonitorpanes::UnitNameOfPane(pane.get())))
            return 1;
    return 0;
}

void CVMonitorPanes::ResetFULayoutInfo()
{
    for (const auto& pane : m_core.m_arrPane) {
        // Starts as null so that a pane which supplies no unit can be told apart and skipped.
        CVFunctionUnit* unit = nullptr;
        pane->GetValue(corbant::kQueryUnitOfWindow, &unit, nullptr);
        if (unit == nullptr)
            continue;
        CString empty;
        // One row by one column, sent together with an empty display property.
        int grid[2] = {1, 1};
        unit->SetValue(corbant::kUnitDisplayProperty, &empty, grid);
    }
}

// Works out how many of the asked columns fit in the width taken up by the first pane and the
// panes that meet it. With a window 1200 wide and 4 columns a cell is 300; panes reaching from 0
// to 0.5 take 600, which gives 2. A reach of 0 to 0.7 takes 840 and also gives 2, because the
// fraction is dropped. Without records or a frame window the asked number comes back unchanged.
int CVMonitorPanes::FitCellColumns(int rows, int columns)
{
    (void)rows;
    if (columns == 1)
        return 1;
    CArrayWindowPane records;
    int monitor = m_core.m_nMonitorIndex;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    if (records.GetSize() == 0)
        return columns;
    const _WINDOWPANE_INFO first = records.GetAt(0);
    double left = first.Ratio[0];
    double right = first.Ratio[1];
    double top = first.Ratio[2];
    double bottom = first.Ratio[3];
    for (int k = 1; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO other = records.GetAt(k);
        // The comparisons are strict, so panes that only touch are merged: 0 to 0.5 and 0.5 to 1
        // become 0 to 1. Each record is compared with the box as it has grown so far, so the order
        // of the records counts.
        if (other.ViewerFrmIndex != first.ViewerFrmIndex || right < other.Ratio[0] || left > other.Ratio[1] ||
            other.Ratio[2] > bottom || top > other.Ratio[3])
            continue;
        left = std::min(left, other.Ratio[0]);
        right = std::max(right, other.Ratio[1]);
        top = std::min(top, other.Ratio[2]);
        bottom = std::max(bottom, other.Ratio[3]);
    }
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    IXMonitor* physical = monitors != nullptr ? monitors->GetMonitor(first.ViewerFrmIndex) : nullptr;
    CWnd* window = physical != nullptr ? physical->GetFrame() : nullptr;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return columns;
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    // A column count below 1 makes the whole window one cell, which also avoids dividing by zero.
    const int cell = columns < 1 ? width : width / columns;
    const int own = static_cast<int>(right * width) - static_cast<int>(left * width);
    // The second test protects the division below: a width of 3 with 4 columns gives a cell of 0.
    if (own <= cell || cell <= 0)
        return 1;
    return static_cast<int>(static_cast<double>(own) / cell);
}

// Does nothing unless the button module's controller, the relation manager and the state variables
// are all there.
void CVMonitorPanes::SetCurrentTool(int tool, int setSelected, int extra)
{
    IVGUIControllerManager* controllers = vmonitorlookups::GUIControllers();
    if (controllers == nullptr || controllers->GetGUIController(CVViewerGUIController::ButtonModule()) == nullptr)
        return;
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    CVStateVariablesManager* states = vmonitorlookups::StateVariables();
    if (relations == nullptr || states == nullptr)
        return;
    for (const auto& pane : m_core.m_arrPane) {
        CVWnd* window = pane->GetWnd();
        // Follows the chain from the pane's window to its view and from the view's state name to
        // the state group. A break at any step skips that pane only.
        CVView* view = window != nullptr ? relations->GetView(window->GetRelationID(), 0) : nullptr;
        CVStateVariables* group = view != nullptr ? states->GetStateVariable(view->GetStateName()) : nullptr;
        if (group == nullptr)
            continue;
        if (setSelected != 0)
            group->SetToolInfoValue(tool);
        // Written for both values of setSelected; the flag only decides whether the tool value is
        // set as well.
        group->SetToolInfoPair(tool, extra);
    }
}

void CVMonitorPanes::ResetDisplayParams()
{
    m_monitor.ResetDSParams();
}
