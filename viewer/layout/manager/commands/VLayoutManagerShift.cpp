// Paging the series of every virtual monitor of one monitor (data command 1023): each moves by
// one series or by the number of virtual monitors there that show its study.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <vector>

namespace vlayoutmanagershift {

constexpr int kLoadingEmpty = 2002;

// The move of a direction code for a page of the given size.
int ShiftStep(int code, int page)
{
    // For a page of 3 the codes give -3, -1, 1 and 3. An unlisted code gives 0, which makes the
    // caller load the current position again.
    switch (code) {
    case corbant::kShiftPageBack: return -page;
    case corbant::kShiftLineBack: return -1;
    case corbant::kShiftLineForward: return 1;
    case corbant::kShiftPageForward: return page;
    default: return 0;
    }
}

CString StudyKey(CVVirtualMonitor& monitor)
{
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    return study;
}

} // namespace vlayoutmanagershift

// p1 points to the monitor index and p2 to the direction code. The affected virtual monitors and
// their study keys are gathered first; then each is moved on its own, and the thumbnail bar
// follows the first of them.
void CVLayoutCommands::DataShiftSeries(void* p1, void* p2)
{
    using namespace vlayoutmanagershift;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (p1 == nullptr || p2 == nullptr || data == nullptr)
        return;
    const int monitorIndex = *static_cast<int*>(p1);
    const int code = *static_cast<int*>(p2);
    CVLayoutLockGuard guard(m_manager, false);
    std::vector<CVVirtualMonitor*> collected;
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i); monitor != nullptr && monitor->GetFirstMonitor() == monitorIndex)
            collected.push_back(monitor);
    // The study keys are read before any series is changed, so the page sizes do not depend on how
    // far the loop below has come.
    std::vector<CString> studies;
    for (CVVirtualMonitor* monitor : collected)
        studies.push_back(StudyKey(*monitor));
    for (size_t k = 0; k < collected.size(); ++k) {
        CVVirtualMonitor& monitor = *collected[k];
        CString study, series, sequence, dimension;
        monitor.GetImageSetKeys(study, series, sequence, dimension);
        // Skips a virtual monitor that has no study, or whose series key merely repeats the study
        // key and so names no series to count from.
        CVDataStudyInfo* info = study.IsEmpty() || study == series ? nullptr : data->GetStudyInfoByUID(study);
        if (info == nullptr)
            continue;
        // Counts this virtual monitor too, so a page is at least 1. With studies A, A, B, A the
        // page is 3 for A and 1 for B; series 0, 1 and 2 of A become 3, 4 and 5.
        int page = 0;
        for (const CString& other : studies)
            page += other == study ? 1 : 0;
        // A virtual monitor still loading pages on from where its last paging put it.
        const int current =
            monitor.IsLoadingFinished() == 0 ? monitor.Core().GetSeriesIndex() : info->GetSeriesIndex(series, 0);
        const int position = current + ShiftStep(code, page);
        monitor.SetCurrentTool(0, 1, 0);
        // Stored before the load starts, because a further paging during the load counts from it.
        // It is not clamped: a page of 3 back from 0 stores -3.
        monitor.Core().SetSeriesIndex(position);
        CVDataSeriesInfo* target = position >= 0 ? info->GetSeriesInfoByIndex(position) : nullptr;
        if (target != nullptr) {
            monitor.SetDataWithCellLayoutEx(study, target->GetSeriesUID(0, -1), CString(), CString());
        } else {
            // The study key stays, so a later command still finds the study and still counts this
            // virtual monitor in the page.
            monitor.SetImageSetKeys(study, CString(), CString(), CString());
            monitor.SetLoadingStatus(kLoadingEmpty);
        }
    }
    // The frame is null when nothing was collected, which also guards the front() call below.
    CVViewerFrm* frame = collected.empty() ? nullptr : m_manager.GetViewerFrame(monitorIndex);
    if (CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr) {
        CString study, series, sequence, dimension;
        // Read again after the loop, since the series key has changed. It can be empty when the
        // first virtual monitor was paged past either end.
        collected.front()->GetImageSetKeys(study, series, sequence, dimension);
        bar->SelectSeries(series);
    }
}
