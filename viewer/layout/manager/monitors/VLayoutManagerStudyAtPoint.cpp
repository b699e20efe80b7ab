// A study laid out by its own default rule on the monitor under a screen point, the other
// monitors keeping what they show.
#include "viewer/layout/VLayoutManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

int CVLayoutManager::ApplyStudyLayoutAtPoint(int x, int y, CString studyUID)
{
    ZeltoTraceEx(L"ApplyStudyLayoutAtPoint Start\n");
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const int monitor = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(x, y, 1) : -1;
    CVViewerFrm* frame = FindViewerFrame(monitor);
    // The study must be open, or a related exam loaded for one: the rule's steps look it up by
    // the frame's study.
    if (data == nullptr || data->FindShownExam(studyUID) == nullptr || frame == nullptr ||
        m_pParamLayout == nullptr || !GetDefaultLayoutNode()) {
        ZeltoTraceEx(L"Error occured in ApplyStudyLayoutAtPoint 0\n");
        return 0;
    }
    frame->SetCurrentStudyKey(studyUID);
    const int first = ReleaseMonitorForRelayout(monitor);
    int result = 0;
    {
        CVLayoutLockGuard guard(*this, true);
        CVLayoutManipulator manipulator;
        result = manipulator.ApplyLayoutToMonitor(monitor, 0, 0);
        guard.StartLoading();
        for (const auto& each : m_virtualMonitors)
            if (each->GetFirstMonitor() == monitor)
                each->ResetParamForChangingHP();
        CreateLayoutInMonitor(monitor);
        // The rebuilt panes take their place in the frame, as after a protocol's relayout.
        int off = 0;
        m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &off, nullptr);
        if (monitor >= 0 && monitor < GetViewerFrameCount())
            SetViewerFrameInfoInMonitor(monitor);
        if (m_nDisplayMode == 0)
            frame->RecalcLayout(0xFFFF, 1, 0);
        if (result == 2)
            manipulator.ApplyDataLayoutToMonitor(monitor, 0, 0);
        ActivateAfterRelayout(first);
        ResetOtherThumbnails();
    }
    DisableToolButton32833();
    ZeltoTraceEx(L"ApplyStudyLayoutAtPoint End\n");
    return result == 2 ? 2 : 0;
}
