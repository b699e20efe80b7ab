// What the exam-close actions ask of the layout manager besides the closing itself: the
// active study, the cine of every frame and a pane state.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"


// Goes from the active index to the virtual monitor, its data unit and that unit's base study. The
// result is null when there is no active monitor or it has no data, so callers must check it.
CVDataStudyInfo* CVLayoutStudies::GetActiveStudyInfo()
{
    CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    CVDataUnit* unit = monitor != nullptr ? monitor->GetDataUnit() : nullptr;
    return unit != nullptr ? unit->GetBaseStudy() : nullptr;
}

// Only frames with a window and a running cine are toggled, so an idle frame is not started by
// this call.
void CVLayoutStudies::ToggleCineInAllFrames()
{
    for (const auto& frame : m_core.m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsCinePlaying())
            frame->ToggleCine();
}

// Reaches the panes of every virtual monitor, not just the active one; empty pane places are
// skipped.
void CVLayoutStudies::SetPaneState(int value)
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        for (int i = 0; i < monitor->GetPaneCount(); ++i)
            if (CVWindowPane* pane = monitor->GetPane(i))
                pane->SetPaneState(value);
}

// Turns the active virtual monitor into the number of the first physical monitor it covers, or -1
// when there is no layout manager or no active monitor.
int CVLayoutManipulator::GetActiveMonitorIndex()
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    const CVVirtualMonitor* monitor = layout != nullptr ? layout->GetVirtualMonitor(layout->GetActiveIndex()) : nullptr;
    return monitor != nullptr ? monitor->GetFirstMonitor() : -1;
}
