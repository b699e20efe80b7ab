// A thumbnail dropped on a monitor that offers a choice of image-set layouts: the layout under
// the drop point is applied before the thumbnail is placed.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <vector>

namespace vlayoutmanipulatorlayoutchoice {

// Handles a drop on a monitor that still offers a choice of layouts. The drop point goes to the
// pane window showing the choice, which answers with a preset name; that preset is applied, and
// the new cells are then marked by whether they lie under the point. Checks on frame, chooser,
// name and preset rectangles come before the first change, so a drop that misses leaves the
// monitor as it was.
constexpr int kLoadingChoice = 2012;
constexpr int kLoadingPlaced = 2001;
constexpr int kLoadingEmpty = 2002;
constexpr int kToolboxLayoutChanged = 103;

CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

// The first virtual monitor of the monitor whose first pane offers the choice.
CVWnd* ChooserWindow(CVLayoutManager& layout, int monitor)
{
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* each = layout.GetVirtualMonitor(i);
        // Cells without a pane are skipped, since the choice is looked for in pane 0.
        if (each == nullptr || each->GetFirstMonitor() != monitor || each->GetPaneCount() < 1)
            continue;
        CVWindowPane* pane = each->GetPane(0);
        CVWnd* window = pane != nullptr ? pane->GetWnd() : nullptr;
        if (window != nullptr && window->GetLoadingStatus() == kLoadingChoice)
            return window;
    }
    return nullptr;
}

void EndMaximised(CVParamLayout& param, int monitor)
{
    int maximised = -1;
    param.GetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &maximised, &monitor);
    // A negative number means that no cell is expanded, and -1 is written back to end an
    // expansion. Starting from -1 also means nothing is written if GetParam leaves the value
    // alone.
    if (maximised >= 0) {
        int none = -1;
        param.SetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &none, &monitor);
    }
}

} // namespace vlayoutmanipulatorlayoutchoice

void CVLayoutManipulator::ApplyLayoutChoiceAtPoint(int monitor, int x, int y)
{
    using namespace vlayoutmanipulatorlayoutchoice;
    CVLayoutManager* layout = Layout();
    CVViewerFrm* frame = layout != nullptr ? layout->FindViewerFrame(monitor) : nullptr;
    if (frame == nullptr || layout->GetParamLayout() == nullptr)
        return;
    CVWnd* chooser = ChooserWindow(*layout, monitor);
    if (chooser == nullptr)
        return;
    // The chooser gets the point as it came in, before the conversion to client coordinates
    // further down.
    CString name = chooser->GetAutoLayoutByPoint(CPoint(x, y));
    std::vector<RECT> cells;
    // The rectangles serve only as proof that the preset exists and has cells; their values are
    // not used here.
    if (name.IsEmpty() || layout->GetParamLayout()->GetISPresetRects(name, cells) == 0 || cells.empty())
        return;
    EndMaximised(*layout->GetParamLayout(), monitor);
    // The chooser window belongs to the old cells, so it is not used past this call, and the cells
    // are looked up again below.
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPresetOnly, &monitor, &name, nullptr);
    for (int t = 0; t < frame->GetToolboxCount(); ++t)
        if (CVToolboxContainer* toolbox = frame->GetToolboxContainer(t))
            toolbox->UpdateState(kToolboxLayoutChanged, 0, 1);
    POINT point{x, y};
    // The cells are hit-tested in the frame's client coordinates: with the client area starting at
    // 1920, 0, a drop at 2100, 300 becomes 180, 300.
    if (frame->GetSafeHwnd() != nullptr)
        frame->ScreenToClient(&point);
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* each = layout->GetVirtualMonitor(i);
        if (each == nullptr || each->GetFirstMonitor() != monitor)
            continue;
        // A cell under the point is marked as placed and keeps its keys and toolbars; the
        // monitor's other cells are emptied.
        if (each->HitTest(point.x, point.y, monitor) != 0) {
            each->SetLoadingStatus(kLoadingPlaced);
            continue;
        }
        each->EnableToolbars(1);
        each->SetImageSetKeys(L"", L"", L"", L"");
        each->SetLoadingStatus(kLoadingEmpty);
    }
}
