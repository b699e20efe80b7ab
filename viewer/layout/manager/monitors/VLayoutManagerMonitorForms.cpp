// Re-laying one monitor with a study in the multi-patient mode: its image sets dropped, the
// study shown, its virtual monitors rebuilt for its layout, the study's protocol or default
// layout applied to it alone and one of its virtual monitors activated.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagermonitorforms {

constexpr int kAutomaticLoading = 1041;

} // namespace vlayoutmanagermonitorforms

void CVLayoutMonitors::ResetThumbnail(int monitor, CString studyUID, int notify)
{
    MonitorRelayout form;
    form.showByRelatedExam = m_core.m_nOpenRelatedExam != 0;
    form.cineModes = true;
    form.notifyHost = true;
    RelayMonitor(monitor, studyUID, form, notify);
}

int CVLayoutMonitors::ResetThumbnailForRelatedExam(int monitor, CString studyUID, int notify)
{
    if (m_core.m_nOpenRelatedExam == 0)
        return 0;
    MonitorRelayout form;
    return RelayMonitor(monitor, studyUID, form, notify);
}

int CVLayoutMonitors::ResetThumbnailNonActive(int monitor, CString studyUID, CString seriesUID, CString seriesKey,
                                              int notify)
{
    MonitorRelayout form;
    form.byThumbnail = true;
    form.seriesUID = seriesUID;
    form.seriesKey = seriesKey;
    return RelayMonitor(monitor, studyUID, form, notify);
}

int CVLayoutMonitors::SetViewerFrameStudy(int monitor, CString studyKey)
{
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    if (frame == nullptr || m_core.m_nOpenRelatedExam != 0)
        return 0;
    frame->SetMonitorStudyKey(studyKey);
    frame->SetCurrentStudyKey(studyKey);
    return 1;
}

int CVLayoutMonitors::HasHPInAnyMonitor()
{
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    for (int m = 0; protocols != nullptr && m < m_manager.GetViewerFrameCount(); ++m)
        if (protocols->GetCurrentHPinMonitor(m) != nullptr)
            return 1;
    return 0;
}

int CVLayoutMonitors::RelayMonitor(int monitor, const CString& studyUID, const MonitorRelayout& form, int notify)
{
    using namespace vlayoutmanagermonitorforms;
    if (m_core.m_nDisplayMode == 0 || m_core.m_pParamLayout == nullptr)
        return 0;
    m_core.m_nHoverIndex = -1;
    const int active = m_manager.GetActiveIndex();
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* vm = m_manager.GetVirtualMonitor(i);
        if (vm->GetDataUnit() != nullptr || vm->GetFirstMonitor() == monitor)
            vm->SetCurrentTool(0, 1, vm->GetMonitorWnd() == active ? 1 : 0);
    }
    m_core.m_pParamLayout->RemoveImageSetsOfViewer(monitor, 1);
    for (const auto& vm : m_core.m_virtualMonitors)
        if (vm->GetFirstMonitor() == monitor)
            vm->StopFUs(-1);
    bool otherThanActive = false;
    {
        CVLayoutLockGuard guard(m_manager, true);
        if (form.showByRelatedExam)
            DisplayStudyInMonitor(monitor, studyUID);
        else
            SetViewerFrameStudy(monitor, studyUID);
        CVLayoutManipulator manipulator;
        if (form.cineModes)
            UpdateMonitorCineFlags();
        manipulator.ApplyLayoutToMonitorForMP(monitor, 0, 0);
        auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
        CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
        guard.StartLoading();
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* vm = m_manager.GetVirtualMonitor(i);
            if (vm->GetFirstMonitor() != monitor)
                continue;
            vm->ResetParamForChangingHP();
            otherThanActive = otherThanActive || i != active;
        }
        CreateLayoutInMonitor(monitor);
        SetViewerFrameInfoInMonitor(monitor);
        if (form.notifyHost) {
            int automatic = 0;
            if (protocol != nullptr)
                protocol->GetValue(kAutomaticLoading, &automatic, nullptr);
            m_manager.NotifyHostLayoutChanged(automatic != 0 ? automatic : HasHPInAnyMonitor());
        }
        if (protocol != nullptr)
            manipulator.ApplyHPDataLayoutToMonitor(monitor, 0, 0);
        else if (form.byThumbnail)
            manipulator.ApplyDataLayoutToMonitorByTN(monitor, form.seriesUID, form.seriesKey);
        else
            manipulator.ApplyDataLayoutToMonitor(monitor, 0, 0);
    }
    ZeltoTraceEx(L"Start ResetThumbnailNonActive\n");
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
        if (m_manager.GetVirtualMonitor(i)->GetFirstMonitor() != monitor)
            continue;
        int target = otherThanActive ? m_manager.GetVirtualMonitor(i)->GetMonitorWnd() : active;
        m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &target, nullptr, nullptr);
        break;
    }
    ZeltoTraceEx(L"End ResetThumbnailNonActive\n");
    if (notify != 0) {
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr) {
            subject->Notify(100);
            subject->Notify(173);
        }
    }
    m_manager.DisableToolButton32833();
    return 1;
}
