// The data commands of the layout manager: the short ones carried out here, the placing and
// re-laying ones by their own files, every other id passed on to the virtual monitors.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/framework/IVScoutManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWnd.h"

namespace vlayoutmanagerdata {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

} // namespace vlayoutmanagerdata

// Single entry for the data commands, returning 0 whatever happens, so a caller cannot learn from
// the result whether anything was done. The parameters are untyped pointers whose meaning depends
// on the id; the handlers cast them, so a wrong type in p1 to p3 goes unnoticed here.
int CVLayoutCommands::ApplyDataLayout(UINT command, void* p1, void* p2, void* p3)
{
    using namespace vlayoutmanagerdata;
    // Handlers such as DataCrossLinkAll and DataToggleThumbnailBars use m_pParamLayout without a
    // test of their own and rely on this one. Calling them by another way needs the same check
    // first.
    if (m_core.m_pParamLayout == nullptr)
        return 0;
    switch (command) {
    case corbant::kDataRefreshThumbnailMarks:
        m_manager.Studies().RefreshThumbnailMarks(nullptr);
        break;
    case corbant::kDataThumbnailKeyValue:
        m_manager.Studies().ApplyStudyThumbnails(p1, p2);
        break;
    case corbant::kDataToggleToolPanel:
        DataTogglePanel(0);
        break;
    case corbant::kDataToggleThumbnailPanel:
        DataTogglePanel(1);
        break;
    case corbant::kDataCrossLinkAll:
        DataCrossLinkAll(p1, p2);
        break;
    case corbant::kDataStepSeries:
    case corbant::kDataStepStudy:
        // The two step commands concern the active virtual monitor alone, and p2 is dropped on the
        // way. An id without a case of its own goes to ForwardToAll below, with p1 and p2 but not
        // p3.
        ForwardToActive(command, p1, nullptr);
        break;
    case corbant::kDataToggleThumbnailBars:
        DataToggleThumbnailBars();
        break;
    case corbant::kDataRemoveRelatedExam:
        DataRemoveRelatedExam(p1, p2, p3);
        break;
    case corbant::kDataToggleFullScreen:
        DataToggleFullScreen();
        break;
    case corbant::kDataSelectProtocol:
        DataSelectProtocol(p1, p2);
        break;
    case corbant::kDataStepSeriesAtCursor:
        DataStepAtCursor(p1);
        break;
    case corbant::kDataShiftSeries:
        DataShiftSeries(p1, p2);
        break;
    case corbant::kDataDropSeries:
        DataDropSeries(p1, p2);
        break;
    case corbant::kDataResetMonitor:
        DataResetMonitor(p1);
        break;
    case corbant::kDataReopenChanged:
        DataReopenChanged(p1);
        break;
    case corbant::kDataCrossLinkMonitor:
        DataCrossLinkMonitor(p1, p2, p3);
        break;
    case corbant::kDataValueToShownUnits:
        DataValueToShownUnits(p1);
        break;
    case corbant::kDataToggleThumbnailMode:
        DataToggleThumbnailMode();
        break;
    case corbant::kDataDragSeriesToMonitor:
        DataDragSeriesToMonitor(p1, p2, p3);
        break;
    case corbant::kDataShowNthSeries:
        DataShowNthSeries(p1, p2);
        break;
    case corbant::kDataDropImage:
    case corbant::kDataDragImageToMonitor:
        DataPlaceImage(command, p1, p2, p3);
        break;
    case corbant::kDataShowSeriesOfImage:
    case corbant::kDataShowSeriesFromImage:
        DataShowImageRecord(command, p1, p2, p3);
        break;
    case corbant::kDataApplyImageSetPreset:
    case corbant::kDataApplyImageSetPresetOnly:
        DataApplyISPreset(command, p1, p2);
        break;
    case corbant::kDataCellLayout:
        DataCellLayout(p1, p2);
        break;
    case corbant::kDataMoveBetweenMonitors:
        DataMoveBetweenMonitors(p1, p2, p3);
        break;
    default:
        ForwardToAll(command, p1, p2);
        break;
    }
    return 0;
}

void CVLayoutCommands::DataTogglePanel(int which)
{
    const CVVirtualMonitor* active = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    if (active == nullptr)
        return;
    // The panes of the active virtual monitor name the frames to toggle, so one that spreads over
    // monitors 0 and 1 switches the bar on both.
    for (int entry = 0; entry < active->GetInfo().GetCount(); ++entry)
        if (CVViewerFrm* frame = m_manager.GetViewerFrame(active->GetInfo().GetPaneID(entry)))
            frame->ToggleBar(which);
}

// Off sends 8207 with 0 too, so that no virtual monitor stays linked.
void CVLayoutCommands::DataCrossLinkAll(void* p1, void* p2)
{
    if (p1 == nullptr)
        return;
    int value = *static_cast<int*>(p1);
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        // When linking is switched on, each virtual monitor gets its own stored value rather than
        // the value passed in. With stored values 0 and 1 and a command value of 1, the first is
        // sent 0 and the second 1; with a command value of 0 both are sent 0.
        int monitorValue = 0;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorValue, 0, &i, &monitorValue);
        int sent = value != 0 ? monitorValue : 0;
        m_manager.GetVirtualMonitor(i)->SetValue(corbant::kLayoutCrossLink, &sent, p2);
    }
    // The layout parameter and the scout manager take the command value itself, not the
    // per-monitor ones, since they hold the state for the viewer as a whole.
    m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &value, nullptr);
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
        scouts->SetCrossLink(value);
    m_core.SetToolbarModeAll(value != 0 ? 5 : 0);
}

void CVLayoutCommands::DataCrossLinkMonitor(void* p1, void* p2, void* p3)
{
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    int value = *static_cast<int*>(p1);
    const int monitor = *static_cast<int*>(p3);
    // Several virtual monitors can start on the same monitor, so the loop goes on after a match.
    // One that merely extends onto this monitor is left alone, because only its first monitor is
    // compared.
    for (const auto& candidate : m_core.m_virtualMonitors)
        if (candidate->GetFirstMonitor() == monitor)
            candidate->SetValue(corbant::kLayoutCrossLink, &value, p2);
    // Linking one monitor also turns on the overall flag and the scouts. Unlinking one leaves both
    // as they are, as other monitors may still be linked; DataCrossLinkAll is the command that
    // clears them.
    if (value != 0) {
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &value, nullptr);
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetCrossLink(value);
    }
    if (CVViewerFrm* frame = m_manager.GetViewerFrame(monitor))
        frame->SetToolbarMode(value != 0 ? 5 : 0);
}

void CVLayoutCommands::DataToggleThumbnailBars()
{
    // Starts at 1 so that, if GetParam leaves the variable untouched, the bars count as shown and
    // the first toggle hides them.
    int shown = 1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kThumbnailBarShown, 0, &shown, nullptr);
    shown = shown == 0 ? 1 : 0;
    // The new state is stored before the frames are visited, so it also holds for a frame skipped
    // below because it has no window or its monitor is disabled.
    m_core.m_pParamLayout->SetParam(CVParamLayout::kThumbnailBarShown, 0, &shown, nullptr);
    IXMonitorManager* monitors = vlayoutmanagerdata::Monitors();
    for (int i = 0; monitors != nullptr && i < m_manager.GetViewerFrameCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        CVViewerFrm* frame = m_manager.GetViewerFrame(i);
        if (monitor == nullptr || frame == nullptr || frame->GetSafeHwnd() == nullptr || monitor->IsEnabled() == 0)
            continue;
        frame->ShowThumbnailWindow(shown);
        frame->RecalcLayout(CVViewerFrm::kFullRepaint, 0, 1);
    }
}

// p2 holds the key of the study whose related exams are searched and p1 the key of the exam to
// remove; p3 receives the UID of that exam. If the study or the exam is not found, p3 is not
// written and nothing is redrawn.
void CVLayoutCommands::DataRemoveRelatedExam(void* p1, void* p2, void* p3)
{
    CVDataManager* data = vlayoutmanagerdata::Data();
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || data == nullptr)
        return;
    CVDataStudyInfo* study = data->FindStudyByKey(*static_cast<CString*>(p2));
    if (study == nullptr)
        return;
    CVDataStudyInfo* exam = nullptr;
    for (int i = 0; i < study->GetRelatedExamCount() && exam == nullptr; ++i)
        if (CVDataStudyInfo* candidate = study->GetRelatedExam(i);
            candidate != nullptr && candidate->GetStudyKey() == *static_cast<CString*>(p1))
            exam = candidate;
    if (exam == nullptr)
        return;
    // Copied, because the UID is compared with the image set keys of the virtual monitors and
    // handed to the scouts while the exam is being taken off the screen.
    const CString uid = exam->GetStudyUID();
    *static_cast<CString*>(p3) = uid;
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    for (const auto& monitor : m_core.m_virtualMonitors) {
        CString key, series, first, second;
        monitor->GetImageSetKeys(key, series, first, second);
        if (key != uid)
            continue;
        if (scouts != nullptr)
            scouts->RemoveStudyScouts(uid);
        // The tool is reset before the data is emptied. The empty keys then take the exam off the
        // virtual monitor, and the status shows that there is no image.
        monitor->SetCurrentTool(0, 1, 0);
        monitor->SetDataByStudyKey(L"", L"", L"", L"", 0, -1);
        monitor->SetLoadingStatus(CVWnd::kNoImage);
        exam->SetBookmark(0);
    }
    // Sent once after the loop rather than once per virtual monitor, and also when none of them
    // showed the exam.
    DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
}

void CVLayoutCommands::DataToggleFullScreen()
{
    const CVVirtualMonitor* active = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    if (active == nullptr)
        return;
    if (CVViewerFrm* frame = m_manager.GetViewerFrame(active->GetFirstMonitor()))
        frame->ToggleFullScreen();
}

void CVLayoutCommands::DataSelectProtocol(void* p1, void* p2)
{
    if (m_core.m_nDisplayMode == 1 || p1 == nullptr)
        return;
    CVToolboxContainer* container = nullptr;
    // Looks for the first frame whose toolbox container has a window. The pointer is set back to
    // null after each miss, so that a container without a window is not mistaken for a hit when
    // the loop runs out.
    for (const auto& frame : m_core.m_frames) {
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
            continue;
        container = frame->GetToolboxContainer(0);
        if (container != nullptr && container->IsWindow())
            break;
        container = nullptr;
    }
    if (container == nullptr)
        return;
    // Zero or more is a position in the combo box: 2 selects the third entry. A negative number
    // takes the path by item data, where p2 is optional and counts as 0 when absent.
    const int number = *static_cast<int*>(p1);
    if (number >= 0) {
        container->SelectComboItemByIndex(number);
        return;
    }
    // Without a current protocol the selection is by item data -1.
    container->SelectComboItemByData(-1, p2 != nullptr ? *static_cast<int*>(p2) : 0);
}

void CVLayoutCommands::DataStepAtCursor(void* p1)
{
    POINT point = m_core.CursorPoint();
    IXMonitorManager* monitors = vlayoutmanagerdata::Monitors();
    const int monitor = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(point.x, point.y, 1) : 0;
    CVViewerFrm* frame = m_manager.GetViewerFrame(monitor);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    // HitTest is given coordinates of the frame's client area, whereas the monitor lookup above
    // needs screen coordinates, so the conversion must stay between the two.
    frame->ScreenToClient(&point);
    for (const auto& candidate : m_core.m_virtualMonitors)
        if (candidate->HitTest(point.x, point.y, monitor) != 0) {
            // The first virtual monitor hit takes the step and ends the search, even if another
            // one would answer to the same point. It is sent as kDataStepSeries, although the
            // command came in under another id.
            candidate->SetValue(corbant::kDataStepSeries, p1, nullptr);
            return;
        }
}

void CVLayoutCommands::DataResetMonitor(void* p1)
{
    CVDataStudyInfo* study = m_manager.GetCurrentStudy();
    if (p1 == nullptr || study == nullptr)
        return;
    const int monitor = *static_cast<int*>(p1);
    for (const auto& candidate : m_core.m_virtualMonitors) {
        if (candidate->GetFirstMonitor() != monitor)
            continue;
        // The old data goes before the panes are rebuilt and laid out again. The keys come after
        // that: the current study with empty series keys, so the virtual monitor belongs to the
        // study but shows no series until one is picked.
        candidate->ReleaseData();
        candidate->DeleteData();
        candidate->RebuildPanes();
        candidate->RecalcLayout(0);
        candidate->SetPanesBusy(1);
        candidate->RedrawToolbars();
        candidate->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
        candidate->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
    }
}

void CVLayoutCommands::DataReopenChanged(void* p1)
{
    // The viewer frame passes on what a view posted, its pane window as often as a monitor.
    CVVirtualMonitor* monitor = m_core.VirtualMonitorOfObject(p1);
    // Only a result of 2 from ChangeData leads to reopening; with other values the thumbnails and
    // their marks stay as they are.
    if (monitor == nullptr || monitor->ChangeData() != 2)
        return;
    CString key, series, first, second;
    monitor->GetImageSetKeys(key, series, first, second);
    CVDataManager* data = vlayoutmanagerdata::Data();
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(key) : nullptr;
    CVViewerFrm* frame = m_manager.GetViewerFrame(monitor->GetFirstMonitor());
    CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
    // The thumbnail is reopened in the mode the bar already has, along with the kept keys of the
    // virtual monitor. Without a study or a bar this step is skipped, but the marks are still
    // refreshed through ApplyDataLayout.
    if (study != nullptr && bar != nullptr)
        bar->OpenThumbnail(study->GetStudyUID(), bar->GetThumbnailMode(), 2, monitor->GetKeptKeys());
    ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
}

void CVLayoutCommands::DataValueToShownUnits(void* p1)
{
    if (p1 == nullptr)
        return;
    int value = *static_cast<int*>(p1);
    POINT cursor = m_core.CursorPoint();
    int index = -1;
    m_manager.GetValue(corbant::kQueryVirtualMonitorAtPoint, &cursor, &index);
    // The index keeps its -1 when the query finds no virtual monitor at the cursor; the active one
    // is then used instead.
    if (index < 0)
        index = m_manager.GetActiveIndex();
    CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(index);
    if (monitor == nullptr || m_manager.GetViewerFrame(monitor->GetFirstMonitor()) == nullptr)
        return;
    // The value goes to those of the named units that exist and are shown, which may be more than
    // one, so the loop does not stop at the first.
    for (const wchar_t* name : {L"2D", L"FMX", L"Mammo", L"Axial", L"Sagittal", L"Coronal", L"MIP"})
        if (CVFunctionUnit* unit = monitor->FindFUByName(name); unit != nullptr && unit->IsShowFU() != 0)
            unit->SetValue(corbant::kUnitDataLayout, &value, nullptr);
}

void CVLayoutCommands::DataToggleThumbnailMode()
{
    const POINT cursor = m_core.CursorPoint();
    IXMonitorManager* monitors = vlayoutmanagerdata::Monitors();
    if (monitors == nullptr)
        return;
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 1));
    // Mode 0 becomes 1 and any other mode becomes 0. Only the bar on the monitor under the cursor
    // changes.
    if (CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr)
        bar->SetThumbnailMode(bar->GetThumbnailMode() == 0 ? 1 : 0);
}
