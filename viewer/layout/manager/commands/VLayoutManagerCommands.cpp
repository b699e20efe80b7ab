// The view commands of the layout manager: the short ones carried out here, every id not
// handled passed on to the virtual monitors.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDemoFolder3DLoader.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/framework/ZeltoTrace.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

namespace vlayoutmanagercommands {

// Reads an optional int argument of a command; a null pointer stands for the default.
int IntAt(void* pointer, int fallback)
{
    return pointer != nullptr ? *static_cast<int*>(pointer) : fallback;
}

// Flips a switch kept in the layout parameters. Any non-zero value counts as on and becomes 0, and
// 0 becomes 1.
void Toggle(CVParamLayout* param, ULONGLONG id)
{
    if (param == nullptr)
        return;
    int value = 0;
    param->GetParam(id, 0, &value, nullptr);
    value = value != 0 ? 0 : 1;
    param->SetParam(id, 0, &value, nullptr);
}

} // namespace vlayoutmanagercommands

// The monitors get the same two pointers one after the other, so a value one of them writes
// through a pointer is what the next one reads. The result is 1 even with no monitors.
int CVLayoutCommands::ForwardToAll(UINT id, void* p1, void* p2)
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->SetValue(id, p1, p2);
    return 1;
}

// Does nothing when no virtual monitor is active, and still reports 1.
int CVLayoutCommands::ForwardToActive(UINT id, void* p1, void* p2)
{
    if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex()))
        monitor->SetValue(id, p1, p2);
    return 1;
}

// The three groups are asked in turn, and the first that knows the id ends the command. An empty
// optional means "not mine", while a contained 0 is a real result and is returned. An id unknown
// to all three goes to the virtual monitors, which get p1 and p2 but not p3.
int CVLayoutCommands::DoCommand(UINT id, void* p1, void* p2, void* p3)
{
    // Guards the handlers below, several of which use the layout parameters without a test of
    // their own.
    if (m_core.m_pParamLayout == nullptr)
        return 1;
    if (const std::optional<int> done = DoFrameCommand(id, p1, p2, p3))
        return *done;
    if (const std::optional<int> done = DoMonitorCommand(id, p1, p2, p3))
        return *done;
    if (const std::optional<int> done = DoPaneCommand(id, p1, p2, p3))
        return *done;
    return ForwardToAll(id, p1, p2);
}

// The commands of the frames and their thumbnail bars.
std::optional<int> CVLayoutCommands::DoFrameCommand(UINT id, void* p1, void* p2, void* p3)
{
    using namespace corbant;
    switch (id) {
    case kLayoutCapture:
        return Capture(p1, p2, p3);
    case kLayoutMonitorAreaChanged:
        return MonitorAreaChanged(p1, p2, p3);
    case kLayoutRefreshMonitorToolbars:
        for (const auto& frame : m_core.m_frames)
            if (frame != nullptr)
                frame->RefreshMonitorToolbar();
        return 1;
    // The study record serves only the thumbnail bars; the virtual monitors are told of the change
    // without any arguments.
    case kLayoutStudyDataChanged:
        ReopenThumbnails(static_cast<CVDataStudyInfo*>(p1));
        return ForwardToAll(kLayoutStudyDataChanged, nullptr, nullptr);
    case kLayoutSelectStudyTab:
        SelectStudyTab(p1, p2);
        return 1;
    case kLayoutScoutSyncOff:
        m_manager.SetSyncOtherExam(0);
        for (const auto& frame : m_core.m_frames)
            if (frame != nullptr)
                frame->UncheckMonitorToolbarSync();
        return 1;
    case kLayoutViewedStateChanged:
        RedrawViewedThumbnails(p1, p2, p3);
        return 1;
    case kLayoutReopenThumbnails:
        ReopenThumbnails(static_cast<CVDataStudyInfo*>(p1));
        return 1;
    case kLayoutCapturePresentation:
        ShowCapturePresentation(static_cast<const CString*>(p2));
        return 1;
    // Both ids share one handler, which reads the id again to choose between the two outputs; p3
    // is the screen point that picks the frame.
    case kLayoutSaveSeriesAsAvi:
    case kLayoutExportSeriesToVideo:
        SaveSeriesMovie(id, p1, p2, static_cast<const POINT*>(p3));
        return 1;
    default:
        return std::nullopt;
    }
}

// The commands of the virtual monitors and the monitors they lie on.
std::optional<int> CVLayoutCommands::DoMonitorCommand(UINT id, void* p1, void* p2, void* p3)
{
    using namespace corbant;
    using namespace vlayoutmanagercommands;
    switch (id) {
    case kLayoutProgress:
    case kLayoutProgressUnlocked:
        LoadingProgress(id, p1, p2);
        return 1;
    case kLayoutSplitMonitor:
        return SplitMonitor(static_cast<const POINT*>(p1), static_cast<const _SPLITPRESETINFO*>(p2));
    // Without a flag in p2 the monitors being switched off are given 1.
    case kLayoutActivateVirtualMonitor:
        if (p1 != nullptr)
            ActivateVirtualMonitor(*static_cast<int*>(p1), IntAt(p2, 1));
        return 1;
    // A null p1 means the active virtual monitor, which is how the captures send this command. p2
    // moves up to become the first argument of SetValue.
    case kLayoutVirtualMonitorValue:
        if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(IntAt(p1, m_manager.GetActiveIndex())))
            monitor->SetValue(kLayoutVirtualMonitorValue, p2, nullptr);
        return 1;
    case kLayoutMaximiseVirtualMonitor:
        if (p1 != nullptr)
            MaximiseVirtualMonitor(*static_cast<int*>(p1), static_cast<const int*>(p2));
        return 1;
    // The new value is stored before the relayout, so that the relayout works with it.
    case kLayoutToggleVMTitlebars:
        Toggle(m_core.m_pParamLayout.get(), CVParamLayout::kVMTitlebars);
        m_core.RelayoutAllMonitors();
        return 1;
    case kLayoutCrossLink:
        CrossLink(p1, p2);
        return 1;
    case kLayoutActivateMonitor:
        Hover(p1, p2);
        return 1;
    case kLayoutActiveDataChanged:
        ActiveDataChanged(p1, p2);
        return 1;
    case kLayoutMaximiseByPane:
        MaximiseByPane(static_cast<CVWindowPane*>(p1), static_cast<const int*>(p2));
        return 1;
    case kLayoutForwardPair: {
        if (p1 == nullptr)
            return 1;
        // p1 must point to two ints. The virtual monitors work on this copy, so the caller's pair
        // stays as it was whatever they write.
        int copy[2] = {static_cast<int*>(p1)[0], static_cast<int*>(p1)[1]};
        return ForwardToAll(kLayoutForwardPair, copy, nullptr);
    }
    case kLayoutRestoreDisplaySet:
        if (p1 != nullptr)
            RestoreDisplaySet(*static_cast<int*>(p1));
        return 1;
    case kLayoutMammoPreset:
    case kLayoutMammoStepPrior:
    case kLayoutMammoLayout:
    case kLayoutSwitchMonitorUnit:
        return DoMammoCommand(id, p1, p2, p3);
    case kLayoutRefreshThumbnailMarks:
        ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
        return 1;
    default:
        return std::nullopt;
    }
}

// The commands of the window panes and the titles and boxes over them.
std::optional<int> CVLayoutCommands::DoPaneCommand(UINT id, void* p1, void* p2, void* /*p3*/)
{
    using namespace corbant;
    using namespace vlayoutmanagercommands;
    switch (id) {
    case kLayoutResetPane:
        ResetPane(p1, p2);
        return 1;
    // p1 is a pane record, and its ImageSetIndex is the index of the virtual monitor that gets the
    // command; an index without a monitor is ignored.
    case kLayoutPaneRecords:
    case kLayoutPaneValue:
    case kLayoutPaneExpanded:
        if (p1 != nullptr)
            if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(static_cast<_WINDOWPANE_INFO*>(p1)->ImageSetIndex))
                monitor->SetValue(id, p1, p2);
        return 1;
    case kLayoutToggleViewTitlebars:
        Toggle(m_core.m_pParamLayout.get(), CVParamLayout::kViewTitlebars);
        m_core.RelayoutAllMonitors();
        return 1;
    // Unlike the two title bar switches, this one needs no relayout: updating the toolbars is
    // enough.
    case kLayoutTogglePresetBoxes:
        Toggle(m_core.m_pParamLayout.get(), CVParamLayout::kPresetBoxes);
        for (const auto& monitor : m_core.m_virtualMonitors)
            monitor->UpdateToolbars();
        return 1;
    default:
        return std::nullopt;
    }
}

// p1 points to the window handle of a frame, p2 to its monitor index and p3 to an optional int for
// the relayout, 0 if null. The result is 0 only while there are no virtual monitors; missing
// arguments or an unknown window give 1.
int CVLayoutCommands::MonitorAreaChanged(void* p1, void* p2, void* p3)
{
    if (m_core.m_virtualMonitors.empty())
        return 0;
    if (p1 == nullptr || p2 == nullptr)
        return 1;
    const HWND window = *static_cast<HWND*>(p1);
    for (const auto& frame : m_core.m_frames) {
        if (frame == nullptr || frame->GetSafeHwnd() != window)
            continue;
        CRect area;
        frame->GetMonitorArea(&area);
        int monitor = *static_cast<int*>(p2);
        // The new rectangle has to be in the parameters before RelayoutMonitor runs for the same
        // monitor.
        m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorRect, 0, static_cast<RECT*>(&area), &monitor);
        m_core.RelayoutMonitor(monitor, vlayoutmanagercommands::IntAt(p3, 0));
        // A window handle belongs to one frame, so the search can stop.
        break;
    }
    return 1;
}

// p1 points to the tab number and p2 to an optional study UID. A null or empty UID selects the tab
// in the bars of all frames; otherwise only bars showing that study change.
void CVLayoutCommands::SelectStudyTab(void* p1, void* p2)
{
    if (p1 == nullptr)
        return;
    const CString uid = p2 != nullptr ? *static_cast<CString*>(p2) : CString();
    for (const auto& frame : m_core.m_frames) {
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar == nullptr)
            continue;
        if (!uid.IsEmpty()) {
            // With a UID given, a bar without a study ends the loop, while a bar with another
            // study is only skipped.
            if (bar->GetCurrentStudy() == nullptr)
                break;
            if (bar->GetCurrentStudyUID() != uid)
                continue;
        }
        bar->SelectStudyTab(*static_cast<int*>(p1));
    }
}

// Needs all three pointers: two ints handed on to the bar and the UID of the study. Bars showing
// another study are not touched.
void CVLayoutCommands::RedrawViewedThumbnails(void* p1, void* p2, void* p3)
{
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    const CString uid = *static_cast<CString*>(p3);
    for (const auto& frame : m_core.m_frames) {
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar != nullptr && bar->GetCurrentStudyUID() == uid)
            bar->RedrawIfChanged(*static_cast<int*>(p1), *static_cast<int*>(p2));
    }
}

// p1 points to the pane id. The stored record of that pane names its virtual monitor, and only
// there is the pane looked for.
void CVLayoutCommands::ResetPane(void* p1, void* p2)
{
    if (p1 == nullptr || m_core.m_pParamLayout == nullptr)
        return;
    _WINDOWPANE_INFO pane;
    int paneID = *static_cast<int*>(p1);
    // Zero means there is no record for this id; pane is then not filled and must not be read.
    if (m_core.m_pParamLayout->GetParam(CVParamLayout::kPaneRecord, 0, &pane, &paneID) == 0)
        return;
    if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(pane.ImageSetIndex))
        if (CVWindowPane* target = monitor->FindPaneOf(paneID))
            target->SetValue(corbant::kLayoutResetPane, p1, p2);
}

// The series is saved by the thumbnail bar of the frame under the point. No point, no frame there
// or no bar means nothing is saved, and the command still counts as handled.
void CVLayoutCommands::SaveSeriesMovie(UINT id, void* p1, void* p2, const POINT* point)
{
    CVViewerFrm* frame = FrameUnderPoint(point);
    CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
    if (bar == nullptr)
        return;
    if (id == corbant::kLayoutSaveSeriesAsAvi)
        bar->SaveSeriesAsAvi(p1);
    else
        bar->ExportSeriesToVideo(p1, p2);
}

// Goes from the point to a monitor index and from there to the frame on it. Null is an ordinary
// answer, which both callers test for.
CVViewerFrm* CVLayoutCommands::FrameUnderPoint(const POINT* point) const
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (point == nullptr || monitors == nullptr)
        return nullptr;
    return m_manager.FindViewerFrame(monitors->GetMonitorIndexAtPoint(point->x, point->y, 1));
}

// Reopens only bars already showing this study and passes back the mode they are in, so the user's
// choice of thumbnail view is kept.
void CVLayoutCommands::ReopenThumbnails(CVDataStudyInfo* study)
{
    if (study == nullptr)
        return;
    for (const auto& frame : m_core.m_frames) {
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar != nullptr && bar->GetCurrentStudyUID() == study->GetStudyUID())
            bar->OpenThumbnail(study->GetStudyUID(), bar->GetThumbnailMode(), 0, nullptr);
    }
}

// Progress comes from the volume loader's thread as well: the whole command runs under the
// layout lock, so it never meets a list being relaid. No loader of saved 3D demo-folder jobs
// runs in this system, so the progress only reaches the virtual monitors.
void CVLayoutCommands::LoadingProgress(UINT id, void* p1, void* p2)
{
    {
        // The inner braces end the guard right after the forwarding, so the demo folder's loader
        // below is called after this guard has let go of the lock.
        CVLayoutLockGuard guard(m_manager, false);
        ForwardToAll(id, p1, p2);
    }
    // The demo folder's volumes report to its progress dialog too; the second kind above 100.
    if (m_core.m_pDemoFolderLoader && CVDisplay::IsEnableDemoFolder3DFU() != 0 && p1 != nullptr && p2 != nullptr) {
        const auto unit = static_cast<unsigned int>(*static_cast<int*>(p1));
        const int value = *static_cast<int*>(p2);
        // The offset keeps the two kinds of progress apart in a single number: a value of 40 is
        // reported as 40 for the one id and as 140 for kLayoutProgressUnlocked.
        m_core.m_pDemoFolderLoader->SetVolumeProgress(unit, id == corbant::kLayoutProgressUnlocked ? value + 100 : value);
    }
}

// Makes one virtual monitor active and switches the rest off, then brings thumbnails, study list
// and toolbox into line. An index that is already active or out of range changes nothing, so
// repeated clicks cost no redraw.
void CVLayoutCommands::ActivateVirtualMonitor(int index, int flag)
{
    const int active = m_manager.GetActiveIndex();
    if (index == active || index < 0 || index >= m_manager.GetVirtualMonitorCount())
        return;
    CVVirtualMonitor* previous = m_manager.GetVirtualMonitor(active);
    // Has to be read before the switch, as it is compared with the new monitor's state at the end.
    const bool previousShowedVolume = previous != nullptr && previous->Has3DFU() != 0;
    if (previous != nullptr)
        previous->SetCurrentTool(0, 1, 0);
    // Stored before the monitors are told, so anything they do in answer that reads this parameter
    // finds the new index.
    m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &index, nullptr);
    int on = 1;
    int off = 0;
    // All virtual monitors are told, not just the two involved, so exactly one is left marked
    // active. The flag goes only to those switched off.
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
        if (i == index) {
            monitor->SetCurrentTool(1, 1, 0);
            monitor->SetValue(corbant::kLayoutActivateVirtualMonitor, &on, nullptr);
        } else {
            monitor->SetValue(corbant::kLayoutActivateVirtualMonitor, &off, &flag);
        }
        monitor->SetActive(i == index ? 1 : 0);
    }
    CVVirtualMonitor* current = m_manager.GetVirtualMonitor(index);
    // Both toolbars are drawn after the loop, when SetActive has been called on the old and the
    // new monitor.
    current->RedrawToolbars();
    if (previous != nullptr)
        previous->RedrawToolbars();
    m_manager.ResetThumbnail(current);
    ReportActiveStudy(current);
    ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
    // The toolbox's groups of volume tools follow the kind of pane that is active.
    if (previousShowedVolume != (current->Has3DFU() != 0))
        if (auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager))
            toolbox->TellActivePaneChanged();
}

// Sends the study list module a small XML node with the patient id, study key and folder name of
// the monitor's study. Called after a change of the active monitor and after a change of its data.
void CVLayoutCommands::ReportActiveStudy(CVVirtualMonitor* monitor)
{
    if (monitor == nullptr)
        return;
    CString study, series, first, second;
    monitor->GetImageSetKeys(study, series, first, second);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* record = data != nullptr ? data->GetStudyInfoByKey(study) : nullptr;
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    // A monitor without a loaded study has no record, and then no message goes out: the module
    // isn't told that the study is gone.
    if (record == nullptr || studyList == nullptr)
        return;
    IXMLDOMNodePtr root = CreateXMLDocument(L"active_study_info", TRUE);
    if (!root)
        return;
    SetAttribute(root, L"patient_id", record->GetPatientID());
    SetAttribute(root, L"study_key", record->GetStudyKey());
    SetAttribute(root, L"folder_name", record->Record().GetFolderName());
    // The record goes along as originator, the filled node as first and a new empty document as
    // second.
    ModuleMessageRecord message;
    message.originator = record;
    message.first = root;
    message.second = CreateEmptyXMLDocument(FALSE);
    studyList->Send(corbant::kMsgActiveStudyInfo, nullptr, &message);
}

// Switches cross linking in four places in turn: the virtual monitors, the stored parameter, the
// scout manager and the toolbars. The numbered traces stand between these steps, so the last one
// in the log shows which step was reached.
void CVLayoutCommands::CrossLink(void* p1, void* p2)
{
    if (p1 == nullptr)
        return;
    // Works on a copy, because the monitors and the parameter store are handed a pointer to it;
    // the caller's int stays unchanged.
    int value = *static_cast<int*>(p1);
    ZeltoTraceEx(L"----------------MV_DO_IS_CROSSLINK 1 ---------------\n");
    ForwardToAll(corbant::kLayoutCrossLink, &value, p2);
    ZeltoTraceEx(L"----------------MV_DO_IS_CROSSLINK 2 ---------------\n");
    m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &value, nullptr);
    ZeltoTraceEx(L"----------------MV_DO_IS_CROSSLINK 3 ---------------\n");
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
        scouts->SetCrossLink(value);
    ZeltoTraceEx(L"----------------MV_DO_IS_CROSSLINK 4 ---------------\n");
    // Toolbar mode 5 goes with cross linking on, for any non-zero value; 0 puts the mode back.
    m_core.SetToolbarModeAll(value != 0 ? 5 : 0);
    ZeltoTraceEx(L"----------------MV_DO_IS_CROSSLINK 5 ---------------\n");
}

// p1 points to the window under the mouse and p2 to the mouse position. The two are handled
// separately, so auto-hide is checked even when no window is given.
void CVLayoutCommands::Hover(void* p1, void* p2)
{
    if (p1 == nullptr) {
        // Forgetting the index makes the next hover count as new, even over the same virtual
        // monitor.
        m_core.m_nHoverIndex = -1;
    } else {
        const HWND window = *static_cast<HWND*>(p1);
        int found = -1;
        for (int i = 0; i < m_manager.GetVirtualMonitorCount() && found < 0; ++i) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
            for (int p = 0; p < monitor->GetPaneCount(); ++p) {
                CVWindowPane* pane = monitor->GetPane(p);
                // The null test matters: a null handle would otherwise match a pane whose view
                // window is null too.
                if (pane != nullptr && window != nullptr && pane->GetViewWindow() == window) {
                    found = i;
                    break;
                }
            }
        }
        // Only a move to another virtual monitor is reported. A window that belongs to no pane
        // leaves the last index in place, so coming back from it to the same monitor sends
        // nothing.
        if (found >= 0 && found != m_core.m_nHoverIndex) {
            m_core.m_nHoverIndex = found;
            m_manager.GetVirtualMonitor(found)->SetValue(corbant::kLayoutActivateMonitor, nullptr, nullptr);
        }
    }
    if (p2 != nullptr)
        if (CVViewerFrm* frame = FrameUnderPoint(static_cast<const POINT*>(p2)))
            frame->CheckAutoHide();
}

// Repeats the follow-up work of ActivateVirtualMonitor for a monitor that stays active but shows
// other data.
void CVLayoutCommands::ActiveDataChanged(void* p1, void* p2)
{
    if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex())) {
        m_manager.ResetThumbnail(monitor);
        ReportActiveStudy(monitor);
        monitor->SetValue(corbant::kLayoutActiveDataChanged, p1, p2);
    }
    // Stands outside the test, so the thumbnail marks are brought up to date even when no virtual
    // monitor is active.
    ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
}
