// What the exam-close actions ask of the layout manager besides the closing itself: the
// active study, the cine of every frame and a pane state.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"


CVDataStudyInfo* CVLayoutManager::GetActiveStudyInfo()
{
    CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex());
    CVDataUnit* unit = monitor != nullptr ? monitor->GetDataUnit() : nullptr;
    return unit != nullptr ? unit->GetBaseStudy() : nullptr;
}

void CVLayoutManager::ToggleCineInAllFrames()
{
    for (const auto& frame : m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsCinePlaying())
            frame->ToggleCine();
}

void CVLayoutManager::SetPaneState(int value)
{
    for (const auto& monitor : m_virtualMonitors)
        for (int i = 0; i < monitor->GetPaneCount(); ++i)
            if (CVWindowPane* pane = monitor->GetPane(i))
                pane->SetPaneState(value);
}

int CVLayoutManipulator::GetActiveMonitorIndex()
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    const CVVirtualMonitor* monitor = layout != nullptr ? layout->GetVirtualMonitor(layout->GetActiveIndex()) : nullptr;
    return monitor != nullptr ? monitor->GetFirstMonitor() : -1;
}
