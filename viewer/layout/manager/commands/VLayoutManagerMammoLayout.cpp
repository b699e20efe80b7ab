// Mammography grids: one-pane "Mammo" virtual monitors laid over one or two monitors as the
// mammography controller places the cells of a layout record. The monitors and their virtual
// monitors are found before anything changes, so a layout that gives up leaves the screens as
// they were.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVMammoController.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/MammoLayoutRecord.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>

namespace vlayoutmanagermammolayout {

// Serves as the name of both the image set and its preset for each grid cell in BuildMammoGrid, so
// the two must stay the same text.
constexpr const wchar_t* kDisplaySetMarker = L"***&&&Display set original string&&&***";

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// The monitor under the centre of the visible study list, else -1.
int StudyListMonitor(IXMonitorManager& monitors)
{
    const HWND list = monitors.GetWorklistWindow();
    if (list == nullptr || ::IsWindowVisible(list) == FALSE)
        return -1;
    // A list that lies across two monitors counts for the one that holds its centre: from 1000 to
    // 3000 across, the point asked for is 2000.
    RECT rect{};
    ::GetWindowRect(list, &rect);
    return monitors.GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
}

// Empty when there is no protocol manager, no protocol on the monitor or no name in it;
// ApplyMammoLayout does nothing in these cases.
CString DedicatedFunctionOf(int monitor)
{
    CString name;
    CVHPManager* protocols = Protocols();
    if (CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr)
        protocol->GetValue(corbant::kHPDedicatedFunctionName, &name, nullptr);
    return name;
}

} // namespace vlayoutmanagermammolayout

// Goes through the protocol's virtual monitors in order and returns the screen of the one just
// before the first with a mammography box. With boxes on screens 0, 1 and 2 and mammography on
// screen 1 the result is 0. It is -1 when mammography comes first or does not occur.
int CVLayoutCommands::FindScreenBeforeMammoBoxes()
{
    using namespace vlayoutmanagerhp;
    CVHPManager* protocols = vlayoutmanagermammolayout::Protocols();
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    if (protocol == nullptr)
        return -1;
    // Both counters run on through the whole protocol and are not reset per virtual monitor,
    // because display sets and boxes are addressed by their overall number.
    int displaySet = 0;
    int box = 0;
    int previousScreen = -1;
    for (int v = 0; v < Count(protocol, corbant::kHPVirtualMonitorCount); ++v) {
        int screen = -1;
        bool mammo = false;
        for (int k = 0; k < Count(protocol, corbant::kHPMonitorDisplaySetCount, v); ++k, ++displaySet)
            for (int j = 0; j < Count(protocol, corbant::kHPDisplaySetImageBoxCount, displaySet); ++j, ++box) {
                if (screen < 0)
                    screen = Number(protocol, corbant::kHPBoxScreen, box);
                mammo = mammo || Text(protocol, corbant::kHPBoxFUName, box).CompareNoCase(L"MAMMO") == 0;
            }
        if (mammo)
            return previousScreen;
        previousScreen = screen;
    }
    return -1;
}

// The monitors of the grid: next to the screen before the protocol's mammography boxes, the
// monitor under the cursor in display mode 1, or the Use_Mammo screens when they lie close
// enough together (maxGap screens at most between the first and the last).
CVLayoutCommands::MammoRange CVLayoutCommands::FindMammoRange(int cursorMonitor, int used, int reserved, int span,
                                                              int maxGap) const
{
    MammoRange range;
    range.span = span;
    // Without a reserved screen the grid starts at 0. Otherwise it goes to the side with more
    // room, the right on a tie. With 4 screens and a span of 2, reserved 0 gives 1 to 2 and
    // reserved 1 gives 2 to 3; reserved 2 gives 0 to 1 and reserved 3 gives 1 to 2.
    if (reserved < 0) {
        range.first = 0;
        range.last = std::min(span - 1, used - 1);
    } else if (reserved <= used - reserved - 1) {
        range.first = std::min(reserved + 1, used - 1);
        range.last = std::min(range.first + span - 1, used - 1);
    } else {
        range.last = std::max(reserved - 1, 0);
        range.first = std::max(range.last - span + 1, 0);
    }
    if (m_core.m_nDisplayMode == 1) {
        range.first = range.last = cursorMonitor;
    } else if (m_core.m_nDisplayMode == 0) {
        CVHPManager* protocols = vlayoutmanagermammolayout::Protocols();
        CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
        int firstMammo = -1;
        int lastMammo = -1;
        for (int s = 0; protocol != nullptr && s < used; ++s)
            if (vlayoutmanagerhp::Number(protocol, corbant::kHPScreenMammo, s) == 1) {
                firstMammo = firstMammo < 0 ? s : firstMammo;
                lastMammo = s;
            }
        // A lone screen is accepted only with a maxGap of 1. With 2, as ApplyMammoLayout passes,
        // screens 1 and 3 give the range 1 to 3, while 0 and 3 are too far apart and a single
        // screen leaves the range worked out above.
        if (firstMammo >= 0 && lastMammo - firstMammo <= maxGap && (maxGap == 1 || lastMammo > firstMammo)) {
            range.first = firstMammo;
            range.last = lastMammo;
        }
    }
    // Notes the first and last list position whose virtual monitor starts inside the range. The
    // callers build on firstVM, so a range without a virtual monitor has to be turned away, as
    // ApplyMammoLayout does.
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        const int monitor = m_manager.GetVirtualMonitor(i)->GetFirstMonitor();
        if (monitor < range.first || monitor > range.last)
            continue;
        range.firstVM = range.firstVM < 0 ? i : range.firstVM;
        range.lastVM = i;
    }
    // The span never exceeds the monitors really in the range: a wanted span of 2 on a single
    // monitor becomes 1, and the cells are then worked out for one monitor.
    range.span = std::min(span, range.last - range.first + 1);
    return range;
}

// The frames, and the study list where it was, before the grid is laid.
void CVLayoutCommands::PlaceFramesForMammo(const CString& screens, int used, bool keepList)
{
    IXMonitorManager* monitors = vlayoutmanagermammolayout::Monitors();
    if (monitors == nullptr)
        return;
    // Must be read before HideWorklist, since a hidden list gives -1 and its monitor could no
    // longer be kept free.
    const int list = vlayoutmanagermammolayout::StudyListMonitor(*monitors);
    // The list keeps its monitor only with three or more in use; with fewer it is hidden and the
    // frames may take that monitor too.
    if (used >= 3 && keepList && list >= 0) {
        monitors->ShowWorklistOnMonitor(list, 5, 0);
        m_core.PlaceViewerFrames(screens, list);
        return;
    }
    monitors->HideWorklist(0);
    m_core.PlaceViewerFrames(screens, -1);
}

// Steps shared by the grids: the chosen monitors' image sets replaced by one "Mammo" image set
// per cell from the range's first list position on. The caller holds the layout lock.
void CVLayoutCommands::BuildMammoGrid(const MammoRange& range, const _MAMMO_LAYOUT_RECORD& record,
                                      IVMammoController& mammo, const std::vector<CString>& properties)
{
    const int rows = std::max(record.Rows, 0);
    const int columns = std::max(record.Columns, 0);
    for (int i = std::max(range.first, 0); i <= range.last; ++i) {
        CString name;
        // The name describes one monitor's share of the grid: 2 rows and 4 columns over a span of
        // 2 give "2 X 2" on each.
        name.Format(L"%d X %d", rows, columns / std::max(range.span, 1));
        int monitor = i;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &off);
    }
    // Panes are numbered across the monitors, so those before the range are counted first, through
    // the preset names stored for these monitors. If they hold 3 cells with 1, 1 and 2 panes,
    // cellsBefore is 3, panesBefore is 4 and the grid's first pane gets index 4.
    int cellsBefore = 0;
    for (int i = 0; i < range.first; ++i) {
        CString name;
        int monitor = i;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
        std::vector<RECT> cells;
        m_core.m_pParamLayout->GetISPresetRects(name, cells);
        cellsBefore += static_cast<int>(cells.size());
    }
    int panesBefore = 0;
    for (int s = 0; s < cellsBefore; ++s) {
        int count = 0;
        int set = s;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPaneCount, 0, &count, &set);
        panesBefore += count;
    }
    if (m_core.m_nDisplayMode == 0) {
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
    }
    const _DSPRESETINFO single = m_core.m_pParamLayout->GetDSPresetByName(L"1 X 1");
    void* shared = const_cast<_MAMMO_LAYOUT_RECORD*>(&record);
    for (int k = 0; k < rows * columns; ++k) {
        // Image sets go in at rising positions, so cell order and list order agree: with firstVM
        // at 2, a grid of 2 by 4 takes positions 2 to 9. ApplyDataMammoLayout is later started
        // from the same firstVM.
        int j = range.firstVM + k;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kInsertImageSet, 0, &j, nullptr);
        // The starting values stand for the whole area and remain if the controller does not fill
        // in the cell.
        int cell[4] = {0, 0, 100, 100};
        mammo.GetCellRect(shared, k, range.span, cell);
        _WINDOWPANE_INFO pane;
        pane.Index = panesBefore + k;
        pane.ViewerFrmIndex = range.first + mammo.GetCellMonitorOffset(shared, k, range.span);
        pane.ImageSetIndex = j;
        pane.DisplaySetIndex = j;
        // Percentages become fractions, 50 becoming 0.5. SetRatio gets elements 0, 2, 1 and 3, in
        // that order, so the middle two are not to be put back in sequence.
        pane.SetRatio(cell[0] / 100.0, cell[2] / 100.0, cell[1] / 100.0, cell[3] / 100.0);
        pane.Show = 1;
        pane.FUName = L"Mammo";
        // Properties from the placements win for the cells they reach; the controller supplies the
        // rest. With 3 properties and 8 cells, cells 0 to 2 use the list and 3 to 7 ask the
        // controller.
        pane.FUProperty = k < static_cast<int>(properties.size()) ? properties[static_cast<size_t>(k)]
                                                                  : mammo.GetCellProperty(shared, k);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
        _IMAGESETINFO set;
        set.Name = vlayoutmanagermammolayout::kDisplaySetMarker;
        set.Crosslink = 0;
        set.CombineSeries = 1;
        if (!single.Cells.empty())
            set.OrginPreset.Cells.push_back(single.Cells.front());
        set.OrginPreset.CellFUNames.push_back(L"Mammo");
        set.OrginPreset.Name = vlayoutmanagermammolayout::kDisplaySetMarker;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kInsertImageSetInfo, 0, &j, &set);
    }
    // The virtual monitors follow only after the parameters describe the full grid: first their
    // old settings are reset, then the list is brought in line with the image sets, and last the
    // layouts are created on each monitor of the range.
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->ResetParamForChangingHP();
    m_manager.Protocols().SyncVirtualMonitors();
    for (int i = std::max(range.first, 0); i <= range.last; ++i)
        m_manager.Monitors().CreateLayoutInMonitor(i);
}

void CVLayoutCommands::ClearMammoThumbnails(int first, int last)
{
    IXMonitorManager* monitors = vlayoutmanagermammolayout::Monitors();
    for (int i = std::max(first, 0); i <= last; ++i) {
        CVViewerFrm* frame = m_manager.FindViewerFrame(i);
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(i) : nullptr;
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        // Monitors without a bar and disabled ones are passed over, so the range may contain gaps.
        if (bar == nullptr || monitor == nullptr || monitor->IsEnabled() == 0)
            continue;
        // Select mode is on only while the thumbnails are cleared, and must be switched off again
        // before the frame is laid out and the first study tab chosen.
        bar->SetSelectMode(1);
        bar->ClearThumbnails();
        bar->SetSelectMode(0);
        frame->RecalcLayoutEx(0xFFFF, 1, 0, 0, 0);
        bar->SelectStudyTab(0);
    }
}

// The image sets of the range lose their tools and units before they are replaced.
void CVLayoutCommands::ReleaseMammoRange(const MammoRange& range)
{
    const int active = m_manager.GetActiveIndex();
    // Tools are reset on virtual monitors outside the range as well, provided they have a data
    // unit; the last argument marks the active one.
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i); monitor->GetDataUnit() != nullptr)
            monitor->SetCurrentTool(0, 1, i == active ? 1 : 0);
    for (int i = std::max(range.first, 0); i <= range.last; ++i)
        m_core.m_pParamLayout->RemoveImageSetsOfViewer(i, 0);
    // The positions were found before anything was removed, so the upper bound is checked against
    // the present count as well.
    for (int i = range.firstVM; i <= range.lastVM && i < m_manager.GetVirtualMonitorCount(); ++i)
        m_manager.GetVirtualMonitor(i)->StopFUs(-1);
}

// Returns 2 when the grid was laid, 0 when the conditions for it are not met and -1 when there is
// no current study. The tests come first, then frames are placed and old image sets released, and
// the grid is built and filled under the layout lock.
int CVLayoutCommands::ApplyMammoLayout(const std::vector<_MAMMO_PLACEMENT>* placements,
                                       const _MAMMO_LAYOUT_RECORD* record)
{
    using namespace vlayoutmanagermammolayout;
    IXMonitorManager* monitors = Monitors();
    auto* mammo = GetViewerObject<IVMammoController>(corbant::kViewerMammoController);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (placements == nullptr || record == nullptr || monitors == nullptr)
        return 0;
    const POINT cursor = m_core.CursorPoint();
    const int under = monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 1);
    // The monitor under the cursor must have a protocol with a dedicated function, and at least
    // one study must be grouped; otherwise the command has no effect.
    if (DedicatedFunctionOf(under).IsEmpty() || m_manager.Studies().IsAnyStudyGrouped(CString()) == 0 ||
        mammo == nullptr)
        return 0;
    if (data == nullptr || data->GetCurrentStudy() == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyMammoLayout 0\n");
        return -1;
    }
    // Needs a matching EndLayoutChange on each way out from here: the early return below has its
    // own, and the normal path calls it under the lock.
    mammo->BeginLayoutChange();
    const int used = m_core.m_nDisplayMode == 1 ? 1 : m_core.GetMonitorsInUse();
    const int span = m_core.m_nDisplayMode == 1 ? 1 : 2;
    // Looked up only with three or more monitors in use. With one or two, -1 lets the grid start
    // at monitor 0.
    const int reserved = used >= 3 ? FindScreenBeforeMammoBoxes() : -1;
    const MammoRange range = FindMammoRange(under, used, reserved, span, 2);
    if (range.firstVM < 0 || range.lastVM < range.firstVM || range.last < range.first) {
        mammo->EndLayoutChange();
        return 0;
    }
    m_core.m_nHoverIndex = -1;
    if (m_core.m_nDisplayMode == 0)
        monitors->PlaceMonitorFrames();
    PlaceFramesForMammo(CString(), used, true);
    ReleaseMammoRange(range);
    std::vector<CString> properties;
    for (const _MAMMO_PLACEMENT& placement : *placements)
        properties.push_back(placement.FUProperty);
    ZeltoTraceEx(L"----------------ApplyMammoLayout Lock ---------------\n");
    {
        // The guard lives to the end of this block, which covers BuildMammoGrid as that method
        // requires. Work moved out of the block would run without the lock.
        CVLayoutLockGuard guard(m_manager, true);
        BuildMammoGrid(range, *record, *mammo, properties);
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
        if (container != nullptr)
            container->RefreshButton(103, 0);
        ClearMammoThumbnails(range.first, range.last);
        // Data is assigned after the grid exists and the thumbnails are cleared, and before
        // StartLoading, so that loading begins with the placements already in their cells.
        m_manager.Protocols().ApplyDataMammoLayout(*placements, range.firstVM);
        mammo->EndLayoutChange();
        guard.StartLoading();
        if (m_core.m_nDisplayMode == 0)
            m_manager.Monitors().AddDefaultMonitorLayouts(m_core.GetMonitorsInUse(), used);
        if (container != nullptr)
            container->RefreshButton(173, 0);
        ZeltoTraceEx(L"----------------ApplyMammoLayout Unlock ---------------\n");
    }
    // Comes after the block so that the command runs once the guard is gone. BuildMammoGrid has
    // only cleared the stored flag; this command carries the switch-off further.
    if (m_core.m_nDisplayMode == 0) {
        int off = 0;
        int flag = 1;
        DoCommand(corbant::kLayoutCrossLink, &off, &flag, nullptr);
    }
    m_manager.DisableToolButton32833();
    return 2;
}
