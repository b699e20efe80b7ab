// One monitor laid out anew, by its hanging protocol or by the default rule, while every monitor
// shows an exam of its own; the other monitors keep what they show.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ViewCommandIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/protocol/HPValueIds.h"

// Returns 0 when the request is refused and 2 once the monitor is laid out anew. The refusals all
// come before the first change, so a refused monitor keeps its layout. Only useHP 1 selects the
// hanging protocol; any other value means the default rule.
int CVLayoutProtocols::ApplyHPInMonitor(int useHP, int monitor)
{
    if (m_core.m_nDisplayMode == 0 || m_core.m_pParamLayout == nullptr)
        return 0;
    ZeltoTraceEx(L"ApplyHPInMonitor Start\n");
    IXMLDOMNodePtr root = GetDefaultLayoutNode();
    // The default rule must exist even when useHP is 1, so a protocol layout is refused too if the
    // default layout names no rule that can be found.
    if (!root || !FindRuleByName(root, GetAttributeText(root, L"Default_layout")))
        return 0;
    // Without a protocol (or one without screens) on the monitor its layout step would fail
    // after the monitor's image sets were removed, leaving the monitor empty.
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
    if (useHP == 1 && (protocol == nullptr || vlayoutmanagerhp::Count(protocol, corbant::kHPScreenCount) == 0)) {
        ZeltoTraceEx(L"ApplyHPInMonitor: no protocol with a screen on the monitor, its layout stays\n");
        return 0;
    }
    m_core.m_nHoverIndex = -1;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // The worklist is hidden only when it is visible on this very monitor; on another monitor it
    // stays open. A non-null list also proves that monitors is non-null.
    if (list != nullptr && ::IsWindowVisible(list) != FALSE && monitors->GetWorklistMonitor() == monitor)
        monitors->HideWorklist(1);
    // Runs before the release below, because it looks up the monitor's current study and the
    // release removes the monitor's image sets.
    if (useHP == 1)
        PrepareMammoSequencesOf(monitor);
    // Has to be taken before the new layout is built; ActivateAfterRelayout later uses it to
    // decide what becomes active.
    const int first = ReleaseMonitorForRelayout(monitor);
    {
        // The guard lives to the end of this block, so building the layout, filling in data and
        // activating all happen under it. The tool button is updated after it is gone.
        CVLayoutLockGuard guard(m_manager, true);
        CVLayoutManipulator manipulator;
        if (useHP == 1)
            manipulator.ApplyHPToMonitor(monitor, 0, 0);
        else
            manipulator.ApplyLayoutToMonitor(monitor, 0, 0);
        guard.StartLoading();
        // Only virtual monitors whose first monitor is this one are reset, before
        // CreateLayoutInMonitor, so the other monitors keep their parameters.
        for (const auto& each : m_core.m_virtualMonitors)
            if (each->GetFirstMonitor() == monitor)
                each->ResetParamForChangingHP();
        m_manager.Monitors().CreateLayoutInMonitor(monitor);
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
        if (monitor >= 0 && monitor < m_manager.GetViewerFrameCount())
            m_manager.Monitors().SetViewerFrameInfoInMonitor(monitor);
        // The data step follows the same useHP branch as the layout step above and comes after
        // CreateLayoutInMonitor, when the virtual monitors to fill have been laid out.
        if (useHP == 1)
            manipulator.ApplyHPDataLayoutToMonitor(monitor, 0, 0);
        else
            manipulator.ApplyDataLayoutToMonitor(monitor, 0, 0);
        ActivateAfterRelayout(first);
        m_manager.Studies().ResetOtherThumbnails();
    }
    DisableToolButton32833();
    ZeltoTraceEx(L"ApplyHPInMonitor End\n");
    return 2;
}

void CVLayoutProtocols::PrepareMammoSequencesOf(int monitor)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString key = m_manager.Monitors().GetMonitorCurrentStudyKey(monitor);
    // An empty key is never looked up; it leaves study null, and the function returns without
    // touching the sequences.
    CVDataStudyInfo* study = data != nullptr && !key.IsEmpty() ? data->GetStudyInfoByKey(key) : nullptr;
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    if (study == nullptr || protocols == nullptr)
        return;
    CString function;
    protocols->GetHP(monitor, corbant::kHPDedicatedFunctionName, &function, nullptr);
    // Only a result of 1 restarts the mammography sequence. The step is reset before a sequence is
    // selected by the study's description.
    if (ApplyHPInMonitorData(study->GetStudyUID(), function) == 1 && m_core.m_pMammoSequences != nullptr) {
        m_core.m_pMammoSequences->ResetSequenceStep();
        m_core.m_pMammoSequences->SelectSequenceForStudy(study->GetStudyDescription());
    }
}

// The monitor's virtual monitors give up their tools and image sets; the active one elsewhere
// is left inactive. The first one on the monitor that shows data, -1 when none does.
int CVLayoutProtocols::ReleaseMonitorForRelayout(int monitor)
{
    // The caller must have checked m_pParamLayout, which is used below without a test. The active
    // index is read once and compared with each position in the loop.
    const int active = m_manager.GetActiveIndex();
    int first = -1;
    int off = 0;
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* each = m_manager.GetVirtualMonitor(p);
        if (each->GetFirstMonitor() == monitor) {
            // A virtual monitor without data keeps its tool and can't be the result. If 2, 3 and 4
            // are on this monitor and 2 is empty, the result is 3.
            if (each->GetDataUnit() == nullptr)
                continue;
            each->SetCurrentTool(0, 1, p == active ? 1 : 0);
            if (first < 0)
                first = p;
        } else if (p == active) {
            // Reached only by the active virtual monitor of another monitor. An active one on this
            // monitor isn't switched off here, which ActivateAfterRelayout takes into account.
            each->SetActive(0);
            each->SetValue(corbant::kLayoutActivateVirtualMonitor, &off, nullptr);
        }
    }
    // Removed after the loop, so the search for the first virtual monitor with data sees the state
    // from before the removal.
    m_core.m_pParamLayout->RemoveImageSetsOfViewer(monitor, 0);
    m_manager.StopAllFU(-1);
    return first;
}

void CVLayoutProtocols::ActivateAfterRelayout(int first)
{
    int active = m_manager.GetActiveIndex();
    // Nothing on the monitor showed data, so the index that was active is activated again; the
    // release had switched it off if it was on another monitor.
    if (first < 0) {
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
        return;
    }
    // With first 3 and active 0, activation moves to 3 through the regular command.
    if (first != active) {
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &first, nullptr, nullptr);
        return;
    }
    // The index is already the active one, so no activation command is sent. The flag and value
    // are set directly on the virtual monitor, and the command below reports that its data
    // changed.
    if (CVVirtualMonitor* shown = m_manager.GetVirtualMonitor(first)) {
        int on = 1;
        shown->SetActive(1);
        shown->SetValue(corbant::kLayoutActivateVirtualMonitor, &on, nullptr);
    }
    m_manager.DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
}
