// A study laid out by its own default rule on the monitor under a screen point, the other
// monitors keeping what they show.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

int CVLayoutMonitors::ApplyStudyLayoutAtPoint(int x, int y, CString studyUID)
{
    ZeltoTraceEx(L"ApplyStudyLayoutAtPoint Start\n");
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const int monitor = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(x, y, 1) : -1;
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    // The study must be open, or a related exam loaded for one: the rule's steps look it up by
    // the frame's study.
    if (data == nullptr || data->FindShownExam(studyUID) == nullptr || frame == nullptr ||
        m_core.m_pParamLayout == nullptr || !m_manager.GetDefaultLayoutNode()) {
        ZeltoTraceEx(L"Error occured in ApplyStudyLayoutAtPoint 0\n");
        return 0;
    }
    frame->SetCurrentStudyKey(studyUID);
    const int first = m_manager.Protocols().ReleaseMonitorForRelayout(monitor);
    int result = 0;
    {
        CVLayoutLockGuard guard(m_manager, true);
        CVLayoutManipulator manipulator;
        result = manipulator.ApplyLayoutToMonitor(monitor, 0, 0);
        guard.StartLoading();
        for (const auto& each : m_core.m_virtualMonitors)
            if (each->GetFirstMonitor() == monitor)
                each->ResetParamForChangingHP();
        CreateLayoutInMonitor(monitor);
        // The rebuilt panes take their place in the frame, as after a protocol's relayout.
        int off = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
        if (monitor >= 0 && monitor < m_manager.GetViewerFrameCount())
            SetViewerFrameInfoInMonitor(monitor);
        if (m_core.m_nDisplayMode == 0)
            frame->RecalcLayout(0xFFFF, 1, 0);
        if (result == 2)
            manipulator.ApplyDataLayoutToMonitor(monitor, 0, 0);
        m_manager.Protocols().ActivateAfterRelayout(first);
        m_manager.Studies().ResetOtherThumbnails();
    }
    m_manager.DisableToolButton32833();
    ZeltoTraceEx(L"ApplyStudyLayoutAtPoint End\n");
    return result == 2 ? 2 : 0;
}
